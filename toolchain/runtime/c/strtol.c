/* The integer conversions of stdlib.h: optional white space and sign, then digits of the base
   (2 to 36, or 0 for the C prefixes 0x and 0); a value out of range gives the type's limit and
   ERANGE. Without any digit the end pointer is the text itself and the result 0. */
#include <ctype.h>
#include <errno.h>
#include <limits.h>
#include <stdlib.h>

static int __digit_value(int c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'Z')
        return c - 'A' + 10;
    return 99;
}

/* The magnitude of the number, saturated at limit; *negative receives the sign; *overflow is
   set when the magnitude went beyond limit. */
static unsigned long __convert(const char *text, char **end, int base, unsigned long limit, int *negative,
                               int *overflow)
{
    const char *p = text;
    unsigned long value = 0;
    int any = 0;
    *negative = 0;
    *overflow = 0;
    if (base < 0 || base == 1 || base > 36) {
        if (end)
            *end = (char *)text;
        return 0;
    }
    while (isspace((unsigned char)*p))
        p++;
    if (*p == '+' || *p == '-') {
        *negative = *p == '-';
        p++;
    }
    if ((base == 0 || base == 16) && p[0] == '0' && (p[1] == 'x' || p[1] == 'X') && __digit_value((unsigned char)p[2]) < 16) {
        p += 2;
        base = 16;
    } else if (base == 0)
        base = p[0] == '0' ? 8 : 10;
    for (;; p++) {
        int digit = __digit_value((unsigned char)*p);
        if (digit >= base)
            break;
        any = 1;
        if (value > (limit - (unsigned long)digit) / (unsigned long)base) {
            *overflow = 1;
            value = limit;
        } else if (!*overflow)
            value = value * (unsigned long)base + (unsigned long)digit;
    }
    if (end)
        *end = (char *)(any ? p : text);
    return any ? value : 0;
}

long strtol(const char *text, char **end, int base)
{
    int negative, overflow;
    unsigned long limit;
    unsigned long value;
    /* The magnitude of LONG_MIN is one more than LONG_MAX. */
    value = __convert(text, end, base, (unsigned long)LONG_MAX + 1, &negative, &overflow);
    limit = negative ? (unsigned long)LONG_MAX + 1 : (unsigned long)LONG_MAX;
    if (overflow || value > limit) {
        errno = ERANGE;
        return negative ? LONG_MIN : LONG_MAX;
    }
    if (negative)
        return value == (unsigned long)LONG_MAX + 1 ? LONG_MIN : -(long)value;
    return (long)value;
}

/* As C says, a minus sign negates the value in unsigned arithmetic. */
unsigned long strtoul(const char *text, char **end, int base)
{
    int negative, overflow;
    unsigned long value = __convert(text, end, base, ULONG_MAX, &negative, &overflow);
    if (overflow) {
        errno = ERANGE;
        return ULONG_MAX;
    }
    return negative ? 0UL - value : value;
}

long atol(const char *text) { return strtol(text, (char **)0, 10); }

/* Out of the range of int the result is undefined in C: here it is the low 16 bits. */
int atoi(const char *text) { return (int)strtol(text, (char **)0, 10); }
