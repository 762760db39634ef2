// Operation codes, item status, applicability and the run of one operation over many items.
#include "ide/scc/SourceControlOperations.h"

#include "ide/scc/SourceControl.h"
#include "ide/scc/SourceControlLog.h"
#include "properties/EnvironmentPropertyValue.h"
#include "properties/EnvironmentSettings.h"

#include <QMutexLocker>

#include <map>

namespace {

constexpr const char *kOperationNames[] = {"Commit", "Update", "Revert", "Lock",    "Unlock",
                                           "Add",    "Remove", "Resolved", "Get"};
constexpr int kOperationCount = int(std::size(kOperationNames));

bool callOperation(SourceCodeControlSystemProviderInterface *provider, int base, const char *path,
                   const char *comment)
{
    switch (base) {
    case SccCommit: return provider->commit(path, comment);
    case SccUpdate: return provider->update(path);
    case SccRevert: return provider->revert(path);
    case SccLock: return provider->lock(path, comment);
    case SccUnlock: return provider->unlock(path);
    case SccAdd: return provider->add(path);
    case SccRemove: return provider->remove(path);
    case SccResolved: return provider->resolved(path);
    case SccGet: return provider->update(path);
    default: return false;
    }
}

QString providerText(const char *text)
{
    return text ? QString::fromUtf8(text) : QString();
}

} // namespace

QString operationName(int code)
{
    const int base = sccBaseOperation(code);
    return base >= 0 && base < kOperationCount ? QLatin1String(kOperationNames[base]) : QString();
}

QString sourceControlActionName(int code)
{
    QString name = QStringLiteral("SourceControl") + operationName(code);
    if (code & SccImmediate)
        name += QStringLiteral("Immediate");
    if (code & SccRecursive)
        name += QStringLiteral("Recursive");
    return name;
}

bool operationTakesComment(int code)
{
    const int base = sccBaseOperation(code);
    return base == SccCommit || base == SccLock;
}

bool operationComparesOnDoubleClick(int code)
{
    const int base = sccBaseOperation(code);
    return base == SccCommit || base == SccUpdate || base == SccRevert || base == SccGet;
}

QString sourceControlStatusName(int kind, int flags)
{
    switch (kind) {
    case ProjectItemInfo::NotControllable: return QStringLiteral("Not Controllable");
    case ProjectItemInfo::Unknown: return QStringLiteral("Unknown at Present");
    case ProjectItemInfo::NotControlled: return QStringLiteral("Not Controlled");
    default: break;
    }
    if (flags & Modified)
        return QStringLiteral("Modified");
    if (flags & UpdateAvailable)
        return QStringLiteral("Update Available");
    if (flags & Added)
        return QStringLiteral("Added");
    if (flags & Removed)
        return QStringLiteral("Removed");
    return QStringLiteral("Clean");
}

void applyFileStatus(ProjectItemInfo &info, const FileStatusRecord &record)
{
    if (record.flags & Controlled) {
        info.kind = ProjectItemInfo::ControlledKind;
        info.flags = int(record.flags);
    } else {
        info.kind = ProjectItemInfo::NotControlled;
        info.flags = 0;
    }
    info.providerStatus = providerText(record.providerStatus);
    info.localRevision = providerText(record.localRevision);
    info.remoteRevision = providerText(record.remoteRevision);
    info.lastAuthor = providerText(record.lastAuthor);
    info.statusName = sourceControlStatusName(info.kind, info.flags);
}

void clearSourceControlState(ProjectItemInfo &info)
{
    info.flags = 0;
    info.providerStatus.clear();
    info.localRevision.clear();
    info.remoteRevision.clear();
    info.lastAuthor.clear();
}

QString normalizeSlashes(QString path)
{
    while (path.contains(QLatin1String("//")))
        path.replace(QLatin1String("//"), QLatin1String("/"));
    if (path.startsWith(QLatin1Char('/')))
        path.remove(0, 1);
    if (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

bool relativeToRoot(const QString &rootPath, const QString &path, QString &relative)
{
    const QString root = normalizeSlashes(rootPath);
    const QString normalized = normalizeSlashes(path);
    if (normalized == root) {
        relative.clear();
        return true;
    }
    // The file system tells "App" from "app": so does the working copy.
    if (normalized.startsWith(root + QLatin1Char('/'))) {
        relative = normalized.mid(root.size() + 1);
        return true;
    }
    return false;
}

QString displayPath(const QString &repositoryPath, const QString &relative)
{
    return repositoryPath.isEmpty() ? relative : repositoryPath + QLatin1Char('/') + relative;
}

bool isOperationApplicable(int code, const SourceControlItem &item, bool connected,
                           SourceCodeControlSystemProviderInterface *provider)
{
    if (!connected)
        return false;
    const int base = sccBaseOperation(code);
    const ProjectItemInfo &status = item.status;
    if (status.kind != ProjectItemInfo::ControlledKind)
        return base == SccAdd && status.kind == ProjectItemInfo::NotControlled && item.exists;
    const int flags = status.flags;
    switch (base) {
    case SccCommit: return !(flags & InConflict) && (flags & (Modified | Removed | Added));
    case SccUpdate: return flags & UpdateAvailable;
    case SccRevert: return flags & (InConflict | Modified | Removed | Added);
    case SccLock: return provider && provider->supportsLocking() && !(flags & Locked);
    case SccUnlock: return provider && provider->supportsLocking() && (flags & Locked);
    case SccAdd: return false;
    case SccRemove: return !(flags & Modified);
    case SccResolved: return flags & InConflict;
    case SccGet: return true;
    default: return false;
    }
}

std::array<int, SccOperationCodeCount> countApplicableOperations(const std::vector<const SourceControlItem *> &items,
                                                                 bool connected,
                                                                 SourceCodeControlSystemProviderInterface *provider)
{
    std::array<int, SccOperationCodeCount> counts{};
    if (!connected)
        return counts;
    // Asked once: a provider call per item and operation would cost a virtual call each time.
    const bool locking = provider && provider->supportsLocking();
    for (const SourceControlItem *item : items) {
        const ProjectItemInfo &status = item->status;
        if (status.kind != ProjectItemInfo::ControlledKind) {
            if (status.kind == ProjectItemInfo::NotControlled && item->exists)
                ++counts[SccAdd];
            continue;
        }
        const int flags = status.flags;
        counts[SccCommit] += !(flags & InConflict) && (flags & (Modified | Removed | Added));
        counts[SccUpdate] += (flags & UpdateAvailable) != 0;
        counts[SccRevert] += (flags & (InConflict | Modified | Removed | Added)) != 0;
        counts[SccLock] += locking && !(flags & Locked);
        counts[SccUnlock] += locking && (flags & Locked);
        counts[SccRemove] += !(flags & Modified);
        counts[SccResolved] += (flags & InConflict) != 0;
        counts[SccGet] += 1;
    }
    for (int base = 0; base < kOperationCount; ++base)
        for (int modifiers = 16; modifiers < SccOperationCodeCount - base; modifiers += 16)
            counts[base + modifiers] = counts[base];
    return counts;
}

std::vector<SourceControlItem *> recursiveOperationItems(const std::vector<SourceControlItem *> &selectedAndBelow)
{
    std::map<QString, SourceControlItem *> byPath;
    for (SourceControlItem *item : selectedAndBelow) {
        if (item->status.kind != ProjectItemInfo::NotControllable)
            byPath.emplace(item->status.relativePath, item);
    }
    std::vector<SourceControlItem *> items;
    items.reserve(byPath.size());
    for (const auto &entry : byPath)
        items.push_back(entry.second);
    return items;
}

QString operationFailureDetails(SourceCodeControlSystemProviderInterface *provider)
{
    return QStringLiteral("Command:\n\n") + providerText(provider->commandText()) + QStringLiteral("\n\nReturned:\n\n")
           + providerText(provider->messageText());
}

void reportSourceControlFailure(SourceControlOperationUi &ui, SourceCodeControlSystemProviderInterface *provider)
{
    ui.showFailure(QStringLiteral("Source control operation failed"),
                   QStringLiteral("Command:\n\n") + providerText(provider->commandText())
                       + QStringLiteral("\n\nError:\n\n") + providerText(provider->messageText()));
}

bool runSourceControlOperation(int code, const std::vector<SourceControlItem *> &items,
                               EnvironmentPropertyValue *setting, SourceControlOperationUi &ui,
                               SourceCodeControlSystemProviderInterface *provider)
{
    SourceControl &control = sourceControl();
    QMutexLocker locker(&control.mutex());
    const int base = sccBaseOperation(code);
    const QString name = operationName(code);

    std::vector<SourceControlItem *> rows;
    std::vector<bool> checked;
    control.beginGroup(QStringLiteral("Add items for ") + name, SccLogCollectGroup);
    for (SourceControlItem *item : items) {
        if (isOperationApplicable(code, *item, provider != nullptr, provider)) {
            rows.push_back(item);
            checked.push_back(item->visible);
        }
    }
    control.endGroup(QString());

    if (rows.empty()) {
        control.beginGroup(name + QStringLiteral(" complete"), SccLogCompleteGroup);
        control.endGroup(QStringLiteral("Nothing to do"));
        return false;
    }

    QString comment;
    const bool immediate = (code & SccImmediate) || (setting && setting->value() == QLatin1String("Yes"));
    if (!immediate) {
        bool showNextTime = true;
        if (!ui.execDialog(code, rows, checked, comment, showNextTime)) {
            control.versionControlLog()->addMessage(name + QStringLiteral(" cancelled"), SccLogFailedItem);
            return false;
        }
        if (setting)
            setting->setValue(showNextTime ? QStringLiteral("No") : QStringLiteral("Yes"));
    }
    // An empty comment reaches the provider as none, so it writes its own placeholder: the
    // clients refuse an empty commit message.
    const QByteArray commentText = comment.trimmed().toUtf8();
    const char *commentArgument = commentText.isEmpty() ? nullptr : commentText.constData();

    control.beginGroup(QStringLiteral("Performing ") + name, 0);
    control.setProgressTotal(int(rows.size()));
    provider->reset();
    bool cancelled = false;
    for (size_t i = 0; i < rows.size() && !cancelled; ++i) {
        control.setProgress(int(i + 1));
        if (!checked[i])
            continue;
        const QByteArray path = rows[i]->status.relativePath.toUtf8();
        if (!callOperation(provider, base, path.constData(), commentArgument))
            cancelled = !ui.askFailure(name + QStringLiteral(" failed on ") + rows[i]->fullPath,
                                       operationFailureDetails(provider));
    }
    // The batch runs the client here: inside the group, so its command lines reach the log.
    const bool finished = provider->finish();
    control.logEchoedCommands();
    control.endGroup(QString());

    bool failed = false;
    if (finished) {
        if (!cancelled) {
            control.beginGroup(name + QStringLiteral(" complete"), SccLogCompleteGroup);
            control.endGroup(QString());
        } else {
            control.versionControlLog()->addMessage(name + QStringLiteral(" cancelled"), SccLogFailedItem);
        }
    } else {
        failed = true;
        control.beginGroup(name + QStringLiteral(" post-multi failed"), SccLogFailedItem);
        control.endGroup(providerText(provider->commandText()) + QStringLiteral(" returned ")
                         + providerText(provider->messageText()));
    }

    for (size_t i = 0; i < rows.size(); ++i)
        if (checked[i])
            ui.requery(rows[i]);
    ui.restartRefreshTimer();
    return !cancelled && !failed;
}
