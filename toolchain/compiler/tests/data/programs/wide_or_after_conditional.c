/* A 32-bit value ORed with a zero-extended 16-bit one whose conditional operator needs more
   registers than are free: the conditional sends the waiting 32-bit values to the spill area,
   and the OR must then reach each of them there or back in registers, never where it was. */
#include "conformance.h"

static volatile i16 inputs[6];

#define WIDE_OR(x, a, b) ((u32)(u16)(x) << 16 | (u16)((a) < (b) ? (a) : (b)))

static u32 nested(void)
{
    i16 a = inputs[0], b = inputs[1], c = inputs[2], d = inputs[3], e = inputs[4], g = inputs[5];
    return WIDE_OR(a, b, c) +
           (WIDE_OR(b, c, d) ^
            (WIDE_OR(c, d, e) + (WIDE_OR(d, e, g) ^ (WIDE_OR(e, g, a) + (WIDE_OR(g, a, b) ^ WIDE_OR(a, c, e))))));
}

int main(void)
{
    static const i16 seeds[] = {0, 1, -1, 0x7FFF, -0x7FFF - 1, 0x1234, -0x4321, 300};
    u32 h = 0;
    int round, k;
    for (round = 0; round < 8; round++) {
        for (k = 0; k < 6; k++)
            inputs[k] = (i16)((u16)seeds[(round + k) & 7] * (u16)(k + 1) - (u16)round);
        h = mixIn(h, nested());
    }
    putsum("wide_or", h);
    return 0;
}
