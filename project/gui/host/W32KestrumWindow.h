// The IDE's main window for programs built with the Win32-style tools (kestrum -cl): the
// cl-style build system start-up makes builds them, the CL parser reads the tools' messages,
// and the program runs as a native process, on its own (Execute) or traced by the window's
// debugger (Start Debugging), which stops the session when the program faults.
#pragma once

#include "ide/shell/KestWindow.h"
#include "project/gui/host/W32Debugger.h"

#include <QTimer>

class StandardProjectSystem;

class W32KestrumWindow : public KestWindow {
    Q_OBJECT
    // What step files read of a session: the perspective shown, the debugged process (-1
    // without one) and the signal it last stopped on.
    Q_PROPERTY(QString perspective READ currentPerspective)
    Q_PROPERTY(int debuggedProcess READ debuggedProcess)
    Q_PROPERTY(int stopSignal READ stopSignal)
public:
    // The build system is start-up's and outlives the window.
    explicit W32KestrumWindow(StandardProjectSystem &projects);
    ~W32KestrumWindow() override;

    StandardProjectSystem &projects() const { return m_projects; }
    static QString titleSuffix() { return QStringLiteral(" (WIN32-CL)"); }
    W32KestrumDebugger &debugger() { return m_debugger; }
    int debuggedProcess() const { return m_debugger.process().isRunning() ? int(m_debugger.process().pid()) : -1; }
    int stopSignal() const { return m_debugger.process().stopSignal(); }
    // Polls the debugger while a session runs.
    const QTimer &pollTimer() const { return m_pollTimer; }

    DiagnosticParser *createDiagnosticParser() override;
    ObjectFileInterface *createObjectFileInterface(const QString &fileName) override;
    void releaseObjectFileInterface(ObjectFileInterface *objectFile) override;
    // Ends the debugged process and the session.
    void debugStopClicked() override;
    void debugRestartClicked() override {}
    // Breakpoints and the run commands; neither verify nor memory location nor restart.
    bool debugCapability(int query) const override;
    // The plain explorer: the flavour has no target or memory-layout commands.
    QWidget *createProjectWindow() override;
    bool confirmStopDebugging() override { return true; }
    SymbolicDebuggerInterface *currentDebugger() override { return &m_debugger; }
    // Runs the project's program traced; "failed to CreateProcess" when it cannot, and the
    // session does not start.
    void startDebugging(ProjectElement *project, const QString &configuration, int mode) override;
    // Runs the project's program on its own.
    void debugExecute(ProjectElement *project, const QString &configuration) override;
    void debugVerify(ProjectElement *, const QString &) override {}
    void debugGo() override;
    // The traced process only continues or stops: the commands that step, run to a line, move
    // the next statement or switch the debug mode stay off whatever the state.
    void setState(int state) override;

    // One look at the debugged process: a fault stops the session, an end finishes it.
    void pollDebugger();

private:
    StandardProjectSystem &m_projects;
    W32KestrumDebugger m_debugger;
    QTimer m_pollTimer;
};
