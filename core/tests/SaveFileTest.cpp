// A device or pipe named as output must stay what it is; a regular file changes only on commit.
#include "core/SaveFile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

TEST(OutputSaveFile, PipeIsWrittenInPlaceAndStaysAPipe)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("pipe");
    ASSERT_EQ(::mkfifo(path.toLocal8Bit().constData(), 0600), 0);
    // The read end must be open first, or opening the write end would block.
    const int reader = ::open(path.toLocal8Bit().constData(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    {
        OutputSaveFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        EXPECT_EQ(file.write(QByteArray("image")), 5);
        EXPECT_TRUE(file.commit());
    }
    char buffer[16] = {};
    EXPECT_EQ(::read(reader, buffer, sizeof buffer), 5);
    EXPECT_STREQ(buffer, "image");
    ::close(reader);
    struct stat st;
    ASSERT_EQ(::stat(path.toLocal8Bit().constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST(OutputSaveFile, RegularFileChangesOnlyOnCommit)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("out.hex");
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    {
        OutputSaveFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("new", 3);
        file.cancelWriting();
    }
    QFile check(path);
    ASSERT_TRUE(check.open(QIODevice::ReadOnly));
    EXPECT_EQ(check.readAll(), QByteArray("old"));
    check.close();
    {
        OutputSaveFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("new", 3);
        EXPECT_TRUE(file.commit());
    }
    ASSERT_TRUE(check.open(QIODevice::ReadOnly));
    EXPECT_EQ(check.readAll(), QByteArray("new"));
}

TEST(OutputSaveFile, FailuresGiveTheSystemsReasonAndLeaveTheOldFile)
{
    QTemporaryDir dir;
    const std::string root = dir.path().toStdString();
    {
        // The device takes the open and refuses the bytes when they are written out.
        OutputSaveFile file(std::string("/dev/full"));
        ASSERT_TRUE(file.open());
        EXPECT_EQ(file.write("image", 5), 5);
        EXPECT_FALSE(file.commit());
        EXPECT_EQ(file.errorText(), "No space left on device");
        EXPECT_EQ(file.errorString(), QStringLiteral("No space left on device"));
    }
    {
        OutputSaveFile file(root);
        EXPECT_FALSE(file.open());
        EXPECT_EQ(file.errorText(), "Is a directory");
    }
    {
        OutputSaveFile file(root + "/missing/out.hex");
        EXPECT_FALSE(file.open());
        EXPECT_EQ(file.errorText(), "No such file or directory");
        EXPECT_FALSE(file.commit());
    }
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
}

TEST(OutputSaveFile, LinkIsFollowedAndLargeWritesKeepTheirOrder)
{
    QTemporaryDir dir;
    const std::string target = dir.filePath("image.bin").toStdString();
    const std::string link = dir.filePath("link.bin").toStdString();
    {
        QFile old(QString::fromStdString(target));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);
    // Short pieces that fill the buffer, one larger than it, and short ones again.
    std::string expected;
    {
        OutputSaveFile file(link);
        ASSERT_TRUE(file.open());
        for (int i = 0; i < 3000; ++i) {
            const std::string line = "line " + std::to_string(i) + "\n";
            ASSERT_EQ(file.write(line.data(), int64_t(line.size())), int64_t(line.size()));
            expected += line;
        }
        const std::string block(100000, 'x');
        ASSERT_EQ(file.write(block.data(), int64_t(block.size())), int64_t(block.size()));
        expected += block;
        ASSERT_EQ(file.write("end\n", 4), 4);
        expected += "end\n";
        EXPECT_TRUE(file.commit());
    }
    struct stat st;
    ASSERT_EQ(::lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    QFile check(QString::fromStdString(target));
    ASSERT_TRUE(check.open(QIODevice::ReadOnly));
    EXPECT_EQ(check.readAll().toStdString(), expected);
}
