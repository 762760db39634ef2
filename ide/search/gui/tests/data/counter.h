#ifndef COUNTER_H
#define COUNTER_H

#define STEP 2

int bump(int value);

static inline int bump_twice(int value)
{
    return bump(bump(value));
}

#endif
