#include <stdio.h>
#include "common.h"

void f(int first, int second);

void g(void)
{
    f(1, 2);
    const char *s = "héllo"; int après = 1;
}

void h(void)
{
    pri
}
