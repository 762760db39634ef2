// The project window's solution operations done on the project system directly.
#include "ide/shell/ProjectExplorer.h"

#include "core/ProductIdentity.h"
#include "kit/KestMessageBox.h"
#include "project/explorer/ProjectWindowProjectFileNotFoundErrorHandler.h"
#include "project/explorer/ProjectWindowTemplateNotFoundErrorHandler.h"
#include "project/model/ProjectFileNames.h"
#include "project/model/ProjectSystem.h"
#include "project/model/StandardProjectSystem.h"
#include "core/FilePath.h"
#include "project/solution/SolutionFile.h"

ProjectSystem *StandardProjectExplorer::system() const
{
    return m_system ? m_system() : projectSystem();
}

bool StandardProjectExplorer::openSolution(QString &path, ProjectLoadProgressInterface *progress)
{
    ProjectSystem *system = this->system();
    if (!system)
        return false;
    m_activeProject = nullptr;
    // Fresh for each open: a template chosen for all projects serves this open only.
    ProjectWindowTemplateNotFoundErrorHandler chooser(m_window);
    ProjectWindowProjectFileNotFoundErrorHandler missing;
    try {
        system->expandTemplatedProjects(path, &missing, &chooser, progress);
    } catch (const SolutionLoadError &error) {
        // What was read before the fault goes: a solution is open whole or not at all.
        system->closeSolution();
        // As projmake reports it; the reader counts lines from 0 and records no column.
        QString where = error.fileName;
        if (error.hasPosition) {
            where += QStringLiteral(":%1").arg(error.line + 1);
            if (error.column > 0)
                where += QStringLiteral(":%1").arg(error.column);
        }
        KestMessageBox::ask(KestMessageBox::Critical, m_window, productTitle(),
                            QStringLiteral("Can't load solution"), where + QStringLiteral(": ") + error.message.trimmed(),
                            KestDialog::OkOnly);
        return false;
    } catch (...) {
        system->closeSolution();
        throw;
    }
    return system->hasSolution();
}

bool StandardProjectExplorer::saveSolution()
{
    ProjectSystem *system = this->system();
    if (!system || !system->hasSolution())
        return true;
    if (system->saveSolution(system->root()))
        return true;
    KestMessageBox::ask(KestMessageBox::Critical, m_window, productTitle(), QStringLiteral("Cannot save solution"),
                        QStringLiteral("Can't open %1 for writing").arg(system->solutionFilePath()), KestDialog::OkOnly);
    return false;
}

void StandardProjectExplorer::closeSolution()
{
    m_activeProject = nullptr;
    if (ProjectSystem *system = this->system())
        system->closeSolution();
}

namespace {

// Depth first through folders and imported solutions: the first executable project, and the
// first project of any type on the way.
ProjectElement *findStartupProject(StandardProjectSystem *system, ProjectElement *first, ProjectElement *&anyProject)
{
    for (ProjectElement *node = first; node; node = system->nextElement(node)) {
        if (system->isProject(node)) {
            if (!anyProject)
                anyProject = node;
            if (system->isExecutable(node, QStringLiteral("Common")))
                return node;
        } else if (ProjectElement *found = findStartupProject(system, system->firstChild(node), anyProject)) {
            return found;
        }
    }
    return nullptr;
}

ProjectElement *findStartupProject(ProjectSystem *system, ProjectElement *&anyProject)
{
    if (!system || !system->hasSolution())
        return nullptr;
    if (auto *standard = dynamic_cast<StandardProjectSystem *>(system))
        return findStartupProject(standard, standard->firstChild(standard->root()), anyProject);
    return nullptr;
}

} // namespace

ProjectElement *executableStartupProject(ProjectSystem *system)
{
    ProjectElement *anyProject = nullptr;
    return findStartupProject(system, anyProject);
}

ProjectElement *startupProject(ProjectSystem *system)
{
    ProjectElement *anyProject = nullptr;
    if (ProjectElement *executable = findStartupProject(system, anyProject))
        return executable;
    if (anyProject)
        return anyProject;
    if (!system || !system->hasSolution())
        return nullptr;
    for (ProjectElement *node = system->firstChild(system->root()); node; node = system->nextElement(node))
        if (system->isProject(node))
            return node;
    return nullptr;
}

void StandardProjectExplorer::ensureActiveProject()
{
    if (!m_activeProject)
        m_activeProject = startupProject(system());
}

ProjectElement *StandardProjectExplorer::addFileToProject(ProjectElement *node, const QString &path, bool)
{
    ProjectSystem *system = this->system();
    ProjectElement *project = system ? system->projectOf(node) : nullptr;
    if (!system || !node || path.isEmpty()
        || (project && system->containsFile(project, commonConfigurationName(), FilePath(path))))
        return nullptr;
    // No settings and macros here: the name is relative to the project, else absolute.
    return addProjectFile(*system, node, path, {}, nullptr);
}

void StandardProjectExplorer::setupDynamicFolder(ProjectElement *folder, const QString &directory,
                                                 const QString &filter, bool recurse, const QString &exclude)
{
    if (ProjectSystem *system = this->system(); system && system->isFolder(folder)) {
        system->setDynamicFolderSettings(folder, directory, filter, recurse, exclude);
        folder->setModified(true);
    }
}
