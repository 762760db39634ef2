/* Initialisers of local aggregates whose values are known only at run time, as C allows for
   automatic objects: arrays of pointers to locals and to their members (a random program's
   table of them, reduced), values read from parameters, calls and other locals, beside
   constants and addresses of globals in the same braces; bit-fields, bytes, nested structures
   and unions; every activation of a recursive function gets its own addresses. */
#include "portable.h"

struct pair {
    long f0;
    int f1;
};

struct bits {
    unsigned a : 3;
    signed b : 5;
    unsigned c : 8;
    int tail;
};

union either {
    long whole;
    unsigned char bytes[4];
};

static long g_4 = 7;
static struct pair g_116 = {11, 12};
static long g_77 = -3;
static int calls;

static int next(int step)
{
    calls += step;
    return calls;
}

static u32 mix(u32 h, u32 v)
{
    return (((h << 5) | (h >> 27)) ^ v) + 0x9e3779b9UL;
}

/* The random program's case: a two-dimensional table of pointers, some to a local structure's
   member, some to globals, written through and compared. */
static u32 pointer_table(int k)
{
    struct pair l_115[2][5] = {{{1, 2}, {3, 4}, {5, 6}, {7, 8}, {9, 10}}, {{0}, {21}, {23, 24}, {25}, {-27, 28}}};
    long *l_117[3][4] = {{&g_4, &l_115[0][4].f0, &g_4, &g_77},
                         {&g_116.f0, &l_115[1][k].f0, &l_115[0][4].f0, &g_116.f0},
                         {&l_115[0][4].f0, &g_116.f0, &l_115[0][0].f0, &g_77}};
    u32 h = 0;
    int i, j;
    for (i = 0; i < 3; i++)
        for (j = 0; j < 4; j++) {
            *l_117[i][j] += i + j;
            h = mix(h, (u32)*l_117[i][j]);
            h = mix(h, (u32)(l_117[i][j] == &l_115[0][4].f0));
        }
    h = mix(h, (u32)l_115[0][4].f0);
    h = mix(h, (u32)l_115[1][k].f0);
    g_4 = 7;
    g_77 = -3;
    g_116.f0 = 11;
    return h;
}

/* Values of parameters, locals and calls among constants, in arrays, structures, bytes and
   bit-fields; the constant parts stay as the braces give them. */
static u32 values(int a, long b, int depth, const int *outer)
{
    int x = a * 3;
    int row[6] = {1, a, 3, x + 1, next(1), 6};
    unsigned char text[5] = {'a', (unsigned char)a, 'c', (unsigned char)(x >> 2)};
    struct pair p[2] = {{b, a}, {b - 1, next(2)}};
    struct bits f[2] = {{5, a, 200, x}, {(unsigned)a, -7, (unsigned)x, 9}};
    union either u = {b * 2};
    const int *mine[3] = {row, &x, outer};
    long sum[2] = {(long)a + b, (b, (long)x)};
    u32 h = 0;
    int i;
    for (i = 0; i < 6; i++)
        h = mix(h, (u32)row[i]);
    for (i = 0; i < 5; i++)
        h = mix(h, text[i]);
    for (i = 0; i < 2; i++) {
        h = mix(h, (u32)p[i].f0);
        h = mix(h, (u32)p[i].f1);
        h = mix(h, f[i].a);
        h = mix(h, (u32)(i32)f[i].b);
        h = mix(h, f[i].c);
        h = mix(h, (u32)f[i].tail);
        h = mix(h, (u32)sum[i]);
    }
    h = mix(h, (u32)u.whole);
    h = mix(h, (u32)(*mine[0] + *mine[1] + (mine[2] ? *mine[2] : 100)));
    h = mix(h, (u32)(mine[1] == &x));
    if (depth > 0) {
        h = mix(h, values(a + 1, b * 3, depth - 1, &x));
        /* The deeper activations had tables of their own: these are unchanged. */
        h = mix(h, (u32)(mine[0] == row && *mine[1] == x && row[1] == a));
    }
    return h;
}

int main(void)
{
    putstr("table ");
    puthex(pointer_table(2), 8);
    putchar('\n');
    putstr("again ");
    puthex(pointer_table(4), 8);
    putchar('\n');
    putstr("values ");
    puthex(values(5, 70000L, 3, 0), 8);
    putchar('\n');
    putstr("negative ");
    puthex(values(-9, -123456L, 1, 0), 8);
    putchar('\n');
    putstr("calls ");
    puthex((u32)calls, 4);
    putchar('\n');
    return 0;
}
