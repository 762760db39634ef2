#include "ide/help/gui/IdePlaceSources.h"

#include "ide/downloads/HistoryManager.h"
#include "project/model/ProjectSystem.h"

#include <QFileInfo>

namespace {

// The field kind of a link's last visit: the histories answer most recent first.
constexpr int lastVisitField = 7;

QStringList historyPaths(const HistoryManager *store, int limit)
{
    QStringList paths;
    if (!store)
        return paths;
    for (const Bookmark &link : store->items(lastVisitField, limit))
        if (!link.location.isEmpty())
            paths << QFileInfo(link.location).filePath();
    return paths;
}

}  // namespace

IdePlaceSources::IdePlaceSources(Inputs inputs)
    : m_inputs(std::move(inputs)), m_files(m_inputs.fileHistory), m_projects(m_inputs.projectHistory)
{
}

QStringList IdePlaceSources::recentFiles(int limit) const
{
    return historyPaths(m_files, limit);
}

QStringList IdePlaceSources::recentProjects(int limit) const
{
    return historyPaths(m_projects, limit);
}

QList<MatchData> IdePlaceSources::openDocuments() const
{
    return m_inputs.editors ? m_inputs.editors() : QList<MatchData>();
}

ProjectSystem *IdePlaceSources::loadedSystem() const
{
    ProjectSystem *system = m_inputs.projects ? m_inputs.projects() : nullptr;
    return system && system->hasSolution() ? system : nullptr;
}

QString IdePlaceSources::configuration() const
{
    return m_inputs.configuration ? m_inputs.configuration() : QString();
}

ProjectElement *IdePlaceSources::activeProjectElement() const
{
    ProjectSystem *system = loadedSystem();
    const QString name = m_inputs.activeProject ? m_inputs.activeProject() : QString();
    return system && !name.isEmpty() ? system->findProject(system->root(), name) : nullptr;
}

bool IdePlaceSources::solutionLoaded() const
{
    return loadedSystem() != nullptr;
}

QString IdePlaceSources::activeProjectDirectory() const
{
    ProjectElement *project = activeProjectElement();
    return project ? loadedSystem()->nodeDirectory(project) : QString();
}

QString IdePlaceSources::activeSolutionDirectory() const
{
    ProjectSystem *system = loadedSystem();
    return system ? system->solutionDirectory() : QString();
}

MacroMap IdePlaceSources::activeProjectMacros() const
{
    ProjectElement *project = activeProjectElement();
    return project ? loadedSystem()->macroValues(project, configuration()) : MacroMap();
}

QStringList IdePlaceSources::projectFiles(bool wholeSolution) const
{
    ProjectSystem *system = loadedSystem();
    if (!system)
        return {};
    ProjectElement *node = wholeSolution ? system->root() : activeProjectElement();
    // Dynamic folders are filled when the solution loads, so their files are elements too.
    return node ? system->filePaths(node, configuration(), false) : QStringList();
}

QPixmap IdePlaceSources::fileTypePicture(const QString &path) const
{
    return m_inputs.fileTypePicture ? m_inputs.fileTypePicture(path) : QPixmap();
}
