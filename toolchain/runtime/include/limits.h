/* The ranges of the integer types. Plain char is unsigned on this target. The values are
   numbers, not the compiler's __minof and __maxof, so that #if can test them; the
   run-time's tests check that the two agree. */
#ifndef __TARVEX_LIMITS_H
#define __TARVEX_LIMITS_H

#define CHAR_BIT 8
#define SCHAR_MIN (-128)
#define SCHAR_MAX 127
#define UCHAR_MAX 255
#define CHAR_MIN 0
#define CHAR_MAX 255
#define MB_LEN_MAX 1

#define SHRT_MIN (-32767 - 1)
#define SHRT_MAX 32767
#define USHRT_MAX 65535U
#define INT_MIN (-32767 - 1)
#define INT_MAX 32767
#define UINT_MAX 65535U
#define LONG_MIN (-2147483647L - 1)
#define LONG_MAX 2147483647L
#define ULONG_MAX 4294967295UL
/* #if works in 32 bits, where a decimal 2^63-1 wraps to -1 and LLONG_MAX >= INT_MAX would
   fail; in hexadecimal it stays a large unsigned value there, so such tests hold as they do
   in the C code, where the value and the type are the same either way. */
#define LLONG_MIN (-0x7FFFFFFFFFFFFFFFLL - 1)
#define LLONG_MAX 0x7FFFFFFFFFFFFFFFLL
#define ULLONG_MAX 0xFFFFFFFFFFFFFFFFULL

#endif
