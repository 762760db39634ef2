/* Comparisons of 64-bit values whose one side calls inside a && (a random program's
   statement, reduced): the side without the call must not hold its registers across the call
   and the conditional code, where the call's argument, a byte of a 64-bit object, still wants
   room. Also with the sides the other way round, calls on both sides, ||, ?: and the
   relational operators, in loops. */
#include "portable.h"

static long long cell = 0x123456789abcdef0LL;
static long long *b = &cell;
static long long c = 0x0102030405060708LL;
static int a = 3;
static int calls;

/* What they return does not depend on the order the operands of == are worked out in. */
static int d(char k)
{
    calls++;
    return (unsigned char)k + 1;
}

static long long g(void)
{
    calls += 2;
    return ((long long)a << 33) | 5;
}

static u32 mix(u32 h, long v)
{
    return (((h << 5) | (h >> 27)) ^ (u32)v) + 0x9e3779b9UL;
}

static u32 statements(int rounds)
{
    u32 h = 0;
    int i;
    for (i = 0; i < rounds; i++) {
        long f = a + i;
        f = (d(c & c) && 0) == (*b | f) == *b;
        h = mix(h, f);
        f = a - i;
        f = *b == ((d(c & c) && i) == (*b | f));
        h = mix(h, f);
        f = i;
        f = (d(c & c) && 0) == (g() | f) == g();
        h = mix(h, f);
        f = (d((char)(c >> 8) & c) || 0) != (*b ^ f) != *b;
        h = mix(h, f);
        f = (d(c & c) ? i : 0) == (*b | f) == *b;
        h = mix(h, f);
        f = ((d(c & c) && i) < (*b | f)) == *b;
        h = mix(h, f);
        f = (d(c + *b) && 0) == (g() | f) == g();
        h = mix(h, f);
        cell += 0x1111111111LL;
        c ^= (long long)i << 40 | (i * 37);
    }
    return h;
}

int main(void)
{
    putstr("wide ");
    puthex(statements(6), 8);
    putstr(" calls ");
    puthex((u32)calls, 4);
    putchar('\n');
    return 0;
}
