/* Calls of small static functions that only return a value, which the optimiser takes in line:
   every argument is evaluated once, in the call's order and with the call's conversions, an
   argument the body never reads still has its effects, and a parameter the body changes is a
   copy of the argument. */
#include "testio.h"

typedef unsigned char u8;
typedef signed char i8;
typedef long long i64;
typedef unsigned long long u64;

static int counter;
static volatile int watched = 5;
static int trace[16];
static int traced;

static int note(int v)
{
    trace[traced++ & 15] = v;
    return v;
}

static int add(int a, int b) { return a + b; }
static u8 mul8(u8 a, u8 b) { return ((unsigned)a) * ((unsigned)b); }
static i8 narrow(i8 v) { return v; }
static int twice(int v) { return v + v; }
static int pick(int c, int a, int b) { return c ? a : b; }
static int safe_mod(int a, int b) { return b == 0 ? a : a % b; }
static int first(int a, int b) { return a; }
static int bump(int a) { return a += 3; }
static long widen(int a, long b) { return a * 2L + b; }
static i64 mix64(i64 a, u64 b, int c) { return a - (i64)b + c; }
static unsigned short rotate(unsigned short v, int by) { return (unsigned short)(v << by | v >> (16 - by)); }
static int *element(int *base, int i) { return base + i; }
static int (*kept)(int, int) = add;

enum colour { red = 1, green = 2, blue = 4 };
static enum colour next(enum colour c) { return c == blue ? red : (enum colour)(c << 1); }

int main(void)
{
    int k = 7, i;
    long s = 0;
    print_line("add", add(k, 3));
    print_line("add", add(counter++, 10));
    print_line("counter", counter);
    print_line("mul8", mul8(300, 3));
    print_line("mul8", mul8((u8)k, (u8)-1));
    print_line("narrow", narrow(200));
    print_line("narrow", narrow(-129));
    /* A volatile argument is read once, even where the body reads the parameter twice. */
    print_line("twice", twice(watched));
    print_line("twice", twice(note(4)));
    print_line("pick", pick(k > 3, note(1), k));
    print_line("pick", pick(note(0), k, 2));
    print_line("pick", pick(k < 3, 10, 20));
    print_line("traced", traced);
    for (i = 0; i < traced; i++)
        print_line("trace", trace[i]);
    print_line("mod", safe_mod(k * 5, 0));
    print_line("mod", safe_mod(k * 5, 4));
    print_line("mod", safe_mod(-k, 3));
    /* The argument the body ignores is still evaluated. */
    print_line("first", first(k, counter = 40));
    print_line("counter", counter);
    print_line("bump", bump(k));
    print_line("k", k);
    print_long(widen(-30000, 70000L));
    print_str("\n");
    print_long((long)(mix64(-5, 3ULL, note(9)) >> 1));
    print_str("\n");
    print_line("rotate", rotate(0x8421u, 4));
    print_line("element", *element(trace, 1) + *element(trace, add(1, 1)));
    print_line("kept", kept(k, 2) + add(kept(1, 1), 1));
    print_line("next", next(next(next(green))));
    for (i = 0; i < 20; i++)
        s += add(twice(i), safe_mod(i * 7, i & 3)) * mul8(i, 13);
    print_long(s);
    print_str("\n");
    return 0;
}
