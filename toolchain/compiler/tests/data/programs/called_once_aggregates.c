/* Static functions called from one place only that return a structure or a union: the value
   discarded, assigned to a local, a global and an element reached through a pointer, used to
   initialise a local, passed on to another call, read for one member, returned again by a
   caller that returns a structure itself; results left early from a loop and from a switch,
   a result built from the object it is assigned to, and a union read as another member. */
#include "portable.h"

struct pair {
    i16 a;
    i16 b;
};

struct wide {
    i32 total;
    u8 bytes[5];
    i16 count;
};

union word {
    u16 whole;
    u8 half[2];
};

static struct pair gp = {7, -3};
static struct wide gw;
static int effects;

static void putpair(struct pair p)
{
    putdec(p.a);
    putchar(',');
    putdec(p.b);
    putchar(' ');
}

static struct pair make_counted(i16 a)
{
    struct pair p;
    ++effects;
    p.a = a;
    p.b = (i16)(a * 2);
    return p;
}

static struct pair swapped_of_global(void)
{
    struct pair p;
    p.a = gp.b;
    p.b = gp.a;
    return p;
}

static struct wide first_over(const i16 *values, int n, i16 limit)
{
    struct wide w = {0, {0, 0, 0, 0, 0}, 0};
    int i;
    for (i = 0; i < n; i++) {
        w.total += values[i];
        if (i < 5)
            w.bytes[i] = (u8)values[i];
        w.count = (i16)(i + 1);
        if (values[i] > limit)
            return w;
    }
    w.count = -1;
    return w;
}

static union word word_of(u8 low, u8 high)
{
    union word u;
    u.half[0] = low;
    u.half[1] = high;
    return u;
}

static union word classify(int k)
{
    union word u;
    switch (k) {
    case 0:
        u.whole = 0x1234;
        return u;
    case 1:
        u.whole = 0xabcd;
        return u;
    default:
        break;
    }
    u.whole = (u16)k;
    return u;
}

static struct pair passed_on(i16 x)
{
    struct pair p;
    p.a = x;
    p.b = (i16)(x + 1);
    return p;
}

static struct pair for_member(i16 x)
{
    struct pair p;
    p.a = (i16)(x - 1);
    p.b = (i16)(x * x);
    return p;
}

static struct pair for_initialiser(void)
{
    struct pair p = {100, 200};
    return p;
}

static struct pair inner_of_outer(i16 v)
{
    struct pair p;
    p.a = v;
    p.b = (i16)-v;
    return p;
}

static struct pair outer(i16 v)
{
    return inner_of_outer((i16)(v + 5));
}

static struct wide for_element(i32 t)
{
    struct wide w = {0, {1, 2, 3, 4, 5}, 9};
    w.total = t;
    return w;
}

static struct pair discarded_result(i16 x)
{
    struct pair p;
    p.a = p.b = x;
    effects += x;
    return p;
}

int main(void)
{
    static const i16 values[] = {3, 9, 4, 40, 2, 1};
    struct wide table[2];
    struct wide *slot = &table[1];
    struct pair local;
    union word u;
    i16 m;

    local = make_counted(11);
    putpair(local);
    gp = swapped_of_global();
    putpair(gp);
    gw = first_over(values, 6, 20);
    putdec(gw.total);
    putchar(' ');
    putdec(gw.count);
    putchar(' ');
    putdec(gw.bytes[1] + gw.bytes[3]);
    putchar('\n');
    u = word_of(0x34, 0x12);
    puthex(u.whole, 4);
    putchar(' ');
    u = classify(effects);
    puthex(u.whole, 4);
    putchar('\n');
    putpair(passed_on(-8));
    m = for_member(6).b;
    putdec(m);
    putchar(' ');
    {
        struct pair init = for_initialiser();
        putpair(init);
    }
    putpair(outer(2));
    *slot = for_element(-70000L);
    putdec(table[1].total + table[1].bytes[4] + table[1].count);
    putchar('\n');
    discarded_result(5);
    putdec(effects);
    putchar('\n');
    return 0;
}
