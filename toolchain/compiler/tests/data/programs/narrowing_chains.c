/* Conversion chains that widen and then narrow again: (long)(unsigned long long)(int)x keeps
   the int's value, extended by the int's sign, whether it is stored, passed or returned. */
#include "conformance.h"

static const u64 values[] = {
    0xfedcba9876543210ULL, 0x0000000000008000ULL, 0x00000000000000ffULL, 0xffffffffffff7fffULL,
    0x0000000080000000ULL, 0x123456789abcdef0ULL
};

static i32 pass32(i32 v)
{
    return v;
}

static u32 passu32(u32 v)
{
    return v;
}

static i32 back32(u64 a)
{
    return (u64)(i16)a;
}

int main(void)
{
    int i;
    for (i = 0; i < (int)(sizeof values / sizeof values[0]); i++) {
        volatile u64 va = values[i];
        u64 a = va;
        i64 s = (i64)a;
        i32 n = (u64)((i16)a);
        u32 m = (u64)((u16)a);
        i32 c = (i64)((i8)a);
        u32 uc = (u64)((u8)a);
        i16 w = (u32)((i8)a);
        u32 h = (u64)((i32)(a >> 16));
        putstr("v ");
        puthex((u32)(a >> 32), 8);
        puthex((u32)a, 8);
        putchar(' ');
        puthex((u32)n, 8);
        putchar(' ');
        puthex(m, 8);
        putchar(' ');
        puthex((u32)c, 8);
        putchar(' ');
        puthex(uc, 8);
        putchar(' ');
        puthex((u32)(i32)w, 8);
        putchar(' ');
        puthex(h, 8);
        putchar(' ');
        puthex((u32)pass32((u64)((i16)a)), 8);
        putchar(' ');
        puthex(passu32((i64)((i8)s)), 8);
        putchar(' ');
        puthex((u32)back32(a), 8);
        putchar(' ');
        puthex((u32)((i32)(u64)(i16)s + 1), 8);
        putchar('\n');
    }
    return 0;
}
