/* Updates of elements whose address needs a multiplication or a division (both indices of a
   two-dimensional array in variables, an index divided by a variable): the element is read and
   written at one address, and the update's value is the element's. */
#include "portable.h"

struct Cell {
    unsigned low : 3;
    int high : 6;
    i32 total;
};

static i16 words[6][5];
static i32 longs[6][5];
static volatile u32 shared[6][5];
static i8 bytes[4][7];
static u8 flags[3][3];
static struct Cell cells[3][4];
static i16 row = 2, column = 3, divisor = 3;

static u32 fold(u32 h, i32 v)
{
    return ((h << 5) | (h >> 27)) ^ (u32)v;
}

static void line(const char *label, i32 v)
{
    putstr(label);
    putchar('=');
    putdec(v);
    putchar('\n');
}

static void fill(void)
{
    int i, j;
    for (i = 0; i < 6; i++)
        for (j = 0; j < 5; j++) {
            words[i][j] = (i16)(i * 100 + j);
            longs[i][j] = 70000L * i - j;
            shared[i][j] = 0xFFFFFFFFUL - (u32)(i * j);
        }
    for (i = 0; i < 4; i++)
        for (j = 0; j < 7; j++)
            bytes[i][j] = (i8)(i * 7 + j - 10);
    for (i = 0; i < 3; i++)
        for (j = 0; j < 3; j++)
            flags[i][j] = (u8)(0x11 * (i + j));
    for (i = 0; i < 3; i++)
        for (j = 0; j < 4; j++) {
            cells[i][j].low = (unsigned)(i + j);
            cells[i][j].high = i - j;
            cells[i][j].total = 1000L * i + j;
        }
}

static u32 checksum(void)
{
    u32 h = 0;
    int i, j;
    for (i = 0; i < 6; i++)
        for (j = 0; j < 5; j++) {
            h = fold(h, words[i][j]);
            h = fold(h, longs[i][j]);
            h = fold(h, (i32)(shared[i][j] & 0x7FFFFFFFUL));
        }
    for (i = 0; i < 4; i++)
        for (j = 0; j < 7; j++)
            h = fold(h, bytes[i][j]);
    for (i = 0; i < 3; i++)
        for (j = 0; j < 3; j++)
            h = fold(h, flags[i][j]);
    for (i = 0; i < 3; i++)
        for (j = 0; j < 4; j++) {
            h = fold(h, cells[i][j].low);
            h = fold(h, cells[i][j].high);
            h = fold(h, cells[i][j].total);
        }
    return h;
}

static void updates(void)
{
    i16 i = row, j = column;
    i32 v;
    words[i][j] += 1;
    words[j][i] -= 7;
    words[i][i] *= 3;
    words[j][j] /= divisor;
    words[i + 1][j - 1] %= 7;
    words[i][j - 2] <<= 2;
    words[i - 1][j] >>= 1;
    words[j][i + 1] ^= 0x5a5a;
    words[i][j + 1] |= 0x0f00;
    words[j + 1][j] &= 0x00ff;
    words[i][j]++;
    --words[j][i];
    line("words", (i32)words[i][j] + words[j][i] + words[i][i] + words[j][j]);
    longs[i][j] += 100000L;
    longs[j][i] ^= 0x6B887A22L;
    longs[i][i] *= 3;
    longs[j][j]++;
    longs[i][j - 1] -= 70001L;
    line("longs", longs[i][j] - longs[j][i] + longs[i][i] + longs[j][j]);
    shared[i][j] ^= (0x6B887A22UL ^ 0x97156C97UL);
    shared[j][i] += 0x10000UL;
    shared[i][i]--;
    putstr("shared ");
    puthex(shared[i][j], 8);
    putchar(' ');
    puthex(shared[j][i] + shared[i][i], 8);
    putchar('\n');
    bytes[i][j + 2] += 100;
    bytes[j][i + 3]--;
    bytes[i - 1][j * 2] *= 3;
    line("bytes", (i32)bytes[i][j + 2] + bytes[j][i + 3] + bytes[i - 1][j * 2]);
    flags[i][j - 1] |= 0x80;
    flags[j - 1][i] ^= 0xff;
    line("flags", flags[i][j - 1] * 256L + flags[j - 1][i]);
    cells[j - 1][i].high = -1;
    cells[j - 2][i].low = 7;
    v = cells[i - 1][i].low = 6;
    line("stores", v + cells[j - 1][i].high + cells[j - 2][i].low);
    cells[i][j].low += 5;
    cells[i][j].high -= 9;
    cells[i - 1][j].total *= 7;
    cells[i][j - 1].total++;
    line("cells", (i32)cells[i][j].low + cells[i][j].high + cells[i - 1][j].total + cells[i][j - 1].total);
    /* The value of the update is the element's new (or, postfix, old) value. */
    v = words[i][j] += 5;
    v = v * 1000 + words[j][i]++;
    v = v * 10 + ++bytes[i][j];
    line("values", v);
    v = longs[i][j]-- - (longs[j][i] += 1);
    line("long values", v);
    /* An index divided by a variable needs a routine too. */
    words[12 / divisor][column] += 40;
    longs[row][14 / divisor] -= 3;
    line("divided", (i32)words[4][3] + longs[2][4]);
}

int main(void)
{
    fill();
    updates();
    putstr("checksum ");
    puthex(checksum(), 8);
    putchar('\n');
    return 0;
}
