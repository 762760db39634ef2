/* A local that holds one constant and is also the counter of loops that start it afresh. The
   loops' values must stay apart from the constant where nothing reads them after the loop, and
   reach every later read where something does: a read after the loop, a jump out of the loop
   to code that reads it, a jump or a case into the loop's body, a start that reads the old
   value, loops inside loops, breaks and returns. */
#include "testio.h"

static int calls;
static long sink;

static int step(int v)
{
    calls++;
    sink += v;
    return v & 7;
}

/* The loop's values are never read after it: the constant is read before and after. */
static long apart(int n)
{
    long long wide = -1;
    int k = 4;
    long r = step((int)wide + k);
    for (wide = 1; wide >= 0; wide -= 1)
        r += step((int)wide + n);
    for (k = 0; k < n; k++)
        r += step(k);
    return r;
}

/* Read after the loop: the last value, not the constant. */
static long read_after(int n)
{
    int k = 9;
    long r = step(k);
    for (k = 0; k < n; k++)
        r += step(k * 3);
    return r * 10 + k;
}

/* A jump out of the loop goes to code that reads the loop's value. */
static long jump_out(int n)
{
    int k = 5;
    int rounds = 0;
    long r = 0;
again:
    r += step(k) + k;
    if (++rounds > 3)
        return r;
    for (k = 0; k < 4; k++) {
        r += step(k);
        if (k == n)
            goto again;
    }
    return r * 2;
}

/* A jump from outside lands inside the loop: the value there is the constant. */
static long jump_in(int n)
{
    int k = 6;
    long r = 0;
    if (n & 1)
        goto inside;
    for (k = 0; k < 3; k++) {
inside:
        r += step(k) * 5 + k;
    }
    return r + n;
}

/* A switch outside has a case inside the loop. */
static long case_in(int n)
{
    int k = 7;
    long r = 0;
    switch (n % 3) {
    case 0:
        for (k = 1; k < 4; k++) {
    case 1:
            r += step(k) + k * 10;
        }
        break;
    default:
        r = k;
    }
    return r;
}

/* A break leaves to the loop's end; the value is dead there. A return inside reads it. */
static long leave(int n)
{
    int k = 3;
    long r = step(k);
    for (k = 0; k < 10; k++) {
        if (k == n)
            break;
        r += step(k);
    }
    for (k = 2; k < 8; k++)
        if (k * n > 12)
            return r * 100 + k;
    return r + 1;
}

/* Loops inside loops on the same local, the inner ones starting from the outer value. */
static long inner(int n)
{
    int k = 2;
    long r = step(k);
    for (k = 0; k < 3; k++) {
        int j;
        for (j = 0; j < n; j++)
            r += step(j + k);
        for (k = k + 1; k < 2; k++)
            r += step(k) * 7;
    }
    r += step(n);
    for (k = 1; k < 3; k++)
        for (k = k + 1; k < 5; k++)
            r += step(k) * 3;
    return r;
}

/* Loops inside loops on the same local, and a start that reads the old value. */
static long nested(int n)
{
    int k = 2;
    long r = step(k);
    for (k = 0; k < 3; k++) {
        int j;
        for (j = 0; j < n; j++)
            r += step(j + k);
    }
    k = 2;
    for (k = k + n; k < 9; k++)
        r += step(k);
    return r + k;
}

int main(void)
{
    int n;
    for (n = 0; n < 6; n++) {
        print_line("apart", apart(n));
        print_line("read_after", read_after(n));
        print_line("jump_out", jump_out(n));
        print_line("jump_in", jump_in(n));
        print_line("case_in", case_in(n));
        print_line("leave", leave(n));
        print_line("nested", nested(n));
        print_line("inner", inner(n));
    }
    print_line("calls", calls);
    print_line("sink", sink);
    return 0;
}
