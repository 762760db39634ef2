/* Quotients and remainders by every power of two of 16-, 32- and 64-bit values, signed (the
   quotient rounds toward zero, the remainder keeps the dividend's sign) and unsigned: in
   expressions, in compound assignments to locals and globals, of volatile objects and as
   conditions, over edge values and a few pseudo-random ones. */
#include "conformance.h"

static const i16 v16[] = {0, 1, -1, 2, -2, 3, -3, 7, -7, 8, -8, 9, -9, 255, -255, 256, -256, 0x7fff,
                          (i16)0x8000, (i16)0x8001, 0x1234, (i16)0xedcb, 0x4000, (i16)0xc000, (i16)0xfff0};
static const i32 v32[] = {0, 1, -1, 3, -3, 65535L, -65535L, 65536L, -65536L, 65537L, -65537L,
                          0x7fffffffL, (i32)0x80000000UL, (i32)0x80000001UL, 0x12345678L, (i32)0xedcba988UL,
                          (i32)0xffff0000UL, (i32)0xfffe0001UL, 0x00ff00ffL};

#define K64(hi, lo) ((i64)(((u64)(hi) << 32) | (u64)(lo)))
static const i64 v64[] = {0, 1, -1, 5, -5, 65536L, -65536L, K64(0, 0xffffffffUL), K64(0xffffffffUL, 1),
                          K64(0x7fffffffUL, 0xffffffffUL), K64(0x80000000UL, 0), K64(0x80000000UL, 1),
                          K64(0x01234567UL, 0x89abcdefUL), K64(0xfedcba98UL, 0x76543210UL),
                          K64(0xffff0000UL, 0), K64(0xfffffffeUL, 0x00010000UL)};

#define COUNT(a) ((int)(sizeof(a) / sizeof((a)[0])))

static i16 g16;
static i32 g32;
static i64 g64;
static volatile i16 w16;
static volatile i32 w32;
static volatile i64 w64;

/* One function per divisor, written the way programs write it: a constant right operand. */
#define DIVISORS16(X) X(1) X(2) X(3) X(7) X(8) X(14)
#define DIVISORS32(X) X(1) X(3) X(15) X(16) X(17) X(30)
#define DIVISORS64(X) X(1) X(4) X(5) X(8) X(13) X(16) X(17) X(24) X(33) X(39) X(47) X(60) X(62)

#define F16(n)                                                                                  \
    static u32 q16_##n(i16 a, u16 u, u32 h)                                                     \
    {                                                                                           \
        i16 l = a;                                                                              \
        h = mixIn(h, (u16)(a / (1 << n)));                                                      \
        h = mixIn(h, (u16)(a % (1 << n)));                                                      \
        h = mixIn(h, (u16)((i16)(a + 1) / (1 << n) - (i16)(a - 1) % (1 << n)));                      \
        h = mixIn(h, u / (1u << n));                                                            \
        h = mixIn(h, u % (1u << n));                                                            \
        l /= 1 << n;                                                                            \
        h = mixIn(h, (u16)l);                                                                   \
        l = a;                                                                                  \
        l %= 1 << n;                                                                            \
        h = mixIn(h, (u16)l);                                                                   \
        g16 = a;                                                                                \
        g16 /= 1 << n;                                                                          \
        h = mixIn(h, (u16)g16);                                                                 \
        g16 = a;                                                                                \
        g16 %= 1 << n;                                                                          \
        h = mixIn(h, (u16)g16);                                                                 \
        w16 = a;                                                                                \
        h = mixIn(h, (u16)(w16 / (1 << n) + w16 % (1 << n)));                                  \
        if (a % (1 << n))                                                                       \
            h = mixIn(h, 1);                                                                    \
        if (a / (1 << n) < 0)                                                                   \
            h = mixIn(h, 2);                                                                    \
        return h;                                                                               \
    }
DIVISORS16(F16)

#define F32(n)                                                                                  \
    static u32 q32_##n(i32 a, u32 u, u32 h)                                                     \
    {                                                                                           \
        i32 l = a;                                                                              \
        h = mixIn(h, (u32)(a / (1L << n)));                                                     \
        h = mixIn(h, (u32)(a % (1L << n)));                                                     \
        h = mixIn(h, (u32)((a >> 1) / (1L << n) + (a ^ 5) % (1L << n)));                        \
        h = mixIn(h, u / (1UL << n));                                                           \
        h = mixIn(h, u % (1UL << n));                                                           \
        l /= 1L << n;                                                                           \
        h = mixIn(h, (u32)l);                                                                   \
        l = a;                                                                                  \
        l %= 1L << n;                                                                           \
        h = mixIn(h, (u32)l);                                                                   \
        g32 = a;                                                                                \
        g32 /= 1L << n;                                                                         \
        h = mixIn(h, (u32)g32);                                                                 \
        g32 = a;                                                                                \
        g32 %= 1L << n;                                                                         \
        h = mixIn(h, (u32)g32);                                                                 \
        w32 = a;                                                                                \
        h = mixIn(h, (u32)(w32 / (1L << n) - w32 % (1L << n)));                                 \
        if (a % (1L << n) != 0)                                                                 \
            h = mixIn(h, 1);                                                                    \
        return h;                                                                               \
    }
DIVISORS32(F32)

#define F64(n)                                                                                  \
    static u32 q64_##n(i64 a, u64 u, u32 h)                                                     \
    {                                                                                           \
        i64 l = a;                                                                              \
        h = mix64(h, (u64)(a / ((i64)1 << n)));                                                 \
        h = mix64(h, (u64)(a % ((i64)1 << n)));                                                 \
        h = mix64(h, u / ((u64)1 << n));                                                        \
        h = mix64(h, u % ((u64)1 << n));                                                        \
        l /= (i64)1 << n;                                                                       \
        h = mix64(h, (u64)l);                                                                   \
        l = a;                                                                                  \
        l %= (i64)1 << n;                                                                       \
        h = mix64(h, (u64)l);                                                                   \
        g64 = a;                                                                                \
        g64 /= (i64)1 << n;                                                                     \
        h = mix64(h, (u64)g64);                                                                 \
        g64 = a;                                                                                \
        g64 %= (i64)1 << n;                                                                     \
        h = mix64(h, (u64)g64);                                                                 \
        w64 = a;                                                                                \
        h = mix64(h, (u64)(w64 / ((i64)1 << n)));                                               \
        if (a % ((i64)1 << n) == 0)                                                             \
            h = mixIn(h, 1);                                                                    \
        return h;                                                                               \
    }
DIVISORS64(F64)

/* The midpoint of a binary search, as such programs write it. */
static int middles(const i16 *sorted, int count, i16 key)
{
    int lo = 0, hi = count - 1, steps = 0;
    while (lo <= hi) {
        int mid = (lo + hi) / 2;
        ++steps;
        if (sorted[mid] == key)
            return steps * 100 + mid;
        if (sorted[mid] < key)
            lo = mid + 1;
        else
            hi = mid - 1;
    }
    return -steps;
}

int main(void)
{
    static const i16 sorted[] = {-900, -300, -7, 0, 4, 19, 80, 81, 300, 1000, 2000, 30000};
    int i;
    u32 h;
    for (i = 0; i < COUNT(v16); i++) {
        h = 0;
#define CALL16(n) h = q16_##n(v16[i], (u16)v16[i], h);
        DIVISORS16(CALL16)
        puthex((u16)v16[i], 4);
        putsum("", h);
    }
    for (i = 0; i < COUNT(v32); i++) {
        h = 0;
#define CALL32(n) h = q32_##n(v32[i], (u32)v32[i], h);
        DIVISORS32(CALL32)
        puthex((u32)v32[i], 8);
        putsum("", h);
    }
    for (i = 0; i < COUNT(v64); i++) {
        h = 0;
#define CALL64(n) h = q64_##n(v64[i], (u64)v64[i], h);
        DIVISORS64(CALL64)
        puthex((u32)((u64)v64[i] >> 32), 8);
        puthex((u32)v64[i], 8);
        putsum("", h);
    }
    for (i = -1; i <= 30001; i += 1000) {
        putdec(middles(sorted, COUNT(sorted), (i16)i));
        putchar(' ');
    }
    for (i = 0; i < COUNT(sorted); i++) {
        putdec(middles(sorted, COUNT(sorted), sorted[i]));
        putchar(' ');
    }
    putchar('\n');
    return 0;
}
