/* Widening, narrowing and mixed-width expressions, 64-bit values, pointer arithmetic and
   conditional values, printed in hex. */
#include "portable.h"

#ifdef HOST
typedef int64_t i64;
typedef uint64_t u64;
#else
typedef long long i64;
typedef unsigned long long u64;
#endif

static const i32 samples[] = {0, 1, -1, 127, 128, 255, 256, -129, 32767, 32768L, 65535L, 65536L,
                              -32769L, 0x12345678L, -0x12345678L};

static void put64(u64 v)
{
    puthex((u32)(v >> 32), 8);
    puthex((u32)v, 8);
}

static i16 pick(i16 c, i16 a, i16 b)
{
    return c ? a : b;
}

int main(void)
{
    int i;
    volatile i32 source;
    i16 words[6] = {10, -20, 30, -40, 50, -60};
    i16 *p = words, *q = words + 5;
    u8 small[4] = {1, 200, 3, 250};
    u8 *b = small;
    for (i = 0; i < (int)(sizeof samples / sizeof samples[0]); i++) {
        i32 v;
        i8 c;
        u8 uc;
        i16 s;
        u16 us;
        i64 w;
        u64 uw;
        source = samples[i];
        v = source;
        c = (i8)v;
        uc = (u8)v;
        s = (i16)v;
        us = (u16)v;
        w = v;
        uw = (u64)(u32)v;
        puthex((u32)(i32)c, 8); putchar(' ');
        puthex((u32)(i32)uc, 8); putchar(' ');
        puthex((u32)(i32)s, 8); putchar(' ');
        puthex((u32)(i32)us, 8); putchar(' ');
        puthex((u32)(i16)c, 8); putchar(' ');
        puthex((u32)(u16)c, 8); putchar(' ');
        put64((u64)w); putchar(' ');
        put64(uw); putchar(' ');
        put64((u64)(w + (i64)s * 3 - uw)); putchar(' ');
        put64((u64)(w << 9)); putchar(' ');
        put64((u64)(w >> 5)); putchar(' ');
        put64(uw >> 33); putchar(' ');
        putchar(w < (i64)uw ? '<' : '>');
        putchar(w == (i64)s ? '=' : '!');
        putchar(c < s ? 'l' : 'g');
        putchar(uc > us ? 'G' : 'L');
        putchar(' ');
        puthex((u32)(v * 3 + s), 8); putchar(' ');
        puthex((u32)(u16)(us + uc), 8); putchar(' ');
        puthex((u32)(i16)(s + c), 4); putchar(' ');
        puthex((u32)pick(c > 0, s, (i16)us), 4); putchar(' ');
        puthex((u32)(v < 0 ? -v : v), 8);
        putchar('\n');
    }
    putdec((i32)(q - p)); putchar(' ');
    putdec(*(q - 2)); putchar(' ');
    p += 2;
    putdec(*p++); putchar(' ');
    putdec(*p); putchar(' ');
    putdec(p[-1] + p[1]); putchar(' ');
    putdec(p < q); putdec(p > q); putdec(p == words + 3); putchar(' ');
    putdec(*b++); putdec(*b++); putchar(' ');
    putdec(b[1]); putchar('\n');
    return 0;
}
