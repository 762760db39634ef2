// What the new-project wizard asks of the explorer: the new project shown and made active, the
// projects revealed, and the package and installation files a project names copied into it.
#include "ide/explorer/ProjectWindow.h"

#include "core/FileOperations.h"
#include "project/model/ProjectSystem.h"
#include "properties/MacroSystem.h"
#include "properties/PropertyClass.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString targetsDirMacro = QStringLiteral("$(TargetsDir)");
const QString kestDirMacro = QStringLiteral("$(KestDir)");

// A copy into the project that leaves the file intact when it already is the destination,
// and is only taken for done when the destination holds every byte.
bool copyIntoProject(const QString &source, const QString &destination)
{
    const QFileInfo from(source);
    if (!from.isFile())
        return false;
    const QFileInfo to(destination);
    if (to.exists() && from.canonicalFilePath() == to.canonicalFilePath())
        return true;
    return copyFile(source, destination, true) && QFileInfo(destination).size() == from.size();
}

}  // namespace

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

void ProjectWindow::importAllFiles(ProjectElement *node, bool outsideProject)
{
    ProjectSystem *system = shell.projectSystem();
    if (!system || !node)
        return;
    MacroSystem *macros = shell.macroSystem();
    const auto expandSystem = [macros](const QString &text) {
        return macros ? macros->expandSystemMacros(text) : text;
    };
    ProjectElement *project = system->projectOf(node);
    const QString projectDirectory = project ? system->nodeDirectory(project) : QString();
    for (ProjectElement *child = system->firstChild(node); child; child = system->nextElement(child)) {
        if (system->isFile(child)) {
            const QString stored = child->fileNameAttribute();
            const QString path = system->elementAbsolutePath(child, commonConfigurationName());
            const bool local = QFileInfo(path).absolutePath() == QDir::cleanPath(projectDirectory);
            if (stored.startsWith(targetsDirMacro) || (outsideProject && !local)) {
                const QString leaf = QFileInfo(path).fileName();
                if (copyIntoProject(path, projectDirectory + QLatin1Char('/') + leaf)) {
                    child->setFileName(leaf, true);
                    child->invalidateLocation();
                }
            }
        } else if (system->isDynamicFolder(child)) {
            system->removeDynamicFolderSettings(child);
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
                    && (value.startsWith(targetsDirMacro) || value.startsWith(kestDirMacro))) {
                    const QString source = system->expandMacros(node, value, configuration);
                    const QString leaf = QFileInfo(source).fileName();
                    if (copyIntoProject(source, projectDirectory + QLatin1Char('/') + leaf))
                        system->setPropertyValue(node, propertyClass, configuration,
                                                 QStringLiteral("$(ProjectDir)/") + leaf);
                } else if (name == QLatin1String("c_user_include_directories")) {
                    QStringList entries = value.split(QLatin1Char(';'));
                    bool rewritten = false;
                    for (QString &entry : entries) {
                        if (!entry.startsWith(targetsDirMacro))
                            continue;
                        const QString from = expandSystem(entry);
                        entry = QStringLiteral("$(ProjectDir)") + entry.mid(targetsDirMacro.size());
                        const QString to = projectDirectory + entry.mid(QStringLiteral("$(ProjectDir)").size());
                        makeDirectoryPath(to);
                        copyDirectoryTree(from, to);
                        rewritten = true;
                    }
                    if (rewritten)
                        system->setPropertyValue(node, propertyClass, configuration, entries.join(QLatin1Char(';')));
                }
            }
        }
    }
}
