// The IDE's main window for host programs built with GCC (kestrum -gcc -host): the GCC
// project system start-up makes builds, preprocesses and checks them, the GCC parser reads the
// tools' messages, and the stub debugger answers the debugger windows so that they open empty.
// The flavour neither debugs nor downloads: its debug commands stay disabled and do nothing.
#pragma once

#include "ide/shell/KestWindow.h"
#include "project/gui/host/GDBDebugger.h"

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
    void debugExecute(ProjectElement *, const QString &) override {}
    void debugVerify(ProjectElement *, const QString &) override {}

private:
    StandardProjectSystem &m_projects;
    GDBKestrumDebugger m_debugger;
};
