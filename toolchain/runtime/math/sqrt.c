/* The square root, correctly rounded: Newton's iteration on the mantissa, in [0.5, 2), from a
   first guess good to a few per cent reaches the root within an ulp in five steps; the exact
   remainder m - y^2 (y^2 by Dekker's splitting) then tells whether y or a neighbour is nearest.
   The root is y when it lies between the midpoints to y's neighbours. */
#include "mathbits.h"

double sqrt(double x)
{
    double m, y, up, down, c, yh, yl, square, rest, remainder;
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
    for (i = 0; i < 2; i++) {
        /* The gaps to the neighbours above and below, which differ at 1. */
        up = y >= 1.0 ? DBL_EPSILON : 0.5 * DBL_EPSILON;
        down = y > 1.0 ? DBL_EPSILON : 0.5 * DBL_EPSILON;
        c = MB_SPLIT * y;
        yh = c - (c - y);
        yl = y - yh;
        square = y * y;
        rest = ((yh * yh - square) + 2.0 * yh * yl) + yl * yl;
        remainder = (m - square) - rest;
        /* Beyond the midpoint (y + up/2)^2 = y^2 + y up + up^2/4, or below (y - down/2)^2; the
           differences are exact, the squares of the gaps decide the closest cases. */
        if (remainder - y * up > 0.25 * up * up)
            y += up;
        else if (remainder + y * down < 0.25 * down * down)
            y -= down;
        else
            break;
    }
    return ldexp(y, e / 2);
}
