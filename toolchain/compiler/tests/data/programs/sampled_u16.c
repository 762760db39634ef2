/* Every operator of the 16-bit unsigned type over a fixed table of edge and pseudo-random
   operands, with constant operands and every constant shift count. */
#include "conformance.h"

#define T u16
#define UT u16
#define BITS 16
#define NAME "sampled_u16"

static const T V[] = {
    0x0000u, 0x0001u, 0xffffu, 0x0002u, 0x8000u, 0x7fffu, 0x8001u, 0xfffeu, 0x00ffu, 0x0100u,
    0x007fu, 0x0080u, 0xdcecu, 0xff94u, 0xffe3u, 0xfd9du, 0x00e3u, 0x0004u, 0x02b2u, 0xffcau,
    0x0180u, 0x0060u, 0x13c6u, 0x001cu
};

#include "sampled.h"
