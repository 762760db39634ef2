/* Conversions between the integer types and float and double, both ways, as casts, as
   implicit conversions in assignments, arguments and returns, and inside compound
   assignments that mix the two kinds; floating values converted to an integer type are
   always inside that type's range (outside it C leaves the result undefined). The results
   are printed in hex. Built also with SINGLE_DOUBLE (4-byte double). */
#include "conformance.h"

typedef union {
    u32 w;
    float f;
} FloatBits;

static u32 fbits(float x)
{
    FloatBits b;
    b.f = x;
    return b.w;
}

static const i32 integers[] = {0, 1, -1, 2, 127, -128, 255, 256, 32767, -32768, 65535L, 65536L,
                               16777216L, 16777217L, 16777219L, -16777217L, 0x7FFFFFFFL,
                               (i32)0x80000000UL, 123456789L, -987654321L, 0x7FFFFFC0L,
                               0x7FFFFF40L};

static const u32 unsignedIntegers[] = {0x80000000UL, 0xFFFFFFFFUL, 0xFFFFFF80UL, 0xFFFFFF7FUL,
                                        0x80000080UL, 0x80000081UL, 3000000000UL};

static const char *const bigDecimal[] = {"2^53+1", "2^63", "2^64-1", "-2^63", "2^63-1", "2^24+1"};

static void put64(u64 v)
{
    puthex((u32)(v >> 32), 8);
    puthex((u32)v, 8);
}

/* The float (and, rounded to float, the double) nearest each integer. */
static void fromIntegers(void)
{
    int i;
    for (i = 0; i < (int)(sizeof integers / sizeof integers[0]); i++) {
        volatile i32 source = integers[i];
        i32 v = source;
        i8 c = (i8)v;
        u8 uc = (u8)v;
        i16 s = (i16)v;
        u16 us = (u16)v;
        float f;
        double d;
        puthex(fbits((float)c), 8);
        putchar(' ');
        puthex(fbits((float)uc), 8);
        putchar(' ');
        puthex(fbits((float)s), 8);
        putchar(' ');
        puthex(fbits((float)us), 8);
        putchar(' ');
        puthex(fbits((float)v), 8);
        putchar(' ');
        puthex(fbits((float)(u32)v), 8);
        putchar(' ');
        f = s;
        d = v;
        puthex(fbits(f), 8);
        putchar(' ');
        puthex(fbits((float)d), 8);
        putchar(' ');
        d = (u32)v;
        puthex(fbits((float)d), 8);
        putchar(' ');
        puthex(fbits((float)(i64)v * 3.0f), 8);
        putchar('\n');
    }
    for (i = 0; i < (int)(sizeof unsignedIntegers / sizeof unsignedIntegers[0]); i++) {
        volatile u32 source = unsignedIntegers[i];
        u32 v = source;
        puthex(fbits((float)v), 8);
        putchar(' ');
        puthex(fbits((float)(double)v), 8);
        putchar(' ');
        puthex(fbits((float)(u64)v), 8);
        putchar('\n');
    }
}

static void wideIntegers(void)
{
    static const u32 halves[][2] = {{0x00200000UL, 1}, {0x80000000UL, 0}, {0xFFFFFFFFUL, 0xFFFFFFFFUL},
                                    {0x80000000UL, 0}, {0x7FFFFFFFUL, 0xFFFFFFFFUL}, {0, 0x01000001UL}};
    int i;
    for (i = 0; i < 6; i++) {
        volatile u64 source = (u64)halves[i][0] << 32 | halves[i][1];
        u64 u = source;
        i64 s = (i64)u;
        putstr(bigDecimal[i]);
        putchar(' ');
        puthex(fbits((float)u), 8);
        putchar(' ');
        puthex(fbits((float)s), 8);
        putchar(' ');
        puthex(fbits((float)(double)u), 8);
        putchar(' ');
        puthex(fbits((float)(double)s), 8);
        putchar('\n');
    }
}

static i16 toShort(float f)
{
    return f;
}

static u16 toUnsigned(double d)
{
    return d;
}

/* Truncation toward zero, to each type over values inside its range. */
static void toIntegers(void)
{
    static const float small[] = {0.0f, -0.0f, 0.5f, -0.5f, 0.99f, -0.99f, 1.0f, 1.5f, -1.5f,
                                  126.9f, -127.9f, 1e-40f, -1e-40f, 100.25f, -100.75f};
    static const float medium[] = {255.9f, 256.5f, 32767.9f, -32767.5f, -32768.0f, 1000.5f,
                                   -1000.5f, 12345.678f};
    static const float unsignedMedium[] = {32768.0f, 40000.5f, 65535.5f, 65535.0f, 49151.99f};
    static const float large[] = {65536.0f, -65537.5f, 2147483520.0f, -2147483648.0f, 16777216.0f,
                                  -16777215.0f, 1e9f, -1e9f};
    static const float unsignedLarge[] = {2147483648.0f, 4294967040.0f, 3e9f};
    static const float huge[] = {9.2233715e18f, -9.2233720e18f, 1e18f, -1e17f, 4294967296.0f};
    int i;
    for (i = 0; i < (int)(sizeof small / sizeof small[0]); i++) {
        volatile float source = small[i];
        float f = source;
        double d = f;
        puthex((u32)(i32)(i8)f, 8);
        puthex((u32)(i32)(i8)d, 8);
        puthex(f > -1.0f ? (u32)(u8)f : 0xEEUL, 2);
        putchar(' ');
        puthex((u32)(i32)(i16)f, 8);
        puthex((u32)toShort(f), 4);
        puthex((u32)(i32)d, 8);
        put64((u64)(i64)f);
        putchar('\n');
    }
    for (i = 0; i < (int)(sizeof medium / sizeof medium[0]); i++) {
        volatile float source = medium[i];
        float f = source;
        double d = f;
        puthex((u32)(i32)(i16)f, 8);
        puthex((u32)(i32)(i16)d, 8);
        puthex((u32)(i32)f, 8);
        putchar(' ');
        put64((u64)(i64)d);
        putchar('\n');
    }
    for (i = 0; i < (int)(sizeof unsignedMedium / sizeof unsignedMedium[0]); i++) {
        volatile float source = unsignedMedium[i];
        float f = source;
        double d = f;
        puthex((u32)(u16)f, 4);
        puthex((u32)toUnsigned(d), 4);
        puthex((u32)f, 8);
        putchar('\n');
    }
    for (i = 0; i < (int)(sizeof large / sizeof large[0]); i++) {
        volatile float source = large[i];
        float f = source;
        double d = f;
        puthex((u32)(i32)f, 8);
        puthex((u32)(i32)d, 8);
        putchar(' ');
        put64((u64)(i64)f);
        putchar('\n');
    }
    for (i = 0; i < (int)(sizeof unsignedLarge / sizeof unsignedLarge[0]); i++) {
        volatile float source = unsignedLarge[i];
        float f = source;
        double d = f;
        puthex((u32)f, 8);
        puthex((u32)d, 8);
        putchar(' ');
        put64((u64)f);
        putchar('\n');
    }
    for (i = 0; i < (int)(sizeof huge / sizeof huge[0]); i++) {
        volatile float source = huge[i];
        float f = source;
        double d = f;
        put64((u64)(i64)f);
        putchar(' ');
        put64((u64)(i64)d);
        putchar(' ');
        if (f >= 0) {
            put64((u64)f);
            putchar(' ');
            put64((u64)d);
        }
        putchar('\n');
    }
}

/* Compound assignments that mix integer and floating operands: the integer is converted,
   the operation done in floating point and the result converted back. */
static void mixed(void)
{
    static const float operands[] = {0.5f, 2.25f, -3.75f, 100.0f, 0.125f, -0.0f};
    int i;
    for (i = 0; i < 6; i++) {
        volatile float source = operands[i];
        float f = source;
        double d = f;
        i16 s = 100;
        u8 c = 200;
        i32 l = -100000L;
        u16 u = 1000;
        float g = 10.0f;
        double e = -7.0;
        s += f;
        c -= f;
        l *= f;
        u /= 1.0f + f * f;
        g += s;
        g *= c;
        e -= l;
        e /= u;
        s -= d;
        puthex((u32)(i32)s, 8);
        puthex((u32)c, 2);
        puthex((u32)l, 8);
        puthex((u32)u, 4);
        putchar(' ');
        puthex(fbits(g), 8);
        putchar(' ');
        puthex(fbits((float)e), 8);
        putchar('\n');
    }
}

int main(void)
{
    fromIntegers();
    wideIntegers();
    toIntegers();
    mixed();
    return 0;
}
