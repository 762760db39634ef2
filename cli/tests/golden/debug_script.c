#include <stdio.h>

struct point {
    int x;
    int y;
};

struct point origin = {3, -4};
int table[5] = {1, 2, 3, 4, 5};
const char *name = "tarvex";

int scale(int value, int factor)
{
    int result = value * factor;
    return result;
}

int main(void)
{
    int total = 0;
    int i;
    for (i = 0; i < 5; ++i)
        total += scale(table[i], 2);
    printf("%s: total %d at (%d, %d)\n", name, total, origin.x, origin.y);
    return total - 30;
}
