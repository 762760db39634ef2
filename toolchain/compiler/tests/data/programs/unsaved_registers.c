/* Values in R4-R11 whose lives end before a call or never meet one: the function leaves
   those registers unsaved and gives their values free registers of R12-R15. Beside them,
   values that do live across calls (in loops, on one arm of a branch, through a function
   pointer, two across two calls in turn), values read through pointers and by index, bytes,
   64-bit groups and variadic arguments, so a value renamed into a register still in use, or
   one a call changes, shows in the checksum. */
#include <stdarg.h>
#include "conformance.h"

static u16 table[8] = {3, 1, 4, 1, 5, 9, 2, 6};
static volatile u16 sink;

static i16 mul8(i8 a, i8 b)
{
    return (i16)(a * b);
}

static i16 mod8(i8 a, i8 b)
{
    return b == 0 || (a == -128 && b == -1) ? a : (i16)(a % b);
}

static u32 add32(u32 a, u32 b)
{
    return a > 0xffffffffUL - b ? a : a + b;
}

static i64 add64(i64 a, i64 b)
{
    return (a > 0 && b > 0 && a > 0x7fffffffffffffffLL - b) || (a < 0 && b < 0 && a < -0x7fffffffffffffffLL - 1 - b)
        ? a
        : a + b;
}

static i64 mod64(i64 a, i64 b)
{
    return b == 0 || (a == -0x7fffffffffffffffLL - 1 && b == -1) ? a : a % b;
}

static u16 twice(u16 v)
{
    sink = v;
    return (u16)(v * 2 + 1);
}

/* Parameters read only before the call. */
static u16 before(u16 a, u16 b, u16 c)
{
    u16 s = (u16)(a + b * 3 + (c ^ 0x55aa));
    return twice(s);
}

/* A parameter read after the call stays where the call keeps it. */
static u16 after(u16 a, u16 b)
{
    u16 t = twice((u16)(a ^ b));
    return (u16)(t + a - b);
}

/* Through a pointer, stepped and by index, then a call. */
static u16 walk(const u16 *p, int n)
{
    u16 s = 0;
    const u16 *q = p;
    while (n-- > 0)
        s = (u16)(s * 31 + *q++);
    s ^= p[2];
    return twice(s);
}

/* A loop with a call inside: the counter and the sum live across it. */
static u32 looped(u16 n, u16 k)
{
    u32 s = 0;
    u16 i;
    for (i = 0; i < n; i++)
        s += (u32)twice((u16)(i ^ k)) + i;
    return s;
}

/* A call on one arm only; the value is read after the join. */
static u16 arm(u16 a, u16 b, int which)
{
    u16 v = (u16)(a * 7 + b);
    if (which)
        b = twice(b);
    return (u16)(v ^ b);
}

/* One value lives across the first call, another across the second: one saved register
   can hold both. */
static u32 phases(u16 a, u16 b)
{
    u16 x = (u16)(a * 3 + 1);
    u16 p = twice(b);
    u16 y, q;
    p = (u16)(p + x);
    y = (u16)(p ^ 0x1234);
    q = twice(p);
    return ((u32)q << 16) | (u16)(q + y);
}

/* Unsigned shifts clear the carry before each step. */
static u16 halves(u16 a, u16 b, u32 c)
{
    u16 x = (u16)(a >> 3);
    u32 d = c >> 5;
    u16 y = (u16)(twice((u16)(x ^ (u16)d)) >> 1);
    return (u16)(y ^ (b >> 5));
}

static u16 (*pointer)(u16) = twice;

static u16 indirect(u16 a, u16 b)
{
    u16 m = (u16)(a - b);
    return pointer(m);
}

static u8 bytes(u8 a, u8 b, u16 c)
{
    u8 x = (u8)(a + b);
    u8 y = (u8)(a ^ (u8)c);
    u16 z = twice((u16)(x * y));
    return (u8)(z >> 3);
}

static i64 wide(i64 a, i64 b, i32 c)
{
    i64 s = add64(a, b);
    return mod64(s, (i64)c) + (i64)mul8((i8)c, (i8)(c >> 8));
}

static u32 sum(int n, ...);

static u32 pushes(u16 a, u16 b)
{
    u16 c = (u16)(a + 1);
    return sum(3, a, b, c);
}

static u32 sum(int n, ...)
{
    va_list ap;
    u32 s = 0;
    va_start(ap, n);
    while (n-- > 0)
        s = s * 3 + (u16)va_arg(ap, unsigned);
    va_end(ap);
    return s;
}

int main(void)
{
    u32 h = 0;
    int i, j;
    for (i = -3; i < 4; i++)
        for (j = -2; j < 3; j++) {
            const i8 a = (i8)(i * 37), b = (i8)(j * 51 - 1);
            h = mixIn(h, (u32)(u16)mul8(a, b));
            h = mixIn(h, (u32)(u16)mod8(a, b));
            h = mixIn(h, (u32)(u16)mod8((i8)-128, (i8)j));
            h = mixIn(h, add32(0xfffffff0UL + (u32)i, (u32)(j * 9)));
            h = mix64(h, (u64)add64((i64)0x7ffffffffffffff0LL + i, (i64)j * 5));
            h = mix64(h, (u64)add64(-0x7ffffffffffffff0LL + i, (i64)j * 7));
            h = mix64(h, (u64)mod64((i64)0x123456789abcLL * i, (i64)j));
            h = mixIn(h, before((u16)(i * 1000), (u16)(j * 77), (u16)(i ^ j)));
            h = mixIn(h, after((u16)(i * 3), (u16)(j * 5)));
            h = mixIn(h, walk(table + (i + 3) % 4, j + 3));
            h = mixIn(h, looped((u16)(i + 3), (u16)j));
            h = mixIn(h, arm((u16)i, (u16)j, i & 1));
            h = mixIn(h, indirect((u16)(i * 99), (u16)j));
            h = mixIn(h, phases((u16)(i * 7), (u16)(j * 11)));
            h = mixIn(h, halves((u16)(i * 4099), (u16)(j * 7919), (u32)i * 0x10001UL + (u32)j));
            h = mixIn(h, bytes((u8)(i * 13), (u8)(j * 29), (u16)(i * j)));
            h = mix64(h, (u64)wide((i64)0x0102030405060708LL * i, (i64)((u64)(i64)j << 40), (i32)(i * 0x1234 + j)));
            h = mixIn(h, pushes((u16)i, (u16)(j * 10000)));
        }
    putstr("h=");
    puthex(h, 8);
    putchar('\n');
    putstr("sink=");
    puthex(sink, 4);
    putchar('\n');
    return 0;
}
