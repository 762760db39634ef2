// The explorer's structural edits: copy, cut and paste of nodes, in-place rename, removal of
// nodes and property values, and the undo and redo of those edits, with the edit commands'
// states that follow the current row.
#include "ide/explorer/ProjectWindow.h"

#include "core/FilePath.h"
#include "core/ProductIdentity.h"
#include "ide/commands/GUIBuilder.h"
#include "ide/commands/KestAction.h"
#include "kit/KestMessageBox.h"
#include "project/build/Builder.h"
#include "project/model/ProjectElement.h"
#include "project/model/ProjectPropertyValue.h"
#include "project/model/ProjectSystem.h"
#include "properties/PropertyClass.h"
#include "properties/PropertyValue.h"

#include <QAbstractItemDelegate>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTreeWidgetItemIterator>

#include <algorithm>
#include <functional>

namespace {

constexpr int yesButton = 3;
constexpr int noButton = 4;
// "&No" as the default and escape button.
constexpr int noByDefault = 0x304;
// "&Yes", the answer when the governing setting says not to ask.
constexpr int yesUnasked = 0x1003;

bool isHeading(const ProjectItem *item)
{
    switch (item->kind()) {
    case ProjectItemKind::PropertyGroup:
    case ProjectItemKind::DependenciesGroup:
    case ProjectItemKind::ConfigurationGroup:
    case ProjectItemKind::OutputFilesGroup:
        return true;
    default:
        return false;
    }
}

bool changesBuild(const ProjectItem *item)
{
    return item->kind() == ProjectItemKind::File || item->kind() == ProjectItemKind::Folder
        || item->kind() == ProjectItemKind::Project;
}

} // namespace

bool ProjectWindow::isSelfOrDescendant(QTreeWidgetItem *item, QTreeWidgetItem *other)
{
    for (QTreeWidgetItem *up = other; up; up = up->parent())
        if (up == item)
            return true;
    return false;
}

void ProjectWindow::projectsChanged(ProjectElement *element)
{
    // The main window lists the projects by name and builds the active one by its name.
    if (element && (element->isKind(ProjectElement::Project) || element->isKind(ProjectElement::Solution)))
        emit activeProjectChanged(activeProject());
}

void ProjectWindow::installEditing()
{
    // The explorer's Delete acts on its own current row wherever the focus is; it is never
    // forwarded, so it cannot reach an editor's delete.
    if (KestAction *command = GUIBuilder::findCommand(QStringLiteral("ProjectExplorerDelete")))
        connect(command, &KestAction::activated, this, &ProjectWindow::del);
    // A file or folder the user adds is one edit like a paste: Undo takes the row out again
    // and Redo puts it back. Recording it through the history drops any undone edits, which
    // could not be replayed over the tree the addition changed.
    connect(this, &ProjectWindow::itemAdded, this, [this](QTreeWidgetItem *parent, ProjectItem *row) {
        if (auto *parentRow = dynamic_cast<ProjectItem *>(parent); parentRow && row && row->element())
            history.append({parentRow, row, QString(), ProjectEditKind::Added});
        updateActions();
    });
    // The text typed in place arrives when the editor closes; Escape reverts it.
    connect(list->itemDelegate(), &QAbstractItemDelegate::closeEditor, this,
            [this](QWidget *, QAbstractItemDelegate::EndEditHint hint) {
                ProjectItem *item = renamingItem;
                renamingItem = nullptr;
                if (!item)
                    return;
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
                if (hint == QAbstractItemDelegate::RevertModelCache)
                    item->cancelRename();
                else
                    itemRenamed(item, 0);
            });
}

// ---- Edit state

bool ProjectWindow::canPaste() const
{
    ProjectItem *item = currentProjectItem();
    ProjectElement *copied = clipboardElement.element();
    if (!item || !item->element() || !copied)
        return false;
    switch (item->kind()) {
    case ProjectItemKind::Solution:
        return copied->isKind(ProjectElement::Project);
    case ProjectItemKind::Project:
    case ProjectItemKind::Folder:
        return copied->isKind(ProjectElement::Folder) || copied->isKind(ProjectElement::File);
    default:
        return false;
    }
}

void ProjectWindow::updateEditActions()
{
    const auto enable = [](const char *name, bool on) {
        if (KestAction *command = GUIBuilder::findCommand(QLatin1String(name)))
            command->setEnabled(on);
    };
    enable("ProjectExplorerDelete", canDelete());
    QWidget *focus = QApplication::focusWidget();
    if (!focus || !isAncestorOf(focus))
        return;
    enable("EditCut", canCut());
    enable("EditCopy", canCopy());
    enable("EditPaste", canPaste());
    enable("EditRename", canRename());
    enable("EditDelete", canDelete());
    enable("EditRemove", canDelete());
    enable("EditUndo", canUndo());
    enable("EditRedo", canRedo());
}

// ---- Rows out of the tree and back

void ProjectWindow::detachRows(ProjectItem *item)
{
    for (QTreeWidgetItemIterator it(item); *it; ++it) {
        if (*it != item && !isSelfOrDescendant(item, *it))
            break;
        if (auto *row = dynamic_cast<ProjectItem *>(*it))
            forgetItem(row);
    }
}

void ProjectWindow::attachRows(ProjectItem *item)
{
    std::function<void(QTreeWidgetItem *)> visit = [this, &visit](QTreeWidgetItem *row) {
        if (auto *projectRow = dynamic_cast<ProjectItem *>(row)) {
            recordItem(projectRow);
            if (projectRow->element())
                setItemStatus(projectRow, ProjectItem::UpdateOutputs | ProjectItem::UpdateProperties);
        }
        for (int i = 0; i < row->childCount(); ++i)
            visit(row->child(i));
    };
    visit(item);
}

void ProjectWindow::takeOut(ProjectItem *parent, ProjectItem *item)
{
    ProjectSystem *system = shell.projectSystem();
    detachRows(item);
    parent->removeChild(item);
    if (ProjectElement *element = item->element()) {
        ProjectElement *parentElement = element->parentElement();
        system->removeElement(element, false);
        if (parentElement)
            parentElement->setModified(true);
    }
    parent->updateText();
    if (std::find(removedItems.begin(), removedItems.end(), item) == removedItems.end())
        removedItems.push_back(item);
    projectsChanged(item->element());
}

void ProjectWindow::putBack(ProjectItem *parent, ProjectItem *item)
{
    ProjectSystem *system = shell.projectSystem();
    parent->addChild(item);
    if (item->element() && parent->element()) {
        system->appendElement(parent->element(), item->element());
        parent->element()->setModified(true);
        if (system->isProject(item->element()) || system->isSolution(item->element()))
            system->mapProjectInformation(nullptr);
    }
    attachRows(item);
    parent->updateText();
    removedItems.erase(std::remove(removedItems.begin(), removedItems.end(), item), removedItems.end());
    projectsChanged(item->element());
}

void ProjectWindow::renameRecorded(ProjectEditRecord<ProjectItem> &record)
{
    ProjectItem *item = record.parent;
    ProjectElement *element = item ? item->element() : nullptr;
    if (!element)
        return;
    const QString current = element->displayName();
    shell.projectSystem()->renameElement(element, record.text);
    element->setModified(true);
    item->updateText();
    record.text = current;
    projectsChanged(element);
}

void ProjectWindow::resetEdits()
{
    if (renamingItem) {
        renamingItem = nullptr;
        list->cancelEditing();
    }
    history.clear();
    clipboardElement.clear();
    ProjectSystem *system = shell.projectSystem();
    std::vector<ProjectItem *> removed;
    removed.swap(removedItems);
    for (ProjectItem *item : removed) {
        ProjectElement *element = item->element();
        // Rows below it may have been removed on their own; they are in the set themselves.
        delete item;
        if (element && system)
            system->removeElement(element, true);
        else
            delete element;
    }
}

void ProjectWindow::silentClean(ProjectElement *element, unsigned mode)
{
    ProjectSystem *system = shell.projectSystem();
    if (!element || !system)
        return;
    if (shell.settingOn(QStringLiteral("Environment/Build/Disable Unity Build"), false))
        mode |= BuildFlags::DisableUnity;
    // Nothing runs and nothing is said: only the outputs the edit makes stale are deleted.
    NullBuilder nothing;
    Builder *const builders[] = {&nothing};
    Idler quiet;
    const QString name = configuration.isEmpty() ? commonConfigurationName() : configuration;
    system->build(element, name, 1, builders, &quiet, mode, false, false);
}

// ---- Clipboard

void ProjectWindow::copy()
{
    ProjectItem *item = currentProjectItem();
    ProjectSystem *system = shell.projectSystem();
    if (!item || !item->element() || !system)
        return;
    ProjectElement *element = item->element();
    clipboardElement.set(system->copyElementTree(element), element->baseDirectory());
    // A file's name as it resolves here and now: the copy may be pasted where its macros mean
    // something else, or after the original is gone.
    clipboardFileName = element->isKind(ProjectElement::File)
        ? system->expandMacros(element, element->fileNameAttribute(), configuration)
        : QString();
    refresh(false);
}

void ProjectWindow::cut()
{
    if (!currentProjectItem())
        return;
    copy();
    removeSelectedItem();
    refresh(false);
}

void ProjectWindow::paste()
{
    ProjectItem *target = currentProjectItem();
    ProjectSystem *system = shell.projectSystem();
    ProjectElement *copied = clipboardElement.element();
    if (!target || !target->element() || !copied || !system)
        return;
    std::unique_ptr<ProjectElement> pasted(system->copyElementTree(copied));
    ProjectElement *targetElement = target->element();
    if (pasted->isKind(ProjectElement::File)) {
        QString name = clipboardFileName.isEmpty() ? copied->fileNameAttribute() : clipboardFileName;
        if (!isAbsolutePathText(name) && !name.contains(u'$') && !clipboardElement.baseDirectory().isEmpty())
            name = clipboardElement.baseDirectory() + u'/' + name;
        name = QDir::cleanPath(name);
        ProjectElement *project = system->projectOf(targetElement);
        if (project && system->containsFile(project, configuration, FilePath(name))) {
            const int answer = KestMessageBox::ask(
                KestMessageBox::Warning, this, productTitle(), QStringLiteral("File exists in project"),
                QStringLiteral("The file '") + pasted->displayName()
                    + QStringLiteral("' exists in the project.\n\nContinue and add the file to the project?"),
                yesButton, noByDefault);
            if (answer != yesButton)
                return;
        }
        const QString base = project ? project->baseDirectory() : system->solutionDirectory();
        QString relative;
        if (!name.contains(u'$') && !base.isEmpty() && relativePath(base, name, relative) && !relative.isEmpty())
            name = relative;
        pasted->setFileName(name, true);
    } else {
        pasted->setName(pastedElementName(targetElement, pasted->displayName()));
    }
    ProjectElement *element = pasted.release();
    system->appendElement(targetElement, element);
    targetElement->setModified(true);
    element->setModified(true);
    if (system->isProject(element) || system->isSolution(element))
        system->mapProjectInformation(nullptr);
    projectsChanged(element);
    target->updateText();
    if (element->isKind(ProjectElement::File) || element->isKind(ProjectElement::Folder)) {
        silentClean(element, BuildFlags::CleanFirst | BuildFlags::ForceRebuild | BuildFlags::CleanOnly);
        silentClean(system->projectOf(element),
                    BuildFlags::CleanFirst | BuildFlags::ForceRebuild | BuildFlags::CleanOnly | BuildFlags::NodeOnly);
    }
    auto *item = new ProjectItem(target, nullptr, element);
    if (!element->isKind(ProjectElement::File))
        buildItems(item, element);
    target->setExpanded(true);
    refresh(false);
    history.append({target, item, QString(), ProjectEditKind::Added});
    updateActions();
}

// ---- Rename

void ProjectWindow::rename()
{
    ProjectItem *item = currentProjectItem();
    // One rename at a time: the ending of one in progress arrives later and names its own row.
    if (!item || !canRename() || (renamingItem && list->isEditing()))
        return;
    item->startRename();
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    renamingItem = item;
    list->setFocus();
    list->editItem(item, 0);
    if (!list->isEditing()) {
        // No editor opened (the row is out of sight): the row shows its text again.
        renamingItem = nullptr;
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        item->cancelRename();
    }
}

void ProjectWindow::itemRenamed(QTreeWidgetItem *renamed, int)
{
    auto *item = dynamic_cast<ProjectItem *>(renamed);
    ProjectSystem *system = shell.projectSystem();
    if (!item || !item->element() || !system)
        return;
    const QString text = item->text(0);
    if (text.isEmpty()) {
        item->updateText();
        refresh(false);
        return;
    }
    ProjectElement *element = item->element();
    // The renamed element counts too, so its unchanged name is refused as well.
    if (hasChildNamed(element->parentElement(), text)) {
        KestMessageBox::ask(KestMessageBox::Critical, this, productTitle(), QStringLiteral("Rename error"),
                            text + QStringLiteral(" is already in use"), 1);
    } else {
        history.append({item, nullptr, element->displayName(), ProjectEditKind::Renamed});
        system->renameElement(element, text);
        element->setModified(true);
        item->updateText();
        projectsChanged(element);
    }
    item->updateText();
    refresh(false);
    updateActions();
}

// ---- Removal

void ProjectWindow::remove()
{
    del();
}

void ProjectWindow::del()
{
    auto *item = dynamic_cast<ProjectItem *>(list->currentItem());
    ProjectSystem *system = shell.projectSystem();
    if (!item || !system)
        return;
    QString subject;
    QString suffix = QStringLiteral("?");
    const QString contents = QStringLiteral(" and all its contents?");
    switch (item->kind()) {
    case ProjectItemKind::ConfigurationGroup: {
        const int answer = KestMessageBox::ask(
            KestMessageBox::Warning, this, productName(), QStringLiteral("Confirm multiple property removal"),
            QStringLiteral("Are you sure you wish to remove all properties set in configuration '%1'?").arg(item->text(0)),
            yesUnasked, noByDefault, 0,
            shell.setting(QStringLiteral("Project Explorer/Confirm Configuration Folder Delete")));
        if (answer != yesButton)
            return;
        while (item->childCount() > 0) {
            auto *property = dynamic_cast<ProjectItem *>(item->child(0));
            if (!property)
                break;
            // The last property takes its heading with it.
            const bool last = item->childCount() == 1;
            removePropertyItem(property);
            if (last)
                break;
        }
        return;
    }
    case ProjectItemKind::Property:
        removePropertyItem(item);
        return;
    case ProjectItemKind::File:
    case ProjectItemKind::Folder:
        if (item->kind() == ProjectItemKind::Folder && item->childCount() > 0) {
            subject = QStringLiteral("the folder '") + item->text(0) + u'\'';
            suffix = contents;
            break;
        }
        // One row goes, and Undo brings it back; the box says what leaves and what stays.
        if (!confirmSingleRemoval(item))
            return;
        removeSelectedItem();
        refresh(false);
        return;
    case ProjectItemKind::Project:
        subject = QStringLiteral("the project '") + item->text(0) + u'\'';
        if (item->childCount() > 0)
            suffix = contents;
        break;
    case ProjectItemKind::Solution:
        if (!item->element() || !item->element()->isImported())
            return;
        subject = QStringLiteral("the link to solution '") + item->text(0) + u'\'';
        break;
    default:
        return;
    }
    const int answer = KestMessageBox::ask(KestMessageBox::Warning, this, productTitle(), QStringLiteral("Confirm removal"),
                                           QStringLiteral("Are you sure you want to remove ") + subject + suffix,
                                           yesButton, noByDefault);
    if (answer != yesButton)
        return;
    removeSelectedItem();
    refresh(false);
}

bool ProjectWindow::confirmSingleRemoval(ProjectItem *item)
{
    const QString text = item->kind() == ProjectItemKind::File
        ? QStringLiteral("Are you sure you want to remove the file '%1' from the project? The file stays on disk.")
        : QStringLiteral("Are you sure you want to remove the folder '%1'?");
    return KestMessageBox::ask(KestMessageBox::Warning, this, productTitle(), QStringLiteral("Confirm removal"),
                               text.arg(item->text(0)), yesButton, noByDefault)
           == yesButton;
}

void ProjectWindow::removePropertyItem(ProjectItem *item)
{
    ProjectSystem *system = shell.projectSystem();
    if (!item || item->kind() != ProjectItemKind::Property || !system)
        return;
    auto *parent = dynamic_cast<ProjectItem *>(item->parent());
    const QString configurationName = parent && parent->kind() == ProjectItemKind::ConfigurationGroup
        ? parent->text(0)
        : commonConfigurationName();
    ProjectElement *node = nullptr;
    for (QTreeWidgetItem *up = item->parent(); up && !node; up = up->parent())
        if (auto *owner = dynamic_cast<ProjectItem *>(up);
            owner && owner->element()
            && (owner->kind() == ProjectItemKind::Solution || owner->kind() == ProjectItemKind::Project
                || owner->kind() == ProjectItemKind::Folder || owner->kind() == ProjectItemKind::File))
            node = owner->element();
    const PropertyValue *value = item->propertyValue();
    if (node && value && value->propertyClass())
        system->clearPropertyValue(node, value->propertyClass(), configurationName);
    delete item;
    // Headings left empty go with it, up to the node's own row.
    for (ProjectItem *up = parent; up && isHeading(up) && up->childCount() == 0;) {
        auto *next = dynamic_cast<ProjectItem *>(up->parent());
        delete up;
        up = next;
    }
    if (QTreeWidgetItem *current = list->currentItem())
        list->setCurrentItem(current);
    refresh(false);
}

void ProjectWindow::removeSelectedItem()
{
    ProjectItem *item = currentProjectItem();
    ProjectSystem *system = shell.projectSystem();
    auto *parent = item ? dynamic_cast<ProjectItem *>(item->parent()) : nullptr;
    if (!item || !item->element() || !parent || !system)
        return;
    if (renamingItem == item) {
        renamingItem = nullptr;
        list->cancelEditing();
    }
    ProjectElement *element = item->element();
    if (changesBuild(item))
        silentClean(system->projectOf(element),
                    BuildFlags::CleanFirst | BuildFlags::ForceRebuild | BuildFlags::CleanOnly | BuildFlags::NodeOnly);
    // The row to go to next, never one that leaves with the item.
    QTreeWidgetItem *next = parent->child(parent->indexOfChild(item) + 1);
    for (QTreeWidgetItem *below = list->itemBelow(item); !next && below; below = list->itemBelow(below))
        if (!isSelfOrDescendant(item, below))
            next = below;
    if (!next)
        next = list->itemAbove(item);
    const bool named = item->kind() == ProjectItemKind::Project || item->kind() == ProjectItemKind::Solution;
    const bool heldActive = activeItem && isSelfOrDescendant(item, activeItem);
    if (heldActive) {
        activeItem->setBold(false);
        activeItem = nullptr;
    }
    suppressCurrent = true;
    takeOut(parent, item);
    suppressCurrent = false;
    history.append({parent, item, QString(), ProjectEditKind::Removed});
    if (!named) {
        list->setCurrentItem(next);
    } else if (heldActive) {
        if (ProjectItem *project = findItemOfKind(list->topLevelItem(0), ProjectItemKind::Project))
            setActiveProjectItem(project);
        else
            emit activeProjectChanged(nullptr);
    }
    if (!list->currentItem() && next)
        list->setCurrentItem(next);
    updateActions();
}

// ---- Undo and redo

void ProjectWindow::undo()
{
    ProjectEditRecord<ProjectItem> record;
    if (!history.takeUndo(record))
        return;
    suppressCurrent = true;
    switch (record.kind) {
    case ProjectEditKind::Removed:
        putBack(record.parent, record.item);
        break;
    case ProjectEditKind::Added:
        takeOut(record.parent, record.item);
        break;
    case ProjectEditKind::Renamed:
        renameRecorded(record);
        break;
    }
    suppressCurrent = false;
    history.pushRedo(record);
    refresh(false);
    updateActions();
}

void ProjectWindow::redo()
{
    ProjectEditRecord<ProjectItem> record;
    if (!history.takeRedo(record))
        return;
    suppressCurrent = true;
    switch (record.kind) {
    case ProjectEditKind::Removed:
        takeOut(record.parent, record.item);
        break;
    case ProjectEditKind::Added:
        putBack(record.parent, record.item);
        break;
    case ProjectEditKind::Renamed:
        renameRecorded(record);
        break;
    }
    suppressCurrent = false;
    history.pushUndo(record);
    refresh(false);
    updateActions();
}
