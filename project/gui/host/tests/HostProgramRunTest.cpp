// Execute's run of a host program: what it prints on either stream reaches the log line by line
// (a last line without its end too), the end says the exit code or that the program crashed, and
// a program that is not there is said so without a run.
#include "project/gui/host/HostProgramRun.h"
#include "project/tools/Tool.h"

#include <QCoreApplication>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class LineLog : public ToolLog {
public:
    void clear() override { lines.clear(); }
    ToolLogGroup *beginGroup(const QString &heading, unsigned, int) override
    {
        lines << QStringLiteral("begin ") + heading;
        return nullptr;
    }
    void endGroup(const QString &status, const QString &) override { lines << QStringLiteral("end ") + status; }
    void addMessage(const QString &text, unsigned) override { lines << text; }
    void addError(const QString &text) override { lines << QStringLiteral("error ") + text; }
    void processOutput(const QString &line, bool) override { lines << line; }
    void addSuccess(const QString &, unsigned, const QDateTime &, int) override {}
    void revealCurrentItem() override {}

    QStringList lines;
};

int argc = 1;
char name[] = "hostprogramrun";
char *argv[] = {name, nullptr};

QString script(const QTemporaryDir &dir, const char *file, const char *body)
{
    const QString path = dir.filePath(QLatin1String(file));
    QFile out(path);
    out.open(QIODevice::WriteOnly);
    out.write(QByteArray("#!/bin/sh\n") + body);
    out.close();
    out.setPermissions(out.permissions() | QFileDevice::ExeOwner);
    return path;
}

TEST(HostProgramRun, ShowsWhatTheProgramPrintsAndHowItEnded)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const struct {
        const char *file;
        const char *body;
        QStringList expected;
    } cases[] = {
        {"hello", "echo one; sleep 0.2; echo two >&2; sleep 0.2; printf 'no end'; exit 3\n",
         {"begin Executing 'hello'", "one", "two", "no end", "'hello' exited with code 3", "end Exited with code 3"}},
        {"crash", "kill -SEGV $$\n", {"begin Executing 'crash'", "error 'crash' ended abnormally", "end Crashed"}},
        // It reads no console: a read ends at once.
        {"reader", "read line; echo \"read [$line]\"\n",
         {"begin Executing 'reader'", "read []", "'reader' exited with code 0", "end Exited with code 0"}},
        // It runs in its own directory.
        {"where", "pwd\n", {"begin Executing 'where'", dir.path(), "'where' exited with code 0", "end Exited with code 0"}},
    };
    for (const auto &c : cases) {
        HostProgramRun run;
        LineLog log;
        QSignalSpy finished(&run, &HostProgramRun::finished);
        ASSERT_TRUE(run.start(script(dir, c.file, c.body), log)) << c.file;
        ASSERT_TRUE(finished.wait(10000)) << c.file;
        EXPECT_EQ(log.lines, c.expected) << c.file << ": " << log.lines.join(u'|').toStdString();
    }

    HostProgramRun run;
    LineLog log;
    EXPECT_FALSE(run.start(dir.filePath(QStringLiteral("missing.exe")), log));
    ASSERT_EQ(log.lines.size(), 3);
    EXPECT_TRUE(log.lines.at(1).startsWith(QStringLiteral("error Cannot run "))) << log.lines.at(1).toStdString();
    EXPECT_EQ(log.lines.at(2), QStringLiteral("end Failed"));
    EXPECT_FALSE(run.isRunning());
}

} // namespace
