// The explorer window: its list, filter panel and toggles, the tree of the open solution, the
// active project, collapse and property navigation, the setting reactions and the session rows.
#include "ide/explorer/ProjectWindow.h"

#include "ide/commands/DropdownAction.h"
#include "ide/commands/GUIBuilder.h"
#include "ide/commands/KestAction.h"
#include "core/ProductIdentity.h"
#include "ide/commands/icons/CommandIcons.h"
#include "ide/shell/DockHost.h"
#include "kit/KestMessageBox.h"
#include "kit/KestPopupMenu.h"
#include "kit/KitIcons.h"
#include "project/solution/SolutionFile.h"
#include "project/tools/Tool.h"
#include "core/HException.h"
#include "ide/packages/PackageArchive.h"
#include "ide/packages/ProjectPackaging.h"
#include "ide/scc/SourceControlLog.h"
#include "ide/scc/SourceControlStatusQuery.h"
#include "kit/KestLineEdit.h"
#include "project/explorer/ProjectWindowProjectFileNotFoundErrorHandler.h"
#include "project/explorer/ProjectWindowProjectFileSaveErrorHandler.h"
#include "project/explorer/ProjectWindowTemplateNotFoundErrorHandler.h"
#include "kit/SearchBox.h"
#include "kit/WidgetStrip.h"
#include "project/build/Builder.h"
#include "project/model/ProjectElement.h"
#include "project/model/ProjectPropertyValue.h"
#include "project/model/ProjectSystem.h"
#include "project/model/StandardProjectSystem.h"
#include "properties/PropertyClass.h"
#include "properties/EnvironmentPropertyValue.h"
#include "properties/EnvironmentSettings.h"
#include "properties/PropertyValue.h"

#include <QApplication>
#include <QDir>
#include <QDomDocument>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QDomElement>
#include <QElapsedTimer>
#include <QEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

namespace {

const QString explorerKey = QStringLiteral("Environment/Project Explorer/");

QList<ProjectItem *> allItems(const QTreeWidget *view)
{
    QList<ProjectItem *> items;
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget *>(view)); *it; ++it)
        if (auto *item = dynamic_cast<ProjectItem *>(*it))
            items << item;
    return items;
}

} // namespace

// ---- List

ProjectListView::ProjectListView(ProjectWindow *window, QWidget *parent, const QString &name)
    : KestListView(parent, name), m_window(window)
{
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setAllColumnsShowFocus(true);
}

QStringList ProjectListView::mimeTypes() const
{
    return {ProjectItemDrag::format()};
}

QMimeData *ProjectListView::mimeData(const QList<QTreeWidgetItem *> &) const
{
    auto *current = dynamic_cast<ProjectItem *>(currentItem());
    return new ProjectItemDrag(current ? current->element() : nullptr);
}

// ---- Window

ProjectWindow::ProjectWindow(QWidget *parent, ShellContext context, const QString &name)
    : KestDockWindow(QStringLiteral("&Project Explorer"), commandIconSet(QStringLiteral("build-project")).pixmap(16, 16),
                     QStringLiteral("ProjectExplorerWindow"), parent, name),
      shell(std::move(context)), loader(this, shell.projects)
{
    setWindowTitle(QStringLiteral("Project Explorer"));

    createCommands();

    // The strip's commands and their order come from the user-interface description.
    if (GUIBuilder *builder = guiBuilder())
        builder->build(toolStrip(), QStringLiteral("ProjectWindowStrip"));

    panel = new QWidget(this);
    auto *panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(2, 2, 2, 2);
    auto *row = new QHBoxLayout;
    search = new SearchBox(panel, QStringLiteral("ProjectSearchBox"), SearchBox::CancelButton);
    const KestAction *focus = GUIBuilder::findCommand(QStringLiteral("FocusProjectFilter"));
    const QKeySequence accelerator = focus ? focus->accel() : QKeySequence();
    search->setHintText(accelerator.isEmpty()
                            ? QStringLiteral("Filter Project")
                            : QStringLiteral("Filter Project (%1)").arg(accelerator.toString(QKeySequence::NativeText)));
    search->lineEdit()->installEventFilter(this);
    row->addWidget(search, 100);
    panelLayout->addLayout(row);
    panel->hide();
    contentsLayout()->addWidget(panel, 0);
    connect(search->lineEdit(), &QLineEdit::textChanged, this, &ProjectWindow::filterTextChanged);
    connect(search, &SearchBox::cancelClicked, this, &ProjectWindow::cancelNameFiltering);
    connect(search, &SearchBox::closeClicked, this, &ProjectWindow::cancelNameFiltering);

    list = new ProjectListView(this, this, QStringLiteral("ProjectListView"));
    list->setEmptyText(QStringLiteral("No project"));
    list->setViewFlags(2560);
    list->setColumnCount(4);
    list->setHeaderLabels({QStringLiteral("Project Items"), QStringLiteral("Code"), QStringLiteral("Data"), QString()});
    list->headerItem()->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    list->headerItem()->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    list->headerItem()->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
    list->headerItem()->setIcon(3, commandIconSet(QStringLiteral("scc-configure")));
    list->setIndentation(list->indentation() + 2);
    list->header()->setStretchLastSection(false);
    list->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    list->setSorting(0, true);
    search->setTargetList(list);
    contentsLayout()->addWidget(list, 100);
    setFocusProxy(list);
    connect(list, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) { currentChanged(item); });
    installContextMenu();
    installActivation();
    installEditing();

    if (EnvironmentSettings *settings = shell.environment())
        connect(settings, &EnvironmentSettings::settingChanged, this, &ProjectWindow::settingChanged);
    if (ProjectSystem *system = shell.projectSystem())
        connect(system, &ProjectSystem::projectChanged, this, &ProjectWindow::projectChanged);
    settingChanged(explorerKey + QStringLiteral("Statistics Display"));
    settingChanged(explorerKey + QStringLiteral("Show Source Control Column"));

    work.setSingleShot(true);
    work.setInterval(0);
    connect(&work, &QTimer::timeout, this, &ProjectWindow::refreshNext);
    filterDelay.setSingleShot(true);
    filterDelay.setInterval(100);
    connect(&filterDelay, &QTimer::timeout, this, &ProjectWindow::processFiltering);
    for (const char *key : {"Count Files", "Count Projects", "Show Modified Properties"})
        if (auto *value = dynamic_cast<EnvironmentPropertyValue *>(setting(key)))
            connect(value, &EnvironmentPropertyValue::changed, this, &ProjectWindow::repaintAll);
}

void ProjectWindow::createCommands()
{
    // The build button: a click builds the active project (the main window binds it by name),
    // its menu offers every build the explorer's rows can ask for.
    auto *buildMenu = new KestPopupMenu(this, QStringLiteral("ProjectExplorerBuildMenu"));
    const std::initializer_list<std::initializer_list<const char *>> buildGroups = {
        {"BuildCompile"},
        {"BuildBuildProject", "BuildRebuildProject", "BuildCleanProject"},
        {"BuildBuildSolution", "BuildRebuildSolution", "BuildCleanSolution"},
        {"BuildBatchBuildProject", "BuildBatchRebuildProject", "BuildBatchCleanProject"},
        {"BuildBatchBuildSolution", "BuildBatchRebuildSolution", "BuildBatchCleanSolution"},
    };
    for (const auto &group : buildGroups) {
        buildMenu->addSeparator();
        for (const char *name : group)
            if (KestAction *command = GUIBuilder::findCommand(QLatin1String(name)))
                command->addTo(buildMenu);
    }
    buildAction = new DropdownAction(this, buildMenu, QStringLiteral("ProjectExplorerBuildAction"));
    if (const KestAction *buildProject = GUIBuilder::findCommand(QStringLiteral("BuildBuildProject"))) {
        buildAction->setText(buildProject->text());
        buildAction->setIcon(buildProject->icon());
        buildAction->setToolTip(buildProject->toolTip());
    } else {
        buildAction->setText(QStringLiteral("Build"));
        buildAction->setIcon(commandIconSet(QStringLiteral("build-project")));
    }

    struct Command {
        const char *name;
        QIcon icon;
        void (ProjectWindow::*slot)();
    };
    const auto commandIcon = [](const char *name) { return commandIconSet(QLatin1String(name)); };
    const Command commands[] = {
        {"CopyFileToProject", QIcon(), &ProjectWindow::copyFileLocally},
        {"ImportPackageFiles", QIcon(), &ProjectWindow::importPackageFiles},
        {"ImportDynamicFolder", QIcon(), &ProjectWindow::importDynamicFolder},
        {"EditSolutionAsText", commandIcon("tool-code-editor"), &ProjectWindow::editProjectFileAsText},
        {"SaveSolutionAs", QIcon(), &ProjectWindow::saveProjectFileAs},
        {"PackageSolution", QIcon(), &ProjectWindow::packageSolution},
        {"EditProjectExplorerProperties", commandIcon("properties"), &ProjectWindow::focusProperties},
        {"ProjectExplorerNextProperty", commandIcon("forward"), &ProjectWindow::nextProperty},
        {"ProjectExplorerPreviousProperty", commandIcon("back"), &ProjectWindow::previousProperty},
        {"ProjectExplorerCollapseSolutions", commandIcon("open-solution"), &ProjectWindow::collapseToSolutions},
        {"ProjectExplorerCollapseProjects", commandIcon("build-project"), &ProjectWindow::collapseToProjects},
        {"ProjectExplorerCollapseFolders", QIcon(kitIcon(KitIconId::ClosedFolder)), &ProjectWindow::collapseToFolders},
        {"ProjectExplorerCollapseFiles", QIcon(kitIcon(KitIconId::Document)), &ProjectWindow::collapseToFiles},
    };
    for (const Command &c : commands) {
        auto *command = new KestAction(c.icon, this, QLatin1String(c.name));
        if (c.slot)
            connect(command, &KestAction::activated, this, c.slot);
        else
            command->setEnabled(false);
    }
    createCommandsForAdding();
    auto *collapseAll = new KestAction(QIcon(kitIcon(KitIconId::Minus)), this, QStringLiteral("ProjectExplorerCollapseAll"));
    connect(collapseAll, &KestAction::activated, this, [this] { list->collapseAll(); });
    auto *expandAll = new KestAction(QIcon(kitIcon(KitIconId::Plus)), this, QStringLiteral("ProjectExplorerExpandAll"));
    connect(expandAll, &KestAction::activated, this, [this] { list->expandAll(); });

    nameFilterAction = new KestAction(QStringLiteral("Name Filter"), commandIconSet(QStringLiteral("filter")),
                                      QStringLiteral("Name Filter"), QKeySequence(), this,
                                      QStringLiteral("ToggleProjectNameFilter"), true);
    connect(nameFilterAction, &QAction::toggled, this, &ProjectWindow::nameFilterToggled);
    // Pending changes exist only while the solution is connected to source control.
    sourceControlFilterAction = new KestAction(QStringLiteral("Pending Changes Filter"),
                                               commandIconSet(QStringLiteral("scc-configure")),
                                               QStringLiteral("Pending Changes Filter"), QKeySequence(), this,
                                               QStringLiteral("ToggleProjectSourceControlFilter"), true);
    sourceControlFilterAction->setEnabled(false);
    connect(sourceControlFilterAction, &QAction::toggled, this, &ProjectWindow::sourceControlFilterToggled);
}

ProjectWindow::~ProjectWindow()
{
    // The Pending Changes window may outlive this one: it stops asking.
    detachPendingChanges();
    // The rows go while the window still answers them.
    activeItem = nullptr;
    resetEdits();
    list->QTreeWidget::clear();
}

PropertyValue *ProjectWindow::setting(const char *key) const
{
    return shell.setting(explorerKey + QLatin1String(key));
}

QString ProjectWindow::defaultDockSite(const QString &perspective) const
{
    return perspective == QLatin1String("Standard") || perspective == QLatin1String("Properties")
        ? QStringLiteral("^DockRightTop")
        : QStringLiteral("DockRightTop");
}

bool ProjectWindow::readOutputSizes(const QString &path, ItemStatistics &sizes) const
{
    if (!outputSizes)
        return false;
    try {
        return outputSizes(path, sizes);
    } catch (...) {
        return false;
    }
}

void ProjectWindow::setActiveConfiguration(const QString &name)
{
    configuration = name;
    for (ProjectItem *item : allItems(list))
        setItemStatus(item, ProjectItem::UpdateOutputs | ProjectItem::UpdateProperties);
    repaintAll();
}

bool ProjectWindow::unpackSolution(QString &path)
{
    const QString start = QFileInfo(path).absolutePath();
    const QString directory =
        chooseDirectory ? chooseDirectory(start)
                        : QFileDialog::getExistingDirectory(nullptr, QStringLiteral("Directory for solution"), start,
                                                            QFileDialog::ShowDirsOnly);
    if (directory.isEmpty())
        return false;
    try {
        PackageArchive archive(path);
        for (const PackageArchiveFile *entry : archive.files()) {
            // Throws for a name that would leave the chosen directory.
            const QString destination = PackageArchive::entryPathInside(directory, entry->name());
            const QFileInfo existing(destination);
            const qint64 existingTime = existing.exists() ? existing.lastModified().toSecsSinceEpoch() : 0;
            if (existingTime == entry->timeSeconds())
                continue;
            if (existingTime > entry->timeSeconds()) {
                const auto answer = QMessageBox::warning(
                    this, QStringLiteral("Open Packaged Solution"),
                    destination + QStringLiteral(" exists and is dated later than package file - overwrite?"),
                    QMessageBox::No | QMessageBox::Yes | QMessageBox::Cancel, QMessageBox::No);
                if (answer == QMessageBox::Cancel)
                    return false;
                if (answer != QMessageBox::Yes)
                    continue;
            }
            archive.extractToDirectory(entry, directory, true);
        }
    } catch (const HException &error) {
        KestMessageBox::ask(KestMessageBox::Critical, this, productTitle(), QStringLiteral("Open Packaged Solution"),
                            QString::fromStdString(error.message()), KestDialog::OkOnly);
        return false;
    }
    QDir unpacked(directory);
    const QStringList solutions =
        unpacked.entryList({QStringLiteral("*.kxp")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    if (solutions.size() == 1) {
        path = unpacked.filePath(solutions.first());
        return true;
    }
    path = QFileDialog::getOpenFileName(this, QStringLiteral("Open Solution"), directory,
                                        QStringLiteral("Solution Files (*.kxp)"));
    // Cancelled: nothing is loaded.
    return !path.isEmpty();
}

bool ProjectWindow::openSolution(QString &path, ProjectLoadProgressInterface *progress)
{
    closeSolutionView();
    ProjectSystem *system = shell.projectSystem();
    if (!system)
        return false;
    if (PackageArchive::isPackageArchive(path) && !unpackSolution(path))
        return false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    struct CursorBack {
        ~CursorBack() { QApplication::restoreOverrideCursor(); }
    } cursorBack;
    DockHost *host = dockHostOf(this);
    ToolLog *log = host->showClearedBuildLog();
    // Fresh for each open: a template chosen for all projects serves this open only.
    ProjectWindowTemplateNotFoundErrorHandler chooser(host->mainWidget() ? host->mainWidget() : window());
    ProjectWindowProjectFileNotFoundErrorHandler missing;
    try {
        system->expandTemplatedProjects(path, &missing, &chooser, progress);
    } catch (const SolutionLoadError &error) {
        // What was read before the fault goes: a solution is open whole or not at all.
        system->closeSolution();
        reportLoadError(error, log);
        return false;
    } catch (...) {
        system->closeSolution();
        throw;
    }
    showSolution();
    // A solution in a working copy shows its files' status.
    if (system->hasSolution() && sccHost)
        connectSourceControl();
    refresh(false);
    return system->hasSolution();
}

void ProjectWindow::reportLoadError(const SolutionLoadError &error, ToolLog *log)
{
    const QString message = error.message.simplified();
    if (log) {
        log->clear();
        log->beginGroup(QStringLiteral("Project load failed"), 256, -1);
        log->addError(QStringLiteral("Reported error: ") + message);
        log->endGroup(QString(), QString());
    }
    // The main window is not painted while a solution loads; while the box is up it is, so the
    // user reads the box with the build log's group behind it rather than a stale window.
    QWidget *mainWindow = dockHostOf(this)->mainWidget();
    QPointer<QWidget> painted = mainWindow ? mainWindow : window();
    const bool painting = painted->updatesEnabled();
    painted->setUpdatesEnabled(true);
    // What changed while it was not painted reaches the screen only through a full repaint.
    painted->repaint();
    KestMessageBox::ask(KestMessageBox::Critical, this, productTitle(), QStringLiteral("Can't load project file"),
                        QStringLiteral("The project file '%1' is invalid.\n\n").arg(error.fileName)
                            + QStringLiteral("The reported error is '") + message + u'\'',
                        KestDialog::OkOnly);
    if (painted)
        painted->setUpdatesEnabled(painting);
    // The reader counts lines from 0; the editor is asked for the line from 1.
    if (error.hasPosition)
        dockHostOf(this)->locateTextEditor(FilePath(error.fileName), std::max(1, error.column), error.line + 1);
}

bool ProjectWindow::saveSolution()
{
    return saveSolutionFile();
}

bool ProjectWindow::saveSolutionFile()
{
    ProjectSystem *system = shell.projectSystem();
    if (!system || !system->hasSolution())
        return true;
    QWidget *mainWindow = dockHostOf(this)->mainWidget();
    ProjectWindowProjectFileSaveErrorHandler handler(mainWindow ? mainWindow : window(), configuration);
    try {
        system->saveModifiedSolutions(&handler);
    } catch (const SolutionSaveError &error) {
        emit message(QStringLiteral("Can't open %1 for writing").arg(error.root->absoluteFilePath(configuration)));
        // Ignoring the failure lets the caller go on (closing, building) without the file.
        return handler.ignored();
    }
    emit message(QStringLiteral("%1 saved").arg(QFileInfo(system->solutionFilePath()).fileName()));
    return true;
}

void ProjectWindow::closeSolution()
{
    closeSolutionView();
    loader.closeSolution();
}

void ProjectWindow::ensureActiveProject()
{
    if (!activeItem)
        setActiveProjectByName(QString());
}

void ProjectWindow::checkProjectChanged()
{
    ProjectSystem *system = shell.projectSystem();
    DockHost *host = dockHostOf(this);
    if (!system || !system->hasSolution() || host->ideState() != DockHost::Idle || !system->solutionFilesChanged())
        return;
    const QString question = QStringLiteral("\n\nDo you want to re-load the project?");
    const QString text = system->isSolutionModified()
        ? QStringLiteral("The project file has been modified within ") + productName()
            + QStringLiteral(" and has also been modified externally.") + question
        : QStringLiteral("The project file has been modified externally.") + question;
    const int answer = KestMessageBox::ask(KestMessageBox::Warning, this, QStringLiteral("Project System"),
                                           QStringLiteral("Project modified externally"), text, 0x103, 0x204);
    if (answer != 3) {
        system->acceptSolutionFileTimes();
        return;
    }
    // The main window's own road: every window that holds nodes of the old tree lets them go.
    host->reloadSolution();
}

QString ProjectWindow::askSaveFile(const QString &caption, const QString &start, const QString &filter)
{
    if (chooseSaveFile)
        return chooseSaveFile(caption, start, filter);
    return QFileDialog::getSaveFileName(this, caption, start, filter);
}

ProjectElement *ProjectWindow::currentSolution() const
{
    ProjectSystem *system = shell.projectSystem();
    if (!system || !system->hasSolution())
        return nullptr;
    ProjectElement *current = currentElement();
    ProjectElement *solution = current ? system->solutionOf(current) : nullptr;
    return solution ? solution : system->root();
}

void ProjectWindow::saveProjectFileAs()
{
    ProjectSystem *system = shell.projectSystem();
    ProjectElement *solution = currentSolution();
    if (!solution)
        return;
    const QString current = solution->absoluteFilePath(configuration);
    QString path = askSaveFile(QStringLiteral("Save Solution As"), QFileInfo(current).absolutePath(),
                               QStringLiteral("Solution Files (*.kxp)"));
    if (path.isEmpty())
        return;
    if (!path.endsWith(QLatin1String(".kxp")))
        path += QStringLiteral(".kxp");
    // The file is replaced only once the new one is complete, so a failed write loses nothing
    // and the open solution stays open.
    if (!system->saveSolutionAs(solution, path)) {
        const QString text = QStringLiteral("Can't open %1 for writing").arg(path);
        emit message(text);
        KestMessageBox::ask(KestMessageBox::Critical, this, productTitle(), QStringLiteral("Cannot save solution"), text,
                            KestDialog::OkOnly);
        return;
    }
    const QString active = activeItem ? activeItem->displayName() : QString();
    dockHostOf(this)->loadSolution(FilePath(path));
    if (!active.isEmpty() && hasSolution())
        setActiveProjectByName(active);
}

void ProjectWindow::packageSolution()
{
    ProjectSystem *system = shell.projectSystem();
    ProjectElement *solution = currentSolution();
    if (!solution)
        return;
    const QFileInfo file(solution->absoluteFilePath(configuration));
    const QString proposed = file.absolutePath() + u'/' + file.completeBaseName() + QStringLiteral(".kxr");
    const QString path = askSaveFile(QStringLiteral("Package Solution As"), proposed,
                                     QStringLiteral("Packaged Solution Files (*.kxr)"));
    if (path.isEmpty())
        return;
    try {
        ::packageSolution(*system, solution, path, QString());
        emit message(QStringLiteral("%1 saved").arg(QFileInfo(path).fileName()));
    } catch (const HException &error) {
        KestMessageBox::ask(KestMessageBox::Critical, this, productTitle(), QStringLiteral("Package Solution"),
                            QString::fromStdString(error.message()), KestDialog::OkOnly);
    }
}

void ProjectWindow::editProjectFileAsText()
{
    auto *item = dynamic_cast<ProjectItem *>(list->currentItem());
    while (item && item->kind() != ProjectItemKind::Solution) {
        if (!item->element())
            return;
        item = dynamic_cast<ProjectItem *>(item->parent());
    }
    if (!item || !item->element() || !saveSolutionFile())
        return;
    dockHostOf(this)->openTextFile(item->element()->absoluteFilePath(configuration), nullptr);
}

void ProjectWindow::fileSaved(const FilePath &path)
{
    // The row of a saved file shows its name as the solution now has it.
    for (ProjectItem *item : allItems(list))
        if (item->kind() == ProjectItemKind::File && item->filePath() == path)
            item->updateText();
    sourceControlFileSaved(path.path());
}

bool ProjectWindow::hasSolution() const
{
    ProjectSystem *system = shell.projectSystem();
    return system && system->hasSolution();
}

// ---- The tree

void ProjectWindow::showSolution()
{
    closeSolutionView();
    ProjectSystem *system = shell.projectSystem();
    if (!system || !system->hasSolution())
        return;
    suppressCurrent = true;
    list->suspendSorting();
    auto *top = new ProjectItem(list, nullptr, system->root());
    buildItems(top, system->root());
    top->setExpanded(true);
    list->resumeSorting();
    suppressCurrent = false;
    list->setCurrentItem(top);
}

void ProjectWindow::buildItems(QTreeWidgetItem *parent, ProjectElement *element)
{
    ProjectSystem *system = shell.projectSystem();
    QTreeWidgetItem *after = nullptr;
    for (ProjectElement *node = system->firstChild(element); node; node = system->nextElement(node)) {
        if (node->isKind(ProjectElement::Configuration) || node->isKind(ProjectElement::NoKind))
            continue;
        auto *item = new ProjectItem(parent, after, node);
        after = item;
        // A dynamic folder's rows follow its directory: one rule for them, however they are made.
        if (system->isDynamicFolder(node))
            addChildItems(item);
        else if (!node->isKind(ProjectElement::File))
            buildItems(item, node);
    }
}

void ProjectWindow::closeSolutionView()
{
    // The background query is waited for before its rows go; a connection ends with the solution.
    if (sccConnected)
        disconnectSourceControl();
    if (statusQuery)
        statusQuery->close();
    sccItems.clear();
    stopWatchingSourceControlFiles();
    clearPendingChanges();
    if (nameFilterAction->isChecked())
        cancelNameFiltering();
    if (activeItem) {
        activeItem = nullptr;
        emit activeProjectChanged(nullptr);
    }
    suppressCurrent = true;
    visibleQueue.clear();
    backgroundQueue.clear();
    refreshPending = false;
    work.stop();
    resetEdits();
    list->clear();
    suppressCurrent = false;
    elementItems.clear();
    recent.clear();
    list->setEmptyText(QStringLiteral("No project"));
}

void ProjectWindow::recordItem(ProjectItem *item)
{
    if (item->element())
        elementItems.insert(item->element(), item);
}

void ProjectWindow::forgetItem(ProjectItem *item)
{
    visibleQueue.removeAll(item);
    backgroundQueue.removeAll(item);
    recent.remove(item);
    sccItems.remove(item->sourceControlInfo().relativePath, item);
    if (activeItem == item)
        activeItem = nullptr;
    auto found = elementItems.find(item->element());
    if (found != elementItems.end() && found.value() == item)
        elementItems.erase(found);
}

void ProjectWindow::forEachItem(const std::function<void(ProjectItem *)> &visit) const
{
    for (ProjectItem *item : allItems(list))
        visit(item);
}

QString ProjectWindow::rowsText() const
{
    QStringList rows;
    for (QTreeWidgetItemIterator it(list); *it; ++it) {
        QTreeWidgetItem *item = *it;
        bool shown = !item->isHidden();
        int depth = 0;
        for (QTreeWidgetItem *up = item->parent(); up; up = up->parent()) {
            ++depth;
            if (!up->isExpanded() || up->isHidden())
                shown = false;
        }
        if (shown)
            rows << QString(depth * 2, u' ') + item->text(0);
    }
    return rows.join(u'|');
}

// ---- Current and active

ProjectItem *ProjectWindow::currentProjectItem() const
{
    auto *item = dynamic_cast<ProjectItem *>(list->currentItem());
    if (!item || item->kind() == ProjectItemKind::Property || item->kind() == ProjectItemKind::ConfigurationGroup)
        return nullptr;
    return item;
}

ProjectElement *ProjectWindow::currentElement() const
{
    ProjectItem *item = currentProjectItem();
    return item ? item->element() : nullptr;
}

void ProjectWindow::currentChanged(QTreeWidgetItem *item)
{
    if (suppressCurrent)
        return;
    if (auto *row = dynamic_cast<ProjectItem *>(item))
        processItemWork(row, ProjectItem::UpdateOutputs | ProjectItem::UpdateProperties | ProjectItem::UpdateSourceControl);
    refresh(false);
}

void ProjectWindow::refresh(bool force)
{
    emit currentElementChanged(currentElement());
    // A property row and a configuration heading name the configuration (and the property) of
    // the node above them.
    if (auto *row = dynamic_cast<ProjectItem *>(list->currentItem());
        row && (row->kind() == ProjectItemKind::Property || row->kind() == ProjectItemKind::ConfigurationGroup)) {
        ProjectElement *node = nullptr;
        for (QTreeWidgetItem *up = row->parent(); up && !node; up = up->parent())
            if (auto *ancestor = dynamic_cast<ProjectItem *>(up))
                node = ancestor->element();
        QString configurationName = row->text(0);
        QString property;
        if (row->kind() == ProjectItemKind::Property) {
            const auto *value = dynamic_cast<const ProjectPropertyValue *>(row->propertyValue());
            configurationName = value && !value->configuration().isEmpty() ? value->configuration()
                                                                            : commonConfigurationName();
            property = value && value->propertyClass() ? value->propertyClass()->name() : QString();
        }
        if (node)
            emit propertiesRequested(node, configurationName, property, force);
    }
    updateActions();
    if (QTreeWidgetItem *item = list->currentItem())
        list->update(list->visualItemRect(item));
}

void ProjectWindow::updateActions()
{
    const auto enable = [](const char *name, bool on) {
        if (KestAction *command = GUIBuilder::findCommand(QLatin1String(name)))
            command->setEnabled(on);
    };
    const bool active = activeItem != nullptr;
    updateEditActions();
    enable("ProjectAddExistingItem", active);
    enable("ProjectAddNewFile", active);
    enable("ProjectNewFolder", canAddFolder());
    if (folderAction)
        folderAction->setEnabled(canAddFolder());
    updateSourceControlActions();
    // While a build runs every build command stays as the build left it.
    KestAction *compile = GUIBuilder::findCommand(QStringLiteral("BuildCompile"));
    if (!compile || dockHostOf(this)->ideState() == DockHost::Building)
        return;
    ProjectItem *item = currentProjectItem();
    auto *standard = dynamic_cast<StandardProjectSystem *>(shell.projectSystem());
    if (item && item->element() && item->kind() == ProjectItemKind::File && standard
        && standard->canCompile(item->element(), configuration)) {
        compile->setTextArgument(item->displayName());
        compile->setEnabled(true);
    } else {
        compile->setTextArgument(QString());
        compile->setEnabled(item && item->element() && item->kind() == ProjectItemKind::Folder);
    }
}

ProjectElement *ProjectWindow::activeProject() const
{
    return activeItem ? activeItem->element() : nullptr;
}

QString ProjectWindow::activeProjectName() const
{
    ProjectSystem *system = shell.projectSystem();
    return activeItem && system ? system->nameForElement(activeItem->element()) : QString();
}

ProjectItem *ProjectWindow::findItemOfKind(QTreeWidgetItem *start, ProjectItemKind kind) const
{
    for (QTreeWidgetItem *up = start; up; up = up->parent())
        if (auto *item = dynamic_cast<ProjectItem *>(up); item && item->kind() == kind)
            return item;
    if (!start)
        return nullptr;
    for (QTreeWidgetItemIterator it(start); *it; ++it)
        if (auto *item = dynamic_cast<ProjectItem *>(*it); item && item->kind() == kind)
            return item;
    return nullptr;
}

ProjectItem *ProjectWindow::startupProjectItem() const
{
    if (ProjectItem *item = itemOfElement(executableStartupProject(shell.projectSystem())))
        return item;
    return findItemOfKind(list->topLevelItem(0), ProjectItemKind::Project);
}

void ProjectWindow::setActiveProjectByName(const QString &name)
{
    ProjectSystem *system = shell.projectSystem();
    if (!system || !system->hasSolution())
        return;
    ProjectItem *item = nullptr;
    if (!name.isEmpty())
        item = itemOfElement(system->findProject(system->root(), name));
    else
        item = startupProjectItem();
    if (item)
        setActiveProjectItem(item);
}

void ProjectWindow::setActiveProjectItem(ProjectItem *item)
{
    if (activeItem == item)
        return;
    if (activeItem)
        activeItem->setBold(false);
    activeItem = item;
    if (item) {
        item->setBold(true);
        list->setCurrentItem(item);
        if (shell.settingOn(explorerKey + QStringLiteral("Sync Editor"), false))
            list->scrollToItem(item);
    }
    emit activeProjectChanged(activeProject());
}

void ProjectWindow::setActiveProject()
{
    ProjectItem *item = currentProjectItem();
    if (!item || item->kind() != ProjectItemKind::Project)
        item = startupProjectItem();
    if (!item)
        return;
    setActiveProjectItem(item);
    item->setExpanded(true);
}

void ProjectWindow::selectElement(ProjectElement *element)
{
    if (ProjectItem *item = itemOfElement(element)) {
        list->setCurrentItem(item);
        if (shell.settingOn(explorerKey + QStringLiteral("Sync Editor"), false))
            list->scrollToItem(item);
    }
}

void ProjectWindow::makeCurrent(ProjectElement *element, bool scroll)
{
    if (ProjectItem *item = itemOfElement(element)) {
        list->setCurrentItem(item);
        if (scroll)
            list->scrollToItem(item);
    }
}

void ProjectWindow::projectChanged(ProjectElement *element)
{
    ProjectItem *project = itemOfElement(element);
    if (!project)
        return;
    for (QTreeWidgetItemIterator it(project); *it; ++it) {
        if (*it != project && (*it)->parent() == project->parent())
            break;
        if (auto *item = dynamic_cast<ProjectItem *>(*it); item && item->kind() == ProjectItemKind::File)
            item->updateText();
    }
}

// ---- Work queue

void ProjectWindow::setItemStatus(ProjectItem *item, int bits)
{
    if (!item || !item->element())
        return;
    if (item->kind() != ProjectItemKind::Solution && item->kind() != ProjectItemKind::File)
        bits &= ~ProjectItem::UpdateSourceControl;
    const int before = item->pending();
    item->setPending(bits);
    if (item->pending() == before)
        return;
    if (item->hasPending(ProjectItem::UpdateSourceControl))
        queueBackgroundItem(item);
    else
        queueVisibleItem(item);
}

void ProjectWindow::queueVisibleItem(ProjectItem *item)
{
    if (!item || item->pending() == 0)
        return;
    backgroundQueue.removeAll(item);
    if (!visibleQueue.contains(item))
        visibleQueue.append(item);
    work.start();
}

void ProjectWindow::queueBackgroundItem(ProjectItem *item)
{
    if (!item || isQueued(item))
        return;
    backgroundQueue.append(item);
    work.start();
}

void ProjectWindow::clearItemWork(ProjectItem *item, int bits)
{
    item->clearPending(bits);
    if (item->pending() == 0) {
        visibleQueue.removeAll(item);
        backgroundQueue.removeAll(item);
    }
    if (!visibleQueue.isEmpty() || !backgroundQueue.isEmpty())
        work.start();
    else
        work.stop();
}

void ProjectWindow::processItemWork(ProjectItem *item, int bits)
{
    if (!item)
        return;
    if ((bits & ProjectItem::UpdateOutputs) && item->hasPending(ProjectItem::UpdateOutputs))
        updateItemDetails(item);
    if ((bits & ProjectItem::UpdateProperties) && item->hasPending(ProjectItem::UpdateProperties))
        updateItemProperties(item);
    if ((bits & ProjectItem::UpdateSourceControl) && item->hasPending(ProjectItem::UpdateSourceControl))
        queryItemSourceControl(item);
}

void ProjectWindow::beginSourceControlRefresh()
{
    refreshStart = QDateTime::currentDateTime();
    refreshPending = true;
    refreshItems = 0;
    work.start();
}

void ProjectWindow::refreshNext()
{
    QElapsedTimer clock;
    clock.start();
    constexpr int slice = 500;
    // While a background status query runs no row can be probed; rows that wait only for a
    // probe are left for a later shot rather than spun over for the whole slice.
    bool progressed = true;
    while (progressed && clock.elapsed() < slice && (!visibleQueue.isEmpty() || !backgroundQueue.isEmpty())) {
        progressed = false;
        const int probe = queryRunning() ? 0 : int(ProjectItem::UpdateSourceControl);
        const qsizetype visible = visibleQueue.size();
        for (qsizetype i = 0; i < visible && !visibleQueue.isEmpty() && clock.elapsed() < slice; ++i) {
            ProjectItem *item = visibleQueue.takeFirst();
            visibleQueue.append(item);
            const int before = item->pending();
            processItemWork(item, probe | ProjectItem::UpdateOutputs | ProjectItem::UpdateProperties);
            progressed = progressed || item->pending() != before;
        }
        const qsizetype background = backgroundQueue.size();
        for (qsizetype i = 0; i < background && !backgroundQueue.isEmpty() && clock.elapsed() < slice; ++i) {
            ProjectItem *item = backgroundQueue.takeFirst();
            backgroundQueue.append(item);
            const int before = item->pending();
            processItemWork(item, probe);
            // A row off screen gets its outputs and property rows when it is painted.
            clearItemWork(item, ProjectItem::UpdateOutputs | ProjectItem::UpdateProperties);
            progressed = progressed || item->pending() != before;
        }
    }
    const bool empty = visibleQueue.isEmpty() && backgroundQueue.isEmpty();
    if (empty && refreshPending && !queryRunning()) {
        refreshPending = false;
        if (SourceControlLog *log = versionControlLog ? versionControlLog() : nullptr)
            log->addTimedMessage(QStringLiteral("Source control information is now up to date"), refreshStart,
                                 refreshItems);
        return;
    }
    if (empty && !refreshPending)
        return;
    work.start();
}

void ProjectWindow::refreshElementItem(ProjectElement *element)
{
    setItemStatus(itemOfElement(element), ProjectItem::UpdateOutputs);
}

void ProjectWindow::refreshElementTree(ProjectElement *element, bool deep)
{
    ProjectSystem *system = shell.projectSystem();
    if (!element || !system)
        return;
    refreshElementItem(element);
    if (deep)
        for (ProjectElement *child = system->firstChild(element); child; child = system->nextElement(child))
            refreshElementTree(child, true);
}

void ProjectWindow::rememberStatistics()
{
    forEachItem([](ProjectItem *item) { item->rememberStatistics(); });
}

void ProjectWindow::clearOutputFiles(ProjectElement *element, bool deep)
{
    ProjectSystem *system = shell.projectSystem();
    if (!element || !system)
        return;
    if (ProjectItem *item = itemOfElement(element)) {
        item->setOutputPath(QString());
        for (int i = item->childCount() - 1; i >= 0; --i) {
            auto *child = dynamic_cast<ProjectItem *>(item->child(i));
            if (child && (child->kind() == ProjectItemKind::OutputFilesGroup || child->kind() == ProjectItemKind::FilePath
                          || child->kind() == ProjectItemKind::DependenciesGroup))
                delete child;
        }
    }
    if (deep)
        for (ProjectElement *child = system->firstChild(element); child; child = system->nextElement(child))
            clearOutputFiles(child, true);
}

// ---- Detail rows

namespace {

ProjectItem *childItemWithText(QTreeWidgetItem *item, const QString &text)
{
    for (int i = 0; i < item->childCount(); ++i)
        if (item->child(i)->text(0) == text)
            return dynamic_cast<ProjectItem *>(item->child(i));
    return nullptr;
}

void removeChildrenOfKinds(QTreeWidgetItem *item, std::initializer_list<ProjectItemKind> kinds)
{
    for (int i = item->childCount() - 1; i >= 0; --i)
        if (auto *child = dynamic_cast<ProjectItem *>(item->child(i)))
            for (ProjectItemKind kind : kinds)
                if (child->kind() == kind) {
                    delete child;
                    break;
                }
}

} // namespace

void ProjectWindow::updateItemDetails(ProjectItem *item)
{
    clearItemWork(item, ProjectItem::UpdateOutputs);
    ProjectElement *node = item->element();
    ProjectSystem *system = shell.projectSystem();
    if (!node || !system)
        return;
    // Dependency rows come with the dependency query of the build; the old ones go.
    removeChildrenOfKinds(item, {ProjectItemKind::FilePath, ProjectItemKind::DependenciesGroup});
    auto *standard = dynamic_cast<StandardProjectSystem *>(system);
    const unsigned unityFlags =
        shell.settingOn(QStringLiteral("Environment/Build/Disable Unity Build"), false) ? BuildFlags::DisableUnity : 0u;
    // A folder has an output only when it is built as one unity file.
    const bool unityFolder = item->kind() == ProjectItemKind::Folder && standard
        && standard->isUnityBuildFolder(node, configuration, 0);
    const bool considered =
        item->kind() == ProjectItemKind::File || item->kind() == ProjectItemKind::Project || unityFolder;
    if (standard && considered) {
        const QString output = unityFolder ? standard->unityFolderOutputPath(node, configuration, unityFlags)
                                           : standard->nodeOutputPath(node, configuration, true);
        item->setOutputPath(output, output.isEmpty() ? QDateTime() : QFileInfo(output).lastModified());
    }
    ProjectItem *heading = childItemWithText(item, QStringLiteral("Output Files"));
    const bool exists = !item->outputPath().isEmpty() && QFileInfo::exists(item->outputPath());
    if (!exists || !standard) {
        delete heading;
        return;
    }
    if (!shell.settingOn(explorerKey + QStringLiteral("Show Output Files"), false)) {
        delete heading;
    } else {
        if (heading)
            qDeleteAll(heading->takeChildren());
        else
            heading = new ProjectItem(item, QStringLiteral("Output Files"), ProjectItemKind::OutputFilesGroup);
        QStringList files;
        standard->outputFiles(node, configuration, files);
        for (const QString &file : files)
            new ProjectItem(heading, file, ProjectItemKind::FilePath);
    }
    // What the last build read to make the output; a project's inputs are its own rows already.
    PropertyValue *dependencies = setting("Dependencies Display");
    const int mode = dependencies ? dependencies->value().toInt() : 0;
    if (mode <= 0 || item->kind() == ProjectItemKind::Project)
        return;
    const unsigned flags = shell.settingOn(QStringLiteral("Environment/Build/Disable Unity Build"), false) ? 1024u : 0u;
    QStringList files;
    standard->stepInputs(node, configuration, flags, files);
    files.sort();
    files.removeDuplicates();
    const QString own = QDir::cleanPath(node->absoluteFilePath(configuration));
    files.removeAll(own);
    if (files.isEmpty())
        return;
    QTreeWidgetItem *parent = item;
    if (mode == 2)
        parent = new ProjectItem(item, QStringLiteral("Dependencies"), ProjectItemKind::DependenciesGroup);
    for (const QString &file : files)
        new ProjectItem(parent, file, ProjectItemKind::FilePath);
}

void ProjectWindow::updateItemProperties(ProjectItem *item)
{
    clearItemWork(item, ProjectItem::UpdateProperties);
    ProjectElement *node = item->element();
    ProjectSystem *system = shell.projectSystem();
    PropertyValue *display = setting("Properties Display");
    const int mode = display ? display->value().toInt() : 0;
    // What was open stays open when the rows are made again.
    ProjectItem *oldHeading = nullptr;
    for (int i = 0; i < item->childCount(); ++i)
        if (auto *child = dynamic_cast<ProjectItem *>(item->child(i)); child && child->kind() == ProjectItemKind::PropertyGroup)
            oldHeading = child;
    const bool headingOpen = oldHeading && oldHeading->isExpanded();
    QStringList openConfigurations;
    QTreeWidgetItem *oldParent = oldHeading ? static_cast<QTreeWidgetItem *>(oldHeading) : item;
    for (int i = 0; i < oldParent->childCount(); ++i)
        if (auto *child = dynamic_cast<ProjectItem *>(oldParent->child(i));
            child && child->kind() == ProjectItemKind::ConfigurationGroup && child->isExpanded())
            openConfigurations << child->text(0);
    removeChildrenOfKinds(item, {ProjectItemKind::Property, ProjectItemKind::ConfigurationGroup, ProjectItemKind::PropertyGroup});
    if (!node || !system || mode == 0 || node->configurationCount() == 0)
        return;
    QTreeWidgetItem *parent = item;
    ProjectItem *heading = nullptr;
    if (mode == 2) {
        heading = new ProjectItem(item, node->kindLabel() + QStringLiteral(" Properties"), ProjectItemKind::PropertyGroup);
        parent = heading;
    }
    const bool commonHeading = shell.settingOn(explorerKey + QStringLiteral("Common Properties Display"), false);
    for (auto it = node->configurationIndex().cbegin(); it != node->configurationIndex().cend(); ++it) {
        const QString &name = it.key();
        ProjectElement *settings = it.value();
        ProjectItem *group = nullptr;
        if (name != commonConfigurationName() || commonHeading)
            group = new ProjectItem(parent, name, ProjectItemKind::ConfigurationGroup);
        QTreeWidgetItem *rows = group ? static_cast<QTreeWidgetItem *>(group) : parent;
        for (const QString &attribute : settings->attributeNames()) {
            // The name is the configuration's own, not a setting stored in it.
            if (attribute == QLatin1String("Name"))
                continue;
            PropertyClass *propertyClass = system->findPropertyClass(attribute);
            if (!propertyClass)
                continue;
            auto *row = new ProjectItem(rows, nullptr, node, new ProjectPropertyValue(propertyClass, name, node));
            row->setText(0, propertyClass->shortText() + QStringLiteral(": ") + settings->attribute(attribute));
        }
        if (group && group->childCount() == 0)
            delete group;
        else if (group && openConfigurations.contains(name))
            group->setExpanded(true);
    }
    if (heading && heading->childCount() == 0)
        delete heading;
    else if (heading)
        heading->setExpanded(headingOpen);
}

// ---- Edit state

bool ProjectWindow::canCopy() const
{
    ProjectItem *item = currentProjectItem();
    if (!item || !item->element())
        return false;
    switch (item->kind()) {
    case ProjectItemKind::Solution:
        return item->element()->isImported();
    case ProjectItemKind::Project:
    case ProjectItemKind::File:
    case ProjectItemKind::Folder:
        return true;
    default:
        return false;
    }
}

bool ProjectWindow::canCut() const
{
    return canCopy();
}

bool ProjectWindow::canRename() const
{
    ProjectItem *item = currentProjectItem();
    return item && item->element() && item->isRenameEnabled();
}

bool ProjectWindow::canDelete() const
{
    auto *item = dynamic_cast<ProjectItem *>(list->currentItem());
    if (!item)
        return false;
    switch (item->kind()) {
    case ProjectItemKind::Solution:
        return item->element() && item->element()->isImported();
    case ProjectItemKind::File:
    case ProjectItemKind::Project:
    case ProjectItemKind::Folder:
    case ProjectItemKind::ConfigurationGroup:
    case ProjectItemKind::Property:
        return true;
    default:
        return false;
    }
}

bool ProjectWindow::canAddFolder() const
{
    ProjectItem *item = currentProjectItem();
    ProjectSystem *system = shell.projectSystem();
    if (!item || !item->element())
        return false;
    return item->kind() == ProjectItemKind::Project
        || (item->kind() == ProjectItemKind::Folder && !(system && system->isDynamicFolder(item->element())));
}

// ---- Collapse and property navigation

void ProjectWindow::collapseTo(ProjectItemKind kind)
{
    list->collapseAll();
    for (ProjectItem *item : allItems(list))
        if (item->kind() == kind)
            for (QTreeWidgetItem *up = item->parent(); up; up = up->parent())
                up->setExpanded(true);
    if (QTreeWidgetItem *first = list->topLevelItem(0)) {
        list->setCurrentItem(first);
        list->scrollToItem(first);
    }
}

void ProjectWindow::collapseToSolutions()
{
    collapseTo(ProjectItemKind::Solution);
}

void ProjectWindow::collapseToProjects()
{
    collapseTo(ProjectItemKind::Project);
}

void ProjectWindow::collapseToFolders()
{
    collapseTo(ProjectItemKind::Folder);
}

void ProjectWindow::collapseToFiles()
{
    collapseTo(ProjectItemKind::File);
}

void ProjectWindow::nextProperty()
{
    QTreeWidgetItemIterator it(list);
    if (QTreeWidgetItem *current = list->currentItem()) {
        it = QTreeWidgetItemIterator(current);
        ++it;
    }
    for (; *it; ++it)
        if (auto *item = dynamic_cast<ProjectItem *>(*it); item && item->kind() == ProjectItemKind::Property) {
            list->setCurrentItem(item);
            list->scrollToItem(item);
            return;
        }
    emit message(QStringLiteral("No more properties"));
}

void ProjectWindow::previousProperty()
{
    ProjectItem *found = nullptr;
    QTreeWidgetItem *current = list->currentItem();
    for (QTreeWidgetItemIterator it(list); *it && *it != current; ++it)
        if (auto *item = dynamic_cast<ProjectItem *>(*it); item && item->kind() == ProjectItemKind::Property)
            found = item;
    if (!found) {
        emit message(QStringLiteral("No previous properties"));
        return;
    }
    list->setCurrentItem(found);
    list->scrollToItem(found);
}

// ---- Settings

void ProjectWindow::repaintAll()
{
    list->viewport()->update();
}

void ProjectWindow::settingChanged(const QString &key)
{
    if (!key.startsWith(explorerKey))
        return;
    const QString leaf = key.mid(explorerKey.size());
    const auto markAll = [this](int bits) { forEachItem([this, bits](ProjectItem *item) { setItemStatus(item, bits); }); };
    if (leaf == QLatin1String("Properties Display") || leaf == QLatin1String("Common Properties Display")) {
        markAll(ProjectItem::UpdateProperties);
        repaintAll();
    } else if (leaf == QLatin1String("Statistics Read-Only Data Handling") || leaf == QLatin1String("Dependencies Display")
               || leaf == QLatin1String("Show Output Files")) {
        markAll(ProjectItem::UpdateOutputs);
        repaintAll();
    } else if (leaf == QLatin1String("Statistics Display")) {
        const bool on = shell.settingOn(key, false);
        for (int column : {1, 2}) {
            list->setColumnHidden(column, !on);
            list->header()->setSectionResizeMode(column, on ? QHeaderView::Interactive : QHeaderView::Fixed);
            if (on)
                list->setColumnWidth(column, std::max(60, list->fontMetrics().horizontalAdvance(QStringLiteral("10,000,000")) + 10));
        }
        if (on)
            markAll(ProjectItem::UpdateOutputs);
        forEachItem([](ProjectItem *item) { item->setOutputPath(item->outputPath(), QDateTime()); });
        repaintAll();
    } else if (leaf == QLatin1String("Show Source Control Annotation") || leaf == QLatin1String("Show Non-Local Overlay")
               || leaf == QLatin1String("Show Dynamic Overlay")) {
        repaintAll();
    } else if (leaf == QLatin1String("Show Source Control Column")) {
        const bool on = shell.settingOn(key, false);
        list->setColumnHidden(3, !on);
        if (on) {
            list->header()->setSectionResizeMode(3, QHeaderView::Fixed);
            list->setColumnWidth(3, 40);
        }
    } else if (leaf == QLatin1String("Favorite Properties")) {
        forEachItem([](ProjectItem *item) {
            if (item->kind() == ProjectItemKind::Property)
                item->setSortGroup(item->isFavoriteProperty() ? -3 : -2);
        });
        refresh(true);
    }
    list->setHeaderHidden(!shell.settingOn(explorerKey + QStringLiteral("Statistics Display"), false)
                          && !shell.settingOn(explorerKey + QStringLiteral("Show Source Control Column"), false));
}

// ---- Filtering

void ProjectWindow::nameFilterToggled()
{
    if (nameFilterAction->isChecked()) {
        startNameFiltering();
    } else {
        cancelNameFiltering();
    }
}

void ProjectWindow::sourceControlFilterToggled()
{
    processFiltering();
}

void ProjectWindow::startNameFiltering()
{
    if (!nameFilterAction->isChecked()) {
        search->lineEdit()->clear();
        nameFilterAction->setChecked(true);
        return;
    }
    panel->show();
    search->lineEdit()->setFocus();
}

void ProjectWindow::cancelNameFiltering()
{
    if (search->lineEdit()->hasFocus())
        list->setFocus();
    {
        const QSignalBlocker quiet(nameFilterAction);
        nameFilterAction->setChecked(false);
    }
    panel->hide();
    {
        const QSignalBlocker quiet(search->lineEdit());
        search->lineEdit()->clear();
    }
    filterDelay.stop();
    processFiltering();
}

void ProjectWindow::filterTextChanged(const QString &)
{
    filterDelay.start();
}

bool ProjectWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == search->lineEdit() && event->type() == QEvent::FocusOut
        && search->lineEdit()->text().trimmed().isEmpty() && nameFilterAction->isChecked())
        QTimer::singleShot(0, this, &ProjectWindow::cancelNameFiltering);
    return KestDockWindow::eventFilter(watched, event);
}

void ProjectWindow::processFiltering()
{
    list->setEmptyText(list->topLevelItemCount() > 0 ? QStringLiteral("No matches") : QStringLiteral("No project"));
    const QString filter = search->lineEdit()->text().trimmed().toLower();
    list->setUpdatesEnabled(false);
    list->suspendSorting();
    const QList<ProjectItem *> items = allItems(list);
    for (ProjectItem *item : items) {
        item->setHidden(false);
        item->matched = false;
        item->clearHighlight();
    }
    const bool pendingOnly = sourceControlFilterAction->isChecked();
    if (!filter.isEmpty() || pendingOnly) {
        constexpr int pending = Modified | UpdateAvailable | InConflict;
        for (ProjectItem *item : items) {
            if (pendingOnly && !(item->sourceControlInfo().flags & pending))
                continue;
            const int at = item->text(0).toLower().indexOf(filter);
            if (at < 0)
                continue;
            item->matched = true;
            if (!filter.isEmpty())
                item->setHighlight(at, int(filter.size()), QColor(255, 0, 0));
            for (QTreeWidgetItem *up = item->parent(); up; up = up->parent()) {
                if (auto *ancestor = dynamic_cast<ProjectItem *>(up))
                    ancestor->matched = true;
                up->setExpanded(true);
            }
        }
        for (ProjectItem *item : items)
            if (!item->matched)
                item->setHidden(true);
    }
    list->resumeSorting();
    list->setUpdatesEnabled(true);
    if (QTreeWidgetItem *current = list->currentItem(); current && current->isHidden()) {
        QTreeWidgetItem *next = nullptr;
        for (QTreeWidgetItem *up = list->itemAbove(current); up && !next; up = list->itemAbove(up))
            if (!up->isHidden())
                next = up;
        for (QTreeWidgetItem *down = list->itemBelow(current); down && !next; down = list->itemBelow(down))
            if (!down->isHidden())
                next = down;
        list->setCurrentItem(next);
    }
}

// ---- Session

void ProjectWindow::writeOpenItems(QDomDocument &document, QDomElement &element, QTreeWidgetItem *item,
                                   const QString &path)
{
    auto *row = dynamic_cast<ProjectItem *>(item);
    if (!row || !row->element() || row->kind() == ProjectItemKind::File || !item->isExpanded())
        return;
    const QString here = path.isEmpty() ? row->displayName() : path + u';' + row->displayName();
    QDomElement session = document.createElement(QStringLiteral("ProjectSessionItem"));
    session.setAttribute(QStringLiteral("path"), here);
    element.appendChild(session);
    for (int i = 0; i < item->childCount(); ++i)
        writeOpenItems(document, element, item->child(i), here);
}

void ProjectWindow::saveSessionState(QDomDocument &document, QDomElement &element, const QString &)
{
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        writeOpenItems(document, element, list->topLevelItem(i), QString());
}

ProjectItem *ProjectWindow::findItemByNamePath(const QStringList &names) const
{
    QTreeWidgetItem *level = nullptr;
    ProjectItem *found = nullptr;
    for (int depth = 0; depth < names.size(); ++depth) {
        // The walk starts at the first top-level row.
        const int count = level ? level->childCount() : std::min(1, list->topLevelItemCount());
        found = nullptr;
        for (int i = 0; i < count && !found; ++i) {
            auto *item = dynamic_cast<ProjectItem *>(level ? level->child(i) : list->topLevelItem(i));
            if (item && item->element() && item->element()->displayName() == names.at(depth))
                found = item;
        }
        if (!found)
            return nullptr;
        level = found;
    }
    return found;
}

void ProjectWindow::restoreSessionState(QDomDocument &, QDomElement &element, const QString &)
{
    for (QDomElement item = element.firstChildElement(QStringLiteral("ProjectSessionItem")); !item.isNull();
         item = item.nextSiblingElement(QStringLiteral("ProjectSessionItem"))) {
        const QString path = item.attribute(QStringLiteral("path"));
        if (path.isEmpty())
            continue;
        if (ProjectItem *found = findItemByNamePath(path.split(u';')))
            found->setExpanded(true);
    }
    // A login is never kept in the session: a password typed at login lives for the run.
    refresh(false);
}
