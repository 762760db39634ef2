// Failure reporting of the small utilities.
#include "cli/utils/UtilityFailure.h"

#include <cstdio>

void failWith(const char *format, ...)
{
    std::fflush(stdout);
    va_list arguments;
    va_start(arguments, format);
    std::vfprintf(stderr, format, arguments);
    va_end(arguments);
    std::fflush(stderr);
    throw UtilityFailure();
}
