// The downloads of the IDE without their window: each item picks a free file name, writes the
// data to a ".part" file beside it, resumes by itself after an interrupted transfer and renames
// the partial file when complete; the list runs at most four at a time, queues the rest and
// keeps the history of finished downloads. The Downloads window draws these items.
#pragma once

#include <QDateTime>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>

class Downloader;
class DownloadList;

struct DownloadInfo {
    QUrl url;
    QString destination;
    QVariant userValue;
    qint64 done = -1;   // includes the resume offset; -1 before the first report
    qint64 total = -1;  // -1 while unknown and again once the download ended
    bool finished = false;
    QString error;      // empty on success
};

enum DownloadFlag {
    DownloadHidden = 1,       // no row, no history entry
    DownloadOverwrite = 4,    // replace a file of the chosen name
    DownloadUrlFileName = 8,  // name the file after the whole URL, escaped
};

class DownloadItem : public QObject {
    Q_OBJECT

public:
    DownloadItem(DownloadList *list, const QUrl &url, const QString &destination, const QVariant &userValue,
                 int flags);
    // A finished row of the history.
    DownloadItem(DownloadList *list, const QUrl &url, const QString &destination);
    ~DownloadItem() override;

    const DownloadInfo &info() const { return m_info; }
    int flags() const { return m_flags; }
    bool isHidden() const { return (m_flags & DownloadHidden) != 0 || m_queued; }
    bool isActive() const { return m_active; }
    bool isQueued() const { return m_queued; }
    void setQueued(bool queued) { m_queued = queued; }
    QString partialPath() const { return m_info.destination + QStringLiteral(".part"); }
    const QString &statusText() const { return m_statusText; }
    int rowHeight() const { return m_rowHeight; }
    // The history form: URL, ",", destination, "," (commas of the URL escaped).
    QString historyEntry() const;

    // Starts from the beginning; throws HException when the partial file cannot be made.
    void start();
    // Stops the transfer and ends the download with an error, freeing its slot.
    void cancel();

    static QString remainingTimeText(qint64 elapsedMilliseconds, qint64 done, qint64 total);

public slots:
    void retryDownload();

signals:
    void progress(const DownloadInfo &info);
    void finished(const DownloadInfo &info);
    // The row's look changed (status, height, progress).
    void changed();

private slots:
    void dataReceived(const QByteArray &data);
    void readProgress(qint64 done, qint64 total);
    void downloadComplete(bool error);
    void restarted();

private:
    friend class DownloadList;
    void finish(bool error, const QString &errorText);
    void setFinishedStatus();
    void releaseDownloader();

    DownloadList *m_list;
    DownloadInfo m_info;
    int m_flags = 0;
    bool m_active = false;
    bool m_queued = false;
    bool m_written = false;
    qint64 m_offset = 0;
    Downloader *m_downloader = nullptr;
    QString m_statusText;
    QElapsedTimer m_started;
    int m_rowHeight = 48;
};

class DownloadList : public QObject {
    Q_OBJECT

public:
    static constexpr int maximumActive = 4;

    // Reads the stored history when a settings object exists.
    explicit DownloadList(QObject *parent = nullptr);
    ~DownloadList() override;

    // Throws HException when the partial file of a download that starts at once cannot be made.
    DownloadItem *addDownload(const QUrl &url, const QString &directory, const QVariant &userValue, int flags);
    // The history entries whose files still exist become finished rows.
    void loadHistory(const QStringList &entries);
    void clearHistory();
    // The history rebuilt from the visible rows, top first, up to the cap, and stored.
    void storeHistory();

    // Top row first.
    const QList<DownloadItem *> &items() const { return m_items; }
    int activeCount() const { return m_activeCount; }
    const QStringList &history() const { return m_history; }
    // Overrides "Environment/Internet/Max Download History Items"; 0 reads the setting.
    void setMaximumHistoryItems(int maximum) { m_maximumHistory = maximum; }
    // "Qt" or "Native" for the downloads started from now on; empty reads the setting.
    void setBackend(const QString &backend) { m_backend = backend; }
    const QString &backend() const { return m_backend; }
    // The file name a download of the URL into the directory gets.
    // Unless overwriting, a name is taken when its file or its partial file exists or another
    // download of the list is to write it.
    static QString chooseFileName(const QUrl &url, const QString &directory, int flags,
                                  const QStringList &taken = QStringList());
    static QString escapedUrlFileName(const QString &url);

signals:
    void progress(const DownloadInfo &info);
    void finished(const DownloadInfo &info);
    void rowsChanged();

private slots:
    void itemFinished(const DownloadInfo &info);

private:
    friend class DownloadItem;
    void placeFinished(DownloadItem *item);

    QList<DownloadItem *> m_items;
    int m_activeCount = 0;
    int m_maximumHistory = 0;
    QStringList m_history;
    QString m_backend;
};
