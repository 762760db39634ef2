/* Data in memory: structures, arrays of structures, pointers and pointer arithmetic,
   static locals, strings, and bytes against words. */
#include "testio.h"

struct point {
    int x, y;
    long weight;
    char tag;
};

struct point points[3] = {{1, 2, 100000L, 'a'}, {-3, 4, -5L, 'b'}};

static int nextId(void)
{
    static int id = 40;
    return ++id;
}

static long weigh(const struct point *p, int n)
{
    long w = 0;
    int i;
    for (i = 0; i < n; i++, p++)
        w += p->weight * p->x;
    return w;
}

static int length(const char *s)
{
    const char *p = s;
    while (*p)
        p++;
    return (int)(p - s);
}

static void reverse(char *s)
{
    char *e = s + length(s) - 1;
    while (s < e) {
        char t = *s;
        *s++ = *e;
        *e-- = t;
    }
}

int main(void)
{
    char text[16] = "abcdefg";
    unsigned char bytes[4] = {0x12, 0x34, 0xFE, 0x80};
    struct point local;
    int i;
    points[2].x = 7;
    points[2].y = points[0].y + points[1].y;
    points[2].weight = 3;
    points[2].tag = 'c';
    local = points[1];
    local.x *= 10;
    print_line("weigh", weigh(points, 3));
    print_line("local", local.x + local.y);
    print_line("tag", points[1].tag);
    print_line("id", nextId());
    print_line("id", nextId());
    print_line("len", length(text));
    reverse(text);
    print_str(text);
    putchar('\n');
    for (i = 0; i < 4; i++)
        print_line("byte", bytes[i]);
    print_line("word", bytes[0] | (bytes[1] << 8));
    return 0;
}
