/* Every operator of the 64-bit unsigned type over a fixed table of edge and pseudo-random
   operands: the variable operands and constant shift counts. */
#include "conformance.h"

#define T u64
#define UT u64
#define BITS 64
#define NAME "sampled_u64_1"
#define PARTS 1

static const T V[] = {
    0x0000000000000000ULL, 0x0000000000000001ULL, 0xffffffffffffffffULL, 0x0000000000000002ULL,
    0x8000000000000000ULL, 0x7fffffffffffffffULL, 0x8000000000000001ULL, 0xfffffffffffffffeULL,
    0x00000000000000ffULL, 0x0000000000000100ULL, 0x000000000000007fULL, 0x0000000000000080ULL,
    0x000000000000ffffULL, 0x0000000000010000ULL, 0x00000000ffff0000ULL, 0x00000000ffffffffULL,
    0x0000000100000000ULL, 0x0062f521fef50d3dULL, 0x1eda33d14ecf6b71ULL, 0x01c3b2ad4f095b11ULL,
    0x9e1883f7be1a7fe6ULL, 0xffffffffffff1a10ULL, 0xffffff44eebd06f9ULL, 0xffffffdf853397fbULL
};

#include "sampled.h"
