/* Every operator of the 32-bit unsigned type over a fixed table of edge and pseudo-random
   operands, with constant operands and every constant shift count. */
#include "conformance.h"

#define T u32
#define UT u32
#define BITS 32
#define NAME "sampled_u32"

static const T V[] = {
    0x00000000UL, 0x00000001UL, 0xffffffffUL, 0x00000002UL, 0x80000000UL, 0x7fffffffUL,
    0x80000001UL, 0xfffffffeUL, 0x000000ffUL, 0x00000100UL, 0x0000007fUL, 0x00000080UL,
    0x0000ffffUL, 0x00010000UL, 0xffff0000UL, 0x0021cd7fUL, 0x0cd4cd58UL, 0x0000000aUL,
    0xfffffffdUL, 0xffb0f68cUL, 0x0006ffc9UL, 0xfe0d6c0bUL, 0xff95ed22UL, 0x4a4bd6b5UL
};

#include "sampled.h"
