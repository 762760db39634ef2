// Link rows: what each column shows by its field kind, and which picture it asks its list for.
#include "kit/ColorToolButton.h"
#include "kit/HyperlinkListViewItem.h"
#include "kit/KestListView.h"
#include "KitTestApp.h"

#include <gtest/gtest.h>

#include <QPixmap>

namespace {

// A list of links with settable column kinds and query; it draws every key it is asked for
// except those it records as missing.
class LinkList : public KestListView, public HyperlinkColumns {
public:
    QList<int> kinds;
    BookmarkQuery sortQuery;
    QList<int> columnKinds() const override { return kinds; }
    BookmarkQuery query() const override { return sortQuery; }
};

Bookmark sampleLink()
{
    Bookmark link(QStringLiteral("/src/main.c"), 12, -1, QStringLiteral("main.c"), Bookmark::None);
    link.time = QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7));
    link.importance = 4;
    link.pinned = true;
    return link;
}

TEST(HyperlinkListViewItem, ColumnsShowTheLinkByTheirFieldKinds)
{
    kitTestApp();
    LinkList list;
    list.kinds = {1, 2, 3, 7, 10, 19, 9};
    list.setColumnCount(list.kinds.size());
    auto *row = new HyperlinkListViewItem(&list, sampleLink());
    const QStringList expected = {"main.c", "", "", "2026-03-04T05:06:07", "", "(None)", "main.c"};
    for (int column = 0; column < expected.size(); ++column)
        EXPECT_EQ(row->text(column), expected.at(column)) << column;
    // Past the kinds a column reads as kind 0, which shows the title.
    EXPECT_EQ(row->columnKind(9), 0);
    EXPECT_EQ(row->text(9), QStringLiteral("main.c"));
    // A date never set shows nothing.
    list.kinds = {8};
    EXPECT_EQ(row->text(0), QString());
}

TEST(HyperlinkListViewItem, AListWithoutColumnKindsShowsNeitherTextNorPictures)
{
    kitTestApp();
    LinkList list;
    auto *row = new HyperlinkListViewItem(&list, sampleLink());
    EXPECT_EQ(row->text(0), QString());
    EXPECT_EQ(row->pixmapKey(0), QString());
    EXPECT_TRUE(row->pixmap(0).isNull());
    // A plain list is no list of links at all.
    KestListView plain;
    auto *other = new HyperlinkListViewItem(&plain, sampleLink());
    EXPECT_EQ(other->text(0), QString());
    EXPECT_EQ(other->columnKind(0), 0);
}

TEST(HyperlinkListViewItem, TheFirstColumnTakesThePictureOfTheGroupKey)
{
    kitTestApp();
    LinkList list;
    list.kinds = {1};
    auto *row = new HyperlinkListViewItem(&list, sampleLink());
    const struct {
        BookmarkQuery query;
        const char *key;
    } cases[] = {
        {{7, 0, 0}, "web-page"},       // the rule's own answer for a file without a table
        {{0, 24, 0}, "pinned"},        // ordered by creation: the pin column's rule
        {{0, 21, 0}, "pinned"},
        {{0, 0, 0}, "web-page"},
    };
    for (const auto &c : cases) {
        list.sortQuery = c.query;
        EXPECT_EQ(row->pixmapKey(0), QString::fromLatin1(c.key)) << c.query.primary << c.query.secondary;
    }
    list.sortQuery = {0, 24, 0};
    EXPECT_FALSE(row->pixmap(0).isNull());
    // A diagnostic's severity wins over the pin.
    row->bookmark().kind = Bookmark::Warning;
    EXPECT_EQ(row->pixmapKey(0), QStringLiteral("warning"));
}

TEST(HyperlinkListViewItem, RatingImportanceAndPinColumnsPickTheirPictures)
{
    kitTestApp();
    LinkList list;
    list.kinds = {1, 2, 3, 10, 5};
    auto *row = new HyperlinkListViewItem(&list, sampleLink());
    const struct {
        int importance;
        bool pinned;
        const char *importanceKey;
        const char *ratingKey;
        const char *pinKey;
    } cases[] = {
        {0, false, "", "no-rating", "unpinned"},
        {1, true, "importance-low", "rating-1", "pinned"},
        {2, true, "importance-low", "rating-2", "pinned"},
        {3, false, "", "rating-3", "unpinned"},
        {4, false, "importance-high", "rating-4", "unpinned"},
        {5, true, "importance-high", "rating-5", "pinned"},
    };
    for (const auto &c : cases) {
        row->bookmark().importance = c.importance;
        row->bookmark().pinned = c.pinned;
        EXPECT_EQ(row->pixmapKey(1), QString::fromLatin1(c.importanceKey)) << c.importance;
        EXPECT_EQ(row->pixmapKey(2), QString::fromLatin1(c.ratingKey)) << c.importance;
        EXPECT_EQ(row->pixmapKey(3), QString::fromLatin1(c.pinKey)) << c.importance;
        EXPECT_EQ(row->pixmapKey(4), QString()) << c.importance;
    }
    // The kit draws the pins itself; keys it has no picture for show none.
    EXPECT_FALSE(row->pixmap(3).isNull());
    EXPECT_TRUE(row->pixmap(2).isNull());
}

TEST(HyperlinkListViewItem, AFillShowsItsPaletteSwatch)
{
    kitTestApp();
    LinkList list;
    list.kinds = {1};
    Bookmark link = sampleLink();
    link.fill = 3;
    auto *row = new HyperlinkListViewItem(&list, link);
    list.sortQuery = {1, 0, 0};
    ASSERT_EQ(row->pixmapKey(0), QStringLiteral("swatch:3"));
    const QImage swatch = row->pixmap(0).toImage();
    ASSERT_FALSE(swatch.isNull());
    EXPECT_EQ(swatch.pixelColor(8, 8).rgb(), kitPalette().color(3).rgb());
    EXPECT_TRUE(list.linkPixmap(QStringLiteral("swatch:40")).isNull());
}

} // namespace
