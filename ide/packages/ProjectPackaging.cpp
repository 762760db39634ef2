// The project archive writer: walks the solution tree and stores each file under its path
// relative to the solution's directory.
#include "ide/packages/ProjectPackaging.h"

#include "ide/packages/PackageArchive.h"

#include "core/FilePath.h"
#include "project/model/ProjectElement.h"
#include "project/model/ProjectSystem.h"

#include <QFileInfo>

namespace {

void addRelative(PackageArchive &archive, const QString &directory, const QString &path)
{
    QString relative;
    // Names that would climb out of the solution's directory are left out: no archive
    // reader may write them, and a project archive would carry them to another machine.
    if (!relativeFilePath(directory, path, relative) || relative.isEmpty() || relative.startsWith(QLatin1String("../"))
        || relative == QLatin1String("..") || QFileInfo(relative).isAbsolute())
        return;
    if (!archive.findFile(relative) && QFileInfo(path).isFile())
        archive.addFile(path, relative);
}

void walk(ProjectSystem &system, PackageArchive &archive, const QString &directory, ProjectElement *node)
{
    for (ProjectElement *child = node->firstChildElement(); child; child = child->nextElement()) {
        const int kind = child->elementKind();
        if (kind == ProjectElement::File || (kind == ProjectElement::Solution && child->isImported())) {
            if (!child->fileNameAttribute().contains(QLatin1Char('$')))
                addRelative(archive, directory, system.elementAbsolutePath(child, QStringLiteral("Common")));
        }
        if (kind == ProjectElement::Solution || kind == ProjectElement::Project || kind == ProjectElement::Folder)
            walk(system, archive, directory, child);
    }
}

} // namespace

void packageSolution(ProjectSystem &system, ProjectElement *root, const QString &outputPath,
                     const QString &descriptionPath)
{
    PackageArchive archive;
    const QFileInfo solution(system.openSolutionPath());
    const QString directory = solution.absolutePath();
    archive.addFile(solution.absoluteFilePath(), solution.fileName());
    if (root)
        walk(system, archive, directory, root);
    if (!descriptionPath.isEmpty())
        addRelative(archive, directory, QFileInfo(descriptionPath).absoluteFilePath());
    archive.write(outputPath, -1);
}
