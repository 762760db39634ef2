/* Every operator of the 32-bit signed type over a fixed table of edge and pseudo-random
   operands, with constant operands and every constant shift count. */
#include "conformance.h"

#define T i32
#define UT u32
#define BITS 32
#define NAME "sampled_i32"

static const T V[] = {
    (i32)0x00000000UL, (i32)0x00000001UL, (i32)0xffffffffUL, (i32)0x00000002UL, (i32)0x80000000UL,
    (i32)0x7fffffffUL, (i32)0x80000001UL, (i32)0xfffffffeUL, (i32)0x000000ffUL, (i32)0x00000100UL,
    (i32)0x0000007fUL, (i32)0x00000080UL, (i32)0x0000ffffUL, (i32)0x00010000UL, (i32)0xffff0000UL,
    (i32)0x0021cd7fUL, (i32)0x0cd4cd58UL, (i32)0x0000000aUL, (i32)0xfffffffdUL, (i32)0xffb0f68cUL,
    (i32)0x0006ffc9UL, (i32)0xfe0d6c0bUL, (i32)0xff95ed22UL, (i32)0x4a4bd6b5UL
};

#include "sampled.h"
