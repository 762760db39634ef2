/* Ordered comparisons of 32- and 64-bit values where they lie: globals, parameters that came
   on the stack, register variables, structure members reached through pointers, array
   elements, volatile objects and call results, against each other and against constants whose
   lower words are zero. The values differ in one word only, so a borrow lost between words,
   or a word read twice or not at all, shows in the checksum. */
#include "conformance.h"

static const u64 seeds[] = {
    0x0000000000000000ULL, 0x0000000000000001ULL, 0xffffffffffffffffULL, 0x8000000000000000ULL,
    0x7fffffffffffffffULL, 0x0000000100000000ULL, 0x00000000ffffffffULL, 0x0001000000000000ULL,
    0x0000ffff00000000ULL, 0xffff000000000000ULL, 0x8000000000000001ULL, 0x7fff0000ffff0000ULL,
};
#define SEEDS (sizeof seeds / sizeof seeds[0])

struct pair {
    i64 s;
    u64 u;
    i32 s32;
    u32 u32;
};

static i64 gs, hs;
static u64 gu, hu;
static volatile i64 vs;
static struct pair cells[3];
static int calls;

static i64 through(i64 v)
{
    calls++;
    return v;
}

/* Every relation of two signed and two unsigned values, as bits. */
static u16 relations64(i64 a, i64 b, u64 c, u64 d)
{
    return (u16)((a < b) | (a <= b) << 1 | (a > b) << 2 | (a >= b) << 3 | (c < d) << 4 | (c <= d) << 5 |
                 (c > d) << 6 | (c >= d) << 7);
}

static u16 relations32(i32 a, i32 b, u32 c, u32 d)
{
    return (u16)((a < b) | (a <= b) << 1 | (a > b) << 2 | (a >= b) << 3 | (c < d) << 4 | (c <= d) << 5 |
                 (c > d) << 6 | (c >= d) << 7);
}

/* Globals against globals, and against constants whose lower words are zero. */
static u16 globals(void)
{
    u16 bits = 0;
    if (gs < hs)
        bits |= 1;
    if (gu > hu)
        bits |= 2;
    if (gs >= 0)
        bits |= 4;
    if (gs < (i64)0x0001000000000000LL)
        bits |= 8;
    if (gu >= 0x8000000000000000ULL)
        bits |= 16;
    if (gs > -0x0001000000000000LL)
        bits |= 32;
    if (gu <= 0xffff000000000000ULL)
        bits |= 64;
    if (gs <= hs)
        bits |= 128;
    return bits;
}

/* Members through a pointer, and an element picked by an index. */
static u16 members(struct pair *p, int i)
{
    u16 bits = 0;
    if (p->s < cells[i].s)
        bits |= 1;
    if (p->u >= cells[i].u)
        bits |= 2;
    if (p->s32 > cells[i].s32)
        bits |= 4;
    if (p->u32 <= cells[i].u32)
        bits |= 8;
    if (p->s < 0)
        bits |= 16;
    if (cells[i].u32 < 0x10000UL)
        bits |= 32;
    return bits;
}

/* Register variables live across calls; the volatile object is read once for each test. */
static u16 held(i64 a, i64 b)
{
    i64 x = through(a), y = through(b);
    u16 bits = 0;
    if (x < y)
        bits |= 1;
    if (through(x) > y)
        bits |= 2;
    if (x <= through(y))
        bits |= 4;
    vs = a;
    if (vs < b)
        bits |= 8;
    if (b >= vs)
        bits |= 16;
    if (x < 0 && y >= 0)
        bits |= 32;
    return bits;
}

int main(void)
{
    u32 h = 0;
    unsigned i, j;
    for (i = 0; i < SEEDS; i++)
        for (j = 0; j < SEEDS; j++) {
            const u64 a = seeds[i], b = seeds[j];
            const u64 near = a ^ (b & 0xffffULL) ^ ((b >> 16) & 0xffff0000ULL);
            h = mixIn(h, relations64((i64)a, (i64)b, a, b));
            h = mixIn(h, relations64((i64)a, (i64)near, a, near));
            h = mixIn(h, relations32((i32)(u32)a, (i32)(u32)(b >> 32), (u32)a, (u32)(b >> 32)));
            gs = (i64)a;
            hs = (i64)near;
            gu = b;
            hu = a;
            h = mixIn(h, globals());
            cells[j % 3].s = (i64)b;
            cells[j % 3].u = near;
            cells[j % 3].s32 = (i32)(u32)(b >> 16);
            cells[j % 3].u32 = (u32)near;
            cells[(j + 1) % 3].s = (i64)a;
            cells[(j + 1) % 3].u = a;
            cells[(j + 1) % 3].s32 = (i32)(u32)a;
            cells[(j + 1) % 3].u32 = (u32)(a >> 32);
            h = mixIn(h, members(&cells[(j + 1) % 3], (int)(j % 3)));
            h = mixIn(h, held((i64)a, (i64)near));
        }
    putsum("h", h);
    putsum("calls", (u32)calls);
    return 0;
}
