// The build commands of the main window: the build controller does them; what stays here are
// the elements a command builds and the one way every build goes to the project system.

#include "ide/shell/KestWindow.h"

#include "ide/editor/CodeEdit.h"
#include "ide/shell/BuildController.h"
#include "ide/shell/BuildLog.h"
#include "ide/shell/DebugController.h"
#include "ide/shell/EditorController.h"
#include "ide/shell/KestWindowHosts.h"
#include "ide/shell/ProgressDisplay.h"
#include "ide/shell/SessionController.h"
#include "project/build/BuildRequest.h"
#include "project/build/Builder.h"
#include "project/model/ProjectElement.h"
#include "project/model/ProjectSystem.h"

#include <utility>

// ---- How the build controller reaches the window

class KestWindowHosts::BuildHost final : public BuildController::Host {
public:
    explicit BuildHost(KestWindow &window) : w(window) {}

    bool displayEnabled() const override { return w.eventState.displayOn; }
    KestStatusBar *statusBar() const override { return w.furniture().statusBarWidget; }
    void showTraceProgress(const QString &text, double fraction) override { w.showTraceProgress(text, fraction); }

    QWidget *window() const override { return &w; }
    int state() const override { return w.ideState(); }
    void setState(int state) override { w.setState(state); }
    bool confirmStopDebugging() override { return w.confirmStopDebugging(); }
    ProjectElement *solutionElement() const override { return w.solutionElement(); }
    ProjectElement *activeProjectElement() const override { return w.activeProjectElement(); }
    ProjectElement *selectionElement() const override { return w.selectionElement(); }
    QString configuration() const override { return w.buildConfiguration(); }
    int projectBuild(ProjectElement *node, const BuildRequest &request) override { return w.projectBuild(node, request); }
    DiagnosticParser *createDiagnosticParser() override { return w.createDiagnosticParser(); }
    bool saveModifiedEditors() override { return w.editorControl->saveModifiedEditors(); }
    void editorsAfterBuild() override
    {
        for (CodeEdit *code : w.editorControl->codeEditors())
            code->update();
        w.refreshEditors();
    }
    void showTranscript() override { w.showTranscript(); }
    void setBuildErrorCounts(int errors, int warnings, int notes) override { w.setBuildErrorCounts(errors, warnings, notes); }
    void showMemoryUsageSummary(ProjectElement *project, const QString &configuration) override
    {
        w.showMemoryUsageSummary(project, configuration);
    }
    void showBuildCommands(const QStringList &lines) override { w.showBuildCommands(lines); }
    void buildStarted() override { w.statusControl->buildStarted(); }
    ProjectExplorer *projectExplorer() override { return w.sessionControl->projectExplorer(); }
    void setLocateTarget(QWidget *log) override { w.eventState.locateTarget = log; }
    void debugStartActive() override { w.debugStartActiveClicked(); }
    void debugExecuteActive() override { w.debugExecuteActiveClicked(); }
    void buildFinished() override { emit w.buildFinished(); }
    void message(const QString &text) override { emit w.message(text); }
    void invalidateMemoryWindows() override
    {
        // The executable may be new: its object-file view goes with the memory windows' contents.
        w.dropActiveExecutableInterface();
        emit w.invalidateMemoryWindows();
    }

private:
    KestWindow &w;
};

std::unique_ptr<BuildController::Host> KestWindowHosts::buildHost(KestWindow &window)
{
    return std::make_unique<BuildHost>(window);
}

// ---- The elements a command builds

ProjectElement *KestWindow::solutionElement() const
{
    ProjectSystem *system = shellContext.projectSystem();
    return system && system->hasSolution() ? system->root() : nullptr;
}

ProjectElement *KestWindow::activeProjectElement() const
{
    ProjectSystem *system = shellContext.projectSystem();
    if (!system || !system->hasSolution())
        return nullptr;
    return system->findProject(system->root(), activeProject());
}

ProjectElement *KestWindow::selectionElement() const
{
    return solutionElement() ? eventState.selectedProjectItem : nullptr;
}

int KestWindow::projectBuild(ProjectElement *node, const BuildRequest &request)
{
    ProjectSystem *system = shellContext.projectSystem();
    return system ? system->build(node, request) : BuildFailedResult;
}


// ---- Forwarded to the build controller

bool KestWindow::build(int code) { return buildControl->buildCommand(code); }
bool KestWindow::build(int code, bool showMemoryUsage, bool quiet) { return buildControl->build(code, showMemoryUsage, quiet); }
bool KestWindow::buildActiveProject() { return buildControl->buildActiveProject(); }
void KestWindow::buildAndDebug() { buildControl->buildAndDebug(); }
void KestWindow::buildAndRun() { buildControl->buildAndRun(); }
void KestWindow::enableBackgroundBuild() { buildControl->enableBackgroundBuild(); }
void KestWindow::clearAndShowBuildLog() { buildControl->clearAndShowBuildLog(); }

void KestWindow::reloadSolution()
{
    sessionControl->reloadSolution();
}

ToolLog *KestWindow::showClearedBuildLog()
{
    buildControl->clearAndShowBuildLog();
    return buildControl->buildLog();
}
void KestWindow::cancelBuild() { buildControl->cancelBuild(); }
void KestWindow::cancelOperation() { buildControl->cancelOperation(); }

// ---- The window's progress slots

void KestWindow::showTraceProgress(const QString &text, double fraction)
{
    const DebugWindows windows = debugControl->debugWindows();
    if (windows.trace)
        windows.trace->showProgress(text, fraction);
    if (windows.executionCounts)
        windows.executionCounts->showProgress(text, fraction);
}

void KestWindow::displayProgress(int done, int total, const char *text, const char *unit)
{
    buildControl->progress().display(done, total, text, unit, buildControl->buildLog(), true);
}

void KestWindow::displayProgress2(int done, int total, const char *text, const char *unit, BuildLog *log)
{
    buildControl->progress().display(done, total, text, unit, log, true);
}

void KestWindow::displayProgress2(int done, int total, const char *text, const char *unit, BuildLog *log,
                                  bool blockInput)
{
    buildControl->progress().display(done, total, text, unit, log, blockInput);
}
