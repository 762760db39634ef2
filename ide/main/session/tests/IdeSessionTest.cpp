// The MSP430 main window with the debug demo solution: the fixture runs as the suite's own
// loader runs it, and the simulator connects from the Targets window as a user connects it.
#include "testing/IdeSession.h"

#include "core/HException.h"
#include "ide/shell/BuildLog.h"
#include "ide/shell/WindowFurniture.h"
#include "kit/KestLabel.h"
#include "kit/KestStatusBar.h"
#include "objfile/LoadFile.h"
#include "target/TargetMemoryInterface.h"
#include "target/TargetRegisterInterface.h"
#include "target/gui/BufferedTargetIOTerminal.h"
#include "target/testsupport/FakeTarget.h"

#include <QAction>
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

QString functionAtPC(KestrumWindow &window)
{
    SymbolicDebuggerInterface *debugger = window.currentDebugger();
    TargetRegisterInterface *registers = window.connectedTarget()->registerInterface();
    if (!debugger || !registers)
        return QStringLiteral("<no debugger>");
    QString name;
    unsigned address = 0;
    debugger->codeSymbolAt(registers->pc(), name, address);
    return name;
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
    auto *terminal = dynamic_cast<BufferedTargetIOTerminal *>(window.debugTerminal());
    ASSERT_NE(terminal, nullptr);
    terminal->type(QStringLiteral("q\n"));
    window.debugController().continueRun();
    ASSERT_TRUE(IdeSession::waitFor([&] { return window.programHasExited(); }, 30000)) << terminal->output().toStdString();
    EXPECT_EQ(window.programExitStatus(), 27);
    EXPECT_EQ(terminal->output(), QStringLiteral("dbgdemo starts\ntotal 27\nread q\n"));

    // Stop ends the session and returns to the standard perspective.
    window.debugStopClicked();
    EXPECT_EQ(window.ideState(), KestWindow::Idle);
    EXPECT_FALSE(window.isPolling());
    EXPECT_TRUE(window.connectedTarget() && window.connectedTarget()->isConnected()) << "no auto disconnect";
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

TEST(BufferedTerminal, LinesAndCharactersAreReadAsTheDebugIOServiceExpects)
{
    BufferedTargetIOTerminal terminal;
    EXPECT_TRUE(terminal.readLine().isNull()) << "no line is complete";
    EXPECT_EQ(terminal.takeCharacter(), 0);
    EXPECT_FALSE(terminal.hasInput());
    terminal.type(QStringLiteral("ab\nc"));
    EXPECT_EQ(terminal.completedLineCount(), 1);
    EXPECT_EQ(terminal.readLine(), QStringLiteral("ab"));
    EXPECT_TRUE(terminal.readLine().isNull()) << "c is still being typed";
    EXPECT_TRUE(terminal.hasInput());
    EXPECT_EQ(terminal.takeCharacter(), int('c'));
    EXPECT_FALSE(terminal.hasInput());
    terminal.type(QStringLiteral("\n"));
    const QString empty = terminal.readLine();
    EXPECT_TRUE(empty.isEmpty() && !empty.isNull()) << "an empty line is empty, not null";
    terminal.type(QStringLiteral("\nx"));
    EXPECT_EQ(terminal.takeCharacter(), 10);
    EXPECT_EQ(terminal.takeCharacter(), int('x'));
}

TEST(IdeSession, StartingWithoutAConnectionConnectsTheTargetConnectedLast)
{
    ASSERT_TRUE(dbgdemo().built()) << dbgdemo().output().toStdString();
    IdeSession ide;
    ASSERT_TRUE(ide.open(dbgdemo().solution()));
    KestrumWindow &window = ide.window();
    // Never connected: nothing to connect, nothing starts.
    QStringList boxes = ide.dismissingBoxes([&] { window.debugStartActiveClicked(); });
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'\n').toStdString();
    EXPECT_EQ(window.connectedTarget(), nullptr);
    EXPECT_EQ(window.ideState(), KestWindow::Idle);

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
