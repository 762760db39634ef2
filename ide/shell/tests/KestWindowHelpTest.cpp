// The help, web browser, package and feed commands of the main window: context help by window
// name, the browser's back and forward lists and text size, the package manager's presets and
// empty-list messages, package bookkeeping, the search box and the news feeds.

#include "core/ApplicationPaths.h"
#include "ide/commands/Actions.h"
#include "ide/commands/KestAction.h"
#include "ide/downloads/DownloadList.h"
#include "ide/downloads/UpdateNotifiers.h"
#include "ide/downloads/HistoryManager.h"
#include "ide/editor/tests/BoxAnswerer.h"
#include "ide/packages/PackageSystem.h"
#include "ide/packages/PackageSystemPackageInfo.h"
#include "ide/shell/KestWindowPackageHost.h"
#include "ide/shell/WindowGroup.h"
#include "core/ProductIdentity.h"
#include "kit/KestLineEdit.h"
#include "properties/EnvironmentSettings.h"
#include "properties/PropertyValue.h"
#include "BrowsingTestSupport.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QTemporaryDir>
#include <QProcess>
#include <QDialog>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace {

struct HelpFixture : BrowsingFixture {
    std::unique_ptr<PackageSystem> packageSystem;

    void TearDown() override
    {
        BrowsingFixture::TearDown();
        packageSystem.reset();
    }
    // A package system with the packages of the list, installed or offered.
    void usePackages(BrowsingWindow &w, const QByteArray &installed, const QByteArray &offered)
    {
        packageSystem = std::make_unique<PackageSystem>();
        int n = 0;
        for (const auto &[list, isInstalled] : {std::pair{installed, true}, std::pair{offered, false}}) {
            const QString path = files.filePath(QStringLiteral("list%1.xml").arg(n++));
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("<list>" + list + "</list>");
            file.close();
            ASSERT_TRUE(packageSystem->loadDescriptionFile(path, isInstalled));
        }
        w.setPackageSystem(packageSystem.get());
    }
    int textSize() const
    {
        return env->settings->findSetting(QStringLiteral("Environment/Browser/Text Size"))->toInt();
    }
};

TEST_F(HelpFixture, TextSizeGoesRoundBothWays)
{
    BrowsingWindow &w = make();
    w.browseLargestTextSize();
    EXPECT_EQ(textSize(), 4);
    w.browseIncreaseTextSize();
    EXPECT_EQ(textSize(), 0);
    w.browseDecreaseTextSize();
    EXPECT_EQ(textSize(), 4);
    using Slot = void (KestWindow::*)();
    const Slot sizes[] = {&KestWindow::browseSmallestTextSize, &KestWindow::browseSmallerTextSize,
                          &KestWindow::browseMediumTextSize, &KestWindow::browseLargerTextSize,
                          &KestWindow::browseLargestTextSize};
    for (int i = 0; i < 5; ++i) {
        (w.*sizes[i])();
        EXPECT_EQ(textSize(), i);
    }
}

TEST_F(HelpFixture, BackAndForwardWalkTheVisitedPagesAndANewPageDropsThoseAhead)
{
    BrowsingWindow &w = make();
    auto *browser = new FakeWebBrowser(&w);
    const QString a = QStringLiteral("/doc/a.htm"), b = QStringLiteral("/doc/b.htm"), c = QStringLiteral("/doc/c.htm");
    for (const QString &page : {a, b, c})
        w.linkClicked(page);
    w.browseBack();
    w.browseBack();
    EXPECT_EQ(w.browserUrl, a);
    EXPECT_EQ(w.browserForward, (QStringList{c, b}));
    EXPECT_TRUE(Actions::instance()->Browser_Forward->isEnabled());
    EXPECT_FALSE(Actions::instance()->Browser_Back->isEnabled());
    w.browseForward();
    EXPECT_EQ(w.browserUrl, b);
    EXPECT_EQ(browser->shown, (QStringList{a, b, c, b, a, b}));
    w.linkClicked(QStringLiteral("/doc/d.htm"));
    EXPECT_TRUE(w.browserForward.isEmpty());
    EXPECT_EQ(w.browserBack, (QStringList{b, a}));
    // Nothing ahead: the commands are still refreshed.
    Actions::instance()->Browser_Forward->setEnabled(true);
    w.browseForward();
    EXPECT_FALSE(Actions::instance()->Browser_Forward->isEnabled());

    w.browseRefresh();
    EXPECT_EQ(browser->shown.last(), QStringLiteral("/doc/d.htm"));
    w.browseHome();
    EXPECT_EQ(w.browserUrl, installationDirectory() + QStringLiteral("/html/home.htm"));
    w.webClearHistory();
    EXPECT_TRUE(w.browserUrl.isEmpty() && w.browserBack.isEmpty() && w.browserForward.isEmpty());
    EXPECT_FALSE(Actions::instance()->Browser_Back->isEnabled());
}

TEST_F(HelpFixture, OpenExternalTakesTheHighlightedLinkRelativeToThePage)
{
    BrowsingWindow &w = make();
    ArgvRecorder browser;
    env->settings->findSetting(QStringLiteral("Environment/External Web Browser"))
        ->setValue(QStringLiteral("\"%1\"").arg(browser.program));
    w.linkClicked(QStringLiteral("file:///doc/guide/index.htm"));
    w.linkHighlighted(QStringLiteral("../api/list.htm#top"));
    w.browseOpenExternal();
    ASSERT_TRUE(QTest::qWaitFor([&] { return browser.ran(); }, 20000));
    EXPECT_EQ(browser.arguments(), QStringList{QStringLiteral("file:///doc/api/list.htm#top")});
}

TEST_F(HelpFixture, ContextHelpOpensThePageOfTheNearestNamedWindow)
{
    BrowsingWindow &w = shownWindow();
    auto *browser = new FakeWebBrowser(&w);
    auto *window = new QWidget(&w);
    window->setObjectName(QStringLiteral("$ide_calcpad_window"));
    auto *section = new QWidget(window);
    section->setObjectName(QStringLiteral("#keys"));
    auto *field = new QLineEdit(section);
    auto *layout = new QVBoxLayout(window);
    layout->addWidget(section);
    window->show();
    field->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), field);
    w.helpHelpClicked();
    const QString page = installationDirectory() + QStringLiteral("/html/ide_calcpad_window.htm#keys");
    EXPECT_EQ(browser->shown, QStringList{page});

    // No named window on the way: nothing happens.
    auto *loose = new QLineEdit(&w);
    loose->show();
    loose->setFocus();
    QApplication::processEvents();
    w.helpHelpClicked();
    EXPECT_EQ(browser->shown.size(), 1);
}

// A window's list is named after the window ("$ide_tasks_window-list"): F1 in it still opens
// the window's page, as the pages are named after the windows alone.
TEST_F(HelpFixture, ContextHelpInAPartNamedAfterItsWindowOpensTheWindowsPage)
{
    BrowsingWindow &w = shownWindow();
    auto *browser = new FakeWebBrowser(&w);
    auto *window = new QWidget(&w);
    window->setObjectName(QStringLiteral("$ide_tasks_window"));
    auto *list = new QLineEdit(window);
    list->setObjectName(QStringLiteral("$ide_tasks_window-list"));
    window->show();
    list->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), list);
    w.helpHelpClicked();
    EXPECT_EQ(browser->shown, QStringList{installationDirectory() + QStringLiteral("/html/ide_tasks_window.htm")});
}

TEST_F(HelpFixture, PackageCommandsOpenTheManagerWithTheirPresets)
{
    BrowsingWindow &w = make();
    usePackages(w, "<package name=\"old\" version=\"1.0\"/>",
                "<package name=\"old\" version=\"2.0\"/><package name=\"fresh\" version=\"1.0\"/>");
    w.installPackages();
    w.updatePackages();
    w.removePackages();
    w.reinstallPackages();
    w.updatePackage(QStringLiteral("old"));
    w.installPackages(QStringList{QStringLiteral("nobody"), QStringLiteral("fresh")});
    w.managePackages();
    ASSERT_EQ(w.managerRuns.size(), 7);
    struct Expected {
        int action;
        int filter;
        QStringList marked;
        bool summary;
    };
    const Expected expected[] = {
        {1, 0, {}, false},
        {5, 2, {QStringLiteral("old")}, false},
        {3, 1, {}, false},
        {4, 1, {}, false},
        {5, 2, {QStringLiteral("old")}, true},
        {-1, -1, {QStringLiteral("fresh")}, true},
        {-1, -1, {}, false},
    };
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(w.managerRuns[i].action, expected[i].action) << i;
        EXPECT_EQ(w.managerRuns[i].filter, expected[i].filter) << i;
        EXPECT_EQ(w.managerRuns[i].marked, expected[i].marked) << i;
        EXPECT_EQ(w.managerRuns[i].summaryPage, expected[i].summary) << i;
    }
}

TEST_F(HelpFixture, EmptyPackageListsShowTheirMessagesInsteadOfTheManager)
{
    BrowsingWindow &w = make();
    usePackages(w, QByteArray(), "<package name=\"fresh\" version=\"1.0\"/>");
    struct Case {
        void (KestWindow::*slot)();
        QString caption;
        QString text;
        QString informative;
    };
    const Case cases[] = {
        {&KestWindow::updatePackages, QStringLiteral("Package Manager"), QStringLiteral("No package updates available"),
         QStringLiteral("There are no package updates available at this time.")},
        {&KestWindow::removePackages, productTitle(), QStringLiteral("No packages installed"),
         QStringLiteral("You do not have an packages installed that can be removed.")},
        {&KestWindow::reinstallPackages, QStringLiteral("Package Manager"), QStringLiteral("No packages installed"),
         QStringLiteral("No packages were installed.")},
    };
    for (const Case &c : cases) {
        BoxAnswerer boxes({QStringLiteral("OK")});
        (w.*c.slot)();
        EXPECT_EQ(boxes.answered, 1);
        EXPECT_TRUE(boxes.seen.startsWith(c.caption + QLatin1Char('|'))) << boxes.seen.toStdString();
        EXPECT_TRUE(boxes.seen.contains(QLatin1Char('|') + c.text + QLatin1Char('|'))) << boxes.seen.toStdString();
        EXPECT_TRUE(boxes.seen.contains(c.informative)) << boxes.seen.toStdString();
    }
    EXPECT_TRUE(w.managerRuns.isEmpty());
}

TEST_F(HelpFixture, MissingPackagesAreOfferedOnlyWhenKnownAndNotInstalled)
{
    BrowsingWindow &w = make();
    usePackages(w, "<package name=\"have\" version=\"1.0\"/>", "<package name=\"need\" version=\"1.0\"/>");
    EXPECT_TRUE(w.installMissingPackages({QStringLiteral("unknown"), QStringLiteral("have")}));
    EXPECT_TRUE(w.managerRuns.isEmpty());
    w.managerAnswer = QDialog::Rejected;
    EXPECT_FALSE(w.installMissingPackages({QStringLiteral("need"), QStringLiteral("unknown")}));
    w.managerAnswer = QDialog::Accepted;
    EXPECT_TRUE(w.installMissingPackages({QStringLiteral("need")}));
    ASSERT_EQ(w.managerRuns.size(), 2);
    EXPECT_EQ(w.managerRuns[0].marked, QStringList{QStringLiteral("need")});
    EXPECT_EQ(w.managerRuns[0].current, QStringLiteral("need"));
    EXPECT_TRUE(w.managerRuns[0].summaryPage);
}

// The command runs the registry's own installation with the window's chooser, then offers the
// packages that installed ones still need (a cancelled choice installs nothing and still checks).
TEST_F(HelpFixture, ManualInstallationAsksForPackageFilesThenOffersMissingDependencies)
{
    BrowsingWindow &w = make();
    usePackages(w, "<package name=\"board\" version=\"1.0\"/>",
                "<package name=\"core\" version=\"1.0\" dependents=\"board\"/>");
    struct ChoosingHost : KestWindowPackageHost {
        using KestWindowPackageHost::KestWindowPackageHost;
        QStringList chooseFiles(const QString &caption, const QString &acceptText, const QString &filterName,
                                const QString &filterPattern, const QString &) override
        {
            asked << caption + u'|' + acceptText + u'|' + filterName + u'|' + filterPattern;
            return {};
        }
        QStringList asked;
    };
    auto *host = new ChoosingHost(&w, packageSystem.get());
    w.managerAnswer = QDialog::Accepted;
    BoxAnswerer boxes({QStringLiteral("Yes")});
    w.manualInstallPackages();
    EXPECT_EQ(host->asked, QStringList{QStringLiteral("Install Target Support Packages|&Install|Support Package "
                                                      "Files|*.kxq;*.kxr")});
    EXPECT_TRUE(boxes.seen.contains(QStringLiteral("|Package dependency warning|"))) << boxes.seen.toStdString();
    EXPECT_TRUE(boxes.seen.contains(QStringLiteral("  \"core\"\n"))) << boxes.seen.toStdString();
    ASSERT_EQ(w.managerRuns.size(), 1);
    EXPECT_EQ(w.managerRuns[0].marked, QStringList{QStringLiteral("core")});
    EXPECT_TRUE(w.managerRuns[0].summaryPage);
    delete host;
    EXPECT_EQ(dynamic_cast<KestWindowPackageHost *>(&packageSystem->host()), nullptr) << "the registry kept a gone host";
}

TEST_F(HelpFixture, RemovingAPackageDropsTheEntriesMadeForIt)
{
    BrowsingWindow &w = make();
    usePackages(w, "<package name=\"lib\" version=\"1.0\" title=\"Library\"/>"
                   "<package name=\"libx\" version=\"1.0\" title=\"Other\"/>",
                QByteArray());
    PackageSystemPackageInfo *lib = packageSystem->findPackage(QStringLiteral("lib"));
    PackageSystemPackageInfo *other = packageSystem->findPackage(QStringLiteral("libx"));
    ASSERT_TRUE(lib && other);
    HistoryManager *docs = history(History::PackageDocumentation);
    HistoryManager *favourites = history(History::BrowserFavorites);
    // In the order of the package system's signal: address, text, group.
    w.packageFileInstalled(lib, QStringLiteral("dynamic://packages/docs/lib/Manual"), QStringLiteral("Manual"),
                           QStringLiteral("Package Documentation"));
    w.packageFileInstalled(other, QStringLiteral("file:/p/guide.htm"), QStringLiteral("Guide"), QStringLiteral("Guides"));
    ASSERT_EQ(docs->links().size(), 2);
    const Bookmark entry = docs->items(7, 0).constLast();
    Bookmark kept(QStringLiteral("https://www.drevik.example/"), 0, 0, QStringLiteral("kept"), Bookmark::None);
    Bookmark made(QStringLiteral("file:///p/manual.htm"), 0, 0, QStringLiteral("made"), Bookmark::None);
    made.category = QStringLiteral("lib;Library");
    favourites->insert(kept);
    favourites->insert(made);
    const int before = favourites->links().size();
    QSignalSpy changed(favourites, &HistoryManager::changed);
    w.packageRemoved(lib);
    EXPECT_EQ(favourites->links().size(), before - 1);
    EXPECT_EQ(changed.size(), 1);
    ASSERT_EQ(docs->links().size(), 1);
    EXPECT_EQ(docs->links().first().text, QStringLiteral("Guide"));
    EXPECT_EQ(docs->links().first().location, QStringLiteral("file:/p/guide.htm"));
    EXPECT_EQ(docs->links().first().content, QStringLiteral("Guides"));
    EXPECT_EQ(docs->links().first().category, QStringLiteral("libx;Other"));
    (void)entry;
}

TEST_F(HelpFixture, SearchCollectsMatchesFromEveryWindowIntoASearchList)
{
    struct Source : QObject, SpotlightInterface {
        using QObject::QObject;
        QString seen;
        void spotlightSearch(const QString &text, HistoryManager &results) override
        {
            seen = text;
            results.insert(Bookmark(QStringLiteral("/src/") + text, 1, 1, text, Bookmark::None));
        }
    };
    BrowsingWindow &w = shownWindow();
    auto *first = new Source(&w);
    auto *second = new Source(&w);
    QString title;
    int found = 0;
    w.historyView = [&](HistoryManager *list, const QString &name) -> QWidget * {
        title = name;
        found = list->links().size();
        return new FakeEdit(name);
    };
    // The box has no parent until the description places it.
    KestComboBox *box = nullptr;
    for (QWidget *widget : QApplication::allWidgets())
        if (widget->objectName().startsWith(QLatin1String("SearchKestLineEdit")))
            box = qobject_cast<KestComboBox *>(widget);
    ASSERT_NE(box, nullptr);
    box->setEditText(QStringLiteral("  main   loop "));
    const int open = w.editorController().edits().size();
    w.searchKest();
    EXPECT_EQ(first->seen, QStringLiteral("main loop"));
    EXPECT_EQ(second->seen, QStringLiteral("main loop"));
    EXPECT_EQ(title, QStringLiteral("Search"));
    EXPECT_EQ(found, 2);
    EXPECT_EQ(w.editorController().edits().size(), open + 1);
    EXPECT_EQ(box->lineEdit()->selectedText(), QStringLiteral("  main   loop "));

    // An empty search only selects the box's text.
    box->setEditText(QStringLiteral("   "));
    first->seen.clear();
    w.searchKest();
    EXPECT_TRUE(first->seen.isEmpty());
    EXPECT_EQ(w.editorController().edits().size(), open + 1);
}

TEST_F(HelpFixture, FeedsThatAreNotXmlAreDropped)
{
    BrowsingWindow &w = make();
    HistoryManager *news = history(History::RSS);
    const QString bad = files.filePath(QStringLiteral("bad.rss"));
    const QString good = files.filePath(QStringLiteral("good.rss"));
    for (const auto &[path, text] : {std::pair{bad, QByteArray("<rss><channel><item><title>cut")},
                                     std::pair{good, QByteArray("<rss><channel><title>News</title><item><title>New "
                                                                "release</title><link>https://www.drevik.example/r"
                                                                "</link></item></channel></rss>")}}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    DownloadInfo download;
    download.destination = bad;
    w.feedDownloadFinished(download);
    download.destination = files.filePath(QStringLiteral("missing.rss"));
    w.feedDownloadFinished(download);
    EXPECT_TRUE(news->links().isEmpty());
    download.destination = good;
    w.feedDownloadFinished(download);
    ASSERT_EQ(news->links().size(), 1);
    EXPECT_EQ(news->links().first().text, QStringLiteral("New release"));
}

// The pinned favourites that are feeds (".rss" in that case) are fetched through the window's
// download list and read into the news; an unpinned one and an upper-case ".RSS" are not.
TEST_F(HelpFixture, FeedRefreshFetchesThePinnedFeedsIntoTheNews)
{
    BrowsingWindow &w = make();
    QTemporaryDir served;
    ASSERT_TRUE(served.isValid());
    const auto publish = [&](const char *name, const QByteArray &title) {
        QFile file(served.filePath(QLatin1String(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<rss><channel><title>News</title><item><title>" + title
                   + "</title><link>https://www.drevik.example/" + title + "</link></item></channel></rss>");
    };
    publish("one.rss", "served");
    publish("two.rss", "unpinned");
    publish("three.RSS", "upper");
    QProcess server;
    server.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral(TARVEX_SOURCE_DIR "/ide/downloads/tests/data/httpserver.py"), served.path()});
    ASSERT_TRUE(server.waitForReadyRead(10000));
    const QString base = QStringLiteral("http://127.0.0.1:%1/files/").arg(server.readLine().trimmed().toInt());
    w.setNewsFeedUpdater(new NewsFeedUpdater(new DownloadList(&w), history(History::RSS), &w));
    HistoryManager *favourites = history(History::BrowserFavorites);
    for (const auto &[name, pinned] : {std::pair{"one.rss", true}, std::pair{"two.rss", false},
                                       std::pair{"three.RSS", true}}) {
        Bookmark link(base + QLatin1String(name), 0, 0, QString::fromLatin1(name), Bookmark::None);
        link.pinned = pinned;
        favourites->insert(link);
    }
    w.updateFeeds();
    HistoryManager *news = history(History::RSS);
    QDeadlineTimer deadline(20000);
    while (news->links().isEmpty() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QTest::qWait(500);
    ASSERT_EQ(news->links().size(), 1);
    EXPECT_EQ(news->links().first().text, QStringLiteral("served"));
    server.kill();
    server.waitForFinished(5000);
}

TEST_F(HelpFixture, FavouritesTakeTheLinkOfTheDocumentShown)
{
    struct Page : FakeEdit, URLInterface {
        using FakeEdit::FakeEdit;
        Bookmark currentLink() const override
        {
            return Bookmark(QStringLiteral("https://www.drevik.example/p"), 0, 0, QStringLiteral("Page"), Bookmark::None);
        }
    };
    BrowsingWindow &w = make();
    HistoryManager *favourites = history(History::BrowserFavorites);
    const int before = favourites->links().size();
    w.addDocument(QStringLiteral("plain"));
    w.addToFavorites();
    EXPECT_EQ(favourites->links().size(), before);
    w.furniture().sites.editLeftGroup->addWidget(new Page(QStringLiteral("page")), WindowGroup::Active);
    w.addToFavorites();
    ASSERT_EQ(favourites->links().size(), before + 1);
    EXPECT_EQ(favourites->items(7, 1).first().location, QStringLiteral("https://www.drevik.example/p"));
}

} // namespace
