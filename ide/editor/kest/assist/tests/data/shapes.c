#include "shapes.h"

int counter;

int area(const struct shape *s)
{
    return s->width * s->height;
}

int scale(int value, int factor)
{
    return value * factor;
}
