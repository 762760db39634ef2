// The console banner's first line names product family, tool and release, as every tool's
// usage and version output begins with it.
#include "core/Banner.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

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
    std::fclose(file);
}

// The release and build line come from the build, so the test checks their shape.
TEST(Banner, ReleaseAndBuildLineComeFromTheBuild)
{
    EXPECT_TRUE(QRegularExpression("^3\\.1\\.2\\.[0-9]{4,5}\\.[0-9]+$")
                    .match(QString::fromStdString(releaseText()))
                    .hasMatch())
        << releaseText();
    EXPECT_TRUE(QRegularExpression("^[A-Z][a-z]{2} [ 123][0-9] [0-9]{4}$")
                    .match(QString::fromStdString(buildDateText()))
                    .hasMatch())
        << buildDateText();
    std::FILE *file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    writeBuildLine(file);
    std::rewind(file);
    char line[256] = {};
    ASSERT_NE(std::fgets(line, sizeof line, file), nullptr);
    EXPECT_EQ(std::string(line),
              "Release build on " + buildDateText() + " at " + buildTimeText() + "\n");
    std::fclose(file);
}
