// The main window's solution and session: choosing and loading a solution with its session,
// writing the session back, the guards and questions before a solution closes or the IDE exits,
// the window state written to the settings (KestWindowSolution.cpp); the registry of windows that
// keep state in the session and the perspective switch (KestWindowStartup.cpp); the settings
// applied once the options dialog has closed (KestWindowServices.cpp). The window owns one and
// its solution and session operations forward here; the bodies live in the files named.
#pragma once

#include "ide/shell/ShellContext.h"

#include <QMap>
#include <QString>

#include <memory>

class FilePath;
class KestWindow;
class ProjectElement;
class ProjectExplorer;
class QCloseEvent;
class SessionObject;
class StandardProjectExplorer;

class SessionController {
public:
    // Serves the window, which outlives it, with the run-long objects it is given.
    SessionController(KestWindow &window, ShellContext services);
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
    bool queryCloseEditors();
    bool querySaveSolution();
    // The window asks to close: it goes when the solution may close; a failure is shown.
    void closeWindow(QCloseEvent *event);
    // Saves the solution, the editors and the session; with `exit`, then closes the window
    // (unless a save failed or the session question was cancelled).
    void saveEverything(bool exit);
    void saveSettings();

    void registerSessionObject(const QString &key, SessionObject *object);
    const QMap<QString, SessionObject *> &sessionObjects() const { return sessionObjectMap; }
    void setPerspective(const QString &name);
    // A perspective command by its name: the switch and what the perspective starts.
    void perspectiveCommand(const QString &name);
    void applyPendingSettings();

private:
    KestWindow &window;
    ShellContext services;
    QString currentSolutionPath;
    QMap<QString, SessionObject *> sessionObjectMap;
    std::unique_ptr<StandardProjectExplorer> standardExplorer;
};
