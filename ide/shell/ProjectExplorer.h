// What the main window asks of the project window about the open solution: open, save and
// close it, and which project is active. The project window implements it; until a flavour
// supplies one, StandardProjectExplorer does the same on the project system alone.
#pragma once

#include <QString>

#include <functional>

class ProjectElement;
class ProjectLoadProgressInterface;
class ProjectSystem;
class QWidget;
class SourceControlItem;
class SourceControlOperationUi;
class SourceControlStatusUpdateEvent;

// The project a solution starts with: the first that builds an executable (what Start Debugging
// runs), else the first project; null without one. A project type is a "Common" setting.
ProjectElement *startupProject(ProjectSystem *system);
// Only the executable one: a window that shows the projects in an order of its own falls back to
// its own first row, not the file's.
ProjectElement *executableStartupProject(ProjectSystem *system);

class ProjectExplorer {
public:
    virtual ~ProjectExplorer() = default;
    // Opens the solution file as the open solution; false (after telling the user) when it
    // could not be read. A packaged solution is unpacked first, and `path` becomes the solution
    // file it held.
    virtual bool openSolution(QString &path, ProjectLoadProgressInterface *progress) = 0;
    // Writes the solution file; false when it could not be written.
    virtual bool saveSolution() = 0;
    virtual void closeSolution() = 0;
    // The active project of the tree; null when none is chosen.
    virtual ProjectElement *activeProject() const = 0;
    // Chooses an active project when none is (the startup project).
    virtual void ensureActiveProject() = 0;
    // A status from the source-control worker, delivered on the GUI thread: the items of the
    // event's path take it. Nothing to do without a tree.
    virtual void sourceControlStatusReceived(const SourceControlStatusUpdateEvent & /*event*/) {}
    // A project file of the open solution changed on disk: offers to read it again. Nothing to
    // do without a tree.
    virtual void checkProjectChanged() {}
    // The active editor now shows the file: the tree follows it. Nothing to do without a tree.
    virtual void syncToFile(const QString & /*path*/) {}
    // The main window's build configuration changed: the tree shows the files, outputs and
    // settings of that configuration.
    virtual void setActiveConfiguration(const QString & /*configuration*/) {}
    // A build starts: the sizes shown now become the ones a build's change is measured against.
    virtual void rememberStatistics() {}
    // The node's outputs (and with `deep` its descendants') are to be looked up again.
    virtual void clearOutputFiles(ProjectElement * /*element*/, bool /*deep*/) {}
    // A build step of the node ended in the active configuration: its row reads its outputs again.
    virtual void refreshElementItem(ProjectElement * /*element*/) {}
    // The current row is shown again (a build ended): the Properties window, the commands.
    virtual void refresh() {}
    // The properties of the current row's node, in the project properties dialog. Nothing to
    // do without a tree.
    virtual void showProperties() {}
    // The IDE state changed: the explorer's own commands follow it and the current row.
    virtual void updateActions() {}
    // A project the new-project wizard made: shown (with the new solution it made, or under its
    // solution) and made the active project.
    virtual void showNewProject(ProjectElement * /*project*/, bool /*newSolution*/) {}
    // The rows above every project are opened.
    virtual void revealProjects() {}
    // The package and installation files the node names are copied into its project's
    // directory (with `outsideProject`, every file not in that directory).
    virtual void importAllFiles(ProjectElement * /*node*/, bool /*outsideProject*/) {}
    // Adds the file below the node (a project, folder or solution) as the user adds one: the one
    // naming rule, the question about a file already in the project (none when quiet; a
    // duplicate is then not added) and the new row. The new element, or null (also where
    // nothing can add files).
    virtual ProjectElement *addFileToProject(ProjectElement * /*node*/, const QString & /*path*/, bool /*quiet*/)
    {
        return nullptr;
    }
    // The folder becomes a dynamic folder over the directory (as the user entered it) with the
    // filter, recursion and exclude text, its files read from disk, and the rows below it follow.
    virtual void setupDynamicFolder(ProjectElement * /*folder*/, const QString & /*directory*/,
                                    const QString & /*filter*/, bool /*recurse*/, const QString & /*exclude*/)
    {
    }
    // A source-control command on the selection: the explorer gathers its items (with the
    // Recursive bit also every file below them, each once) and runs the operation with the
    // code's confirmation setting, asking `ui`. Nothing to do without a tree under source control.
    virtual void runSourceControlOnSelectedItems(int /*code*/, SourceControlOperationUi & /*ui*/) {}
    // A row of an operation's dialog was double-clicked: its file against the repository's copy.
    virtual void compareWithSourceControl(SourceControlItem * /*item*/) {}
    // An operation touched the item: its status is asked again, and the refresh timer restarts.
    virtual void requerySourceControlStatus(SourceControlItem * /*item*/) {}
    virtual void restartSourceControlRefresh() {}
};

class StandardProjectExplorer : public ProjectExplorer {
public:
    // Messages go over the widget. Without a look-up the process's project system is used.
    explicit StandardProjectExplorer(QWidget *window, std::function<ProjectSystem *()> system = {})
        : m_window(window), m_system(std::move(system))
    {
    }

    bool openSolution(QString &path, ProjectLoadProgressInterface *progress) override;
    bool saveSolution() override;
    void closeSolution() override;
    ProjectElement *activeProject() const override { return m_activeProject; }
    void ensureActiveProject() override;
    // Without a tree to show there is nobody to ask: a file already in the project is skipped.
    ProjectElement *addFileToProject(ProjectElement *node, const QString &path, bool quiet) override;
    // Without a tree there are no rows to follow: the settings are stored as given.
    void setupDynamicFolder(ProjectElement *folder, const QString &directory, const QString &filter, bool recurse,
                            const QString &exclude) override;

private:
    ProjectSystem *system() const;

    QWidget *m_window;
    std::function<ProjectSystem *()> m_system;
    ProjectElement *m_activeProject = nullptr;
};
