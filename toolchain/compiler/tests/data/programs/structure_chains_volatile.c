/* A structure assignment used as a value, x = (y = z), where neither y's nor z's address may be
   computed twice (they are read through volatile pointers), also with a sequence as z: each
   pointer is read once and both objects receive z's value. */
#include "testio.h"

struct rec {
    int a;
    long b;
    char c[3];
};

static struct rec s1, s2, s3;
static struct rec *volatile p = &s1;
static struct rec *volatile q = &s2;
static int steps;

static long sum(struct rec r)
{
    return r.a + r.b + r.c[0] + r.c[1] + r.c[2];
}

static void show(const char *label, const struct rec *r)
{
    print_str(label);
    putchar(' ');
    print_long(r->a);
    putchar(' ');
    print_long(r->b);
    putchar(' ');
    print_long(r->c[0] * 10000L + r->c[1] * 100 + r->c[2]);
    putchar('\n');
}

int main(void)
{
    s2.a = 7;
    s2.b = 100000L;
    s2.c[0] = 1, s2.c[1] = 2, s2.c[2] = 3;
    print_line("sum(*p = *q)", sum(*p = *q));
    show("s1", &s1);
    s2.a = -8;
    print_line("sum(*p = (steps++, *q))", sum(*p = (steps++, *q)));
    show("s1", &s1);
    print_line("steps", steps);
    s2.b = -5;
    s3 = (*p = (steps += 2, *q));
    show("s3", &s3);
    show("s1", &s1);
    print_line("steps", steps);
    return 0;
}
