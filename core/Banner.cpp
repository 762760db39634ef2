// The console banner: product family, tool title and release, then the copyright lines.
// Kept in the core library because every console tool prints it.
#include "core/Banner.h"

#include "core/ProductIdentity.h"

namespace {

// No build service stamps releases yet; both stay 0 until one does.
constexpr int buildStamp = 0;
constexpr int buildNumber = 0;

const char *const copyrightLines[] = {
    "Copyright (c) Drevik Limited. All rights reserved.",
    nullptr,
};

} // namespace

std::string releaseText()
{
    return std::to_string(majorVersion()) + '.' + std::to_string(minorVersion()) + '.'
        + std::to_string(revision()) + '.' + std::to_string(buildStamp) + '.'
        + std::to_string(buildNumber);
}

void writeBanner(std::FILE *file, const char *title)
{
    std::fprintf(file, "%s %s - Release %s\n", productFamilyTitle().toUtf8().constData(), title,
                 releaseText().c_str());
    for (const char *const *line = copyrightLines; *line != nullptr; ++line)
        std::fprintf(file, "%s\n", *line);
    std::fflush(file);
}

void printBanner(const char *title)
{
    writeBanner(stderr, title);
}
