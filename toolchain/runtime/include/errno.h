/* The error number that the library functions set. */
#ifndef __TARVEX_ERRNO_H
#define __TARVEX_ERRNO_H

extern int errno;

#endif
