// The small commands on the current file or property row: a second look at a file, a new value
// for a property row, the favourite properties, and a file taken as one of its project's named
// files (memory map, section placement, linker script, register definitions, target and threads
// scripts). Also the rows opened most recently, which a path is looked for among first.
#include "ide/explorer/ProjectWindow.h"

#include "ide/shell/DockHost.h"
#include "project/explorer/PropertyEditor.h"
#include "project/model/ProjectElement.h"
#include "project/model/ProjectSystem.h"
#include "properties/PropertyClass.h"
#include "properties/PropertyValue.h"

#include <QTreeWidgetItemIterator>

#include <memory>

// ---- Recent rows

ProjectItem *ProjectWindow::findFileItem(const QString &path) const
{
    if (path.isEmpty())
        return nullptr;
    const auto shows = [&path](ProjectItem *item) { return item->kind() == ProjectItemKind::File && item->path() == path; };
    if (ProjectItem *found = recent.find(shows))
        return found;
    for (QTreeWidgetItemIterator it(list); *it; ++it)
        if (auto *item = dynamic_cast<ProjectItem *>(*it); item && shows(item))
            return item;
    return nullptr;
}

void ProjectWindow::syncToFile(const QString &path)
{
    if (path.isEmpty())
        return;
    const auto shows = [&path](ProjectItem *item) { return item->kind() == ProjectItemKind::File && item->path() == path; };
    ProjectItem *found = recent.find(shows);
    if (!found) {
        // The active project is where the file most likely is; the rest of the solution after.
        const auto walk = [&shows](QTreeWidgetItem *top) -> ProjectItem * {
            if (!top)
                return nullptr;
            QList<QTreeWidgetItem *> pending{top};
            while (!pending.isEmpty()) {
                QTreeWidgetItem *row = pending.takeFirst();
                if (auto *item = dynamic_cast<ProjectItem *>(row); item && shows(item))
                    return item;
                for (int i = 0; i < row->childCount(); ++i)
                    pending.insert(i, row->child(i));
            }
            return nullptr;
        };
        found = walk(activeItem);
        for (int i = 0; !found && i < list->topLevelItemCount(); ++i)
            found = walk(list->topLevelItem(i));
        if (!found)
            return;
        recent.moveToFront(found);
    }
    list->setCurrentItem(found);
    if (shell.settingOn(QStringLiteral("Environment/Project Explorer/Sync Editor"), false))
        list->scrollToItem(found);
}

// ---- Property rows

void ProjectWindow::editProperty()
{
    ProjectItem *item = currentPropertyOrItem();
    if (!item || item->kind() != ProjectItemKind::Property || !item->propertyValue())
        return;
    ProjectElement *owner = item->ownerElement();
    // The dialog edits a copy bound to the same node, class and configuration: the work queue may
    // build the node's property rows again while it is open, and the row's own value goes with
    // its row.
    std::unique_ptr<PropertyValue> value(item->propertyValue()->clone());
    if (!value)
        return;
    bool accepted = false;
    const QString text = runPropertyEditor(value.get(), this, shell.macroSystem(), &accepted);
    if (!accepted)
        return;
    value->setValue(text);
    if (owner) {
        owner->setModified(true);
        projectPropertiesChanged(owner);
    }
    refresh(true);
}

void ProjectWindow::toggleFavorite()
{
    ProjectItem *item = currentPropertyOrItem();
    if (!item || item->kind() != ProjectItemKind::Property || !item->propertyValue()
        || !item->propertyValue()->propertyClass())
        return;
    PropertyValue *favourites = setting("Favorite Properties");
    if (!favourites)
        return;
    const QString name = item->propertyValue()->propertyClass()->name();
    QStringList names = favourites->toStringList();
    if (names.contains(name))
        names.removeAll(name);
    else
        names.append(name);
    // Storing the list re-sorts the property rows (settingChanged).
    favourites->setValue(names);
}

// ---- Files

void ProjectWindow::quickView()
{
    ProjectItem *item = currentProjectItem();
    if (!item || item->kind() != ProjectItemKind::File || item->path().isEmpty())
        return;
    dockHostOf(this)->quickViewFile(item->path());
}

bool ProjectWindow::currentFileOfProject(ProjectElement *&project, QString &storedName) const
{
    ProjectSystem *system = shell.projectSystem();
    ProjectElement *file = currentElement();
    if (!system || !file || !file->isKind(ProjectElement::File))
        return false;
    project = system->projectOf(file);
    storedName = file->fileNameAttribute();
    return project && !storedName.isEmpty();
}

bool ProjectWindow::setProjectProperty(ProjectElement *node, const QString &propertyName, const QString &value)
{
    ProjectSystem *system = shell.projectSystem();
    PropertyClass *propertyClass = system ? system->findPropertyClass(propertyName) : nullptr;
    if (!propertyClass || !node)
        return false;
    const QString name = configuration.isEmpty() ? commonConfigurationName() : configuration;
    system->setPropertyValue(node, propertyClass, name, value);
    node->setModified(true);
    projectPropertiesChanged(node);
    return true;
}

void ProjectWindow::useForMemoryMap()
{
    ProjectElement *project = nullptr;
    QString name;
    if (currentFileOfProject(project, name))
        setProjectProperty(project, QStringLiteral("linker_memory_map_file"), name);
}

void ProjectWindow::useForSectionPlacement()
{
    ProjectElement *project = nullptr;
    QString name;
    if (!currentFileOfProject(project, name))
        return;
    // Without a linker-script switch the project places its sections by the file anyway.
    setProjectProperty(project, linkerScriptSwitchName(), QStringLiteral("No"));
    setProjectProperty(project, QStringLiteral("linker_section_placement_file"), name);
}

void ProjectWindow::useForLinkerScript()
{
    ProjectElement *project = nullptr;
    QString name;
    ProjectSystem *system = shell.projectSystem();
    // A project system that names no linker-script file has nothing to switch to.
    if (!currentFileOfProject(project, name) || !system->findPropertyClass(linkerScriptFileName()))
        return;
    setProjectProperty(project, linkerScriptSwitchName(), QStringLiteral("Yes"));
    setProjectProperty(project, linkerScriptFileName(), name);
}

void ProjectWindow::useForRegisterDefinitions()
{
    ProjectElement *project = nullptr;
    QString name;
    if (currentFileOfProject(project, name))
        setProjectProperty(project, QStringLiteral("debug_register_definition_file"), name);
}

void ProjectWindow::useForTargetScript()
{
    ProjectElement *project = nullptr;
    QString name;
    if (currentFileOfProject(project, name))
        setProjectProperty(project, QStringLiteral("target_script_file"), name);
}

void ProjectWindow::useForThreadsScript()
{
    ProjectElement *project = nullptr;
    QString name;
    if (currentFileOfProject(project, name))
        setProjectProperty(project, QStringLiteral("debug_threads_script"), name);
}
