// The build commands of the main window over the two-project sample solution: the request each
// command code sends, the result lines and status-bar counts, the refusal while debugging,
// cleans and exports, cancelling a running tool, the idler's progress groups, and real builds
// with the suite's own tools, whose exported command lines must equal projmake's.

#include "core/PunctuationProvider.h"
#include "ide/commands/GUIBuilder.h"
#include "ide/commands/KestAction.h"
#include "ide/editor/tests/BoxAnswerer.h"
#include "ide/shell/BuildController.h"
#include "ide/shell/BuildLog.h"
#include "ide/shell/DebugController.h"
#include "ide/shell/KestBuilder.h"
#include "ide/shell/KestIdler.h"
#include "ide/shell/KestProjectLoadProgress.h"
#include "ide/shell/ProgressDisplay.h"
#include "ide/shell/ProjectExplorer.h"
#include "ide/shell/SessionController.h"
#include "ide/shell/testing/TestKestWindow.h"
#include "kit/KestLabel.h"
#include "kit/KestLineEdit.h"
#include "kit/KestListView.h"
#include "kit/KestPopupMenu.h"
#include "kit/ProgressLabel.h"
#include "project/build/BuildRequest.h"
#include "project/model/ProjectElement.h"
#include "properties/MacroSystem.h"
#include "properties/PropertyValue.h"
#include "target/MSP430ProjectSystem.h"
#include "ShellTestSupport.h"
#include "ide/help/gui/OutputLog.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QPointer>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

struct Request {
    QString node;
    unsigned flags;
    bool batch;
    bool withDependencies;
    int threads;
};

class BuildFixture : public MainWindowTest<TestKestWindow> {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        const QString source = QStringLiteral(TARVEX_SOURCE_DIR "/examples/blinklib");
        for (const char *name : {"blinklib.kxp", "memory.xml", "delay/delay.s", "blink/main.s"}) {
            const QString target = dir.filePath(QLatin1String(name));
            QDir().mkpath(QFileInfo(target).absolutePath());
            ASSERT_TRUE(QFile::copy(source + u'/' + QLatin1String(name), target)) << name;
        }
        macros = std::make_unique<MacroSystem>();
        setMacroSystem(macros.get());
        defineSystemMacros(QStringLiteral(TARVEX_ROOT_DIR));
        definePackageDirectoryMacros(packages());
        system = std::make_unique<MSP430ProjectSystem>(QString(), QStringList());
        setProjectSystem(system.get());
        system->expandTemplatedProjects(dir.filePath(QStringLiteral("blinklib.kxp")), nullptr, nullptr, nullptr);
        MSP430ProjectSystem::upgradeElement(system->root());
        ASSERT_TRUE(system->hasSolution());

        TestKestWindow &w = make();
        w.setDisplayEnabled(true);
        w.buildController().createBuilders();
        w.activeProjectChanged(system->findProject(system->root(), QStringLiteral("Blink")));
        w.setBuildConfiguration(QStringLiteral("Debug"));
        w.refreshState();
        set("Environment/Show Transcript On Build", false);
    }
    void TearDown() override
    {
        MainWindowTest::TearDown();
        setProjectSystem(nullptr);
        system.reset();
        setMacroSystem(nullptr);
        macros.reset();
    }
    QString packages() const { return dir.filePath(QStringLiteral("packages")); }
    void set(const char *key, bool on) { env->settings->findSetting(QLatin1String(key))->setValue(on); }
    void set(const char *key, int value) { env->settings->findSetting(QLatin1String(key))->setValue(value); }
    ProjectElement *project(const char *name) { return system->findProject(system->root(), QLatin1String(name)); }
    BuildLog *log() { return window->buildController().buildLog(); }
    QStringList topTexts()
    {
        QStringList texts;
        for (BuildLogItem *item : log()->topLevelItems())
            texts << item->message();
        return texts;
    }
    BuildLogItem *top(const QString &text)
    {
        for (BuildLogItem *item : log()->topLevelItems())
            if (item->message() == text)
                return item;
        return nullptr;
    }
    // Records what the commands ask of the project system instead of building.
    void record(int result = 0)
    {
        window->buildHook = [this, result](ProjectElement *node, const BuildRequest &request) {
            requests.append({node->displayName(), request.flags, request.batch, request.withDependencies,
                             request.threads});
            return result;
        };
    }

    QTemporaryDir dir;
    std::unique_ptr<MacroSystem> macros;
    std::unique_ptr<MSP430ProjectSystem> system;
    QList<Request> requests;
};

// A rebuild is 0x3, a clean 0x7 on one thread, an export 10 with dependencies; the settings add
// their bits to builds only.
TEST_F(BuildFixture, EveryCodeSendsTheRequestOfItsCommand)
{
    window->eventState.selectedProjectItem = project("Delay");
    set("Environment/Build/Building Threads", 3);
    struct Case {
        const char *node;
        unsigned flags;
        bool batch;
        bool withDependencies;
    };
    const unsigned S = 0, C = 0x7, E = 10;
    const Case cases[] = {
        {"BlinkLib", S, false, false},    {"BlinkLib", S | 3, false, false}, {"BlinkLib", C, false, false},
        {"BlinkLib", S, true, true},      {"BlinkLib", S | 3, true, true},   {"BlinkLib", C, true, false},
        {"BlinkLib", E, true, true},      {"Blink", S, false, true},         {"Blink", S | 3, false, true},
        {"Blink", C, false, true},        {"Blink", S, true, true},          {"Blink", S | 3, true, true},
        {"Blink", C, true, true},         {"Blink", E, true, true},          {"Blink", S, false, true},
        {"Delay", S | 2, false, false},   {"Delay", S | 0x12, false, false}, {"Delay", S, false, true},
        {"Delay", S | 3, false, true},    {"Delay", C, false, true},         {"Delay", E, false, true},
        {"Delay", S, true, true},         {"Delay", S | 3, true, true},      {"Delay", C, true, true},
        {"Delay", E, true, true},         {"Delay", S, false, false},        {"Delay", S | 3, false, false},
        {"Delay", C, false, false},       {"Delay", E, false, true},
    };
    static_assert(std::size(cases) == 29);
    record();
    for (bool settingsOn : {false, true}) {
        set("Environment/Build/Show Build Information", !settingsOn);
        for (const char *key : {"Environment/Build/Keep Going On Error", "Environment/Build/Disable Unity Build",
                                "Environment/Build/Show Command Lines", "Environment/Build/Parallel Project Building"})
            set(key, settingsOn);
        for (int code = 0; code < 29; ++code) {
            requests.clear();
            window->build(code);
            ASSERT_EQ(requests.size(), 1) << "code " << code;
            const Case &c = cases[code];
            const bool clean = c.flags == C, exported = c.flags == E;
            unsigned expected = c.flags;
            if (settingsOn)
                expected |= clean || exported ? 0x400 : 0x8 | 0x80 | 0x400 | 0x800 | 0x1000;
            EXPECT_EQ(requests[0].node, QLatin1String(c.node)) << "code " << code;
            EXPECT_EQ(requests[0].flags, expected) << "code " << code << " settings " << settingsOn;
            EXPECT_EQ(requests[0].batch, c.batch) << "code " << code;
            EXPECT_EQ(requests[0].withDependencies, c.withDependencies) << "code " << code;
            EXPECT_EQ(requests[0].threads, clean || exported ? 1 : 3) << "code " << code;
        }
    }
    EXPECT_FALSE(window->build(29)) << "an unknown code does nothing";
    EXPECT_FALSE(window->build(-1));
    EXPECT_EQ(requests.size(), 1);
}

TEST_F(BuildFixture, BuildingThreadsZeroIsTheProcessorCountWithinTheSixteenBuilders)
{
    record();
    const int processors = std::clamp(QThread::idealThreadCount(), 1, 16);
    for (auto [setting, threads] : {std::pair{0, processors}, {1, 1}, {16, 16}, {40, 16}}) {
        set("Environment/Build/Building Threads", setting);
        requests.clear();
        window->build(0);
        ASSERT_EQ(requests.size(), 1);
        EXPECT_EQ(requests[0].threads, threads) << "setting " << setting;
    }
}

TEST_F(BuildFixture, ResultLinesSumTheWarningsAndHighlightUnlessQuiet)
{
    // The "build" puts a step with two warnings and a note into the log, as the builders would.
    int result = 1;
    window->buildHook = [this, &result](ProjectElement *, const BuildRequest &) {
        BuildLogItem *step = log()->beginGroup(nullptr, QStringLiteral("Assembling 'main.s'"), 0x14000);
        for (int kind : {3, 3, 2})
            log()->addMessage(1, step, QStringLiteral("message %1").arg(kind), unsigned(kind));
        log()->addError(step, QStringLiteral("main.s(3): error: bad"), 0);
        log()->endGroup(step);
        return result;
    };
    EXPECT_TRUE(window->build(0));
    BuildLogItem *complete = top(QStringLiteral("Build complete"));
    ASSERT_NE(complete, nullptr) << topTexts().join(u'|').toStdString();
    EXPECT_EQ(complete->warningCount(), 2);
    EXPECT_TRUE(complete->flags() & 0x1000000);
    EXPECT_EQ(complete->progressTotal(), 1) << "the item count";
    EXPECT_EQ(window->statusControl->buildErrorCounts(), (std::array<int, 3>{1, 2, 1}));
    auto *counts = window->findChild<TextIconLabel *>(QStringLiteral("BuildCountsField"));
    ASSERT_NE(counts, nullptr);
    EXPECT_EQ(counts->text(0), QStringLiteral(" 1 "));
    EXPECT_EQ(counts->text(1), QStringLiteral(" 2 "));
    EXPECT_EQ(counts->text(2), QStringLiteral(" 1 "));
    EXPECT_EQ(window->buildController().lastBuildResult(), 1);
    EXPECT_EQ(window->ideState(), 0);

    result = 0;
    struct Quiet {
        int code;
        bool highlighted;
    };
    // Code 7 through build(int) asks for the memory summary; code 14 is quiet.
    for (Quiet q : {Quiet{0, true}, Quiet{14, false}, Quiet{7, false}}) {
        EXPECT_TRUE(window->build(q.code));
        BuildLogItem *upToDate = top(QStringLiteral("Build up to date"));
        ASSERT_NE(upToDate, nullptr) << "code " << q.code;
        EXPECT_EQ(bool(upToDate->flags() & 0x1000000), q.highlighted) << "code " << q.code;
    }

    result = 3;
    EXPECT_FALSE(window->build(0));
    ASSERT_NE(top(QStringLiteral("Build terminated")), nullptr);
    EXPECT_TRUE(top(QStringLiteral("Build terminated"))->isTerminated());
    EXPECT_EQ(window->buildController().lastBuildResult(), 3);
}

TEST_F(BuildFixture, AFailedBuildSelectsTheLogAndFindsTheFirstError)
{
    window->buildHook = [this](ProjectElement *, const BuildRequest &) {
        BuildLogItem *step = log()->beginGroup(nullptr, QStringLiteral("Assembling 'delay.s'"), 0x14000);
        log()->addMessage(1, step, QStringLiteral("a warning"), 3);
        log()->addError(step, QStringLiteral("delay.s(9): error: bad"), 0);
        return 2;
    };
    set("Environment/Build/Find Error After Build", false);
    EXPECT_FALSE(window->build(0));
    BuildLogItem *failed = top(QStringLiteral("Build failed"));
    ASSERT_NE(failed, nullptr);
    EXPECT_EQ(failed->kind(), 4);
    EXPECT_TRUE(failed->flags() & 0x2000000);
    EXPECT_TRUE(failed->text(1).endsWith(QStringLiteral("1 Error, 1 Warning"))) << "the summary reports the log's totals: " << failed->text(1).toStdString();
    EXPECT_EQ(log()->currentResult(), -1);
    EXPECT_EQ(log()->selectedItem(), log()->topLevelItems().first()) << "the log shows its first line";

    set("Environment/Build/Find Error After Build", true);
    QList<Bookmark> located;
    QObject::connect(log(), &BuildLog::locateBookmark, [&](const Bookmark &b) { located.append(b); });
    EXPECT_FALSE(window->build(0));
    ASSERT_EQ(located.size(), 1);
    EXPECT_EQ(located[0].text, QStringLiteral("delay.s(9): error: bad"));
    // The first F4 afterwards goes to that error (the find only showed it), not past it.
    QStringList notes;
    QObject::connect(log(), &BuildLog::note, [&](const QString &text) { notes.append(text); });
    log()->locateNext();
    ASSERT_EQ(located.size(), 2);
    EXPECT_EQ(located[1].text, QStringLiteral("delay.s(9): error: bad"));
    EXPECT_TRUE(notes.isEmpty()) << notes.join(u'|').toStdString();
    // The next F4 goes on from there.
    log()->locateNext();
    EXPECT_NE(located.size() > 2 ? located[2].text : QString(), QStringLiteral("delay.s(9): error: bad"));
}

TEST_F(BuildFixture, NoBuildWhileDebuggingUnderBuildCancelled)
{
    record();
    window->setState(2);
    BoxAnswerer answer({QStringLiteral("OK")});
    EXPECT_FALSE(window->build(0));
    EXPECT_TRUE(answer.seen.contains(QStringLiteral("Build cancelled"))) << answer.seen.toStdString();
    EXPECT_TRUE(answer.seen.contains(QStringLiteral("You cannot build while debugging.")));
    EXPECT_TRUE(requests.isEmpty());
    EXPECT_EQ(window->ideState(), 2);
}

TEST_F(BuildFixture, CleanSelectionOnlyKeepsTheLogAndCleanSelectionClearsIt)
{
    record();
    window->eventState.selectedProjectItem = project("Delay");
    log()->addMessage(QStringLiteral("earlier line"));
    EXPECT_TRUE(window->build(27));
    EXPECT_EQ(topTexts(), QStringList({QStringLiteral("earlier line"), QStringLiteral("Cleaned")}));
    EXPECT_TRUE(window->build(19));
    EXPECT_EQ(topTexts(), QStringList({QStringLiteral("Cleaned")}));
    EXPECT_EQ(window->ideState(), 0);
}

// " Built OK " follows a build or a clean, each on a window that has built nothing yet; listing
// the build commands builds nothing.
TEST_F(BuildFixture, BuildAndCleanClaimABuildAndExportDoesNot)
{
    struct Case {
        const char *command;
        std::function<void(TestKestWindow &)> run;
        QString shown;
    };
    const Case cases[] = {
        {"Build Solution", [](TestKestWindow &w) { w.build(0); }, QStringLiteral(" Built OK ")},
        {"Clean Selection Only",
         [this](TestKestWindow &w) {
             w.eventState.selectedProjectItem = project("Delay");
             w.build(27);
         },
         QStringLiteral(" Built OK ")},
        {"Export Build Commands", [this](TestKestWindow &w) { w.buildController().exportBuildCommands(project("Blink"), 0); }, QString()},
    };
    for (const Case &c : cases) {
        TestKestWindow &w = make();
        w.setDisplayEnabled(true);
        w.buildController().createBuilders();
        w.activeProjectChanged(project("Blink"));
        w.setBuildConfiguration(QStringLiteral("Debug"));
        w.refreshState();
        record();
        auto *counts = w.findChild<TextIconLabel *>(QStringLiteral("BuildCountsField"));
        ASSERT_NE(counts, nullptr);
        EXPECT_EQ(counts->text(0), QString()) << c.command;
        c.run(w);
        EXPECT_EQ(w.ideState(), 0) << c.command;
        EXPECT_EQ(counts->text(0), c.shown) << c.command;
    }
}

TEST_F(BuildFixture, CancelBuildKillsTheRunningToolAndEndsTerminated)
{
    QElapsedTimer timer;
    window->buildHook = [this](ProjectElement *, const BuildRequest &request) {
        system->setBuildTerminated(false);
        // The stop button and Escape reach the build this way.
        QTimer::singleShot(200, window.get(), &KestWindow::cancelOperation);
        request.builders[0]->runCommand(dir.path(), {QStringLiteral("/bin/sh"), QStringLiteral("-c"),
                                                     QStringLiteral("sleep 60; echo done")},
                                        QString());
        return system->buildTerminated() ? 3 : 1;
    };
    timer.start();
    EXPECT_FALSE(window->build(0));
    EXPECT_LT(timer.elapsed(), 50000) << "the tool and its child were killed";
    EXPECT_NE(top(QStringLiteral("Build terminated")), nullptr) << topTexts().join(u'|').toStdString();
}

TEST_F(BuildFixture, ExportSelectionOnlyExportsWhatExportSelectionDoes)
{
    window->eventState.selectedProjectItem = project("Blink");
    EXPECT_TRUE(window->build(20));
    const QStringList selection = window->exportedCommands;
    window->exportedCommands.clear();
    EXPECT_TRUE(window->build(28));
    EXPECT_EQ(window->exportedCommands, selection);
    EXPECT_TRUE(selection.filter(QStringLiteral("mclink")).size() == 1) << selection.join(u'\n').toStdString();
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("blink/Blink Debug/Blink.kxx")))) << "nothing ran";
}

// The whole road with the suite's own assembler, archiver, linker and image converter.
TEST_F(BuildFixture, DebugBuildWithTheRealToolsEndsInBuildComplete)
{
    // Opened as the user opens it, through the window.
    system->closeSolution();
    window->loadSolution(FilePath(dir.filePath(QStringLiteral("blinklib.kxp"))));
    ASSERT_TRUE(system->hasSolution());
    window->setBuildConfiguration(QStringLiteral("Debug"));
    set("Environment/Build/Building Threads", 2);
    EXPECT_TRUE(window->build(0)) << log()->treeText().toStdString();
    EXPECT_EQ(topTexts().last(), QStringLiteral("Build complete")) << log()->treeText().toStdString();
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("blink/Blink Debug/Blink.hex"))));
    EXPECT_TRUE(log()->treeText().contains(QStringLiteral("Linking 'Blink.kxx'"))) << log()->treeText().toStdString();
    EXPECT_EQ(window->statusControl->buildErrorCounts(), (std::array<int, 3>{0, 0, 0}));

    EXPECT_TRUE(window->build(0));
    EXPECT_EQ(topTexts().last(), QStringLiteral("Build up to date"));

    window->eventState.selectedProjectItem = project("Delay");
    EXPECT_TRUE(window->build(19));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("delay/Delay Debug/Delay.kxa"))));
    EXPECT_EQ(topTexts().last(), QStringLiteral("Cleaned"));
}

TEST_F(BuildFixture, ABrokenSourceFailsWithItsDiagnosticInTheLog)
{
    QFile source(dir.filePath(QStringLiteral("delay/delay.s")));
    ASSERT_TRUE(source.open(QIODevice::Append));
    source.write("        BAD     R99\n");
    source.close();
    set("Environment/Build/Building Threads", 1);
    EXPECT_FALSE(window->build(0));
    EXPECT_EQ(topTexts().last(), QStringLiteral("Build failed"));
    bool found = false;
    for (int i = 0; i < log()->resultCount(); ++i)
        found = found || (log()->result(i).kind == 4 && log()->result(i).location.endsWith(QLatin1String("delay.s"))
                          && log()->result(i).line == 9);
    EXPECT_TRUE(found) << log()->treeText().toStdString();
}

// projmake is the oracle: the IDE's exported commands are the command lines it shows.
TEST_F(BuildFixture, ExportedCommandsEqualProjmakesCommandLines)
{
    window->eventState.selectedProjectItem = system->root();
    EXPECT_TRUE(window->build(20));
    QStringList exported;
    for (QString line : window->exportedCommands)
        if (!line.startsWith(QLatin1String("cd ")))
            exported << line.remove(u'"');

    QProcess projmake;
    projmake.setWorkingDirectory(dir.path());
    projmake.start(QStringLiteral(TARVEX_ROOT_DIR "/bin/projmake"),
                   {QStringLiteral("-kestdir"), QStringLiteral(TARVEX_ROOT_DIR), QStringLiteral("-packagesdir"),
                    packages(), QStringLiteral("-config"), QStringLiteral("Debug"), QStringLiteral("-show"),
                    QStringLiteral("-rebuild"), QStringLiteral("-threadnum"), QStringLiteral("1"),
                    QStringLiteral("blinklib.kxp")});
    ASSERT_TRUE(projmake.waitForFinished(60000));
    ASSERT_EQ(projmake.exitCode(), 0) << projmake.readAllStandardError().toStdString();
    QStringList shown;
    for (const QString &line : QString::fromLocal8Bit(projmake.readAllStandardOutput()).split(u'\n')) {
        const QString text = line.trimmed();
        if (text.isEmpty() || text.contains(QLatin1String(" from project ")) || text.startsWith(QLatin1String("Loading "))
            || text.startsWith(QLatin1String("Mapping ")))
            continue;
        shown << text;
    }
    // projmake shows an internal command by its name; the export names the installed program.
    for (QString &line : exported)
        line.replace(QRegularExpression(QStringLiteral("^\\S*/bin/filedelete ")), QStringLiteral("filedelete "));
    EXPECT_EQ(exported, shown) << exported.join(u'\n').toStdString() << "\n----\n" << shown.join(u'\n').toStdString();
    EXPECT_EQ(shown.size(), 6);
}

// ---- The idler

TEST_F(BuildFixture, IdlerGroupsFollowTheParentChainAndEndOnlyTheirOwnEntry)
{
    KestIdler idler(log());
    QStringList ended;
    idler.stepEnded = [&](ProjectElement *node, const QString &configuration) {
        ended << node->displayName() + u' ' + configuration;
    };
    ProjectElement *blink = project("Blink");
    ProjectElement *file = nullptr;
    for (ProjectElement *child = blink->firstChildElement(); child; child = child->nextElement())
        if (child->isKind(ProjectElement::File))
            file = child;
    ASSERT_NE(file, nullptr);
    idler.beginGroup(blink, QStringLiteral("Building 'Blink' in 'Debug'"), QStringLiteral("Debug"), 3);
    idler.beginGroup(blink, QStringLiteral("Building 'Blink' in 'Release'"), QStringLiteral("Release"), 3);
    BuildLogItem *debug = idler.findItem(blink, QStringLiteral("Debug"));
    ASSERT_NE(debug, nullptr);
    EXPECT_EQ(debug->flags(), 0x14000u);
    EXPECT_EQ(debug->progressTotal(), 3);

    idler.stepDone(file, QStringLiteral("Debug"));
    EXPECT_EQ(debug->progress(), 1) << "a file without its own entry advances its project's";
    idler.stepDone(project("Delay"), QStringLiteral("Debug"));
    EXPECT_EQ(debug->progress(), 1) << "another project finds nothing";

    idler.endGroup(file, QStringLiteral("Debug"));
    EXPECT_EQ(idler.openGroups(), 2) << "ending a file step removes no enclosing entry";
    idler.endGroup(blink, QStringLiteral("Debug"));
    EXPECT_TRUE(debug->isCompleted());
    EXPECT_EQ(idler.openGroups(), 1);
    EXPECT_FALSE(idler.findItem(blink, QStringLiteral("Release"))->isCompleted());
    EXPECT_EQ(ended, QStringList({QStringLiteral("main.s Debug"), QStringLiteral("Blink Debug")}));
    idler.finish();
    EXPECT_EQ(idler.openGroups(), 0);
}

// ---- Progress

TEST(ProgressText, FormatDurationAndRate)
{
    const std::pair<unsigned, const char *> durations[] = {
        {0, "0 ms"}, {999, "999 ms"}, {1000, "1.0 s"}, {1949, "1.9 s"}, {1950, "2.0 s"}, {61234, "61.2 s"}};
    for (auto [ms, text] : durations)
        EXPECT_EQ(ProgressDisplay::formatDuration(ms), QLatin1String(text)) << ms;
    EXPECT_EQ(ProgressDisplay::formatRate(2000, 2468024, QStringLiteral("bytes")), QStringLiteral("1,234,012 bytes/sec"));
    EXPECT_EQ(ProgressDisplay::formatRate(0, 10, QStringLiteral("files")), QStringLiteral("0 files/sec"));
}

TEST_F(BuildFixture, ProgressLabelShowsRemainingTimeAndNestedProgressRestoresTheOuter)
{
    window->show();
    window->displayProgress2(0, 100, "Copying", "files", nullptr);
    ProgressLabel *label = window->buildController().progress().label();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("Copying"));
    QThread::msleep(30);
    window->displayProgress2(10, 100, nullptr, nullptr, nullptr);
    const QRegularExpression remaining(QStringLiteral("^Copying ") + QRegularExpression::escape(sharedPunctuationProvider().dash())
                                       + QStringLiteral(" \\d+(\\.\\d)? m?s remaining at [\\d,]+ files/sec$"));
    EXPECT_TRUE(remaining.match(label->text()).hasMatch()) << label->text().toStdString();

    window->displayProgress2(0, 5, "Inner", nullptr, log());
    EXPECT_EQ(label->text(), QStringLiteral("Inner"));
    EXPECT_EQ(label->totalSteps(), 5);
    window->displayProgress2(5, 5, nullptr, nullptr, log());
    EXPECT_EQ(window->buildController().progress().label(), label) << "the outer progress is still running";
    EXPECT_EQ(label->totalSteps(), 100);
    EXPECT_EQ(label->progress(), 10);
    EXPECT_TRUE(label->text().startsWith(QLatin1String("Copying")));
    ASSERT_NE(top(QStringLiteral("Inner")), nullptr);
    EXPECT_TRUE(top(QStringLiteral("Inner"))->statusText().startsWith(QLatin1String("Inner completed in ")))
        << "an empty unit gives no rate";

    window->displayProgress2(1, 4, "$Tracing", nullptr, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("Tracing"));
    EXPECT_EQ(window->traceProgress, QStringList({QStringLiteral("Tracing 0.25")}));
    window->displayProgress2(4, 4, nullptr, nullptr, nullptr);
    window->displayProgress2(100, 100, nullptr, nullptr, nullptr);
    EXPECT_EQ(window->buildController().progress().label(), nullptr) << "the last progress deletes the label";
}

// The main window's own hook hands a '$' progress to the trace and execution count windows that
// registered; without them it does nothing.
TEST_F(BuildFixture, TraceProgressReachesTheRegisteredWindows)
{
    struct Trace : TraceWindowInterface {
        QStringList shown;
        void applyTraceEnabled() override {}
        void showProgress(const QString &text, double fraction) override
        {
            shown << QStringLiteral("%1 %2").arg(text).arg(fraction);
        }
    } trace;
    struct Counts : TraceProgressInterface {
        QStringList shown;
        void showProgress(const QString &text, double fraction) override
        {
            shown << QStringLiteral("%1 %2").arg(text).arg(fraction);
        }
    } counts;
    window->KestWindow::showTraceProgress(QStringLiteral("Reading"), 0.5);
    DebugWindows windows = window->debugController().debugWindows();
    windows.trace = &trace;
    windows.executionCounts = &counts;
    window->debugController().setDebugWindows(windows);
    window->KestWindow::showTraceProgress(QStringLiteral("Reading"), 0.5);
    window->debugController().setDebugWindows(DebugWindows());
    EXPECT_EQ(trace.shown, QStringList{QStringLiteral("Reading 0.5")});
    EXPECT_EQ(counts.shown, QStringList{QStringLiteral("Reading 0.5")});
}

TEST_F(BuildFixture, ADisabledDisplayShowsNoProgressAndProcessesNoEvents)
{
    window->setDisplayEnabled(false);
    bool ran = false;
    QTimer::singleShot(0, window.get(), [&] { ran = true; });
    window->displayProgress(1, 10, "Loading", "files");
    EXPECT_FALSE(ran);
    EXPECT_EQ(window->buildController().progress().label(), nullptr);
    window->setDisplayEnabled(true);
    window->displayProgress(1, 10, "Loading", "files");
    EXPECT_TRUE(ran);
    EXPECT_NE(window->buildController().progress().label(), nullptr);
}

// ---- Configurations and the active project

TEST_F(BuildFixture, ConfigurationBoxOffersTheEditItemBehindAnUnselectableSeparator)
{
    QComboBox *box = window->furniture().buildConfigurationCombo;
    ASSERT_EQ(box->count(), 4);
    EXPECT_EQ(box->itemText(0), QStringLiteral("Debug"));
    EXPECT_EQ(box->itemText(1), QStringLiteral("Release"));
    EXPECT_EQ(box->itemText(3), QStringLiteral("<Edit Build Configurations...>"));
    EXPECT_EQ(window->buildConfiguration(), QStringLiteral("Debug"));

    window->calls.clear();
    box->setCurrentIndex(3);
    window->setBuildConfiguration(3);
    EXPECT_EQ(window->calls, QStringList({QStringLiteral("editProjectConfigurations")}));
    EXPECT_EQ(window->buildConfiguration(), QStringLiteral("Debug")) << "the old selection stays";

    window->calls.clear();
    box->setCurrentIndex(2);
    window->setBuildConfiguration(2);
    EXPECT_TRUE(window->calls.isEmpty()) << "the separator is no configuration";
    EXPECT_EQ(window->buildConfiguration(), QStringLiteral("Debug"));

    window->buildController().setLastBuildResult(1);
    window->setBuildConfiguration(QStringLiteral("Release"));
    EXPECT_EQ(window->buildConfiguration(), QStringLiteral("Release"));
    EXPECT_EQ(window->calls, QStringList({QStringLiteral("buildConfigurationChanged Release")}));
    EXPECT_EQ(window->buildController().lastBuildResult(), 0);
    window->setBuildConfiguration(QStringLiteral("Gone"));
    EXPECT_EQ(window->buildConfiguration(), QStringLiteral("Debug")) << "an unknown name selects the first";
}

TEST_F(BuildFixture, ConfigurationMenuTipOnlyWithAShortcutAndNoConfigurationsWithoutASolution)
{
    KestAction *find = GUIBuilder::findCommand(QStringLiteral("BuildFindConfiguration"));
    ASSERT_NE(find, nullptr);
    auto tipShown = [this] {
        window->activeConfigurationMenuAboutToShow();
        // The configurations are offered by the selector the menu holds.
        QMenu *menu = window->furniture().buildConfigurationMenu;
        return menu->findChild<QLabel *>(QStringLiteral("menu-tip")) != nullptr
               && menu->findChild<QWidget *>(QStringLiteral("configuration-selector")) != nullptr;
    };
    find->setShortcut(QKeySequence(QStringLiteral("Ctrl+Alt+C")));
    EXPECT_TRUE(tipShown());
    EXPECT_TRUE(window->furniture().buildConfigurationMenu->findChild<QLabel *>(QStringLiteral("menu-tip"))
                    ->text()
                    .startsWith(QLatin1String(" You can access this quickly using ")));
    find->setShortcuts({});
    EXPECT_FALSE(tipShown());

    system->closeSolution();
    window->activeConfigurationMenuAboutToShow();
    ASSERT_EQ(window->furniture().buildConfigurationMenu->actions().size(), 1);
    EXPECT_EQ(window->furniture().buildConfigurationMenu->actions()[0]->text(), QStringLiteral("(No Configurations)"));
    EXPECT_FALSE(window->furniture().buildConfigurationMenu->actions()[0]->isEnabled());
}

// Find Build Configuration: a frameless popup of its own, 350 wide, its left edge 380 pixels
// left of the configuration box's right edge, level with its top; typing narrows, Return
// takes the configuration and the popup goes.
TEST_F(BuildFixture, FindConfigurationOpensAFramelessSelectorThatChoosesAndGoes)
{
    auto popup = [] {
        for (QWidget *top : QApplication::topLevelWidgets())
            if (top->objectName() == QLatin1String("configuration-selector-popup") && top->isVisible())
                return top;
        return static_cast<QWidget *>(nullptr);
    };
    window->show();
    QComboBox *box = window->furniture().buildConfigurationCombo;
    ASSERT_TRUE(QMetaObject::invokeMethod(window.get(), "findBuildConfiguration"));
    QPointer<QWidget> selector = popup();
    ASSERT_NE(selector, nullptr);
    EXPECT_TRUE(selector->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(selector->windowType(), Qt::Popup);
    EXPECT_EQ(selector->width(), 350);
    // Without a tool bar on screen the window is the anchor.
    QWidget *anchor = box->isVisible() ? static_cast<QWidget *>(box) : window.get();
    const QPoint corner = anchor->mapToGlobal(anchor->rect().topRight());
    EXPECT_EQ(selector->pos(), QPoint(corner.x() - 380, corner.y())) << box->isVisible();
    auto *search = selector->findChild<QLineEdit *>();
    ASSERT_NE(search, nullptr);
    QTest::keyClicks(search, QStringLiteral("REL"));
    QTest::keyClick(search, Qt::Key_Return);
    EXPECT_EQ(window->buildConfiguration(), QStringLiteral("Release"));
    QTRY_VERIFY(selector.isNull());

    system->closeSolution();
    ASSERT_TRUE(QMetaObject::invokeMethod(window.get(), "findBuildConfiguration"));
    EXPECT_EQ(popup(), nullptr);
}

TEST_F(BuildFixture, TheSevenProjectBuildCommandsNameTheActiveProject)
{
    window->setActiveProject(QStringLiteral("Delay"));
    EXPECT_EQ(window->activeProject(), QStringLiteral("Delay"));
    EXPECT_EQ(window->furniture().activeProjectCombo->count(), 2);
    for (const char *name : {"BuildBuildProject", "BuildRebuildProject", "BuildCleanProject", "BuildBatchBuildProject",
                             "BuildBatchRebuildProject", "BuildBatchCleanProject", "ExportBatchBuildProject"}) {
        KestAction *command = GUIBuilder::findCommand(QLatin1String(name));
        ASSERT_NE(command, nullptr) << name;
        EXPECT_TRUE(command->menuText().contains(QLatin1String("Delay"))) << name << " " << command->menuText().toStdString();
    }
    record();
    window->build(7);
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].node, QStringLiteral("Delay"));
}

} // namespace

namespace {

TEST_F(BuildFixture, SolutionLoadStagesNestUnderTheOuterGroupWithItsProgress)
{
    KestProjectLoadProgress progress(log(), false);
    progress.beginStage(QStringLiteral("Loading solution blinklib.kxp"), 2);
    progress.beginStage(QStringLiteral("Mapping project information"), 0);
    EXPECT_EQ(progress.nestingDepth(), 2);
    progress.addOutputLine(QStringLiteral("load command said hello"));
    progress.setProgress(1, 2);
    progress.endStage();
    progress.endStage();
    ASSERT_EQ(log()->topLevelItems().size(), 1);
    BuildLogItem *outer = log()->topLevelItems().first();
    EXPECT_EQ(outer, progress.outerItem());
    EXPECT_EQ(outer->flags(), 0x406800u | 0x20000u);
    EXPECT_EQ(outer->progressTotal(), 2);
    EXPECT_EQ(outer->progress(), 1);
    ASSERT_EQ(outer->childCount(), 1);
    auto *nested = static_cast<BuildLogItem *>(outer->child(0));
    EXPECT_EQ(nested->flags(), 0x402800u);
    EXPECT_EQ(nested->childCount(), 1) << "the output line belongs to the running stage";
    EXPECT_TRUE(outer->isCompleted());
    EXPECT_EQ(log()->currentGroup(), nullptr);

    KestProjectLoadProgress silent(log(), true);
    silent.beginStage(QStringLiteral("Loading quietly"), 2);
    EXPECT_EQ(silent.nestingDepth(), 0);
    silent.addOutputLine(QStringLiteral("still said"));
    silent.endStage();
    EXPECT_EQ(log()->topLevelItems().size(), 2);
    EXPECT_EQ(log()->topLevelItems().last()->message(), QStringLiteral("still said"));
}

} // namespace

namespace {

TEST_F(BuildFixture, NoBuildStartsInsideARunningOne)
{
    int depth = 0, nested = -1;
    window->buildHook = [&](ProjectElement *, const BuildRequest &) {
        ++depth;
        if (depth == 1)
            nested = int(window->build(0)) + int(window->build(2)) * 2;
        return 1;
    };
    EXPECT_TRUE(window->build(0));
    EXPECT_EQ(depth, 1);
    EXPECT_EQ(nested, 2) << "the nested build answers false; the nested clean does nothing";
}

} // namespace

namespace {

// A killed command fails the build and marks the group of its step; the command line is echoed
// with its spaced words quoted.
TEST_F(BuildFixture, BuilderEchoesQuotedCommandLinesAndMarksAKilledStepTerminated)
{
    KestBuilder builder(1, nullptr, log(), window->buildController().buildIdler(), BuildFlags::ShowCommandLines);
    // Outside a build the step is the system's only once it binds the builder, as a build does.
    builder.bindSystem(system.get());
    builder.beginStep(project("Blink"), QStringLiteral("Assembling 'main.s'"), QStringLiteral("Debug"), 0);
    system->setBuildFailed(false);
    builder.runCommand(dir.path(), {QStringLiteral("/bin/echo"), QStringLiteral("two words"), QStringLiteral("one")},
                       QString());
    EXPECT_FALSE(system->buildFailed());
    BuildLogItem *step = log()->topLevelItems().first();
    ASSERT_GE(step->childCount(), 1);
    EXPECT_EQ(static_cast<BuildLogItem *>(step->child(0))->message(), QStringLiteral("/bin/echo \"two words\" one"));
    EXPECT_TRUE(log()->outputView()->plainText().contains(QStringLiteral("1> two words one")));

    QTimer::singleShot(100, window.get(), [&builder] { builder.terminate(); });
    builder.runCommand(dir.path(), {QStringLiteral("/bin/sleep"), QStringLiteral("60")}, QString());
    EXPECT_TRUE(system->buildFailed());
    EXPECT_TRUE(step->isTerminated());
    EXPECT_EQ(step->statusText(), QStringLiteral("Terminated"));
    builder.endStep(project("Blink"), QStringLiteral("Debug"));
    EXPECT_EQ(builder.openGroups(), 0);
}

} // namespace

namespace {

// An explorer that records the build's calls of it.
class StatisticsExplorer : public StandardProjectExplorer {
public:
    StatisticsExplorer() : StandardProjectExplorer(nullptr) {}
    void rememberStatistics() override { calls << QStringLiteral("remember"); }
    void clearOutputFiles(ProjectElement *element, bool deep) override
    {
        calls << QStringLiteral("clear %1%2").arg(element ? element->displayName() : QStringLiteral("-"),
                                                  deep ? QStringLiteral(" deep") : QString());
    }
    bool saveSolution() override
    {
        calls << QStringLiteral("save");
        return saveAnswer;
    }
    void refreshElementItem(ProjectElement *element) override { refreshed << element->displayName(); }
    void refresh() override { refreshed << QStringLiteral("(refresh)"); }
    QStringList calls;
    QStringList refreshed;
    bool saveAnswer = true;
};

class StatisticsWindows final : public TestKestWindow::TestSolutionWindows {
public:
    StatisticsWindows(const TestKestWindow &window, StatisticsExplorer &explorer)
        : TestSolutionWindows(window), explorer(explorer)
    {
    }
    ProjectExplorer *projectExplorer(SessionController &) override { return &explorer; }

private:
    StatisticsExplorer &explorer;
};

// Every build keeps the sizes it starts from; a rebuild or a clean makes the explorer look the
// outputs of the whole node up again; listing the commands touches nothing.
TEST_F(BuildFixture, ABuildStartTellsTheExplorerToKeepItsSizesAndARebuildOrCleanToForgetItsOutputs)
{
    StatisticsExplorer explorer;
    window->sessionController().setSolutionWindows(std::make_unique<StatisticsWindows>(*window, explorer));
    record();
    window->eventState.selectedProjectItem = project("Delay");
    const struct {
        int code;
        QStringList calls;
    } cases[] = {
        {0, {QStringLiteral("remember")}},
        {1, {QStringLiteral("remember"), QStringLiteral("clear BlinkLib deep")}},
        {2, {QStringLiteral("clear BlinkLib deep")}},
        {6, {}},
        {16, {QStringLiteral("remember")}},
        {18, {QStringLiteral("remember"), QStringLiteral("clear Delay deep")}},
        {19, {QStringLiteral("clear Delay deep")}},
    };
    for (const auto &c : cases) {
        explorer.calls.clear();
        window->build(c.code);
        EXPECT_EQ(explorer.calls, c.calls) << "code " << c.code;
    }
    window->sessionController().setSolutionWindows(nullptr);
}

// A step that ends in the configuration the explorer shows refreshes its node's row; the end of
// the build refreshes the explorer once more.
TEST_F(BuildFixture, EndedStepsAndTheEndOfABuildRefreshTheExplorer)
{
    StatisticsExplorer explorer;
    window->sessionController().setSolutionWindows(std::make_unique<StatisticsWindows>(*window, explorer));
    window->setBuildConfiguration(QStringLiteral("Debug"));
    window->buildHook = [this](ProjectElement *node, const BuildRequest &request) {
        Builder *builder = request.builders[0];
        for (const char *configuration : {"Debug", "Release"}) {
            builder->beginStep(project("Delay"), QStringLiteral("Assembling"), QLatin1String(configuration), 0);
            builder->endStep(project("Delay"), QLatin1String(configuration));
        }
        request.idler->beginGroup(node, QStringLiteral("Building"), request.configuration, 1);
        request.idler->endGroup(node, request.configuration);
        return 1;
    };
    window->build(0);
    EXPECT_EQ(explorer.refreshed, QStringList({"Delay", "BlinkLib", "(refresh)"}));
    window->sessionController().setSolutionWindows(nullptr);
}

// With "Save Project File On Build" a modified solution is saved through the explorer, whose
// box decides: a save that fails and is cancelled stops the build before it starts, an ignored
// failure (or a save that worked) lets it go on; an unmodified solution is not written.
TEST_F(BuildFixture, SavingTheSolutionOnBuildGoesThroughTheExplorerAndACancelledSaveStopsTheBuild)
{
    StatisticsExplorer explorer;
    window->sessionController().setSolutionWindows(std::make_unique<StatisticsWindows>(*window, explorer));
    record();
    set("Environment/Build/Save Project File On Build", true);
    const struct {
        bool modified, answer;
        QStringList calls;
        int builds;
    } cases[] = {
        {false, true, {QStringLiteral("remember")}, 1},
        {true, false, {QStringLiteral("save")}, 0},
        {true, true, {QStringLiteral("save"), QStringLiteral("remember")}, 1},
    };
    for (const auto &c : cases) {
        system->root()->setModified(c.modified);
        explorer.saveAnswer = c.answer;
        explorer.calls.clear();
        requests.clear();
        EXPECT_EQ(window->build(0), c.builds == 1) << c.modified << c.answer;
        EXPECT_EQ(explorer.calls, c.calls) << c.modified << c.answer;
        EXPECT_EQ(requests.size(), c.builds) << c.modified << c.answer;
    }
    system->root()->setModified(false);
    set("Environment/Build/Save Project File On Build", false);
    window->sessionController().setSolutionWindows(nullptr);
}

} // namespace
