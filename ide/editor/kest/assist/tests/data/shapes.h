#ifndef SHAPES_H
#define SHAPES_H

#define LIMIT 4

struct shape {
    int width;
    int height;
    const char *name;
};

int area(const struct shape *s);
int scale(int value, int factor);
extern int counter;

#endif
