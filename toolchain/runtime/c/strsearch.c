/* The searching functions of string.h. Bytes compare as unsigned char. */
#include <string.h>

size_t strspn(const char *s, const char *accept)
{
    size_t n = 0;
    while (s[n] && strchr(accept, (unsigned char)s[n]))
        n++;
    return n;
}

size_t strcspn(const char *s, const char *reject)
{
    size_t n = 0;
    while (s[n] && !strchr(reject, (unsigned char)s[n]))
        n++;
    return n;
}

char *strpbrk(const char *s, const char *accept)
{
    s += strcspn(s, accept);
    return *s ? (char *)s : NULL;
}

char *strstr(const char *s, const char *find)
{
    size_t n = strlen(find);
    if (n == 0)
        return (char *)s;
    for (; *s; s++)
        if (*s == *find && strncmp(s, find, n) == 0)
            return (char *)s;
    return NULL;
}
