/* The memory and string functions of the C library. */
#ifndef __TARVEX_STRING_H
#define __TARVEX_STRING_H

#ifndef __TARVEX_SIZE_T
#define __TARVEX_SIZE_T
typedef unsigned size_t;
#endif

#ifndef NULL
#define NULL ((void *)0)
#endif

void *memcpy(void *destination, const void *source, size_t n);
void *memmove(void *destination, const void *source, size_t n);
void *memset(void *destination, int c, size_t n);
int memcmp(const void *a, const void *b, size_t n);
void *memchr(const void *s, int c, size_t n);
size_t strlen(const char *s);
int strcmp(const char *a, const char *b);
int strncmp(const char *a, const char *b, size_t n);
char *strcpy(char *destination, const char *source);
char *strncpy(char *destination, const char *source, size_t n);
char *strcat(char *destination, const char *source);
char *strchr(const char *s, int c);
char *strrchr(const char *s, int c);

#endif
