// What the new-project wizard asks of the explorer: the new project shown and made active, the
// projects revealed.
#include "ide/explorer/ProjectWindow.h"

#include "core/FileOperations.h"
#include "project/model/ProjectSystem.h"
#include "properties/MacroSystem.h"
#include "properties/PropertyClass.h"

#include <QDir>
#include <QFileInfo>

void ProjectWindow::showNewProject(ProjectElement *project, bool newSolution)
{
    ProjectSystem *system = shell.projectSystem();
    if (!system || !project)
        return;
    ProjectItem *parentItem = itemOfElement(system->parentElement(project));
    if (newSolution || !parentItem) {
        showSolution();
    } else if (!itemOfElement(project)) {
        const int count = parentItem->childCount();
        auto *item = new ProjectItem(parentItem, count > 0 ? parentItem->child(count - 1) : nullptr, project);
        buildItems(item, project);
    }
    if (ProjectItem *item = itemOfElement(project)) {
        setActiveProjectItem(item);
        item->setExpanded(true);
    }
}

void ProjectWindow::revealProjects()
{
    forEachItem([](ProjectItem *item) {
        if (item->kind() != ProjectItemKind::Project)
            return;
        for (QTreeWidgetItem *up = item->parent(); up; up = up->parent())
            up->setExpanded(true);
    });
}

