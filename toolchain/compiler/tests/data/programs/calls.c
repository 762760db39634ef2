/* Calls: arguments in registers and on the stack, long and char parameters, recursion,
   function pointers, results of every width, and globals shared between functions. */
#include "testio.h"

int counter;
long total = 5;
char letters[] = "hello";
int squares[6] = {0, 1, 4, 9};

static long mix(int a, long b, int c)
{
    return a + b - c;
}

static long many(long a, long b, long c, int d, int e)
{
    return a - b + c * 2 + d - e;
}

static int fib(int n)
{
    return n < 2 ? n : fib(n - 1) + fib(n - 2);
}

static unsigned char lower(unsigned char c)
{
    return c >= 'A' && c <= 'Z' ? c + 32 : c;
}

static int twice(int x) { return 2 * x; }
static int thrice(int x) { return 3 * x; }

static void bump(int *p, int by)
{
    *p += by;
    counter++;
}

int main(void)
{
    int (*f)(int) = twice;
    int i, local = 1;
    print_line("mix", mix(10, 100000L, 3));
    print_line("many", many(1000000L, 7, 300000L, 40, 2));
    print_line("fib", fib(15));
    print_line("lower", lower('Q'));
    print_line("fp", f(21));
    f = thrice;
    print_line("fp2", f(21));
    for (i = 0; i < 5; i++)
        bump(&local, i);
    print_line("bump", local);
    print_line("counter", counter);
    total += 1000000L;
    print_line("total", total);
    letters[0] = 'j';
    print_str(letters);
    putchar('\n');
    squares[5] = squares[3] + squares[2];
    for (i = 0; i < 6; i++)
        print_line("sq", squares[i]);
    return fib(10) - 55;
}
