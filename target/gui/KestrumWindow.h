// The embedded-target main window: what every target flavour shares. Target connections, debug
// sessions and the project window are not built yet: their operations answer "nothing here".
#pragma once

#include "ide/editor/kest/KestEditorWindows.h"
#include "ide/shell/KestWindow.h"

class KestrumWindow : public KestWindow, public KestEditorWindowsHost {
    Q_OBJECT
public:
    KestrumWindow();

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

private:
    KestEditorWindows windowsOfEditors;
};
