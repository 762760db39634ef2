// Both downloader back ends against a local HTTP server: whole files, resumed files, the
// native back end's chunking and fixed failure texts, and the toolkit back end's range handling.
#include "ide/downloads/Downloader.h"
#include "ide/downloads/tests/DownloadTestSupport.h"

#include <QElapsedTimer>
#include <QSslCertificate>
#include <QSslConfiguration>

#include <memory>
#include <vector>

using namespace downloadtest;

namespace {

struct Recorder {
    explicit Recorder(Downloader *downloader)
    {
        QObject::connect(downloader, &Downloader::dataReceived, [this](const QByteArray &data) {
            body += data;
            chunks.push_back(data.size());
        });
        QObject::connect(downloader, &Downloader::downloadProgress,
                         [this](qint64 done, qint64 total) { progress.emplace_back(done, total); });
        QObject::connect(downloader, &Downloader::downloadComplete, [this](bool failed) {
            ++ends;
            error = failed;
        });
        QObject::connect(downloader, &Downloader::downloadRestarted, [this] {
            ++restarts;
            body.clear();
        });
    }

    bool waitForEnd() { return waitUntil([this] { return ends > 0; }); }

    QByteArray body;
    std::vector<qint64> chunks;
    std::vector<std::pair<qint64, qint64>> progress;
    int ends = 0;
    int restarts = 0;
    bool error = false;
};

class DownloaderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { server = new HttpServer; }
    static void TearDownTestSuite()
    {
        delete server;
        server = nullptr;
    }
    void SetUp() override { ASSERT_GT(server->port(), 0); }

    static HttpServer *server;
};

HttpServer *DownloaderTest::server = nullptr;

const char *const backends[] = {"Native", "Qt"};

} // namespace

TEST_F(DownloaderTest, BackendChoice)
{
    struct Case {
        const char *setting;
        bool toolkit;
    } const cases[] = {{"Qt", true}, {"Native", false}, {"", false}, {"qt", false}, {"Other", false}};
    for (const Case &c : cases) {
        std::unique_ptr<Downloader> downloader(createDownloader(QString::fromLatin1(c.setting), nullptr));
        EXPECT_EQ(qobject_cast<QHttpDownloader *>(downloader.get()) != nullptr, c.toolkit) << c.setting;
        EXPECT_EQ(qobject_cast<WinINetDownloader *>(downloader.get()) != nullptr, !c.toolkit) << c.setting;
    }
}

TEST_F(DownloaderTest, UserAgentNamesProductAndPlatform)
{
    const QString agent = downloadUserAgent();
    EXPECT_TRUE(agent.startsWith(QStringLiteral("Kestrum-MSP430/3.1.2."))) << agent.toStdString();
    EXPECT_TRUE(agent.endsWith(QStringLiteral(";x64;x86)"))) << agent.toStdString();
    EXPECT_EQ(agent.count(QLatin1Char('(')), 1);
}

TEST_F(DownloaderTest, WholeFileOnBothBackends)
{
    const QByteArray body = patternBytes(70000);
    server->publish(QStringLiteral("whole.bin"), body);
    for (const char *backend : backends) {
        std::unique_ptr<Downloader> downloader(createDownloader(QString::fromLatin1(backend), nullptr));
        Recorder record(downloader.get());
        downloader->start(QUrl(server->url(QStringLiteral("/files/whole.bin"))), 0);
        ASSERT_TRUE(record.waitForEnd()) << backend;
        EXPECT_FALSE(record.error) << backend << downloader->errorString().toStdString();
        EXPECT_EQ(record.ends, 1) << backend;
        EXPECT_TRUE(record.body == body) << backend;
        ASSERT_FALSE(record.progress.empty());
        EXPECT_EQ(record.progress.back(), std::make_pair(qint64(70000), qint64(70000))) << backend;
    }
}

TEST_F(DownloaderTest, NativeChunksAreFixedSize)
{
    server->publish(QStringLiteral("chunks.bin"), patternBytes(70000));
    WinINetDownloader downloader;
    Recorder record(&downloader);
    downloader.start(QUrl(server->url(QStringLiteral("/files/chunks.bin"))), 0);
    ASSERT_TRUE(record.waitForEnd());
    EXPECT_EQ(record.chunks, (std::vector<qint64>{32768, 32768, 4464}));
}

TEST_F(DownloaderTest, ResumeFromOffset)
{
    const QByteArray body = patternBytes(70000, 2);
    server->publish(QStringLiteral("resume.bin"), body);
    for (const char *backend : backends) {
        std::unique_ptr<Downloader> downloader(createDownloader(QString::fromLatin1(backend), nullptr));
        Recorder record(downloader.get());
        downloader->start(QUrl(server->url(QStringLiteral("/files/resume.bin"))), 1000);
        ASSERT_TRUE(record.waitForEnd()) << backend;
        EXPECT_FALSE(record.error) << backend;
        EXPECT_TRUE(record.body == body.mid(1000)) << backend;
        EXPECT_EQ(record.restarts, 0) << backend;
    }
    // The native back end counts from the offset; the toolkit one counts the ranged body.
    WinINetDownloader native;
    Recorder record(&native);
    native.start(QUrl(server->url(QStringLiteral("/files/resume.bin"))), 1000);
    ASSERT_TRUE(record.waitForEnd());
    ASSERT_FALSE(record.progress.empty());
    EXPECT_EQ(record.progress.front(), std::make_pair(qint64(1000 + 32768), qint64(70000)));
    EXPECT_EQ(record.progress.back(), std::make_pair(qint64(70000), qint64(70000)));
}

TEST_F(DownloaderTest, RequestsCarryHeadersQueryAndRange)
{
    QHttpDownloader toolkit;
    Recorder record(&toolkit);
    toolkit.start(QUrl(server->url(QStringLiteral("/headers?a=1&b=two"))), 1000);
    ASSERT_TRUE(record.waitForEnd());
    const QString text = QString::fromUtf8(record.body);
    EXPECT_TRUE(text.startsWith(QStringLiteral("GET /headers?a=1&b=two HTTP/1.1"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Range: bytes=1000-"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("User-Agent: ") + downloadUserAgent())) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Keep-Alive: 300"))) << text.toStdString();

    WinINetDownloader native;
    Recorder nativeRecord(&native);
    native.start(QUrl(server->url(QStringLiteral("/headers?a=1"))), 0);
    ASSERT_TRUE(nativeRecord.waitForEnd());
    const QString nativeText = QString::fromUtf8(nativeRecord.body);
    EXPECT_TRUE(nativeText.startsWith(QStringLiteral("GET /headers?a=1 HTTP/1.1"))) << nativeText.toStdString();
    EXPECT_FALSE(nativeText.contains(QStringLiteral("Range:"))) << nativeText.toStdString();
}

TEST_F(DownloaderTest, NativeFailureTexts)
{
    server->publish(QStringLiteral("small.bin"), patternBytes(5000, 3));
    struct Case {
        const char *path;
        qint64 offset;
        const char *text;
    } const cases[] = {
        {"/files/small.bin", 5000, "offset beyond file length"},
        {"/files/small.bin", 9000, "offset beyond file length"},
        {"/status/404", 0, "not found (HTTP 404)"},
        {"/status/500", 0, "failed (HTTP 500)"},
        {"/status/403", 0, "refused (HTTP 403)"},
        {"/nolength/small.bin", 0, "HttpQueryInfo (length) failed"},
        {"/truncate/small.bin", 0, "InternetReadFile failed"},
    };
    for (const Case &c : cases) {
        WinINetDownloader downloader;
        Recorder record(&downloader);
        downloader.start(QUrl(server->url(QString::fromLatin1(c.path))), c.offset);
        ASSERT_TRUE(record.waitForEnd()) << c.path;
        EXPECT_TRUE(record.error) << c.path;
        EXPECT_EQ(downloader.errorString(), QString::fromLatin1(c.text)) << c.path;
    }
    // Nothing listens on port 1 of the loopback address.
    WinINetDownloader refused;
    Recorder record(&refused);
    refused.start(QUrl(QStringLiteral("http://127.0.0.1:1/x")), 0);
    ASSERT_TRUE(record.waitForEnd());
    EXPECT_EQ(refused.errorString(), QStringLiteral("HttpSendRequest failed"));
    WinINetDownloader ftp;
    Recorder ftpRecord(&ftp);
    ftp.start(QUrl(QStringLiteral("ftp://127.0.0.1/x")), 0);
    ASSERT_TRUE(ftpRecord.waitForEnd());
    EXPECT_EQ(ftp.errorString(), QStringLiteral("HttpOpenRequest failed"));
}

TEST_F(DownloaderTest, ToolkitFailures)
{
    server->publish(QStringLiteral("tk.bin"), patternBytes(5000, 4));
    // Large enough that the half arrives before the close: the toolkit may then call the
    // shortened body complete.
    server->publish(QStringLiteral("tkbig.bin"), patternBytes(100000, 4));
    for (const char *path : {"/status/404", "/truncate/tk.bin", "/truncate/tkbig.bin", "/files/tk.bin?x"}) {
        QHttpDownloader downloader;
        Recorder record(&downloader);
        const qint64 offset = QByteArray(path).endsWith("?x") ? 5000 : 0;
        downloader.start(QUrl(server->url(QString::fromLatin1(path))), offset);
        ASSERT_TRUE(record.waitForEnd()) << path;
        EXPECT_TRUE(record.error) << path;
        EXPECT_FALSE(downloader.errorString().isEmpty()) << path;
    }
}

TEST_F(DownloaderTest, ZeroLengthBodyCompletes)
{
    server->publish(QStringLiteral("empty.bin"), QByteArray());
    for (const char *backend : backends) {
        std::unique_ptr<Downloader> downloader(createDownloader(QString::fromLatin1(backend), nullptr));
        Recorder record(downloader.get());
        downloader->start(QUrl(server->url(QStringLiteral("/files/empty.bin"))), 0);
        ASSERT_TRUE(record.waitForEnd()) << backend;
        EXPECT_FALSE(record.error) << backend;
        EXPECT_TRUE(record.body.isEmpty()) << backend;
    }
}

TEST_F(DownloaderTest, WholeBodyToRangedRequestRestarts)
{
    const QByteArray body = patternBytes(40000, 5);
    server->publish(QStringLiteral("norange.bin"), body);
    QHttpDownloader downloader;
    Recorder record(&downloader);
    downloader.start(QUrl(server->url(QStringLiteral("/norange/norange.bin"))), 1000);
    ASSERT_TRUE(record.waitForEnd());
    EXPECT_FALSE(record.error);
    EXPECT_EQ(record.restarts, 1);
    EXPECT_TRUE(record.body == body);
}

TEST_F(DownloaderTest, RedirectsAreFollowed)
{
    const QByteArray body = patternBytes(3000, 6);
    server->publish(QStringLiteral("moved.bin"), body);
    for (const char *backend : backends) {
        std::unique_ptr<Downloader> downloader(createDownloader(QString::fromLatin1(backend), nullptr));
        Recorder record(downloader.get());
        downloader->start(QUrl(server->url(QStringLiteral("/redirect/moved.bin"))), 0);
        ASSERT_TRUE(record.waitForEnd()) << backend;
        EXPECT_FALSE(record.error) << backend << downloader->errorString().toStdString();
        EXPECT_TRUE(record.body == body) << backend;
    }
}

TEST_F(DownloaderTest, NativeAbortReportsNothingAndCanRestart)
{
    const QByteArray body = patternBytes(100000, 7);
    server->publish(QStringLiteral("slow.bin"), body);
    WinINetDownloader downloader;
    Recorder record(&downloader);
    downloader.start(QUrl(server->url(QStringLiteral("/slow/slow.bin"))), 0);
    ASSERT_TRUE(waitUntil([&] { return !record.progress.empty(); }));
    downloader.abort();
    EXPECT_FALSE(waitUntil([&] { return record.ends > 0; }, 300));
    // Started again, the same downloader finishes the rest.
    const qint64 have = record.body.size();
    downloader.start(QUrl(server->url(QStringLiteral("/files/slow.bin"))), have);
    ASSERT_TRUE(record.waitForEnd());
    EXPECT_FALSE(record.error);
    EXPECT_TRUE(record.body == body);
}

TEST_F(DownloaderTest, DeletedWhileTransferring)
{
    server->publish(QStringLiteral("slow2.bin"), patternBytes(100000, 8));
    for (const char *backend : backends) {
        auto *downloader = createDownloader(QString::fromLatin1(backend), nullptr);
        Recorder record(downloader);
        downloader->start(QUrl(server->url(QStringLiteral("/slow/slow2.bin"))), 0);
        ASSERT_TRUE(waitUntil([&] { return !record.body.isEmpty(); })) << backend;
        delete downloader;
        waitUntil([] { return false; }, 100);
    }
}

TEST_F(DownloaderTest, HttpsUsesTlsOnTheGivenPort)
{
    // A certificate for 127.0.0.1 made for this run; trusted only by this process.
    QTemporaryDir keys;
    const QString cert = keys.filePath(QStringLiteral("cert.pem"));
    const QString key = keys.filePath(QStringLiteral("key.pem"));
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
                   QStringLiteral("-nodes"), QStringLiteral("-days"), QStringLiteral("1"), QStringLiteral("-subj"),
                   QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1"),
                   QStringLiteral("-keyout"), key, QStringLiteral("-out"), cert});
    ASSERT_TRUE(openssl.waitForFinished(60000));
    ASSERT_EQ(openssl.exitCode(), 0) << openssl.readAllStandardError().toStdString();
    HttpServer tls({cert, key});
    ASSERT_GT(tls.port(), 0);
    const QByteArray body = patternBytes(50000, 9);
    tls.publish(QStringLiteral("secure.bin"), body);
    const QUrl url(tls.url(QStringLiteral("/files/secure.bin"), "https"));

    // Untrusted, the certificate stops both back ends.
    for (const char *backend : backends) {
        std::unique_ptr<Downloader> downloader(createDownloader(QString::fromLatin1(backend), nullptr));
        Recorder record(downloader.get());
        downloader->start(url, 0);
        ASSERT_TRUE(record.waitForEnd()) << backend;
        EXPECT_TRUE(record.error) << backend;
        EXPECT_TRUE(record.body.isEmpty()) << backend;
    }

    const QSslConfiguration previous = QSslConfiguration::defaultConfiguration();
    QSslConfiguration trusting = previous;
    trusting.addCaCertificates(QSslCertificate::fromPath(cert));
    QSslConfiguration::setDefaultConfiguration(trusting);
    for (const char *backend : backends) {
        std::unique_ptr<Downloader> downloader(createDownloader(QString::fromLatin1(backend), nullptr));
        Recorder record(downloader.get());
        downloader->start(url, 1000);
        ASSERT_TRUE(record.waitForEnd()) << backend;
        EXPECT_FALSE(record.error) << backend << downloader->errorString().toStdString();
        EXPECT_TRUE(record.body == body.mid(1000)) << backend;
    }
    QSslConfiguration::setDefaultConfiguration(previous);
}
