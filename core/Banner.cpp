// The console banner: product family, tool title and release, then the copyright lines.
// Kept in the core library because every console tool prints it.
#include "core/Banner.h"

#include "core/ProductIdentity.h"

namespace {

// Set by the build (core/CMakeLists.txt): the stamp is the two-digit year and the day of the
// year the build was configured, the number what a release build passes in.
constexpr int buildStamp = TARVEX_BUILD_STAMP;
constexpr int consoleBuildNumber = TARVEX_BUILD_NUMBER;

const char *const copyrightLines[] = {
    "Copyright (c) Drevik Limited. All rights reserved.",
    nullptr,
};

} // namespace

std::string releaseText()
{
    return std::to_string(majorVersion()) + '.' + std::to_string(minorVersion()) + '.'
        + std::to_string(revision()) + '.' + std::to_string(buildStamp) + '.'
        + std::to_string(consoleBuildNumber);
}

void writeBanner(std::FILE *file, const char *title)
{
    std::fprintf(file, "%s %s - Release %s\n", productFamilyTitleText(), title,
                 releaseText().c_str());
    for (const char *const *line = copyrightLines; *line != nullptr; ++line)
        std::fprintf(file, "%s\n", *line);
    std::fflush(file);
}

void printBanner(const char *title)
{
    writeBanner(stderr, title);
}

std::string buildDateText()
{
    return TARVEX_BUILD_DATE;
}

std::string buildTimeText()
{
    return TARVEX_BUILD_TIME;
}

void writeBuildLine(std::FILE *file)
{
    std::fprintf(file, "Release build on %s at %s\n", TARVEX_BUILD_DATE, TARVEX_BUILD_TIME);
    std::fflush(file);
}
