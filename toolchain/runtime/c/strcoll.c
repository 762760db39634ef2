/* Collation in the "C" locale is by byte value: the transformed text is the text itself. */
#include <string.h>

int strcoll(const char *a, const char *b) { return strcmp(a, b); }

size_t strxfrm(char *destination, const char *source, size_t n)
{
    size_t length = strlen(source);
    if (length < n)
        memcpy(destination, source, length + 1);
    return length;
}
