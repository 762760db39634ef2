/* Values computed again while a register still holds them, across branches and joins, and
   values built in a temporary only to be moved to a variable: a table searched by a scaled
   index, byte arithmetic moved between variables, commutative updates, a carry read after the
   repeated part, loops that change the index between its uses, and a volatile read twice. */
#include "portable.h"

struct pair {
    i16 key;
    i16 value;
};

static const struct pair table[9] = {
    {-40, 1}, {-3, 7}, {0, 11}, {2, 13}, {9, 17}, {10, 19}, {250, 23}, {4000, 29}, {32767, 31},
};

static volatile u16 port = 0x1234;

static i16 search(i16 key)
{
    i16 low = 0, up = 8, found = -1;
    while (low <= up) {
        i16 mid = (i16)((low + up) >> 1);
        if (table[mid].key == key) {
            found = table[mid].value;
            break;
        }
        if (table[mid].key > key)
            up = (i16)(mid - 1);
        else
            low = (i16)(mid + 1);
    }
    return found;
}

/* The same index on both arms of a branch and after the join. */
static i16 arms(i16 i, i16 j)
{
    i16 r;
    if (j & 1)
        r = table[i].key + table[i].value;
    else
        r = table[i].value - table[i].key;
    return (i16)(r ^ table[i].key);
}

/* The index changes between two reads of table[i]: the second must use the new one. */
static i16 changed(i16 i)
{
    i16 a = table[i].key;
    i = (i16)(i + 1);
    return (i16)(a + table[i].key);
}

static u16 bytes(u16 x, u16 y)
{
    u8 a = (u8)(x + y), b = (u8)y, c;
    c = (u8)(a + b);
    a = (u8)(c ^ 0x5A);
    return (u16)(a << 8 | c);
}

static u16 commuted(u16 s, u16 v)
{
    s = (u16)(s + s + (s >> 15)) ^ v;
    return (u16)(s & v | (s + v));
}

/* A 32-bit sum whose low word is rebuilt while the carry of the high word is still wanted. */
static u32 carried(u16 a, u16 b)
{
    u32 x = (u32)a << 1, y = (u32)(u16)(a << 1) + b;
    return x + y;
}

static u16 twice(void)
{
    u16 a = port, b = port;
    return (u16)(a - b + (a << 1));
}

int main(void)
{
    static const i16 keys[] = {-40, -41, -3, 0, 1, 2, 9, 10, 11, 250, 4000, 32767, -32768};
    u16 sum = 0;
    int i, j;
    for (i = 0; i < (int)(sizeof keys / sizeof keys[0]); i++) {
        putdec(search(keys[i]));
        putchar(' ');
    }
    putchar('\n');
    for (i = 0; i < 9; i++)
        for (j = 0; j < 2; j++) {
            putdec(arms((i16)i, (i16)j));
            putchar(' ');
        }
    putchar('\n');
    for (i = 0; i < 8; i++) {
        putdec(changed((i16)i));
        putchar(' ');
    }
    putchar('\n');
    for (i = 0; i < 6; i++) {
        const u16 x = (u16)(0x37 * i + 0xF0), y = (u16)(0x1F1 * i);
        puthex(bytes(x, y), 4);
        putchar(' ');
        puthex(commuted(x, y), 4);
        putchar(' ');
        puthex(carried((u16)(0x8000 + 0x1111 * i), y), 8);
        putchar(' ');
        sum = (u16)(sum << 1 | sum >> 15) ^ bytes(y, x);
    }
    puthex(sum, 4);
    putchar(' ');
    puthex(twice(), 4);
    putchar('\n');
    return 0;
}
