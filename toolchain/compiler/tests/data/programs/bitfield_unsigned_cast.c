/* A cast of an unsigned bit-field narrower than int to an unsigned type of int's width or
   wider gives an unsigned value: it takes part in comparisons, division and shifts as
   unsigned, and the other operand converts to it, whatever the field promotes to on its own. */
#include "testio.h"

struct bits {
    unsigned u7 : 7;
    unsigned u1 : 1;
    unsigned u15 : 15;
    int s4 : 4;
};

static int sink;

static unsigned through(unsigned v)
{
    return v;
}

int main(void)
{
    struct bits b;
    struct bits *p = &b;
    int i = -1, n = -20;
    unsigned u;
    b.u7 = 1;
    b.u1 = 1;
    b.u15 = 3;
    b.s4 = -2;
    print_line("i < (unsigned) b.u7", i < (unsigned)b.u7);
    print_line("i < b.u7", i < b.u7);
    print_line("(unsigned) p->u7 > i", (unsigned)p->u7 > i);
    print_line("i < (unsigned int) b.u1", i < (unsigned int)b.u1);
    print_line("i < (const unsigned) b.u15", i < (const unsigned)b.u15);
    print_line("i < (unsigned long) b.u7", i < (unsigned long)b.u7);
    print_line("i < (unsigned char) b.u7", i < (unsigned char)b.u7);
    /* The unsigned results are shown through what does not depend on int's width. */
    print_line("n / (unsigned) b.u15 > 1000", n / (unsigned)b.u15 > 1000);
    print_line("n % (unsigned) b.u15 != n % 3", n % (unsigned)b.u15 != n % 3);
    print_line("(unsigned) b.u7 - 2 > 0", (unsigned)b.u7 - 2 > 0);
    print_line("(unsigned) b.u7 - 2 >> 12", (long)((((unsigned)b.u7 - 2) >> 12) & 15));
    print_line("((unsigned) b.u15 - 4) / 2 > 1000", ((unsigned)b.u15 - 4) / 2 > 1000);
    print_line("(long) ((unsigned) b.u7 - 2)", (long)(((unsigned)b.u7 - 2) & 0xffff));
    print_line("(unsigned long) b.u7 - 2 > 0", (unsigned long)b.u7 - 2 > 0);
    print_line("i < (unsigned) (b.u7 = 5)", i < (unsigned)(b.u7 = 5));
    print_line("b.u7", b.u7);
    print_line("i < (unsigned) b.u7++", i < (unsigned)b.u7++);
    print_line("b.u7", b.u7);
    print_line("i < (unsigned) (sink++, b.u7)", i < (unsigned)(sink++, b.u7));
    print_line("(unsigned) b.s4 > 100", (unsigned)b.s4 > 100);
    u = (unsigned)b.u7;
    print_line("u > i", u > i);
    print_line("through(b.u7) > i", through(b.u7) > i);
    print_line("(int) (unsigned) b.u7 < i", (int)(unsigned)b.u7 < i);
    print_line("i < (int) b.u7", i < (int)b.u7);
    print_line("max", ((unsigned)b.u7 > i ? (unsigned)b.u7 : (unsigned)i) == (unsigned)i);
    return 0;
}
