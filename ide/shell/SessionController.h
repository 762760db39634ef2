// The main window's solution and session: choosing and loading a solution with its session,
// writing the session back, the guards and questions before a solution closes or the IDE exits,
// the window state written to the settings (KestWindowSolution.cpp); the registry of windows that
// keep state in the session and the perspective switch (KestWindowStartup.cpp); the settings
// applied once the options dialog has closed (KestWindowServices.cpp). The window owns one and
// its solution and session operations forward here; the bodies live in the files named.
#pragma once

#include "ide/shell/Histories.h"
#include "ide/shell/ShellContext.h"

#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class CodeEdit;
class Edit;
class FilePath;
class HistoryManager;
class PackageSystem;
class ProjectElement;
class ProjectExplorer;
class ProjectLoadProgressInterface;
class QByteArray;
class QCloseEvent;
class QDateTime;
class QRect;
class QWidget;
class SessionObject;
class StandardProjectExplorer;

class SessionController {
public:
    // What the solution and session need of the main window: its project window, the editors it
    // opens and closes, the properties and geometry it keeps, the IDE state and display, the
    // guards of the other topics before a solution closes, and its messages and signals.
    class Host {
    public:
        virtual ~Host() = default;
        // The window itself: the parent of the questions, the object whose properties the
        // session keeps, and what the layout and the window state are read from.
        virtual QWidget *window() const = 0;
        // The flavour's solution operations.
        virtual void loadSolution(const FilePath &path) = 0;
        virtual bool queryCloseSolution(const QString &title) = 0;
        virtual void activeProjectChanged(ProjectElement *project) = 0;
        virtual void resetCallFrames() = 0;
        // Empties the breakpoint window (its rows are in the session file by then).
        virtual void clearBreakpoints() = 0;
        virtual void saveSettings() = 0;
        // The IDE state (the window's State values), its display and the state of the commands.
        virtual int state() const = 0;
        virtual void setState(int state) = 0;
        virtual bool displayEnabled() const = 0;
        virtual void setDisplayEnabled(bool enabled) = 0;
        virtual void refreshState() = 0;
        // The main build log while a solution loads.
        virtual std::unique_ptr<ProjectLoadProgressInterface> createProjectLoadProgress() = 0;
        virtual void addSolutionReadyLine(const QString &text, const QDateTime &start, int projects) = 0;
        virtual void invalidateExecutableInfo() = 0;
        // The guard of the editors' topic: a script runs.
        virtual bool scriptRunning() const = 0;
        // The editors.
        virtual QList<Edit *> openEditors() const = 0;
        // Every code editor's document, then every other editor's.
        virtual QList<Edit *> edits() const = 0;
        virtual QList<CodeEdit *> codeEditors() const = 0;
        virtual CodeEdit *activeCodeEdit() const = 0;
        virtual QWidget *currentEditorWidget() const = 0;
        virtual Edit *openFile(const FilePath &path) = 0;
        virtual CodeEdit *openTextFile(const FilePath &path, const QString &encoding) = 0;
        virtual Edit *openBinaryFile(const FilePath &path) = 0;
        virtual void focusEdit(Edit *edit) = 0;
        virtual bool saveModifiedEditors() = 0;
        virtual void editorDestroyed(QWidget *editor) = 0;
        virtual void refreshEditors() = 0;
        // The window's properties the session keeps.
        virtual QString configuration() const = 0;
        virtual QString activeProject() const = 0;
        virtual void setActiveProject(const QString &project) = 0;
        virtual void setBuildConfiguration(const QString &configuration) = 0;
        // The project window's selection, and the toolbar's project and configuration boxes, go
        // with the solution.
        virtual void forgetSolutionSelection() = 0;
        virtual void clearProjectBoxes() = 0;
        // The perspective the window shows, and the one it just switched to (the box follows).
        virtual QString perspective() const = 0;
        virtual void perspectiveShown(const QString &name) = 0;
        // The geometry outside full screen and maximized (null before the window moved), and
        // the toolbars' state.
        virtual QRect normalGeometry() const = 0;
        virtual QByteArray toolbarState() const = 0;
        virtual HistoryManager *history(History which) const = 0;
        virtual void projectHistoryChanged() = 0;
        // What a perspective command starts.
        virtual void showDashboard() = 0;
        virtual void debugStepOver() = 0;
        virtual void debugStop() = 0;
        // The package system start-up gave the window.
        virtual PackageSystem *packageSystem() const = 0;
        // Messages and signals.
        virtual void displayError(const QString &text) = 0;
        virtual void message(const QString &text) = 0;
        virtual void solutionOpened() = 0;
        virtual void solutionClosed() = 0;
    };

    // What the flavour's windows answer for the solution: the project window's solution
    // operations, whether the source browser parses (the editors' navigation waits for the
    // index) and whether the references window searches (a solution may not close meanwhile).
    // These plain answers: the standard project explorer over the project system, neither busy.
    class SolutionWindows {
    public:
        virtual ~SolutionWindows() = default;
        virtual ProjectExplorer *projectExplorer(SessionController &session);
        virtual bool sourceBrowserParsing() const { return false; }
        virtual bool referencesSearching() const { return false; }
    };

    // Serves the host with the run-long objects it is given.
    SessionController(std::unique_ptr<Host> host, ShellContext services);
    ~SessionController();
    SessionController(const SessionController &) = delete;
    SessionController &operator=(const SessionController &) = delete;

    // The loaded solution file, and its session file; empty when none is loaded.
    QString solutionPath() const { return currentSolutionPath; }
    QString sessionFilePath() const;
    // The solution's root element and its location; null and empty when none is loaded.
    ProjectElement *solutionRoot() const;
    QString solutionRootPath() const;
    // The project window's solution operations of the base window: on the project system.
    ProjectExplorer *standardProjectExplorer();
    // The flavour hands in its windows' answers; the plain ones until it does.
    void setSolutionWindows(std::unique_ptr<SolutionWindows> windows);
    ProjectExplorer *projectExplorer();
    bool sourceBrowserParsing() const;
    bool referencesSearching() const;
    // The references window's answer, asked besides the flavour's windows; none by default.
    void setReferencesSearch(std::function<bool()> searching) { referencesSearch = std::move(searching); }
    // The source navigator's answer whether it indexes, asked besides the flavour's windows.
    void setSourceBrowserParse(std::function<bool()> parsing) { sourceBrowserParse = std::move(parsing); }

    void chooseSolution();
    void reloadSolution();
    void loadSolution(const FilePath &path);
    bool saveSession();
    // The session file itself: written whole from the registry, the open editors and the
    // window's properties (false when it cannot be written); read back into them (false, with
    // the reason, when it cannot be read or is not a session file).
    bool saveSession(const QString &path);
    bool loadSession(const QString &path, QString *reason = nullptr);
    void closeSolution();
    bool queryCloseSolution(const QString &title);
    // Each code editor of a real file asks about its changes; false when one was cancelled.
    bool queryCloseEditors();
    // Asks about a changed solution; false when cancelled or the save failed.
    bool querySaveSolution();
    // The window asks to close: it goes when the solution may close; a failure is shown.
    void closeWindow(QCloseEvent *event);
    // Saves the solution, the editors and the session; with `exit`, then closes the window
    // (unless a save failed or the session question was cancelled).
    void saveEverything(bool exit);
    void saveSettings();

    // The windows that keep state in the session, by key.
    void registerSessionObject(const QString &key, SessionObject *object);
    const QMap<QString, SessionObject *> &sessionObjects() const { return sessionObjectMap; }
    // Without `saveOldSizes` the perspective left keeps the splitter sizes stored for it.
    void setPerspective(const QString &name, bool saveOldSizes = true);
    // A perspective command by its name: the switch and what the perspective starts.
    void perspectiveCommand(const QString &name);
    // The names of changed settings not yet applied: each change adds its key once; applying
    // reads them and the options dialog clears them when it opens.
    const QStringList &pendingSettingKeys() const { return pendingSettings; }
    void notePendingSetting(const QString &key);
    void clearPendingSettings() { pendingSettings.clear(); }
    void applyPendingSettings();

    // Asked by the user (restored defaults, settings that need a new start); read by the program
    // entry after the window and the application are gone, so it is process-wide.
    static bool restartRequested();
    static void setRestartRequested(bool requested);

private:
    std::unique_ptr<Host> hostObject;
    Host &host;
    ShellContext services;
    std::unique_ptr<SolutionWindows> solutionWindows;
    std::function<bool()> referencesSearch;
    std::function<bool()> sourceBrowserParse;
    QString currentSolutionPath;
    // The editors whose own save question was just answered "No", while a close goes on.
    QSet<Edit *> declinedEdits;
    QMap<QString, SessionObject *> sessionObjectMap;
    QStringList pendingSettings;
    std::unique_ptr<StandardProjectExplorer> standardExplorer;
};
