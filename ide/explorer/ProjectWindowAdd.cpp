// What brings files and folders into the solution from the explorer: adding a file (the one road
// the main window's add commands, the new-file dialog and the editors take), copying files that
// live elsewhere into the project's directory, importing the files of path properties and of
// packages, linking another solution, and new regular and dynamic folders.
#include "ide/explorer/ProjectWindow.h"

#include "core/CheckedFile.h"
#include "core/FileOperations.h"
#include "core/FilePath.h"
#include "core/ProductIdentity.h"
#include "ide/commands/DropdownAction.h"
#include "ide/commands/GUIBuilder.h"
#include "ide/commands/KestAction.h"
#include "ide/shell/DockHost.h"
#include "kit/KestMessageBox.h"
#include "kit/KestPopupMenu.h"
#include "project/explorer/NewFolderDialog.h"
#include "project/explorer/ProjectWindowProjectFileNotFoundErrorHandler.h"
#include "project/explorer/PropertyListDialog.h"
#include "project/model/ProjectElement.h"
#include "project/model/ProjectFileNames.h"
#include "project/model/ProjectPropertyValue.h"
#include "project/model/ProjectSystem.h"
#include "project/model/StandardProjectSystem.h"
#include "project/solution/SolutionFile.h"
#include "properties/MacroSystem.h"
#include "properties/PropertyClass.h"
#include "properties/PropertyValue.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QSaveFile>

namespace {

const QString projectSystemCaption = QStringLiteral("Project System");

bool isPackagePath(const QString &text)
{
    return text.startsWith(QLatin1String("$(TargetsDir)")) || text.startsWith(QLatin1String("$(KestDir)"));
}

enum class CopyResult { Copied, Declined, Failed };

} // namespace

// ---- Commands

void ProjectWindow::createCommandsForAdding()
{
    // The add-folder button: New Folder's face; its menu offers the folder commands.
    auto *folderMenu = new KestPopupMenu(this, QStringLiteral("ProjectExplorerFolderMenu"));
    KestAction *newFolder = GUIBuilder::findCommand(QStringLiteral("ProjectNewFolder"));
    if (newFolder) {
        newFolder->addTo(folderMenu);
        connect(newFolder, &KestAction::activated, this, &ProjectWindow::newFolderClicked);
    }
    folderAction = new DropdownAction(this, folderMenu, QStringLiteral("ProjectExplorerFolderAction"));
    if (newFolder) {
        folderAction->setText(newFolder->text());
        folderAction->setIcon(newFolder->icon());
        folderAction->setToolTip(newFolder->toolTip());
    } else {
        folderAction->setText(QStringLiteral("New Folder"));
    }
    connect(folderAction, &KestAction::activated, this, &ProjectWindow::newFolderClicked);
    folderAction->setEnabled(false);
}

// ---- Adding files

QStringList ProjectWindow::filenameReplaceMacros() const
{
    if (PropertyValue *names = shell.setting(QStringLiteral("Environment/Project Explorer/Filename Replace Macros")))
        return names->toStringList();
    return {QStringLiteral("KestDir"), QStringLiteral("TargetsDir"), QStringLiteral("SamplesDir")};
}

ProjectElement *ProjectWindow::addFileToProject(ProjectElement *node, const QString &path, bool quiet)
{
    ProjectSystem *system = shell.projectSystem();
    if (!system || !node || path.isEmpty())
        return nullptr;
    if (ProjectItem *row = itemOfElement(node)) {
        ProjectItem *added = addFileToProject(row, path, quiet);
        return added ? added->element() : nullptr;
    }
    // A node without a row (a folder made behind the explorer's back): the same rule, no row.
    ProjectElement *project = system->projectOf(node);
    if (project && system->containsFile(project, configuration, FilePath(path)))
        return nullptr;
    return addProjectFile(*system, node, path, filenameReplaceMacros(), shell.macroSystem());
}

ProjectElement *ProjectWindow::addFileToProject(ProjectElement *project, const QString &path)
{
    // What an editor adds goes to a project of the tree.
    ProjectSystem *system = shell.projectSystem();
    if (!system || !system->isProject(project) || !itemOfElement(project))
        return nullptr;
    return addFileToProject(project, path, false);
}

ProjectItem *ProjectWindow::addFileToProject(ProjectItem *item, const QString &path, bool quiet)
{
    ProjectSystem *system = shell.projectSystem();
    if (!system || !item || !item->element() || path.isEmpty())
        return nullptr;
    ProjectElement *node = item->element();
    if (ProjectElement *project = system->projectOf(node);
        project && system->containsFile(project, configuration, FilePath(path))) {
        if (quiet)
            return nullptr;
        const int answer = KestMessageBox::ask(
            KestMessageBox::Warning, this, projectSystemCaption, QStringLiteral("File already in project"),
            QStringLiteral("The file ") + path
                + QStringLiteral(" is already in the project.\n\nDo you wish to duplicate this file in the project?"),
            KestDialog::Yes, KestDialog::No | KestDialog::DefaultButton | KestDialog::EscapeButton);
        if (answer != KestDialog::Yes)
            return nullptr;
    }
    ProjectElement *file = addProjectFile(*system, node, path, filenameReplaceMacros(), shell.macroSystem());
    ProjectItem *parent = file ? itemOfElement(file->parentElement()) : nullptr;
    if (!parent)
        return nullptr;
    auto *row = new ProjectItem(parent, nullptr, file);
    row->setFlags(row->flags() | Qt::ItemIsDragEnabled);
    emit itemAdded(parent, row);
    list->setCurrentItem(row);
    list->scrollToItem(row);
    return row;
}

// ---- Copying into the project

namespace {

// The copy goes to a temporary file beside the destination, is read back and compared, and only
// then replaces the destination: a failed or short write never leaves a damaged file, and a
// file is never copied onto itself (which would empty it).
CopyResult copyThroughTemporary(QWidget *parent, const QString &source, const QString &destination)
{
    const QFileInfo from(source);
    const QFileInfo to(destination);
    if (to.exists() && from.canonicalFilePath() == to.canonicalFilePath())
        return CopyResult::Copied;
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        KestMessageBox::ask(KestMessageBox::Critical, parent, productTitle(), QStringLiteral("Open Failed"),
                            QStringLiteral("Failed to open '") + source + u'\'', KestDialog::OkOnly);
        return CopyResult::Failed;
    }
    const QByteArray bytes = in.readAll();
    // Asks before an existing file is replaced (and before a missing directory is made).
    if (!confirmFileWrite(destination, QIODevice::WriteOnly))
        return CopyResult::Declined;
    QSaveFile out(destination);
    bool written = out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size() && out.commit();
    if (written) {
        QFile check(destination);
        written = check.open(QIODevice::ReadOnly) && check.readAll() == bytes;
    }
    if (!written) {
        KestMessageBox::ask(KestMessageBox::Critical, parent, productTitle(), QStringLiteral("Copy Failed"),
                            QStringLiteral("Failed to write '") + destination + u'\'', KestDialog::OkOnly);
        return CopyResult::Failed;
    }
    return CopyResult::Copied;
}

// After a declined replacement: whether the file already in the project is to be used.
bool useExistingLocalFile(QWidget *parent)
{
    return KestMessageBox::ask(KestMessageBox::Warning, parent, productTitle(), QStringLiteral("Import file"),
                               QStringLiteral("Do you wish to import the existing local file?"), KestDialog::Yes,
                               KestDialog::No | KestDialog::DefaultButton | KestDialog::EscapeButton)
        == KestDialog::Yes;
}

} // namespace

bool ProjectWindow::copyIntoProject(const QString &source, const QString &destination)
{
    switch (copyThroughTemporary(this, source, destination)) {
    case CopyResult::Copied:
        return true;
    case CopyResult::Declined:
        return useExistingLocalFile(this);
    case CopyResult::Failed:
        break;
    }
    return false;
}

void ProjectWindow::copyFileIntoProjectDirectory(ProjectElement *file)
{
    ProjectSystem *system = shell.projectSystem();
    if (!system || !system->isFile(file))
        return;
    const QString source = system->elementAbsolutePath(file, configuration);
    const QString leaf = system->elementLeafName(file, configuration);
    const QString destination = system->elementBaseDirectory(file) + u'/' + leaf;
    if (!copyIntoProject(source, destination))
        return;
    file->setFileName(leaf, true);
    if (ProjectItem *item = itemOfElement(file)) {
        setItemStatus(item, ProjectItem::UpdateSourceControl);
        item->updateText();
    }
}

void ProjectWindow::copyFileLocally()
{
    ProjectSystem *system = shell.projectSystem();
    ProjectItem *item = currentProjectItem();
    if (!system || !item || !item->element())
        return;
    if (item->kind() == ProjectItemKind::File) {
        copyFileIntoProjectDirectory(item->element());
    } else if (item->kind() == ProjectItemKind::Folder) {
        for (ProjectElement *file : system->collectFiles(item->element()))
            if (!system->isLocalFile(file, configuration))
                copyFileIntoProjectDirectory(file);
    }
    refresh(false);
}

bool ProjectWindow::importPropertyFile(ProjectElement *element, PropertyClass *propertyClass,
                                       const QString &configurationName)
{
    ProjectSystem *system = shell.projectSystem();
    if (!system || !element || !propertyClass)
        return false;
    const QString source = system->expandedPropertyValue(element, propertyClass, configurationName);
    if (source.isEmpty())
        return false;
    const QString leaf = QFileInfo(source).fileName();
    ProjectElement *project = system->projectOf(element);
    const QString base = project ? project->baseDirectory() : system->elementBaseDirectory(element);
    if (!copyIntoProject(source, base + u'/' + leaf))
        return false;
    system->setPropertyValue(element, propertyClass, configurationName, QStringLiteral("$(ProjectDir)/") + leaf);
    return true;
}

void ProjectWindow::importFileFromProperty()
{
    ProjectElement *owner = nullptr;
    PropertyClass *propertyClass = nullptr;
    QString configurationName;
    if (!propertyRowTarget(dynamic_cast<ProjectItem *>(list->currentItem()), owner, propertyClass, configurationName))
        return;
    if (importPropertyFile(owner, propertyClass, configurationName))
        if (ProjectItem *ownerItem = itemOfElement(owner))
            setItemStatus(ownerItem, ProjectItem::UpdateProperties);
}

void ProjectWindow::importAllFiles(ProjectElement *node, bool outsideProject)
{
    ProjectSystem *system = shell.projectSystem();
    if (!system || !node)
        return;
    // The group file's selections become the node's own settings first, so that the package paths
    // they bring (include directories above all) are imported with the rest below.
    if (auto *standard = dynamic_cast<StandardProjectSystem *>(system))
        standard->flattenPropertyGroups(node);
    MacroSystem *macros = shell.macroSystem();
    ProjectElement *project = system->projectOf(node);
    const QString projectDirectory = project ? system->nodeDirectory(project) : QString();
    const QString targetsDir = QStringLiteral("$(TargetsDir)");
    for (ProjectElement *child = system->firstChild(node); child; child = system->nextElement(child)) {
        if (system->isFile(child)) {
            if (child->fileNameAttribute().startsWith(targetsDir)
                || (outsideProject && !system->isLocalFile(child, commonConfigurationName())))
                copyFileIntoProjectDirectory(child);
        } else if (system->isDynamicFolder(child)) {
            // A dynamic folder's files are its own from here on.
            system->removeDynamicFolderSettings(child);
            child->setModified(true);
            importAllFiles(child, true);
        } else if (system->isFolder(child)) {
            importAllFiles(child, outsideProject);
        } else if (child->isKind(ProjectElement::Configuration)) {
            const QString configuration = child->attribute(QStringLiteral("Name"));
            for (const QString &name : child->attributeNames()) {
                PropertyClass *propertyClass = system->findPropertyClass(name);
                if (!propertyClass)
                    continue;
                const QString value = child->attribute(name);
                if ((propertyClass->type() == PropertyClass::FileName || propertyClass->type() == PropertyClass::ProjFileName)
                    && isPackagePath(value)) {
                    importPropertyFile(node, propertyClass, configuration);
                } else if (name == QLatin1String("c_user_include_directories")) {
                    QStringList entries = value.split(u';');
                    bool rewritten = false;
                    for (QString &entry : entries) {
                        if (!entry.startsWith(targetsDir))
                            continue;
                        const QString from = macros ? macros->expandSystemMacros(entry) : entry;
                        entry = QStringLiteral("$(ProjectDir)") + entry.mid(targetsDir.size());
                        const QString to = projectDirectory + entry.mid(int(qstrlen("$(ProjectDir)")));
                        makeDirectoryPath(to);
                        copyDirectoryTree(from, to);
                        rewritten = true;
                    }
                    if (rewritten)
                        system->setPropertyValue(node, propertyClass, configuration, entries.join(u';'));
                }
            }
        }
    }
}

void ProjectWindow::importPackageFiles()
{
    ProjectElement *element = currentElement();
    if (!element)
        return;
    const int answer = KestMessageBox::ask(
        KestMessageBox::Warning, this, projectSystemCaption, QStringLiteral("Import Files"),
        QStringLiteral("The action will copy non-local files into the project directory and modify the project to "
                       "break links to the packages directory.\n\nAre you sure you wish to do this?"),
        KestDialog::Yes, KestDialog::No | KestDialog::DefaultButton | KestDialog::EscapeButton);
    if (answer != KestDialog::Yes)
        return;
    importAllFiles(element, true);
    refreshElementTree(element, true);
    projectChanged(shell.projectSystem()->projectOf(element));
    refresh(true);
}

void ProjectWindow::importDynamicFolder()
{
    ProjectSystem *system = shell.projectSystem();
    ProjectElement *folder = currentElement();
    if (!system || !system->isDynamicFolder(folder))
        return;
    system->removeDynamicFolderSettings(folder);
    folder->setModified(true);
    importAllFiles(folder, true);
    refreshElementTree(folder, true);
    projectChanged(system->projectOf(folder));
    refresh(true);
}

// ---- Linking a solution

void ProjectWindow::importSolution()
{
    ProjectSystem *system = shell.projectSystem();
    if (!system || !system->hasSolution())
        return;
    ProjectElement *current = currentElement();
    ProjectElement *solution = currentSolution();
    QString start;
    if (current && solution)
        start = QFileInfo(solution->absoluteFilePath(configuration)).absolutePath();
    else if (PropertyValue *directory = shell.setting(QStringLiteral("Environment/General/Solution Directory")))
        start = directory->value();
    const QString caption = QStringLiteral("Insert Link To Existing Solution");
    const QString filter = QStringLiteral("Solution Files (*.kxp)");
    const QString path =
        chooseOpenFile ? chooseOpenFile(caption, start, filter) : QFileDialog::getOpenFileName(this, caption, start, filter);
    if (path.isEmpty())
        return;
    ProjectWindowProjectFileNotFoundErrorHandler missing;
    ProjectElement *linked = nullptr;
    try {
        linked = system->importSolution(solution, path, &missing, nullptr);
    } catch (const SolutionLoadError &error) {
        KestMessageBox::ask(error.hasPosition ? KestMessageBox::Critical : KestMessageBox::Warning, this, productTitle(),
                            QStringLiteral("Can't load project file"),
                            QStringLiteral("The project file '%1' is invalid.\n\n").arg(error.fileName)
                                + QStringLiteral("The reported error is '") + error.message.simplified() + u'\'',
                            KestDialog::OkOnly);
        // The reader counts lines from 0; the editor is asked for the line from 1.
        if (error.hasPosition)
            dockHostOf(this)->locateTextEditor(FilePath(error.fileName), std::max(1, error.column), error.line + 1);
        return;
    }
    if (!linked)
        return;
    // The same file linked again is the link already there: it is only shown.
    ProjectItem *row = itemOfElement(linked);
    if (!row) {
        // The link is the solution's own change: it is written with the solution.
        solution->setModified(true);
        ProjectItem *parent = itemOfElement(solution);
        if (!parent)
            return;
        list->suspendSorting();
        row = new ProjectItem(parent, nullptr, linked);
        buildItems(row, linked);
        list->resumeSorting();
        parent->setExpanded(true);
    }
    list->setCurrentItem(row);
    list->scrollToItem(row);
    refresh(false);
}

// ---- Folders

void ProjectWindow::newFolderClicked()
{
    ProjectItem *item = currentProjectItem();
    if (!item || !canAddFolder())
        return;
    QWidget *mainWindow = dockHostOf(this)->mainWidget();
    NewFolderDialog dialog(mainWindow ? mainWindow : window());
    if (dialog.exec() != QDialog::Accepted)
        return;
    createFolder(item, dialog.folderName(), dialog.sourceFolder(), dialog.filterSpecification(), dialog.recurse(),
                 dialog.excludeSpecification());
}

void ProjectWindow::createFolder(ProjectItem *item, const QString &name, const QString &sourceDirectory,
                                 const QString &filter, bool recurse, const QString &exclude)
{
    ProjectSystem *system = shell.projectSystem();
    if (!system || !item || !item->element() || name.trimmed().isEmpty())
        return;
    if (system->findFolderChild(item->element(), name)) {
        KestMessageBox::ask(KestMessageBox::Critical, this, projectSystemCaption, QStringLiteral("Folder Name in use"),
                            QStringLiteral("The selected folder name is already in the project."), KestDialog::OkOnly);
        return;
    }
    ProjectItem *folder = addFolderItem(item, name, QString());
    if (folder && !sourceDirectory.isEmpty())
        setupDynamicFolder(folder, sourceDirectory, filter, recurse, exclude);
    if (folder) {
        item->setExpanded(true);
        list->setCurrentItem(folder);
        list->scrollToItem(folder);
    }
}

ProjectItem *ProjectWindow::addFolderItem(ProjectItem *item, const QString &name, const QString &filter)
{
    ProjectSystem *system = shell.projectSystem();
    if (!system || !item || !item->element())
        return nullptr;
    const bool existed = system->findFolderChild(item->element(), name) != nullptr;
    ProjectElement *folder = system->ensureFolder(item->element(), name, filter);
    if (!folder)
        return nullptr;
    if (!existed)
        folder->setModified(true);
    if (ProjectItem *row = itemOfElement(folder))
        return row;
    ProjectItem *parent = itemOfElement(folder->parentElement());
    if (!parent)
        return nullptr;
    auto *row = new ProjectItem(parent, nullptr, folder);
    row->setFlags(row->flags() | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled);
    emit itemAdded(parent, row);
    return row;
}

void ProjectWindow::setupDynamicFolder(ProjectItem *item, const QString &directory, const QString &filter,
                                       bool recurse, const QString &exclude)
{
    ProjectSystem *system = shell.projectSystem();
    if (!system || !item || !system->isFolder(item->element()))
        return;
    ProjectElement *folder = item->element();
    ProjectElement *project = system->projectOf(folder);
    const QString base = project ? project->baseDirectory() : system->solutionDirectory();
    const QString stored = storedDirectoryName(directory, base, filenameReplaceMacros(), shell.macroSystem());
    // The rows follow the files the folder now takes, made as a synchronisation makes them.
    repopulateDynamicFolder(item, stored, filter, recurse, exclude);
}

// ---- Properties

void ProjectWindow::focusProperties()
{
    refresh();
    // A property row or a configuration heading stands for the node above it.
    ProjectItem *item = currentPropertyOrItem();
    while (item && !item->element())
        item = dynamic_cast<ProjectItem *>(item->parent());
    ProjectSystem *system = shell.projectSystem();
    if (!item || !system)
        return;
    PropertyListDialogRun run;
    run.parent = window();
    run.askParent = this;
    run.projects = system;
    run.active = configuration;
    run.settings = shell.environment();
    run.macros = shell.macroSystem();
    run.confirmSetting = shell.setting(QStringLiteral("Project Explorer/Confirm Reject Property Changes"));
    run.propertiesChanged = [this](ProjectElement *node) { projectPropertiesChanged(node); };
    runPropertyListDialog(item->element(), run);
}

void ProjectWindow::projectPropertiesChanged(ProjectElement *element)
{
    if (ProjectItem *item = itemOfElement(element))
        setItemStatus(item, ProjectItem::UpdateProperties);
}
