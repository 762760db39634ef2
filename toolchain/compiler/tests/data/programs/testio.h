/* What the end-to-end test programs print with: characters, strings and numbers, built on
   putchar alone so that the target and the host build print the same text. */
#ifndef TESTIO_H
#define TESTIO_H

int putchar(int c);

static void print_str(const char *s)
{
    while (*s)
        putchar(*s++);
}

static void print_ulong(unsigned long v)
{
    char buffer[12];
    int n = 0;
    do {
        buffer[n++] = (char)('0' + v % 10);
        v /= 10;
    } while (v != 0);
    while (n > 0)
        putchar(buffer[--n]);
}

static void print_long(long v)
{
    if (v < 0) {
        putchar('-');
        print_ulong(0UL - (unsigned long)v);
    } else {
        print_ulong((unsigned long)v);
    }
}

static void print_int(int v)
{
    print_long(v);
}

static void print_hex(unsigned long v)
{
    int shift;
    for (shift = 28; shift >= 0; shift -= 4)
        putchar("0123456789abcdef"[(v >> shift) & 15]);
}

static void print_line(const char *label, long v)
{
    print_str(label);
    putchar('=');
    print_long(v);
    putchar('\n');
}

#endif
