/* Static functions called from one place only: chains of them, calls deep inside expressions
   and arguments, calls after a comma's effects, callees defined after their callers, several
   returns (from loops and switches), parameters the body changes or takes the address of, narrow
   and wide results, a void function left early, static locals, calls the statement makes only
   sometimes (the second operand of && and ||, a branch of ?:, made or not), calls that must stay
   calls (a loop's test, a function whose address is taken), labels
   and jumps in the body, a call in a for loop's start, in a case and as a comma's left side;
   numbers and addresses as arguments: of narrower parameters, of a parameter the body changes,
   a null pointer the body tests, a table read through its parameter. */
#include "portable.h"

static i16 g16 = 3;
static i32 g32 = 100000L;
static u8 trace[16];
static int traced;

static i32 level3(i16 a, i32 b);
static u8 pick(int k);
static void note(u8 v);

static void note(u8 v)
{
    if (traced >= 16)
        return;
    trace[traced++] = v;
}

static i16 level1(i16 x)
{
    i16 t[4];
    int i;
    for (i = 0; i < 4; i++)
        t[i] = (i16)(x * (i + 1));
    /* Deep in an expression, with an argument that is itself a call taken in line. */
    g16 = (i16)(g16 ^ (i16)(level3(t[x & 3], g32 + pick(x)) >> 3));
    return (i16)(t[1] + g16);
}

static i32 level2(i32 v)
{
    i32 sum = 0;
    while (v > 0) {
        if (v == 7)
            return sum * 3;
        sum += v--;
    }
    return sum;
}

static i32 level3(i16 a, i32 b)
{
    a += 5;  /* the parameter is the callee's own copy */
    b ^= a;
    note((u8)a);
    return b - level2(a & 15);
}

static u8 pick(int k)
{
    static u8 rotor = 1;
    switch (k & 3) {
    case 0:
        return rotor++;
    case 1:
        return (u8)(rotor * 2);
    default:
        break;
    }
    return 200;
}

static i16 *address_of(i16 *p, i16 step)
{
    i16 *q = &step;
    *p += *q;
    return p;
}

static i32 wide(u16 w)
{
    return (i32)w * w - 7;
}

static int twice_used(int v)
{
    return v * 5 + 1;
}

static int right_of_and(int v)
{
    note(9);
    return v - 1;
}

static int arm(int v)
{
    note(10);
    return v + 4;
}

static int or_right(int v)
{
    note(14);
    return v * 2;
}

static int and_taken(int v)
{
    note(15);
    return v + 100;
}

static void either(int v)
{
    note((u8)(16 + v));
}

static int loop_test(int v)
{
    return v < 3;
}

static int through_pointer(int v)
{
    return v * 7;
}

static void early(int k)
{
    if (k > 2) {
        note(11);
        return;
    }
    note(12);
}

static int sequence(int k)
{
    return k + g16;
}

struct pair {
    i16 a;
    u8 b[3];
};

union word {
    u16 w;
    u8 b[2];
};

/* Parameters passed by value as copies: changing them leaves the caller's objects alone. */
static i32 by_value(struct pair p, union word u, i16 k)
{
    p.a = (i16)(p.a * k);
    p.b[1] = (u8)(p.b[1] + u.b[0]);
    u.w ^= 0x5a5a;
    return (i32)p.a + p.b[1] + u.w;
}

static int with_labels(register int v)
{
    int steps = 0;
again:
    if (v > 1) {
        v = v & 1 ? 3 * v + 1 : v / 2;
        steps++;
        goto again;
    }
    return steps;
}

static int first_of(int k)
{
    int i;
    for (i = k; i < 100; i++)
        switch (i % 7) {
        case 3:
            return i;
        default:
            break;
        }
    return -1;
}

static void marker(void)
{
    note(13);
}

static int start_at(int k)
{
    return k * 2 + (g16 & 1);
}

static int in_case(int k)
{
    return k - 40;
}

static i16 table[5] = {4, -9, 16, 25, -36};

static i32 sum_of(const i16 *t, int n, i32 bias)
{
    i32 s = bias;
    int i;
    for (i = 0; i < n; i++)
        s += t[i] * (i + 1);
    return s;
}

static int narrowed(u8 u, i8 s, u16 w)
{
    int r = u * 3 + s;
    return r + (int)(w >> 4);
}

static int count_down(int n)
{
    int k = 0;
    while (n-- > 0)
        k += n;
    return k;
}

static int null_or_cell(i16 *p)
{
    if (p)
        return *p + 1;
    return -2;
}

/* Called twice and with the largest frame: the deepest stack is this one's in either build
   (the cases have a function of their own, whose frame is not on its way), so the optimiser's
   choice turns on the code alone. */
static u16 deep_sum(u8 seed)
{
    volatile u8 block[96];
    u16 s = 0;
    int i;
    for (i = 0; i < 96; i++)
        block[i] = (u8)(seed + i);
    for (i = 0; i < 96; i++)
        s = (u16)(s + block[i]);
    return s;
}

void run_cases(void);

void run_cases(void)
{
    int (*fp)(int) = through_pointer;
    i16 cell = 40;
    int n = 0, i;
    i32 total;
    putdec(level1(5));
    putchar(' ');
    putdec(g16);
    putchar('\n');
    /* The comma's left side changes g16 before the call reads it. */
    total = (g16 = 9, sequence(2)) + wide(300);
    putdec(total);
    putchar(' ');
    putdec(*address_of(&cell, 2) + cell);
    putchar('\n');
    i = 1;
    if (i > 5 && right_of_and(i))
        n++;
    n += i ? arm(i) : 0;
    while (loop_test(n))
        n += 2;
    early(n);
    putdec(n);
    putchar(' ');
    putdec(twice_used(n) + twice_used(n + 1));
    putchar(' ');
    putdec(fp(n));
    putchar('\n');
    {
        struct pair p = {7, {1, 2, 3}};
        union word u;
        u.w = 0x0102;
        putdec(by_value(p, u, 3) + p.a + p.b[1] + u.w);
        putchar('\n');
    }
    putdec(with_labels(27) + first_of(n));
    putchar(' ');
    for (i = start_at(n), n = 0; i < 40; i += 7)
        n += i;
    switch (n & 3) {
    case 1:
        n = in_case(n);
        break;
    default:
        n = -n;
    }
    n = (marker(), n + 1);
    putdec(n);
    putchar('\n');
    putdec(sum_of(table, 4, 100000L) - 100000L);
    putchar(' ');
    putdec(narrowed(250, -100, 0xfff0));
    putchar(' ');
    putdec(count_down(6) + null_or_cell((i16 *)0));
    putchar('\n');
    i = n > 1000 || or_right(n);
    n = i + (n > 0 && and_taken(n)) * 10;
    n > 3 ? either(1) : (void)0;
    putdec(n);
    putchar('\n');
    for (i = 0; i < traced; i++) {
        putdec(trace[i]);
        putchar(i + 1 < traced ? ',' : '\n');
    }
}

int main(void)
{
    run_cases();
    putdec(deep_sum(1) + deep_sum(2));
    putchar('\n');
    return 0;
}
