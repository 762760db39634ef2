// A large file that a write replaces is let go of by a child of the writer, after the rename:
// the new file is whole in its place, the writer keeps no descriptor of the old one, and the
// child ends by itself; files the release gains nothing on stay with the rename.
#include "core/OutputFile.h"
#include "core/ReplacedFileRelease.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

namespace {

std::string fileText(const std::string &path)
{
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

int openDescriptors()
{
    return int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::NoDotAndDotDot | QDir::System | QDir::Files).size());
}

// The children this process made that share its memory (no exit signal), reaped as they end:
// how many there were and whether each ended with 0.
std::pair<int, bool> reapReleasingChildren()
{
    int count = 0;
    bool clean = true;
    int status = 0;
    while (::waitpid(-1, &status, __WALL) > 0) {
        ++count;
        clean = clean && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    return {count, clean};
}

struct ReleaseOn {
    ReleaseOn() { releaseReplacedFilesInBackground(true); }
    ~ReleaseOn() { releaseReplacedFilesInBackground(false); }
};

} // namespace

TEST(ReplacedFileRelease, ALargeReplacedFileGoesToAChildAndTheOthersStayWithTheRename)
{
    ASSERT_EQ(reapReleasingChildren().first, 0) << "this process had children of its own already";
    const std::string large(std::size_t(3) << 20, 'o');
    const std::string larger(std::size_t(4) << 20, 'n');
    struct Case {
        const char *what;
        std::string old;
        bool secondLink;
        bool releaseOn;
        const char *preload;
        int children;
    } cases[] = {
        {"a large file", large, false, true, nullptr, 1},
        {"a large file with the release off", large, false, false, nullptr, 0},
        {"a small file", std::string(4096, 'o'), false, true, nullptr, 0},
        {"a large file another name keeps", large, true, true, nullptr, 0},
        // Valgrind would end the program at a child that shares its memory.
        {"a large file under valgrind", large, false, true, "/usr/libexec/valgrind/vgpreload_core-amd64-linux.so", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const std::string path = dir.filePath("out.kxx").toStdString();
        ASSERT_EQ(writeOutputFile(path, c.old.data(), c.old.size()), 0);
        const std::string other = dir.filePath("other.kxx").toStdString();
        if (c.secondLink) {
            ASSERT_EQ(::link(path.c_str(), other.c_str()), 0);
        }
        const int before = openDescriptors();
        const char *preload = std::getenv("LD_PRELOAD");
        const std::string preloadBefore = preload ? preload : "";
        if (c.preload)
            ::setenv("LD_PRELOAD", c.preload, 1);
        {
            std::unique_ptr<ReleaseOn> on = c.releaseOn ? std::make_unique<ReleaseOn>() : nullptr;
            EXPECT_EQ(writeOutputFile(path, larger.data(), larger.size()), 0);
        }
        if (c.preload && preload)
            ::setenv("LD_PRELOAD", preloadBefore.c_str(), 1);
        else if (c.preload)
            ::unsetenv("LD_PRELOAD");
        EXPECT_EQ(openDescriptors(), before);
        EXPECT_EQ(fileText(path), larger);
        if (c.secondLink) {
            EXPECT_EQ(fileText(other), c.old);
        }
        const auto [children, clean] = reapReleasingChildren();
        EXPECT_EQ(children, canReleaseReplacedFilesInBackground() ? c.children : 0);
        EXPECT_TRUE(clean);
    }
}

// Written in parts at their places (as the linker writes its executable), the replaced file
// goes the same way, and a failed write leaves it whole without making a child.
TEST(ReplacedFileRelease, AnOutputWrittenInPartsReleasesItsOldFileAndAFailedOneKeepsIt)
{
    ASSERT_EQ(reapReleasingChildren().first, 0);
    QTemporaryDir dir;
    const std::string path = dir.filePath("out.kxx").toStdString();
    const std::string old(std::size_t(2) << 20, 'o');
    ASSERT_EQ(writeOutputFile(path, old.data(), old.size()), 0);
    const ReleaseOn on;
    {
        ReplacingOutput output;
        ASSERT_TRUE(output.open(path));
        ASSERT_EQ(output.writeAt("second", 6, 6), 0);
        ASSERT_EQ(output.writeAt("first ", 6, 0), 0);
        ASSERT_EQ(output.commit(), 0);
    }
    EXPECT_EQ(fileText(path), "first second");
    EXPECT_EQ(reapReleasingChildren(), std::make_pair(canReleaseReplacedFilesInBackground() ? 1 : 0, true));

    ASSERT_EQ(writeOutputFile(path, old.data(), old.size()), 0);
    EXPECT_EQ(reapReleasingChildren().first, 0) << "a file of 12 bytes was handed on";
    {
        ReplacingOutput output;
        ASSERT_TRUE(output.open(path));
        ASSERT_EQ(output.writeAt("partial", 7, 0), 0);
        // Abandoned: destroyed without commit.
    }
    EXPECT_EQ(fileText(path), old);
    EXPECT_EQ(reapReleasingChildren().first, 0);
}
