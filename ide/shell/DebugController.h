// The main window's debug commands and debug display: every debug command becomes one of the
// flavour's debug operations; the call-stack box, the enabling of the debug commands, the
// current-statement marks, the tips and the jumps to source lines and the disassembly follow the
// debugger. The session's own values live here: the current frame, the auto-step loop, the
// search paths and file map, the debugger windows that registered and the source search. The
// window owns one and forwards its debug operations to it; the flavour's operations stay the
// window's and are reached through Host.
#pragma once

#include "core/FilePath.h"
#include "ide/shell/DebugWindows.h"
#include "ide/shell/ShellContext.h"
#include "project/model/PathMap.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class BuildLog;
struct BuildRequest;
class CodeEdit;
class DebugEditorAnswers;
class DockHost;
class Frame;
class KestComboAction;
class ProjectElement;
class SourceSearch;
class SymbolicDebuggerInterface;
class QWidget;

class DebugController {
public:
    // What the debug commands need of the main window: the IDE state and the flavour's debug
    // operations, the project and build it debugs, its editors, messages and notifications.
    class Host {
    public:
        virtual ~Host() = default;
        // The IDE state (the window's State values) and the flavour's operations.
        virtual int state() const = 0;
        virtual void setState(int state) = 0;
        virtual SymbolicDebuggerInterface *debugger() = 0;
        virtual void startDebugging(ProjectElement *project, const QString &configuration, int mode) = 0;
        virtual void debugExecute(ProjectElement *project, const QString &configuration) = 0;
        virtual void debugVerify(ProjectElement *project, const QString &configuration) = 0;
        virtual void debugGo() = 0;
        virtual void debugBreak() = 0;
        virtual void debugStep(bool into, int count) = 0;
        virtual void debugStepOut(int count) = 0;
        virtual bool debugCapability(int query) const = 0;
        virtual bool isTargetConnected() const = 0;
        virtual QString executableFileFilter() const = 0;
        // The project, configuration and build.
        virtual ProjectElement *activeProject() const = 0;
        virtual ProjectElement *selection() const = 0;
        virtual QString configuration() const = 0;
        virtual BuildLog *buildLog() const = 0;
        virtual void clearAndShowBuildLog() = 0;
        virtual int projectBuild(ProjectElement *node, const BuildRequest &request) = 0;
        // Builds the project before a session with the log kept; true when it built.
        virtual bool buildBeforeDebug(ProjectElement *project) = 0;
        // The editors.
        virtual CodeEdit *activeCodeEdit() const = 0;
        virtual QList<CodeEdit *> codeEditors() const = 0;
        // The current widget of the editor group.
        virtual QWidget *currentEditorWidget() const = 0;
        virtual void openFile(const FilePath &path) = 0;
        virtual CodeEdit *openTextFile(const FilePath &path) = 0;
        // The window's file dialog asking for one file to open.
        virtual QString askOpenFileName(const QString &caption, const QString &directory, const QString &filter) = 0;
        virtual void showWindow(QWidget *window) = 0;
        // The parent of the debug commands' dialogs.
        virtual QWidget *dialogParent() const = 0;
        // Messages, the perspective, the display.
        virtual void displayError(const QString &text) = 0;
        virtual void showError(const QString &text) = 0;
        virtual void statusError(const QString &text) = 0;
        virtual void setPerspective(const QString &name) = 0;
        virtual void updateGUI() = 0;
        // Nothing repaints and no window takes the focus while `quiet` (the trace windows' many
        // locates in a row); the display comes back on when it ends.
        virtual void setQuietLocate(bool quiet) = 0;
        // The selector of the call frames on the debug toolbar; null before it is made.
        virtual KestComboAction *callFrameBox() const = 0;
        // The window's signals.
        virtual void startingDebugger(ProjectElement *project, const QString &configuration) = 0;
        virtual void switchingDebugger(ProjectElement *project, const QString &configuration) = 0;
        virtual void stoppingDebugger() = 0;
        virtual void invalidateDisplayWindows() = 0;
    };

    // The session's search values, read by the source search and the session file.
    struct SearchPaths {
        QStringList paths;
        PathMap files;
        bool matchingRootDirectories = true;
    };

    // Debugs for the host with the context's project system and settings (the dock host and the
    // context outlive it); the windows open over the dock host's.
    DebugController(std::unique_ptr<Host> host, DockHost &dock, const ShellContext &context);
    ~DebugController();
    DebugController(const DebugController &) = delete;
    DebugController &operator=(const DebugController &) = delete;

    // The debugger windows (they register themselves) and the editor's answers.
    void setDebugWindows(const DebugWindows &windows) { windowSet = windows; }
    const DebugWindows &debugWindows() const { return windowSet; }
    DebugEditorAnswers &editorAnswers() const { return *answers; }
    void setEditorAnswers(std::unique_ptr<DebugEditorAnswers> editorAnswers);
    SourceSearch &sourceSearch() const { return *search; }
    SearchPaths &searchPaths() { return session; }
    int currentFrame() const { return frame; }
    // The frame the commands act on, taken as it is: nothing is shown or enabled.
    void setCurrentFrame(int index) { frame = index; }
    bool isAutoStepping() const { return autoStepping; }
    void setAutoStepping(bool on) { autoStepping = on; }

    // The execution point and breakpoint states drawn in the editor's margin go; other marks stay.
    static void clearExecutionMarks(CodeEdit *editor);
    // The answer to the question for one file to open ("Locate", "Load Symbols") instead of the
    // host's file dialog; tests set it.
    std::function<QString(const QString &caption, const QString &directory, const QString &filter)> openFileQuestion;

    // Before debugging: a dry build of the project; when it is out of date, builds it (asking
    // first unless "Environment/Build/Build Before Debug"). True: debug now.
    bool checkProjectUpToDate(ProjectElement *project, const QString &configuration);

    // The commands (the window's slots of the same names forward here).
    void startActive(int mode);
    // Start Debugging's key: starts the active project, or continues a stopped session.
    void startOrContinueActive();
    void startSelected(int mode);
    void executeActive();
    void executeSelected();
    void verifyActive();
    void verifySelected();
    void go();
    void continueRun();
    void breakRun();
    void stepInto();
    void stepOver();
    void stepOut();
    void runToCursor();
    void setNextStatement();
    void showNextStatement();
    void frameUp() { selectFrame(frame + 1); }
    void frameDown() { selectFrame(frame - 1); }
    void switchDebugMode();
    void autoStepToggled(bool on);
    void loadSymbols();
    void unloadSymbols();
    void editSearchPaths();
    void setSearchPath(const QStringList &path);
    void newDataBreakpoint();
    void newFunctionBreakpoint();
    void newSourceCodeBreakpoint();
    void sourceBreakpointStateChanged();

    // The session.
    bool isDisassemblyFocused() const;
    void clearMarkedLines();
    void enterDebugState(ProjectElement *project, const QString &configuration);
    void switchDebugger(ProjectElement *project, const QString &configuration);
    void stopDebugging();

    // The display.
    void updateDebugState();
    void selectFrame(int index);
    void callFrameSelected(int index);
    void updateDebugActions();
    void dataTipRequested(CodeEdit *editor, int line, const QString &expression);
    void marginTipRequested(CodeEdit *editor, int line);
    void locateEditor(Frame *frame);
    void locateToPC(unsigned address);
    void locateToAddress();
    CodeEdit *showDisassemblyAt(unsigned address, int flag);
    void locateDisassembly(unsigned address);
    void locateDisassembly(const QString &text);
    void locateDisassembly(const FilePath &path, int line);
    CodeEdit *findCodeEditor(const FilePath &path) const;
    CodeEdit *findCodeEditorOfKind(const FilePath &path, int kind) const;
    CodeEdit *showSourceLine(const FilePath &path, int line, bool mark);
    CodeEdit *openSourceEditor(const FilePath &path);
    FilePath activeExecutablePath();
    FilePath executablePath(ProjectElement *project, const QString &configuration);

    // The debuggers' display settings.
    bool showLabelsInDisassembly() const;
    bool showSourceInDisassembly() const;
    bool stepUsingHardwareStep() const;
    int maximumBacktraceCalls() const;

private:
    void showFrame(Frame *shown, bool focus);
    // Lets the target run: a breakpoint the debugger cannot set leaves it stopped and says why.
    template <class Run, class Before>
    void guardedRun(Run run, Before beforeReport);
    CodeEdit *cursorEditor() const;
    bool isExecutableProject(ProjectElement *project, const QString &configuration) const;

    std::unique_ptr<Host> hostObject;
    Host &host;
    DockHost &dock;
    const ShellContext &context;
    DebugWindows windowSet;
    std::unique_ptr<DebugEditorAnswers> answers;
    SearchPaths session;
    std::unique_ptr<SourceSearch> search;
    int frame = -1;
    bool autoStepping = false;
};
