// The prefixes and counts of the console diagnostics sink, which exit statuses depend on.
#include "core/ToolDiagnostics.h"

#include <gtest/gtest.h>

#include <sstream>

TEST(ToolDiagnostics, PrefixesAndCountsEachSeverity)
{
    std::ostringstream out;
    ToolDiagnostics d("./bin/mclink", out);
    d.error() << "no input files\n";
    d.warning() << "a.kxo not in archive.\n";
    d.warning() << "again\n";
    d.fatal() << "unknown exception\n";
    EXPECT_EQ(out.str(), "./bin/mclink: error: no input files\n"
                         "./bin/mclink: warning: a.kxo not in archive.\n"
                         "./bin/mclink: warning: again\n"
                         "./bin/mclink: fatal: unknown exception\n");
    EXPECT_EQ(d.errorCount(), 1);  // fatal is not counted
    EXPECT_EQ(d.warningCount(), 2);

    d.resetCounts();
    EXPECT_EQ(d.errorCount(), 0);
    EXPECT_EQ(d.warningCount(), 0);
}

TEST(ToolDiagnostics, NewestSinkIsTheProcessWideOneUntilItGoes)
{
    std::ostringstream a, b;
    ToolDiagnostics outer("outer", a);
    EXPECT_EQ(ToolDiagnostics::current(), &outer);
    {
        ToolDiagnostics inner("inner", b);
        EXPECT_EQ(ToolDiagnostics::current(), &inner);
    }
    EXPECT_EQ(ToolDiagnostics::current(), &outer);
}

TEST(ToolDiagnostics, WriteLocation)
{
    const struct {
        const char *file;
        long line;
        const char *text;
    } cases[] = {{"t.c", 12, "t.c(12)"}, {"dir/a b.s", 0, "dir/a b.s(0)"}, {nullptr, 5, "<no file>(5)"},
                 {"", 5, "<no file>(5)"}};
    for (const auto &c : cases) {
        std::ostringstream out;
        writeLocation(out, c.file, c.line);
        EXPECT_EQ(out.str(), c.text);
    }
}
