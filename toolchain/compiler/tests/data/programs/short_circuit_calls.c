/* Values held while the right side of a && or || runs, when that side calls a function: the
   call runs on one path only, and what was held must be found in the same place after both. */
#include "portable.h"

static i16 word;
static i16 *wordAt = &word;
static i32 wide;
static i32 *wideAt = &wide;
static i16 calls;

static i16 count(i16 v)
{
    calls++;
    return v;
}

static void line(const char *label, i32 v)
{
    putstr(label);
    putchar('=');
    putdec(v);
    putchar(' ');
    putdec(calls);
    putchar('\n');
}

static void run(i16 a)
{
    i16 **wp = &wordAt;
    i32 **lp = &wideAt;
    i16 k;
    i32 sum = 0;
    word = 0;
    wide = 0;
    for (k = 0; k < 3; k++) {
        (**wp) = ((a || count(k)), 0) == (**wp);
        sum = sum * 10 + word;
    }
    line("word ||", sum);
    sum = 0;
    for (k = 0; k < 3; k++) {
        (**lp) = ((a && count(k)), 0) == (**lp);
        sum = sum * 10 + wide;
    }
    line("wide &&", sum);
    sum = 0;
    for (k = 0; k < 3; k++) {
        (**wp) = (**wp) + ((a || count(k)) ? 2 : 3);
        sum = sum * 10 + word;
    }
    line("word ?:", sum);
    sum = 0;
    for (k = 0; k < 3; k++) {
        (**lp) = ((a && count(k) && count(k + 1)), 1) + (**lp) * 2;
        sum = sum * 100 + wide;
    }
    line("wide &&&&", sum);
    for (k = 0; k < 3; k++) {
        if ((**wp) > 1 && (a || count(k)))
            (**lp) += 1000;
    }
    line("if", wide + word);
}

int main(void)
{
    run(0);
    run(1);
    run(7);
    return 0;
}
