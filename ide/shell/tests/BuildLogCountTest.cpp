// The error count a log gives its readers: the errors below its first top-level group; and the
// files of a tool's diagnostics, read against the directory the tool ran in.
#include "ide/shell/BuildLog.h"
#include "project/flavours/native/VobjDiagnosticParser.h"
#include "ShellTestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(BuildLogErrorCount, CountsTheErrorsBelowTheFirstGroupOnly)
{
    ShellApp app;
    BuildLog log;
    EXPECT_EQ(log.errorCount(), 0);
    log.beginGroup(QStringLiteral("Running 'erase.jam'"), 0);
    for (int i = 0; i < 3; ++i)
        log.addWarning(QStringLiteral("warning %1").arg(i));
    log.addError(QStringLiteral("undefined variable"));
    log.beginGroup(QStringLiteral("procedure DO_ERASE"), 0);
    log.addError(QStringLiteral("bad jump"));
    log.endGroup();
    log.endGroup();
    EXPECT_EQ(log.errorCount(), 2);
    log.beginGroup(QStringLiteral("second run"), 0);
    log.addError(QStringLiteral("later"));
    log.endGroup();
    EXPECT_EQ(log.errorCount(), 2);
    log.clear();
    EXPECT_EQ(log.errorCount(), 0);
}

TEST(BuildLogDiagnosticFiles, AFileNamedRelativeToTheToolsDirectoryBecomesAbsolute)
{
    ShellApp app;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile source(dir.filePath(QStringLiteral("main.c")));
    ASSERT_TRUE(source.open(QIODevice::WriteOnly));
    source.close();
    BuildLog log;
    VobjDiagnosticParser parser;
    const struct {
        const char *line;
        QString directory;
        QString location;
    } cases[] = {
        {"main.c(16): error E2050: undeclared identifier 'x'", dir.path(), dir.filePath(QStringLiteral("main.c"))},
        // No directory, or no such file there: the location stays as the tool wrote it.
        {"main.c(16): error E2050: undeclared identifier 'x'", QString(), QStringLiteral("main.c")},
        {"other.c(3): error E2050: undeclared identifier 'x'", dir.path(), QStringLiteral("other.c")},
    };
    for (const auto &c : cases) {
        log.clear();
        log.processOutput(1, &parser, nullptr, QLatin1String(c.line), true, c.directory);
        ASSERT_EQ(log.resultCount(), 1) << c.line;
        EXPECT_EQ(log.result(0).location, c.location) << c.line;
    }
}

}  // namespace
