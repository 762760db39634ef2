/* Many small functions whose returning tails are alike, as wrappers of checked arithmetic are:
   the link-time optimiser merges their tails and moves blocks, and every function must keep
   its own code at its entry. */
#include "portable.h"

static i16 add_i16(i16 a, i16 b)
{
    return a + b;
}

static i8 add_i8(i8 a, i8 b)
{
    return a + b;
}

static u8 add_u8(u8 a, u8 b)
{
    return a + b;
}

static u8 sub_u8(u8 a, u8 b)
{
    return a - b;
}

static u8 div_u8(u8 a, u8 b)
{
    return b == 0 ? a : a / b;
}

static u8 mod_u8(u8 a, u8 b)
{
    return b == 0 ? a : a % b;
}

static u16 add_u16(u16 a, u16 b)
{
    return a + b;
}

static u16 sub_u16(u16 a, u16 b)
{
    return a - b;
}

static u16 div_u16(u16 a, u16 b)
{
    return b == 0 ? a : a / b;
}

static u16 mod_u16(u16 a, u16 b)
{
    return b == 0 ? a : a % b;
}

static i8 div_i8(i8 a, i8 b)
{
    return b == 0 || (a == -128 && b == -1) ? a : a / b;
}

static i8 mod_i8(i8 a, i8 b)
{
    return b == 0 || (a == -128 && b == -1) ? a : a % b;
}

static i16 div_i16(i16 a, i16 b)
{
    return b == 0 || (a == -32767 - 1 && b == -1) ? a : a / b;
}

static i16 mod_i16(i16 a, i16 b)
{
    return b == 0 || (a == -32767 - 1 && b == -1) ? a : a % b;
}

static u8 shr_u8(u8 a, i16 b)
{
    return b < 0 || b >= 16 ? a : a >> b;
}

static u16 shr_u16(u16 a, u16 b)
{
    return b >= 16 ? a : a >> b;
}

static u32 add_u32(u32 a, u32 b)
{
    return a + b;
}

static u32 sub_u32(u32 a, u32 b)
{
    return a - b;
}

static i32 div_i32(i32 a, i32 b)
{
    return b == 0 || (a == -2147483647L - 1 && b == -1) ? a : a / b;
}

static const i32 values[] = {0, 1, -1, 7, -128, 255, 32767, 100000L};

#define SUM(NAME, T)                                                \
    do {                                                            \
        u32 h = 0;                                        \
        i16 i, j;                                                   \
        for (i = 0; i < 8; i++)                                     \
            for (j = 0; j < 8; j++)                                 \
                h = h * 31 + (u32)NAME((T)values[i], (T)values[j]); \
        putstr(#NAME);                                              \
        putchar(' ');                                               \
        puthex(h, 8);                                               \
        putchar('\n');                                              \
    } while (0)

int main(void)
{
    SUM(add_i16, i16);
    SUM(add_i8, i8);
    SUM(add_u8, u8);
    SUM(sub_u8, u8);
    SUM(div_u8, u8);
    SUM(mod_u8, u8);
    SUM(add_u16, u16);
    SUM(sub_u16, u16);
    SUM(div_u16, u16);
    SUM(mod_u16, u16);
    SUM(div_i8, i8);
    SUM(mod_i8, i8);
    SUM(div_i16, i16);
    SUM(mod_i16, i16);
    SUM(shr_u8, i16);
    SUM(shr_u16, u16);
    SUM(add_u32, u32);
    SUM(sub_u32, u32);
    SUM(div_i32, i32);
    return 0;
}
