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
char *strncat(char *destination, const char *source, size_t n);
char *strchr(const char *s, int c);
char *strrchr(const char *s, int c);
size_t strspn(const char *s, const char *accept);
size_t strcspn(const char *s, const char *reject);
char *strpbrk(const char *s, const char *accept);
char *strstr(const char *s, const char *find);
char *strtok(char *s, const char *separators);
/* The "C" locale collates by byte value, so these are strcmp and a copy. */
int strcoll(const char *a, const char *b);
size_t strxfrm(char *destination, const char *source, size_t n);
char *strerror(int number);

#endif
