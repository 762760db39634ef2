/* Tests that decide the same way every time, once the locals that hold one constant read it:
   the branch taken must still do all it did (calls, stores, its own locals), the one never
   taken does nothing, and a branch that can still be reached by a jump or a case label keeps
   its code. */
#include "testio.h"

static int calls;

static int count(int v)
{
    calls++;
    return v;
}

static int sum(int *p, int n)
{
    int i, s = 0;
    for (i = 0; i < n; i++)
        s = s * 5 + p[i];
    return s;
}

/* Taken and not taken, with locals and calls on both sides. */
static long chosen(int k)
{
    int on = 3, off = 0;
    unsigned char small = 200;
    long s = 0;
    if (on > 2) {
        int kept[4], i;
        for (i = 0; i < 4; i++)
            kept[i] = k + i;
        s += sum(kept, 4);
    } else {
        int gone[8];
        gone[k & 7] = count(k);
        s += sum(gone, 8);
    }
    if (off)
        s += count(100);
    else
        s += count(k * 2);
    if (!off && (small + 100) > 255)
        s += 7;
    if ((signed char)small < 0 || count(1))
        s += 11;
    if (off && count(5))
        s += 13;
    return s;
}

/* A left operand that never decides leaves the right one to: its effects happen. */
static int partly(int k)
{
    int yes = 1, no = 0;
    int s = 0;
    if (yes && count(k))
        s += 2;
    if (no || count(k - 1))
        s += 4;
    if (yes && k > 3)
        s += 8;
    return s;
}

/* A jump into the branch that the test never takes still reaches it. */
static int reached(int k)
{
    int never = 0, s = 1;
    if (k > 5)
        goto inside;
    if (never) {
        int local[3];
    inside:
        local[k & 1] = k;
        s += local[k & 1] * 3;
    }
    return s;
}

/* A case label in the branch never taken: the switch reaches it. */
static int cased(int k)
{
    int never = 0, s = 0;
    switch (k) {
    case 0:
        s = 1;
        if (never) {
        case 1:
            s += 10;
        }
        break;
    default:
        s = 100;
    }
    return s;
}

/* Widths and signs: the test is worked out in the condition's own type. */
static int widths(void)
{
    unsigned short u = 0xFFFF;
    short minus = -1;
    long wide = 70000L;
    unsigned char c = 255;
    int s = 0;
    if (u > 0u)
        s |= 1;
    if ((unsigned short)minus == u)
        s |= 2;
    if (minus < 0)
        s |= 4;
    if ((int)(c + 1) == 256)
        s |= 8;
    if ((unsigned char)(c + 1) == 0)
        s |= 16;
    if (wide > 65535L)
        s |= 32;
    if ((short)wide == 4464)
        s |= 64;
    if ((minus ^ 1) == -2 && (unsigned short)~u == 0u && -wide < 0 && wide * 2 - 140000L == 0)
        s |= 128;
    return s;
}

/* Loops whose first test fails once the counter holds the number just stored: the counter
   keeps that number, the body does nothing. Loops that run, one whose counter another store
   changes first and one a jump leads into keep their code; so do the statements after a
   return or a break that a jump or a case label reaches. */
static short gcount;
static volatile short watched;

static long loops(int k)
{
    unsigned char uc;
    signed char sc;
    unsigned short us;
    short minus, runs = 0;
    long total = 0;
    for (uc = 255; uc < 10; uc++)
        total += count(uc);
    for (sc = -1; sc > 0; sc++) {
        long big[20];
        big[k & 7] = count(sc);
        total += big[k & 3];
    }
    for (us = 0xFFFF; us <= 3; us++)
        total += count(1);
    for (gcount = 0; gcount > 7; gcount--)
        total += count(2);
    for (watched = 9; watched < 3; watched++)
        total += 100;
    while (k > 1000)
        total += count(3);
    for (uc = 250; uc != 0; uc++)
        runs++;
    for (minus = 0; minus >= -4; --minus)
        runs += count(1);
    if (k == 3)
        goto inside;
    for (minus = 5; minus < 2; minus++) {
    inside:
        total += count(40);
    }
    return total * 1000 + runs * 100 + uc + sc + us + gcount + minus + watched;
}

/* The same with parameters for counters: the loops never entered leave the number in the
   parameter, also in one whose address is taken; one that runs counts. */
static long parameter_loops(int p, long q, int r)
{
    int *where = &r;
    long total = 0;
    for (p = 0; p < -1; --p) {
        long big[12];
        big[q & 7] = count(p);
        total += big[p & 3];
    }
    for (q = 6; q < -29; q = q - 7)
        total += count(5);
    for (r = 3; r > 9; r++)
        total += count(6);
    *where += 1;
    for (p = 4; p >= 2; p--)
        total += count(p);
    /* A labelled loop never entered: a jump back to its label stores its number again. */
again:
    for (q = 0; q < -1; --q) {
        long big[8];
        big[r & 7] = count(7);
        total += big[r & 3];
    }
    if (++r < 14)
        goto again;
    return total * 1000 + p * 100 + q * 10 + r;
}

static int after_return(int k)
{
    switch (k) {
    case 0:
        return count(7);
        count(8);
    case 1:
        k = count(k + 20);
        break;
        count(9);
    default:
        if (k > 5)
            return k;
        else
            return -k;
        count(10);
    }
    return k;
    count(11);
}

int main(void)
{
    print_line("chosen", chosen(4));
    print_line("chosen", chosen(-3));
    print_line("calls", calls);
    print_line("partly", partly(4));
    print_line("partly", partly(1));
    print_line("calls", calls);
    print_line("reached", reached(7));
    print_line("reached", reached(2));
    print_line("cased", cased(0));
    print_line("cased", cased(1));
    print_line("cased", cased(2));
    print_line("widths", widths());
    print_line("loops", loops(2));
    print_line("loops", loops(3));
    print_line("parameters", parameter_loops(8, 9L, 10));
    print_line("parameters", parameter_loops(-8, -9L, -10));
    print_line("calls", calls);
    print_line("after", after_return(0));
    print_line("after", after_return(1));
    print_line("after", after_return(4));
    print_line("after", after_return(9));
    print_line("calls", calls);
    return 0;
}
