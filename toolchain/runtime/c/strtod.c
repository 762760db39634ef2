/* strtod and atof: optional white space and sign, digits with an optional decimal point, an
   optional exponent. Up to 19 significant digits are kept exactly. With 8-byte doubles that
   integer is scaled by 5^e in twice double precision and by 2^e exactly, so the result is the
   correctly rounded value but for the closest ties; with 4-byte doubles one scaling by a power
   of ten keeps it within an ulp. A result beyond the range of double gives HUGE_VAL and ERANGE,
   one that vanishes gives 0 and ERANGE. */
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
/* 10^n for n >= 0, by squaring: exact while the powers are (up to 10^10 in single precision). */
static double __strtod_power(int n)
{
    double result = 1.0;
    double square = 10.0;
    while (n) {
        if (n & 1)
            result *= square;
        n >>= 1;
        if (n)
            square *= square;
    }
    return result;
}

/* mantissa * 10^exponent. */
static double __strtod_scale(unsigned long long mantissa, long exponent)
{
    double value = (double)mantissa;
    if (exponent > 0)
        return value * __strtod_power((int)exponent);
    if (exponent < 0) {
        /* The power itself must stay finite: a quotient far below 1 is reached in two steps. */
        if (exponent < -DBL_MAX_10_EXP) {
            value /= __strtod_power(DBL_MAX_10_EXP);
            exponent += DBL_MAX_10_EXP;
        }
        value /= __strtod_power((int)-exponent);
    }
    return value;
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
