// The one tool boundary of the command-line programs: each program's texts for each kind of
// exception that reaches its entry function, and the status the run ends with.
#include "cli/bundletool/Bundletool.h"
#include "cli/compdrv/Compdrv.h"
#include "cli/console/ProgramExit.h"
#include "cli/console/ToolBoundary.h"
#include "cli/projmake/Projmake.h"
#include "cli/tests/CliTestSupport.h"
#include "cli/tgtrun/Tgtrun.h"
#include "core/HException.h"
#include "project/solution/SolutionFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

namespace {

struct BoundaryRun {
    int status;
    std::string error;
};

BoundaryRun atBoundary(const ToolBoundaryTexts &texts, const std::function<int()> &work)
{
    testing::internal::CaptureStderr();
    const int status = runAtToolBoundary(texts, work);
    return {status, testing::internal::GetCapturedStderr()};
}

const std::function<int()> throwsHtmlMessage = []() -> int { throw HException("cannot open <b>a.kxp</b><p>retry"); };
// The reader counts lines from 0.
const std::function<int()> throwsBadXml = []() -> int {
    throw SolutionLoadError(QStringLiteral("dir/a.kxp"), QStringLiteral("unexpected end of file"), 6, 2);
};
const std::function<int()> throwsLoadError = []() -> int {
    throw SolutionLoadError(QStringLiteral("dir/a.kxp"), QStringLiteral("cannot open"));
};
const std::function<int()> throwsOther = []() -> int { throw std::runtime_error("not ours"); };

TEST(ToolBoundary, EachProgramReportsInItsOwnWords)
{
    const struct {
        const char *program;
        const ToolBoundaryTexts &texts;
        const std::function<int()> &work;
        const char *error;
    } cases[] = {
        {"projmake", projmakeBoundaryTexts, throwsHtmlMessage, "error: cannot open <b>a.kxp</b><p>retry\n"},
        {"projmake", projmakeBoundaryTexts, throwsBadXml, "load error: bad XML file - dir/a.kxp:7: unexpected end of file\n"},
        {"projmake", projmakeBoundaryTexts, throwsLoadError, "load error: cannot open dir/a.kxp\n"},
        {"projmake", projmakeBoundaryTexts, throwsOther, "Internal error detected\n"},
        {"compdrv", compdrvBoundaryTexts, throwsHtmlMessage, "error: cannot open <b>a.kxp</b><p>retry\n"},
        {"compdrv", compdrvBoundaryTexts, throwsBadXml, "load error: bad XML file - dir/a.kxp:7: unexpected end of file\n"},
        {"compdrv", compdrvBoundaryTexts, throwsLoadError, "load error: cannot opendir/a.kxp\n"},
        {"compdrv", compdrvBoundaryTexts, throwsOther, "Internal error detected\n"},
        {"tgtrun", tgtrunBoundaryTexts, throwsHtmlMessage, "error: cannot open a.kxp\nretry\n\n"},
        {"tgtrun", tgtrunBoundaryTexts, throwsBadXml, "load error: bad XML file - dir/a.kxp\n\n"},
        {"tgtrun", tgtrunBoundaryTexts, throwsLoadError, "load error: cannot open dir/a.kxp\n\n"},
        {"tgtrun", tgtrunBoundaryTexts, throwsOther, "error: abnormal program termination\n"},
        {"bundletool", bundletoolBoundaryTexts, throwsHtmlMessage, "error: cannot open <b>a.kxp</b><p>retry\n"},
        {"bundletool", bundletoolBoundaryTexts, throwsBadXml, "error: dir/a.kxpunexpected end of file\n"},
        {"bundletool", bundletoolBoundaryTexts, throwsLoadError, "error: dir/a.kxpcannot open\n"},
        {"bundletool", bundletoolBoundaryTexts, throwsOther, "error: caught an unknown exception\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.program) + ": " + c.error);
        const BoundaryRun run = atBoundary(c.texts, c.work);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.error, c.error);
    }
}

// A run that ends by itself, or with a thrown status, says nothing at the boundary.
TEST(ToolBoundary, StatusesPassThroughQuietly)
{
    for (const ToolBoundaryTexts *texts :
         {&projmakeBoundaryTexts, &compdrvBoundaryTexts, &tgtrunBoundaryTexts, &bundletoolBoundaryTexts}) {
        EXPECT_EQ(atBoundary(*texts, [] { return 0; }).error, "");
        EXPECT_EQ(atBoundary(*texts, [] { return 3; }).status, 3);
        const BoundaryRun stopped = atBoundary(*texts, []() -> int { throw ProgramExit{0}; });
        EXPECT_EQ(stopped.status, 0);
        EXPECT_EQ(stopped.error, "");
        EXPECT_EQ(atBoundary(*texts, []() -> int { throw ProgramExit{2}; }).status, 2);
    }
}

// Values are written as they are: a file or message that looks like a placeholder stays
// itself, and a value ends at a zero byte as a C string does.
TEST(ToolBoundary, ValuesAreNeverReadForPlaceholders)
{
    EXPECT_EQ(toolBoundaryMessage("load error: {message} {file}\n", "{file}", "{line}{message}", 4),
              "load error: {file} {line}{message}\n");
    EXPECT_EQ(toolBoundaryMessage("error: {message}\n", std::string("cut\0here", 8)), "error: cut\n");
    EXPECT_EQ(toolBoundaryMessage("{line}:{lin}{", "", "", 12), "12:{lin}{");
    const BoundaryRun run = atBoundary(projmakeBoundaryTexts, []() -> int {
        throw SolutionLoadError(QStringLiteral("{message}.kxp"), QStringLiteral("100% {line}"), 0, 0);
    });
    EXPECT_EQ(run.error, "load error: bad XML file - {message}.kxp:1: 100% {line}\n");
}

// The installed programs at their boundary: a solution that is not well-formed XML and one
// that does not exist, each reported in its program's words with status 1.
TEST(ToolBoundary, TheProgramsReportBrokenSolutions)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile broken(dir.filePath(QStringLiteral("broken.kxp")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("<!DOCTYPE Kestrum_Project_File>\n<solution Name=\"D\"><project Name=\"P\"></folder></solution>\n");
    broken.close();
    const QString here = QFileInfo(dir.path()).canonicalFilePath() + u'/';
    const struct {
        const char *program;
        QStringList arguments;
        QString error;  // the whole text, or its start when it ends in "..."
    } cases[] = {
        {"projmake", {"-config", "Debug", "broken.kxp"}, "load error: bad XML file - " + here + "broken.kxp:2: ..."},
        {"projmake", {"-config", "Debug", "none.kxp"}, "load error:  does not exist " + here + "none.kxp\n"},
        {"tgtrun", {"-target", "sim", "-solution", "broken.kxp", "-project", "P"},
         "load error: bad XML file - " + here + "broken.kxp\n\n"},
        {"tgtrun", {"-target", "sim", "-solution", "none.kxp", "-project", "P"},
         "load error:  does not exist " + here + "none.kxp\n\n"},
        {"bundletool", {"-kxr", "broken.kxp", "x.kxr"}, "error: " + here + "broken.kxp..."},
        {"bundletool", {"-kxr", "none.kxp", "x.kxr"}, "error: " + here + "none.kxp does not exist\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.program) + " " + c.arguments.join(u' ').toStdString());
        const ToolRun run = runInstalledTool(c.program, dir.path(), c.arguments);
        EXPECT_EQ(run.status, 1);
        if (c.error.endsWith(QStringLiteral("...")))
            EXPECT_TRUE(run.err.startsWith(c.error.chopped(3)) && run.err.endsWith(u'\n')) << run.err.toStdString();
        else
            EXPECT_EQ(run.err, c.error);
    }
}

} // namespace
