/* A call argument whose evaluation runs a && or || only for its effects, before the value it
   passes, while the arguments before it already wait in their registers: those keep their
   values on both paths of the short circuit, for one- to two-word arguments and mixes. */
#include "portable.h"

static i16 word = 3;
static i16 taken;
static i32 wide = -2;
static i32 *wideAt = &wide;
static u8 small = 0xbd;
static u32 seen[3];

static void line(const char *label)
{
    int i;
    putstr(label);
    for (i = 0; i < 3; i++) {
        putchar(' ');
        puthex(seen[i], 8);
        seen[i] = 0;
    }
    putchar(' ');
    putdec(taken);
    putchar('\n');
    taken = 0;
}

static void pair(u32 a, u32 b)
{
    seen[0] = a;
    seen[1] = b;
}

static void words(i16 a, i16 b, i16 c)
{
    seen[0] = (u16)a;
    seen[1] = (u16)b;
    seen[2] = (u16)c;
}

static void mixed(i16 a, i32 b, u8 c)
{
    seen[0] = (u16)a;
    seen[1] = (u32)b;
    seen[2] = c;
}

static void run(i16 a)
{
    u8 c = small;
    u32 local = 0xbd + a;
    pair(c, (a || (taken = 5), *wideAt));
    line("||");
    pair(c, (a && (taken = 6), wide));
    line("&&");
    pair(0xbd, (word || (taken = 7), wide));
    line("constant");
    pair(local, (!(a || (taken++, word)), wide));
    line("u32 !||");
    words(1, (a && (taken = 8), 2), (a || (taken += 1), 3));
    line("words");
    mixed(c, ((a && word) || (taken = 9), wide), (u8)(a && (taken += 2), local));
    line("mixed");
}

int main(void)
{
    run(0);
    run(1);
    return 0;
}
