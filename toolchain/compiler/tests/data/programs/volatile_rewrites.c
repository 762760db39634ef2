/* Volatile objects of 8, 16 and 32 bits through the rewrites of their loads: products and
   shifts by constants, masks, comparisons with constants, tests against zero, increments
   (their old values used), compound assignments, negation and reads decided by the type's range; the
   values each must give, over a few edge values. */
#include "conformance.h"

static volatile u8 b;
static volatile i8 sb;
static volatile u16 w;
static volatile i16 sw;
static volatile u32 l;
static volatile i32 sl;

static const u32 seeds[] = {0, 1, 0x7f, 0x80, 0xff, 0x7fff, 0x8000, 0xffff, 0x12345678UL, 0x80000000UL, 0xffffffffUL};

#define COUNT(a) ((int)(sizeof(a) / sizeof((a)[0])))

#define RUN(v, T, h)                                                                            \
    do {                                                                                        \
        T old;                                                                                  \
        h = mixIn(h, (u32)(T)(v * 10));                                                         \
        h = mixIn(h, (u32)(T)(v * 256));                                                        \
        h = mixIn(h, (u32)(T)(v << 3));                                                         \
        h = mixIn(h, (u32)(T)(v >> 1));                                                         \
        h = mixIn(h, (u32)(T)(v & 0xF0));                                                       \
        h = mixIn(h, (u32)(v == 5) + 2 * (u32)(v < 300) + 4 * (u32)(v != 0) + 8 * (u32)!v);     \
        h = mixIn(h, (u32)((v & 4) != 0));                                                      \
        old = v++;                                                                              \
        h = mixIn(h, (u32)old);                                                                 \
        old = v--;                                                                              \
        h = mixIn(h, (u32)old);                                                                 \
        h = mixIn(h, (u32)(T)(++v));                                                            \
        v += 3;                                                                                 \
        v ^= 1;                                                                                 \
        v |= 0x80;                                                                              \
        h = mixIn(h, (u32)(T)v);                                                                \
        v &= 0x0F;                                                                              \
        v <<= 1;                                                                                \
        h = mixIn(h, (u32)(T)v);                                                                \
        v >>= 1;                                                                                \
        h = mixIn(h, (u32)(T)v);                                                                \
        v = -v;                                                                                 \
        h = mixIn(h, (u32)(T)v);                                                                \
    } while (0)

int main(void)
{
    int i;
    for (i = 0; i < COUNT(seeds); i++) {
        u32 h = 0;
        b = (u8)seeds[i];
        sb = (i8)seeds[i];
        w = (u16)seeds[i];
        sw = (i16)seeds[i];
        l = seeds[i];
        sl = (i32)seeds[i];
        RUN(b, u8, h);
        RUN(sb, i8, h);
        RUN(w, u16, h);
        RUN(sw, i16, h);
        RUN(l, u32, h);
        RUN(sl, i32, h);
        puthex(seeds[i], 8);
        putsum("", h);
    }
    return 0;
}
