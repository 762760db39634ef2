// projmake's command line: the two passes, the consistency checks and their messages, the
// option values and the usage text.
#include "cli/projmake/ProjmakeArgParse.h"
#include "cli/console/ProgramExit.h"
#include "core/ToolDiagnostics.h"
#include "properties/EnvironmentSettings.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <gtest/gtest.h>
#include <sstream>

namespace {

class ProjmakeArgs : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!QCoreApplication::instance()) {
            static int argc = 1;
            static char name[] = "cli_tests";
            static char *argv[] = {name, nullptr};
            static QCoreApplication app(argc, argv);
        }
        setRootUserDirectory(home.path());
    }
    // Parses the words after "projmake" with a fresh parser; the messages land in `messages`.
    std::optional<int> run(std::vector<const char *> words)
    {
        messages.str(std::string());
        diagnostics = std::make_unique<ToolDiagnostics>("projmake", messages);
        parser = std::make_unique<ProjmakeArgParse>(diagnostics.get());
        words.insert(words.begin(), "projmake");
        return parser->parseArguments(int(words.size()), words.data());
    }

    QTemporaryDir home;
    std::ostringstream messages;
    std::unique_ptr<ProjmakeArgParse> parser;
    std::unique_ptr<ToolDiagnostics> diagnostics;
};

TEST_F(ProjmakeArgs, ConsistencyChecksInOrder)
{
    const struct {
        std::vector<const char *> words;
        const char *message;
    } cases[] = {
        {{"-solution", "S", "-project", "P", "a.kxp", "-config", "Debug"}, "-solution and -project are exclusive."},
        {{"-config", "Debug"}, ".kxp file or -template or -type must be specified."},
        {{"a.kxp"}, "-config must be specified."},
        {{"-template", "T", "-config", "Debug"}, "-project must be specified with -template."},
        {{"-type", "Executable", "-config", "Debug"}, "-project must be specified with -type."},
        {{"-x", "-help"}, "unrecognised option -x"},
        {{"-help", "-config"}, "expected argument for option -config"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(run(c.words), 1) << c.message;
        EXPECT_EQ(messages.str(), std::string("projmake: error: ") + c.message + "\n");
    }
}

TEST_F(ProjmakeArgs, ValuesAndSwitches)
{
    ASSERT_EQ(run({"-D", "A=1=2", "-D", "B", "-D", "C=1", "-D", "C=2", "first.kxp", "second.kxp", "-config", "Debug",
                   "-threadnum", "x", "-KestDir", "/opt/k", "-file", "a.c", "-file", "b.c", "-echo", "-nostderr"}),
              std::nullopt)
        << messages.str();
    EXPECT_EQ(parser->macros, (std::map<std::string, std::string>{{"A", "1=2"}, {"B", ""}, {"C", "2"}}));
    EXPECT_EQ(parser->solutionFile, "second.kxp");
    EXPECT_EQ(parser->configuration, "Debug");
    EXPECT_EQ(parser->threadCount, 0);
    EXPECT_GE(parser->effectiveThreadCount(), 1);
    EXPECT_EQ(parser->installationDirectory, "/opt/k");
    EXPECT_EQ(parser->files, (std::vector<std::string>{"a.c", "b.c"}));
    EXPECT_TRUE(parser->echo && parser->nostderr && !parser->show);

    ASSERT_EQ(run({"a.kxp", "-config", "Debug", "-threadnum", "-3"}), std::nullopt);
    EXPECT_EQ(parser->threadCount, -3);
    EXPECT_GE(parser->effectiveThreadCount(), 1);
    ASSERT_EQ(run({"a.kxp", "-config", "Debug", "-threadnum", "100000"}), std::nullopt);
    EXPECT_EQ(parser->effectiveThreadCount(), ProjmakeArgParse::maxThreads);
    EXPECT_EQ(run({"a.kxp", "-config", "Debug", "-KESTDIR", "/x"}), 1);
}

TEST_F(ProjmakeArgs, RootUserDirectoryTakesEffectBeforeSettings)
{
    QTemporaryDir other;
    const QByteArray path = other.path().toLocal8Bit();
    ASSERT_EQ(run({"a.kxp", "-config", "Debug", "-rootuserdir", path.constData()}), std::nullopt);
    EXPECT_EQ(rootUserDirectory(), other.path());
    setRootUserDirectory(home.path());
}

TEST_F(ProjmakeArgs, HelpAndNoArgumentsPrintUsageAndExitZero)
{
    diagnostics = std::make_unique<ToolDiagnostics>("projmake", messages);
    const char *argv[] = {"projmake", nullptr};
    testing::internal::CaptureStderr();
    try {
        ProjmakeArgParse(diagnostics.get()).checkArguments(1, argv);
        ADD_FAILURE() << "checkArguments returned";
    } catch (const ProgramExit &stop) {
        EXPECT_EQ(stop.status, 0);
    }
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Projmake"), std::string::npos);
    EXPECT_EQ(run({"-help"}), 0);

    std::FILE *file = std::tmpfile();
    ASSERT_TRUE(file);
    ProjmakeArgParse::writeHelp(file);
    std::rewind(file);
    std::vector<std::string> lines;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, file))
        lines.emplace_back(buffer);
    std::fclose(file);
    auto usage = std::find(lines.begin(), lines.end(), std::string("Usage: Projmake [option] <project>.kxp\n"));
    ASSERT_NE(usage, lines.end());
    ASSERT_NE(usage, lines.begin());
    EXPECT_EQ(lines.end() - (usage - 1), 37);
    EXPECT_EQ(lines.back(), "  -property 'name'='value'  set project property 'name' to 'value'\n");
}

}  // namespace
