/* The exact-width types of the random programs, for a 16-bit int and a 32-bit long: the
   random-program check builds with no C library headers but its own. */
#ifndef CSMITH_STDINT_H
#define CSMITH_STDINT_H

typedef signed char int8_t;
typedef unsigned char uint8_t;
typedef int int16_t;
typedef unsigned int uint16_t;
typedef long int32_t;
typedef unsigned long uint32_t;
typedef long long int64_t;
typedef unsigned long long uint64_t;
typedef int intptr_t;
typedef unsigned int uintptr_t;

#define INT8_MIN (-127 - 1)
#define INT8_MAX 127
#define UINT8_MAX 255
#define INT16_MIN (-32767 - 1)
#define INT16_MAX 32767
#define UINT16_MAX 65535U
#define INT32_MIN (-2147483647L - 1)
#define INT32_MAX 2147483647L
#define UINT32_MAX 4294967295UL
/* In hexadecimal: #if arithmetic is 32 bits wide, where a decimal 2^63-1 wraps to -1 but a
   hexadecimal one stays a large unsigned value, so tests such as INT64_MAX >= INT_MAX in the
   generator's headers hold as they do for the C code. */
#define INT64_MIN (-0x7FFFFFFFFFFFFFFFLL - 1)
#define INT64_MAX 0x7FFFFFFFFFFFFFFFLL
#define UINT64_MAX 18446744073709551615ULL

#endif
