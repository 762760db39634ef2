/* Structures and unions with const members are copied whole: returned, passed, chosen and
   used to initialise, without writing to the member itself. Small unions returned from calls
   land in the variable they initialise or are assigned to. */
#include "portable.h"

struct fixed {
    const i16 a;
    i16 b;
};

union tagged {
    const i16 code;
    i32 wide;
};

struct outer {
    struct fixed inner;
    i16 c;
};

static struct fixed h = {7, 8};
static const struct fixed hc = {-2, 40};
union small {
    i16 code;
    u8 bytes[2];
};

static union tagged t = {0x55};
static union small sm = {0x1234};
static struct outer o = {{1, 2}, 3};

static struct fixed k(void)
{
    return h;
}

static struct fixed pick(int which)
{
    return which ? h : hc;
}

static union tagged tag(void)
{
    return t;
}

static union small smallCopy(void)
{
    return sm;
}

static struct outer outerCopy(void)
{
    return o;
}

static i16 total(struct fixed f)
{
    return f.a * 100 + f.b;
}

static struct fixed echo(struct fixed f)
{
    return f;
}

int main(void)
{
    struct fixed x = k();
    struct fixed y = h;
    struct fixed z = pick(0);
    union tagged u = tag();
    struct outer w = outerCopy();
    struct fixed e = echo(hc);
    struct outer v = o;
    struct fixed *ptr = &y;
    union small s1 = smallCopy();
    union small s2;
    s2 = smallCopy();
    s2.bytes[0] = 0x78;
    ptr->b = 11;
    putdec(x.a); putchar(','); putdec(x.b); putchar(' ');
    putdec(y.a); putchar(','); putdec(y.b); putchar(' ');
    putdec(z.a); putchar(','); putdec(z.b); putchar(' ');
    putdec(u.code); putchar(' ');
    putdec(w.inner.a + w.inner.b + w.c); putchar(' ');
    putdec(total(h)); putchar(' ');
    putdec(total(pick(1))); putchar(' ');
    putdec(e.a); putchar(','); putdec(e.b); putchar(' ');
    putdec(v.inner.a * 10 + v.c); putchar(' ');
    putdec(k().b); putchar(' ');
    puthex((u32)s1.code, 4); putchar(' ');
    puthex((u32)s2.code, 4); putchar('\n');
    return 0;
}
