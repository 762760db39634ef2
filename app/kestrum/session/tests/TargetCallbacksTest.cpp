// What the embedded window answers its targets and the debug I/O service on the simulator: the
// "Target server error" box, the trace switch handed over at a start and at an attach, the JTAG
// chain padding of the active project, Find Connection, and the program's own requests to load
// and drop a program file's symbols (the breakpoint it asks for becomes a row; the rows let go
// of what the debugger deleted).
#include "testing/IdeSession.h"

#include "debugger/gui/BreakpointWindow.h"
#include "ide/shell/BuildLog.h"
#include "ide/shell/DebugController.h"
#include "ide/shell/DebugWindows.h"
#include "kit/KestLineEdit.h"
#include "kit/KestListBox.h"
#include "properties/EnvironmentSettings.h"
#include "properties/PropertyValue.h"
#include "target/TargetIOServerRequest.h"
#include "target/TargetRegisterInterface.h"
#include "target/gui/ConnectionSelector.h"
#include "target/gui/TargetWindowHost.h"

#include <gtest/gtest.h>

namespace {

DbgDemoBuild &callbacksDemo()
{
    return DbgDemoBuild::shared();
}

bool startToMain(IdeSession &ide)
{
    ide.dismissingBoxes([&] { ide.window().debugStartActiveClicked(); });
    return IdeSession::waitFor([&] { return ide.window().ideState() == KestWindow::Stopped; }, 30000);
}

BreakpointWindow *breakpointWindowOf(KestrumWindow &window)
{
    return window.findChild<BreakpointWindow *>(QStringLiteral("$ide_breakpoint_window"));
}

// The execution trace window's switch, as the window hands it to the current debugger.
class TraceSwitch : public TraceWindowInterface {
public:
    explicit TraceSwitch(KestrumWindow &window) : m_window(window) {}
    void applyTraceEnabled() override
    {
        ++applied;
        if (SymbolicDebuggerInterface *debugger = m_window.currentDebugger())
            debugger->setTraceEnabled(enabled);
    }
    bool enabled = true;
    int applied = 0;

private:
    KestrumWindow &m_window;
};

void setFlagSetting(const char *key, bool on)
{
    if (PropertyValue *value = environmentSettings()->findSetting(QLatin1String(key)))
        value->setValue(on ? QStringLiteral("Yes") : QStringLiteral("No"));
}

} // namespace

TEST(TargetCallbacks, AServerErrorWhileDebuggingBreaksTheProgramLogsItAndShowsTheBox)
{
    ASSERT_TRUE(callbacksDemo().built()) << callbacksDemo().output().toStdString();
    IdeSession ide;
    ASSERT_TRUE(ide.open(callbacksDemo().solution()));
    ASSERT_TRUE(ide.connect()) << ide.lastBoxes.join(u'\n').toStdString();
    KestrumWindow &window = ide.window();
    TargetIOServer *server = window.targetIOServer();
    TargetInterface *simulator = window.connectedTarget();

    // Not debugging: nothing at all.
    QStringList boxes = ide.dismissingBoxes([&] {
        server->decodeDebugIORequest(simulator->memoryInterface(), simulator->memoryInterface(),
                                     targetio::AssertFailed, 0);
    });
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'\n').toStdString();
    EXPECT_FALSE(window.targetLog()->treeText().contains(QStringLiteral("assert() failed")));

    ASSERT_TRUE(startToMain(ide));
    window.debugController().continueRun();
    ASSERT_EQ(window.ideState(), KestWindow::Running);
    boxes = ide.dismissingBoxes([&] {
        server->decodeDebugIORequest(simulator->memoryInterface(), simulator->memoryInterface(),
                                     targetio::AssertFailed, 0);
    });
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].contains(QStringLiteral("Target server error"))) << boxes[0].toStdString();
    EXPECT_TRUE(boxes[0].contains(QStringLiteral("assert() failed"))) << boxes[0].toStdString();
    EXPECT_TRUE(window.targetLog()->treeText().contains(QStringLiteral("assert() failed")));
    EXPECT_TRUE(IdeSession::waitFor([&] { return window.ideState() == KestWindow::Stopped; }, 30000))
        << "the program was broken";
    window.debugStopClicked();
}

TEST(TargetCallbacks, TheTraceSwitchReachesTheDebuggerAtAStartAndAtAnAttach)
{
    ASSERT_TRUE(callbacksDemo().built()) << callbacksDemo().output().toStdString();
    IdeSession ide;
    KestrumWindow &window = ide.window();
    TraceSwitch trace(window);
    DebugWindows windows = window.debugController().debugWindows();
    windows.trace = &trace;
    window.debugController().setDebugWindows(windows);
    ASSERT_TRUE(ide.open(callbacksDemo().solution()));
    ASSERT_TRUE(ide.connect()) << ide.lastBoxes.join(u'\n').toStdString();

    ASSERT_TRUE(startToMain(ide));
    EXPECT_EQ(trace.applied, 1);
    EXPECT_TRUE(window.currentDebugger()->isTraceEnabled());
    window.debugStopClicked();

    trace.enabled = false;
    ide.dismissingBoxes([&] { window.startDebugging(window.activeProjectElement(), QStringLiteral("Debug"), 0); });
    EXPECT_EQ(trace.applied, 2) << "once, before the target attaches";
    ASSERT_NE(window.currentDebugger(), nullptr);
    EXPECT_FALSE(window.currentDebugger()->isTraceEnabled());
    window.debugBreak();
    ASSERT_TRUE(IdeSession::waitFor([&] { return window.ideState() == KestWindow::Stopped; }, 30000));
    window.debugStopClicked();

    windows.trace = nullptr;
    window.debugController().setDebugWindows(windows);
}

TEST(TargetCallbacks, TheChainPaddingGoesIntoTheActiveProjectsCommonConfiguration)
{
    ASSERT_TRUE(callbacksDemo().built()) << callbacksDemo().output().toStdString();
    IdeSession ide;
    ASSERT_TRUE(ide.open(callbacksDemo().solution()));
    KestrumWindow &window = ide.window();
    // As the Targets window's exploration hands over the chosen device's position.
    ide.targetWindow()->host()->setJtagChainPadding(7, 5, 0, 1, 2);
    ProjectElement *common = window.activeProjectElement()->findConfiguration(QStringLiteral("Common"));
    ASSERT_NE(common, nullptr);
    const char *names[] = {"arm_linker_jtag_pad_pre_ir", "arm_linker_jtag_pad_post_ir", "arm_linker_jtag_pad_pre_dr",
                           "arm_linker_jtag_pad_post_dr"};
    const QStringList expected = {QStringLiteral("5"), QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(common->attribute(QLatin1String(names[i])), expected[i]) << names[i];
}

TEST(TargetCallbacks, FindConnectionNarrowsTheTargetsAndConnectsTheOneTaken)
{
    ASSERT_TRUE(callbacksDemo().built()) << callbacksDemo().output().toStdString();
    IdeSession ide;
    ASSERT_TRUE(ide.open(callbacksDemo().solution()));
    KestrumWindow &window = ide.window();
    KestAction *find = GUIBuilder::findCommand(QStringLiteral("TargetFindConnection"));
    ASSERT_NE(find, nullptr);
    find->trigger();
    auto *chooser = qobject_cast<ConnectionSelector *>(QApplication::activePopupWidget());
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(chooser->width(), 370);
    EXPECT_TRUE(chooser->testAttribute(Qt::WA_DeleteOnClose));
    QPointer<ConnectionSelector> alive(chooser);
    QTest::keyClicks(chooser->searchField(), QStringLiteral("core sim"));
    ASSERT_GE(chooser->count(), 1);
    EXPECT_EQ(chooser->currentMatch().text, QStringLiteral("MSP430 Core Simulator"));
    ide.dismissingBoxes([&] { QTest::keyClick(chooser->searchField(), Qt::Key_Return); });
    ASSERT_TRUE(IdeSession::waitFor([&] { return window.connectedTarget() != nullptr; }, 10000));
    EXPECT_EQ(window.connectedTarget()->name(), QStringLiteral("MSP430 Core Simulator"));
    EXPECT_TRUE(IdeSession::waitFor([&] { return alive.isNull(); }, 2000)) << "the chooser closes";
}

TEST(TargetCallbacks, TheProgramsLoadBreakpointIsARowAndAnUnloadFollowsTheDisassemblySetting)
{
    ASSERT_TRUE(callbacksDemo().built()) << callbacksDemo().output().toStdString();
    IdeSession ide;
    ASSERT_TRUE(ide.open(callbacksDemo().solution()));
    ASSERT_TRUE(ide.connect()) << ide.lastBoxes.join(u'\n').toStdString();
    KestrumWindow &window = ide.window();
    BreakpointWindow *breakpoints = breakpointWindowOf(window);
    ASSERT_NE(breakpoints, nullptr);
    ASSERT_TRUE(startToMain(ide));
    TargetIOServerHelperFunctions &helpers = window;

    // The program loads a program file's symbols with a breakpoint on leaf: a row, set.
    const QString location = QStringLiteral("leaf");
    helpers.loadDebugInformation(callbacksDemo().executable(), 0, &location);
    BreakpointListItem *row = breakpoints->findBreakpointByExpression(location);
    ASSERT_NE(row, nullptr) << breakpoints->rowsText().toStdString();
    EXPECT_EQ(row->state, int(BreakpointEnabled)) << row->reason.toStdString();
    EXPECT_NE(row->debuggerBreakpoint(), nullptr);
    window.debugController().continueRun();
    ASSERT_TRUE(IdeSession::waitFor([&] { return window.ideState() == KestWindow::Stopped; }, 30000));
    EXPECT_TRUE(window.stopLocation().startsWith(QLatin1String("_leaf"))) << window.stopLocation().toStdString();

    // A disassembly row; with "Clear Disassembly Breakpoints On Debug Stop" off an unload keeps
    // it, with the setting on it goes. The rows made again hold only breakpoints the debugger has.
    TargetRegisterInterface *registers = window.connectedTarget()->registerInterface();
    // As the disassembly window sets one: an address row of the path "disassembly".
    breakpoints->setBreakpoint(FilePath(QStringLiteral("disassembly")), -1,
                               QStringLiteral("0x") + QString::number(registers->pc() + 2, 16), int(BreakpointEnabled));
    auto disassemblyRows = [&] {
        int n = 0;
        for (BreakpointListItem *item : breakpoints->allRows())
            n += item->isDisassembly() ? 1 : 0;
        return n;
    };
    ASSERT_EQ(disassemblyRows(), 1);
    setFlagSetting("Environment/Debugger/Clear Disassembly Breakpoint", false);
    helpers.unloadDebugInformation(callbacksDemo().executable());
    EXPECT_EQ(disassemblyRows(), 1);
    // The file's symbols are gone, so leaf's row is made again and refused; the address row is
    // set afresh (a row that kept the deleted breakpoint would refresh freed memory).
    row = breakpoints->findBreakpointByExpression(location);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->state, int(BreakpointNotSet));
    EXPECT_EQ(row->reason, QStringLiteral("leaf symbol not found"));
    EXPECT_TRUE(row->debuggerBreakpoints.empty());
    setFlagSetting("Environment/Debugger/Clear Disassembly Breakpoint", true);
    helpers.unloadDebugInformation(callbacksDemo().executable());
    EXPECT_EQ(disassemblyRows(), 0);
    EXPECT_NE(breakpoints->findBreakpointByExpression(location), nullptr) << "the load breakpoint's row stays";
    window.debugStopClicked();
}
