#include <stdio.h>

static int squares(int n)
{
    int total = 0;
    int i;
    for (i = 1; i <= n; ++i)
        total += i * i;
    return total;
}

int main(void)
{
    printf("hello from the simulator\n");
    printf("squares(10) = %d, %ld, %s\n", squares(10), 123456789L, "done");
    return 0;
}
