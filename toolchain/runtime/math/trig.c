/* Sine, cosine and tangent. The argument is reduced by the nearest multiple of pi/2, taken in
   three parts so that the first products are exact; the reduced argument lies within pi/4 and
   its series converge quickly. The reduction keeps full accuracy while the multiple stays below
   2^20 (|x| up to about 1.6 million in double precision, 6000 in single); beyond it, digits of
   the argument are lost as they are in the argument itself. */
#include "mathbits.h"

#ifdef __SHORT_DOUBLES
#define PIO2_1 1.5703125
#define PIO2_2 0.0004837512969970703
#define PIO2_3 7.549790126404332e-08
#else
#define PIO2_1 1.5707963267341256
#define PIO2_2 6.077100506303966e-11
#define PIO2_3 2.0222662487959506e-21
#endif
#define TWO_OVER_PI 0.6366197723675814

/* r in [-pi/4, pi/4] and the quadrant (0 to 3) with x = r + quadrant * pi/2 modulo 2 pi. */
static double __math_reduce(double x, int *quadrant)
{
    double k = floor(x * TWO_OVER_PI + 0.5);
    double q = fmod(k, 4.0);
    if (q < 0.0)
        q += 4.0;
    *quadrant = (int)q;
    return ((x - k * PIO2_1) - k * PIO2_2) - k * PIO2_3;
}

/* sin r = r - r^3/3! + r^5/5! ... and cos r = 1 - r^2/2! + r^4/4! ..., each by Horner's rule
   in r^2 from the smallest term, the leading term added last. */
static double __math_sin_series(double r)
{
    double r2 = r * r;
    double sum = 0.0;
    int n;
    for (n = MB_SIN_TERMS; n > 3; n -= 2)
        sum = (sum + ((n & 2) ? -__math_inverse_factorial[n] : __math_inverse_factorial[n])) * r2;
    return r + (sum - __math_inverse_factorial[3]) * r2 * r;
}

static double __math_cos_series(double r)
{
    double r2 = r * r;
    double sum = 0.0;
    int n;
    for (n = MB_COS_TERMS; n > 2; n -= 2)
        sum = (sum + ((n & 2) ? -__math_inverse_factorial[n] : __math_inverse_factorial[n])) * r2;
    return 1.0 + (sum - 0.5) * r2;
}

double sin(double x)
{
    int quadrant;
    double r;
    if (__math_special(x))
        return __math_is_nan(x) ? x : __math_domain();
    r = __math_reduce(x, &quadrant);
    switch (quadrant) {
    case 0:
        return __math_sin_series(r);
    case 1:
        return __math_cos_series(r);
    case 2:
        return -__math_sin_series(r);
    default:
        return -__math_cos_series(r);
    }
}

double cos(double x)
{
    int quadrant;
    double r;
    if (__math_special(x))
        return __math_is_nan(x) ? x : __math_domain();
    r = __math_reduce(x, &quadrant);
    switch (quadrant) {
    case 0:
        return __math_cos_series(r);
    case 1:
        return -__math_sin_series(r);
    case 2:
        return -__math_cos_series(r);
    default:
        return __math_sin_series(r);
    }
}

double tan(double x)
{
    int quadrant;
    double r;
    if (__math_special(x))
        return __math_is_nan(x) ? x : __math_domain();
    r = __math_reduce(x, &quadrant);
    if (quadrant & 1)
        return -__math_cos_series(r) / __math_sin_series(r);
    return __math_sin_series(r) / __math_cos_series(r);
}
