/* Locals whose values are needed at different times may share room: each must still read
   back what was stored to it, across loops that carry values round, jumps back, addresses
   handed on, blocks entered afresh and pointers that hold one address all along. */
#include "testio.h"

static int table[6] = {4, 8, 15, 16, 23, 42};

static int use(int *p, int n)
{
    int i, s = 0;
    for (i = 0; i < n; i++)
        s = s * 3 + p[i];
    return s;
}

/* One after the other: the first is done with before the second is filled. */
static long in_turn(int k)
{
    int first[8], second[8], i;
    long s = 0;
    for (i = 0; i < 8; i++)
        first[i] = k * i;
    s += first[k & 7] + first[7];
    for (i = 0; i < 8; i++)
        second[i] = first[0] - i;
    s += second[3];
    return s;
}

/* A value that goes round a loop lives all the loop, even where its mentions come first. */
static long carried(int n)
{
    int previous[3] = {1, 2, 3};
    int current[3];
    int i;
    long s = 0;
    for (i = 0; i < n; i++) {
        s += previous[i % 3];
        current[i % 3] = i * 7;
        previous[(i + 1) % 3] = current[i % 3] + 1;
    }
    return s + current[0];
}

/* A jump back makes a loop too. */
static long jumped(int n)
{
    int kept[4] = {9, 9, 9, 9};
    int later[4];
    int i = 0;
    long s = 0;
again:
    s += kept[i & 3];
    kept[i & 3] = i;
    i++;
    if (i < n)
        goto again;
    later[0] = (int)s;
    later[1] = later[0] + 1;
    return later[1] + kept[1];
}

/* An address handed on keeps its room while the block runs. */
static long handed(int k)
{
    int seen[4] = {1, 2, 3, 4};
    int *p = seen;
    int other[4];
    int i;
    for (i = 0; i < 4; i++)
        other[i] = k + i;
    p[k & 3] += other[3];
    return use(seen, 4) + use(other, 4);
}

/* Blocks entered afresh on every round, each with its own initialised locals. */
static long fresh(int n)
{
    int r;
    long s = 0;
    for (r = 0; r < n; r++) {
        int a[3];
        a[0] = r;
        a[1] = r + 1;
        a[2] = r + 2;
        s += a[r % 3];
        {
            int b[2] = {10, 20};
            int c[2];
            c[r & 1] = b[r & 1] + a[0];
            c[(r + 1) & 1] = 0;
            s += c[0] + c[1];
        }
        {
            int d[5];
            d[r % 5] = (int)s;
            s += d[r % 5] & 1;
        }
    }
    return s;
}

/* Pointers and numbers that hold one value all along, beside ones that change. */
static long constants(int k)
{
    int *fixed = &table[2];
    int *moving = &table[0];
    const int step = 3;
    int count = 5;
    long s = 0;
    *fixed += k;
    s += *fixed * step;
    moving += k & 3;
    s += *moving;
    count += k;
    s += count;
    {
        int *inner = &table[5];
        s += *inner + step;
    }
    return s;
}

/* Arrays filled with one constant, one of them with another value at a known place. */
static long filled(int k)
{
    int same[3][4];
    long wide[5];
    long alike[2][3] = {{-70000L, -70000L, -70000L}, {-70000L, -70000L, -70000L}};
    unsigned char bytes[4] = {200, 200, 200, 200};
    unsigned char mixed[4] = {200, 200, 201, 200};
    int i, j;
    for (i = 0; i < 3; i++)
        for (j = 0; j < 4; j++)
            same[i][j] = -7;
    for (i = 0; i < 5; i++)
        wide[i] = 70000L;
    wide[4] = k * 3L;
    same[k % 3][1] = -7;
    alike[k & 1][k % 3] = -70000L;
    mixed[k & 3] = 200;
    return same[k % 3][k & 3] + same[2][3] + wide[k & 3] + wide[4] + alike[1][k % 3] + bytes[k & 3] +
           mixed[(k + 2) & 3];
}

int main(void)
{
    int k;
    for (k = 0; k < 5; k++) {
        print_line("in_turn", in_turn(k));
        print_line("carried", carried(k + 2));
        print_line("jumped", jumped(k + 1));
        print_line("handed", handed(k));
        print_line("fresh", fresh(k + 3));
        print_line("constants", constants(k));
        print_line("filled", filled(k));
    }
    print_line("table2", table[2]);
    return 0;
}
