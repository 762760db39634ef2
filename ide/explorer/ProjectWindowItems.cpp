// What the explorer does with a single row: a double click or Return on it, opening its file,
// switching it out of the build and back, and keeping a dynamic folder in step with its
// directory or making it a regular folder.
#include "ide/explorer/ProjectWindow.h"

#include "core/FilePath.h"
#include "properties/PropertyValue.h"
#include "core/QTxProcess.h"
#include "core/ShellServices.h"
#include "ide/commands/KestAction.h"
#include "ide/shell/DockHost.h"
#include "project/build/Builder.h"
#include "project/model/ProjectElement.h"
#include "project/model/ProjectSystem.h"
#include "properties/PropertyClass.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QProcess>

namespace {

// Shift with no other modifier: Control or Alt held as well is not a Shift click.
bool shiftAlone(Qt::KeyboardModifiers state)
{
    return (state & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) == Qt::ShiftModifier;
}

// Return and Enter on the tree; a row being renamed keeps its keys.
class ActivationKeys final : public QObject {
public:
    ActivationKeys(ProjectWindow *window, ProjectListView *list)
        : QObject(window), window(window), list(list), listObject(list), viewport(list->viewport())
    {
        list->installEventFilter(this);
        list->viewport()->installEventFilter(this);
    }
    // The modifiers of the last double click, as the click itself carried them.
    Qt::KeyboardModifiers clickState;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Compared as they were taken: events go on while the list is being destroyed, when it
        // is no longer a list to ask or even to convert.
        if (watched == viewport && event->type() == QEvent::MouseButtonDblClick)
            clickState = static_cast<QMouseEvent *>(event)->modifiers();
        if (watched == listObject && event->type() == QEvent::KeyPress && !list->isEditing()) {
            auto *key = static_cast<QKeyEvent *>(event);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                window->returnPressed(list->currentItem(), key->modifiers());
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    ProjectWindow *window;
    ProjectListView *list;
    const QObject *listObject;
    const QObject *viewport;
};

} // namespace

void ProjectWindow::installActivation()
{
    auto *keys = new ActivationKeys(this, list);
    connect(list, &QTreeWidget::itemDoubleClicked, this,
            [this, keys](QTreeWidgetItem *item, int) { doubleClicked(item, keys->clickState); });
}

// ---- Activation

namespace {

bool busy(DockHost *host)
{
    const int state = host->ideState();
    return state == DockHost::Building || state == DockHost::Running || state == DockHost::Stopped;
}

} // namespace

void ProjectWindow::doubleClicked(QTreeWidgetItem * /*item*/, Qt::KeyboardModifiers state)
{
    // The row acted on is the current one (the click made it so).
    if (shiftAlone(state)) {
        returnPressed(list->currentItem(), state);
        return;
    }
    auto *item = currentPropertyOrItem();
    if (!item)
        return;
    switch (item->kind()) {
    case ProjectItemKind::File:
    case ProjectItemKind::FilePath:
        open();
        break;
    case ProjectItemKind::Project:
        if (!busy(dockHostOf(this)))
            setActiveProjectItem(item);
        break;
    case ProjectItemKind::Property:
        if (!busy(dockHostOf(this)))
            editProperty();
        break;
    default:
        break;
    }
}

void ProjectWindow::returnPressed(QTreeWidgetItem * /*item*/, Qt::KeyboardModifiers state)
{
    ProjectItem *item = currentProjectItem();
    if (!item)
        return;
    if (!shiftAlone(state)) {
        if (item->kind() == ProjectItemKind::Project) {
            if (!busy(dockHostOf(this)))
                setActiveProjectItem(item);
        } else {
            open();
        }
        return;
    }
    PropertyValue *editor = setting("External Editor");
    const QString program = editor ? editor->value().trimmed() : QString();
    if (program.isEmpty() || item->kind() != ProjectItemKind::File)
        return;
    const QString path = item->path();
    if (path.isEmpty())
        return;
    // The setting is split once into the program and its own words; the path is one word more,
    // never read by a shell.
    QStringList command = QProcess::splitCommand(program);
    if (command.isEmpty())
        return;
    command << path;
    if (runCommand(command, false, QString(), nullptr, nullptr) < 0)
        emit warning(QStringLiteral("Could not start the external editor \"%1\".").arg(command.first()));
}

// ---- Opening

void ProjectWindow::open()
{
    openItem(currentProjectItem());
}

void ProjectWindow::openAll()
{
    if (ProjectItem *item = currentProjectItem())
        openItemTree(item->child(0));
}

void ProjectWindow::openItem(ProjectItem *item)
{
    if (!item || (item->kind() != ProjectItemKind::File && item->kind() != ProjectItemKind::FilePath))
        return;
    const QString path = item->path();
    if (path.isEmpty())
        return;
    // Output and dependency rows are not looked for by path, so only files are remembered.
    if (item->kind() == ProjectItemKind::File)
        recent.moveToFront(item);
    QString choice;
    ProjectSystem *system = shell.projectSystem();
    if (item->element() && system)
        if (PropertyClass *openWith = system->findPropertyClass(QStringLiteral("file_open_with")))
            choice = system->propertyValue(item->element(), openWith, commonConfigurationName());
    dockHostOf(this)->openFileWithChoice(path, choice);
}

void ProjectWindow::openItemTree(QTreeWidgetItem *first)
{
    QTreeWidgetItem *parent = first ? first->parent() : nullptr;
    if (!first || !parent)
        return;
    for (int i = parent->indexOfChild(first); i < parent->childCount(); ++i) {
        auto *item = dynamic_cast<ProjectItem *>(parent->child(i));
        if (!item)
            continue;
        openItem(item);
        openItemTree(item->child(0));
    }
}

void ProjectWindow::run()
{
    ProjectItem *item = currentProjectItem();
    if (!item || item->kind() != ProjectItemKind::File || item->path().isEmpty())
        return;
    dockHostOf(this)->openFileWithChoice(item->path(), QStringLiteral("Run File"));
}

void ProjectWindow::openInExplorer()
{
    ProjectItem *item = currentProjectItem();
    if (!item || item->path().isEmpty())
        return;
    showInExplorer(FilePath(item->path()));
}

void ProjectWindow::setFlag(const QString &text)
{
    ProjectSystem *system = shell.projectSystem();
    ProjectItem *item = currentProjectItem();
    ProjectElement *element = currentElement();
    if (!system || !element)
        return;
    if (text == QLatin1String("Clear"))
        system->removeStoredPropertyValue(element, QStringLiteral("file_flag"), commonConfigurationName());
    else
        system->storePropertyValue(element, QStringLiteral("file_flag"), commonConfigurationName(), text);
    element->setModified(true);
    if (item)
        item->updateText();
    refresh(false);
}

// ---- Build exclusion

bool ProjectWindow::isBuildExcluded(ProjectElement *element) const
{
    ProjectSystem *system = shell.projectSystem();
    PropertyClass *exclude = system ? system->findPropertyClass(QStringLiteral("build_exclude_from_build")) : nullptr;
    if (!exclude || !element)
        return false;
    const QString name = configuration.isEmpty() ? commonConfigurationName() : configuration;
    return system->propertyValue(element, exclude, name) == QLatin1String("Yes");
}

void ProjectWindow::excludeFromBuild(bool on)
{
    ProjectSystem *system = shell.projectSystem();
    ProjectItem *item = currentProjectItem();
    ProjectElement *element = currentElement();
    if (!system || !element)
        return;
    PropertyClass *exclude = system->findPropertyClass(QStringLiteral("build_exclude_from_build"));
    if (!exclude)
        return;
    const QString name = configuration.isEmpty() ? commonConfigurationName() : configuration;
    system->setPropertyValue(element, exclude, name, on ? QStringLiteral("Yes") : QStringLiteral("No"));
    element->setModified(true);
    // Leaving the build can stale what the whole project links; joining it only the node's own.
    if (on)
        silentClean(system->projectOf(element),
                    BuildFlags::CleanFirst | BuildFlags::ForceRebuild | BuildFlags::CleanOnly | BuildFlags::NodeOnly);
    else
        silentClean(element, BuildFlags::CleanFirst | BuildFlags::ForceRebuild | BuildFlags::CleanOnly);
    refresh(false);
    if (item && system->isFolder(element)) {
        std::function<void(QTreeWidgetItem *)> repaintBelow = [&](QTreeWidgetItem *row) {
            auto *projectRow = dynamic_cast<ProjectItem *>(row);
            if (projectRow && projectRow->element())
                projectRow->updateText();
            for (int i = 0; i < row->childCount(); ++i)
                repaintBelow(row->child(i));
        };
        repaintBelow(item);
    } else if (item) {
        item->updateText();
    }
    list->viewport()->update();
}

// ---- Dynamic folders

void ProjectWindow::reloadDynamicFolder()
{
    ProjectSystem *system = shell.projectSystem();
    ProjectItem *item = currentProjectItem();
    QString path, filter, exclude;
    bool recurse = false;
    if (!system || !item || !system->dynamicFolderSettings(item->element(), path, filter, recurse, exclude))
        return;
    repopulateDynamicFolder(item, path, filter, recurse, exclude);
}

void ProjectWindow::repopulateDynamicFolder(ProjectItem *item, const QString &storedDirectory, const QString &filter,
                                            bool recurse, const QString &exclude)
{
    ProjectSystem *system = shell.projectSystem();
    if (!system || !item || !system->isFolder(item->element()))
        return;
    ProjectElement *folder = item->element();
    // The settings stay as stored; the project system drops the folder's file and folder
    // children and reads the directory again.
    system->setDynamicFolderSettings(folder, storedDirectory, filter, recurse, exclude);
    folder->setModified(true);
    list->suspendSorting();
    recent.removeTree(item);
    // The rows below go: no undo may reach them, nor put a row back among the new ones.
    // The folder's own rename stays; an edit of a row under it, or one that would put a row
    // back under it, goes.
    history.forget([item](const ProjectEditRecord<ProjectItem> &record) {
        if (record.kind == ProjectEditKind::Renamed)
            return record.parent != item && isSelfOrDescendant(item, record.parent);
        return (record.parent && isSelfOrDescendant(item, record.parent))
               || (record.item && record.item != item && isSelfOrDescendant(item, record.item));
    });
    while (item->childCount() > 0)
        delete item->child(item->childCount() - 1);
    addChildItems(item);
    refresh(true);
    list->resumeSorting();
    projectChanged(system->projectOf(folder));
}

void ProjectWindow::addChildItems(ProjectItem *item)
{
    ProjectSystem *system = shell.projectSystem();
    if (!system || !item || !item->element())
        return;
    QTreeWidgetItem *after = nullptr;
    for (ProjectElement *node = system->firstChild(item->element()); node; node = system->nextElement(node)) {
        if (!node->isKind(ProjectElement::File) && !node->isKind(ProjectElement::Folder))
            continue;
        // The directory names the files below a dynamic folder: they are neither renamed, dragged
        // nor dropped on.
        auto *row = new ProjectItem(item, after, node);
        row->setFlags(row->flags() & ~(Qt::ItemIsEditable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled));
        after = row;
        if (node->isKind(ProjectElement::Folder))
            addChildItems(row);
    }
}

void ProjectWindow::removeDynamicFolder()
{
    ProjectSystem *system = shell.projectSystem();
    ProjectElement *folder = currentElement();
    if (!system || !system->isDynamicFolder(folder))
        return;
    // The folders the directory's subdirectories made are regular too, or the next load would
    // read their directories again over the files they already hold.
    std::function<void(ProjectElement *)> makeStatic = [&](ProjectElement *node) {
        system->removeDynamicFolderSettings(node);
        for (ProjectElement *child = system->firstChild(node); child; child = system->nextElement(child))
            if (system->isFolder(child))
                makeStatic(child);
    };
    makeStatic(folder);
    folder->setModified(true);
    projectChanged(system->projectOf(folder));
}
