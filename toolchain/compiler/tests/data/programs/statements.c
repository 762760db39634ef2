/* Control flow, calls, pointers, structures and bit-fields, each printing what it computed. */
#include "portable.h"

struct point {
    i16 x, y;
    i32 weight;
};

struct flags {
    u16 low : 3;
    u16 mid : 5;
    i16 sign : 4;
    u16 top : 4;
};

static i16 fib(i16 n)
{
    return n < 2 ? n : fib(n - 1) + fib(n - 2);
}

static i32 mix(i16 a, i32 b, i16 c, i32 d, i32 e, i16 f)
{
    return a + b * 3 + c - d + (e ^ f);
}

static struct point makePoint(i16 x, i16 y)
{
    struct point p;
    p.x = x;
    p.y = y;
    p.weight = (i32)x * y;
    return p;
}

static i32 byValue(struct point p)
{
    p.x += 100;
    return p.x + p.y + p.weight;
}

static i16 classify(i16 v)
{
    switch (v) {
    case -2: return 10;
    case 0: return 11;
    case 1: return 12;
    case 2: return 13;
    case 3: return 14;
    case 5: return 15;
    default: return 16;
    }
}

static i16 sparse(i16 v)
{
    switch (v) {
    case 1: return 1;
    case 100: return 2;
    case 1000: return 3;
    }
    return 0;
}

static i16 wide(i32 v)
{
    switch (v) {
    case 1: return 1;
    case 0x10001L: return 2;
    case 0x20001L: return 3;
    case -1: return 4;
    case 0x7fffffffL: return 5;
    }
    return 0;
}

static i16 wideTable(i32 v)
{
    switch (v) {
    case 0: return 20;
    case 1: return 21;
    case 2: return 22;
    case 3: return 23;
    case 4: return 24;
    }
    return 29;
}

static i16 apply(i16 (*f)(i16), i16 v) { return f(v); }

static u16 sumArray(const u16 *p, i16 n)
{
    u16 s = 0;
    while (n-- > 0)
        s += *p++;
    return s;
}

static i16 gotoLoop(i16 n)
{
    i16 r = 0;
again:
    if (n > 0) {
        r += n;
        n--;
        goto again;
    }
    return r;
}

i16 counter;
u16 table[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
i32 longs[4] = {100000L, -5L, 70000L, 1L};

int main(void)
{
    i16 i, j;
    struct point p, q;
    struct flags f = {0};
    u8 bytes[6];
    i32 acc = 0;

    for (i = 0; i < 12; i++) {
        putdec(fib(i));
        putchar(' ');
    }
    putchar('\n');
    putdec(mix(1, 100000L, -3, 7, 0x12345L, 5));
    putchar('\n');
    p = makePoint(300, -7);
    q = p;
    q.y = 9;
    putdec(p.x); putchar(' '); putdec(p.y); putchar(' '); putdec(p.weight); putchar(' ');
    putdec(q.y); putchar(' '); putdec(byValue(q)); putchar(' '); putdec(q.x);
    putchar('\n');
    for (i = -3; i < 8; i++) {
        putdec(classify(i)); putchar(' '); putdec(sparse(i * 100)); putchar(' ');
    }
    putchar('\n');
    putdec(wide(1)); putdec(wide(0x10001L)); putdec(wide(0x20001L)); putdec(wide(-1));
    putdec(wide(0x7fffffffL)); putdec(wide(2)); putdec(wide(0x10000L));
    for (acc = -1; acc < 7; acc++)
        putdec(wideTable(acc));
    putdec(wideTable(0x10002L));
    putchar('\n');
    putdec(apply(fib, 10)); putchar(' '); putdec(apply(classify, 5)); putchar('\n');
    putdec(sumArray(table, 10)); putchar(' '); putdec(gotoLoop(10)); putchar('\n');

    for (i = 0; i < 16; i++) {
        f.low = i;
        f.mid += i;
        f.sign = i - 8;
        f.top = f.top + 3;
        putdec(f.low); putchar(','); putdec(f.mid); putchar(','); putdec(f.sign); putchar(',');
        putdec(f.top); putchar(' ');
    }
    putchar('\n');
    j = (f.mid = 100);
    putdec(j); putchar(' '); putdec(f.mid); putchar(' ');
    j = f.low++;
    putdec(j); putchar(' '); putdec(f.low); putchar('\n');

    for (i = 0; i < 6; i++)
        bytes[i] = (u8)(i * 50);
    for (i = 0; i < 6; i++) {
        putdec(bytes[i]); putchar(bytes[i] > 100 ? '+' : '-');
    }
    putchar('\n');

    acc = 0;
    for (i = 0; i < 4; i++) {
        acc += longs[i];
        acc += table[i];
        longs[i] <<= 3;
        longs[i] >>= 1;
        table[i] |= 0x100;
        counter = counter ? counter * 2 : 1;
    }
    putdec(acc); putchar(' ');
    putdec(longs[0]); putchar(' '); putdec(longs[1]); putchar(' ');
    putdec(table[3]); putchar(' '); putdec(counter); putchar('\n');

    i = 0;
    do {
        i += 3;
        if (i == 9)
            continue;
        if (i > 20)
            break;
        putdec(i);
    } while (i < 30);
    putchar('\n');
    counter = (i > 5 && table[0] != 0) || fib(3) == 7;
    putdec(counter);
    putchar('\n');
    return 7;
}
