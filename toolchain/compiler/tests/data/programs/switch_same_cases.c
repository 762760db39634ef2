/* Switches with cases whose code is the same statement and a break, which may share one copy:
   with falling into a case, a default among the copies, a goto's label on a copy, copies that
   differ only in a variable, a constant or a field, calls and volatile objects, printed in hex. */
#include "portable.h"

struct pair {
    int a, b;
};

static int calls;
static volatile int watched;
static struct pair p;

static int bump(int v)
{
    calls += v;
    return calls;
}

static int dense(int k, int c)
{
    int d = 0;
    switch (k) {
    case 0: c += 1; break;
    case 1: c += 3; break;
    case 2: c += 1; break;
    case 3: d += 1; break;
    case 4: c += 1;
    case 5: c += 1; break;
    case 6: c += 3; break;
    case 7: c += 2; break;
    case 8: bump(2); break;
    case 9: bump(2); break;
    case 10: watched += 1; break;
    case 11: watched += 1; break;
    default: c += 3; break;
    case 12: p.a = c; break;
    case 13: p.b = c; break;
    case 14: p.a = c; break;
    }
    return c * 16 + d + watched * 256;
}

static int withGoto(int k)
{
    int c = 0;
    switch (k) {
    case 0: c += 5; break;
    case 1:
    again: c += 5; break;
    case 2: c += 5; break;
    case 3: c += 7; break;
    }
    if (k == 7) {
        k = 0;
        goto again;
    }
    return c;
}

static unsigned sparse(unsigned k, unsigned c)
{
    switch (k) {
    case 1: c ^= 0x55u; break;
    case 100: c ^= 0x55u; break;
    case 1000: c -= 2; break;
    case 30000: c ^= 0x55u; break;
    }
    return c;
}

int main(void)
{
    int i;
    for (i = -2; i < 18; i++) {
        puthex((u16)dense(i, i * 3), 4);
        putchar(' ');
        puthex((u16)withGoto(i), 4);
        putchar(' ');
        puthex((u16)sparse((u16)(i * 50), 7), 4);
        putchar(' ');
        puthex((u16)sparse((u16)i, 7), 4);
        putchar(' ');
        puthex((u16)p.a, 4);
        puthex((u16)p.b, 4);
        puthex((u16)calls, 4);
        putchar('\n');
    }
    puthex((u16)sparse(30000u, 1), 4);
    putchar('\n');
    return 0;
}
