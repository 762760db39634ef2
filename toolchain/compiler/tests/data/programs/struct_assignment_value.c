/* The value of a structure assignment used again: passed as an argument, assigned on, with a
   target whose address has a side effect that must happen once, and from a comma expression
   that ends in a call returning a structure. */
#include "testio.h"

struct pair {
    long b;
    int c;
};

static struct pair d = {123456L, 7}, e, f[3];
static int calls;

static long take(struct pair p)
{
    calls++;
    return p.b + p.c;
}

static volatile int touched;

static struct pair make(long b)
{
    struct pair p;
    p.b = b;
    p.c = ++calls;
    return p;
}

static struct pair *next(void)
{
    static int i;
    calls++;
    return &f[i++];
}

int main(void)
{
    struct pair local;
    long r = take(e = d);
    print_line("take", r);
    print_line("e.b", e.b);
    local = f[1] = e;
    print_line("local.b", local.b);
    print_line("f1.c", f[1].c);
    f[2] = *next() = d;
    print_line("f0.b", f[0].b);
    print_line("f2.b", f[2].b);
    local = e = f[2] = *next() = d;
    print_line("local.c", local.c);
    print_line("f1.b", f[1].b);
    r = take(f[0] = (touched, make(99L)));
    print_line("take", r);
    print_line("f0.c", f[0].c);
    e = (calls++, make(-5L));
    print_line("e.b", e.b);
    print_line("e.c", e.c);
    print_line("calls", calls);
    return 0;
}
