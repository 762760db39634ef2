/* Aggregates filled with one constant by loop nests and then reached at constant places:
   rows whose strides are not powers of two (the products taken apart into shifts and adds),
   counters that are static objects, read again after the loops and by a called function,
   a volatile counter, and fills that skip elements or cross the same counter twice. */
#include "portable.h"

static void print_line(const char *label, i32 v)
{
    putstr(label);
    putchar('=');
    putdec(v);
    putchar('\n');
}

#ifdef HOST
typedef int64_t i64;
#else
typedef long long i64;
#endif

static int gi, gj;
i32 outer_count;
static unsigned char small;
static volatile int watched;
static int calls;

static int counters(void)
{
    calls++;
    return gi * 100 + gj;
}

/* Rows of 20, 6 and 12 bytes: strides of products by 5, 3 and 3 taken apart. */
static i32 odd_strides(int k)
{
    i32 a[3][5];
    i16 b[4][3];
    i32 c[2][3];
    int i, j;
    for (i = 0; i < 3; i++) {
        for (j = 0; j < 5; j++)
            a[i][j] = -7;
    }
    for (i = 0; i < 4; i++)
        for (j = 0; j < 3; j++)
            b[i][j] = 11;
    for (j = 0; j < 3; j++)
        for (i = 0; i < 2; i++)
            c[i][j] = 100000L;
    a[1][1] |= k;
    b[3][2] -= k;
    c[1][0] += a[2][4];
    return a[1][1] + a[0][0] + b[3][2] + b[0][1] + c[1][0] + c[0][2] + i * 10 + j;
}

/* Counters that are static objects: they hold the loops' ends afterwards, for the code that
   follows and for a function that reads them; a 32-bit counter. */
static i32 static_counters(int k)
{
    i32 grid[5][5] = {{1, 1, 1, 1, 1}, {1, 1, 1, 1, 1}, {1, 1, 1, 1, 1}, {1, 1, 1, 1, 1}, {1, 1, 1, 1, 1}};
    i64 wide[2][3];
    i16 longs[4];
    i32 total;
    ++grid[3][0];
    for (gi = 0; gi < 5; gi += 1) {
        for (gj = 0; gj < 5; gj += 1)
            grid[gi][gj] = 2;
    }
    total = counters();
    grid[3][0] += k;
    for (gi = 0; gi < 2; gi++)
        for (gj = 0; gj < 3; gj = gj + 1)
            wide[gi][gj] = -5;
    wide[1][2] *= k;
    for (outer_count = 0; outer_count < 4; outer_count++)
        longs[outer_count] = 3;
    longs[3] <<= k;
    return total + grid[3][0] + grid[4][4] + (i32)wide[1][2] + (i32)wide[0][0] + longs[3] + longs[0] +
           outer_count * 1000 + gi * 10 + gj;
}

/* A volatile counter is counted in memory on every round; a narrow counter. */
static i32 kept_counters(int k)
{
    int v[4];
    i16 n[6];
    int before = watched;
    for (watched = 0; watched < 4; watched++)
        v[watched] = 9;
    for (small = 0; small < 6; small++)
        n[small] = 4;
    v[2] += k;
    n[5] -= k;
    return v[2] + v[0] + n[5] + n[0] + watched + small + before;
}

/* A fill of every other element leaves the others as the initialiser made them; a diagonal
   and a row filled twice over its counter keep their other elements too. */
static i32 partial(int k)
{
    int every_other[6] = {1, 2, 3, 4, 5, 6};
    int diagonal[3][3] = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
    i16 twice[6] = {10, 20, 30, 40, 50, 60};
    int i;
    for (i = 0; i < 3; i++)
        every_other[2 * i] = 0;
    for (i = 0; i < 3; i++)
        diagonal[i][i] = -1;
    for (i = 0; i < 3; i++)
        twice[i + i] = 7;
    every_other[1] += k;
    diagonal[0][1] -= k;
    twice[3] ^= k;
    return every_other[0] + every_other[1] + every_other[4] + every_other[5] + diagonal[0][0] + diagonal[0][1] +
           diagonal[2][2] + diagonal[2][1] + twice[0] + twice[3] + twice[4] + twice[5];
}

int main(void)
{
    int k;
    watched = 3;
    for (k = 0; k < 4; k++) {
        print_line("odd", odd_strides(k));
        print_line("static", static_counters(k));
        print_line("kept", kept_counters(k));
        print_line("partial", partial(k));
    }
    print_line("gi", gi);
    print_line("gj", gj);
    print_line("outer", outer_count);
    print_line("small", small);
    print_line("watched", watched);
    print_line("calls", calls);
    return 0;
}
