// The news feed reader: Atom and RSS fixtures read here and by python3-feedparser agree on
// titles, links and dates; the channel, content and duplicate rules; the release check and
// the news refresh against the local HTTP server.
#include "ide/downloads/DownloadList.h"
#include "ide/downloads/HistoryManager.h"
#include "ide/downloads/UpdateNotifiers.h"
#include "ide/downloads/tests/DownloadTestSupport.h"

#include <QDomDocument>
#include <QFileInfo>
#include <QProcess>

#include <ctime>

#include <sys/time.h>
#include <utime.h>

using namespace downloadtest;

namespace {

QDomDocument readDocument(const QByteArray &text)
{
    QDomDocument document;
    document.setContent(text);
    return document;
}

// The manager's links ordered by address, so tests can look at them in a fixed order.
QList<Bookmark> sortedLinks(const HistoryManager &manager)
{
    QList<Bookmark> links = manager.links().values();
    std::sort(links.begin(), links.end(),
              [](const Bookmark &a, const Bookmark &b) { return a.location < b.location; });
    return links;
}

QString dateText(const QDateTime &date)
{
    if (!date.isValid())
        return QString();
    return date.toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

} // namespace

TEST(NewsFeedTest, AgreesWithFeedparser)
{
    ensureApplication();
    for (const char *name : {"feed_atom.xml", "feed_rss.xml", "feed_rss_zones.xml"}) {
        const QString path = QStringLiteral(TARVEX_TEST_DATA "/") + QString::fromLatin1(name);
        HistoryManager manager;
        manager.parseNewsFeed(readDocument(readFile(path)));
        QStringList ours;
        for (const Bookmark &link : manager.links())
            ours << link.text + QLatin1Char('\t') + link.location + QLatin1Char('\t') + dateText(link.published);
        ours.sort();

        QProcess oracle;
        oracle.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(TARVEX_TEST_DATA "/feedoracle.py"), path});
        ASSERT_TRUE(oracle.waitForFinished(30000));
        ASSERT_EQ(oracle.exitCode(), 0) << oracle.readAllStandardError().toStdString();
        QStringList theirs = QString::fromUtf8(oracle.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        theirs.sort();
        EXPECT_EQ(ours, theirs) << name;
    }
}

TEST(NewsFeedTest, AtomFields)
{
    ensureApplication();
    HistoryManager manager;
    manager.parseNewsFeed(readDocument(readFile(QStringLiteral(TARVEX_TEST_DATA "/feed_atom.xml"))));
    const QList<Bookmark> links = sortedLinks(manager);
    ASSERT_EQ(links.size(), 2);
    EXPECT_EQ(links[0].text, QStringLiteral("Kestrum 3.1.2 released"));
    EXPECT_EQ(links[0].channel, QStringLiteral("Drevik News"));
    EXPECT_EQ(links[0].category, QStringLiteral("Drevik News"));
    EXPECT_EQ(links[0].contentType, QStringLiteral("html"));
    EXPECT_EQ(links[0].content, QStringLiteral("<p>First</p><p>Second</p>"));
    EXPECT_EQ(links[1].text, QStringLiteral("Package updates & fixes"));
    EXPECT_EQ(links[1].content, QStringLiteral("Plain text"));

    // Escaped twice: the document decodes once, the reader once more.
    HistoryManager escaped;
    escaped.parseNewsFeed(readDocument("<feed><entry><title>  Release &amp;amp; notes </title></entry></feed>"));
    ASSERT_EQ(escaped.links().size(), 1);
    EXPECT_EQ(escaped.links().first().text, QStringLiteral("Release & notes"));
    EXPECT_EQ(escaped.links().first().channel, QStringLiteral("(No channel)"));
}

TEST(NewsFeedTest, RssFields)
{
    ensureApplication();
    HistoryManager manager;
    manager.parseNewsFeed(readDocument(readFile(QStringLiteral(TARVEX_TEST_DATA "/feed_rss.xml"))));
    const QList<Bookmark> links = sortedLinks(manager);
    ASSERT_EQ(links.size(), 3);
    EXPECT_EQ(links[0].text, QStringLiteral("Bad date"));
    EXPECT_FALSE(links[0].published.isValid());
    EXPECT_EQ(links[1].text, QStringLiteral("Clock system"));
    EXPECT_EQ(links[1].category, QStringLiteral("MSP430 Tips"));
    EXPECT_EQ(links[1].content, QStringLiteral("<p>Clocks</p>"));
    EXPECT_EQ(links[2].text, QStringLiteral("Low-power modes"));
    EXPECT_EQ(links[2].category, QStringLiteral("Power"));
    EXPECT_EQ(links[2].content, QStringLiteral("<p>AB</p>"));
    EXPECT_EQ(dateText(links[2].published), QStringLiteral("2026-12-15 13:27:28"));

    HistoryManager untitled;
    untitled.parseNewsFeed(readDocument("<rss><channel><item><title>x</title></item></channel></rss>"));
    EXPECT_EQ(untitled.links().first().channel, QStringLiteral("(No channel)"));
    EXPECT_EQ(untitled.links().first().category, QStringLiteral("(No channel)"));
}

// A feed's moment is shown on the user's own clock: the same item falls on another local day
// east and west of UTC, and a zone written in the date is never dropped.
TEST(NewsFeedTest, RssDatesFollowTheLocalZone)
{
    ensureApplication();
    struct Case {
        const char *zone;
        const char *local;
    };
    const Case cases[] = {
        {"UTC", "2026-12-31 03:15:09"},
        {"Pacific/Auckland", "2026-12-31 16:15:09"},
        {"America/Los_Angeles", "2026-12-30 19:15:09"},
        {"Asia/Kolkata", "2026-12-31 08:45:09"},
    };
    const QByteArray saved = qgetenv("TZ");
    for (const Case &c : cases) {
        qputenv("TZ", c.zone);
        tzset();
        HistoryManager manager;
        manager.parseNewsFeed(readDocument(
            "<rss><channel><item><title>t</title><pubDate>Wed, 30 Dec 2026 22:15:09 -0500</pubDate></item></channel></rss>"));
        ASSERT_EQ(manager.links().size(), 1);
        const QDateTime published = manager.links().first().published;
        EXPECT_EQ(published.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), QString::fromLatin1(c.local)) << c.zone;
        EXPECT_EQ(published.toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), QStringLiteral("2026-12-31 03:15:09"));
    }
    if (saved.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", saved);
    tzset();
}

TEST(NewsFeedTest, ReadingAgainReplacesItems)
{
    ensureApplication();
    const QDomDocument document = readDocument(readFile(QStringLiteral(TARVEX_TEST_DATA "/feed_rss.xml")));
    HistoryManager manager;
    manager.parseNewsFeed(document);
    const QList<QUuid> first = manager.links().keys();
    manager.parseNewsFeed(document);
    EXPECT_EQ(manager.links().size(), 3);
    for (const QUuid &id : first)
        EXPECT_FALSE(manager.links().contains(id));
}

TEST(ReleaseCheckTest, ChoosesTheOffer)
{
    ensureApplication();
    QTemporaryDir scratch;
    struct Case {
        const char *list;
        const char *version;   // empty: no offer
    } const cases[] = {
        {"<r><download version='3.1.2.x.41300' url='https://d.example/a'/><download version='4.0.0' url='https://d.example/b'/></r>",
         "3.1.2"},
        {"<r><download version='3.0.5' url='https://d.example/a'/><download version='3.1.2' url='https://d.example/b'/></r>", ""},
        {"<r><x><download version='3.1.4' url='https://d.example/4'/></x><download version='3.1.3' url='https://d.example/3'/></r>",
         "3.1.3"},
        {"<r><download version='4.0.0' url='https://d.example/4'/><download version='5.1' url='https://d.example/5'/></r>", "5.1"},
        {"<r><download version='3.1.9' url='file:///etc/passwd'/><download version='3.2' url='javascript:x'/></r>", ""},
        {"not xml", ""},
    };
    for (const Case &c : cases) {
        const QString path = scratch.filePath(QStringLiteral("list.xml"));
        writeFile(path, c.list);
        ReleaseUpdateCheck check(nullptr);
        check.setCurrentVersion(PackageVersion::parse(QStringLiteral("3.1.2.x.41266")));
        QString told = QStringLiteral("unset");
        QObject::connect(&check, &ReleaseUpdateCheck::releaseOffered,
                         [&](const QString &version, const QString &) { told = version; });
        check.checkVersion(path);
        EXPECT_EQ(told, QString::fromLatin1(c.version)) << c.list;
        EXPECT_EQ(check.isShown(), *c.version != 0) << c.list;
        if (*c.version) {
            EXPECT_TRUE(check.toolTip().contains(QStringLiteral(" Version ") + QString::fromLatin1(c.version)
                                                 + QStringLiteral(" Available</b>")));
            EXPECT_TRUE(check.activate().startsWith(QStringLiteral("https://d.example/")));
        } else {
            EXPECT_TRUE(check.activate().isEmpty());
        }
    }
}

TEST(ReleaseCheckTest, DownloadsAtMostOncePerDay)
{
    HttpServer server;
    ASSERT_GT(server.port(), 0);
    server.publish(ReleaseUpdateCheck::listFileName(),
                   "<r><download version='3.1.2.x.99999' url='https://d.example/new'/></r>");
    QTemporaryDir scratch;
    DownloadList list;
    ReleaseUpdateCheck check(&list);
    check.setDirectory(scratch.path());
    check.setListUrl(server.url(QStringLiteral("/files/") + ReleaseUpdateCheck::listFileName()));
    check.setCurrentVersion(PackageVersion::parse(QStringLiteral("3.1.2.x.41266")));
    check.refresh();
    EXPECT_FALSE(check.isShown());
    ASSERT_EQ(list.items().size(), 1);
    ASSERT_TRUE(waitUntil([&] { return check.isShown(); }));
    EXPECT_TRUE(list.history().isEmpty());

    // Today's copy is only read.
    check.refresh();
    EXPECT_TRUE(check.isShown());
    EXPECT_EQ(list.items().size(), 1);

    // Yesterday's copy is fetched again.
    const QString cached = scratch.filePath(ReleaseUpdateCheck::listFileName());
    const time_t yesterday = QDateTime::currentDateTime().addDays(-1).toSecsSinceEpoch();
    struct utimbuf times = {yesterday, yesterday};
    ASSERT_EQ(::utime(QFile::encodeName(cached).constData(), &times), 0);
    check.refresh();
    EXPECT_FALSE(check.isShown());
    EXPECT_EQ(list.items().size(), 2);
    ASSERT_TRUE(waitUntil([&] { return check.isShown(); }));
}

TEST(NewsRefreshTest, FetchesPinnedFeedsIntoTheNewsList)
{
    HttpServer server;
    ASSERT_GT(server.port(), 0);
    server.publish(QStringLiteral("tips.rss"), readFile(QStringLiteral(TARVEX_TEST_DATA "/feed_rss.xml")));
    QTemporaryDir scratch;
    DownloadList list;
    HistoryManager news;
    NewsFeedUpdater updater(&list, &news);
    updater.setDirectory(scratch.path());

    const auto favourite = [](const QString &address, bool pinned) {
        Bookmark link;
        link.location = address;
        link.text = QStringLiteral("Tips");
        link.pinned = pinned;
        return link;
    };
    const QList<Bookmark> favourites = {
        favourite(server.url(QStringLiteral("/files/tips.rss")), true),
        favourite(server.url(QStringLiteral("/files/tips.RSS")), true),
        favourite(server.url(QStringLiteral("/files/tips.rss?")), true),
        favourite(server.url(QStringLiteral("/files/tips.rss")) + QStringLiteral("#"), true),
        favourite(QStringLiteral("http://127.0.0.1:1/unpinned.rss"), false),
    };
    int expected = 0;
    for (const Bookmark &link : favourites)
        expected += NewsFeedUpdater::isFeedSubscription(link) ? 1 : 0;
    EXPECT_EQ(expected, 1);
    updater.updateFeeds(favourites);
    ASSERT_EQ(list.items().size(), 1);
    EXPECT_EQ(list.items()[0]->flags(), DownloadHidden | DownloadOverwrite | DownloadUrlFileName);
    ASSERT_TRUE(waitUntil([&] { return news.links().size() == 3; }));
    EXPECT_EQ(packageUpdateButtonWidth(30), 61);
    EXPECT_EQ(packageUpdateButtonWidth(200), 81);
    EXPECT_EQ(packageUpdateButtonHeight(12), 18);
    EXPECT_EQ(packageUpdateButtonHeight(20), 22);
}
