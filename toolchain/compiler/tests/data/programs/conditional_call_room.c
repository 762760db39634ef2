/* Conditional code with a call inside while 64-bit values from before hold every register
   below R12: those values stay where they are and only what the condition and the arms hold
   that cannot wait in the spill area gets room there. Here that is the address of a function
   called through a pointer while its arguments call, a byte read through a pointer while the
   other operand calls, a store through a pointer of a call's value, and a 64-bit value worked
   out for an argument while another argument holds part of R12-R15 (the last function: it was
   refused as too complex when only the first three were counted). A value left behind on one
   path, or a function refused, shows in the checksum or the build. */
#include "conformance.h"

static const u64 seeds[] = {
    0x0000000000000000ULL, 0xffffffffffffffffULL, 0x8000000000000001ULL, 0x0123456789abcdefULL,
    0x00000000ffffffffULL, 0x5555aaaa3333ccccULL,
};
#define SEEDS (sizeof seeds / sizeof seeds[0])

static i64 ga, gb, gc, gd;
static u8 bytes[2];
static u8 *volatile gp = &bytes[0];
static i16 slot;
static i16 *volatile gs = &slot;
static int calls;

static i16 note(i16 v)
{
    calls++;
    return (i16)(v * 3 + 1);
}

static i16 pair(i16 x, i16 y)
{
    calls++;
    return (i16)(x - 2 * y);
}

static i16 (*volatile through)(i16, i16) = pair;

/* The called pointer waits below R12 while its first argument calls. */
static i64 pointerCall(i16 p)
{
    return (ga ^ gb) + ((gc | gd) + (p && through(note(p), (i16)(p >> 1))));
}

/* A byte read through a pointer, then a call beside it in an arm. */
static i64 byteBesideCall(i16 p)
{
    return (ga + gc) - ((gb & gd) + (p > 3 ? (i64)(*gp + note(p)) : (i64)p));
}

/* A call's value stored through a pointer inside a ||. */
static i64 storeOfCall(i16 p)
{
    return (ga - gd) ^ ((gb + gc) - (p || (*gs = note((i16)(p + 7)))));
}

/* Two arguments in registers, the second a 64-bit comparison. */
static i64 wideArgument(i16 p)
{
    return (ga | gd) + ((gb ^ gc) + (p != 0 ? pair(note(p), (i16)(ga >= gb + p)) : (i16)1));
}

static struct {
    u32 a;
} mask = {0xfffffff7UL};
static u32 gm;
static i16 gh = 3, ge = 1, result;
static i16 *ph = &gh, *pe = &ge;

static i16 shifted(i64 v)
{
    calls++;
    return (i16)(v >> 3);
}

static u64 add(u64 x, u64 y)
{
    calls++;
    return x + y;
}

/* The shape found: a 64-bit value for an argument worked out while the first argument holds
   R12, inside comparisons whose values are compared in turn. */
static void argumentBesidePlaced(u32 g)
{
    result = add(pair(shifted(0x37DFA1D3C4B61E09LL & gm & mask.a) > 4, 1), g) == *ph == *pe;
}

int main(void)
{
    u32 h = 0;
    unsigned i, j;
    for (i = 0; i < SEEDS; i++)
        for (j = 0; j < SEEDS; j++) {
            const u64 a = seeds[i], b = seeds[j];
            const i16 p = (i16)(a >> 20 ^ b);
            ga = (i64)a;
            gb = (i64)(b >> (i + 1));
            gc = (i64)(a ^ b);
            gd = (i64)(b << j);
            bytes[0] = (u8)(a >> 8);
            slot = (i16)b;
            h = mix64(h, (u64)pointerCall(p));
            h = mix64(h, (u64)pointerCall(0));
            h = mix64(h, (u64)byteBesideCall(p));
            h = mix64(h, (u64)byteBesideCall(2));
            h = mix64(h, (u64)storeOfCall(p));
            h = mix64(h, (u64)storeOfCall(0));
            h = mix64(h, (u64)wideArgument(p));
            h = mix64(h, (u64)wideArgument(0));
            h = mixIn(h, (u32)(u16)slot);
            gm = (u32)(a >> 16);
            gh = (i16)b;
            argumentBesidePlaced((u32)a);
            h = mixIn(h, (u32)(u16)result);
            gh = (i16)(pair((i16)(gm > 0x7fffffffUL), 1) + (i16)a);
            argumentBesidePlaced(1);
            h = mixIn(h, (u32)(u16)result);
        }
    putsum("h", h);
    putsum("calls", (u32)calls);
    return 0;
}
