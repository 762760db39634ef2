/* The bits of a double in the variant's format, shared by the mathematics sources: a double is
   IEEE double precision, or single precision when the library is compiled with -msd. The top
   word holds the sign, the exponent and the leading mantissa bits. */
#ifndef __TARVEX_MATHBITS_H
#define __TARVEX_MATHBITS_H

#include <errno.h>
#include <float.h>
#include <math.h>

#ifdef __SHORT_DOUBLES
#define MB_WORDS 2
#define MB_TOP_SHIFT 7
#define MB_EXPONENT_MASK 0xFF
#define MB_BIAS 127
/* 2^25, which lifts any subnormal into the normal range. */
#define MB_SUBNORMAL_SCALE 33554432.0
#define MB_SUBNORMAL_BITS 25
/* Dekker's splitting constant, 2^12 + 1. */
#define MB_SPLIT 4097.0
/* The last terms the series need for the precision: exp and sinh, sin, cos. */
#define MB_EXP_TERMS 10
#define MB_SIN_TERMS 13
#define MB_COS_TERMS 12
#else
#define MB_WORDS 4
#define MB_TOP_SHIFT 4
#define MB_EXPONENT_MASK 0x7FF
#define MB_BIAS 1023
#define MB_SUBNORMAL_SCALE 18014398509481984.0
#define MB_SUBNORMAL_BITS 54
#define MB_SPLIT 134217729.0
#define MB_EXP_TERMS 18
#define MB_SIN_TERMS 21
#define MB_COS_TERMS 22
#endif

typedef union {
    double d;
    unsigned short w[MB_WORDS];
} __math_bits;

#define MB_TOP(u) ((u).w[MB_WORDS - 1])
#define MB_EXPONENT(u) ((int)((MB_TOP(u) >> MB_TOP_SHIFT) & MB_EXPONENT_MASK))
#define MB_NEGATIVE(u) ((MB_TOP(u) & 0x8000U) != 0)

/* Infinity or NaN. */
int __math_special(double x);
int __math_is_nan(double x);
/* NaN with EDOM, and the results of ranges exceeded, with ERANGE. */
double __math_domain(void);
double __math_overflow(int negative);
double __math_underflow(int negative);
/* exp(hi + lo) * 2^shift for a small correction lo, with ERANGE when the result overflows or
   vanishes. */
double __math_exp_scaled(double hi, double lo, int shift);
/* The series sum of x^n / n! over n = first, first + step, ... last. */
#define MB_FACTORIALS 23
extern const double __math_inverse_factorial[MB_FACTORIALS];
double __math_series(double x, int first, int step, int last);

#endif
