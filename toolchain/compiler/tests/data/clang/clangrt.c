/* Run-time routines of the clang builds of the test programs: the integer helpers clang calls
   (shift-and-add multiply, restoring divide, shift loops), memory functions and putchar, which
   writes to the simulator's console device. Compiled by clang itself with -ffreestanding. */
typedef unsigned int u16;
typedef unsigned long u32;
typedef unsigned long long u64;

#define UNSIGNED_DIVMOD(NAME, T, TOP)                                                      \
    static T NAME(T n, T d, T *remainder)                                                  \
    {                                                                                      \
        T q = 0, r = 0;                                                                    \
        int i;                                                                             \
        for (i = 0; i < (int)(8 * sizeof(T)); i++) {                                       \
            r = (r << 1) | ((n & TOP) != 0);                                               \
            n <<= 1;                                                                       \
            q <<= 1;                                                                       \
            if (r >= d) {                                                                  \
                r -= d;                                                                    \
                q |= 1;                                                                    \
            }                                                                              \
        }                                                                                  \
        *remainder = r;                                                                    \
        return q;                                                                          \
    }

UNSIGNED_DIVMOD(udivmod16, u16, 0x8000u)
UNSIGNED_DIVMOD(udivmod32, u32, 0x80000000ul)
UNSIGNED_DIVMOD(udivmod64, u64, 0x8000000000000000ull)

#define MULTIPLY(NAME, T)                                                                  \
    T NAME(T a, T b)                                                                       \
    {                                                                                      \
        T r = 0;                                                                           \
        while (b != 0) {                                                                   \
            if (b & 1)                                                                     \
                r += a;                                                                    \
            a <<= 1;                                                                       \
            b >>= 1;                                                                       \
        }                                                                                  \
        return r;                                                                          \
    }

MULTIPLY(__mspabi_mpyi, u16)
MULTIPLY(__mspabi_mpyl, u32)
MULTIPLY(rt_mpyll, u64)

#define DIVISION(BITS, SIGNED, UNSIGNED, DIVS, REMS, DIVU, REMU)                           \
    UNSIGNED DIVU(UNSIGNED a, UNSIGNED b)                                                  \
    {                                                                                      \
        UNSIGNED r;                                                                        \
        return udivmod##BITS(a, b, &r);                                                    \
    }                                                                                      \
    UNSIGNED REMU(UNSIGNED a, UNSIGNED b)                                                  \
    {                                                                                      \
        UNSIGNED r;                                                                        \
        udivmod##BITS(a, b, &r);                                                           \
        return r;                                                                          \
    }                                                                                      \
    SIGNED DIVS(SIGNED a, SIGNED b)                                                        \
    {                                                                                      \
        UNSIGNED r, q = udivmod##BITS(a < 0 ? 0 - (UNSIGNED)a : (UNSIGNED)a,               \
                                      b < 0 ? 0 - (UNSIGNED)b : (UNSIGNED)b, &r);          \
        return (SIGNED)((a < 0) != (b < 0) ? 0 - q : q);                                   \
    }                                                                                      \
    SIGNED REMS(SIGNED a, SIGNED b)                                                        \
    {                                                                                      \
        UNSIGNED r;                                                                        \
        udivmod##BITS(a < 0 ? 0 - (UNSIGNED)a : (UNSIGNED)a,                               \
                      b < 0 ? 0 - (UNSIGNED)b : (UNSIGNED)b, &r);                          \
        return (SIGNED)(a < 0 ? 0 - r : r);                                                \
    }

DIVISION(16, int, u16, __mspabi_divi, __mspabi_remi, __mspabi_divu, __mspabi_remu)
DIVISION(32, long, u32, __mspabi_divli, __mspabi_remli, __mspabi_divul, __mspabi_remul)
DIVISION(64, long long, u64, rt_divlli, rt_remlli, rt_divull, rt_remull)

#define SHIFTS(T, S, LEFT, RIGHT, ARITH)                                                   \
    T LEFT(T a, int n)                                                                     \
    {                                                                                      \
        for (n &= 8 * sizeof(T) - 1; n > 0; n--)                                           \
            a <<= 1;                                                                       \
        return a;                                                                          \
    }                                                                                      \
    T RIGHT(T a, int n)                                                                    \
    {                                                                                      \
        for (n &= 8 * sizeof(T) - 1; n > 0; n--)                                           \
            a >>= 1;                                                                       \
        return a;                                                                          \
    }                                                                                      \
    S ARITH(S a, int n)                                                                    \
    {                                                                                      \
        for (n &= 8 * sizeof(T) - 1; n > 0; n--)                                           \
            a = (S)(((T)a >> 1) | ((T)a & ((T)1 << (8 * sizeof(T) - 1))));                \
        return a;                                                                          \
    }

SHIFTS(u16, int, __mspabi_slli, __mspabi_srli, __mspabi_srai)
SHIFTS(u32, long, __mspabi_slll, __mspabi_srll, __mspabi_sral)
SHIFTS(u64, long long, __ashldi3, __lshrdi3, __ashrdi3)

void *memcpy(void *d, const void *s, u16 n)
{
    unsigned char *o = d;
    const unsigned char *i = s;
    while (n--)
        *o++ = *i++;
    return d;
}

void *memmove(void *d, const void *s, u16 n)
{
    unsigned char *o = d;
    const unsigned char *i = s;
    if (o < i) {
        while (n--)
            *o++ = *i++;
    } else {
        while (n--)
            o[n] = i[n];
    }
    return d;
}

void *memset(void *d, int c, u16 n)
{
    unsigned char *o = d;
    while (n--)
        *o++ = (unsigned char)c;
    return d;
}

int memcmp(const void *a, const void *b, u16 n)
{
    const unsigned char *x = a, *y = b;
    for (; n > 0; n--, x++, y++)
        if (*x != *y)
            return *x < *y ? -1 : 1;
    return 0;
}

int putchar(int c)
{
    *(volatile unsigned char *)0x00ff = (unsigned char)c;
    return c;
}
