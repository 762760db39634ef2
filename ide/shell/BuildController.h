// The main window's build commands: every build, rebuild, clean and export command arrives as a
// code and becomes one build request of the project system with the sixteen builders and the
// idler over the main build log; it ends in a result line of the log, the status-bar counts and
// the IDE state. The window owns one and forwards its build and progress slots to it; the
// builders, the idler, the stop button, the cancel request and the progress display live here.
#pragma once

#include "ide/shell/ProgressDisplay.h"
#include "ide/shell/ShellContext.h"

#include <QPointer>

#include <memory>

class BuildLog;
class ProjectLoadProgressInterface;
class QDateTime;
class QString;
class KestBuilder;
class KestIdler;
class KestWindow;
class ProjectElement;
class QToolButton;

class BuildController {
public:
    // Builds for the window with the context's project system and settings; both outlive it.
    BuildController(KestWindow &window, const ShellContext &context);
    ~BuildController();
    BuildController(const BuildController &) = delete;
    BuildController &operator=(const BuildController &) = delete;

    // Makes the main build log "#Build_Log" (unless one exists), the idler over it and the
    // builders; once.
    void createBuilders();
    BuildLog *buildLog() const;
    KestIdler *buildIdler() const;
    KestBuilder *builder(int index) const;

    // A build command by its code (0 to 28); false when nothing was built or the build failed
    // (or the user cancelled it, for the command form).
    bool buildCommand(int code);
    bool build(int code, bool showMemoryUsage, bool quiet);
    bool buildActiveProject();
    void buildAndDebug();
    void buildAndRun();
    void enableBackgroundBuild();
    void clearAndShowBuildLog();
    bool runBuild(ProjectElement *node, bool batch, bool rebuild, bool force, bool withDependencies,
                  bool withInputs, bool showMemoryUsage, bool quiet);
    void cleanBuild(ProjectElement *node, bool batch, bool withDependencies);
    void exportBuildCommands(ProjectElement *element, unsigned flags, bool batch);

    void cancelBuild();
    void cancelOperation();
    void showStopButton();
    void hideStopButton();
    bool cancelRequested() const { return cancelRequest; }
    void invalidateExecutableInfo();

    // What the main build log shows while a solution loads: the progress of the load, and the
    // line that the solution is ready.
    std::unique_ptr<ProjectLoadProgressInterface> createProjectLoadProgress();
    void addSolutionReadyLine(const QString &text, const QDateTime &start, int projects);

    // The status-bar progress of builds and other long operations.
    ProgressDisplay &progress() { return progressDisplay; }

private:
    struct Machinery;

    // "Environment/Build/Building Threads", 0 without it.
    int buildingThreads() const;

    KestWindow &window;
    const ShellContext &context;
    std::unique_ptr<Machinery> machinery;
    bool cancelRequest = false;
    QPointer<QToolButton> stopButton;
    ProgressDisplay progressDisplay;
};
