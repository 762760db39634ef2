// What turns a read solution file into the tree the user sees: imported solutions, templated
// projects filled from their templates, the project-name maps and dynamic folders from disk.
#include "project/model/ProjectSystem.h"

#include "core/FilePath.h"
#include "core/PunctuationProvider.h"
#include "project/solution/ProjectTemplates.h"
#include "project/solution/SolutionFile.h"
#include "project/solution/SolutionFiles.h"
#include "properties/MacroSystem.h"
#include "properties/PropertyClass.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace {




QString quoted(const QString &text)
{
    return sharedPunctuationProvider().quoted(text);
}

void collectDynamicFolders(ProjectSystem *system, ProjectElement *node, QList<ProjectElement *> &list)
{
    for (ProjectElement *child = node->firstChildElement(); child; child = child->nextElement()) {
        if (system->isDynamicFolder(child))
            list.append(child);
        else if (child->isKind(ProjectElement::Folder))
            collectDynamicFolders(system, child, list);
    }
}

}  // namespace

ProjectElement *SolutionFiles::importSolution(ProjectElement *parent, const QString &pathText,
                                              ProjectFileNotFoundErrorHandler *notFound,
                                              ProjectLoadProgressInterface *progress)
{
    if (!parent)
        return nullptr;
    // Every solution file that encloses the parent counts as being read, so importing one of
    // them fails as a cycle would.
    m_loadingPaths.clear();
    for (ProjectElement *node = parent; node; node = node->parentElement()) {
        const QString path = m_system.isSolution(node) ? node->location().filePath()
                                                       : m_system.elementAbsFilePath(node, commonConfigurationName());
        if (!path.isEmpty())
            m_loadingPaths.append(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    }
    const QString base = m_system.isSolution(parent) ? QFileInfo(parent->location().filePath()).absolutePath()
                                            : m_system.elementDirPath(parent, commonConfigurationName(), true);
    QString toRead;
    QString toKeep;
    if (pathText.contains(QLatin1Char('$'))) {
        toRead = expandGlobalMacros(pathText);
        toKeep = pathText;
    } else {
        toRead = QDir::cleanPath(QDir(base).absoluteFilePath(pathText));
        if (!relativePath(base, toRead, toKeep))
            toKeep = toRead;
    }
    for (ProjectElement *child = parent->firstChildElement(); child; child = child->nextElement())
        if (m_system.isSolution(child) && child->attribute(QStringLiteral("file_name")) == toKeep) {
            m_loadingPaths.clear();
            return child;
        }
    // Templated projects and dynamic folders of an import wait for the next open.
    const qsizetype templated = m_templatedProjects.size();
    const qsizetype dynamic = m_dynamicFolders.size();
    ProjectElement *root = nullptr;
    try {
        root = loadSolution(base, toRead, notFound, progress, QString());
    } catch (...) {
        m_loadingPaths.clear();
        m_templatedProjects.resize(templated);
        m_dynamicFolders.resize(dynamic);
        throw;
    }
    m_loadingPaths.clear();
    m_templatedProjects.resize(templated);
    m_dynamicFolders.resize(dynamic);
    root->setAttribute(QStringLiteral("file_name"), toKeep);
    root->setImported(true);
    root->setModified(false);
    parent->addChild(root);
    mapProjectInformation(nullptr);
    return root;
}

void SolutionFiles::expandTemplates(TemplateNotFoundErrorHandler *chooser, ProjectLoadProgressInterface *progress)
{
    ProjectLoadStage stage(progress, QStringLiteral("Expanding templated projects"), 0);
    ProjectTemplates templates(m_system.projectTemplateFiles());
    // A template's imports read more solution files, which note their own templated projects in
    // the list (to wait for the next open).
    const QList<ProjectElement *> projects = m_templatedProjects;
    const int total = int(projects.size());
    int count = 0;
    for (ProjectElement *project : projects) {
        if (progress)
            progress->setProgress(++count, total);
        const QString name = project->attribute(QStringLiteral("Name"));
        QString templateName = project->attribute(QStringLiteral("template_name"));
        const QString configurations = project->attribute(QStringLiteral("template_configurations"));
        ProjectLoadStage projectStage(progress, QStringLiteral("Expanding project ") + quoted(name), 0);
        project->removeAttribute(QStringLiteral("template_name"));
        project->removeAttribute(QStringLiteral("template_configurations"));
        if (templateName.isEmpty() && !(chooser && chooser->chooseTemplate(&templates, name, templateName)))
            throw SolutionLoadError(QStringLiteral("no template for project "), name);
        XMLElement *templateElement = templates.findProjectTemplate(templateName);
        if (!templateElement)
            throw SolutionLoadError(templateName, QStringLiteral("project template not found"));
        templates.expandProject(m_system.solutionOf(project), project, templateElement,
                             configurations.split(QLatin1Char(';'), Qt::SkipEmptyParts));
        // Dynamic folders a template brings are filled like those of the file.
        collectDynamicFolders(&m_system, project, m_dynamicFolders);
    }
    m_system.clearModified(m_system.root(), true);
    m_system.clearPropertyChanges();
}

void SolutionFiles::mapNode(ProjectElement *node, int &count, int total, ProjectLoadProgressInterface *progress)
{
    for (ProjectElement *child = node->firstChildElement(); child; child = child->nextElement()) {
        if (child->isKind(ProjectElement::Project)) {
            const QString name = child->displayName();
            if (progress) {
                progress->setProgress(++count, total);
                ProjectLoadStage stage(progress, QStringLiteral("Mapping project ") + name, 0);
            }
            QString prefix;
            for (ProjectElement *ancestor = child->parentElement(); ancestor; ancestor = ancestor->parentElement()) {
                if (!ancestor->isKind(ProjectElement::Solution))
                    continue;
                ancestor->projectIndex().insert(prefix.isEmpty() ? name : name + QLatin1Char('(') + prefix + QLatin1Char(')'),
                                                child);
                prefix = prefix.isEmpty() ? ancestor->displayName() : ancestor->displayName() + QLatin1Char(',') + prefix;
            }
        } else if (child->isKind(ProjectElement::Solution)) {
            child->projectIndex().clear();
            m_solutionMap.insert(child->displayName(), child);
            m_system.rebuildInheritedConfigurations(child);
            mapNode(child, count, total, progress);
        } else if (child->isKind(ProjectElement::Folder)) {
            mapNode(child, count, total, progress);
        }
    }
}

void SolutionFiles::mapProjectInformation(ProjectLoadProgressInterface *progress)
{
    m_solutionMap.clear();
    m_projectNames.clear();
    m_solutionNames.clear();
    if (!m_system.root())
        return;
    m_system.root()->projectIndex().clear();
    const int total = m_system.countProjects(m_system.root()->firstChildElement());
    int count = 0;
    mapNode(m_system.root(), count, total, progress);
    m_solutionMap.insert(m_system.root()->displayName(), m_system.root());
    m_system.rebuildInheritedConfigurations(m_system.root());
    m_projectNames = m_system.root()->projectIndex().keys();
    m_solutionNames = m_solutionMap.keys();
}

void SolutionFiles::populateDynamicFolders(ProjectLoadProgressInterface *progress)
{
    ProjectLoadStage stage(progress, QStringLiteral("Populating dynamic folders"), 3);
    const int total = int(m_dynamicFolders.size());
    int count = 0;
    for (ProjectElement *folder : std::as_const(m_dynamicFolders)) {
        {
            ProjectElement *project = m_system.projectOf(folder);
            const QString text = project ? QStringLiteral("Populating folder ") + quoted(folder->displayName())
                                               + QStringLiteral(" in project ") + quoted(project->displayName())
                                         : QStringLiteral("Populating folder ") + quoted(folder->displayName());
            ProjectLoadStage folderStage(progress, text, 3);
            refreshDynamicFolder(folder);
        }
        if (progress)
            progress->setProgress(++count, total);
    }
    m_system.clearModified(m_system.root(), true);
    m_system.clearPropertyChanges();
}

void SolutionFiles::refreshDynamicFolder(ProjectElement *folder)
{
    if (!m_system.isDynamicFolder(folder))
        return;
    const QString pathText = folder->attribute(m_system.dynamicPathClass()->name());
    QString directory = expandGlobalMacros(pathText);
    if (!isAbsolutePathText(directory)) {
        // Outside a project the folder's paths are taken from its solution's directory.
        QString base;
        if (ProjectElement *project = m_system.projectOf(folder)) {
            project->invalidateLocation();
            base = project->baseDirectory();
        } else if (ProjectElement *solution = m_system.solutionOf(folder)) {
            base = QFileInfo(solution->location().filePath()).absolutePath();
        }
        directory = base + QLatin1Char('/') + directory;
    }
    const QStringList excludes =
        folder->attribute(m_system.dynamicExcludeClass()->name()).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    const bool recurse = folder->attribute(m_system.dynamicRecurseClass()->name()) == QLatin1String("Yes");
    scanDynamicFolder(folder, directory, pathText, folder->attribute(m_system.dynamicFilterClass()->name()), recurse,
                      excludes);
}

void SolutionFiles::scanDynamicFolder(ProjectElement *folder, const QString &directory, const QString &pathText,
                                      const QString &filter, bool recurse, const QStringList &excludes)
{
    QDir dir(directory);
    if (!dir.exists())
        return;
    const QStringList nameFilters = QDir::nameFiltersFromString(filter);
    const QDir::Filters caseSensitive = QDir::CaseSensitive;
    for (const QString &name :
         dir.entryList(nameFilters, QDir::Files | QDir::Hidden | caseSensitive, QDir::Name))
        if (!matchesAnyWildcard(name, excludes))
            populateDynamicFolder(folder, pathText + QLatin1Char('/') + name);
    if (!recurse)
        return;
    // Symbolic links to directories are not followed: a link back up the tree never ends.
    for (const QString &name :
         dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks | QDir::Hidden, QDir::Name)) {
        if (matchesAnyWildcard(name, excludes))
            continue;
        ProjectElement *subfolder = m_system.ensureFolder(folder, name, QString());
        const QString subPath = pathText + QLatin1Char('/') + name;
        subfolder->setAttribute(m_system.dynamicPathClass()->name(), subPath);
        scanDynamicFolder(subfolder, directory + QLatin1Char('/') + name, subPath, filter, recurse, excludes);
    }
}

ProjectElement *SolutionFiles::populateDynamicFolder(ProjectElement *node, const QString &filePath)
{
    if (!node)
        return nullptr;
    auto *file = new ProjectElement(QStringLiteral("file"));
    ProjectElement *receiver = node;
    if (m_system.isProject(node)) {
        const qsizetype dot = filePath.lastIndexOf(QLatin1Char('.'));
        const QString extension = dot < 0 ? QString() : filePath.mid(dot + 1).toLower();
        for (ProjectElement *child = node->firstChildElement(); child; child = child->nextElement()) {
            if (!m_system.isFolder(child))
                continue;
            const QString filter = child->hasAttribute(m_system.folderFilterClass()->name())
                                       ? child->attribute(m_system.folderFilterClass()->name())
                                       : m_system.propertyValue(child, m_system.folderFilterClass(),
                                                                commonConfigurationName());
            const QStringList entries = filter.split(QRegularExpression(QStringLiteral("[,;]")), Qt::SkipEmptyParts);
            if (!extension.isEmpty() && entries.contains(extension)) {
                receiver = child;
                break;
            }
        }
    }
    receiver->addChild(file);
    file->setFileName(filePath);
    return file;
}

bool SolutionFiles::dynamicFolderSettings(ProjectElement *node, QString &path, QString &filter, bool &recurse,
                                          QString &exclude) const
{
    if (!m_system.isDynamicFolder(node))
        return false;
    path = node->attribute(m_system.dynamicPathClass()->name());
    filter = node->attribute(m_system.dynamicFilterClass()->name());
    recurse = node->attribute(m_system.dynamicRecurseClass()->name()) == QLatin1String("Yes");
    exclude = node->attribute(m_system.dynamicExcludeClass()->name());
    return true;
}

void SolutionFiles::setDynamicFolderSettings(ProjectElement *node, const QString &path, const QString &filter,
                                             bool recurse, const QString &exclude)
{
    if (!m_system.isFolder(node))
        return;
    node->setAttribute(m_system.dynamicPathClass()->name(), path);
    node->setAttribute(m_system.dynamicFilterClass()->name(), filter);
    node->setAttribute(m_system.dynamicRecurseClass()->name(), recurse ? QStringLiteral("Yes") : QStringLiteral("No"));
    node->setAttribute(m_system.dynamicExcludeClass()->name(), exclude);
    ProjectElement *child = node->firstChildElement();
    while (child) {
        ProjectElement *next = child->nextElement();
        if (m_system.isFile(child) || m_system.isFolder(child))
            m_system.removeElement(child, true);
        child = next;
    }
    refreshDynamicFolder(node);
}

void SolutionFiles::removeDynamicFolderSettings(ProjectElement *node)
{
    if (!m_system.isFolder(node))
        return;
    for (PropertyClass *propertyClass : {m_system.dynamicPathClass(), m_system.dynamicFilterClass(),
                                         m_system.dynamicRecurseClass(), m_system.dynamicExcludeClass()})
        node->removeAttribute(propertyClass->name());
}
