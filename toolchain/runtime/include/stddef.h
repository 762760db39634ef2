/* The common definitions of the C library: the types of sizes, pointer differences and wide
   characters, the null pointer and the offset of a structure member. Pointers are 16 bits
   wide in every code model; wide characters are 16-bit unsigned, as L"..." makes them. */
#ifndef __TARVEX_STDDEF_H
#define __TARVEX_STDDEF_H

#ifndef __TARVEX_SIZE_T
#define __TARVEX_SIZE_T
typedef unsigned size_t;
#endif

typedef int ptrdiff_t;

#ifndef __TARVEX_WCHAR_T
#define __TARVEX_WCHAR_T
typedef unsigned short wchar_t;
#endif

#ifndef NULL
#define NULL ((void *)0)
#endif

#define offsetof(type, member) ((size_t)&((type *)0)->member)

#endif
