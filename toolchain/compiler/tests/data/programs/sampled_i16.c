/* Every operator of the 16-bit signed type over a fixed table of edge and pseudo-random
   operands, with constant operands and every constant shift count. */
#include "conformance.h"

#define T i16
#define UT u16
#define BITS 16
#define NAME "sampled_i16"

static const T V[] = {
    (i16)0x0000u, (i16)0x0001u, (i16)0xffffu, (i16)0x0002u, (i16)0x8000u, (i16)0x7fffu,
    (i16)0x8001u, (i16)0xfffeu, (i16)0x00ffu, (i16)0x0100u, (i16)0x007fu, (i16)0x0080u,
    (i16)0xdcecu, (i16)0xff94u, (i16)0xffe3u, (i16)0xfd9du, (i16)0x00e3u, (i16)0x0004u,
    (i16)0x02b2u, (i16)0xffcau, (i16)0x0180u, (i16)0x0060u, (i16)0x13c6u, (i16)0x001cu
};

#include "sampled.h"
