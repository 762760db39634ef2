// The overwrite rules: which existing files are asked about, with which heading and default,
// and how the "to All" answers carry through the run.

#include "install/InstallException.h"
#include "install/InstallMacros.h"
#include "install/tests/InstallTestSupport.h"
#include "testing/QtPrinters.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct OverwriteFixture : ::testing::Test {
    QTemporaryDir dir;
    InstallMacros macros;
    RecordingPrompter prompter;
    QDateTime when = QDateTime::fromSecsSinceEpoch(1600000000);

    // A destination of `size` bytes written at `when`.
    QString existing(const QString &name, qint64 size, const QDateTime &time)
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(size, 'x'));
        file.close();
        EXPECT_TRUE(file.open(QIODevice::ReadWrite));
        EXPECT_TRUE(file.setFileTime(time, QFileDevice::FileModificationTime));
        file.close();
        return path;
    }
};

} // namespace

TEST_F(OverwriteFixture, TheQuestionFollowsTheTimesAndSizes)
{
    const struct {
        const char *name;
        qint64 destinationSize;
        int destinationDelta; // seconds from the source's time
        bool asked;
        const char *heading;
        const char *textEnd;
        int defaultButton;
    } cases[] = {
        {"same.bin", 10, 0, false, "", "", 0},
        {"size.bin", 11, 0, true, "size.bin already exists", "\"?", 0x10},
        {"older.bin", 10, -60, true, "Older version of older.bin already exists", "\" with newer file?", 0x1},
        {"newer.bin", 10, 60, true, "Newer version of newer.bin already exists", "\" with older file?", 0x10},
    };
    for (const auto &c : cases) {
        prompter.asked.clear();
        prompter.answers = {InstallButton::No};
        const QString path = existing(QString::fromLatin1(c.name), c.destinationSize, when.addSecs(c.destinationDelta));
        EXPECT_FALSE(macros.mayOverwrite(when, 10, path)) << c.name;
        ASSERT_EQ(prompter.asked.size(), c.asked ? 1 : 0) << c.name;
        if (!c.asked)
            continue;
        const AskedQuestion &q = prompter.asked.first();
        EXPECT_EQ(q.heading, QString::fromLatin1(c.heading));
        EXPECT_EQ(q.text, QStringLiteral("Do you want to overwrite \"") + QFileInfo(path).absoluteFilePath()
                              + QString::fromLatin1(c.textEnd));
        EXPECT_EQ(q.buttons, InstallButton::AllAnswers);
        EXPECT_EQ(q.defaultButton, c.defaultButton);
    }
    // A destination that does not exist is written without a word.
    prompter.asked.clear();
    EXPECT_TRUE(macros.mayOverwrite(when, 10, dir.filePath(QStringLiteral("new.bin"))));
    EXPECT_TRUE(prompter.asked.isEmpty());
}

TEST_F(OverwriteFixture, AnswersToAllLastForTheRun)
{
    const QString a = existing(QStringLiteral("a"), 1, when.addSecs(-5));
    const QString b = existing(QStringLiteral("b"), 1, when.addSecs(5));
    prompter.answers = {InstallButton::NoToAll};
    EXPECT_FALSE(macros.mayOverwrite(when, 1, a));
    // Neither newer nor older files are asked about any more, but new files are still written.
    EXPECT_FALSE(macros.mayOverwrite(when, 1, b));
    EXPECT_TRUE(macros.mayOverwrite(when, 1, dir.filePath(QStringLiteral("fresh"))));
    EXPECT_EQ(prompter.asked.size(), 1);

    macros.resetAnswers();
    prompter.asked.clear();
    prompter.answers = {InstallButton::YesToAll};
    EXPECT_TRUE(macros.mayOverwrite(when, 1, a));
    EXPECT_TRUE(macros.mayOverwrite(when, 1, b));
    EXPECT_EQ(prompter.asked.size(), 1);
    // Yes to All still leaves the identical file alone.
    const QString same = existing(QStringLiteral("same"), 1, when);
    EXPECT_FALSE(macros.mayOverwrite(when, 1, same));
}

TEST_F(OverwriteFixture, CancelEndsTheOperationAndAClosedBoxMeansNo)
{
    const QString a = existing(QStringLiteral("a"), 1, when.addSecs(-5));
    prompter.answers = {InstallButton::Cancel};
    EXPECT_THROW(macros.mayOverwrite(when, 1, a), InstallUserCancelException);
    prompter.answers = {0};
    EXPECT_FALSE(macros.mayOverwrite(when, 1, a));
    prompter.answers = {InstallButton::Yes};
    EXPECT_TRUE(macros.mayOverwrite(when, 1, a));
}

TEST_F(OverwriteFixture, AReadOnlyFileIsAskedAboutAndMadeWritable)
{
    const QString path = existing(QStringLiteral("ro.txt"), 1, when.addSecs(-5));
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    // Yes to the overwrite, then No to the read-only question: skipped, still read-only.
    prompter.answers = {InstallButton::Yes, InstallButton::No};
    EXPECT_FALSE(macros.mayOverwrite(when, 1, path));
    ASSERT_EQ(prompter.asked.size(), 2);
    EXPECT_EQ(prompter.asked.at(1).heading, QStringLiteral("ro.txt is a read only file"));
    EXPECT_EQ(prompter.asked.at(1).text,
              QStringLiteral("Do you want to overwrite read only file \"") + QFileInfo(path).absoluteFilePath()
                  + QStringLiteral("\"?"));
    EXPECT_EQ(prompter.asked.at(1).defaultButton, InstallButton::No);
    EXPECT_FALSE(QFileInfo(path).permissions() & QFileDevice::WriteOwner);

    // Yes to All: this file and the next read-only one are made writable without asking again.
    const QString other = existing(QStringLiteral("ro2.txt"), 1, when.addSecs(-5));
    ASSERT_TRUE(QFile::setPermissions(other, QFileDevice::ReadOwner));
    prompter.asked.clear();
    prompter.answers = {InstallButton::Yes, InstallButton::YesToAll, InstallButton::Yes};
    EXPECT_TRUE(macros.mayOverwrite(when, 1, path));
    EXPECT_TRUE(QFileInfo(path).permissions() & QFileDevice::WriteOwner);
    EXPECT_TRUE(macros.mayOverwrite(when, 1, other));
    EXPECT_EQ(prompter.asked.size(), 3);
    EXPECT_TRUE(QFileInfo(other).permissions() & QFileDevice::WriteOwner);
}
