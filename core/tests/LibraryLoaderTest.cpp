// Loading a library from beside the executable without touching the working directory,
// the load-error text, and the bounded formatting it is made with.
#include "core/LibraryLoader.h"

#include <gtest/gtest.h>

#include <QDir>

#include <cstring>

namespace {

TEST(LibraryLoader, LoadsRelativeToTheExecutableWithoutChangingDirectory)
{
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(QDir::tempPath()));
    void *module = loadLibrary("coretestplugin.so");
    EXPECT_EQ(QDir::currentPath(), QDir::tempPath());
    QDir::setCurrent(before);
    ASSERT_NE(module, nullptr) << lastLoadError();
    EXPECT_EQ(lastLoadError(), nullptr);
    auto answer = reinterpret_cast<int (*)()>(resolveSymbol(module, "testPluginAnswer"));
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer(), 42);
    EXPECT_EQ(resolveSymbol(module, "noSuchSymbol"), nullptr);
    EXPECT_NE(lastLoadError(), nullptr);
    EXPECT_TRUE(freeLibrary(module));
    EXPECT_FALSE(freeLibrary(nullptr));
}

TEST(LibraryLoader, FailedLoadIsExplained)
{
    EXPECT_EQ(loadLibrary("no-such-library.so"), nullptr);
    const char *error = lastLoadError();
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(std::strncmp(error, "Can't load DLL (error ", 22), 0) << error;
    EXPECT_NE(std::strstr(error, "no-such-library.so"), nullptr) << error;
    EXPECT_LT(std::strlen(error), 512u);
    EXPECT_EQ(loadLibrary(""), nullptr);
    EXPECT_EQ(loadLibrary(nullptr), nullptr);
}

TEST(LibraryLoader, FormatSystemStringAlwaysTerminates)
{
    char buffer[8];
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(formatSystemString(buffer, 1, "%s", "abc"), 0x8007007Au);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(formatSystemString(buffer, 1, "%s", ""), 0u);
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(formatSystemString(buffer, 0, "%s", "abc"), 0x80070057u);
    EXPECT_EQ(buffer[0], 'x') << "a zero size touches nothing";
    EXPECT_EQ(formatSystemString(buffer, 0x80000000u, "%s", "abc"), 0x80070057u);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(formatSystemString(buffer, sizeof buffer, "%d-%s", 12, "ab"), 0u);
    EXPECT_STREQ(buffer, "12-ab");
    EXPECT_EQ(formatSystemString(buffer, sizeof buffer, "%s", "123456789"), 0x8007007Au);
    EXPECT_STREQ(buffer, "1234567");
}

} // namespace
