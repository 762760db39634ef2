/* Unsigned bit-fields narrower than int take part in arithmetic as int: negative operands and
   results stay negative in division, remainder, shifts, comparisons and conversions. */
#include "portable.h"

struct bits {
    unsigned u7 : 7;
    unsigned u1 : 1;
    unsigned u12 : 12;
    int s5 : 5;
};

static i32 widen(i32 v)
{
    return v;
}

int main(void)
{
    struct bits b;
    struct bits *p = &b;
    int n = -13;
    i32 l;
    b.u7 = 61;
    b.u1 = 1;
    b.u12 = 3000;
    b.s5 = -6;
    putdec(-13 % b.u7); putchar(' ');
    putdec(n / b.u7); putchar(' ');
    putdec(-200 / p->u7); putchar(' ');
    putdec(b.u7 - 100); putchar(' ');
    putdec((b.u7 - 100) / 3); putchar(' ');
    putdec((b.u7 - 100) >> 2); putchar(' ');
    putdec(b.u7 - 100 < 0); putchar(' ');
    putdec(-1 < b.u1); putchar(' ');
    putdec(n < b.u12); putchar(' ');
    putdec(b.s5 * b.u12 / 1000); putchar(' ');
    putdec(-b.u1); putchar(' ');
    putdec(~b.u7); putchar(' ');
    l = b.u1 - 2;
    putdec(l); putchar(' ');
    putdec(widen(b.u12 - 4000)); putchar(' ');
    putdec((b.u7 == 61) + 2 * (b.u7 != -3) + 4 * (b.u1 == -1) + 8 * (b.u1 != 0)); putchar(' ');
    if (b.u1)
        putchar('+');
    putdec(b.u1 ? -b.u7 : 0); putchar(' ');
    n += b.u7;
    n = n % -(int)b.u1 + (n - 100) % b.u7;
    putdec(n); putchar(' ');
    /* Compound assignments compute in int and store the low bits. */
    b.u7 %= -13;
    putdec(b.u7); putchar(' ');
    b.u12 /= -3;
    putdec(b.u12); putchar(' ');
    b.u7 -= 20;
    putdec(b.u7); putchar(' ');
    p->u12 >>= 1;
    putdec(p->u12); putchar(' ');
    /* The value of an assignment or prefix increment of such a field is an int as well (the
       type of a postfix one is read differently by compilers and is left out). */
    b.u7 = 60;
    putdec(-13 % ++b.u7); putchar(' ');
    putdec(-13 % (b.u7 = 61)); putchar(' ');
    putdec(-13 % (b.u7 += 2)); putchar(' ');
    putdec((b.u1 = 3) - 2); putchar(' ');
    putdec(--b.u1 - 2); putchar('\n');
    return 0;
}
