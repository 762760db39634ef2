/* The single-precision functions of math.h: each computes in double and rounds once, which is
   within half an ulp or so of the float result; with 4-byte doubles the two are one format. */
#include <errno.h>
#include <float.h>
#include <math.h>

/* The double result as a float: one that overflows or vanishes only in the narrowing is a range
   error too. */
static float __math_narrow(double value)
{
    float narrow = (float)value;
    int infinite = narrow > FLT_MAX || narrow < -FLT_MAX;
    if ((infinite && value <= DBL_MAX && value >= -DBL_MAX) || (narrow == 0.0F && value != 0.0))
        errno = ERANGE;
    return narrow;
}

float acosf(float x) { return __math_narrow(acos(x)); }
float asinf(float x) { return __math_narrow(asin(x)); }
float atanf(float x) { return __math_narrow(atan(x)); }
float atan2f(float y, float x) { return __math_narrow(atan2(y, x)); }
float cosf(float x) { return __math_narrow(cos(x)); }
float sinf(float x) { return __math_narrow(sin(x)); }
float tanf(float x) { return __math_narrow(tan(x)); }
float coshf(float x) { return __math_narrow(cosh(x)); }
float sinhf(float x) { return __math_narrow(sinh(x)); }
float tanhf(float x) { return __math_narrow(tanh(x)); }
float expf(float x) { return __math_narrow(exp(x)); }
float logf(float x) { return __math_narrow(log(x)); }
float log10f(float x) { return __math_narrow(log10(x)); }
float powf(float x, float y) { return __math_narrow(pow(x, y)); }
float sqrtf(float x) { return __math_narrow(sqrt(x)); }
float ceilf(float x) { return __math_narrow(ceil(x)); }
float fabsf(float x) { return __math_narrow(fabs(x)); }
float floorf(float x) { return __math_narrow(floor(x)); }
float fmodf(float x, float y) { return __math_narrow(fmod(x, y)); }

float frexpf(float x, int *exponent) { return __math_narrow(frexp(x, exponent)); }

float modff(float x, float *integral)
{
    double whole;
    double fraction = modf(x, &whole);
    *integral = (float)whole;
    return (float)fraction;
}
