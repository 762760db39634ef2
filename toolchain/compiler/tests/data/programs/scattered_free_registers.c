/* A 64-bit comparison whose right side is itself a comparison of 64-bit values, with a byte
   parameter and a pointer held: the free registers before the inner comparison were enough in
   number but not four in a row, and the values held before it may not move inside it. */
#include "conformance.h"

static i32 g;
static i32 *gp = &g;
static i32 **pp = &gp;

static void update(u8 c, u64 v)
{
    (**pp) ^= ((v >= (0xD30663B8B2EF5EADULL != (!v))) ^ v) + c;
}

static i32 compare(u8 c, u64 v, u64 w)
{
    return ((v < (w == (u64)!v)) ^ (i32)v) - (i32)c;
}

static void put64(u64 v)
{
    puthex((u32)(v >> 32), 8);
    puthex((u32)v, 8);
}

int main(void)
{
    static const u64 values[] = {0, 1, 2, 0xD30663B8B2EF5EADULL, 0xffffffffffffffffULL,
                                 0x8000000000000000ULL, 0x00000000ffffffffULL};
    int i, j;
    for (i = 0; i < (int)(sizeof values / sizeof values[0]); i++) {
        g = 0x12345678L;
        update((u8)(i * 37), values[i]);
        putstr("update ");
        puthex((u32)g, 8);
        for (j = 0; j < (int)(sizeof values / sizeof values[0]); j++) {
            putchar(' ');
            puthex((u32)compare((u8)j, values[i], values[j]), 8);
        }
        putchar(' ');
        put64(values[i]);
        putchar('\n');
    }
    return 0;
}
