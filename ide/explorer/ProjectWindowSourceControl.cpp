// The explorer's half of source control: the connection for the open solution, each row's
// status (column 3 and its tip) asked lazily from the work queue with at most one background
// query at a time, the whole-tree refresh, and compare and merge with the repository copy.
#include "ide/explorer/ProjectWindow.h"

#include "core/ProductIdentity.h"
#include "ide/commands/GUIBuilder.h"
#include "ide/commands/KestAction.h"
#include "ide/scc/SourceCodeControlSystem.h"
#include "ide/scc/SourceControl.h"
#include "ide/scc/SourceControlLog.h"
#include "ide/scc/SourceControlStatusQuery.h"
#include "ide/scc/gui/PendingChangesWindow.h"
#include "ide/scc/gui/SourceControlDialogs.h"
#include "kit/KestMessageBox.h"
#include "project/model/ProjectElement.h"
#include "project/model/ProjectSystem.h"
#include "properties/PropertyClass.h"
#include "properties/PropertyValue.h"
#include "properties/PropertyValueList.h"

#include <QApplication>
#include <QDateTime>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QPainter>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTreeWidgetItemIterator>

#include <algorithm>
#include <cstdio>
#include <deque>

namespace {

// The file's lines as bytes: a line keeps its CR, so a change of line ends is a change.
QStringList readLines(const QByteArray &bytes)
{
    QList<QByteArray> pieces = bytes.split('\n');
    if (!pieces.isEmpty() && pieces.last().isEmpty())
        pieces.removeLast();
    QStringList lines;
    lines.reserve(pieces.size());
    for (const QByteArray &piece : pieces)
        lines.append(QString::fromUtf8(piece));
    return lines;
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The words of an external diff or merge command with the local macros put in; each word stays
// one argument of the program, nothing goes through a shell.
QStringList expandToolWords(const QStringList &command, const QList<std::pair<QString, QString>> &macros)
{
    QStringList words;
    for (QString word : command) {
        for (const auto &[name, value] : macros)
            word.replace(QStringLiteral("$(") + name + u')', value);
        words.append(word);
    }
    return words;
}

// Runs the program and waits for it, letting everything but user input through meanwhile.
void runToolAndWait(QStringList words)
{
    if (words.isEmpty() || words.first().isEmpty())
        return;
    QProcess tool;
    tool.start(words.takeFirst(), words);
    while (tool.state() != QProcess::NotRunning && !tool.waitForFinished(50))
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace

// While held: the work queue waits, no background query runs and every provider call of the
// GUI is made under the source-control mutex.
class ProjectWindow::SourceControlLock {
public:
    // Held again inside itself (a compare from an operation's dialog) it stays held until the
    // outermost ends: no background query starts under an open dialog.
    explicit SourceControlLock(ProjectWindow &window) : w(window), outer(!window.sccLockHeld)
    {
        w.work.stop();
        if (outer && w.statusQuery)
            w.statusQuery->waitUntilIdle();
        sourceControl().mutex().lock();
        w.sccLockHeld = true;
    }
    ~SourceControlLock()
    {
        w.work.start(0);
        sourceControl().mutex().unlock();
        if (outer)
            w.sccLockHeld = false;
    }

private:
    ProjectWindow &w;
    bool outer;
};

SourceCodeControlSystemProviderInterface *ProjectWindow::sourceControlProvider() const
{
    SourceCodeControlSystem *host = sccHost ? sccHost() : nullptr;
    SourceControlProviderRecord *record = host ? host->activeProvider() : nullptr;
    return record ? record->provider : nullptr;
}

SourceControlLog *ProjectWindow::sourceControlLog() const
{
    return versionControlLog ? versionControlLog() : sourceControl().versionControlLog();
}

bool ProjectWindow::connectSourceControl()
{
    SourceCodeControlSystem *host = sccHost ? sccHost() : nullptr;
    ProjectSystem *system = shell.solutionSystem();
    if (!host || !system)
        return false;
    const QString directory = QFileInfo(system->solutionFilePath()).absolutePath();
    RepositoryInfo info;
    SourceControlProviderRecord *record = nullptr;
    {
        QMutexLocker locker(&sourceControl().mutex());
        record = host->findProvider(directory, info);
        host->setActiveProvider(record);
        if (record && record->provider) {
            Credentials credentials;
            credentials.userName = sccUserName.toStdString();
            credentials.password = sccPassword.toStdString();
            if (credentials.userName.empty())
                record->provider->userIdentity(credentials);
            sccConnected = record->provider->login(credentials, info);
            if (sccConnected) {
                sccUserName = QString::fromStdString(credentials.userName);
                sccRoot = QString::fromStdString(info.root);
                sccSubPath = QString::fromStdString(info.path);
            }
        }
    }
    if (!statusQuery)
        statusQuery = std::make_unique<SourceControlStatusQuery>(
            statusReceiver ? statusReceiver.data() : static_cast<QObject *>(this),
            [this](const QString &path, const FileStatusRecord &status) { return sourceControlResults(path, status); });
    refreshSourceControlStatus();
    return sccConnected;
}

void ProjectWindow::disconnectSourceControl()
{
    if (!sccConnected)
        return;
    if (statusQuery) {
        statusQuery->close();
    }
    {
        QMutexLocker locker(&sourceControl().mutex());
        if (SourceCodeControlSystemProviderInterface *provider = sourceControlProvider())
            provider->logout();
    }
    sccConnected = false;
    sccUserName.clear();
    sccPassword.clear();
    refreshSourceControlStatus();
}

void ProjectWindow::setSourceControlState(ProjectItem *item, int state)
{
    ProjectItemInfo &info = item->sourceControlInfo();
    if (!sccConnected)
        state = ProjectItemInfo::NotControllable;
    if (state == ProjectItemInfo::Unknown) {
        QString relative;
        if (relativeToRoot(sccRoot, item->path(), relative)) {
            info.relativePath = relative;
            if (!sccItems.contains(relative, item))
                sccItems.insert(relative, item);
            if (item->kind() == ProjectItemKind::File)
                watchSourceControlFile(item->path());
        } else {
            state = ProjectItemInfo::NotControllable;
            info.relativePath.clear();
        }
    }
    info.kind = state;
    if (state != ProjectItemInfo::ControlledKind)
        clearSourceControlState(info);
    info.statusName = sourceControlStatusName(info.kind, info.flags);
    showSourceControlState(item);
}

void ProjectWindow::showSourceControlState(ProjectItem *item)
{
    const ProjectItemInfo &info = item->sourceControlInfo();
    int fill = 0;
    if (info.kind == ProjectItemInfo::ControlledKind)
        fill = (info.flags & InConflict) ? 1 : (info.flags & Modified) ? 2 : (info.flags & UpdateAvailable) ? 13 : 0;
    item->setColumnFill(3, fill);
    item->setPixmap(3, sccConnected ? sourceControlStatusIcon(info) : QPixmap());
    item->setToolTip(3, info.statusName);
    item->setData(3, Qt::AccessibleTextRole, info.statusName);
}

void ProjectWindow::queryItemSourceControl(ProjectItem *item)
{
    clearItemWork(item, ProjectItem::UpdateSourceControl);
    setSourceControlState(item, ProjectItemInfo::Unknown);
    ProjectItemInfo &info = item->sourceControlInfo();
    if (info.kind != ProjectItemInfo::Unknown || !sccConnected || !statusQuery)
        return;
    const QString directory = QDir::toNativeSeparators(QFileInfo(item->path()).absolutePath());
    // The running query holds the mutex while its client runs: asking now would stall the window.
    SourceControlStatusQuery::Outcome outcome = SourceControlStatusQuery::Busy;
    if (statusQuery->idle() || sccLockHeld)
        outcome = statusQuery->request(info.relativePath, directory, sccLockHeld);
    else if (SourceControlLog *log = sourceControlLog())
        log->addMessage(QStringLiteral("VCS thread is busy when refreshing ") + info.relativePath, 0);
    if (outcome == SourceControlStatusQuery::Launched)
        launchedDirectory = directory;
    if (outcome == SourceControlStatusQuery::Busy || outcome == SourceControlStatusQuery::LockHeld)
        setItemStatus(item, ProjectItem::UpdateSourceControl);
    work.start(0);
    if (sourceControlFilterAction->isChecked())
        processFiltering();
}

int ProjectWindow::applySourceControlStatus(const QString &relativePath, const FileStatusRecord &record)
{
    int updated = 0;
    SourceControlLog *log = sourceControlLog();
    for (ProjectItem *item : sccItems.values(relativePath)) {
        ProjectItemInfo &info = item->sourceControlInfo();
        if (info.kind == ProjectItemInfo::NotControllable)
            continue;
        applyFileStatus(info, record);
        showSourceControlState(item);
        showPendingChange(item);
        clearItemWork(item, ProjectItem::UpdateSourceControl);
        if (item == currentProjectItem())
            updateActions();
        QString project;
        for (QTreeWidgetItem *up = item->parent(); up && project.isEmpty(); up = up->parent())
            if (auto *row = dynamic_cast<ProjectItem *>(up); row && row->kind() == ProjectItemKind::Project)
                project = row->text(0);
        if (log) {
            log->beginGroup(QStringLiteral("Updating status for ") + relativePath
                                + (project.isEmpty() ? QString() : QStringLiteral(" in ") + project),
                            0);
            log->endGroup(QString(), QString());
        }
        ++updated;
        if (refreshPending)
            countSourceControlRefreshItem();
    }
    return updated;
}

int ProjectWindow::sourceControlResults(const QString &relativePath, const FileStatusRecord &record)
{
    int updated = applySourceControlStatus(relativePath, record);
    // The query read the whole directory: rows of it still waiting read the provider's answer now.
    const QString directory = QFileInfo(relativePath).path();
    SourceCodeControlSystemProviderInterface *provider = sourceControlProvider();
    if (!provider)
        return updated;
    const QList<ProjectItem *> waiting = backgroundQueue + visibleQueue;
    for (ProjectItem *item : waiting) {
        ProjectItemInfo &info = item->sourceControlInfo();
        if (info.kind != ProjectItemInfo::Unknown || QFileInfo(info.relativePath).path() != directory)
            continue;
        FileStatusRecord status;
        QMutexLocker locker(&sourceControl().mutex());
        const QByteArray path = info.relativePath.toUtf8();
        provider->fileStatus(path.constData(), &status);
        updated += applySourceControlStatus(info.relativePath, status);
    }
    return updated;
}

void ProjectWindow::sourceControlStatusReceived(const SourceControlStatusUpdateEvent &event)
{
    if (statusQuery)
        statusQuery->statusResultsReceived(event, launchedDirectory);
    work.start(0);
}

void ProjectWindow::refreshSourceControlStatus()
{
    if (statusQuery)
        statusQuery->close();
    SourceControlLog *log = sourceControlLog();
    if (log) {
        log->clear();
        log->beginGroup(QStringLiteral("Purging current source control status"), 0);
    }
    beginSourceControlRefresh();
    visibleQueue.clear();
    backgroundQueue.clear();
    sccItems.clear();
    stopWatchingSourceControlFiles();
    // The list fills again as the statuses arrive.
    clearPendingChanges();
    if (!sccConnected)
        sourceControlFilterAction->setChecked(false);
    sourceControlFilterAction->setEnabled(sccConnected);
    for (QTreeWidgetItemIterator it(list); *it; ++it) {
        auto *item = dynamic_cast<ProjectItem *>(*it);
        if (!item || !item->element()
            || (item->kind() != ProjectItemKind::Solution && item->kind() != ProjectItemKind::File))
            continue;
        item->clearPending(ProjectItem::UpdateSourceControl);
        setSourceControlState(item, ProjectItemInfo::Unknown);
        if (sccConnected)
            setItemStatus(item, ProjectItem::UpdateSourceControl);
    }
    if (log)
        log->endGroup(QString(), QString());
    if (sccConnected && sourceControlProvider()) {
        SourceControlLock lock(*this);
        sourceControlProvider()->refreshStatus();
    }
    refresh(false);
}

QString ProjectWindow::remoteDisplayName(const ProjectItemInfo &info) const
{
    QString name = sccRoot;
    if (!sccSubPath.isEmpty())
        name += QLatin1Char('/') + sccSubPath;
    return name + QLatin1Char('/') + info.relativePath;
}

bool ProjectWindow::saveBeforeSourceControl(ProjectItem *item)
{
    if (!item)
        return false;
    if (item->kind() == ProjectItemKind::Solution) {
        if (ProjectSystem *system = shell.solutionSystem(); system && system->hasModifiedElements(system->root(), true))
            return saveSolutionFile();
    }
    return true;
}

void ProjectWindow::compareWithRepository(ProjectItem *item, const QString &given)
{
    if (!item || !saveBeforeSourceControl(item))
        return;
    const ProjectItemInfo info = item->sourceControlInfo();
    const QString revision = given.isEmpty() ? info.remoteRevision : given;
    SourceCodeControlSystemProviderInterface *provider = sourceControlProvider();
    if (revision.isEmpty() || !provider)
        return;
    // A directory of its own: no name another user or instance can foresee, gone on every path.
    QTemporaryDir temporary;
    if (!temporary.isValid())
        return;
    const QString localFile = item->path();
    const QString remoteFile = temporary.filePath(QFileInfo(localFile).fileName() + QStringLiteral("_remote"));
    const QByteArray relative = info.relativePath.toUtf8();
    const PropertyValue *diffSetting = shell.setting(QStringLiteral("Environment/Source Code Control/DiffCommand"));
    const QStringList diffCommand = diffSetting ? diffSetting->toStringList(false) : QStringList();
    if (!diffCommand.isEmpty()) {
        SourceControlLock lock(*this);
        provider->showRevision(relative.constData(), revision.toUtf8().constData(),
                               QFile::encodeName(remoteFile).constData());
        runToolAndWait(expandToolWords(diffCommand, {{QStringLiteral("localfile"), localFile},
                                                     {QStringLiteral("localname"), localFile},
                                                     {QStringLiteral("remotefile"), remoteFile},
                                                     {QStringLiteral("remotename"), remoteDisplayName(info)}}));
        return;
    }
    bool shown = false;
    QString failure;
    {
        SourceControlLock lock(*this);
        shown = provider->showRevision(relative.constData(), revision.toUtf8().constData(),
                                       QFile::encodeName(remoteFile).constData());
        if (!shown)
            failure = QString::fromUtf8(provider->messageText());
    }
    if (!shown) {
        KestMessageBox::ask(KestMessageBox::Critical, this, productTitle(), QStringLiteral("Source control operation failed"),
                            QStringLiteral("Source control operation failed\n\nError:\n\n") + failure, KestDialog::OkOnly);
        return;
    }
    const QByteArray remoteBytes = fileBytes(remoteFile);
    const QByteArray localBytes = fileBytes(localFile);
    const QStringList remote = readLines(remoteBytes);
    const QStringList local = readLines(localBytes);
    if (remoteBytes == localBytes) {
        KestMessageBox::ask(KestMessageBox::Information, this, productTitle(), QStringLiteral("File Difference"),
                            QStringLiteral("Files are identical."), KestDialog::OkOnly);
        return;
    }
    if (diffViewer)
        diffViewer(remoteDisplayName(info), localFile, remote, local,
                   QStringLiteral("Compare editor copy to source control copy ") + revision);
}

void ProjectWindow::vcsCompare() { compareWithRepository(currentProjectItem(), QString()); }

void ProjectWindow::vcsMerge()
{
    ProjectItem *item = currentProjectItem();
    SourceCodeControlSystemProviderInterface *provider = sourceControlProvider();
    const PropertyValue *mergeSetting = shell.setting(QStringLiteral("Environment/Source Code Control/MergeCommand"));
    const QStringList command = mergeSetting ? mergeSetting->toStringList(false) : QStringList();
    if (!item || !provider || command.isEmpty() || !saveBeforeSourceControl(item))
        return;
    const ProjectItemInfo info = item->sourceControlInfo();
    QTemporaryDir temporary;
    if (!temporary.isValid())
        return;
    const QString localFile = item->path();
    const QString name = QFileInfo(localFile).fileName();
    const QString remoteFile = temporary.filePath(name + QStringLiteral("_remote"));
    const QString commonFile = temporary.filePath(name + QStringLiteral("_common"));
    const QByteArray relative = info.relativePath.toUtf8();
    QDateTime before;
    {
        SourceControlLock lock(*this);
        provider->showRevision(relative.constData(), info.remoteRevision.toUtf8().constData(),
                               QFile::encodeName(remoteFile).constData());
        provider->showRevision(relative.constData(), info.localRevision.toUtf8().constData(),
                               QFile::encodeName(commonFile).constData());
        QFile::setPermissions(commonFile, QFile::permissions(commonFile) | QFileDevice::WriteOwner);
        before = QFileInfo(commonFile).lastModified();
        runToolAndWait(expandToolWords(command, {{QStringLiteral("localfile"), localFile},
                                                 {QStringLiteral("localname"), localFile},
                                                 {QStringLiteral("commonfile"), commonFile},
                                                 {QStringLiteral("commonname"), QStringLiteral("[merged]")},
                                                 {QStringLiteral("remotefile"), remoteFile},
                                                 {QStringLiteral("remotename"), remoteDisplayName(info)}}));
    }
    // Only a tool that saved a result is asked about; a common file it never wrote changes nothing.
    const QFileInfo merged(commonFile);
    if (!merged.exists() || (before.isValid() && merged.lastModified() <= before))
        return;
    if (KestMessageBox::ask(KestMessageBox::Warning, this, QStringLiteral("Save Merge"), QStringLiteral("Save Merge"),
                            QStringLiteral("Do you want to overwrite ") + localFile + QStringLiteral(" with the merged file"),
                            int(KestDialog::Yes) | KestDialog::DefaultButton, int(KestDialog::No) | KestDialog::EscapeButton)
        != KestDialog::Yes)
        return;
    // The merged text reaches the local name by a rename beside it: a failed copy loses nothing.
    const QString beside = localFile + QStringLiteral(".merge-") + QString::number(QCoreApplication::applicationPid());
    QFile::remove(beside);
    if (!QFile::copy(commonFile, beside) || std::rename(QFile::encodeName(beside).constData(),
                                                     QFile::encodeName(localFile).constData()) != 0) {
        QFile::remove(beside);
        KestMessageBox::ask(KestMessageBox::Critical, this, QStringLiteral("Save Merge"), QStringLiteral("Save Merge"),
                            QStringLiteral("Cannot write ") + localFile, KestDialog::OkOnly);
        return;
    }
    {
        SourceControlLock lock(*this);
        provider->markMerged(relative.constData(), info.remoteRevision.toUtf8().constData());
    }
    setItemStatus(item, ProjectItem::UpdateSourceControl);
}

void ProjectWindow::vcsShowSourceControlExplorer()
{
    if (repositoryExplorer && sccConnected) {
        SourceControlLock lock(*this);
        if (SourceCodeControlSystemProviderInterface *provider = sourceControlProvider())
            repositoryExplorer(this, provider);
    }
    // The rows' probes held back while the dialog was open go on.
    work.start(0);
}

void ProjectWindow::configureSourceControl()
{
    SourceCodeControlSystem *host = sccHost ? sccHost() : nullptr;
    ProjectSystem *system = shell.solutionSystem();
    if (!host || !system || !system->hasSolution())
        return;
    const QString directory = QFileInfo(system->solutionFilePath()).absolutePath();
    RepositoryInfo info;
    SourceControlProviderRecord *record = nullptr;
    Credentials credentials;
    {
        QMutexLocker locker(&sourceControl().mutex());
        record = host->findProvider(directory, info);
        if (!record || !record->provider)
            return;
        host->setActiveProvider(record);
        credentials.userName = sccUserName.toStdString();
        if (credentials.userName.empty())
            record->provider->userIdentity(credentials);
    }
    // The login dialog comes back after every refusal until the provider accepts or the user
    // cancels; the password it was given lives only as long as the run.
    SourceControlDialogUi ui(this);
    if (!loginToSourceControl(this, ui, record->name, credentials, info, record->provider, loginExec))
        return;
    sccConnected = true;
    sccUserName = QString::fromStdString(credentials.userName);
    sccPassword = QString::fromStdString(credentials.password);
    sccRoot = QString::fromStdString(info.root);
    sccSubPath = QString::fromStdString(info.path);
    if (!statusQuery)
        statusQuery = std::make_unique<SourceControlStatusQuery>(
            statusReceiver ? statusReceiver.data() : static_cast<QObject *>(this),
            [this](const QString &path, const FileStatusRecord &status) { return sourceControlResults(path, status); });
    refreshSourceControlStatus();
    updateActions();
}

SourceControlItem ProjectWindow::sourceControlItem(ProjectItem *item) const
{
    SourceControlItem made;
    made.status = item->sourceControlInfo();
    made.fullPath = item->path();
    made.exists = QFileInfo::exists(made.fullPath);
    made.visible = !item->isHidden();
    return made;
}

void ProjectWindow::runSourceControlOnSelectedItems(int code, SourceControlOperationUi &ui)
{
    std::vector<ProjectItem *> chosen;
    for (QTreeWidgetItem *selected : list->selectedItems())
        if (auto *item = dynamic_cast<ProjectItem *>(selected); item && item->element())
            chosen.push_back(item);
    if (chosen.empty())
        if (ProjectItem *current = currentProjectItem())
            chosen.push_back(current);
    runSourceControlOnItems(code, chosen, ui);
}

void ProjectWindow::runSourceControlOnItems(int code, const std::vector<ProjectItem *> &chosen,
                                            SourceControlOperationUi &ui)
{
    SourceCodeControlSystemProviderInterface *provider = sourceControlProvider();
    if (!sccConnected || !provider)
        return;
    for (ProjectItem *item : chosen)
        if (!saveBeforeSourceControl(item))
            return;
    // The operation works on copies of the rows' statuses; a deque keeps their addresses.
    std::deque<SourceControlItem> made;
    std::vector<SourceControlItem *> items;
    const bool recursive = code & SccRecursive;
    const auto add = [&](ProjectItem *item) {
        if (item->kind() != ProjectItemKind::File && item->kind() != ProjectItemKind::Solution)
            return;
        made.push_back(sourceControlItem(item));
        items.push_back(&made.back());
    };
    for (ProjectItem *item : chosen) {
        add(item);
        if (recursive)
            for (QTreeWidgetItemIterator it(item); *it && (*it == item || isSelfOrDescendant(item, *it)); ++it)
                if (auto *below = dynamic_cast<ProjectItem *>(*it); below && below != item && below->element()
                                                                     && below->kind() == ProjectItemKind::File)
                    add(below);
    }
    if (recursive)
        items = recursiveOperationItems(items);
    else {
        // A file selected twice (its row under two folders) runs once.
        QSet<QString> seen;
        std::erase_if(items, [&seen](SourceControlItem *item) {
            if (seen.contains(item->fullPath))
                return true;
            seen.insert(item->fullPath);
            return false;
        });
    }
    if (items.empty())
        return;
    SourceControlLock lock(*this);
    runSourceControlOperation(code, items, sourceControl().immediateSetting(code), ui, provider);
}

void ProjectWindow::compareWithSourceControl(SourceControlItem *item)
{
    if (item)
        compareWithRepository(findFileItem(item->fullPath), QString());
}

void ProjectWindow::requerySourceControlStatus(SourceControlItem *item)
{
    if (!item || !sccConnected)
        return;
    if (SourceCodeControlSystemProviderInterface *provider = sourceControlProvider();
        provider && !item->status.relativePath.isEmpty()) {
        SourceControlLock lock(*this);
        const QByteArray relative = item->status.relativePath.toUtf8();
        provider->refreshFileStatus(relative.constData());
    }
    requerySourceControlPath(item->fullPath);
}

void ProjectWindow::restartSourceControlRefresh() { work.start(0); }

// What the Pending Changes window asks of the explorer: its rows are the explorer's file rows,
// found by their path in the repository.
class ProjectWindow::PendingChangesAnswers final : public PendingChangesHost {
public:
    explicit PendingChangesAnswers(ProjectWindow &window) : w(window) {}
    bool sourceControlItem(const QString &relativePath, SourceControlItem &item) override
    {
        ProjectItem *row = w.sccItems.value(relativePath);
        if (!row)
            return false;
        item = w.sourceControlItem(row);
        return true;
    }
    bool sourceControlConnected() override { return w.sccConnected; }
    SourceCodeControlSystemProviderInterface *sourceControlProvider() override { return w.sourceControlProvider(); }
    QString repositoryPath() override { return w.sccSubPath; }
    void runSourceControlOnSelectedItems(int code, const QStringList &relativePaths) override
    {
        std::vector<ProjectItem *> rows;
        for (const QString &path : relativePaths)
            if (ProjectItem *row = w.sccItems.value(path))
                rows.push_back(row);
        SourceControlDialogUi ui(&w);
        ui.setRepositoryPath(w.sccSubPath);
        ui.setHasSetting(sourceControl().immediateSetting(code) != nullptr);
        ui.setCompare([this](SourceControlItem *item) { w.compareWithSourceControl(item); });
        ui.setRequery([this](SourceControlItem *item) { w.requerySourceControlStatus(item); });
        ui.setRestartRefreshTimer([this] { w.restartSourceControlRefresh(); });
        w.runSourceControlOnItems(code, rows, ui);
    }
    void compareWithRevision(const QString &relativePath, const QString &revision) override
    {
        w.compareWithRepository(w.sccItems.value(relativePath), revision);
    }

private:
    ProjectWindow &w;
};

void ProjectWindow::setPendingChanges(PendingChangesWindow *window)
{
    if (pendingChanges)
        pendingChanges->setHost(nullptr);
    pendingChanges = window;
    if (!window)
        return;
    if (!pendingAnswers)
        pendingAnswers = std::make_shared<PendingChangesAnswers>(*this);
    window->setHost(pendingAnswers.get());
    // The rows known so far; the rest arrive with their statuses.
    window->clear();
    for (ProjectItem *item : sccItems)
        if (item->element() && item->kind() == ProjectItemKind::File)
            window->updateItem(item->sourceControlInfo());
}

void ProjectWindow::detachPendingChanges()
{
    if (pendingChanges)
        pendingChanges->setHost(nullptr);
    pendingChanges = nullptr;
}

void ProjectWindow::clearPendingChanges()
{
    if (pendingChanges)
        pendingChanges->clear();
}

void ProjectWindow::showPendingChange(ProjectItem *item)
{
    if (pendingChanges && item->kind() == ProjectItemKind::File && !item->sourceControlInfo().relativePath.isEmpty())
        pendingChanges->updateItem(item->sourceControlInfo());
}

bool ProjectWindow::statusQueryIdle() const { return !statusQuery || statusQuery->idle(); }

bool ProjectWindow::event(QEvent *event)
{
    if (event->type() == SourceControlStatusUpdateEvent::EventType) {
        sourceControlStatusReceived(*static_cast<SourceControlStatusUpdateEvent *>(event));
        return true;
    }
    return KestDockWindow::event(event);
}

QString ProjectWindow::sourceControlText() const
{
    QStringList rows;
    for (QTreeWidgetItemIterator it(list); *it; ++it)
        if (auto *item = dynamic_cast<ProjectItem *>(*it);
            item && item->element()
            && (item->kind() == ProjectItemKind::File || item->kind() == ProjectItemKind::Solution))
            rows.append(QFileInfo(item->path()).fileName() + QStringLiteral(": ") + item->sourceControlInfo().statusName);
    return rows.join(u'|');
}

const std::vector<std::unique_ptr<PropertyClass>> &ProjectWindow::sourceControlPropertyClasses()
{
    if (!sccClasses.empty())
        return sccClasses;
    const QString page = QStringLiteral("Source Control");
    const QString group = QStringLiteral("(Source Control Status)");
    const struct {
        const char *name;
        bool boolean;
        const char *shortText;
        QString longText;
    } classes[] = {
        {"sccs_provider_name", false, "Provider", QStringLiteral("The source control provider")},
        {"sccs_status", false, "Kestrum Status",
         QStringLiteral("The source control status of the local file as viewed by ") + productTitle() + u'.'},
        {"sccs_provider_status", false, "Provider Status",
         QStringLiteral("The source control status of the local file reported by the provider.")},
        {"sccs_locked", true, "Status: Locked?", QStringLiteral("Is the file locked in the repository?")},
        {"sccs_in_conflict", true, "Status: In Conflict?", QStringLiteral("Does the local file conflict with updates received?")},
        {"sccs_update_available", true, "Status: Update Available?",
         QStringLiteral("Is there a more recent copy in the repository?")},
        {"sccs_different", true, "Status: Modified?", QStringLiteral("Does the local file differ from the repository?")},
        {"sccs_file_path", false, "Path: Repository", QStringLiteral("The item's path in the repository.")},
        {"sccs_working_file_path", false, "Path: Working Copy", QStringLiteral("The item's path in the working copy.")},
        {"sccs_relative_file_path", false, "Path: Relative",
         QStringLiteral("The item's path relative to the repository root.")},
        {"sccs_local_revision", false, "Revision: Local", QStringLiteral("The local revision of the file.")},
        {"sccs_remote_revision", false, "Revision: Remote", QStringLiteral("The remote revision of the file.")},
        {"sccs_last_author", false, "Last Author", QStringLiteral("The author of the last check in or commit.")},
    };
    for (const auto &c : classes) {
        auto made = std::make_unique<PropertyClass>(QLatin1String(c.name),
                                                    c.boolean ? int(PropertyClass::Boolean) : int(PropertyClass::String),
                                                    page, group, QLatin1String(c.shortText), c.longText);
        const QLatin1String name(c.name);
        if (name == QLatin1String("sccs_provider_name") || name == QLatin1String("sccs_last_author"))
            made->setReadOnly(true);
        sccClasses.push_back(std::move(made));
    }
    return sccClasses;
}

std::vector<std::unique_ptr<PropertyValue>> ProjectWindow::sourceControlProperties(ProjectItem *item)
{
    std::vector<std::unique_ptr<PropertyValue>> values;
    if (!item || !sccConnected || item->sourceControlInfo().kind == ProjectItemInfo::NotControllable)
        return values;
    const auto &classes = sourceControlPropertyClasses();
    QMutexLocker locker(&sourceControl().mutex());
    const ProjectItemInfo &info = item->sourceControlInfo();
    SourceCodeControlSystem *host = sccHost ? sccHost() : nullptr;
    const QString provider = host && host->activeProvider() ? host->activeProvider()->name : QStringLiteral("None");
    const auto yesNo = [&info](int flag) { return (info.flags & flag) ? QStringLiteral("Yes") : QStringLiteral("No"); };
    const QString texts[] = {provider,
                             info.statusName,
                             info.providerStatus,
                             yesNo(Locked),
                             yesNo(InConflict),
                             yesNo(UpdateAvailable),
                             yesNo(Modified),
                             remoteDisplayName(info),
                             item->path(),
                             info.relativePath,
                             info.localRevision,
                             info.remoteRevision,
                             info.lastAuthor};
    for (size_t i = 0; i < classes.size(); ++i)
        values.push_back(std::make_unique<SimplePropertyValue>(classes[i].get(), texts[i]));
    return values;
}

void ProjectWindow::appendSourceControlProperties(ProjectElement *element, PropertyValueList &values)
{
    ProjectItem *item = element ? itemOfElement(element) : nullptr;
    if (!item)
        return;
    for (std::unique_ptr<PropertyValue> &value : sourceControlProperties(item)) {
        value->setAuxiliaryFlag(true);
        if (values.appendUnique(value.get()))
            value.release();
    }
}

// True when the path's row is controlled and the provider read its status again (or there is
// no row to refresh); false with the provider's message otherwise.
bool ProjectWindow::refreshSourceControlFile(const QString &path, QString &failure)
{
    ProjectItem *item = sccConnected ? findFileItem(path) : nullptr;
    if (!item || item->sourceControlInfo().kind == ProjectItemInfo::NotControllable
        || item->sourceControlInfo().relativePath.isEmpty())
        return true;
    bool refreshed = true;
    if (SourceCodeControlSystemProviderInterface *provider = sourceControlProvider()) {
        SourceControlLock lock(*this);
        const QByteArray relative = item->sourceControlInfo().relativePath.toUtf8();
        refreshed = provider->refreshFileStatus(relative.constData());
        if (!refreshed)
            failure = QString::fromUtf8(provider->messageText());
    }
    requerySourceControlPath(path);
    work.start(0);
    refresh(false);
    return refreshed;
}

void ProjectWindow::sourceControlFileSaved(const QString &path)
{
    QString failure;
    if (!refreshSourceControlFile(path, failure))
        KestMessageBox::ask(KestMessageBox::Critical, this, productTitle(), QStringLiteral("Source control operation failed"),
                            QStringLiteral("Source control operation failed\n\nError:\n\n") + failure, KestDialog::OkOnly);
}

void ProjectWindow::sourceControlFileChanged(const QString &path)
{
    QString failure;
    if (!refreshSourceControlFile(path, failure))
        if (SourceControlLog *log = sourceControlLog())
            logProviderMessage(log, failure);
}

void ProjectWindow::requerySourceControlPath(const QString &path)
{
    for (QTreeWidgetItemIterator it(list); *it; ++it)
        if (auto *item = dynamic_cast<ProjectItem *>(*it);
            item && item->element() && item->path() == path
            && item->sourceControlInfo().kind != ProjectItemInfo::NotControllable)
            setItemStatus(item, ProjectItem::UpdateSourceControl);
}

void ProjectWindow::vcsShowStatus()
{
    ProjectItem *item = sccConnected ? currentProjectItem() : nullptr;
    SourceCodeControlSystemProviderInterface *provider = sourceControlProvider();
    SourceControlLog *log = sourceControlLog();
    if (item && provider && log && item->sourceControlInfo().kind != ProjectItemInfo::NotControllable
        && !item->sourceControlInfo().relativePath.isEmpty()) {
        const QString relative = item->sourceControlInfo().relativePath;
        const QByteArray path = relative.toUtf8();
        SourceControlLock lock(*this);
        sourceControl().beginGroup(QStringLiteral("Status of ") + relative, 0);
        FileStatusRecord record;
        if (provider->refreshFileStatus(path.constData()) && provider->fileStatus(path.constData(), &record)) {
            applySourceControlStatus(relative, record);
            const ProjectItemInfo &info = item->sourceControlInfo();
            const auto yesNo = [&](std::uint32_t flag) { return (info.flags & flag) ? QStringLiteral("Yes") : QStringLiteral("No"); };
            log->addMessage(QStringLiteral("Status: ") + info.statusName, 0);
            log->addMessage(QStringLiteral("Provider Status: ") + info.providerStatus, 0);
            log->addMessage(QStringLiteral("Modified: ") + yesNo(Modified), 0);
            log->addMessage(QStringLiteral("Locked: ") + yesNo(Locked), 0);
            log->addMessage(QStringLiteral("In Conflict: ") + yesNo(InConflict), 0);
            log->addMessage(QStringLiteral("Update Available: ") + yesNo(UpdateAvailable), 0);
        } else {
            logProviderMessage(log, QString::fromUtf8(provider->messageText()));
        }
        sourceControl().logEchoedCommands();
        sourceControl().endGroup(QString());
    }
    sourceControl().showLog();
}

void ProjectWindow::vcsShowHistory()
{
    ProjectItem *item = sccConnected ? currentProjectItem() : nullptr;
    SourceControlLog *log = sourceControlLog();
    if (item && log && item->sourceControlInfo().kind == ProjectItemInfo::ControlledKind) {
        const ProjectItemInfo &info = item->sourceControlInfo();
        sourceControl().beginGroup(QStringLiteral("History of ") + info.relativePath, 0);
        log->addMessage(QStringLiteral("Revision: Local ") + info.localRevision, 0);
        log->addMessage(QStringLiteral("Revision: Remote ") + info.remoteRevision, 0);
        log->addMessage(QStringLiteral("Last Author ") + info.lastAuthor, 0);
        log->addMessage(QStringLiteral("Path: Repository ") + remoteDisplayName(info), 0);
        sourceControl().endGroup(QString());
    }
    sourceControl().showLog();
}

void ProjectWindow::updateSourceControlActions()
{
    const auto enable = [](const char *name, bool on) {
        if (KestAction *command = GUIBuilder::findCommand(QLatin1String(name)))
            command->setEnabled(on);
    };
    SourceCodeControlSystem *host = sccHost ? sccHost() : nullptr;
    bool loaded = false;
    if (host)
        for (const auto &record : host->providers())
            loaded = loaded || record->provider;
    enable("SourceControlConfigure", loaded);
    enable("SourceControlRefresh", sccConnected);
    enable("SourceControlShowStatus", sccConnected);
    ProjectItem *item = sccConnected ? currentProjectItem() : nullptr;
    const ProjectItemInfo *info = item ? &item->sourceControlInfo() : nullptr;
    enable("SourceControlCompare", info && (info->flags & Modified));
    const PropertyValue *merge = shell.setting(QStringLiteral("Environment/Source Code Control/MergeCommand"));
    enable("SourceControlMerge", info && merge && !merge->toStringList(false).isEmpty());
    enable("SourceControlShowHistory", info && info->kind == ProjectItemInfo::ControlledKind);
}

QPixmap ProjectWindow::annotateSourceControl(const QPixmap &icon, const ProjectItemInfo &info)
{
    if (!sccConnected || icon.isNull()
        || (info.kind != ProjectItemInfo::ControlledKind && info.kind != ProjectItemInfo::NotControlled))
        return icon;
    QPixmap annotated = icon;
    QPainter painter(&annotated);
    const QSize size = annotated.deviceIndependentSize().toSize();
    const int side = std::max(7, size.width() * 3 / 5);
    painter.drawPixmap(QRect(size.width() - side, size.height() - side, side, side), sourceControlStatusIcon(info));
    painter.end();
    return annotated;
}
