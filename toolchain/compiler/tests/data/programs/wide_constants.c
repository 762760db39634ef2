/* Integer constants beyond 32 bits: the value each one keeps and the type its digits and
   suffix choose, seen through its size, its signedness and the arithmetic done on it. */
#include "conformance.h"

static void put64(const char *label, u64 v)
{
    putstr(label);
    putchar(' ');
    puthex((u32)(v >> 32), 8);
    puthex((u32)v, 8);
    putchar('\n');
}

/* Size and signedness of a constant's type: "8s" is an eight-byte signed type. */
#define KIND(c) (putdec((i32)sizeof(c)), putchar(0 * (c) - 1 < 0 ? 's' : 'u'), putchar(' '))

int main(void)
{
    i64 a = 4294967296;
    u64 b = 0x8000000000000000LL;
    i64 c = -2147483648;
    i64 d = 9223372036854775807;
    u64 e = 0xFFFFFFFFFFFFFFFF;
    i64 f = 01777777777777777777777;
    u64 g = 18446744073709551615U;
    i64 h = 4294967296L * 3;
    u64 m = 0x123456789ABCDEF0UL;
    i32 small = -5;
    put64("a", (u64)a);
    put64("b", b);
    put64("c", (u64)c);
    put64("d", (u64)d);
    put64("e", e);
    put64("f", (u64)f);
    put64("g", g);
    put64("h", (u64)h);
    put64("m", m);
    put64("sum", 4294967296 + 4294967295 + 2147483648);
    put64("shift", 0x100000000 >> 1);
    put64("negate", -4294967296 / 3);
    put64("unsigned", (0x8000000000000000 >> 62) + (0xFFFFFFFFFFFFFFFF % 10));
    putdec(-2147483648 < 0);
    putdec(4294967295 > 0);
    putdec(-1 < 0x80000000);
    putdec(-1 < 9223372036854775807);
    putdec(-1 < 0x8000000000000000);
    putdec(0x100000000 == 4294967296);
    /* A signed variable compared with an unsigned constant beyond its range. */
    putdec(small < 0x80000000);
    putdec(small < 0xFFFFFFFF);
    putdec(-small < 0x80000000);
    putchar('\n');
    KIND(2147483648);
    KIND(4294967295);
    KIND(4294967296);
    KIND(0x80000000);
    KIND(0xFFFFFFFF);
    KIND(0x100000000);
    KIND(0x7FFFFFFFFFFFFFFF);
    KIND(0x8000000000000000);
    KIND(9223372036854775807);
    KIND(4294967296L);
    KIND(4294967296U);
    KIND(0x8000000000000000LL);
    KIND(0x7FFFFFFFFFFFFFFFLL);
    KIND(1000000000000LL);
    KIND(0xFFFFFFFFFFFFFFFFUL);
    putchar('\n');
    return 0;
}
