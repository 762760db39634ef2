/* Products of a constant and a value computed first (a sum, a difference, a widened byte, a
   conversion of a long, a call's result, a volatile read in a sum, a shifted value), which the
   compiler may build from shifts and additions of the computed value: signed and unsigned, every
   kind of small constant, powers of two among them, over edge values; and small static functions
   whose every call becomes a copy of their value (so nothing calls their own code), called with
   such arguments. Printed in hex. */
#include "portable.h"

typedef long long i64;

#define N 9
static const i16 values[N] = {0, 1, -1, 2, 3, 0x7fff, -0x7fff - 1, 0x1234, -300};

static volatile i16 watched;
static i32 wide;

#define CONSTANTS(X) X(2) X(3) X(4) X(5) X(6) X(7) X(8) X(9) X(10) X(12) X(16) X(17) X(24) X(256) X(512) X(-1) X(-3)

static u16 step(u16 h, u16 v)
{
    return (u16)(((h << 5) | (h >> 11)) ^ v);
}

static i16 identity(i16 v)
{
    i16 r = v;
    if (r == 12345)
        r = 0;
    return r;
}

#define SIGNED_CASE(K)                                                                             \
    {                                                                                              \
        watched = v;                                                                               \
        wide = (i32)v * 3;                                                                         \
        h = step(h, (u16)(i16)((v + 1) * K));                                                      \
        h = step(h, (u16)(i16)(K * (v - w)));                                                      \
        h = step(h, (u16)(i16)((i8)v * K));                                                        \
        h = step(h, (u16)(i16)((u8)w * K));                                                        \
        h = step(h, (u16)(i16)((i16)wide * K));                                                    \
        h = step(h, (u16)(i16)(identity(v) * K));                                                  \
        h = step(h, (u16)(i16)((watched + w) * K));                                                \
        h = step(h, (u16)(i16)((v >> 2) * K));                                                     \
        h = step(h, (u16)((u16)(v ^ w) * 1u * (u16)K));                                                 \
    }

static u16 products(i16 v, i16 w)
{
    u16 h = 0;
    CONSTANTS(SIGNED_CASE)
    return h;
}

/* Each called only where its call can be its value. */
static i16 triple(i16 a)
{
    return (i16)(a * 3 + 1);
}

static u16 scaled(u16 a, u16 b)
{
    return (u16)(a * 5u + b);
}

static i32 twice(i32 a)
{
    return a + a + 1;
}

static i64 flipped(i64 a)
{
    return a ^ 1;
}

static u16 copies(i16 v, i16 w)
{
    u16 h = 0;
    h = step(h, (u16)(triple(v) + triple((i16)(v + 1)) + triple((i16)(w - v))));
    h = step(h, scaled((u16)v, (u16)w) ^ scaled((u16)(v - 2), 7u));
    h = step(h, (u16)twice((i32)v * 3));
    h = step(h, (u16)(twice(v + 1L) >> 16));
    h = step(h, (u16)(flipped((i64)v * 1048576) >> 8));
    h = step(h, (u16)(flipped((i64)w - 3) >> 32));
    return h;
}

int main(void)
{
    int i, j;
    for (i = 0; i < N; i++) {
        for (j = 0; j < N; j += 4) {
            puthex(products(values[i], values[j]), 4);
            putchar(' ');
            puthex(copies(values[i], values[j]), 4);
            putchar(' ');
        }
        putchar('\n');
    }
    return 0;
}
