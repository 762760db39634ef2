#ifndef CSMITH_STDIO_H
#define CSMITH_STDIO_H
int printf(const char *format, ...);
#endif
