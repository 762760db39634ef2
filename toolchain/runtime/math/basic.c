/* The functions of math.h that take a double apart: absolute value, rounding to integers,
   the split into mantissa and exponent, scaling by powers of two and the remainder. All are
   exact. */
#include "mathbits.h"

int __math_special(double x)
{
    __math_bits u;
    u.d = x;
    return MB_EXPONENT(u) == MB_EXPONENT_MASK;
}

int __math_is_nan(double x) { return x != x; }

double __math_domain(void)
{
    errno = EDOM;
    return 0.0 / 0.0;
}

double __math_overflow(int negative)
{
    errno = ERANGE;
    return negative ? -HUGE_VAL : HUGE_VAL;
}

double __math_underflow(int negative)
{
    errno = ERANGE;
    return negative ? -0.0 : 0.0;
}

double fabs(double x)
{
    __math_bits u;
    u.d = x;
    MB_TOP(u) &= 0x7FFFU;
    return u.d;
}

/* x with its fraction bits cleared (rounded towards zero); *cut tells whether any were set. */
static double __math_trunc(double x, int *cut)
{
    __math_bits u;
    int fraction;
    int i;
    u.d = x;
    *cut = 0;
    fraction = DBL_MANT_DIG - 1 - (MB_EXPONENT(u) - MB_BIAS);
    if (fraction <= 0)
        return x;
    if (fraction > DBL_MANT_DIG - 1) {
        *cut = x != 0.0;
        MB_TOP(u) &= 0x8000U;
        for (i = 0; i < MB_WORDS - 1; i++)
            u.w[i] = 0;
        return u.d;
    }
    for (i = 0; fraction > 0; i++, fraction -= 16) {
        unsigned short mask = fraction >= 16 ? 0xFFFFU : (unsigned short)((1U << fraction) - 1);
        if (u.w[i] & mask)
            *cut = 1;
        u.w[i] &= (unsigned short)~mask;
    }
    return u.d;
}

double floor(double x)
{
    int cut;
    double t = __math_trunc(x, &cut);
    if (cut && x < 0.0)
        t -= 1.0;
    return t;
}

double ceil(double x)
{
    int cut;
    double t = __math_trunc(x, &cut);
    if (cut && x > 0.0)
        t += 1.0;
    /* ceil(-0.5) is -0. */
    if (t == 0.0 && x < 0.0)
        t = -0.0;
    return t;
}

double modf(double x, double *integral)
{
    int cut;
    double fraction;
    *integral = __math_trunc(x, &cut);
    if (__math_special(x))
        fraction = __math_is_nan(x) ? x : 0.0;
    else
        fraction = x - *integral;
    if (fraction == 0.0 && (x < 0.0 || (x == 0.0 && 1.0 / x < 0.0)))
        fraction = -0.0;
    else if (fraction == 0.0)
        fraction = 0.0;
    return fraction;
}

double frexp(double x, int *exponent)
{
    __math_bits u;
    int e;
    int shift = 0;
    *exponent = 0;
    if (x == 0.0 || __math_special(x))
        return x;
    u.d = x;
    if (MB_EXPONENT(u) == 0) {
        u.d = x * MB_SUBNORMAL_SCALE;
        shift = MB_SUBNORMAL_BITS;
    }
    e = MB_EXPONENT(u);
    *exponent = e - (MB_BIAS - 1) - shift;
    MB_TOP(u) = (unsigned short)((MB_TOP(u) & ~(MB_EXPONENT_MASK << MB_TOP_SHIFT)) | ((MB_BIAS - 1) << MB_TOP_SHIFT));
    return u.d;
}

#ifdef __SHORT_DOUBLES
/* The run-time's own float scaling, in the floating-point helpers. */
float ldexpf(float x, int exponent);

/* ldexpf also serves the compiler's products by powers of two, so the range error is reported
   here. */
double ldexp(double x, int exponent)
{
    double result = ldexpf(x, exponent);
    if ((__math_special(result) && !__math_special(x)) || (result == 0.0 && x != 0.0))
        errno = ERANGE;
    return result;
}
#else
/* 2^-79: a result below the normal range is formed 79 binary places higher, where it is
   normal and exact, and rounded once by the product with this. */
#define LDEXP_LIFT 79
#define LDEXP_DROP 1.6543612251060553e-24

double ldexp(double x, int exponent)
{
    __math_bits u;
    int e;
    if (x == 0.0 || __math_special(x))
        return x;
    if (exponent > 5000)
        exponent = 5000;
    if (exponent < -5000)
        exponent = -5000;
    u.d = frexp(x, &e);
    e += exponent;
    if (e > DBL_MAX_EXP)
        return __math_overflow(x < 0.0);
    if (e < DBL_MIN_EXP - DBL_MANT_DIG - 1)
        return __math_underflow(x < 0.0);
    if (e >= DBL_MIN_EXP) {
        MB_TOP(u) = (unsigned short)((MB_TOP(u) & ~(MB_EXPONENT_MASK << MB_TOP_SHIFT)) | ((MB_BIAS - 1 + e) << MB_TOP_SHIFT));
        return u.d;
    }
    MB_TOP(u) = (unsigned short)((MB_TOP(u) & ~(MB_EXPONENT_MASK << MB_TOP_SHIFT))
                                 | ((MB_BIAS - 1 + e + LDEXP_LIFT) << MB_TOP_SHIFT));
    u.d *= LDEXP_DROP;
    if (u.d == 0.0)
        errno = ERANGE;
    return u.d;
}
#endif

/* The remainder has the sign of x and is exact: the largest y * 2^k not above the remainder
   is taken away while the remainder is at least |y|, and each difference is exact. */
double fmod(double x, double y)
{
    double r = fabs(x);
    double ay = fabs(y);
    int er, ey;
    if (__math_is_nan(x) || __math_is_nan(y))
        return x + y;
    if (y == 0.0 || __math_special(x))
        return __math_domain();
    if (__math_special(y) || r < ay)
        return x;
    frexp(ay, &ey);
    while (r >= ay) {
        double t;
        frexp(r, &er);
        t = ldexp(ay, er - ey);
        if (t > r)
            t = ldexp(ay, er - ey - 1);
        r -= t;
    }
    return x < 0.0 ? -r : r;
}
