// What start-up hands the breakpoint dialogs of the active project, read from a real solution:
// its kind, its output file and the macro-expanded debug symbols file of an externally built
// executable (a relative name taken from the project's directory).
#include "testing/IdeSession.h"

#include "debugger/gui/BreakpointWindow.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(BreakpointDialogProject, AnExternallyBuiltExecutableNamesItsDebugSymbolsFile)
{
    const struct {
        const char *symbols; // as written in the solution
        const char *expected; // below the solution's directory; empty for none
    } cases[] = {
        {"$(ProjectDir)/sym/app.kxx", "sym/app.kxx"},
        {"sym/other.kxx", "sym/other.kxx"},
        {"", ""},
    };
    for (const auto &c : cases) {
        QTemporaryDir dir;
        QFile solution(dir.filePath(QStringLiteral("ext.kxp")));
        ASSERT_TRUE(solution.open(QIODevice::WriteOnly));
        solution.write(QByteArray("<!DOCTYPE Kestrum_Project_File>\n"
                                  "<solution Name=\"Ext\" target=\"9\" version=\"2\">\n"
                                  "  <configuration Name=\"Common\" />\n"
                                  "  <configuration Name=\"Debug\" />\n"
                                  "  <project Name=\"Ext\">\n"
                                  "    <configuration Name=\"Common\" project_type=\"Externally Built Executable\"\n"
                                  "      external_build_file_name=\"$(ProjectDir)/out/app.kxx\"\n"
                                  "      external_debug_symbols_file_name=\"")
                       + c.symbols + "\" />\n  </project>\n</solution>\n");
        solution.close();

        IdeSession ide;
        ASSERT_TRUE(ide.open(solution.fileName()));
        auto *breakpoints = ide.window().findChild<BreakpointWindow *>(QStringLiteral("$ide_breakpoint_window"));
        ASSERT_NE(breakpoints, nullptr);
        ASSERT_TRUE(breakpoints->activeProjectForDialogs);
        BreakpointWindow::DialogProject project;
        ASSERT_TRUE(breakpoints->activeProjectForDialogs(project));
        EXPECT_EQ(project.type, QStringLiteral("Externally Built Executable"));
        EXPECT_EQ(project.outputFile.path(), dir.filePath(QStringLiteral("out/app.kxx")));
        EXPECT_EQ(project.debugSymbolsFile.path(), *c.expected ? dir.filePath(QLatin1String(c.expected)) : QString())
            << c.symbols;
    }
}
