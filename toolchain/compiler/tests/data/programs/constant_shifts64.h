/* 64-bit shifts by constant counts, signed and unsigned, left and right: in expressions, in
   compound assignments to locals and globals, of volatile objects, combined with other
   operators, narrowed to their low words and as conditions, over edge values and a few
   pseudo-random ones. Counts the compiler does in line and counts it leaves to the run-time's
   routines must give the same values. The including program defines COUNTS(X), which names
   its counts. */
#include "conformance.h"

#define K64(hi, lo) (((u64)(hi) << 32) | (u64)(lo))
static const u64 values[] = {0, 1, K64(0xffffffffUL, 0xffffffffUL), 2, K64(0x80000000UL, 0),
                             K64(0x7fffffffUL, 0xffffffffUL), K64(0x80000000UL, 1), 0xffffUL, 0x10000UL,
                             K64(0, 0xffffffffUL), K64(1, 0), K64(0x01234567UL, 0x89abcdefUL),
                             K64(0xfedcba98UL, 0x76543210UL), K64(0x9e1883f7UL, 0xbe1a7fe6UL),
                             K64(0x0062f521UL, 0xfef50d3dUL), K64(0xffff8000UL, 0x00007fffUL)};

#define COUNT(a) ((int)(sizeof(a) / sizeof((a)[0])))

static u64 gu;
static i64 gs;
static volatile u64 wu;
static volatile i64 ws;

/* One function per count, written the way programs write it: a constant right operand. */
#define SHIFTS(n)                                                                                   \
    static u32 shift_##n(u64 u, i64 s, u32 h)                                                       \
    {                                                                                               \
        u64 lu = u;                                                                                 \
        i64 ls = s;                                                                                 \
        h = mix64(h, u << n);                                                                       \
        h = mix64(h, u >> n);                                                                       \
        h = mix64(h, (u64)(s << n));                                                                \
        h = mix64(h, (u64)(s >> n) + u);                                                            \
        h = mixIn(h, (u32)(u >> n) ^ (u16)(s >> n));                                                \
        lu >>= n;                                                                                   \
        ls <<= n;                                                                                   \
        h = mix64(h, lu ^ (u64)ls);                                                                 \
        gu = u;                                                                                     \
        gu <<= n;                                                                                   \
        gs = s;                                                                                     \
        gs >>= n;                                                                                   \
        h = mix64(h, gu - (u64)gs);                                                                 \
        ws = s;                                                                                     \
        ws >>= n;                                                                                   \
        h = mix64(h, (u64)ws);                                                                      \
        wu = u;                                                                                     \
        h = mix64(h, wu << n);                                                                      \
        if ((s >> n) < 0 || (u << n) == 0)                                                          \
            h = mixIn(h, 1);                                                                        \
        return h;                                                                                   \
    }
COUNTS(SHIFTS)

int main(void)
{
    int i;
    for (i = 0; i < COUNT(values); i++) {
        const u64 u = values[i];
        u32 h = 0;
#define CALL(n) h = shift_##n(u, (i64)u, h);
        COUNTS(CALL)
        puthex((u32)(u >> 32), 8);
        puthex((u32)u, 8);
        putsum("", h);
    }
    return 0;
}
