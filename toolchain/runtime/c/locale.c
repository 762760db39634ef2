/* The "C" locale, the only one: its name, and its numeric and monetary conventions. */
#include <limits.h>
#include <locale.h>
#include <string.h>

static char __locale_name[] = "C";
static char __locale_point[] = ".";
static char __locale_empty[] = "";

static struct lconv __locale_conventions = {
    __locale_point, __locale_empty, __locale_empty, __locale_empty, __locale_empty,
    __locale_empty, __locale_empty, __locale_empty, __locale_empty, __locale_empty,
    CHAR_MAX, CHAR_MAX, CHAR_MAX, CHAR_MAX, CHAR_MAX, CHAR_MAX, CHAR_MAX, CHAR_MAX};

char *setlocale(int category, const char *locale)
{
    if (category < LC_ALL || category > LC_TIME)
        return NULL;
    if (!locale || !*locale || strcmp(locale, "C") == 0)
        return __locale_name;
    return NULL;
}

struct lconv *localeconv(void) { return &__locale_conventions; }
