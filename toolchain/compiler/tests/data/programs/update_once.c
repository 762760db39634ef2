/* The lvalue of a compound assignment or an increment is evaluated once: its side effects
   (an index that steps, a pointer that moves, a call that counts) happen once, and the
   update reads and writes the same object. */
#include "testio.h"

struct Bits {
    unsigned low : 3;
    unsigned mid : 7;
    int high : 6;
};

struct Node {
    int value;
    long total;
    struct Node *next;
};

static int calls;
static struct Node nodes[3];

static struct Node *pick(int k)
{
    calls++;
    return &nodes[k];
}

static int at(int k)
{
    calls++;
    return k;
}

static void show(const char *label, const long *v, int n, int index)
{
    int k;
    print_str(label);
    for (k = 0; k < n; k++) {
        putchar(' ');
        print_long(v[k]);
    }
    print_str(" i=");
    print_int(index);
    print_str(" calls=");
    print_int(calls);
    putchar('\n');
}

static void words(void)
{
    int a[3] = {5, 6, 7}, i = 0, r;
    int *p = a;
    long w[3];
    a[i++] += 10;
    w[0] = a[0], w[1] = a[1], w[2] = a[2];
    show("a[i++] += 10", w, 3, i);
    (*p++)++;
    w[0] = a[0], w[1] = a[1], w[2] = a[2];
    show("(*p++)++", w, 3, (int)(p - a));
    *--p += 5;
    w[0] = a[0], w[1] = a[1], w[2] = a[2];
    show("*--p += 5", w, 3, (int)(p - a));
    *p++ += 1;
    *p++ -= 2;
    w[0] = a[0], w[1] = a[1], w[2] = a[2];
    show("*p++ += 1, *p++ -= 2", w, 3, (int)(p - a));
    i = 0;
    r = a[i++]++;
    r = r * 100 + ++a[i++];
    r = r * 10 + a[i--]--;
    w[0] = a[0], w[1] = a[1], w[2] = a[2];
    print_line("values", r);
    show("a[i++]++, ++a[i++], a[i--]--", w, 3, i);
    i = 0;
    a[i++] *= 3;
    a[i++] <<= 2;
    a[i++] /= 2;
    w[0] = a[0], w[1] = a[1], w[2] = a[2];
    show("*=, <<=, /= through a[i++]", w, 3, i);
    a[at(1)] |= 0x100;
    a[at(2)]++;
    --a[at(0)];
    w[0] = a[0], w[1] = a[1], w[2] = a[2];
    show("a[at(k)] updates", w, 3, i);
}

static void wide(void)
{
    long l[3] = {100000L, -7L, 65535L};
    long long q[3];
    unsigned char c[3] = {250, 2, 3};
    long w[3];
    long *pl = l;
    long long *pq = q;
    unsigned char *pc = c;
    int i = 0;
    q[0] = 0xffffffffUL;
    q[1] = -1;
    q[2] = 3;
    l[i++] += 70000L;
    (*pl++)--;
    *pl++ *= 3;
    show("long", l, 3, i + (int)(pl - l));
    i = 0;
    q[i++] += 1;
    (*pq++)++;
    *pq++ *= 5;
    q[i++] <<= 1;
    w[0] = (long)(q[0] >> 16);
    w[1] = (long)q[1];
    w[2] = (long)q[2];
    show("long long", w, 3, i + (int)(pq - q));
    i = 0;
    c[i++] += 10;
    (*pc++)++;
    *pc++ ^= 0x81;
    w[0] = c[0], w[1] = c[1], w[2] = c[2];
    show("char", w, 3, i + (int)(pc - c));
}

static void members(void)
{
    struct Bits b[2];
    long w[3];
    int i = 0;
    float f[2];
    float *pf = f;
    calls = 0;
    b[0].low = 5, b[0].mid = 100, b[0].high = -3;
    b[1].low = 1, b[1].mid = 2, b[1].high = 3;
    b[i++].low += 4;
    b[i--].mid++;
    b[i++].high -= 30;
    w[0] = b[0].low, w[1] = b[0].mid, w[2] = b[0].high;
    show("bits 0", w, 3, i);
    w[0] = b[1].low, w[1] = b[1].mid, w[2] = b[1].high;
    show("bits 1", w, 3, i);
    nodes[0].value = 1, nodes[1].value = 2, nodes[2].value = 3;
    nodes[0].next = &nodes[1], nodes[1].next = &nodes[2], nodes[2].next = &nodes[0];
    pick(0)->value += 10;
    pick(1)->total += 100000L;
    pick(2)->next->value++;
    ++pick(1)->next->next->total;
    w[0] = nodes[0].value, w[1] = nodes[1].value, w[2] = nodes[2].value;
    show("nodes", w, 3, 0);
    w[0] = nodes[0].total, w[1] = nodes[1].total, w[2] = nodes[2].total;
    show("totals", w, 3, 0);
    f[0] = 1.5f;
    f[1] = -2.0f;
    *pf++ += 2.25f;
    *pf++ *= 3.0f;
    w[0] = (long)(f[0] * 100), w[1] = (long)(f[1] * 100), w[2] = 0;
    show("float", w, 3, (int)(pf - f));
}

int main(void)
{
    words();
    wide();
    members();
    return 0;
}
