// The build engine end to end and in its parts: the diagnostic parser, the builders, the step
// scheduler, the step lists and real builds of small solutions with the host C compiler.
#include "project/build/Bookmark.h"
#include "project/build/BuildRequest.h"
#include "project/build/BuildThread.h"
#include "project/build/Builder.h"
#include "project/build/DiagnosticParser.h"
#include "project/build/ToolchainInterface.h"
#include "project/model/StandardProjectSystem.h"
#include "properties/MacroSystem.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <utime.h>

namespace {

void ensureApplication()
{
    if (!QCoreApplication::instance()) {
        static int argc = 1;
        static char name[] = "project_tests";
        static char *argv[] = {name, nullptr};
        static QCoreApplication app(argc, argv);
    }
}

void writeText(const QString &path, const QByteArray &text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

void setTime(const QString &path, qint64 seconds)
{
    struct utimbuf times{time_t(seconds), time_t(seconds)};
    ASSERT_EQ(::utime(QFile::encodeName(path).constData(), &times), 0);
}

// ---- Diagnostic parser

struct ParseCase {
    const char *line;
    bool recognised;
    int kind;
    int lineNumber;
    int column;
    const char *message;
    bool hasPath;
};

class ParserTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParserTest, ReadsLocationAndKind)
{
    QTemporaryDir dir;
    writeText(dir.filePath("main.c"), "int x;\n");
    StandardDiagnosticParser parser;
    parser.directory = dir.path();
    Bookmark result;
    const ParseCase &c = GetParam();
    EXPECT_EQ(parser.parse(QString::fromUtf8(c.line), result, false), c.recognised) << c.line;
    if (!c.recognised)
        return;
    EXPECT_EQ(result.kind, c.kind) << c.line;
    EXPECT_EQ(result.line, c.lineNumber) << c.line;
    EXPECT_EQ(result.column, c.column) << c.line;
    EXPECT_EQ(result.text, QString::fromUtf8(c.message)) << c.line;
    EXPECT_EQ(!result.location.isEmpty(), c.hasPath) << c.line;
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ParserTest,
    ::testing::Values(ParseCase{"main.c:10:5: warning: shadowed name", true, 3, 10, 5, "shadowed name", true},
                      ParseCase{"x.c:3: odd text", true, 4, 3, -1, " odd text", false},
                      ParseCase{"x.c:3:", true, 0, 3, -1, "", false},
                      ParseCase{"Linking: done", true, 0, -1, -1, "", false},
                      ParseCase{"make: *** [all] Error 2", true, 0, -1, -1, "", false},
                      ParseCase{"main.c:1: warning: a error: b", true, 4, 1, -1, "b", true},
                      ParseCase{"In file included from /usr/include/stdio.h:3:", true, 0, 3, -1, "", true},
                      ParseCase{"no location here", false, 0, -1, -1, "", false},
                      ParseCase{"missing.c:4:2: error: bad", true, 4, 4, 2, "bad", false}));

struct DiagnosticLocationCase {
    const char *text;
    const char *file;
    int line;
    int column;
    const char *rest;  // null: no location colon
};

// Where the path starts and stops, what line and column follow, and what is left for the
// message, on 8-bit and on decoded text alike.
TEST(ParserLocation, SplitsPathLineColumnAndRest)
{
    const DiagnosticLocationCase cases[] = {
        {"c:\\src\\main.c:12:5: error", "c:\\src\\main.c", 12, 5, ": error"},
        {"./main.c:7: warning", "./main.c", 7, -1, ": warning"},
        {"In file included from /usr/include/stdio.h:27:10,", "/usr/include/stdio.h", 27, 10, ","},
        {"cc1: ./a.c:3:x", "./a.c", 3, -1, ":x"},
        {"main.c:9:", "main.c", 9, -1, ":"},
        {"make: *** [all] Error 2", "make", -1, -1, " *** [all] Error 2"},
        {"d:\\x.c", "", -1, -1, nullptr},
        {"nothing", "", -1, -1, nullptr},
    };
    for (const DiagnosticLocationCase &c : cases) {
        QByteArray file;
        int line = 0;
        int column = 0;
        const QByteArray text(c.text);
        const int after = parseFileLocation(text, file, line, column);
        EXPECT_EQ(file, QByteArray(c.file)) << c.text;
        EXPECT_EQ(line, c.line) << c.text;
        EXPECT_EQ(column, c.column) << c.text;
        if (c.rest)
            EXPECT_EQ(text.mid(after), QByteArray(c.rest)) << c.text;
        else
            EXPECT_EQ(after, -1) << c.text;

        QString unicodeFile;
        const QString unicodeText = QString::fromLatin1(c.text);
        EXPECT_EQ(parseFileLocation(unicodeText, unicodeFile, line, column), after) << c.text;
        EXPECT_EQ(unicodeFile, QString::fromLatin1(c.file)) << c.text;
        EXPECT_EQ(line, c.line) << c.text;
        EXPECT_EQ(column, c.column) << c.text;
    }
}

// A diagnostic naming a file under a directory whose name is not Latin-1 still leads to it.
TEST(ParserLocation, KeepsPathsOutsideLatin1)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("проект-日本"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString source = folder + QStringLiteral("/main.c");
    writeText(source, "int x;\n");
    StandardDiagnosticParser parser;
    parser.directory = dir.path();
    Bookmark result;
    ASSERT_TRUE(parser.parse(source + QStringLiteral(":4:2: error: bad"), result, true));
    EXPECT_EQ(result.location, source);
    EXPECT_EQ(result.line, 4);
    EXPECT_EQ(result.column, 2);
    EXPECT_EQ(result.text, "bad");
    EXPECT_EQ(result.kind, Bookmark::Error);

    ASSERT_TRUE(parser.parse(QStringLiteral("проект-日本/main.c:5: warning: w"), result, true));
    EXPECT_EQ(result.location, dir.path() + QStringLiteral("/проект-日本/main.c"));
    EXPECT_EQ(result.line, 5);
}

TEST(ParserLocation, DriveLetterColonBelongsToTheName)
{
    QByteArray file;
    int line = 0;
    int column = 0;
    EXPECT_GT(parseFileLocation("C:\\src\\a.c:12: error: bad", file, line, column), 0);
    EXPECT_EQ(file, QByteArray("C:\\src\\a.c"));
    EXPECT_EQ(line, 12);
    EXPECT_EQ(parseFileLocation("nothing", file, line, column), -1);
}

TEST(ParserOracle, ReadsRealCompilerDiagnostics)
{
    QTemporaryDir dir;
    writeText(dir.filePath("bad.c"), "int f(void) { int x = 1; return y; }\n");
    QStringList lines;
    struct Capture : Process {
        QStringList *lines;
        void handleOutputLine(bool, const char *line) override { lines->append(QString::fromUtf8(line)); }
    } capture;
    capture.lines = &lines;
    capture.start({"cc", "-fsyntax-only", "bad.c"}, true, dir.path().toStdString(), true, true);
    StandardDiagnosticParser parser;
    parser.directory = dir.path();
    bool sawError = false;
    for (const QString &line : lines) {
        Bookmark result;
        if (parser.parse(line, result, true) && result.kind == Bookmark::Error && result.line == 1) {
            sawError = true;
            EXPECT_EQ(result.location, dir.filePath("bad.c"));
        }
    }
    EXPECT_TRUE(sawError) << lines.join('\n').toStdString();
}

// ---- Builders

// Records everything a build says; runs commands as child processes.
class RecordingBuilder : public ProcessBuilder {
public:
    explicit RecordingBuilder(unsigned flags = 0) : ProcessBuilder(0, nullptr, false, flags) {}
    void beginStep(ProjectElement *, const QString &text, const QString &, int) override { log.append("begin " + text); }
    void endStep(ProjectElement *, const QString &) override { log.append("end"); }
    void logError(const QString &text) override { log.append("error " + text); }
    void logWarning(const QString &text) override { log.append("warning " + text); }
    void logMessage(const QString &text) override { log.append("message " + text); }
    void logUpToDate(const QString &text) override { log.append("uptodate " + text); }
    void logStatus(const QString &text) override { log.append("status " + text); }
    void abort() override { log.append("abort"); }
    QStringList log;
    QStringList output;

protected:
    void onProcessOutput(bool, const QString &line) override { output.append(line); }
};

TEST(ExportBuilderTest, WritesDirectoryChangesAndQuotesSpaces)
{
    ExportBuilder builder;
    builder.runCommand("/a", {"cc", "-c", "my file.c"}, "x.o");
    builder.runCommand("/a", {"cc", "-c", "b.c"}, "b.o");
    builder.runCommand("/b c", {"/opt/my tools/ld", "x.o"}, "x");
    builder.logError("bad");
    const QStringList expected{"cd /a", "cc -c \"my file.c\"", "cc -c b.c", "cd /b c", "\"/opt/my tools/ld\" x.o",
                               "ERROR occurred bad"};
    EXPECT_EQ(builder.lines(), expected);
}

// A record that already holds a step's command lines is left as it is (a rebuild replaces no
// file for nothing); any other record is replaced with the new lines.
TEST(CommandRecordTest, KeptWhenItHoldsTheLinesReplacedOtherwise)
{
    QTemporaryDir dir;
    const QString record = dir.filePath("a.kxo.cmd");
    auto inode = [&] {
        struct stat info {};
        return ::stat(QFile::encodeName(record).constData(), &info) == 0 ? info.st_ino : ino_t(0);
    };
    auto contents = [&] {
        QFile file(record);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    };
    RecordingBuilder builder;
    const struct {
        const char *lines;
        bool kept;
    } steps[] = {
        {"cc -c a.c\n", false},   // no record yet
        {"cc -c a.c\n", true},    // the same lines
        {"cc -c b.c\n", false},   // as long, other lines
        {"cc -O -c b.c\n", false},  // longer
        {"cc -c\n", false},       // shorter
        {"", false},
        {"", true},
    };
    for (const auto &step : steps) {
        const ino_t before = inode();
        builder.recordCommandLines(record, QString::fromUtf8(step.lines));
        EXPECT_EQ(contents(), QString::fromUtf8(step.lines)) << step.lines;
        EXPECT_EQ(inode() == before, step.kept) << step.lines;
    }
}

class BuilderFailureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ensureApplication();
        macros = std::make_unique<MacroSystem>();
        setMacroSystem(macros.get());
        system = std::make_unique<StandardProjectSystem>(QString(), QStringList(), QString());
    }
    void TearDown() override
    {
        system.reset();
        setProjectSystem(nullptr);
        setMacroSystem(nullptr);
    }
    QTemporaryDir dir;
    std::unique_ptr<MacroSystem> macros;
    std::unique_ptr<StandardProjectSystem> system;
};

TEST_F(BuilderFailureTest, FailedCommandsRemoveTheOutputAndFailTheBuild)
{
    RecordingBuilder builder;
    builder.bindSystem(system.get());
    const QString out = dir.filePath("out.o");
    writeText(out, "stale");
    builder.runCommand(dir.path(), {"/bin/sh", "-c", "exit 3"}, out);
    EXPECT_TRUE(system->buildFailed());
    EXPECT_FALSE(QFileInfo::exists(out));

    system->setBuildFailed(false);
    writeText(out, "stale");
    builder.runCommand(dir.path(), {"no-such-program-here"}, out);
    EXPECT_TRUE(system->buildFailed());
    EXPECT_FALSE(QFileInfo::exists(out));
    EXPECT_TRUE(builder.log.contains("error Error starting process no-such-program-here"));

    system->setBuildFailed(false);
    writeText(dir.filePath("file"), "x");
    builder.runCommand(dir.path(), {"true"}, dir.filePath("file/sub/out.o"));
    EXPECT_TRUE(system->buildFailed());
    EXPECT_TRUE(builder.log.last().startsWith("error Error creating directory "));

    // A successful command leaves its output alone and captures its lines.
    system->setBuildFailed(false);
    builder.runCommand(dir.path(), {"/bin/sh", "-c", "echo hello > out2.o; echo said"}, dir.filePath("out2.o"));
    EXPECT_FALSE(system->buildFailed());
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("out2.o")));
    EXPECT_EQ(builder.output, QStringList{"said"});
}

TEST_F(BuilderFailureTest, KilledCommandFailsItsStep)
{
    RecordingBuilder builder;
    builder.bindSystem(system.get());
    builder.startCommand(dir.path(), {"sleep", "5"}, QString());
    EXPECT_FALSE(builder.poll());
    builder.terminate();
    QElapsedTimer timer;
    timer.start();
    while (!builder.poll())
        ASSERT_LT(timer.elapsed(), 3000);
    EXPECT_TRUE(system->buildFailed());
}

// ---- Scheduler

// A project system whose every step runs one shell command, so that scheduling can be watched.
class ScriptedSystem : public StandardProjectSystem {
public:
    ScriptedSystem() : StandardProjectSystem(QString(), QStringList(), QString()) {}
    bool generateBuild(ProjectElement *node, const QString &configuration, Builder *builder, Idler *idler,
                       unsigned) override
    {
        idler->stepDone(node, configuration);
        if (unmakeable.contains(node)) {
            builder->logError("cannot make " + node->displayName());
            setBuildFailed(true);
            return false;
        }
        const QStringList command = commands.value(node);
        if (command.isEmpty())
            return false;
        builder->beginStep(node, node->displayName(), configuration, 0);
        builder->runCommand(directory, command, outputs.value(node));
        builder->endStep(node, configuration);
        return true;
    }
    // Claims a toolchain whose steps can be worked out before their builder is known.
    void attachToolchainWithoutBuilderNeeds() { setToolchain(&m_aheadToolchain); }
    QString directory;
    QHash<ProjectElement *, QStringList> commands;
    // The file a step's command makes, removed when the command fails; none by default.
    QHash<ProjectElement *, QString> outputs;
    QSet<ProjectElement *> unmakeable;

private:
    class AheadToolchain : public ToolchainInterface {
    public:
        QString objectFileExtension() const override { return ".o"; }
        QString libraryFileExtension() const override { return ".a"; }
        QString executableFileExtension() const override { return ""; }
        void toolCommand(const ToolStep &, Builder *) override {}
        bool stepsNeedNoBuilder() const override { return true; }
        QStringList readDependencies(const QString &, const QString &, const QString &) override { return {}; }
    } m_aheadToolchain;
};

class CountingIdler : public Idler {
public:
    void beginGroup(ProjectElement *, const QString &heading, const QString &, int) override { calls.append("group " + heading); }
    void endGroup(ProjectElement *, const QString &) override { calls.append("endgroup"); }
    void finish() override { calls.append("finish"); }
    QStringList calls;
};

class SchedulerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ensureApplication();
        macros = std::make_unique<MacroSystem>();
        setMacroSystem(macros.get());
        system = std::make_unique<ScriptedSystem>();
        system->directory = dir.path();
        root = system->newSolution("S", dir.path());
        for (int i = 0; i < 16; ++i) {
            builders.push_back(std::make_unique<RecordingBuilder>());
            pointers.push_back(builders.back().get());
        }
    }
    void TearDown() override
    {
        system.reset();
        setProjectSystem(nullptr);
        setMacroSystem(nullptr);
    }
    ProjectElement *node(const QString &name)
    {
        auto *file = new ProjectElement("file");
        file->setFileName(name);
        root->addChild(file);
        return file;
    }
    // Appends "start" and "end" lines with the step name to the shared journal.
    QStringList journalled(const QString &name, const char *seconds)
    {
        return {"/bin/sh", "-c",
                QString("echo start %1 >> journal; sleep %2; echo end %1 >> journal").arg(name, seconds)};
    }
    QStringList journal()
    {
        QFile file(dir.filePath("journal"));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    }

    QTemporaryDir dir;
    std::unique_ptr<MacroSystem> macros;
    std::unique_ptr<ScriptedSystem> system;
    ProjectElement *root = nullptr;
    std::vector<std::unique_ptr<RecordingBuilder>> builders;
    std::vector<Builder *> pointers;
};

TEST_F(SchedulerTest, BoundsParallelStepsAndWaitsAtBarriers)
{
    BuildStepList steps;
    for (int i = 0; i < 5; ++i) {
        ProjectElement *file = node(QString("f%1.c").arg(i));
        system->commands.insert(file, journalled(QString("f%1").arg(i), "0.2"));
        steps.append({file, "Debug", 0, QString()});
    }
    steps.appendBarrier();
    ProjectElement *link = node("app");
    system->commands.insert(link, journalled("link", "0"));
    steps.append({link, "Debug", BuildFlags::CloseGroup, QString()});
    CountingIdler idler;
    EXPECT_TRUE(system->runBuildSteps(steps, 3, pointers.data(), &idler));

    const QStringList lines = journal();
    ASSERT_EQ(lines.size(), 12);
    int running = 0;
    int most = 0;
    int ended = 0;
    for (const QString &line : lines) {
        if (line.startsWith("start")) {
            most = std::max(most, ++running);
            if (line == "start link") {
                EXPECT_EQ(ended, 5);
            }
        } else {
            --running;
            ++ended;
        }
    }
    EXPECT_EQ(most, 3);
    EXPECT_EQ(idler.calls, (QStringList{"endgroup", "finish"}));
}

// A second system (a tool window's, a test's) builds in parallel while the run's system is
// another one: the steps are generated, failed and stopped by the system that builds.
TEST_F(SchedulerTest, ParallelBuildRunsOnTheSystemThatBuildsNotTheGlobalOne)
{
    ScriptedSystem global;
    setProjectSystem(&global);
    ASSERT_NE(projectSystem(), system.get());

    BuildStepList steps;
    for (int i = 0; i < 3; ++i) {
        ProjectElement *file = node(QString("p%1.c").arg(i));
        system->commands.insert(file, journalled(QString("p%1").arg(i), "0"));
        steps.append({file, "Debug", 0, QString()});
    }
    EXPECT_TRUE(system->runBuildSteps(steps, 2, pointers.data(), nullptr));
    QStringList lines = journal();
    lines.sort();
    EXPECT_EQ(lines, (QStringList{"end p0", "end p1", "end p2", "start p0", "start p1", "start p2"}));

    // Another system's failure or stop is not this build's: every step still runs.
    QFile::remove(dir.filePath("journal"));
    global.setBuildFailed(true);
    global.setBuildTerminated(true);
    EXPECT_TRUE(system->runBuildSteps(steps, 2, pointers.data(), nullptr));
    EXPECT_EQ(journal().size(), 6);
    EXPECT_FALSE(system->buildFailed());
    setProjectSystem(nullptr);
}

// The builders themselves work for the system that builds: a failed command fails that build,
// serial or parallel, and a step's command record follows that build's failure, not the one
// of the run's system.
TEST_F(SchedulerTest, BuildersFailAndRecordForTheSystemThatBuildsNotTheGlobalOne)
{
    ScriptedSystem global;
    setProjectSystem(&global);
    ASSERT_NE(projectSystem(), system.get());

    ProjectElement *bad = node("bad.c");
    system->commands.insert(bad, {"/bin/sh", "-c", "exit 1"});
    BuildStepList steps;
    steps.append({bad, "Debug", 0, QString()});
    for (int threads : {1, 2}) {
        system->setBuildFailed(false);
        system->runBuildSteps(steps, threads, pointers.data(), nullptr);
        EXPECT_TRUE(system->buildFailed()) << threads << " builders";
        EXPECT_FALSE(global.buildFailed()) << threads << " builders";
    }

    const QString record = dir.filePath("bad.cmd");
    system->setBuildFailed(false);
    global.setBuildFailed(true);
    builders[0]->recordCommandLines(record, "cc -c bad.c");
    EXPECT_TRUE(QFileInfo::exists(record));
    QFile::remove(record);
    system->setBuildFailed(true);
    global.setBuildFailed(false);
    builders[0]->recordCommandLines(record, "cc -c bad.c");
    EXPECT_FALSE(QFileInfo::exists(record));
    setProjectSystem(nullptr);
}

TEST_F(SchedulerTest, EmptyListOnlyFinishes)
{
    CountingIdler idler;
    EXPECT_FALSE(system->runBuildSteps(BuildStepList(), 4, pointers.data(), &idler));
    EXPECT_EQ(idler.calls, QStringList{"finish"});
}

TEST_F(SchedulerTest, InternalFileCommandsRunInProcess)
{
    writeText(dir.filePath("gone"), "x");
    writeText(dir.filePath("locked"), "x");
    ProjectElement *a = node("a");
    ProjectElement *b = node("b");
    system->commands.insert(a, {"filedelete", "gone"});
    system->commands.insert(b, {"fileperm", "-w", "locked"});
    BuildStepList steps;
    steps.append({a, "Debug", 0, QString()});
    steps.append({b, "Debug", 0, QString()});
    system->runBuildSteps(steps, 2, pointers.data(), nullptr);
    EXPECT_FALSE(system->buildFailed());
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("gone")));
    EXPECT_FALSE(QFile::permissions(dir.filePath("locked")) & QFileDevice::WriteOwner);
    // No process was started for either (none would find these programs in bin/).
    for (auto &builder : builders)
        EXPECT_TRUE(builder->log.filter("Error starting").isEmpty());
}

TEST_F(SchedulerTest, KeepGoingContinuesAfterAFailure)
{
    ProjectElement *bad = node("bad");
    ProjectElement *good = node("good");
    system->commands.insert(bad, {"/bin/sh", "-c", "exit 1"});
    system->commands.insert(good, journalled("good", "0"));
    BuildStepList steps;
    steps.append({bad, "Debug", BuildFlags::KeepGoing, QString()});
    steps.appendBarrier();
    steps.append({good, "Debug", BuildFlags::KeepGoing, QString()});
    system->runBuildSteps(steps, 2, pointers.data(), nullptr);
    EXPECT_TRUE(builders[0]->log.contains(
        "message Build failed - continuing because 'keep going on error' has been enabled"));
    EXPECT_EQ(journal(), (QStringList{"start good", "end good"}));

    // Without the flag the build stops at the failure and every builder is aborted.
    QFile::remove(dir.filePath("journal"));
    system->setBuildFailed(false);
    BuildStepList strict;
    strict.append({bad, "Debug", 0, QString()});
    strict.appendBarrier();
    strict.append({good, "Debug", 0, QString()});
    system->runBuildSteps(strict, 2, pointers.data(), nullptr);
    EXPECT_TRUE(system->buildFailed());
    EXPECT_TRUE(journal().isEmpty());
    EXPECT_TRUE(builders[1]->log.contains("abort"));
}

// While both builders run, the third step is worked out ahead and cannot be made: its error
// comes from the builder that takes it, after that builder's own step has ended, and the build
// stops just as it does when the step is worked out at its turn (the toolchain not claiming).
TEST_F(SchedulerTest, StepWorkedOutAheadFailsWhenItsTurnComes)
{
    ProjectElement *a = node("a");
    ProjectElement *b = node("b");
    ProjectElement *bad = node("bad");
    ProjectElement *after = node("after");
    system->commands.insert(a, journalled("a", "0.3"));
    system->commands.insert(b, journalled("b", "0.6"));
    system->commands.insert(after, journalled("after", "0"));
    system->unmakeable.insert(bad);
    BuildStepList steps;
    for (ProjectElement *file : {a, b, bad, after})
        steps.append({file, "Debug", 0, QString()});
    auto run = [&] {
        QFile::remove(dir.filePath("journal"));
        system->setBuildFailed(false);
        for (auto &builder : builders)
            builder->log.clear();
        system->runBuildSteps(steps, 2, pointers.data(), nullptr);
        EXPECT_TRUE(system->buildFailed());
        QStringList lines = journal();
        lines.sort();  // the two shells start together
        return QList<QStringList>{builders[0]->log, builders[1]->log, lines};
    };
    const QList<QStringList> atItsTurn = run();
    system->attachToolchainWithoutBuilderNeeds();
    const QList<QStringList> ahead = run();
    EXPECT_EQ(ahead, atItsTurn);
    EXPECT_EQ(ahead.at(0), (QStringList{"begin a", "end", "error cannot make bad", "abort"}));
    EXPECT_EQ(ahead.at(1), (QStringList{"begin b", "abort"}));
    EXPECT_EQ(ahead.at(2), (QStringList{"end a", "end b", "start a", "start b"}));
}

// A program that cannot be started fails its step as a failed command does: one error from the
// builder that took it, its output gone, the build stopped before the next step; on many
// builders, whose tools start beside the scheduler, as on one.
TEST_F(SchedulerTest, ProgramThatCannotStartFailsItsStepOnAnyNumberOfBuilders)
{
    ProjectElement *slow = node("slow");
    ProjectElement *missing = node("missing");
    ProjectElement *after = node("after");
    system->commands.insert(slow, journalled("slow", "0.3"));
    system->commands.insert(missing, {"no-such-program-here", "x"});
    system->outputs.insert(missing, dir.filePath("missing.o"));
    system->commands.insert(after, journalled("after", "0"));
    BuildStepList steps;
    for (ProjectElement *file : {slow, missing, after})
        steps.append({file, "Debug", 0, QString()});
    for (const int threads : {1, 2, 8}) {
        SCOPED_TRACE(threads);
        QFile::remove(dir.filePath("journal"));
        writeText(dir.filePath("missing.o"), "stale");
        system->setBuildFailed(false);
        for (auto &builder : builders)
            builder->log.clear();
        system->runBuildSteps(steps, threads, pointers.data(), nullptr);
        EXPECT_TRUE(system->buildFailed());
        EXPECT_FALSE(QFileInfo::exists(dir.filePath("missing.o")));
        EXPECT_EQ(journal(), (QStringList{"start slow", "end slow"}));
        const QStringList &log = builders[threads == 1 ? 0 : 1]->log;
        EXPECT_EQ(log.filter("error ").size(), 1) << log.join(" | ").toStdString();
        EXPECT_TRUE(log.contains("error Error starting process no-such-program-here"));
        if (threads > 1) {
            EXPECT_EQ(log, (QStringList{"begin missing", "error Error starting process no-such-program-here", "abort"}));
        }
    }

    // A file that is found but refused by the system fails in the background start on many
    // builders, and is reported by its builder all the same.
    const QString garbage = dir.filePath("garbage");
    writeText(garbage, "\x7fXYZ not a program\n");
    QFile::setPermissions(garbage, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    system->commands.insert(missing, {garbage});
    writeText(dir.filePath("missing.o"), "stale");
    system->setBuildFailed(false);
    for (auto &builder : builders)
        builder->log.clear();
    system->runBuildSteps(steps, 8, pointers.data(), nullptr);
    EXPECT_TRUE(system->buildFailed());
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("missing.o")));
    EXPECT_EQ(builders[1]->log.filter("error ").size(), 1) << builders[1]->log.join(" | ").toStdString();
    EXPECT_EQ(builders[1]->log.value(1), "error Error starting process " + garbage);
}

// An idler that lets the scheduler sleep for ten seconds at a time: only the children's output
// and ends can wake it.
class PatientIdler : public Idler {
public:
    int waitIntervalMs() const override { return 10000; }
};

// A tool that writes more than a pipe holds, and steps that end one after another: the
// scheduler wakes for each, reads everything and starts the next step without a tick.
TEST_F(SchedulerTest, ChildrenOutputAndEndsWakeTheScheduler)
{
    ProjectElement *chatty = node("chatty");
    system->commands.insert(chatty, {"/bin/sh", "-c", "i=0; while [ $i -lt 40000 ]; do echo line $i; i=$((i+1)); done"});
    BuildStepList steps;
    steps.append({chatty, "Debug", 0, QString()});
    for (int i = 0; i < 6; ++i) {
        ProjectElement *file = node(QString("q%1").arg(i));
        system->commands.insert(file, journalled(QString("q%1").arg(i), "0.05"));
        steps.append({file, "Debug", 0, QString()});
    }
    PatientIdler idler;
    QElapsedTimer timer;
    timer.start();
    EXPECT_TRUE(system->runBuildSteps(steps, 2, pointers.data(), &idler));
    EXPECT_LT(timer.elapsed(), 8000);
    EXPECT_EQ(journal().size(), 12);
    QStringList output;
    for (int j = 0; j < 2; ++j)
        for (const QString &line : builders[size_t(j)]->output)
            if (line.startsWith("line "))
                output.append(line);
    ASSERT_EQ(output.size(), 40000);
    EXPECT_EQ(output.first(), "line 0");
    EXPECT_EQ(output.last(), "line 39999");
}

// Stops the build from inside, as the stop command would.
class StoppingIdler : public Idler {
public:
    void showActiveBuilders(int count, Builder *const *active) override
    {
        if (count >= 2 && !stopped) {
            stopped = true;
            projectSystem()->setBuildTerminated(true);
            for (int i = 0; i < count; ++i)
                static_cast<ProcessBuilder *>(active[i])->terminate();
        }
    }
    bool stopped = false;
};

TEST_F(SchedulerTest, StopWaitsForRunningChildrenAndStartsNothing)
{
    BuildStepList steps;
    for (int i = 0; i < 4; ++i) {
        ProjectElement *file = node(QString("s%1").arg(i));
        system->commands.insert(file, journalled(QString("s%1").arg(i), "2"));
        steps.append({file, "Debug", 0, QString()});
    }
    StoppingIdler idler;
    QElapsedTimer timer;
    timer.start();
    system->runBuildSteps(steps, 2, pointers.data(), &idler);
    EXPECT_LT(timer.elapsed(), 1500);
    EXPECT_TRUE(builders[0]->isBusy() == false && builders[1]->isBusy() == false);
    for (const QString &line : journal())
        EXPECT_FALSE(line.contains("s2") || line.contains("s3")) << line.toStdString();
}

TEST(ThreadCount, AutoIsClampedToTheBuilders)
{
    EXPECT_GE(ProjectSystem::buildThreadCount(0), 1);
    EXPECT_LE(ProjectSystem::buildThreadCount(0), maxBuilders);
    EXPECT_EQ(ProjectSystem::buildThreadCount(64), maxBuilders);
    EXPECT_EQ(ProjectSystem::buildThreadCount(3), 3);
}

// ---- Real builds with the host C compiler

// A flavour whose tools are the host's: cc compiles with make-style dependency files, cc
// links, ar archives.
class HostFlavour : public StandardProjectSystem {
public:
    HostFlavour() : StandardProjectSystem(QString(), QStringList(), QString()) {}
    QString objectFileExtension() const override { return ".o"; }
    QString libraryFileExtension() const override { return ".a"; }
    QString executableFileExtension() const override { return ".out"; }
    void toolCommand(ProjectElement *node, const QString &configuration, BuildKind kind, const QString &,
                     const QString &absOut, const QStringList &inputs, Builder *builder) override
    {
        const QString base = projectBaseDirectory(node);
        QStringList args;
        QString text;
        if (isSourceBuildKind(kind)) {
            const QFileInfo object(absOut);
            const QString dependencies = object.absolutePath() + '/' + object.fileName().section('.', 0, 0) + ".d";
            args = {"cc", "-c", inputs.value(0), "-o", absOut, "-MD", "-MF", dependencies};
            text = "Compiling " + node->displayName();
        } else if (kind == BuildKind::Link) {
            args = QStringList{"cc", "-o", absOut} + inputs;
            QString map;
            if (mapFileName(node, configuration, absOut, map))
                args.append("-Wl,-Map," + map);
            text = "Linking";
        } else if (kind == BuildKind::Archive) {
            args = QStringList{"ar", "rcs", absOut} + inputs;
            text = "Archiving";
        }
        builder->beginStep(node, text, configuration, 0);
        builder->runCommand(base, args, absOut);
        builder->endStep(node, configuration);
    }
};

class HostBuildTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ensureApplication();
        macros = std::make_unique<MacroSystem>();
        setMacroSystem(macros.get());
        system = std::make_unique<HostFlavour>();
        root = system->newSolution("Demo", dir.path());
        system->newConfigurationElement(root, "Debug");
        for (int i = 0; i < 16; ++i) {
            builders.push_back(std::make_unique<RecordingBuilder>());
            pointers.push_back(builders.back().get());
        }
    }
    void TearDown() override
    {
        system.reset();
        setProjectSystem(nullptr);
        setMacroSystem(nullptr);
    }
    ProjectElement *project(const QString &name, const QString &type)
    {
        ProjectElement *p = system->newProject(root, name, dir.filePath(name), type);
        system->storePropertyValue(p, "build_object_file_name", "Common", "obj/$(InputName)$(OBJ)");
        system->storePropertyValue(p, "build_output_file_name", "Common",
                                   type == "Library" ? "lib$(ProjectName)$(LIB)" : "$(ProjectName)$(EXE)");
        return p;
    }
    ProjectElement *source(ProjectElement *parent, const QString &name, const QByteArray &text)
    {
        auto *file = new ProjectElement("file");
        parent->addChild(file);
        file->setFileName(name);
        ProjectElement *p = system->projectOf(file);
        writeText(system->elementBaseDirectory(p) + '/' + name, text);
        return file;
    }
    int build(ProjectElement *node, unsigned flags = 0, int threads = 1)
    {
        for (auto &b : builders)
            b->log.clear();
        return system->build(node, "Debug", threads, pointers.data(), nullptr, flags, true, false);
    }
    QStringList log() const
    {
        QStringList all;
        for (auto &b : builders)
            all += b->log;
        return all;
    }

    QTemporaryDir dir;
    std::unique_ptr<MacroSystem> macros;
    std::unique_ptr<HostFlavour> system;
    ProjectElement *root = nullptr;
    std::vector<std::unique_ptr<RecordingBuilder>> builders;
    std::vector<Builder *> pointers;
};

TEST_F(HostBuildTest, BuildsThenFindsEverythingUpToDateThenRebuildsWhatAHeaderTouches)
{
    ProjectElement *app = project("Blinky", "Executable");
    source(app, "main.c", "#include \"a.h\"\nint f(void);\nint main(void) { return f() - A; }\n");
    source(app, "f.c", "int f(void) { return 2; }\n");
    source(app, "g.c", "#include \"a.h\"\nint g(void) { return A; }\n");
    writeText(dir.filePath("Blinky/a.h"), "#define A 2\n");

    EXPECT_EQ(build(app), BuildBuilt) << log().join('\n').toStdString();
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("Blinky/Blinky.out")));

    EXPECT_EQ(build(app), BuildUpToDate) << log().join('\n').toStdString();
    for (const char *object : {"obj/main.o", "obj/f.o", "obj/g.o", "Blinky.out"})
        EXPECT_TRUE(log().contains(QString("uptodate '%1' is up to date").arg(object))) << object;

    // Make every output older than the header, then only the two includers compile again.
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    for (const char *output : {"obj/main.o", "obj/f.o", "obj/g.o", "Blinky.out"})
        setTime(dir.filePath(QString("Blinky/") + output), now - 100);
    for (const char *input : {"main.c", "f.c", "g.c"})
        setTime(dir.filePath(QString("Blinky/") + input), now - 200);
    setTime(dir.filePath("Blinky/a.h"), now - 50);
    EXPECT_EQ(build(app), BuildBuilt);
    const QStringList compiled = log().filter("begin Compiling");
    EXPECT_EQ(compiled, (QStringList{"begin Compiling main.c", "begin Compiling g.c"}));
    EXPECT_TRUE(log().contains("begin Linking"));

    // A missing map file relinks; nothing else runs.
    ASSERT_TRUE(QFile::remove(dir.filePath("Blinky/Blinky.map")));
    EXPECT_EQ(build(app), BuildBuilt);
    EXPECT_EQ(log().filter("begin"), QStringList{"begin Linking"});
}

TEST_F(HostBuildTest, ExecutableLinksItsLibraryDependencyInParallel)
{
    ProjectElement *app = project("App", "Executable");
    ProjectElement *lib = project("Lib", "Library");
    system->storePropertyValue(app, "project_dependencies", "Common", "Lib");
    source(app, "main.c", "int f(void); int g(void);\nint main(void) { return f() + g() - 5; }\n");
    source(app, "b.c", "int unused(void) { return 0; }\n");
    source(lib, "f.c", "int f(void) { return 2; }\n");
    source(lib, "g.c", "int g(void) { return 3; }\n");

    EXPECT_EQ(build(root, 0, 4), BuildBuilt) << log().join('\n').toStdString();
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("App/App.out"))) << log().join('\n').toStdString();
    EXPECT_EQ(build(root, 0, 4), BuildUpToDate) << log().join('\n').toStdString();

    // Clean removes what exists and runs nothing.
    EXPECT_EQ(build(root, BuildFlags::CleanFirst | BuildFlags::ForceRebuild | BuildFlags::CleanOnly), BuildBuilt);
    EXPECT_TRUE(log().contains("message Remove " + dir.filePath("App/App.out")));
    EXPECT_TRUE(log().filter("begin").isEmpty());
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("Lib/libLib.a")));
}

TEST_F(HostBuildTest, StepListOrdersDependenciesAndReportsProblems)
{
    ProjectElement *app = project("App", "Executable");
    ProjectElement *lib = project("Lib", "Library");
    system->storePropertyValue(app, "project_dependencies", "Common", "Lib;Nowhere");
    source(app, "a.c", "");
    source(app, "b.c", "");
    source(lib, "c.c", "");
    source(lib, "d.c", "");
    BuildStepList steps;
    system->collectSolutionSteps(root, "Debug", 0, false, pointers[0], nullptr, false, steps);
    QStringList shape;
    for (const BuildStep &step : steps.steps()) {
        if (step.isHeading())
            shape.append("heading " + step.node->displayName());
        else if (step.isBarrier())
            shape.append("barrier");
        else
            shape.append(step.node->displayName() + QString(" %1").arg(step.kind, 0, 16));
    }
    const QStringList expected{"heading Lib", "c.c 0", "d.c 0", "barrier", "Lib 4010", "barrier",
                               "heading App", "a.c 0", "b.c 0", "barrier", "App 4010"};
    EXPECT_EQ(shape, expected);
    EXPECT_EQ(builders[0]->log, (QStringList{"begin Dependency error detected in 'App'",
                                             "warning Can't find project 'Nowhere'", "end"}));
    EXPECT_EQ(steps.at(0).heading, "Building 'Lib' from solution 'Demo' in configuration 'Debug'");
    EXPECT_EQ(system->buildStepMessage(steps.at(1).node, "Debug", 0),
              "Building 'c.c' from project 'Lib' from solution 'Demo' in configuration 'Debug'");
}

TEST_F(HostBuildTest, DependencyCycleIsReportedNotFollowed)
{
    ProjectElement *a = project("A", "Executable");
    ProjectElement *b = project("B", "Library");
    system->storePropertyValue(a, "project_dependencies", "Common", "B");
    system->storePropertyValue(b, "project_dependencies", "Common", "A");
    BuildStepList steps;
    system->collectSolutionSteps(root, "Debug", 0, false, pointers[0], nullptr, true, steps);
    EXPECT_TRUE(builders[0]->log.contains("warning Circular dependency on project 'A'"));
    EXPECT_EQ(system->buildOrder(a, "Debug").size(), 2);
}

TEST_F(HostBuildTest, RequestPlansLikeTheArgumentForm)
{
    system->newConfigurationElement(root, "Release");
    ProjectElement *app = project("App", "Executable");
    ProjectElement *lib = project("Lib", "Library");
    system->storePropertyValue(app, "project_dependencies", "Common", "Lib");
    system->storePropertyValue(app, "batch_build_configurations", "Common", "Debug;Release");
    source(app, "a.c", "");
    source(lib, "c.c", "");
    auto shape = [](const BuildStepList &steps) {
        QStringList text;
        for (const BuildStep &step : steps.steps())
            text.append(step.isBarrier() ? QString("barrier")
                                         : QString("%1 %2 %3")
                                               .arg(step.node->displayName(), step.configuration)
                                               .arg(step.kind, 0, 16));
        return text;
    };
    struct Case {
        bool batch;
        bool wholeProjects;
        bool withDependencies;
    };
    const Case cases[] = {{false, false, true}, {false, true, true}, {true, false, true}, {true, true, false}};
    for (const Case &c : cases) {
        const QString label =
            QString("batch %1 whole %2 deps %3").arg(c.batch).arg(c.wholeProjects).arg(c.withDependencies);
        BuildStepList byArguments;
        system->collectProjectSteps(app, "Debug", BuildFlags::Quiet, c.batch, "Debug", pointers[0], nullptr,
                                    c.wholeProjects, c.withDependencies, byArguments);
        BuildRequest request;
        request.configuration = "Debug";
        request.baseConfiguration = "Debug";
        request.builders = pointers.data();
        request.flags = BuildFlags::Quiet;
        request.batch = c.batch;
        request.wholeProjects = c.wholeProjects;
        request.withDependencies = c.withDependencies;
        BuildStepList byRequest;
        system->collectProjectSteps(app, request, byRequest);
        EXPECT_EQ(shape(byRequest), shape(byArguments)) << label.toStdString();
        EXPECT_EQ(byRequest.size() > 4, c.withDependencies) << label.toStdString();
        if (c.batch) {
            EXPECT_FALSE(shape(byRequest).filter("App Release").isEmpty()) << label.toStdString();
        }

        BuildStepList solutionByArguments;
        system->collectSolutionSteps(root, "Release", 0, c.batch, pointers[0], nullptr, c.wholeProjects,
                                     solutionByArguments);
        request.configuration = "Release";
        request.flags = 0;
        BuildStepList solutionByRequest;
        system->collectSolutionSteps(root, request, solutionByRequest);
        EXPECT_EQ(shape(solutionByRequest), shape(solutionByArguments)) << label.toStdString();
    }
}

TEST_F(HostBuildTest, UpToDateMessagesAndDependencyFiles)
{
    ProjectElement *app = project("P", "Executable");
    RecordingBuilder &builder = *builders[0];
    const QString base = dir.filePath("P");
    writeText(base + "/out.o", "");
    writeText(base + "/in.c", "");
    setTime(base + "/out.o", 1000000000);
    setTime(base + "/in.c", 1000000000);
    // Output times are in nanoseconds.
    const qint64 outTime = qint64(1000000000) * 1000000000;
    EXPECT_TRUE(system->inputsOlderThan(base, "out.o", outTime, {"in.c"}, &builder, false));
    setTime(base + "/in.c", 1000000001);
    EXPECT_FALSE(system->inputsOlderThan(base, "out.o", outTime, {"in.c"}, &builder, false));
    const QString stamp = QDateTime::fromSecsSinceEpoch(1000000001).toString("dd.MM.yyyy hh:mm:ss");
    const QString outStamp = QDateTime::fromSecsSinceEpoch(1000000000).toString("dd.MM.yyyy hh:mm:ss");
    EXPECT_EQ(builder.log.last(), "status in.c (" + stamp + ") is newer than out.o (" + outStamp + ").");
    setTime(base + "/in.c", QDateTime::currentSecsSinceEpoch() + 1000);
    EXPECT_FALSE(system->inputsOlderThan(base, "out.o", outTime, {"in.c"}, &builder, false));
    EXPECT_TRUE(builder.log.contains("status clock skew detected on in.c."));
    builder.log.clear();
    EXPECT_FALSE(system->inputsOlderThan(base, "out.o", outTime, {"gone.c"}, &builder, true));
    EXPECT_TRUE(builder.log.isEmpty());

    writeText(base + "/obj/main.d", "obj/main.o: a.c inc/a.h \\\n inc/b\\ c.h /abs/$$x.h\n\n");
    EXPECT_EQ(system->readDependencies(base, "a.c", base + "/obj/main.o"),
              (QStringList{base + "/a.c", base + "/inc/a.h", base + "/inc/b c.h", "/abs/$x.h"}));
    EXPECT_TRUE(system->readDependencies(base, "a.c", base + "/obj/none.o").isEmpty());
    (void)app;
}

TEST_F(HostBuildTest, PropertyChangeRebuildsItsKindOnly)
{
    ProjectElement *app = project("P", "Executable");
    source(app, "main.c", "int main(void) { return 0; }\n");
    ASSERT_EQ(build(app), BuildBuilt) << log().join('\n').toStdString();
    const qint64 old = QDateTime::currentSecsSinceEpoch() - 100;
    setTime(dir.filePath("P/obj/main.o"), old);
    setTime(dir.filePath("P/P.out"), old);
    setTime(dir.filePath("P/main.c"), old - 10);
    system->setPropertyValue(app, system->findPropertyClass("c_preprocessor_definitions"), "Release", "X=1");
    EXPECT_EQ(build(app), BuildUpToDate) << log().join('\n').toStdString();
    system->setPropertyValue(app, system->findPropertyClass("c_preprocessor_definitions"), "Debug", "X=1");
    EXPECT_EQ(build(app), BuildBuilt);
    EXPECT_FALSE(log().filter(" property has changed.").isEmpty()) << log().join('\n').toStdString();
    EXPECT_EQ(log().filter("begin Compiling").size(), 1);
}

TEST_F(HostBuildTest, UnityFolderIncludesAllButExcludedFiles)
{
    ProjectElement *app = project("U", "Executable");
    auto *folder = new ProjectElement("folder");
    folder->setName("src");
    app->addChild(folder);
    system->storePropertyValue(folder, "unity_build_file_name", "Common", "obj/unity.c");
    system->storePropertyValue(folder, "unity_build_exclude_filter", "Common", "b*");
    ProjectElement *a = source(folder, "a.c", "int a(void) { return 0; }\n");
    source(folder, "b.c", "int b(void) { return 0; }\n");
    source(folder, "ab.cpp", "");
    source(app, "main.c", "int a(void); int b(void); int main(void) { return a() + b(); }\n");
    EXPECT_EQ(system->countBuildSteps(folder, "Debug", 0), 2);
    EXPECT_EQ(build(app), BuildBuilt) << log().join('\n').toStdString();
    QFile unity(dir.filePath("U/obj/unity.c"));
    ASSERT_TRUE(unity.open(QIODevice::ReadOnly));
    const QByteArray text = unity.readAll();
    EXPECT_TRUE(text.contains("#include \"" + system->elementAbsFilePath(a, "Debug").toUtf8() + "\""));
    EXPECT_FALSE(text.contains("/b.c\""));
    const QStringList compiled = log().filter("begin Compiling");
    ASSERT_GE(compiled.size(), 2);
    EXPECT_EQ(compiled.first(), "begin Compiling b.c");
}

TEST_F(HostBuildTest, DuplicateObjectNamesStopTheLink)
{
    ProjectElement *app = project("D", "Executable");
    auto *one = new ProjectElement("folder");
    one->setName("one");
    app->addChild(one);
    auto *two = new ProjectElement("folder");
    two->setName("two");
    app->addChild(two);
    source(one, "one/x.c", "int x1;\n");
    source(two, "two/x.c", "int x2;\n");
    source(app, "main.c", "int main(void) { return 0; }\n");
    EXPECT_EQ(build(app), BuildFailedResult);
    EXPECT_TRUE(log().contains("error The object file obj/x.o has been supplied more than once"))
        << log().join('\n').toStdString();
    EXPECT_TRUE(log().filter("begin Linking").isEmpty());
}

TEST_F(HostBuildTest, SingleFileBuildsOnTheFirstBuilder)
{
    ProjectElement *app = project("S", "Executable");
    ProjectElement *file = source(app, "main.c", "int main(void) { return 0; }\n");
    EXPECT_EQ(system->build(file, "Debug", 16, pointers.data(), nullptr, 0, false, false), BuildBuilt);
    EXPECT_EQ(builders[0]->log.filter("begin Compiling").size(), 1);
    for (int i = 1; i < 16; ++i)
        EXPECT_TRUE(builders[size_t(i)]->log.isEmpty());
}

TEST_F(HostBuildTest, StagingCopiesAndSetsPermissions)
{
    ProjectElement *stage = project("Stage", "Staging");
    system->storePropertyValue(stage, "stage_output_filepath", "Common", "out/$(InputFileName)");
    system->storePropertyValue(stage, "stage_command", "Common", "cp $(InputPath) $(StageOutputFilePath)");
    system->storePropertyValue(stage, "stage_post_build_command", "Common", "touch posted");
    system->storePropertyValue(stage, "stage_post_build_command_wd", "Common", dir.filePath("Stage"));
    ProjectElement *kept = source(stage, "a.txt", "a");
    ProjectElement *free = source(stage, "b.txt", "b");
    system->storePropertyValue(kept, "stage_set_readonly", "Common", "Yes");
    system->storePropertyValue(free, "stage_set_readonly", "Common", "Don't");
    QDir().mkpath(dir.filePath("Stage/out"));

    EXPECT_EQ(build(stage), BuildBuilt) << log().join('\n').toStdString();
    EXPECT_FALSE(QFile::permissions(dir.filePath("Stage/out/a.txt")) & QFileDevice::WriteOwner);
    EXPECT_TRUE(QFile::permissions(dir.filePath("Stage/out/b.txt")) & QFileDevice::WriteOwner);
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("Stage/posted")));

    QFile::remove(dir.filePath("Stage/posted"));
    EXPECT_EQ(build(stage), BuildUpToDate) << log().join('\n').toStdString();
    EXPECT_TRUE(log().contains("uptodate 'out/a.txt' is up to date."));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("Stage/posted")));
}

TEST_F(HostBuildTest, ExternallyBuiltProjectRunsItsCommands)
{
    ProjectElement *ext = project("Ext", "Externally Built Executable");
    system->storePropertyValue(ext, "external_build_command", "Common", "touch built");
    system->storePropertyValue(ext, "external_clean_command", "Common", "touch cleaned");
    QDir().mkpath(dir.filePath("Ext"));
    EXPECT_EQ(build(ext), BuildBuilt);
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("Ext/built")));
    EXPECT_EQ(build(ext), BuildBuilt);
    EXPECT_EQ(build(ext, BuildFlags::CleanFirst | BuildFlags::ForceRebuild | BuildFlags::CleanOnly), BuildUpToDate);
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("Ext/cleaned")));
}

TEST_F(HostBuildTest, ExternalCommandsGetTheirMacros)
{
    ProjectElement *app = project("X", "Executable");
    system->storePropertyValue(app, "c_preprocessor_definitions", "Common", "ONE;TWO=2");
    system->storePropertyValue(app, "external_c_compile_command", "Common",
                               "cc -c $(RelInputPath) -o $(TargetPath) $(Defines) -MD -MF $(DependencyPath)");
    system->storePropertyValue(app, "external_objects_file_name", "Common", "objects.txt");
    system->storePropertyValue(app, "linker_map_file", "Common", "No");
    system->storePropertyValue(app, "external_link_command", "Common", "sh -c \"cc -o $(TargetPath) obj/*.o\"");
    source(app, "main.c", "int main(void) { return ONE + TWO - 3; }\n");
    EXPECT_EQ(build(app), BuildBuilt) << log().join('\n').toStdString();
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("X/obj/main.d")));
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("X/X.out")));
    QFile objects(dir.filePath("X/objects.txt"));
    ASSERT_TRUE(objects.open(QIODevice::ReadOnly));
    EXPECT_EQ(objects.readAll(), QByteArray("\"obj/main.o\"\n"));
    // Quiet builds say nothing informational.
    EXPECT_EQ(build(app, BuildFlags::Quiet), BuildUpToDate);
    EXPECT_TRUE(log().isEmpty()) << log().join('\n').toStdString();
}

TEST_F(HostBuildTest, ExportListsEveryCommand)
{
    ProjectElement *app = project("E", "Executable");
    source(app, "main.c", "int main(void) { return 0; }\n");
    ExportBuilder exporter;
    Builder *one[] = {&exporter};
    EXPECT_EQ(system->build(app, "Debug", 1, one, nullptr, BuildFlags::ForceRebuild | BuildFlags::Quiet, true, false),
              BuildBuilt);
    ASSERT_EQ(exporter.lines().size(), 3);
    EXPECT_EQ(exporter.lines()[0], "cd " + dir.filePath("E"));
    EXPECT_TRUE(exporter.lines()[1].startsWith("cc -c main.c"));
    EXPECT_TRUE(exporter.lines()[2].startsWith("cc -o "));
}

} // namespace
