/* Integer products of every shape the code generator knows: words by words, words by each kind
   of constant (powers of two, a few set bits, many), widened words into 32 bits (signed,
   unsigned and beside constants of either kind), 32- and 64-bit products, compound
   assignments to locals, globals and through pointers, products as addresses, conditions and
   arguments, and products while many values are live. */
#include "conformance.h"

static const u16 samples[] = {0, 1, 2, 3, 5, 7, 0x00FF, 0x0100, 0x1234, 0x7FFF, 0x8000, 0x8001, 0xABCD, 0xFFFE, 0xFFFF};
#define NSAMPLES (int)(sizeof samples / sizeof samples[0])

#define BY(k)                                                                                      \
    static u16 ubyk_##k(u16 x) { return (u16)(x * (u16)k##u); }                                    \
    static i16 sbyk_##k(i16 x) { return (i16)(x * (i16)k); }
BY(2) BY(3) BY(5) BY(6) BY(7) BY(10) BY(24) BY(25) BY(50) BY(100) BY(128) BY(250) BY(255) BY(256)
BY(512) BY(1000) BY(4096) BY(25173)

static u16 (*const ubyk[])(u16) = {ubyk_2, ubyk_3, ubyk_5, ubyk_6, ubyk_7, ubyk_10, ubyk_24, ubyk_25, ubyk_50,
                                   ubyk_100, ubyk_128, ubyk_250, ubyk_255, ubyk_256, ubyk_512, ubyk_1000,
                                   ubyk_4096, ubyk_25173};
static i16 (*const sbyk[])(i16) = {sbyk_2, sbyk_3, sbyk_5, sbyk_6, sbyk_7, sbyk_10, sbyk_24, sbyk_25, sbyk_50,
                                   sbyk_100, sbyk_128, sbyk_250, sbyk_255, sbyk_256, sbyk_512, sbyk_1000,
                                   sbyk_4096, sbyk_25173};

static u16 umul(u16 a, u16 b) { return (u16)(a * b); }
static i16 smul(i16 a, i16 b) { return (i16)(a * b); }
static u32 uwide(u16 a, u16 b) { return (u32)a * b; }
static i32 swide(i16 a, i16 b) { return (i32)a * b; }
static i32 swide_by_const(i16 a) { return (i32)a * -300L; }
static u32 uwide_by_const(u16 a) { return (u32)a * 40000UL; }
/* Beside a signed word a constant that is no signed word, and beside an unsigned word one
   that is no unsigned word: both are full 32-bit products. */
static u32 signed_word_by_big(i16 a) { return a * 40000UL; }
static i32 unsigned_word_by_negative(u16 a) { return (i32)a * -3L; }
static u32 long_mul(u32 a, u32 b) { return a * b; }
static u64 llong_mul(u64 a, u64 b) { return a * b; }

/* Operands that come from the stack: the sixth and seventh parameters. */
static i16 stacked(i16 a, i16 b, i16 c, i16 d, i16 e, i16 f)
{
    return (i16)(e * f + a * d - b * c);
}

/* Operands in the frame, read while the status word is pushed. */
static i16 framed(i16 x, i16 y)
{
    volatile i16 a[2];
    a[0] = x;
    a[1] = y;
    return (i16)(a[0] * a[1]);
}

static i32 framed_wide(i16 x, i16 y)
{
    volatile i16 a[2];
    a[0] = x;
    a[1] = y;
    return (i32)a[0] * a[1];
}

static i16 global_word = 7;
static i32 global_long = 11;
static i16 table[5][7];

static i16 live_values(i16 a, i16 b)
{
    i16 p = a + 1, q = b - 1, r = a ^ b, s = a | 3, t = b & 0x77, u = a - b;
    i16 v = p * q + r * s - t * u;
    return (i16)(v + p * r + q * s + t * (u + v) + p + q + r + s + t + u);
}

static int count_when_product(i16 a, i16 b)
{
    return (i16)(a * b) ? 1 : 0;
}

static i16 add3(i16 a, i16 b, i16 c) { return (i16)(a + b + c); }

int main(void)
{
    u32 h = 0;
    int i, j, k;
    for (i = 0; i < NSAMPLES; i++)
        for (j = 0; j < NSAMPLES; j++) {
            const u16 a = samples[i], b = samples[j];
            h = mixIn(h, umul(a, b));
            h = mixIn(h, (u16)smul((i16)a, (i16)b));
            h = mixIn(h, uwide(a, b));
            h = mixIn(h, (u32)swide((i16)a, (i16)b));
            h = mixIn(h, long_mul((u32)a << 9 | b, (u32)b * 3 + a));
            h = mix64(h, llong_mul((u64)a << 33 | b, (u64)b << 17 | a));
            h = mixIn(h, (u16)stacked((i16)a, (i16)b, (i16)(a + 1), (i16)(b - 2), (i16)(a ^ b), (i16)(a + b)));
            h = mixIn(h, (u16)live_values((i16)a, (i16)b));
            h = mixIn(h, (u32)count_when_product((i16)a, (i16)b));
            h = mixIn(h, (u16)add3((i16)(a * 3), (i16)(a * b), (i16)(b * 5)));
            h = mixIn(h, (u16)framed((i16)a, (i16)b));
            h = mixIn(h, (u32)framed_wide((i16)a, (i16)b));
        }
    putstr("words ");
    puthex(h, 8);
    putchar('\n');

    h = 0;
    for (i = 0; i < NSAMPLES; i++) {
        const u16 a = samples[i];
        for (k = 0; k < (int)(sizeof ubyk / sizeof ubyk[0]); k++) {
            h = mixIn(h, ubyk[k](a));
            h = mixIn(h, (u16)sbyk[k]((i16)a));
        }
        h = mixIn(h, (u32)swide_by_const((i16)a));
        h = mixIn(h, uwide_by_const(a));
        h = mixIn(h, signed_word_by_big((i16)a));
        h = mixIn(h, (u32)unsigned_word_by_negative(a));
    }
    putstr("constants ");
    puthex(h, 8);
    putchar('\n');

    /* Compound assignments and products as addresses. */
    h = 0;
    for (i = 0; i < 5; i++)
        for (j = 0; j < 7; j++)
            table[i][j] = (i16)(i * 7 + j);
    for (i = 0; i < NSAMPLES; i++) {
        i16 local = (i16)samples[i], *p = &table[i % 5][i % 7];
        local *= (i16)(i + 3);
        global_word *= (i16)samples[i] | 1;
        global_long *= (i32)(i16)samples[i];
        *p *= local;
        p[1] *= 6;
        h = mixIn(h, (u16)local);
        h = mixIn(h, (u16)global_word);
        h = mixIn(h, (u32)global_long);
        h = mixIn(h, (u16)table[(i * 3) % 5][(i * 5) % 7]);
        global_long |= 1;
    }
    for (i = 0; i < 5; i++)
        for (j = 0; j < 7; j++)
            h = mixIn(h, (u16)table[i][j]);
    putstr("updates ");
    puthex(h, 8);
    putchar('\n');
    return 0;
}
