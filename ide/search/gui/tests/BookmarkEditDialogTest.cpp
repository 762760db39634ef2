// The Edit Bookmark dialog on real widgets: what it shows of a link, what accepting stores in a
// link store (only the level the user changed), and the link drag data with its URI list.
#include "ide/search/gui/BookmarkDragObject.h"
#include "ide/search/gui/BookmarkEditDialog.h"

#include "ide/downloads/HistoryManager.h"
#include "ide/search/gui/tests/SearchGuiTestApp.h"
#include "kit/KestLineEdit.h"
#include "kit/KestLabel.h"

#include <QDateTimeEdit>
#include <QMimeData>
#include <QTest>
#include <QTextEdit>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

Bookmark fileLink(const QString &title, int level)
{
    Bookmark link(QStringLiteral("/work/src/main.c"), 12, 3, title, 0);
    link.importance = level;
    return link;
}

TEST(BookmarkEditDialog, ShowsTheLinkWithDefaults)
{
    searchGuiTestApp();
    Bookmark link = fileLink(QStringLiteral("  Start up  "), 0);
    ASSERT_FALSE(link.auxiliaryDate.isValid());
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    BookmarkEditDialog dialog(nullptr, link, nullptr);
    EXPECT_EQ(dialog.windowTitle(), "Edit Bookmark");
    EXPECT_EQ(dialog.titleEdit()->text(), "  Start up  ");
    EXPECT_EQ(dialog.urlEdit()->text(), "/work/src/main.c");
    EXPECT_EQ(dialog.categoryEdit()->text(), "Uncategorized");
    EXPECT_EQ(dialog.importanceCombo()->currentText(), "Normal");
    EXPECT_EQ(dialog.ratingCombo()->currentIndex(), 0);
    EXPECT_TRUE(dialog.ratingCombo()->currentText().isEmpty());
    // The creation date is fixed the first time it is shown.
    ASSERT_TRUE(link.auxiliaryDate.isValid());
    EXPECT_GE(link.auxiliaryDate, before);
    EXPECT_EQ(dialog.createDateEdit()->dateTime().toSecsSinceEpoch(), link.auxiliaryDate.toSecsSinceEpoch());
    const QDateTime fixed = link.auxiliaryDate;
    BookmarkEditDialog again(nullptr, link, nullptr);
    EXPECT_EQ(link.auxiliaryDate, fixed);

    // The header follows the typed title without the blanks around it; the field keeps them.
    dialog.titleEdit()->clear();
    QTest::keyClicks(dialog.titleEdit(), QStringLiteral(" Loop "));
    EXPECT_EQ(dialog.titleLabel()->text(), "Loop");
    EXPECT_EQ(dialog.editedLink().text, " Loop ");
    EXPECT_EQ(dialog.editedLink().category, "Uncategorized");
}

TEST(BookmarkEditDialog, WritesOnlyTheLevelThatChanged)
{
    searchGuiTestApp();
    const struct {
        int level;
        int importance; // -1: untouched
        int rating;     // -1: untouched
        int stored;
    } cases[] = {
        {0, -1, -1, 0},  // "Normal" shown, nothing changed: the level stays unrated
        {2, -1, 4, 4},   // the rating changed alone
        {2, 5, -1, 5},   // the importance changed alone
        {1, 4, 3, 3},    // both: the rating is what stays
        {7, -1, -1, 0},  // outside the lists: both show the first entry, and 0 is stored
    };
    for (const auto &c : cases) {
        HistoryManager store;
        Bookmark link = fileLink(QStringLiteral("Main"), c.level);
        link.identifier = store.insert(link);
        BookmarkEditDialog dialog(&store, link, nullptr);
        if (c.importance >= 0)
            dialog.importanceCombo()->setCurrentIndex(c.importance);
        if (c.rating >= 0)
            dialog.ratingCombo()->setCurrentIndex(c.rating);
        dialog.categoryEdit()->setText(QStringLiteral("Boards"));
        dialog.accept();
        ASSERT_EQ(store.links().size(), 1) << c.level;
        const Bookmark stored = store.links().first();
        EXPECT_EQ(stored.importance, c.stored) << c.level << " " << c.importance << " " << c.rating;
        EXPECT_EQ(stored.category, "Boards");
        EXPECT_EQ(stored.identifier, link.identifier);
    }
}

TEST(BookmarkEditDialog, WithoutAStoreNothingIsStored)
{
    searchGuiTestApp();
    HistoryManager untouched;
    Bookmark link = fileLink(QStringLiteral("Main"), 3);
    BookmarkEditDialog accepted(nullptr, link, nullptr);
    accepted.titleEdit()->setText(QStringLiteral("Other"));
    accepted.accept();
    EXPECT_EQ(accepted.result(), 1);
    EXPECT_EQ(link.text, "Main");
    BookmarkEditDialog rejected(nullptr, link, nullptr);
    rejected.reject();
    EXPECT_TRUE(untouched.isEmpty());
}

TEST(BookmarkDragObject, CarriesEveryLinkAndTheirFiles)
{
    QList<Bookmark> links;
    links << Bookmark(QStringLiteral("/work/src/main.c"), 12, 1, QStringLiteral("int main(void)"), 0);
    links << Bookmark(QStringLiteral("/work/src/blink.c"), 4, -1, QStringLiteral("P1OUT ^= 1;"), 0);
    links.back().fill = 7;
    BookmarkDragObject data(links);
    EXPECT_TRUE(data.hasFormat("x-drevik/drevik-bookmark-item"));
    EXPECT_TRUE(data.hasFormat("text/uri-list"));
    ASSERT_EQ(data.urls().size(), 2);
    EXPECT_EQ(data.urls()[0], QUrl::fromLocalFile("/work/src/main.c"));
    // One link is a list of one: its record alone, as a single link's drag data.
    EXPECT_EQ(BookmarkDragObject::encode({links[0]}), links[0].toDragData());

    const QList<Bookmark> back = BookmarkDragObject::decode(&data);
    ASSERT_EQ(back.size(), 2);
    EXPECT_EQ(back[1].location, "/work/src/blink.c");
    EXPECT_EQ(back[1].line, 4);
    EXPECT_EQ(back[1].fill, 7);
    EXPECT_EQ(back[0].text, "int main(void)");

    // A file drop from elsewhere: one link per URI, its location and title the path.
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile("/tmp/a.c")});
    const QList<Bookmark> dropped = BookmarkDragObject::decode(&files);
    ASSERT_EQ(dropped.size(), 1);
    EXPECT_EQ(dropped[0].location, "/tmp/a.c");
    EXPECT_EQ(dropped[0].text, "/tmp/a.c");
    QMimeData text;
    text.setText(QStringLiteral("plain"));
    EXPECT_FALSE(BookmarkDragObject::canDecode(&text));
    EXPECT_TRUE(BookmarkDragObject::decode(&text).isEmpty());
}

} // namespace
