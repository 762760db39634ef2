/* Initialised local aggregates that are only read, beside ones that are written, handed on,
   compared by address or volatile: every one reads what its initialiser and the stores put
   there, in every activation. */
#include "testio.h"

struct point {
    int x, y;
    char tag;
};

static int table_sum(int n)
{
    const int primes[8] = {2, 3, 5, 7, 11, 13, 17, 19};
    int squares[3][4] = {{0, 1, 4, 9}, {16, 25, 36, 49}, {64, 81, 100, 121}};
    int i, total = 0;
    for (i = 0; i < n && i < 8; i++)
        total += primes[i] + squares[i % 3][i % 4];
    return total + squares[1][2] + primes[7] + squares[2][3];
}

/* Each activation reads its own table, and the recursion goes through several at once. */
static long recurse(int depth)
{
    char digits[] = "0123456789";
    long below;
    if (depth == 0)
        return digits[9] - '0';
    below = recurse(depth - 1);
    return below * 3 + (digits[depth % 10] - '0');
}

/* A table whose address is handed down: every activation keeps a copy of its own, and the
   addresses of two activations differ. */
static int distinct(const int *parent, int depth)
{
    int mine[2] = {5, 6};
    int differ = parent != mine;
    if (depth == 0)
        return differ;
    return differ + distinct(mine, depth - 1) + mine[depth & 1];
}

static int fill(int *p, int n)
{
    int i, s = 0;
    for (i = 0; i < n; i++) {
        s += p[i];
        p[i] = i;
    }
    return s;
}

static int written(int k)
{
    int kept[4] = {9, 8, 7, 6};
    int handed[4] = {1, 2, 3, 4};
    int s;
    kept[k & 3] += 10;
    s = fill(handed, 4);
    return kept[0] + kept[1] + kept[2] + kept[3] + s + handed[3];
}

static int records(int k)
{
    struct point origin = {3, -4, 'o'};
    struct point corners[2] = {{1, 2, 'a'}, {-5, 7, 'b'}};
    struct point copy;
    copy = corners[k & 1];
    return origin.x * origin.y + corners[k & 1].x + corners[1].tag + copy.y + origin.tag;
}

static int watched(int k)
{
    volatile int w[3] = {4, 5, 6};
    return w[k % 3] + w[2];
}

/* A block entered again after a jump reads its initialiser afresh each time. */
static int loops(int n)
{
    int total = 0, round;
    for (round = 0; round < n; round++) {
        int steps[4] = {1, 10, 100, 1000};
        total += steps[round & 3];
        if (round == 2) {
            int later[3] = {-1, -2, -3};
            total += later[round - 1] * 7;
        }
    }
    return total;
}

int main(void)
{
    print_line("table_sum", table_sum(8));
    print_line("table_sum", table_sum(3));
    print_line("recurse", recurse(12));
    print_line("distinct", distinct(0, 4));
    print_line("written", written(1));
    print_line("written", written(6));
    print_line("records", records(0));
    print_line("records", records(3));
    print_line("watched", watched(4));
    print_line("loops", loops(9));
    return 0;
}
