// The debug commands of the main window over the two-project sample solution, with a scripted
// debugger: start modes, run control and its failures, the auto-step loop, command enabling,
// the call-stack box, tips, symbols, session values, the end of a session and the out-of-date
// check before debugging (also against a real build with the suite's own tools).

#include "core/ParserException.h"
#include "debugger/DisplayFormat.h"
#include "ide/commands/GUIBuilder.h"
#include "ide/commands/KestAction.h"
#include "ide/commands/KestComboAction.h"
#include "ide/editor/tests/BoxAnswerer.h"
#include "ide/shell/BuildController.h"
#include "ide/shell/BuildLog.h"
#include "ide/shell/SourceSearch.h"
#include "ide/shell/testing/TestKestWindow.h"
#include "kit/KestLineEdit.h"
#include "kit/KestStatusBar.h"
#include "project/build/BuildRequest.h"
#include "project/model/ProjectElement.h"
#include "properties/MacroSystem.h"
#include "properties/PropertyValue.h"
#include "target/MSP430ProjectSystem.h"
#include "testing/FakeDebugger.h"
#include "testing/QtPrinters.h"
#include "ShellTestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QInputDialog>
#include <QTemporaryDir>
#include <QToolBar>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A debugger whose frames name functions, files and lines, and which records what the debug
// commands ask of it.
class ScriptedFramesDebugger : public FakeDebugger {
public:
    struct Place {
        QString function;
        QString file;
        int line = 0;
        unsigned address = 0;
        bool badParameters = false;
        // Name and value of each parameter the frame lists.
        std::vector<std::pair<QString, int>> parameters = {};
    };

    void setPlaces(const std::vector<Place> &list)
    {
        places = list;
        frames.clear();
        for (std::size_t i = 0; i < list.size(); ++i)
            frames.push_back(std::make_unique<Frame>());
    }
    bool frameSourceLocation(Frame *frame, QString &, FilePath &file, QString &function, int &line,
                             unsigned &callAddress, unsigned &) override
    {
        for (std::size_t i = 0; i < frames.size(); ++i) {
            if (frames[i].get() == frame) {
                file = FilePath(places[i].file);
                function = places[i].function;
                line = places[i].line;
                callAddress = places[i].address;
                return true;
            }
        }
        return false;
    }
    void frameParameters(Frame *frame, VariableListBuilder *builder) override
    {
        for (std::size_t i = 0; i < frames.size(); ++i) {
            if (frames[i].get() != frame)
                continue;
            if (places[i].badParameters)
                throw ParserException("cannot read parameters");
            for (const auto &[name, value] : places[i].parameters)
                builder->addItem(name, name, ExpressionValue::fromSigned(value, 2), QStringLiteral("int"), QString());
        }
    }
    bool evaluate(const EvaluationContext &, const QString &expression, ExpressionValue &value) override
    {
        bool ok = false;
        const unsigned number = expression.toUInt(&ok, 0);
        if (!ok)
            throw ParserException(QStringLiteral("Undefined symbol '%1'").arg(expression));
        value = ExpressionValue::fromUnsigned(number, 4);
        return true;
    }
    void loadSymbols(const QString &file, int address) override { log << QStringLiteral("load %1 %2").arg(file).arg(address); }
    void unloadSymbols(const QString &file) override { log << QStringLiteral("unload ") + file; }
    void refreshCallStack() override { log << QStringLiteral("refresh"); }
    unsigned addressOfSourceLine(const QString &, const FilePath &file, int line) override
    {
        return file.path() == QLatin1String("/src/main.c") && line == 12 ? 0x1234 : noAddress;
    }

    std::vector<Place> places;
    QStringList log;
};

// The debugger windows the commands reach, recording into one shared log.
class RecordingDebugWindows : public BreakpointWindowDebugInterface,
                              public CallsWindowInterface,
                              public DisassemblyWindowInterface,
                              public DebugDialogsInterface {
public:
    explicit RecordingDebugWindows(QStringList &log) : events(log) {}

    void enableAllBreakpoints() override { events << QStringLiteral("enableAllBreakpoints"); }
    void refreshBreakpoints(SymbolicDebuggerInterface *) override {}
    void resetBreakpoints(bool removeDisassembly) override
    {
        events << QStringLiteral("resetBreakpoints %1").arg(removeDisassembly);
    }
    QString breakpointDescription(const FilePath &file, int line) override
    {
        return file.path() == QLatin1String("/src/main.c") && line == 7 ? QStringLiteral("Break when <x> & 1")
                                                                           : QString();
    }
    void newDataBreakpoint() override {}
    void newFunctionBreakpoint() override {}
    void newSourceCodeBreakpoint() override {}
    void updateExceptions() override {}
    int setAllBreakpoints() override { return 0; }
    void removeAllBreakpoints() override {}

    void invalidate() override {}
    void highlightFrame(int index) override { events << QStringLiteral("highlight %1").arg(index); }
    void reset() override { events << QStringLiteral("reset"); }

    QWidget *window() override { return nullptr; }
    CodeEdit *editor() override { return nullptr; }
    void showAddress(unsigned address, int flag) override
    {
        events << QStringLiteral("showAddress 0x%1 %2").arg(address, 0, 16).arg(flag);
    }

    bool locate(QWidget *) override { return false; }
    bool editSearchPaths(QWidget *, QStringList &, QStringList &, PathMap &, bool &) override { return false; }

    DebugWindows set()
    {
        DebugWindows windows;
        windows.breakpoints = this;
        windows.calls = this;
        windows.dialogs = this;
        windows.disassembly = &disassembly;
        return windows;
    }

    // The disassembly window has a reset of its own.
    struct Disassembly : DisassemblyWindowInterface {
        QStringList *events = nullptr;
        QWidget *window() override { return nullptr; }
        CodeEdit *editor() override { return nullptr; }
        void showAddress(unsigned address, int flag) override
        {
            *events << QStringLiteral("showAddress 0x%1 %2").arg(address, 0, 16).arg(flag);
        }
        void reset() override { *events << QStringLiteral("disassembly reset"); }
    } disassembly;

    QStringList &events;
};

class DebugCommandsFixture : public MainWindowTest<TestKestWindow> {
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
        definePackageDirectoryMacros(dir.filePath(QStringLiteral("packages")));
        system = std::make_unique<MSP430ProjectSystem>(QString(), QStringList());
        setProjectSystem(system.get());
        system->expandTemplatedProjects(dir.filePath(QStringLiteral("blinklib.kxp")), nullptr, nullptr, nullptr);
        MSP430ProjectSystem::upgradeElement(system->root());
        ASSERT_TRUE(system->hasSolution());

        TestKestWindow &w = make();
        w.setDisplayEnabled(true);
        w.buildController().createBuilders();
        w.activeProjectChanged(project("Blink"));
        w.setBuildConfiguration(QStringLiteral("Debug"));
        w.debugger = &debugger;
        windows = std::make_unique<RecordingDebugWindows>(events);
        windows->disassembly.events = &events;
        w.debugController().setDebugWindows(windows->set());
        // Frames name files that do not exist: no question about them.
        w.debugController().sourceSearch().ignoreMissingChoice().setValue(true);
        w.debugController().openFileQuestion = [](const QString &, const QString &, const QString &) { return QString(); };
        w.refreshState();
        set("Environment/Show Transcript On Build", false);
        w.calls.clear();
    }
    void TearDown() override
    {
        if (window)
            window->debugController().setDebugWindows(DebugWindows());
        MainWindowTest::TearDown();
        setProjectSystem(nullptr);
        system.reset();
        setMacroSystem(nullptr);
        macros.reset();
    }
    void set(const char *key, bool on) { env->settings->findSetting(QLatin1String(key))->setValue(on); }
    bool setting(const char *key) { return env->settings->findSetting(QLatin1String(key))->toBool(); }
    ProjectElement *project(const char *name) { return system->findProject(system->root(), QLatin1String(name)); }
    KestAction *command(const char *name) { return GUIBuilder::findCommand(QLatin1String(name)); }
    bool enabled(const char *name)
    {
        KestAction *c = command(name);
        return c && c->isEnabled();
    }
    QString callStackText() { return window->furniture().callFrameAction->master()->emptyText(); }
    QStringList callStackItems()
    {
        QStringList items;
        for (int i = 0; i < window->furniture().callFrameAction->master()->count(); ++i)
            items << window->furniture().callFrameAction->master()->itemText(i);
        return items;
    }
    void frames(int count)
    {
        std::vector<ScriptedFramesDebugger::Place> list;
        for (int i = 0; i < count; ++i)
            list.push_back({QStringLiteral("f%1").arg(i), QString(), 0, unsigned(0x1000 + i), false});
        debugger.setPlaces(list);
    }

    QTemporaryDir dir;
    std::unique_ptr<MacroSystem> macros;
    std::unique_ptr<MSP430ProjectSystem> system;
    ScriptedFramesDebugger debugger;
    QStringList events;
    std::unique_ptr<RecordingDebugWindows> windows;
};

// ---- Start modes

struct StartCase {
    const char *slot;
    int state;
    const char *expected;
};

const StartCase startCases[] = {
    {"debugStartActiveClicked", 0, "startDebugging Blink 3"},
    {"debugStepIntoActiveClicked", 0, "startDebugging Blink 7"},
    {"debugResetActiveClicked", 0, "startDebugging Blink 1"},
    {"debugAttachActiveClicked", 0, "startDebugging Blink 0"},
    {"debugRunToMainClicked", 0, "startDebugging Blink 11"},
    {"debugStartSelectedClicked", 0, "startDebugging Delay 3"},
    {"debugStepIntoSelectedClicked", 0, "startDebugging Delay 7"},
    {"debugResetSelectedClicked", 0, "startDebugging Delay 1"},
    {"debugAttachSelectedClicked", 0, "startDebugging Delay 0"},
    {"debugStepOverClicked", 0, "startDebugging Blink 11"},
    {"debugStepIntoClicked", 0, "startDebugging Blink 7"},
    {"debugExecuteActiveClicked", 0, "debugExecute"},
    {"debugVerifySelectedClicked", 0, "debugVerify"},
    {"debugContinueClicked", 3, "debugGo"},
    // F5 (Start Debugging) while stopped continues.
    {"debugStartActiveClicked", 3, "debugGo"},
    {"debugStepOverClicked", 3, "debugStep over 0"},
    {"debugStepIntoClicked", 3, "debugStep into 0"},
    {"debugStepOutClicked", 3, "debugStepOut 1"},
    {"debugBreakClicked", 2, "debugBreak"},
};

TEST_F(DebugCommandsFixture, EachCommandCallsItsDebugOperation)
{
    window->eventState.selectedProjectItem = project("Delay");
    frames(2);
    for (const StartCase &c : startCases) {
        window->statusControl->recordState(c.state);
        window->calls.clear();
        ASSERT_TRUE(QMetaObject::invokeMethod(window.get(), c.slot)) << c.slot;
        EXPECT_EQ(window->calls, QStringList{QLatin1String(c.expected)}) << c.slot;
    }
}

TEST_F(DebugCommandsFixture, GoStartsOrContinuesAsTheCommandsAllowAndContinueNeedsAStop)
{
    window->capabilities.clear();
    window->refreshState();
    ASSERT_FALSE(enabled("Debug.StartActive"));
    ASSERT_FALSE(enabled("Debug.Continue"));
    window->debugGoClicked();
    EXPECT_TRUE(window->calls.isEmpty());

    window->capabilities = {2, 3, 6};
    window->refreshState();
    ASSERT_TRUE(enabled("Debug.StartActive"));
    window->debugGoClicked();
    EXPECT_EQ(window->calls, QStringList{QStringLiteral("startDebugging Blink 3")});

    window->calls.clear();
    window->setState(2);
    window->debugContinueClicked();
    EXPECT_TRUE(window->calls.isEmpty()) << "continue while running";
    window->setState(3);
    window->debugGoClicked();
    EXPECT_EQ(window->calls, QStringList{QStringLiteral("debugGo")});
    EXPECT_EQ(window->ideState(), 2);
}

TEST_F(DebugCommandsFixture, BreakWhileIdleStillSwitchesAutoStepOff)
{
    command("Debug.AutoStep")->setOn(true);
    window->debugController().setAutoStepping(true);
    window->debugBreakClicked();
    EXPECT_FALSE(window->debugController().isAutoStepping());
    EXPECT_FALSE(command("Debug.AutoStep")->isOn());
    EXPECT_TRUE(window->calls.isEmpty()) << "no break without a running program";
}

TEST_F(DebugCommandsFixture, ABreakpointFailureIsReportedAndLeavesTheTargetStopped)
{
    // Run to Cursor needs an editor whose temporary breakpoint was set, so that it goes on to run.
    window->addEditor(QStringLiteral("main.c"));
    frames(2);
    window->debugHook = [](const QString &) { throw DebuggerBreakpointFailure(QStringLiteral("No hardware breakpoint left")); };
    struct Case {
        const char *slot;
        const char *call;
        bool enablesAllBreakpoints;
    };
    const Case cases[] = {
        {"debugStepOverClicked", "debugStep over 0", false},
        {"debugStepIntoClicked", "debugStep into 0", true},
        {"debugStepOutClicked", "debugStepOut 1", false},
        {"debugRunToClicked", "debugGo", false},
    };
    for (const Case &c : cases) {
        window->setState(3);
        window->calls.clear();
        events.clear();
        BoxAnswerer answer({QStringLiteral("OK")});
        ASSERT_TRUE(QMetaObject::invokeMethod(window.get(), c.slot));
        EXPECT_EQ(window->calls, QStringList{QLatin1String(c.call)}) << c.slot;
        EXPECT_EQ(window->ideState(), 3) << c.slot;
        EXPECT_EQ(answer.answered, 1) << c.slot;
        EXPECT_TRUE(answer.seen.contains(QStringLiteral("No hardware breakpoint left")))
            << c.slot << answer.seen.toStdString();
        EXPECT_EQ(events.contains(QStringLiteral("enableAllBreakpoints")), c.enablesAllBreakpoints) << c.slot;
    }
}

TEST_F(DebugCommandsFixture, AutoStepStepsUntilBreak)
{
    frames(1);
    window->setState(3);
    int steps = 0;
    window->debugHook = [&](const QString &call) {
        if (!call.startsWith(QLatin1String("debugStep")))
            return;
        // The target stops later, through the event loop, as a poll would notice.
        if (++steps < 3)
            QTimer::singleShot(0, window.get(), [&] { window->setState(3); });
        else
            QTimer::singleShot(0, window.get(), [&] { window->debugBreakClicked(); });
    };
    command("Debug.AutoStep")->setOn(true);
    window->debugAutoStepToggled(true);
    EXPECT_EQ(steps, 3);
    EXPECT_FALSE(window->debugController().isAutoStepping());
    EXPECT_FALSE(command("Debug.AutoStep")->isOn());
    EXPECT_EQ(window->calls.count(QStringLiteral("debugBreak")), 1);
}

TEST_F(DebugCommandsFixture, AutoStepEndsOnABreakpointFailure)
{
    frames(1);
    window->setState(3);
    window->debugHook = [](const QString &) { throw DebuggerBreakpointFailure(QStringLiteral("cannot step")); };
    command("Debug.AutoStep")->setOn(true);
    window->debugAutoStepToggled(true);
    EXPECT_EQ(window->ideState(), 3);
    EXPECT_FALSE(window->debugController().isAutoStepping());
    EXPECT_EQ(window->calls.count(QStringLiteral("debugStep into 0")), 1);
    // The loop may run many steps, so the failure goes to the status bar rather than a box.
    EXPECT_EQ(window->furniture().statusBarWidget->specialText(), QStringLiteral("cannot step"));
    EXPECT_EQ(window->furniture().statusBarWidget->kind(), KestStatusBar::Error);
}

TEST_F(DebugCommandsFixture, RunToCursorRunsOnlyOnceTheEditorSetItsBreakpoint)
{
    FakeCodeEdit *editor = window->addEditor(QStringLiteral("main.c"));
    frames(2);
    window->setState(3);
    window->calls.clear();
    editor->cursorAnswer = false;
    window->debugRunToClicked();
    EXPECT_EQ(editor->cursorCalls, 1);
    EXPECT_TRUE(window->calls.isEmpty());
    EXPECT_EQ(window->ideState(), 3);
    editor->cursorAnswer = true;
    window->debugRunToClicked();
    EXPECT_EQ(window->calls, QStringList{QStringLiteral("debugGo")});
    EXPECT_EQ(window->ideState(), 2);

    window->setState(3);
    window->debugController().selectFrame(1);
    window->debugSetNextStatementClicked();
    EXPECT_EQ(editor->cursorCalls, 3);
    EXPECT_EQ(window->debugController().currentFrame(), 0) << "the innermost frame is shown again";
}

// ---- Command enabling

struct EnablingCase {
    int state;
    int frames;
    bool autoStepping;
    int currentFrame;
    const char *command;
    bool enabled;
};

const EnablingCase enablingCases[] = {
    {0, 0, false, -1, "Debug.StartActive", true},
    {0, 0, false, -1, "Debug.Go", true},
    {0, 0, false, -1, "Debug.StepInto", true},
    {0, 0, false, -1, "Debug.Stop", false},
    {0, 0, false, -1, "RemoveAllUserData", true},
    {2, 0, false, -1, "Debug.Break", true},
    {2, 0, false, -1, "Debug.Continue", false},
    {2, 0, false, -1, "Debug.StartActive", false},
    {2, 0, false, -1, "DebugSetToZero", true},
    {2, 0, false, -1, "RemoveAllUserData", false},
    {3, 1, false, 0, "Debug.StepOut", false},
    {3, 2, false, 0, "Debug.StepOut", true},
    {3, 2, true, 0, "Debug.StepOut", false},
    {3, 2, false, 0, "Debug.FrameUp", true},
    {3, 2, false, 1, "Debug.FrameUp", false},
    {3, 2, false, 0, "Debug.FrameDown", false},
    {3, 2, false, 1, "Debug.FrameDown", true},
    {3, 0, false, -1, "Debug.StepOver", false},
    {3, 1, false, 0, "Debug.StepOver", true},
    {3, 1, false, 0, "Debug.Go", true},
    // Start Debugging's key continues a stopped session.
    {3, 1, false, 0, "Debug.StartActive", true},
    {3, 1, true, 0, "Debug.StartActive", false},
    {3, 1, true, 0, "Debug.Go", false},
    {3, 1, true, 0, "Debug.Break", true},
    {3, 1, false, 0, "Debug.Break", false},
    {3, 1, false, 0, "Debug.AutoStep", true},
    {3, 1, false, 0, "DebugLoadSymbols", true},
    {3, 1, true, 0, "DebugLoadSymbols", false},
};

TEST_F(DebugCommandsFixture, TheEnablingTableHolds)
{
    window->capabilities = {2, 3, 4, 5, 6, 9, 10};
    for (const EnablingCase &c : enablingCases) {
        frames(c.frames);
        window->statusControl->recordState(c.state);
        window->debugController().setAutoStepping(c.autoStepping);
        window->debugController().setCurrentFrame(c.currentFrame);
        window->updateDebugActions();
        EXPECT_EQ(enabled(c.command), c.enabled)
            << c.command << " in state " << c.state << " with " << c.frames << " frames, frame " << c.currentFrame
            << (c.autoStepping ? ", auto-stepping" : "");
    }
}

// ---- The call-stack box

TEST_F(DebugCommandsFixture, TheCallStackBoxSaysWhyItIsEmpty)
{
    window->setState(2);
    EXPECT_EQ(callStackText(), QStringLiteral("Running..."));
    window->setState(3);
    EXPECT_EQ(callStackText(), QStringLiteral("No calls"));
    window->setState(0);
    EXPECT_EQ(callStackText(), QStringLiteral("Not debugging"));
}

TEST_F(DebugCommandsFixture, TheCallStackListsTheOutermostFrameFirst)
{
    debugger.addressBytes = 2;
    debugger.setPlaces({{QStringLiteral("delay"), QStringLiteral("/src/delay.c"), 4, 0x1100, false},
                        {QString(), QString(), 0, 0x1234, false},
                        {QStringLiteral("main"), QStringLiteral("/src/main.c"), 12, 0x1200, true}});
    window->setState(3);
    EXPECT_EQ(callStackItems(), (QStringList{QStringLiteral("main()"), QStringLiteral("Unknown function at 0x1234"),
                                             QStringLiteral("delay()")}));
    EXPECT_EQ(window->furniture().callFrameAction->currentItem(), 2) << "the innermost frame is shown";
    EXPECT_EQ(window->debugController().currentFrame(), 0);
    EXPECT_TRUE(events.contains(QStringLiteral("showAddress 0x1100 1")));

    window->callFrameSelected(0);
    EXPECT_EQ(window->debugController().currentFrame(), 2);
    EXPECT_TRUE(events.contains(QStringLiteral("highlight 2")));
    window->debugFrameDownClicked();
    EXPECT_EQ(window->debugController().currentFrame(), 1);
}

TEST_F(DebugCommandsFixture, EachCallStackEntryShowsOnlyItsOwnFramesParameters)
{
    set("Environment/Call Stack/Show Parameter Names", true);
    set("Environment/Call Stack/Show Parameter Values", true);
    set("Environment/Call Stack/Show Parameter Types", false);
    debugger.setPlaces({{QStringLiteral("leaf"), QStringLiteral("/src/main.c"), 39, 0x1100, false,
                         {{QStringLiteral("a"), 1}, {QStringLiteral("b"), 2}}},
                        {QStringLiteral("middle"), QStringLiteral("/src/main.c"), 47, 0x1140, false,
                         {{QStringLiteral("n"), 1}}},
                        {QStringLiteral("outer"), QStringLiteral("/src/main.c"), 53, 0x1180, false,
                         {{QStringLiteral("start"), 0}}},
                        {QStringLiteral("main"), QStringLiteral("/src/main.c"), 65, 0x1200, true}});
    window->setState(3);
    const auto shown = [](int value) {
        return ExpressionValue::fromSigned(value, 2).toString(defaultDisplayRadix(), false, false, "%g");
    };
    // Outermost first; the frame that fails to list its parameters shows none.
    EXPECT_EQ(callStackItems(),
              (QStringList{QStringLiteral("main()"), QStringLiteral("outer(start=%1)").arg(shown(0)),
                           QStringLiteral("middle(n=%1)").arg(shown(1)),
                           QStringLiteral("leaf(a=%1, b=%2)").arg(shown(1), shown(2))}));
}

TEST_F(DebugCommandsFixture, TheDebugToolbarCarriesTheCallStackBox)
{
    window->buildUserInterface();
    auto *toolbar = window->findChild<QToolBar *>(QStringLiteral("DebugToolbar"));
    ASSERT_NE(toolbar, nullptr);
    auto *box = toolbar->findChild<KestComboBox *>(QStringLiteral("DebugCallFrame:flat"));
    ASSERT_NE(box, nullptr);
    frames(3);
    window->setState(3);
    QStringList shown;
    for (int i = 0; i < box->count(); ++i)
        shown << box->itemText(i);
    EXPECT_EQ(shown, (QStringList{QStringLiteral("f2()"), QStringLiteral("f1()"), QStringLiteral("f0()")}));
    EXPECT_EQ(box->currentIndex(), 2);
    // Choosing in the toolbar's box shows that frame.
    emit box->activated(0);
    EXPECT_EQ(window->debugController().currentFrame(), 2);
    window->setState(0);
    EXPECT_EQ(box->count(), 0);
}

// ---- Disassembly locations

TEST_F(DebugCommandsFixture, AnAddressTextIsReadAsCWould)
{
    window->setState(3);
    for (const char *text : {"0x1000", "4096", "010000"}) {
        events.clear();
        window->locateDisassembly(QString::fromLatin1(text));
        EXPECT_EQ(events, QStringList{QStringLiteral("showAddress 0x1000 0")}) << text;
    }
    events.clear();
    window->locateDisassembly(QStringLiteral("start"));
    EXPECT_TRUE(events.isEmpty()) << "no address in the text";

    window->locateDisassembly(FilePath(QStringLiteral("/src/main.c")), 12);
    EXPECT_EQ(events, QStringList{QStringLiteral("showAddress 0x1234 0")});
    events.clear();
    window->locateDisassembly(FilePath(QStringLiteral("/src/main.c")), 13);
    EXPECT_TRUE(events.isEmpty()) << "a line without code";
}

// ---- Session values

TEST_F(DebugCommandsFixture, SessionValuesReadBackAsTheSessionFileWroteThem)
{
    window->setDebugSearchPath({QString()});
    EXPECT_TRUE(window->debugSearchPath().isEmpty());
    window->setDebugSearchPath({QString(), QString()});
    EXPECT_EQ(window->debugSearchPath().size(), 2);
    window->setDebugSearchPath({QStringLiteral("/opt/src"), QStringLiteral("$(SolutionDir)/lib")});
    EXPECT_EQ(window->debugSearchPath(), (QStringList{QStringLiteral("/opt/src"), QStringLiteral("$(SolutionDir)/lib")}));

    window->setDebugSearchFileMap({QStringLiteral("/b/x.c"), QStringLiteral("/c/x.c"), QStringLiteral("/odd.c")});
    EXPECT_EQ(window->debugSearchFileMap(), (QStringList{QStringLiteral("/b/x.c"), QStringLiteral("/c/x.c")}));
}

// ---- Symbols

TEST_F(DebugCommandsFixture, SymbolsAreLoadedAtAnAddressAndUnloaded)
{
    QStringList captions;
    window->debugController().openFileQuestion = [&](const QString &caption, const QString &, const QString &) {
        captions << caption;
        return QStringLiteral("/images/boot.kxx");
    };
    window->setState(3);
    auto typeAddress = [](const QString &text) {
        QTimer::singleShot(50, [text] {
            if (auto *dialog = qobject_cast<QInputDialog *>(QApplication::activeModalWidget())) {
                dialog->setTextValue(text);
                dialog->accept();
            }
        });
    };
    typeAddress(QStringLiteral("0x4400"));
    window->debugLoadSymbols();
    typeAddress(QStringLiteral("nowhere"));
    window->debugLoadSymbols();
    window->debugUnLoadSymbols();
    EXPECT_EQ(captions, (QStringList{QStringLiteral("Load Symbols"), QStringLiteral("Load Symbols"),
                                     QStringLiteral("Load Symbols")}));
    EXPECT_EQ(debugger.log, (QStringList{QStringLiteral("load /images/boot.kxx 17408"),
                                         QStringLiteral("unload /images/boot.kxx")}))
        << "an address that does not evaluate loads nothing";
}

// ---- Tips

TEST_F(DebugCommandsFixture, TipsEscapeWhatTheyQuote)
{
    FakeCodeEdit *editor = window->addEditor(QStringLiteral("main.c"));
    editor->setFilePath(FilePath(QStringLiteral("/src/main.c")));
    frames(1);
    window->setState(3);
    set("Environment/Debugger/Show Data Tips", true);
    for (const char *mode : {"ASCII", "Binary", "Octal", "Decimal", "Unsigned Decimal", "Hexadecimal"})
        set(QByteArray("Environment/Debugger/Extended Tooltip Display Mode/").append(mode).constData(), false);
    debugger.evaluator = [](const EvaluationContext &context, const QString &name, const QString &expression,
                            VariableListBuilder *builder) {
        if (context.line != 5 || context.file.path() != QLatin1String("/src/main.c"))
            return false;
        builder->addItem(name, expression, ExpressionValue::fromSigned(3, 2), QStringLiteral("int"), QString());
        return true;
    };
    window->dataTipRequested(editor, 4, QStringLiteral("a<b"));
    EXPECT_TRUE(editor->tipText.startsWith(QStringLiteral("  a&lt;b = "))) << editor->tipText.toStdString();
    EXPECT_TRUE(editor->tipText.endsWith(QStringLiteral("3  "))) << editor->tipText.toStdString();
    const QString first = editor->tipText;
    window->dataTipRequested(editor, 9, QStringLiteral("c"));
    EXPECT_EQ(editor->tipText, first) << "no tip where nothing evaluates";
    editor->tipText.clear();
    set("Environment/Debugger/Extended Tooltip Display Mode/Hexadecimal", true);
    window->dataTipRequested(editor, 4, QStringLiteral("a<b"));
    EXPECT_TRUE(editor->tipText.startsWith(QStringLiteral("<center><b>&nbsp;&nbsp;&nbsp;<u>a&lt;b</u>")))
        << editor->tipText.toStdString();
    EXPECT_TRUE(editor->tipText.endsWith(QStringLiteral("</table>")));

    window->marginTipRequested(editor, 6);
    EXPECT_EQ(editor->marginTipText(), QStringLiteral("Break when &lt;x&gt; &amp; 1"));

    // Without a breakpoint the build messages of the line make the tip.
    editor->clearMarginTip();
    for (const char *text : {"error: 'a<b' undeclared", "note: first use here"})
        window->buildController().buildLog()->addProcessedOutput(0, nullptr,
                                               Bookmark(QStringLiteral("/src/main.c"), 9, 1, QLatin1String(text), Bookmark::Error));
    window->buildController().buildLog()->addProcessedOutput(0, nullptr,
                                           Bookmark(QStringLiteral("/src/other.c"), 9, 1, QStringLiteral("elsewhere"), Bookmark::Error));
    window->marginTipRequested(editor, 8);
    EXPECT_EQ(editor->marginTipText(), QStringLiteral("error: 'a&lt;b' undeclared\nnote: first use here"));
}

// ---- End of a session

TEST_F(DebugCommandsFixture, StoppingRunsItsStepsInOrder)
{
    FakeCodeEdit *editor = window->addEditor(QStringLiteral("main.c"));
    window->setState(3);
    command("Debug.AutoStep")->setOn(true);
    window->debugController().setAutoStepping(true);
    window->debugController().sourceSearch().setCache(FilePath(QStringLiteral("/src/main.c")), {QStringLiteral("int x;")});
    window->debugController().sourceSearch().ignoreMissingChoice().setValue(true);
    window->debugController().searchPaths().matchingRootDirectories = false;
    set("Environment/Debugger/Clear Disassembly Breakpoint", true);
    QObject::connect(window.get(), &KestWindow::stoppingDebugger, window.get(),
                     [&] { events << QStringLiteral("stopping in state %1").arg(window->ideState()); });
    events.clear();
    // The execution point and breakpoint marks go; other marks of the line stay.
    constexpr quint32 executionMarks = 0x8780, otherMark = 0x1;
    editor->setText(QStringLiteral("a\nb\nc\nd\ne"));
    editor->buffer().lineAt(1)->flags |= executionMarks | otherMark;
    editor->setMarkedLine(3);

    window->stopDebugging();
    EXPECT_EQ(editor->buffer().lineAt(1)->flags & (executionMarks | otherMark), otherMark);
    EXPECT_EQ(window->ideState(), 0);
    EXPECT_EQ(window->currentPerspective(), QStringLiteral("Standard"));
    EXPECT_FALSE(window->debugController().isAutoStepping());
    EXPECT_FALSE(command("Debug.AutoStep")->isOn());
    EXPECT_LT(editor->markedLine(), 1) << "no current statement";
    EXPECT_TRUE(window->debugController().sourceSearch().cachedFile().isEmpty());
    EXPECT_TRUE(window->debugController().sourceSearch().cachedLines().isEmpty());
    EXPECT_FALSE(window->debugController().sourceSearch().ignoreMissingChoice().toBool());
    EXPECT_TRUE(window->debugController().searchPaths().matchingRootDirectories);
    const int stopping = int(events.indexOf(QStringLiteral("stopping in state 3")));
    const int breakpoints = int(events.indexOf(QStringLiteral("resetBreakpoints 1")));
    const int disassembly = int(events.indexOf(QStringLiteral("disassembly reset")));
    EXPECT_EQ(stopping, 0) << events.join(QLatin1Char(',')).toStdString();
    EXPECT_GT(breakpoints, stopping);
    EXPECT_GT(disassembly, breakpoints);
}

// ---- The out-of-date check before debugging

struct CheckRequest {
    unsigned flags;
    int threads;
    bool withDependencies;
    ProjectElement *element;
};

class PreDebugCheckFixture : public DebugCommandsFixture {
protected:
    // The dry run answers `dryResult`; the build that may follow answers 1 (built).
    void answerBuilds(int dryResult)
    {
        window->buildHook = [this, dryResult](ProjectElement *element, const BuildRequest &request) {
            requests.append({request.flags, request.threads, request.withDependencies, element});
            return requests.size() == 1 ? dryResult : 1;
        };
    }
    // Each top-level group with the text it ended with.
    QString logText()
    {
        QStringList lines;
        for (BuildLogItem *item : window->buildController().buildLog()->topLevelItems())
            lines << item->message() + QStringLiteral(": ") + item->statusText();
        return lines.join(QLatin1Char('\n'));
    }
    QList<CheckRequest> requests;
};

TEST_F(PreDebugCheckFixture, AnUpToDateProjectDebugsWithoutAQuestion)
{
    answerBuilds(0);
    EXPECT_TRUE(window->debugController().checkProjectUpToDate(project("Blink"), QStringLiteral("Debug")));
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].flags, 0x4Cu);
    EXPECT_EQ(requests[0].threads, 1);
    EXPECT_TRUE(requests[0].withDependencies);
    EXPECT_EQ(logText(), QStringLiteral("Checking project status: Project up to date"));
    EXPECT_FALSE(window->buildController().buildLog()->checkFlag());
}

struct AnswerCase {
    const char *answer;
    bool result;
    int builds;
};

TEST_F(PreDebugCheckFixture, TheAnswersDecideWhetherToBuildAndDebug)
{
    const AnswerCase cases[] = {{"No", true, 1}, {"Cancel", false, 1}, {"close", false, 1}, {"Yes", true, 2}};
    for (const AnswerCase &c : cases) {
        requests.clear();
        answerBuilds(1);
        BoxAnswerer answer({QLatin1String(c.answer)});
        EXPECT_EQ(window->debugController().checkProjectUpToDate(project("Blink"), QStringLiteral("Debug")), c.result) << c.answer;
        EXPECT_EQ(requests.size(), c.builds) << c.answer;
        // The active project is built as the active one (mode 7).
        if (requests.size() == 2)
            EXPECT_EQ(requests[1].element, project("Blink"));
        EXPECT_TRUE(answer.seen.contains(QStringLiteral(
            "The project 'Blink' is out of date and needs to be built.\n\nBuild the project before debugging?")))
            << answer.seen.toStdString();
        EXPECT_TRUE(logText().startsWith(QStringLiteral("Checking project status: Project out of date")))
            << c.answer << logText().toStdString();
    }
    EXPECT_FALSE(setting("Environment/Build/Build Before Debug"));
}

TEST_F(PreDebugCheckFixture, BuildBeforeDebugBuildsWithoutAskingAndKeepsTheCheckInTheLog)
{
    set("Environment/Build/Build Before Debug", true);
    window->eventState.selectedProjectItem = project("Delay");
    answerBuilds(1);
    EXPECT_TRUE(window->debugController().checkProjectUpToDate(project("Delay"), QStringLiteral("Debug")));
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests[1].flags & 0x44u, 0u) << "a real build";
    // Another project than the active one is built as the selected one (mode 17).
    EXPECT_EQ(requests[1].element, project("Delay"));
    EXPECT_TRUE(logText().startsWith(QStringLiteral("Checking project status: Project out of date")))
        << logText().toStdString();
}

TEST_F(PreDebugCheckFixture, ClearingShowThisDialogNextTimeBuildsFromThenOn)
{
    answerBuilds(1);
    QTimer::singleShot(50, [] {
        QWidget *box = QApplication::activeModalWidget();
        if (!box)
            return;
        for (QCheckBox *check : box->findChildren<QCheckBox *>())
            check->setChecked(false);
        for (QAbstractButton *button : box->findChildren<QAbstractButton *>())
            if (button->text().remove(QLatin1Char('&')) == QLatin1String("No"))
                button->click();
    });
    EXPECT_TRUE(window->debugController().checkProjectUpToDate(project("Blink"), QStringLiteral("Debug")));
    EXPECT_TRUE(setting("Environment/Build/Build Before Debug"));
}

// The dry run against the real build engine: a fresh sample is out of date, and up to date once
// built with the suite's own tools.
TEST_F(PreDebugCheckFixture, TheDryRunAgreesWithARealBuild)
{
    {
        BoxAnswerer answer({QStringLiteral("Cancel")});
        EXPECT_FALSE(window->debugController().checkProjectUpToDate(project("Blink"), QStringLiteral("Debug")));
        EXPECT_EQ(answer.answered, 1);
    }
    EXPECT_EQ(logText(), QStringLiteral("Checking project status: Project out of date"));
    ASSERT_TRUE(window->build(7, false, false)) << logText().toStdString();
    EXPECT_TRUE(window->debugController().checkProjectUpToDate(project("Blink"), QStringLiteral("Debug"))) << logText().toStdString();
    EXPECT_EQ(logText(), QStringLiteral("Checking project status: Project up to date"));
}

// ---- Source search

class SourceSearchFixture : public DebugCommandsFixture {
protected:
    void SetUp() override
    {
        DebugCommandsFixture::SetUp();
        window->debugController().sourceSearch().ignoreMissingChoice().setValue(false);
        window->debugController().openFileQuestion = [this](const QString &caption, const QString &, const QString &filter) {
            asked << caption + QLatin1Char('|') + filter;
            return chosen;
        };
    }
    QString write(const QString &relative, const QString &text = QStringLiteral("line one\nline two\n"))
    {
        const QString path = other.filePath(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
        return path;
    }
    QString locate(const QString &path) { return window->debugController().sourceSearch().locate(FilePath(path)).path(); }

    QTemporaryDir other;
    QStringList asked;
    QString chosen;
};

TEST_F(SourceSearchFixture, TheSolutionIsSearchedBeforeTheSessionValues)
{
    const QString main = dir.filePath(QStringLiteral("blink/main.s"));
    window->setDebugSearchFileMap({main, write(QStringLiteral("stale/main.s"))});
    EXPECT_EQ(locate(main), main) << "an existing absolute path";
    EXPECT_EQ(locate(QStringLiteral("DELAY.S")), dir.filePath(QStringLiteral("delay/delay.s"))) << "a file element";
    EXPECT_EQ(PathMap::findFileNode(system.get(), system->root(), QStringLiteral("Debug"), QStringLiteral("Main.S")),
              system->findFileChild(project("Blink"), QStringLiteral("main.s")));
    EXPECT_EQ(locate(QStringLiteral("memory.xml")), dir.filePath(QStringLiteral("memory.xml"))) << "the solution directory";
    EXPECT_TRUE(asked.isEmpty());
}

TEST_F(SourceSearchFixture, TheFileMapItsRootsAndTheSearchPathsComeNext)
{
    const QString mapped = write(QStringLiteral("mapped/uart.c"));
    window->setDebugSearchFileMap({QStringLiteral("/build/drivers/uart.c"), mapped, QStringLiteral("/build/gone.c"), QString()});
    EXPECT_EQ(locate(QStringLiteral("/build/drivers/uart.c")), mapped);
    EXPECT_EQ(locate(QStringLiteral("/build/gone.c")), QString()) << "a file not to be searched for";
    // The pair above taught the root /build/drivers -> <other>/mapped.
    const QString spi = write(QStringLiteral("mapped/spi.c"));
    EXPECT_EQ(locate(QStringLiteral("/build/drivers/spi.c")), spi);
    window->debugController().searchPaths().matchingRootDirectories = false;
    chosen.clear();
    BoxAnswerer answer({QStringLiteral("No")});
    EXPECT_EQ(locate(QStringLiteral("/build/drivers/spi.c")), QString()) << "roots only when matching is on";
    window->debugController().searchPaths().matchingRootDirectories = true;

    const QString header = write(QStringLiteral("include/io.h"));
    window->setDebugSearchPath({other.filePath(QStringLiteral("include"))});
    EXPECT_EQ(locate(QStringLiteral("/elsewhere/deep/io.h")), header) << "by file name along the search path";
    EXPECT_EQ(asked.size(), 1);
}

// One name that every place can answer: each place is asked only when those before it have no
// such file.
TEST_F(SourceSearchFixture, EachPlaceIsAskedOnlyWhenTheOnesBeforeItHaveNoFile)
{
    QDir().mkpath(dir.filePath(QStringLiteral("board")));
    const QString inSolution = dir.filePath(QStringLiteral("board/io.h"));
    QFile file(inSolution);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const QString mapped = write(QStringLiteral("mapped/io.h"));
    const QString onPath = write(QStringLiteral("include/board/io.h"));
    window->setDebugSearchFileMap({QStringLiteral("board/io.h"), mapped});
    window->setDebugSearchPath({other.filePath(QStringLiteral("include"))});

    EXPECT_EQ(locate(QStringLiteral("board/io.h")), inSolution) << "the solution directory first";
    ASSERT_TRUE(QFile::remove(inSolution));
    EXPECT_EQ(locate(QStringLiteral("board/io.h")), mapped) << "then the session's file map";
    ASSERT_TRUE(QFile::remove(mapped));
    EXPECT_EQ(locate(QStringLiteral("board/io.h")), onPath) << "then the search path";
    EXPECT_TRUE(asked.isEmpty());
}

TEST_F(SourceSearchFixture, TheSearchPathTriesThePathAsReportedThenTheNameAloneWithMacrosExpanded)
{
    SourceSearch &search = window->debugController().sourceSearch();
    QString found = QStringLiteral("untouched");
    EXPECT_FALSE(search.findInSearchPath(FilePath(QStringLiteral("lib/uart.c")), {}, found));
    EXPECT_EQ(found, QStringLiteral("untouched")) << "an empty list tries nothing";

    // $(ProjectDir)/src of the active project: lib/uart.c below it, else uart.c in it.
    const QString projectDir =
        system->expandMacros(project("Blink"), QStringLiteral("$(ProjectDir)"), window->buildConfiguration());
    ASSERT_FALSE(projectDir.isEmpty());
    ASSERT_FALSE(projectDir.contains(QLatin1String("$(")));
    QDir().mkpath(projectDir + QStringLiteral("/src/lib"));
    for (const char *name : {"/src/uart.c", "/src/lib/uart.c"}) {
        QFile file(projectDir + QLatin1String(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const QStringList path{QStringLiteral("$(ProjectDir)/src")};
    ASSERT_TRUE(search.findInSearchPath(FilePath(QStringLiteral("lib/uart.c")), path, found));
    EXPECT_EQ(QFileInfo(found).canonicalFilePath(), QFileInfo(projectDir + QStringLiteral("/src/lib/uart.c")).canonicalFilePath());
    ASSERT_TRUE(QFile::remove(projectDir + QStringLiteral("/src/lib/uart.c")));
    ASSERT_TRUE(search.findInSearchPath(FilePath(QStringLiteral("lib/uart.c")), path, found));
    EXPECT_EQ(QFileInfo(found).canonicalFilePath(), QFileInfo(projectDir + QStringLiteral("/src/uart.c")).canonicalFilePath());
    EXPECT_FALSE(search.findInSearchPath(FilePath(QStringLiteral("lib/spi.c")), path, found));
    EXPECT_TRUE(found.endsWith(QLatin1String("/src/spi.c"))) << "the last candidate tried";
}

TEST_F(SourceSearchFixture, AFileChosenOnceTeachesItsTree)
{
    chosen = write(QStringLiteral("tree/src/a.c"));
    const QString b = write(QStringLiteral("tree/src/b.c"));
    EXPECT_EQ(locate(QStringLiteral("/work/old/src/a.c")), chosen);
    EXPECT_EQ(asked, QStringList{QStringLiteral("Locate /work/old/src/a.c|a.c")});
    EXPECT_EQ(locate(QStringLiteral("/work/old/src/b.c")), b);
    EXPECT_EQ(asked.size(), 1) << "found without asking again";
}

TEST_F(SourceSearchFixture, AMissingFileIsAskedForOnceAndIgnoredAfterYes)
{
    {
        BoxAnswerer answer({QStringLiteral("Yes")});
        EXPECT_EQ(locate(QStringLiteral("/nowhere/x.c")), QString());
        EXPECT_TRUE(answer.seen.contains(QStringLiteral("Can't find source file"))) << answer.seen.toStdString();
        EXPECT_TRUE(answer.seen.contains(QStringLiteral("Ignore searches for '/nowhere/x.c' in future?")));
    }
    EXPECT_EQ(window->debugSearchFileMap(), (QStringList{QStringLiteral("/nowhere/x.c"), QString()}));
    EXPECT_EQ(locate(QStringLiteral("/nowhere/x.c")), QString());
    EXPECT_EQ(asked.size(), 1);

    // Once "do not ask again" holds, an unfound file is entered without any question.
    window->debugController().sourceSearch().ignoreMissingChoice().setValue(true);
    EXPECT_EQ(locate(QStringLiteral("/nowhere/y.c")), QString());
    EXPECT_EQ(asked.size(), 1);
}

TEST_F(SourceSearchFixture, LineTextsComeFromOneCachedFile)
{
    const QString path = write(QStringLiteral("cache/main.c"), QStringLiteral("int a;\nint b;\n"));
    EXPECT_EQ(window->debugController().sourceSearch().lineText(FilePath(QStringLiteral("/missing/z.c")), 0), QString());
    EXPECT_TRUE(window->debugController().sourceSearch().cachedFile().isEmpty());
    EXPECT_TRUE(asked.isEmpty()) << "line 0 searches nothing";
    EXPECT_EQ(window->debugController().sourceSearch().lineText(FilePath(path), 2), QStringLiteral("int b;"));
    EXPECT_EQ(window->debugController().sourceSearch().cachedFile(), FilePath(path));
    EXPECT_EQ(window->debugController().sourceSearch().lineText(FilePath(path), 3), QString()) << "past the end";
    QFile::remove(path);
    EXPECT_EQ(window->debugController().sourceSearch().lineText(FilePath(path), 1), QStringLiteral("int a;")) << "from the cache";
}

} // namespace
