// The explorer follows changes on disk of the files under source control: a file written by an
// editor, a build or a client outside the IDE gets its status asked again shortly after, through
// the same provider refresh and status queue as a file saved in the IDE.
#include "ide/explorer/ProjectWindow.h"

#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QSet>
#include <QTimer>

class ProjectWindow::DiskChanges : public QObject {
public:
    explicit DiskChanges(ProjectWindow &window) : QObject(&window), w(window)
    {
        delay.setSingleShot(true);
        delay.setInterval(DiskChangeDelayMs);
        connect(&watcher, &QFileSystemWatcher::fileChanged, this, [this](const QString &path) { changed(path); });
        connect(&watcher, &QFileSystemWatcher::directoryChanged, this,
                [this](const QString &directory) { directoryChanged(directory); });
        connect(&delay, &QTimer::timeout, this, [this] { deliver(); });
    }

    void watch(const QString &path)
    {
        if (wanted.contains(path))
            return;
        wanted.insert(path);
        const QString directory = QFileInfo(path).absolutePath();
        if (!watcher.directories().contains(directory))
            watcher.addPath(directory);
        if (QFileInfo::exists(path))
            watcher.addPath(path);
    }

    void clear()
    {
        delay.stop();
        pending.clear();
        wanted.clear();
        if (!watcher.files().isEmpty())
            watcher.removePaths(watcher.files());
        if (!watcher.directories().isEmpty())
            watcher.removePaths(watcher.directories());
    }

    QStringList files() const { return watcher.files(); }

private:
    void changed(const QString &path)
    {
        if (!wanted.contains(path))
            return;
        // A file replaced by a rename (as editors and clients save) leaves the watch: watch the new one.
        if (!watcher.files().contains(path) && QFileInfo::exists(path))
            watcher.addPath(path);
        pending.insert(path);
        delay.start();
    }
    // A file of the directory appeared, went or was renamed over.
    void directoryChanged(const QString &directory)
    {
        for (const QString &path : std::as_const(wanted)) {
            if (QFileInfo(path).absolutePath() != directory)
                continue;
            const bool watched = watcher.files().contains(path);
            if (watched != QFileInfo::exists(path))
                changed(path);
        }
    }
    void deliver()
    {
        const QSet<QString> paths = std::exchange(pending, {});
        for (const QString &path : paths)
            w.sourceControlFileChanged(path);
    }

    ProjectWindow &w;
    QFileSystemWatcher watcher;
    QTimer delay;
    QSet<QString> wanted;
    QSet<QString> pending;
};

void ProjectWindow::watchSourceControlFile(const QString &path)
{
    if (!diskChanges)
        diskChanges = new DiskChanges(*this);
    diskChanges->watch(path);
}

void ProjectWindow::stopWatchingSourceControlFiles()
{
    if (diskChanges)
        diskChanges->clear();
}

QStringList ProjectWindow::watchedSourceControlFiles() const
{
    return diskChanges ? diskChanges->files() : QStringList();
}
