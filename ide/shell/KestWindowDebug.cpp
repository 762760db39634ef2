// The debug commands: the window's slots forward to the DebugController, which turns each into
// one of the flavour's debug operations. The flavour's operations stay the window's; the debug
// host (KestWindowHosts) is how the controller reaches them and the rest of the window.

#include "ide/shell/KestWindow.h"

#include "ide/editor/CodeEdit.h"
#include "ide/shell/BuildController.h"
#include "ide/shell/DebugEditorAnswers.h"
#include "ide/shell/FileDialog.h"
#include "ide/shell/KestWindowHosts.h"
#include "kit/KestStatusBar.h"

#include <QDir>

class KestWindowHosts::DebugHost final : public DebugController::Host {
public:
    explicit DebugHost(KestWindow &window) : window(window) {}

    int state() const override { return window.ideState(); }
    void setState(int state) override
    {
        window.setState(state);
        // The windows that mark changed values compare from one stop to the next.
        if (state == DockHost::Running)
            emit window.startingExecution();
    }
    SymbolicDebuggerInterface *debugger() override { return window.currentDebugger(); }
    void startDebugging(ProjectElement *project, const QString &configuration, int mode) override
    {
        window.startDebugging(project, configuration, mode);
    }
    void debugExecute(ProjectElement *project, const QString &configuration) override
    {
        window.debugExecute(project, configuration);
    }
    void debugVerify(ProjectElement *project, const QString &configuration) override
    {
        window.debugVerify(project, configuration);
    }
    void debugGo() override { window.debugGo(); }
    void debugBreak() override { window.debugBreak(); }
    void debugStep(bool into, int count) override { window.debugStep(into, count); }
    void debugStepOut(int count) override { window.debugStepOut(count); }
    bool debugCapability(int query) const override { return window.debugCapability(query); }
    bool isTargetConnected() const override { return window.isTargetConnected(); }
    QString executableFileFilter() const override { return window.executableFileFilter(); }

    ProjectElement *activeProject() const override { return window.activeProjectElement(); }
    ProjectElement *selection() const override { return window.selectionElement(); }
    QString configuration() const override { return window.buildConfiguration(); }
    BuildLog *buildLog() const override { return window.buildControl->buildLog(); }
    void clearAndShowBuildLog() override { window.clearAndShowBuildLog(); }
    int projectBuild(ProjectElement *node, const BuildRequest &request) override
    {
        return window.projectBuild(node, request);
    }
    bool buildBeforeDebug(ProjectElement *project) override
    {
        window.buildControl->keepBuildLogOnce();
        return window.build(project == window.activeProjectElement() ? 7 : 17, false, true);
    }

    CodeEdit *activeCodeEdit() const override { return window.editorControl->activeCodeEdit(true); }
    QList<CodeEdit *> codeEditors() const override { return window.editorControl->codeEditors(); }
    QWidget *currentEditorWidget() const override { return window.editorControl->currentGroupWidget(true); }
    void openFile(const FilePath &path) override { window.openFile(path); }
    CodeEdit *openTextFile(const FilePath &path) override { return window.openTextFile(path, 0); }
    QString askOpenFileName(const QString &caption, const QString &directory, const QString &filter) override
    {
        if (window.debugControl->openFileQuestion)
            return window.debugControl->openFileQuestion(caption, directory, filter);
        FileDialog *dialog = window.fileDialog;
        QString start = directory;
        if (start.isEmpty() && dialog)
            start = dialog->directory();
        if (start.isEmpty())
            start = QDir::homePath();
        return dialog ? dialog->getOpenFileName(true, false, start, filter, caption, QStringLiteral("Open")) : QString();
    }
    void showWindow(QWidget *shown) override { window.showWindow(shown); }
    QWidget *dialogParent() const override { return &window; }

    void displayError(const QString &text) override { window.displayError(text); }
    void showError(const QString &text) override { window.showError(text); }
    void statusError(const QString &text) override
    {
        if (window.furniture().statusBarWidget)
            window.furniture().statusBarWidget->error(text);
    }
    void setPerspective(const QString &name) override { window.setPerspective(name); }
    void updateGUI() override { window.updateGUI(); }
    void setQuietLocate(bool quiet) override
    {
        if (quiet) {
            window.eventState.displayOn = false;
            window.eventState.windowFocusing = false;
        } else {
            window.eventState.windowFocusing = true;
            window.setDisplayEnabled(true);
        }
    }
    KestComboAction *callFrameBox() const override { return window.furniture().callFrameAction; }

    void startingDebugger(ProjectElement *project, const QString &configuration) override
    {
        emit window.startingDebugger(project, configuration);
    }
    void switchingDebugger(ProjectElement *project, const QString &configuration) override
    {
        emit window.switchingDebugger(project, configuration);
    }
    void stoppingDebugger() override { emit window.stoppingDebugger(); }
    void invalidateDisplayWindows() override { emit window.invalidateDisplayWindows(); }

private:
    KestWindow &window;
};

std::unique_ptr<DebugController::Host> KestWindowHosts::debugHost(KestWindow &window)
{
    return std::make_unique<DebugHost>(window);
}

// ---- The flavour's operations; the embedded flavour supplies the real ones.

SymbolicDebuggerInterface *KestWindow::currentDebugger()
{
    abstractOperation("currentDebugger");
    return nullptr;
}

void KestWindow::startDebugging(ProjectElement *, const QString &, int)
{
    abstractOperation("startDebugging");
}

void KestWindow::debugGo() {}

void KestWindow::debugBreak() {}

void KestWindow::debugStep(bool, int) {}

void KestWindow::debugStepOut(int) {}

void KestWindow::stopDebugging() { debugControl->stopDebugging(); }

// ---- Forwarders

void KestWindow::debugStartActiveClicked() { debugControl->startOrContinueActive(); }
void KestWindow::debugStartSelectedClicked() { debugControl->startSelected(3); }
void KestWindow::debugStepIntoActiveClicked() { debugControl->startActive(7); }
void KestWindow::debugStepIntoSelectedClicked() { debugControl->startSelected(7); }
void KestWindow::debugResetActiveClicked() { debugControl->startActive(1); }
void KestWindow::debugResetSelectedClicked() { debugControl->startSelected(1); }
void KestWindow::debugAttachActiveClicked() { debugControl->startActive(0); }
void KestWindow::debugAttachSelectedClicked() { debugControl->startSelected(0); }
void KestWindow::debugRunToMainClicked() { debugControl->startActive(11); }
void KestWindow::debugDownloadActiveClicked() { debugControl->executeActive(); }
void KestWindow::debugExecuteActiveClicked() { debugControl->executeActive(); }
void KestWindow::debugExecuteSelectedClicked() { debugControl->executeSelected(); }
void KestWindow::debugVerifyActiveClicked() { debugControl->verifyActive(); }
void KestWindow::debugVerifySelectedClicked() { debugControl->verifySelected(); }
void KestWindow::debugGoClicked() { debugControl->go(); }
void KestWindow::debugContinueClicked() { debugControl->continueRun(); }
void KestWindow::debugBreakClicked() { debugControl->breakRun(); }
void KestWindow::debugStepIntoClicked() { debugControl->stepInto(); }
void KestWindow::debugStepOverClicked() { debugControl->stepOver(); }
void KestWindow::debugStepOutClicked() { debugControl->stepOut(); }
void KestWindow::debugRunToClicked() { debugControl->runToCursor(); }
void KestWindow::debugSetNextStatementClicked() { debugControl->setNextStatement(); }
void KestWindow::debugShowNextClicked() { debugControl->showNextStatement(); }
void KestWindow::debugFrameUpClicked() { debugControl->frameUp(); }
void KestWindow::debugFrameDownClicked() { debugControl->frameDown(); }
void KestWindow::debugSwitchDebugModeClicked() { debugControl->switchDebugMode(); }
void KestWindow::debugAutoStepToggled(bool on) { debugControl->autoStepToggled(on); }
void KestWindow::debugLoadSymbols() { debugControl->loadSymbols(); }
void KestWindow::debugUnLoadSymbols() { debugControl->unloadSymbols(); }
void KestWindow::debugEditSearchPaths() { debugControl->editSearchPaths(); }
QStringList KestWindow::debugSearchPath() const { return debugControl->searchPaths().paths; }
void KestWindow::setDebugSearchPath(const QStringList &path) { debugControl->setSearchPath(path); }
QStringList KestWindow::debugSearchFileMap() const { return debugControl->searchPaths().files.pairs(); }
void KestWindow::setDebugSearchFileMap(const QStringList &map) { debugControl->searchPaths().files.load(map); }
void KestWindow::newDataBreakpoint() { debugControl->newDataBreakpoint(); }
void KestWindow::newFunctionBreakpoint() { debugControl->newFunctionBreakpoint(); }
void KestWindow::newSourceCodeBreakpoint() { debugControl->newSourceCodeBreakpoint(); }
void KestWindow::sourceBreakpointStateChanged(const FilePath &, int) { debugControl->sourceBreakpointStateChanged(); }
