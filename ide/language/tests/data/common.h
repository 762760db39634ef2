#ifndef COMMON_H
#define COMMON_H

#define N 10

typedef int counter_t;

struct point {
    int x;
    int y;
};

int add(int a, int b);
extern counter_t total;

#endif
