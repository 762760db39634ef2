/* Numbers that reach 64-bit arithmetic through a conversion once the compiler knows them: locals
   given only one constant, and parameters of functions called once that are passed one, of
   every width and signedness (sign- and zero-extended, and narrowed back), used beside calls
   whose results they are compared with, added to, multiplied by and stored beside. Extensions
   of the wrong kind, or a word of the constant lost, show in the checksum. */
#include "conformance.h"

static const u64 seeds[] = {
    0x0000000000000000ULL, 0x000000000000c352ULL, 0xffffffffffffffffULL, 0xfffffffffffffffbULL,
    0x00000000ffffffffULL, 0xffffffff80000000ULL, 0x0000000080000000ULL, 0x00000000000000c8ULL,
    0x000000000000ffffULL, 0x7fffffffffffffffULL, 0x8000000000000000ULL, 0x0000000100000000ULL,
};
#define SEEDS (sizeof seeds / sizeof seeds[0])

static int calls;
static i64 stored[8];

static i64 through(i64 v)
{
    calls++;
    return v;
}

static u64 throughUnsigned(u64 v)
{
    calls++;
    return v;
}

/* One constant each, of every width: the comparisons and sums see it extended. */
static u32 fromLocals(u64 x)
{
    i8 s8 = -5;
    u8 u8v = 200;
    i16 s16 = -1;
    u16 u16v = 0xffff;
    i32 s32 = (i32)0x80000000UL;
    u32 u32v = 0xffffffffUL;
    i32 s32small = 50002L;
    u32 h = 0;
    h = mixIn(h, through((i64)x) == s8);
    h = mixIn(h, throughUnsigned(x) == u8v);
    h = mixIn(h, through((i64)x) == s16);
    h = mixIn(h, throughUnsigned(x) == u16v);
    h = mixIn(h, through((i64)x) == s32);
    h = mixIn(h, throughUnsigned(x) == u32v);
    h = mixIn(h, through((i64)x) == s32small);
    h = mixIn(h, through((i64)x) < s8);
    h = mixIn(h, throughUnsigned(x) > u32v);
    h = mix64(h, (u64)(through((i64)x) + s16));
    h = mix64(h, throughUnsigned(x) + u16v);
    h = mix64(h, (u64)(through((i64)x) - s32));
    h = mix64(h, throughUnsigned(x) ^ u32v);
    h = mix64(h, (u64)(s8 * through((i64)x)));
    h = mix64(h, (u64)(u8v * through((i64)x)));
    return h;
}

/* A 64-bit constant narrowed, then widened again with the other signedness. */
static u32 narrowed(u64 x)
{
    i64 wide = (i64)0xfedcba9876543210ULL;
    u64 uwide = 0x80000000fffffffeULL;
    u32 h = 0;
    h = mix64(h, (u64)(through((i64)x) + (i16)wide));
    h = mix64(h, (u64)(through((i64)x) + (u16)wide));
    h = mix64(h, (u64)(through((i64)x) + (i8)wide));
    h = mix64(h, throughUnsigned(x) + (u32)uwide);
    h = mix64(h, throughUnsigned(x) + (u64)(i32)uwide);
    h = mix64(h, throughUnsigned(x) + (u64)(i16)(u32)uwide);
    return h;
}

static i64 widenSigned(i16 v, i64 after)
{
    stored[0] = v;
    return after * v + through(v);
}

static u64 widenUnsigned(u16 v, u64 after)
{
    stored[1] = (i64)v;
    return after * v + throughUnsigned(v);
}

static i64 widenByte(i8 v, u8 w, i64 after)
{
    stored[2] = v;
    stored[3] = w;
    return (after + v) * w;
}

static i64 widenLong(i32 v, u32 w, i64 after)
{
    stored[4] = v;
    stored[5] = (i64)w;
    return through(after) == v ? (i64)w : after - v + (i64)w;
}

/* Called once each with numbers: taken in, their parameters become those numbers. */
static u32 fromParameters(u64 x)
{
    u32 h = 0;
    int k;
    h = mix64(h, (u64)widenSigned(-3, through((i64)x)));
    h = mix64(h, widenUnsigned(0xfffe, throughUnsigned(x)));
    h = mix64(h, (u64)widenByte(-128, 255, through((i64)x)));
    h = mix64(h, (u64)widenLong(-2147483647L - 1, 0xfffffffeUL, through((i64)x)));
    for (k = 0; k < 6; k++)
        h = mix64(h, (u64)stored[k]);
    return h;
}

int main(void)
{
    u32 h = 0;
    unsigned i;
    for (i = 0; i < SEEDS; i++) {
        h = mixIn(h, fromLocals(seeds[i]));
        h = mixIn(h, narrowed(seeds[i]));
    }
    h = mixIn(h, fromParameters(seeds[1]));
    putsum("h", h);
    putsum("calls", (u32)calls);
    return 0;
}
