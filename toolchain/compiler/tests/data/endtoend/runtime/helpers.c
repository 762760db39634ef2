/* The integer run-time routines the end-to-end programs need, in C for the compiler itself:
   multiply, divide and remainder of 16 and 32 bits, with the names and registers of the
   calling convention (the first operand in R15 or R14:R15, the second after it). */

unsigned __uint16_mul(unsigned a, unsigned b)
{
    unsigned r = 0;
    while (b) {
        if (b & 1)
            r += a;
        a <<= 1;
        b >>= 1;
    }
    return r;
}

int __int16_mul(int a, int b)
{
    return (int)__uint16_mul((unsigned)a, (unsigned)b);
}

unsigned long __uint32_mul(unsigned long a, unsigned long b)
{
    unsigned long r = 0;
    while (b) {
        if (b & 1)
            r += a;
        a <<= 1;
        b >>= 1;
    }
    return r;
}

long __int32_mul(long a, long b)
{
    return (long)__uint32_mul((unsigned long)a, (unsigned long)b);
}

long __int32_mul_16x16(int a, int b)
{
    return __int32_mul((long)a, (long)b);
}

unsigned long __uint32_mul_16x16(unsigned a, unsigned b)
{
    return __uint32_mul((unsigned long)a, (unsigned long)b);
}

static unsigned divmod16(unsigned a, unsigned b, unsigned *remainder)
{
    unsigned q = 0, r = 0;
    int i;
    for (i = 0; i < 16; i++) {
        r = (r << 1) | (a >> 15);
        a <<= 1;
        q <<= 1;
        if (r >= b) {
            r -= b;
            q |= 1;
        }
    }
    *remainder = r;
    return q;
}

unsigned __uint16_div(unsigned a, unsigned b)
{
    unsigned r;
    return divmod16(a, b, &r);
}

unsigned __uint16_mod(unsigned a, unsigned b)
{
    unsigned r;
    divmod16(a, b, &r);
    return r;
}

int __int16_div(int a, int b)
{
    unsigned r;
    unsigned q = divmod16(a < 0 ? 0u - (unsigned)a : (unsigned)a, b < 0 ? 0u - (unsigned)b : (unsigned)b, &r);
    return (a < 0) != (b < 0) ? -(int)q : (int)q;
}

int __int16_mod(int a, int b)
{
    unsigned r;
    divmod16(a < 0 ? 0u - (unsigned)a : (unsigned)a, b < 0 ? 0u - (unsigned)b : (unsigned)b, &r);
    return a < 0 ? -(int)r : (int)r;
}

static unsigned long divmod32(unsigned long a, unsigned long b, unsigned long *remainder)
{
    unsigned long q = 0, r = 0;
    int i;
    for (i = 0; i < 32; i++) {
        r = (r << 1) | (a >> 31);
        a <<= 1;
        q <<= 1;
        if (r >= b) {
            r -= b;
            q |= 1;
        }
    }
    *remainder = r;
    return q;
}

unsigned long __uint32_div(unsigned long a, unsigned long b)
{
    unsigned long r;
    return divmod32(a, b, &r);
}

unsigned long __uint32_mod(unsigned long a, unsigned long b)
{
    unsigned long r;
    divmod32(a, b, &r);
    return r;
}

long __int32_div(long a, long b)
{
    unsigned long r;
    unsigned long q = divmod32(a < 0 ? 0ul - (unsigned long)a : (unsigned long)a,
                               b < 0 ? 0ul - (unsigned long)b : (unsigned long)b, &r);
    return (a < 0) != (b < 0) ? -(long)q : (long)q;
}

long __int32_mod(long a, long b)
{
    unsigned long r;
    divmod32(a < 0 ? 0ul - (unsigned long)a : (unsigned long)a, b < 0 ? 0ul - (unsigned long)b : (unsigned long)b,
             &r);
    return a < 0 ? -(long)r : (long)r;
}

int __int16_mul_asgn(int *x, int y)
{
    return *x = __int16_mul(*x, y);
}

int __int16_mod_asgn(int *x, int y)
{
    return *x = __int16_mod(*x, y);
}

unsigned __uint16_mod_asgn(unsigned *x, unsigned y)
{
    return *x = __uint16_mod(*x, y);
}

long __int32_mul_asgn(long *x, long y)
{
    return *x = __int32_mul(*x, y);
}
