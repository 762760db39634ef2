#include "common.h"

static int helper(int v)
{
    return v * N;
}

int main(void)
{
    counter_t c = add(1, 2);
    struct point p = {c, N};
    total += helper(p.x);
#if 0
    total = unused();
#endif
    return add(c, missing);
}
