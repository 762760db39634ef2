// The console banner's first line names product family, tool and release, as every tool's
// usage and version output begins with it.
#include "core/Banner.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

TEST(Banner, FirstLineNamesToolAndRelease)
{
    std::FILE *file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    writeBanner(file, "Assembler");
    std::rewind(file);
    char line[256] = {};
    ASSERT_NE(std::fgets(line, sizeof line, file), nullptr);
    EXPECT_EQ(std::string(line), "Tarvex for MSP430 Assembler - Release " + releaseText() + "\n");
    EXPECT_EQ(releaseText(), "3.1.2.0.0");
    std::fclose(file);
}
