/* Functions written alike that the optimiser must still treat apart: callers whose code is the
   same but for the function they call, where one callee reads only its first argument and the
   other both (a caller of the first may leave the second argument unbuilt, a caller of the
   second may not), or one returns a byte and the other a word; and the same callers again, so
   that what was found for one function's code meets code read alike. */
#include "portable.h"

static u8 low_byte(u16 x)
{
    u16 i, r = x;
    for (i = 0; i < (x & 7); i++)
        r = (u16)(r * 3 + i);
    return (u8)(r ^ 0x5A);
}

static u16 full_word(u16 x)
{
    u16 i, r = x;
    for (i = 0; i < (x & 7); i++)
        r = (u16)(r * 3 + i);
    return (u16)(r ^ 0x5A5A);
}

static i16 first_only(i16 a, i16 b)
{
    i16 i, r = a;
    for (i = 0; i < (a & 7); i++)
        r = (i16)(r * 3 + i);
    return (i16)(r + (b & 0));
}

static i16 both(i16 a, i16 b)
{
    i16 i, r = a;
    for (i = 0; i < (a & 7); i++)
        r = (i16)(r * 3 + i);
    return (i16)(r + b);
}

u16 via_byte(u16 v) { return (u16)((u8)low_byte(v) + 1); }
u16 via_word(u16 v) { return (u16)((u8)full_word(v) + 1); }
u16 whole_byte(u16 v) { return low_byte(v); }
u16 whole_word(u16 v) { return full_word(v); }
i16 pass_first(i16 x, i16 y) { return (i16)(first_only(x, (i16)(y * 5)) + 1); }
i16 pass_both(i16 x, i16 y) { return (i16)(both(x, (i16)(y * 5)) + 1); }
i16 pass_first_again(i16 x, i16 y) { return (i16)(first_only(x, (i16)(y * 5)) + 1); }
i16 pass_both_again(i16 x, i16 y) { return (i16)(both(x, (i16)(y * 5)) + 1); }

int main(void)
{
    u16 v;
    for (v = 0; v < 600; v += 37) {
        putdec(via_byte(v));
        putchar(' ');
        putdec(via_word(v));
        putchar(' ');
        putdec(whole_byte(v));
        putchar(' ');
        putdec(whole_word(v));
        putchar(' ');
        putdec(pass_first((i16)v, (i16)(v + 3)));
        putchar(' ');
        putdec(pass_both((i16)v, (i16)(v + 3)));
        putchar(' ');
        putdec(pass_first_again((i16)(v + 1), (i16)v));
        putchar(' ');
        putdec(pass_both_again((i16)(v + 1), (i16)v));
        putchar('\n');
    }
    return 0;
}
