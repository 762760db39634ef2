// Files covered against a break: a child process covers them and is then ended by the signal;
// the parent finds how it ended and what is left.
#include "core/RemoveOnInterrupt.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

void touch(const std::string &path)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd >= 0)
        ::close(fd);
}

// Runs `body` in a child and answers its wait status.
template <class Body>
int inChild(Body body)
{
    const pid_t child = ::fork();
    if (child == 0) {
        body();
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return status;
}

void removingHandler(int)
{
    RemoveOnInterrupt::removeCovered();
    ::_exit(7);
}

} // namespace

TEST(RemoveOnInterrupt, ABreakRemovesCoveredFilesAndDirectoriesOnly)
{
    QTemporaryDir dir;
    const std::string base = dir.path().toStdString();
    touch(base + "/kept");
    const int status = inChild([&] {
        std::string file = base + "/.out-XXXXXX";
        int fd = -1;
        const RemoveOnInterrupt fileGuard(file, O_CLOEXEC, fd);
        std::string directory = base + "/tvioXXXXXX";
        const std::unique_ptr<RemoveOnInterrupt> directoryGuard = RemoveOnInterrupt::makeDirectory(directory);
        if (fd < 0 || !directoryGuard || !fileGuard.isCovered() || !directoryGuard->isCovered())
            ::_exit(1);
        for (int i = 0; i < 300; ++i)
            touch(directory + "/tmp" + std::to_string(i));
        // Released guards leave their files to the program.
        std::string released = base + "/released-XXXXXX";
        { const RemoveOnInterrupt guard(released, 0, fd); }
        ::raise(SIGTERM);
        ::_exit(2);
    });
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
    const QStringList left = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    ASSERT_EQ(left.size(), 2) << left.join(u' ').toStdString();
    EXPECT_EQ(left.at(0), QStringLiteral("kept"));
    EXPECT_TRUE(left.at(1).startsWith(QStringLiteral("released-")));
}

// A program with its own handler keeps it; the handler removes the covered files itself.
TEST(RemoveOnInterrupt, AProgramsOwnHandlerStaysAndCanRemoveTheFiles)
{
    QTemporaryDir dir;
    const std::string base = dir.path().toStdString();
    const int status = inChild([&] {
        std::signal(SIGINT, removingHandler);
        std::string file = base + "/.mcarch-XXXXXX";
        int fd = -1;
        const RemoveOnInterrupt guard(file, 0, fd);
        ::raise(SIGINT);
        ::_exit(2);
    });
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 7) << status;
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
}

// Every signal that ends a run removes the covered files: a reader that went away (SIGPIPE)
// as much as a break.
TEST(RemoveOnInterrupt, EveryEndingSignalRemovesTheFiles)
{
    for (const int signalNumber : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) {
        SCOPED_TRACE(signalNumber);
        QTemporaryDir dir;
        const std::string base = dir.path().toStdString();
        const int status = inChild([&] {
            std::string file = base + "/.out-XXXXXX";
            int fd = -1;
            const RemoveOnInterrupt guard(file, O_CLOEXEC, fd);
            if (fd < 0)
                ::_exit(1);
            ::raise(signalNumber);
            ::_exit(2);
        });
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signalNumber) << status;
        EXPECT_TRUE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
    }
}
