// The two classifications everything in a build depends on: the build kind of a node and
// the predicates and output/input lists the rest of the IDE asks of it.
#include "project/build/Builder.h"
#include "project/model/StandardProjectSystem.h"

#include <QDir>
#include <QFileInfo>

BuildKind StandardProjectSystem::nodeBuildKind(ProjectElement *node, const QString &configuration)
{
    if (!node)
        return BuildKind::None;
    if (isProject(node)) {
        const QString type = projectType(node, configuration);
        if (type == QLatin1String("Library") || type == QLatin1String("Externally Built Library"))
            return BuildKind::Archive;
        if (type == QLatin1String("Object file"))
            return BuildKind::None;
        if (type == QLatin1String("Staging"))
            return BuildKind::Stage;
        if (type == QLatin1String("Combining"))
            return BuildKind::Combine;
        if (type == QLatin1String("Externally Built Executable"))
            return value(node, "external_link_command", configuration).isEmpty() ? BuildKind::Prebuilt : BuildKind::Link;
        return BuildKind::Link;
    }
    if (!isFile(node) && !isFolder(node))
        return BuildKind::None;
    if (isFolder(node) && node->fileNameAttribute().isEmpty())
        return BuildKind::None;
    if (value(node, "build_exclude_from_build", configuration) == QLatin1String("Yes"))
        return BuildKind::Excluded;
    ProjectElement *project = projectOf(node);
    if (!project)
        return BuildKind::None;
    const QString projectKind = projectType(project, configuration);
    if (projectKind == QLatin1String("Staging"))
        return BuildKind::Stage;
    if (projectKind == QLatin1String("Combining"))
        return BuildKind::None;
    const QString type = fileType(node, configuration);
    if (type == QLatin1String("C"))
        return BuildKind::CompileC;
    if (type == QLatin1String("C++"))
        return BuildKind::CompileCpp;
    if (type == QLatin1String("Assembly"))
        return BuildKind::Assemble;
    if (type == QLatin1String("Object file") || type == QLatin1String("Executable") || type == QLatin1String("Library"))
        return BuildKind::Prebuilt;
    return BuildKind::None;
}

bool StandardProjectSystem::isExecutable(ProjectElement *project, const QString &configuration)
{
    if (!project)
        return false;
    const QString type = projectType(project, configuration);
    return type == QLatin1String("Executable") || type == QLatin1String("Externally Built Executable");
}

bool StandardProjectSystem::canPreprocess(ProjectElement *node, const QString &configuration)
{
    const BuildKind kind = nodeBuildKind(node, configuration);
    return kind == BuildKind::Excluded || isSourceBuildKind(kind) || kind == BuildKind::Stage;
}

QString StandardProjectSystem::preprocessCommand(ProjectElement *, const QString &, Builder *)
{
    return QString();
}

bool StandardProjectSystem::canCompile(ProjectElement *node, const QString &configuration)
{
    const BuildKind kind = nodeBuildKind(node, configuration);
    return isSourceBuildKind(kind) || kind == BuildKind::Stage;
}

int StandardProjectSystem::countBuildSteps(ProjectElement *node, const QString &configuration, unsigned flags)
{
    if (!node || node->isKind(ProjectElement::Configuration) || (flags & BuildFlags::NodeOnly))
        return 0;
    const BuildKind kind = nodeBuildKind(node, configuration);
    if (kind == BuildKind::Prebuilt || kind == BuildKind::Excluded)
        return 0;
    if (isFolder(node) && !(flags & BuildFlags::DisableUnity)
        && !expanded(node, "unity_build_file_name", configuration).isEmpty()) {
        QList<ProjectElement *> included;
        QList<ProjectElement *> excluded;
        collectUnityFiles(firstChild(node), configuration, unityPatterns(node, configuration), included, excluded);
        return int(excluded.size()) + 1;
    }
    int count = kind != BuildKind::None ? 1 : 0;
    for (ProjectElement *child = firstChild(node); child && !buildFailed() && !buildTerminated();
         child = child->nextElement())
        count += countBuildSteps(child, configuration, flags);
    return count;
}

bool StandardProjectSystem::isUnityBuildFolder(ProjectElement *node, const QString &configuration, unsigned flags)
{
    return isFolder(node) && !value(node, "unity_build_file_name", configuration).isEmpty()
        && !(flags & BuildFlags::DisableUnity);
}

QString StandardProjectSystem::nodeOutputPath(ProjectElement *node, const QString &configuration, bool absolute)
{
    if (!m_outputs.depth)
        return outputFilePath(nodeBuildKind(node, configuration), node, configuration, absolute);
    KeptOutput &kept = keptOutput(BuildKind::None, node, configuration);
    if (!absolute)
        return kept.path;
    if (!kept.haveAbsolute) {
        kept.absolute = kept.path.isEmpty() || !QFileInfo(kept.path).isRelative()
            ? kept.path
            : projectBaseDirectory(node) + QLatin1Char('/') + kept.path;
        kept.haveAbsolute = true;
    }
    return kept.absolute;
}

QString StandardProjectSystem::unityFolderOutputPath(ProjectElement *folder, const QString &configuration,
                                                    unsigned flags)
{
    if (!isUnityBuildFolder(folder, configuration, flags))
        return QString();
    const QString unityName = expanded(folder, "unity_build_file_name", configuration);
    if (unityName.isEmpty())
        return QString();
    // The name is the build's, never the user's: giving it marks nothing changed, and the
    // solution file never stores it.
    if (folder->fileNameAttribute().isEmpty()) {
        const bool modified = folder->isModified();
        folder->setFileName(projectBaseDirectory(folder) + QLatin1Char('/') + unityName, modified);
        forgetStepMacroTables();
    }
    return nodeOutputPath(folder, configuration, true);
}

void StandardProjectSystem::beginBuildRun()
{
    ++m_outputs.depth;
}

void StandardProjectSystem::endBuildRun()
{
    if (--m_outputs.depth == 0)
        m_outputs.nodes.clear();
}

// A node's build kind and output path, worked out once in a run while no property changes;
// kind is the node's when the caller has just worked it out, None when not.
StandardProjectSystem::KeptOutput &StandardProjectSystem::keptOutput(BuildKind kind, ProjectElement *node,
                                                                     const QString &configuration)
{
    if (m_outputs.revision != propertyRevision()) {
        m_outputs.nodes.clear();
        m_outputs.revision = propertyRevision();
    }
    const QPair<ProjectElement *, QString> key{node, configuration};
    auto found = m_outputs.nodes.find(key);
    if (found == m_outputs.nodes.end()) {
        KeptOutput kept;
        kept.kind = kind == BuildKind::None ? nodeBuildKind(node, configuration) : kind;
        kept.path = outputFilePath(kept.kind, node, configuration, false);
        found = m_outputs.nodes.insert(key, kept);
    }
    return found.value();
}

void StandardProjectSystem::outputFiles(ProjectElement *node, const QString &configuration, QStringList &list)
{
    const BuildKind kind = nodeBuildKind(node, configuration);
    const QString output = outputFilePath(kind, node, configuration, true);
    list.append(output);
    if (kind == BuildKind::Link) {
        QString name;
        if (additionalOutputFileName(node, configuration, output, name) && !name.isEmpty())
            list.append(name);
        if (mapFileName(node, configuration, output, name) && !name.isEmpty())
            list.append(name);
    }
}

void StandardProjectSystem::stepInputs(ProjectElement *node, const QString &configuration, unsigned flags,
                                       QStringList &list)
{
    const BuildKind kind = nodeBuildKind(node, configuration);
    const QString base = projectBaseDirectory(node);
    if (isSourceBuildKind(kind)) {
        const QString out = outputFilePath(kind, node, configuration, false);
        const QString absOut = QFileInfo(out).isRelative() ? base + QLatin1Char('/') + out : out;
        list = dependencyCache.value(absOut);
        if (list.isEmpty()) {
            list = readDependencies(base, expandedFileName(node, configuration), absOut);
            if (!list.isEmpty())
                dependencyCache.insert(absOut, list);
        }
    } else if (kind == BuildKind::Link) {
        collectObjectFiles(firstChild(node), configuration, list, true, flags);
        for (ProjectElement *project : buildOrder(node, configuration)) {
            const QString type = projectType(project, configuration);
            if (type == QLatin1String("Library"))
                list.append(outputFilePath(BuildKind::Archive, project, configuration, true));
            else if (type == QLatin1String("Object file"))
                collectObjectFiles(firstChild(project), configuration, list, true, flags);
        }
        QString path;
        if (linkerScriptFileName(node, configuration, path)) {
            list.append(path);
        } else {
            if (sectionPlacementFileName(node, configuration, path))
                list.append(path);
            if (memoryMapFileName(node, configuration, path))
                list.append(path);
        }
        list += additionalLinkInputs(node, configuration);
    } else if (kind == BuildKind::Archive) {
        collectObjectFiles(firstChild(node), configuration, list, true, flags);
    }
}

QStringList StandardProjectSystem::sourceDependencies(ProjectElement *node, const QString &configuration)
{
    if (!isFile(node))
        return {};
    const BuildKind kind = nodeBuildKind(node, configuration);
    if (!isSourceBuildKind(kind))
        return {};
    // A dependency file outlives the object a clean removed; without the object nothing was read.
    const QString base = projectBaseDirectory(node);
    const QString out = outputFilePath(kind, node, configuration, false);
    if (!QFileInfo(QFileInfo(out).isRelative() ? base + QLatin1Char('/') + out : out).isFile())
        return {};
    QStringList list;
    stepInputs(node, configuration, 0, list);
    for (QString &path : list) {
        if (QFileInfo(path).isRelative())
            path = base + QLatin1Char('/') + path;
        path = QDir::cleanPath(path);
    }
    return list;
}

QStringList StandardProjectSystem::additionalLinkInputs(ProjectElement *node, const QString &configuration)
{
    return optionList(QString(), node, cls("linker_additional_files"), configuration, true, false, false);
}

ProjectElement *StandardProjectSystem::findFileOfType(ProjectElement *node, const QString &configuration,
                                                      const QString &type)
{
    if (!node)
        return nullptr;
    if (isFile(node) && fileType(node, configuration) == type
        && value(node, "build_exclude_from_build", configuration) == QLatin1String("No"))
        return node;
    for (ProjectElement *child = firstChild(node); child; child = child->nextElement())
        if (ProjectElement *found = findFileOfType(child, configuration, type))
            return found;
    return nullptr;
}
