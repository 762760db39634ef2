// Pruning the crash dump directory with forged sizes and ages.

#include "ide/shell/CrashDumps.h"
#include "kit/tests/KitSettings.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

constexpr qint64 MiB = 1024 * 1024;

// A file of the size (sparse: only its length is set) last modified the number of days and
// minutes ago.
void dump(const QString &name, qint64 size, int daysAgo, int minutesAgo)
{
    QDir().mkpath(crashDumpDirectory());
    QFile file(crashDumpDirectory() + QLatin1Char('/') + name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(file.resize(size));
    // Around noon of the day, so the calendar day never depends on when the test runs.
    const QDateTime when = QDateTime(QDate::currentDate().addDays(-daysAgo), QTime(12, 0)).addSecs(-60 * minutesAgo);
    ASSERT_TRUE(file.setFileTime(when, QFileDevice::FileModificationTime));
}

QStringList remaining()
{
    return QDir(crashDumpDirectory()).entryList(QDir::Files, QDir::Name);
}

} // namespace

TEST(CrashDumps, LiveUnderTheUserSettingsDirectory)
{
    KitSettings env;
    EXPECT_EQ(crashDumpDirectory(), userSettingsDirectory() + QStringLiteral("/dumps"));
    EXPECT_EQ(dumpDirectory(), crashDumpDirectory());
    pruneCrashDumps();  // a missing directory is nothing to prune
    EXPECT_FALSE(QDir(crashDumpDirectory()).exists());
}

TEST(CrashDumps, PruningKeepsTheNewestWithinSizeAndAge)
{
    struct File {
        const char *name;
        qint64 size;
        int daysAgo;
    };
    struct Case {
        const char *label;
        std::vector<File> files;
        QStringList kept;
    };
    const Case cases[] = {
        {"three of 10 MiB today", {{"a.dmp", 10 * MiB, 0}, {"b.dmp", 10 * MiB, 0}, {"c.dmp", 10 * MiB, 0}},
         {"c.dmp"}},
        {"one of 20 MiB", {{"big.dmp", 20 * MiB, 0}}, {}},
        {"exactly 16 MiB stays", {{"x.dmp", 8 * MiB, 1}, {"y.dmp", 8 * MiB, 0}}, {"x.dmp", "y.dmp"}},
        {"14 days stays, 15 goes", {{"old.dmp", 1, 15}, {"edge.dmp", 1, 14}}, {"edge.dmp"}},
        {"future dates go", {{"future.dmp", 1, -2}, {"now.dmp", 1, 0}}, {"now.dmp"}},
        {"more than 4 GiB together",
         {{"a.dmp", 2048 * MiB, 0}, {"b.dmp", 2048 * MiB, 0}, {"c.dmp", MiB, 0}},
         {"c.dmp"}},
        {"other files untouched", {{"notes.txt", 40 * MiB, 30}, {"d.dmp", 1, 0}}, {"d.dmp", "notes.txt"}},
    };
    for (const Case &c : cases) {
        KitSettings env;
        // Listed oldest first: each file a minute newer than the one before.
        int minutesAgo = int(c.files.size());
        for (const File &f : c.files)
            dump(QLatin1String(f.name), f.size, f.daysAgo, minutesAgo--);
        pruneCrashDumps();
        EXPECT_EQ(remaining(), c.kept) << c.label;
    }
}
