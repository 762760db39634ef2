// Debug sessions of the embedded main window: the start sequence (reset, download, startup
// breakpoints, start), polling of the running program on the GUI thread, stops, restart and the
// end of a session. A simulator runs inside the poll and pumps the event loop itself; what the
// user asks for meanwhile only breaks the run and is carried out once the run has returned.
#include "target/gui/KestrumWindow.h"

#include "core/HException.h"
#include "core/KestCancelException.h"
#include "debugger/DebuggerTypes.h"
#include "debugger/SymbolicDebuggerInterface.h"
#include "ide/shell/DebugController.h"
#include "ide/shell/BuildLog.h"
#include "ide/shell/DebugWindows.h"
#include "kit/KestMessageBox.h"
#include "objfile/LoadFile.h"
#include "properties/EnvironmentPropertyValue.h"
#include "target/KestrumEnvironmentSettings.h"
#include "target/TargetInterface.h"
#include "target/TargetRegisterInterface.h"
#include "target/gui/KestProjectTargetInterfaceHelperFunctions.h"
#include "target/gui/TargetWindow.h"

#include <QFileInfo>
#include <QTimer>

#include <utility>

namespace {

bool autoDisconnect(const ShellContext &context)
{
    auto *settings = qobject_cast<KestrumEnvironmentSettings *>(context.environment());
    return settings && settings->autoDisconnect() && settings->autoDisconnect()->toBool();
}

} // namespace

SymbolicDebuggerInterface *KestrumWindow::createDebugger(ProjectElement *, const QString &, TargetInterface *,
                                                         TargetIOServer *)
{
    return nullptr;
}

KestrumWindow::DebugSession::~DebugSession()
{
    if (window)
        window->releaseSessionLoadFiles(*this);
}

SymbolicDebuggerInterface *KestrumWindow::currentDebugger() { return m_current ? m_current->debugger.get() : nullptr; }

bool KestrumWindow::isPolling() const { return m_debugTimer->isActive(); }

void KestrumWindow::createSession(ProjectElement *project, const QString &configuration)
{
    auto session = std::make_unique<DebugSession>();
    session->project = project;
    session->configuration = configuration;
    session->window = this;
    session->debugger.reset(createDebugger(project, configuration, m_connected, m_ioServer.get()));
    m_sessions.push_back(std::move(session));
}

void KestrumWindow::startDebugging(ProjectElement *project, const QString &configuration, int mode)
{
    const bool download = mode & 2;
    const QString executable = debugController().executablePath(project, configuration).path();
    if (executable.isEmpty() && download)
        throw HException("No executable to load");
    if (!saveAll())
        return;
    // The program debugged is the one the project builds now: a missing or stale one is built
    // first (or the user is asked), and a failed build stops here with its log in front.
    if (download && !debugController().checkProjectUpToDate(project, configuration))
        return;
    // Without a connection, the target the project debugs on, unless the user turned that off.
    if (!m_connected) {
        auto *settings = qobject_cast<KestrumEnvironmentSettings *>(shellContext.environment());
        const bool autoConnect = !settings || !settings->autoConnect() || settings->autoConnect()->toBool();
        if (!autoConnect) {
            displayError(QStringLiteral("No target is connected: connect one in the Targets window."));
            return;
        }
        if (!connectTargetToDebug(project, configuration))
            return;
    }
    // Bound first: the sessions read the project's settings through it, and the project it held
    // may be gone with a solution closed while the target stayed connected.
    if (m_projectHelpers)
        m_projectHelpers->setProject(project, configuration);
    if (m_sessions.empty() || m_sessions.front()->project != project
        || m_sessions.front()->configuration != configuration) {
        m_current = nullptr;
        m_sessions.clear();
        createSessions(project, configuration);
    }
    m_connected->projectChanged();
    m_cycleBase = m_cycleFrozen = 0;
    m_cycleCounting = true;
    showCycleCounterFor(m_connected);
    setPerspective(QStringLiteral("Debug"));
    changeToWorkingDirectory(configuration);
    m_exited = false;
    m_exitStatus = 0;
    try {
        debugController().enterDebugState(project, configuration);
        if (download)
            showTargetTranscript(true);
        // Each program's own project answers for its session (its processor, symbols, entry
        // point and startup breakpoints); the active project's again once all have started.
        for (auto &session : m_sessions) {
            m_current = session.get();
            bindProjectHelpers(*session);
            if (!checkTargetProcessor(session->project, session->configuration)) {
                stopDebugging();
                return;
            }
            prepareSession(*session, mode);
        }
        for (auto &session : m_sessions) {
            m_current = session.get();
            if (!session->debugger)
                continue;
            bindProjectHelpers(*session);
            m_connected->beginDebugSession();
            if (mode & 3)
                session->debugger->startExecution(session->startAddress, mode & 4);
            else
                session->debugger->attach();
        }
        m_current = m_sessions.empty() ? nullptr : m_sessions.front().get();
        if (m_current)
            bindProjectHelpers(*m_current);
        startProgramRun(configuration);
        if (DebugWindows windows = debugController().debugWindows(); windows.breakpoints && !m_runOnly)
            windows.breakpoints->setAllBreakpoints();
        startTimer();
    } catch (const HException &error) {
        try {
            debugStopClicked();
        } catch (const HException &) {
        }
        displayError(QString::fromStdString(error.message()));
    } catch (const KestCancelException &) {
        // A target that passes the Stop on as a cancel rather than its own failure: the target
        // log says so, and the session ends without a box.
        try {
            debugStopClicked();
        } catch (const HException &) {
        }
    }
}

void KestrumWindow::bindProjectHelpers(const DebugSession &session)
{
    if (m_projectHelpers)
        m_projectHelpers->setProject(session.project, session.configuration);
}

void KestrumWindow::prepareSession(DebugSession &session, int mode)
{
    const bool download = mode & 2;
    if (!session.debugger)
        throw HException("The target has no debugger for this project");
    if (mode & 3) {
        m_connected->reset(true, download);
    } else {
        applyTraceSwitch();
        m_connected->attach();
    }
    releaseSessionLoadFiles(session);
    LoadFileInterface *main =
        projectLoadFiles().loadFilesOfProject(session.project, session.configuration, session.loadFiles);
    if (!main)
        throw HException("No executable to load");
    auto property = [&](const char *name) {
        return m_projectHelpers ? m_projectHelpers->propertyValueByName(QLatin1String(name), true, session.configuration)
                                : QString();
    };
    for (size_t i = 0; i < session.loadFiles.size(); ++i) {
        const LoadFileListEntry &entry = session.loadFiles[i];
        if (entry.loadFile->hasSymbols()) {
            session.debugger->loadSymbols(entry.fileName, int(entry.loadFile->symbolLoadAddress()));
        } else if (i == 0) {
            // A file without symbols of its own may have them in a file of their own.
            const QString symbols = property("external_debug_symbols_file_name");
            if (!symbols.isEmpty()) {
                uint32_t address = 0;
                ProjectLoadFileList::parseCNumber(property("external_debug_symbols_load_address"), address);
                session.debugger->loadSymbols(symbols, int(address));
            }
        }
    }
    const QString fromSymbol =
        m_projectHelpers ? m_projectHelpers->propertyValueByName(QStringLiteral("debug_start_from_entry_point_symbol"),
                                                                 true, session.configuration)
                         : QString();
    const QString entrySymbol =
        m_projectHelpers ? m_projectHelpers->propertyValueByName(QStringLiteral("debug_entry_point_symbol"), true,
                                                                 session.configuration)
                         : QString();
    if (fromSymbol == QLatin1String("No"))
        session.startAddress = QStringLiteral("0xffffffff");
    else if (!entrySymbol.isEmpty())
        session.startAddress = entrySymbol;
    else if (main->hasEntryPoint())
        session.startAddress = QStringLiteral("0x") + QString::number(main->entryPoint(), 16);
    else
        session.startAddress.clear();
    // Debug I/O opens before the program starts: the run-time asks for its arguments first.
    session.debugger->setupDebugIO();
    if ((mode & 3) && !m_runOnly)
        setStartupBreakpoints(session);
    if (download) {
        const StopButton stop(*this);
        discardSectionCopies(session.loadFiles);
        downloadLoadFiles(session.loadFiles, false);
    }
}

void KestrumWindow::setStartupBreakpoints(DebugSession &session)
{
    SymbolicDebuggerInterface *debugger = session.debugger.get();
    auto property = [&](const char *name) {
        return m_projectHelpers ? m_projectHelpers->propertyValueByName(QLatin1String(name), true, session.configuration)
                                : QString();
    };
    auto create = [&](const QString &expression) {
        return debugger->createExpressionBreakpoint(EvaluationContext(), expression, debugger->executeLabel(), 0, true,
                                                    false, QString(), QString());
    };
    const QString startup = property("debug_startup_completion_point");
    DebuggerBreakpoint *startupBreakpoint = nullptr;
    if (!startup.isEmpty()) {
        try {
            startupBreakpoint = create(startup);
            debugger->setStartupCompletionBreakpoint(startupBreakpoint);
        } catch (const DebuggerBreakpointFailure &failure) {
            displayError(QStringLiteral("Failed to set startup completion breakpoint: ") + failure.message());
        }
    }
    const QString initial = property("debug_initial_breakpoint");
    QString option = property("debug_initial_breakpoint_set_option");
    if (option.isEmpty())
        option = QStringLiteral("Always");
    DebuggerBreakpoint *initialBreakpoint = nullptr;
    if (!initial.isEmpty() && option != QLatin1String("Never")) {
        try {
            initialBreakpoint = startupBreakpoint && startup == initial ? startupBreakpoint : create(initial);
        } catch (const DebuggerBreakpointFailure &failure) {
            displayError(QStringLiteral("Failed to set initial breakpoint: ") + failure.message());
        }
    }
    int created = 0;
    if (DebugWindows windows = debugController().debugWindows(); windows.breakpoints)
        created = windows.breakpoints->setAllBreakpoints();
    if (initialBreakpoint) {
        if (option == QLatin1String("Always")
            || (option == QLatin1String("Only With No Breakpoints Set") && created <= 0))
            debugger->setInitialBreakpoint(initialBreakpoint);
        else if (initialBreakpoint != startupBreakpoint)
            debugger->deleteBreakpoint(initialBreakpoint);
    }
    applyTraceSwitch();
}

void KestrumWindow::applyTraceSwitch()
{
    if (TraceWindowInterface *trace = debugController().debugWindows().trace; trace && currentDebugger())
        trace->applyTraceEnabled();
}

void KestrumWindow::startTimer()
{
    m_debugTimer->start(1);
}

void KestrumWindow::pollDebugger()
{
    SymbolicDebuggerInterface *debugger = currentDebugger();
    // A run below this one pumped the event loop: the outer poll carries on when it returns.
    if (!debugger || m_runDepth > 0)
        return;
    try {
        bool stopped = false;
        {
            RunDepth run(m_runDepth);
            stopped = debugger->poll();
        }
        if (m_connectAfterRun) {
            const PendingConnection pending = *m_connectAfterRun;
            m_connectAfterRun.reset();
            m_stopAfterRun = m_restartAfterRun = false;
            m_debugTimer->stop();
            connectTargetInterface(pending.target, pending.interactive, pending.project, pending.configuration);
            return;
        }
        if (m_stopAfterRun) {
            m_stopAfterRun = m_restartAfterRun = false;
            debugStopClicked();
            // Shown after the stop, which clears the status bar's message.
            if (!m_exitMessage.isEmpty())
                showMessage(std::exchange(m_exitMessage, QString()));
            return;
        }
        if (m_restartAfterRun) {
            m_restartAfterRun = false;
            debugRestartClicked();
            return;
        }
        if (!stopped)
            return;
        const bool startupOnly = debugger->checkStartBreakpoints();
        if (DebugWindows windows = debugController().debugWindows(); windows.breakpoints)
            windows.breakpoints->setAllBreakpoints();
        if (startupOnly) {
            RunDepth run(m_runDepth);
            debugger->go();
            return;
        }
        enterStopped();
    } catch (const HException &error) {
        m_debugTimer->stop();
        connectTargetInterface(nullptr, false);
        logTargetError(QString::fromStdString(error.message()));
        throw;
    }
}

void KestrumWindow::enterStopped()
{
    m_debugTimer->stop();
    updateCycleCounterDisplay();
    if (ideState() != Running && ideState() != Stopped)
        setPerspective(QStringLiteral("Debug"));
    setState(Stopped);
}

void KestrumWindow::debugGo()
{
    if (SymbolicDebuggerInterface *debugger = currentDebugger()) {
        {
            // The simulator runs on this stack, pumping events: a Stop asked for meanwhile waits
            // for it to return, and the poll below ends the session.
            RunDepth run(m_runDepth);
            debugger->go();
        }
        startTimer();
    }
}

void KestrumWindow::debugBreak()
{
    if (SymbolicDebuggerInterface *debugger = currentDebugger())
        debugger->breakExecution();
}

void KestrumWindow::debugStep(bool into, int byInstruction)
{
    SymbolicDebuggerInterface *debugger = currentDebugger();
    if (!debugger)
        return;
    try {
        RunDepth run(m_runDepth);
        if (into)
            debugger->stepInto(byInstruction != 0);
        else
            debugger->stepOver(byInstruction != 0);
    } catch (const DebuggerBreakpointFailure &) {
        m_debugTimer->stop();
        throw;
    }
    startTimer();
}

void KestrumWindow::debugStepOut(int)
{
    SymbolicDebuggerInterface *debugger = currentDebugger();
    if (!debugger)
        return;
    try {
        const int index = selectedFrameIndex();
        RunDepth run(m_runDepth);
        debugger->stepOut(index >= 0 && index < debugger->frameCount() ? debugger->frame(index) : nullptr);
    } catch (const DebuggerBreakpointFailure &) {
        m_debugTimer->stop();
        throw;
    }
    startTimer();
}

void KestrumWindow::debugStopClicked()
{
    if (m_runDepth > 0) {
        // The run is on the stack below: break it, and stop once it has returned.
        m_stopAfterRun = true;
        debugBreak();
        return;
    }
    m_debugTimer->stop();
    if (autoDisconnect(shellContext))
        connectTargetInterface(nullptr, false);
    else
        stopDebugging();
}

void KestrumWindow::stopDebugging()
{
    m_debugTimer->stop();
    if (!isDebugging())
        return;
    for (auto &session : m_sessions) {
        if (!session->debugger)
            continue;
        // Each program's own project says whether its target is left running.
        bindProjectHelpers(*session);
        const bool leaveRunning =
            projectProperty("debug_leave_target_running", session->configuration) == QLatin1String("Yes");
        session->debugger->resetSession(leaveRunning ? 1 : 0);
        session->debugger->unloadSymbols(QString());
        releaseSessionLoadFiles(*session);
    }
    if (!m_sessions.empty())
        bindProjectHelpers(*m_sessions.front());
    if (m_connected && m_connected->isConnected())
        m_connected->endDebugSession();
    KestWindow::stopDebugging();
    showConsoleOfEndedProgram();
}

void KestrumWindow::debugRestartClicked()
{
    if (m_runDepth > 0) {
        m_restartAfterRun = true;
        debugBreak();
        return;
    }
    m_debugTimer->stop();
    if (!m_connected)
        return;
    RunDepth run(m_runDepth);
    for (auto &session : m_sessions) {
        if (!session->debugger)
            continue;
        m_current = session.get();
        m_connected->stop();
        m_connected->reset(true, false);
        setStartupBreakpoints(*session);
        session->debugger->startExecution(session->startAddress, false);
    }
    m_current = m_sessions.empty() ? nullptr : m_sessions.front().get();
    setState(Running);
    startTimer();
}

void KestrumWindow::reportTargetError(const QString &message)
{
    if (!isDebugging())
        return;
    if (SymbolicDebuggerInterface *debugger = currentDebugger())
        debugger->breakExecution();
    targetLog()->addError(message);
    KestMessageBox::ask(KestMessageBox::Critical, this, QStringLiteral("Kestrum"), QStringLiteral("Target server error"),
                        message, KestDialog::OkOnly);
}

void KestrumWindow::breakTarget() { debugBreak(); }

QString KestrumWindow::stopLocation()
{
    SymbolicDebuggerInterface *debugger = currentDebugger();
    TargetRegisterInterface *registers = m_connected ? m_connected->registerInterface() : nullptr;
    if (!debugger || !registers || ideState() != Stopped)
        return QString();
    QString name;
    unsigned start = 0;
    debugger->codeSymbolAt(registers->pc(), name, start);
    FilePath file;
    int line = 0;
    if (debugger->sourceLineAt(registers->pc(), file, line))
        name += u' ' + QFileInfo(file.path()).fileName() + u':' + QString::number(line);
    return name;
}

void KestrumWindow::programExited(int status)
{
    if (!isDebugging())
        return;
    m_exited = true;
    m_exitStatus = status;
    // Said where the user looks, as the command-line runner says it.
    const QString text = QStringLiteral("Program exited with code %1").arg(status);
    showTargetLog(false);
    targetLog()->addMessage(text);
    // The request came from inside the run: the session ends once the run has returned.
    if (isInsideRun()) {
        m_stopAfterRun = true;
        m_exitMessage = text;
        debugBreak();
        return;
    }
    debugStopClicked();
    showMessage(text);
}
