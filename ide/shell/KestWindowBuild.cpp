// The build commands of the main window: the build controller does them; what stays here are
// the elements a command builds and the one way every build goes to the project system.

#include "ide/shell/KestWindow.h"

#include "ide/shell/BuildController.h"
#include "ide/shell/ProgressDisplay.h"
#include "project/build/BuildRequest.h"
#include "project/build/Builder.h"
#include "project/model/ProjectElement.h"
#include "project/model/ProjectSystem.h"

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
    return solutionElement() ? selectedProjectItem : nullptr;
}

int KestWindow::projectBuild(ProjectElement *node, const BuildRequest &request)
{
    ProjectSystem *system = shellContext.projectSystem();
    return system ? system->build(node, request) : BuildFailedResult;
}


// ---- Forwarded to the build controller

void KestWindow::createBuilders() { buildControl->createBuilders(); }
BuildLog *KestWindow::buildLog() const { return buildControl->buildLog(); }
KestBuilder *KestWindow::builder(int index) const { return buildControl->builder(index); }
bool KestWindow::build(int code) { return buildControl->buildCommand(code); }
bool KestWindow::build(int code, bool showMemoryUsage, bool quiet) { return buildControl->build(code, showMemoryUsage, quiet); }
bool KestWindow::buildActiveProject() { return buildControl->buildActiveProject(); }
void KestWindow::buildAndDebug() { buildControl->buildAndDebug(); }
void KestWindow::buildAndRun() { buildControl->buildAndRun(); }
void KestWindow::enableBackgroundBuild() { buildControl->enableBackgroundBuild(); }
void KestWindow::clearAndShowBuildLog() { buildControl->clearAndShowBuildLog(); }
bool KestWindow::runBuild(ProjectElement *node, bool batch, bool rebuild, bool force, bool withDependencies,
                          bool withInputs, bool showMemoryUsage, bool quiet)
{
    return buildControl->runBuild(node, batch, rebuild, force, withDependencies, withInputs, showMemoryUsage, quiet);
}
void KestWindow::cleanBuild(ProjectElement *node, bool batch, bool withDependencies) { buildControl->cleanBuild(node, batch, withDependencies); }
void KestWindow::exportBuildCommands(ProjectElement *element, unsigned flags, bool batch) { buildControl->exportBuildCommands(element, flags, batch); }
void KestWindow::cancelBuild() { buildControl->cancelBuild(); }
void KestWindow::cancelOperation() { buildControl->cancelOperation(); }
void KestWindow::hideStopButton() { buildControl->hideStopButton(); }
void KestWindow::invalidateExecutableInfo() { buildControl->invalidateExecutableInfo(); }

// ---- The window's progress slots

ProgressLabel *KestWindow::progressLabel() const { return buildControl->progress().label(); }

void KestWindow::showTraceProgress(const QString &, double) {}

void KestWindow::displayProgress(int done, int total, const char *text, const char *unit)
{
    buildControl->progress().display(done, total, text, unit, buildLog(), true);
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
