// The file buffer: modes from the file's writability, byte operations at the edges, searches,
// and saves that replace the file whole or leave it and the modified state as they were.
#include "BinaryEditTestSupport.h"

#include "core/CheckedFile.h"
#include "ide/editor/core/CodeTextFile.h"
#include "ide/search/binary/FileBinaryEdit.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

TEST(FileBinaryEdit, NewBufferIsWritableAndGrowable)
{
    FileBinaryEdit buffer{FilePath()};
    EXPECT_EQ(buffer.size(), 0u);
    EXPECT_FALSE(buffer.isReadOnly());
    EXPECT_FALSE(buffer.isFixedSize());
    EXPECT_FALSE(buffer.remove(0));
    // Past the end the gap fills with zeros.
    EXPECT_TRUE(buffer.insert(3, 0x41));
    EXPECT_EQ(buffer.data(), QByteArray("\0\0\0A", 4));
    EXPECT_TRUE(buffer.isModified());
    quint8 value = 7;
    EXPECT_FALSE(buffer.read(4, value));
    EXPECT_EQ(value, 0);
    EXPECT_EQ(buffer.byteAt(3), 0x41);
}

TEST(FileBinaryEdit, ReadOnlyIsFixedSizeAndZeroesOnRemove)
{
    QTemporaryDir dir;
    const QString path = writeBytes(dir.filePath("ro.bin"), "abc");
    ::chmod(QFile::encodeName(path).constData(), 0444);
    FileBinaryEdit buffer{FilePath(path)};
    // Whoever may write any file (the super-user) sees it writable; the rest is the same.
    if (::access(QFile::encodeName(path).constData(), W_OK) == 0)
        buffer.setReadOnly(true);
    EXPECT_TRUE(buffer.isReadOnly());
    EXPECT_TRUE(buffer.isFixedSize());
    EXPECT_EQ(buffer.data(), "abc");
    EXPECT_FALSE(buffer.write(0, 'x'));
    EXPECT_TRUE(buffer.remove(1));
    EXPECT_EQ(buffer.data(), QByteArray("a\0c", 3));
    EXPECT_FALSE(buffer.insert(0, 1));
    EXPECT_FALSE(buffer.resize(10));
    EXPECT_TRUE(buffer.setFixedSize(false));
    EXPECT_TRUE(buffer.isFixedSize());
    EXPECT_FALSE(buffer.save());
    EXPECT_FALSE(buffer.toggleReadOnly());
    EXPECT_TRUE(buffer.isFixedSize());
    EXPECT_FALSE(buffer.setFixedSize(false));
}

TEST(FileBinaryEdit, CountFindAndChangeMarks)
{
    FileBinaryEdit buffer{FilePath()};
    buffer.setData(QByteArray("\x01\x02\x01\x03\x01", 5));
    EXPECT_EQ(buffer.count(1), 3u);
    EXPECT_EQ(buffer.find(1, 1), 2);
    EXPECT_EQ(buffer.find(3, 4), -1);
    EXPECT_EQ(buffer.find(1, 99), -1);
    EXPECT_FALSE(buffer.isChanged(0));
    buffer.write(1, 9);
    buffer.insert(0, 7);
    EXPECT_TRUE(buffer.isChanged(0));
    EXPECT_FALSE(buffer.isChanged(1));
    EXPECT_TRUE(buffer.isChanged(2));
    buffer.clearModified();
    EXPECT_FALSE(buffer.isChanged(2));
}

TEST(FileBinaryEdit, SaveReplacesTheFileAndKeepsBackups)
{
    QTemporaryDir dir;
    const QString path = writeBytes(dir.filePath("f.bin"), "old bytes");
    ::chmod(QFile::encodeName(path).constData(), 0640);
    FileBinaryEdit buffer{FilePath(path)};
    buffer.setBackupDepth(1);
    buffer.write(0, 'O');
    ASSERT_TRUE(buffer.save());
    EXPECT_FALSE(buffer.isModified());
    EXPECT_EQ(readBytes(path), "Old bytes");
    EXPECT_EQ(readBytes(CodeTextFile::backupFileName(path, 1)), "old bytes");
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    // cmp is the oracle of the bytes written.
    const QString expected = writeBytes(dir.filePath("expected"), "Old bytes");
    EXPECT_EQ(QProcess::execute(QStringLiteral("cmp"), {path, expected}), 0);
}

TEST(FileBinaryEdit, FailedWriteKeepsFileAndModifiedState)
{
    QTemporaryDir dir;
    const QString path = writeBytes(dir.filePath("f.bin"), "keep me");
    for (int step : {int(CodeTextFile::CreateTemporary), int(CodeTextFile::WriteBytes), int(CodeTextFile::SyncBytes),
                     int(CodeTextFile::RenameOver)}) {
        SCOPED_TRACE(step);
        FileBinaryEdit buffer{FilePath(path)};
        buffer.write(0, 'K');
        buffer.setFailingSaveStep(step);
        EXPECT_FALSE(buffer.save());
        EXPECT_TRUE(buffer.isModified());
        EXPECT_EQ(readBytes(path), "keep me");
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"f.bin"});
    }
}

TEST(FileBinaryEdit, SaveAsTakesTheNewPathOnlyOnSuccess)
{
    QTemporaryDir dir;
    const QString path = writeBytes(dir.filePath("a.bin"), "xyz");
    FileBinaryEdit buffer{FilePath(path)};
    buffer.setReadOnly(true);
    const QString other = dir.filePath("b.bin");
    buffer.setFailingSaveStep(CodeTextFile::WriteBytes);
    EXPECT_FALSE(buffer.saveAs(FilePath(other)));
    EXPECT_EQ(buffer.fileName().path(), path);
    EXPECT_FALSE(QFileInfo::exists(other));
    buffer.setFailingSaveStep(-1);
    EXPECT_TRUE(buffer.saveAs(FilePath(other)));
    EXPECT_EQ(buffer.fileName().path(), other);
    EXPECT_FALSE(buffer.isReadOnly());
    EXPECT_EQ(readBytes(other), "xyz");
    // Replacing an existing file is asked first; declining writes nothing.
    warningBoxHook = [](QWidget *, const QString &, const QString &, const QString &, int, int, int) {
        return int(MessageBoxNo);
    };
    buffer.write(0, 'X');
    EXPECT_FALSE(buffer.saveAs(FilePath(path)));
    EXPECT_EQ(readBytes(path), "xyz");
    warningBoxHook = nullptr;
}

TEST(FileBinaryEdit, BulkInsertMatchesSingleInserts)
{
    FileBinaryEdit bulk{FilePath()}, single{FilePath()};
    bulk.setData("0123456789");
    single.setData("0123456789");
    const QByteArray pasted = "abc";
    for (quint32 at : {0u, 4u, 10u, 13u}) {
        SCOPED_TRACE(at);
        ASSERT_TRUE(bulk.insertBytes(at, pasted));
        for (int i = 0; i < pasted.size(); ++i)
            ASSERT_TRUE(single.insert(at + quint32(i), quint8(pasted[i])));
        EXPECT_EQ(bulk.data(), single.data());
    }
    bulk.setFixedSize(true);
    EXPECT_FALSE(bulk.insertBytes(0, pasted));
}

} // namespace
