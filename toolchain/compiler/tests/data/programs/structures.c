/* Structure values: conditional choice, copies between variables, arrays of structures, copies of
   odd sizes, and structures returned from calls used directly. */
#include "portable.h"

struct small {
    u8 a, b, c;
};

struct big {
    i16 v[7];
    i32 total;
};

static struct big makeBig(i16 seed)
{
    struct big r;
    int i;
    r.total = 0;
    for (i = 0; i < 7; i++) {
        r.v[i] = (i16)(seed * (i + 1));
        r.total += r.v[i];
    }
    return r;
}

struct big table[3];
struct small smalls[4] = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {10, 11, 12}};

int main(void)
{
    struct big x, y, z;
    struct small s, t;
    int i;
    x = makeBig(3);
    y = makeBig(-5);
    for (i = 0; i < 4; i++) {
        z = (i & 1) ? x : y;
        table[i % 3] = z;
        putdec(z.total); putchar(' '); putdec(table[i % 3].v[6]); putchar(' ');
    }
    putchar('\n');
    t = smalls[2];
    s = t;
    t.b = 99;
    smalls[0] = t;
    putdec(s.a + s.b + s.c); putchar(' ');
    putdec(smalls[0].a); putdec(smalls[0].b); putdec(smalls[0].c); putchar(' ');
    putdec(makeBig(7).total); putchar(' ');
    putdec(makeBig(2).v[3]); putchar('\n');
    return 3;
}
