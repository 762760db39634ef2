/* Locals of blocks nested in one another whose values are needed at different times may share
   a register: each must still read back its own value across the calls between its stores and
   reads, when the outer value comes back after the inner block, when a loop carries it round
   the inner one, when the inner block is entered afresh on every round, and across jumps back
   and switches. More of them live at once than there are registers to keep them in. */
#include "conformance.h"

static u16 calls;

static i16 step(i16 v)
{
    calls++;
    return (i16)((v * 5 + 3) & 0x3FFF);
}

/* The outer values are done with before the inner block stores its own. */
static i16 in_turn(i16 k)
{
    i16 a = step(k), b = step(a), c = step(b), d = step(c), e = step(d);
    k = step(a ^ b ^ c ^ d ^ e) + e;
    {
        i16 p = step(k), q = step(p), r = step(q), s = step(r), t = step(s);
        k = step(p ^ q ^ r ^ s ^ t) + t;
        {
            i16 u = step(k), v = step(u), w = step(v);
            k = step(u - v + w) + u;
        }
    }
    return k;
}

/* Two outer values are read again after the inner block: those keep registers of their own. */
static i16 outer_after(i16 k)
{
    i16 a = step(k), b = step(a), c = step(b), d = step(c), e = step(d);
    k = step(b ^ c ^ d) + e;
    {
        i16 p = step(k), q = step(p), r = step(q), s = step(r), t = step(s);
        k = step(p ^ q ^ r ^ s ^ t) + t;
    }
    return k + a * 3 + e;
}

/* A loop around the inner block carries the outer value round it; the inner block starts
   afresh every round. */
static i16 carried(i16 n)
{
    i16 total = step(n), i;
    for (i = 0; i < n; i++) {
        i16 x = step(i), y = step(x), z = step(y);
        total += step(x + y) ^ z;
        if (i == 1)
            continue;
        {
            i16 w = step(z), v = step(w);
            total -= w - v;
        }
    }
    return total;
}

/* A value the inner block's loop reads before it stores it lives all round that loop. */
static i16 inner_loop(i16 n)
{
    i16 a = step(n), b = step(a);
    i16 r = a + b;
    {
        i16 first = 7, second = 0, i;
        for (i = 0; i < n; i++) {
            second = step(first) + i;
            first = step(second);
        }
        r += first - second;
    }
    return r;
}

/* A jump back into the outer block's code carries the outer values; the inner ones are
   stored before they are read on every way in. */
static i16 jumps(i16 n)
{
    i16 a = step(n), round = 0;
again:
    {
        i16 p = step(round), q = step(p);
        a += p ^ q;
    }
    if (++round < n)
        goto again;
    {
        i16 s = step(a), t = step(s);
        a = s - t;
    }
    return a;
}

/* Cases of a switch with blocks of their own, one falling into the next. */
static i16 cases(i16 n)
{
    i16 a = step(n), b = step(a);
    switch (n % 4) {
    case 0: {
        i16 x = step(a), y = step(x);
        a = x + y;
    }
    case 1: {
        i16 z = step(b), w = step(z);
        b = z ^ w;
        break;
    }
    case 2:
        return a + b;
    default: {
        i16 v = step(a + b), u = step(v);
        a = u - v;
    }
    }
    return a * 2 + b;
}

/* 32-bit values in nested blocks, needed in turn. */
static i32 wide(i32 k)
{
    i32 a = (i32)step((i16)k) << 12, b = a + step((i16)(a >> 8));
    k = a ^ b;
    {
        i32 p = (i32)step((i16)k) << 10, q = p - step((i16)(p >> 9));
        k += p ^ q;
        {
            i32 r = (i32)step((i16)(k >> 3)) << 8, s = r + step((i16)r);
            k -= r & s;
        }
    }
    return k;
}

int main(void)
{
    u32 h = 0;
    i16 k;
    for (k = 0; k < 6; k++) {
        h = mixIn(h, (u32)(u16)in_turn(k));
        h = mixIn(h, (u32)(u16)outer_after(k));
        h = mixIn(h, (u32)(u16)carried(k));
        h = mixIn(h, (u32)(u16)inner_loop(k));
        h = mixIn(h, (u32)(u16)jumps((i16)(k + 1)));
        h = mixIn(h, (u32)(u16)cases(k));
        h = mixIn(h, (u32)wide((i32)k * 1000 + 17));
        putsum("h", h);
    }
    putsum("calls", calls);
    return 0;
}
