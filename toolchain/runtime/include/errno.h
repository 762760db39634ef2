/* The error number that the library functions set, and the values they set it to. */
#ifndef __TARVEX_ERRNO_H
#define __TARVEX_ERRNO_H

extern int errno;

/* An argument outside the domain of a mathematical function. */
#define EDOM 33
/* A result too large or too small for its type. */
#define ERANGE 34

#endif
