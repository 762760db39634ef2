/* Locals in the frame: blocks side by side share their room, locals that are only stored to
   take none, and what their stores compute for its effects still happens; the copies of
   structures handed to calls and returned by them share room statement by statement. */
#include "testio.h"

static int calls;
static volatile int seen;

static int bump(int v)
{
    ++calls;
    return v * 3;
}

static long sides(int n)
{
    long total = 0;
    int round;
    for (round = 0; round < n; round++) {
        if (round & 1) {
            long odd[6];
            int i;
            for (i = 0; i < 6; i++)
                odd[i] = (long)round * 100000L + i;
            total += odd[round % 6] - odd[0];
        } else {
            int even[8] = {1, 2, 3, 4, 5, 6, 7, 8};
            int i;
            for (i = 0; i < 8; i++)
                even[i] += round;
            total += even[7] + even[round % 8];
        }
        {
            char later[10];
            int i;
            for (i = 0; i < 10; i++)
                later[i] = (char)('a' + i + round);
            total += later[9];
        }
    }
    return total;
}

static int unread(int k)
{
    int kept[4] = {9, 8, 7, 6};
    long never[5][3] = {{1, 2, 3}, {4, 5, 6}};
    int alone[6];
    int chained;
    int fromCall;
    volatile int watched;
    int i;
    for (i = 0; i < 6; i++)
        alone[i] = k + i;
    never[1][2] = k;
    never[k & 1][0] = 5;
    fromCall = bump(k);
    watched = k;
    chained = 0;
    i = (chained = k + 1) * 2;
    kept[2] = i + chained;
    return kept[k & 3] + kept[2] + seen;
}

static int jumps(int n)
{
    int total = 0;
again:
    {
        int a[3];
        a[0] = n;
        a[1] = n * 2;
        a[2] = a[0] + a[1];
        total += a[2];
    }
    if (--n > 0)
        goto again;
    {
        int b[3] = {7, 7, 7};
        total += b[n + 1];
    }
    return total;
}

struct five {
    int a[5];
};

static struct five made(int k)
{
    struct five f;
    int i;
    for (i = 0; i < 5; i++)
        f.a[i] = k * (i + 1);
    return f;
}

static int summed(struct five f)
{
    int s = f.a[0] - f.a[4], i;
    for (i = 1; i < 4; i++)
        s += f.a[i] * i;
    f.a[2] = 0;  /* the callee's copy: nobody else sees it */
    return s;
}

static struct five held;

/* Called once each, so taken in line: their copies are reached through the bodies' pointers. */
static int weighed(struct five f)
{
    int i, t = 0;
    for (i = 0; i < 5; i++)
        t += f.a[i] * (i + 2);
    f.a[0] = t;
    return t + f.a[0];
}

static int folded(struct five f)
{
    int i, t = 1;
    for (i = 0; i < 5; i++)
        t ^= f.a[i] + i;
    return t;
}

/* Each statement hands a structure on or takes one back; the copies' values must not mix. */
static long handed(int k)
{
    long total = summed(held);
    total += summed(made(k));
    held = made(k + 1);
    total += summed(held) * 3 + made(k - 2).a[3];
    total += summed(made(summed(held))) + held.a[2];
    total += weighed(held) + folded(made(k * 5)) * 7;
    return total;
}

int main(void)
{
    held = made(4);
    print_line("handed", handed(3));
    print_line("handed", handed(-7));
    print_line("sides", sides(9));
    print_line("unread", unread(5));
    print_line("unread", unread(2));
    print_line("calls", calls);
    print_line("jumps", jumps(4));
    return 0;
}
