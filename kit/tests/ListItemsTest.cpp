#include "kit/AdornedListViewItem.h"
#include "kit/DebuggerListItems.h"
#include "kit/KestLineEdit.h"
#include "kit/KestLinearGradient.h"
#include "kit/KestListBox.h"
#include "kit/KestListView.h"
#include "kit/KestToolButton.h"
#include "properties/PropertyClass.h"
#include "kit/SpecialListItems.h"
#include "project/build/Bookmark.h"
#include "FakeKitHost.h"
#include "KitTestApp.h"

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QListWidget>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QToolButton>

namespace {

// A property row whose button drops down a list of three values; a chosen value becomes the
// row's second column.
class ChoiceRow : public AdornedListViewItem {
public:
    ChoiceRow(QTreeWidget *view, const QString &name) : AdornedListViewItem(view)
    {
        setText(0, name);
        setText(1, QStringLiteral("Medium"));
    }
    void addAdornments() override { addDropDownButton(); }
    void editProperty() override
    {
        ++opened;
        showChoiceList({QStringLiteral("Low"), QStringLiteral("Medium"), QStringLiteral("High")}, 1);
    }
    void setValue() override { setText(1, chosenValue()); }
    int opened = 0;
};

struct PropertyList {
    KestListView view;
    std::vector<ChoiceRow *> rows;

    explicit PropertyList(int count = 3)
    {
        view.setColumnCount(2);
        view.setHeaderLabels({QStringLiteral("Property"), QStringLiteral("Value")});
        for (int i = 0; i < count; ++i)
            rows.push_back(new ChoiceRow(&view, QStringLiteral("Option %1").arg(i)));
        view.resize(320, 160);
        view.header()->resizeSection(0, 140);
        view.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&view));
    }
    ChoiceRow *adorn(int i)
    {
        view.updateAdornments(rows[i]);
        QApplication::processEvents();
        return rows[i];
    }
};

QPoint centreOf(QWidget *w)
{
    return w->rect().center();
}

TEST(AdornedListViewItem, ButtonSitsAtTheRightEndOfColumnOneAndOnlyOneRowIsAdorned)
{
    kitTestApp();
    PropertyList list;
    ChoiceRow *first = list.adorn(0);
    ASSERT_NE(first->editButton(), nullptr);
    const QRect row = list.view.visualItemRect(first);
    const int right = list.view.header()->sectionViewportPosition(1) + list.view.columnWidth(1);
    EXPECT_EQ(first->editButton()->geometry().right() + 1, right);
    EXPECT_EQ(first->editButton()->y(), row.top() + 1);
    EXPECT_TRUE(first->editButton()->isVisible());

    ChoiceRow *second = list.adorn(1);
    EXPECT_EQ(first->editButton(), nullptr);
    ASSERT_NE(second->editButton(), nullptr);
}

// The button belongs to its row: a scroll takes it along, and it is out of sight while its row
// is, so a click beside another row never edits this one.
TEST(AdornedListViewItem, TheButtonMovesWithItsRowWhenTheListScrolls)
{
    kitTestApp();
    PropertyList list(40);
    ChoiceRow *row = list.adorn(2);
    QToolButton *button = row->editButton();
    ASSERT_NE(button, nullptr);
    QScrollBar *bar = list.view.verticalScrollBar();
    ASSERT_GT(bar->maximum(), 3);
    for (int step : {1, 2}) {
        bar->setValue(step);
        QApplication::processEvents();
        const QRect place = list.view.visualItemRect(row);
        if (place.isValid() && list.view.viewport()->rect().intersects(place)) {
            EXPECT_TRUE(button->isVisible());
            EXPECT_EQ(button->y(), place.top() + 1) << "after scrolling by " << step;
        } else {
            EXPECT_FALSE(button->isVisible()) << "after scrolling by " << step;
        }
    }
    bar->setValue(10);
    QApplication::processEvents();
    EXPECT_FALSE(button->isVisible()) << "the row is out of view, its button over another row";
    bar->setValue(0);
    QApplication::processEvents();
    EXPECT_TRUE(button->isVisible());
    EXPECT_EQ(button->y(), list.view.visualItemRect(row).top() + 1);
}

// A press as the window system delivers it: while a popup is open every press goes to the
// popup, wherever it lands; `timestamp` ties a replayed press to its original.
void sendPress(QWidget *receiver, const QPoint &global, ulong timestamp)
{
    const QPointF local = receiver->mapFromGlobal(global);
    QMouseEvent press(QEvent::MouseButtonPress, local, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    press.setTimestamp(timestamp);
    QApplication::sendEvent(receiver, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    release.setTimestamp(timestamp + 1);
    QApplication::sendEvent(receiver, &release);
}

TEST(AdornedListViewItem, DropDownOpensOnPressAndThePressThatClosesItDoesNotReopenIt)
{
    kitTestApp();
    PropertyList list;
    ChoiceRow *row = list.adorn(0);
    QToolButton *button = row->editButton();
    const QPoint onButton = button->mapToGlobal(centreOf(button));
    QTest::mousePress(button, Qt::LeftButton, {}, centreOf(button));
    ASSERT_NE(row->choiceList(), nullptr);
    EXPECT_EQ(row->opened, 1);
    KestListBox *open = row->choiceList();
    EXPECT_EQ(open->currentRow(), 1);
    // Below the row, over column 1.
    const QPoint below = list.view.viewport()->mapToGlobal(
        QPoint(list.view.header()->sectionViewportPosition(1), list.view.visualItemRect(row).bottom() + 1));
    EXPECT_EQ(open->geometry().topLeft(), below);
    EXPECT_EQ(open->width(), list.view.columnWidth(1) + 1);
    // The release of the opening press lands outside the list and keeps it.
    QMouseEvent release(QEvent::MouseButtonRelease, open->mapFromGlobal(onButton), onButton, Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(open, &release);
    ASSERT_EQ(row->choiceList(), open);

    // A press on the button goes to the open list, which closes; the toolkit may hand the
    // same press on to the button, which must not open the list again.
    sendPress(open, onButton, 5000);
    EXPECT_EQ(row->choiceList(), nullptr);
    sendPress(button, onButton, 5000);
    QApplication::processEvents();
    EXPECT_EQ(row->choiceList(), nullptr);
    EXPECT_EQ(row->opened, 1);
    EXPECT_FALSE(button->isDown());

    // Whether or not it was handed on, the next press is the user's own again.
    sendPress(button, onButton, 6000);
    EXPECT_NE(row->choiceList(), nullptr);
    EXPECT_EQ(row->opened, 2);
    sendPress(row->choiceList(), onButton, 7000);
    sendPress(button, onButton, 8000);
    EXPECT_EQ(row->opened, 3);
    QTest::keyClick(row->choiceList(), Qt::Key_Escape);
}

TEST(AdornedListViewItem, ReleaseOnAnEntryChoosesItAndEscapeCloses)
{
    kitTestApp();
    PropertyList list;
    ChoiceRow *row = list.adorn(1);
    QToolButton *button = row->editButton();
    QTest::mousePress(button, Qt::LeftButton, {}, centreOf(button));
    QTest::mouseRelease(button, Qt::LeftButton, {}, centreOf(button));
    KestListBox *choices = row->choiceList();
    ASSERT_NE(choices, nullptr);
    const QPoint high = choices->visualItemRect(choices->item(2)).center();
    QTest::mouseMove(choices->viewport(), high);
    QTest::mouseMove(choices->viewport(), high + QPoint(1, 0));
    EXPECT_EQ(choices->currentRow(), 2) << "the entry under the mouse follows it";
    QTest::mouseRelease(choices->viewport(), Qt::LeftButton, {}, high);
    QApplication::processEvents();
    EXPECT_EQ(row->choiceList(), nullptr);
    EXPECT_EQ(row->text(1), QStringLiteral("High"));

    QTest::mousePress(button, Qt::LeftButton, {}, centreOf(button));
    ASSERT_NE(row->choiceList(), nullptr);
    QTest::keyClick(row->choiceList(), Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(row->choiceList(), nullptr);
    EXPECT_EQ(row->text(1), QStringLiteral("High"));
}

TEST(AdornedListViewItem, EditorAndButtonFollowTheRowOnScroll)
{
    kitTestApp();
    PropertyList list(40);
    ChoiceRow *row = list.adorn(20);
    row->addLineEdit();
    list.view.scrollToItem(row);
    QApplication::processEvents();
    row->placeAdornments();
    QApplication::processEvents();
    auto inPlace = [&] {
        const QRect r = list.view.visualItemRect(row);
        return row->editor()->y() == r.top() && row->editButton()->y() == r.top() + 1
               && row->editor()->x() == list.view.header()->sectionViewportPosition(1) + 1;
    };
    EXPECT_TRUE(inPlace());
    QScrollBar *bar = list.view.verticalScrollBar();
    bar->setValue(bar->value() - 3);
    QApplication::processEvents();
    list.view.viewport()->repaint();
    EXPECT_TRUE(inPlace());
}

TEST(MeterListViewItem, SegmentOverTheWholeTotalFillsTheInnerWidth)
{
    kitTestApp();
    int first = -1, count = -1;
    MeterListViewItem::segmentSpan({0, 100, Qt::red}, 100, 198, first, count);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(count, 198);
    // Rounding up may not run past the end.
    MeterListViewItem::segmentSpan({67, 33, Qt::red}, 100, 10, first, count);
    EXPECT_EQ(first + count, 10);

    QImage image(220, 30, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    MeterListViewItem::paintMeter(painter, 5, 5, 200, 20, 100, {{0, 100, QColor(Qt::red)}});
    painter.end();
    QImage grey(220, 30, QImage::Format_RGB32);
    grey.fill(Qt::white);
    QPainter greyPainter(&grey);
    MeterListViewItem::paintMeter(greyPainter, 5, 5, 200, 20, 100, {});
    greyPainter.end();
    // The first and last inner columns take the segment's colour; the outline stays.
    EXPECT_NE(image.pixel(6, 15), grey.pixel(6, 15));
    EXPECT_NE(image.pixel(203, 15), grey.pixel(203, 15));
    EXPECT_EQ(image.pixel(204, 15), grey.pixel(204, 15));
    EXPECT_EQ(image.pixel(204, 15) & 0xffffff, 0xa3a3a3u);
    EXPECT_GT(qRed(image.pixel(203, 15)), qBlue(image.pixel(203, 15)));
}

TEST(MeterListViewItem, BandsOfAnyColourShowInTheirColour)
{
    kitTestApp();
    // The memory usage window's blue for what fits and red for what is past the size.
    QImage image(220, 30, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    MeterListViewItem::paintMeter(painter, 5, 5, 200, 20, 100,
                                  {{0, 50, QColor(0x4C, 0x8E, 0xD9)}, {50, 50, QColor(0xD9, 0x3A, 0x2E)}});
    painter.end();
    const QRgb fits = image.pixel(50, 15);
    const QRgb over = image.pixel(150, 15);
    EXPECT_GT(qBlue(fits), qRed(fits) + 60) << std::hex << fits;
    EXPECT_GT(qRed(over), qBlue(over) + 60) << std::hex << over;
}

TEST(MeterListViewItem, HeightFollowsTheLowerText)
{
    kitTestApp();
    KestListView view;
    const int f = QFontMetrics(QApplication::font()).height();
    auto *plain = new MeterListViewItem(&view, nullptr, QStringLiteral("RAM"), QStringLiteral("512 bytes"), QString(), 512);
    auto *lower = new MeterListViewItem(&view, plain, QStringLiteral("Flash"), QString(), QStringLiteral("8 KB free"), 100);
    EXPECT_EQ(plain->height(), f + 26);
    EXPECT_EQ(lower->height(), 2 * f + 28);
}

TEST(TopLevelCountItem, ACountOfZeroStillDrawsOnePixel)
{
    kitTestApp();
    EXPECT_EQ(TopLevelCountItem::barLength(0, 500, 104), 1);
    EXPECT_EQ(TopLevelCountItem::barLength(500, 500, 104), 100);
    EXPECT_EQ(TopLevelCountItem::barLength(250, 500, 104), 50);
    EXPECT_EQ(TopLevelCountItem::barLength(7, 0, 104), 1);

    KestListView view;
    view.setColumnCount(3);
    auto *small = new TopLevelCountItem(&view, 0, QStringLiteral("idle"));
    auto *large = new TopLevelCountItem(&view, 12345, QStringLiteral("main"));
    EXPECT_EQ(large->text(0), QStringLiteral("12,345"));
    EXPECT_EQ(large->text(2), QStringLiteral("main"));
    EXPECT_LT(small->compare(large, 2, true), 0);
    EXPECT_GT(large->compare(small, 0, true), 0);

    QImage image(60, 20, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    small->paintCell(&painter, view.palette(), 1, 60, 0);
    painter.end();
    // Column 2 is the one-pixel bar's edge; column 3 is background again.
    EXPECT_NE(image.pixel(2, 10) & 0xffffff, 0xffffffu);
    EXPECT_EQ(image.pixel(3, 10) & 0xffffff, view.palette().color(QPalette::Base).rgb() & 0xffffff);
}

// The debugger window the lists are put in.
class FakeDebugger : public QWidget, public DebuggerRowSource {
public:
    QString addressText(unsigned address) override
    {
        ++calls;
        return QStringLiteral("0x%1").arg(address, 4, 16, QLatin1Char('0'));
    }
    QString locationText(unsigned address, bool data) override
    {
        ++calls;
        return (data ? QStringLiteral("data@") : QStringLiteral("code@")) + QString::number(address, 16);
    }
    unsigned executionCountMaximum() override { return 1000; }
    int calls = 0;
};

TEST(TListViewItem, SampleTextsSplitAtAHexadecimalCode)
{
    kitTestApp();
    KestListView view;
    view.setColumnCount(6);
    const struct {
        int kind;
        const char *text, *code, *description;
    } cases[] = {
        {1, "1f3a   port   written  ", "1f3a", "port written"},
        {1, "ready to sleep", "ready to sleep", ""},
        {1, "single", "", "single"},
        {2, "1f3a overflow", "", "1f3a overflow"},
    };
    for (const auto &c : cases) {
        TListViewItem row(c.kind, &view, nullptr, 7, QString(), -1, QString::fromLatin1(c.text));
        EXPECT_EQ(row.text(1), QString::fromLatin1(c.code)) << c.text;
        EXPECT_EQ(row.text(2), QString::fromLatin1(c.description)) << c.text;
        EXPECT_EQ(row.text(5), QStringLiteral("7 "));
        view.takeTopLevelItem(view.indexOfTopLevelItem(&row));
    }
}

TEST(TListViewItem, EveryKindShowsItsOwnPicture)
{
    kitTestApp();
    KestListView view;
    view.setColumnCount(6);
    const int kinds[] = {TListViewItem::Sample,       TListViewItem::Error,    TListViewItem::ExceptionStart,
                         TListViewItem::ExceptionEnd, TListViewItem::Sleep,    TListViewItem::Instrumentation,
                         TListViewItem::DataRead,     TListViewItem::DataWrite};
    QSet<qint64> pictures;
    for (int kind : kinds) {
        TListViewItem row(kind, &view, nullptr, 1, QString(), -1, QStringLiteral("x"));
        const QPixmap picture = row.pixmap(0);
        ASSERT_FALSE(picture.isNull()) << kind;
        EXPECT_EQ(picture.toImage(), TListViewItem::kindPixmap(kind).toImage()) << kind;
        pictures.insert(picture.cacheKey());
        view.takeTopLevelItem(view.indexOfTopLevelItem(&row));
    }
    EXPECT_EQ(pictures.size(), int(std::size(kinds)));
}

TEST(TListViewItem, AddressAndLocationAreFetchedOnceWhenFirstShown)
{
    kitTestApp();
    FakeDebugger debugger;
    KestListView view;
    view.setColumnCount(6);
    auto *code = new TListViewItem(1, &view, nullptr, 1234567, QStringLiteral("10"), 0xc010, QStringLiteral("step"));
    auto *data = new TListViewItem(TListViewItem::DataWrite, &view, code, 2, QString(), 0x200, QStringLiteral("w"));
    auto *none = new TListViewItem(1, &view, data, 3, QString(), -1, QStringLiteral("x"));
    EXPECT_EQ(code->text(3), QString()) << "no debugger yet";
    view.setParent(&debugger);
    EXPECT_EQ(code->text(3), QStringLiteral("0xc010"));
    EXPECT_EQ(code->text(4), QStringLiteral("code@c010"));
    EXPECT_EQ(data->text(3), QStringLiteral("0x200"));
    EXPECT_EQ(data->text(4), QStringLiteral("data@200"));
    EXPECT_EQ(none->text(3), QString());
    const int calls = debugger.calls;
    EXPECT_EQ(code->text(4), QStringLiteral("code@c010"));
    EXPECT_EQ(debugger.calls, calls);
    EXPECT_EQ(code->text(5), QStringLiteral("1,234,567 "));
    // Rows order by their sequence whatever the column.
    EXPECT_GT(code->compare(data, 2, true), 0);
    EXPECT_LT(data->compare(none, 0, false), 0);
}

TEST(TListViewItem, TicksBadgeAfterTheCode)
{
    kitTestApp();
    KestListView view;
    view.setColumnCount(6);
    TListViewItem row(1, &view, nullptr, 1, QString(), -1, QStringLiteral("c0 tick"));
    EXPECT_TRUE(row.decorationPixmap(1, 0).isNull());
    row.setTickCount(12500);
    EXPECT_EQ(TListViewItem::ticksText(12500), QStringLiteral("12,500 ticks"));
    const QPixmap badge = row.decorationPixmap(1, 0);
    ASSERT_FALSE(badge.isNull());
    QFont small = view.font();
    small.setPointSizeF(small.pointSizeF() * 0.9);
    EXPECT_EQ(badge.width(), QFontMetrics(small).horizontalAdvance(QStringLiteral("12,500 ticks")) + 10);
    EXPECT_TRUE(row.decorationPixmap(2, 0).isNull());
    EXPECT_TRUE(row.decorationPixmap(1, 1).isNull());
    view.takeTopLevelItem(0);
}

TEST(EListViewItem, AddressFetchedOnceAndRowsOrderDownByAddress)
{
    kitTestApp();
    FakeDebugger debugger;
    KestListView view(&debugger);
    view.setColumnCount(3);
    auto *function = new TopLevelCountItem(&view, 30, QStringLiteral("main"));
    auto *low = new EListViewItem(function, 0xc000, 10, QStringLiteral("mov #1, r15"));
    auto *high = new EListViewItem(function, 0xc004, 20, QStringLiteral("ret"));
    EXPECT_EQ(low->text(2), QStringLiteral("0xc000"));
    EXPECT_EQ(low->text(2), QStringLiteral("0xc000"));
    EXPECT_EQ(debugger.calls, 1);
    EXPECT_EQ(low->compare(high, 0, true), 1);
    EXPECT_EQ(high->compare(low, 0, true), -1);
    view.setSorting(0, false);
    EXPECT_EQ(function->child(0), low);
}

TEST(TitleItemWithButtons, ColumnButtonIsMadeOnceAndPlacedFromTheRight)
{
    kitTestApp();
    KestListView view;
    view.setColumnCount(2);
    auto *title = new TitleItemWithButtons(&view);
    title->setText(0, QStringLiteral("Watches"));
    KestToolButton *close = title->columnButton(TitleItemWithButtons::CloseButton);
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(title->columnButton(TitleItemWithButtons::CloseButton), close);
    EXPECT_EQ(close->size(), QSize(22, 22));
    EXPECT_EQ(title->columnButton(5), nullptr);
    KestToolButton *plus = title->columnButton(TitleItemWithButtons::PlusButton);
    EXPECT_NE(plus, close);
    EXPECT_FALSE(title->flags() & Qt::ItemIsSelectable);
    view.resize(300, 120);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    view.viewport()->repaint();
    EXPECT_TRUE(close->isVisible());
    const int rowEnd = view.header()->sectionViewportPosition(1) + view.columnWidth(1);
    EXPECT_EQ(close->x(), rowEnd - 22 - 3);
    EXPECT_EQ(plus->x(), close->x() - 22 - 3);
    EXPECT_EQ(close->y() + 22 + 2, view.visualItemRect(title).bottom());
}

// A row deleted above a title moves the title up: hiding its buttons takes them from where the
// row was, and the next paint brings them back at the row's new place.
TEST(TitleItemWithButtons, HiddenButtonsComeBackAtTheRowsNewPlace)
{
    kitTestApp();
    KestListView view;
    view.setColumnCount(2);
    auto *above = new TitleItemWithButtons(&view);
    above->setText(0, QStringLiteral("Port1"));
    for (int row = 0; row < 3; ++row)
        new KestListViewItem(above, QStringList{QStringLiteral("P1IN%1").arg(row), QStringLiteral("0")});
    auto *title = new TitleItemWithButtons(&view);
    title->setText(0, QStringLiteral("Watchdog"));
    KestToolButton *close = title->columnButton(TitleItemWithButtons::CloseButton);
    KestToolButton *plus = title->columnButton(TitleItemWithButtons::PlusButton);
    view.resize(300, 200);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    view.viewport()->repaint();
    ASSERT_TRUE(close->isVisible());
    const int oldY = close->y();

    delete above;
    title->hideButtons();
    EXPECT_FALSE(close->isVisible());
    EXPECT_FALSE(plus->isVisible());

    view.viewport()->repaint();
    QCoreApplication::processEvents();
    EXPECT_TRUE(close->isVisible());
    EXPECT_TRUE(plus->isVisible());
    EXPECT_LT(close->y(), oldY);
    EXPECT_EQ(close->y() + 22 + 2, view.visualItemRect(title).bottom());
    EXPECT_EQ(plus->y(), close->y());
}

// Two groups in a short list: scrolled so that the first group's title is above the view, its
// buttons leave with it rather than stay over the first visible row, and come back with it.
TEST(TitleItemWithButtons, ButtonsGoWithTheirRowOutOfViewAndBack)
{
    kitTestApp();
    KestListView view;
    view.setColumnCount(2);
    std::vector<TitleItemWithButtons *> titles;
    for (const char *group : {"Port1", "Watchdog"}) {
        auto *title = new TitleItemWithButtons(&view);
        title->setText(0, QLatin1String(group));
        title->columnButton(TitleItemWithButtons::PlusButton);
        title->columnButton(TitleItemWithButtons::CloseButton);
        for (int row = 0; row < 8; ++row)
            new KestListViewItem(title, QStringList{QStringLiteral("R%1").arg(row), QStringLiteral("0")});
        titles.push_back(title);
    }
    view.resize(300, 160);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    const auto shown = [&](TitleItemWithButtons *title) {
        view.viewport()->repaint();
        QCoreApplication::processEvents();
        const QRect row = view.visualItemRect(title);
        for (int button : {TitleItemWithButtons::PlusButton, TitleItemWithButtons::CloseButton}) {
            KestToolButton *b = title->columnButton(button);
            if (b->isVisible() != row.intersects(view.viewport()->rect()))
                return -1; // shown away from its row, or hidden on a row in view
            if (b->isVisible() && b->y() + 22 + 2 != row.bottom())
                return -1;
        }
        return title->columnButton(TitleItemWithButtons::CloseButton)->isVisible() ? 1 : 0;
    };
    EXPECT_EQ(shown(titles[0]), 1);
    const struct {
        const char *name;
        QTreeWidgetItem *scrolledTo;
        QAbstractItemView::ScrollHint hint;
        int first;
    } cases[] = {
        {"the first title above the view", titles[0]->child(5), QAbstractItemView::PositionAtTop, 0},
        {"the second title at the top", titles[1], QAbstractItemView::PositionAtTop, 0},
        {"back at the top", titles[0], QAbstractItemView::PositionAtTop, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        view.scrollToItem(c.scrolledTo, c.hint);
        EXPECT_EQ(shown(titles[0]), c.first);
        EXPECT_NE(shown(titles[1]), -1);
    }
}

TEST(SimpleFolderItem, HeadingStaysOpenAndFoldersShowTheirState)
{
    kitTestApp();
    KestListView view;
    view.setColumnCount(1);
    auto *heading = new SimpleFolderItem(&view, nullptr, QStringLiteral("Projects"), true);
    auto *folder = new SimpleFolderItem(heading, nullptr, QStringLiteral("src"), false);
    new KestListViewItem(folder, QStringList{QStringLiteral("main.c")});
    view.resize(300, 200);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    EXPECT_EQ(heading->itemStyle(), KestListViewItem::GradientHeading);
    EXPECT_TRUE(heading->isExpanded());
    heading->setExpanded(false);
    EXPECT_TRUE(heading->isExpanded());
    // The left-edge press toggles heading rows; this one stays open.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualItemRect(heading).topLeft() + QPoint(5, 3));
    EXPECT_TRUE(heading->isExpanded());

    const QImage closed = folder->pixmap(0).toImage();
    folder->setExpanded(true);
    EXPECT_TRUE(folder->isExpanded());
    EXPECT_NE(folder->pixmap(0).toImage(), closed);
    folder->setExpanded(false);
    EXPECT_EQ(folder->pixmap(0).toImage(), closed);
}

TEST(CompanyLogoListViewItem, EveryNameIsDrawnAsTextOnTheGradientOncePerName)
{
    kitTestApp();
    KestListView view;
    view.setColumnCount(1);
    auto *first = new CompanyLogoListViewItem(&view, nullptr, QStringLiteral("Acme Boards"));
    auto *second = new CompanyLogoListViewItem(&view, first, QStringLiteral("Acme Boards"));
    const QPixmap expected = KestLinearGradient::textPixmap(KestLinearGradient(3875), QStringLiteral("Acme Boards"),
                                                            view.font(), 20, 15);
    EXPECT_EQ(first->logo().toImage(), expected.toImage());
    EXPECT_EQ(first->logo().cacheKey(), second->logo().cacheKey());
    EXPECT_EQ(first->text(0), QStringLiteral("Acme Boards"));
    EXPECT_EQ(first->height(), expected.height() + 80);
    second->setNoRule(true);
    EXPECT_EQ(second->height(), expected.height() + 50);
}

TEST(RichTextItem, FeedTextLoadsNothingFromOutside)
{
    kitTestApp();
    QTemporaryDir dir;
    const QString picture = dir.filePath(QStringLiteral("x.png"));
    QImage(8, 8, QImage::Format_RGB32).save(picture);
    Bookmark entry;
    entry.content = QStringLiteral("<p>New board <img src=\"file://%1\"> <img src=\"%1\"></p>").arg(picture);
    entry.time = QDateTime(QDate(2026, 3, 4), QTime(10, 0));
    entry.channel = QStringLiteral("Drevik <news>");
    EXPECT_TRUE(RichTextItem::hasDescription(entry));
    const QString html = RichTextItem::entryHtml(entry);
    EXPECT_TRUE(html.contains(QStringLiteral("Published: <b>") + QDate(2026, 3, 4).toString(Qt::TextDate)));
    EXPECT_TRUE(html.contains(QStringLiteral("Feed: <b><u><a href=\"\">Drevik &lt;news&gt;</a></u></b>")));

    KestListView view;
    view.setColumnCount(1);
    view.resize(400, 300);
    auto *row = new RichTextItem(&view, nullptr, entry);
    row->layOut(400);
    EXPECT_FALSE(row->flags() & Qt::ItemIsSelectable);
    EXPECT_EQ(row->document()->textWidth(), 360);
    EXPECT_EQ(row->height(), int(std::ceil(row->document()->size().height())) + 10);
    QImage image(400, row->height(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    row->paintCell(&painter, view.palette(), 0, 400, 0);
    painter.end();
    // The 8 x 8 picture on the disk is never read in: its places stay blank.
    auto loaded = [&](const QUrl &url) {
        const QVariant value = row->document()->resource(QTextDocument::ImageResource, url);
        const QImage image = value.typeId() == QMetaType::QPixmap ? value.value<QPixmap>().toImage() : value.value<QImage>();
        return image.size() == QSize(8, 8);
    };
    EXPECT_FALSE(loaded(QUrl::fromLocalFile(picture)));
    EXPECT_FALSE(loaded(QUrl(picture)));

    Bookmark empty;
    empty.content = QStringLiteral("  <p></p> ");
    EXPECT_FALSE(RichTextItem::hasDescription(empty));
}

// The target chooser of the tool windows, as far as the rows use it.
class FakeTargetChooser : public QListWidget {
    Q_OBJECT
public:
    FakeTargetChooser(const QStringList &choices, const QStringList &categories, QWidget *parent)
        : QListWidget(parent), categories(categories)
    {
        setWindowFlags(Qt::Popup);
        addItems(choices);
    }
    QStringList categories;
    QString filter;

public slots:
    void filterChoices(const QString &text) { filter = text; }

signals:
    void selected(const QString &choice);
};

// A row edited in place, and one whose button opens the target chooser.
class TargetRow : public AdornedListViewItem {
    Q_OBJECT
public:
    TargetRow(QTreeWidget *view, PropertyClass *property) : AdornedListViewItem(view), property(property) {}
    void addAdornments() override { addLineEditWithButton(); }
    PropertyClass *property;
    QStringList typed;

protected slots:
    void setValue(const QString &text) { typed << text; }
    void setValue() override { setText(1, chosenValue()); }
    void editProperty() override { showTargetChoice(property, QStringLiteral("Sim")); }
};

TEST(AdornedListViewItem, LineEditReportsTypingAndTheButtonOpensTheTargetChooser)
{
    kitTestApp();
    PropertyClass property(QStringLiteral("Target"), PropertyClass::String,
                           QStringList{QStringLiteral("Simulator"), QStringLiteral("USB Adapter")}, QString(), QString(),
                           QStringLiteral("Target"), QStringLiteral("Target"), QStringLiteral("Simulator"));
    KestListView view;
    view.setColumnCount(2);
    view.resize(320, 120);
    auto *row = new TargetRow(&view, &property);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    view.updateAdornments(row);
    ASSERT_NE(row->editor(), nullptr);
    ASSERT_NE(row->editButton(), nullptr);
    QTest::keyClicks(row->editor(), QStringLiteral("ab"));
    EXPECT_EQ(row->typed, QStringList({QStringLiteral("a"), QStringLiteral("ab")}));

    // Without a chooser installed the button does nothing.
    QTest::mouseClick(row->editButton(), Qt::LeftButton);
    EXPECT_EQ(row->choicePopup(), nullptr);

    FakeTargetChooser *made = nullptr;
    FakeKitHost host;
    host.setTargetChoiceFactory(
        [&made](const QStringList &choices, const QStringList &categories, QWidget *parent) {
            made = new FakeTargetChooser(choices, categories, parent);
            return made;
        });
    QTest::mouseClick(row->editButton(), Qt::LeftButton);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(row->choicePopup(), made);
    EXPECT_EQ(made->count(), 2);
    EXPECT_EQ(made->filter, QStringLiteral("Sim"));
    EXPECT_EQ(made->width(), view.columnWidth(1) + 1);
    emit made->selected(QStringLiteral("USB Adapter"));
    EXPECT_EQ(row->text(1), QStringLiteral("USB Adapter"));
    EXPECT_EQ(row->choicePopup(), nullptr);

    QTest::mouseClick(row->editButton(), Qt::LeftButton);
    ASSERT_NE(row->choicePopup(), nullptr);
    QTest::keyClick(row->choicePopup(), Qt::Key_Escape);
    EXPECT_EQ(row->choicePopup(), nullptr);
}

}  // namespace

#include "ListItemsTest.moc"
