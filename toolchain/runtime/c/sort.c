/* Sorting and binary search. qsort is a heap sort: no recursion and no extra memory, which
   matters on a stack of a few hundred bytes, and n log n comparisons whatever the order. */
#include <stdlib.h>

static void __sort_swap(char *a, char *b, size_t size)
{
    while (size--) {
        char t = *a;
        *a++ = *b;
        *b++ = t;
    }
}

/* Lets the element at root sink in the heap of the first count elements. */
static void __sort_sink(char *base, size_t root, size_t count, size_t size,
                        int (*compare)(const void *, const void *))
{
    for (;;) {
        size_t child = 2 * root + 1;
        if (child >= count)
            return;
        if (child + 1 < count && compare(base + child * size, base + (child + 1) * size) < 0)
            child++;
        if (compare(base + root * size, base + child * size) >= 0)
            return;
        __sort_swap(base + root * size, base + child * size, size);
        root = child;
    }
}

void qsort(void *base, size_t count, size_t size, int (*compare)(const void *, const void *))
{
    char *b = (char *)base;
    size_t i;
    if (count < 2 || size == 0)
        return;
    for (i = count / 2; i-- > 0;)
        __sort_sink(b, i, count, size, compare);
    for (i = count - 1; i > 0; i--) {
        __sort_swap(b, b + i * size, size);
        __sort_sink(b, 0, i, size, compare);
    }
}

void *bsearch(const void *key, const void *base, size_t count, size_t size,
              int (*compare)(const void *, const void *))
{
    const char *low = (const char *)base;
    while (count > 0) {
        const char *middle = low + (count / 2) * size;
        int order = compare(key, middle);
        if (order == 0)
            return (void *)middle;
        if (order > 0) {
            low = middle + size;
            count -= count / 2 + 1;
        } else
            count /= 2;
    }
    return NULL;
}
