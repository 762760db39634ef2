/* Every operator of the 64-bit signed type over a fixed table of edge and pseudo-random
   operands: the variable operands and constant shift counts. */
#include "conformance.h"

#define T i64
#define UT u64
#define BITS 64
#define NAME "sampled_i64_1"
#define PARTS 1

#include "sampled_i64_values.h"

#include "sampled.h"
