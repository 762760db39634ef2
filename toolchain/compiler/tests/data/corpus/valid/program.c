/* A small but complete firmware-style program: a ring buffer, a CRC, string helpers,
   a state machine and interrupt handlers over memory-mapped registers. */
#include "corpus.h"

#define BUFFER_SIZE 16
#define LED 0x01

sfrb P1OUT = 0x21;
sfrb P1DIR = 0x22;
sfrw TACTL = 0x160;

typedef struct {
    unsigned char data[BUFFER_SIZE];
    unsigned head, tail;
    unsigned overflow : 1;
} ring;

static ring rx;
static volatile unsigned ticks;

static int ring_put(ring *r, unsigned char c)
{
    unsigned next = (r->head + 1) % BUFFER_SIZE;
    if (next == r->tail) {
        r->overflow = 1;
        return 0;
    }
    r->data[r->head] = c;
    r->head = next;
    return 1;
}

static int ring_get(ring *r)
{
    int c;
    if (r->head == r->tail)
        return -1;
    c = r->data[r->tail];
    r->tail = (r->tail + 1) % BUFFER_SIZE;
    return c;
}

unsigned crc16(const unsigned char *p, size_type n)
{
    unsigned crc = 0xFFFF;
    int bit;
    while (n--) {
        crc ^= (unsigned)*p++ << 8;
        for (bit = 0; bit < 8; bit++)
            crc = crc & 0x8000 ? (crc << 1) ^ 0x1021 : crc << 1;
    }
    return crc;
}

size_type string_length(const char *s)
{
    const char *p = s;
    while (*p)
        p++;
    return (size_type)(p - s);
}

char *string_copy(char *to, const char *from)
{
    char *start = to;
    while ((*to++ = *from++) != 0)
        ;
    return start;
}

int string_compare(const char *a, const char *b)
{
    for (; *a && *a == *b; a++, b++)
        ;
    return (unsigned char)*a - (unsigned char)*b;
}

enum mode { OFF, BLINK, STEADY };

static enum mode step(enum mode m, int input)
{
    switch (m) {
    case OFF:
        return input ? BLINK : OFF;
    case BLINK:
        return input > 1 ? STEADY : input ? BLINK : OFF;
    default:
        return input ? m : OFF;
    }
}

void timer(void) __interrupt[18]
{
    ticks++;
    if ((ticks & 7) == 0)
        P1OUT ^= LED;
}

void delay(unsigned n)
{
    unsigned start = ticks;
    while ((unsigned)(ticks - start) < n)
        ;
}

int main(void)
{
    static const unsigned char message[] = "123456789";
    char copy[16];
    enum mode m = OFF;
    int c;
    P1DIR |= LED;
    TACTL = 0x0210;
    string_copy(copy, "abc");
    if (crc16(message, string_length((const char *)message)) != 0x29B1)
        return 1;
    ring_put(&rx, 'x');
    while ((c = ring_get(&rx)) >= 0)
        m = step(m, c);
    for (;;) {
        delay(100);
        if (string_compare(copy, "abc") == 0 && m != STEADY)
            break;
    }
    return 0;
}
