/* Register pressure from values read through pointers: the reads of *pa, *pw, *ph and *p wait
   in their address registers while a 64-bit call argument, 32-bit divisions and shifts by a
   variable count need groups of their own. The reads go to the frame instead of the
   function being refused. */
#include "conformance.h"

typedef struct S {
    u64 f;
    i32 g;
    i16 h;
} S;

static u64 x[4] = {0x0123456789abcdefULL, 0x9e3779b97f4a7c15ULL, 0xfedcba9876543210ULL, 7};
static u64 ga[2] = {0x1234567890abcdefULL, 0xfedcba0987654321ULL}, *gpa = ga;
static i16 gh = 1234;
static u16 gw = 54321U;

static u64 g4(u64 a, u64 b, u64 c, u64 d)
{
    return a ^ (i32)b ^ (i32)c ^ d;
}

static u64 f(u64 a, i64 b, i32 c, u32 d, int n, u64 *p, S s, S *q)
{
    i16 i1 = (i16)n, i2 = 2, k = 1;
    i32 l1 = c, l2 = (i32)d;
    int j;
    u64 r = a;
    S t = s;
    u64 *pa = gpa;
    i16 *ph = &gh;
    u16 *pw = &gw;
    for (j = 0; j < n; j++) {
        if (((u32)(0 + ((u32)g4((u64)(0 - ((u64)(((u64)(r)) ^ ((u64)(l1))))), (u64)0, (u64)0, (u64)0)))) <
            ((u32)(0 - ((u32)((u32)((u32)(((u32)579UL) << (((i32)(((i32)(*pa)) >> (((i32)(i1)) & 31))) & 31))) /
                              ((u32)((u32)(((u32)(((u32)(i1)) & ((u32)(*p)))) + ((u32)((u64)(*pw))))) | 1))))))
            r ^= (u64)(((u64)(((u64)((u64)666UL)) +
                              ((u64)(((u64)((u64)((u64)376UL) % ((u64)((u64)(*pw)) | 1))) |
                                     ((u64)(((u64)976UL) - ((u64)(*ph)))))))) |
                       ((u64)(((u64)(((u64)(pa[k & 1])) | ((u64)(((u64)(x[k & 3])) * ((u64)(l2)))))) |
                              ((u64)(((u64)(((u64)(i2)) | ((u64)(b)))) -
                                     ((u64)(((i32)(c)) == ((i32)(s.h)) ? (u64)(*pw) : (u64)(l2))))))));
        else
            r += (u64)l1 * 3;
        i1 += (i16)j;
        k = (k + 1) & 3;
        l1 += i2;
        l2 -= l1;
        *p += r;
    }
    return r ^ s.f ^ (u64)(i64)s.g ^ t.f ^ q->f ^ (u64)(i64)b ^ (u64)(i64)l1 ^ (u64)(i64)l2;
}

int main(void)
{
    u64 v = 0x0123456789abcdefULL, r;
    S s, g;
    s.f = 0xa5a5a5a5deadbeefULL;
    s.g = 4242;
    s.h = -7;
    g.f = 0x1122334455667788ULL;
    g.g = -77;
    g.h = 3;
    r = f(0xfedcba9876543210ULL, -12345, 0x1234567L, 0x89abcdefUL, 5, &v, s, &g);
    putstr("r=");
    puthex((u32)(r >> 32), 8);
    puthex((u32)r, 8);
    putstr(" v=");
    puthex((u32)(v >> 32), 8);
    puthex((u32)v, 8);
    putchar('\n');
    s.h = (i16)4242;
    gw = 3;
    r = f(0x8000000000000001ULL, 99, -5, 17, 4, &v, s, &g);
    putstr("r=");
    puthex((u32)(r >> 32), 8);
    puthex((u32)r, 8);
    putchar('\n');
    return 0;
}
