/* Multibyte characters of the "C" locale: every byte is a character of its own, and a wide
   character is the byte's value. No state is kept between calls. */
#include <stdlib.h>

int mblen(const char *s, size_t n)
{
    if (!s)
        return 0;
    if (n == 0)
        return -1;
    return *s ? 1 : 0;
}

int mbtowc(wchar_t *wide, const char *s, size_t n)
{
    if (!s)
        return 0;
    if (n == 0)
        return -1;
    if (wide)
        *wide = (unsigned char)*s;
    return *s ? 1 : 0;
}

int wctomb(char *s, wchar_t wide)
{
    if (!s)
        return 0;
    if (wide > 255)
        return -1;
    *s = (char)wide;
    return 1;
}

size_t mbstowcs(wchar_t *wide, const char *s, size_t n)
{
    size_t i;
    for (i = 0; i < n; i++) {
        wide[i] = (unsigned char)s[i];
        if (!s[i])
            return i;
    }
    return n;
}

size_t wcstombs(char *s, const wchar_t *wide, size_t n)
{
    size_t i;
    for (i = 0; i < n; i++) {
        if (wide[i] > 255)
            return (size_t)-1;
        s[i] = (char)wide[i];
        if (!wide[i])
            return i;
    }
    return n;
}
