// The download list against the local HTTP server: file names, partial files and resume,
// the four-transfer limit, the history, failures that must still end the item, and the
// package registry's download seam.
#include "ide/downloads/DownloadList.h"
#include "ide/downloads/PackageDownloadHost.h"
#include "ide/downloads/tests/DownloadTestSupport.h"

#include "ide/downloads/Downloader.h"

#include "core/HException.h"
#include "properties/EnvironmentPropertyValue.h"
#include "properties/EnvironmentSettings.h"

#include <QDir>
#include <QFileInfo>

#include <unistd.h>

using namespace downloadtest;

namespace {

class DownloadListTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { server = new HttpServer; }
    static void TearDownTestSuite()
    {
        delete server;
        server = nullptr;
    }
    void SetUp() override
    {
        ASSERT_GT(server->port(), 0);
        ASSERT_TRUE(scratch.isValid());
    }
    QString path(const QString &name) const { return scratch.filePath(name); }
    static bool waitForEnd(DownloadItem *item)
    {
        return waitUntil([item] { return item->info().finished; });
    }

    static HttpServer *server;
    QTemporaryDir scratch;
};

HttpServer *DownloadListTest::server = nullptr;

} // namespace

TEST_F(DownloadListTest, FileNames)
{
    writeFile(path("pkg.tar.gz"), "a");
    writeFile(path("pkg(1).tar.gz"), "b");
    struct Case {
        const char *url;
        int flags;
        const char *name;
    } const cases[] = {
        {"http://h/dir/pkg.tar.gz", 0, "pkg(2).tar.gz"},
        {"http://h/dir/pkg.tar.gz", DownloadOverwrite, "pkg.tar.gz"},
        {"http://h/dir/other.xml", 0, "other.xml"},
        {"http://h/feed.rss?x=1", DownloadUrlFileName | DownloadOverwrite, "http3a2f2fh2ffeed.rss3fx3d1"},
        {"http://h/a/..", 0, "download"},
        {"http://h/", 0, "download"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(DownloadList::chooseFileName(QUrl(QString::fromLatin1(c.url)), scratch.path(), c.flags),
                  path(QString::fromLatin1(c.name)))
            << c.url;
    }
    EXPECT_EQ(DownloadList::escapedUrlFileName(QStringLiteral("\\\"*+,/:;<=>?[]a")),
              QStringLiteral("5c222a2b2c2f3a3b3c3d3e3f5b5da"));
}

TEST_F(DownloadListTest, RemainingTime)
{
    EXPECT_EQ(DownloadItem::remainingTimeText(30000, 1048576, 10485760), QStringLiteral("5 minutes remaining"));
    EXPECT_EQ(DownloadItem::remainingTimeText(1000, 1048576, 10485760), QStringLiteral("1 minute remaining"));
    EXPECT_EQ(DownloadItem::remainingTimeText(1000, 10, 10), QStringLiteral("1 minute remaining"));
}

TEST_F(DownloadListTest, DownloadsIntoPartialFileThenRenames)
{
    const QByteArray body = patternBytes(100000, 11);
    server->publish(QStringLiteral("pkg.tar.gz"), body);
    for (const char *backend : {"Native", "Qt"}) {
        DownloadList list;
        list.setBackend(QString::fromLatin1(backend));
        DownloadItem *item = list.addDownload(QUrl(server->url(QStringLiteral("/files/pkg.tar.gz"))),
                                              path(QString::fromLatin1(backend)), QVariant(7), 0);
        EXPECT_TRUE(QFileInfo::exists(item->partialPath()));
        ASSERT_TRUE(waitForEnd(item)) << backend;
        EXPECT_TRUE(item->info().error.isEmpty()) << item->info().error.toStdString();
        EXPECT_EQ(readFile(item->info().destination), body);
        EXPECT_FALSE(QFileInfo::exists(item->partialPath()));
        EXPECT_EQ(item->info().userValue.toInt(), 7);
        EXPECT_EQ(item->info().total, -1);
        EXPECT_EQ(list.activeCount(), 0);
        EXPECT_TRUE(item->statusText().endsWith(QStringLiteral("127.0.0.1"))) << item->statusText().toStdString();
    }
}

TEST_F(DownloadListTest, InterruptedTransferResumes)
{
    const QByteArray body = patternBytes(200000, 12);
    server->publish(QStringLiteral("resume.bin"), body);
    struct Case {
        const char *backend;
        const char *path;
    } const cases[] = {{"Native", "/flaky/resume.bin"}, {"Qt", "/flaky/resume.bin"}, {"Qt", "/flakyfull/resume.bin"}};
    int index = 0;
    for (const Case &c : cases) {
        // Each case its own name: the server truncates only the first request of a name.
        const QString name = QStringLiteral("resume%1.bin").arg(index++);
        server->publish(name, body);
        DownloadList list;
        list.setBackend(QString::fromLatin1(c.backend));
        QString url = server->url(QString::fromLatin1(c.path));
        url.replace(QStringLiteral("resume.bin"), name);
        DownloadItem *item = list.addDownload(QUrl(url), scratch.path(), QVariant(), 0);
        ASSERT_TRUE(waitForEnd(item)) << c.backend << c.path;
        EXPECT_TRUE(item->info().error.isEmpty()) << c.backend << c.path << item->info().error.toStdString();
        EXPECT_TRUE(readFile(item->info().destination) == body) << c.backend << c.path;
    }
}

TEST_F(DownloadListTest, AttemptWithoutProgressEndsWithError)
{
    server->publish(QStringLiteral("broken.bin"), patternBytes(100000, 13));
    DownloadList list;
    DownloadItem *item = list.addDownload(QUrl(server->url(QStringLiteral("/truncate/broken.bin"))), scratch.path(),
                                          QVariant(), 0);
    ASSERT_TRUE(waitForEnd(item));
    EXPECT_EQ(item->info().error, QStringLiteral("InternetReadFile failed"));
    EXPECT_FALSE(QFileInfo::exists(item->partialPath()));
    EXPECT_FALSE(QFileInfo::exists(item->info().destination));
    EXPECT_EQ(list.activeCount(), 0);

    DownloadItem *missing = list.addDownload(QUrl(server->url(QStringLiteral("/status/404"))), scratch.path(),
                                             QVariant(), 0);
    ASSERT_TRUE(waitForEnd(missing));
    EXPECT_EQ(missing->info().error, QStringLiteral("not found (HTTP 404)"));
}

TEST_F(DownloadListTest, FailedWriteEndsTheItemAndFreesItsSlot)
{
    server->publish(QStringLiteral("full.bin"), patternBytes(100000, 14));
    ASSERT_EQ(::symlink("/dev/full", QFile::encodeName(path("full.bin.part")).constData()), 0);
    for (const char *backend : {"Native", "Qt"}) {
        DownloadList list;
        list.setBackend(QString::fromLatin1(backend));
        DownloadItem *item = list.addDownload(QUrl(server->url(QStringLiteral("/slow/full.bin"))), scratch.path(),
                                              QVariant(), DownloadOverwrite);
        ASSERT_TRUE(waitForEnd(item)) << backend;
        EXPECT_EQ(item->info().error, QStringLiteral("cannot write ") + item->partialPath()) << backend;
        EXPECT_EQ(list.activeCount(), 0) << backend;
        ::symlink("/dev/full", QFile::encodeName(path("full.bin.part")).constData());
    }
    QDir().mkpath(path("dir.bin.part"));
    DownloadList list;
    try {
        list.addDownload(QUrl(server->url(QStringLiteral("/files/dir.bin"))), scratch.path(), QVariant(),
                         DownloadOverwrite);
        ADD_FAILURE() << "no exception";
    } catch (const HException &e) {
        EXPECT_EQ(e.message(), ("cannot open " + path("dir.bin.part") + " for writing").toStdString());
    }
    EXPECT_TRUE(list.items().isEmpty());
    EXPECT_EQ(list.activeCount(), 0);
}

TEST_F(DownloadListTest, FifthDownloadWaitsHidden)
{
    const QByteArray body = patternBytes(20000, 15);
    server->publish(QStringLiteral("q.bin"), body);
    DownloadList list;
    std::vector<DownloadItem *> items;
    for (int i = 0; i < 5; ++i)
        items.push_back(list.addDownload(QUrl(server->url(QStringLiteral("/slow/q.bin"))), scratch.path(), QVariant(), 0));
    EXPECT_EQ(list.activeCount(), 4);
    EXPECT_TRUE(items[4]->isQueued());
    EXPECT_TRUE(items[4]->isHidden());
    EXPECT_FALSE(items[3]->isHidden());
    ASSERT_TRUE(waitUntil([&] { return !items[4]->isQueued(); }));
    EXPECT_TRUE(items[4]->isActive());
    for (DownloadItem *item : items) {
        ASSERT_TRUE(waitForEnd(item));
        EXPECT_TRUE(readFile(item->info().destination) == body);
    }
    EXPECT_EQ(list.activeCount(), 0);
    QStringList names;
    for (DownloadItem *item : items)
        names << QFileInfo(item->info().destination).fileName();
    names.sort();
    EXPECT_EQ(names, (QStringList{"q(1).bin", "q(2).bin", "q(3).bin", "q(4).bin", "q.bin"}));
}

TEST_F(DownloadListTest, History)
{
    server->publish(QStringLiteral("h.bin"), patternBytes(100, 16));
    DownloadList list;
    list.setMaximumHistoryItems(2);
    DownloadItem *hidden = list.addDownload(QUrl(server->url(QStringLiteral("/files/h.bin"))), scratch.path(),
                                            QVariant(), DownloadHidden);
    ASSERT_TRUE(waitForEnd(hidden));
    EXPECT_TRUE(list.history().isEmpty());
    std::vector<DownloadItem *> items;
    for (int i = 0; i < 5; ++i) {
        items.push_back(list.addDownload(QUrl(server->url(QStringLiteral("/files/h.bin?a,b"))), scratch.path(),
                                         QVariant(), 0));
        ASSERT_TRUE(waitForEnd(items.back()));
    }
    ASSERT_EQ(list.history().size(), 2);
    EXPECT_EQ(list.history()[0], items[4]->historyEntry());
    EXPECT_EQ(list.history()[1], items[3]->historyEntry());
    EXPECT_FALSE(list.history()[0].contains(QStringLiteral("a,b")));

    // Read back, a deleted file drops out; the URL keeps its comma.
    const QStringList stored = list.history();
    {
        // A restart keeps the order: the rows come back top first and are stored as they were,
        // twice over, so no restart loses the newest entries to the cap.
        DownloadList restarted;
        restarted.setMaximumHistoryItems(2);
        restarted.loadHistory(stored);
        ASSERT_EQ(restarted.items().size(), 2);
        EXPECT_EQ(restarted.items()[0]->info().destination, items[4]->info().destination);
        EXPECT_EQ(restarted.items()[1]->info().destination, items[3]->info().destination);
        restarted.storeHistory();
        EXPECT_EQ(restarted.history(), stored);
        DownloadList again;
        again.loadHistory(restarted.history());
        ASSERT_EQ(again.items().size(), 2);
        EXPECT_EQ(again.items()[0]->info().destination, items[4]->info().destination);
    }
    QFile::remove(items[3]->info().destination);
    DownloadList later;
    later.loadHistory(stored);
    ASSERT_EQ(later.items().size(), 1);
    EXPECT_EQ(later.items()[0]->info().url.query(), QStringLiteral("a,b"));
    EXPECT_EQ(later.items()[0]->info().destination, items[4]->info().destination);
    EXPECT_TRUE(later.items()[0]->info().finished);
    later.clearHistory();
    EXPECT_TRUE(later.items().isEmpty());
}

TEST_F(DownloadListTest, PackageRegistrySeam)
{
    server->publish(QStringLiteral("available_packages.xml"), "<packages/>\n");
    writeFile(path("available_packages.xml"), "old");
    DownloadList list;
    PackageDownloadHost host(&list);
    int calls = 0;
    host.download(server->url(QStringLiteral("/files/available_packages.xml")), scratch.path(), [&] { ++calls; });
    ASSERT_TRUE(waitUntil([&] { return calls > 0; }));
    EXPECT_EQ(readFile(path("available_packages.xml")), QByteArray("<packages/>\n"));
    // The package list's transfer is the user's to see: it is shown and kept in the history.
    ASSERT_EQ(list.items().size(), 1);
    EXPECT_FALSE(list.items()[0]->isHidden());
    EXPECT_EQ(list.history().size(), 1);
    host.download(server->url(QStringLiteral("/status/404")), scratch.path(), [&] { ++calls; });
    ASSERT_TRUE(waitUntil([&] { return calls > 1; }));
}

TEST_F(DownloadListTest, SettingsChooseBackendProxyLogAndHistory)
{
    setRootUserDirectory(path("home"));
    {
        EnvironmentSettings settings;
        settings.defineSettings();
        settings.setSaveEnabled(false);
        settings.setting(EnvironmentSettings::InternetHTTPBackend)->setValue(QStringLiteral("Qt"));
        settings.setting(EnvironmentSettings::InternetEnableDebugging)->setValue(true);
        settings.setting(EnvironmentSettings::InternetMaxDownloadHistoryItems)->setValue(5);
        QStringList log;
        setNetworkLogSink([&log](const QString &line) { log << line; });

        server->publish(QStringLiteral("s.bin"), patternBytes(1000, 17));
        DownloadList list;
        DownloadItem *item = list.addDownload(QUrl(server->url(QStringLiteral("/files/s.bin"))), scratch.path(),
                                              QVariant(), 0);
        ASSERT_TRUE(waitForEnd(item));
        EXPECT_TRUE(item->info().error.isEmpty());
        EXPECT_EQ(settings.setting(EnvironmentSettings::InternetDownloadHistory)->toStringList(),
                  QStringList{item->historyEntry()});
        EXPECT_TRUE(log.contains(QStringLiteral("download: ") + server->url(QStringLiteral("/files/s.bin"))));
        EXPECT_TRUE(log.contains(QStringLiteral("readFinished: success")));
        std::unique_ptr<Downloader> chosen(createDownloader(nullptr));
        EXPECT_NE(qobject_cast<QHttpDownloader *>(chosen.get()), nullptr);

        // Through a proxy the whole URL is asked for, on both back ends.
        settings.setting(EnvironmentSettings::InternetHTTPProxyServer)->setValue(QStringLiteral("127.0.0.1"));
        settings.setting(EnvironmentSettings::InternetHTTPProxyPort)->setValue(server->port());
        for (const char *backend : {"Qt", "Native"}) {
            std::unique_ptr<Downloader> downloader(createDownloader(QString::fromLatin1(backend), nullptr));
            QByteArray body;
            bool ended = false;
            QObject::connect(downloader.get(), &Downloader::dataReceived, [&](const QByteArray &data) { body += data; });
            QObject::connect(downloader.get(), &Downloader::downloadComplete, [&](bool) { ended = true; });
            downloader->start(QUrl(QStringLiteral("http://news.drevik.example/headers")), 0);
            ASSERT_TRUE(waitUntil([&] { return ended; })) << backend;
            EXPECT_TRUE(body.startsWith("GET http://news.drevik.example/headers HTTP/1.1")) << backend << body.left(80).data();
        }
        setNetworkLogSink(nullptr);
    }
    setRootUserDirectory(QString());
}
