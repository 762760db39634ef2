/* Fixed-width names that mean the same on the target and on the host, so one program prints
   the same in both builds; the host build defines HOST. */
#ifdef HOST
#include <stdint.h>
#include <stdio.h>
typedef int8_t i8;
typedef uint8_t u8;
typedef int16_t i16;
typedef uint16_t u16;
typedef int32_t i32;
typedef uint32_t u32;
#else
int putchar(int c);
typedef signed char i8;
typedef unsigned char u8;
typedef int i16;
typedef unsigned int u16;
typedef long i32;
typedef unsigned long u32;
#endif

static void puthex(u32 v, int digits)
{
    while (digits > 0) {
        --digits;
        putchar("0123456789abcdef"[(v >> (4 * digits)) & 15]);
    }
}

static void putdec(i32 v)
{
    char buffer[12];
    int n = 0;
    u32 u = v < 0 ? (u32)0 - (u32)v : (u32)v;
    if (v < 0)
        putchar('-');
    do {
        buffer[n++] = (char)('0' + u % 10);
        u /= 10;
    } while (u != 0);
    while (n > 0)
        putchar(buffer[--n]);
}

static void putstr(const char *s)
{
    while (*s)
        putchar(*s++);
}
