/* Definitions with identifier lists: structure, union, floating and typedef-named parameters
   declared after the list, in any order, read what the caller passed. */
#include "portable.h"

struct pair {
    i16 x;
    i16 y;
};

union word {
    i32 whole;
    u8 bytes[4];
};

typedef i16 count;
typedef struct pair pair_t;

i16 sumPair(p) struct pair p;
{
    return p.x + p.y;
}

i32 wordOf(w) union word w;
{
    return w.whole + w.bytes[0];
}

i32 scaled(f, n) float f; i16 n;
{
    return (i32)(f * n);
}

i32 weighted(d, f) double d; float f;
{
    return (i32)(d * 10) + (i32)(f * 100);
}

/* A visible prototype with the promoted type agrees with the old-style float. */
i32 rounded(double, i32);

i32 rounded(f, bias) register float f; i32 bias;
{
    f = f + bias;
    return (i32)(f + 0.5f);
}

count nextCount(b) count b;
{
    return b + 1;
}

/* The declarations come in another order than the list, one name is left to default to int
   and a structure sits between scalars. */
i32 mixed(n, p, f, c, m) char c; pair_t p; float f; count n;
{
    return n * 1000 + p.x * 100 + p.y * 10 + (i32)(f * 10) + c + m;
}

struct pair swapped(p) struct pair p;
{
    struct pair r;
    r.x = p.y;
    r.y = p.x;
    return r;
}

int main(void)
{
    struct pair p;
    union word w;
    pair_t q;
    float f = 2.5f;
    p.x = 12;
    p.y = 30;
    w.whole = 0x01020304L;
    q.x = 7;
    q.y = -3;
    putdec(sumPair(p)); putchar(' ');
    putdec(wordOf(w)); putchar(' ');
    putdec(scaled(f, 6)); putchar(' ');
    putdec(scaled(-1.75f, 4)); putchar(' ');
    putdec(weighted(1.5, f)); putchar(' ');
    putdec(nextCount(41)); putchar(' ');
    putdec(rounded(2.25, 3)); putchar(' ');
    putdec(rounded(f, -1)); putchar(' ');
    putdec(mixed(3, q, f, 'A', -5)); putchar(' ');
    q = swapped(p);
    putdec(q.x); putchar(','); putdec(q.y); putchar('\n');
    return 0;
}
