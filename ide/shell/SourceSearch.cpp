#include "ide/shell/SourceSearch.h"

#include "core/ProductIdentity.h"
#include "kit/KestMessageBox.h"
#include "project/model/ProjectSystem.h"
#include "properties/EnvironmentSettings.h"
#include "properties/PropertyClass.h"
#include "properties/PropertyValue.h"

#include <QFile>
#include <QFileInfo>
#include <QTextStream>

namespace {

bool fileExists(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() && !info.isDir();
}

} // namespace

SourceSearch::SourceSearch(DebugController::Host &host, const ShellContext &context,
                           DebugController::SearchPaths &session)
    : host(host), context(context), session(session), ignoreMissingClass(std::make_unique<PropertyClass>(QString(), PropertyClass::Boolean, 0)),
      ignoreMissing(std::make_unique<SimplePropertyValue>(ignoreMissingClass.get()))
{
    ignoreMissing->setValue(false);
}

SourceSearch::~SourceSearch() = default;

void SourceSearch::forget()
{
    cacheFile = FilePath();
    // A new list: one still shared with another holder stays as it is.
    cacheLines = QStringList();
    ignoreMissing->setValue(false);
}

void SourceSearch::setCache(const FilePath &file, const QStringList &lines)
{
    cacheFile = file;
    cacheLines = lines;
}

FilePath SourceSearch::locate(const FilePath &path)
{
    const QString named = path.path();
    if (named.isEmpty())
        return FilePath();
    if (!path.isRelative() && fileExists(named))
        return path;

    ProjectSystem *system = context.projectSystem();
    const QString configuration = host.configuration();
    if (system && system->hasSolution()) {
        ProjectElement *element = system->findElement(system->root(), path, configuration);
        if (!element)
            element = PathMap::findFileNode(system, system->root(), configuration, named);
        if (element) {
            const QString file = system->elementAbsFilePath(element, configuration);
            if (fileExists(file))
                return FilePath(file);
        }
        const QString directory = system->solutionDirectory();
        if (!directory.isEmpty() && fileExists(directory + QLatin1Char('/') + named))
            return FilePath(directory + QLatin1Char('/') + named);
    }

    QString mapped;
    // An empty value is the user's "do not search for this file again".
    PathMap &files = session.files;
    if (files.lookup(named, mapped) && (mapped.isEmpty() || fileExists(mapped)))
        return FilePath(mapped);
    if (session.matchingRootDirectories) {
        mapped = files.map(named);
        if (!mapped.isEmpty() && fileExists(mapped))
            return FilePath(mapped);
    }

    PropertyValue *global = context.setting(QStringLiteral("Environment/Debugger/Source Path"));
    QString lastCandidate;
    if (findInSearchPath(path, session.paths, lastCandidate) ||
        findInSearchPath(path, global ? global->toStringList() : QStringList(), lastCandidate))
        return FilePath(lastCandidate);

    if (ignoreMissing->toBool()) {
        files.add(named, lastCandidate, false);
        return FilePath();
    }
    if (locating)
        return FilePath();
    locating = true;
    const QString chosen = host.askOpenFileName(QStringLiteral("Locate ") + named, QString(), path.fileName());
    if (!chosen.isEmpty()) {
        files.add(named, chosen, session.matchingRootDirectories);
        locating = false;
        return FilePath(chosen);
    }
    enum { Yes = 3, No = 4, Default = 0x100 };
    const int answer = KestMessageBox::ask(KestMessageBox::Warning, host.dialogParent(), productTitle(),
                                           QStringLiteral("Can't find source file"),
                                           QStringLiteral("Ignore searches for '%1' in future?").arg(named),
                                           Yes | Default, No, 0, ignoreMissing.get());
    if (answer == Yes)
        files.add(named, QString(), false);
    locating = false;
    return FilePath();
}

bool SourceSearch::findInSearchPath(const FilePath &file, const QStringList &directories, QString &result)
{
    ProjectSystem *system = context.projectSystem();
    const QString configuration = host.configuration();
    ProjectElement *project = host.activeProject();
    for (const QString &entry : directories) {
        if (entry.isEmpty())
            continue;
        const QString directory = system ? system->expandMacros(project, entry, configuration) : entry;
        // The path as the debugger reported it below the directory, else the file's name alone.
        for (const QString &tail : {file.path(), file.fileName()}) {
            result = directory + QLatin1Char('/') + tail;
            if (fileExists(result))
                return true;
        }
    }
    return false;
}

QString SourceSearch::lineText(const FilePath &path, int line)
{
    if (line < 1)
        return QString();
    if (!cacheFile.isEmpty() && path == cacheFile && cacheLines.size() >= line)
        return cacheLines.at(line - 1);
    const FilePath resolved = locate(path);
    if (resolved.isEmpty())
        return QString();
    QFile file(resolved.path());
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    cacheLines = QStringList();
    QTextStream in(&file);
    while (!in.atEnd())
        cacheLines.append(in.readLine());
    // Cached under the name the debugger asks by, so its next lines need no search.
    cacheFile = path;
    return cacheLines.value(line - 1);
}

