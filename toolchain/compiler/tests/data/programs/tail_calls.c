/* Calls whose value is the caller's own: made last, with the callee's stack arguments the
   caller's own words (forwarded as they came), other arguments, on some paths only, through a
   shared return, from void functions, of the run-time's routines, between functions that call
   each other, after saved registers and with a local handed on by address; the values each
   must give. */
#include "conformance.h"

static int sink;
static i64 wide[] = {0, 1, -1, 7, -7, 0x123456789LL, -0x123456789LL, 0x7fffffffffffffffLL};

#define COUNT(a) ((int)(sizeof(a) / sizeof((a)[0])))

static i64 pick(i64 a, i64 b) { return a > b ? a - b : b - a; }
/* Both 64-bit arguments go on: the second came on the stack and goes on as it came. */
static i64 forward(i64 a, i64 b) { return pick(a, b); }
/* The same words in other places: a call of its own. */
static i64 swapped(i64 a, i64 b) { return pick(b, a + 1); }
static i64 quotient(i64 a, i64 b) { return b == 0 ? a : a / b; }
static i64 remainder(i64 a, i64 b) { return b == 0 ? a : a % b; }
static long scaled(long a, long b, int k) { return a * b + k; }
static long relay(long a, long b, int k) { return scaled(a, b, k); }
static int twice(int x) { return x * 2; }
static int chosen(int x, int y)
{
    if (x > y)
        return twice(x);
    if (x == y)
        return y;
    return twice(y - x);
}
static void note(int v) { sink += v; }
static void noted(int v)
{
    if (v & 1)
        note(v * 3);
    else
        note(v);
}
static int odd(int n);
static int even(int n) { return n == 0 ? 1 : odd(n - 1); }
static int odd(int n) { return n == 0 ? 0 : even(n - 1); }
/* A value kept across the first call in a saved register, restored before the last. */
static int kept(int a)
{
    int b = twice(a);
    return chosen(b, a ^ b);
}
/* A local handed by address: the caller's frame stays until the callee returns. */
static void touch(int *p) { *p = *p * 5 + 1; }
static int readBack(const int *p) { return *p + 3; }
static int viaPointer(int v)
{
    int x = v;
    touch(&x);
    return readBack(&x);
}
static u8 narrow(u16 v) { return (u8)(v >> 3); }
static u8 narrowed(u16 v) { return narrow(v + 1); }

int main(void)
{
    int i, j;
    u32 h = 0;
    for (i = 0; i < COUNT(wide); i++)
        for (j = 0; j < COUNT(wide); j++) {
            h = mix64(h, (u64)forward(wide[i], wide[j]));
            h = mix64(h, (u64)swapped(wide[i], wide[j]));
            h = mix64(h, (u64)quotient(wide[i], wide[j]));
            h = mix64(h, (u64)remainder(wide[i], wide[j]));
            h = mixIn(h, (u32)relay((long)wide[i], (long)wide[j], i - j));
            h = mixIn(h, (u32)chosen(i - 3, j - 4));
            noted(i * 8 + j);
            h = mixIn(h, (u32)narrowed((u16)(wide[i] ^ wide[j])));
            h = mixIn(h, (u32)kept(i * 11 - j));
            h = mixIn(h, (u32)viaPointer(j - i * 3));
        }
    for (i = 0; i < 40; i++)
        h = mixIn(h, (u32)(even(i) * 2 + odd(i)));
    h = mixIn(h, (u32)sink);
    putsum("tail calls", h);
    return 0;
}
