/* Initialised local arrays and structures of a function that also passes, returns or chooses
   structures by value: the structure copies live in the zeroed data, the initial values of
   the locals must still come from initialised memory. */
#include "portable.h"

struct pair {
    int a;
    long b;
};

struct wide {
    long long q;
    i8 c[3];
};

static const int scale = 3;
static int counter = 5;

static long take(struct pair p)
{
    return p.a + p.b;
}

static struct pair make(int a)
{
    struct pair p;
    p.a = a;
    p.b = 1000L * a;
    return p;
}

static void show(const char *label, i32 v)
{
    putstr(label);
    putchar('=');
    putdec(v);
    putchar('\n');
}

static int argumentFirst(int k)
{
    struct pair x = {1, 2};
    long r = take(x);
    i32 table[3][2] = {{6L, 0x64802BCFL}, {0x0C4EEBD0L, -7L}, {8L, 9L}};
    show("argument", r);
    show("table", table[k][1] ^ table[2 - k][0]);
    return scale;
}

static int returnFirst(int k)
{
    long r = take(make(k));
    i16 small[4] = {-1, 2, -3, 4};
    u8 bytes[5] = {200, 1, 2, 3, 250};
    struct wide w = {0x123456789ALL, {-5, 6, 7}};
    show("return", r);
    show("small", small[k] * 100 + bytes[4 - k]);
    show("wide", (i32)(w.q >> 8) + w.c[k % 3]);
    return counter;
}

static int chosenFirst(int k)
{
    struct pair a = {3, 4}, b = {5, 6};
    struct pair c = k ? a : b;
    static const char word[] = "tables";
    char text[7] = "abcdef";
    i32 again[2] = {-100000L, 100000L};
    show("chosen", c.a + c.b);
    show("text", text[k] + word[k + 1]);
    show("again", again[k & 1]);
    return 0;
}

int main(void)
{
    int k;
    for (k = 0; k < 2; k++) {
        show("scaled", argumentFirst(k) * scale);
        show("counter", returnFirst(k) + counter++);
        chosenFirst(k);
    }
    return 0;
}
