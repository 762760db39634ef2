/* Register pressure: more live locals than registers, values live across calls, long
   accumulators, nested loops and a recursive function with stack arguments. */
#include "testio.h"

static long mixer(long a, long b, long c, long d, int e, int f)
{
    return a + 2 * b - c + d * e + f;
}

static int depth(int n, long acc, int w, int x, int y)
{
    if (n == 0)
        return (int)(acc % 1000) + w + x + y;
    return depth(n - 1, acc * 3 + n, x, y, w + 1);
}

static unsigned short hash(const char *s)
{
    unsigned short h = 5381;
    while (*s)
        h = (h << 5) + h + (unsigned char)*s++;
    return h;
}

int main(void)
{
    int a = 1, b = 2, c = 3, d = 4, e = 5, f = 6, g = 7, h = 8, i, j;
    long s1 = 0, s2 = 1, s3 = 2;
    for (i = 0; i < 7; i++) {
        for (j = 0; j < 5; j++) {
            s1 += a * i + b * j;
            s2 += (c ^ i) - (d & j);
            s3 += e + f * g - h;
            a += 1;
            b = (b + c) & 31;
            c = (c * 3 + 1) % 17;
        }
        d = d * 2 % 11;
        e = mixer(s1, s2, s3, d, e, f) % 13;
    }
    print_line("s1", s1);
    print_line("s2", s2);
    print_line("s3", s3);
    print_line("abcde", a + b + c + d + e);
    print_line("mixer", mixer(100000L, -2, 3, 70000L, 2, -1));
    print_line("depth", depth(9, 1, 2, 3, 4));
    print_line("hash", (long)hash("register pressure"));
    return 0;
}
