// The restart after a reset: a program that asks for it ends and is started again, as a new
// process, with the same arguments; the new run does not start a third.

#include <QByteArray>
#include <QDeadlineTimer>
#include <QFile>
#include <QList>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace {

QList<QByteArray> restartLogLines(const QString &path)
{
    QFile log(path);
    if (!log.open(QIODevice::ReadOnly))
        return {};
    QList<QByteArray> lines = log.readAll().split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

TEST(RestartAfterReset, TheProgramRunsAgainWithTheSameArguments)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString log = dir.filePath(QStringLiteral("runs.log"));
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TARVEX_RESTART_LOG"), log);
    child.setProcessEnvironment(environment);
    const QStringList arguments = {QStringLiteral("-rootuserdir"), dir.filePath(QStringLiteral("user dir")),
                                   QStringLiteral("zwei W\u00f6rter"), QString(), QStringLiteral("last.kxp")};
    child.start(QStringLiteral(RESTART_CHILD), arguments);
    ASSERT_TRUE(child.waitForFinished(60000));
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0);

    // The second run is a process of its own, started without waiting: give it time.
    const QDeadlineTimer deadline(60000);
    while (restartLogLines(log).size() < 2 && !deadline.hasExpired())
        QThread::msleep(50);
    // Long enough for a third run to have shown up, had there been one.
    QThread::msleep(500);
    const QList<QByteArray> runs = restartLogLines(log);
    ASSERT_EQ(runs.size(), 2);
    EXPECT_EQ(runs[0], arguments.join(QChar(0x1f)).toUtf8());
    EXPECT_EQ(runs[1], runs[0]);
}
