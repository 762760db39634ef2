/* Shared pieces of the operator conformance programs: 64-bit names, the checksum that folds
   many results into one printed word, and the stride of the exhaustive 8-bit loops. */
#ifndef CONFORMANCE_H
#define CONFORMANCE_H

#include "portable.h"

#ifdef HOST
typedef int64_t i64;
typedef uint64_t u64;
#else
typedef long long i64;
typedef unsigned long long u64;
#endif

/* A slow simulator may visit every STEP8-th operand only; both builds of one run use the
   same stride, so their outputs still compare. */
#ifndef STEP8
#define STEP8 1
#endif

static u32 mixIn(u32 h, u32 v)
{
    return (((h << 7) | (h >> 25)) ^ v) + 0x7f4a7c15UL;
}

static u32 mix64(u32 h, u64 v)
{
    return mixIn(mixIn(h, (u32)(v >> 32)), (u32)v);
}

/* The cheap checksum of the exhaustive loops: two running sums per group (sum and sum of
   sums), so a wrong result or one in the wrong place changes the printed pair. */
#define FOLD(h, k, v) ((h)[2 * (k)] += (u32)(v), (h)[2 * (k) + 1] += (h)[2 * (k)])

static void putsums(const char *label, const u32 *h, int groups)
{
    int k;
    putstr(label);
    for (k = 0; k < 2 * groups; k++) {
        putchar(k & 1 ? ':' : ' ');
        puthex(h[k], 8);
    }
    putchar('\n');
}

static void putsum(const char *label, u32 h)
{
    putstr(label);
    putchar(' ');
    puthex(h, 8);
    putchar('\n');
}

#endif
