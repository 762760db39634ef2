// Opening the files rows stand for (for editing by their file type, or the file a path property
// names), what a drop on a row does (explorer rows move, desktop directories become dynamic
// folders, files join the project), and setting a dynamic folder up through its editor.
#include "ide/explorer/ProjectWindow.h"

#include "ide/shell/DockHost.h"
#include "ide/windows/DynamicFolderEditor.h"
#include "project/model/ProjectElement.h"
#include "project/model/ProjectFileNames.h"
#include "project/model/ProjectPropertyValue.h"
#include "project/model/ProjectSystem.h"
#include "properties/PropertyClass.h"
#include "properties/PropertyValue.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

// ---- Dropping on the list

namespace {

bool isExplorerDrop(const QMimeData *data)
{
    return data && (data->hasFormat(ProjectItemDrag::format()) || data->hasUrls());
}

// The row under the drop when it takes what is dropped; null otherwise (the rows below a
// dynamic folder take nothing).
ProjectItem *dropTarget(const ProjectListView *list, const QDropEvent *event)
{
    auto *row = dynamic_cast<ProjectItem *>(list->itemAt(event->position().toPoint()));
    const bool takes = row && row->acceptDrop() && (row->flags() & Qt::ItemIsDropEnabled);
    return takes && isExplorerDrop(event->mimeData()) ? row : nullptr;
}

} // namespace

void ProjectListView::dragEnterEvent(QDragEnterEvent *event)
{
    if (isExplorerDrop(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void ProjectListView::dragMoveEvent(QDragMoveEvent *event)
{
    if (dropTarget(this, event))
        event->acceptProposedAction();
    else
        event->ignore();
}

void ProjectListView::dropEvent(QDropEvent *event)
{
    ProjectItem *row = dropTarget(this, event);
    if (!row) {
        event->ignore();
        return;
    }
    // Reported as a copy: a move would have the view delete the dragged rows after the window
    // already moved their node.
    event->setDropAction(Qt::CopyAction);
    event->accept();
    m_window->itemDropped(row, event->mimeData());
}

// ---- Drops

void ProjectWindow::itemDropped(ProjectItem *target, const QMimeData *data)
{
    ProjectSystem *system = shell.projectSystem();
    if (!system || !target || !data)
        return;
    // Rows of the explorer: nothing moves onto itself or below itself.
    ProjectItem *moved = data->hasUrls() ? nullptr : currentProjectItem();
    if (!data->hasUrls() && (!moved || isSelfOrDescendant(moved, target) || !canCut()))
        return;
    if (target->kind() == ProjectItemKind::File)
        target = dynamic_cast<ProjectItem *>(target->parent());
    // A dynamic folder takes its files from its directory only; anything put there by hand would
    // go at the next synchronisation.
    if (!target || !target->element() || system->isDynamicFolder(target->element()))
        return;
    if (moved) {
        // The current row moves, as a cut and a paste with their undo records.
        if (target == moved->parent())
            return;
        cut();
        list->setCurrentItem(target);
        paste();
        return;
    }
    ProjectElement *node = target->element();
    if (!system->isFolder(node) && !system->isProject(node))
        return;
    for (const QUrl &address : data->urls()) {
        if (!address.isLocalFile())
            continue;
        const QFileInfo file(QDir::cleanPath(address.toLocalFile()));
        if (file.isDir())
            createFolder(target, file.fileName(), file.absoluteFilePath(), QStringLiteral("*.*"), false, QString());
        else if (file.isFile())
            addFileToProject(target, file.absoluteFilePath(), false);
    }
}

// ---- Opening

void ProjectWindow::edit()
{
    ProjectItem *item = currentProjectItem();
    if (!item || item->kind() != ProjectItemKind::File)
        return;
    const QString path = item->path();
    if (!path.isEmpty())
        dockHostOf(this)->openDocument(path);
}

void ProjectWindow::runScript()
{
    run();
}

bool ProjectWindow::propertyRowTarget(ProjectItem *row, ProjectElement *&owner, PropertyClass *&propertyClass,
                                      QString &configurationName) const
{
    ProjectSystem *system = shell.projectSystem();
    if (!system || !row || row->kind() != ProjectItemKind::Property || !row->propertyValue())
        return false;
    auto *parent = dynamic_cast<ProjectItem *>(row->parent());
    configurationName = parent && parent->kind() == ProjectItemKind::ConfigurationGroup ? parent->text(0)
                                                                                         : commonConfigurationName();
    const PropertyClass *known = row->propertyValue()->propertyClass();
    propertyClass = known ? system->findPropertyClass(known->name()) : nullptr;
    owner = nullptr;
    for (QTreeWidgetItem *up = row->parent(); up && !owner; up = up->parent())
        if (auto *ancestor = dynamic_cast<ProjectItem *>(up))
            owner = ancestor->element();
    return propertyClass && owner;
}

void ProjectWindow::openFileFromProperty()
{
    ProjectElement *owner = nullptr;
    PropertyClass *propertyClass = nullptr;
    QString configurationName;
    if (propertyRowTarget(dynamic_cast<ProjectItem *>(list->currentItem()), owner, propertyClass, configurationName))
        openFileFromPropertyValue(owner, propertyClass, configurationName);
}

void ProjectWindow::openFileFromPropertyValue(ProjectElement *element, PropertyClass *propertyClass,
                                              const QString &configurationName)
{
    ProjectSystem *system = shell.projectSystem();
    if (!system || !element || !propertyClass)
        return;
    QString path = system->expandedPropertyValue(element, propertyClass, configurationName).trimmed();
    if (path.isEmpty())
        return;
    if (QFileInfo(path).isRelative()) {
        ProjectElement *project = system->projectOf(element);
        const QString base = project ? project->baseDirectory() : system->elementBaseDirectory(element);
        path = base + u'/' + path;
    }
    dockHostOf(this)->openFileWithChoice(QDir::cleanPath(path), QString());
}

// ---- Dynamic folders

void ProjectWindow::setupDynamicFolder(ProjectElement *folder, const QString &directory, const QString &filter,
                                       bool recurse, const QString &exclude)
{
    ProjectSystem *system = shell.projectSystem();
    if (!system || !system->isFolder(folder))
        return;
    if (ProjectItem *item = itemOfElement(folder)) {
        setupDynamicFolder(item, directory, filter, recurse, exclude);
        return;
    }
    ProjectElement *project = system->projectOf(folder);
    const QString base = project ? project->baseDirectory() : system->solutionDirectory();
    system->setDynamicFolderSettings(folder, storedDirectoryName(directory, base, filenameReplaceMacros(),
                                                                 shell.macroSystem()),
                                     filter, recurse, exclude);
    folder->setModified(true);
}

void ProjectWindow::dynamicFolderProperties()
{
    ProjectSystem *system = shell.projectSystem();
    ProjectElement *folder = currentElement();
    if (!system || !system->isDynamicFolder(folder) || !system->dynamicPathClass())
        return;
    DynamicFolderPropertyValue value(system->dynamicPathClass(), folder);
    DynamicFolderEditor editor(&value, this, shell.macroSystem());
    editor.setApply([this](ProjectElement *node, const QString &directory, const QString &filter, bool recurse,
                           const QString &exclude) { setupDynamicFolder(node, directory, filter, recurse, exclude); });
    editor.exec();
}
