// Finding the source files that debug information names (often relative, often from another
// machine): the solution, the session's file map and the root directories it implies, the
// search paths, and only then the user, whose answer the session remembers. Also the one-file
// line cache behind the debuggers' line texts and their display-setting callbacks.

#include "ide/shell/KestWindow.h"

#include "core/ProductIdentity.h"
#include "ide/shell/FileDialog.h"
#include "kit/KestMessageBox.h"
#include "project/model/ProjectSystem.h"
#include "properties/EnvironmentSettings.h"
#include "properties/PropertyValue.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

namespace {

bool fileExists(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() && !info.isDir();
}

// The "Locate" dialog runs a nested event loop in which the debugger's poll may ask for another
// file: that search must not open a second dialog.
bool locateInProgress = false;

} // namespace

FilePath KestWindow::locateSourceFile(const FilePath &path)
{
    const QString named = path.path();
    if (named.isEmpty())
        return FilePath();
    if (!path.isRelative() && fileExists(named))
        return path;

    ProjectSystem *system = projectSystem();
    const QString configuration = buildConfiguration();
    if (system && system->hasSolution()) {
        ProjectElement *element = system->findElement(system->root(), path, configuration);
        if (!element)
            element = SourcePathMap::findFileNode(system, system->root(), configuration, named);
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
    if (debugSearchFiles.lookup(named, mapped) && (mapped.isEmpty() || fileExists(mapped)))
        return FilePath(mapped);
    if (useMatchingRootDirectories) {
        mapped = debugSearchFiles.map(named);
        if (!mapped.isEmpty() && fileExists(mapped))
            return FilePath(mapped);
    }

    PropertyValue *global = environmentSetting("Environment/Debugger/Source Path");
    const QStringList directories = debugSearchPaths + (global ? global->toStringList() : QStringList());
    ProjectElement *project = activeProjectElement();
    QString lastCandidate;
    for (const QString &entry : directories) {
        if (entry.isEmpty())
            continue;
        const QString directory = system ? system->expandMacros(project, entry, configuration) : entry;
        for (const QString &tail : {named, path.fileName()}) {
            lastCandidate = directory + QLatin1Char('/') + tail;
            if (fileExists(lastCandidate))
                return FilePath(lastCandidate);
        }
    }

    if (ignoreMissingSourceChoice->toBool()) {
        debugSearchFiles.add(named, lastCandidate, false);
        return FilePath();
    }
    if (locateInProgress)
        return FilePath();
    locateInProgress = true;
    const QString chosen = askOpenFileName(QStringLiteral("Locate ") + named, QString(), path.fileName());
    if (!chosen.isEmpty()) {
        debugSearchFiles.add(named, chosen, useMatchingRootDirectories);
        locateInProgress = false;
        return FilePath(chosen);
    }
    enum { Yes = 3, No = 4, Default = 0x100 };
    const int answer = KestMessageBox::ask(KestMessageBox::Warning, this, productTitle(),
                                           QStringLiteral("Can't find source file"),
                                           QStringLiteral("Ignore searches for '%1' in future?").arg(named),
                                           Yes | Default, No, 0, ignoreMissingSourceChoice.get());
    if (answer == Yes)
        debugSearchFiles.add(named, QString(), false);
    locateInProgress = false;
    return FilePath();
}

QString KestWindow::sourceLineText(const FilePath &path, int line)
{
    if (line < 1)
        return QString();
    if (!sourceCacheFile.isEmpty() && path == sourceCacheFile && sourceCacheLines.size() >= line)
        return sourceCacheLines.at(line - 1);
    const FilePath resolved = locateSourceFile(path);
    if (resolved.isEmpty())
        return QString();
    QFile file(resolved.path());
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    sourceCacheLines = QStringList();
    QTextStream in(&file);
    while (!in.atEnd())
        sourceCacheLines.append(in.readLine());
    // Cached under the name the debugger asks by, so its next lines need no search.
    sourceCacheFile = path;
    return sourceCacheLines.value(line - 1);
}

QString KestWindow::askOpenFileName(const QString &caption, const QString &directory, const QString &filter)
{
    if (openFileQuestion)
        return openFileQuestion(caption, directory, filter);
    QString start = directory;
    if (start.isEmpty() && fileDialog)
        start = fileDialog->directory();
    if (start.isEmpty())
        start = QDir::homePath();
    return fileDialog ? fileDialog->getOpenFileName(true, false, start, filter, caption, QStringLiteral("Open"))
                      : QString();
}

bool KestWindow::showLabelsInDisassembly() const { return environmentSettingOn("Environment/Debugger/Disassembly Show Labels"); }

bool KestWindow::showSourceInDisassembly() const { return environmentSettingOn("Environment/Debugger/Disassembly Show Source"); }

bool KestWindow::stepUsingHardwareStep() const { return environmentSettingOn("Environment/Debugger/Step Using Hardware Step"); }

int KestWindow::maximumBacktraceCalls() const
{
    PropertyValue *value = environmentSetting("Environment/Debugger/Maximum Backtrace Calls");
    return value ? value->value().toInt() : 0;
}
