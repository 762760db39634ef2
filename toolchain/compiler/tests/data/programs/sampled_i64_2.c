/* Every operator of the 64-bit signed type over a fixed table of edge and pseudo-random
   operands: the small constant operands. */
#include "conformance.h"

#define T i64
#define UT u64
#define BITS 64
#define NAME "sampled_i64_2"
#define PARTS 2

#include "sampled_i64_values.h"

#include "sampled.h"
