#include "common.h"

counter_t total;

int add(int a, int b)
{
    return a + b;
}

#include "common.h"

int twice(int v)
{
    return add(v, v);
}
