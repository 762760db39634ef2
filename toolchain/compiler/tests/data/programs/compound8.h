/* The body of the exhaustive 8-bit compound-assignment programs: every pair of operands of the
   types TA and TB through the relational and logical operators, every compound assignment to a
   global, a local and a pointed-to byte, increment and decrement, widening conversions and the
   conditional operator; one pair of running sums per group. */
#include "conformance.h"

#define GROUPS 9

#define COMPOUND8(NAME, TA, TB)                                                                    \
    static TA NAME##_global;                                                                       \
    static void NAME(void)                                                                         \
    {                                                                                              \
        u32 h[2 * GROUPS];                                                                         \
        TA slots[4];                                                                               \
        int k;                                                                                     \
        i16 i, j;                                                                                  \
        for (k = 0; k < 2 * GROUPS; k++)                                                           \
            h[k] = 0;                                                                              \
        for (i = 0; i < 256; i += STEP8) {                                                         \
            for (j = 0; j < 256; j += STEP8) {                                                     \
                volatile TA va = (TA)i;                                                            \
                volatile TB vb = (TB)j;                                                            \
                TA a = va, c;                                                                      \
                TB b = vb;                                                                         \
                TA *p = &slots[j & 3];                                                             \
                u16 bits = 0;                                                                      \
                u32 r;                                                                             \
                FOLD(h, 0, (u32)((a > b) | (a >= b) << 1 | (a < b) << 2 | (a <= b) << 3 |          \
                                         (a == b) << 4 | (a != b) << 5 | (!a) << 6 |               \
                                         (a && b) << 7 | (a || b) << 8 | (!b && a) << 9 |          \
                                         (!(a < b) || !b) << 10));                                 \
                if (a > b)                                                                         \
                    bits |= 1;                                                                     \
                if (a <= b)                                                                        \
                    bits |= 2;                                                                     \
                if (a == b || a < 0)                                                               \
                    bits |= 4;                                                                     \
                if (a != b && b >= 0)                                                              \
                    bits |= 8;                                                                     \
                if (!(a >= b))                                                                     \
                    bits |= 16;                                                                    \
                FOLD(h, 0, bits);                                                                  \
                NAME##_global = a;                                                                 \
                r = (u8)(NAME##_global += b);                                                      \
                r = r << 8 | (u8)(NAME##_global -= b);                                             \
                r = r << 8 | (u8)(NAME##_global *= b);                                             \
                FOLD(h, 1, r << 8 | (u8)NAME##_global);                                            \
                NAME##_global = a;                                                                 \
                NAME##_global &= b;                                                                \
                c = a;                                                                             \
                c |= b;                                                                            \
                *p = a;                                                                            \
                *p ^= b;                                                                           \
                FOLD(h, 2, (u32)(u8)NAME##_global << 16 | (u16)(u8)c << 8 | (u8)*p);               \
                c = a;                                                                             \
                c &= b;                                                                            \
                *p = a;                                                                            \
                *p |= b;                                                                           \
                NAME##_global = a;                                                                 \
                NAME##_global ^= b;                                                                \
                FOLD(h, 2, (u32)(u8)NAME##_global << 16 | (u16)(u8)c << 8 | (u8)*p);               \
                if (b != 0) {                                                                      \
                    NAME##_global = a;                                                             \
                    NAME##_global /= b;                                                            \
                    c = a;                                                                         \
                    c %= b;                                                                        \
                    *p = a;                                                                        \
                    *p /= b;                                                                       \
                    FOLD(h, 3, (u32)(u8)NAME##_global << 16 | (u16)(u8)c << 8 | (u8)*p);           \
                }                                                                                  \
                NAME##_global = a;                                                                 \
                NAME##_global <<= (b & 7);                                                         \
                c = a;                                                                             \
                c >>= (b & 7);                                                                     \
                *p = a;                                                                            \
                *p >>= (b & 15);                                                                   \
                FOLD(h, 4, (u32)(u8)NAME##_global << 16 | (u16)(u8)c << 8 | (u8)*p);               \
                NAME##_global = a;                                                                 \
                NAME##_global >>= (b & 15);                                                        \
                c = a;                                                                             \
                c <<= (b & 15);                                                                    \
                *p = a;                                                                            \
                *p <<= (b & 3);                                                                    \
                FOLD(h, 4, (u32)(u8)NAME##_global << 16 | (u16)(u8)c << 8 | (u8)*p);               \
                c = a;                                                                             \
                c += b;                                                                            \
                c -= (TA)(b << 1);                                                                 \
                c *= 3;                                                                            \
                *p = b;                                                                            \
                *p -= a;                                                                           \
                FOLD(h, 4, (u32)(u8)c << 8 | (u8)*p);                                              \
                NAME##_global = a;                                                                 \
                *p = (TA)b;                                                                        \
                r = (u8)NAME##_global++;                                                           \
                r = r << 8 | (u8)++NAME##_global;                                                  \
                r = r << 8 | (u8)(*p)--;                                                           \
                FOLD(h, 5, r << 8 | (u8)--*p);                                                     \
                r = (u8)NAME##_global--;                                                           \
                r = r << 8 | (u8)--NAME##_global;                                                  \
                r = r << 8 | (u8)(*p)++;                                                           \
                FOLD(h, 5, r << 8 | (u8)++*p);                                                     \
                c = a;                                                                             \
                c++;                                                                               \
                ++c;                                                                               \
                c--;                                                                               \
                FOLD(h, 5, (u32)(u8)c << 16 | (u16)(u8)NAME##_global << 8 | (u8)*p);               \
                FOLD(h, 6, (u32)(i32)a ^ (u32)(u16)(i16)b << 3);                                   \
                FOLD(h, 6, (u32)(u16)(a * b) << 16 | (u16)((i16)a * 300 - b));                     \
                FOLD(h, 6, (u32)((i32)b - (i32)a * 65536L) ^ (u32)((i32)b << 12));                 \
                FOLD(h, 7, (u32)(u16)(a > b ? a : b) << 16 | (u16)(a < b ? (i16)a : (i16)b));      \
                FOLD(h, 7, (u32)(u16)(TA)(a * 3 - b) << 16 | (u16)(a ? b : a));                    \
                FOLD(h, 7, (u32)(u8)(TA)(a + b) << 24 | (u32)(u8)(TB)(a - b) << 16 |               \
                                       ((u32)(u16)(i8)(a ^ b) << 8 ^ (u8)(a | b)));                \
                FOLD(h, 8, (u32)(u16)((u16)a + (u16)b) << 16 | (u16)((i16)a - (i16)b));            \
                FOLD(h, 8, (u32)((u32)a << 8 | (u32)b) ^ (u32)((i32)a >> 1));                      \
            }                                                                                      \
        }                                                                                          \
        putsums(#NAME, h, GROUPS);                                                                 \
    }

COMPOUND8(exhaustive, TA, TB)

int main(void)
{
    exhaustive();
    return 0;
}
