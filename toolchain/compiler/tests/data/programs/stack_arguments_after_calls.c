/* Calls whose register arguments call other functions while the rest of the arguments go on
   the stack: 64-bit values, the fifth word on, computed from constants, globals, frame locals,
   register variables and pointers, beside stack arguments that call or read a volatile. Every
   argument's value is the same whichever is evaluated first, so both builds print the same. */
#include "conformance.h"

static u64 gq = 0x0123456789abcdefULL;
static i32 gl = -123456L;
static i16 gw = 321;
static u8 gb = 0xa5;
static volatile i16 gv = 77;
static i16 table[4] = {5, -6, 7, -8};

static u64 mod64(u64 a, u64 b) { return b ? a % b : a; }
static i64 sub64(i64 a, i64 b) { return (i64)((u64)a - (u64)b); }
static u64 twice(u64 a) { return a * 2 + 1; }
static i16 low(u64 a) { return (i16)a; }
static i32 five(i16 a, i16 b, i16 c, i16 d, i16 e) { return (i32)a * 3 + b - c * 2 + d - e * 5; }
static i32 mixed(i16 a, i32 b, i16 c, u8 d, i32 e, u64 f)
{
    return (i32)a ^ b ^ ((i32)c << 3) ^ (i32)d ^ e ^ (i32)(f >> 20) ^ (i32)f;
}
static i16 step(i16 a) { return (i16)(a * 5 - 3); }

static u32 nested(u64 x, i16 n)
{
    register i16 r = (i16)(n + 9);
    i16 local[3];
    i16 *p = table;
    u32 h = 0;
    local[0] = n;
    local[1] = (i16)(n * 3);
    local[2] = (i16)~n;
    /* A call in the first argument, the second computed from a register variable. */
    h = mix64(h, mod64(mod64(x, (u64)(i64)r + 5), (u64)(i64)r * 7 + 3));
    /* Nested three deep, the stack arguments from globals and a frame local. */
    h = mix64(h, (u64)sub64((i64)mod64(twice(x) ^ gq, ~gq), (i64)gl - local[1]));
    /* Stack arguments that call or read a volatile keep their place before the calls. */
    h = mix64(h, mod64(twice(x), (u64)gv + 1));
    h = mix64(h, mod64(twice(x), twice(gq)));
    /* Five words: the fifth on the stack, the first from a call. */
    h = mixIn(h, (u32)five(step(n), r, local[2], p[1], (i16)(gw + p[3])));
    h = mixIn(h, (u32)five(low(twice(x)), step(r), 1, 2, (i16)(r ^ local[0])));
    /* Bytes and words after a 64-bit value in the registers, and a 64-bit one on the stack. */
    h = mixIn(h, (u32)mixed(low(x), gl, step(n), gb, (i32)local[1] * 1000, gq ^ (u64)(i64)r));
    h = mixIn(h, (u32)mixed(step(r), (i32)twice(x), low(gq), (u8)(gb + n), gl - r, x + (u64)p[2]));
    return h;
}

int main(void)
{
    static const u64 inputs[] = {0, 1, 0x8000000000000000ULL, 0xfedcba9876543210ULL, 12345};
    int k;
    for (k = 0; k < 5; k++) {
        putstr("nested ");
        puthex(nested(inputs[k], (i16)(k * 37 - 50)), 8);
        putchar('\n');
    }
    return 0;
}
