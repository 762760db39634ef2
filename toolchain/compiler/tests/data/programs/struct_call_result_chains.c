/* A structure returned by a call and assigned, with the assignment's value used again: assigned
   on (to plain, volatile, member and array element targets), passed to a function that changes
   its parameter, and returned. The first target must still receive the result, and keep it. */
#include "testio.h"

struct pair {
    signed lo : 8;
    signed hi : 8;
};

struct holder {
    unsigned char tag;
    signed wide : 12;
    volatile struct pair inner;
};

static struct pair a, b, c, d;
static volatile struct pair v;
static struct holder h = {0x51, 2, {0, 7}};
static struct pair grid[1][6] = {{{-2, 100}, {-2, 100}, {-2, 100}, {-2, 100}, {-2, 100}, {-2, 100}}};
static int made;

static struct pair make(int lo, int hi)
{
    struct pair r;
    r.lo = lo;
    r.hi = hi;
    ++made;
    return r;
}

static int consume(struct pair p)
{
    p.lo = 99;
    return p.lo + p.hi;
}

static struct pair pass_on(void)
{
    return (c = make(11, 12));
}

static void show(const char *label, struct pair p)
{
    print_line(label, p.lo * 1000L + p.hi);
}

int main(void)
{
    int i;
    a = (b = make(5, 46));
    show("a", a);
    show("b", b);
    v = (c = make(6, 47));
    show("v", v);
    show("c", c);
    h.inner = (grid[0][3] = make(7, 48));
    for (i = 0; i < 6; i++)
        show("grid", grid[0][i]);
    show("inner", h.inner);
    print_line("tag", h.tag);
    print_line("wide", h.wide);
    a = (b = (c = make(-8, 49)));
    show("a", a);
    show("b", b);
    show("c", c);
    print_line("consume", consume(d = make(9, 50)));
    show("d", d);
    a = pass_on();
    show("a", a);
    show("c", c);
    print_line("made", made);
    return 0;
}
