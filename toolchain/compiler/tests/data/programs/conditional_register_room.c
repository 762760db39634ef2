/* Conditional code (here the value of a comparison) that loads an address and then wants four
   registers in a row for a 64-bit value, while values from before it hold registers they may
   not leave: the address it loaded itself moves aside to make room. */
#include "portable.h"

static i32 g_10 = -9L;
static long long g_3 = 0x2961C0F8067E307BLL;
static unsigned long long g_8 = 8UL;
static i32 *volatile g_9 = &g_10;
static i8 g_5 = 7;
static i8 *g_23 = &g_5;
static i32 *g_26[3] = {&g_10, &g_10, &g_10};
static int calls;
static i32 seen;

static i16 safe_mod(i16 si1, i16 si2)
{
    return ((si2 == 0) || ((si1 == (-32767 - 1)) && (si2 == (-1)))) ? si1 : (i16)(si1 % si2);
}

static u16 safe_add(u16 ui1, u16 ui2)
{
    return (u16)(ui1 + ui2);
}

static i32 *pick(const i32 *p, u32 a, u16 b, u32 c)
{
    calls += (int)(a + b + c) & 7;
    return p == &g_10 ? &g_10 : 0;
}

static i8 mixed(i32 l_2, i32 l_6)
{
    i8 *l_4 = &g_5;
    unsigned long long *l_7 = &g_8;
    i32 *l_11 = &g_10;
    i8 **l_22 = &g_23;
    i32 **l_25 = &g_26[0];
    (*g_9) |= ((l_2 >= ((*l_4) ^= g_3)) <= ((*l_7) = (l_2 || l_6)));
    seen = g_5 * 1000L + g_10;
    (*l_11) = (l_11 != ((*l_25) = pick(((safe_mod(((*l_11), (((*l_4) = (((safe_add(0x8064, 0x8A27)), ((*l_22) = 0)) != &g_5)) ^ 0xFB)), (i16)(*l_11))), &g_10), (u32)*l_11, (u16)*l_11, (u32)g_10)));
    return g_5;
}

/* The first statement alone, with what it leaves behind. */
static i32 first_only(i32 l_2, i32 l_6)
{
    i8 *l_4 = &g_5;
    unsigned long long *l_7 = &g_8;
    (*g_9) |= ((l_2 >= ((*l_4) ^= g_3)) <= ((*l_7) = (l_2 || l_6)));
    return g_5 * 1000L + g_10;
}

static void show(const char *label, i32 v)
{
    putstr(label);
    putchar('=');
    putdec(v);
    putchar('\n');
}

int main(void)
{
    show("first_only", first_only((i32)0xD976FF55L, (i32)0xE3CF9575L));
    show("first_only zero", first_only(0L, 0L));
    g_10 = -9L;
    show("mixed", mixed((i32)0xD976FF55L, (i32)0xE3CF9575L));
    show("seen", seen);
    show("g_5", g_5);
    show("g_10", g_10);
    show("g_8", (i32)g_8);
    show("g_23 null", g_23 == 0);
    show("g_26[0] is &g_10", g_26[0] == &g_10);
    show("calls", calls);
    g_5 = -3;
    g_3 = -2;
    show("mixed again", mixed(5L, 0L));
    show("seen again", seen);
    show("g_10 again", g_10);
    show("g_8 again", (i32)g_8);
    return 0;
}
