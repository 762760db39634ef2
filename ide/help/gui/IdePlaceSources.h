// The IDE's answers to the open dialogs' places: the recent files and projects from the two
// history stores, the open editor windows, and the files of the active project or of the whole
// solution for the active configuration. What it reads is handed in and read at each listing,
// so a place shows the IDE as it is when the place is entered.
#pragma once

#include "kit/VirtualStore.h"

#include <QPointer>

#include <functional>

class HistoryManager;
class ProjectElement;
class ProjectSystem;

class IdePlaceSources : public VirtualStoreSources {
public:
    struct Inputs {
        // The project system; null, or one without a solution, lists no project files.
        std::function<ProjectSystem *()> projects;
        // The project window's active project (empty for none) and the configuration chooser's.
        std::function<QString()> activeProject;
        std::function<QString()> configuration;
        // One entry per editor window, most recently active first: its file's name, its path,
        // the window's icon (null when it has none).
        std::function<QList<MatchData>()> editors;
        // The stores of "Environment/File History" and "Environment/Project History".
        HistoryManager *fileHistory = nullptr;
        HistoryManager *projectHistory = nullptr;
        // The picture the main window's file types register for a path; null for none.
        std::function<QPixmap(const QString &path)> fileTypePicture;
    };

    explicit IdePlaceSources(Inputs inputs);

    QStringList recentFiles(int limit) const override;
    QStringList recentProjects(int limit) const override;
    QList<MatchData> openDocuments() const override;
    bool solutionLoaded() const override;
    QString activeProjectDirectory() const override;
    QString activeSolutionDirectory() const override;
    MacroMap activeProjectMacros() const override;
    QStringList projectFiles(bool wholeSolution) const override;
    QPixmap fileTypePicture(const QString &path) const override;

private:
    ProjectSystem *loadedSystem() const;
    ProjectElement *activeProjectElement() const;
    QString configuration() const;

    Inputs m_inputs;
    QPointer<HistoryManager> m_files;
    QPointer<HistoryManager> m_projects;
};
