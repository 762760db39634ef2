/* Updates in place (compound assignments, increments and decrements) of an element whose
   address needs a run-time routine to compute: rows of three elements or structures of odd
   sizes indexed by variables, indexes that are quotients and remainders. Every operator, for
   every integer width and signedness, and a bit-field member. */
#include "conformance.h"

struct odd {
    i16 a;
    i32 b;
    u8 c;
    unsigned f : 5;
    unsigned bit : 1;
    int g : 6;
};

static i8 s8[3][3];
static u8 v8[3][3];
static i16 s16[3][3];
static u16 v16[3][3];
static i32 s32[3][3];
static u32 v32[3][3];
static i64 s64[3][3];
static u64 v64[3][3];
static struct odd odds[5][3];
static int zero, one = 1, two = 2, three = 3, seven = 7;

/* One update after another on the element [row][column], each operator once; the value is
   folded into h after every step so a wrong step shows even when a later one hides it. */
#define UPDATES(h, a, row, column)                                                              \
    do {                                                                                        \
        a[row][column] = 100;                                                                   \
        a[row][column] += seven;                                                                \
        h = mix64(h, (u64)a[1][2]);                                                             \
        a[row][column] -= three;                                                                \
        h = mix64(h, (u64)a[1][2]);                                                             \
        a[row][column] *= three;                                                                \
        h = mix64(h, (u64)a[1][2]);                                                             \
        a[row][column] /= seven;                                                                \
        h = mix64(h, (u64)a[1][2]);                                                             \
        a[row][column] %= seven;                                                                \
        h = mix64(h, (u64)a[1][2]);                                                             \
        a[row][column] <<= two;                                                                 \
        h = mix64(h, (u64)a[1][2]);                                                             \
        a[row][column] >>= one;                                                                 \
        h = mix64(h, (u64)a[1][2]);                                                             \
        a[row][column] |= 0x31;                                                                 \
        h = mix64(h, (u64)a[1][2]);                                                             \
        a[row][column] &= 0x1e;                                                                 \
        h = mix64(h, (u64)a[1][2]);                                                             \
        a[row][column] ^= 0x55;                                                                 \
        h = mix64(h, (u64)a[1][2]);                                                             \
        a[row][column]++;                                                                       \
        h = mix64(h, (u64)a[1][2]);                                                             \
        ++a[row][column];                                                                       \
        h = mix64(h, (u64)a[1][2]);                                                             \
        h = mix64(h, (u64)a[row][column]--);                                                    \
        h = mix64(h, (u64)--a[row][column]);                                                    \
        h = mix64(h, (u64)(a[row][column] -= 200));                                             \
        h = mix64(h, (u64)a[1][2]);                                                             \
        h = mix64(h, (u64)a[0][2] + (u64)a[1][1] + (u64)a[2][2]);                               \
    } while (0)

static void widths(void)
{
    u32 h;
    h = 0;
    UPDATES(h, s8, one, two);
    putsum("s8 ", h);
    h = 0;
    UPDATES(h, v8, one, two);
    putsum("u8 ", h);
    h = 0;
    UPDATES(h, s16, one, two);
    putsum("s16", h);
    h = 0;
    UPDATES(h, v16, one, two);
    putsum("u16", h);
    h = 0;
    UPDATES(h, s32, one, two);
    putsum("s32", h);
    h = 0;
    UPDATES(h, v32, one, two);
    putsum("u32", h);
    h = 0;
    UPDATES(h, s64, one, two);
    putsum("s64", h);
    h = 0;
    UPDATES(h, v64, one, two);
    putsum("u64", h);
}

/* Indexes that are themselves a quotient and a remainder. */
static void quotients(int k)
{
    u32 h = 0;
    UPDATES(h, s16, k / 3, k % 3);
    UPDATES(h, v32, seven / 5, seven % 5);
    UPDATES(h, s64, k / 3, k % 3);
    putsum("quotients", h);
}

/* Members of structures whose size is no power of two, a bit-field among them. */
static void members(void)
{
    u32 h = 0;
    int i;
    odds[two][one].a = 5;
    odds[two][one].a += seven;
    odds[two][one].b = 100000L;
    odds[two][one].b *= three;
    odds[two][one].b -= 7;
    odds[two][one].c = 250;
    odds[two][one].c += seven;
    odds[two][one].f = 30;
    odds[two][one].f++;
    odds[two][one].f += two;
    h = mix64(h, (u64)odds[two][one].f--);
    odds[two][one].f |= 0x11;
    h = mix64(h, (u64)(i32)(odds[two][zero].f = seven));
    h = mix64(h, (u64)(i32)(odds[two][zero].bit = seven));
    odds[two][two].bit = one;
    odds[two][two].g = -seven;
    h = mix64(h, (u64)(i32)(odds[two][two].g = seven + 40));
    odds[two][one].g = seven;
    odds[two][one].g -= 20;
    odds[two][one].bit = zero;
    odds[4][two].b = 0x1234567L;
    odds[4][two].b <<= three;
    odds[4][two].b >>= one;
    for (i = 0; i < 3; i++) {
        h = mix64(h, (u64)(i32)odds[2][i].a);
        h = mix64(h, (u64)odds[2][i].b);
        h = mix64(h, (u64)odds[2][i].c);
        h = mix64(h, (u64)odds[2][i].f);
        h = mix64(h, (u64)odds[2][i].bit);
        h = mix64(h, (u64)(i32)odds[2][i].g);
        h = mix64(h, (u64)odds[4][i].b);
    }
    putsum("members", h);
}

/* The same updates through a local array, whose address is in the frame. */
static void locals(void)
{
    i32 t[4][3];
    u32 h = 0;
    int i, j;
    for (i = 0; i < 4; i++)
        for (j = 0; j < 3; j++)
            t[i][j] = i * 10 + j;
    UPDATES(h, t, one + zero, two);
    for (i = 0; i < 4; i++)
        for (j = 0; j < 3; j++)
            h = mix64(h, (u64)t[i][j]);
    putsum("locals", h);
}

int main(void)
{
    widths();
    quotients(5);
    members();
    locals();
    return 0;
}
