// The embedded-target main window: what every target flavour shares, among it the connection of
// one target at a time. Debug sessions and the project window are not built yet: their
// operations answer "nothing here".
#pragma once

#include "ide/editor/kest/KestEditorWindows.h"
#include "ide/shell/KestWindow.h"

#include <QPointer>

class BuildLog;
class KestProjectTargetInterfaceHelperFunctions;
class TargetInterface;

class KestrumWindow : public KestWindow, public KestEditorWindowsHost {
    Q_OBJECT
    Q_PROPERTY(QString autoConnectTarget READ autoConnectTarget)
    Q_PROPERTY(uint autoConnectCapabilities READ autoConnectCapabilities)
public:
    KestrumWindow();
    ~KestrumWindow() override;

    // ---- Target connection (KestrumWindowConnection.cpp). The connected target belongs to the
    // Targets window; the window only holds it while it is connected.
    // Connects the target for the project in the configuration; a null target only disconnects.
    // Interactive: a running session is stopped only after the user agrees, and a failure is
    // shown in a box as well as in the target log.
    void connectTargetInterface(TargetInterface *target, bool interactive = true, ProjectElement *project = nullptr,
                                const QString &configuration = QString());
    void disconnectTarget();
    TargetInterface *connectedTarget() const { return m_connected; }
    // False until a flavour lends the targets its host callbacks: then nothing can connect.
    bool connectsTargets() const { return m_projectHelpers != nullptr; }
    bool isTargetConnected() const override;
    bool isDebugging() const;
    // The connected target's name and capabilities, else those of the one connected last.
    QString autoConnectTarget() const;
    uint autoConnectCapabilities() const;
    // The Output page "&Target", made on first use.
    BuildLog *targetLog();
    // Brings the target log forward, emptied first when asked.
    void showTargetLog(bool clear);
    // Brings the target log forward and adds the text to it as an error.
    void logTargetError(const QString &text);

    DiagnosticParser *createDiagnosticParser() override { return nullptr; }
    ObjectFileInterface *createObjectFileInterface(const QString &) override { return nullptr; }
    void releaseObjectFileInterface(ObjectFileInterface *) override {}
    void debugStopClicked() override {}
    void debugRestartClicked() override {}
    QWidget *createProjectWindow() override { return nullptr; }
    bool confirmStopDebugging() override { return true; }
    SymbolicDebuggerInterface *currentDebugger() override { return nullptr; }
    void startDebugging(ProjectElement *, const QString &, int) override {}
    void debugExecute(ProjectElement *, const QString &) override {}
    void debugVerify(ProjectElement *, const QString &) override {}
    // Shows the editor in the left editor group with the focus.
    void showEditor(QWidget *editor);

    // The windows the editors talk to; start-up fills them in as it makes the windows.
    KestEditorWindows editorWindows() const override { return windowsOfEditors; }
    KestEditorWindows &editorWindowSet() { return windowsOfEditors; }

protected:
    // The flavour's host callbacks for its targets; the window binds the project in use to them.
    void setProjectHelperFunctions(KestProjectTargetInterfaceHelperFunctions *helpers) { m_projectHelpers = helpers; }
    KestProjectTargetInterfaceHelperFunctions *projectHelperFunctions() const { return m_projectHelpers; }

private:
    void releaseTarget();
    void showConnectionStatus();

    KestEditorWindows windowsOfEditors;
    KestProjectTargetInterfaceHelperFunctions *m_projectHelpers = nullptr;
    TargetInterface *m_connected = nullptr;
    QString m_lastTargetName;
    unsigned m_lastCapabilities = 0;
    QPointer<BuildLog> m_targetLog;
};
