// The project archive writer: walks the solution tree and stores each file under its path
// relative to the solution's directory. Names that hold macros are packed by what they expand
// to, so that an unpacked archive has what its solution needs to build.
#include "ide/packages/ProjectPackaging.h"

#include "ide/packages/PackageArchive.h"

#include "core/FilePath.h"
#include "project/model/ProjectElement.h"
#include "project/model/ProjectSystem.h"

#include <QFileInfo>

namespace {

struct Packing {
    PackageArchive &archive;
    QString directory;
    QStringList *notPacked;

    void note(const QString &text)
    {
        if (notPacked && !notPacked->contains(text))
            notPacked->append(text);
    }

    void add(const QString &path)
    {
        if (path.isEmpty())
            return;
        const QString absolute = QFileInfo(path).absoluteFilePath();
        QString relative;
        // Names that would climb out of the solution's directory are left out: no archive
        // reader may write them, and a project archive would carry them to another machine.
        if (!relativeFilePath(directory, absolute, relative) || relative.isEmpty() || relative.startsWith(QLatin1String("../"))
            || relative == QLatin1String("..") || QFileInfo(relative).isAbsolute()) {
            note(absolute + QStringLiteral(" lies outside the solution's directory"));
            return;
        }
        if (archive.findFile(relative))
            return;
        if (!QFileInfo(absolute).isFile()) {
            note(absolute + QStringLiteral(" not found"));
            return;
        }
        archive.addFile(absolute, relative);
    }
};

void walk(ProjectSystem &system, Packing &packing, ProjectElement *node)
{
    for (ProjectElement *child = node->firstChildElement(); child; child = child->nextElement()) {
        const int kind = child->elementKind();
        if (kind == ProjectElement::File || (kind == ProjectElement::Solution && child->isImported()))
            packing.add(system.elementAbsolutePath(child, QStringLiteral("Common")));
        if (kind == ProjectElement::Project) {
            // Files a project names in its properties rather than as file elements.
            QString path;
            if (system.memoryMapFileName(child, QStringLiteral("Common"), path))
                packing.add(path);
            if (system.linkerScriptFileName(child, QStringLiteral("Common"), path))
                packing.add(path);
            if (system.sectionPlacementFileName(child, QStringLiteral("Common"), path))
                packing.add(path);
        }
        if (kind == ProjectElement::Solution || kind == ProjectElement::Project || kind == ProjectElement::Folder)
            walk(system, packing, child);
    }
}

} // namespace

void packageSolution(ProjectSystem &system, ProjectElement *root, const QString &outputPath,
                     const QString &descriptionPath, QStringList *notPacked)
{
    PackageArchive archive;
    const QFileInfo solution(system.openSolutionPath());
    Packing packing{archive, solution.absolutePath(), notPacked};
    archive.addFile(solution.absoluteFilePath(), solution.fileName());
    if (root)
        walk(system, packing, root);
    if (!descriptionPath.isEmpty())
        packing.add(QFileInfo(descriptionPath).absoluteFilePath());
    archive.write(outputPath, -1);
}
