/* A structure assignment used as a value, x = (y = z), where every one of x, y and z is reached
   through a volatile pointer variable (global, local or parameter), with a call, a sequence or a
   choice as z, with y and z the same object, and with members of structures so reached: each
   object receives z's value. */
#include "testio.h"

struct rec {
    long a;
    unsigned long b;
};

static struct rec s1, s2 = {9L, 0UL}, s3 = {1L, 8UL}, s4;
static struct rec *volatile p = &s1;
static struct rec *volatile q = &s3;
static struct rec *const volatile r = &s2;
static int steps;

struct outer {
    int tag;
    struct rec inner;
};

static struct outer o1 = {1, {2L, 3UL}}, o2 = {4, {5L, 6UL}};
static struct outer *volatile op = &o1;
static struct outer *volatile oq = &o2;

static struct rec made(long a)
{
    struct rec m;
    m.a = a;
    m.b = (unsigned long)(a < 0 ? -a : a) * 3UL;
    ++steps;
    return m;
}

static long sum(struct rec v)
{
    return v.a + (long)(v.b % 1000UL);
}

static void show(const char *label, const struct rec *v)
{
    print_str(label);
    putchar(' ');
    print_long(v->a);
    putchar(' ');
    print_ulong(v->b);
    putchar('\n');
}

static void through(struct rec *volatile to, struct rec *volatile from)
{
    *to = (*p = *from);
    show("through s1", &s1);
    *to = (*from = *from);
}

int main(void)
{
    (*r) = ((*q) = (*q));
    show("s2", &s2);
    show("s3", &s3);
    s3.a = -7;
    *r = (*p = *q);
    show("s1", &s1);
    show("s2", &s2);
    *r = (*p = made(12345L));
    show("s1", &s1);
    show("s2", &s2);
    s3.b = 4000000000UL;
    *r = (*p = (steps += 2, *q));
    show("s1", &s1);
    show("s2", &s2);
    print_line("steps", steps);
    print_line("sum", sum(*r = (*p = made(-3L))));
    show("s2", &s2);
    {
        struct rec *volatile local = &s4;
        *local = (*p = *q);
        show("s4", &s4);
        s3.a = 55L;
        through(&s4, q);
        show("s4", &s4);
    }
    op->inner = (oq->inner = s3);
    show("o1", &o1.inner);
    show("o2", &o2.inner);
    s3.a = 66L;
    op->inner = (oq->inner = (op->inner = s3));
    show("o1", &o1.inner);
    show("o2", &o2.inner);
    for (steps = 0; steps < 2; ++steps) {
        *r = (*p = (steps ? o1.inner : s4));
        show("s1", &s1);
        show("s2", &s2);
    }
    return 0;
}
