/* The 64-bit limits of <stdint.h> and <limits.h> in #if and in code. Checked arithmetic of
   the kind random-program generators emit picks its overflow guard with #if INT64_MAX >=
   INT_MAX: were the test false, the guard went and the operations overflowed, so that the
   results differed although the code generated for them was right. In code the limits keep
   their values and types, whatever their spelling. */
#include <limits.h>
#include <stdint.h>
#include "conformance.h"

static i64 add64(i64 a, i64 b)
{
    return
#if INT64_MAX >= INT_MAX
        ((a > 0 && b > 0 && a > INT64_MAX - b) || (a < 0 && b < 0 && a < INT64_MIN - b)) ? a :
#endif
        a + b;
}

static i64 sub64(i64 a, i64 b)
{
    return
#if INT64_MAX >= INT_MAX
        (((a ^ b) & (((a ^ ((a ^ b) & ~INT64_MAX)) - b) ^ b)) < 0) ? a :
#endif
        a - b;
}

static i64 mul64(i64 a, i64 b)
{
    return
#if INT64_MAX >= INT_MAX
        ((a > 0 && b > 0 && a > INT64_MAX / b) || (a > 0 && b <= 0 && b < INT64_MIN / a) ||
         (a <= 0 && b > 0 && a < INT64_MIN / b) || (a <= 0 && b <= 0 && a != 0 && b < INT64_MAX / a)) ? a :
#endif
        a * b;
}

static i64 negate64(i64 a)
{
    return
#if LLONG_MAX >= INT_MAX
        a == LLONG_MIN ? a :
#endif
        -a;
}

/* Tests whose answer is the same in 32-bit and in 64-bit #if arithmetic (long is left out:
   its width is the host's). */
static unsigned conditions(void)
{
    unsigned bits = 0;
#if INT64_MAX >= INT_MAX
    bits |= 1;
#endif
#if INT64_MAX > INT32_MAX
    bits |= 2;
#endif
#if LLONG_MAX > INT32_MAX
    bits |= 4;
#endif
#if UINT64_MAX >= UINT32_MAX && ULLONG_MAX >= UINT32_MAX
    bits |= 8;
#endif
#if INT64_MIN < INT32_MIN && LLONG_MIN < INT32_MIN
    bits |= 16;
#endif
#if INTMAX_MAX == INT64_MAX && UINTMAX_MAX == UINT64_MAX
    bits |= 32;
#endif
    return bits;
}

static const i64 operands[] = {
    0, 1, -1, 2, -2, 3, 0x7fffLL, -0x8000LL, 0x7fffffffLL, -0x7fffffffLL - 1, 0x100000000LL, 0x3037a5c1d2e4b6f9LL,
    -0x3037a5c1d2e4b6f9LL, 0x7fffffffffffffffLL, -0x7fffffffffffffffLL - 1, 0x7ffffffffffffffeLL, 0x5ef13550e352601cLL,
};

int main(void)
{
    const int n = (int)(sizeof operands / sizeof operands[0]);
    u32 h = 0;
    int i, j;

    putsum("conditions", conditions());
    h = mix64(h, (u64)INT64_MAX);
    h = mix64(h, (u64)INT64_MIN);
    h = mix64(h, UINT64_MAX);
    h = mix64(h, (u64)LLONG_MAX);
    h = mix64(h, (u64)LLONG_MIN);
    h = mix64(h, ULLONG_MAX);
    putsum("values", h);
    /* Signed and of the width of long long in code, however #if sees them. */
    putsum("types", (INT64_MIN < 0) | (LLONG_MIN < 0) << 1 | (sizeof INT64_MAX == 8) << 2 |
                        (sizeof LLONG_MIN == 8) << 3 | (UINT64_MAX > 0) << 4 | (-INT64_MAX < 0) << 5);

    for (i = 0; i < n; i++) {
        u32 row = 0;
        row = mix64(row, (u64)negate64(operands[i]));
        for (j = 0; j < n; j++) {
            row = mix64(row, (u64)add64(operands[i], operands[j]));
            row = mix64(row, (u64)sub64(operands[i], operands[j]));
            row = mix64(row, (u64)mul64(operands[i], operands[j]));
        }
        putsum("row", row);
        h = mixIn(h, row);
    }
    putsum("checked", h);
    return 0;
}
