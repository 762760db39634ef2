/* strtok: the tokens of a text between separators, one per call, the text itself changed. */
#include <string.h>

static char *__strtok_next;

char *strtok(char *s, const char *separators)
{
    char *token;
    if (!s)
        s = __strtok_next;
    if (!s)
        return NULL;
    s += strspn(s, separators);
    if (!*s) {
        __strtok_next = NULL;
        return NULL;
    }
    token = s;
    s += strcspn(s, separators);
    if (*s)
        *s++ = '\0';
    else
        s = NULL;
    __strtok_next = s;
    return token;
}
