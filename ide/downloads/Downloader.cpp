// The downloaders: the back-end choice, the User-Agent text, the network log, the toolkit back
// end (one asynchronous request on the caller's thread) and the native back end (a blocking
// transfer on a worker thread that posts fixed-size chunks back to the caller's thread).
#include "ide/downloads/Downloader.h"

#include "core/Banner.h"
#include "core/ProductIdentity.h"
#include "ide/services/RunServices.h"
#include "properties/EnvironmentSettings.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QMutex>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSysInfo>
#include <QThread>
#include <QTimer>

#include <memory>

namespace {

struct NetworkLog {
    QMutex mutex;
    std::function<void(const QString &)> sink;
};

// The one network trace, written from every download thread with no downloader at hand.
NetworkLog &networkLog()
{
    return RunServices::run().use<NetworkLog>();
}

QString architectureName()
{
    const QString arch = QSysInfo::currentCpuArchitecture();
    if (arch == QLatin1String("x86_64"))
        return QStringLiteral("x64");
    if (arch == QLatin1String("i386"))
        return QStringLiteral("x86");
    if (arch.startsWith(QLatin1String("arm")))
        return QStringLiteral("arm");
    if (arch == QLatin1String("ia64"))
        return QStringLiteral("ia64");
    return QStringLiteral("unknown");
}

// The proxy of the settings; none when the server text is empty (the setting's default comes
// from http_proxy, so an empty setting means a direct connection).
QNetworkProxy settingsProxy(QString &server, int &port)
{
    server = environmentSettingText(EnvironmentSettings::InternetHTTPProxyServer, "");
    port = environmentSettingText(EnvironmentSettings::InternetHTTPProxyPort, "0").toInt();
    if (server.isEmpty())
        return QNetworkProxy(QNetworkProxy::NoProxy);
    return QNetworkProxy(QNetworkProxy::HttpProxy, server, quint16(port));
}

QNetworkRequest makeRequest(const QUrl &url, qint64 offset)
{
    QNetworkRequest request(url);
    request.setRawHeader("User-Agent", downloadUserAgent().toUtf8());
    request.setRawHeader("Keep-Alive", "300");
    request.setRawHeader("Connection", "Keep-Alive");
    // Content lengths and ranges count the bytes as stored, never a compressed form.
    request.setRawHeader("Accept-Encoding", "identity");
    if (offset > 0)
        request.setRawHeader("Range", QByteArrayLiteral("bytes=") + QByteArray::number(offset) + '-');
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    return request;
}

bool isRedirect(int status)
{
    return status >= 300 && status < 400;
}

} // namespace

// ---- common

Downloader::Downloader(QObject *parent) : QObject(parent) {}

Downloader::~Downloader() = default;

Downloader *createDownloader(const QString &backend, QObject *parent)
{
    if (backend == QLatin1String("Qt"))
        return new QHttpDownloader(parent);
    return new WinINetDownloader(parent);
}

Downloader *createDownloader(QObject *parent)
{
    return createDownloader(environmentSettingText(EnvironmentSettings::InternetHTTPBackend, "Native"), parent);
}

QString downloadUserAgent()
{
    // The system's name goes inside the comment, so its own brackets and separators would
    // break the header's form ("Debian GNU/Linux 12 (bookworm)").
    QString system = QSysInfo::prettyProductName();
    system.remove(QLatin1Char('(')).remove(QLatin1Char(')')).replace(QLatin1Char(';'), QLatin1Char(','));
    static const QString text = productName() + QStringLiteral("-") + platformName() + QStringLiteral("/")
        + QString::fromStdString(releaseText()) + QStringLiteral(" (") + system.simplified()
        + QStringLiteral(";") + architectureName() + QStringLiteral(";x86)");
    return text;
}

void setNetworkLogSink(std::function<void(const QString &)> sink)
{
    NetworkLog &log = networkLog();
    QMutexLocker lock(&log.mutex);
    log.sink = std::move(sink);
}

void networkTrace(const QString &line)
{
    if (!environmentSettingFlag(EnvironmentSettings::InternetEnableDebugging, false))
        return;
    NetworkLog &log = networkLog();
    QMutexLocker lock(&log.mutex);
    if (log.sink)
        log.sink(line);
}

// ---- toolkit back end

QHttpDownloader::QHttpDownloader(QObject *parent) : Downloader(parent), m_client(new QNetworkAccessManager(this)) {}

QHttpDownloader::~QHttpDownloader()
{
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
    }
}

void QHttpDownloader::start(const QUrl &url, qint64 offset)
{
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
    }
    QString server;
    int port = 0;
    m_client->setProxy(settingsProxy(server, port));
    m_offset = offset;
    m_bodyReceived = 0;
    m_statusChecked = false;
    m_restarted = false;
    m_error.clear();
    m_reply = m_client->get(makeRequest(url, offset));
    // Bounded buffering keeps memory flat when the receiver is slower than the network.
    m_reply->setReadBufferSize(256 * 1024);
    connect(m_reply, &QNetworkReply::readyRead, this, &QHttpDownloader::readData);
    // Counted from the start of the file, as the native back end counts: a ranged body adds
    // the offset, a restarted one does not.
    connect(m_reply, &QNetworkReply::downloadProgress, this, [this](qint64 done, qint64 total) {
        const qint64 base = m_restarted ? 0 : m_offset;
        emit downloadProgress(done + base, total < 0 ? total : total + base);
    });
    connect(m_reply, &QNetworkReply::finished, this, &QHttpDownloader::readFinished);
}

void QHttpDownloader::abort()
{
    if (m_reply && m_reply->isRunning())
        m_reply->abort();
}

QString QHttpDownloader::errorString() const
{
    if (!m_error.isEmpty())
        return m_error;
    return m_reply ? m_reply->errorString() : QString();
}

void QHttpDownloader::readData()
{
    QNetworkReply *reply = m_reply;
    if (!reply || sender() != reply)
        return;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    networkTrace(QStringLiteral("readData: (id = %1)").arg(quintptr(reply)));
    networkTrace(QStringLiteral("readData: (statusCode = %1)").arg(status));
    if (status != 200 && status != 206) {
        networkTrace(QStringLiteral("readData: abort (id = %1, status = %2)").arg(quintptr(reply)).arg(status));
        m_error = QStringLiteral("Error transferring %1 - server replied: %2")
                      .arg(reply->url().toString(),
                           reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString());
        // An error status is already an error of the reply, which ends it by itself.
        if (reply->error() == QNetworkReply::NoError)
            reply->abort();
        return;
    }
    if (!m_statusChecked) {
        m_statusChecked = true;
        if (m_offset > 0 && status == 200) {
            // The whole body follows: appending it to the part kept so far would corrupt it.
            m_restarted = true;
            emit downloadRestarted();
        }
    }
    const QByteArray data = reply->readAll();
    networkTrace(QStringLiteral("readData: read (id = %1, size = %2)").arg(quintptr(reply)).arg(data.size()));
    m_bodyReceived += data.size();
    if (!data.isEmpty())
        emit dataReceived(data);
}

bool QHttpDownloader::bodyEndedEarly(const QNetworkReply *reply) const
{
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    if (!length.isValid())
        return false;
    // A decoded body's length is not the announced one.
    const QByteArray encoding = reply->rawHeader("Content-Encoding").trimmed().toLower();
    if (!encoding.isEmpty() && encoding != "identity")
        return false;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status != 200 && status != 206)
        return false;
    return m_bodyReceived < length.toLongLong();
}

void QHttpDownloader::readFinished()
{
    QNetworkReply *reply = m_reply;
    if (!reply || sender() != reply)
        return;
    // Bytes may still be buffered when the reply ends.
    if (reply->bytesAvailable() > 0)
        readData();
    bool error = reply->error() != QNetworkReply::NoError || !m_error.isEmpty();
    if (!error && bodyEndedEarly(reply)) {
        // A connection the server closes before the announced length is not a whole file,
        // even when the toolkit reports no error: the download must resume, not end here.
        error = true;
        m_error = QStringLiteral("Error transferring %1 - connection closed after %2 of %3 bytes")
                      .arg(reply->url().toString())
                      .arg(m_bodyReceived)
                      .arg(reply->header(QNetworkRequest::ContentLengthHeader).toLongLong());
    }
    if (!error) {
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (status != 200 && status != 206) {
            error = true;
            m_error = QStringLiteral("Error transferring %1 - server replied: %2")
                          .arg(reply->url().toString(),
                               reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString());
        } else if (!m_statusChecked && m_offset > 0 && status == 200) {
            m_statusChecked = true;
            m_restarted = true;
            emit downloadRestarted();
        }
    }
    emit downloadComplete(error);
}

// ---- native back end: thread and events

namespace {

class DownloadDataEvent : public QEvent {
public:
    DownloadDataEvent(const QByteArray &data, bool end, unsigned generation)
        : QEvent(QEvent::Type(ThreadedDownloader::dataEventType)), data(data), end(end), generation(generation)
    {
    }

    QByteArray data;
    bool end;
    unsigned generation;
};

} // namespace

class ThreadedDownloader::WorkerThread : public QThread {
public:
    explicit WorkerThread(ThreadedDownloader *owner) : m_owner(owner) {}

protected:
    void run() override { m_owner->run(); }

private:
    ThreadedDownloader *m_owner;
};

ThreadedDownloader::ThreadedDownloader(QObject *parent) : Downloader(parent) {}

ThreadedDownloader::~ThreadedDownloader()
{
    stopAndWait();
}

void ThreadedDownloader::stopAndWait()
{
    if (m_thread) {
        abort();
        m_thread->wait();
    }
}

void ThreadedDownloader::start(const QUrl &url, qint64 offset)
{
    if (m_thread && m_thread->isRunning()) {
        m_cancelled = true;
        m_thread->wait();
    }
    m_url = url;
    m_offset = offset;
    m_received = offset;
    m_total = -1;
    m_cancelled = false;
    ++m_generation;
    m_completed = false;
    m_userAgent = downloadUserAgent();
    QString server;
    int port = 0;
    settingsProxy(server, port);
    m_proxyServer = server;
    m_proxyPort = port;
    m_error = nullptr;
    if (!m_thread)
        m_thread = std::make_unique<WorkerThread>(this);
    m_thread->start();
}

void ThreadedDownloader::abort()
{
    m_cancelled = true;
    ++m_generation;
}

QString ThreadedDownloader::errorString() const
{
    return m_error ? QString::fromLatin1(m_error) : QString();
}

void ThreadedDownloader::run()
{
    const bool ok = transfer();
    if (!ok && !cancelled())
        post(QByteArray());
    else if (ok)
        post(QByteArray(), true);
    closeHandles();
}

bool ThreadedDownloader::post(const QByteArray &chunk, bool end)
{
    while (!m_queued.tryAcquire(1, 20)) {
        if (cancelled())
            return false;
    }
    QCoreApplication::postEvent(this, new DownloadDataEvent(chunk, end, m_generation.load()));
    return true;
}

void ThreadedDownloader::customEvent(QEvent *event)
{
    if (int(event->type()) != dataEventType)
        return;
    m_queued.release();
    const auto *data = static_cast<DownloadDataEvent *>(event);
    if (data->generation != m_generation.load() || m_cancelled.load() || m_completed)
        return;
    if (data->end) {
        // A body of zero bytes delivers no chunk; its end is still an end.
        m_completed = true;
        emit downloadComplete(false);
        return;
    }
    if (data->data.isEmpty()) {
        m_completed = true;
        emit downloadComplete(true);
        return;
    }
    emit dataReceived(data->data);
    m_received += data->data.size();
    const qint64 total = m_total.load();
    emit downloadProgress(m_received, total);
    if (m_received == total) {
        m_completed = true;
        emit downloadComplete(false);
    }
}

// ---- native back end: the transfer

WinINetDownloader::WinINetDownloader(QObject *parent) : ThreadedDownloader(parent) {}

WinINetDownloader::~WinINetDownloader()
{
    // The worker runs this class's transfer and may still be closing its handles.
    stopAndWait();
}

bool WinINetDownloader::waitFor(const std::function<bool()> &ready)
{
    QEventLoop loop;
    QTimer tick;
    // The cancelled flag is only polled: it is written by another thread without an event.
    tick.setInterval(20);
    QObject::connect(&tick, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(m_request, &QNetworkReply::readyRead, &loop, &QEventLoop::quit);
    QObject::connect(m_request, &QNetworkReply::metaDataChanged, &loop, &QEventLoop::quit);
    QObject::connect(m_request, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    tick.start();
    while (!ready()) {
        if (cancelled())
            return false;
        loop.exec();
    }
    return !cancelled();
}

bool WinINetDownloader::transfer()
{
    // Step names and texts are fixed: callers and logs match them.
    m_root = new QNetworkAccessManager;
    if (m_proxyServer.isEmpty())
        m_root->setProxy(QNetworkProxy(QNetworkProxy::NoProxy));
    else
        m_root->setProxy(QNetworkProxy(QNetworkProxy::HttpProxy, m_proxyServer, quint16(m_proxyPort)));
    if (cancelled()) {
        fail("InternetOpen failed");
        return false;
    }
    const QString scheme = m_url.scheme().toLower();
    if (m_url.host().isEmpty() || cancelled()) {
        fail("InternetConnect failed");
        return false;
    }
    if ((scheme != QLatin1String("http") && scheme != QLatin1String("https")) || cancelled()) {
        fail("HttpOpenRequest failed");
        return false;
    }
    QNetworkRequest request = makeRequest(m_url, 0);
    request.setRawHeader("User-Agent", m_userAgent.toUtf8());
    m_request = m_root->get(request);
    // Bounded buffering keeps memory flat however fast the server sends.
    m_request->setReadBufferSize(8 * chunkSize);

    // A response's headers are whole when the reply says its meta-data changed; a redirect
    // starts a new response, whose headers are not in until it says so again. (Its status can
    // be seen earlier, with the redirect's headers still standing.)
    auto headersIn = std::make_shared<bool>(false);
    QObject::connect(m_request, &QNetworkReply::metaDataChanged, m_request, [headersIn] { *headersIn = true; });
    QObject::connect(m_request, &QNetworkReply::redirected, m_request, [headersIn] { *headersIn = false; });
    const auto statusKnown = [this, headersIn] {
        const QVariant status = m_request->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (m_request->isFinished())
            return true;
        if (!status.isValid() || isRedirect(status.toInt()))
            return false;
        return *headersIn;
    };
    if (!waitFor(statusKnown)) {
        fail("HttpSendRequest failed");
        return false;
    }
    const QVariant statusValue = m_request->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!statusValue.isValid()) {
        fail("HttpSendRequest failed");
        return false;
    }
    const int status = statusValue.toInt();
    if (status != 200 && status != 206) {
        // What the server answered, in the words a user reads it by.
        const char *what = status == 404 || status == 410               ? "not found"
                           : status == 401 || status == 403 || status == 407 ? "refused"
                                                                            : "failed";
        fail(QByteArray(what) + " (HTTP " + QByteArray::number(status) + ')');
        return false;
    }
    if (cancelled()) {
        fail("HttpQueryInfo (status) failed");
        return false;
    }
    if (!m_request->hasRawHeader("Content-Length") || cancelled()) {
        fail("HttpQueryInfo (length) failed");
        return false;
    }
    bool numeric = false;
    // After a redirect the toolkit can keep the redirect's own length beside the final one
    // ("0, 3000"): the final response's is the last.
    const qint64 length = m_request->rawHeader("Content-Length").split(',').last().trimmed().toLongLong(&numeric);
    if (!numeric || length < 0) {
        fail("HttpQueryInfo (length) failed");
        return false;
    }
    m_total = length;
    qint64 remaining = length;

    const auto readExactly = [this](qint64 count, QByteArray &into) {
        if (!waitFor([this, count] { return m_request->bytesAvailable() >= count || m_request->isFinished(); }))
            return false;
        into = m_request->read(count);
        return into.size() == count && !cancelled();
    };

    if (m_offset > 0) {
        if (m_offset >= length) {
            fail("offset beyond file length");
            return false;
        }
        qint64 skip = m_offset;
        QByteArray discarded;
        while (skip > 0) {
            const qint64 step = qMin<qint64>(skip, chunkSize);
            if (!readExactly(step, discarded)) {
                fail("InternetSetFilePointer failed");
                return false;
            }
            skip -= step;
        }
        remaining -= m_offset;
    }

    QByteArray chunk;
    while (remaining > 0) {
        const qint64 want = qMin<qint64>(remaining, chunkSize);
        if (!readExactly(want, chunk)) {
            fail("InternetReadFile failed");
            return false;
        }
        if (!post(chunk)) {
            fail("InternetReadFile failed");
            return false;
        }
        remaining -= want;
    }
    return true;
}

void WinINetDownloader::closeHandles()
{
    if (m_request) {
        m_request->abort();
        delete m_request;
        m_request = nullptr;
    }
    delete m_root;
    m_root = nullptr;
}
