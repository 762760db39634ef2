/* Every statement form: blocks with declarations, selection, iteration, jumps and
   labels, including the constant conditions and the nesting the dialect allows. */
#include "corpus.h"

int counter;
volatile int status;

void simple(void)
{
    ;
    counter = 0;
    { int inner = 1; counter += inner; }
    { ; }
}

int selection(int x, unsigned char c, signed char sc)
{
    int r = 0;
    if (x) r = 1;
    if (x > 2) r = 2; else r = 3;
    if (x == 1) r = 4; else if (x == 2) r = 5; else { r = 6; }
    if (0) r = 7; else r = 8;
    if (1) r = 9;
    if (0) { dead: r = 10; }
    switch (x) {
    case 1:
    case 2:
        r = 11;
        break;
    case 3: {
        int local = x * 2;
        r = local;
    }
        /* falls through */
    case -4:
        r++;
        break;
    default:
        r = 0;
    }
    switch (c) { case 'a': r = 1; break; case 255: r = 2; }
    switch (sc) { case -1: r = 3; break; default: break; }
    switch (x) default: r = 12; /* expect W2011 */
    if (r == 99)
        goto dead;
    return r;
}

long iteration(int n)
{
    long total = 0;
    int i, j;
    while (n > 0) { total += n; n--; }
    do total++; while (total < 10);
    do { total--; if (total == 5) continue; } while (total > 100);
    for (i = 0; i < 10; i++) total += i;
    for (i = 0, j = 10; i < j; i++, j--) {
        if (i == 3) continue;
        if (j == 4) break;
        total += i * j;
    }
    for (;;) { if (total > 1000) break; total *= 2; }
    for (i = 0; i < 3; ) i++;
    while (1) { if (status) break; }
    for (i = 0; i < 4; i++)
        switch (i) { case 0: continue; case 1: break; default: total++; }
    return total;
}

int jumps(int x)
{
    int tries = 0;
again:
    tries++;
    if (tries < x)
        goto again;
    if (x < 0)
        goto out;
    {
        goto inner;
    inner:
        tries += 2;
    }
out:
    return tries;
end:
    ;
}

struct result { int code; long value; };
struct result make_result(int code)
{
    struct result r;
    r.code = code;
    r.value = code * 2L;
    return r;
}

int use_result(void)
{
    struct result r = make_result(3);
    return r.code + (int)make_result(4).value;
}

void void_return(int x)
{
    if (x)
        return;
    counter = x;
    return;
}

int deep_but_fine(int a)
{
    if (a) { if (a > 1) { if (a > 2) { while (a > 3) { a--; { { a++; a--; } } } } } }
    return ((((((a + 1) * 2) - 3) / 4) % 5) << 1);
}

typedef int label_type;
int typedef_label(void)
{
label_type:
    return 0;
}
