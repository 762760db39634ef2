// The IDE's main window for host programs built with GCC (kestrum -gcc -host): the GCC
// project system start-up makes builds, preprocesses and checks them, the GCC parser reads the
// tools' messages, and the stub debugger answers the debugger windows so that they open empty.
// The flavour does not debug: Execute (and Build And Run) runs the project's program on the
// workstation and shows what it prints in the Output window's "Program Output" log; the start,
// step, attach and verify commands stay disabled.
#pragma once

#include "ide/shell/KestWindow.h"
#include "project/gui/host/GDBDebugger.h"
#include "project/gui/host/HostProgramRun.h"

class BuildLog;
class StandardProjectSystem;

class GCCKestrumWindow : public KestWindow {
    Q_OBJECT
public:
    // The project system is start-up's and outlives the window.
    explicit GCCKestrumWindow(StandardProjectSystem &projects);
    ~GCCKestrumWindow() override;

    StandardProjectSystem &projects() const { return m_projects; }
    // The caption's flavour mark, after the product title.
    static QString titleSuffix() { return QStringLiteral(" (HOST-GCC)"); }

    DiagnosticParser *createDiagnosticParser() override;
    // No program file is read: the memory-usage and symbol windows show nothing here.
    ObjectFileInterface *createObjectFileInterface(const QString &fileName) override;
    void releaseObjectFileInterface(ObjectFileInterface *objectFile) override;
    void debugStopClicked() override {}
    void debugRestartClicked() override {}
    // The plain explorer: the flavour has no target or memory-layout commands.
    QWidget *createProjectWindow() override;
    // Nothing is ever debugged, so nothing needs stopping.
    bool confirmStopDebugging() override { return true; }
    SymbolicDebuggerInterface *currentDebugger() override { return &m_debugger; }
    void startDebugging(ProjectElement *, const QString &, int) override {}
    // The program runs on the workstation: Execute and Build And Run only.
    bool debugCapability(int query) const override;
    // Runs the project's program, built first when it is out of date, into the Program Output log.
    void debugExecute(ProjectElement *project, const QString &configuration) override;
    // The log the program's output goes to, made on the first run.
    BuildLog *programOutput();
    const HostProgramRun &programRun() const { return m_run; }
    void debugVerify(ProjectElement *, const QString &) override {}

private:
    StandardProjectSystem &m_projects;
    GDBKestrumDebugger m_debugger;
    HostProgramRun m_run;
    BuildLog *m_programOutput = nullptr;
};
