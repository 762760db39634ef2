/* The printf of the clang builds of the random programs: the conversions their checksum lines use. */
int putchar(int c);

static void digits(unsigned long long v, unsigned base, int upper)
{
    char buffer[24];
    int n = 0;
    const char *set = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    do {
        buffer[n++] = set[v % base];
        v /= base;
    } while (v != 0);
    while (n > 0)
        putchar(buffer[--n]);
}

int printf(const char *format, ...)
{
    __builtin_va_list arguments;
    __builtin_va_start(arguments, format);
    for (; *format; format++) {
        int longs = 0;
        if (*format != '%') {
            putchar(*format);
            continue;
        }
        while (*++format == 'l')
            longs++;
        switch (*format) {
        case 'd': {
            long long v = longs >= 2 ? __builtin_va_arg(arguments, long long)
                        : longs ? __builtin_va_arg(arguments, long) : __builtin_va_arg(arguments, int);
            if (v < 0) {
                putchar('-');
                v = -v;
            }
            digits((unsigned long long)v, 10, 0);
            break;
        }
        case 'u': case 'x': case 'X': {
            unsigned long long v = longs >= 2 ? __builtin_va_arg(arguments, unsigned long long)
                                 : longs ? __builtin_va_arg(arguments, unsigned long)
                                         : __builtin_va_arg(arguments, unsigned);
            digits(v, *format == 'u' ? 10 : 16, *format == 'X');
            break;
        }
        case 's': {
            const char *s = __builtin_va_arg(arguments, const char *);
            while (*s)
                putchar(*s++);
            break;
        }
        case 'c': putchar(__builtin_va_arg(arguments, int)); break;
        case '\0': format--; break;
        default: putchar(*format); break;
        }
    }
    __builtin_va_end(arguments);
    return 0;
}
