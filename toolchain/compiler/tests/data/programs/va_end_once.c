/* va_end's argument is evaluated once, like that of any other macro of the library that
   stands for a function: its side effects happen, and happen once. */
#include <stdarg.h>
#include "testio.h"

static int calls;
static va_list *lists[2];

static va_list *next_list(void)
{
    return lists[calls++];
}

static int through_pointers(int n, ...)
{
    va_list ap;
    va_list *q = &ap;
    va_list **p = &q;
    va_list **start = p;
    int v;
    va_start(ap, n);
    v = va_arg(ap, int);
    va_end(**p++);
    print_line("  pointer steps", (long)(p - start));
    return v;
}

static int through_call(int n, ...)
{
    va_list ap;
    int v;
    lists[0] = &ap;
    lists[1] = &ap;
    calls = 0;
    va_start(ap, n);
    v = va_arg(ap, int) + n;
    va_end(*next_list());
    print_line("  calls", calls);
    return v;
}

static int indexed(int n, ...)
{
    va_list ap[2];
    int i = 0, v;
    va_start(ap[0], n);
    v = va_arg(ap[0], int);
    va_end(ap[i++]);
    va_start(ap[1], n);
    v = v * 10 + va_arg(ap[1], int);
    va_end(ap[i++]);
    print_line("  index", i);
    return v;
}

int main(void)
{
    print_line("through_pointers", through_pointers(1, 42));
    print_line("through_call", through_call(2, 5));
    print_line("indexed", indexed(3, 7));
    return 0;
}
