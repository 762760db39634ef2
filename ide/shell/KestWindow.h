// The IDE's one main window. It owns the command set, the window groups and splitters every tool
// window and editor lives in, the popup menus, selectors and status-bar fields the user-interface
// description places, and the IDE state; it handles the file types it registers and is the
// script class "Kest". The IDE only ever makes a flavour subclass, which supplies the
// operations that depend on the toolchain and the debugger. What construction makes and the
// window then only holds (the dock sites and splitters, popup menus, dropdowns, tools, script
// classes and file types) is one WindowFurniture.
//
// The class is split over several files by topic: construction and teardown (KestWindow.cpp),
// the file types' actions (KestWindowFileTypes.cpp), menu bar, toolbars and
// main-window services (KestWindowMenus.cpp), command wiring (KestWindowCommands.cpp), IDE
// state and command enabling (KestWindowState.cpp), window commands (KestWindowWindows.cpp),
// events and messages (KestWindowEvents.cpp), status bar, toolbars, full screen and perspective
// commands (KestWindowStatusBar.cpp), settings followed (KestWindowSettings.cpp) and the slots of
// topics still to come (KestWindowSlots.cpp). Topics that have become parts of their own are owned
// here and reached through forwarders: the build commands (BuildController), the editors and
// the opening of files (EditorController), the solution and session (SessionController), the
// debug commands and display (DebugController), going to places (NavigationController), the
// status-bar counts, state, clock and caption (StatusController), links, the IDE's browser, help,
// packages and feeds (LinksController), and the dialogs of other parts
// that a flavour hands in (ShellDialogs). Each controller is given the ShellContext; the newer
// ones a narrow host as well, a small object over the window (KestWindowHosts.h for the editors,
// the solution and session, the navigation and the links; a nested class for the others).
#pragma once

#include "core/FilePath.h"
#include "ide/shell/DebugController.h"
#include "ide/shell/DebugWindows.h"
#include "ide/shell/DockHost.h"
#include "ide/shell/EditorController.h"
#include "ide/shell/Histories.h"
#include "ide/shell/LinksController.h"
#include "ide/shell/LocateInterface.h"
#include "ide/shell/NavigationController.h"
#include "ide/shell/SessionController.h"
#include "ide/shell/ShellContext.h"
#include "ide/shell/ShellDialogs.h"
#include "project/model/PathMap.h"
#include "ide/shell/StatusController.h"
#include "ide/shell/WindowEventState.h"
#include "ide/shell/WindowFurniture.h"
#include "kit/KitHost.h"
#include "project/build/Bookmark.h"
#include "project/model/FileType.h"
#include "script/engine/ESClass.h"

#include <QDate>
#include <QDateTime>
#include <QEvent>
#include <QHash>
#include <QList>
#include <QMainWindow>
#include <QMap>
#include <QPointer>
#include <QRect>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

class Actions;
class BinaryFileESClass;
class BuildLog;
class BuildScriptHost;
struct BuildRequest;
class BuildLogItem;
class BuildController;
class SessionController;
class KestBuilder;
class KestIdler;
class ProgressLabel;
class BuiltinScript;
class CodeEdit;
class DebugEditorAnswers;
class DiagnosticParser;
class DropdownAction;
class Edit;
class FileDialog;
class FindFilesDialog;
class FluentRibbon;
class Frame;
class HistoryManager;
class NewsFeedUpdater;
class KestAction;
class KestComboAction;
class KestComboBox;
class KestLineEdit;
class KestPopupMenu;
class KestSplitter;
class KestStatusBar;
class KestToolButton;
class KestToolHost;
class NewFileDialog;
class ObjectFileInterface;
class LoadFileSections;
class PackageSystem;
class PackageSystemPackageInfo;
class PackageUpdateIcon;
class ProjectExplorer;
class SourceCodeControlSystem;
class SourceControlLog;
class ProjectLoadProgressInterface;
class ProjectElement;
class ProjectItem;
class PropertyClass;
class PropertyValueList;
class QAction;
class QColor;
class QComboBox;
class QDateTime;
class QDomDocument;
class QLabel;
class QMenu;
class QPrinter;
class QTextStream;
class QTimer;
class QToolBar;
class QUrl;
class QToolButton;
class ReleaseUpdateIcon;
class ScriptSystem;
class SessionObject;
class SimplePropertyValue;
struct FindParameters;
class SourceSearch;
class SymbolicDebuggerInterface;
class TextIconLabel;
class Tool;
class WidgetStrip;
class WindowGroup;
struct DownloadInfo;
struct MemoryUsageSegment;

// Moves the focus later, after the events already queued; a widget destroyed meanwhile gets
// nothing.
class DeferredFocusEvent : public QEvent {
public:
    static const QEvent::Type EventType = static_cast<QEvent::Type>(QEvent::User);
    explicit DeferredFocusEvent(QWidget *widget) : QEvent(EventType), m_widget(widget) {}
    QWidget *widget() const { return m_widget; }
    // Gives the focus to the widget when it still exists; true when it did.
    bool deliver() const;

private:
    QPointer<QWidget> m_widget;
};

class KestWindow : public QMainWindow, public FileTypeHandler, public ESClass, public DockHost, public KitHost {
    Q_OBJECT
    friend class KestToolHost;
    Q_PROPERTY(QString buildConfiguration READ buildConfiguration WRITE setBuildConfiguration)
    Q_PROPERTY(QString activeProject READ activeProject WRITE setActiveProject)
    Q_PROPERTY(QString fileDialogInitialDirectory READ fileDialogInitialDirectory WRITE setFileDialogInitialDirectory)
    Q_PROPERTY(QString fileDialogDefaultFilter READ fileDialogDefaultFilter WRITE setFileDialogDefaultFilter)
    Q_PROPERTY(QStringList debugSearchPath READ debugSearchPath WRITE setDebugSearchPath)
    Q_PROPERTY(QStringList debugSearchFileMap READ debugSearchFileMap WRITE setDebugSearchFileMap)

public:
    // The IDE state; 4 until the first state is set.
    enum State { Idle = 0, Building = 1, Running = 2, Stopped = 3, NotSet = 4 };

    KestWindow();
    ~KestWindow() override;

    // --- Flavour operations (the virtual slots of the slot lists follow them) ---------------
    virtual void connectActions();
    // An object outside the window (start-up's services) that commands bound by the receiver's
    // class reach as they reach the window's own; handed over before connectActions.
    void addCommandReceiver(QObject *receiver) { commandReceivers.append(receiver); }
    QList<QPointer<QObject>> commandReceiverList() const { return commandReceivers; }
    // The editors' process-wide services that the window provides: the log of the editor tools,
    // the formatter of the code formatter tool, the cut and copy actions and the clipboard ring.
    void connectEditorServices();
    virtual DiagnosticParser *createDiagnosticParser();
    virtual void enterDebugPerspective();
    virtual void installScriptClasses(ESContext *context);
    virtual ObjectFileInterface *createObjectFileInterface(const QString &fileName);
    virtual void releaseObjectFileInterface(ObjectFileInterface *objectFile);
    virtual void buildConfigurationChanged(ProjectElement *project, const QString &configuration);
    virtual bool queryCloseSolution(const QString &title);
    virtual void resetCallFrames();
    // The debug capability queries 1 to 10 of the debug display.
    virtual bool debugCapability(int query) const;
    virtual void flavourHook1(void *argument);
    virtual QWidget *createProjectWindow();
    virtual QWidget *createEnvironmentOptionsDialog(const QString &page);
    virtual bool confirmStopDebugging();
    virtual void customizeNewProjectDialog(QWidget *dialog);
    virtual void flavourHook2(void *argument);
    // The new-file dialog for the item (KestWindowNewFile.cpp); a flavour's editor kinds add its
    // own templates before the built-in ones.
    virtual void newFileTemplates(ProjectElement *item);
    virtual void addExistingItems(ProjectElement *element);
    virtual void newProjectDialog();
    // The new-project wizard (KestWindowNewProject.cpp): into a new solution without a node,
    // else into the node's solution, or, with `ask`, where the user says.
    virtual void newProjectDialog(ProjectElement *node, bool ask);
    // A flavour's veto over a template the wizard would list; none by default.
    virtual bool hideProjectTemplate(const QString &name, const QString &type, const QString &templateName) const;
    virtual void clearPendingSettings();
    virtual void applyPendingSettings();
    // Writes the support report: installation check, options, packages, dumps, solution.
    virtual void checkInstallation(QTextStream &stream);
    virtual void stopDebugging();
    virtual QString executableFileFilter() const;
    virtual void setState(int state);
    SymbolicDebuggerInterface *currentDebugger() override;
    // Mode bits: 1 reset, 2 download, 4 stop at the entry point (8 is passed on).
    virtual void startDebugging(ProjectElement *project, const QString &configuration, int mode);
    virtual void debugExecute(ProjectElement *project, const QString &configuration);
    virtual void debugVerify(ProjectElement *project, const QString &configuration);
    virtual void debugGo();
    virtual void debugBreak();
    virtual void debugStep(bool into, int count);
    virtual void debugStepOut(int count);
    virtual bool flavourHook3(void *first, void *second, void *third);

    // --- Members reached by the rest of the IDE -----------------------------------------------
    // What construction makes: dock sites and splitters, popup menus, dropdowns, tools, script
    // classes and file types.
    const WindowFurniture &furniture() const { return *furnitureParts; }
    // Where the window is in its life, the keys the window switcher watches, the normal geometry
    // and the perspective shown.
    const WindowEventState &windowEvents() const { return eventState; }
    // Control is down; a modifier of EditorNext's key is down (the window switcher reads them).
    bool controlHeld() const { return eventState.controlKeyHeld; }
    bool cycleModifierHeld() const { return eventState.cycleKeyHeld; }

    // Events and messages (KestWindowEvents.cpp).
    // The editors, most recently focused first, completed with the open editors never focused.
    QList<Edit *> recentEditors() const;

    // Settings followed (KestWindowSettings.cpp).
    // Start-up, once the dock windows exist: toolbar state, geometry and window state come back,
    // and from here on the window follows every setting change.
    void restoreAndShow();

    // The standard layout with the navigation strip under the ribbon; start-up calls it once the
    // commands are wired.
    virtual void setUpLayout();

    // IDE state and command enabling (KestWindowState.cpp).
    // Applies the current state again (4 becomes 0): after a solution is loaded or closed, a
    // target connects, and when the commands are first wired.
    void refreshState();

    // Editor registry and active editor (EditorController, forwarded). The window never owns its
    // editors: they belong to their window groups and delete themselves when closed.
    EditorController &editorController() const { return *editorControl; }

    // Solution and session lifecycle (SessionController, forwarded).
    SessionController &sessionController() const { return *sessionControl; }

    // Build commands (KestWindowBuild.cpp). The build commands' controller: the main build log,
    // the builders, the idler, the stop button, the cancel request and the last result.
    BuildController &buildController() const { return *buildControl; }
    // The text of an export: one command line per line.
    virtual void showBuildCommands(const QStringList &lines);
    // The memory-usage row of the build log after a build (KestWindowMemorySummary.cpp).
    virtual void showMemoryUsageSummary(ProjectElement *project, const QString &configuration);
    // The active executable's object-file view, made on first use and kept while its file stays
    // the same (KestWindowExecutable.cpp); dropping it tells the windows that read it, unless
    // the flavour that made it is going (it releases the view before its own caches go).
    ObjectFileInterface *activeExecutableInterface() override;
    void dropActiveExecutableInterface(bool tell = true);
    // Handed to the window that takes the find-in-files search (KestWindowExecutable.cpp).
    void findInFiles(const FindParameters &options) override;
    CodeEdit *openDebugSourceFile(const FilePath &file, int line) override;
    FileType *fileTypeFor(const QString &path) override { return fileTypes.find(path); }
    bool openDocument(const QString &path) override;
    void openFileWithChoice(const QString &path, const QString &choice) override { openFile(FilePath(path), choice); }
    // The open-with menu prepared for the selected item, or for a copy of the link.
    QMenu *openWithPopup() override;
    QMenu *openWithPopup(const Bookmark &link) override;
    // The program the summary reads: executablePath's (a hook for tests).
    virtual QString memorySummaryExecutable(ProjectElement *project, const QString &configuration);
    // The solution, the active project and the project explorer's current element.
    ProjectElement *solutionElement() const override;
    ProjectElement *activeProjectElement() const;
    ProjectElement *selectionElement() const;

    // Debug commands and debug display (DebugController, forwarded from KestWindowDebug.cpp and
    // KestWindowDebugDisplay.cpp).
    DebugController &debugController() const { return *debugControl; }
    QString activeBuildConfiguration() const { return buildConfiguration(); }

    // Links, the IDE's browser, help, packages and feeds (LinksController, forwarded).
    LinksController &linksController() const { return *linksControl; }

    // Second-instance messages and packages (KestWindowMessages.cpp). The package system is the
    // program's; start-up hands it over.
    void setPackageSystem(PackageSystem *system) { packages = system; }
    PackageSystem *packageSystem() const { return packages; }
    // The news feeds' fetcher, made by start-up over the run's download list.
    void setNewsFeedUpdater(NewsFeedUpdater *updater) { newsFeeds = updater; }

    // Progress display (ProgressDisplay, forwarded).
    // A '$' progress is mirrored into the trace and execution-count windows.
    virtual void showTraceProgress(const QString &text, double fraction);

    // The file-type table: `registerFileType` enters a type under a lower-case extension.
    void registerFileType(const QString &extension, FileType *type);

    // Menu bar, toolbars, output logs, file-dialog filters and small services (KestWindowMenus.cpp).
    void buildUserInterface();
    void setSelectedProjectItem(ProjectElement *element);
    // The tools of the open-with menu given the link (a file path as its file address) and no node.
    void setSelectedLocation(const Bookmark &link);
    void addOutputLog(QWidget *log, const QString &title);
    void addFileFilter(const QString &patterns, const QString &name, bool isDefault);
    static QString filterPatterns(const QString &extensions);
    // A flavour's own kind of file ("Object Files", "kxo"): offered by the window's file dialog
    // and entered in the run's filter list, which names it for the windows that group open
    // files by kind.
    void addFlavourFileFilter(const QString &name, const QString &extension);
    // What the explorer a flavour makes runs its source-control operations through: the run's
    // log of client output, and start-up's host of the solution's working copy (null before it
    // exists).
    SourceControlLog *sourceControlLog() const;
    SourceCodeControlSystem *sourceControlHost() const;
    // Emits the enabled command's activated() (or triggered()) once, without toggling it or
    // running its own activation; an unknown or disabled name does nothing.
    void triggerCommand(const QString &name);
    // Empties the breakpoint window's list (when there is one) and shows "Not running" again.
    void clearBreakpoints();
    void setFileDialogDefaultFilter(const QString &text);
    static void insertStringListWithPixmap(QComboBox *combo, const QPixmap &pixmap, const QStringList &texts,
                                           int index);

    // Properties.
    QString buildConfiguration() const override;
    QString activeProject() const;
    QString fileDialogInitialDirectory() const;
    void setFileDialogInitialDirectory(const QString &directory);
    QString fileDialogDefaultFilter() const;

    // DockHost and KitHost: the docking framework and the kit reach the window through them.
    QWidgetList openWindows() const override;
    QWidget *activeDocument() const override;
    QStringList perspectiveNames() const override;
    void setCurrentPerspective(const QString &name) override;
    int ideState() const override { return statusControl->state(); }
    QWidget *mainWidget() const override { return const_cast<KestWindow *>(this); }
    bool closingDown() const override { return eventState.destroying; }
    QString currentPerspective() const override { return eventState.perspective; }
    QIcon windowIcon() const override { return QMainWindow::windowIcon(); }
    bool controlKeyHeld() const override { return eventState.controlKeyHeld; }
    bool openTextFile(const QString &path, QWidget *group) override;
    bool quickViewFile(const QString &path) override;
    CodeEdit *newTextEditor(const QString &pattern) override;
    int selectedFrameIndex() const override;
    void selectFrame(int index) override;
    using QMainWindow::setVisible;

    // FileTypeHandler: each action goes to the slot of its name.
    bool view(FileType *type, const QString &path, int option) override;
    bool edit(FileType *type, const QString &path, int option) override;
    bool openSolution(FileType *type, const QString &path, int option) override;
    bool run(FileType *type, const QString &path, int option) override;
    bool action6(FileType *type, const QString &path, int option) override;
    bool action7(FileType *type, const QString &path, int option) override;

    // ESClass: the window as the script object "Kest" (Delay and SetError).
    void call(ESContext *context, ESObject *function, ESObject *thisObject, int argumentCount,
              ESValue *arguments) override;
    ESObject *install(ESContext *context) override;
    // Puts the Kest object on the context's global object and adds the installation directory
    // to its load path.
    void installScriptObject(ESContext *context);

    // The IDE's one script system, made by start-up; null until then (and in tests without one).
    void setScriptSystem(ScriptSystem *scripts) { scriptSystemPart = scripts; }
    ScriptSystem *scriptSystem() const { return scriptSystemPart; }
    // The Debug object's class comes from the debugger's script layer; until it is handed in the
    // scripts see no Debug object.
    void setDebugScriptClass(std::unique_ptr<ESClass> debugClass);
    // The Build object's host: the window's build commands, configuration and active project.
    std::unique_ptr<BuildScriptHost> makeBuildScriptHost();

    // The start-up hands in the dialogs of the running IDE (tests hand in their own).
    void setDialogs(std::unique_ptr<ShellDialogs> dialogs);

signals:
    void message(const QString &text);
    void invalidateDisplayWindows();
    void invalidateMemoryWindows();
    void preConnect();
    void onConnect();
    void onDisconnect();
    void startingDebugger(ProjectElement *project, const QString &configuration);
    void switchingDebugger(ProjectElement *project, const QString &configuration);
    void stoppingDebugger();
    void startingExecution();
    void fileLinesChanged(const FilePath &path, int line, int count);
    void fileSaved(const FilePath &path);
    // A solution was loaded, or the open one closed; a build ended and its log holds the new
    // diagnostics (the language services and the editors' line marks follow them).
    void solutionOpened();
    void solutionClosed();
    void buildFinished();
    // The item the user works on (the focused editor's file, or a node a window selected; null
    // for none) and the active project; the Properties window shows their settings.
    void selectedProjectItemChanged(ProjectElement *element);
    void activeProjectSwitched(ProjectElement *project);
    // The "Build Configurations" dialog closed: configurations may be new, renamed or gone.
    void buildConfigurationsEdited();
    // The cached object-file view of the active executable is gone; ask again for a new one.
    void activeExecutableDropped();
    // After each update of the commands: the code editor the window works with (the active
    // widget's when it is one, else the active code editor; null when none). The outline follows it.
    void activeCodeEditShown(CodeEdit *editor);

public slots:
    void showAllToolbars();
    void hideAllToolbars();
    void findProject();
    // Opening files (KestWindowFiles.cpp). The mod state is the editor's read-only mode; an
    // empty encoding lets the window choose (the file's "File Encoding" in the solution, else
    // "Default"). Each answers the editor now showing the file, or null.
    Edit *openFile(const FilePath &path);
    Edit *openFile(const FilePath &path, int modState);
    void openFile(const FilePath &path, const QString &kind);
    CodeEdit *openTextFile(const FilePath &path, int modState);
    CodeEdit *openTextFile(const FilePath &path, int modState, const QString &encoding);
    CodeEdit *openTextFile(const FilePath &path, int modState, const QString &encoding, const QPixmap &icon);
    CodeEdit *openTextFile(const FilePath &path, int modState, const QString &encoding, const QPixmap &icon,
                           WindowGroup *group);
    Edit *openBinaryFile(const FilePath &path, int modState);
    Edit *openBinaryFile(const FilePath &path, int modState, const QPixmap &icon);
    Edit *openBinaryData(const QByteArray &bytes) override;
    void editFile(const FilePath &path);
    void editFile(const FilePath &path, bool focus);
    void runFile(const FilePath &path);
    void runScript(const FilePath &path, const QString &arguments) override;
    // The ScriptRun command: the active code editor's text, under its file's name.
    void runScript();
    void dataTipRequested(CodeEdit *editor, int position, const QString &word);
    void marginTipRequested(CodeEdit *editor, int line);
    void updateDebugState() override;
    void showMessage(const QString &text);
    void showError(const QString &text) override;
    void showWarning(const QString &text);
    void showNote(const QString &text);
    // The debugger's error callback.
    void debuggerReportError(const QString &text);
    void closeSolution();
    // Writes the session file of the open solution; false when the user chose to go on without.
    // Throws KestCancelException when the user cancelled.
    bool saveSession();
    // Saves every modified editor, then the histories and the settings, even after a failed
    // save; true when every save succeeded.
    bool saveAll();
    virtual void showStatusBarMenu(const QPoint &position);
    void callFrameSelected(int index);
    virtual void saveSettings();
    virtual void editorNextClicked();
    virtual void editorPrevClicked();
    virtual void editorNextTabClicked();
    virtual void editorPrevTabClicked();
    virtual void windowSwitchPreviousClicked();
    virtual void windowResetLayout();
    // Closes the windows in order up to the first that refuses; false when one refused.
    bool closeWindows(const QList<QWidget *> &windows);
    virtual void windowCloseFocused();
    virtual void windowCloseAllClicked();
    virtual void closeAllUneditedWindows();
    virtual void closeOtherWindows();
    virtual void closeAllLeft();
    virtual void closeAllRight();
    virtual void tabsSortAlphabetically();
    virtual void refreshEditors();
    virtual void clearClipboard();
    virtual void exit();
    virtual void pageSetup();
    virtual void printPreview();
    virtual void print();
    virtual void selectInFileExplorer();
    virtual void copyFullPath();
    virtual void pasteNewDocument();
    virtual void newBlankFile();
    virtual void addExistingFileToSelection();
    virtual void addNewFileToSelection();
    virtual void addExistingFileToActiveProject();
    virtual void addNewFileToActiveProject();
    virtual void addNewProjectToSolution();
    virtual void newProject();
    virtual void newFile();
    virtual void viewProjectProperties();
    virtual void editProjectConfigurations();
    virtual void editProjectDependencies();
    virtual void editBatchBuildConfigurations();
    virtual void viewProjectMacrosClicked();
    virtual bool buildActiveProject();
    void setBuildErrorCounts(int errors, int warnings, int notes);
    void locateNext();
    void locatePrevious();
    void playRecording();
    void startRecording();
    // Recording ends and its keystrokes go, whatever the state (the recording commands' keys are
    // applied again after it).
    void stopKeystrokeRecording();
    void pauseRecording(bool paused);
    void stopRecording();
    void cancelRecording();
    void openQuickClicked();
    void openFromSolutionClicked();
    void openInFileExplorer();
    void openInFileEditor();
    void fileOpenFileClicked();
    void fileOpenSolutionClicked();
    void fileCloseClicked();
    void fileSaveAllClicked();
    void findSymbolClicked();
    void fileSaveAllAndExit();
    void findInFiles();
    void findInDocument();
    void findInProject();
    void findInSolution();
    void findTags(const QStringList &tags);
    void findFixmeTags();
    void findAttentionTags();
    void findLintTags();
    void helpHelpClicked();
    void helpAboutClicked();
    void helpSyncContents();
    void helpReload();
    void helpFAQClicked();
    void helpSuggestionClicked();
    void helpSupportClicked();
    void helpSupportReportClicked();
    void helpHomePageClicked();
    void waypointSnapPoint();
    void waypointBack();
    void waypointForward();
    void browseForward();
    void browseBack();
    void browseRefresh();
    void browseHome();
    void initHelpHome();
    void browseOpenExternal();
    void showDashboard();
    // The subscribed feeds (pinned favourites), or one feed, fetched into the news through the
    // feed updater start-up hands the window; nothing without one.
    virtual void updateFeeds();
    void updateFeed(const QString &address, const QString &name);
    void feedDownloadFinished(const DownloadInfo &download);
    void parseRSSFeed(QDomDocument &document);
    void webClearHistory();
    void browseIncreaseTextSize();
    void browseDecreaseTextSize();
    void browseSmallestTextSize();
    void browseSmallerTextSize();
    void browseMediumTextSize();
    void browseLargerTextSize();
    void browseLargestTextSize();
    virtual void solutionLoadClicked();
    void reverseLayout();
    void toggleRibbon();
    void focusWindowsWindow();
    void debugDownloadActiveClicked();
    void debugStartActiveClicked();
    void debugSwitchDebugModeClicked();
    void debugStepIntoActiveClicked();
    void debugResetActiveClicked();
    void debugAttachActiveClicked();
    void debugExecuteActiveClicked();
    void debugVerifyActiveClicked();
    void debugStartSelectedClicked();
    void debugStepIntoSelectedClicked();
    void debugResetSelectedClicked();
    void debugAttachSelectedClicked();
    void debugExecuteSelectedClicked();
    void debugVerifySelectedClicked();
    virtual void debugStopClicked();
    virtual void debugRestartClicked();
    void debugGoClicked();
    void debugContinueClicked();
    void debugRunToMainClicked();
    void debugBreakClicked();
    void debugStepIntoClicked();
    void debugStepOverClicked();
    void debugStepOutClicked();
    void debugRunToClicked();
    void debugShowNextClicked();
    void debugSetNextStatementClicked();
    void debugFrameUpClicked();
    void debugFrameDownClicked();
    void debugAutoStepToggled(bool on);
    void debugEditSearchPaths();
    void debugLoadSymbols();
    void debugUnLoadSymbols();
    void locateToAddress();
    void viewFullScreenToggled(bool on);
    void exitFullScreenMode();
    void viewToggleDocks();
    void viewWebBrowser();
    void setWebBrowserTextSize(int size);
    void webBrowserContextMenuRequested(const QPoint &position);
    void updateEditInfo();
    void toggleTargetDeviceStatusDisplay();
    void toggleBuildStatusDisplay();
    void toggleInsertOverwriteStatusDisplay();
    void toggleReadOnlyStatusDisplay();
    void toggleCaretPositionStatusDisplay();
    void toggleTimeDisplay();
    void toggleStatusBarSizeGrip();
    void toggleStatusBar();
    void copyStatusBarMessage();
    void hideStatusBar();
    void showStatusBar();
    void enableBackgroundBuild();
    // A build command by its code (0 to 28); false when nothing was built or the build failed.
    virtual bool build(int code);
    bool build(int code, bool showMemoryUsage, bool quiet);
    virtual void runSourceControlOperation(int code);
    void buildAndDebug();
    void buildAndRun();
    void cancelBuild();
    void keyboardMapClicked();
    void updateGUI();
    void updateGUI(QWidget *focus);
    void updateEditor();
    // Opens the file in a code editor at the column and line (from 1; 0 or less: none).
    CodeEdit *locateTextEditor(const FilePath &path, int column, int line) override;
    ToolLog *showClearedBuildLog() override;
    void reloadSolution() override;
    void locateDisassembly(unsigned address) override;
    void locateDisassembly(const QString &symbol);
    void locateDisassembly(const FilePath &path, int line) override;
    void emit_invalidateDisplayWindows();
    void emit_invalidateMemoryWindows();
    void focusWindow(QWidget *window) override;
    virtual void focusEdit(Edit *edit) override;
    void showWindow(QWidget *window, bool focus) override;
    virtual void showWindow(QWidget *window);
    void hideWindow(QWidget *window) override;
    // Brings a window that is open in its group to the front there (it is not given the focus); a
    // window closed in its group, or in none, stays as it is.
    virtual void raiseInGroup(QWidget *window);
    void toggleWindow(QWidget *window) override;
    void setVisible(QWidget *window, bool visible);
    void activeProjectSelected(int index);
    void activeConfigurationSelected(int index);
    void activePerspectiveSelected(int index);
    bool externalBrowserShowURL(const QString &url) override;
    void externalBrowserShowRedirect(const QString &url);
    // The maker's web address for a redirect name.
    QString redirectURL(const QString &name);
    // A message to the address in the desktop's mail program; false when no handler took it.
    bool sendMail(const QString &address, const QString &subject, const QString &body);
    void linkClicked(const QString &url);
    void linkClicked(const QString &url, const QStringList &arguments);
    void linkClicked(const Bookmark &link);
    void focusURL(const QString &url);
    void addToFavorites();
    void logWindowSelected(int index);
    void linkHighlighted(const QString &url);
    void locateToPC(unsigned address) override;
    virtual void settingChanged(const QString &key);
    virtual void refreshProperties(ProjectItem *item, PropertyValueList *properties);
    void updateColorScheme();
    void reloadProject();
    void openLastProject();
    // Loads the solution file and restores its session.
    void loadSolution(const FilePath &path) override;
    void projectHistoryChanged();
    void locateBookmark(const Bookmark &link) override;
    void goToBookmarkWithSnapback(const Bookmark &link);
    void goToBookmarkWithSnapback(const Bookmark &link, const QString &snapback) override;
    void goToBookmark(const Bookmark &link);
    void goToBookmark(const Bookmark &link, bool focus);
    void goToBookmark(const Bookmark &link, const QString &snapback);
    void editorLinesChanged(int line, int count);
    void displayError(const QString &text);
    void displayProgress(int done, int total, const char *text, const char *unit);
    void displayProgress2(int done, int total, const char *text, const char *unit, BuildLog *log);
    void displayProgress2(int done, int total, const char *text, const char *unit, BuildLog *log, bool blockInput);
    void setBuildConfiguration(const QString &configuration);
    void setActiveProject(const QString &project);
    virtual void activeProjectChanged(ProjectElement *project);
    QStringList debugSearchPath() const;
    void setDebugSearchPath(const QStringList &path);
    QStringList debugSearchFileMap() const;
    void setDebugSearchFileMap(const QStringList &map);
    void updateDebugActions();
    bool displayEnabled() const { return eventState.displayOn; }
    void setDisplayEnabled(bool enabled);
    void sourceBreakpointStateChanged(const FilePath &path, int line);
    void handleMessage(const QString &message);
    void refreshPackageDocs();
    void managePackages();
    void manualInstallPackages();
    void installPackages(const QStringList &packages);
    // True when nothing named needs installing or the user installed it.
    bool installMissingPackages(const QStringList &packages);
    void installPackages();
    void updatePackage(const QString &package);
    void updatePackages();
    void removePackages();
    void reinstallPackages();
    void viewPackages();
    void downloadPackages();
    void checkSolutionPackageDependencies(const QStringList &packages);
    void binaryCompare();
    void deviceChange(int deviceType, int deviceEvent);
    void openToolsDotXML();
    virtual void refreshReleaseUpdateAvailableIcon();
    void refreshPackageUpdateAvailableIcon();
    void doubleEsc();
    void clearAndShowBuildLog();
    void setPerspective(const QString &name);
    void setPerspective();
    void cancelOperation();
    // Starts the program again with the same arguments once this run has ended.
    void requestRestart();
    void updateEditInfo(Edit *edit);
    void pasteText(const QString &text);
    void searchKest();

protected slots:
    // The package system's documentedFileInstalled: the link address, its text and its group.
    void packageFileInstalled(PackageSystemPackageInfo *package, const QString &location, const QString &title,
                              const QString &group);
    void packageRemoved(PackageSystemPackageInfo *package);
    void openWithMenuAboutToShow();
    void logMenuAboutToShow();
    void toolbarMenuAboutToShow();
    void undoMenuAboutToShow();
    void redoMenuAboutToShow();
    void activeProjectMenuAboutToShow();
    void activeConfigurationMenuAboutToShow();
    void activePerspectiveMenuAboutToShow();
    void findBuildConfiguration();
    void goToHeader();
    void goToHeaderOpposite();
    void goToHeader(WindowGroup *group);
    void windowMoveOpposite();
    void editorFocused();
    void editorFocused(Edit *edit);
    virtual void editorRenamed(Edit *edit);
    virtual void editorSaved(Edit *edit);
    void undoMultiple(int count);
    void redoMultiple(int count);
    bool onFileView(FileType *type, const FilePath &path, ProjectElement *element);
    bool onFileEdit(FileType *type, const FilePath &path, ProjectElement *element);
    bool onFileLoad(FileType *type, const FilePath &path, ProjectElement *element);
    bool onFileRun(FileType *type, const FilePath &path, ProjectElement *element);
    bool onFileCompile(FileType *type, const FilePath &path, ProjectElement *element);
    bool onFileBuild(FileType *type, const FilePath &path, ProjectElement *element);
    void viewEnvironmentOptionsDialog(const QString &page);
    void viewEditorProperties();
    void toolOptionsClicked();
    void toolDiffClicked();
    void restoreDefaultEnvironmentSettingsClicked();
    void restoreDefaultWindowSettingsClicked();
    void removeAllUserDataClicked();
    void crashTestClicked();
    void showTranscript();
    void editorDestroyed(QObject *editor);
    virtual void setBuildConfiguration(int index);

private slots:
    void selectEditorByIndex();
    void refreshWindowActions(Edit *edit);
    void newSourceCodeBreakpoint();
    void newFunctionBreakpoint();
    void newDataBreakpoint();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void timerEvent(QTimerEvent *event) override;
    void customEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    virtual void windowActivationChange(bool active);
    // The "ViewMenu" popup at the global position, in place of the toolkit's own menu of docks
    // and toolbars; true once it has run.
    virtual bool showDockMenu(const QPoint &position);
    // The toolkit's request for that menu (a right click on a toolbar): the View menu runs
    // instead and the toolkit is given none.
    QMenu *createPopupMenu() override;
    // The text logs' two shared colours, reset (invalid) or taken from the editor scheme; the
    // log windows come with the help and log topic.
    virtual void setTextLogColors(const QColor &first, const QColor &second);
    // Every build of the window goes through here to the project system; tests watch it.
    virtual int projectBuild(ProjectElement *node, const BuildRequest &request);
    // Reports an abstract operation called on a window whose flavour supplies none: asserts in
    // debug builds, warns otherwise.
    static void abstractOperation(const char *name);

    // The dialogs of the link, help, navigation and printing commands that other parts of the
    // IDE build; the plain set until the flavour hands in its own.
    ShellDialogs &dialogs() const { return *dialogSet; }
    // Writes every history list that has a settings key into its setting.
    virtual void writeHistories();

    // --- Data model, in declaration order -------------------------------------------------------
    FileTypeRegistry fileTypes{this};
    QToolButton *undoButton = nullptr;
    QToolButton *redoButton = nullptr;
    KestPopupMenu *openWithMenu = nullptr;
    KestComboBox *activePerspectiveCombo = nullptr;
    QLabel *insertModeField = nullptr;
    // The state the event handlers and window commands keep between events.
    WindowEventState eventState;
    FileDialog *fileDialog = nullptr;

    // The editors and the solution and session (EditorController, SessionController); their
    // hosts, and those of the build, debug, status, navigation and links controllers, are
    // KestWindowHosts' objects.
    friend struct KestWindowHosts;
    std::unique_ptr<EditorController> editorControl;
    std::unique_ptr<SessionController> sessionControl;

    // IDE state and command enabling (KestWindowState.cpp).
    // True while the flavour's current target is connected; the base window has none.
    bool isTargetConnected() const override { return false; }
    // True when the language service exists and has not failed; the base window has none.
    virtual bool languageServiceAvailable() const { return false; }
    // The status bar's counts and state, the clock and the caption (StatusController, forwarded
    // from KestWindowState.cpp and KestWindowStatusBar.cpp).
    std::unique_ptr<StatusController> statusControl;

    // What the controllers are given: the project system and the settings the window works on.
    ShellContext shellContext;
    // Build commands and progress (BuildController, ProgressDisplay).
    std::unique_ptr<BuildController> buildControl;
    std::unique_ptr<ShellDialogs> dialogSet;
    // The debug commands and display.
    std::unique_ptr<DebugController> debugControl;
    // What construction makes, and what the process-wide accessors answer.
    std::unique_ptr<WindowFurniture> furnitureParts;

    PackageSystem *packages = nullptr;

private:
    struct ExecutableView {
        ObjectFileInterface *view = nullptr;
        QString path;
        QDateTime modified;
    } executableView;
    // Construction steps 21 and 24.
    void createSelectors();
    void createStatusFields();
    // Going to places (NavigationController, forwarded from KestWindowNavigation.cpp).
    std::unique_ptr<NavigationController> navigationControl;
    // Links, the IDE's browser, help, packages and feeds (LinksController, forwarded from
    // KestWindowLinks.cpp).
    std::unique_ptr<LinksController> linksControl;
    // Start-up's feed updater, a child of the window.
    NewsFeedUpdater *newsFeeds = nullptr;
    ScriptSystem *scriptSystemPart = nullptr;
    QList<QPointer<QObject>> commandReceivers;
};

// The main window, set first thing by its constructor; null before and after it lives.
KestWindow *kestWindow();

HistoryManager *history(History which);
// The kind of the solution entries of the project history.
constexpr int SolutionHistoryKind = 7;
// The settings key a history is saved under (empty for the unsaved ones) and its mode.
QString historySettingsKey(History which);
int historyMode(History which);

// The twenty window-switch commands "(ShowWindow0)" to "(ShowWindow19)", and "WindowNoOpenEditors".
const std::array<KestAction *, WindowActionCount> &windowActions();
KestAction *windowNoOpenEditorsAction();
// The ribbon of the main window.
FluentRibbon *mainRibbon();
