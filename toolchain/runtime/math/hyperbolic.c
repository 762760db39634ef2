/* The hyperbolic functions from exp; near 0, where the difference of exponentials cancels,
   sinh and tanh take sinh's series. Arguments whose exp overflows while the result does not
   are scaled by 1/2 inside exp. */
#include "mathbits.h"

#ifdef __SHORT_DOUBLES
#define TANH_ONE 9.0
#else
#define TANH_ONE 19.0
#endif

static double __math_sinh_series(double x) { return x + __math_series(x, 3, 2, MB_SIN_TERMS); }

/* e^a / 2 for a >= 0, also past the point where e^a itself overflows. */
static double __math_half_exp(double a) { return __math_exp_scaled(a, 0.0, -1); }

double sinh(double x)
{
    double a = fabs(x);
    double result;
    if (__math_is_nan(x) || __math_special(x))
        return x;
    if (a < 1.0)
        return __math_sinh_series(x);
    if (a > 30.0)
        result = __math_half_exp(a);
    else {
        double t = exp(a);
        result = 0.5 * (t - 1.0 / t);
    }
    return x < 0.0 ? -result : result;
}

double cosh(double x)
{
    double a = fabs(x);
    double t;
    if (__math_is_nan(x))
        return x;
    if (__math_special(x))
        return HUGE_VAL;
    if (a > 30.0)
        return __math_half_exp(a);
    t = exp(a);
    return 0.5 * (t + 1.0 / t);
}

double tanh(double x)
{
    double a = fabs(x);
    double result;
    if (__math_is_nan(x))
        return x;
    if (a > TANH_ONE)
        result = 1.0;
    else if (a < 0.5) {
        double s = __math_sinh_series(a);
        result = s / sqrt(1.0 + s * s);
    } else {
        double t = exp(2.0 * a);
        result = 1.0 - 2.0 / (t + 1.0);
    }
    return x < 0.0 ? -result : result;
}
