/* Loops that index arrays through their loop variables: tables of several dimensions, global,
   local and handed in, of structures, bytes and longs, stepped up, down and by strides, entered
   with constant and variable starts, left by break, continued, entered by goto, with the index
   or the rest of the address changed in the body, and conditions that read the table. */
#include "portable.h"

#define D 5

static i16 cube[D][D][D][D];
static i16 grid[7][9];
struct triple {
    i16 a, b, c;
};
static struct triple triples[12];
static u8 bytes[40];
static i32 longs[10];
static const char word[] = "stepped indices";

static void check(const char *name, u32 value)
{
    putstr(name);
    putchar(' ');
    puthex(value, 8);
    putchar('\n');
}

static i16 search(i16 key)
{
    i16 i, j, k, l;
    for (i = 0; i < D; i++)
        for (j = 0; j < D; j++)
            for (k = 0; k < D; k++)
                for (l = 0; l < D; l++)
                    if (cube[i][j][k][l] == key)
                        return (i16)(i * 1000 + j * 100 + k * 10 + l);
    return -1;
}

static u16 local_table(u16 seed)
{
    i16 t[4][3][6];
    i16 i, j, k;
    u16 sum = 0;
    for (i = 0; i < 4; i++)
        for (j = 0; j < 3; j++)
            for (k = 0; k < 6; k++) {
                seed = (u16)(seed * 75u + 74u);
                t[i][j][k] = (i16)(seed >> 3);
            }
    for (k = 5; k >= 0; k--)
        for (i = 3; i >= 0; i -= 1)
            for (j = 0; j < 3; j++)
                sum = (u16)((sum << 1 | sum >> 15) ^ (u16)t[i][j][k]);
    return sum;
}

static u32 handed_in(i16 (*m)[9], i16 rows, i16 *flat, i16 stride)
{
    u32 sum = 0;
    i16 i, j;
    for (i = 0; i < rows; i++)
        for (j = i; j < 9; j++)
            sum = sum * 31u + (u32)(u16)m[i][j];
    for (i = 0; i < 6; i++)
        sum += (u32)(u16)flat[i * 5 + 1] + (u32)(u16)flat[i * stride];
    return sum;
}

static u32 structures(void)
{
    u32 sum = 0;
    i16 i;
    for (i = 0; i < 12; i++) {
        triples[i].a = (i16)(i * 3);
        triples[i].b = (i16)(triples[i].a - 7);
        triples[i].c = (i16)(triples[i].b * triples[i].a);
    }
    for (i = 11; i >= 0; i -= 3)
        sum = sum * 7u + (u32)(u16)triples[i].c + (u32)(u16)triples[i].b;
    for (i = 0; i < 12; i += 5)
        sum ^= (u32)(u16)triples[i].a << 4;
    return sum;
}

static u32 changed_in_body(void)
{
    u32 sum = 0;
    i16 i, r = 0, skip = 0;
    /* The index moves in the body too. */
    for (i = 0; i < 40; i++) {
        bytes[i] = (u8)(i * 7 + 3);
        if (bytes[i] & 4)
            i++;
    }
    /* The row changes in the body. */
    for (i = 0; i < 9; i++) {
        grid[r][i] = (i16)(i + r * 16);
        if (i == 3 || i == 6)
            r++;
    }
    for (r = 0; r < 7; r++)
        for (i = 0; i < 9; i++)
            sum = sum * 3u + (u32)(u16)grid[r][i];
    for (i = 0; i < 40; i++) {
        if (bytes[i] == 0)
            continue;
        if (++skip > 30)
            break;
        sum += (u32)bytes[i] * (u32)(i + 1);
    }
    return sum;
}

static u32 entered_by_goto(i16 start)
{
    u32 sum = 0;
    i16 i = start;
    if (start > 2)
        goto inside;
    for (i = 0; i < 10; i++) {
        longs[i] = (i32)i * 100000L;
    inside:
        sum += (u32)longs[i] + (u32)i;
    }
    return sum;
}

static u32 strides(void)
{
    u32 sum = 0;
    i16 i, j;
    u16 u;
    for (i = 0; word[i] != 0; i++)
        sum = sum * 5u + (u32)(u8)word[i];
    for (i = 0, j = 9; i < 10; i++, j--)
        longs[i] = (i32)grid[j % 7][j % 9] + (i32)bytes[j * 3 + 2] * 65536L;
    for (i = 0; i < 10; i++)
        sum += (u32)longs[i];
    for (u = 65530u; u != 4u; u++)
        sum += bytes[(u16)(u + 6u)];
    for (i = 10; i < 3; i++)
        sum += (u32)grid[i][i];
    for (i = -4; i < 5; i += 4)
        sum = sum * 11u + (u32)(u16)grid[(i + 4) / 2][i + 4];
    return sum;
}

int main(void)
{
    u16 value = 0x1234;
    i16 i, j, k, l;
    for (i = 0; i < D; i++)
        for (j = 0; j < D; j++)
            for (k = 0; k < D; k++)
                for (l = 0; l < D; l++) {
                    value = (u16)((value << 3 | value >> 13) ^ 0x5A5Au);
                    cube[i][j][k][l] = (i16)(value & 0x3FF);
                }
    check("found", (u32)(u16)search(cube[4][4][4][4]));
    check("middle", (u32)(u16)search(cube[2][3][1][4]));
    check("absent", (u32)(u16)search(0x400));
    check("local", local_table(7));
    for (i = 0; i < 7; i++)
        for (j = 0; j < 9; j++)
            grid[i][j] = (i16)(i * 9 - j * 5);
    check("handed", handed_in(grid, 7, &grid[0][0], 9));
    check("structures", structures());
    check("changed", changed_in_body());
    check("goto", entered_by_goto(0));
    check("goto inside", entered_by_goto(5));
    check("strides", strides());
    return 0;
}
