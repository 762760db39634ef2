/* strncat: at most n bytes of the source after the destination's text, and always a NUL. */
#include <string.h>

char *strncat(char *destination, const char *source, size_t n)
{
    char *d = destination + strlen(destination);
    while (n-- && *source)
        *d++ = *source++;
    *d = '\0';
    return destination;
}
