/* Operators inside expressions whose operands are numbers once the compiler knows them (locals
   given only one constant, parameters of functions called once that are passed one): shift
   guards, && and || that their left operand decides (the right one, with its call, runs only
   when it decides), !, ~, unary minus, + - * and the bitwise operators at every width, with
   the wrap-around and the usual conversions of each. A value computed in the wrong type, or a
   right operand run when it must not be, shows in the checksum or the count of calls. */
#include "conformance.h"

static int calls;

static i64 count(i64 v)
{
    calls++;
    return v;
}

/* The guard csmith's shifts use, with a count that is known. */
static u32 guardedShifts(u32 x, i64 y)
{
    int small = 4, negative = -1, wide = 16, wider = 20;
    unsigned usmall = 3, uwide = 40;
    u32 h = 0;
    h = mixIn(h, (small < 0 || small >= 16) ? x : x >> small);
    h = mixIn(h, (negative < 0 || negative >= 16) ? x : x >> negative);
    h = mixIn(h, (wide < 0 || wide >= 16) ? x : x << wide);
    h = mixIn(h, (wider < 0 || wider >= 32) ? x : x << wider);
    h = mixIn(h, (usmall >= 16) ? x : x >> usmall);
    h = mix64(h, (uwide >= 64) ? (u64)y : (u64)y << uwide);
    h = mix64(h, (small > 0 && small < 63) ? (u64)(y >> small) : (u64)y);
    return h;
}

/* && and || decided by their left operand, and not decided by it. */
static u32 decided(i64 v)
{
    int on = 1, off = 0;
    i32 big = 70000L;
    u8 byte = 255;
    u32 h = 0;
    h = mixIn(h, (u32)(off && count(v)));
    h = mixIn(h, (u32)(on || count(v)));
    h = mixIn(h, (u32)(on && count(v)));
    h = mixIn(h, (u32)(off || count(v)));
    h = mixIn(h, (u32)((big > 65535L) && count(v + 1)));
    h = mixIn(h, (u32)((byte == 255) || count(v + 2)));
    h = mixIn(h, (u32)(!on + !off * 2 + !big * 4));
    h = mixIn(h, (u32)((on && off) || (off || on)));
    h = mixIn(h, (u32)(count(v) && off));
    return h;
}

/* Unary and binary operators of numbers at each width, wrapping as their type wraps. */
static u32 arithmetic(u32 seed)
{
    i8 c = -128;
    u8 uc = 200;
    i16 s = -32767 - 1;
    u16 us = 65535U;
    i32 l = -2147483647L - 1;
    u32 ul = 0xfffffffeUL;
    i64 ll = (i64)0x8000000000000000ULL;
    u64 ull = 0xfffffffffffffff0ULL;
    u32 h = seed;
    h = mixIn(h, (u32)(i32)-c);
    h = mixIn(h, (u32)(i8)-c);
    h = mixIn(h, (u32)(u8)(uc + uc));
    h = mixIn(h, (u32)(uc + uc));
    h = mixIn(h, (u32)(i16)-s);
    h = mixIn(h, (u32)(u16)(us * us));
    h = mixIn(h, (u32)(u16)(us + us));
    h = mixIn(h, (u32)(u16)~us);
    h = mixIn(h, (u32)-l);
    h = mixIn(h, ul + ul);
    h = mixIn(h, ul * 3UL);
    h = mixIn(h, (u32)(ul ^ 0x0f0f0f0fUL) | (u32)(c & 0x7f));
    h = mix64(h, (u64)-ll);
    h = mix64(h, (u64)(ll - 1));
    h = mix64(h, ull * ull);
    h = mix64(h, ull + (u64)c);
    h = mix64(h, (u64)(ll + l) ^ (u64)s);
    h = mix64(h, ~ull & (u64)(i64)l);
    h = mixIn(h, (u32)(ul > l) | (u32)(ul < 0) << 1 | (u32)(s < us) << 2 | (u32)(ll < ull) << 3 |
                     (u32)(c < uc) << 4 | (u32)(ll <= -1) << 5 | (u32)(ull >= 16) << 6);
    return h;
}

static u32 shiftBy(u32 x, int n)
{
    return (n < 0 || n >= 32) ? x : x >> n;
}

static i64 andThen(int left, i64 v)
{
    return left && count(v) ? v : -v;
}

static i64 negated(i8 c, u16 u, i64 v)
{
    return v * -c + (i64)(u16)~u;
}

/* Called once each with numbers: their parameters become those numbers. */
static u32 fromParameters(u32 x, i64 v)
{
    u32 h = 0;
    h = mixIn(h, shiftBy(x, 7));
    h = mixIn(h, shiftBy(x, 40));
    h = mix64(h, (u64)andThen(0, v));
    h = mix64(h, (u64)negated(-128, 1, v));
    return h;
}

int main(void)
{
    static const u32 xs[] = {0, 1, 0x80000000UL, 0xffffffffUL, 0x12345678UL};
    static const u64 ys[] = {0, 1, 0x8000000000000000ULL, 0xffffffffffffffffULL, 0x0123456789abcdefULL};
    u32 h = 0;
    unsigned i;
    for (i = 0; i < sizeof xs / sizeof xs[0]; i++) {
        h = mixIn(h, guardedShifts(xs[i], (i64)ys[i]));
        h = mixIn(h, decided((i64)ys[i]));
        h = mixIn(h, arithmetic(xs[i]));
    }
    h = mixIn(h, fromParameters(xs[4], (i64)ys[4]));
    putsum("h", h);
    putsum("calls", (u32)calls);
    return 0;
}
