/* Fixed-point signal processing as sensor firmware does it: a Q15 FIR low-pass, a biquad
   IIR section, a saturating moving average and a peak detector over a synthetic signal. */
#include "portable.h"

#define TAPS 9
#define SAMPLES 96

static const i16 fir_coefficients[TAPS] = {-412, 0, 3276, 8192, 10922, 8192, 3276, 0, -412};

/* A biquad in Q14: b0, b1, b2, a1, a2 (a0 = 1). */
static const i16 biquad[5] = {1506, 3012, 1506, -19512, 9152};

static i16 history[TAPS];
static int history_at;
static i32 z1, z2;

static i16 saturate(i32 v)
{
    if (v > 32767L)
        return 32767;
    if (v < -32768L)
        return -32768;
    return (i16)v;
}

static i16 fir_step(i16 x)
{
    i32 acc = 0;
    int k, at;
    history[history_at] = x;
    at = history_at;
    for (k = 0; k < TAPS; k++) {
        acc += (i32)fir_coefficients[k] * history[at];
        at = at == 0 ? TAPS - 1 : at - 1;
    }
    history_at = history_at + 1 == TAPS ? 0 : history_at + 1;
    /* Round to nearest, then back to Q0. */
    return saturate((acc + 16384L) >> 15);
}

static i16 biquad_step(i16 x)
{
    /* Transposed direct form II, state kept in Q14-scaled 32-bit words. */
    i32 y = ((i32)biquad[0] * x + z1) >> 14;
    z1 = (i32)biquad[1] * x - (i32)biquad[3] * y + z2;
    z2 = (i32)biquad[2] * x - (i32)biquad[4] * y;
    return saturate(y);
}

struct average {
    i16 window[8];
    int at;
    i32 sum;
};

static i16 average_step(struct average *a, i16 x)
{
    a->sum -= a->window[a->at];
    a->window[a->at] = x;
    a->sum += x;
    a->at = (a->at + 1) & 7;
    return (i16)(a->sum >> 3);
}

/* A triangle wave with a square-wave disturbance and a little pseudo-random noise. */
static i16 signal_at(int n, u16 *noise)
{
    i16 phase = (i16)(n % 32);
    i16 triangle, square;
    if (phase >= 16)
        phase = (i16)(32 - phase);
    triangle = (i16)(phase * 1500 - 12000);
    square = (i16)((n / 3) & 1 ? 4000 : -4000);
    *noise = (u16)(*noise * 25173u + 13849u);
    return (i16)(triangle + square + (i16)((i16)(*noise >> 4) % 512 - 256));
}

static u16 isqrt32(u32 v)
{
    u32 result = 0;
    u32 bit = 1UL << 30;
    while (bit > v)
        bit >>= 2;
    while (bit != 0) {
        if (v >= result + bit) {
            v -= result + bit;
            result = (result >> 1) + bit;
        } else {
            result >>= 1;
        }
        bit >>= 2;
    }
    return (u16)result;
}

int main(void)
{
    static struct average average;
    u16 noise = 1;
    i32 energy_in = 0, energy_out = 0;
    i16 peak = -32768, trough = 32767;
    int peak_at = 0, crossings = 0;
    i16 previous = 0;
    u32 hash = 0;
    int n;
    for (n = 0; n < SAMPLES; n++) {
        i16 x = signal_at(n, &noise);
        i16 low = fir_step(x);
        i16 smooth = biquad_step(low);
        i16 avg = average_step(&average, smooth);
        energy_in += ((i32)x * x) >> 10;
        energy_out += ((i32)avg * avg) >> 10;
        if (avg > peak) {
            peak = avg;
            peak_at = n;
        }
        if (avg < trough)
            trough = avg;
        if ((previous < 0 && avg >= 0) || (previous >= 0 && avg < 0))
            crossings++;
        previous = avg;
        hash = (hash << 5 | hash >> 27) ^ (u16)avg;
        if (n % 12 == 0) {
            putdec(n);
            putchar(' ');
            putdec(x);
            putchar(' ');
            putdec(low);
            putchar(' ');
            putdec(smooth);
            putchar(' ');
            putdec(avg);
            putchar('\n');
        }
    }
    putstr("rms in ");
    putdec(isqrt32((u32)energy_in / SAMPLES * 1024UL));
    putstr(" out ");
    putdec(isqrt32((u32)energy_out / SAMPLES * 1024UL));
    putchar('\n');
    putstr("peak ");
    putdec(peak);
    putstr(" at ");
    putdec(peak_at);
    putstr(" trough ");
    putdec(trough);
    putstr(" crossings ");
    putdec(crossings);
    putchar('\n');
    putstr("hash ");
    puthex(hash, 8);
    putchar('\n');
    return 0;
}
