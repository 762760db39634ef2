/* Structure assignments whose target address holds a call (the source's address, computed
   first, must survive it), and the value of a structure assignment used again (assigned on,
   passed, returned, chosen, used to initialise, ending a comma expression) when neither the
   target's nor the source's address can simply be computed twice: array elements whose size
   is not a power of two indexed by variables, indices with side effects and indices that come
   from calls. Each side effect happens once. */
#include "portable.h"

struct three {
    i8 a, b, c;
};

struct six {
    int a;
    long b;
};

union mixed {
    u8 *p;
    unsigned f : 11;
};

static struct six table[4][3], other[5];
static struct three bytes[7];
static union mixed unions[6][3];
static long g = 2, h = 1;
static int calls;

static int at(int i)
{
    calls++;
    return i;
}

static long sum(struct six s)
{
    return s.a * 1000L + s.b;
}

static struct six chained(int i, int j)
{
    return table[i][j] = other[at(i + 1)];
}

static struct six returned(int i)
{
    return table[at(i)][i + 1] = other[i * 3];
}

static void show(const char *label, i32 v)
{
    putstr(label);
    putchar('=');
    putdec(v);
    putchar('\n');
}

int main(void)
{
    int i = 1, j = 2, k = 0, n;
    struct six local;
    struct three t;
    union mixed *u = &unions[0][0];
    for (n = 0; n < 5; n++) {
        other[n].a = n + 10;
        other[n].b = 100L * n - 7;
    }
    for (n = 0; n < 7; n++) {
        bytes[n].a = (i8)n;
        bytes[n].b = (i8)(n * 3);
        bytes[n].c = (i8)-n;
    }
    unions[1][2].f = 77;

    table[at(0)][j] = other[k * 4];
    table[1][at(1)] = other[k + 3];
    table[at(2)][at(0)] = other[at(1)];
    show("statements", sum(table[0][2]) + sum(table[1][1]) * 10 + sum(table[2][0]) + calls);

    local = (table[i][j] = other[g + h]);
    show("local", sum(local));
    show("table", sum(table[1][2]));

    local = (table[at(2)][i++] = other[at(j) + k++]);
    show("sides", sum(local) + i * 100 + k * 10 + calls);

    *u = (unions[g - 1][h] = unions[h][g]);
    show("unions", u->f + unions[1][1].f);

    show("argument", sum(table[k][j] = other[i + j]));
    show("returned", sum(chained(i, k)));
    show("calls", calls);

    t = (bytes[i * 2] = bytes[j * 3]);
    show("bytes", t.a * 100 + t.b * 10 + t.c + bytes[4].b);

    t = (bytes[at(5)] = bytes[i++] = bytes[at(j) + 1]);
    show("nested", t.a * 100 + t.b * 10 + t.c + bytes[5].a + bytes[2].c + i);

    local = i > 2 ? (other[at(0)] = table[1][2]) : other[4];
    show("chosen", sum(local) + sum(other[0]) + calls);
    local = (calls++, table[at(0)][j] = other[k * 4]);
    show("comma", sum(local) + calls);
    local = (table[at(1)][j] = other[k * 3], table[1][j]);
    show("comma.read", sum(local) + calls);
    show("return", sum(returned(1)) + sum(table[1][2]) + calls);
    {
        struct six first = (table[3][at(2)] = other[k + j]);
        show("initialised", sum(first) + sum(table[3][2]) + calls);
    }
    return 0;
}
