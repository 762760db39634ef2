/* Integer remainders by shift and subtract, as a library does without a divide instruction:
   16- and 32-bit operands, with the signs of C's remainder. */

volatile unsigned long seed_input = 0x2545F491ul;
volatile int repeat_input = 24;

static unsigned long umod32(unsigned long a, unsigned long b)
{
    unsigned long bit = 1;
    if (b == 0)
        return a;
    while (b < a && !(b & 0x80000000ul)) {
        b <<= 1;
        bit <<= 1;
    }
    while (bit) {
        if (a >= b)
            a -= b;
        b >>= 1;
        bit >>= 1;
    }
    return a;
}

static unsigned umod16(unsigned a, unsigned b)
{
    unsigned bit = 1;
    if (b == 0)
        return a;
    while (b < a && !(b & 0x8000u)) {
        b <<= 1;
        bit <<= 1;
    }
    while (bit) {
        if (a >= b)
            a -= b;
        b >>= 1;
        bit >>= 1;
    }
    return a;
}

static int smod16(int a, int b)
{
    unsigned ua = a < 0 ? 0u - (unsigned)a : (unsigned)a;
    unsigned ub = b < 0 ? 0u - (unsigned)b : (unsigned)b;
    unsigned r = umod16(ua, ub);
    return a < 0 ? -(int)r : (int)r;
}

int main(void)
{
    unsigned long x = seed_input, acc = 0;
    int r, repeat = repeat_input;
    for (r = 0; r < repeat; r++) {
        x ^= x << 7;
        x ^= x >> 9;
        x ^= x << 8;
        acc += umod32(x, (x >> 13) | 3u);
        acc ^= umod16((unsigned)x, (unsigned)(x >> 20) | 1u);
        acc += (unsigned)smod16((int)(x >> 3), (int)((x >> 24) - 128) | 1);
    }
    return (int)(acc ^ (acc >> 16));
}
