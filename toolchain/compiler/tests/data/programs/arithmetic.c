/* Every integer operator on every integer width, over edge values, printed in hex. */
#include "portable.h"

#define N 8
static const i8 v8[N] = {0, 1, -1, 2, 127, -128, 0x35, -100};
static const u8 w8[N] = {0, 1, 255, 2, 127, 128, 0x35, 200};
static const i16 v16[N] = {0, 1, -1, 2, 0x7fff, -0x7fff - 1, 0x1234, -300};
static const u16 w16[N] = {0, 1, 0xffff, 2, 0x7fff, 0x8000, 0x1234, 40000u};
static const i32 v32[N] = {0, 1, -1, 2, 0x7fffffffL, -0x7fffffffL - 1, 0x12345678L, -100000L};
static const u32 w32[N] = {0, 1, 0xffffffffUL, 2, 0x7fffffffUL, 0x80000000UL, 0x12345678UL, 3000000000UL};

#define TEST_TYPE(NAME, T, V, W, BITS, MINIMUM)                                                    \
    static void NAME(void)                                                                         \
    {                                                                                              \
        int i, j;                                                                                  \
        putstr(#NAME "\n");                                                                        \
        for (i = 0; i < N; i++) {                                                                  \
            for (j = 0; j < N; j++) {                                                              \
                volatile T va = V[i], vb = V[j];                                                   \
                T a = va, b = vb, c;                                                               \
                int s = (j * 3 + i) & (BITS - 1);                                                  \
                puthex((u32)(T)(a + b), W);                                                        \
                putchar(' ');                                                                      \
                puthex((u32)(T)(a - b), W);                                                        \
                putchar(' ');                                                                      \
                puthex((u32)(T)(a & b), W);                                                        \
                putchar(' ');                                                                      \
                puthex((u32)(T)(a | b), W);                                                        \
                putchar(' ');                                                                      \
                puthex((u32)(T)(a ^ b), W);                                                        \
                putchar(' ');                                                                      \
                puthex((u32)(T)(-a), W);                                                           \
                putchar(' ');                                                                      \
                puthex((u32)(T)(~a), W);                                                           \
                putchar(' ');                                                                      \
                puthex((u32)(T)(a * b), W);                                                        \
                putchar(' ');                                                                      \
                if (b != 0 && !(a == MINIMUM && b == (T)-1)) {                                     \
                    puthex((u32)(T)(a / b), W);                                                    \
                    putchar(' ');                                                                  \
                    puthex((u32)(T)(a % b), W);                                                    \
                    putchar(' ');                                                                  \
                }                                                                                  \
                puthex((u32)(T)(a << s), W);                                                       \
                putchar(' ');                                                                      \
                puthex((u32)(T)(a >> s), W);                                                       \
                putchar(' ');                                                                      \
                puthex((u32)(T)(a & ~b), W);                                                       \
                putchar(' ');                                                                      \
                puthex((u32)(T)(a + (b << 1)), W);                                                 \
                putchar(' ');                                                                      \
                puthex((u32)((a < b) | (a <= b) << 1 | (a > b) << 2 | (a >= b) << 3 |              \
                             (a == b) << 4 | (a != b) << 5 | (!a) << 6 | (a && b) << 7 |            \
                             (a || b) << 8), 3);                                                   \
                putchar(' ');                                                                      \
                c = a;                                                                             \
                c += b;                                                                            \
                c ^= a;                                                                            \
                c -= 3;                                                                            \
                c |= b;                                                                            \
                c &= ~a;                                                                           \
                c <<= 1;                                                                           \
                c >>= 1;                                                                           \
                puthex((u32)c, W);                                                                 \
                putchar(' ');                                                                      \
                c = a;                                                                             \
                puthex((u32)(T)c++, W);                                                            \
                puthex((u32)(T)c--, W);                                                            \
                puthex((u32)(T)++c, W);                                                            \
                puthex((u32)(T)--c, W);                                                            \
                putchar(a > b ? 'g' : 'n');                                                        \
                putchar(a < 0 ? 'm' : 'p');                                                        \
                putchar(a >= 5 ? 'f' : 'l');                                                       \
                putchar('\n');                                                                     \
            }                                                                                      \
        }                                                                                          \
    }

TEST_TYPE(signed8, i8, v8, 2, 8, -128)
TEST_TYPE(unsigned8, u8, w8, 2, 8, 0)
TEST_TYPE(signed16, i16, v16, 4, 16, (-0x7fff - 1))
TEST_TYPE(unsigned16, u16, w16, 4, 16, 0)
TEST_TYPE(signed32, i32, v32, 8, 32, (-0x7fffffffL - 1))
TEST_TYPE(unsigned32, u32, w32, 8, 32, 0)

/* Constant products that overflow the type, as written and as the folding of
   (c - x) * k into c * k - x * k makes them: they wrap as the run-time arithmetic does. */
static void wrapped_constants(i16 p, i32 q)
{
    putstr("wrapped\n");
    putdec((i16)((32 - p) * 1500));
    putchar(' ');
    putdec((i16)((p + 30000) * 3));
    putchar(' ');
    putdec((i16)(30000 * 3));
    putchar(' ');
    putdec((i32)((2000000000L - q) * 3L));
    putchar(' ');
    putdec((i32)(2000000000L * 3L));
    putchar('\n');
}

int main(void)
{
    wrapped_constants(5, 7);
    signed8();
    unsigned8();
    signed16();
    unsigned16();
    signed32();
    unsigned32();
    return 0;
}
