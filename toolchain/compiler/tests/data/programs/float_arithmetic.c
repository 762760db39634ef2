/* Float and double arithmetic over the comparison programs' operand table (NaNs, infinities,
   signed zeros, normal and subnormal numbers): the operators, compound assignments through
   pointers and to locals, increments, negation, products by the constants 2 and 4, and the
   conversions between the two types. One line per operation: the result bits for each left
   operand folded over the right operands, every NaN printed as the same value (its sign and
   payload are the host's choice). Built also with SINGLE_DOUBLE (4-byte double). */
#include "float_compare.h"

static u32 floatWord(float x)
{
    FloatBits b;
    if (x != x)
        return 0x7FC00000UL;
    b.f = x;
    return b.w;
}

static u32 doubleWord(double x)
{
#ifdef SINGLE_DOUBLE
    return floatWord((float)x);
#else
    DoubleBits b;
    if (x != x)
        return 0x7FF80000UL;
    b.d = x;
    return b.w[1] ^ (b.w[0] * 3UL);
#endif
}

static u32 sums[16];
static float storedFloat;   /* negated where it lies */
static double storedDouble;

static void putSums(const char *label)
{
    int i;
    putstr(label);
    for (i = 0; i < 16; i++) {
        putchar(' ');
        puthex(sums[i], 8);
        sums[i] = 0;
    }
    putchar('\n');
}

#define ADDF(i, x) (sums[i] = sums[i] * 33 + floatWord(x))
#define ADDD(i, x) (sums[i] = sums[i] * 33 + doubleWord(x))

static void addInPlaceF(float *p, float y) { *p += y; }
static void subInPlaceF(float *p, float y) { *p -= y; }
static void mulInPlaceF(float *p, float y) { *p *= y; }
static void divInPlaceF(float *p, float y) { *p /= y; }
static void addInPlaceD(double *p, double y) { *p += y; }
static void subInPlaceD(double *p, double y) { *p -= y; }
static void mulInPlaceD(double *p, double y) { *p *= y; }
static void divInPlaceD(double *p, double y) { *p /= y; }

static void floatOperators(void)
{
    int i, j;
    for (i = 0; i < 16; i++)
        for (j = 0; j < 16; j++)
            ADDF(i, floats[i] + floats[j]);
    putSums("float +");
    for (i = 0; i < 16; i++)
        for (j = 0; j < 16; j++)
            ADDF(i, floats[i] - floats[j]);
    putSums("float -");
    for (i = 0; i < 16; i++)
        for (j = 0; j < 16; j++)
            ADDF(i, floats[i] * floats[j]);
    putSums("float *");
    for (i = 0; i < 16; i++)
        for (j = 0; j < 16; j++)
            ADDF(i, floats[i] / floats[j]);
    putSums("float /");
    for (i = 0; i < 16; i++)
        for (j = 0; j < 16; j++) {
            float x = floats[i], y = floats[i];
            addInPlaceF(&x, floats[j]);
            y += floats[j];
            ADDF(i, x);
            ADDF(i, y);
            x = floats[i];
            subInPlaceF(&x, floats[j]);
            y = floats[i];
            y -= floats[j];
            ADDF(i, x);
            ADDF(i, y);
            x = floats[i];
            mulInPlaceF(&x, floats[j]);
            y = floats[i];
            y *= floats[j];
            ADDF(i, x);
            ADDF(i, y);
            x = floats[i];
            divInPlaceF(&x, floats[j]);
            y = floats[i];
            y /= floats[j];
            ADDF(i, x);
            ADDF(i, y);
        }
    putSums("float op=");
    for (i = 0; i < 16; i++) {
        float x = floats[i], y;
        ADDF(i, -x);
        storedFloat = x;
        storedFloat = -storedFloat;
        ADDF(i, storedFloat);
        ADDF(i, x * 2.0f);
        ADDF(i, x * 4.0f);
        ADDF(i, 2.0f * x);
        ADDF(i, x / 2.0f);
        ADDF(i, x + 0.0f);
        ADDF(i, 0.0f - x);
        ADDF(i, x * x);
        y = x;
        ADDF(i, y++);
        ADDF(i, y);
        y = x;
        ADDF(i, --y);
        ADDF(i, y);
        ADDF(i, (float)(double)x);
        ADDD(i, (double)x);
    }
    putSums("float unary");
}

static void doubleOperators(void)
{
    int i, j;
    for (i = 0; i < 16; i++)
        for (j = 0; j < 16; j++)
            ADDD(i, doubles[i] + doubles[j]);
    putSums("double +");
    for (i = 0; i < 16; i++)
        for (j = 0; j < 16; j++)
            ADDD(i, doubles[i] - doubles[j]);
    putSums("double -");
    for (i = 0; i < 16; i++)
        for (j = 0; j < 16; j++)
            ADDD(i, doubles[i] * doubles[j]);
    putSums("double *");
    for (i = 0; i < 16; i++)
        for (j = 0; j < 16; j++)
            ADDD(i, doubles[i] / doubles[j]);
    putSums("double /");
    for (i = 0; i < 16; i++)
        for (j = 0; j < 16; j++) {
            double x = doubles[i], y = doubles[i];
            addInPlaceD(&x, doubles[j]);
            y += doubles[j];
            ADDD(i, x);
            ADDD(i, y);
            x = doubles[i];
            subInPlaceD(&x, doubles[j]);
            y = doubles[i];
            y -= doubles[j];
            ADDD(i, x);
            ADDD(i, y);
            x = doubles[i];
            mulInPlaceD(&x, doubles[j]);
            y = doubles[i];
            y *= doubles[j];
            ADDD(i, x);
            ADDD(i, y);
            x = doubles[i];
            divInPlaceD(&x, doubles[j]);
            y = doubles[i];
            y /= doubles[j];
            ADDD(i, x);
            ADDD(i, y);
        }
    putSums("double op=");
    for (i = 0; i < 16; i++) {
        double x = doubles[i], y;
        ADDD(i, -x);
        storedDouble = x;
        storedDouble = -storedDouble;
        ADDD(i, storedDouble);
        ADDD(i, x * 2.0);
        ADDD(i, x * 4.0);
        ADDD(i, 2.0 * x);
        ADDD(i, x / 2.0);
        ADDD(i, x + 0.0);
        ADDD(i, 0.0 - x);
        ADDD(i, x * x);
        y = x;
        ADDD(i, y++);
        ADDD(i, y);
        y = x;
        ADDD(i, --y);
        ADDD(i, y);
        ADDF(i, (float)x);
        ADDF(i, (float)x + floats[i]);
        ADDD(i, x + floats[i]);
    }
    putSums("double unary");
}

int main(void)
{
    fillTables();
    floatOperators();
    doubleOperators();
    return 0;
}
