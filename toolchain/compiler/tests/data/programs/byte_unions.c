/* Unions of one byte held in registers: initialised, copied from and to each other and to
   memory, passed and returned by value, chosen by a conditional; the initial value must not be
   copied through the register's contents as if they were an address. */
#include "portable.h"

union ubyte {
    u8 u;
};

union sbyte {
    i8 s;
};

union both {
    u8 u;
    i8 s;
    char c;
};

struct holder {
    int before;
    union both b;
    u8 after;
};

static union both pass(union both x, int n)
{
    x.u = (u8)(x.u + n);
    return x;
}

static union sbyte negate(union sbyte x)
{
    union sbyte r = {0};
    r.s = (i8)-x.s;
    return r;
}

static void show(const char *label, i32 v)
{
    putstr(label);
    putchar('=');
    putdec(v);
    putchar('\n');
}

static int run(int k)
{
    union ubyte a = {255UL};
    union ubyte b = {0x1234};
    union sbyte c = {-5L};
    union both d = {200};
    union both e = d;
    union both f[2] = {{7UL}, {0x1ffUL}};
    struct holder h = {-1, {0x81}, 0x7e};
    union both g;
    long wide = 0x8CE324E8L;
    show("a", a.u);
    show("b", b.u);
    show("c", c.s);
    show("d", d.s);
    show("e", e.u + k);
    show("f", f[0].u * 1000 + f[1].u);
    show("h", h.before + h.b.s + h.after);
    wide &= a.u;
    show("wide", wide);
    g = k ? d : f[1];
    show("chosen", g.u);
    g = pass(d, k + 60);
    show("passed", g.u);
    show("passed.s", pass(e, 1).s);
    show("negated", negate(c).s);
    h.b = g;
    f[k & 1] = e;
    e = h.b;
    show("copied", h.b.u + f[k & 1].u * 1000L + e.s);
    a.u += 3;
    c.s *= 7;
    show("updated", a.u * 1000 + c.s);
    return a.u;
}

int main(void)
{
    int first = run(0);
    show("run", first + run(1));
    return 0;
}
