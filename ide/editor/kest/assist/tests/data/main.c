#include "shapes.h"

static int twice(int v)
{
    return scale(v, 2);
}

int main(void)
{
    struct shape box = {2, 3, "box"};
    struct shape *p = &box;
    int a = area(p);
#if LIMIT > 10
    a = twice(a);
#endif
    counter += p->width;
    return a;
}
