/* Expressions nested about a hundred parentheses and calls deep, as generated programs write
   them: they are compiled, not refused as too complex, and give the host's values. */
#include "portable.h"

static int calls;

static i16 f(i16 v)
{
    calls++;
    return (i16)(v ^ 0x5a5a);
}

static i32 w(i32 v)
{
    calls++;
    return v * 3 - 7;
}

#define A1(x) f((i16)((x) + 1))
#define A2(x) A1(A1(x))
#define A4(x) A2(A2(x))
#define A8(x) A4(A4(x))
#define A16(x) A8(A8(x))
#define A32(x) A16(A16(x))
#define A64(x) A32(A32(x))

#define B1(x) ((w((x) - 1) & 0x7fffffL) | 5)
#define B2(x) B1(B1(x))
#define B4(x) B2(B2(x))
#define B8(x) B4(B4(x))
#define B16(x) B8(B8(x))
#define B32(x) B16(B16(x))

int main(void)
{
    i16 a = 3;
    i32 b = 11;
    putdec(A64(a));
    putchar(' ');
    putdec(B32(b));
    putchar(' ');
    putdec(A32((i16)B16(A16(a) + b)));
    putchar(' ');
    putdec(calls);
    putchar('\n');
    return 0;
}
