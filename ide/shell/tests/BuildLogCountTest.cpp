// The error count a log gives its readers: the errors below its first top-level group.
#include "ide/shell/BuildLog.h"
#include "ShellTestSupport.h"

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

}  // namespace
