/* Every operator of the 64-bit unsigned type over a fixed table of edge and pseudo-random
   operands: the large constant operands. */
#include "conformance.h"

#define T u64
#define UT u64
#define BITS 64
#define NAME "sampled_u64_4"
#define PARTS 4

#include "sampled_u64_values.h"

#include "sampled.h"
