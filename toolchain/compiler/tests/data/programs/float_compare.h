/* The comparison conformance programs' common part: a table of float and double operands
   (NaNs, infinities, zeros of both signs, normal and subnormal numbers), every form a
   comparison takes (as a value, in a branch, negated, inside && and ||, as the condition of
   ?: and of loops, against constants on either side, through calls) and the printing of one
   line per form and relation: for each left operand a mask of the right operands for which
   the form is true, and a sum of the results.
   SINGLE_DOUBLE: the build where double is as wide as float; its doubles are the floats. */
#ifndef FLOAT_COMPARE_H
#define FLOAT_COMPARE_H

#include "portable.h"

typedef union {
    u32 w;
    float f;
} FloatBits;

static const u32 floatBits[16] = {
    0x7FC00000UL, 0xFFC00000UL, 0x7F800001UL, 0x7F800000UL, 0xFF800000UL, 0x00000000UL,
    0x80000000UL, 0x3F800000UL, 0xBF800000UL, 0x3F800001UL, 0x7F7FFFFFUL, 0xFF7FFFFFUL,
    0x00800000UL, 0x00000001UL, 0x80000001UL, 0x007FFFFFUL};

#ifndef SINGLE_DOUBLE
typedef union {
    u32 w[2];
    double d;
} DoubleBits;

/* Low word first. */
static const u32 doubleBits[16][2] = {
    {0, 0x7FF80000UL}, {0, 0xFFF80000UL}, {1, 0x7FF00000UL}, {0, 0x7FF00000UL},
    {0, 0xFFF00000UL}, {0, 0}, {0, 0x80000000UL}, {0, 0x3FF00000UL},
    {0, 0xBFF00000UL}, {1, 0x3FF00000UL}, {0xFFFFFFFFUL, 0x7FEFFFFFUL}, {0xFFFFFFFFUL, 0xFFEFFFFFUL},
    {0, 0x00100000UL}, {1, 0}, {1, 0x80000000UL}, {0xFFFFFFFFUL, 0x000FFFFFUL}};
#endif

static float floats[16];
static double doubles[16];

#define ZERO 0.0
#define NAN_C (ZERO / ZERO)
#define INF_C (1e300 * 1e300 * 1e300)

static void fillTables(void)
{
    int i;
    for (i = 0; i < 16; i++) {
        FloatBits f;
        f.w = floatBits[i];
        floats[i] = f.f;
#ifdef SINGLE_DOUBLE
        doubles[i] = (double)f.f;
#else
        {
            DoubleBits d;
            d.w[0] = doubleBits[i][0];
            d.w[1] = doubleBits[i][1];
            doubles[i] = d.d;
        }
#endif
    }
}

/* The forms of one relation OP for operands of type T; ID is the identity call of T and W a
   wider or equal type that T converts to. */
#define FORMS(P, T, ID, W, OP)                                                                  \
    static int P##_value(T a, T b) { return a OP b; }                                          \
    static int P##_branch(T a, T b)                                                            \
    {                                                                                           \
        if (a OP b)                                                                             \
            return 1;                                                                           \
        return 0;                                                                               \
    }                                                                                           \
    static int P##_not(T a, T b) { return !(a OP b); }                                         \
    static int P##_notbranch(T a, T b)                                                         \
    {                                                                                           \
        if (!(a OP b))                                                                          \
            return 0;                                                                           \
        return 1;                                                                               \
    }                                                                                           \
    static int P##_notnot(T a, T b) { return !!(a OP b); }                                     \
    static int P##_and(T a, T b) { return a OP b && !(b OP a); }                               \
    static int P##_or(T a, T b) { return a OP b || b OP a; }                                   \
    static int P##_andbranch(T a, T b)                                                         \
    {                                                                                           \
        if (a == a && a OP b)                                                                   \
            return 1;                                                                           \
        return 0;                                                                               \
    }                                                                                           \
    static int P##_orbranch(T a, T b)                                                          \
    {                                                                                           \
        if (!(a OP b) || a != a)                                                                \
            return 0;                                                                           \
        return 1;                                                                               \
    }                                                                                           \
    static int P##_select(T a, T b) { return a OP b ? 3 : 2; }                                 \
    static int P##_notselect(T a, T b) { return !(a OP b) ? 6 : 7; }                           \
    static int P##_while(T a, T b)                                                             \
    {                                                                                           \
        int n = 0;                                                                              \
        while (a OP b && n < 3)                                                                 \
            n++;                                                                                \
        return n;                                                                               \
    }                                                                                           \
    static int P##_for(T a, T b)                                                               \
    {                                                                                           \
        int n;                                                                                  \
        for (n = 0; n < 2 && !(a OP b); n++)                                                    \
            ;                                                                                   \
        return n;                                                                               \
    }                                                                                           \
    static int P##_do(T a, T b)                                                                \
    {                                                                                           \
        int n = 0;                                                                              \
        do                                                                                      \
            n++;                                                                                \
        while (n < 4 && a OP b);                                                                \
        return n;                                                                               \
    }                                                                                           \
    static int P##_store(T a, T b)                                                             \
    {                                                                                           \
        volatile char c;                                                                        \
        volatile long l;                                                                        \
        c = a OP b;                                                                             \
        l = !(a OP b);                                                                          \
        return c + 2 * (int)l;                                                                  \
    }                                                                                           \
    static int P##_calls(T a, T b) { return (ID(a) OP b) + 2 * (a OP ID(b)) + 4 * (ID(a) OP ID(b)); } \
    static int P##_wide(T a, T b) { return ((W)a OP b) + 2 * (a OP(W) b); }                    \
    static int P##_sum(T a, T b) { return (a + ZERO OP b) + 2 * (a OP b * 1.0f); }             \
    static int P##_constants(T a, T b)                                                          \
    {                                                                                           \
        int r = a OP ZERO;                                                                      \
        r += (ZERO OP a) << 1;                                                                  \
        r += (a OP 1.0) << 2;                                                                   \
        r += (-1.0f OP a) << 3;                                                                 \
        r += (a OP INF_C) << 4;                                                                 \
        r += (-INF_C OP a) << 5;                                                                \
        r += (a OP NAN_C) << 6;                                                                 \
        r += (NAN_C OP a) << 7;                                                                 \
        r += !(a OP NAN_C) << 8;                                                                \
        r += !(NAN_C OP b) << 9;                                                                \
        r += (NAN_C OP NAN_C) << 10;                                                            \
        r += (NAN_C OP ZERO) << 11;                                                             \
        r += !(ZERO OP NAN_C) << 12;                                                            \
        r += (INF_C OP INF_C) << 13;                                                            \
        if (b OP - 0.0)                                                                         \
            r += 1 << 14;                                                                       \
        return r;                                                                               \
    }                                                                                           \
    static int (*const P##_forms[])(T, T) = {                                                   \
        P##_value, P##_branch, P##_not, P##_notbranch, P##_notnot, P##_and, P##_or,            \
        P##_andbranch, P##_orbranch, P##_select, P##_notselect, P##_while, P##_for, P##_do,    \
        P##_store, P##_calls, P##_wide, P##_sum, P##_constants};

#define FORM_COUNT 19
static const char *const formNames[FORM_COUNT] = {
    "value", "branch", "not", "notbranch", "notnot", "and", "or", "andbranch", "orbranch", "select",
    "notselect", "while", "for", "do", "store", "calls", "wide", "sum", "constants"};

static const char *const relationNames[6] = {"<", "<=", ">", ">=", "==", "!="};

/* A form's results over one left operand: a 4-bit digit per right operand would be long, so
   the results of all right operands are folded in a word, and the truth (nonzero result) of
   each in a mask. */
static void putResults(const char *type, int form, int relation, u32 *sums, u16 *masks)
{
    int i;
    putstr(type);
    putchar(' ');
    putstr(formNames[form]);
    putchar(' ');
    putstr(relationNames[relation]);
    for (i = 0; i < 16; i++) {
        putchar(' ');
        puthex(masks[i], 4);
    }
    putchar(' ');
    puthex(sums[0], 8);
    putchar('\n');
}

/* Every form of every relation over all pairs of VALUES. */
#define CHECK(NAME, T, TABLES, VALUES)                                                          \
    static void NAME(void)                                                                      \
    {                                                                                           \
        int relation, form, i, j;                                                               \
        for (relation = 0; relation < 6; relation++) {                                          \
            for (form = 0; form < FORM_COUNT; form++) {                                         \
                int (*f)(T, T) = TABLES[relation][form];                                        \
                u32 sum = 0;                                                                    \
                u16 masks[16];                                                                  \
                for (i = 0; i < 16; i++) {                                                      \
                    masks[i] = 0;                                                               \
                    for (j = 0; j < 16; j++) {                                                  \
                        int r = f(VALUES[i], VALUES[j]);                                        \
                        if (r)                                                                  \
                            masks[i] |= (u16)(1U << j);                                         \
                        sum = sum * 31 + (u32)r;                                                \
                    }                                                                           \
                }                                                                               \
                putResults(#T, form, relation, &sum, masks);                                    \
            }                                                                                   \
        }                                                                                       \
    }

/* A float or double as a truth value: -0 is false like +0, a NaN is true. One line of
   masks over the table, one mask per form. */
#define TRUTH(NAME, T, VALUES)                                                                  \
    static int NAME##_if(T x)                                                                   \
    {                                                                                           \
        if (x)                                                                                  \
            return 1;                                                                           \
        return 0;                                                                               \
    }                                                                                           \
    static int NAME##_loop(T x)                                                                 \
    {                                                                                           \
        int n = 0;                                                                              \
        while (x && n < 2)                                                                      \
            n++;                                                                                \
        return n == 2;                                                                          \
    }                                                                                           \
    static void NAME(void)                                                                      \
    {                                                                                           \
        u16 masks[8];                                                                           \
        int i, k;                                                                               \
        for (k = 0; k < 8; k++)                                                                 \
            masks[k] = 0;                                                                       \
        for (i = 0; i < 16; i++) {                                                              \
            T x = VALUES[i];                                                                    \
            const u16 bit = (u16)(1U << i);                                                     \
            volatile int v;                                                                     \
            if (NAME##_if(x))                                                                   \
                masks[0] |= bit;                                                                \
            v = !x;                                                                             \
            if (v)                                                                              \
                masks[1] |= bit;                                                                \
            if (x ? 1 : 0)                                                                      \
                masks[2] |= bit;                                                                \
            v = x && VALUES[7];                                                                 \
            if (v)                                                                              \
                masks[3] |= bit;                                                                \
            v = VALUES[5] || x;                                                                 \
            if (v)                                                                              \
                masks[4] |= bit;                                                                \
            if (NAME##_loop(x))                                                                 \
                masks[5] |= bit;                                                                \
            if (!x == !VALUES[5])                                                               \
                masks[6] |= bit;                                                                \
            v = (x != 0) + (0 == x) * 2 + (x < 0) * 4 + (x >= 0) * 8;                           \
            masks[7] += (u16)(v << (i & 3));                                                    \
        }                                                                                       \
        putstr(#T " truth");                                                                    \
        for (k = 0; k < 8; k++) {                                                               \
            putchar(' ');                                                                       \
            puthex(masks[k], 4);                                                                \
        }                                                                                       \
        putchar('\n');                                                                          \
    }

#endif
