// The news window over a news history: the grouping setting and its combo, the tool tips of
// history lists, the separator between news rows, and a feed served on 127.0.0.1 fetched
// through the download list into the window.
#include "ide/packages/gui/NewsWindow.h"

#include "ide/downloads/DownloadList.h"
#include "ide/downloads/HistoryManager.h"
#include "ide/downloads/UpdateNotifiers.h"
#include "ide/windows/HistoryWindow.h"
#include "properties/EnvironmentPropertyValue.h"
#include "properties/EnvironmentSettings.h"

#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

void ensureNewsApplication()
{
    if (!QApplication::instance()) {
        static int argc = 1;
        static char name[] = "packagesgui_tests";
        static char *argv[] = {name, nullptr};
        new QApplication(argc, argv);
    }
}

Bookmark newsLink(const QString &title, const QString &address, const QString &category, int daysAgo)
{
    Bookmark link(address, 0, 0, title, Bookmark::None);
    link.category = category;
    link.setField(12, QDateTime::currentDateTime().addDays(-daysAgo));
    return link;
}

class NewsWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ensureNewsApplication();
        ASSERT_TRUE(scratch.isValid());
        setRootUserDirectory(scratch.filePath("home"));
        settings = std::make_unique<EnvironmentSettings>();
        settings->defineSettings();
        settings->setSaveEnabled(false);
        news.insert(newsLink("Low-power modes", "https://www.drevik.example/lpm", "Power", 1));
        news.insert(newsLink("Clock system", "https://www.drevik.example/clocks", "Clocks", 1));
        window = std::make_unique<RSSWindow>("Latest &News", QPixmap(), "LatestNewsWindow", nullptr,
                                             "$ide_latest_news_window", &news, settings.get());
        window->resize(360, 400);
        window->show();
    }
    void TearDown() override
    {
        window.reset();
        settings.reset();
        setRootUserDirectory(QString());
    }

    QTemporaryDir scratch;
    std::unique_ptr<EnvironmentSettings> settings;
    HistoryManager news;
    std::unique_ptr<RSSWindow> window;
};

TEST_F(NewsWindowTest, GroupingFollowsTheSettingAndItsCombo)
{
    EXPECT_EQ(window->groupingSetting()->value(), "Ordered by date");
    EXPECT_EQ(window->historyQuery().primary, 12);
    EXPECT_EQ(window->list()->query().primary, 12);
    EXPECT_EQ(window->groupingCombo()->currentText(), "Grouped by date");
    EXPECT_EQ(window->groupingCombo()->objectName(), "LatestNewsGroupingCombo:flat");
    EXPECT_EQ(window->refreshButton()->objectName(), "LatestNewsRefresh");
    EXPECT_EQ(settings->findSetting(RSSWindow::groupingSettingName), window->groupingSetting());
    for (const char *perspective : {"Standard", "Debug", "Welcome"})
        EXPECT_EQ(window->defaultDockSite(perspective), "DockRightMiddle");
    EXPECT_TRUE(window->rowText().contains("Low-power modes"));

    window->groupingCombo()->textActivated("Grouped by category");
    EXPECT_EQ(window->groupingSetting()->value(), "Grouped by category");
    EXPECT_EQ(window->list()->query().primary, 9);
    EXPECT_EQ(window->list()->headerItem()->text(0), "Category");
    // The same choice again leaves the list as it is.
    QTreeWidgetItem *current = window->list()->topLevelItem(0);
    window->list()->setCurrentItem(current);
    window->groupingCombo()->textActivated("Grouped by category");
    EXPECT_EQ(window->list()->currentItem(), current);

    window->groupingCombo()->textActivated("Grouped by feed");
    EXPECT_EQ(window->list()->query().primary, 16);
    EXPECT_EQ(window->list()->headerItem()->text(0), "Channel");

    // Another window made on the same settings finds the setting and its value.
    RSSWindow second("Latest &News", QPixmap(), "LatestNewsWindow", nullptr, "second", &news, settings.get());
    EXPECT_EQ(second.groupingSetting(), window->groupingSetting());
    EXPECT_EQ(second.groupingCombo()->currentText(), "Grouped by feed");
    EXPECT_EQ(second.historyQuery().primary, 16);
}

TEST_F(NewsWindowTest, ToolTipsOfRatingAndPinColumns)
{
    HistoryManager favourites;
    favourites.insert(Bookmark("https://www.drevik.example/news.atom", 0, 0, "News", Bookmark::None));
    favourites.insert(Bookmark("https://www.drevik.example/page.html", 0, 0, "Page", Bookmark::None));
    HistoryListView list(&favourites, nullptr, "favourites");
    list.setColumns(BookmarkQuery{1, 1, 0}, {1, 3, 10});
    list.resize(400, 200);
    list.show();
    QCoreApplication::processEvents();
    RSSTip tip(&list);
    list.expandAll();
    QCoreApplication::processEvents();
    QStringList pins;
    for (QTreeWidgetItemIterator it(&list); *it; ++it) {
        QTreeWidgetItem *row = *it;
        if (!HistoryListView::linkOf(row))
            continue;
        const QRect rect = list.visualItemRect(row);
        const int rating = list.header()->sectionViewportPosition(1) + 2;
        const int pin = list.header()->sectionViewportPosition(2) + 2;
        EXPECT_EQ(tip.textAt(QPoint(rating, rect.center().y())), "Set rating for this item");
        pins.append(HistoryListView::linkOf(row)->title() + ": " + tip.textAt(QPoint(pin, rect.center().y())));
    }
    pins.sort();
    EXPECT_EQ(pins, (QStringList{"News: Subscribe to feed", "Page: Pin item to the dashboard"}));
}

TEST_F(NewsWindowTest, OnlyANewsRowFollowedByAnotherHasTheSeparator)
{
    HistoryListView *list = window->list();
    std::vector<RSSListViewItem *> rows;
    for (QTreeWidgetItemIterator it(list); *it; ++it)
        if (auto *row = dynamic_cast<RSSListViewItem *>(*it))
            rows.push_back(row);
    ASSERT_EQ(rows.size(), 2u);
    const auto lastLine = [list](RSSListViewItem *row) {
        const int h = row->height();
        QImage image(200, h, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        row->paintCell(&painter, list->palette(), 0, 200, 0);
        painter.end();
        return image.pixelColor(100, h - 1);
    };
    EXPECT_EQ(lastLine(rows.front()), QColor(204, 204, 204));
    EXPECT_NE(lastLine(rows.back()), QColor(204, 204, 204));
}

TEST_F(NewsWindowTest, AServedFeedShowsInTheWindow)
{
    QTemporaryDir served;
    QFile::copy(QStringLiteral(TARVEX_DOWNLOADS_TEST_DATA "/feed_rss.xml"), served.filePath("tips.rss"));
    QProcess server;
    server.start("/usr/bin/python3", {QStringLiteral(TARVEX_DOWNLOADS_TEST_DATA "/httpserver.py"), served.path()});
    ASSERT_TRUE(server.waitForReadyRead(10000));
    const int port = server.readLine().trimmed().toInt();
    DownloadList downloads;
    HistoryManager feeds;
    NewsFeedUpdater updater(&downloads, &feeds);
    updater.setDirectory(scratch.filePath("feeds"));
    RSSWindow shown("Latest &News", QPixmap(), "LatestNewsWindow", nullptr, "shown", &feeds, settings.get());
    shown.setFeedFetcher([&updater](const QString &address, const QString &name) { updater.updateFeed(address, name); });
    int refreshed = 0;
    shown.setRefresh([&refreshed] { ++refreshed; });
    shown.refreshButton()->click();
    EXPECT_EQ(refreshed, 1);

    shown.requestFeed(QStringLiteral("http://127.0.0.1:%1/files/tips.rss").arg(port));
    QDeadlineTimer deadline(20000);
    while (!shown.rowText().contains("Clock system") && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    server.kill();
    server.waitForFinished(5000);
    EXPECT_TRUE(shown.rowText().contains("Clock system")) << shown.rowText().toStdString();
    EXPECT_TRUE(shown.rowText().contains("Low-power modes")) << shown.rowText().toStdString();
}

} // namespace
