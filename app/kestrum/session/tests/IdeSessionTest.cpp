// The MSP430 main window with the debug demo solution: the fixture runs as the suite's own
// loader runs it, and the simulator connects from the Targets window as a user connects it.
#include "testing/IdeSession.h"

#include "core/HException.h"
#include "core/XMLDocument.h"
#include "ide/shell/BuildLog.h"
#include "ide/shell/DebugController.h"
#include "ide/shell/SourceSearch.h"
#include "ide/shell/OutputPages.h"
#include "target/MSP430ProjectSystem.h"
#include "ide/shell/WindowFurniture.h"
#include "ide/commands/DropdownAction.h"
#include "ide/commands/KestComboAction.h"
#include "kit/KestLineEdit.h"
#include "kit/KestLabel.h"
#include "kit/KestPopupMenu.h"
#include "kit/KestStatusBar.h"
#include "ide/commands/KestAction.h"
#include "debugger/gui/BreakpointListItem.h"
#include "debugger/gui/BreakpointWindow.h"
#include "debugger/gui/CallsWindow.h"
#include "debugger/gui/DisassemblyCodeEdit.h"
#include "debugger/gui/DisassemblyWindow.h"
#include "ide/shell/EditorController.h"
#include "ide/editor/CodeEdit.h"
#include "objfile/LoadFile.h"
#include "target/TargetMemoryInterface.h"
#include "target/TargetRegisterInterface.h"
#include "debugger/engine/VobjDebugger.h"
#include "target/gui/KestProjectTargetInterfaceHelperFunctions.h"
#include "target/gui/KestrumMSP430Debugger.h"
#include "target/gui/TargetIOServerTerminal.h"
#include "target/gui/TargetInterfaceListViewItem.h"
#include "target/gui/TargetIOServerWindow.h"
#include "target/testsupport/FakeTarget.h"

#include <QAction>
#include <QDomDocument>
#include <QToolButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// The solution is built once for the whole program: projmake takes its time.
DbgDemoBuild &dbgdemo()
{
    return DbgDemoBuild::shared();
}

QString targetFieldText(const KestrumWindow &window)
{
    auto *field = window.findChild<TextIconLabel *>(QStringLiteral("TargetField"));
    return field ? field->text(0) : QStringLiteral("<no field>");
}

// A target whose probe never answers.
class UnreachableTarget : public FakeTarget {
public:
    using FakeTarget::FakeTarget;
    void connect(const QString &, bool) override { throw HException("no probe answers on the port"); }
};

// A probe on a cable: the window asks every second whether it is still there.
class CabledTarget : public FakeTarget {
public:
    using FakeTarget::FakeTarget;
    bool needsDisconnectionPolling() override { return true; }
    bool isConnected() override
    {
        ++connectionQueries;
        if (failsToAnswer)
            throw HException("the probe stopped answering");
        return FakeTarget::isConnected();
    }
    bool hasLostConnection() override { return lostThoughAnswering; }
    bool skipConnectionCheck() override { return busy; }
    bool failsToAnswer = false;
    bool lostThoughAnswering = false;
    bool busy = false;
    int connectionQueries = 0;
};

} // namespace

TEST(DbgDemo, TheFixtureRunsToItsExitCodeOnTheLoader)
{
    ideSessionApplication();
    ASSERT_TRUE(dbgdemo().built()) << dbgdemo().output().toStdString();
    QProcess tgtrun;
    tgtrun.setWorkingDirectory(QFileInfo(dbgdemo().solution()).absolutePath());
    tgtrun.setStandardInputFile(QProcess::nullDevice());
    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TARVEX_ROOT_USER_DIR"), home.path());
    tgtrun.setProcessEnvironment(environment);
    tgtrun.start(QStringLiteral(TARVEX_ROOT_DIR "/bin/tgtrun"),
                 {QStringLiteral("-quiet"), QStringLiteral("-target"), QStringLiteral("sim"), QStringLiteral("-solution"),
                  QStringLiteral("dbgdemo.kxp"), QStringLiteral("-project"), QStringLiteral("DbgDemo"),
                  QStringLiteral("-config"), QStringLiteral("Debug"), QStringLiteral("-serve")});
    ASSERT_TRUE(tgtrun.waitForFinished(120000));
    const QString out = QString::fromLocal8Bit(tgtrun.readAllStandardOutput());
    // outer(i) gives 5 (i + 1) - 1: 4 + 9 + 14.
    EXPECT_EQ(tgtrun.exitCode(), 27) << out.toStdString() << tgtrun.readAllStandardError().toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("dbgdemo starts\n"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("total 27\n"))) << out.toStdString();
    EXPECT_FALSE(out.contains(QStringLiteral("read "))) << "no input: getchar reads nothing";
}

TEST(IdeSession, TheSimulatorConnectsAndDisconnectsFromTheTargetsWindow)
{
    ASSERT_TRUE(dbgdemo().built()) << dbgdemo().output().toStdString();
    IdeSession ide;
    ASSERT_TRUE(ide.open(dbgdemo().solution()));
    TargetWindow *targets = ide.targetWindow();
    ASSERT_NE(targets, nullptr);
    EXPECT_TRUE(targets->host()->connectsTargets());
    EXPECT_EQ(targetFieldText(ide.window()), QString()) << "nothing is shown before the first connection";

    ASSERT_TRUE(ide.connect()) << ide.lastBoxes.join(u'\n').toStdString();
    TargetInterface *simulator = ide.window().connectedTarget();
    EXPECT_TRUE(ide.window().isTargetConnected());
    EXPECT_TRUE(targets->listing().contains(QStringLiteral("MSP430 Core Simulator|connected")))
        << targets->listing().toStdString();
    const QString device = simulator->deviceType();
    EXPECT_EQ(targetFieldText(ide.window()), device.isEmpty() ? QStringLiteral(" MSP430 Core Simulator ")
                                                              : u' ' + device + QStringLiteral(" on MSP430 Core Simulator "));
    EXPECT_EQ(ide.window().autoConnectTarget(), QStringLiteral("MSP430 Core Simulator"));
    EXPECT_EQ(ide.window().autoConnectCapabilities(), simulator->capabilities());
    EXPECT_EQ(ide.window().furniture().statusBarWidget->currentMessage(),
              QStringLiteral("Connected target interface \"MSP430 Core Simulator\""));
    // The connection's log group is in the target log.
    EXPECT_TRUE(ide.window().targetLog()->treeText().contains(QStringLiteral("Connecting ")))
        << ide.window().targetLog()->treeText().toStdString();
    // The connected target's commands are enabled now.
    for (const char *name : {"TargetDisconnectConnected", "TargetReconnectConnected", "TargetResetConnected"}) {
        QAction *action = targets->action(QLatin1String(name));
        ASSERT_NE(action, nullptr) << name;
        EXPECT_TRUE(action->isEnabled()) << name;
    }

    // Reconnect keeps it connected; disconnect lets it go and says which target it was.
    targets->action(QStringLiteral("TargetReconnectConnected"))->trigger();
    EXPECT_EQ(ide.window().connectedTarget(), simulator);
    EXPECT_TRUE(simulator->isConnected());
    targets->action(QStringLiteral("TargetDisconnectConnected"))->trigger();
    EXPECT_EQ(ide.window().connectedTarget(), nullptr);
    EXPECT_FALSE(simulator->isConnected());
    EXPECT_FALSE(ide.window().isTargetConnected());
    EXPECT_EQ(targetFieldText(ide.window()), QStringLiteral(" Disconnected (MSP430 Core Simulator)"));
    EXPECT_FALSE(targets->listing().contains(QStringLiteral("|connected"))) << targets->listing().toStdString();
    EXPECT_EQ(ide.window().autoConnectTarget(), QStringLiteral("MSP430 Core Simulator"));
}

TEST(IdeSession, AFailedConnectionLeavesTheWindowDisconnectedWithTheReasonInTheTargetLog)
{
    ASSERT_TRUE(dbgdemo().built()) << dbgdemo().output().toStdString();
    IdeSession ide;
    ASSERT_TRUE(ide.open(dbgdemo().solution()));
    ASSERT_TRUE(ide.connect()) << ide.lastBoxes.join(u'\n').toStdString();
    TargetInterface *simulator = ide.window().connectedTarget();
    UnreachableTarget unreachable(nullptr, QStringLiteral("Bench Probe"));
    // Not interactive: no box is shown, the previous target is let go first.
    ide.window().connectTargetInterface(&unreachable, false);
    EXPECT_EQ(ide.window().connectedTarget(), nullptr);
    EXPECT_FALSE(simulator->isConnected());
    EXPECT_EQ(targetFieldText(ide.window()), QStringLiteral(" Disconnected (MSP430 Core Simulator)"))
        << "the last target that did connect";
    EXPECT_TRUE(ide.window().targetLog()->treeText().contains(QStringLiteral("no probe answers on the port")))
        << ide.window().targetLog()->treeText().toStdString();
    EXPECT_EQ(ide.window().autoConnectTarget(), QStringLiteral("MSP430 Core Simulator"));

    // A null target with nothing connected only shows the state again.
    ide.window().connectTargetInterface(nullptr, false);
    EXPECT_EQ(targetFieldText(ide.window()), QStringLiteral(" Disconnected (MSP430 Core Simulator)"));
}

TEST(IdeSession, TheTargetsWindowDownloadsAndVerifiesThroughTheConnectedTarget)
{
    ASSERT_TRUE(dbgdemo().built()) << dbgdemo().output().toStdString();
    IdeSession ide;
    ASSERT_TRUE(ide.open(dbgdemo().solution()));
    ASSERT_TRUE(ide.connect()) << ide.lastBoxes.join(u'\n').toStdString();
    TargetWindowHost *host = ide.targetWindow()->host();
    LoadFileFactory *factory = ide.window().loadFileFactory();
    const QString path = dbgdemo().executable();
    std::unique_ptr<LoadFileInterface> program(factory->create(path, factory->typeForFileName(path)));
    ASSERT_NE(program, nullptr);
    TargetMemoryInterface *memory = ide.window().connectedTarget()->codeMemoryInterface();
    memory->pokeUint16(0xFFFE, 0xFFFF);
    host->downloadLoadFile(program.get(), path);
    const uint16_t start = memory->peekUint16(0xFFFE);
    EXPECT_NE(start, 0xFFFF) << "the reset vector came with the program";
    QStringList boxes = ide.dismissingBoxes([&] { host->verifyLoadFile(program.get(), path); });
    EXPECT_EQ(boxes, QStringList{QStringLiteral("Verify complete|Verifier has found no errors.")});
    memory->pokeUint16(0xFFFE, uint16_t(start ^ 0x0002));
    // The difference is offered for comparison; declining it shows nothing else.
    boxes = ide.dismissingBoxes([&] { host->verifyLoadFile(program.get(), path); });
    EXPECT_EQ(boxes, QStringList{QStringLiteral("Verifier has found errors|Do you want to compare the differences?")});
}

namespace {

// The line of main.c that holds the marked statement.
int markedLine(const char *mark)
{
    QFile source(QFileInfo(dbgdemo().solution()).absolutePath() + QStringLiteral("/main.c"));
    if (!source.open(QIODevice::ReadOnly | QIODevice::Text))
        return 0;
    for (int line = 1; !source.atEnd(); ++line)
        if (source.readLine().contains(mark))
            return line;
    return 0;
}

// What the debug terminal shows, line by line.
QString terminalText(const TargetIOServerTerminal &terminal)
{
    QStringList lines;
    for (int line = 0; line < terminal.lineCount(); ++line)
        lines << terminal.lineText(line);
    return lines.join(u'\n');
}

} // namespace

TEST(IdeSession, DebuggingStopsAtMainThenInLeafAndContinuesToTheExitCode)
{
    ASSERT_TRUE(dbgdemo().built()) << dbgdemo().output().toStdString();
    IdeSession ide;
    ASSERT_TRUE(ide.open(dbgdemo().solution()));
    ASSERT_TRUE(ide.connect()) << ide.lastBoxes.join(u'\n').toStdString();
    KestrumWindow &window = ide.window();
    QStringList boxes = ide.dismissingBoxes([&] { window.debugStartActiveClicked(); });
    ASSERT_TRUE(boxes.isEmpty()) << boxes.join(u'\n').toStdString();
    ASSERT_TRUE(IdeSession::waitFor([&] { return window.ideState() == KestWindow::Stopped; }, 30000))
        << "state " << window.ideState() << "; target log: " << window.targetLog()->treeText().toStdString();
    EXPECT_EQ(functionAtPC(window), QStringLiteral("_main"));
    EXPECT_FALSE(window.isPolling()) << "no timer runs while the program is stopped";
    auto *cycles = window.findChild<TextIconLabel *>(QStringLiteral("CycleCounterField"));
    ASSERT_NE(cycles, nullptr);
    EXPECT_TRUE(cycles->isVisible()) << "the simulator counts cycles";
    const uint32_t atMain = window.cycleCount();
    EXPECT_GT(atMain, 0u) << "start-up code ran before main";
    EXPECT_EQ(cycles->text(0), KestrumWindow::cycleCounterText(atMain, TargetInterface::HasCycleCounter));

    SymbolicDebuggerInterface *debugger = window.currentDebugger();
    QString recorded;
    for (const QString &name : debugger->sourceFileNames(QString()))
        if (name.endsWith(QLatin1String("main.c")))
            recorded = name;
    ASSERT_FALSE(recorded.isEmpty());
    const int line = markedLine("leaf: first line");
    DebuggerBreakpoint *inLeaf =
        debugger->createSourceBreakpoint(QString(), FilePath(recorded), line, 0, true, false, QString(), QString());
    ASSERT_NE(inLeaf, nullptr);
    window.debugController().continueRun();
    ASSERT_TRUE(IdeSession::waitFor([&] { return window.ideState() == KestWindow::Stopped; }, 30000));
    EXPECT_EQ(functionAtPC(window), QStringLiteral("_leaf"));
    FilePath file;
    int stoppedLine = 0;
    ASSERT_TRUE(debugger->sourceLineAt(window.connectedTarget()->registerInterface()->pc(), file, stoppedLine));
    EXPECT_EQ(stoppedLine, line);
    EXPECT_GT(window.cycleCount(), atMain);
    EXPECT_EQ(cycles->text(0), KestrumWindow::cycleCounterText(window.cycleCount(), TargetInterface::HasCycleCounter));

    // The rest of the program runs, reads the typed line and ends with its status.
    debugger->deleteBreakpoint(inLeaf);
    TargetIOServerTerminal *terminal = window.debugTerminal();
    ASSERT_NE(terminal, nullptr);
    QTest::keyClick(terminal, Qt::Key_Q);
    QTest::keyClick(terminal, Qt::Key_Return);
    window.debugController().continueRun();
    ASSERT_TRUE(IdeSession::waitFor([&] { return window.programHasExited(); }, 30000))
        << terminalText(*terminal).toStdString();
    EXPECT_EQ(window.programExitStatus(), 27);
    // getchar took the q; the line end it left pending is still echoed after the output.
    EXPECT_EQ(terminalText(*terminal), QStringLiteral("dbgdemo starts\ntotal 27\nqread q\n\n"));
    EXPECT_EQ(terminal->pendingInput(), (QStringList{QString(), QString()}));

    // The end of the program ends the session and says so where the user looks.
    ASSERT_TRUE(IdeSession::waitFor([&] { return window.ideState() == KestWindow::Idle; }, 30000));
    EXPECT_FALSE(window.isPolling());
    auto *log = window.findChild<BuildLog *>(QStringLiteral("#Target_Log"));
    ASSERT_NE(log, nullptr);
    EXPECT_TRUE(log->treeText().contains(QStringLiteral("Program exited with code 27"))) << log->treeText().toStdString();
    auto *status = window.findChild<KestStatusBar *>();
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->currentMessage(), QStringLiteral("Program exited with code 27"));
    EXPECT_FALSE(window.findChild<QAction *>(QStringLiteral("Debug.Stop"))->isEnabled()) << "the Debug menu is idle";
    EXPECT_TRUE(window.connectedTarget() && window.connectedTarget()->isConnected()) << "no auto disconnect";
    // A Stop afterwards has nothing left to end.
    window.debugStopClicked();
    EXPECT_EQ(window.ideState(), KestWindow::Idle);
}

TEST(IdeSession, DisconnectingWhileTheProgramRunsEndsTheSessionFirst)
{
    ASSERT_TRUE(dbgdemo().built()) << dbgdemo().output().toStdString();
    IdeSession ide;
    ASSERT_TRUE(ide.open(dbgdemo().solution()));
    ASSERT_TRUE(ide.connect()) << ide.lastBoxes.join(u'\n').toStdString();
    KestrumWindow &window = ide.window();
    // Stopped at main first; then it runs into getchar and waits there for input.
    const QStringList boxes = ide.dismissingBoxes([&] { window.debugStartActiveClicked(); });
    ASSERT_TRUE(boxes.isEmpty()) << boxes.join(u'\n').toStdString();
    ASSERT_TRUE(IdeSession::waitFor([&] { return window.ideState() == KestWindow::Stopped; }, 30000));
    window.debugController().continueRun();
    ASSERT_TRUE(window.isPolling());
    // The user agrees to end the session without being asked each time.
    ide.settings().findSetting(QStringLiteral("Environment/Build/Confirm Debugger Stop"))->setValue(QStringLiteral("No"));
    // Asked for between slices of the run, or from inside the event pump of one (recorded).
    bool askedInsideRun = false;
    QTimer asker;
    QObject::connect(&asker, &QTimer::timeout, [&] {
        if (!window.connectedTarget())
            return;
        askedInsideRun = askedInsideRun || window.isInsideRun();
        ide.targetWindow()->action(QStringLiteral("TargetDisconnectConnected"))->trigger();
    });
    asker.start(3);
    EXPECT_TRUE(IdeSession::waitFor([&] { return window.connectedTarget() == nullptr; }, 30000));
    asker.stop();
    EXPECT_EQ(window.currentDebugger(), nullptr);
    EXPECT_FALSE(window.isPolling());
    EXPECT_NE(window.ideState(), KestWindow::Running);
    EXPECT_FALSE(window.isInsideRun());
    RecordProperty("askedInsideRun", askedInsideRun ? "yes" : "no");
}

TEST(CycleCounter, TheLabelGroupsDigitsInThreesAndNamesTheUnit)
{
    const struct {
        uint32_t count;
        unsigned capabilities;
        const char *text;
    } cases[] = {
        {1234567, TargetInterface::HasCycleCounter, " 1,234,567 Cycles "},
        {999, TargetInterface::HasCycleCounter, " 999 Cycles "},
        {1000, TargetInterface::HasCycleCounter, " 1,000 Cycles "},
        {0, TargetInterface::HasCycleCounter, " 0 Cycles "},
        {4294967295u, TargetInterface::HasCycleCounter, " 4,294,967,295 Cycles "},
        {12345, TargetInterface::HasCycleCounterAlt, " 12,345 Instructions "},
        {12345, TargetInterface::HasCycleCounter | TargetInterface::HasCycleCounterAlt, " 12,345 Cycles "},
        {12345, 0, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(KestrumWindow::cycleCounterText(c.count, c.capabilities), QLatin1String(c.text)) << c.count;
}

TEST(IdeSession, TheCycleCounterLeavesOutWhatRanWhilePaused)
{
    ASSERT_TRUE(dbgdemo().built()) << dbgdemo().output().toStdString();
    IdeSession ide;
    ASSERT_TRUE(ide.open(dbgdemo().solution()));
    ASSERT_TRUE(ide.connect()) << ide.lastBoxes.join(u'\n').toStdString();
    KestrumWindow &window = ide.window();
    ide.dismissingBoxes([&] { window.debugStartActiveClicked(); });
    ASSERT_TRUE(IdeSession::waitFor([&] { return window.ideState() == KestWindow::Stopped; }, 30000));
    window.cycleCounterReset();
    EXPECT_EQ(window.cycleCount(), 0u);
    window.debugController().stepOver();
    ASSERT_TRUE(IdeSession::waitFor([&] { return window.ideState() == KestWindow::Stopped; }, 30000));
    const uint32_t firstStep = window.cycleCount();
    EXPECT_GT(firstStep, 0u);
    window.cycleCounterPause();
    window.debugController().stepOver();
    ASSERT_TRUE(IdeSession::waitFor([&] { return window.ideState() == KestWindow::Stopped; }, 30000));
    EXPECT_EQ(window.cycleCount(), firstStep) << "paused: the count stays";
    window.cycleCounterStart();
    EXPECT_EQ(window.cycleCount(), firstStep) << "the paused step is left out";
    window.debugController().stepOver();
    ASSERT_TRUE(IdeSession::waitFor([&] { return window.ideState() == KestWindow::Stopped; }, 30000));
    EXPECT_GT(window.cycleCount(), firstStep);
}

TEST(IdeSession, StartingWithoutAConnectionConnectsTheTargetConnectedLastElseTheSimulator)
{
    ASSERT_TRUE(dbgdemo().built()) << dbgdemo().output().toStdString();
    IdeSession ide;
    ASSERT_TRUE(ide.open(dbgdemo().solution()));
    KestrumWindow &window = ide.window();
    // Never connected: Start Debugging is on, and connects the simulator of the Targets window.
    EXPECT_TRUE(window.findChild<QAction *>(QStringLiteral("Debug.StartActive"))->isEnabled());
    QStringList boxes = ide.dismissingBoxes([&] { window.debugStartActiveClicked(); });
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'\n').toStdString();
    ASSERT_NE(window.connectedTarget(), nullptr);
    EXPECT_EQ(window.connectedTarget()->name(), QStringLiteral("MSP430 Core Simulator"));
    ASSERT_TRUE(IdeSession::waitFor([&] { return window.ideState() == KestWindow::Stopped; }, 30000));
    EXPECT_EQ(functionAtPC(window), QStringLiteral("_main"));
    window.debugStopClicked();
    window.connectTargetInterface(nullptr, false);
    ASSERT_EQ(window.connectedTarget(), nullptr);

    ASSERT_TRUE(ide.connect()) << ide.lastBoxes.join(u'\n').toStdString();
    ide.targetWindow()->action(QStringLiteral("TargetDisconnectConnected"))->trigger();
    ASSERT_EQ(window.connectedTarget(), nullptr);
    boxes = ide.dismissingBoxes([&] { window.debugStartActiveClicked(); });
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'\n').toStdString();
    ASSERT_NE(window.connectedTarget(), nullptr);
    EXPECT_EQ(window.connectedTarget()->name(), QStringLiteral("MSP430 Core Simulator"));
    ASSERT_TRUE(IdeSession::waitFor([&] { return window.ideState() == KestWindow::Stopped; }, 30000));
    EXPECT_EQ(functionAtPC(window), QStringLiteral("_main"));
}

TEST(IdeSession, TheDebugTerminalComesUpOnceForOutputAndOnceForInputAndTakesWhatIsTyped)
{
    ASSERT_TRUE(dbgdemo().built()) << dbgdemo().output().toStdString();
    IdeSession ide;
    ASSERT_TRUE(ide.open(dbgdemo().solution()));
    ASSERT_TRUE(ide.connect()) << ide.lastBoxes.join(u'\n').toStdString();
    KestrumWindow &window = ide.window();
    TargetIOServerWindow *dock = window.debugTerminalWindow();
    ASSERT_NE(dock, nullptr);
    EXPECT_EQ(dock->commandId(), QStringLiteral("DebugTerminalWindow"));
    EXPECT_EQ(dock->title(), QStringLiteral("Debug Terminal"));
    EXPECT_EQ(dock->focusCommand()->accel(), QKeySequence(QStringLiteral("Ctrl+Alt+D")));
    EXPECT_EQ(dock->defaultDockSite(QStringLiteral("Debug")), QStringLiteral("*DockBottom"));
    EXPECT_EQ(dock->defaultDockSite(QStringLiteral("Standard")), QStringLiteral("DockBottom"));
    TargetIOServerTerminal *terminal = window.debugTerminal();
    ASSERT_EQ(terminal->parentWidget(), dock);

    ide.dismissingBoxes([&] { window.debugStartActiveClicked(); });
    ASSERT_TRUE(IdeSession::waitFor([&] { return window.ideState() == KestWindow::Stopped; }, 30000));
    window.hideWindow(dock);
    ASSERT_FALSE(dock->isVisible());
    // main prints first (stopped before its getchar), then waits in getchar for a line: the
    // terminal comes up once for each, and not again while getchar keeps asking.
    SymbolicDebuggerInterface *debugger = window.currentDebugger();
    QString recorded;
    for (const QString &name : debugger->sourceFileNames(QString()))
        if (name.endsWith(QLatin1String("main.c")))
            recorded = name;
    DebuggerBreakpoint *beforeRead = debugger->createSourceBreakpoint(
        QString(), FilePath(recorded), markedLine("c = getchar()"), 0, true, false, QString(), QString());
    ASSERT_NE(beforeRead, nullptr);
    window.debugController().continueRun();
    ASSERT_TRUE(IdeSession::waitFor([&] { return window.ideState() == KestWindow::Stopped; }, 30000));
    EXPECT_TRUE(dock->isVisible()) << "shown for output";
    EXPECT_EQ(terminalText(*terminal), QStringLiteral("dbgdemo starts\ntotal 27\n"));
    debugger->deleteBreakpoint(beforeRead);
    window.hideWindow(dock);
    window.debugController().continueRun();
    ASSERT_TRUE(IdeSession::waitFor([&] { return dock->isVisible(); }, 30000)) << "shown for input";
    window.hideWindow(dock);
    IdeSession::waitFor([] { return false; }, 300);
    EXPECT_FALSE(dock->isVisible()) << "once per start";
    EXPECT_EQ(window.ideState(), KestWindow::Running);
    EXPECT_FALSE(window.programHasExited());

    // Typed as a user types it; the program reads the line and ends.
    QTest::keyClicks(terminal, QStringLiteral("w"));
    QTest::keyClick(terminal, Qt::Key_Backspace);
    QTest::keyClicks(terminal, QStringLiteral("z"));
    QTest::keyClick(terminal, Qt::Key_Enter);
    ASSERT_TRUE(IdeSession::waitFor([&] { return window.programHasExited(); }, 30000))
        << terminalText(*terminal).toStdString();
    EXPECT_EQ(window.programExitStatus(), 27);
    EXPECT_EQ(terminalText(*terminal), QStringLiteral("dbgdemo starts\ntotal 27\nzread z\n\n"));
    window.debugStopClicked();

    // The next start arms it again.
    window.hideWindow(dock);
    ide.dismissingBoxes([&] { window.debugStartActiveClicked(); });
    ASSERT_TRUE(IdeSession::waitFor([&] { return window.ideState() == KestWindow::Stopped; }, 30000));
    window.hideWindow(dock);
    window.debugController().continueRun();
    EXPECT_TRUE(IdeSession::waitFor([&] { return dock->isVisible(); }, 30000)) << "shown for output again";
    window.debugStopClicked();
}

TEST(IdeSession, TheInterruptAndCycleCounterControlsFollowTheSimulator)
{
    ASSERT_TRUE(dbgdemo().built()) << dbgdemo().output().toStdString();
    IdeSession ide;
    ASSERT_TRUE(ide.open(dbgdemo().solution()));
    KestrumWindow &window = ide.window();
    EXPECT_FALSE(window.raiseInterruptAction()->isEnabled());
    EXPECT_FALSE(window.cycleCounterResetAction()->isEnabled());
    ASSERT_TRUE(ide.connect()) << ide.lastBoxes.join(u'\n').toStdString();
    TargetInterface *simulator = window.connectedTarget();
    ASSERT_TRUE(simulator->capabilities() & TargetInterface::HasInterrupts);

    // One source per interrupt the simulator describes; the first is selected.
    const std::vector<InterruptAction *> &sources = window.interruptActions();
    ASSERT_EQ(int(sources.size()), simulator->interruptCount());
    ASSERT_GE(sources.size(), 2u);
    QString name;
    QString description;
    simulator->interruptDescription(0, name, description);
    EXPECT_EQ(sources[0]->text(), QStringLiteral("Raise ") + name + QStringLiteral(" Interrupt"));
    EXPECT_TRUE(sources[0]->isChecked());
    EXPECT_FALSE(sources[1]->isChecked());
    EXPECT_EQ(window.raiseInterruptAction()->text(), sources[0]->text());
    EXPECT_EQ(window.raiseInterruptAction()->popup()->actions().size(), qsizetype(sources.size()));
    sources[1]->trigger();
    EXPECT_FALSE(sources[0]->isChecked()) << "one source at a time";
    EXPECT_EQ(window.raiseInterruptAction()->text(), sources[1]->text());
    EXPECT_FALSE(window.raiseInterruptAction()->isEnabled()) << "not debugging yet";

    ide.dismissingBoxes([&] { window.debugStartActiveClicked(); });
    ASSERT_TRUE(IdeSession::waitFor([&] { return window.ideState() == KestWindow::Stopped; }, 30000));
    EXPECT_TRUE(window.raiseInterruptAction()->isEnabled());
    // The pair shows the program's interrupt enable, and sets it.
    SymbolicDebuggerInterface *debugger = window.currentDebugger();
    ASSERT_TRUE(window.enableInterruptsAction()->isEnabled());
    EXPECT_EQ(window.enableInterruptsAction()->isChecked(), debugger->interruptState() != 0);
    EXPECT_EQ(window.disableInterruptsAction()->isChecked(), debugger->interruptState() == 0);
    window.enableInterruptsAction()->trigger();
    EXPECT_EQ(debugger->interruptState(), 1);
    EXPECT_TRUE(window.enableInterruptsAction()->isChecked());
    EXPECT_FALSE(window.disableInterruptsAction()->isChecked());
    window.disableInterruptsAction()->trigger();
    EXPECT_TRUE(window.disableInterruptsAction()->isChecked());
    EXPECT_EQ(debugger->interruptState(), 0);

    // The counter's actions: pause enabled exactly while it counts.
    EXPECT_TRUE(window.cycleCounterResetAction()->isEnabled());
    EXPECT_TRUE(window.cycleCounterPauseAction()->isEnabled());
    EXPECT_FALSE(window.cycleCounterStartAction()->isEnabled());
    window.cycleCounterPauseAction()->trigger();
    EXPECT_FALSE(window.cycleCounterPauseAction()->isEnabled());
    EXPECT_TRUE(window.cycleCounterStartAction()->isEnabled());
    window.cycleCounterStartAction()->trigger();
    EXPECT_TRUE(window.cycleCounterPauseAction()->isEnabled());
    EXPECT_FALSE(window.cycleCounterStartAction()->isEnabled());
    auto *cycles = window.findChild<TextIconLabel *>(QStringLiteral("CycleCounterField"));
    ASSERT_NE(cycles, nullptr);
    ASSERT_GT(window.cycleCount(), 0u);
    QTest::mouseDClick(cycles, Qt::LeftButton);
    EXPECT_EQ(window.cycleCount(), 0u) << "a double click resets it";
    EXPECT_EQ(cycles->text(0), QStringLiteral(" 0 Cycles "));

    // While the program runs (it waits in getchar) the label follows the count on the status
    // tick, and the interrupt pair is off.
    window.debugController().continueRun();
    EXPECT_TRUE(IdeSession::waitFor([&] { return cycles->text(0) != QStringLiteral(" 0 Cycles "); }, 10000));
    EXPECT_EQ(window.ideState(), KestWindow::Running);
    EXPECT_FALSE(window.enableInterruptsAction()->isEnabled());
    EXPECT_TRUE(window.raiseInterruptAction()->isEnabled());
    window.debugBreak();
    ASSERT_TRUE(IdeSession::waitFor([&] { return window.ideState() == KestWindow::Stopped; }, 30000));

    // One program: the selector stays hidden; the menu lists it, checked.
    EXPECT_EQ(window.switchProjectAction()->count(), 1);
    for (KestComboBox *box : window.switchProjectAction()->combos())
        EXPECT_FALSE(box->isVisible());
    emit window.switchProjectMenu()->aboutToShow();
    ASSERT_EQ(window.switchProjectMenu()->actions().size(), 1);
    EXPECT_TRUE(window.switchProjectMenu()->actions()[0]->text().endsWith(QLatin1String("DbgDemo")))
        << window.switchProjectMenu()->actions()[0]->text().toStdString();
    EXPECT_TRUE(window.switchProjectMenu()->actions()[0]->isChecked());
    window.switchProjectMenu()->actions()[0]->trigger();
    EXPECT_EQ(window.ideState(), KestWindow::Stopped) << "switching to the stopped program keeps it stopped";

    window.debugStopClicked();
    ide.targetWindow()->action(QStringLiteral("TargetDisconnectConnected"))->trigger();
    EXPECT_TRUE(window.interruptActions().empty());
    EXPECT_FALSE(window.raiseInterruptAction()->isEnabled());
    EXPECT_FALSE(window.cycleCounterResetAction()->isEnabled());
    EXPECT_FALSE(window.cycleCounterPauseAction()->isEnabled());
    emit window.switchProjectMenu()->aboutToShow();
    ASSERT_EQ(window.switchProjectMenu()->actions().size(), 1);
    EXPECT_EQ(window.switchProjectMenu()->actions()[0]->text(), QStringLiteral("(Not connected)"));
    EXPECT_FALSE(window.switchProjectMenu()->actions()[0]->isEnabled());
}

namespace {

// A probe that counts the writes of the status register (R2), which holds the interrupt enable.
class StatusCountingRegisters : public MSP430Registers {
public:
    StatusCountingRegisters() : MSP430Registers(false) {}
    void set(int index, uint32_t value) override
    {
        if (index == 2)
            ++statusWrites;
        MSP430Registers::set(index, value);
    }
    int statusWrites = 0;
};

class StatusCountingTarget : public FakeTarget {
public:
    using FakeTarget::FakeTarget;
    TargetRegisterInterface *registerInterface() override { return &counting; }
    StatusCountingRegisters counting;
};

// Attaches to the program on the probe and waits for the stop the probe reports at once.
bool attachStopped(IdeSession &ide)
{
    KestrumWindow &window = ide.window();
    ide.dismissingBoxes([&] { window.startDebugging(window.activeProjectElement(), QStringLiteral("Debug"), 0); });
    return IdeSession::waitFor([&] { return window.ideState() == KestWindow::Stopped; }, 30000);
}

} // namespace

// What a target asks of the IDE: its expressions go to the current debugger, its scripts to the
// IDE's script system, but never inside a script that is already running.
namespace {

// The window's target helpers in reach of the test.
class HelpersInReachWindow : public MSP430KestrumWindow {
public:
    HelpersInReachWindow() : MSP430KestrumWindow(standardTemplatesFile()) {}
    using KestrumWindow::projectHelperFunctions;
};

} // namespace

TEST(IdeSession, ATargetsExpressionsGoToTheDebuggerAndItsScriptsToTheScriptSystem)
{
    ASSERT_TRUE(dbgdemo().built()) << dbgdemo().output().toStdString();
    IdeSession ide([] { return std::make_unique<HelpersInReachWindow>(); });
    ASSERT_TRUE(ide.open(dbgdemo().solution()));
    KestrumWindow &window = ide.window();
    KestProjectTargetInterfaceHelperFunctions *helpers = static_cast<HelpersInReachWindow &>(window).projectHelperFunctions();
    ASSERT_NE(helpers, nullptr);
    EXPECT_EQ(helpers->evaluateExpression(QStringLiteral("main")), 0u) << "no debugger yet";
    EXPECT_EQ(helpers->evaluateScript(QStringLiteral("6 * 7"), QStringLiteral("t.js")), QStringList{"42"});
    EXPECT_TRUE(helpers->runScript(QStringLiteral("var fromTarget = 1;"), QStringLiteral("t.js")));
    bool ran = true;
    const QStringList boxes =
        ide.dismissingBoxes([&] { ran = helpers->runScript(QStringLiteral("fromTarget = ("), QStringLiteral("t.js")); });
    EXPECT_FALSE(ran);
    EXPECT_EQ(boxes.size(), 1) << "the failure is shown as any script's is";

    ASSERT_TRUE(ide.connect()) << ide.lastBoxes.join(u'\n').toStdString();
    ide.dismissingBoxes([&] {
        window.debugStartActiveClicked();
        IdeSession::waitFor([&] { return window.ideState() == KestWindow::Stopped; }, 30000);
    });
    ASSERT_EQ(window.ideState(), KestWindow::Stopped);
    uint32_t mainAddress = 0;
    auto *debugger = dynamic_cast<VobjDebugger *>(window.currentDebugger());
    ASSERT_NE(debugger, nullptr);
    ASSERT_TRUE(debugger->symbolValue(QStringLiteral("main"), mainAddress));
    EXPECT_EQ(helpers->evaluateExpression(QStringLiteral("main")), mainAddress);
    EXPECT_EQ(helpers->evaluateExpression(QStringLiteral("1 + 2")), 3u);
    EXPECT_EQ(helpers->evaluateExpression(QStringLiteral("(char)-1")), 0xFFu) << "zero-extended";
    EXPECT_EQ(helpers->evaluateExpression(QStringLiteral("no_such_symbol +")), 0u) << "what does not parse is 0";
    window.debugStopClicked();
    window.connectTargetInterface(nullptr, false);
}

TEST(IdeSession, StoppingTellsTheDebuggerWhetherTheProjectLeavesTheTargetRunning)
{
    ASSERT_TRUE(dbgdemo().built()) << dbgdemo().output().toStdString();
    IdeSession ide;
    ASSERT_TRUE(ide.open(dbgdemo().solution()));
    KestrumWindow &window = ide.window();
    ProjectSystem *projects = ide.window().msp430ProjectSystem();
    ProjectElement *project = window.activeProjectElement();
    StatusCountingTarget probe(nullptr, QStringLiteral("Bench Probe"));
    window.connectTargetInterface(&probe, false, project, QStringLiteral("Debug"));
    ASSERT_EQ(window.connectedTarget(), &probe);

    // The MSP430 debugger hands the flag it is given on to the target's clearBreakpoints, so
    // the probe shows what the stop told the debugger.
    const struct {
        const char *leaveRunning; // null: the property's default
        bool clearsAll;
    } cases[] = {{nullptr, true}, {"No", false}, {"Yes", true}};
    for (const auto &c : cases) {
        if (c.leaveRunning)
            projects->setPropertyValue(project, projects->findPropertyClass(QStringLiteral("debug_leave_target_running")),
                                       QStringLiteral("Debug"), QLatin1String(c.leaveRunning));
        ASSERT_TRUE(attachStopped(ide)) << ide.lastBoxes.join(u'\n').toStdString();
        probe.clearedAll.clear();
        window.debugStopClicked();
        EXPECT_EQ(window.ideState(), KestWindow::Idle);
        EXPECT_EQ(probe.clearedAll, std::vector<bool>{c.clearsAll}) << (c.leaveRunning ? c.leaveRunning : "default");
    }
    window.connectTargetInterface(nullptr, false);
}

TEST(IdeSession, SwitchingInterruptsToTheStateTheyAreInWritesNothing)
{
    ASSERT_TRUE(dbgdemo().built()) << dbgdemo().output().toStdString();
    IdeSession ide;
    ASSERT_TRUE(ide.open(dbgdemo().solution()));
    KestrumWindow &window = ide.window();
    StatusCountingTarget probe(nullptr, QStringLiteral("Bench Probe"));
    window.connectTargetInterface(&probe, false, window.activeProjectElement(), QStringLiteral("Debug"));
    ASSERT_EQ(window.connectedTarget(), &probe);
    ASSERT_TRUE(attachStopped(ide)) << ide.lastBoxes.join(u'\n').toStdString();
    SymbolicDebuggerInterface *debugger = window.currentDebugger();
    ASSERT_NE(debugger, nullptr);

    ASSERT_EQ(debugger->interruptState(), 0);
    ASSERT_TRUE(window.disableInterruptsAction()->isChecked());
    window.enableInterruptsAction()->trigger();
    ASSERT_EQ(debugger->interruptState(), 1);
    EXPECT_TRUE(window.enableInterruptsAction()->isChecked());
    const int writes = probe.counting.statusWrites;
    const uint32_t status = probe.counting.get(2);
    // Again, directly and through the command whose state is already on.
    window.debugInterruptsToggled(true);
    window.debugInterruptsClicked();
    window.enableInterruptsAction()->trigger();
    EXPECT_EQ(probe.counting.statusWrites, writes) << "interrupts already on: the status register is not written";
    EXPECT_EQ(probe.counting.get(2), status);
    EXPECT_EQ(debugger->interruptState(), 1);
    EXPECT_TRUE(window.enableInterruptsAction()->isChecked());
    EXPECT_FALSE(window.disableInterruptsAction()->isChecked());

    // The same for off.
    window.disableInterruptsAction()->trigger();
    ASSERT_EQ(debugger->interruptState(), 0);
    const int offWrites = probe.counting.statusWrites;
    window.debugInterruptsToggled(false);
    window.debugInterruptsClicked();
    window.disableInterruptsAction()->trigger();
    EXPECT_EQ(probe.counting.statusWrites, offWrites);
    EXPECT_TRUE(window.disableInterruptsAction()->isChecked());

    window.debugStopClicked();
    window.connectTargetInterface(nullptr, false);
}

namespace {

// The MSP430 debugger with the interrupt enable out of its reach.
class NoInterruptControlDebugger : public KestrumMSP430Debugger {
public:
    using KestrumMSP430Debugger::KestrumMSP430Debugger;
    bool supportsInterruptControl() override { return false; }
};

class NoInterruptControlWindow : public MSP430KestrumWindow {
public:
    NoInterruptControlWindow() : MSP430KestrumWindow(standardTemplatesFile()) {}
    SymbolicDebuggerInterface *createDebugger(ProjectElement *, const QString &, TargetInterface *target,
                                              TargetIOServer *ioServer) override
    {
        return new NoInterruptControlDebugger(programCache(), target, ioServer, [](const QString &) { return false; });
    }
};

} // namespace

TEST(IdeSession, TheInterruptCommandsFollowWhetherTheDebuggerControlsInterrupts)
{
    ASSERT_TRUE(dbgdemo().built()) << dbgdemo().output().toStdString();
    const struct {
        const char *debugger;
        IdeSession::WindowMaker makeWindow;
        bool enabled;
    } cases[] = {
        {"the MSP430 debugger", {}, true},
        {"a debugger without interrupt control", [] { return std::make_unique<NoInterruptControlWindow>(); }, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.debugger);
        IdeSession ide(c.makeWindow);
        ASSERT_TRUE(ide.open(dbgdemo().solution()));
        KestrumWindow &window = ide.window();
        StatusCountingTarget probe(nullptr, QStringLiteral("Bench Probe"));
        window.connectTargetInterface(&probe, false, window.activeProjectElement(), QStringLiteral("Debug"));
        ASSERT_TRUE(attachStopped(ide)) << ide.lastBoxes.join(u'\n').toStdString();
        EXPECT_EQ(window.enableInterruptsAction()->isEnabled(), c.enabled);
        EXPECT_EQ(window.disableInterruptsAction()->isEnabled(), c.enabled);
        const int writes = probe.counting.statusWrites;
        window.enableInterruptsAction()->trigger();
        EXPECT_EQ(probe.counting.statusWrites > writes, c.enabled);
        window.debugStopClicked();
        window.connectTargetInterface(nullptr, false);
    }
}

TEST(IdeSession, AConnectionLostOutsideTheIdeIsLetGoAndLoggedOnce)
{
    ASSERT_TRUE(dbgdemo().built()) << dbgdemo().output().toStdString();
    IdeSession ide;
    ASSERT_TRUE(ide.open(dbgdemo().solution()));
    KestrumWindow &window = ide.window();
    auto *watch = window.findChild<QTimer *>(QStringLiteral("external-disconnect-timer"));
    ASSERT_NE(watch, nullptr);
    const auto lostCount = [&] {
        return window.targetLog()->treeText().count(QStringLiteral("Target connection has been lost"));
    };

    // The simulator does not ask to be watched.
    ASSERT_TRUE(ide.connect()) << ide.lastBoxes.join(u'\n').toStdString();
    EXPECT_FALSE(watch->isActive());

    const struct {
        const char *how;
        bool unplugged;
        bool failsToAnswer;
        bool lostThoughAnswering;
    } losses[] = {{"unplugged", true, false, false}, {"no answer", false, true, false},
                  {"answers, but knows it was lost", false, false, true}};
    for (const auto &loss : losses) {
        SCOPED_TRACE(loss.how);
        CabledTarget probe(nullptr, QStringLiteral("Bench Probe"));
        window.connectTargetInterface(&probe, false);
        ASSERT_EQ(window.connectedTarget(), &probe);
        EXPECT_TRUE(window.isWatchingConnection());
        EXPECT_EQ(watch->interval(), 1000);
        const int before = lostCount();
        IdeSession::waitFor([&] { return probe.connectionQueries > 0; }, 3000);
        EXPECT_EQ(window.connectedTarget(), &probe) << "still there";
        // While the probe asks to be passed over, not even a pulled cable is noticed.
        probe.busy = true;
        if (loss.unplugged)
            probe.connected = false;
        probe.failsToAnswer = loss.failsToAnswer;
        probe.lostThoughAnswering = loss.lostThoughAnswering;
        const int queries = probe.connectionQueries;
        IdeSession::waitFor([] { return false; }, 1200);
        EXPECT_EQ(window.connectedTarget(), &probe) << "passed over while busy";
        EXPECT_EQ(probe.connectionQueries, queries);
        probe.busy = false;
        ASSERT_TRUE(IdeSession::waitFor([&] { return window.connectedTarget() == nullptr; }, 5000));
        EXPECT_FALSE(window.isWatchingConnection());
        IdeSession::waitFor([] { return false; }, 1200);
        EXPECT_EQ(lostCount(), before + 1);
        EXPECT_EQ(targetFieldText(window), QStringLiteral(" Disconnected (Bench Probe)"));
    }
}

TEST(IdeSession, StopWhileTheProgramIsDownloadedEndsTheStart)
{
    ASSERT_TRUE(dbgdemo().built()) << dbgdemo().output().toStdString();
    IdeSession ide;
    ASSERT_TRUE(ide.open(dbgdemo().solution()));
    ASSERT_TRUE(ide.connect()) << ide.lastBoxes.join(u'\n').toStdString();
    KestrumWindow &window = ide.window();
    // The user presses Stop as soon as the download writes its first line to the target log.
    bool stopShown = false;
    QAbstractItemModel *log = window.targetLog()->listView()->model();
    const QMetaObject::Connection pressing = QObject::connect(log, &QAbstractItemModel::rowsInserted, [&] {
        auto *stop = window.findChild<QToolButton *>(QStringLiteral("stop-button"));
        if (stop && !stopShown) {
            stopShown = stop->isVisible();
            stop->click();
        }
    });
    const QStringList boxes = ide.dismissingBoxes([&] { window.debugStartActiveClicked(); });
    QObject::disconnect(pressing);
    EXPECT_TRUE(stopShown) << "the Stop button is up while programming";
    EXPECT_EQ(boxes, QStringList{QStringLiteral("Error reported|Download cancelled")});
    EXPECT_EQ(window.ideState(), KestWindow::Idle);
    EXPECT_FALSE(window.isPolling());
    EXPECT_TRUE(window.targetLog()->treeText().contains(QStringLiteral("Download cancelled")))
        << window.targetLog()->treeText().toStdString();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(window.findChild<QToolButton *>(QStringLiteral("stop-button")), nullptr) << "taken down again";
    ASSERT_NE(window.connectedTarget(), nullptr) << "the target stays connected";

    // Nothing is left pressed: the next start downloads and stops at main.
    const QStringList again = ide.dismissingBoxes([&] { window.debugStartActiveClicked(); });
    EXPECT_TRUE(again.isEmpty()) << again.join(u'\n').toStdString();
    EXPECT_TRUE(IdeSession::waitFor([&] { return window.ideState() == KestWindow::Stopped; }, 30000));
    EXPECT_EQ(functionAtPC(window), QStringLiteral("_main"));
}

TEST(IdeSession, AStartRunsInTheProjectsWorkingDirectoryAndFollowsTheTranscriptAndTerminalSettings)
{
    ASSERT_TRUE(dbgdemo().built()) << dbgdemo().output().toStdString();
    IdeSession ide;
    ASSERT_TRUE(ide.open(dbgdemo().solution()));
    ASSERT_TRUE(ide.connect()) << ide.lastBoxes.join(u'\n').toStdString();
    KestrumWindow &window = ide.window();
    ProjectSystem *projects = ide.window().msp430ProjectSystem();
    const QString before = QDir::currentPath();
    QTemporaryDir runDirectory;
    projects->setPropertyValue(window.activeProjectElement(),
                               projects->findPropertyClass(QStringLiteral("debug_working_directory")),
                               QStringLiteral("Debug"), runDirectory.path());
    for (const char *key : {"Environment/Clear Debug Terminal On Run", "Debugging/Show Transcript On Load",
                            "Debugging/Hide Transcript On Successful Load"})
        ide.settings().findSetting(QLatin1String(key))->setValue(QStringLiteral("Yes"));
    window.debugTerminal()->writeText(QStringLiteral("left from the last run\n"));
    auto *output = dynamic_cast<QWidget *>(outputPagesOf(&window));
    ASSERT_NE(output, nullptr);
    // The transcript comes up for the download, and goes once the program is started.
    bool shownWhileLoading = false;
    QObject::connect(window.targetLog()->listView()->model(), &QAbstractItemModel::rowsInserted,
                     [&] { shownWhileLoading = shownWhileLoading || output->isVisible(); });

    const QStringList boxes = ide.dismissingBoxes([&] { window.debugStartActiveClicked(); });
    ASSERT_TRUE(boxes.isEmpty()) << boxes.join(u'\n').toStdString();
    ASSERT_TRUE(IdeSession::waitFor([&] { return window.ideState() == KestWindow::Stopped; }, 30000));
    EXPECT_EQ(QFileInfo(QDir::currentPath()).canonicalFilePath(), QFileInfo(runDirectory.path()).canonicalFilePath());
    EXPECT_TRUE(shownWhileLoading);
    EXPECT_FALSE(output->isVisible());
    EXPECT_EQ(terminalText(*window.debugTerminal()), QString()) << "cleared at the start";
    // With the processor check on, a project that names no processor starts without asking.
    EXPECT_TRUE(window.checkTargetProcessor(window.activeProjectElement(), QStringLiteral("Debug")));
    window.debugStopClicked();
    QDir::setCurrent(before);
}

TEST(IdeSession, AttachingTakesTheProgramAsItRunsWithoutResetOrDownload)
{
    ASSERT_TRUE(dbgdemo().built()) << dbgdemo().output().toStdString();
    IdeSession ide;
    ASSERT_TRUE(ide.open(dbgdemo().solution()));
    ASSERT_TRUE(ide.connect()) << ide.lastBoxes.join(u'\n').toStdString();
    KestrumWindow &window = ide.window();
    ide.dismissingBoxes([&] { window.debugStartActiveClicked(); });
    ASSERT_TRUE(IdeSession::waitFor([&] { return window.ideState() == KestWindow::Stopped; }, 30000));
    TargetInterface *simulator = window.connectedTarget();
    const uint64_t ranBefore = simulator->cycleCount();
    window.debugStopClicked();
    ASSERT_EQ(window.ideState(), KestWindow::Idle);
    const int downloads = window.targetLog()->treeText().count(QStringLiteral("Downloading "));
    ASSERT_GT(downloads, 0) << window.targetLog()->treeText().toStdString();

    // Mode 0: attach.
    const QStringList boxes = ide.dismissingBoxes(
        [&] { window.startDebugging(window.activeProjectElement(), QStringLiteral("Debug"), 0); });
    ASSERT_TRUE(boxes.isEmpty()) << boxes.join(u'\n').toStdString();
    EXPECT_EQ(window.ideState(), KestWindow::Running);
    EXPECT_TRUE(window.isPolling());
    EXPECT_EQ(window.targetLog()->treeText().count(QStringLiteral("Downloading ")), downloads)
        << "nothing downloaded";
    IdeSession::waitFor([] { return false; }, 200);
    window.debugBreak();
    ASSERT_TRUE(IdeSession::waitFor([&] { return window.ideState() == KestWindow::Stopped; }, 30000));
    EXPECT_GE(simulator->cycleCount(), ranBefore) << "no reset: the count went on";
    EXPECT_NE(functionAtPC(window), QString()) << "the program's symbols are loaded";
    window.debugStopClicked();

    // The status bar's target label brings the Targets window forward on a double click.
    auto *field = window.findChild<TextIconLabel *>(QStringLiteral("TargetField"));
    ASSERT_NE(field, nullptr);
    window.hideWindow(ide.targetWindow());
    QTest::mouseDClick(field, Qt::LeftButton);
    EXPECT_TRUE(ide.targetWindow()->isVisible());
}

namespace {

// The debug demo twice in one solution: DbgDemo debugs the program it depends on as well, and
// depends on a library too, which has nothing to run.
class TwoProgramBuild {
public:
    TwoProgramBuild()
    {
        const QString source = QStringLiteral(TARVEX_SOURCE_DIR "/testing/fixtures/dbgdemo");
        for (const char *name : {"main.c", "memory.xml", "vectors.s"})
            QFile::copy(source + u'/' + QLatin1String(name), m_dir.filePath(QLatin1String(name)));
        QFile library(m_dir.filePath(QStringLiteral("lib.c")));
        if (library.open(QIODevice::WriteOnly))
            library.write("int twice(int x) { return 2 * x; }\n");
        library.close();
        const QString program = QStringLiteral(
            "      linker_memory_map_file=\"$(ProjectDir)/memory.xml\"\n"
            "      msp430_identify_string=\"MSP430F149\"\n");
        const QString files = QStringLiteral(
            "    <file file_name=\"$(KestDir)/lib/crt0.kxo\" />\n"
            "    <file file_name=\"vectors.s\" />\n"
            "    <file file_name=\"main.c\" />\n");
        QFile solution(this->solution());
        if (solution.open(QIODevice::WriteOnly))
            solution.write((QStringLiteral(
                                "<!DOCTYPE Kestrum_Project_File>\n"
                                "<solution Name=\"Pair\" target=\"9\" version=\"2\">\n"
                                "  <configuration Name=\"Common\" />\n"
                                "  <configuration Name=\"Debug\" build_debug_information=\"Yes\" />\n"
                                "  <project Name=\"DbgDemo\">\n"
                                "    <configuration Name=\"Common\" project_type=\"Executable\" "
                                "project_dependencies=\"Library;Second\" debug_dependent_projects=\"Yes\"\n")
                            + program + QStringLiteral("    />\n") + files
                            + QStringLiteral(
                                "  </project>\n"
                                "  <project Name=\"Library\">\n"
                                "    <configuration Name=\"Common\" project_type=\"Library\" "
                                "build_output_directory=\"library\" build_intermediate_directory=\"library\" />\n"
                                "    <file file_name=\"lib.c\" />\n"
                                "  </project>\n"
                                "  <project Name=\"Second\">\n"
                                "    <configuration Name=\"Common\" project_type=\"Executable\" "
                                "build_output_directory=\"second\" build_intermediate_directory=\"second\"\n")
                            + program + QStringLiteral("    />\n") + files
                            + QStringLiteral("  </project>\n</solution>\n"))
                               .toUtf8());
        solution.close();
        QProcess projmake;
        projmake.setWorkingDirectory(m_dir.path());
        projmake.start(QStringLiteral(TARVEX_ROOT_DIR "/bin/projmake"),
                       {QStringLiteral("-config"), QStringLiteral("Debug"), QStringLiteral("-kestdir"),
                        QStringLiteral(TARVEX_ROOT_DIR), QStringLiteral("-rootuserdir"),
                        m_dir.filePath(QStringLiteral("projmake-home")), QStringLiteral("pair.kxp")});
        m_built = projmake.waitForFinished(300000) && projmake.exitStatus() == QProcess::NormalExit
            && projmake.exitCode() == 0;
        m_output = QString::fromLocal8Bit(projmake.readAllStandardOutput() + projmake.readAllStandardError());
    }
    bool built() const { return m_built; }
    QString output() const { return m_output; }
    QString solution() const { return m_dir.filePath(QStringLiteral("pair.kxp")); }

private:
    QTemporaryDir m_dir;
    bool m_built = false;
    QString m_output;
};

} // namespace

// An entry symbol the program lacks: the start goes on from the reset vector, and the user is
// told why it did not start where the project says.
TEST(IdeSession, AnEntrySymbolTheProgramLacksIsReportedAndTheProgramStartsAtReset)
{
    ASSERT_TRUE(dbgdemo().built()) << dbgdemo().output().toStdString();
    IdeSession ide;
    ASSERT_TRUE(ide.open(dbgdemo().solution()));
    KestrumWindow &window = ide.window();
    ASSERT_TRUE(ide.connect()) << ide.lastBoxes.join(u'\n').toStdString();
    projectSystem()->storePropertyValue(window.activeProjectElement(), QStringLiteral("debug_entry_point_symbol"),
                                        QStringLiteral("Common"), QStringLiteral("no_such_entry"));
    const QStringList boxes = ide.dismissingBoxes([&] {
        window.debugStartActiveClicked();
        IdeSession::waitFor([&] { return window.ideState() == KestWindow::Stopped; }, 30000);
    });
    EXPECT_EQ(window.ideState(), KestWindow::Stopped) << window.targetLog()->treeText().toStdString();
    ASSERT_EQ(boxes.size(), 1) << boxes.join(u'\n').toStdString();
    EXPECT_TRUE(boxes.first().contains(QStringLiteral("entry point symbol no_such_entry not found")))
        << boxes.first().toStdString();
    window.debugStopClicked();
}

TEST(IdeSession, DependentProgramsAreDebuggedTooAndTheSelectorSwitchesBetweenThem)
{
    ideSessionApplication();
    TwoProgramBuild pair;
    ASSERT_TRUE(pair.built()) << pair.output().toStdString();
    IdeSession ide;
    ASSERT_TRUE(ide.open(pair.solution()));
    KestrumWindow &window = ide.window();
    ASSERT_EQ(window.activeProjectElement()->displayName(), QStringLiteral("DbgDemo"));
    ASSERT_TRUE(ide.connect()) << ide.lastBoxes.join(u'\n').toStdString();
    // Each session reads its own project: the dependent program alone names its entry symbol
    // (the run-time start-up's own, so both start as before).
    ProjectElement *second = projectSystem()->findProject(projectSystem()->root(), QStringLiteral("Second"));
    ASSERT_TRUE(second);
    projectSystem()->storePropertyValue(second, QStringLiteral("debug_entry_point_symbol"), QStringLiteral("Common"),
                                        QStringLiteral("start"));

    const QStringList boxes = ide.dismissingBoxes([&] { window.debugStartActiveClicked(); });
    ASSERT_TRUE(boxes.isEmpty()) << boxes.join(u'\n').toStdString();
    ASSERT_TRUE(IdeSession::waitFor([&] { return window.ideState() == KestWindow::Stopped; }, 30000))
        << window.targetLog()->treeText().toStdString();
    EXPECT_NE(window.currentStartAddress(), QStringLiteral("start"));
    // The active project first, then the program it depends on; the library has none.
    ASSERT_EQ(window.switchProjectAction()->count(), 2);
    EXPECT_EQ(window.switchProjectAction()->master()->itemText(0), QStringLiteral("DbgDemo"));
    EXPECT_EQ(window.switchProjectAction()->master()->itemText(1), QStringLiteral("Second"));
    EXPECT_EQ(window.switchProjectAction()->currentItem(), 0);
    for (KestComboBox *box : window.switchProjectAction()->combos())
        if (box != window.switchProjectAction()->master())
            EXPECT_FALSE(box->isHidden()) << "two programs: the selector shows";
    emit window.switchProjectMenu()->aboutToShow();
    const QList<QAction *> items = window.switchProjectMenu()->actions();
    ASSERT_EQ(items.size(), 2);
    EXPECT_TRUE(items[0]->isChecked());
    EXPECT_FALSE(items[1]->isChecked());

    SymbolicDebuggerInterface *first = window.currentDebugger();
    items[1]->trigger();
    EXPECT_NE(window.currentDebugger(), first);
    EXPECT_EQ(window.currentStartAddress(), QStringLiteral("start"));
    EXPECT_EQ(window.switchProjectAction()->currentItem(), 1);
    IdeSession::waitFor([&] { return window.ideState() == KestWindow::Stopped; }, 30000);
    window.switchProjectSelected(0);
    EXPECT_EQ(window.currentDebugger(), first);
    window.debugStopClicked();
}

namespace {

// A probe on another chip than the project names.
class OtherChipTarget : public FakeTarget {
public:
    using FakeTarget::FakeTarget;
    bool isProcessorCompatible(const QString &processor) override
    {
        asked << processor;
        return false;
    }
    QStringList asked;
};

} // namespace

TEST(IdeSession, AProcessorTheTargetDoesNotMatchIsRunOnlyWhenTheUserSaysSo)
{
    ASSERT_TRUE(dbgdemo().built()) << dbgdemo().output().toStdString();
    IdeSession ide;
    ASSERT_TRUE(ide.open(dbgdemo().solution()));
    KestrumWindow &window = ide.window();
    ProjectElement *project = window.activeProjectElement();
    ProjectSystem *projects = ide.window().msp430ProjectSystem();
    // The project's processor is its "Target" group's choice.
    QTemporaryDir groups;
    QFile file(groups.filePath(QStringLiteral("groups.xml")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<propertyGroups>\n  <group name=\"Target\" default=\"MSP430F149\">\n"
               "    <groupEntry name=\"MSP430F149\"/><groupEntry name=\"MSP430F5529\"/>\n  </group>\n"
               "</propertyGroups>\n");
    file.close();
    projects->setPropertyValue(project, projects->findPropertyClass(QStringLiteral("property_groups_file_path")),
                               QStringLiteral("Common"), file.fileName());

    OtherChipTarget probe(nullptr, QStringLiteral("Bench Probe"));
    window.connectTargetInterface(&probe, false, project, QStringLiteral("Debug"));
    ASSERT_EQ(window.connectedTarget(), &probe);
    probe.setDeviceType(QStringLiteral("MSP430F5529"));
    bool goOn = true;
    QStringList boxes = ide.dismissingBoxes([&] { goOn = window.checkTargetProcessor(project, QStringLiteral("Debug")); });
    EXPECT_FALSE(goOn) << "closing the box is No";
    EXPECT_EQ(probe.asked, QStringList{QStringLiteral("MSP430F149")});
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].contains(QStringLiteral("Target processor mismatch"))) << boxes[0].toStdString();
    EXPECT_TRUE(boxes[0].contains(QStringLiteral("defined in the project (MSP430F149)"))) << boxes[0].toStdString();
    EXPECT_TRUE(boxes[0].contains(QStringLiteral("attached to the target interface (MSP430F5529)")))
        << boxes[0].toStdString();

    // With the check off nothing is asked.
    ide.settings().processorCheck()->setValue(QStringLiteral("No"));
    boxes = ide.dismissingBoxes([&] { goOn = window.checkTargetProcessor(project, QStringLiteral("Debug")); });
    EXPECT_TRUE(goOn);
    EXPECT_TRUE(boxes.isEmpty());
    window.connectTargetInterface(nullptr, false);
}

namespace {

// A program that prints its arguments, with "Command Arguments" of its own, built by projmake.
class ArgumentsBuild {
public:
    ArgumentsBuild()
    {
        const QString source = QStringLiteral(TARVEX_SOURCE_DIR "/testing/fixtures/dbgdemo");
        for (const char *name : {"memory.xml", "vectors.s"})
            QFile::copy(source + u'/' + QLatin1String(name), m_dir.filePath(QLatin1String(name)));
        write(QStringLiteral("main.c"),
              "int printf(const char *format, ...);\n"
              "int main(int argc, char **argv)\n{\n    int i;\n"
              "    for (i = 0; i < argc; ++i)\n        printf(\"[%s]\", argv[i]);\n"
              "    printf(\"\\n\");\n    return argc;\n}\n");
        write(QStringLiteral("args.kxp"),
              "<!DOCTYPE Kestrum_Project_File>\n"
              "<solution Name=\"Args\" target=\"9\" version=\"2\">\n"
              "  <configuration Name=\"Common\" />\n"
              "  <configuration Name=\"Debug\" build_debug_information=\"Yes\" />\n"
              "  <project Name=\"Args\">\n"
              "    <configuration Name=\"Common\" project_type=\"Executable\"\n"
              "      linker_memory_map_file=\"$(ProjectDir)/memory.xml\" msp430_identify_string=\"MSP430F149\"\n"
              "      debug_command_arguments=\"alpha  beta $(ProjectName)\" />\n"
              "    <file file_name=\"$(KestDir)/lib/crt0.kxo\" />\n"
              "    <file file_name=\"vectors.s\" />\n"
              "    <file file_name=\"main.c\" />\n"
              "  </project>\n</solution>\n");
        QProcess projmake;
        projmake.setWorkingDirectory(m_dir.path());
        projmake.start(QStringLiteral(TARVEX_ROOT_DIR "/bin/projmake"),
                       {QStringLiteral("-config"), QStringLiteral("Debug"), QStringLiteral("-kestdir"),
                        QStringLiteral(TARVEX_ROOT_DIR), QStringLiteral("-rootuserdir"),
                        m_dir.filePath(QStringLiteral("projmake-home")), QStringLiteral("args.kxp")});
        m_built = projmake.waitForFinished(300000) && projmake.exitStatus() == QProcess::NormalExit
            && projmake.exitCode() == 0;
        m_output = QString::fromLocal8Bit(projmake.readAllStandardOutput() + projmake.readAllStandardError());
    }
    bool built() const { return m_built; }
    QString output() const { return m_output; }
    QString solution() const { return m_dir.filePath(QStringLiteral("args.kxp")); }

private:
    void write(const QString &name, const char *text)
    {
        QFile file(m_dir.filePath(name));
        if (file.open(QIODevice::WriteOnly))
            file.write(text);
    }
    QTemporaryDir m_dir;
    bool m_built = false;
    QString m_output;
};

} // namespace

TEST(IdeSession, TheProgramGetsTheProjectsCommandArgumentsSplitAtSpaces)
{
    ideSessionApplication();
    ArgumentsBuild args;
    ASSERT_TRUE(args.built()) << args.output().toStdString();
    IdeSession ide;
    ASSERT_TRUE(ide.open(args.solution()));
    ASSERT_TRUE(ide.connect()) << ide.lastBoxes.join(u'\n').toStdString();
    KestrumWindow &window = ide.window();
    const QStringList boxes = ide.dismissingBoxes([&] { window.debugStartActiveClicked(); });
    ASSERT_TRUE(boxes.isEmpty()) << boxes.join(u'\n').toStdString();
    ASSERT_TRUE(IdeSession::waitFor([&] { return window.ideState() == KestWindow::Stopped; }, 30000));
    window.debugController().continueRun();
    ASSERT_TRUE(IdeSession::waitFor([&] { return window.programHasExited(); }, 30000))
        << terminalText(*window.debugTerminal()).toStdString();
    // Expanded, split at spaces, empty pieces dropped.
    EXPECT_EQ(terminalText(*window.debugTerminal()), QStringLiteral("[alpha][beta][Args]\n"));
    EXPECT_EQ(window.programExitStatus(), 3);
    window.debugStopClicked();
}

namespace {

// The session file beside the shared demo goes when the test ends: later tests of the program
// open the same solution and expect no target remembered.
struct SessionFileRemover {
    QString path;
    ~SessionFileRemover()
    {
        if (!path.isEmpty())
            QFile::remove(path);
    }
};

QDomElement sessionChild(const QString &file, const QString &tag)
{
    QDomDocument document;
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly) || !document.setContent(&in))
        return QDomElement();
    return document.documentElement().firstChildElement(tag);
}

bool commandEnabled(const char *name)
{
    KestAction *command = GUIBuilder::findCommand(QLatin1String(name));
    return command && command->isEnabled();
}

} // namespace

TEST(SessionFile, TheTargetConnectedLastComesBackWithTheSolutionAndTheTerminalKeepsItsInput)
{
    ASSERT_TRUE(dbgdemo().built()) << dbgdemo().output().toStdString();
    SessionFileRemover remover;
    {
        IdeSession ide;
        ASSERT_TRUE(ide.open(dbgdemo().solution()));
        remover.path = ide.window().sessionController().sessionFilePath();
        ASSERT_FALSE(remover.path.isEmpty());
        ASSERT_TRUE(ide.connect()) << ide.lastBoxes.join(u'\n').toStdString();
        KestrumWindow &window = ide.window();
        ide.dismissingBoxes([&] { window.debugStartActiveClicked(); });
        ASSERT_TRUE(IdeSession::waitFor([&] { return window.ideState() == KestWindow::Stopped; }, 30000));
        // Typed ahead, not read by the program yet.
        QTest::keyClicks(window.debugTerminal(), QStringLiteral("ab"));
        const unsigned capabilities = window.connectedTarget()->capabilities();

        // Closing asks to end the session first; declining keeps the solution, the session
        // and the connection.
        QStringList boxes = ide.dismissingBoxes([&] { window.sessionController().closeSolution(); });
        EXPECT_EQ(boxes, QStringList{QStringLiteral("Stop debugging?|This operation needs to stop the debugger.  Stop "
                                                    "the debugger?")});
        EXPECT_NE(window.activeProjectElement(), nullptr);
        EXPECT_EQ(window.ideState(), KestWindow::Stopped);
        ASSERT_NE(window.connectedTarget(), nullptr);
        window.debugStopClicked();

        // Closing lets the target go and writes the session file.
        boxes = ide.dismissingBoxes([&] { window.sessionController().closeSolution(); });
        ASSERT_TRUE(boxes.isEmpty()) << boxes.join(u'\n').toStdString();
        EXPECT_EQ(window.activeProjectElement(), nullptr);
        EXPECT_EQ(window.connectedTarget(), nullptr);
        EXPECT_EQ(targetFieldText(window), QStringLiteral(" Disconnected (MSP430 Core Simulator)"));
        const QDomElement main = sessionChild(remover.path, QStringLiteral("MSP430KestrumWindow"));
        ASSERT_FALSE(main.isNull());
        EXPECT_EQ(main.attribute(QStringLiteral("autoConnectTarget")), QStringLiteral("MSP430 Core Simulator"));
        EXPECT_EQ(main.attribute(QStringLiteral("autoConnectCapabilities")), QString::number(capabilities));
        // What a step file reads of a run is not session state.
        for (const char *name : {"debugState", "stopLocation", "exitStatus", "perspective"})
            EXPECT_FALSE(main.hasAttribute(QLatin1String(name))) << name;
        // The terminal keeps nothing in the session file; what was typed stays until it is read.
        EXPECT_TRUE(sessionChild(remover.path, QStringLiteral("DebugTerminalWindow")).isNull());
        EXPECT_EQ(window.debugTerminal()->pendingInput(), QStringList{QStringLiteral("ab")});

        // Reopened in the same window: the session's target is the one to connect.
        ASSERT_TRUE(ide.open(dbgdemo().solution()));
        EXPECT_EQ(window.autoConnectTarget(), QStringLiteral("MSP430 Core Simulator"));
        EXPECT_EQ(targetFieldText(window), QStringLiteral(" Disconnected (MSP430 Core Simulator)"));
        EXPECT_EQ(window.debugTerminal()->pendingInput(), QStringList{QStringLiteral("ab")});
    }

    // A new IDE opening the solution: nothing connected, but the commands are enabled for the
    // remembered target's capabilities, and a start connects it.
    IdeSession ide;
    KestrumWindow &window = ide.window();
    EXPECT_EQ(targetFieldText(window), QString());
    ASSERT_TRUE(ide.open(dbgdemo().solution()));
    EXPECT_EQ(window.autoConnectTarget(), QStringLiteral("MSP430 Core Simulator"));
    EXPECT_EQ(window.autoConnectCapabilities(), 0x2BFu);
    EXPECT_EQ(targetFieldText(window), QStringLiteral(" Disconnected (MSP430 Core Simulator)"));
    window.refreshState();
    EXPECT_EQ(window.connectedTarget(), nullptr);
    EXPECT_TRUE(commandEnabled("Debug.StartActive"));
    EXPECT_TRUE(commandEnabled("DebugVerifyActive")) << "bit 3 without bit 17";
    EXPECT_FALSE(commandEnabled("DebugAttachActive")) << "the simulator has no bit 10";
    EXPECT_FALSE(commandEnabled("DebugLocateMemory")) << "memory needs a connected target";
    const QStringList boxes = ide.dismissingBoxes([&] { window.debugStartActiveClicked(); });
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'\n').toStdString();
    ASSERT_NE(window.connectedTarget(), nullptr);
    EXPECT_EQ(window.connectedTarget()->name(), QStringLiteral("MSP430 Core Simulator"));
    ASSERT_TRUE(IdeSession::waitFor([&] { return window.ideState() == KestWindow::Stopped; }, 30000));
    EXPECT_EQ(functionAtPC(window), QStringLiteral("_main"));
    window.debugStopClicked();
}

TEST(IdeSession, TheCapabilityQueriesAnswerFromTheTargetAndWithoutOneFromTheTargetConnectedLastOrTheSimulator)
{
    ASSERT_TRUE(dbgdemo().built()) << dbgdemo().output().toStdString();
    IdeSession ide;
    ASSERT_TRUE(ide.open(dbgdemo().solution()));
    KestrumWindow &window = ide.window();
    const auto answers = [&window] {
        QString bits;
        for (int query = 1; query <= 10; ++query)
            bits += window.debugCapability(query) ? u'1' : u'0';
        return bits;
    };
    // Nothing remembered: the answers of the simulator a start would connect (it runs a program
    // under the debugger, so query 5 answers yes without the run bit).
    EXPECT_EQ(answers(), QStringLiteral("0110110011"));

    const struct {
        unsigned capabilities;
        const char *connected;    // queries 1 to 10 while connected
        const char *disconnected; // the same once it is let go
    } cases[] = {
        // The JTAG targets' bits: all but verification (bit 17 is clear, bit 3 set).
        {0x80d7f, "1111111111", "0111110011"},
        // The simulator's: no attach (bit 10) and no run (bit 6), but it debugs (bit 5), so a
        // program runs under the debugger.
        {0x2bf, "1110111111", "0110110011"},
        // Verification is off with bit 17; without bits 0 and 1 no memory access.
        {0x2002c, "1110110001", "0110110001"},
        // Neither run nor debug: nothing runs.
        {0x0f, "1100011011", "0100010011"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.capabilities);
        FakeTarget probe(nullptr, QStringLiteral("Bench Probe"), c.capabilities);
        window.connectTargetInterface(&probe, false);
        ASSERT_EQ(window.connectedTarget(), &probe);
        EXPECT_EQ(answers(), QLatin1String(c.connected));
        window.connectTargetInterface(nullptr, false);
        EXPECT_EQ(window.autoConnectCapabilities(), c.capabilities);
        EXPECT_EQ(answers(), QLatin1String(c.disconnected));
    }
}

namespace {

// The line (from 1) the source editor of the file marks as the execution line; 0 when none.
int sourceMark(KestrumWindow &window, const QString &path)
{
    auto *editor = dynamic_cast<CodeEdit *>(window.editorController().findOpenEditor(FilePath(path)));
    return editor ? editor->markedLine() + 1 : 0;
}

// The engine's source line of the innermost frame (a return address lies inside its line).
int engineLine(KestrumWindow &window)
{
    SymbolicDebuggerInterface *debugger = window.currentDebugger();
    if (!debugger || debugger->frameCount() == 0)
        return -1;
    QString program;
    FilePath file;
    QString function;
    int line = 0;
    unsigned address = 0;
    unsigned stack = 0;
    if (!debugger->frameSourceLocation(debugger->frame(0), program, file, function, line, address, stack))
        return -1;
    return line;
}

} // namespace

TEST(IdeSession, TheWindowsFollowEachStopAsTheEngineReportsIt)
{
    ASSERT_TRUE(dbgdemo().built()) << dbgdemo().output().toStdString();
    IdeSession ide;
    ASSERT_TRUE(ide.open(dbgdemo().solution()));
    ASSERT_TRUE(ide.connect()) << ide.lastBoxes.join(u'\n').toStdString();
    KestrumWindow &window = ide.window();
    const QString mainFile = QFileInfo(dbgdemo().solution()).absolutePath() + QStringLiteral("/main.c");
    auto *disassembly = window.findChild<DisassemblyWindow *>();
    ASSERT_NE(disassembly, nullptr);
    auto *calls = window.findChild<CallsWindow *>();
    ASSERT_NE(calls, nullptr);
    auto *breakpoints = window.findChild<BreakpointWindow *>(QStringLiteral("$ide_breakpoint_window"));
    ASSERT_NE(breakpoints, nullptr);
    const auto stopped = [&] { return IdeSession::waitFor([&] { return window.ideState() == KestWindow::Stopped; }, 30000); };
    // At every stop: the disassembly window marks the engine's PC, the source editor the line
    // the engine's line map gives for it.
    const auto marksFollow = [&](const char *where) {
        SCOPED_TRACE(where);
        const unsigned pc = window.connectedTarget()->registerInterface()->pc();
        DisassemblyCodeEdit *editor = disassembly->disassemblyEditor();
        EXPECT_TRUE(editor->showsProgramCounter());
        EXPECT_EQ(editor->programCounter(), pc);
        EXPECT_EQ(unsigned(editor->lineAddressOf(editor->markedLine())), pc) << "marked line " << editor->markedLine();
        EXPECT_EQ(sourceMark(window, mainFile), engineLine(window));
    };

    const QStringList boxes = ide.dismissingBoxes([&] { window.debugStartActiveClicked(); });
    ASSERT_TRUE(boxes.isEmpty()) << boxes.join(u'\n').toStdString();
    ASSERT_TRUE(stopped());
    window.showWindow(disassembly);
    window.showWindow(calls);
    ASSERT_EQ(functionAtPC(window), QStringLiteral("_main"));
    marksFollow("at main");
    uint32_t cycles = window.cycleCount();

    // A row of the breakpoint window on leaf's first line stops the program there: the row is
    // set (state 2) and drawn bold as the one hit.
    const int line = markedLine("leaf: first line");
    breakpoints->setBreakpointState(FilePath(mainFile), line, BreakpointEnabled);
    window.debugController().continueRun();
    ASSERT_TRUE(stopped());
    EXPECT_EQ(window.stopLocation(), QStringLiteral("_leaf main.c:%1").arg(line));
    BreakpointListItem *row = breakpoints->findBreakpoint(FilePath(mainFile), line);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->state, int(BreakpointEnabled));
    EXPECT_TRUE(row->isBold());
    marksFollow("at the breakpoint in leaf");
    EXPECT_GT(window.cycleCount(), cycles);
    cycles = window.cycleCount();
    // The toolbar's frame box shows the frame as the call stack does: leaf's own parameters.
    calls->refresh();
    ASSERT_NE(calls->itemOfFrame(0), nullptr);
    KestComboAction *frames = window.furniture().callFrameAction;
    const QString shownFrame = frames->master()->itemText(frames->currentItem());
    EXPECT_EQ(shownFrame, calls->itemOfFrame(0)->text(0));
    EXPECT_TRUE(shownFrame.startsWith(QLatin1String("_leaf(a="))) << shownFrame.toStdString();
    EXPECT_FALSE(shownFrame.contains(QLatin1String("start="))) << shownFrame.toStdString();

    window.debugController().stepOver();
    ASSERT_TRUE(stopped());
    EXPECT_EQ(window.stopLocation(), QStringLiteral("_leaf main.c:%1").arg(line + 1));
    EXPECT_FALSE(breakpoints->findBreakpoint(FilePath(mainFile), line)->isBold()) << "not the stop any more";
    marksFollow("after step over");
    window.debugController().stepOut();
    ASSERT_TRUE(stopped());
    EXPECT_EQ(functionAtPC(window), QStringLiteral("_middle"));
    marksFollow("after step out");
    window.debugController().stepInto();
    ASSERT_TRUE(stopped());
    marksFollow("after step into");
    EXPECT_GT(window.cycleCount(), cycles);

    // Restart runs to main again; without the row the program reads the typed line and ends.
    window.debugRestartClicked();
    ASSERT_TRUE(stopped());
    EXPECT_EQ(functionAtPC(window), QStringLiteral("_main"));
    marksFollow("at main after the restart");
    breakpoints->setBreakpointState(FilePath(mainFile), line, BreakpointDeleted);
    QTest::keyClicks(window.debugTerminal(), QStringLiteral("x"));
    QTest::keyClick(window.debugTerminal(), Qt::Key_Return);
    window.debugController().continueRun();
    ASSERT_TRUE(IdeSession::waitFor([&] { return window.programHasExited(); }, 30000));
    EXPECT_EQ(window.programExitStatus(), 27);
    EXPECT_TRUE(terminalText(*window.debugTerminal()).contains(QLatin1String("read x"))) << terminalText(*window.debugTerminal()).toStdString();
    window.debugStopClicked();
    EXPECT_EQ(window.ideState(), KestWindow::Idle);
    EXPECT_EQ(window.currentPerspective(), QStringLiteral("Standard"));
    EXPECT_FALSE(disassembly->disassemblyEditor()->showsProgramCounter()) << "the session's mark goes with it";
}

TEST(IdeSession, AReconnectOrAnotherConfigurationWhileDebuggingAsksBeforeTheSessionEnds)
{
    ASSERT_TRUE(dbgdemo().built()) << dbgdemo().output().toStdString();
    IdeSession ide;
    ASSERT_TRUE(ide.open(dbgdemo().solution()));
    ASSERT_TRUE(ide.connect()) << ide.lastBoxes.join(u'\n').toStdString();
    KestrumWindow &window = ide.window();
    ide.dismissingBoxes([&] { window.debugStartActiveClicked(); });
    ASSERT_TRUE(IdeSession::waitFor([&] { return window.ideState() == KestWindow::Stopped; }, 30000));
    TargetInterface *simulator = window.connectedTarget();
    SymbolicDebuggerInterface *debugger = window.currentDebugger();
    const QStringList asked{QStringLiteral("Stop debugging?|This operation needs to stop the debugger.  Stop the debugger?")};

    // Declined (the box closed): everything stays as it was.
    QStringList boxes = ide.dismissingBoxes(
        [&] { ide.targetWindow()->action(QStringLiteral("TargetReconnectConnected"))->trigger(); });
    EXPECT_EQ(boxes, asked);
    boxes = ide.dismissingBoxes([&] { window.buildConfigurationChanged(window.activeProjectElement(), QStringLiteral("Release")); });
    EXPECT_EQ(boxes, asked);
    EXPECT_EQ(window.connectedTarget(), simulator);
    EXPECT_TRUE(simulator->isConnected());
    EXPECT_EQ(window.currentDebugger(), debugger);
    EXPECT_EQ(window.ideState(), KestWindow::Stopped);

    // Without the confirmation the session ends and the configuration change lets the target go.
    ide.settings().findSetting(QStringLiteral("Environment/Build/Confirm Debugger Stop"))->setValue(QStringLiteral("No"));
    boxes = ide.dismissingBoxes([&] { window.buildConfigurationChanged(window.activeProjectElement(), QStringLiteral("Release")); });
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'\n').toStdString();
    EXPECT_EQ(window.ideState(), KestWindow::Idle);
    EXPECT_EQ(window.connectedTarget(), nullptr);
    EXPECT_FALSE(simulator->isConnected());
    EXPECT_EQ(targetFieldText(window), QStringLiteral(" Disconnected (MSP430 Core Simulator)"));
    // With nothing connected a configuration change does nothing.
    window.buildConfigurationChanged(window.activeProjectElement(), QStringLiteral("Debug"));
    EXPECT_EQ(targetFieldText(window), QStringLiteral(" Disconnected (MSP430 Core Simulator)"));
}

TEST(IdeSession, TheStartupAndInitialBreakpointsStopTheProgramAsTheProjectSays)
{
    ASSERT_TRUE(dbgdemo().built()) << dbgdemo().output().toStdString();
    IdeSession ide;
    ASSERT_TRUE(ide.open(dbgdemo().solution()));
    ASSERT_TRUE(ide.connect()) << ide.lastBoxes.join(u'\n').toStdString();
    KestrumWindow &window = ide.window();
    ProjectElement *project = window.activeProjectElement();
    auto *breakpoints = window.findChild<BreakpointWindow *>(QStringLiteral("$ide_breakpoint_window"));
    ASSERT_NE(breakpoints, nullptr);
    const FilePath mainFile(QFileInfo(dbgdemo().solution()).absolutePath() + QStringLiteral("/main.c"));
    const int leafLine = markedLine("leaf: first line");
    const auto set = [&](const char *key, const char *value) {
        projectSystem()->storePropertyValue(project, QLatin1String(key), QStringLiteral("Common"), QLatin1String(value));
    };

    const struct {
        const char *startup;
        const char *initial;
        const char *option;
        bool rowInLeaf;
        const char *stop; // the function of the first stop; empty: still running (in getchar)
        const char *box;
    } cases[] = {
        {"", "main", "Always", true, "_main", ""},
        {"", "main", "Only With No Breakpoints Set", false, "_main", ""},
        {"", "main", "Only With No Breakpoints Set", true, "_leaf", ""},
        {"", "main", "Never", true, "_leaf", ""},
        {"", "main", "Never", false, "", ""},
        // One breakpoint serves both: wanted as the initial one it stops the program; not
        // wanted, it is the startup-completion point alone and the program goes on.
        {"main", "main", "Always", true, "_main", ""},
        {"main", "main", "Only With No Breakpoints Set", true, "_leaf", ""},
        {"middle", "main", "Always", true, "_main", ""},
        {"", "no_such_function", "Always", true, "_leaf", "Failed to set initial breakpoint: "},
        {"no_such_function", "main", "Always", false, "_main", "Failed to set startup completion breakpoint: "},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.startup) + " / " + c.initial + " / " + c.option + (c.rowInLeaf ? " / row" : ""));
        set("debug_startup_completion_point", c.startup);
        set("debug_initial_breakpoint", c.initial);
        set("debug_initial_breakpoint_set_option", c.option);
        if (c.rowInLeaf)
            breakpoints->setBreakpointState(mainFile, leafLine, BreakpointEnabled);
        const QStringList boxes = ide.dismissingBoxes([&] { window.debugStartActiveClicked(); });
        if (*c.box) {
            ASSERT_EQ(boxes.size(), 1) << boxes.join(u'\n').toStdString();
            EXPECT_TRUE(boxes[0].contains(QLatin1String(c.box))) << boxes[0].toStdString();
        } else {
            EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'\n').toStdString();
        }
        if (*c.stop) {
            ASSERT_TRUE(IdeSession::waitFor([&] { return window.ideState() == KestWindow::Stopped; }, 30000));
            EXPECT_EQ(functionAtPC(window), QLatin1String(c.stop));
        } else {
            IdeSession::waitFor([] { return false; }, 1000);
            EXPECT_EQ(window.ideState(), KestWindow::Running) << window.stopLocation().toStdString();
        }
        window.debugStopClicked();
        ASSERT_EQ(window.ideState(), KestWindow::Idle);
        if (c.rowInLeaf)
            breakpoints->setBreakpointState(mainFile, leafLine, BreakpointDeleted);
    }
}

TEST(IdeSession, StopWithAutoDisconnectLetsTheTargetGoAndANamedTargetThatIsNotListedIsNamedInOneLine)
{
    ASSERT_TRUE(dbgdemo().built()) << dbgdemo().output().toStdString();
    IdeSession ide;
    ASSERT_TRUE(ide.open(dbgdemo().solution()));
    ASSERT_TRUE(ide.connect()) << ide.lastBoxes.join(u'\n').toStdString();
    KestrumWindow &window = ide.window();
    ide.settings().findSetting(QStringLiteral("Target/Auto Disconnect"))->setValue(QStringLiteral("Yes"));
    ide.dismissingBoxes([&] { window.debugStartActiveClicked(); });
    ASSERT_TRUE(IdeSession::waitFor([&] { return window.ideState() == KestWindow::Stopped; }, 30000));
    TargetInterface *simulator = window.connectedTarget();
    window.debugStopClicked();
    EXPECT_EQ(window.ideState(), KestWindow::Idle);
    EXPECT_EQ(window.connectedTarget(), nullptr);
    EXPECT_FALSE(simulator->isConnected());
    EXPECT_EQ(targetFieldText(window), QStringLiteral(" Disconnected (MSP430 Core Simulator)"));

    // A remembered target that the Targets window does not list: a start says so in one line
    // and does nothing more.
    window.setAutoConnectTarget(QStringLiteral("Probe Long Gone"));
    EXPECT_EQ(targetFieldText(window), QStringLiteral(" Disconnected (Probe Long Gone)"));
    const QStringList boxes = ide.dismissingBoxes([&] { window.debugStartActiveClicked(); });
    EXPECT_EQ(boxes.join(u'\n').count(QStringLiteral("The target \"Probe Long Gone\" is not in the Targets window")), 1)
        << boxes.join(u'\n').toStdString();
    EXPECT_EQ(window.connectedTarget(), nullptr);
    EXPECT_EQ(window.ideState(), KestWindow::Idle);
    EXPECT_EQ(window.currentPerspective(), QStringLiteral("Standard")) << "nothing started";
}

TEST(IdeSession, TheDebuggersHostAnswersComeFromTheProjectAndTheSettings)
{
    ASSERT_TRUE(dbgdemo().built()) << dbgdemo().output().toStdString();
    IdeSession ide;
    ASSERT_TRUE(ide.open(dbgdemo().solution()));
    ASSERT_TRUE(ide.connect()) << ide.lastBoxes.join(u'\n').toStdString();
    KestrumWindow &window = ide.window();
    ide.dismissingBoxes([&] { window.debugStartActiveClicked(); });
    ASSERT_TRUE(IdeSession::waitFor([&] { return window.ideState() == KestWindow::Stopped; }, 30000));
    SymbolicDebuggerInterface *debugger = window.currentDebugger();
    ASSERT_NE(debugger, nullptr);

    // The demo is built for the MSP430F149 ("msp430_identify_string").
    const struct {
        const char *attributes;
        bool applies;
    } cases[] = {
        {"", true},
        {R"( property="msp430_identify_string" value="MSP430F149")", true},
        {R"( property="msp430_identify_string" value="MSP430F5529,MSP430F149")", true},
        {R"( property="msp430_identify_string" value=",MSP430F149,")", true},
        {R"( property="msp430_identify_string" value="MSP430F5529")", false},
        {R"( property="msp430_identify_string" value="")", false},
        {R"( property="msp430_identify_string")", false},
        {R"( property="no_such_property" value="MSP430F149")", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.attributes);
        XMLDocument document;
        ASSERT_TRUE(document.parse((std::string("<Register name=\"R\"") + c.attributes + "/>").c_str()));
        EXPECT_EQ(debugger->elementApplies(document.rootElement()), c.applies);
    }

    EXPECT_EQ(debugger->maximumBacktraceCalls(), 100);
    ide.settings().findSetting(QStringLiteral("Environment/Debugger/Maximum Backtrace Calls"))->setValue(QStringLiteral("7"));
    EXPECT_EQ(debugger->maximumBacktraceCalls(), 7);
    EXPECT_FALSE(debugger->stepUsingHardwareStep());
    ide.settings().findSetting(QStringLiteral("Environment/Debugger/Step Using Hardware Step"))->setValue(QStringLiteral("Yes"));
    EXPECT_TRUE(debugger->stepUsingHardwareStep());
    window.debugStopClicked();
}

// A program whose source went elsewhere after it was built: the debugger finds the file named
// in its debug information along the session's search path, reads its lines from there, and
// asks the user ("Locate ...") only for a file no search finds.
TEST(IdeSession, AMovedSourceIsFoundAlongTheSearchPathAndAMissingOneIsAskedFor)
{
    DbgDemoBuild moved;
    ASSERT_TRUE(moved.built()) << moved.output().toStdString();
    IdeSession ide;
    ASSERT_TRUE(ide.open(moved.solution()));
    ASSERT_TRUE(ide.connect()) << ide.lastBoxes.join(u'\n').toStdString();
    KestrumWindow &window = ide.window();
    QStringList asked;
    QString chosen;
    window.debugController().openFileQuestion = [&](const QString &caption, const QString &, const QString &filter) {
        asked << caption + u'|' + filter;
        return chosen;
    };
    ide.dismissingBoxes([&] { window.debugStartActiveClicked(); });
    ASSERT_TRUE(IdeSession::waitFor([&] { return window.ideState() == KestWindow::Stopped; }, 30000));
    SymbolicDebuggerInterface *debugger = window.currentDebugger();
    ASSERT_NE(debugger, nullptr);
    QString program, function;
    FilePath recorded;
    int line = 0;
    unsigned address = 0, stack = 0;
    ASSERT_TRUE(debugger->frameSourceLocation(debugger->frame(0), program, recorded, function, line, address, stack));
    ASSERT_EQ(recorded.fileName(), QStringLiteral("main.c"));
    ASSERT_GT(line, 0);

    // The source goes to another folder, out of the solution's reach.
    const QString solutionDir = QFileInfo(moved.solution()).absolutePath();
    QTemporaryDir elsewhere;
    const QString movedMain = elsewhere.filePath(QStringLiteral("main.c"));
    ASSERT_TRUE(QFile::rename(solutionDir + QStringLiteral("/main.c"), movedMain));
    QFile movedFile(movedMain);
    ASSERT_TRUE(movedFile.open(QIODevice::ReadOnly | QIODevice::Text));
    const QString expectedLine = QString::fromUtf8(movedFile.readAll()).split(u'\n').value(line - 1);
    movedFile.close();
    ASSERT_FALSE(expectedLine.isEmpty());
    window.debugController().sourceSearch().setCache(FilePath(), {});

    window.setDebugSearchPath({elsewhere.path()});
    EXPECT_EQ(debugger->locateSourceFile(recorded).path(), movedMain);
    EXPECT_EQ(debugger->sourceLineText(recorded, line), expectedLine);
    EXPECT_TRUE(asked.isEmpty()) << asked.join(u'\n').toStdString();

    // A file no search finds is the user's to locate, once; the answer is remembered.
    const QString gone = QStringLiteral("/no/such/build/tree/uart.c");
    chosen = movedMain;
    EXPECT_EQ(debugger->locateSourceFile(FilePath(gone)).path(), movedMain);
    EXPECT_EQ(asked, QStringList{QStringLiteral("Locate ") + gone + QStringLiteral("|uart.c")});
    EXPECT_EQ(debugger->locateSourceFile(FilePath(gone)).path(), movedMain);
    EXPECT_EQ(asked.size(), 1);
    window.debugStopClicked();
    window.debugController().openFileQuestion = nullptr;
}

TEST(IdeSession, TheTargetsWindowShowsTheConnectedTargetsRowAsConnected)
{
    ASSERT_TRUE(dbgdemo().built()) << dbgdemo().output().toStdString();
    IdeSession ide;
    ASSERT_TRUE(ide.open(dbgdemo().solution()));
    TargetWindow *targets = ide.targetWindow();
    ide.window().showWindow(targets);
    targets->resize(400, 200);
    // The decoration of a connected row that is not selected is drawn in green after the name
    // (the targets' icons are green too: what counts is what the decoration adds).
    const auto greenPixels = [&] {
        targets->listView()->clearSelection();
        targets->listView()->setCurrentItem(nullptr);
        IdeSession::waitFor([] { return false; }, 100);
        const QImage shown = targets->listView()->viewport()->grab().toImage();
        int count = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x) {
                const QColor c = shown.pixelColor(x, y);
                if (c.green() > c.red() + 60 && c.green() > c.blue() + 60)
                    ++count;
            }
        return count;
    };
    const int icons = greenPixels();
    ASSERT_TRUE(ide.connect()) << ide.lastBoxes.join(u'\n').toStdString();
    auto *row = dynamic_cast<TargetInterfaceListViewItem *>(targets->listViewItemFor(ide.window().connectedTarget()));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->decorationText(), QStringLiteral("Connected"));
    EXPECT_GT(greenPixels(), icons + 20) << "\"Connected\" is drawn";
    targets->action(QStringLiteral("TargetDisconnectConnected"))->trigger();
    EXPECT_EQ(row->decorationText(), QString());
    EXPECT_EQ(greenPixels(), icons);
}

TEST(IdeSession, AProjectWithoutAnExecutableIsRefusedBeforeAnythingIsSaved)
{
    ideSessionApplication();
    QTemporaryDir dir;
    QFile source(dir.filePath(QStringLiteral("lib.c")));
    ASSERT_TRUE(source.open(QIODevice::WriteOnly));
    source.write("int twice(int x) { return 2 * x; }\n");
    source.close();
    QFile solution(dir.filePath(QStringLiteral("lib.kxp")));
    ASSERT_TRUE(solution.open(QIODevice::WriteOnly));
    solution.write("<!DOCTYPE Kestrum_Project_File>\n"
                   "<solution Name=\"Lib\" target=\"9\" version=\"2\">\n"
                   "  <configuration Name=\"Common\" />\n"
                   "  <configuration Name=\"Debug\" build_debug_information=\"Yes\" />\n"
                   "  <project Name=\"Library\">\n"
                   "    <configuration Name=\"Common\" project_type=\"Library\" msp430_identify_string=\"MSP430F149\" />\n"
                   "    <file file_name=\"lib.c\" />\n"
                   "  </project>\n</solution>\n");
    solution.close();
    IdeSession ide;
    ASSERT_TRUE(ide.open(solution.fileName()));
    ASSERT_TRUE(ide.connect()) << ide.lastBoxes.join(u'\n').toStdString();
    KestrumWindow &window = ide.window();
    Edit *editor = window.openFile(FilePath(source.fileName()), 0);
    ASSERT_NE(editor, nullptr);
    auto *code = dynamic_cast<CodeEdit *>(editor);
    ASSERT_NE(code, nullptr);
    code->setFocus();
    QTest::keyClicks(code, QStringLiteral("/* edited */"));
    ASSERT_TRUE(editor->isModified());

    for (int mode : {3, 7, 11}) {
        SCOPED_TRACE(mode);
        try {
            window.startDebugging(window.activeProjectElement(), QStringLiteral("Debug"), mode);
            ADD_FAILURE() << "started";
        } catch (const HException &error) {
            EXPECT_EQ(error.message(), "No executable to load");
        }
        EXPECT_TRUE(editor->isModified()) << "nothing saved";
        EXPECT_EQ(window.ideState(), KestWindow::Idle);
    }
    QFile unchanged(source.fileName());
    ASSERT_TRUE(unchanged.open(QIODevice::ReadOnly));
    EXPECT_EQ(unchanged.readAll(), QByteArray("int twice(int x) { return 2 * x; }\n"));
}

namespace {

// A copy of the shipped example in a directory of its own, sub-directories included.
QString copyExample(const QTemporaryDir &dir, const QString &example)
{
    const QString source = QStringLiteral(TARVEX_SOURCE_DIR "/examples/") + example;
    QDirIterator files(source, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString from = files.next();
        const QString to = dir.filePath(QDir(source).relativeFilePath(from));
        QDir().mkpath(QFileInfo(to).path());
        if (!QFile::copy(from, to))
            return QString();
    }
    return dir.path();
}

// Opens a fresh copy of the shipped example's solution (named after the example).
bool openFreshCopy(IdeSession &ide, const QTemporaryDir &dir, const char *example)
{
    return !copyExample(dir, QLatin1String(example)).isEmpty()
        && ide.open(dir.filePath(QLatin1String(example) + QStringLiteral(".kxp")));
}

} // namespace

// Every shipped example, as shipped and never built: Start Debugging alone (with "Build Before
// Debug" set) builds it, connects the simulator and stops where the program starts. Each has
// its reset vector at its start-up code, so no run begins in erased flash.
TEST(IdeSession, EveryShippedExampleStartsDebuggingOnAFreshCopy)
{
    ideSessionApplication();
    const struct {
        const char *example;
        const char *solution;
        const char *stopsIn;
        bool onItsFirstInstruction;
    } examples[] = {
        {"hello", "hello.kxp", "_main", false},
        {"helloc", "helloc.kxp", "_main", false},
        {"twofiles", "twofiles.kxp", "_main", false},
        // Two projects, the library first: the executable is the one that starts; assembly
        // without a main stops where its code starts, before its first instruction runs.
        {"blinklib", "blinklib.kxp", "start", true},
    };
    for (const auto &e : examples) {
        SCOPED_TRACE(e.example);
        QTemporaryDir dir;
        ASSERT_FALSE(copyExample(dir, QLatin1String(e.example)).isEmpty());
        IdeSession ide;
        ASSERT_TRUE(ide.open(dir.filePath(QLatin1String(e.solution))));
        KestrumWindow &window = ide.window();
        ASSERT_EQ(window.connectedTarget(), nullptr);
        ASSERT_TRUE(window.findChild<QAction *>(QStringLiteral("Debug.StartActive"))->isEnabled());
        // The simulator runs on this stack and pumps events: a start that never stops is
        // broken into from here, so that it fails the test rather than hanging it.
        bool brokenInto = false;
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [&] {
            if (TargetInterface *target = window.connectedTarget(); target && !target->isStopped()) {
                brokenInto = true;
                target->stop();
            }
        });
        guard.start(30000);
        const QStringList boxes = ide.dismissingBoxes([&] { window.debugStartActiveClicked(); });
        EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'\n').toStdString();
        ASSERT_TRUE(IdeSession::waitFor([&] { return window.ideState() == KestWindow::Stopped; }, 30000))
            << "state " << window.ideState() << "; target log: " << window.targetLog()->treeText().toStdString();
        guard.stop();
        EXPECT_FALSE(brokenInto) << "the start never stopped by itself";
        EXPECT_EQ(functionAtPC(window), QLatin1String(e.stopsIn));
        SymbolicDebuggerInterface *debugger = window.currentDebugger();
        ASSERT_NE(debugger, nullptr);
        const uint16_t reset = window.connectedTarget()->codeMemoryInterface()->peekUint16(0xFFFE);
        QString resetsTo;
        unsigned symbol = 0;
        debugger->codeSymbolAt(reset, resetsTo, symbol);
        EXPECT_EQ(resetsTo, QStringLiteral("start")) << "reset vector " << std::hex << reset;
        EXPECT_EQ(symbol, reset) << "the vector is the start-up code's first address";
        if (e.onItsFirstInstruction) {
            EXPECT_EQ(window.connectedTarget()->registerInterface()->pc(), reset);
            EXPECT_EQ(window.cycleCount(), 0u) << "nothing ran before the stop";
        }
        window.debugStopClicked();
        EXPECT_EQ(window.ideState(), KestWindow::Idle);
    }
}

// A solution of a library and the executable that uses it starts with the executable active,
// whichever the file lists first, and the debug commands follow the active project as the
// user switches it in the toolbar's box.
TEST(IdeSession, TheExecutableStartsActiveAndTheDebugCommandsFollowTheActiveProject)
{
    QTemporaryDir dir;
    IdeSession ide;
    ASSERT_TRUE(openFreshCopy(ide, dir, "blinklib"));
    KestrumWindow &window = ide.window();
    QFile file(dir.filePath(QStringLiteral("blinklib.kxp")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    ASSERT_LT(text.indexOf("Name=\"Delay\""), text.indexOf("Name=\"Blink\"")) << "the library comes first";
    EXPECT_EQ(window.activeProject(), QStringLiteral("Blink"));
    auto *start = window.findChild<QAction *>(QStringLiteral("Debug.StartActive"));
    ASSERT_TRUE(start);
    EXPECT_TRUE(start->isEnabled());
    for (const auto &[project, enabled] : {std::pair{"Delay", false}, std::pair{"Blink", true}}) {
        SCOPED_TRACE(project);
        window.setActiveProject(QLatin1String(project));
        EXPECT_EQ(window.activeProject(), QLatin1String(project));
        EXPECT_EQ(start->isEnabled(), enabled);
    }
}

// Build And Run on a fresh copy with nothing connected: it builds, connects the simulator and
// runs the program without stopping (not at main, not at a breakpoint of the user's), and the
// end is said as a debug session's is, the window back to idle.
TEST(IdeSession, BuildAndRunBuildsRunsToTheEndOnTheSimulatorAndSaysTheExitCode)
{
    QTemporaryDir dir;
    IdeSession ide;
    ASSERT_TRUE(openFreshCopy(ide, dir, "helloc"));
    KestrumWindow &window = ide.window();
    ASSERT_EQ(window.connectedTarget(), nullptr);
    const auto executable = [&] {
        return window.debugController().executablePath(window.activeProjectElement(), QStringLiteral("Debug")).path();
    };
    ASSERT_FALSE(QFileInfo::exists(executable())) << "never built";
    auto *breakpoints = window.findChild<BreakpointWindow *>(QStringLiteral("$ide_breakpoint_window"));
    ASSERT_NE(breakpoints, nullptr);
    breakpoints->setBreakpointState(FilePath(dir.filePath(QStringLiteral("main.c"))), 11, BreakpointEnabled);
    auto *run = window.findChild<QAction *>(QStringLiteral("BuildAndRun"));
    ASSERT_TRUE(run);
    ASSERT_TRUE(run->isEnabled());
    bool stopped = false;
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&] { stopped = stopped || window.ideState() == KestWindow::Stopped; });
    watcher.start(1);
    const QStringList boxes = ide.dismissingBoxes([&] { window.buildAndRun(); });
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'\n').toStdString();
    ASSERT_TRUE(IdeSession::waitFor([&] { return window.targetLog()->treeText().contains(QStringLiteral("Program exited")); },
                                    30000))
        << "state " << window.ideState() << "; target log: " << window.targetLog()->treeText().toStdString();
    EXPECT_TRUE(window.targetLog()->treeText().contains(QStringLiteral("Program exited with code 3")));
    EXPECT_TRUE(QFileInfo::exists(executable())) << "built";
    EXPECT_TRUE(IdeSession::waitFor([&] { return window.ideState() == KestWindow::Idle; }, 5000));
    EXPECT_EQ(window.furniture().statusBarWidget->currentMessage(), QStringLiteral("Program exited with code 3"));
    EXPECT_FALSE(stopped) << "it stopped on the way";
    // What the program printed is in front at its end, not covered by the target log.
    TargetIOServerTerminal *terminal = window.debugTerminal();
    ASSERT_NE(terminal, nullptr);
    EXPECT_TRUE(terminalText(*terminal).startsWith(QStringLiteral("Hello from C on the MSP430 simulator\n")))
        << terminalText(*terminal).toStdString();
    EXPECT_TRUE(terminal->isVisible()) << "the debug terminal was covered at the program's end";
}

// The assembly example never ends: into the Delay library's routine, back out to the loop,
// on again, and Stop Debugging while it runs ends the session rather than pausing it.
TEST(IdeSession, StopWhileRunningAfterAStepIntoTheLibraryAndOutEndsTheSession)
{
    QTemporaryDir dir;
    IdeSession ide;
    ASSERT_TRUE(openFreshCopy(ide, dir, "blinklib"));
    KestrumWindow &window = ide.window();
    const auto stopped = [&] { return IdeSession::waitFor([&] { return window.ideState() == KestWindow::Stopped; }, 30000); };
    const QStringList boxes = ide.dismissingBoxes([&] { window.debugStartActiveClicked(); });
    ASSERT_TRUE(boxes.isEmpty()) << boxes.join(u'\n').toStdString();
    ASSERT_TRUE(stopped()) << "target log: " << window.targetLog()->treeText().toStdString();
    ASSERT_EQ(functionAtPC(window), QStringLiteral("start"));
    for (int step = 0; step < 12 && functionAtPC(window) != QLatin1String("delay"); ++step) {
        window.debugController().stepInto();
        ASSERT_TRUE(stopped()) << "step " << step;
    }
    ASSERT_EQ(functionAtPC(window), QStringLiteral("delay"));
    window.debugController().stepOut();
    ASSERT_TRUE(stopped());
    EXPECT_EQ(functionAtPC(window), QStringLiteral("loop"));
    auto *stop = window.findChild<QAction *>(QStringLiteral("Debug.Stop"));
    ASSERT_NE(stop, nullptr);
    ASSERT_EQ(stop->shortcut(), QKeySequence(QStringLiteral("Shift+F5")));
    // The simulator runs the endless loop on this stack and pumps events: Shift+F5's stop
    // comes in from there, as the user's key does, through the command the menu shows.
    bool wasRunning = false;
    bool stillRunning = false;
    // The timers go with this scope: one still pending when the test ends (the stop came in
    // time) must not fire into a later test's stack.
    QObject timers;
    QTimer::singleShot(200, &timers, [&] {
        wasRunning = window.ideState() == KestWindow::Running && stop->isEnabled();
        stop->trigger();
    });
    // A command that reaches nothing would leave the loop running for ever: the slot itself
    // ends it then, and the test fails.
    QTimer::singleShot(5000, &timers, [&] {
        if ((stillRunning = window.ideState() == KestWindow::Running))
            window.debugStopClicked();
    });
    const QStringList asked = ide.dismissingBoxes([&] { window.debugController().continueRun(); });
    EXPECT_TRUE(wasRunning);
    EXPECT_FALSE(stillRunning) << "Stop Debugging reached the session";
    EXPECT_TRUE(IdeSession::waitFor([&] { return window.ideState() == KestWindow::Idle; }, 5000))
        << "state " << window.ideState();
    EXPECT_FALSE(window.isDebugging());
    EXPECT_FALSE(window.isPolling());
    EXPECT_FALSE(stop->isEnabled()) << "the Debug menu is idle";
}

TEST(IdeSession, TheToolchainRootDirectorySettingIsTheDefaultOfTheProjectsToolchainDirectory)
{
    ASSERT_TRUE(dbgdemo().built()) << dbgdemo().output().toStdString();
    const QString key = QStringLiteral("Environment/Build/Tool Chain Root Directory");
    // Set before the window is made, as a stored setting is at start-up.
    IdeSession ide([&key] {
        environmentSettings()->findSetting(key)->setValue(QStringLiteral("/opt/tarvex-a"));
        return std::make_unique<MSP430KestrumWindow>(MSP430KestrumWindow::standardTemplatesFile());
    });
    // As start-up shows it: from here on the window follows the settings.
    ide.window().restoreAndShow();
    ASSERT_TRUE(ide.open(dbgdemo().solution()));
    ProjectSystem *projects = ide.window().msp430ProjectSystem();
    ProjectElement *project = ide.window().activeProjectElement();
    const PropertyClass *directory = projects->findPropertyClass(QStringLiteral("build_toolchain_directory"));
    ASSERT_NE(directory, nullptr);
    const auto toolchain = [&](const char *configuration) {
        return projects->expandedPropertyValue(project, directory, QLatin1String(configuration));
    };
    EXPECT_EQ(toolchain("Debug"), QStringLiteral("/opt/tarvex-a"));

    ide.settings().findSetting(key)->setValue(QStringLiteral("/opt/tarvex-b"));
    EXPECT_EQ(toolchain("Debug"), QStringLiteral("/opt/tarvex-b"));
    EXPECT_EQ(toolchain("Release"), QStringLiteral("/opt/tarvex-b"));

    // A project that names its own keeps it.
    projects->setPropertyValue(project, directory, QStringLiteral("Debug"), QStringLiteral("/home/me/tools"));
    ide.settings().findSetting(key)->setValue(QStringLiteral("/opt/tarvex-c"));
    EXPECT_EQ(toolchain("Debug"), QStringLiteral("/home/me/tools"));
    EXPECT_EQ(toolchain("Release"), QStringLiteral("/opt/tarvex-c"));
}
