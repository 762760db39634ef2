/* Conditionals whose condition and arms call functions, nested in the arguments of calls, with
   many values held around them: the held values go to the spill area before the branch, so a
   conditional that needs every register still finds them. Kept from a generated stress program. */
#include "conformance.h"
typedef struct S { u64 f; i32 g; i16 h; u64 *pf; } S;
static u64 x[4];
static S gs;
static u64 ga[2] = {0x1234567890abcdefULL, 0xfedcba0987654321ULL}, *gpa = ga;
static i32 gb = -99;
static i16 gh = 1234;
static u16 gw = 54321U;
static S mk(u64 f, i32 g) { S v; v.f = f; v.g = g; v.h = (i16)(g ^ 3); v.pf = &ga[1]; return v; }
static u64 sf(S v) { return v.f ^ (u64)(i64)v.g ^ (u64)(i64)v.h; }
static u64 g4(u64 a, u64 b, u64 c, u64 d) { return (a ^ (b << 1)) + c * 3 - (d >> 2); }
static i64 g2(i64 a, i32 b) { return (i64)((u64)a * 5 + (u64)(i64)b); }
static i32 h3(i32 a, i64 b, u64 c) { return a ^ (i32)(b >> 7) ^ (i32)c; }
static u64 k5(i16 a, i32 b, u64 c, i64 d, u16 e) { return c + (u64)d * 7 + (u64)(i64)a + (u64)(i64)b - e; }
static u64 g8(u64 a, u64 b, u64 c, u64 d, u64 e, u64 f, u64 g, u64 h) { return a + (b ^ c) * 9 + (d | e) - (f & g) + (h >> 3); }
static u64 f(u64 a, i64 b, i32 c, u32 d, int n, u64 *p, S s, S *q)
{
    register i16 i1 = (i16)n, i2 = 2, k = 1;
    i32 l1 = c, l2 = (i32)d;
    int j;
    u64 r = 0;
    S t = s;
    u64 *pa = gpa, **ppa = &gpa;
    i32 *pb = &gb;
    i16 *ph = &gh;
    u16 *pw = &gw;
    for (j = 0; j < n; j++) {
        s = mk((u64)(((i32)((u32)((i32)((u32)((i32)(((u32)(((u32)(*q->pf)) + ((u32)(c)))) >= ((u32)k5((i16)((i64)(**ppa)), (i32)(pa[k & 1]), (u64)(*pa), (i64)335, (u16)((u64)(t.f)))) ? (i32)((u32)((i32)243) / ((u32)((i32)-304) | 1)) : (i32)(((i32)(s.h)) ^ ((i32)(d))))) * (u32)((i32)(((i64)342) && ((i64)(b)) ? (i32)(((i64)(d)) == ((i64)(c)) ? (i32)(b) : (i32)(q->g)) : (i32)((u32)((i32)(l1)) / ((u32)((i32)(q->f)) | 1)))))) + (u32)((i32)(((i32)g8((u64)sf(*q), (u64)(((u64)(s.g)) & ((u64)(r))), (u64)(((u64)802UL) + ((u64)(q->g))), (u64)(((i64)(**ppa)) || ((i64)(*p)) ? (u64)(r) : (u64)(q->f)), (u64)(((u64)(pa[k & 1])) && ((u64)571UL) ? (u64)(t.f) : (u64)205UL), (u64)(((u64)441UL) - ((u64)(s.h))), (u64)(((u64)(s.h)) ^ ((u64)(a))), (u64)g4((u64)(c), (u64)(*pa), (u64)(s.h), (u64)(pa[k & 1])))) & ((i32)(((u64)(**ppa)) && ((u64)(s.h)) ? (i32)h3((i32)(*q->pf), (i64)(*q->pf), (u64)319UL) : (i32)sf(t))))))) >= ((i32)((u32)((i32)((u32)((i32)h3((i32)(((i32)(i1)) | ((i32)(pa[k & 1]))), (i64)((u64)((i64)(pa[k & 1])) % ((u64)((i64)(q->f)) | 1)), (u64)g2((i64)(pa[k & 1]), (i32)(s.h)))) - (u32)((i32)((u32)((i32)((u32)((i32)(s.f)) - (u32)((i32)(s.g)))) - (u32)((i32)k5((i16)((i64)(i1)), (i32)(b), (u64)(s.g), (i64)(*ph), (u16)((u32)(**ppa)))))))) + (u32)((i32)sf(t)))) ? (u64)(((u32)sf(s)) == ((u32)((((u64)(((u64)(s.g)) + ((u64)(s.h)))) >= ((u64)h3((i32)-342, (i64)(s.g), (u64)(*q->pf)))) && ((i32)((u32)((i32)438) - (u32)((i32)-437))) ? (u32)(((u32)sf(s)) + ((u32)(((u32)(s.f)) + ((u32)(*pa))))) : (u32)(((u32)((u32)125UL)) - ((u32)(((u32)-374) + ((u32)(*pw))))))) ? (u64)(((u64)(((u64)(((u64)(s.h)) - ((u64)(*pb)))) ^ ((u64)(q->f)))) ^ ((u64)(((u64)(*ph)) || ((u64)(s.g)) ? (u64)(((u64)(s.g)) << (((i32)139) & 63)) : (u64)(((u32)(i1)) && ((u32)(s.f)) ? (u64)(*ph) : (u64)(r))))) : (u64)(((u64)(((u64)(((u64)704UL) | ((u64)(l1)))) + ((u64)g2((i64)(q->g), (i32)(x[k & 3]))))) | ((u64)(((u64)((i64)(*pw))) >> (((u32)(((u32)(r)) * ((u32)(s.f)))) & 63))))) : (u64)(((u64)314UL) * ((u64)((((i64)-267) && ((i64)(r))) && ((u32)(((u32)432) - ((u32)(*pa)))) ? (u64)(b) : (u64)(((u64)g8((u64)(*ph), (u64)308UL, (u64)505UL, (u64)(s.h), (u64)559UL, (u64)(r), (u64)(*pa), (u64)(a))) >> (((u32)(((i32)(*q->pf)) != ((i32)-207) ? (u32)(s.g) : (u32)(s.g))) & 63)))))), (i32)-457); i1 += (i16)j; i2 ^= i1; k = (k + 1) & 3; l1 += i2; l2 -= l1;
    }
    return r ^ s.f ^ (u64)(i64)s.g ^ t.f ^ q->f ^ (u64)(i64)b ^ (u64)(i64)l1 ^ (u64)(i64)l2;
}
int main(void)
{
    u64 v = 0x0123456789abcdefULL, r;
    int i;
    for (i = 0; i < 4; i++)
        x[i] = (u64)(i + 3) * 0x9e3779b97f4a7c15ULL;
    gs = mk(0x1122334455667788ULL, -77);
    r = f(0xfedcba9876543210ULL, -12345, 0x1234567L, 0x89abcdefUL, 3, &v, mk(0xa5a5a5a5deadbeefULL, 4242), &gs);
    putstr("r=");
    puthex((u32)(r >> 32), 8);
    puthex((u32)r, 8);
    putstr(" v=");
    puthex((u32)(v >> 32), 8);
    puthex((u32)v, 8);
    putstr(" x=");
    puthex((u32)(x[1] ^ x[2] ^ gs.f), 8);
    putchar('\n');
    return 0;
}
