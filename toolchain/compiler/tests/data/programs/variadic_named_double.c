/* The variable arguments of a function whose double named parameter went on the stack while
   the last named one still took a register: va_start begins after every named argument. */
#include <stdarg.h>
#include "testio.h"

static int after_double(int a, double b, int c, ...)
{
    va_list ap;
    int d;
    va_start(ap, c);
    d = va_arg(ap, int);
    va_end(ap);
    return d;
}

static long scaled(int a, double b, int c, ...)
{
    va_list ap;
    long v;
    double s;
    va_start(ap, c);
    v = va_arg(ap, long);
    s = va_arg(ap, double);
    va_end(ap);
    return (long)(b * s) + v + a + c;
}

int main(void)
{
    print_line("after_double", after_double(1, 2.0, 3, 4));
    print_line("after_double more", after_double(-5, 1.5, 6, -7, 8));
    print_line("scaled", scaled(1, 2.5, 3, 100000L, 4.0));
    return 0;
}
