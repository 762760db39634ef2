/* Every operator of the expression grammar, the extension operators and the
   conversions between the arithmetic and pointer types. */
#include "corpus.h"

struct pair { int first; long second; };
struct holder { struct pair p; struct pair *pp; int arr[4]; unsigned bits : 3; };
int table[8] = { 1, 2, 3, 4, 5, 6, 7, 8 };
int global_counter;

int add(int a, int b) { return a + b; }
int apply(int (*op)(int, int), int a, int b) { return op(a, b); }
long sum(int count, ...)
{
    char *ap = (char *)&count + sizeof(count);
    long total = 0;
    while (count--)
        total += __va_arg(ap, int);
    return total;
}

int arithmetic(int a, int b, unsigned u, long l, long long ll, double d, float f)
{
    int r;
    unsigned v;
    r = a + b - a * b / (b | 1) % 7;
    r = -a + +b + ~a + !b;
    v = u << 2 >> 1;
    r = (a & b) | (a ^ b);
    r = a < b || a > b && a <= b || a >= b;
    r = a == b != 0;
    r = a >? b;
    r = a <? b;
    r = a ? b : a + b;
    r = (a, b, a + b);
    r += 1; r -= 2; r *= 3; r /= 4; r %= 5;
    r <<= 1; r >>= 1; r &= 0xFF; r |= 0x100; r ^= 0x3;
    r++; r--; ++r; --r;
    l = l * a + (long)u;
    ll = ll / 3 + l;
    d = d * f + a;
    f = (float)d / 2.0f;
    v = (unsigned)d;
    r = (int)ll + (int)l + (int)f;
    r = 0x7FFF + 077 + 10 + 'a' + '\n' + '\x41' + '\101';
    l = 100000L + 40000 + 0xFFFFUL;
    ll = 1LL << 40;
    d = 1.5e3 + 2.5E-2 + .5 + 5.;
    return r + (int)v + (int)ll + (int)d;
}

int pointers(int *p, int n, struct holder *h)
{
    int *q = p + n;
    int diff = q - p;
    int **pp = &p;
    char *cp = (char *)p;
    void *vp = p;
    struct pair local;
    local.first = h->p.first;
    local.second = h->pp->second;
    h->arr[2] = *p + p[1] + *(p + 2) + 3[p];
    h->bits = 5;
    p = (int *)vp;
    cp++;
    q--;
    diff += **pp + (q > p) + (q == p) + (p != 0) + !p;
    diff += table[table[0]] + *table + (int)COUNT(table);
    return diff + (int)*cp + local.first;
}

int extensions(int x)
{
    int r = 0;
    r += sizeof(int) + sizeof x + sizeof(struct holder) + sizeof table + sizeof(int *[3]);
    r += __alignof(long) + __alignof(struct pair);
    r += __maxof(unsigned char) + __minof(signed char) + (int)__maxof(short);
    r += __typecode(int) + __typecode(x);
    r += __typechk(int, x);
    r += (int)__infinityof(float) > 0;
    r += __epsilonof(double) < 1.0;
    return r;
}

const char *strings(void)
{
    const char *s = "plain" " joined";
    const unsigned short *w = L"wide";
    char c = "index"[2];
    return c ? s : (const char *)w;
}

void calls(void)
{
    int (*fp)(int, int) = add;
    global_counter = add(1, 2) + apply(add, 3, 4) + fp(5, 6) + (*fp)(7, 8);
    global_counter += (int)sum(3, 1, 2, 3);
    printf_like("%d\n", global_counter);
    (void)global_counter;
}

int implicit_int_call(void)
{
    return undeclared_function(1) + 1; /* expect W2051 */
}
