// Usage texts go to standard error so that a build step's output never mixes with them.
#include "cli/utils/UsageText.h"

#include "core/Banner.h"

#include <cstdio>

void printUsage(const char *title, std::initializer_list<const char *> lines)
{
    printBanner(title);
    for (const char *line : lines)
        std::fputs(line, stderr);
    std::fflush(stderr);
}
