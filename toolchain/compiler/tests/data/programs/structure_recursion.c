/* Structures passed and returned by value through recursive calls: every activation has its
   own copies, so a parameter still holds its value after a nested call to the same function,
   and a result is not overwritten by a deeper call of the same call site. */
#include "portable.h"

struct pair {
    int a;
    long b;
};

struct small {
    u8 c;
};

static struct pair make(int a, long b)
{
    struct pair p;
    p.a = a;
    p.b = b;
    return p;
}

static struct pair add(struct pair x, struct pair y)
{
    return make(x.a + y.a, x.b + y.b + 1);
}

/* Both results of a call site are alive while the other call recurses. */
static struct pair fibonacci(int n)
{
    if (n < 2)
        return make(n, 0);
    return add(fibonacci(n - 1), fibonacci(n - 2));
}

/* The parameter is read again after the nested call has passed its own. */
static long depth(struct pair p)
{
    struct pair q;
    long r;
    if (p.a == 0)
        return p.b;
    q.a = p.a - 1;
    q.b = p.b * 2;
    r = depth(q);
    return r + p.a * 100L + p.b;
}

/* Structure arguments are made while another argument's evaluation reaches the same call
   sites again (one of them before it whatever the order of evaluation). */
static long pick(struct pair first, long middle, struct pair last)
{
    return first.a * 10000L + first.b * 100L + middle % 97 + last.a - last.b;
}

static long weave(struct pair p, int n)
{
    if (n <= 0)
        return p.a * 1000L + p.b;
    return pick(make(p.a + 1, p.b), weave(make(p.a, p.b + n), n - 1), make(n, p.a)) + p.b;
}

/* A parameter changed by the callee leaves the caller's object as it was. */
static int bump(struct pair p, int n)
{
    p.a += n;
    p.b -= n;
    if (n > 0)
        return bump(p, n - 1) + p.a;
    return p.a;
}

static struct small odd(struct small s, int n);

static struct small even(struct small s, int n)
{
    struct small t;
    if (n == 0)
        return s;
    t.c = (u8)(s.c * 3 + 1);
    t = odd(t, n - 1);
    t.c = (u8)(t.c ^ s.c);
    return t;
}

static struct small odd(struct small s, int n)
{
    struct small t = even(s, n > 0 ? n - 1 : 0);
    t.c = (u8)(t.c + s.c);
    return t;
}

static void show(const char *label, i32 v)
{
    putstr(label);
    putchar('=');
    putdec(v);
    putchar('\n');
}

int main(void)
{
    struct pair f = fibonacci(12);
    struct pair x = make(4, 3);
    struct small s;
    show("fibonacci.a", f.a);
    show("fibonacci.b", f.b);
    show("depth", depth(x));
    show("weave", weave(make(1, 2), 4));
    show("bump", bump(x, 5));
    show("x.a", x.a);
    show("x.b", x.b);
    s.c = 7;
    show("even", even(s, 9).c);
    show("odd", odd(s, 6).c);
    return 0;
}
