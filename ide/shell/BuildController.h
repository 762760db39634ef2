// The main window's build commands: every build, rebuild, clean and export command arrives as a
// code and becomes one build request of the project system with the sixteen builders and the
// idler over the main build log; it ends in a result line of the log, the status-bar counts and
// the IDE state. The window owns one and forwards its build and progress slots to it; the
// builders, the idler, the stop button, the cancel request and the progress display live here,
// and the host is what it uses of the window.
#pragma once

#include "ide/shell/ProgressDisplay.h"
#include "ide/shell/ShellContext.h"

#include <QPointer>
#include <QStringList>

#include <memory>

class BuildLog;
struct BuildRequest;
class CodeEdit;
class DiagnosticParser;
class ProjectExplorer;
class ProjectLoadProgressInterface;
class QDateTime;
class QString;
class KestBuilder;
class KestIdler;
class ProjectElement;
class QToolButton;
class QWidget;

class BuildController {
public:
    // What the build commands need of the main window: what a command builds, the one way a
    // build goes to the project system, the IDE state, the flavour's hooks before and after a
    // build, its editors, and the status bar that shows the progress.
    class Host : public ProgressDisplay::Host {
    public:
        // The window itself: the parent of the build log and of the build commands' questions.
        virtual QWidget *window() const = 0;
        // The IDE state (the window's State values).
        virtual int state() const = 0;
        virtual void setState(int state) = 0;
        // False when a debug session runs and the user chose to keep it.
        virtual bool confirmStopDebugging() = 0;
        virtual ProjectElement *solutionElement() const = 0;
        virtual ProjectElement *activeProjectElement() const = 0;
        virtual ProjectElement *selectionElement() const = 0;
        virtual QString configuration() const = 0;
        virtual int projectBuild(ProjectElement *node, const BuildRequest &request) = 0;
        virtual DiagnosticParser *createDiagnosticParser() = 0;
        // The modified editors are saved first; false when a save failed.
        virtual bool saveModifiedEditors() = 0;
        // A build ended: the code editors repaint their marks and the window's editors refresh.
        virtual void editorsAfterBuild() = 0;
        virtual void showTranscript() = 0;
        virtual void setBuildErrorCounts(int errors, int warnings, int notes) = 0;
        virtual void showMemoryUsageSummary(ProjectElement *project, const QString &configuration) = 0;
        virtual void showBuildCommands(const QStringList &lines) = 0;
        // A build or clean starts: from now on the status bar's counts are a build's.
        virtual void buildStarted() = 0;
        // The explorer that shows what a build changed; null without one.
        virtual ProjectExplorer *projectExplorer() = 0;
        // The log the locate commands step through next.
        virtual void setLocateTarget(QWidget *log) = 0;
        virtual void debugStartActive() = 0;
        virtual void debugExecuteActive() = 0;
        // The window's signals.
        virtual void buildFinished() = 0;
        virtual void message(const QString &text) = 0;
        virtual void invalidateMemoryWindows() = 0;
    };

    // Builds for the host with the context's project system and settings; the context outlives it.
    BuildController(std::unique_ptr<Host> host, const ShellContext &context);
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
    // Builds the node with a recording builder and shows the command lines (flags 10, or 1034
    // with unity builds disabled, plus the given flags).
    void exportBuildCommands(ProjectElement *element, unsigned flags, bool batch = false);

    void cancelBuild();
    void cancelOperation();
    void showStopButton();
    void hideStopButton();
    bool cancelRequested() const { return cancelRequest; }
    void invalidateExecutableInfo();
    // Result of the last runBuild: 0 up to date, 1 built, 2 failed, 3 terminated.
    int lastBuildResult() const { return lastResult; }
    void setLastBuildResult(int result) { lastResult = result; }
    // Asked by the debugger's out-of-date check: the next build keeps the log.
    void keepBuildLogOnce() { keepLogOnce = true; }
    // What builds use while the toolbar boxes are missing (before they are made, or without
    // them): the active project and configuration by name; and the index the configuration
    // box goes back to when its edit item is chosen.
    struct Selection {
        QString project;
        QString configuration;
        int configurationIndex = 0;
    };
    Selection &selection() { return chosen; }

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

    std::unique_ptr<Host> hostObject;
    Host &host;
    const ShellContext &context;
    std::unique_ptr<Machinery> machinery;
    bool cancelRequest = false;
    int lastResult = 0;
    Selection chosen;
    bool keepLogOnce = false;
    QPointer<QToolButton> stopButton;
    ProgressDisplay progressDisplay;
};
