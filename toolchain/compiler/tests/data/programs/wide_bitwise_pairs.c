/* A wide value worked out in registers, combined by a bitwise operator with a bitwise pair of
   variables read by name: globals, parameters in registers and on the stack, locals kept in
   registers across calls and volatile objects, on either side, at 32 and 64 bits. A word of
   the pair formed from the wrong word, or a pair word left over from the one before, shows in
   the checksum. */
#include "conformance.h"

static const u64 seeds[] = {
    0x0000000000000000ULL, 0xffffffffffffffffULL, 0x8000000000000001ULL, 0x0123456789abcdefULL,
    0xfedcba9876543210ULL, 0x00000000ffffffffULL, 0xffff0000ffff0000ULL, 0x5555aaaa3333ccccULL,
};
#define SEEDS (sizeof seeds / sizeof seeds[0])

static u64 ga, gb;
static u32 ha, hb;
static volatile u64 va;
static int calls;

static u64 bump(u64 v)
{
    calls++;
    return v * 3 + 1;
}

static u64 globals(u64 x, u64 y)
{
    u64 r = (x - y) & (ga ^ gb);
    r ^= (x + y) | (ga & gb);
    r += (ga | gb) ^ (x * 5 - y);
    r -= (x ^ 0x1234) & (ga ^ gb);
    return r;
}

/* The pair's variables are parameters: the first in registers, the others on the stack. */
static u64 parameters(u64 x, u64 a, u64 b, i64 c)
{
    u64 r = (x + (u64)c) ^ (a & b);
    r |= (a ^ b) & (x - (u64)c);
    r += (x << 3) & (a | (u64)c);
    return r ^ ((x >> 7) | (b ^ (u64)c));
}

/* Locals that live across calls, and a volatile object read for each word. */
static u64 held(u64 x)
{
    u64 a = bump(x), b = bump(a);
    u64 r = bump(b) & (a ^ b);
    r ^= (bump(r) + 1) | (a & b);
    va = a;
    r += (r - b) & (va ^ b);
    return r ^ ((x + r) | (a | b));
}

static u32 narrow(u32 x, u32 a, u32 b)
{
    u32 r = (x - a) & (ha ^ hb);
    r ^= (x + 7) | (a & b);
    r += (ha | b) ^ (x * 3);
    return r - ((x ^ a) & (ha ^ b));
}

int main(void)
{
    u32 h = 0;
    unsigned i, j;
    for (i = 0; i < SEEDS; i++)
        for (j = 0; j < SEEDS; j++) {
            const u64 a = seeds[i], b = seeds[j];
            ga = a ^ (b >> 8);
            gb = b + (a << 4);
            ha = (u32)(a >> 16);
            hb = (u32)b;
            h = mix64(h, globals(a, b));
            h = mix64(h, parameters(a, b, a ^ b, (i64)(b - a)));
            h = mix64(h, held(a + b));
            h = mixIn(h, narrow((u32)a, (u32)(b >> 32), (u32)b));
        }
    putsum("h", h);
    putsum("calls", (u32)calls);
    return 0;
}
