/* Exponentials and logarithms. exp reduces its argument by multiples of ln 2, split in a part
   whose products are exact and a small rest, and sums the series of the reduced argument; log
   takes the mantissa near 1 and sums the series of atanh. pow works with the logarithm and the
   product in more than double precision, so its result keeps the accuracy of exp. */
#include "mathbits.h"

#ifdef __SHORT_DOUBLES
#define LN2_HI 0.693115234375
#define LN2_LO 3.194618329871446e-05
#define EXP_HIGHEST 88.72283935546875
#define EXP_LOWEST -103.97207641601562
#else
#define LN2_HI 0.6931471803691238
#define LN2_LO 1.9082149292705877e-10
#define EXP_HIGHEST 709.782712893384
#define EXP_LOWEST -745.1332191019412
#endif
#define INV_LN2 1.4426950408889634
/* The last power of s in the series of log. */
#ifdef __SHORT_DOUBLES
#define LOG_TERMS 11
#else
#define LOG_TERMS 23
#endif
#define INV_LN10 0.4342944819032518
#define SQRT_HALF 0.7071067811865476

double __math_exp_scaled(double hi, double lo, int shift)
{
    double k, r, result;
    if (__math_is_nan(hi))
        return hi;
    /* Far enough out, the result is beyond every format whatever the shift. */
    if (hi > 2.0 * EXP_HIGHEST)
        return __math_overflow(0);
    if (hi < 2.0 * EXP_LOWEST)
        return __math_underflow(0);
    k = floor(hi * INV_LN2 + 0.5);
    r = (hi - k * LN2_HI) + (lo - k * LN2_LO);
    result = ldexp(1.0 + __math_series(r, 1, 1, MB_EXP_TERMS), (int)k + shift);
    if (__math_special(result))
        return __math_overflow(0);
    if (result == 0.0)
        return __math_underflow(0);
    return result;
}

double exp(double x) { return __math_exp_scaled(x, 0.0, 0); }

/* log(x) as hi + lo, with lo below an ulp of hi; for a finite x above 0. */
static void __math_log2(double x, double *hi, double *lo)
{
    double m, f, s, s2, hfsq, r, k, a, b, t;
    int e, n;
    m = frexp(x, &e);
    if (m < SQRT_HALF) {
        m *= 2.0;
        e--;
    }
    /* log(1 + f) = f - (f^2 / 2 - s (f^2 / 2 + R)) with s = f / (2 + f) and R the rest of the
       series of 2 atanh(s) beyond 2s: 2s^2/3 + 2s^4/5 + ... */
    f = m - 1.0;
    s = f / (2.0 + f);
    s2 = s * s;
    hfsq = 0.5 * f * f;
    r = 0.0;
    for (n = LOG_TERMS; n >= 3; n -= 2)
        r = (r + 2.0 / n) * s2;
    k = e;
    /* k ln2_hi + f exactly as a + b, then the small parts into b. */
    a = k * LN2_HI;
    t = a + f;
    b = (a - t) + f;
    if (fabs(f) > fabs(a))
        b = (f - t) + a;
    b -= hfsq - (s * (hfsq + r) + k * LN2_LO);
    /* As one rounded value and what it leaves. */
    *hi = t + b;
    *lo = b - (*hi - t);
}

double log(double x)
{
    double hi, lo;
    if (__math_is_nan(x))
        return x;
    if (x < 0.0)
        return __math_domain();
    if (x == 0.0)
        return __math_overflow(1);
    if (__math_special(x))
        return x;
    __math_log2(x, &hi, &lo);
    return hi + lo;
}

double log10(double x)
{
    double hi, lo;
    if (__math_is_nan(x))
        return x;
    if (x < 0.0)
        return __math_domain();
    if (x == 0.0)
        return __math_overflow(1);
    if (__math_special(x))
        return x;
    __math_log2(x, &hi, &lo);
    return hi * INV_LN10 + lo * INV_LN10;
}

/* a * b exactly as *hi + *lo, by Dekker's splitting. */
static void __math_product(double a, double b, double *hi, double *lo)
{
    double c, ah, al, bh, bl;
    c = MB_SPLIT * a;
    ah = c - (c - a);
    al = a - ah;
    c = MB_SPLIT * b;
    bh = c - (c - b);
    bl = b - bh;
    *hi = a * b;
    *lo = ((ah * bh - *hi) + ah * bl + al * bh) + al * bl;
}

/* Whether y is an integer, and then whether it is odd. */
static int __math_integer(double y, int *odd)
{
    double half;
    *odd = 0;
    if (__math_special(y) || floor(y) != y)
        return 0;
    half = 0.5 * y;
    *odd = floor(half) != half;
    return 1;
}

double pow(double x, double y)
{
    double hi, lo, ph, pl, result;
    int odd = 0;
    int integer;
    if (y == 0.0 || x == 1.0)
        return 1.0;
    if (__math_is_nan(x) || __math_is_nan(y))
        return x + y;
    integer = __math_integer(y, &odd);
    if (__math_special(y)) {
        double ax = fabs(x);
        if (ax == 1.0)
            return 1.0;
        if ((ax > 1.0) == (y > 0.0))
            return HUGE_VAL;
        return 0.0;
    }
    if (x == 0.0) {
        /* The sign of a zero survives odd integer powers. */
        int negative = odd && 1.0 / x < 0.0;
        if (y < 0.0)
            return __math_overflow(negative);
        return negative ? -0.0 : 0.0;
    }
    if (__math_special(x)) {
        int negative = odd && x < 0.0;
        result = y > 0.0 ? HUGE_VAL : 0.0;
        return negative ? -result : result;
    }
    if (x < 0.0) {
        if (!integer)
            return __math_domain();
        x = -x;
    } else
        odd = 0;
    __math_log2(x, &hi, &lo);
    __math_product(y, hi, &ph, &pl);
    pl += y * lo;
    result = __math_exp_scaled(ph, pl, 0);
    return odd ? -result : result;
}
