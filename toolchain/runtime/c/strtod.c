/* strtod and atof: optional white space and sign, digits with an optional decimal point, an
   optional exponent. Up to 19 significant digits are kept exactly. With 8-byte doubles that
   integer is scaled by 5^e in twice double precision and by 2^e exactly; with 4-byte doubles it
   is scaled in the 8-byte format and rounded to 4 bytes once. Either way the result is the
   correctly rounded value but for the closest ties. A result beyond the range of double gives
   HUGE_VAL and ERANGE, one that vanishes gives 0 and ERANGE. */
#include <ctype.h>
#include <errno.h>
#include <float.h>
#include <math.h>
#include <stdlib.h>

/* 10^19 exceeds what an unsigned long long holds after one more digit. */
#define STRTOD_DIGIT_LIMIT 1000000000000000000ULL
/* Exponents beyond this make any value of at most 19 digits overflow or vanish. */
#define STRTOD_EXPONENT_CAP 5000

#ifdef __SHORT_DOUBLES
/* With 4-byte doubles the value is worked out in the 8-byte format of the floating-point
   helpers, which every variant carries, and rounded to 4 bytes at the end: the integer times
   or over a power of ten is within an ulp of 8 bytes, far inside the rounding to 4. Values
   are the helpers' bit patterns. */
typedef unsigned long long __strtod_wide;

__strtod_wide __uint64_to_float64(unsigned long long value);
__strtod_wide __float64_mul(__strtod_wide a, __strtod_wide b);
__strtod_wide __float64_div(__strtod_wide a, __strtod_wide b);
double __float64_to_float32(__strtod_wide value);

#define STRTOD_WIDE_ONE 0x3FF0000000000000ULL
#define STRTOD_WIDE_TEN 0x4024000000000000ULL

/* 10^n for n >= 0 by squaring: exact up to 10^22. */
static __strtod_wide __strtod_power(int n)
{
    __strtod_wide result = STRTOD_WIDE_ONE;
    __strtod_wide square = STRTOD_WIDE_TEN;
    while (n) {
        if (n & 1)
            result = __float64_mul(result, square);
        n >>= 1;
        if (n)
            square = __float64_mul(square, square);
    }
    return result;
}

/* mantissa * 10^exponent; beyond these exponents every value of at most 19 digits overflows or
   vanishes in 4 bytes, and the 8-byte power stays finite inside them. */
static double __strtod_scale(unsigned long long mantissa, long exponent)
{
    __strtod_wide value = __uint64_to_float64(mantissa);
    if (exponent > DBL_MAX_10_EXP + 1)
        return HUGE_VAL;
    if (exponent < -(DBL_MAX_10_EXP + 30))
        return 0.0;
    if (exponent > 0)
        value = __float64_mul(value, __strtod_power((int)exponent));
    else if (exponent < 0)
        value = __float64_div(value, __strtod_power((int)-exponent));
    return __float64_to_float32(value);
}
#else
/* 5^(2^k) as the rounded double and what it leaves. */
static const double __strtod_fives[9][2] = {
    {5.0, 0.0},
    {25.0, 0.0},
    {625.0, 0.0},
    {390625.0, 0.0},
    {152587890625.0, 0.0},
    {2.3283064365386964e+22, -1249407.0},
    {5.421010862427522e+44, -1.1557822304175851e+28},
    {2.938735877055719e+89, -2.2091796174082778e+73},
    {8.636168555094445e+178, -2.601875490681736e+162}};

/* a * b exactly as *hi + *lo, by Dekker's splitting at 2^27 + 1. */
static void __strtod_product(double a, double b, double *hi, double *lo)
{
    double c, ah, al, bh, bl;
    c = 134217729.0 * a;
    ah = c - (c - a);
    al = a - ah;
    c = 134217729.0 * b;
    bh = c - (c - b);
    bl = b - bh;
    *hi = a * b;
    *lo = ((ah * bh - *hi) + ah * bl + al * bh) + al * bl;
}

/* (ah + al) * (bh + bl) to about 100 bits, as *hi + *lo. */
static void __strtod_multiply(double ah, double al, double bh, double bl, double *hi, double *lo)
{
    double p, e;
    __strtod_product(ah, bh, &p, &e);
    e += ah * bl + al * bh;
    *hi = p + e;
    *lo = e - (*hi - p);
}

/* The digits' value and the power of five of the scaling are at most about 10^250, so every
   product above stays finite; 10^e = 5^e 2^e, and the power of two is exact. */
static double __strtod_scale(unsigned long long mantissa, long exponent)
{
    double mh = (double)mantissa;
    double ml = (double)(long long)(mantissa - (unsigned long long)mh);
    double ph = 1.0, pl = 0.0;
    int n = (int)(exponent < 0 ? -exponent : exponent);
    int k;
    if (exponent > DBL_MAX_10_EXP + 1)
        return HUGE_VAL;
    if (exponent < -(DBL_MAX_10_EXP + 52))
        return 0.0;
    for (k = 0; n; k++, n >>= 1)
        if (n & 1)
            __strtod_multiply(ph, pl, __strtod_fives[k][0], __strtod_fives[k][1], &ph, &pl);
    if (exponent >= 0)
        __strtod_multiply(mh, ml, ph, pl, &mh, &ml);
    else {
        /* The quotient corrected once by its remainder. */
        double q = mh / ph;
        double p, e, r;
        __strtod_product(q, ph, &p, &e);
        r = (((mh - p) - e) + ml - q * pl) / ph;
        mh = q + r;
        ml = r - (mh - q);
    }
    return ldexp(mh, (int)exponent) + ldexp(ml, (int)exponent);
}
#endif

double strtod(const char *text, char **end)
{
    const char *p = text;
    unsigned long long mantissa = 0;
    int negative = 0;
    int any = 0;
    long exponent = 0;
    double value;
    int saved;
    while (isspace((unsigned char)*p))
        p++;
    if (*p == '+' || *p == '-') {
        negative = *p == '-';
        p++;
    }
    for (; isdigit((unsigned char)*p); p++) {
        any = 1;
        if (mantissa < STRTOD_DIGIT_LIMIT)
            mantissa = mantissa * 10 + (unsigned)(*p - '0');
        else
            exponent++;
    }
    if (*p == '.') {
        for (p++; isdigit((unsigned char)*p); p++) {
            any = 1;
            if (mantissa < STRTOD_DIGIT_LIMIT) {
                mantissa = mantissa * 10 + (unsigned)(*p - '0');
                exponent--;
            }
        }
    }
    if (!any) {
        if (end)
            *end = (char *)text;
        return 0.0;
    }
    if (*p == 'e' || *p == 'E') {
        const char *q = p + 1;
        int negativeExponent = 0;
        long written = 0;
        if (*q == '+' || *q == '-') {
            negativeExponent = *q == '-';
            q++;
        }
        if (isdigit((unsigned char)*q)) {
            for (; isdigit((unsigned char)*q); q++)
                if (written < STRTOD_EXPONENT_CAP)
                    written = written * 10 + (*q - '0');
            exponent += negativeExponent ? -written : written;
            p = q;
        }
    }
    if (end)
        *end = (char *)p;
    value = 0.0;
    if (mantissa != 0) {
        if (exponent > STRTOD_EXPONENT_CAP)
            exponent = STRTOD_EXPONENT_CAP;
        if (exponent < -STRTOD_EXPONENT_CAP)
            exponent = -STRTOD_EXPONENT_CAP;
        /* The scaling's own range reports do not count: only the result's. */
        saved = errno;
        value = __strtod_scale(mantissa, exponent);
        errno = saved;
        if (value == 0.0 || value > DBL_MAX)
            errno = ERANGE;
    }
    return negative ? -value : value;
}

double atof(const char *text) { return strtod(text, (char **)0); }
