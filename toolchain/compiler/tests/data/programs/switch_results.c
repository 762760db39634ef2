/* Switches whose cases only return constants, which may become a table of the results: byte
   and word results, signed and unsigned, with and without a default, ranges starting below
   zero and above it, labels sharing a return, an odd number of byte entries before more code,
   and bodies that also hold a goto's label or other statements. Printed in hex. */
#include "portable.h"

static u8 segments(u8 a)
{
    switch (a) {
    case 0: return 0x3f;
    case 1: return 0x06;
    case 2: return 0x5b;
    case 3: return 0x4f;
    case 4: return 0x66;
    case 5: return 0x6d;
    case 6: return 0x7d;
    }
    return 0x80;
}

static i8 signedBytes(int a)
{
    switch (a) {
    case -3: return -1;
    case -2: return -128;
    case -1: return 127;
    case 0: return 0;
    case 1:
    case 2: return -7;
    default: return 99;
    }
}

static int words(int a)
{
    switch (a) {
    case 10: return 1000;
    case 11: return -1;
    case 12: return 0x7fff;
    case 14: return -0x7fff - 1;
    case 15: return 0x1234;
    default: return -5;
    }
}

static u16 unsignedWords(u16 a)
{
    switch (a) {
    case 0xfff0u: return 1;
    case 0xfff1u: return 0xffffu;
    case 0xfff2u: return 0x8000u;
    case 0xfff3u: return 7;
    }
    return 0xabcdu;
}

static int withGoto(int a)
{
    switch (a) {
    case 0: return 10;
    case 1: return 11;
    case 2:
    again: return 12;
    case 3: return 13;
    }
    if (a == 9) {
        a = 2;
        goto again;
    }
    return 14;
}

static int withWork(int a)
{
    int b = 0;
    switch (a) {
    case 0: return 20;
    case 1: return 21;
    case 2: b = 5; break;
    case 3: return 23;
    }
    return b + 30;
}

int main(void)
{
    int i;
    for (i = -5; i < 20; i++) {
        puthex(segments((u8)i), 2);
        putchar(' ');
        puthex((u8)signedBytes(i), 2);
        putchar(' ');
        puthex((u16)words(i), 4);
        putchar(' ');
        puthex(unsignedWords((u16)(0xfff0u + (u16)i)), 4);
        putchar(' ');
        puthex((u16)withGoto(i), 4);
        putchar(' ');
        puthex((u16)withWork(i), 4);
        putchar('\n');
    }
    return 0;
}
