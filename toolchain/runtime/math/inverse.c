/* The inverse trigonometric functions. atan takes |x| to t = (|x| - c) / (1 + c |x|) for the
   nearest of c = 1/2, 1, 3/2 and infinity, so that atan |x| = atan c + atan t with |t| below
   7/16, and sums the series of atan t; atan c is held in two parts. asin and acos are atan2
   of a side that (1 - x)(1 + x) keeps accurate near 1. */
#include "mathbits.h"

#define PI 3.141592653589793
#define PIO2 1.5707963267948966

#ifdef __SHORT_DOUBLES
#define ATAN_TERMS 21
static const double __atan_hi[4] = {0.46364760398864746, 0.7853981852531433, 0.9827937483787537, 1.5707963705062866};
static const double __atan_lo[4] = {5.01215868808913e-09, -2.1855694143368964e-08, -2.5131424052915463e-08,
                                    -4.371138828673793e-08};
#else
#define ATAN_TERMS 47
static const double __atan_hi[4] = {0.4636476090008061, 0.7853981633974483, 0.982793723247329, 1.5707963267948966};
static const double __atan_lo[4] = {2.2698777452961687e-17, 3.061616997868383e-17, 1.3903311031230998e-17,
                                    6.123233995736766e-17};
#endif

/* atan t - t for |t| < 7/16: -t^3/3 + t^5/5 ..., from the smallest term. */
static double __math_atan_tail(double t)
{
    double t2 = t * t;
    double sum = 0.0;
    int n;
    for (n = ATAN_TERMS; n > 3; n -= 2)
        sum = (sum + ((n & 2) ? -1.0 : 1.0) / n) * t2;
    return (sum - 1.0 / 3.0) * t2 * t;
}

double atan(double x)
{
    double a = fabs(x);
    double t, result;
    int c;
    if (__math_is_nan(x))
        return x;
    if (a < 0.4375)
        return x + __math_atan_tail(x);
    if (a < 0.6875) {
        c = 0;
        t = (2.0 * a - 1.0) / (2.0 + a);
    } else if (a < 1.1875) {
        c = 1;
        t = (a - 1.0) / (a + 1.0);
    } else if (a < 2.4375) {
        c = 2;
        t = (a - 1.5) / (1.0 + 1.5 * a);
    } else {
        c = 3;
        t = -1.0 / a;
    }
    result = __atan_hi[c] + (t + (__math_atan_tail(t) + __atan_lo[c]));
    return x < 0.0 ? -result : result;
}

static int __math_sign_bit(double x)
{
    __math_bits u;
    u.d = x;
    return MB_NEGATIVE(u);
}

double atan2(double y, double x)
{
    double result;
    if (__math_is_nan(x) || __math_is_nan(y))
        return x + y;
    if (y == 0.0) {
        if (__math_sign_bit(x))
            return __math_sign_bit(y) ? -PI : PI;
        return y;
    }
    if (x == 0.0)
        return y < 0.0 ? -PIO2 : PIO2;
    if (__math_special(x)) {
        if (__math_special(y))
            result = x > 0.0 ? PIO2 / 2.0 : 3.0 * PIO2 / 2.0;
        else
            result = x > 0.0 ? 0.0 : PI;
        return y < 0.0 ? -result : result;
    }
    if (__math_special(y))
        return y < 0.0 ? -PIO2 : PIO2;
    result = atan(fabs(y / x));
    if (x < 0.0)
        result = PI - result;
    return y < 0.0 ? -result : result;
}

double asin(double x)
{
    if (__math_is_nan(x))
        return x;
    if (fabs(x) > 1.0)
        return __math_domain();
    return atan2(x, sqrt((1.0 - x) * (1.0 + x)));
}

double acos(double x)
{
    if (__math_is_nan(x))
        return x;
    if (fabs(x) > 1.0)
        return __math_domain();
    return atan2(sqrt((1.0 - x) * (1.0 + x)), x);
}
