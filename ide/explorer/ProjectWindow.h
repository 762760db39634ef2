// The project explorer: the dock window over the open solution, its tree of ProjectItem rows
// with the optional size columns, the name filter, the collapse commands, property navigation,
// the active project and the explorer's part of the session file. The window is handed its
// settings and project system; the sizes of build outputs come from a look-up start-up gives it.
#pragma once

#include "ide/editor/kest/KestEditorWindows.h"
#include "ide/explorer/ProjectItem.h"
#include "ide/explorer/RecentProjectItems.h"
#include "ide/shell/KestDockWindow.h"
#include "ide/shell/ProjectExplorer.h"
#include "ide/shell/ShellContext.h"
#include "kit/KestListView.h"
#include "project/model/ProjectEditHistory.h"
#include "project/solution/SessionObject.h"

#include <QDateTime>
#include <QHash>
#include <QMultiHash>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

class DropdownAction;
class KestAction;
class KestPopupMenu;
class ProjectElement;
class PropertyClass;
class PropertyValue;
class PropertyValueList;
class SearchBox;
class SourceCodeControlSystem;
class SourceCodeControlSystemProviderInterface;
class SourceControlLog;
class PendingChangesHost;
class PendingChangesWindow;
class SourceCodeControlSettingsDialog;
class SourceControlStatusQuery;
struct FileStatusRecord;
class SolutionLoadError;
class ToolLog;

class ProjectListView : public KestListView {
    Q_OBJECT
public:
    ProjectListView(ProjectWindow *window, QWidget *parent, const QString &name = QString());
    ProjectWindow *projectWindow() const { return m_window; }

    // A drag always starts from the current row.
    QMimeData *mimeData(const QList<QTreeWidgetItem *> &items) const override;
    QStringList mimeTypes() const override;
    // Whether a row is being edited in place.
    bool isEditing() const { return state() == QAbstractItemView::EditingState; }

protected:
    // Drops go to the window, on rows that take them; the list never moves rows itself.
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    ProjectWindow *m_window;
};

class ProjectWindow : public KestDockWindow,
                      public SessionObject,
                      public ProjectExplorer,
                      public ProjectWindowInterface {
    Q_OBJECT
    Q_PROPERTY(bool canCut READ canCut)
    Q_PROPERTY(bool canCopy READ canCopy)
    Q_PROPERTY(bool canPaste READ canPaste)
    Q_PROPERTY(bool canRename READ canRename)
    Q_PROPERTY(bool canDelete READ canDelete)
    Q_PROPERTY(bool canUndo READ canUndo)
    Q_PROPERTY(bool canRedo READ canRedo)
    // What scripted runs read: every visible row's text, indented by depth, joined with "|".
    Q_PROPERTY(QString rowsText READ rowsText)
    // Every file and solution row's name and source-control status ("main.s: Modified"), joined with "|".
    Q_PROPERTY(QString sourceControlText READ sourceControlText)
public:
    // The sizes of an output file (code, data, read-only); false when they cannot be read.
    using OutputSizes = std::function<bool(const QString &path, ItemStatistics &sizes)>;

    ProjectWindow(QWidget *parent, ShellContext context, const QString &name = QStringLiteral("$ide_project_explorer"));
    ~ProjectWindow() override;

    QString defaultDockSite(const QString &perspective) const override;
    const ShellContext &shellContext() const { return shell; }
    ProjectListView *listView() const { return list; }
    SearchBox *searchBox() const { return search; }
    QWidget *filterPanel() const { return panel; }
    KestAction *nameFilterToggle() const { return nameFilterAction; }
    KestAction *sourceControlFilterToggle() const { return sourceControlFilterAction; }
    // The strip's build button (its menu holds the build commands) and add-folder button.
    DropdownAction *buildDropdown() const { return buildAction; }
    DropdownAction *folderDropdown() const { return folderAction; }
    QTimer *filterTimer() { return &filterDelay; }

    void setOutputSizes(OutputSizes sizes) { outputSizes = std::move(sizes); }
    // Looks the output up; false when there is no look-up or it failed.
    bool readOutputSizes(const QString &path, ItemStatistics &sizes) const;
    void setActiveConfiguration(const QString &name) override;
    QString activeConfiguration() const { return configuration; }

    // ProjectExplorer: the solution is read as the project system reads it, then shown.
    bool openSolution(QString &path, ProjectLoadProgressInterface *progress) override;
    // A packaged solution unpacked into a directory the user chooses; `path` becomes the solution
    // file inside it. False when the user cancelled or the package could not be read.
    bool unpackSolution(QString &path);
    // The directory chooser of the unpacking (the toolkit's by default), given the start.
    void setDirectoryChooser(std::function<QString(const QString &)> chooser) { chooseDirectory = std::move(chooser); }
    // The file-save dialog of save-as and packaging (the toolkit's by default): caption, start, filter.
    using SaveFileChooser = std::function<QString(const QString &, const QString &, const QString &)>;
    void setSaveFileChooser(SaveFileChooser chooser) { chooseSaveFile = std::move(chooser); }
    bool saveSolution() override;
    // Writes every modified solution file, asking what to do when one cannot be written; false
    // when one stays unwritten and the user did not choose to ignore that.
    bool saveSolutionFile();
    void closeSolution() override;
    // Without an active project the first project becomes active (the tree stays as it is).
    void ensureActiveProject() override;
    // What the new-project wizard asks (ProjectWindowNewProject.cpp).
    void showNewProject(ProjectElement *project, bool newSolution) override;
    void revealProjects() override;
    void importAllFiles(ProjectElement *node, bool outsideProject) override;

    // Builds the rows of the open solution (none without one) and restores nothing.
    void showSolution();
    // Empties the tree and forgets the active project and the filter.
    void closeSolutionView();
    bool hasSolution() const;

    ProjectItem *itemOfElement(ProjectElement *element) const { return elementItems.value(element); }
    void forgetItem(ProjectItem *item);
    void recordItem(ProjectItem *item);
    ProjectElement *activeProject() const override;
    QString activeProjectName() const;
    ProjectItem *activeProjectItem() const { return activeItem; }
    void setActiveProjectByName(const QString &name);
    void setActiveProjectItem(ProjectItem *item);
    // The current row and its element; null for none, a property row or a configuration heading.
    ProjectItem *currentProjectItem() const;
    ProjectElement *currentElement() const;
    // The element's row becomes current, scrolled to with "Sync Editor" on.
    void selectElement(ProjectElement *element);

    // ProjectWindowInterface: what the editors ask of the explorer.
    ProjectElement *currentElement() override { return std::as_const(*this).currentElement(); }
    bool sourceControlActive() override { return sccConnected; }
    bool hasItemFor(ProjectElement *node) override { return itemOfElement(node) != nullptr; }
    // The file joins the project, named relative to the project's directory when it lies below it.
    ProjectElement *addFileToProject(ProjectElement *project, const QString &path) override;
    void makeCurrent(ProjectElement *element, bool scroll) override;
    void refresh() override { refresh(false); }
    // The commands that follow the current row: the build commands' compile, adding a folder
    // and the active project's files.
    void updateActions() override;
    // The first row of the kind from `start`: the row and its ancestors, then its subtree and the
    // rows after it, depth first.
    ProjectItem *findItemOfKind(QTreeWidgetItem *start, ProjectItemKind kind) const;
    // The row of the solution's startup project (startupProject), else the first project row.
    ProjectItem *startupProjectItem() const;
    // The row reached by following display names from the first top-level row.
    ProjectItem *findItemByNamePath(const QStringList &names) const;

    // The work queue: rows owe their details (outputs, property rows) until a handler ran.
    void setItemStatus(ProjectItem *item, int bits);
    void queueVisibleItem(ProjectItem *item);
    void queueBackgroundItem(ProjectItem *item);
    void processItemWork(ProjectItem *item, int bits);
    void clearItemWork(ProjectItem *item, int bits);
    bool isQueued(ProjectItem *item) const { return visibleQueue.contains(item) || backgroundQueue.contains(item); }
    int visibleQueueSize() const { return int(visibleQueue.size()); }
    int backgroundQueueSize() const { return int(backgroundQueue.size()); }
    QTimer *workTimer() { return &work; }
    // Where the work queue reports that a whole-tree source-control refresh is done (the
    // "Version Control" log), and whether a background status query still runs (none runs
    // without a hook).
    void setVersionControlLog(std::function<SourceControlLog *()> log) { versionControlLog = std::move(log); }
    void setStatusQueryRunning(std::function<bool()> running) { statusQueryRunning = std::move(running); }
    // A whole-tree source-control refresh starts: the queue reports once its rows are done.
    void beginSourceControlRefresh();
    // A row took its status during the refresh.
    void countSourceControlRefreshItem() { ++refreshItems; }
    bool sourceControlRefreshPending() const { return refreshPending; }
    void refreshElementItem(ProjectElement *element) override;
    void showProperties() override { focusProperties(); }
    void refreshElementTree(ProjectElement *element, bool deep);
    // When a build starts: the sizes before it, and outputs looked up again after it.
    void rememberStatistics() override;
    void clearOutputFiles(ProjectElement *element, bool deep) override;
    // The handlers: the output path and "Output Files" rows, and the property rows.
    void updateItemDetails(ProjectItem *item);
    void updateItemProperties(ProjectItem *item);

    bool canCut() const;
    bool canCopy() const;
    bool canPaste() const;
    bool canRename() const;
    bool canDelete() const;
    bool canUndo() const { return history.canUndo(); }
    bool canRedo() const { return history.canRedo(); }
    bool canAddFolder() const;
    QString rowsText() const;
    // The structural edits' records, the copied element and the rows an edit took out.
    const ProjectEditHistory<ProjectItem> &editHistory() const { return history; }
    const ProjectElementClipboard &clipboard() const { return clipboardElement; }
    const std::vector<ProjectItem *> &removedRows() const { return removedItems; }
    // Clears a property row's value on its node and drops the row and the headings it empties.
    void removePropertyItem(ProjectItem *item);
    // Whether `other` is `item` or lies below it.
    static bool isSelfOrDescendant(QTreeWidgetItem *item, QTreeWidgetItem *other);

    // SessionObject.
    void saveSessionState(QDomDocument &document, QDomElement &element, const QString &directory) override;
    void restoreSessionState(QDomDocument &document, QDomElement &element, const QString &directory) override;

signals:
    void message(const QString &text);
    void warning(const QString &text);
    void activeProjectChanged(ProjectElement *project);
    void currentElementChanged(ProjectElement *element);
    // A property row or configuration heading became current (or was shown again): the
    // Properties window shows the node's settings in that configuration, the property selected.
    void propertiesRequested(ProjectElement *node, const QString &configuration, const QString &property, bool force);

public slots:
    void nameFilterToggled();
    void sourceControlFilterToggled();
    void startNameFiltering();
    void cancelNameFiltering();
    void processFiltering();
    void filterTextChanged(const QString &text);
    // The current project row, else the first project, becomes active and opens.
    void setActiveProject();
    void fileSaved(const FilePath &path);
    void collapseToSolutions();
    void collapseToProjects();
    void collapseToFolders();
    void collapseToFiles();
    void nextProperty();
    void previousProperty();
    void projectChanged(ProjectElement *element);
    void settingChanged(const QString &key);
    void repaintAll();
    // The solution file changed on disk: offers to read it again (not while building or
    // debugging; a declined change is not offered again).
    void checkProjectChanged() override;
    // Writes the solution to a file the user names (".kxp" added) and opens that; on a failed
    // write the open solution stays.
    void saveProjectFileAs();
    // Writes the solution and its files into a project archive the user names.
    void packageSolution();
    // Saves the solution and opens its file in a text editor.
    void editProjectFileAsText();
    // ---- Editing and opening files, dropping on rows, setting a dynamic folder up
    // (ProjectWindowOpen.cpp).
    // The current file row opened for editing as its file type edits it.
    void edit();
    // The file a path property row names, opened as the IDE opens files by default.
    void openFileFromProperty();
    // The current dynamic folder's settings in their editor; accepted, the folder is set up again.
    void dynamicFolderProperties();
    // The script menu's name for Run: the current file row run as the IDE runs files.
    void runScript();
    void refresh(bool force);
    // One slice of the work queue: rows on screen first, about 500 ms at most.
    void refreshNext();
    // The menu of a row (a right click, the menu key or Shift+F10 on the current row); shown
    // only when it has entries.
    virtual void contextMenuRequested(QTreeWidgetItem *item, const QPoint &point, int column);
    // The structural edits: the copied element is kept for pasting, a rename happens in
    // place, removal asks where the loss is more than one row, and each edit can be undone.
    void copy();
    void cut();
    void paste();
    void rename();
    void itemRenamed(QTreeWidgetItem *item, int column);
    void del();
    void remove();
    void removeSelectedItem();
    void undo();
    void redo();

public:
    // Completes the menu of a row with the active configuration; a flavour's explorer adds its
    // own entries. Returns the menu.
    virtual KestPopupMenu *extendContextMenu(KestPopupMenu *menu, ProjectItem *item, const QString &configuration);

    // ---- The context menu's parts (ProjectWindowMenu.cpp).
    // The current row, property rows and configuration headings included.
    ProjectItem *currentPropertyOrItem() const;
    // The favourite properties of the node in the configurations the active one inherits; the
    // number of entries added (a configuration's submenu counts once).
    int addPropertyMenuEntries(KestPopupMenu *menu, ProjectElement *element);
    int addConfigurationPropertyEntries(KestPopupMenu *menu, ProjectElement *element, const QString &configuration);
    void addBatchBuildMenu(KestPopupMenu *menu, ProjectItem *item);
    bool hasBatchBuildConfigurations(ProjectItem *item) const;
    // The source-control entries of the row, into a "Source Control" submenu or inline.
    void addSourceControlMenu(ProjectItem *item, KestPopupMenu *menu, bool submenu);
    // Made on the first menu request that is not for the source-control column.
    KestAction *excludeFromBuildToggle() const { return excludeAction; }
    // The menu the last request showed is handed here just before it opens (tests read it);
    // without a watcher it runs modally.
    void setMenuWatcher(std::function<void(KestPopupMenu *)> watcher) { menuWatcher = std::move(watcher); }

    // ---- Adding, importing and linking (ProjectWindowAdd.cpp).
    // The one road for adding a file below the row: the stored name (a replace macro, else
    // relative to the project, else absolute), the question about a file already in the project
    // (a quiet call adds nothing then), the new row made current. The new row, or null.
    ProjectItem *addFileToProject(ProjectItem *item, const QString &path, bool quiet);
    // ProjectExplorer: the same by node; without a row for the node the file is still added.
    ProjectElement *addFileToProject(ProjectElement *node, const QString &path, bool quiet) override;
    // "Environment/Project Explorer/Filename Replace Macros", in order.
    QStringList filenameReplaceMacros() const;
    // Copies the file into its project's directory (through a temporary file, checked, never
    // onto itself) and makes the element name the copy.
    void copyFileIntoProjectDirectory(ProjectElement *file);
    // Copies the file a path property names into the node's directory and points the property
    // at the copy; false when nothing was imported.
    bool importPropertyFile(ProjectElement *element, PropertyClass *propertyClass, const QString &configuration);
    // Whether the node's "Exclude From Build" is on in the active configuration.
    bool isBuildExcluded(ProjectElement *element) const;
    // Opens the row's file; other rows and rows without a path do nothing.
    void openItem(ProjectItem *item);
    // The row and the rows after it, each followed by the rows below it.
    void openItemTree(QTreeWidgetItem *first);
    // The folder's settings are stored again, its files read from the directory and its rows rebuilt.
    void repopulateDynamicFolder(ProjectItem *item, const QString &storedDirectory, const QString &filter, bool recurse,
                                 const QString &exclude);
    // Rows for the node's file and folder children, below the row.
    void addChildItems(ProjectItem *item);
    void createFolder(ProjectItem *item, const QString &name, const QString &sourceDirectory, const QString &filter,
                      bool recurse, const QString &exclude);
    ProjectItem *addFolderItem(ProjectItem *item, const QString &name, const QString &filter);
    void setupDynamicFolder(ProjectItem *item, const QString &directory, const QString &filter, bool recurse,
                            const QString &exclude);
    // The folder as a dynamic folder over the directory, for a folder with or without a row.
    void setupDynamicFolder(ProjectElement *folder, const QString &directory, const QString &filter, bool recurse,
                            const QString &exclude) override;
    // The property's value in the configuration, macros expanded and made absolute against the
    // node's project, opened as the IDE opens files by default.
    void openFileFromPropertyValue(ProjectElement *element, PropertyClass *propertyClass, const QString &configuration);
    // Something dropped on a row: explorer rows move there (never below themselves), desktop
    // directories become dynamic folders and files join the project.
    void itemDropped(ProjectItem *target, const QMimeData *data);
    // The node, property class and configuration a property row stands for; false for other rows.
    bool propertyRowTarget(ProjectItem *row, ProjectElement *&owner, PropertyClass *&propertyClass,
                           QString &configurationName) const;
    // The file-open dialog of the link command (the toolkit's by default): caption, start, filter.
    void setOpenFileChooser(SaveFileChooser chooser) { chooseOpenFile = std::move(chooser); }

signals:
    // A row was added by an edit the user may undo (a file or a folder).
    void itemAdded(QTreeWidgetItem *parent, ProjectItem *item);

public slots:
    void newFolderClicked();
    void copyFileLocally();
    void importFileFromProperty();
    void importPackageFiles();
    void importDynamicFolder();
    // Links another solution file into the solution ("Insert Link To Existing Solution").
    void importSolution();

    // ---- Activating rows, build exclusion and dynamic folders (ProjectWindowItems.cpp).
    // The node leaves the build (or joins it again) in the active configuration; the outputs it
    // makes stale are cleaned quietly.
    void excludeFromBuild(bool on);
    // The dynamic folder's rows follow its directory again; hand-added files below it go.
    void reloadDynamicFolder();
    // The dynamic folder becomes a regular one holding the files it shows now.
    void removeDynamicFolder();
    // A double click or Return on a row, with the keyboard modifiers held: Shift alone on a
    // double click counts as Return; Shift+Return starts the external editor on a file.
    void doubleClicked(QTreeWidgetItem *item, Qt::KeyboardModifiers state);
    void returnPressed(QTreeWidgetItem *item, Qt::KeyboardModifiers state);
    // Opens the current file row (as its element's open action says), or everything below the row.
    void open();
    void openAll();
    void run();
    // Shows the current row's file selected in the file manager.
    void openInExplorer();
    // "Clear" takes the current file's flag away; any other text is the flag's colour.
    void setFlag(const QString &text);
    // The project properties dialog on the current row's node; cancelled after edits, it offers
    // to undo them.
    void focusProperties();
    // The node's row reads its property details again (nothing when the node has no row).
    void projectPropertiesChanged(ProjectElement *element);

public:
    // ---- Commands on the current file or property row (ProjectWindowFileCommands.cpp).
    // The rows opened most recently; a path is looked for there first.
    const RecentProjectItems &recentItems() const { return recent; }
    // The file row of the path: among the recent rows first, then anywhere in the tree; null
    // when no row shows the file. The selection and the recent order stay as they are.
    ProjectItem *findFileItem(const QString &path) const;
    // The active editor's file: its row becomes current (scrolled to with "Sync Editor" on),
    // looked for among the recent rows, then in the active project, then in the whole solution;
    // a row found in the tree joins the front of the recent rows. Nothing for a file no row shows.
    void syncToFile(const QString &path) override;
    // Sets the value on the node in the active configuration through the project system (which
    // records the old one for undo), then the node's row reads its properties again. False when
    // the project system has no such property.
    bool setProjectProperty(ProjectElement *node, const QString &propertyName, const QString &value);
    // The Yes/No property that chooses a linker script over section placement, and the property
    // naming the script; the project system may define neither.
    static QString linkerScriptSwitchName() { return QStringLiteral("linker_use_linker_script"); }
    static QString linkerScriptFileName() { return QStringLiteral("linker_script_file"); }

public slots:
    // A new value for the current property row, from its editor dialog.
    void editProperty();
    // The current file in a text editor of the group kept for a second look.
    void quickView();
    // The current property row's name joins the favourite properties, or leaves them.
    void toggleFavorite();
    // The current file becomes the named file of its project, in the active configuration.
    void useForMemoryMap();
    void useForSectionPlacement();
    void useForLinkerScript();
    void useForRegisterDefinitions();
    void useForTargetScript();
    void useForThreadsScript();

public:
    // ---- Source control (ProjectWindowSourceControl.cpp).
    // Where the source-control host comes from (start-up's); without it nothing is controlled.
    void setSourceControlHost(std::function<SourceCodeControlSystem *()> host) { sccHost = std::move(host); }
    // Where the background query posts its results (the main window, which hands them back
    // through sourceControlStatusReceived); this window itself by default.
    void setStatusEventReceiver(QObject *receiver) { statusReceiver = receiver; }
    // The File Difference view of compare: left title, right title, left lines, right lines, heading.
    using DiffViewer = std::function<void(const QString &, const QString &, const QStringList &, const QStringList &,
                                          const QString &)>;
    void setDiffViewer(DiffViewer viewer) { diffViewer = std::move(viewer); }
    // The repository explorer of Show Source Control Explorer, run on the active provider.
    using RepositoryExplorer = std::function<void(QWidget *, SourceCodeControlSystemProviderInterface *)>;
    void setRepositoryExplorer(RepositoryExplorer explorer) { repositoryExplorer = std::move(explorer); }
    bool sourceControlConnected() const { return sccConnected; }
    const QString &repositoryRoot() const { return sccRoot; }
    // Finds the provider of the solution's directory and logs in; then the whole tree is asked
    // again. False when nothing controls the solution.
    bool connectSourceControl();
    // 0 not controllable, 1 asked, 2 known (flags), 3 not controlled; only 0 without a connection.
    void setSourceControlState(ProjectItem *item, int state);
    // The work queue's probe of one row: answered at once, by a background query, or queued again.
    void queryItemSourceControl(ProjectItem *item);
    // The rows registered under the repository-relative path take the record; how many did.
    int applySourceControlStatus(const QString &relativePath, const FileStatusRecord &record);
    void sourceControlStatusReceived(const SourceControlStatusUpdateEvent &event) override;
    QString remoteDisplayName(const ProjectItemInfo &info) const;
    bool saveBeforeSourceControl(ProjectItem *item);
    // A saved file: the provider reads its status again and its controlled rows are asked anew.
    void sourceControlFileSaved(const QString &path);
    // The same for a file changed on disk by anything else: a failure goes to the log, not into
    // a message box. The watcher of the controlled files calls it shortly after a change.
    void sourceControlFileChanged(const QString &path);
    // The files whose changes on disk are followed while connected (ProjectWindowDiskChanges.cpp).
    QStringList watchedSourceControlFiles() const;
    // How long the watcher gathers changes before it asks the provider (milliseconds).
    static constexpr int DiskChangeDelayMs = 250;
    void requerySourceControlPath(const QString &path);
    // The row's file against the repository copy of the revision (the remote revision when empty).
    void compareWithRepository(ProjectItem *item, const QString &revision);
    bool statusQueryIdle() const;
    // ProjectExplorer: an operation on the selection (the Recursive bit adds every file below
    // it, each once), a compare from an operation's dialog, and the statuses an operation touched.
    void runSourceControlOnSelectedItems(int code, SourceControlOperationUi &ui) override;
    void compareWithSourceControl(SourceControlItem *item) override;
    void requerySourceControlStatus(SourceControlItem *item) override;
    void restartSourceControlRefresh() override;
    // The same on the rows given.
    void runSourceControlOnItems(int code, const std::vector<ProjectItem *> &rows, SourceControlOperationUi &ui);
    // The operation's copy of the row.
    SourceControlItem sourceControlItem(ProjectItem *item) const;
    // The Pending Changes window (start-up's; may be null) lists the files whose statuses this
    // window learns, and runs and compares through it.
    void setPendingChanges(PendingChangesWindow *window);
    PendingChangesHost *pendingChangesHost() const { return pendingAnswers.get(); }
    // Shows the login dialog (its own exec by default; tests answer it).
    void setLoginExec(std::function<int(SourceCodeControlSettingsDialog &)> exec) { loginExec = std::move(exec); }
    QString sourceControlText() const;
    // The icon with the row's status mark at its lower right; unchanged while the status is not known.
    QPixmap annotateSourceControl(const QPixmap &icon, const ProjectItemInfo &info);
    // The source-control commands of the current row: configure with a provider loaded, refresh
    // while connected, compare a modified file, merge with a merge command, history of a known one.
    void updateSourceControlActions();
    // The thirteen status properties of a controlled row, for the Properties window (page
    // "Source Control"); none for a row that is not controllable or without a connection.
    const std::vector<std::unique_ptr<PropertyClass>> &sourceControlPropertyClasses();
    std::vector<std::unique_ptr<PropertyValue>> sourceControlProperties(ProjectItem *item);
    // The same for the element's row, appended to a list the Properties window shows (the
    // list deletes them); nothing for an element without a row or outside source control.
    void appendSourceControlProperties(ProjectElement *element, PropertyValueList &values);

public slots:
    void configureSourceControl();
    void disconnectSourceControl();
    void refreshSourceControlStatus();
    void vcsCompare();
    void vcsMerge();
    void vcsShowSourceControlExplorer();
    // The current file's status as the provider reports it when asked again, and the revisions
    // it reports for the file, each as a group of the "Version Control" log, which is shown.
    void vcsShowStatus();
    void vcsShowHistory();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    // The background query's results, when this window is their receiver.
    bool event(QEvent *event) override;

private:
    void installContextMenu();
    void installActivation();
    void currentChanged(QTreeWidgetItem *item);
    void createCommands();
    void buildItems(QTreeWidgetItem *parent, ProjectElement *element);
    void collapseTo(ProjectItemKind kind);
    void forEachItem(const std::function<void(ProjectItem *)> &visit) const;
    void writeOpenItems(QDomDocument &document, QDomElement &element, QTreeWidgetItem *item, const QString &path);
    PropertyValue *setting(const char *key) const;
    // The question before a file or an empty folder leaves the project.
    bool confirmSingleRemoval(ProjectItem *item);
    // The load failure in the build log (when there is one) and a box, then the file at its line.
    void reportLoadError(const SolutionLoadError &error, ToolLog *log);

    ShellContext shell;
    ProjectListView *list = nullptr;
    QWidget *panel = nullptr;
    SearchBox *search = nullptr;
    KestAction *nameFilterAction = nullptr;
    KestAction *sourceControlFilterAction = nullptr;
    DropdownAction *buildAction = nullptr;
    DropdownAction *folderAction = nullptr;
    ProjectItem *activeItem = nullptr;
    QHash<ProjectElement *, ProjectItem *> elementItems;
    QTimer filterDelay;
    QTimer work;
    QList<ProjectItem *> visibleQueue;
    QList<ProjectItem *> backgroundQueue;
    std::function<SourceControlLog *()> versionControlLog;
    std::function<bool()> statusQueryRunning;
    bool refreshPending = false;
    QDateTime refreshStart;
    int refreshItems = 0;
    bool queryRunning() const { return (statusQueryRunning && statusQueryRunning()) || !statusQueryIdle(); }
    OutputSizes outputSizes;
    StandardProjectExplorer loader;
    std::function<QString(const QString &)> chooseDirectory;
    SaveFileChooser chooseSaveFile;
    QString askSaveFile(const QString &caption, const QString &start, const QString &filter);
    ProjectElement *currentSolution() const;
    QString configuration;
    bool suppressCurrent = false;

    // The structural edits (ProjectWindowEdit.cpp).
    void installEditing();
    void updateEditActions();
    void detachRows(ProjectItem *item);
    void attachRows(ProjectItem *item);
    void takeOut(ProjectItem *parent, ProjectItem *item);
    void putBack(ProjectItem *parent, ProjectItem *item);
    void renameRecorded(ProjectEditRecord<ProjectItem> &record);
    // Empties the records and the clipboard and deletes the rows taken out with their elements.
    void resetEdits();
    void silentClean(ProjectElement *element, unsigned mode);
    void projectsChanged(ProjectElement *element);
    ProjectEditHistory<ProjectItem> history;
    ProjectElementClipboard clipboardElement;
    QString clipboardFileName;
    std::vector<ProjectItem *> removedItems;
    ProjectItem *renamingItem = nullptr;
    KestAction *excludeAction = nullptr;
    std::function<void(KestPopupMenu *)> menuWatcher;
    SaveFileChooser chooseOpenFile;
    void fillContextMenu(KestPopupMenu *menu, ProjectItem *item);
    void addPropertiesSection(KestPopupMenu *menu, ProjectItem *item, const QString &title, bool entries);
    void showContextMenu(KestPopupMenu *menu, const QPoint &point);
    // True when the copy stands (or the source already is the destination); false after a
    // refusal or a failure the user was told about.
    bool copyIntoProject(const QString &source, const QString &destination);
    void createCommandsForAdding();
    RecentProjectItems recent;
    class SourceControlLock;
    SourceCodeControlSystemProviderInterface *sourceControlProvider() const;
    SourceControlLog *sourceControlLog() const;
    void showSourceControlState(ProjectItem *item);
    int sourceControlResults(const QString &relativePath, const FileStatusRecord &record);
    std::function<SourceCodeControlSystem *()> sccHost;
    QPointer<QObject> statusReceiver;
    DiffViewer diffViewer;
    RepositoryExplorer repositoryExplorer;
    std::function<int(SourceCodeControlSettingsDialog &)> loginExec;
    class PendingChangesAnswers;
    // Shared: the answers' type is known only where they are made.
    std::shared_ptr<PendingChangesHost> pendingAnswers;
    QPointer<PendingChangesWindow> pendingChanges;
    void showPendingChange(ProjectItem *item);
    void detachPendingChanges();
    void clearPendingChanges();
    std::unique_ptr<SourceControlStatusQuery> statusQuery;
    // Changes on disk of the controlled files, gathered for a moment, then asked of the provider.
    class DiskChanges;
    DiskChanges *diskChanges = nullptr;  // a child of this window, made on first use
    void watchSourceControlFile(const QString &path);
    void stopWatchingSourceControlFiles();
    bool refreshSourceControlFile(const QString &path, QString &failure);
    QMultiHash<QString, ProjectItem *> sccItems;
    std::vector<std::unique_ptr<PropertyClass>> sccClasses;
    QString launchedDirectory;
    QString sccUserName;
    QString sccPassword;
    QString sccRoot;
    QString sccSubPath;
    bool sccConnected = false;
    bool sccLockHeld = false;
    // The current file's project and its name as the solution stores it; false without a
    // current file.
    bool currentFileOfProject(ProjectElement *&project, QString &storedName) const;
};
