/* A value kept from an update done in place through a pointer (*p ^= v used inside a larger
   expression) while register variables are live: the update's value stays in memory and holds
   only the pointer's register, so the variables beside it keep theirs. */
#include "conformance.h"

static u64 wide[3] = {0x0123456789ABCDEFULL, 0x0F0E0D0C0B0A0908ULL, 0x1111222233334444ULL};
static u64 *wp = &wide[1];
static u32 mid = 0x89ABCDEFUL;
static u32 count = 0x00012345UL;
static u32 *mp = &count;

static u32 mixer(int a, int b, int c, int d, u32 h)
{
    return mixIn(mixIn(mixIn(mixIn(h, (u32)a), (u32)b), (u32)c), (u32)d);
}

static u32 step(int k)
{
    int a = k, b = k + 3, c = k * 5, d = k ^ 9;
    u64 t, u;
    u32 v;
    t = wide[0] + (a, (*wp ^= (u64)(k + 1) << 17));
    u = (wide[2] + (wide[0] ^ wide[1])) - (wide[0] + (wide[2] | t));
    v = mid + (b, (*mp += (u32)c << 3));
    v ^= (u32)(mid - (wide[2] & (wide[1] + (u64)v)));
    a += b - c;
    d -= a;
    return mixer(a, b, c, d, mix64(mix64(v, t), u));
}

int main(void)
{
    u32 h = 0;
    int k;
    for (k = 0; k < 6; k++)
        h = mixIn(h, step(k));
    putsum("kept updates", h);
    putsum("wide", mix64(mix64(0, wide[0]), wide[1]));
    putsum("count", count);
    return 0;
}
