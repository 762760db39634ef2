#ifndef CSMITH_STRING_H
#define CSMITH_STRING_H
typedef unsigned int size_t;
void *memcpy(void *destination, const void *source, size_t n);
void *memset(void *destination, int c, size_t n);
int memcmp(const void *a, const void *b, size_t n);
#endif
