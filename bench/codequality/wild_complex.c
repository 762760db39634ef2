/* A loop of complex-number arithmetic on integer parts, as signal-processing code writes it:
   products, sums and a running magnitude, in structures. */

struct complex {
    int re;
    int im;
};

static struct complex signal[16];

volatile int repeat_input = 8;

static struct complex multiply(struct complex a, struct complex b)
{
    struct complex c;
    c.re = a.re * b.re - a.im * b.im;
    c.im = a.re * b.im + a.im * b.re;
    return c;
}

int main(void)
{
    int i, r, repeat = repeat_input;
    struct complex acc = {1, 0}, w = {3, -2};
    int energy = 0;
    for (i = 0; i < 16; i++) {
        signal[i].re = i - 8;
        signal[i].im = 5 - i;
    }
    for (r = 0; r < repeat; r++)
        for (i = 0; i < 16; i++) {
            struct complex p = multiply(signal[i], w);
            acc.re = (acc.re + p.re) & 0x3FF;
            acc.im = (acc.im + p.im) & 0x3FF;
            energy += p.re * p.re + p.im * p.im;
        }
    return acc.re + acc.im + energy;
}
