/* A structure value that is a sequence ending in another object after a call that returns a
   structure, (f(), *p): the call's result is dropped and the value is *p, whether it is
   assigned, initialises a local, is passed or is returned. */
#include "conformance.h"

struct Small { unsigned f0 : 10; };
struct Wide { unsigned f0 : 2; signed f1 : 14; unsigned f2 : 9; };
struct Pair { long a; int b; };

static struct Small small = {433};
static struct Small spare = {77};
static struct Pair pair = {123456L, -7};
static int calls;

static struct Wide makeWide(struct Small *p, int k)
{
    struct Wide r = {1, 18, 1};
    calls += k + (p != 0);
    return r;
}

static struct Pair makePair(int k)
{
    struct Pair r;
    r.a = 1000L * k;
    r.b = k;
    calls += k;
    return r;
}

static u32 smallSum(struct Small s) { return s.f0; }
static u32 pairSum(struct Pair p) { return (u32)p.a + (u32)p.b; }

static struct Pair returned(const struct Pair *p) { return (makePair(2), *p); }

static u32 check(const struct Small *ps, const struct Pair *pp, unsigned n)
{
    u32 h = 0;
    struct Pair local = (makePair(3), *pp);
    small = ((n, makeWide(&small, 3)), (*ps));
    h = mixIn(h, small.f0);
    h = mixIn(h, spare.f0);
    pair = (makePair(4), *pp);
    h = mixIn(h, (u32)pair.a);
    h = mixIn(h, (u32)pair.b);
    h = mixIn(h, (u32)local.a + (u32)local.b);
    h = mixIn(h, smallSum((makeWide(&small, 5), *ps)));
    h = mixIn(h, pairSum((makePair(6), *pp)));
    h = mixIn(h, pairSum(returned(pp)));
    return h;
}

int main(void)
{
    putsum("sequences", check(&small, &pair, 5));
    putsum("calls", (u32)calls);
    return 0;
}
