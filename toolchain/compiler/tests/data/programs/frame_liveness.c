/* Locals whose values are needed at different times share room even where their mentions
   interleave, as a whole store ends the value before it. Each must still read back its own
   value: across conditional stores, loops that read before they store, jumps back and
   forward, switches that fall through, breaks, continues and early returns. The 64-bit locals
   outnumber the registers if each took its own; those needed in turn share registers the
   same way as room, so some sit in registers and the rest in the frame. */
#include "testio.h"

static int calls;

static long long mix(long long v)
{
    calls++;
    return (v * 3 + 1) & 0xFFFFFFF;
}

/* Each value is done with before the next is stored. */
static long long in_turn(long long k)
{
    long long a, b, c, d;
    a = mix(k); k = mix(a);
    b = mix(k); k = mix(b);
    c = mix(k); k = mix(c);
    d = mix(k); k = mix(d);
    a = mix(k); k = mix(a + 1);
    b = mix(k); k = mix(b - 1);
    return k + c;
}

/* A store under a condition leaves the old value for the other way. */
static long long conditional(long long k, int n)
{
    long long a = mix(k), b, c;
    if (n & 1)
        a = mix(k + 1);
    b = mix(a);
    c = mix(b);
    if (n & 2)
        b = c;
    else
        c = mix(c);
    a = b + c;
    return a + mix(k);
}

/* The loop reads a before it stores it: the last round's value lives round the loop. */
static long long read_first(int n)
{
    long long a = 5, b, c = 0;
    int i;
    for (i = 0; i < n; i++) {
        b = mix(a);
        c += b;
        a = mix(c);
        if (i == 2)
            continue;
        b = mix(i);
        c ^= b;
    }
    return a + c;
}

/* Jumps back carry what was stored before them; a jump forward skips a store. */
static long long jumps(int n)
{
    long long a = mix(n), b = 0, c;
    int i = 0;
again:
    c = mix(a);
    b += c;
    if (i == 1)
        goto skip;
    a = mix(b);
skip:
    if (++i < n)
        goto again;
    c = mix(i);
    return a + b + c;
}

/* Cases that fall into one another, a do loop and a while loop whose tests store. */
static long long branches(int n)
{
    long long a = mix(n), b = 0, c = 0;
    switch (n % 4) {
    case 0:
        a = mix(a);
    case 1:
        b = mix(a);
        break;
    case 2:
        c = mix(a);
        b = c;
        break;
    default:
        return a;
    }
    do {
        c = mix(b + c);
        b = a;
    } while (c % 5 != 0 && --n > 0);
    while ((a = mix(c)) % 3 != 0 && n-- > 0)
        c = mix(a) + b;
    return a + b + c;
}

/* Stores inside a stored value and on both sides of a comma end the old values too, while a
   read beside them in the same expression keeps them. */
static long long nested(long long k)
{
    long long a, b, c, d;
    b = (a = mix(k)) + 1;
    c = mix(b), d = mix(c + a);
    a = mix(d), b = a + mix(a);
    c = (d = mix(b) + d) + c;
    return a + b + c + d;
}

int main(void)
{
    int k;
    for (k = 0; k < 6; k++) {
        print_line("in_turn", (long)(in_turn(k) % 100003));
        print_line("conditional", (long)(conditional(k, k) % 100003));
        print_line("read_first", (long)(read_first(k) % 100003));
        print_line("jumps", (long)(jumps(k + 1) % 100003));
        print_line("branches", (long)(branches(k + 1) % 100003));
        print_line("nested", (long)(nested(k) % 100003));
    }
    print_line("calls", calls);
    return 0;
}
