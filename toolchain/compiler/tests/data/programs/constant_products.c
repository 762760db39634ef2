/* Products of a 16-bit variable and a constant, which the compiler may build from shifts and
   additions: every kind of constant (runs of ones, alternating bits, negative ones, the edges
   of the range) with locals, parameters, globals, volatile objects, compound assignments and
   array indexes, over edge values, printed in hex. */
#include "portable.h"

#define N 9
static const i16 values[N] = {0, 1, -1, 2, 3, 0x7fff, -0x7fff - 1, 0x1234, -300};

static i16 global;
static u16 uglobal;
static volatile i16 watched;

#define CONSTANTS(X)                                                                               \
    X(3) X(5) X(6) X(7) X(9) X(10) X(11) X(12) X(13) X(15) X(17) X(23) X(25) X(31) X(33) X(45)     \
    X(50) X(63) X(100) X(125) X(127) X(129) X(250) X(255) X(257) X(1000) X(1023) X(0x5555)         \
    X(0x7ffe) X(0x7fff) X(-3) X(-5) X(-7) X(-10) X(-100) X(-125) X(-0x7fff) X(-0x5556)

#define UCONSTANTS(X) X(3u) X(10u) X(0xaaaau) X(0xc000u) X(0xfffeu) X(40000u) X(65535u)

#define SIGNED_CASE(K)                                                                             \
    {                                                                                              \
        i16 local = v, compound = v;                                                               \
        global = v;                                                                                \
        watched = v;                                                                               \
        compound *= K;                                                                             \
        h = step(h, (u16)(i16)(local * K));                                                        \
        h = step(h, (u16)(i16)(K * local));                                                        \
        h = step(h, (u16)(i16)(global * K));                                                       \
        h = step(h, (u16)(i16)(watched * K));                                                      \
        h = step(h, (u16)compound);                                                                \
        h = step(h, (u16)(i16)(local * K + local));                                                \
    }

#define UNSIGNED_CASE(K)                                                                           \
    {                                                                                              \
        u16 local = (u16)v;                                                                        \
        uglobal = (u16)v;                                                                          \
        h = step(h, (u16)(local * K));                                                             \
        h = step(h, (u16)(uglobal * K));                                                           \
        uglobal *= K;                                                                              \
        h = step(h, uglobal);                                                                      \
    }

static u16 step(u16 h, u16 v)
{
    return (u16)(((h << 5) | (h >> 11)) ^ v);
}

static u16 products(i16 v)
{
    u16 h = 0;
    CONSTANTS(SIGNED_CASE)
    UCONSTANTS(UNSIGNED_CASE)
    return h;
}

static i16 parameter(i16 p, i16 q)
{
    return (i16)(p * 10 - q * 125 + p * -7);
}

/* A scaled index of rows five and twenty-five elements long. */
static i16 grid[4][5][5];

static i16 walk(void)
{
    i16 i, j, k, total = 0;
    for (i = 0; i < 4; i++)
        for (j = 0; j < 5; j++)
            for (k = 0; k < 5; k++)
                grid[i][j][k] = (i16)(i * 25 + j * 5 + k);
    for (i = 3; i >= 0; i--)
        for (j = 0; j < 5; j++)
            total = (i16)(total * 3 + grid[i][4 - j][j]);
    return total;
}

int main(void)
{
    int i, j;
    for (i = 0; i < N; i++) {
        puthex(products(values[i]), 4);
        putchar(' ');
        for (j = 0; j < N; j++)
            puthex((u16)parameter(values[i], values[j]), 4);
        putchar('\n');
    }
    puthex((u16)walk(), 4);
    putchar('\n');
    return 0;
}
