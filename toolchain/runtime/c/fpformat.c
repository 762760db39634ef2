/* The floating conversions of sprintf and its siblings (%f %F %e %E %g %G), printed from the bits
   of the argument with exact big-number arithmetic, so every digit and every rounding is right. */

/* The value v = M * 2^E is printed from the digits of v / 10^D (D its decimal exponent), which
   are produced one at a time as the quotient of two big integers: r / s in general, or r / 2^k
   when the denominator is a power of two (v below 1). A first pass finds how the last kept digit
   rounds (to nearest, ties to even, on the exact value); a second pass produces the digits again
   and prints them, so no digit buffer is needed and a long precision costs no stack. The big
   integers are sized for the largest intermediate value of the double format in use: about 200
   bytes for 8-byte doubles, 44 for 4-byte ones. */

#if defined(__RT_DOUBLE_BITS) && __RT_DOUBLE_BITS == 32
#define FP_WORDS 2
#define FP_MANTISSA 23
#define FP_BIAS 127
#define FP_LIMBS 10
#else
#define FP_WORDS 4
#define FP_MANTISSA 52
#define FP_BIAS 1023
#define FP_LIMBS 50
#endif

/* A precision beyond this prints as this: the count of a longer text does not fit in an int. */
#define FP_PRECISION_CAP 30000

/* The flags of the conversion as the integer engine keeps them. */
#define FP_LEFT 1
#define FP_ZERO 2
#define FP_PLUS 4
#define FP_SPACE 8
#define FP_ALT 16

typedef unsigned short fp_u16;
typedef unsigned long fp_u32;

/* What the formatting engine hands over, and gets back: the output cursor, the room left in the
   buffer and the count so far; then the argument's words and the conversion. The assembly
   caller lays it out word by word in this order. */
struct __fp_request {
    char *out;
    fp_u16 room;
    fp_u16 count;
    const fp_u16 *value;
    fp_u16 flags;
    int width;
    int precision;
    int conversion;
};

/* A non-negative big integer: n words in use, least significant first, the top one non-zero. */
struct __fp_big {
    int n;
    fp_u16 w[FP_LIMBS];
};

/* The digit generator: the digits of r / s, or of r / 2^k in shift mode. */
struct __fp_digits {
    struct __fp_big r;
    struct __fp_big s;
    int k;
    int shift;
};

static void __fp_normalise(struct __fp_big *a)
{
    while (a->n && !a->w[a->n - 1])
        a->n--;
}

/* a *= 5, or a *= 10. */
static void __fp_times(struct __fp_big *a, int ten)
{
    fp_u16 carry = 0;
    int i;
    for (i = 0; i < a->n; i++) {
        fp_u32 t = ((fp_u32)a->w[i] << 2) + a->w[i];
        if (ten)
            t <<= 1;
        t += carry;
        a->w[i] = (fp_u16)t;
        carry = (fp_u16)(t >> 16);
    }
    if (carry)
        a->w[a->n++] = carry;
}

/* a <<= bits. */
static void __fp_shift(struct __fp_big *a, int bits)
{
    int words = bits >> 4;
    int b = bits & 15;
    int i;
    fp_u16 top;
    if (!a->n || bits <= 0)
        return;
    if (b) {
        top = (fp_u16)(a->w[a->n - 1] >> (16 - b));
        for (i = a->n - 1; i > 0; i--)
            a->w[i + words] = (fp_u16)((fp_u16)(a->w[i] << b) | (a->w[i - 1] >> (16 - b)));
        a->w[words] = (fp_u16)(a->w[0] << b);
        a->n += words;
        if (top)
            a->w[a->n++] = top;
    } else {
        for (i = a->n - 1; i >= 0; i--)
            a->w[i + words] = a->w[i];
        a->n += words;
    }
    for (i = 0; i < words; i++)
        a->w[i] = 0;
}

static int __fp_compare(const struct __fp_big *a, const struct __fp_big *b)
{
    int i;
    if (a->n != b->n)
        return a->n < b->n ? -1 : 1;
    for (i = a->n - 1; i >= 0; i--)
        if (a->w[i] != b->w[i])
            return a->w[i] < b->w[i] ? -1 : 1;
    return 0;
}

/* a -= b, where a >= b. */
static void __fp_subtract(struct __fp_big *a, const struct __fp_big *b)
{
    fp_u16 borrow = 0;
    int i;
    for (i = 0; i < a->n; i++) {
        fp_u16 x = a->w[i];
        fp_u16 y = i < b->n ? b->w[i] : 0;
        fp_u16 d = (fp_u16)(x - y - borrow);
        borrow = (fp_u16)(x < y || (x == y && borrow));
        a->w[i] = d;
    }
    __fp_normalise(a);
}

/* The integer part of r / 2^k (for a state whose quotient is below 16). */
static int __fp_top(const struct __fp_digits *g)
{
    int words = g->k >> 4;
    int b = g->k & 15;
    fp_u32 t;
    if (words >= g->r.n)
        return 0;
    t = g->r.w[words];
    if (words + 1 < g->r.n)
        t |= (fp_u32)g->r.w[words + 1] << 16;
    if (words + 2 < g->r.n)
        return 16;
    t >>= b;
    return t > 15 ? 16 : (int)t;
}

/* The next digit of the quotient; the remainder is scaled for the one after it. */
static int __fp_next(struct __fp_digits *g)
{
    int q = 0;
    if (g->shift) {
        int words = g->k >> 4;
        q = __fp_top(g);
        if (words < g->r.n) {
            g->r.w[words] &= (fp_u16)((1u << (g->k & 15)) - 1);
            g->r.n = words + 1;
            __fp_normalise(&g->r);
        }
        if (g->k) {
            __fp_times(&g->r, 0);
            g->k--;
        } else {
            __fp_times(&g->r, 1);
        }
    } else {
        while (__fp_compare(&g->r, &g->s) >= 0) {
            __fp_subtract(&g->r, &g->s);
            q++;
        }
        __fp_times(&g->r, 1);
    }
    return q;
}

/* Sets the generator to v / 10^d for v = mantissa * 2^e (mantissa in m, n words). */
static void __fp_setup(struct __fp_digits *g, const fp_u16 *m, int n, int e, int d)
{
    int i;
    g->r.n = n;
    for (i = 0; i < n; i++)
        g->r.w[i] = m[i];
    __fp_normalise(&g->r);
    g->k = 0;
    if (d >= 0) {
        g->shift = 0;
        g->s.n = 1;
        g->s.w[0] = 1;
        for (i = 0; i < d; i++)
            __fp_times(&g->s, 0);
        if (e >= 0) {
            int common = e < d ? e : d;
            __fp_shift(&g->r, e - common);
            __fp_shift(&g->s, d - common);
        } else {
            __fp_shift(&g->s, d - e);
        }
    } else {
        g->shift = 1;
        for (i = 0; i < -d; i++)
            __fp_times(&g->r, 0);
        if (e - d >= 0)
            __fp_shift(&g->r, e - d);
        else
            g->k = d - e;
    }
}

/* Sets the generator to the value's digits from its first one; answers the decimal exponent. */
static int __fp_start(struct __fp_digits *g, const fp_u16 *m, int n, int e, int d)
{
    __fp_setup(g, m, n, e, d);
    for (;;) {
        if (g->shift) {
            int q = __fp_top(g);
            if (q >= 10) {
                d++;
                __fp_setup(g, m, n, e, d);
                continue;
            }
            if (q)
                return d;
            __fp_times(&g->r, 1);
            d--;
        } else {
            if (__fp_compare(&g->r, &g->s) < 0) {
                __fp_times(&g->r, 1);
                d--;
                continue;
            }
            /* r / (10 s) is the same value's digits for d + 1; else scale r back up to match. */
            __fp_times(&g->s, 1);
            if (__fp_compare(&g->r, &g->s) >= 0) {
                d++;
                continue;
            }
            __fp_times(&g->r, 1);
            return d;
        }
    }
}

static void __fp_put(struct __fp_request *q, int c)
{
    q->count++;
    if (q->room >= 2) {
        *q->out++ = (char)c;
        q->room--;
    }
}

static void __fp_repeat(struct __fp_request *q, int c, int n)
{
    while (n-- > 0)
        __fp_put(q, c);
}

/* The rounded digit stream of the second pass. */
struct __fp_stream {
    struct __fp_digits g;
    int index;
    int kept;    /* digits kept before rounding */
    int last;    /* the digit that a round-up increments; the ones after it become 0 */
    int up;      /* rounded up */
    int mode;    /* 0 all zeros, 1 the digit 1 then zeros (carry out of every digit), 2 digits */
};

static int __fp_digit(struct __fp_stream *t)
{
    int i = t->index++;
    int d;
    if (t->mode == 0)
        return '0';
    if (t->mode == 1)
        return i ? '0' : '1';
    if (i >= t->kept || (t->up && i > t->last) || !t->g.r.n)
        return '0';
    d = __fp_next(&t->g);
    if (t->up && i == t->last)
        d++;
    return '0' + d;
}

void __format_float(struct __fp_request *q)
{
    struct __fp_stream t;
    fp_u16 m[FP_WORDS];
    const fp_u16 *v = q->value;
    int conversion = q->conversion | 0x20;
    int upper = !(q->conversion & 0x20);
    int flags = q->flags;
    int sign;
    int biased;
    int n = FP_WORDS;
    int e = 0;
    int d = 0;
    int p = q->precision;
    int kept;
    int x;
    int nonzero = -1;   /* index of the last non-zero digit after rounding */
    int exponentForm = conversion == 'e';
    int integerDigits;
    int fractionDigits;
    int point;
    int length;
    int leadingZeros = 0;
    int i;

    sign = (v[FP_WORDS - 1] & 0x8000) ? '-' : (flags & FP_PLUS) ? '+' : (flags & FP_SPACE) ? ' ' : 0;
#if FP_WORDS == 2
    biased = (v[1] >> 7) & 0xFF;
    m[0] = v[0];
    m[1] = v[1] & 0x7F;
    if (biased == 0xFF) {
#else
    biased = (v[3] >> 4) & 0x7FF;
    m[0] = v[0];
    m[1] = v[1];
    m[2] = v[2];
    m[3] = v[3] & 0xF;
    if (biased == 0x7FF) {
#endif
        const char *word = upper ? "INF" : "inf";
        for (i = 0; i < FP_WORDS; i++)
            if (m[i])
                word = upper ? "NAN" : "nan";
        length = 3 + (sign != 0);
        if (!(flags & FP_LEFT))
            __fp_repeat(q, ' ', q->width - length);
        if (sign)
            __fp_put(q, sign);
        while (*word)
            __fp_put(q, *word++);
        if (flags & FP_LEFT)
            __fp_repeat(q, ' ', q->width - length);
        return;
    }

    if (p < 0)
        p = 6;
    if (p > FP_PRECISION_CAP)
        p = FP_PRECISION_CAP;
    if (conversion == 'g' && p == 0)
        p = 1;

    t.mode = 0;
    for (i = 0; i < FP_WORDS; i++)
        if (m[i])
            t.mode = 2;
    if (biased)
        t.mode = 2;
    if (t.mode) {
        int bits;
        long scaled;
        if (biased) {
            m[FP_WORDS - 1] |= (fp_u16)(1u << (FP_MANTISSA - 16 * (FP_WORDS - 1)));
            e = biased - FP_BIAS - FP_MANTISSA;
            bits = FP_MANTISSA + 1;
        } else {
            e = 1 - FP_BIAS - FP_MANTISSA;
            bits = FP_MANTISSA;
            while (!((m[(bits - 1) >> 4] >> ((bits - 1) & 15)) & 1))
                bits--;
        }
        while (n > 1 && !m[n - 1])
            n--;
        /* v < 2^(e + bits): an estimate of its decimal exponent that the start corrects. */
        scaled = (long)(e + bits) * 1233L;
        d = scaled >= 0 ? (int)(scaled >> 12) : -(int)((-scaled + 4095) >> 12);
        d = __fp_start(&t.g, m, n, e, d);
    }

    /* First pass: the kept digits, and whether the rounding carries into them. */
    kept = conversion == 'f' ? d + 1 + p : conversion == 'e' ? p + 1 : p;
    x = d;
    t.up = 0;
    t.last = -1;
    if (t.mode && kept < 0) {
        t.mode = 0;
    } else if (t.mode) {
        int previous = 0;
        int digit = 0;
        for (i = 0; i < kept; i++) {
            if (!t.g.r.n) {
                t.last = kept - 1;
                break;
            }
            digit = __fp_next(&t.g);
            if (digit != 9)
                t.last = i;
            if (digit)
                nonzero = i;
            previous = digit;
        }
        if (t.g.r.n) {
            digit = __fp_next(&t.g);
            t.up = digit > 5 || (digit == 5 && (t.g.r.n || (previous & 1)));
        }
        if (t.up) {
            nonzero = t.last;
            if (t.last < 0) {
                t.mode = 1;
                nonzero = 0;
                x = d + 1;
            }
        } else if (nonzero < 0) {
            t.mode = 0;  /* nothing but zeros kept: %f of a value below half its last place */
        }
    }
    if (!t.mode) {
        x = 0;
        nonzero = -1;
    }

    /* The layout: %g picks its form by the rounded exponent and drops trailing zeros. */
    if (conversion == 'g') {
        exponentForm = !(p > x && x >= -4);
        p = exponentForm ? p - 1 : p - 1 - x;
        if (!(flags & FP_ALT)) {
            int needed = exponentForm ? nonzero : nonzero - x;
            if (needed < p)
                p = needed < 0 ? 0 : needed;
        }
    }
    if (exponentForm) {
        integerDigits = 1;
    } else {
        integerDigits = x >= 0 ? x + 1 : 1;
        if (x < 0)
            leadingZeros = -x - 1 < p ? -x - 1 : p;
    }
    fractionDigits = p;
    point = fractionDigits > 0 || (flags & FP_ALT);
    length = (sign != 0) + integerDigits + point + fractionDigits;
    if (exponentForm)
        length += (x >= 100 || x <= -100) ? 5 : 4;

    if (!(flags & (FP_LEFT | FP_ZERO)))
        __fp_repeat(q, ' ', q->width - length);
    if (sign)
        __fp_put(q, sign);
    if ((flags & (FP_LEFT | FP_ZERO)) == FP_ZERO)
        __fp_repeat(q, '0', q->width - length);

    /* Second pass: the same digits again, rounded as the first pass decided. */
    t.index = 0;
    t.kept = kept;
    if (t.mode == 2)
        __fp_start(&t.g, m, n, e, d);
    if (!exponentForm && x < 0) {
        __fp_put(q, '0');
    } else {
        for (i = 0; i < integerDigits; i++)
            __fp_put(q, __fp_digit(&t));
    }
    if (point)
        __fp_put(q, '.');
    __fp_repeat(q, '0', leadingZeros);
    for (i = leadingZeros; i < fractionDigits; i++)
        __fp_put(q, __fp_digit(&t));
    if (exponentForm) {
        int a = x < 0 ? -x : x;
        __fp_put(q, upper ? 'E' : 'e');
        __fp_put(q, x < 0 ? '-' : '+');
        if (a >= 100)
            __fp_put(q, '0' + a / 100);
        __fp_put(q, '0' + a / 10 % 10);
        __fp_put(q, '0' + a % 10);
    }
    if (flags & FP_LEFT)
        __fp_repeat(q, ' ', q->width - length);
}
