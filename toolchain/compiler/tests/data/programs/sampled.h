/* The body of the sampled operator programs: every operator, compound assignment, increment,
   conversion and constant operand of one integer type T (BITS wide, unsigned twin UT) over all
   pairs of the program's table V (all 256 values for 8 bits), one line of sums per left operand. */
#include "conformance.h"

#define N ((int)(sizeof V / sizeof V[0]))

/* Which parts a program holds (64-bit code is too large for all of them in one program):
   1 the variable operands and constant shifts, 2 and 4 the two halves of the constants. */
#ifndef PARTS
#define PARTS 7
#endif
#define GROUPS 10

/* The 8-bit programs take every value as operand, so they follow the exhaustive loops' stride. */
#if BITS == 8
#define STRIDE STEP8
#else
#define STRIDE 1
#endif

#if BITS == 64
#define FOLDT(k, v) (FOLD(h, k, (u32)(UT)(v)), FOLD(h, k, (u32)((UT)(v) >> 32)))
#else
#define FOLDT(k, v) FOLD(h, k, (UT)(v))
#endif

#define TYPE_MIN ((T)((UT)1 << (BITS - 1)))
#define IS_SIGNED ((T)-1 < 0)

static T global;

/* Operations with a constant right (and left) operand, so the code generator's constant
   shapes are exercised: additive, bitwise, comparisons, multiply and divide. */
#define CONSTANT_OPS(K)                                                                            \
    FOLDT(8, a + (T)(K));                                                                          \
    FOLDT(8, a - (T)(K));                                                                          \
    FOLDT(8, (T)(K) - a);                                                                          \
    FOLDT(8, a * (T)(K));                                                                          \
    FOLDT(8, a & (T)(K));                                                                          \
    FOLDT(8, a | (T)(K));                                                                          \
    FOLDT(8, a ^ (T)(K));                                                                          \
    FOLDT(8, a & ~(T)(K));                                                                         \
    FOLD(h, 9, (a < (T)(K)) | (a <= (T)(K)) << 1 | (a > (T)(K)) << 2 | (a >= (T)(K)) << 3 |        \
                   (a == (T)(K)) << 4 | (a != (T)(K)) << 5 | ((T)(K) < a) << 6 |                   \
                   ((a & (T)(K)) != 0) << 7);                                                      \
    bits = 0;                                                                                      \
    if (a < (T)(K))                                                                                \
        bits |= 1;                                                                                 \
    if (a > (T)(K))                                                                                \
        bits |= 2;                                                                                 \
    if (a <= (T)(K))                                                                               \
        bits |= 4;                                                                                 \
    if (a >= (T)(K))                                                                               \
        bits |= 8;                                                                                 \
    if (a == (T)(K))                                                                               \
        bits |= 16;                                                                                \
    if ((T)(K) != a)                                                                               \
        bits |= 32;                                                                                \
    FOLD(h, 9, bits);                                                                              \
    global = a;                                                                                    \
    global += (T)(K);                                                                              \
    FOLDT(8, global);                                                                              \
    global ^= (T)(K);                                                                              \
    global &= (T)(K);                                                                              \
    global |= (T)(K);                                                                              \
    FOLDT(8, global);                                                                              \
    global = a;                                                                                    \
    global -= (T)(K);                                                                              \
    global *= (T)(K);                                                                              \
    FOLDT(8, global)

#define DIVIDING_OPS(K)                                                                            \
    CONSTANT_OPS(K);                                                                               \
    if (!IS_SIGNED || (T)(K) != (T)-1 || a != TYPE_MIN) {                                          \
        FOLDT(8, a / (T)(K));                                                                      \
        FOLDT(8, a % (T)(K));                                                                      \
        global = a;                                                                                \
        global /= (T)(K);                                                                          \
        FOLDT(8, global);                                                                          \
        global = a;                                                                                \
        global %= (T)(K);                                                                          \
        FOLDT(8, global);                                                                          \
    }                                                                                              \
    if (a != 0 && (!IS_SIGNED || a != (T)-1 || (T)(K) != TYPE_MIN)) {                              \
        FOLDT(8, (T)(K) / a);                                                                      \
        FOLDT(8, (T)(K) % a);                                                                      \
    }

#define SHIFT_BY(S) FOLDT(7, (T)(a << (S)) ^ (T)(a >> (S)))

static void sampled(const char *label)
{
    int i, j;
    for (i = 0; i < N; i += STRIDE) {
        u32 h[2 * GROUPS];
        int k;
        volatile T va = V[i];
        T a = va;
        u16 bits;
        for (k = 0; k < 2 * GROUPS; k++)
            h[k] = 0;
        for (j = 0; j < N && (PARTS & 1); j += STRIDE) {
            volatile T vb = V[j];
            T b = vb, c, *p = &global;
            int s = (int)((UT)b & (BITS - 1));
            FOLDT(0, a + b);
            FOLDT(0, a - b);
            FOLDT(0, a * b);
            FOLDT(0, -a);
            FOLDT(1, a & b);
            FOLDT(1, a | b);
            FOLDT(1, a ^ b);
            FOLDT(1, a & ~b);
            FOLDT(1, ~a);
            if (b != 0 && (!IS_SIGNED || a != TYPE_MIN || b != (T)-1)) {
                FOLDT(2, a / b);
                FOLDT(2, a % b);
                c = a;
                c /= b;
                FOLDT(2, c);
                *p = a;
                *p %= b;
                FOLDT(2, global);
            }
            FOLDT(3, (T)(a << s));
            FOLDT(3, a >> s);
            c = a;
            c <<= s & 7;
            FOLDT(3, c);
            *p = a;
            *p >>= s;
            FOLDT(3, global);
            FOLD(h, 4, (a < b) | (a <= b) << 1 | (a > b) << 2 | (a >= b) << 3 | (a == b) << 4 |
                           (a != b) << 5 | (!a) << 6 | (a && b) << 7 | (a || b) << 8 |
                           (!a || (b && a < b)) << 9);
            bits = 0;
            if (a < b)
                bits |= 1;
            if (a > b || !b)
                bits |= 2;
            if (a <= b && a != 0)
                bits |= 4;
            if (!(a >= b))
                bits |= 8;
            if (a == b)
                bits |= 16;
            FOLD(h, 4, bits);
            global = a;
            global += b;
            FOLDT(5, global);
            global -= b;
            global -= b;
            FOLDT(5, global);
            global *= b;
            FOLDT(5, global);
            global = a;
            global &= b;
            global |= ~b;
            global ^= a;
            FOLDT(5, global);
            global = a;
            global <<= s;
            FOLDT(5, global);
            global = a;
            FOLDT(6, global++);
            FOLDT(6, ++global);
            FOLDT(6, global--);
            FOLDT(6, --global);
            c = b;
            c++;
            --c;
            --c;
            FOLDT(6, c);
            FOLD(h, 6, (i8)a ^ (u32)(u8)b << 8);
            FOLDT(6, (T)(i16)a ^ (T)(u16)b);
            FOLDT(6, (i32)a ^ (u32)b);
            FOLDT(6, (i64)a ^ (u64)b);
            FOLDT(6, (T)(a + (i8)b));
            FOLDT(6, (T)(a * (u8)b));
            FOLDT(6, (T)(a - (i16)b));
#if BITS >= 32
            FOLD(h, 6, (a < (i16)b) | (a > (u16)b) << 1 | ((i8)b < a) << 2);
            FOLDT(6, (T)(a + (u16)b));
            FOLDT(6, (T)(a * (i16)b));
#endif
        }
#if PARTS & 1
        SHIFT_BY(0); SHIFT_BY(1); SHIFT_BY(2); SHIFT_BY(3); SHIFT_BY(4); SHIFT_BY(5); SHIFT_BY(6);
        SHIFT_BY(7); SHIFT_BY(8); SHIFT_BY(9); SHIFT_BY(10); SHIFT_BY(11); SHIFT_BY(12);
        SHIFT_BY(13); SHIFT_BY(14); SHIFT_BY(15);
#if BITS >= 32
        SHIFT_BY(16); SHIFT_BY(17); SHIFT_BY(18); SHIFT_BY(20); SHIFT_BY(23); SHIFT_BY(24);
        SHIFT_BY(25); SHIFT_BY(28); SHIFT_BY(30); SHIFT_BY(31);
#endif
#if BITS >= 64
        SHIFT_BY(32); SHIFT_BY(33); SHIFT_BY(40); SHIFT_BY(47); SHIFT_BY(48); SHIFT_BY(55);
        SHIFT_BY(56); SHIFT_BY(62); SHIFT_BY(63);
#endif
#endif
#if PARTS & 2
        CONSTANT_OPS(0);
        DIVIDING_OPS(1);
        DIVIDING_OPS(2);
        DIVIDING_OPS(3);
        DIVIDING_OPS(7);
        DIVIDING_OPS(8);
        DIVIDING_OPS(10);
        DIVIDING_OPS(0xff);
#if BITS > 8
        DIVIDING_OPS(0x100);
#endif
        DIVIDING_OPS(-1);
        DIVIDING_OPS(-2);
#endif
#if PARTS & 4
        DIVIDING_OPS(TYPE_MIN);
        DIVIDING_OPS((UT)TYPE_MIN - 1);
#if BITS >= 32
        DIVIDING_OPS(0x10000L);
        DIVIDING_OPS(0xffffL);
        DIVIDING_OPS(0xffff0000L);
        DIVIDING_OPS(0x12340000L);
        DIVIDING_OPS(0x00010001L);
#endif
#if BITS >= 64
        DIVIDING_OPS(0x100000000LL);
        DIVIDING_OPS(0xffffffffLL);
        DIVIDING_OPS(0x0000ffff00000000LL);
#endif
#endif
        putstr(label);
        putchar(' ');
        puthex((u32)((u64)(UT)a >> 16 >> 16), 8);
        puthex((u32)(UT)a, 8);
        putsums("", h, GROUPS);
    }
}

int main(void)
{
    sampled(NAME);
    return 0;
}
