/* The single-precision functions of math.h: each computes in double and rounds once, which is
   within half an ulp or so of the float result; with 4-byte doubles the two are one format. */
#include <math.h>

float acosf(float x) { return (float)acos(x); }
float asinf(float x) { return (float)asin(x); }
float atanf(float x) { return (float)atan(x); }
float atan2f(float y, float x) { return (float)atan2(y, x); }
float cosf(float x) { return (float)cos(x); }
float sinf(float x) { return (float)sin(x); }
float tanf(float x) { return (float)tan(x); }
float coshf(float x) { return (float)cosh(x); }
float sinhf(float x) { return (float)sinh(x); }
float tanhf(float x) { return (float)tanh(x); }
float expf(float x) { return (float)exp(x); }
float logf(float x) { return (float)log(x); }
float log10f(float x) { return (float)log10(x); }
float powf(float x, float y) { return (float)pow(x, y); }
float sqrtf(float x) { return (float)sqrt(x); }
float ceilf(float x) { return (float)ceil(x); }
float fabsf(float x) { return (float)fabs(x); }
float floorf(float x) { return (float)floor(x); }
float fmodf(float x, float y) { return (float)fmod(x, y); }

float frexpf(float x, int *exponent) { return (float)frexp(x, exponent); }

float modff(float x, float *integral)
{
    double whole;
    double fraction = modf(x, &whole);
    *integral = (float)whole;
    return (float)fraction;
}
