/* Rotations of a 16-bit unsigned variable by one place either way, written with two shifts:
   locals, parameters, globals and volatile objects, alone, in expressions and stored back,
   over edge values, printed in hex. */
#include "portable.h"

#define N 8
static const u16 values[N] = {0, 1, 0x8000, 0xffff, 0x8001, 0x7ffe, 0x1234, 0xa5a5};

static u16 global;
static volatile u16 watched;

static u16 left(u16 a)
{
    return (u16)(a << 1 | a >> 15);
}

static u16 right(u16 a)
{
    return (u16)((a >> 1) | (a << 15));
}

static u16 mixed(u16 v)
{
    u16 h = v, local = v;
    int i;
    global = v;
    watched = v;
    for (i = 0; i < 5; i++) {
        h = (u16)((h << 1 | h >> 15) ^ (u16)i);
        local = (u16)(local >> 1 | local << 15);
        global = (u16)((global << 1 | global >> 15) + 3);
    }
    return (u16)(h ^ local ^ global ^ (u16)(watched << 1 | watched >> 15));
}

int main(void)
{
    int i;
    for (i = 0; i < N; i++) {
        puthex(left(values[i]), 4);
        putchar(' ');
        puthex(right(values[i]), 4);
        putchar(' ');
        puthex(mixed(values[i]), 4);
        putchar('\n');
    }
    return 0;
}
