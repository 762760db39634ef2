// Download items (naming, partial file, progress text, resume, the end of a download) and the
// list that runs at most four of them, queues the rest and rebuilds the history.
#include "ide/downloads/DownloadList.h"

#include "ide/downloads/Downloader.h"

#include "core/FileOperations.h"
#include "core/Formatting.h"
#include "core/HException.h"
#include "core/PunctuationProvider.h"
#include "properties/EnvironmentSettings.h"
#include "properties/EnvironmentPropertyValue.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <cmath>
#include <cstdio>

namespace {

const int plainRowHeight = 48;
const int progressRowHeight = 64;

QString finishedStatusText(const QString &path, const QUrl &url)
{
    const int unitMode = environmentSettingText(EnvironmentSettings::SizeDisplayUnit, "1").toInt();
    return formatMemorySize(quint64(QFileInfo(path).size()), unitMode, false) + QStringLiteral(" ")
        + sharedPunctuationProvider().dash() + QStringLiteral(" ") + url.host();
}

// Replaces the file atomically: the destination never exists half-written.
bool replaceFile(const QString &from, const QString &to)
{
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

} // namespace

// ---- item

DownloadItem::DownloadItem(DownloadList *list, const QUrl &url, const QString &destination,
                           const QVariant &userValue, int flags)
    : QObject(list), m_list(list), m_flags(flags)
{
    m_info.url = url;
    m_info.destination = destination;
    m_info.userValue = userValue;
}

DownloadItem::DownloadItem(DownloadList *list, const QUrl &url, const QString &destination)
    : DownloadItem(list, url, destination, QVariant(), 0)
{
    m_info.finished = true;
    setFinishedStatus();
}

DownloadItem::~DownloadItem()
{
    // Deleting a downloader waits for its worker thread.
    delete m_downloader;
}

QString DownloadItem::historyEntry() const
{
    // The entry is split at commas when read: the URL's own commas are kept escaped, and the
    // path is everything between the first and the last comma.
    QString url = QString::fromUtf8(m_info.url.toEncoded());
    url.replace(QLatin1Char(','), QStringLiteral("%2C"));
    return url + QLatin1Char(',') + m_info.destination + QLatin1Char(',');
}

void DownloadItem::start()
{
    QFile partial(partialPath());
    if (!partial.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw HException(("cannot open " + partialPath() + " for writing").toStdString());
    partial.close();
    releaseDownloader();
    m_downloader = m_list->backend().isEmpty() ? createDownloader(this) : createDownloader(m_list->backend(), this);
    connect(m_downloader, &Downloader::dataReceived, this, &DownloadItem::dataReceived);
    connect(m_downloader, &Downloader::downloadProgress, this, &DownloadItem::readProgress);
    connect(m_downloader, &Downloader::downloadComplete, this, &DownloadItem::downloadComplete);
    connect(m_downloader, &Downloader::downloadRestarted, this, &DownloadItem::restarted);
    m_started.start();
    m_written = false;
    m_offset = 0;
    m_info.finished = false;
    m_info.error.clear();
    m_downloader->start(m_info.url, 0);
    networkTrace(QStringLiteral("download: %1").arg(m_info.url.toString()));
    m_active = true;
}

void DownloadItem::cancel()
{
    if (!m_active)
        return;
    finish(true, QStringLiteral("Download cancelled"));
}

void DownloadItem::retryDownload()
{
    if (!m_active || !m_downloader)
        return;
    m_offset = QFileInfo(partialPath()).size();
    m_written = false;
    m_downloader->start(m_info.url, m_offset);
    networkTrace(QStringLiteral("retrying download: %1 (from %2)").arg(m_info.url.toString()).arg(m_offset));
}

void DownloadItem::dataReceived(const QByteArray &data)
{
    networkTrace(QStringLiteral("dataReceived: bytes=%1").arg(data.size()));
    if (data.isEmpty()) {
        m_written = true;
        return;
    }
    // Opened per chunk, so memory does not grow with the file.
    QFile partial(partialPath());
    const bool written = partial.open(QIODevice::WriteOnly | QIODevice::Append) && partial.write(data) == data.size()
        && partial.flush();
    partial.close();
    if (written) {
        m_written = true;
        return;
    }
    // Stopping the transfer is not enough: the native back end reports nothing after an abort.
    finish(true, QStringLiteral("cannot write %1").arg(partialPath()));
}

void DownloadItem::restarted()
{
    QFile partial(partialPath());
    if (partial.open(QIODevice::WriteOnly | QIODevice::Truncate))
        partial.close();
    m_offset = 0;
}

QString DownloadItem::remainingTimeText(qint64 elapsedMilliseconds, qint64 done, qint64 total)
{
    const double minutes =
        std::ceil(double(elapsedMilliseconds) / double(done) * double(total - done) / 60000.0);
    if (minutes <= 1)
        return QStringLiteral("1 minute remaining");
    return QStringLiteral("%1 minutes remaining").arg(qint64(minutes));
}

void DownloadItem::readProgress(qint64 done, qint64 total)
{
    networkTrace(QStringLiteral("readProgress: done = %1, total=%2 offset=%3").arg(done).arg(total).arg(m_offset));
    // The downloaders count from the start of the file, resume offset included.
    if (total != -1) {
        if (m_info.total == -1)
            m_rowHeight = progressRowHeight;
        m_info.total = total;
        m_info.done = done;
        if (done > 0)
            m_statusText = remainingTimeText(m_started.elapsed(), done, total);
        emit progress(m_info);
    }
    emit changed();
}

void DownloadItem::downloadComplete(bool error)
{
    networkTrace(QStringLiteral("readFinished: (error = %2)").arg(error));
    if (!m_active)
        return;
    if (error && m_written) {
        // Each attempt that made progress may be followed by another; one that wrote nothing
        // ends the download.
        QTimer::singleShot(0, this, &DownloadItem::retryDownload);
        return;
    }
    finish(error, error && m_downloader ? m_downloader->errorString() : QString());
}

void DownloadItem::finish(bool error, const QString &errorText)
{
    if (m_downloader) {
        // Nothing the transfer reports from now on concerns this item.
        m_downloader->disconnect(this);
        m_downloader->abort();
    }
    m_info.finished = true;
    m_active = false;
    if (error) {
        networkTrace(QStringLiteral("readFinished: error, removing file %1 (error = %2)\n").arg(partialPath(), errorText));
        removeFile(partialPath());
        m_info.error = errorText;
    } else {
        networkTrace(QStringLiteral("readFinished: success"));
        networkTrace(QStringLiteral("readFinished: renaming %1 to %2").arg(partialPath(), m_info.destination));
        const bool renamed = (m_flags & DownloadOverwrite) ? replaceFile(partialPath(), m_info.destination)
                                                           : QFile::rename(partialPath(), m_info.destination);
        // The partial file stays; the caller must not read a destination that is not there.
        if (!renamed)
            m_info.error = QStringLiteral("cannot rename %1 to %2").arg(partialPath(), m_info.destination);
    }
    m_info.total = -1;
    emit progress(m_info);
    emit finished(m_info);
    m_rowHeight = plainRowHeight;
    setFinishedStatus();
    emit changed();
    m_list->placeFinished(this);
    QTimer::singleShot(0, this, [this] {
        networkTrace(QStringLiteral("downloadComplete"));
        releaseDownloader();
    });
}

void DownloadItem::setFinishedStatus()
{
    m_statusText = finishedStatusText(m_info.destination, m_info.url);
}

void DownloadItem::releaseDownloader()
{
    if (!m_downloader)
        return;
    m_downloader->disconnect(this);
    // Later, from the event loop: the downloader may be the sender of the signal being handled.
    m_downloader->deleteLater();
    m_downloader = nullptr;
}

// ---- list

DownloadList::DownloadList(QObject *parent) : QObject(parent)
{
    setObjectName(QStringLiteral("downloads-list-view"));
    if (EnvironmentSettings *settings = environmentSettings()) {
        if (EnvironmentPropertyValue *value = settings->setting(EnvironmentSettings::InternetDownloadHistory))
            loadHistory(value->toStringList());
    }
}

DownloadList::~DownloadList() = default;

QString DownloadList::escapedUrlFileName(const QString &url)
{
    static const QString special = QStringLiteral("\\\"*+,/:;<=>?[]");
    QString name;
    for (const QChar c : url) {
        if (special.contains(c))
            name += QStringLiteral("%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            name += c;
    }
    return name;
}

QString DownloadList::chooseFileName(const QUrl &url, const QString &directory, int flags, const QStringList &taken)
{
    QString name = (flags & DownloadUrlFileName) ? escapedUrlFileName(url.toString()) : url.fileName();
    // A name that would leave the directory or name it is no file name.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        name = QStringLiteral("download");
    const int dot = name.indexOf(QLatin1Char('.'));
    const QString base = dot < 0 ? name : name.left(dot);
    const QString extension = dot < 0 ? QString() : name.mid(dot + 1);
    makeDirectoryPath(directory);
    QString candidate = directory + QLatin1Char('/') + name;
    if (!(flags & DownloadOverwrite)) {
        const auto inUse = [&taken](const QString &path) {
            return QFileInfo::exists(path) || QFileInfo(path).isSymLink() || QFileInfo::exists(path + QStringLiteral(".part"))
                || taken.contains(path);
        };
        for (int n = 1; inUse(candidate); ++n) {
            candidate = directory + QLatin1Char('/') + base + QStringLiteral("(%1)").arg(n)
                + (extension.isEmpty() ? QString() : QLatin1Char('.') + extension);
        }
    }
    return candidate;
}

DownloadItem *DownloadList::addDownload(const QUrl &url, const QString &directory, const QVariant &userValue,
                                        int flags)
{
    QStringList taken;
    for (DownloadItem *other : std::as_const(m_items)) {
        if (other->isActive() || other->isQueued())
            taken.append(other->info().destination);
    }
    auto *item = new DownloadItem(this, url, chooseFileName(url, directory, flags, taken), userValue, flags);
    m_items.prepend(item);
    connect(item, &DownloadItem::progress, this, &DownloadList::progress);
    if (m_activeCount >= maximumActive) {
        item->setQueued(true);
    } else {
        try {
            item->start();
        } catch (...) {
            m_items.removeOne(item);
            delete item;
            throw;
        }
        ++m_activeCount;
    }
    connect(item, &DownloadItem::finished, this, &DownloadList::itemFinished);
    connect(item, &DownloadItem::finished, this, &DownloadList::finished);
    emit rowsChanged();
    return item;
}

void DownloadList::loadHistory(const QStringList &entries)
{
    for (const QString &entry : entries) {
        const int first = entry.indexOf(QLatin1Char(','));
        const int last = entry.lastIndexOf(QLatin1Char(','));
        if (first < 0)
            continue;
        const QString path = last > first ? entry.mid(first + 1, last - first - 1) : entry.mid(first + 1);
        if (path.isEmpty() || !QFileInfo::exists(path))
            continue;
        QString url = entry.left(first);
        url.replace(QStringLiteral("%2C"), QStringLiteral(","));
        // Stored top row first: appending keeps the order the list had when it was stored.
        m_items.append(new DownloadItem(this, QUrl(url), path));
    }
    emit rowsChanged();
}

void DownloadList::placeFinished(DownloadItem *item)
{
    // Running and waiting downloads stay above finished ones.
    const int from = m_items.indexOf(item);
    if (from < 0)
        return;
    int to = from;
    for (int i = from + 1; i < m_items.size(); ++i) {
        if (m_items[i]->isActive() || m_items[i]->isQueued())
            to = i;
    }
    if (to != from)
        m_items.move(from, to);
    emit rowsChanged();
}

void DownloadList::storeHistory()
{
    const int maximum = m_maximumHistory > 0
        ? m_maximumHistory
        : environmentSettingText(EnvironmentSettings::InternetMaxDownloadHistoryItems, "50").toInt();
    m_history.clear();
    for (DownloadItem *item : std::as_const(m_items)) {
        if (int(m_history.size()) >= maximum)
            break;
        if (!(item->flags() & DownloadHidden))
            m_history.append(item->historyEntry());
    }
    if (EnvironmentSettings *settings = environmentSettings()) {
        if (EnvironmentPropertyValue *value = settings->setting(EnvironmentSettings::InternetDownloadHistory))
            value->setValue(m_history);
    }
}

void DownloadList::itemFinished(const DownloadInfo &)
{
    storeHistory();
    if (m_activeCount == maximumActive) {
        for (DownloadItem *item : std::as_const(m_items)) {
            if (!item->isQueued())
                continue;
            item->setQueued(false);
            try {
                item->start();
            } catch (const HException &e) {
                // Thrown out of a signal it would end the program: the waiting item ends
                // instead, and its own end hands the slot on.
                item->m_active = true;
                item->finish(true, QString::fromStdString(e.message()));
                return;
            }
            emit rowsChanged();
            return;
        }
    }
    --m_activeCount;
    emit rowsChanged();
}

void DownloadList::clearHistory()
{
    for (int i = m_items.size() - 1; i >= 0; --i) {
        DownloadItem *item = m_items[i];
        if (item->isActive() || item->isQueued())
            continue;
        m_items.removeAt(i);
        item->deleteLater();
    }
    m_history.clear();
    if (EnvironmentSettings *settings = environmentSettings()) {
        if (EnvironmentPropertyValue *value = settings->setting(EnvironmentSettings::InternetDownloadHistory))
            value->setValue(QStringList());
    }
    emit rowsChanged();
}
