// Whole-file output: replaced regular files keep their mode and leave no temporary, and a
// special file named as output (a pipe here, /dev/null in real use) stays what it was.
#include "core/OutputFile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

std::string readAll(const std::string &path)
{
    std::string text;
    const int fd = ::open(path.c_str(), O_RDONLY);
    char buffer[256];
    ssize_t n;
    while (fd >= 0 && (n = ::read(fd, buffer, sizeof buffer)) > 0)
        text.append(buffer, std::size_t(n));
    if (fd >= 0)
        ::close(fd);
    return text;
}

bool hasTemporary(const QTemporaryDir &dir)
{
    return !QDir(dir.path()).entryList({QStringLiteral(".*.tmp.*")}, QDir::Files | QDir::Hidden).isEmpty();
}

} // namespace

TEST(OutputFile, ReplacesRegularFilesKeepingTheirModeAndLeavingNoTemporary)
{
    QTemporaryDir dir;
    const std::string path = dir.filePath("out.kxo").toStdString();
    ASSERT_EQ(writeOutputFile(path, "first", 5), 0);
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    ASSERT_EQ(writeOutputFile(path, "second", 6), 0);
    EXPECT_EQ(readAll(path), "second");
    struct stat st;
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), 1);
}

TEST(OutputFile, WritesIntoAPipeInsteadOfReplacingIt)
{
    QTemporaryDir dir;
    const std::string path = dir.filePath("pipe").toStdString();
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    std::string received;
    std::thread reader([&] { received = readAll(path); });
    const int error = writeOutputFile(path, "through the pipe", 16);
    reader.join();
    EXPECT_EQ(error, 0);
    EXPECT_EQ(received, "through the pipe");
    struct stat st;
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST(OutputFile, FailuresAreReportedAndLeaveNothingBehind)
{
    QTemporaryDir dir;
    EXPECT_EQ(writeOutputFile(dir.path().toStdString(), "x", 1), EISDIR);
    EXPECT_NE(writeOutputFile(dir.filePath("missing/out.kxo").toStdString(), "x", 1), 0);
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
}

// A run broken off while it writes an output leaves neither its temporary nor a damaged output:
// a child writes the same output over and over, so it is writing one nearly all the time, until
// the break ends it (once it has replaced the output, whose file number then changes).
TEST(OutputFile, ABreakWhileWritingLeavesNoTemporary)
{
    for (const int signalNumber : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signalNumber);
        QTemporaryDir dir;
        const std::string path = dir.filePath("out.kxo").toStdString();
        const std::string content(std::size_t(4) << 20, 'x');
        ASSERT_EQ(writeOutputFile(path, content.data(), content.size()), 0);
        struct stat first;
        ASSERT_EQ(::stat(path.c_str(), &first), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (;;)
                writeOutputFile(path, content.data(), content.size());
        }
        bool seen = false;
        for (int wait = 0; wait < 100000 && !seen; ++wait) {
            struct stat now;
            seen = hasTemporary(dir) || (::stat(path.c_str(), &now) == 0 && now.st_ino != first.st_ino);
            if (!seen)
                ::usleep(100);
        }
        ::kill(child, signalNumber);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(seen) << "the child never wrote";
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signalNumber) << status;
        EXPECT_FALSE(hasTemporary(dir));
        EXPECT_EQ(readAll(path).size(), content.size());
    }
}
