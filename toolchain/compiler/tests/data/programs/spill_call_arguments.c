/* Register pressure in the arguments of calls: a 64-bit shift whose counts come from calls
   taking structures, 64-bit and 32-bit arguments, conditionals and values read through
   pointers. While the arguments are placed, the value being computed finds no group of four
   registers in a row; held values go to the frame instead of the function being refused. */
#include "conformance.h"

typedef struct S {
    u64 f;
    i32 g;
    i16 h;
    u64 *pf;
} S;

static u64 x[4] = {0x0123456789abcdefULL, 0x9e3779b97f4a7c15ULL, 0xfedcba9876543210ULL, 7};
static u64 ga[2] = {0x1234567890abcdefULL, 0xfedcba0987654321ULL}, *gpa = ga;
static u16 gw = 54321U;

static S mk(u64 f, i32 g)
{
    S v;
    v.f = f;
    v.g = g;
    v.h = (i16)(g ^ 3);
    v.pf = &ga[1];
    return v;
}

static u64 sf(S v)
{
    return v.f ^ (u64)(i64)v.g ^ (u64)(i64)v.h;
}

static i64 g2(i64 a, i32 b)
{
    return (i64)((u64)a * 5 + (u64)(i64)b);
}

static i32 h3(i32 a, i64 b, u64 c)
{
    return a ^ (i32)(b >> 7) ^ (i32)c;
}

static u64 f(u64 a, i64 b, i32 c, u32 d, int n, u64 *p, S s, S *q)
{
    register i16 i1 = (i16)n, i2 = 2, k = 1;
    i32 l1 = c, l2 = (i32)d;
    int j;
    u64 r = 0;
    S t = s;
    u64 *pa = gpa;
    u16 *pw = &gw;
    for (j = 0; j < n; j++) {
        r += (u64)((u64)(((u64)(((u64)sf(s)) >> (((i32)(((i32)(((i32)28) & ((i32)((u32)((i32)((u32)((i32)445) - (u32)((i32)(d)))) - (u32)((i32)sf(t)))))) ^
            ((i32)(((i32)(((i32)(*pw)) && ((i32)(*p)) ? (i32)((u32)((i32)-16) / ((u32)((i32)(l1)) | 1)) : (i32)(x[k & 3]))) ^
            ((i32)((u32)((i32)(((u32)(x[k & 3])) <= ((u32)(l1)) ? (i32)(t.f) : (i32)(b))) <<
            (((i32)(((i64)(s.f)) || ((i64)(*pw)) ? (i32)(*pw) : (i32)(*q->pf))) & 31))))))) & 63))) <<
            (((i32)((u32)((i32)(t.f)) * (u32)((i32)((u32)((i32)g2((i64)((u64)((i64)((u64)((i64)(*pa)) + (u64)((i64)(q->f)))) +
            (u64)((i64)((u64)((i64)(q->g)) - (u64)((i64)(c))))), (i32)((u32)((i32)sf(mk((u64)(q->f), (i32)(a)))) *
            (u32)((i32)((u32)((i32)484) + (u32)((i32)(i2))))))) % ((u32)((i32)h3((i32)((u32)((i32)((u32)((i32)(q->f)) << (((u64)923UL) & 31))) -
            (u32)((i32)((u32)((i32)(l1)) << (((i64)(c)) & 31)))), (i64)((u64)((i64)sf(s)) / ((u64)((i64)(((i64)29) ^ ((i64)(*pw)))) | 1)),
            (u64)sf(*q))) | 1))))) & 63)));
        i1 += (i16)j;
        i2 ^= i1;
        k = (k + 1) & 3;
        l1 += i2;
        l2 -= l1;
        s.f ^= r;
    }
    return r ^ s.f ^ (u64)(i64)s.g ^ t.f ^ q->f ^ (u64)(i64)b ^ (u64)(i64)l1 ^ (u64)(i64)l2;
}

int main(void)
{
    u64 v = 0x0123456789abcdefULL, r;
    S g = mk(0x1122334455667788ULL, -77);
    r = f(0xfedcba9876543210ULL, -12345, 0x1234567L, 0x89abcdefUL, 3, &v, mk(0xa5a5a5a5deadbeefULL, 4242), &g);
    putstr("r=");
    puthex((u32)(r >> 32), 8);
    puthex((u32)r, 8);
    putchar('\n');
    gw = 0;
    r = f(0x8000000000000001ULL, 99, -5, 17, 4, &v, mk(0x7777000011112222ULL, -9), &g);
    putstr("r=");
    puthex((u32)(r >> 32), 8);
    puthex((u32)r, 8);
    putchar('\n');
    return 0;
}
