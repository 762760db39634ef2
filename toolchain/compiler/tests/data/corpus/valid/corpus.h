/* Included by every corpus program: a header's declarations and its line markers. */
#ifndef CORPUS_H
#define CORPUS_H
#define COUNT(a) (sizeof(a) / sizeof((a)[0]))
typedef unsigned int size_type;
extern int errno_value;
int printf_like(const char *, ...);
#endif
