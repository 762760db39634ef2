// The crash path run for real in a child process: the dump written, the reporter started with
// its path, status 1; and the dump listing.

#include "ide/commands/Actions.h"
#include "ide/shell/CrashDumps.h"
#include "ide/shell/CrashHandler.h"
#include "ide/commands/KestAction.h"
#include "ide/shell/testing/TestKestWindow.h"
#include "ide/shell/tests/ShellTestSupport.h"
#include "kit/tests/KitSettings.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <QThread>

#include <gtest/gtest.h>

namespace {

// A stand-in reporter that records its arguments, one a line after their count.
QString writeStubReporter(const QString &dir, const QString &argsFile)
{
    const QString path = dir + QStringLiteral("/crashreporter");
    const QByteArray args = QFile::encodeName(argsFile);
    QFile script(path);
    EXPECT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\n{ echo $#; for a in \"$@\"; do echo \"$a\"; done; } > \"" + args + ".tmp\"\nmv \"" + args
                 + ".tmp\" \"" + args + "\"\n");
    script.close();
    script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return path;
}

// The reporter runs on after the crashed process has ended.
QString stubReporterArgs(const QString &argsFile)
{
    QDeadlineTimer deadline(60000);
    while (!QFile::exists(argsFile) && !deadline.hasExpired())
        QThread::msleep(20);
    QFile file(argsFile);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

struct Crash {
    int exitCode = -1;
    bool crashed = false;  // ended by a signal, not by exit
    QStringList dumps;     // every .dmp under the user root given
};

class CrashChild : public ::testing::Test {
protected:
    QTemporaryDir temp;
    QString root() const { return temp.path() + QStringLiteral("/root"); }
    QString argsFile() const { return temp.path() + QStringLiteral("/reporter-args"); }

    QString writeReporter() { return writeStubReporter(temp.path(), argsFile()); }

    Crash run(const QString &mode, const QString &rootDir, const QString &reporter)
    {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TARVEX_ROOT_USER_DIR"), rootDir);
        env.insert(QStringLiteral("TARVEX_CRASH_REPORTER"), reporter);
        child.setProcessEnvironment(env);
        child.start(QStringLiteral(CRASH_CHILD), {mode});
        EXPECT_TRUE(child.waitForFinished(120000));
        Crash result;
        result.crashed = child.exitStatus() == QProcess::CrashExit;
        result.exitCode = child.exitCode();
        QDirIterator it(rootDir, {QStringLiteral("*.dmp")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            result.dumps << it.next();
        return result;
    }

    QString reporterArgs() { return stubReporterArgs(argsFile()); }
};

QString contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

TEST_F(CrashChild, WritesOneDumpStartsTheReporterAndExitsOne)
{
    struct Case {
        const char *mode;
        const char *signal;
    };
    const Case cases[] = {
        {"segv", "signal: 11 (SIGSEGV)\ncode: 1\naddress: 0000000000000000\n"},
        {"abort", "signal: 6 (SIGABRT)"},
        {"terminate", "signal: 0 (terminate)\nreason: thrown out of main"},
        {"thread", "signal: 11 (SIGSEGV)\ncode: 1\naddress: 0000000000000000\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mode);
        QFile::remove(argsFile());
        const QString rootDir = root() + QLatin1Char('-') + QLatin1String(c.mode);
        const Crash crash = run(QLatin1String(c.mode), rootDir, writeReporter());
        EXPECT_FALSE(crash.crashed);
        EXPECT_EQ(crash.exitCode, 1);
        ASSERT_EQ(crash.dumps.size(), 1);
        const QString dump = crash.dumps.first();
        EXPECT_TRUE(dump.startsWith(rootDir + QLatin1Char('/')));
        EXPECT_TRUE(dump.contains(QLatin1String("/dumps/")));
        EXPECT_TRUE(QFileInfo(dump).fileName().contains(
            QRegularExpression(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}\\.dmp$"))));
        const QString text = contents(dump);
        EXPECT_TRUE(text.startsWith(QLatin1String("Tarvex crash dump 1\n")));
        EXPECT_TRUE(text.contains(QLatin1String(c.signal))) << qPrintable(text.left(400));
        EXPECT_TRUE(text.contains(QLatin1String("\nregisters:\n")));
        EXPECT_TRUE(text.contains(QLatin1String("\nmemory map:\n")));
        // The backtrace names the crashing program's own frames.
        const qsizetype from = text.indexOf(QLatin1String("\nbacktrace:\n"));
        const qsizetype to = text.indexOf(QLatin1String("\ncode:\n"));
        ASSERT_GE(from, 0);
        ASSERT_GT(to, from);
        EXPECT_TRUE(text.mid(from, to - from).contains(QLatin1String("crashchild"))) << qPrintable(text.mid(from, to - from));
        EXPECT_EQ(reporterArgs(), QStringLiteral("1\n") + dump + QLatin1Char('\n'));
    }
}

TEST_F(CrashChild, ATrapIsNotDumped)
{
    const Crash crash = run(QStringLiteral("trap"), root(), writeReporter());
    EXPECT_TRUE(crash.crashed);
    EXPECT_TRUE(crash.dumps.isEmpty());
}

TEST_F(CrashChild, AnExistingFileIsNeverOverwritten)
{
    const Crash crash = run(QStringLiteral("existing"), root(), writeReporter());
    EXPECT_FALSE(crash.crashed);
    EXPECT_EQ(crash.exitCode, 1);
    ASSERT_EQ(crash.dumps.size(), 1);
    EXPECT_EQ(contents(crash.dumps.first()), QStringLiteral("kept"));
}

TEST_F(CrashChild, ASecondStartHandsBackTheHandlerInstalled)
{
    const Crash crash = run(QStringLiteral("twice"), root(), writeReporter());
    EXPECT_FALSE(crash.crashed);
    EXPECT_EQ(crash.exitCode, 0);
    EXPECT_TRUE(crash.dumps.isEmpty());
}

TEST_F(CrashChild, FailuresStillEndWithStatusOne)
{
    // No reporter: the dump is written all the same.
    Crash crash = run(QStringLiteral("segv"), root(), temp.path() + QStringLiteral("/no-such-reporter"));
    EXPECT_FALSE(crash.crashed);
    EXPECT_EQ(crash.exitCode, 1);
    EXPECT_EQ(crash.dumps.size(), 1);

    // A dump directory that cannot be made: a plain file stands where the user root should be.
    const QString blocked = temp.path() + QStringLiteral("/blocked");
    QFile file(blocked);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    QFile::remove(argsFile());
    crash = run(QStringLiteral("abort"), blocked, writeReporter());
    EXPECT_FALSE(crash.crashed);
    EXPECT_EQ(crash.exitCode, 1);
    EXPECT_TRUE(crash.dumps.isEmpty());
    EXPECT_FALSE(QFile::exists(argsFile()));
}

TEST(CrashDumpList, NewestFirstWithDateTimeSizeAndName)
{
    KitSettings env;
    QDir().mkpath(crashDumpDirectory());
    const QDateTime now = QDateTime::currentDateTime();
    const struct {
        const char *name;
        int size;
        int secondsAgo;
    } files[] = {{"old.dmp", 3, 7200}, {"new.dmp", 12, 60}, {"notes.txt", 5, 0}};
    for (const auto &f : files) {
        QFile file(crashDumpDirectory() + QLatin1Char('/') + QLatin1String(f.name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(f.size, 'x'));
        file.flush();
        ASSERT_TRUE(file.setFileTime(now.addSecs(-f.secondsAgo), QFileDevice::FileModificationTime));
    }
    const auto line = [&](int secondsAgo, const char *rest) {
        return now.addSecs(-secondsAgo).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QLatin1String(rest);
    };
    EXPECT_EQ(listCrashDumps(), QStringList({line(60, "  12  new.dmp"), line(7200, "  3  old.dmp")}));
}

namespace {

struct CrashTestCommand : MainWindowTest<TestKestWindow> {
    QTemporaryDir temp;
    void TearDown() override
    {
        MainWindowTest<TestKestWindow>::TearDown();
        setCrashTestEnabled(false);
        qunsetenv("TARVEX_CRASH_REPORTER");
    }
};

} // namespace

TEST_F(CrashTestCommand, DoesNothingWithoutTheOption)
{
    setCrashTestEnabled(false);
    TestKestWindow &w = make();
    QMetaObject::invokeMethod(&w, "crashTestClicked");
    EXPECT_TRUE(QDir(crashDumpDirectory()).entryList({QStringLiteral("*.dmp")}).isEmpty());
}

TEST_F(CrashTestCommand, TakesTheWholeCrashPathWithTheOption)
{
    GTEST_FLAG_SET(death_test_style, "fast");
    setCrashTestEnabled(true);
    TestKestWindow &w = make();
    w.connectActions();
    auto *command = w.findChild<KestAction *>(QStringLiteral("CrashTest"));
    ASSERT_NE(command, nullptr);
    const QString args = temp.path() + QStringLiteral("/reporter-args");
    qputenv("TARVEX_CRASH_REPORTER", QFile::encodeName(writeStubReporter(temp.path(), args)));
    EXPECT_EXIT(
        {
            startCrashHandler(0, nullptr);
            command->trigger();
        },
        ::testing::ExitedWithCode(1), "");
    const QFileInfoList dumps = QDir(crashDumpDirectory()).entryInfoList({QStringLiteral("*.dmp")}, QDir::Files);
    ASSERT_EQ(dumps.size(), 1);
    EXPECT_TRUE(contents(dumps.first().absoluteFilePath()).contains(QLatin1String("signal: 11 (SIGSEGV)\ncode: 1\n")));
    EXPECT_EQ(stubReporterArgs(args), QStringLiteral("1\n") + dumps.first().absoluteFilePath() + QLatin1Char('\n'));
    EXPECT_EQ(listCrashDumps().size(), 1);
}
