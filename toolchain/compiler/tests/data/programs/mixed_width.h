/* The body of the mixed-width programs: every operator, compound assignment and narrowing of
   a left operand of type TA with a right operand of type TB over a table of edge and
   pseudo-random values, one line of sums per pair of types. At least one of the two types is
   32 bits wide or more, so the usual arithmetic conversions pick the same type on the target
   and on the host; results of narrow left operands go through TA before they are folded. */
#include "conformance.h"

#define MIXED_GROUPS 8
#define MIXED_N ((int)(sizeof mixedValues / sizeof mixedValues[0]))
/* A 32-bit result is folded by its own bits only: a signed one that overflowed need not be the
   wrapped value once widened. */
#define FOLD64(k, v)                                                                               \
    (sizeof(v) > 4 ? (FOLD(h, k, (u32)(u64)(v)), FOLD(h, k, (u32)((u64)(v) >> 32)))                \
                   : FOLD(h, k, (u32)(v)))

/* Edge values of every width, then pseudo-random ones; each type takes its low bits. */
static const u64 mixedValues[] = {
    0x0000000000000000ULL, 0x0000000000000001ULL, 0xffffffffffffffffULL, 0x0000000000000080ULL,
    0x00000000000000ffULL, 0x0000000000008000ULL, 0x000000000000ffffULL, 0x0000000000010000ULL,
    0x000000007fffffffULL, 0x0000000080000000ULL, 0x00000000ffffffffULL, 0x0000000100000000ULL,
    0x8000000000000000ULL, 0x7fffffffffffffffULL,
    0x0000000056780001ULL, 0x0000000012340000ULL, 0xfedcba9876543210ULL, 0x9e1883f7be1a7fe6ULL
};

/* The shift counts stay below the width of the promoted left operand on the target. */
#define SHIFT_MASK(T) (sizeof(T) >= 8 ? 63 : sizeof(T) >= 4 ? 31 : 15)

#define MIXED(NAME, TA, TB)                                                                        \
    static TA NAME##_global;                                                                       \
    static void NAME(void)                                                                         \
    {                                                                                              \
        u32 h[2 * MIXED_GROUPS];                                                                   \
        int i, j, k;                                                                               \
        for (k = 0; k < 2 * MIXED_GROUPS; k++)                                                     \
            h[k] = 0;                                                                              \
        for (i = 0; i < MIXED_N; i++) {                                                            \
            for (j = 0; j < MIXED_N; j++) {                                                        \
                volatile TA va = (TA)mixedValues[i];                                               \
                volatile TB vb = (TB)mixedValues[(j + 5 * i) % MIXED_N];                           \
                TA a = va, c, *p = &NAME##_global;                                                 \
                TB b = vb;                                                                         \
                i32 n;                                                                             \
                u32 m;                                                                             \
                int s = (int)(b & SHIFT_MASK(TA));                                                 \
                u16 bits = 0;                                                                      \
                FOLD64(0, a + b);                                                                  \
                FOLD64(0, a - b);                                                                  \
                FOLD64(0, a * b);                                                                  \
                FOLD64(1, a & b);                                                                  \
                FOLD64(1, a | b);                                                                  \
                FOLD64(1, a ^ b);                                                                  \
                if (b != 0 && !(b == (TB)-1 && a < 0)) {                                           \
                    FOLD64(2, a / b);                                                              \
                    FOLD64(2, a % b);                                                              \
                    c = a;                                                                         \
                    c /= b;                                                                        \
                    FOLD64(2, c);                                                                  \
                    *p = a;                                                                        \
                    *p %= b;                                                                       \
                    FOLD64(2, *p);                                                                 \
                }                                                                                  \
                if (a != 0 && !(a == (TA)-1 && b < 0))                                             \
                    FOLD64(2, b / a);                                                              \
                FOLD(h, 3, (a < b) | (a <= b) << 1 | (a > b) << 2 | (a >= b) << 3 |                \
                               (a == b) << 4 | (a != b) << 5 | (b < a) << 6 | (b >= a) << 7);      \
                if (a < b)                                                                         \
                    bits |= 1;                                                                     \
                if (a >= b)                                                                        \
                    bits |= 2;                                                                     \
                if (b == a)                                                                        \
                    bits |= 4;                                                                     \
                FOLD(h, 3, bits);                                                                  \
                c = a;                                                                             \
                c += b;                                                                            \
                FOLD64(4, c);                                                                      \
                c = a;                                                                             \
                c -= b;                                                                            \
                FOLD64(4, c);                                                                      \
                c = a;                                                                             \
                c *= b;                                                                            \
                FOLD64(4, c);                                                                      \
                c = a;                                                                             \
                c |= b;                                                                            \
                FOLD64(4, c);                                                                      \
                c = a;                                                                             \
                c &= b;                                                                            \
                FOLD64(4, c);                                                                      \
                c = a;                                                                             \
                c ^= b;                                                                            \
                FOLD64(4, c);                                                                      \
                c = a;                                                                             \
                c = c | b;                                                                         \
                FOLD64(5, c);                                                                      \
                c = a;                                                                             \
                c = c ^ b;                                                                         \
                FOLD64(5, c);                                                                      \
                NAME##_global = a;                                                                 \
                NAME##_global |= b;                                                                \
                FOLD64(5, NAME##_global);                                                          \
                NAME##_global ^= b;                                                                \
                FOLD64(5, NAME##_global);                                                          \
                *p = a;                                                                            \
                *p |= b;                                                                           \
                *p -= b;                                                                           \
                *p *= b;                                                                           \
                FOLD64(5, *p);                                                                     \
                FOLD64(6, (TA)(a << s));                                                           \
                FOLD64(6, a >> s);                                                                 \
                c = a;                                                                             \
                c <<= s;                                                                           \
                FOLD64(6, c);                                                                      \
                c = a;                                                                             \
                c >>= s;                                                                           \
                FOLD64(6, c);                                                                      \
                *p = a;                                                                            \
                *p >>= (b & 7);                                                                    \
                FOLD64(6, *p);                                                                     \
                FOLD(h, 7, (i32)(a + b));                                                          \
                FOLD(h, 7, (u32)(a - b));                                                          \
                FOLD(h, 7, (i32)(a * b));                                                          \
                FOLD(h, 7, (u32)(a | b));                                                          \
                FOLD(h, 7, (u16)(a | b));                                                          \
                FOLD(h, 7, (i32)(a | b));                                                          \
                FOLD(h, 7, (i16)(a | b));                                                          \
                FOLD(h, 7, (i32)(a & b));                                                          \
                FOLD(h, 7, (i8)(a + b));                                                           \
                n = (i32)a;                                                                        \
                n |= b;                                                                            \
                FOLD(h, 7, n);                                                                     \
                n = (i32)a;                                                                        \
                n = n | b;                                                                         \
                FOLD(h, 7, n);                                                                     \
                n ^= b;                                                                            \
                n += b;                                                                            \
                FOLD(h, 7, n);                                                                     \
                m = (u32)a;                                                                        \
                m |= b;                                                                            \
                FOLD(h, 7, m);                                                                     \
                m = (u32)a;                                                                        \
                m = m | b;                                                                         \
                m *= b;                                                                            \
                FOLD(h, 7, m);                                                                     \
                m ^= b;                                                                            \
                m -= b;                                                                            \
                FOLD(h, 7, m);                                                                     \
            }                                                                                      \
        }                                                                                          \
        putsums(#NAME, h, MIXED_GROUPS);                                                           \
    }
