// Whole-file output: replaced regular files keep their mode and leave no temporary, and a
// special file named as output (a pipe here, /dev/null in real use) stays what it was.
#include "core/OutputFile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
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

// Pieces held in another open file come in at their place among the others, whole however
// many buffers they take, and the file they come from is read from its start, not its offset.
TEST(OutputFile, PiecesFromFilesComeWholeInTheirPlace)
{
    QTemporaryDir dir;
    std::string first(700001, '\0');
    for (std::size_t i = 0; i < first.size(); ++i)
        first[i] = char(i * 7 + i / 251);
    const std::string second = "xyz";
    const auto holding = [&dir](const std::string &name, const std::string &bytes) {
        const int fd = ::open(dir.filePath(QString::fromStdString(name)).toStdString().c_str(),
                              O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        EXPECT_EQ(::write(fd, bytes.data(), bytes.size()), ssize_t(bytes.size()));
        return fd;
    };
    const int a = holding("a", first);
    const int b = holding("b", second);
    const std::string path = dir.filePath("out.kxx").toStdString();
    ASSERT_EQ(writeOutputFile(path, {{"<", 1}, {nullptr, first.size(), a}, {"|", 1}, {nullptr, second.size(), b}, {">", 1}}),
              0);
    EXPECT_EQ(readAll(path), "<" + first + "|" + second + ">");
    ::close(a);
    ::close(b);
}

// A file of several megabytes is written in steps whose writeback starts while the rest is
// written: pieces from memory and from a file that straddle the steps come whole and in order.
TEST(OutputFile, AFileOfManyMegabytesComesWholeAcrossItsSteps)
{
    QTemporaryDir dir;
    const auto pattern = [](std::size_t size, int seed) {
        std::string bytes(size, '\0');
        for (std::size_t i = 0; i < size; ++i)
            bytes[i] = char(i * 13 + i / 4093 + seed);
        return bytes;
    };
    const std::string head = pattern(700001, 1), spilled = pattern(1500007, 2), tail = pattern((1u << 20) + 3, 3);
    const int fd = ::open(dir.filePath("spill").toStdString().c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_EQ(::write(fd, spilled.data(), spilled.size()), ssize_t(spilled.size()));
    const std::string path = dir.filePath("out.kxx").toStdString();
    ASSERT_EQ(writeOutputFile(path, {{head.data(), head.size()}, {nullptr, spilled.size(), fd}, {tail.data(), tail.size()}}),
              0);
    EXPECT_TRUE(readAll(path) == head + spilled + tail);
    ::close(fd);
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

// A run killed outright (no handler runs on SIGKILL) while it writes leaves nothing beside the
// output for a later run to clean up: the child is stopped, and killed only while its
// descriptor table holds a file of the directory that has no name yet.
TEST(OutputFile, AKillWhileWritingLeavesNothingBehind)
{
    QTemporaryDir dir;
    const std::string path = dir.filePath("out.kxo").toStdString();
    const std::string content(std::size_t(4) << 20, 'x');
    ASSERT_EQ(writeOutputFile(path, content.data(), content.size()), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        for (;;)
            writeOutputFile(path, content.data(), content.size());
    }
    const std::string unnamedPrefix = dir.path().toStdString() + "/#";
    const auto writingUnnamed = [&] {
        const QString fds = QStringLiteral("/proc/%1/fd").arg(child);
        for (const QString &fd : QDir(fds).entryList(QDir::NoDotAndDotDot | QDir::System | QDir::Files)) {
            char target[4096];
            const std::string link = (fds + QLatin1Char('/') + fd).toStdString();
            const ssize_t n = ::readlink(link.c_str(), target, sizeof target - 1);
            if (n > 0 && std::string(target, std::size_t(n)).rfind(unnamedPrefix, 0) == 0)
                return true;
        }
        return false;
    };
    bool caught = false;
    for (int attempt = 0; attempt < 20000 && !caught; ++attempt) {
        ::kill(child, SIGSTOP);
        int status = 0;
        ::waitpid(child, &status, WUNTRACED);
        caught = writingUnnamed();
        if (!caught) {
            ::kill(child, SIGCONT);
            ::usleep(200);
        }
    }
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(caught) << "never stopped the child while it wrote";
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("out.kxo")});
    EXPECT_EQ(readAll(path).size(), content.size());
}

// A run killed between giving its output's temporary a name and renaming it leaves that name;
// the next write of the same output removes it, on the path that never names a temporary of
// its own as well as on the others.
TEST(OutputFile, TheNextWriteRemovesTheNamedTemporaryOfAKilledRun)
{
    QTemporaryDir dir;
    const std::string path = dir.filePath("out.kxo").toStdString();
    const pid_t gone = ::fork();
    ASSERT_GE(gone, 0);
    if (gone == 0)
        ::_exit(0);
    int status = 0;
    ASSERT_EQ(::waitpid(gone, &status, 0), gone);
    const QString stale = QStringLiteral(".out.kxo.%1.tmp.a1B2c3").arg(gone);
    {
        QFile file(dir.filePath(stale));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("left by a killed run");
    }
    ASSERT_EQ(writeOutputFile(path, "new", 3), 0);
    EXPECT_EQ(readAll(path), "new");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("out.kxo")});
}

// A run killed at the rename that would replace its output (strace kills it there, after the
// temporary got its name) leaves the old output whole and that name, recorded on the output;
// the next write finds the temporary through the record, removes it and clears the record.
TEST(OutputFile, AKillAtTheRenameLeavesARecordTheNextWriteClears)
{
    if (const char *target = std::getenv("TARVEX_OUTPUT_KILLED_AT_RENAME")) {
        writeOutputFile(target, "new", 3);
        return;
    }
    if (::access("/usr/bin/strace", X_OK) != 0)
        GTEST_SKIP() << "strace is not installed";
    QTemporaryDir dir;
    const std::string path = dir.filePath("out.kxo").toStdString();
    ASSERT_EQ(writeOutputFile(path, "old", 3), 0);
    char self[4096];
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    ASSERT_GT(length, 0);
    self[length] = '\0';
    QProcess traced;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TARVEX_OUTPUT_KILLED_AT_RENAME"), QString::fromStdString(path));
    traced.setProcessEnvironment(environment);
    traced.start(QStringLiteral("/usr/bin/strace"),
                 {"-f", "-o", "/dev/null", "-e", "trace=rename,renameat,renameat2", "-e",
                  "inject=rename,renameat,renameat2:signal=KILL", QString::fromLocal8Bit(self),
                  "--gtest_filter=OutputFile.AKillAtTheRenameLeavesARecordTheNextWriteClears"});
    ASSERT_TRUE(traced.waitForFinished(60000));
    EXPECT_FALSE(traced.exitStatus() == QProcess::NormalExit && traced.exitCode() == 0)
        << "the run was not stopped at its rename";
    EXPECT_EQ(readAll(path), "old");
    const QDir listing(dir.path());
    const QStringList left = listing.entryList({QStringLiteral(".out.kxo.*.tmp.*")}, QDir::Files | QDir::Hidden);
    ASSERT_EQ(left.size(), 1) << "the killed run left no named temporary";
    EXPECT_EQ(readAll(dir.filePath(left.front()).toStdString()), "new");
    char record[256];
    const ssize_t recorded = ::lgetxattr(path.c_str(), "user.tarvex.renaming", record, sizeof record);
    if (recorded < 0 && errno == ENOTSUP)
        GTEST_SKIP() << "the file system keeps no user attributes";
    ASSERT_GT(recorded, 0);
    EXPECT_EQ(QString::fromLocal8Bit(record, int(recorded)), left.front());

    ASSERT_EQ(writeOutputFile(path, "newer", 5), 0);
    EXPECT_EQ(readAll(path), "newer");
    EXPECT_EQ(listing.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{QStringLiteral("out.kxo")});
    EXPECT_LT(::lgetxattr(path.c_str(), "user.tarvex.renaming", record, sizeof record), 0);
}

// A symbolic link named as output stays a link: the regular file it leads to is replaced, in its
// own directory, keeping its mode, whether the output is written whole or in parts at their
// places (as /dev/stdout leads to the file a shell sent the output to).
TEST(OutputFile, ALinkToAFileStaysAndTheFileIsReplaced)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("real")));
    const std::string file = dir.filePath("real/out.kxx").toStdString();
    const std::string link = dir.filePath("link.kxx").toStdString();
    ASSERT_EQ(writeOutputFile(file, "old", 3), 0);
    ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
    ASSERT_EQ(::symlink("real/out.kxx", link.c_str()), 0);
    const auto check = [&](const std::string &content) {
        struct stat st;
        ASSERT_EQ(::lstat(link.c_str(), &st), 0);
        EXPECT_TRUE(S_ISLNK(st.st_mode));
        ASSERT_EQ(::stat(file.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0640u);
        EXPECT_EQ(readAll(file), content);
        EXPECT_EQ(QDir(dir.filePath(QStringLiteral("real"))).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{QStringLiteral("out.kxx")});
    };
    ASSERT_EQ(writeOutputFile(link, "whole", 5), 0);
    check("whole");
    ReplacingOutput output;
    ASSERT_TRUE(output.open(link));
    ASSERT_EQ(output.writeAt("parts", 5, 2), 0);
    ASSERT_EQ(output.writeAt("in", 2, 0), 0);
    ASSERT_EQ(output.commit(), 0);
    check("inparts");
}
