#include "project/model/ProjectFileNames.h"

#include "core/FilePath.h"
#include "project/model/ProjectElement.h"
#include "project/model/ProjectSystem.h"
#include "properties/MacroSystem.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// The path below the macro's directory: "" for the directory itself; false when it is not below.
bool belowMacro(const MacroSystem *macros, const QString &macro, const QString &directory, QString &relative)
{
    if (!macros || macro.isEmpty())
        return false;
    const QString value = macros->macroValue(macro);
    if (value.isEmpty())
        return false;
    if (!relativePath(value, directory, relative))
        return false;
    return relative != QLatin1String("..") && !relative.startsWith(QLatin1String("../"));
}

} // namespace

bool macroRelativeFileName(const MacroSystem *macros, const QString &macro, const QString &file, QString &result)
{
    const QFileInfo info(cleanAbsolutePath(file));
    QString relative;
    if (!belowMacro(macros, macro, info.path(), relative))
        return false;
    result = QStringLiteral("$(") + macro + QStringLiteral(")/")
        + (relative.isEmpty() ? info.fileName() : relative + u'/' + info.fileName());
    return true;
}

bool macroRelativeDirectory(const MacroSystem *macros, const QString &macro, const QString &directory,
                            QString &result)
{
    QString relative;
    if (!belowMacro(macros, macro, cleanAbsolutePath(directory), relative))
        return false;
    result = QStringLiteral("$(") + macro + u')' + (relative.isEmpty() ? QString() : u'/' + relative);
    return true;
}

QString storedFileName(const QString &path, const QString &baseDirectory, const QStringList &replaceMacros,
                       const MacroSystem *macros)
{
    if (!QFileInfo(path).isAbsolute())
        return path;
    QString name;
    for (const QString &macro : replaceMacros)
        if (macroRelativeFileName(macros, macro.trimmed(), path, name))
            return name;
    const QString absolute = cleanAbsolutePath(path);
    if (!baseDirectory.isEmpty() && relativeFilePath(baseDirectory, absolute, name))
        return name;
    return absolute;
}

QString storedDirectoryName(const QString &directory, const QString &baseDirectory,
                            const QStringList &replaceMacros, const MacroSystem *macros)
{
    if (!QFileInfo(directory).isAbsolute())
        return directory;
    QString name;
    for (const QString &macro : replaceMacros)
        if (macroRelativeDirectory(macros, macro.trimmed(), directory, name))
            return name;
    const QString absolute = cleanAbsolutePath(directory);
    if (!baseDirectory.isEmpty() && relativePath(baseDirectory, absolute, name))
        return name.isEmpty() ? QStringLiteral(".") : name;
    return absolute;
}

bool folderFilterTakes(const QString &filter, const QString &fileName)
{
    const qsizetype dot = fileName.lastIndexOf(u'.');
    if (dot < 0 || filter.isEmpty())
        return false;
    const QString extension = fileName.mid(dot + 1).toLower();
    // A stray separator ("c;h;") makes an empty part, which would take every name ending in a dot.
    const QStringList parts = filter.split(QRegularExpression(QStringLiteral("[,;]")), Qt::SkipEmptyParts);
    return parts.contains(extension);
}

ProjectElement *ProjectSystem::addFile(ProjectElement *parent, const QString &name)
{
    if (!parent)
        return nullptr;
    ProjectElement *holder = parent;
    if (!isFolder(parent)) {
        const QString leaf = QFileInfo(name).fileName();
        for (ProjectElement *child = firstChild(parent); child; child = nextElement(child)) {
            if (!isFolder(child))
                continue;
            QString filter = child->attribute(QStringLiteral("filter"));
            // The folder's own setting, never one it would inherit from the project.
            if (filter.isEmpty())
                if (ProjectElement *common = child->findConfiguration(commonConfigurationName()))
                    filter = common->attribute(QStringLiteral("filter"));
            if (folderFilterTakes(filter, leaf)) {
                holder = child;
                break;
            }
        }
    }
    auto *file = new ProjectElement(QStringLiteral("file"));
    appendElement(holder, file);
    file->setFileName(name, true);
    return file;
}

QList<ProjectElement *> ProjectSystem::collectFiles(ProjectElement *node)
{
    QList<ProjectElement *> files;
    for (ProjectElement *child = firstChild(node); child; child = nextElement(child)) {
        if (isFile(child))
            files << child;
        else if (!child->isKind(ProjectElement::Configuration))
            files << collectFiles(child);
    }
    return files;
}

ProjectElement *addProjectFile(ProjectSystem &system, ProjectElement *item, const QString &path,
                               const QStringList &replaceMacros, const MacroSystem *macros)
{
    if (!item || path.isEmpty())
        return nullptr;
    ProjectElement *project = system.projectOf(item);
    const QString base = project ? project->baseDirectory() : system.solutionDirectory();
    return system.addFile(item, storedFileName(path, base, replaceMacros, macros));
}
