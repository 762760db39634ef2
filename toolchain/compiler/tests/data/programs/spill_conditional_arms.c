/* Values held in registers while a conditional is evaluated: with three 64-bit values waiting,
   an arm needs room that only the spill area gives. A value moved out of its registers in
   one arm only would be read from the wrong place after the arms join; those held before the
   condition stay where they are through it. */
#include "conformance.h"

static u64 x[8] = {1, 2, 3, 4, 5, 6, 7, 8};
static u64 w[4];

static u64 zero(void)
{
    return 0;
}

static u64 arms(u64 a, u64 b, u64 c, int z, u64 *p)
{
    return (a * 3) ^ ((b + 5) - ((c | 9) + (z ? ((p[0] ^ p[1]) + (p[2] | p[3]) - (p[4] & p[5]))
                                              : ((p[6] - p[7]) ^ (p[1] + p[2]) ^ (p[3] - p[0])))));
}

static u64 condition(u64 a, u64 b, u64 c, int z, u64 *p)
{
    return (a + 3) ^ ((b + 5) - ((c | 9) + ((z && ((p[0] ^ p[1]) + (p[2] | p[3]) - (p[4] & p[5])) > 7) ? 1 : 2)));
}

static void shifted(u64 s, u64 *p, i16 i1)
{
    w[1] ^= ((s ? 0 : (*p & (u64)(i64)i1)) & ((u64)0 << (s & 63))) ^ zero();
    w[2] ^= ((s ? (*p | 1) : (*p & (u64)(i64)i1)) & ((u64)0xffffffffffULL << (s & 63))) ^ zero();
}

static void put64(u64 v)
{
    puthex((u32)(v >> 32), 8);
    puthex((u32)v, 8);
}

int main(void)
{
    int z;
    u64 v = 0x0123456789abcdefULL;
    for (z = 0; z < 2; z++) {
        putstr("arms ");
        put64(arms(0x1111222233334444ULL, 0x5555666677778888ULL, 0x9999aaaabbbbccccULL, z, x));
        putstr(" condition ");
        put64(condition(0x1111222233334444ULL, 0x5555666677778888ULL, 0x9999aaaabbbbccccULL, z, x));
        putchar('\n');
        shifted(z ? 0xa5a5a5a5deadbeefULL : 0, &v, -3);
        shifted(z ? 5 : 0, &v, 3);
        putstr("shifted ");
        put64(w[1]);
        putchar(' ');
        put64(w[2]);
        putchar('\n');
    }
    return 0;
}
