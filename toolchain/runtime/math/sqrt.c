/* The square root by Newton's iteration on the mantissa, in [0.5, 2), from a first guess good to
   a few per cent; five steps reach double precision. */
#include "mathbits.h"

double sqrt(double x)
{
    double m, y;
    int e, i;
    if (__math_is_nan(x) || x == 0.0)
        return x;
    if (x < 0.0)
        return __math_domain();
    if (__math_special(x))
        return x;
    m = frexp(x, &e);
    if (e & 1) {
        m *= 2.0;
        e--;
    }
    y = 0.5 * (1.0 + m);
    for (i = 0; i < 5; i++)
        y = 0.5 * (y + m / y);
    return ldexp(y, e / 2);
}
