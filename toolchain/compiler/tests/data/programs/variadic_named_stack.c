/* The variable arguments of a function whose named parameters did not all fit in registers:
   an 8-byte or 4-byte named parameter that went on the stack comes before a later, smaller
   one that still took a register, and va_start must begin after every named argument, on the
   stack as in registers. */
#include <stdarg.h>
#include "testio.h"

static int after_wide(int a, long long b, int c, ...)
{
    va_list ap;
    int d;
    va_start(ap, c);
    d = va_arg(ap, int);
    va_end(ap);
    return d;
}

/* The same, with the variable arguments summed and a call in the body (not a leaf). */
static long sum_after_wide(int a, long long b, int c, ...)
{
    va_list ap;
    long total = (long)(b >> 32) + a + c;
    int k, n;
    va_start(ap, c);
    n = va_arg(ap, int);
    for (k = 0; k < n; k++)
        total = total * 10 + va_arg(ap, long);
    va_end(ap);
    print_line("  named", a + c);
    return total;
}

/* Three ints in registers, a long that no longer fits, and a last int in the fourth register. */
static long after_long(int a, int b, int c, long d, int e, ...)
{
    va_list ap;
    long v;
    va_start(ap, e);
    /* The int first: clang 14 at -O2 misreads an int that follows a long variable argument. */
    v = va_arg(ap, int);
    v += va_arg(ap, long);
    va_end(ap);
    return v * 1000 + d + e + a + b + c;
}

/* Two named stack arguments of different sizes, then a register one. */
static int after_two(int a, long long b, long long c, int d, ...)
{
    va_list ap;
    int x, y;
    va_start(ap, d);
    x = va_arg(ap, int);
    y = va_arg(ap, int);
    va_end(ap);
    return x * 100 + y + (int)(b - c) + a + d;
}

/* The last named argument on the stack itself: the variable ones follow it. */
static long after_stack_last(long a, long b, long c, ...)
{
    va_list ap;
    long v;
    va_start(ap, c);
    v = va_arg(ap, long);
    va_end(ap);
    return v + a + b + c;
}

/* A long long variable argument after a register-passed last parameter. */
static long long wide_after_wide(int a, long long b, int c, ...)
{
    va_list ap;
    long long v;
    va_start(ap, c);
    v = va_arg(ap, long long);
    va_end(ap);
    return v + b + a + c;
}

/* A pointer as the last named parameter, after a structure passed by copy. */
struct pair {
    int x, y;
};

static int after_structure(struct pair p, long long q, const char *s, ...)
{
    va_list ap;
    int v;
    va_start(ap, s);
    v = va_arg(ap, int);
    va_end(ap);
    return v + p.x + p.y + (int)q + (s[0] - 'a');
}

int main(void)
{
    struct pair p;
    long long w;
    p.x = 3;
    p.y = 4;
    print_line("after_wide", after_wide(1, 2LL, 3, 4));
    print_line("after_wide more", after_wide(-1, 0x123456789LL, 30, 40, 50));
    print_line("sum_after_wide", sum_after_wide(1, 0x700000000LL, 2, 3, 5L, 6L, 7L));
    print_line("after_long", after_long(1, 2, 3, 40000L, 5, 7, 123456L));
    print_line("after_two", after_two(1, 50LL, 20LL, 2, 9, 8));
    print_line("after_stack_last", after_stack_last(100000L, 2L, 3L, 70000L));
    w = wide_after_wide(1, 2LL, 3, 0x100000000LL);
    print_line("wide_after_wide high", (long)(w >> 32));
    print_line("wide_after_wide low", (long)(w & 0xffff));
    print_line("after_structure", after_structure(p, 10LL, "c", 600));
    return 0;
}
