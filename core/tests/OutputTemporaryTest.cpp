// Temporaries of outputs: named after the output and the writing process, so that the next
// run of the same output removes what a killed run left, and only that.
#include "core/OutputTemporary.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

void createEmptyTemporary(const std::string &path)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd >= 0)
        ::close(fd);
}

// The number of a process that has certainly ended: a child, waited for.
pid_t endedProcessNumber()
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

TEST(OutputTemporary, PatternNamesTheOutputAndTheProcessBesideIt)
{
    const std::string pattern = outputTemporaryPattern("dir/sub/prog.kxx");
    EXPECT_EQ(pattern, "dir/sub/.prog.kxx." + std::to_string(::getpid()) + ".tmp.XXXXXX");
    EXPECT_EQ(outputTemporaryPattern("a.o"), ".a.o." + std::to_string(::getpid()) + ".tmp.XXXXXX");
}

TEST(OutputTemporary, StaleTemporariesOfTheSameOutputGoAndNothingElse)
{
    // A batch, reading the directory once for many outputs, removes exactly what the single
    // call does.
    for (const bool batched : {false, true}) {
        QTemporaryDir dir;
        const std::string base = dir.path().toStdString() + "/";
        const std::string gone = std::to_string(endedProcessNumber());
        const std::string alive = std::to_string(::getppid());
        const std::string stale = ".prog.kxx." + gone + ".tmp.a1B2c3";
        const std::string otherStale = ".other.kxx." + gone + ".tmp.a1B2c3";
        const char *kept[] = {"prog.kxx", ".other.kxx.1.tmp.a1B2c3", ".prog.kxx.notapid.tmp.a1B2c3",
                              ".prog.kxx.1x.tmp.a1B2c3", ".prog.kxx.7.tmp.toolong", ".prog.kxx.7.part"};
        createEmptyTemporary(base + stale);
        createEmptyTemporary(base + otherStale);
        createEmptyTemporary(base + ".prog.kxx." + alive + ".tmp.q9W8e7");
        for (const char *name : kept)
            createEmptyTemporary(base + name);
        OutputBatch batch;
        if (batched) {
            batch.removeStale(base + "prog.kxx");
            batch.removeStale(base + "third.kxx");
            EXPECT_TRUE(batch.finish());
        } else {
            removeStaleOutputTemporaries(base + "prog.kxx");
        }
        QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
        EXPECT_FALSE(left.contains(QString::fromStdString(stale)));
        EXPECT_TRUE(left.contains(QString::fromStdString(".prog.kxx." + alive + ".tmp.q9W8e7"))) << "a live writer's";
        EXPECT_TRUE(left.contains(QString::fromStdString(otherStale))) << "another output's";
        for (const char *name : kept)
            EXPECT_TRUE(left.contains(QLatin1String(name))) << name;
    }
}

} // namespace
