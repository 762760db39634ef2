// File helpers against a real file system in a temporary directory: times, modes, links,
// replacement through temporary files and locks held by another process.
#include "core/FileOperations.h"

#include "core/Checksums.h"
#include "core/FilePath.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class FileOperationsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_oldMask = ::umask(022);
    }
    void TearDown() override { ::umask(m_oldMask); }

    QString path(const QString &name) const { return m_dir.path() + '/' + name; }

    static void writeText(const QString &file, const QByteArray &text)
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    static QByteArray readText(const QString &file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    static struct stat statOf(const QString &file)
    {
        struct stat st {};
        EXPECT_EQ(::lstat(QFile::encodeName(file).constData(), &st), 0) << file.toStdString();
        return st;
    }
    QStringList entriesOf(const QString &dir) const
    {
        return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                   QDir::Name);
    }

    QTemporaryDir m_dir;
    mode_t m_oldMask = 0;
};

TEST_F(FileOperationsTest, WriteFileDataSetsTimesAndClearsOwnerWrite)
{
    const QString file = path("out.bin");
    const std::int64_t time = 1700000000;
    ASSERT_TRUE(writeFileData(file, 5, "hello", true, time));
    struct stat st = statOf(file);
    EXPECT_EQ(st.st_mtime, time);
    EXPECT_EQ(st.st_atime, time);
    EXPECT_EQ(st.st_mode & 07777, 0400u); // 0600 less the owner-write bit
    EXPECT_EQ(readText(file), "hello");
    EXPECT_EQ(fileModificationTime(file), time);

    // Writable again, rewritten: the replaced file keeps its mode and gets the new contents.
    ASSERT_TRUE(setFileWritable(file, true));
    ASSERT_TRUE(::chmod(QFile::encodeName(file).constData(), 0644) == 0);
    ASSERT_TRUE(writeFileContents(file, QByteArray("second"), false, time + 10));
    EXPECT_EQ(readText(file), "second");
    EXPECT_EQ(statOf(file).st_mode & 07777, 0644u);
    EXPECT_EQ(fileModificationTime(file), time + 10);
    EXPECT_EQ(entriesOf(m_dir.path()), QStringList{"out.bin"}) << "no temporary file may remain";
}

TEST_F(FileOperationsTest, WriteFileDataRefusesReadOnlyFileAndKeepsIt)
{
    const QString file = path("locked.txt");
    writeText(file, "old");
    ASSERT_TRUE(setFileWritable(file, false));
    if (::access(QFile::encodeName(file).constData(), W_OK) == 0)
        GTEST_SKIP() << "running with privileges that ignore file modes";
    EXPECT_FALSE(writeFileData(file, 3, "new", false, 0));
    EXPECT_EQ(readText(file), "old");
    EXPECT_EQ(entriesOf(m_dir.path()), QStringList{"locked.txt"});
}

TEST_F(FileOperationsTest, WriteFileDataThroughLinkReplacesTarget)
{
    writeText(path("target.txt"), "old");
    ASSERT_EQ(::symlink("target.txt", QFile::encodeName(path("link.txt")).constData()), 0);
    ASSERT_TRUE(writeFileData(path("link.txt"), 3, "new", false, 1000));
    EXPECT_TRUE(QFileInfo(path("link.txt")).isSymLink());
    EXPECT_EQ(readText(path("target.txt")), "new");
}

TEST_F(FileOperationsTest, WriteFileDataIntoMissingDirectoryFails)
{
    EXPECT_FALSE(writeFileData(path("missing/x.txt"), 1, "x", false, 0));
}

TEST_F(FileOperationsTest, CopyFileIntoDirectoryKeepsNameTimesAndModeLessUmask)
{
    const QString source = path("source.sh");
    writeText(source, "#!/bin/sh\n");
    ASSERT_EQ(::chmod(QFile::encodeName(source).constData(), 0777), 0);
    struct timespec times[2] = {{1600000000, 0}, {1650000000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(source).constData(), times, 0), 0);
    ASSERT_TRUE(QDir(m_dir.path()).mkdir("dest"));

    ASSERT_TRUE(copyFile(source, path("dest"), false));
    const QString copy = path("dest/source.sh");
    struct stat st = statOf(copy); // before reading, which may move the access time
    EXPECT_EQ(readText(copy), "#!/bin/sh\n");
    EXPECT_EQ(st.st_mode & 07777, 0755u);
    EXPECT_EQ(st.st_atime, 1600000000);
    EXPECT_EQ(st.st_mtime, 1650000000);

    // Onto a file name: created, then replaced.
    ASSERT_TRUE(copyFile(source, path("dest/renamed"), false));
    writeText(source, "changed");
    ASSERT_TRUE(copyFile(source, path("dest/renamed"), false));
    EXPECT_EQ(readText(path("dest/renamed")), "changed");
    EXPECT_EQ(entriesOf(path("dest")), (QStringList{"renamed", "source.sh"}));

    EXPECT_FALSE(copyFile(path("nothing"), path("dest"), false));
    EXPECT_FALSE(copyFile(source, path("a/b/c.txt"), false));
    EXPECT_TRUE(copyFile(source, path("a/b/c.txt"), true));
    EXPECT_EQ(readText(path("a/b/c.txt")), "changed");
}

TEST_F(FileOperationsTest, CopyDirectoryTreeNeedsExistingDestination)
{
    ASSERT_TRUE(makeDirectoryPath(path("src/sub")));
    writeText(path("src/sub/f.txt"), "f");
    EXPECT_FALSE(copyDirectoryTree(path("src"), path("dst")));
    EXPECT_FALSE(QFileInfo::exists(path("dst")));
    EXPECT_FALSE(copyDirectoryTree(path("nosrc"), path("src")));
}

TEST_F(FileOperationsTest, CopyDirectoryTreeCopiesVisibleEntriesAndKeepsDirectoryLinks)
{
    ASSERT_TRUE(makeDirectoryPath(path("src/sub/deeper")));
    writeText(path("src/a.txt"), "a");
    writeText(path("src/.hidden"), "h");
    writeText(path("src/sub/deeper/b.txt"), "b");
    // A link back to the top would loop forever if it were followed.
    ASSERT_EQ(::symlink("..", QFile::encodeName(path("src/sub/up")).constData()), 0);
    ASSERT_TRUE(QDir(m_dir.path()).mkdir("dst"));

    ASSERT_TRUE(copyDirectoryTree(path("src"), path("dst")));
    EXPECT_EQ(readText(path("dst/a.txt")), "a");
    EXPECT_EQ(readText(path("dst/sub/deeper/b.txt")), "b");
    EXPECT_FALSE(QFileInfo::exists(path("dst/.hidden")));
    QFileInfo link(path("dst/sub/up"));
    EXPECT_TRUE(link.isSymLink());
    EXPECT_EQ(link.symLinkTarget(), path("dst"));
}

TEST_F(FileOperationsTest, RemoveFileDeletesReadOnlyFileAndLinksWithoutTouchingTargets)
{
    const QString file = path("ro.txt");
    writeText(file, "x");
    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0444), 0);
    EXPECT_TRUE(removeFile(file));
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_FALSE(removeFile(file));

    writeText(path("target"), "t");
    ASSERT_EQ(::chmod(QFile::encodeName(path("target")).constData(), 0644), 0);
    ASSERT_EQ(::symlink("target", QFile::encodeName(path("link")).constData()), 0);
    EXPECT_TRUE(removeFile(path("link")));
    EXPECT_EQ(statOf(path("target")).st_mode & 07777, 0644u);

    ASSERT_TRUE(QDir(m_dir.path()).mkdir("sub"));
    writeText(path("sub/f"), "f");
    EXPECT_TRUE(removeFileIn(path("sub"), "f"));
    EXPECT_FALSE(QFileInfo::exists(path("sub/f")));
}

TEST_F(FileOperationsTest, RemoveEmptyDirectoriesStopsAtFirstNonEmptyParent)
{
    ASSERT_TRUE(makeDirectoryPath(path("top/middle/bottom")));
    writeText(path("top/keep.txt"), "k");
    EXPECT_TRUE(removeEmptyDirectories(path("top/middle/bottom")));
    EXPECT_FALSE(QFileInfo::exists(path("top/middle")));
    EXPECT_TRUE(QFileInfo::exists(path("top/keep.txt")));
    EXPECT_TRUE(removeEmptyDirectories(path("not/there")));
}

TEST_F(FileOperationsTest, RemoveTreeLeavesHiddenFilesAndNeverFollowsLinks)
{
    ASSERT_TRUE(makeDirectoryPath(path("tree/sub")));
    writeText(path("tree/sub/f.txt"), "f");
    writeText(path("tree/.hidden"), "h");
    EXPECT_FALSE(removeTree(path("tree")));
    EXPECT_TRUE(QFileInfo::exists(path("tree/.hidden")));
    EXPECT_FALSE(QFileInfo::exists(path("tree/sub")));

    ASSERT_TRUE(makeDirectoryPath(path("outside")));
    writeText(path("outside/precious.txt"), "p");
    ASSERT_TRUE(makeDirectoryPath(path("tree2")));
    ASSERT_EQ(::symlink(QFile::encodeName(path("outside")).constData(),
                        QFile::encodeName(path("tree2/link")).constData()), 0);
    EXPECT_TRUE(removeTree(path("tree2")));
    EXPECT_FALSE(QFileInfo::exists(path("tree2")));
    EXPECT_EQ(readText(path("outside/precious.txt")), "p");
}

TEST_F(FileOperationsTest, RemoveTreeOfALinkRemovesOnlyTheLink)
{
    ASSERT_TRUE(makeDirectoryPath(path("kept/sub")));
    writeText(path("kept/sub/f.txt"), "f");
    ASSERT_EQ(::symlink(QFile::encodeName(path("kept")).constData(),
                        QFile::encodeName(path("alias")).constData()), 0);
    EXPECT_TRUE(removeTree(path("alias") + "//"));
    EXPECT_FALSE(QFileInfo(path("alias")).isSymLink());
    EXPECT_EQ(readText(path("kept/sub/f.txt")), "f");
    ASSERT_EQ(::symlink(QFile::encodeName(path("kept")).constData(),
                        QFile::encodeName(path("alias")).constData()), 0);
    EXPECT_TRUE(removeTree(path("alias")));
    EXPECT_FALSE(QFileInfo(path("alias")).isSymLink());
    EXPECT_EQ(readText(path("kept/sub/f.txt")), "f");
    EXPECT_TRUE(removeTree(path("kept") + "/"));
    EXPECT_FALSE(QFileInfo::exists(path("kept")));
    EXPECT_FALSE(removeTree(path("never-made")));
}

TEST_F(FileOperationsTest, MakeDirectoryPathAndParentDirectory)
{
    EXPECT_TRUE(makeDirectoryPath(path("x/y/z")));
    EXPECT_TRUE(QFileInfo(path("x/y/z")).isDir());
    EXPECT_TRUE(makeDirectoryPath(path("x/y/z")));
    writeText(path("file"), "f");
    EXPECT_FALSE(makeDirectoryPath(path("file/sub")));
    EXPECT_EQ(parentDirectory(QDir(path("x/y"))).absolutePath(), path("x"));
    EXPECT_EQ(parentDirectory(QDir("/usr")).absolutePath(), "/");
}

TEST_F(FileOperationsTest, SetFileWritableInResolvesAgainstDirectoryWithoutChangingIt)
{
    ASSERT_TRUE(QDir(m_dir.path()).mkdir("sub"));
    writeText(path("sub/f"), "f");
    const QString before = QDir::currentPath();
    EXPECT_TRUE(setFileWritableIn(path("sub"), "f", false));
    EXPECT_EQ(statOf(path("sub/f")).st_mode & 0200, 0u);
    EXPECT_TRUE(setFileWritableIn(path("sub"), "f", true));
    EXPECT_EQ(statOf(path("sub/f")).st_mode & 0200, 0200u);
    EXPECT_EQ(QDir::currentPath(), before);
    EXPECT_FALSE(setFileWritable(path("none"), true));
}

TEST_F(FileOperationsTest, CurrentUmaskIsReadWithoutChangingIt)
{
    EXPECT_EQ(currentUmask(), 022);
    ::umask(027);
    EXPECT_EQ(currentUmask(), 027);
    EXPECT_EQ(currentUmask(), 027);
}

TEST_F(FileOperationsTest, OpenFileAndDescriptorOnNonAsciiNames)
{
    const QString file = path(QString::fromUtf8("d\u00e9j\u00e0 vu.txt"));
    FILE *stream = openFile(file, "wb");
    ASSERT_NE(stream, nullptr);
    std::fputs("abc", stream);
    std::fclose(stream);
    int fd = openFileDescriptor(file, O_RDONLY, 0);
    ASSERT_GE(fd, 0);
    char buffer[4] = {};
    EXPECT_EQ(::read(fd, buffer, 3), 3);
    ::close(fd);
    EXPECT_STREQ(buffer, "abc");
    EXPECT_EQ(openFile(path("none/x"), "rb"), nullptr);
    EXPECT_EQ(openFileDescriptor(path("none/x"), O_RDONLY, 0), -1);
    EXPECT_EQ(fileModificationTime(path("none/x")), 0);
}

TEST_F(FileOperationsTest, FileCrc32ReadsTheWholeFile)
{
    writeText(path("check"), "123456789");
    quint32 value = 0;
    ASSERT_TRUE(fileCrc32(FilePath(path("check")), value));
    EXPECT_EQ(value, 0xFC891918u);

    QByteArray big(300 * 1024 + 7, '\0');
    for (int i = 0; i < big.size(); ++i)
        big[i] = char(i * 7 + (i >> 9));
    writeText(path("big"), big);
    ASSERT_TRUE(fileCrc32(FilePath(path("big")), value));
    EXPECT_EQ(value, crc32(big.constData(), std::size_t(big.size())));

    value = 0x12345678;
    EXPECT_FALSE(fileCrc32(FilePath(path("missing")), value));
    EXPECT_EQ(value, 0x12345678u);
}

TEST_F(FileOperationsTest, LockFileIsExclusiveAcrossProcesses)
{
    const QString file = path("lock");
    writeText(file, "l");
    QFile holder(file);
    ASSERT_TRUE(holder.open(QIODevice::ReadWrite));
    ASSERT_TRUE(lockFile(holder));

    auto otherProcessCanLock = [&]() {
        pid_t child = ::fork();
        if (child == 0) {
            QFile other(file);
            bool locked = other.open(QIODevice::ReadWrite) && lockFile(other);
            ::_exit(locked ? 1 : 0);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        return WIFEXITED(status) && WEXITSTATUS(status) == 1;
    };
    EXPECT_FALSE(otherProcessCanLock());
    ASSERT_TRUE(unlockFile(holder));
    EXPECT_TRUE(otherProcessCanLock());

    QFile closed(file);
    EXPECT_FALSE(lockFile(closed));
}

} // namespace

TEST_F(FileOperationsTest, NewestTimeFoldsExistingPathsOnly)
{
    writeText(path("old"), "x");
    writeText(path("new"), "y");
    const QDateTime oldTime = QDateTime::fromSecsSinceEpoch(1'600'000'000);
    const QDateTime newTime = QDateTime::fromSecsSinceEpoch(1'700'000'000);
    for (const auto &[name, time] : {std::pair{"old", oldTime}, std::pair{"new", newTime}}) {
        QFile f(path(QLatin1String(name)));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(time, QFileDevice::FileModificationTime));
    }

    QDateTime newest;
    updateNewestTime(path("missing"), newest);
    EXPECT_FALSE(newest.isValid());
    updateNewestTime(path("old"), newest);
    EXPECT_EQ(newest, oldTime);
    updateNewestTime(path("new"), newest);
    updateNewestTime(path("old"), newest);
    updateNewestTime(path("missing"), newest);
    EXPECT_EQ(newest, newTime);
}
