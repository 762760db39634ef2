/* Parameters that arrive in registers and are kept in the frame share room with locals whose
   values are needed only after the parameters' last reads. Each must still read what it
   arrived with: read late, read in a loop whose locals are stored first, stored to, or handed
   on by address. The 64-bit values outnumber the registers, so the frame holds them. */
#include "testio.h"

static int calls;

static long long mix(long long v)
{
    calls++;
    return (v * 5 + 3) & 0xFFFFFFF;
}

static void bump(long long *p)
{
    *p += 7;
}

/* The parameters are done with before the locals are stored. */
static long long early(long long a, long long b)
{
    long long c, d, e;
    a = mix(a + b);
    c = mix(a);
    d = mix(c);
    e = mix(d + c);
    return c + d + e;
}

/* A parameter read last, after locals that come and go. */
static long long late(long long a, long long b)
{
    long long c = mix(b), d, e;
    d = mix(c);
    e = mix(d);
    c = mix(e + d);
    return c + a;
}

/* Read in a loop whose locals are stored on every round. */
static long long in_loop(long long a, int n)
{
    long long r = 0;
    int i;
    for (i = 0; i < n; i++) {
        long long c = mix(r), d = mix(c);
        r += c + d + a;
    }
    return r;
}

/* Its address is handed on: its room is its own. */
static long long handed(long long a, long long b)
{
    long long c = mix(b), d;
    bump(&a);
    d = mix(c);
    return a + d;
}

int main(void)
{
    int k;
    for (k = 0; k < 5; k++) {
        print_line("early", (long)(early(k, k + 1) % 100003));
        print_line("late", (long)(late(k, k * 3) % 100003));
        print_line("in_loop", (long)(in_loop(k + 2, k) % 100003));
        print_line("handed", (long)(handed(k, 9 - k) % 100003));
    }
    print_line("calls", calls);
    return 0;
}
