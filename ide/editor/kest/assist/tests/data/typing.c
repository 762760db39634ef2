#include "shapes.h"

void use(struct shape *s, int n)
{
    int v = sc;
    v = scale(n, );
}
