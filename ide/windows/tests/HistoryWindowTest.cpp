// History windows on real stores: the refresh timer, rating and pin presses, the grouping cycle
// of the first heading, deletes, drops, the waypoint rule and the Error List's order.
#include "ide/windows/HistoryWindow.h"

#include "ide/downloads/HistoryManager.h"
#include "ide/search/gui/BookmarkDragObject.h"
#include "ide/search/gui/BookmarkEditDialog.h"
#include "ide/shell/DockHost.h"
#include "ide/windows/tests/ToolWindowsTestApp.h"
#include "kit/KestLineEdit.h"
#include "kit/KestMessageBox.h"
#include "kit/SpecialListItems.h"

#include <QHeaderView>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

Bookmark fileLink(const QString &path, int daysAgo = 0, const QString &category = QString())
{
    Bookmark link(path, 3, -1, QString(), Bookmark::None);
    link.time = QDateTime::currentDateTime().addDays(-daysAgo);
    link.category = category;
    return link;
}

class HistoryWindowTest : public testing::Test {
protected:
    void SetUp() override
    {
        toolWindowsTestApp();
        window = std::make_unique<HistoryWindow>(QStringLiteral("Recent Files"), QPixmap(),
                                                 QStringLiteral("FileHistoryWindow"), nullptr,
                                                 QStringLiteral("$ide_file_history_window"), &store, nullptr);
        window->resize(400, 300);
    }

    // The window shown at a dock's width, its list filled again from the store.
    void showRefilledAt(int width)
    {
        window->resize(width, 400);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        window->updateHistory();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !window->refreshPending(); }, 10000));
        QCoreApplication::processEvents();
    }

    // The window's answers to a question box that would otherwise wait for the user.
    void answerQuestions(bool yes)
    {
        QTimer::singleShot(0, [yes] {
            for (QWidget *top : QApplication::topLevelWidgets())
                if (auto *box = qobject_cast<KestMessageBox *>(top))
                    yes ? box->accept() : box->reject();
        });
    }

    // Runs `act` on the first top-level widget of type T once it shows, from the event loop of
    // whatever modal call waits for it.
    template <typename T>
    static void whenShown(std::function<void(T *)> act)
    {
        auto *poll = new QTimer;
        poll->setInterval(10);
        QObject::connect(poll, &QTimer::timeout, [poll, act] {
            for (QWidget *top : QApplication::topLevelWidgets())
                if (auto *widget = qobject_cast<T *>(top); widget && widget->isVisible()) {
                    poll->stop();
                    poll->deleteLater();
                    act(widget);
                    return;
                }
        });
        poll->start();
    }

    HistoryManager store;
    std::unique_ptr<HistoryWindow> window;
};

TEST_F(HistoryWindowTest, ChangesWithinTheDelayRefreshOnceAndAHiddenWindowWhenShown)
{
    window->show();
    int populated = 0;
    QObject::connect(window->refreshTimer(), &QTimer::timeout, [&] { ++populated; });
    store.insert(fileLink(QStringLiteral("/src/a.c")));
    store.insert(fileLink(QStringLiteral("/src/b.c")));
    EXPECT_TRUE(window->refreshPending());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window->refreshPending(); }, 10000));
    QTest::qWait(450);
    EXPECT_EQ(populated, 1);
    EXPECT_EQ(window->list()->topLevelItemCount(), 2);

    window->hide();
    store.insert(fileLink(QStringLiteral("/src/c.c")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window->refreshTimer()->isActive(); }, 10000));
    EXPECT_TRUE(window->refreshPending());
    EXPECT_EQ(window->list()->topLevelItemCount(), 2);
    window->show();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window->refreshPending(); }, 10000));
    EXPECT_EQ(window->list()->topLevelItemCount(), 3);
}

TEST_F(HistoryWindowTest, APressInTheRatingColumnRatesByItsDistanceFromTheEdge)
{
    window->setColumns({1, 3, 10}, {0}, BookmarkQuery{0, 1, 0});
    window->groupView();
    window->show();
    store.insert(fileLink(QStringLiteral("/src/a.c")));
    window->updateHistory();
    QTreeWidgetItem *row = window->list()->topLevelItem(0);
    ASSERT_NE(row, nullptr);
    const int edge = window->list()->header()->sectionViewportPosition(1);
    const int y = window->list()->visualItemRect(row).center().y();
    for (auto [offset, rating] : {std::pair{25, 1}, std::pair{100, 5}, std::pair{40, 2}, std::pair{3, 0}}) {
        window->pressAt(window->list()->topLevelItem(0), 1, QPoint(edge + offset, y));
        EXPECT_EQ(store.links().first().importance, rating) << offset;
    }
    // The pin column toggles the pin.
    window->pressAt(window->list()->topLevelItem(0), 2, QPoint(0, y));
    EXPECT_TRUE(store.links().first().pinned);
    window->pressAt(window->list()->topLevelItem(0), 2, QPoint(0, y));
    EXPECT_FALSE(store.links().first().pinned);
    // Typed digits rate the current row.
    window->list()->setCurrentItem(window->list()->topLevelItem(0));
    QTest::keyClick(window->list(), Qt::Key_4);
    EXPECT_EQ(store.links().first().importance, 4);
}

// The Favorites window fills while it is still small (before its dock is laid out); once shown
// at its dock's width its Title column holds the titles whole, as far as the other columns leave
// room, and a width the user gives the column stays through later resizes.
TEST_F(HistoryWindowTest, TheTitleColumnGrowsToItsTitlesWhenTheWindowDoes)
{
    window->setColumns({1, 3, 10}, {9, 3, 0}, BookmarkQuery{9, 1, 0});
    window->groupView();
    window->resize(90, 200);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    const QString title = QStringLiteral("MSP430 Family User's Guide");
    Bookmark link(QStringLiteral("https://example.com/guide.pdf"), 0, -1, title, Bookmark::None);
    link.time = QDateTime::currentDateTime();
    store.insert(link);
    window->updateHistory();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->refreshPending(); }, 10000));
    HistoryListView *list = window->list();
    ASSERT_GE(list->topLevelItemCount(), 1);
    window->resize(420, 300);
    QCoreApplication::processEvents();
    const int needed = list->fontMetrics().horizontalAdvance(title);
    EXPECT_GE(list->columnWidth(0), needed);
    EXPECT_LT(list->columnWidth(0), list->viewport()->width());

    list->header()->resizeSection(0, 120);
    window->resize(500, 300);
    QCoreApplication::processEvents();
    EXPECT_EQ(list->columnWidth(0), 120);
}

// At the width the Favorites dock has on a 1366-pixel screen (a fifth of it) and on a
// 1600-pixel one, the Rating and Pin columns take what their stars, pin and headings need and
// the Title column the rest: no horizontal scroll bar, and the titles read as far as that room
// goes (at the wider screen, all of them).
TEST_F(HistoryWindowTest, FavoritesAtADocksWidthGiveTheTitleColumnTheRoom)
{
    window->setColumns({1, 3, 10}, {9, 3, 0}, BookmarkQuery{9, 1, 0});
    window->groupView();
    const QStringList titles = {QStringLiteral("Frequently Asked Questions"), QStringLiteral("Getting Started"),
                                QStringLiteral("Support")};
    for (const QString &title : titles) {
        Bookmark link(QStringLiteral("https://example.com/") + title.left(3), 0, -1, title, Bookmark::None);
        link.time = QDateTime::currentDateTime();
        link.category = QStringLiteral("Drevik");
        store.insert(link);
    }
    for (const int width : {265, 318}) {
        SCOPED_TRACE(width);
        ASSERT_NO_FATAL_FAILURE(showRefilledAt(width));
        HistoryListView *list = window->list();
        ASSERT_EQ(list->columnCount(), 3);
        const int room = list->viewport()->width();
        EXPECT_LE(list->header()->length(), room);
        EXPECT_FALSE(list->horizontalScrollBar()->isVisible());
        // Five stars of 16 pixels and the cell's margins; a pin and its heading.
        EXPECT_LE(list->columnWidth(1), std::max(list->header()->sectionSizeHint(1), 5 * 16 + 8));
        const int pin = std::max(list->header()->sectionSizeHint(2), 16 + 8);
        const QFontMetrics metrics(list->font());
        const int indent = list->indentation() + 8;
        bool whole = true;
        for (const QString &title : titles)
            whole = whole && list->columnWidth(0) >= metrics.horizontalAdvance(title) + indent;
        // The titles read whole, or the Title column has all the room the others leave.
        EXPECT_TRUE(whole || list->columnWidth(0) >= room - list->columnWidth(1) - pin) << list->columnWidth(0);
        // On the wider screen the longest title reads whole; on the smaller, the shorter ones.
        const QString longest = width > 300 ? titles.at(0) : titles.at(1);
        EXPECT_GE(list->columnWidth(0), metrics.horizontalAdvance(longest) + indent) << longest.toStdString();
        // What a driver of the running IDE reads: the titles the column cuts.
        EXPECT_FALSE(list->cutText().contains(longest)) << list->cutText().toStdString();
        EXPECT_EQ(list->cutText().isEmpty(), whole) << list->cutText().toStdString();
        // A cut title reads whole in the row's tip, with its address.
        QTreeWidgetItem *first = list->topLevelItem(0)->child(0);
        ASSERT_NE(first, nullptr);
        const QPoint over = list->visualItemRect(first).center();
        const QString tip = RSSTip(list).textAt(QPoint(list->columnViewportPosition(0) + 30, over.y()));
        EXPECT_TRUE(tip.startsWith(first->text(0) + QLatin1Char('\n') + QStringLiteral("https://example.com/")))
            << tip.toStdString();
        window->hide();
    }
}

// Recent Files at the width of its dock on a 1366-pixel screen and on a 1600-pixel one: the File
// column is as wide as the names need (the header's own hundred pixels pushed Last Visited past
// the edge, and a File column that gave way to the dates' heading cut the names), never narrower
// than its heading, and Last Visited has the rest; nothing scrolls sideways. On the narrower dock
// the dates are what is cut, and a cut date reads whole in its tip. A width the user gives the
// File column stays through refills and resizes.
TEST_F(HistoryWindowTest, RecentFilesAtADocksWidthFitTheFileColumnToItsNames)
{
    window->setColumns({5, 3, 10, 7}, {7, 9, 0}, BookmarkQuery{7, 7, 0});
    window->groupView();
    HistoryListView *list = window->list();
    // Empty (as on the first start), the list shows its headings whole within its width: the
    // stars and the pin as wide as their pictures, not the header's own hundred pixels each.
    window->resize(265, 400);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    QCoreApplication::processEvents();
    EXPECT_LE(list->header()->length(), list->viewport()->width());
    EXPECT_EQ(list->horizontalScrollBar()->maximum(), 0);
    EXPECT_LE(list->columnWidth(1), std::max(list->header()->sectionSizeHint(1), 5 * 16 + 8));
    EXPECT_LE(list->columnWidth(2), std::max(list->header()->sectionSizeHint(2), 16 + 8));
    for (int column = 0; column < 4; ++column)
        EXPECT_GE(list->columnWidth(column), list->header()->sectionSizeHint(column)) << column;
    window->hide();
    const QStringList names = {QStringLiteral("main.c"), QStringLiteral("vectors.s"), QStringLiteral("memory.xml")};
    for (const QString &name : names)
        store.insert(fileLink(QStringLiteral("/work/helloc/") + name));
    for (const int width : {265, 318}) {
        SCOPED_TRACE(width);
        ASSERT_NO_FATAL_FAILURE(showRefilledAt(width));
        ASSERT_EQ(list->columnCount(), 4);
        EXPECT_LE(list->header()->length(), list->viewport()->width());
        EXPECT_EQ(list->horizontalScrollBar()->maximum(), 0);
        EXPECT_TRUE(list->cutText().isEmpty()) << list->cutText().toStdString();
        for (int column = 0; column < 3; ++column)
            EXPECT_GE(list->columnWidth(column), list->header()->sectionSizeHint(column)) << column;
        EXPECT_GE(list->columnWidth(3), list->header()->minimumSectionSize());
        // No wider than the names need: the rest is Last Visited's.
        int longest = 0;
        for (const QString &name : names)
            longest = std::max(longest, list->fontMetrics().horizontalAdvance(name));
        EXPECT_LE(list->columnWidth(0), std::max(list->header()->sectionSizeHint(0), longest + list->indentation() + 16));
        QTreeWidgetItem *first = list->topLevelItem(0)->child(0);
        ASSERT_NE(first, nullptr);
        const QString date = first->data(3, Qt::DisplayRole).toString();
        ASSERT_FALSE(date.isEmpty());
        const bool cut = list->columnWidth(3) < list->fontMetrics().horizontalAdvance(date) + 4;
        // The narrower dock cuts the dates; their tips hold them.
        if (width < 300)
            EXPECT_TRUE(cut) << list->columnWidth(3);
        const QPoint over(list->columnViewportPosition(3) + 10, list->visualItemRect(first).center().y());
        EXPECT_EQ(RSSTip(list).textAt(over), cut ? date : QString());
        window->hide();
    }
    window->show();
    list->header()->resizeSection(0, 70);
    window->updateHistory();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->refreshPending(); }, 10000));
    window->resize(300, 400);
    QCoreApplication::processEvents();
    EXPECT_EQ(list->columnWidth(0), 70);
}

TEST_F(HistoryWindowTest, TheFirstHeadingCyclesThroughTheGroupKinds)
{
    window->setColumns({1, 3}, {7, 9, 0}, BookmarkQuery{7, 1, 0});
    window->groupView();
    store.insert(fileLink(QStringLiteral("/src/a.c"), 0, QStringLiteral("Work")));
    store.insert(fileLink(QStringLiteral("/src/b.c"), 3, QStringLiteral("Play")));
    window->show();
    window->updateHistory();
    EXPECT_EQ(window->list()->query().primary, 7);
    QStringList headings;
    for (int i = 0; i < window->list()->topLevelItemCount(); ++i)
        headings.append(window->list()->topLevelItem(i)->text(0));
    EXPECT_EQ(headings.size(), 2);
    EXPECT_EQ(headings.first(), Bookmark(fileLink(QStringLiteral("/x"))).fieldText(7));
    const int expected[] = {9, 0, 7, 9};
    for (int kind : expected) {
        window->headerClicked(0);
        EXPECT_EQ(window->list()->query().primary, kind);
    }
    // Grouped by category: the headings are the categories.
    EXPECT_EQ(window->list()->topLevelItem(0)->text(0), QStringLiteral("Play"));
    EXPECT_EQ(window->list()->topLevelItem(0)->child(0)->data(0, Qt::DisplayRole).toString(), QStringLiteral("b.c"));
}

TEST_F(HistoryWindowTest, TheReadingListShowsHeadingsLinksAndTheirDescriptions)
{
    Bookmark described = fileLink(QStringLiteral("https://www.drevik.example/news/1"), 0, QStringLiteral("News"));
    described.text = QStringLiteral("Release notes");
    described.content = QStringLiteral("<p>What changed in <b>this</b> release.</p>");
    Bookmark plain = fileLink(QStringLiteral("https://www.drevik.example/news/2"), 0, QStringLiteral("News"));
    plain.text = QStringLiteral("No description");
    plain.content = QStringLiteral("  <p></p> ");
    store.insert(described);
    store.insert(plain);
    window->setReadingListQuery(BookmarkQuery{9, 1, 0});
    window->flatView();
    EXPECT_EQ(window->list()->mode(), 0);
    EXPECT_TRUE(window->list()->isHeaderHidden());
    // The heading, then each link at the top level, the described one followed by its text.
    ASSERT_EQ(window->list()->topLevelItemCount(), 4);
    EXPECT_EQ(window->list()->topLevelItem(0)->text(0), QStringLiteral("News"));
    QStringList kinds;
    for (int i = 1; i < 4; ++i) {
        QTreeWidgetItem *row = window->list()->topLevelItem(i);
        kinds.append(HistoryListView::linkOf(row) ? HistoryListView::linkOf(row)->text : QStringLiteral("(description)"));
    }
    EXPECT_EQ(kinds, (QStringList{QStringLiteral("No description"), QStringLiteral("Release notes"),
                                  QStringLiteral("(description)")}));
    window->groupView();
    EXPECT_EQ(window->list()->mode(), 1);
    EXPECT_FALSE(window->list()->isHeaderHidden());
}

TEST_F(HistoryWindowTest, RemoveUnpinnedWithEveryLinkPinnedRemovesNothing)
{
    Bookmark a = fileLink(QStringLiteral("/src/a.c"));
    a.pinned = true;
    Bookmark b = fileLink(QStringLiteral("/src/b.c"));
    b.pinned = true;
    store.insert(a);
    store.insert(b);
    answerQuestions(true);
    window->removeUnpinnedBookmarks();
    EXPECT_EQ(store.links().size(), 2);

    Bookmark c = fileLink(QStringLiteral("/src/c.c"));
    store.insert(c);
    answerQuestions(true);
    window->removeUnpinnedBookmarks();
    EXPECT_EQ(store.links().size(), 2);

    answerQuestions(false);
    window->removeAllBookmarks();
    EXPECT_EQ(store.links().size(), 2);
    answerQuestions(true);
    window->removeAllBookmarks();
    EXPECT_TRUE(store.isEmpty());
}

TEST_F(HistoryWindowTest, EditRunsTheBookmarkDialogOnTheStoreAndWritesOnlyTheLevelChanged)
{
    Bookmark link = fileLink(QStringLiteral("/src/clock.c"));
    link.text = QStringLiteral("clock");
    const QUuid id = store.insert(link);
    window->setColumns({1, 3}, {0}, BookmarkQuery{0, 1, 0});
    window->show();
    window->updateHistory();
    auto selectRow = [&] {
        window->updateHistory();
        QTreeWidgetItem *row = window->list()->topLevelItem(0);
        if (row && !HistoryListView::linkOf(row))
            row = row->child(0);
        window->list()->setCurrentItem(row);
        return row;
    };
    QTreeWidgetItem *row = selectRow();
    ASSERT_TRUE(row);

    // The row's menu offers Edit.
    bool editEnabled = false;
    whenShown<QMenu>([&](QMenu *menu) {
        for (QAction *action : menu->actions())
            if (action->text() == QLatin1String("&Edit..."))
                editEnabled = action->isEnabled();
        menu->close();
    });
    window->contextMenuRequested(window->list()->visualItemRect(row).center());
    EXPECT_TRUE(editEnabled);

    struct Case {
        const char *title;   // typed into the title field; null leaves it
        int importanceIndex; // chosen in the importance combo; -1 leaves it
        int ratingIndex;     // chosen in the rating combo; -1 leaves it
        bool accept;
        const char *storedTitle;
        int storedLevel;
    };
    const Case cases[] = {
        // The importance combo shows "Normal" for an unset level: left alone it writes nothing.
        {"Clock setup", -1, -1, true, "Clock setup", 0},
        {nullptr, -1, 2, true, "Clock setup", 2},
        {nullptr, 5, -1, true, "Clock setup", 5},
        {"Discarded", -1, 1, false, "Clock setup", 5},
    };
    for (const Case &c : cases) {
        selectRow();
        bool shown = false;
        whenShown<BookmarkEditDialog>([&](BookmarkEditDialog *dialog) {
            shown = true;
            EXPECT_EQ(dialog->urlEdit()->text(), QStringLiteral("/src/clock.c"));
            if (c.title)
                dialog->titleEdit()->setText(QString::fromLatin1(c.title));
            if (c.importanceIndex >= 0)
                dialog->importanceCombo()->setCurrentIndex(c.importanceIndex);
            if (c.ratingIndex >= 0)
                dialog->ratingCombo()->setCurrentIndex(c.ratingIndex);
            c.accept ? dialog->accept() : dialog->reject();
        });
        window->editBookmark();
        EXPECT_TRUE(shown) << c.storedTitle;
        ASSERT_EQ(store.links().size(), 1);
        const Bookmark stored = store.links().value(id);
        EXPECT_EQ(stored.text, QString::fromLatin1(c.storedTitle));
        EXPECT_EQ(stored.importance, c.storedLevel) << c.storedTitle;
        EXPECT_EQ(stored.location, QStringLiteral("/src/clock.c"));
    }
    // The list follows the edit.
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->rowText().contains(QStringLiteral("Clock setup")); }, 10000));
}

TEST_F(HistoryWindowTest, DropsBecomeInboxLinks)
{
    QMimeData text;
    text.setText(QStringLiteral("Check the clock divider"));
    EXPECT_TRUE(window->list()->dropMimeSource(&text));
    ASSERT_EQ(store.links().size(), 1);
    const Bookmark note = store.links().first();
    EXPECT_EQ(note.text, QStringLiteral("Check the clock divider"));
    EXPECT_TRUE(note.location.isEmpty());
    EXPECT_EQ(note.category, QStringLiteral("Inbox"));

    QMimeData web;
    web.setText(QStringLiteral("https://www.drevik.example/faq\nanswers"));
    window->list()->dropMimeSource(&web);
    QMimeData link;
    Bookmark dragged = fileLink(QStringLiteral("/src/dragged.c"));
    link.setData(QLatin1String(Bookmark::dragMimeType), dragged.toDragData());
    window->list()->dropMimeSource(&link);
    QStringList locations;
    for (const Bookmark &entry : store.links())
        if (entry.category == QLatin1String("Inbox"))
            locations.append(entry.location);
    locations.sort();
    EXPECT_EQ(locations, (QStringList{QString(), QStringLiteral("/src/dragged.c"),
                                      QStringLiteral("https://www.drevik.example/faq")}));
    QMimeData nothing;
    EXPECT_FALSE(window->list()->dropMimeSource(&nothing));
}

// A drag of several bookmarks brings every one of them in, and so does a list of dropped files.
TEST_F(HistoryWindowTest, ADragOfSeveralLinksAddsEachOfThem)
{
    const QList<Bookmark> dragged{fileLink(QStringLiteral("/src/one.c")), fileLink(QStringLiteral("/src/two.c")),
                                  fileLink(QStringLiteral("/src/three.c"))};
    BookmarkDragObject drag(dragged);
    EXPECT_TRUE(window->list()->dropMimeSource(&drag));
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(QStringLiteral("/src/four.c")), QUrl::fromLocalFile(QStringLiteral("/src/five.c"))});
    EXPECT_TRUE(window->list()->dropMimeSource(&files));

    QStringList locations;
    for (const Bookmark &entry : store.links()) {
        EXPECT_EQ(entry.category, QStringLiteral("Inbox")) << entry.location.toStdString();
        locations.append(entry.location);
    }
    locations.sort();
    EXPECT_EQ(locations, (QStringList{"/src/five.c", "/src/four.c", "/src/one.c", "/src/three.c", "/src/two.c"}));
}

TEST_F(HistoryWindowTest, AWaypointAtAPinnedOlderPlaceOnlyMovesIt)
{
    Bookmark first(QStringLiteral("/src/a.c"), 10, -1, QStringLiteral("a"), Bookmark::None);
    first.pinned = true;
    first.serial = 1;
    Bookmark second(QStringLiteral("/src/b.c"), 20, -1, QStringLiteral("b"), Bookmark::None);
    second.pinned = true;
    second.serial = 2;
    const QUuid firstId = store.insert(first);
    store.insert(second);
    window->updateHistory();
    window->setCurrent(store.links().value(firstId));
    window->addWaypoint(Bookmark(QStringLiteral("/src/a.c"), 14, -1, QStringLiteral("a moved"), Bookmark::None));
    EXPECT_EQ(store.links().size(), 2);
    EXPECT_EQ(store.links().value(firstId).line, 14);
    EXPECT_EQ(store.links().value(firstId).text, QStringLiteral("a moved"));
}

// The main window as the windows see it: where a link asks to go.
class LocatingHost : public QWidget, public DockHost {
public:
    QList<Bookmark> located;
    // Whether the watched store recorded visits while the link was opened.
    HistoryManager *watched = nullptr;
    QList<bool> recording;
    void locateBookmark(const Bookmark &link) override
    {
        located.append(link);
        if (watched)
            recording.append(watched->isEnabled());
    }
};

TEST(HistoryLinks, ActivatingARowGoesThereOnceAndTheSearchViewOpensWithoutRecording)
{
    toolWindowsTestApp();
    HistoryManager store;
    store.insert(fileLink(QStringLiteral("/src/a.c")));
    LocatingHost host;
    auto *window = new HistoryWindow(QStringLiteral("Recent Files"), QPixmap(), QStringLiteral("FileHistoryWindow"),
                                     &host, QStringLiteral("recent"), &store, nullptr);
    window->setColumns({5, 3}, {0}, BookmarkQuery{0, 1, 0});
    window->groupView();
    QTreeWidgetItem *row = window->list()->topLevelItem(0);
    ASSERT_TRUE(row);
    emit window->list()->itemActivated(row, 0);
    ASSERT_EQ(host.located.size(), 1);
    EXPECT_EQ(host.located.first().location, QStringLiteral("/src/a.c"));
    EXPECT_EQ(window->current().location, QStringLiteral("/src/a.c"));

    // The toolbar search's view: a list of its own, grouped by the window each link came from.
    HistoryManager results;
    window->spotlightSearch(QStringLiteral("A.C"), results);
    ASSERT_EQ(results.links().size(), 1);
    EXPECT_EQ(results.links().first().category, QStringLiteral("Recent Files"));
    auto *view = new HistoryListView(&results, &host, QStringLiteral("history-view"));
    view->setColumns(BookmarkQuery{9, 1, 0}, {1, 4});
    EXPECT_EQ(view->rowText(), QStringLiteral("Recent Files\n  a.c | /src/a.c"));
    // Read as a link by the favourites command.
    view->setCurrentItem(view->topLevelItem(0)->child(0));
    EXPECT_EQ(view->currentLink().location, QStringLiteral("/src/a.c"));
    host.located.clear();
    host.watched = &results;
    emit view->itemActivated(view->topLevelItem(0)->child(0), 0);
    ASSERT_EQ(host.located.size(), 1);
    EXPECT_EQ(host.recording, QList<bool>{false});
    EXPECT_TRUE(results.isEnabled());
    // Headings lead nowhere.
    emit view->itemActivated(view->topLevelItem(0), 0);
    EXPECT_EQ(host.located.size(), 1);
}

TEST(HistoryLinks, TheReadingListShowsFeedItemsAsHighAsTheirWrappedTitlesAndOpensThemWithoutRecording)
{
    toolWindowsTestApp();
    HistoryManager store;
    Bookmark described(QStringLiteral("https://www.drevik.example/news/1"), -1, -1,
                       QStringLiteral("Release notes for the toolchain, the simulator and the debugger"), Bookmark::None);
    described.category = QStringLiteral("News");
    described.content = QStringLiteral("<p>What changed in <b>this</b> release.</p>");
    Bookmark plain(QStringLiteral("https://www.drevik.example/news/2"), -1, -1, QStringLiteral("No description"),
                   Bookmark::None);
    plain.category = QStringLiteral("News");
    plain.content = QStringLiteral("  <p></p> ");
    store.insert(described);
    store.insert(plain);
    LocatingHost host;
    host.resize(240, 400);
    auto *list = new HistoryListView(&store, &host, QStringLiteral("reading-list"));
    list->resize(240, 400);
    host.show();
    list->setQuery(BookmarkQuery{9, 1, 0});

    // The heading, the two links as feed items, a description row only after the described one.
    ASSERT_EQ(list->topLevelItemCount(), 4);
    EXPECT_FALSE(HistoryListView::linkOf(list->topLevelItem(0)));
    auto *bare = dynamic_cast<RSSListViewItem *>(list->topLevelItem(1));
    auto *notes = dynamic_cast<RSSListViewItem *>(list->topLevelItem(2));
    ASSERT_TRUE(bare && notes);
    EXPECT_EQ(bare->bookmark().text, QStringLiteral("No description"));
    EXPECT_TRUE(dynamic_cast<RichTextItem *>(list->topLevelItem(3)));

    // Each feed item is as high as its bold title wrapped into what the indent and icon leave.
    auto expectedHeight = [list](RSSListViewItem *item) {
        QFont bold = list->font();
        bold.setWeight(QFont::Bold);
        const int icon = item->pixmap(0).isNull() ? 0 : item->pixmap(0).width();
        const int width = list->viewport()->width() + 1 - list->indentation() - icon - 32;
        return QFontMetrics(bold).boundingRect(QRect(0, 0, width, 100000), Qt::TextWordWrap, item->text(0)).height() + 19;
    };
    EXPECT_EQ(bare->laidOutHeight(), expectedHeight(bare));
    EXPECT_EQ(notes->laidOutHeight(), expectedHeight(notes));
    EXPECT_EQ(notes->height(), notes->laidOutHeight());
    EXPECT_GT(notes->laidOutHeight(), bare->laidOutHeight());
    // A wider list lays the long title out again, on fewer lines.
    const int narrow = notes->laidOutHeight();
    list->resize(900, 400);
    QCoreApplication::processEvents();
    EXPECT_EQ(notes->laidOutHeight(), expectedHeight(notes));
    EXPECT_LT(notes->laidOutHeight(), narrow);

    // The viewport's tip over a feed item names it.
    const QPoint over = list->visualItemRect(notes).center();
    EXPECT_TRUE(RSSTip(list).textAt(over).startsWith(notes->text(0)));

    // Opening a feed item goes there with the list's own store not recording.
    host.watched = &store;
    const Bookmark before = store.links().value(notes->bookmark().identifier);
    emit list->itemActivated(notes, 0);
    ASSERT_EQ(host.located.size(), 1);
    EXPECT_EQ(host.located.first().location, QStringLiteral("https://www.drevik.example/news/1"));
    EXPECT_EQ(host.recording, QList<bool>{false});
    EXPECT_TRUE(store.isEnabled());
    EXPECT_EQ(store.links().size(), 2);
    EXPECT_EQ(store.links().value(notes->bookmark().identifier).time, before.time);
}

TEST(ErrorsWindow, KeepsTheDiagnosticsInTheirOrderAndSaysNoIssues)
{
    toolWindowsTestApp();
    ErrorsWindow window(QStringLiteral("Error List"), QPixmap(), QStringLiteral("ErrorsWindow"), nullptr,
                        QStringLiteral("$ide_errors_window"), nullptr);
    window.setEmptyText(QStringLiteral("No issues"));
    EXPECT_EQ(window.defaultDockSite(QStringLiteral("Standard")), QStringLiteral("DockBottom"));
    EXPECT_EQ(window.list()->emptyText(), QStringLiteral("No issues"));
    window.show();
    const QStringList messages = {QStringLiteral("zeta undeclared"), QStringLiteral("alpha unused"),
                                  QStringLiteral("missing ;")};
    QList<Bookmark> diagnostics;
    for (const QString &message : messages)
        diagnostics.append(Bookmark(QStringLiteral("/src/main.c"), 4, 2, message, Bookmark::Error));
    window.setDiagnostics(diagnostics);
    window.updateHistory();
    ASSERT_EQ(window.list()->topLevelItemCount(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(window.list()->topLevelItem(i)->data(0, Qt::DisplayRole).toString(), messages.at(i));
        EXPECT_EQ(window.list()->topLevelItem(i)->data(1, Qt::DisplayRole).toString(), QStringLiteral("main.c"));
    }
    window.setDiagnostics({});
    window.updateHistory();
    EXPECT_EQ(window.list()->topLevelItemCount(), 0);
    EXPECT_TRUE(window.list()->showsEmptyText());
}

// A compiler's message is read whole in a window as wide as the bottom dock: the title column
// takes its text's width, never more than the view leaves the other columns.
TEST(ErrorsWindow, TheTitleColumnHoldsTheMessageWhole)
{
    toolWindowsTestApp();
    ErrorsWindow window(QStringLiteral("Error List"), QPixmap(), QStringLiteral("ErrorsWindow"), nullptr,
                        QStringLiteral("$ide_errors_window"), nullptr);
    window.resize(800, 200);
    window.show();
    const QString message = QStringLiteral("illegal expression: expected an operand before ';'");
    window.setDiagnostics({Bookmark(QStringLiteral("/src/main.c"), 4, 2, message, Bookmark::Error)});
    window.updateHistory();
    ASSERT_GE(window.list()->topLevelItemCount(), 1);
    const int needed = window.list()->fontMetrics().horizontalAdvance(message);
    EXPECT_GE(window.list()->columnWidth(0), needed);
    EXPECT_LT(window.list()->columnWidth(0), window.list()->viewport()->width());
}

} // namespace

// The Menu key opens the current row's menu, wherever the row is; the mouse's request on empty
// space offers only what acts on the whole list.
TEST_F(HistoryWindowTest, TheKeyboardsMenuIsTheCurrentRowsAndEmptySpaceHasOnlyTheListsEntries)
{
    store.insert(fileLink(QStringLiteral("/src/clock.c")));
    window->setColumns({1, 3}, {0}, BookmarkQuery{0, 1, 0});
    window->show();
    window->updateHistory();
    QTreeWidgetItem *row = window->list()->topLevelItem(0);
    if (row && !HistoryListView::linkOf(row))
        row = row->child(0);
    ASSERT_TRUE(row);
    window->list()->setCurrentItem(row);
    const auto menuEntries = [&](const std::function<void()> &request) {
        QStringList entries;
        whenShown<QMenu>([&](QMenu *menu) {
            for (QAction *action : menu->actions())
                if (!action->isSeparator())
                    entries << action->text();
            menu->close();
        });
        request();
        return entries;
    };
    const QStringList keyboard = menuEntries([&] {
        QContextMenuEvent request(QContextMenuEvent::Keyboard, window->list()->rect().bottomRight());
        QApplication::sendEvent(window->list(), &request);
    });
    EXPECT_EQ(keyboard, (QStringList{"&Open", "&Edit...", "&Remove", "Remove &All", "Remove &Unpinned"}));
    const QStringList empty = menuEntries([&] { window->contextMenuRequested(window->list()->viewport()->rect().bottomRight()); });
    EXPECT_EQ(empty, (QStringList{"Remove &All", "Remove &Unpinned"}));
}
