#include "counter.h"

int bump(int value)
{
    return value + STEP;
}
