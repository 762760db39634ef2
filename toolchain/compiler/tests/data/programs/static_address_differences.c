/* The difference of two addresses in one static object is a constant: element counts and byte
   distances between members of arrays, arrays of structures and structures, at file scope and
   as static locals, in expressions and in initialisers of automatic variables. */
#include "testio.h"

struct rec {
    char tag;
    int value;
    long wide[3];
};

int a[2];
static long table[4][3];
static struct rec recs[5];
static struct rec one;
char text[] = "address differences";
/* Constants in static initialisers, too. */
static int count = &a[1] - &a[0];
long distance = (char *)&recs[1].wide[2] - (char *)recs - (long)sizeof(struct rec);

static long show(const char *label, long v)
{
    print_line(label, v);
    return v;
}

int main(void)
{
    static int local[7];
    long d1 = &a[1] - &a[0];
    long d2 = (char *)&a[1] - (char *)a - (long)sizeof(int);
    show("&a[1] - &a[0]", d1);
    show("(char *) &a[1] - (char *) a - sizeof (int)", d2);
    show("&a[1] - &a[0] == 1", &a[1] - &a[0] == 1);
    show("&table[3][2] - &table[0][0]", &table[3][2] - &table[0][0]);
    show("table[2] - table[0]", (long)(table[2] - table[0]));
    show("&table[3] - &table[1]", &table[3] - &table[1]);
    show("(char *) &table[2][1] - (char *) table == 7 * sizeof (long)",
         (char *)&table[2][1] - (char *)table == 7 * sizeof(long));
    show("&recs[4] - recs", &recs[4] - recs);
    show("&recs[3].value - &recs[1].value == 2 * sizeof (struct rec) / sizeof (int)",
         &recs[3].value - &recs[1].value == 2 * sizeof(struct rec) / sizeof(int));
    show("(char *) &recs[2].wide[1] - (char *) &recs[0] less the parts",
         (char *)&recs[2].wide[1] - (char *)&recs[0] - (long)(2 * sizeof(struct rec)) -
             (long)((char *)&one.wide[1] - (char *)&one));
    show("&one.wide[2] - one.wide", &one.wide[2] - one.wide);
    show("&text[8] - text", &text[8] - text);
    show("&local[6] - &local[2]", &local[6] - &local[2]);
    show("&local[2] - &local[6]", &local[2] - &local[6]);
    show("count", count);
    show("distance == offset of wide[2]", distance == (char *)&one.wide[2] - (char *)&one);
    show("(&a[1] - &a[0]) * 100 + (&recs[4] - &recs[0])", (&a[1] - &a[0]) * 100 + (&recs[4] - &recs[0]));
    return &a[1] - &a[0] == 1 ? 0 : 1;
}
