/* Every pair of 8-bit operands through every operator, folded into one checksum per operator. */
#include "portable.h"

/* A slow simulator may visit every STEP8-th operand only (both builds of one run alike). */
#ifndef STEP8
#define STEP8 1
#endif

static u32 mixIn(u32 h, u32 v)
{
    return (((h << 7) | (h >> 25)) ^ v) + 0x7f4a7c15UL;
}

#define EXHAUSTIVE(NAME, T)                                                                        \
    static void NAME(void)                                                                         \
    {                                                                                              \
        u32 h[6];                                                                                 \
        int k;                                                                                     \
        i16 i, j;                                                                                  \
        for (k = 0; k < 6; k++)                                                                   \
            h[k] = 0;                                                                              \
        for (i = 0; i < 256; i += STEP8) {                                                                \
            for (j = 0; j < 256; j += STEP8) {                                                            \
                volatile T va = (T)i, vb = (T)j;                                                   \
                T a = va, b = vb;                                                                  \
                h[0] = mixIn(h[0], (u32)(u16)(a + b) << 16 | (u16)(a - b));                        \
                h[1] = mixIn(h[1], (u32)(u16)(a * b) << 16 | (u16)((a & b) ^ (a | b) << 1));       \
                h[2] = mixIn(h[2], (u32)(u16)(T)(a << (j & 7)) << 16 | (u16)(a >> (j & 7)));        \
                h[3] = mixIn(h[3], (u32)((a < b) | (a <= b) << 1 | (a == b) << 2 | (a != b) << 3)   \
                                       << 16 | (u16)(T)(-a ^ ~b));                                 \
                if (b != 0)                                                                        \
                    h[4] = mixIn(h[4], (u32)(u16)(a / b) << 16 | (u16)(a % b));                    \
                h[5] = mixIn(h[5], (u32)(u16)(a > b ? a : b) << 16 | (u16)(T)(a + 1));             \
            }                                                                                      \
        }                                                                                          \
        putstr(#NAME);                                                                             \
        for (k = 0; k < 6; k++) {                                                                 \
            putchar(' ');                                                                          \
            puthex(h[k], 8);                                                                       \
        }                                                                                          \
        putchar('\n');                                                                             \
    }

EXHAUSTIVE(signed8, i8)
EXHAUSTIVE(unsigned8, u8)

int main(void)
{
    signed8();
    unsigned8();
    return 0;
}
