#include "kit/KestLinearGradient.h"
#include "kit/KestListView.h"
#include "kit/KestListViewItem.h"
#include "KitSettings.h"
#include "KitTestApp.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

namespace {

// A dialog with a remembering 4-column view, as a window would make one.
struct WidthsDialog {
    QDialog dialog;
    KestListView *view;
    explicit WidthsDialog(int options = KestListView::RememberWidths)
    {
        dialog.setObjectName(QStringLiteral("Symbols Dialog"));
        auto *inner = new QWidget(&dialog);
        auto *layout = new QVBoxLayout(&dialog);
        layout->addWidget(inner);
        auto *innerLayout = new QVBoxLayout(inner);
        view = new KestListView(inner, QStringLiteral("symbol-list"), {}, options);
        view->setColumnCount(4);
        innerLayout->addWidget(view);
        dialog.resize(600, 300);
    }
};

const QString widthsKey = QStringLiteral("Environment/Symbols Dialog/Headers/symbol-list");

int countViewPixels(const QImage &image, const QRect &area, QRgb colour)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += (image.pixel(x, y) & 0xffffff) == (colour & 0xffffff);
    return n;
}

// Text is drawn antialiased: count the pixels that are plainly green.
int countGreen(const QImage &image, const QRect &area)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            n += qGreen(p) > qRed(p) + 60 && qGreen(p) > qBlue(p) + 60;
        }
    return n;
}

TEST(KestListView, EmptyTextShowsCentredUntilARowIsVisible)
{
    kitTestApp();
    KestListView view;
    view.setColumnCount(1);
    view.resize(300, 200);
    view.setEmptyText(QStringLiteral("No symbols"));
    const QPixmap message = view.emptyPixmap();
    ASSERT_FALSE(message.isNull());
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    EXPECT_TRUE(view.showsEmptyText());
    const QImage shown = view.viewport()->grab().toImage();
    const QPoint centre((view.viewport()->width() - message.width()) / 2 + message.width() / 2,
                        (view.viewport()->height() - message.height()) / 2 + message.height() / 2);
    const QImage source = message.toImage();
    EXPECT_EQ(shown.pixel(centre) & 0xffffff, source.pixel(message.width() / 2, message.height() / 2) & 0xffffff);
    EXPECT_EQ(shown.pixel(2, 2) & 0xffffff, 0xffffffu);

    auto *row = new KestListViewItem(&view, QStringList{QStringLiteral("main")});
    EXPECT_FALSE(view.showsEmptyText());
    row->setHidden(true);
    EXPECT_TRUE(view.showsEmptyText());
    view.clear();
    EXPECT_TRUE(view.showsEmptyText());
    view.setEmptyText(QString());
    EXPECT_TRUE(view.emptyPixmap().isNull());
    EXPECT_FALSE(view.showsEmptyText());
}

TEST(KestListView, SameEmptyTextIsNotRenderedAgain)
{
    kitTestApp();
    KestListView view;
    view.setEmptyText(QStringLiteral("No project"));
    const qint64 key = view.emptyPixmap().cacheKey();
    view.setEmptyText(QStringLiteral("No project"));
    EXPECT_EQ(view.emptyPixmap().cacheKey(), key);
}

TEST(KestListView, ResumingSortingRestoresTheLastColumn)
{
    kitTestApp();
    KestListView view;
    view.setColumnCount(2);
    view.setSorting(1, false);
    view.suspendSorting();
    view.suspendSorting();
    for (const char *name : {"b", "c", "a"})
        new KestListViewItem(&view, QStringList{QString::fromLatin1(name), QString::fromLatin1(name)});
    EXPECT_FALSE(view.isSortingEnabled());
    view.resumeSorting();
    EXPECT_FALSE(view.isSortingEnabled());
    EXPECT_EQ(view.topLevelItem(0)->text(0), QStringLiteral("b"));
    view.resumeSorting();
    EXPECT_TRUE(view.isSortingEnabled());
    EXPECT_EQ(view.sortColumn(), 1);
    EXPECT_EQ(view.sortingColumn(), 1);
    EXPECT_FALSE(view.sortingAscending());
    QStringList order;
    for (int i = 0; i < view.topLevelItemCount(); ++i)
        order << view.topLevelItem(i)->text(1);
    EXPECT_EQ(order, (QStringList{QStringLiteral("c"), QStringLiteral("b"), QStringLiteral("a")}));
    // An unpaired resume changes nothing.
    view.resumeSorting();
    EXPECT_TRUE(view.isSortingEnabled());
}

TEST(KestListView, StoresAllButTheLastColumnWidth)
{
    kitTestApp();
    KitSettings settings;
    {
        WidthsDialog d;
        EXPECT_EQ(d.view->widthsKey(), widthsKey);
        d.dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&d.dialog));
        d.view->header()->resizeSection(0, 120);
        d.view->header()->resizeSection(1, 80);
        d.view->header()->resizeSection(2, 200);
    }
    EXPECT_EQ(settings.stored(widthsKey), QStringLiteral("120,80,200"));
    {
        // Never shown: the user saw nothing to change, and the stored widths stay.
        WidthsDialog d;
        d.view->header()->resizeSection(0, 33);
    }
    EXPECT_EQ(settings.stored(widthsKey), QStringLiteral("120,80,200"));
    {
        WidthsDialog d;
        d.view->setColumnCount(1);
        d.dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&d.dialog));
    }
    EXPECT_EQ(settings.stored(widthsKey), QString());
}

// A view goes while the windows that follow it may be half torn down: it stores its widths
// and drops its rows without telling anyone.
TEST(KestListView, ItsTeardownStoresTheWidthsAndTellsNoOne)
{
    kitTestApp();
    KitSettings settings;
    int settingChanges = 0;
    int currentChanges = 0;
    {
        WidthsDialog d;
        new QTreeWidgetItem(d.view, QStringList{QStringLiteral("row")});
        d.view->setCurrentItem(d.view->topLevelItem(0));
        d.dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&d.dialog));
        d.view->header()->resizeSection(0, 140);
        QObject::connect(settings.settings.get(), &EnvironmentSettings::settingChanged,
                         [&settingChanges] { ++settingChanges; });
        QObject::connect(d.view, &QTreeWidget::currentItemChanged, [&currentChanges] { ++currentChanges; });
    }
    EXPECT_TRUE(settings.stored(widthsKey).startsWith(QLatin1String("140,")));
    EXPECT_EQ(settingChanges, 0);
    EXPECT_EQ(currentChanges, 0);
}

TEST(KestListView, StoredWidthsApplyOnceAndSkipDamagedEntries)
{
    kitTestApp();
    KitSettings settings;
    const struct {
        QString stored;
        int widths[3];
    } cases[] = {
        {QStringLiteral("120,80,200"), {120, 80, 200}},
        {QStringLiteral("90,wide,70"), {90, -1, 70}},
        {QStringLiteral(",,"), {-1, -1, -1}},
        {QStringLiteral("x"), {-1, -1, -1}},
        {QStringLiteral("60,70,80,90,100"), {60, 70, 80}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored.toStdString());
        settings.settings->store(EnvironmentSettings::VersionStore)->writeEntry(widthsKey, c.stored);
        WidthsDialog d;
        int defaults[3];
        for (int i = 0; i < 3; ++i)
            defaults[i] = d.view->header()->sectionSize(i);
        d.dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&d.dialog));
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(d.view->header()->sectionSize(i), c.widths[i] < 0 ? defaults[i] : c.widths[i]) << i;
        // What the user drags stays through later resizes.
        d.view->header()->resizeSection(0, 150);
        d.dialog.resize(700, 400);
        QTest::qWait(20);
        EXPECT_EQ(d.view->header()->sectionSize(0), 150);
    }
}

TEST(KestListView, ParentlessViewRemembersNothing)
{
    kitTestApp();
    KitSettings settings;
    auto view = std::make_unique<KestListView>(nullptr, QStringLiteral("lonely"), Qt::WindowFlags(),
                                               KestListView::RememberWidths | KestListView::BoxFrame);
    view->setColumnCount(3);
    EXPECT_TRUE(view->widthsKey().isEmpty());
    EXPECT_EQ(view->widthsValue(), nullptr);
    EXPECT_EQ(view->frameShape(), QFrame::Box);
    view->show();
    view.reset();
}

TEST(KestListView, PressNearTheLeftEdgeTogglesAHeadingRow)
{
    kitTestApp();
    KestListView view;
    view.setColumnCount(2);
    view.resize(300, 200);
    auto *heading = new KestListViewItem(&view, QStringList{QStringLiteral("Registers")});
    heading->setItemStyle(KestListViewItem::GradientHeading);
    new KestListViewItem(heading, QStringList{QStringLiteral("R4")});
    auto *plain = new KestListViewItem(&view, QStringList{QStringLiteral("plain")});
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    const QRect row = view.visualItemRect(heading);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, QPoint(10, row.center().y()));
    EXPECT_TRUE(heading->isExpanded());
    EXPECT_FALSE(heading->isSelected());
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, QPoint(10, row.center().y()));
    EXPECT_FALSE(heading->isExpanded());
    // A plain row is selected as usual.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, QPoint(10, view.visualItemRect(plain).center().y()));
    EXPECT_TRUE(plain->isSelected());
}

TEST(KestListView, SpecialRowSelectsOnlyWithTheLeftButton)
{
    kitTestApp();
    KestListView view;
    view.setColumnCount(2);
    view.resize(300, 200);
    auto *row = new KestListViewItem(&view, QStringList{QStringLiteral("special"), QStringLiteral("x")});
    row->setItemStyle(KestListViewItem::SpecialRow);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    const QPoint at(30, view.visualItemRect(row).center().y());
    QTest::mouseClick(view.viewport(), Qt::RightButton, {}, at);
    EXPECT_FALSE(row->isSelected());
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, at);
    EXPECT_TRUE(row->isSelected());
}

TEST(KestListViewItem, ByDepthStyleAndSelectability)
{
    kitTestApp();
    KestListView view;
    auto *top = new KestListViewItem(&view);
    auto *second = new KestListViewItem(top);
    auto *third = new KestListViewItem(second);
    for (auto *item : {top, second, third})
        item->setItemStyle(KestListViewItem::ByDepth);
    EXPECT_EQ(top->itemStyle(), 1);
    EXPECT_EQ(second->itemStyle(), 4);
    EXPECT_EQ(third->itemStyle(), 0);
    EXPECT_FALSE(top->flags() & Qt::ItemIsSelectable);
    EXPECT_FALSE(second->flags() & Qt::ItemIsSelectable);
    EXPECT_TRUE(third->flags() & Qt::ItemIsSelectable);
    // Back to a plain style does not make a heading selectable again.
    top->setItemStyle(0);
    EXPECT_FALSE(top->flags() & Qt::ItemIsSelectable);
}

TEST(KestListViewItem, HeightsFollowTheStyle)
{
    kitTestApp();
    KestListView view;
    const int fontHeight = view.fontMetrics().height();
    QFont bold = view.font();
    bold.setWeight(QFont::Bold);
    // Text rows have a pixel of leading above and below.
    const int boldHeight = QFontMetrics(bold).height() + 2;
    const int plainHeight = fontHeight + 2 + (fontHeight % 2);
    const struct {
        int style;
        bool bold;
        int height;
    } cases[] = {
        {0, false, plainHeight},
        {0, true, boldHeight},
        {1, false, static_cast<int>(2.5 * fontHeight)},
        {2, false, QFontMetrics(listItemFont(&view, 0, false, false, false)).height() + 2 + 30},
        {3, false, fontHeight + 2},
        {4, false, fontHeight + 2},
        {5, false, fontHeight + 2},
        {7, false, QFontMetrics(listItemFont(&view, 0, false, false, false)).height() + 2},
        {7, true, boldHeight},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.style);
        auto *item = new KestListViewItem(&view, QStringList{QStringLiteral("row")});
        item->setBold(c.bold);
        item->setItemStyle(c.style);
        item->invalidateHeight();
        EXPECT_EQ(item->height(), c.height);
    }
    // The view lays rows out at their own height.
    auto *title = new KestListViewItem(&view, QStringList{QStringLiteral("Title")});
    title->setItemStyle(1);
    view.resize(300, 400);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    EXPECT_EQ(view.visualItemRect(title).height(), static_cast<int>(2.5 * fontHeight));
}

TEST(KestListViewItem, SortGroupComesBeforeTheText)
{
    kitTestApp();
    KestListView view;
    view.setColumnCount(1);
    view.setSorting(0, true);
    auto *late = new KestListViewItem(&view, QStringList{QStringLiteral("aaa")});
    new KestListViewItem(&view, QStringList{QStringLiteral("zzz")});
    new KestListViewItem(&view, QStringList{QStringLiteral("mmm")});
    view.sortItems(0, Qt::AscendingOrder);
    EXPECT_EQ(view.topLevelItem(0), late);
    late->setSortGroup(1);
    EXPECT_EQ(view.topLevelItem(2), late);
    EXPECT_EQ(view.topLevelItem(0)->text(0), QStringLiteral("mmm"));
    EXPECT_GT(late->compare(view.topLevelItem(0), 0, true), 0);
    EXPECT_LT(static_cast<KestListViewItem *>(view.topLevelItem(0))->compare(late, 0, false), 0);
}

TEST(KestListViewItem, CheckableRowIsWiderInEveryColumn)
{
    kitTestApp();
    KestListView view;
    view.setColumnCount(3);
    auto *item = new KestListViewItem(&view, QStringList{QStringLiteral("main"), QStringLiteral("0x4400"),
                                                         QStringLiteral("int")});
    const QFontMetrics metrics = view.fontMetrics();
    int before[3];
    for (int c = 0; c < 3; ++c)
        before[c] = item->width(metrics, &view, c);
    item->setCheckable(true);
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(item->width(metrics, &view, c), before[c] + 16 + 3) << c;
    EXPECT_EQ(before[0], metrics.horizontalAdvance(QStringLiteral("main")) + 15);
}

TEST(KestListViewItem, HighlightRangeIsPaintedInItsColour)
{
    kitTestApp();
    KestListView view;
    view.setColumnCount(1);
    view.setAllColumnsShowFocus(true);
    view.resize(300, 100);
    auto *item = new KestListViewItem(&view, QStringList{QStringLiteral("WWWWWWWWWW")});
    const QRgb green = qRgb(0, 160, 0);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    QRect row = view.visualItemRect(item);
    EXPECT_EQ(countGreen(view.viewport()->grab().toImage(), row), 0);
    item->setHighlight(2, 4, QColor(green));
    QTest::qWait(20);
    view.hyperlinkOnViewport();
    const QImage image = view.viewport()->grab().toImage();
    const QFontMetrics metrics(listItemFont(&view, 0, false, false, false));
    const int x = 4 + metrics.horizontalAdvance(QStringLiteral("WW"));
    const int w = metrics.horizontalAdvance(QStringLiteral("WWWW"));
    EXPECT_GT(countGreen(image, QRect(x, row.top(), w, row.height())), 4);
    EXPECT_EQ(countGreen(image, QRect(0, row.top(), x - 1, row.height())), 0);
    EXPECT_EQ(countGreen(image, QRect(x + w + 1, row.top(), 300 - x - w - 2, row.height())), 0);
    // A start beyond the text draws nothing in the highlight colour.
    item->setHighlight(40, 4, QColor(green));
    QTest::qWait(20);
    EXPECT_EQ(countGreen(view.viewport()->grab().toImage(), row), 0);
}

TEST(KestListViewItem, AlternatingRowsAndCheckBoxPaint)
{
    kitTestApp();
    KestListView view;
    view.setColumnCount(2);
    view.setAllColumnsShowFocus(true);
    view.setViewFlags(KestListView::AlternatingRows | KestListView::RowSeparators);
    view.resize(300, 200);
    KestListViewItem *rows[3];
    for (int i = 0; i < 3; ++i)
        rows[i] = new KestListViewItem(&view, QStringList{QStringLiteral("r%1").arg(i), QStringLiteral("v")});
    rows[1]->setCheckable(true);
    rows[1]->setChecked(true);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    // Rows under a pointer left there by an earlier test would take the hover look; the focus
    // frame of the current (first) row is left out of the checks.
    view.hyperlinkOnViewport();
    const QImage image = view.viewport()->grab().toImage();
    const int x = view.columnWidth(0) - 3;
    EXPECT_EQ(image.pixel(x, view.visualItemRect(rows[1]).top() + 2) & 0xffffff, qRgb(240, 240, 240) & 0xffffffu);
    EXPECT_EQ(image.pixel(x, view.visualItemRect(rows[2]).top() + 2) & 0xffffff, 0xffffffu);
    EXPECT_EQ(image.pixel(x, view.visualItemRect(rows[2]).bottom()) & 0xffffff, qRgb(204, 204, 204) & 0xffffffu);
    EXPECT_EQ(rows[0]->backgroundColor(), QColor(255, 255, 255));
    EXPECT_EQ(rows[2]->backgroundColor(), QColor(255, 255, 255));
    // The tick is drawn in the text colour inside the box.
    const QRect box(5, view.visualItemRect(rows[1]).top(), 16, view.visualItemRect(rows[1]).height());
    EXPECT_GT(countViewPixels(image, box, view.palette().color(QPalette::Text).rgb()), 10);
}

TEST(KestListViewItem, SelectedRowKeepsTheFillsOfOtherColumns)
{
    kitTestApp();
    KestListView view;
    view.setColumnCount(2);
    view.setAllColumnsShowFocus(true);
    view.resize(300, 100);
    // The first row takes the current row's focus frame, which would tint the fill.
    new KestListViewItem(&view, QStringList{QString(), QString()});
    auto *row = new KestListViewItem(&view, QStringList{QString(), QString()});
    row->setColumnFill(-1, 1);
    EXPECT_EQ(row->columnFill(0), 1);
    EXPECT_EQ(row->columnFill(1), 1);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    view.hyperlinkOnViewport();
    row->setSelected(true);
    const QRect r = view.visualItemRect(row);
    QImage fill(4, r.height(), QImage::Format_RGB32);
    {
        QPainter painter(&fill);
        KestLinearGradient(1).paint(painter, 0, 0, 3, r.height() - 1);
    }
    const QImage image = view.viewport()->grab().toImage();
    const int y = r.height() / 2;
    EXPECT_EQ(image.pixel(view.columnWidth(0) + 20, r.top() + y), fill.pixel(1, y));
    EXPECT_NE(image.pixel(view.columnWidth(0) - 20, r.top() + y), fill.pixel(1, y));
}

class WrappingRow : public KestListViewItem {
public:
    WrappingRow(QTreeWidget *view, const QString &text) : KestListViewItem(view, QStringList{text}) { setWordWrap(true); }
};

TEST(KestListViewItem, WrappedRowGrowsWithItsWordsAndShrinksWhenWider)
{
    kitTestApp();
    KestListView view;
    view.setColumnCount(1);
    view.resize(120, 300);
    view.header()->setStretchLastSection(true);
    auto *row = new WrappingRow(&view, QStringLiteral("the build stopped because the linker found no room for the stack"));
    auto *plain = new KestListViewItem(&view, QStringList{QStringLiteral("one line")});
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    const int narrow = row->height();
    EXPECT_GT(narrow, 2 * plain->height());
    view.resize(1200, 300);
    QTest::qWait(20);
    EXPECT_LT(row->height(), narrow);
    EXPECT_EQ(view.visualItemRect(row).height(), row->height());
}

TEST(KestListViewItem, DeletedHoveredRowIsForgotten)
{
    kitTestApp();
    KestListView view;
    auto *row = new KestListViewItem(&view, QStringList{QStringLiteral("a")});
    view.hyperlinkOnItem(row);
    EXPECT_EQ(view.hoveredItem(), row);
    EXPECT_TRUE(row->isHovered());
    delete row;
    EXPECT_EQ(view.hoveredItem(), nullptr);
}

}  // namespace
