// One HTTP GET of one URL, delivered in chunks from a byte offset on. Two back ends report
// through the same signals: the toolkit one on the calling thread, the native one on a worker
// thread of its own that hands every chunk back through the event queue.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QSemaphore>
#include <QString>
#include <QUrl>

#include <atomic>
#include <functional>
#include <memory>

class QNetworkAccessManager;
class QNetworkReply;
class QThread;

class Downloader : public QObject {
    Q_OBJECT

public:
    explicit Downloader(QObject *parent = nullptr);
    ~Downloader() override;

    // Returns at once; data, progress and the end arrive through the signals.
    virtual void start(const QUrl &url, qint64 offset) = 0;
    virtual void abort() = 0;
    virtual QString errorString() const = 0;

signals:
    void dataReceived(const QByteArray &data);
    // Both counts from the start of the file (a resumed transfer includes its offset); the
    // total is -1 while unknown.
    void downloadProgress(qint64 done, qint64 total);
    void downloadComplete(bool error);
    // The server sent the whole body although a range was asked for: what the client kept so
    // far must be dropped, the chunks that follow start at byte 0.
    void downloadRestarted();
};

// "Qt" selects the toolkit back end, anything else the native one.
Downloader *createDownloader(QObject *parent);
Downloader *createDownloader(const QString &backend, QObject *parent);

// "Kestrum-MSP430/<release> (<system>;<architecture>;x86)", worked out once.
QString downloadUserAgent();

// Trace lines of downloads go to the network log when connection debugging is on; the IDE
// installs the log, without one they are dropped.
void setNetworkLogSink(std::function<void(const QString &)> sink);
void networkTrace(const QString &line);

class QHttpDownloader : public Downloader {
    Q_OBJECT

public:
    explicit QHttpDownloader(QObject *parent = nullptr);
    ~QHttpDownloader() override;

    void start(const QUrl &url, qint64 offset) override;
    void abort() override;
    QString errorString() const override;

private slots:
    void readData();
    void readFinished();

private:
    bool bodyEndedEarly(const QNetworkReply *reply) const;

    QNetworkAccessManager *m_client;
    QNetworkReply *m_reply = nullptr;
    qint64 m_offset = 0;
    qint64 m_bodyReceived = 0;
    bool m_statusChecked = false;
    bool m_restarted = false;
    QString m_error;
};

class ThreadedDownloader : public Downloader {
    Q_OBJECT

public:
    explicit ThreadedDownloader(QObject *parent = nullptr);
    // Waits for the worker thread, which may still be closing its connection.
    ~ThreadedDownloader() override;

    void start(const QUrl &url, qint64 offset) override;
    void abort() override;
    QString errorString() const override;

    static constexpr int chunkSize = 32768;
    // The type of the events that carry chunks to the downloader's thread.
    static constexpr int dataEventType = 9000;

protected:
    virtual bool transfer() = 0;
    virtual void closeHandles() = 0;
    void run();
    // Cancels and waits for the worker; every subclass's destructor calls it first.
    void stopAndWait();
    void customEvent(QEvent *event) override;
    // Worker side: a chunk (empty for a failure) or the end of a successful transfer. Waits
    // while too many chunks are still queued; false when cancelled meanwhile.
    bool post(const QByteArray &chunk, bool end = false);
    bool cancelled() const { return m_cancelled.load(); }
    void fail(const char *text) { m_error = text; }
    // A text made at the failure (kept until the next start).
    void fail(const QByteArray &text)
    {
        m_errorText = text;
        m_error = m_errorText.constData();
    }

    QUrl m_url;
    qint64 m_received = 0;
    std::atomic<qint64> m_total{-1};
    qint64 m_offset = 0;
    QString m_userAgent;
    QString m_proxyServer;
    int m_proxyPort = 0;

private:
    class WorkerThread;
    friend class WorkerThread;

    const char *m_error = nullptr;
    QByteArray m_errorText;
    std::atomic<bool> m_cancelled{false};
    std::atomic<unsigned> m_generation{0};
    bool m_completed = false;
    // Events posted and not yet handled: a worker faster than the receiving thread waits
    // instead of filling the event queue with the whole file.
    QSemaphore m_queued{16};
    std::unique_ptr<QThread> m_thread;
};

// The native back end: asks for the whole body and skips to the offset itself, reading with
// a fixed 32768-byte buffer; its failures are reported with the fixed texts of its steps.
class WinINetDownloader : public ThreadedDownloader {
    Q_OBJECT

public:
    explicit WinINetDownloader(QObject *parent = nullptr);
    ~WinINetDownloader() override;

protected:
    bool transfer() override;
    void closeHandles() override;

private:
    bool waitFor(const std::function<bool()> &ready);

    // Created and used on the worker thread only.
    QNetworkAccessManager *m_root = nullptr;
    QNetworkReply *m_request = nullptr;
};
