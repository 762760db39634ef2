/* 1/n! for n from 0 to 22, the coefficients of the series of exp, sin, cos and sinh. */
#include "mathbits.h"

const double __math_inverse_factorial[MB_FACTORIALS] = {
    1.0, 1.0, 0.5, 0.16666666666666666, 0.041666666666666664, 0.008333333333333333,
    0.001388888888888889, 0.0001984126984126984, 2.48015873015873e-05, 2.7557319223985893e-06,
    2.755731922398589e-07, 2.505210838544172e-08, 2.08767569878681e-09, 1.6059043836821613e-10,
    1.1470745597729725e-11, 7.647163731819816e-13, 4.779477332387385e-14, 2.8114572543455206e-15,
    1.5619206968586225e-16, 8.22063524662433e-18, 4.110317623312165e-19, 1.9572941063391263e-20,
    8.896791392450574e-22};

/* The sum of the terms x^n / n! for n = first, first + step, ... up to last, by Horner's rule
   in x^step from the smallest term up, so the rounding of the small terms does not add up. */
double __math_series(double x, int first, int step, int last)
{
    double power = x;
    double sum = 0.0;
    int n;
    int i;
    for (i = 1; i < step; i++)
        power *= x;
    for (n = last; n > first; n -= step)
        sum = (sum + __math_inverse_factorial[n]) * power;
    sum += __math_inverse_factorial[first];
    for (i = 0; i < first; i++)
        sum *= x;
    return sum;
}
