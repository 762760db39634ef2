/* An enumerated type is compatible with its integer type (int here): pointers to the two mix
   in assignments, calls, conditional expressions and redeclarations, and what is stored
   through one is read through the other. */
#include "testio.h"

enum colour { RED = -1, GREEN, BLUE };

/* Declared with the enumerated type, defined with int, and the other way round. */
int twice(enum colour *c);
int twice(int *c)
{
    return *c * 2;
}

enum colour first(int *c, int n);
enum colour first(enum colour *c, int n)
{
    return n > 0 ? c[0] : RED;
}

extern enum colour shared;
int shared = 7;

static int sum(const int *v, int n)
{
    int s = 0;
    while (n-- > 0)
        s += *v++;
    return s;
}

int main(void)
{
    enum colour e = BLUE, list[3];
    enum colour *q = &e;
    int i = 40, k;
    int *p = &i;
    int (*row)[3];
    enum colour (*rows)[3] = &list;
    print_line("*(1 ? q : p)", *(1 ? q : p));
    print_line("*(0 ? q : p)", *(0 ? q : p));
    *(i > 0 ? p : q) = 41;
    print_line("i", i);
    *(i < 0 ? p : q) = GREEN;
    print_line("e", e);
    p = q;
    *p = RED;
    print_line("e through int *", e);
    q = &i;
    *q = BLUE;
    print_line("i through enum *", i);
    print_line("twice(&e)", twice(&e));
    print_line("twice(&i)", twice(&i));
    list[0] = BLUE;
    list[1] = RED;
    list[2] = GREEN;
    print_line("first(list)", first(list, 3));
    print_line("sum(list)", sum(list, 3));
    row = rows;
    for (k = 0; k < 3; k++)
        (*row)[k] += 10;
    print_line("list after row", list[0] * 100 + list[1] * 10 + list[2]);
    print_line("shared", shared + (q == &i) + (p == &e));
    print_line("q == p", q == (1 ? &i : &e));
    return 0;
}
