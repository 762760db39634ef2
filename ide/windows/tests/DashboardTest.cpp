// The start page on real stores: a package registry read from description files, project and
// documented-file histories, a news list fetched from a feed served on 127.0.0.1, and the
// release offer; the panes inspected as built, their links clicked.
#include "ide/windows/Dashboard.h"

#include "core/ApplicationPaths.h"
#include "ide/downloads/DownloadList.h"
#include "ide/downloads/HistoryManager.h"
#include "ide/downloads/UpdateNotifiers.h"
#include "ide/packages/PackageSystem.h"
#include "ide/windows/tests/ToolWindowsTestApp.h"
#include "kit/KestToolButton.h"
#include "kit/TextBlock.h"
#include "kit/TitleLabel.h"
#include "properties/EnvironmentPropertyValue.h"
#include "properties/EnvironmentSettings.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace {

void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

Bookmark projectLink(const QString &path, int daysAgo, bool pinned = false, int importance = 0)
{
    Bookmark link(path, -1, -1, QFileInfo(path).completeBaseName(), Bookmark::None);
    link.time = QDateTime::currentDateTime().addDays(-daysAgo);
    link.pinned = pinned;
    link.importance = importance;
    return link;
}

// A click once the rebuilt pane has been laid out, as the user meets it: each nesting level of
// the panes is laid out in its own pass of the event loop.
void click(QWidget *widget)
{
    for (int pass = 0; pass < 10; ++pass)
        QCoreApplication::processEvents();
    // A rebuilt pane that kept its old height squeezes its new items to nothing.
    EXPECT_TRUE(widget->isVisible()) << widget->objectName().toStdString();
    EXPECT_FALSE(widget->size().isEmpty()) << widget->objectName().toStdString();
    QTest::mouseClick(widget, Qt::LeftButton);
}

template <class T>
QList<T *> visibleIn(QWidget *pane, const QString &name)
{
    QList<T *> found;
    for (T *widget : pane->findChildren<T *>(name))
        if (!widget->isHidden())
            found.append(widget);
    return found;
}

class DashboardTest : public testing::Test {
protected:
    void SetUp() override
    {
        toolWindowsTestApp();
        qputenv("TARVEX_ROOT_USER_DIR", home.path().toUtf8() + "/root");
        setRootUserDirectory(QString());
        settings = std::make_unique<EnvironmentSettings>();
        settings->setSaveEnabled(false);
        settings->defineSettings();
        packages = std::make_unique<PackageSystem>();
        packages->setPackagesDirectory(home.path() + QStringLiteral("/packages"));
    }
    void TearDown() override
    {
        page.reset();
        packages.reset();
        settings.reset();
        setRootUserDirectory(QString());
    }

    void makePage(std::function<QAbstractButton *(const QPixmap &, const QString &, const QString &, QWidget *)> maker = {})
    {
        DashboardSources sources;
        sources.makeUpdateButton = std::move(maker);
        sources.packages = packages.get();
        sources.projects = &projects;
        sources.favourites = &favourites;
        sources.news = &news;
        sources.documentedFiles = &documented;
        sources.settings = settings.get();
        sources.updatePackage = [this](const QString &name) { calls << QStringLiteral("update ") + name; };
        sources.viewPackages = [this] { calls << QStringLiteral("view"); };
        sources.installPackages = [this] { calls << QStringLiteral("install"); };
        sources.updatePackages = [this] { calls << QStringLiteral("update all"); };
        sources.openSolution = [this] { calls << QStringLiteral("open"); };
        sources.versionText = [](const PackageSystemPackageInfo &info, const QString &version) {
            return info.name == QLatin1String("cpu-a") ? QStringLiteral("Faster <flash> writes (%1)").arg(version) : QString();
        };
        page = std::make_unique<Dashboard>(QStringLiteral("Dashboard"), QPixmap(), QStringLiteral("Dashboard"), nullptr,
                                           QStringLiteral("$ide_dashboard_window"), std::move(sources));
        page->resize(900, 1200);
        page->show();
    }

    // Installed descriptions in the packages directory and the cached list of those offered.
    void registry(const QByteArray &installed, const QByteArray &available)
    {
        writeFile(home.path() + QStringLiteral("/packages/packages/fixture_package.xml"), installed);
        ASSERT_TRUE(packages->loadDescriptionFile(home.path() + QStringLiteral("/packages/packages/fixture_package.xml"), true));
        if (!available.isEmpty()) {
            writeFile(home.path() + QStringLiteral("/available_packages.xml"), available);
            ASSERT_TRUE(packages->loadDescriptionFile(home.path() + QStringLiteral("/available_packages.xml"), false));
        }
        emit packages->packageListChanged();
    }

    void setCheckUpdates(bool on)
    {
        settings->catalogueSetting(QStringLiteral("Environment/Internet/Check Updates"))->setValue(on);
    }

    QTemporaryDir home;
    std::unique_ptr<EnvironmentSettings> settings;
    std::unique_ptr<PackageSystem> packages;
    HistoryManager projects;
    HistoryManager favourites;
    HistoryManager news;
    HistoryManager documented;
    QStringList calls;
    std::unique_ptr<Dashboard> page;
};

const QByteArray twoInstalled = R"(<packages>
    <package name="cpu-a" version="1.0" title="CPU A Support"/>
    <package name="cpu-b" version="2.0" title="CPU B Support"/>
  </packages>)";

TEST_F(DashboardTest, PackagesPaneOffersOneInstallRowPerUpdate)
{
    struct Case {
        const char *what;
        QByteArray available;
        int installRows;
        bool installAll;
    };
    const Case cases[] = {
        {"two updates", R"(<packages><package name="cpu-a" version="1.1.2"/><package name="cpu-b" version="2.5"/></packages>)", 2, true},
        {"one update", R"(<packages><package name="cpu-a" version="1.1.2"/><package name="cpu-b" version="2.0"/></packages>)", 1, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        packages = std::make_unique<PackageSystem>();
        calls.clear();
        makePage();
        registry(twoInstalled, c.available);
        DashboardPane *pane = page->packagesPane();
        EXPECT_FALSE(pane->isHidden());
        const QList<InstallButton *> installs = visibleIn<InstallButton>(pane, QStringLiteral("package-install"));
        ASSERT_EQ(installs.size(), c.installRows);
        EXPECT_EQ(visibleIn<QWidget>(pane, QStringLiteral("install-all-updates")).size(), c.installAll ? 1 : 0);
        EXPECT_TRUE(visibleIn<QAbstractButton>(pane, QStringLiteral("update-notice")).isEmpty());
        EXPECT_EQ(pane->statusGradient(), 41);
        // The title carries the display name; the version line the version and the package's
        // text for it, escaped.
        const QList<QAbstractButton *> titles = visibleIn<QAbstractButton>(pane, QStringLiteral("package-title"));
        ASSERT_EQ(titles.size(), c.installRows);
        EXPECT_EQ(titles.first()->text(), QStringLiteral("CPU A Support"));
        const QList<TextBlock *> versions = visibleIn<TextBlock>(pane, QStringLiteral("package-version"));
        ASSERT_EQ(versions.size(), c.installRows);
        EXPECT_EQ(versions.first()->document()->toPlainText(),
                  QStringLiteral("Version 1.1.2  Faster <flash> writes (1.1.2)"));
        if (c.installRows == 2)
            EXPECT_EQ(versions.at(1)->document()->toPlainText(), QStringLiteral("Version 2.5  "));
        click(installs.first());
        EXPECT_EQ(calls, QStringList{QStringLiteral("update cpu-a")});
        page.reset();
    }
}

TEST_F(DashboardTest, PackagesPaneSaysWhenNothingIsOutdatedOrInstalled)
{
    makePage();
    // Nothing known at all.
    DashboardPane *pane = page->packagesPane();
    QList<QAbstractButton *> notices = visibleIn<QAbstractButton>(pane, QStringLiteral("update-notice"));
    ASSERT_EQ(notices.size(), 1);
    EXPECT_EQ(notices.first()->text(), QStringLiteral("No target support packages installed"));
    EXPECT_EQ(pane->statusGradient(), 41);
    click(notices.first());
    EXPECT_EQ(calls, QStringList{QStringLiteral("install")});

    // Only offered packages count as none installed.
    registry(R"(<packages/>)", R"(<packages><package name="cpu-a" version="1.1"/></packages>)");
    notices = visibleIn<QAbstractButton>(pane, QStringLiteral("update-notice"));
    ASSERT_EQ(notices.size(), 1);
    EXPECT_EQ(notices.first()->text(), QStringLiteral("No target support packages installed"));

    // Installed and current: one entry that opens the package view.
    packages = std::make_unique<PackageSystem>();
    calls.clear();
    makePage();
    pane = page->packagesPane();
    registry(twoInstalled, R"(<packages><package name="cpu-a" version="1.0"/></packages>)");
    notices = visibleIn<QAbstractButton>(pane, QStringLiteral("update-notice"));
    ASSERT_EQ(notices.size(), 1);
    EXPECT_EQ(notices.first()->text(), QStringLiteral("All installed packages are up to date"));
    EXPECT_EQ(pane->statusGradient(), 40);
    EXPECT_TRUE(visibleIn<InstallButton>(pane, QStringLiteral("package-install")).isEmpty());
    click(notices.first());
    EXPECT_EQ(calls, QStringList{QStringLiteral("view")});
    // A rebuild replaces every item: still one entry.
    page->populatePackages();
    EXPECT_EQ(visibleIn<QAbstractButton>(pane, QStringLiteral("update-notice")).size(), 1);
}

// The IDE's notice buttons are sized for the status bar (at most 81 pixels); in the pane the
// whole notice shows, never "No tar...".
TEST_F(DashboardTest, TheWholeNoticeShows)
{
    struct ShortButton : QToolButton {
        ShortButton(const QString &text, QWidget *parent) : QToolButton(parent) { setText(text); }
        QSize sizeHint() const override { return {81, 18}; }
    };
    makePage([](const QPixmap &, const QString &text, const QString &, QWidget *parent) -> QAbstractButton * {
        return new ShortButton(text, parent);
    });
    QCoreApplication::processEvents();
    QList<QAbstractButton *> notices =
        visibleIn<QAbstractButton>(page->packagesPane(), QStringLiteral("update-notice"));
    ASSERT_EQ(notices.size(), 1);
    EXPECT_GE(notices.first()->width(), notices.first()->fontMetrics().horizontalAdvance(notices.first()->text()))
        << "the notice is cut";
}

TEST_F(DashboardTest, SoftwareUpdatesFollowTheSettingAndTheOffer)
{
    setCheckUpdates(true);
    makePage();
    DashboardPane *pane = page->updatesPane();
    auto stateText = [pane] {
        const QList<QLabel *> labels = visibleIn<QLabel>(pane, QStringLiteral("release-state"));
        return labels.size() == 1 ? labels.first()->text() : QStringLiteral("<%1 labels>").arg(labels.size());
    };
    EXPECT_EQ(stateText(), QStringLiteral("No updates available"));
    EXPECT_EQ(pane->statusGradient(), 40);
    // Switching the check off changes nothing until the next rebuild.
    setCheckUpdates(false);
    EXPECT_EQ(stateText(), QStringLiteral("No updates available"));
    page->setAvailableRelease(QString(), QString());
    EXPECT_EQ(stateText(), QStringLiteral("Update check disabled"));
    EXPECT_EQ(pane->statusGradient(), 43);

    // The release check's offer reaches the pane; the button hands on the exact address.
    DownloadList downloads;
    ReleaseUpdateCheck check(&downloads);
    QObject::connect(&check, &ReleaseUpdateCheck::releaseOffered, page.get(), &Dashboard::setAvailableRelease);
    const QString address = QStringLiteral("https://download.drevik.example/tarvex/tarvex-2.1.0.tar.gz?from=ide&x=%20");
    emit check.releaseOffered(QStringLiteral("2.1.0"), address);
    ASSERT_TRUE(page->updateButton());
    EXPECT_EQ(page->updateButton()->text(), QStringLiteral("New Tarvex version 2.1.0 available"));
    EXPECT_EQ(page->updateButton()->toolTip(), QStringLiteral("Click to download Tarvex version 2.1.0"));
    EXPECT_EQ(pane->statusGradient(), 41);
    EXPECT_TRUE(visibleIn<QLabel>(pane, QStringLiteral("release-state")).isEmpty());
    QSignalSpy clicked(page.get(), qOverload<const QString &>(&Dashboard::linkClicked));
    click(page->updateButton());
    ASSERT_EQ(clicked.size(), 1);
    EXPECT_EQ(clicked.first().first().toString(), address);
    // An offer withdrawn leaves no button behind.
    page->setAvailableRelease(QString(), QString());
    EXPECT_FALSE(page->updateButton());
}

TEST_F(DashboardTest, ProjectsGroupByAgeAndOpenWhenClicked)
{
    projects.insert(projectLink(QStringLiteral("/w/today/today.kxp"), 0));
    projects.insert(projectLink(QStringLiteral("/w/ten/ten.kxp"), 10));
    projects.insert(projectLink(QStringLiteral("/w/thirty/thirty.kxp"), 30));
    makePage();
    DashboardPane *pane = page->projectsPane();
    QList<DisclosurePanel *> groups = visibleIn<DisclosurePanel>(pane, QStringLiteral("project-group"));
    ASSERT_EQ(groups.size(), 3);
    EXPECT_EQ(groups.at(0)->disclosureWidget()->text(), QStringLiteral("Today"));
    EXPECT_EQ(groups.at(0)->disclosureWidget()->titleLabel()->hint(), QStringLiteral("(1)"));
    EXPECT_FALSE(groups.at(0)->disclosureWidget()->isConcealed());
    EXPECT_FALSE(groups.at(1)->disclosureWidget()->isConcealed());
    EXPECT_TRUE(groups.at(2)->disclosureWidget()->isConcealed());
    // Nothing pinned: the pinned panel is hidden.
    auto *pinned = pane->findChild<DisclosurePanel *>(QStringLiteral("Pinned Projects"));
    ASSERT_TRUE(pinned);
    EXPECT_TRUE(pinned->isHidden());

    QSignalSpy clicked(page.get(), qOverload<const QString &>(&Dashboard::linkClicked));
    QList<LinkButton *> links = visibleIn<LinkButton>(pane, QStringLiteral("recent-project"));
    ASSERT_EQ(links.size(), 3);
    EXPECT_EQ(links.first()->link(), QStringLiteral("/w/today/today.kxp"));
    click(links.first());
    ASSERT_EQ(clicked.size(), 1);
    EXPECT_EQ(clicked.first().first().toString(), QStringLiteral("/w/today/today.kxp"));

    // A pinned link shows the panel; the history's change rebuilds the pane.
    Bookmark favourite = projects.items(7, 1).first();
    projects.setPinned(favourite, true);
    pinned = pane->findChild<DisclosurePanel *>(QStringLiteral("Pinned Projects"));
    ASSERT_TRUE(pinned);
    EXPECT_FALSE(pinned->isHidden());
    EXPECT_FALSE(pinned->disclosureWidget()->isConcealed());
}

TEST_F(DashboardTest, ClearListEmptiesTheHistoryFromInsideItsOwnClick)
{
    projects.insert(projectLink(QStringLiteral("/w/a/a.kxp"), 0));
    projects.insert(projectLink(QStringLiteral("/w/b/b.kxp"), 2));
    makePage();
    DashboardPane *pane = page->projectsPane();
    const QList<KestToolButton *> clear = visibleIn<KestToolButton>(pane, QStringLiteral("clear-projects"));
    ASSERT_EQ(clear.size(), 1);
    // The click rebuilds the pane that holds the button.
    click(clear.first());
    EXPECT_TRUE(projects.isEmpty());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(visibleIn<LinkButton>(pane, QStringLiteral("recent-project")).isEmpty());
    EXPECT_EQ(visibleIn<QAbstractButton>(pane, QStringLiteral("update-notice")).size(), 1);
    EXPECT_EQ(visibleIn<KestToolButton>(pane, QStringLiteral("clear-projects")).size(), 1);
}

TEST_F(DashboardTest, ProjectsPaneWithoutHistoryAndWithExamples)
{
    documented.insert(Bookmark(QStringLiteral("/pk/examples/blink.KXP"), -1, -1, QStringLiteral("Blink examples"), 0));
    documented.insert(Bookmark(QStringLiteral("/pk/samples/uart.kxp"), -1, -1, QStringLiteral("UART Samples"), 0));
    documented.insert(Bookmark(QStringLiteral("/pk/docs/guide.kxp.htm"), -1, -1, QStringLiteral("examples guide"), 0));
    documented.insert(Bookmark(QStringLiteral("/pk/other/timer.kxp"), -1, -1, QStringLiteral("Timer project"), 0));
    makePage();
    DashboardPane *pane = page->projectsPane();
    const QList<DisclosurePanel *> groups = visibleIn<DisclosurePanel>(pane, QStringLiteral("project-group"));
    ASSERT_EQ(groups.size(), 1);
    EXPECT_EQ(groups.first()->disclosureWidget()->text(), QStringLiteral("Today"));
    const QList<QAbstractButton *> none = groups.first()->findChildren<QAbstractButton *>(QStringLiteral("update-notice"));
    ASSERT_EQ(none.size(), 1);
    EXPECT_EQ(none.first()->text(), QStringLiteral("No history -- Click to open project"));
    click(none.first());
    EXPECT_EQ(calls, QStringList{QStringLiteral("open")});

    auto *examples = pane->findChild<DisclosurePanel *>(QStringLiteral("Example Projects"));
    ASSERT_TRUE(examples);
    EXPECT_TRUE(examples->disclosureWidget()->isConcealed());
    EXPECT_EQ(examples->disclosureWidget()->titleLabel()->hint(), QStringLiteral("(1)"));
    const QList<LinkButton *> links = examples->findChildren<LinkButton *>();
    ASSERT_EQ(links.size(), 1);
    EXPECT_EQ(links.first()->link(), QStringLiteral("/pk/samples/uart.kxp"));
}

TEST(DashboardNewsStatusTest, MarkersGiveBadgesAndCleanTitles)
{
    struct Case {
        const char *title;
        const char *badge;
        int gradient;
        const char *shown;
    };
    const Case cases[] = {
        {"Flash tool [is now declined]", "DECLINED", 14, "Flash tool"},
        {"Flash tool [is now declined] again", "", 0, "Flash tool [is now declined] again"},
        {"Crash [fatal] on load [fatal]", "FATAL", 2, "Crash on load"},
        {"Beep [annoyance]", "ANNOYANCE", 4, "Beep"},
        {"Docs [is now completed]", "COMPLETED", 9, "Docs"},
        {"Docs [is now started]", "STARTED", 5, "Docs"},
        {"Note [updated]", "UPDATED", 3871, "Note"},
        {"Idea [is now planned]", "PLANNED", 3, "Idea"},
        {"Idea [is now under review]", "UNDER REVIEW", 11, "Idea"},
        {"Idea [IS NOW PLANNED]", "", 0, "Idea [IS NOW PLANNED]"},
        {"Bad [fatal] [is now declined]", "FATAL", 2, "Bad [is now declined]"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.title);
        const Dashboard::NewsStatus status = Dashboard::newsStatus(QString::fromUtf8(c.title));
        EXPECT_EQ(status.badge, QString::fromUtf8(c.badge));
        EXPECT_EQ(status.gradient, c.gradient);
        EXPECT_EQ(status.title, QString::fromUtf8(c.shown));
    }
}

// An RSS feed of twelve items, a day apart, newest first (the first at the moment given, in
// UTC); item 2 has an empty description.
QByteArray twelveItemFeed(const QDateTime &now)
{
    QByteArray feed = "<?xml version=\"1.0\"?><rss version=\"2.0\"><channel><title>Tarvex news</title>";
    for (int i = 1; i <= 12; ++i) {
        const QString title = i == 1 ? QStringLiteral("Flash tool [is now declined]") : QStringLiteral("Item %1").arg(i);
        const QString description = i == 2 ? QString() : QStringLiteral("Body &lt;b&gt;%1&lt;/b&gt;").arg(i);
        feed += QStringLiteral("<item><title>%1</title><link>https://www.drevik.example/news/%2</link>"
                               "<description>%3</description><pubDate>%4</pubDate></item>")
                    .arg(title)
                    .arg(i)
                    .arg(description, QLocale::c().toString(now.addDays(-(i - 1)), QStringLiteral("ddd, dd MMM yyyy hh:mm:ss 'GMT'")))
                    .toUtf8();
    }
    return feed + "</channel></rss>";
}

TEST_F(DashboardTest, NewsFromAFeedServedLocally)
{
    QTemporaryDir served;
    const QDateTime newest = QDateTime::currentDateTimeUtc();
    writeFile(served.filePath(QStringLiteral("news.rss")), twelveItemFeed(newest));
    QProcess server;
    server.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral(TARVEX_SOURCE_DIR "/ide/downloads/tests/data/httpserver.py"), served.path()});
    ASSERT_TRUE(server.waitForReadyRead(10000));
    const int port = server.readLine().trimmed().toInt();
    ASSERT_GT(port, 0);

    makePage();
    DownloadList downloads;
    NewsFeedUpdater updater(&downloads, &news);
    updater.setDirectory(home.path() + QStringLiteral("/feeds"));
    updater.updateFeed(QStringLiteral("http://127.0.0.1:%1/files/news.rss").arg(port), QStringLiteral("News"));
    DashboardPane *pane = page->newsPane();
    QTRY_COMPARE_WITH_TIMEOUT(visibleIn<LinkButton>(pane, QStringLiteral("news-item")).size(), 10, 20000);
    server.kill();
    server.waitForFinished(5000);

    const QList<LinkButton *> items = visibleIn<LinkButton>(pane, QStringLiteral("news-item"));
    // Newest first; the marker cut off and shown as a badge.
    EXPECT_EQ(items.first()->link(), QStringLiteral("https://www.drevik.example/news/1"));
    EXPECT_EQ(items.first()->property("badge").toString(), QStringLiteral("DECLINED"));
    // The badge is the row's picture, before its title; a row without a status has none.
    EXPECT_FALSE(items.first()->pixmap().isNull());
    EXPECT_GT(items.first()->minimumSizeHint().width(), items.first()->pixmap().width());
    EXPECT_TRUE(items.last()->pixmap().isNull());
    EXPECT_EQ(items.last()->link(), QStringLiteral("https://www.drevik.example/news/10"));
    // Of the first three only the two with a description show one; the rest never do.
    const QList<TextBlock *> descriptions = visibleIn<TextBlock>(pane, QStringLiteral("news-description"));
    ASSERT_EQ(descriptions.size(), 2);
    EXPECT_EQ(descriptions.at(0)->document()->toPlainText(), QStringLiteral("Body 1"));
    EXPECT_EQ(descriptions.at(1)->document()->toPlainText(), QStringLiteral("Body 3"));
    EXPECT_EQ(visibleIn<TextBlock>(pane, QStringLiteral("news-checked")).size(), 1);
    EXPECT_TRUE(visibleIn<TextBlock>(pane, QStringLiteral("news-checked"))
                    .first()
                    ->document()
                    ->toPlainText()
                    .startsWith(QStringLiteral("Last checked ")));
    // Date headings: the first is today's, on the local calendar (the run may cross midnight).
    const QList<TitleLabel *> headings = visibleIn<TitleLabel>(pane, QStringLiteral("news-date"));
    ASSERT_FALSE(headings.isEmpty());
    const QString heading = headings.first()->text();
    if (newest.toLocalTime().date() == QDate::currentDate())
        EXPECT_EQ(heading, QStringLiteral("Today"));
    else // midnight passed while the page was being made
        EXPECT_TRUE(heading == QLatin1String("Today") || heading == QLatin1String("Yesterday")) << heading.toStdString();

    QSignalSpy clicked(page.get(), qOverload<const QString &>(&Dashboard::linkClicked));
    click(items.at(1));
    ASSERT_EQ(clicked.size(), 1);
    EXPECT_EQ(clicked.first().first().toString(), QStringLiteral("https://www.drevik.example/news/2"));
}

TEST_F(DashboardTest, PinnedLinksAndDockSites)
{
    Bookmark pinned(QStringLiteral("https://www.drevik.example/support"), -1, -1, QStringLiteral("Support"), 0);
    pinned.pinned = true;
    favourites.insert(pinned);
    favourites.insert(Bookmark(QStringLiteral("https://www.drevik.example/faq"), -1, -1, QStringLiteral("FAQ"), 0));
    makePage();
    QList<LinkButton *> links = page->linksPane()->findChildren<LinkButton *>();
    ASSERT_EQ(links.size(), 1);
    EXPECT_EQ(links.first()->link(), QStringLiteral("https://www.drevik.example/support"));
    EXPECT_EQ(page->defaultDockSite(QStringLiteral("Properties")), QStringLiteral("DockEditLeft"));
    EXPECT_EQ(page->defaultDockSite(QStringLiteral("Standard")), QStringLiteral("^DockEditLeft"));
    EXPECT_EQ(page->defaultDockSite(QStringLiteral("Welcome")), QStringLiteral("^DockEditLeft"));
}

} // namespace
