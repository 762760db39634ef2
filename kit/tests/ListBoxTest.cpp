#include "kit/KestListBox.h"
#include "KitTestApp.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

namespace {

int countPixels(const QImage &image, QRgb colour)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += (image.pixel(x, y) & 0xffffff) == (colour & 0xffffff);
    return n;
}

TEST(KestListBox, PopupHidesOnAPressOutside)
{
    kitTestApp();
    KestListBox popup(nullptr, QStringLiteral("narrowing-popup"), Qt::Popup);
    for (int i = 0; i < 40; ++i)
        popup.addItem(QStringLiteral("entry %1").arg(i));
    popup.setGeometry(100, 100, 200, 120);
    popup.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&popup));
    // A press on its own scroll bar leaves it open.
    QScrollBar *bar = popup.verticalScrollBar();
    ASSERT_TRUE(bar->isVisible());
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, bar->height() - 4));
    EXPECT_TRUE(popup.isVisible());
    QTest::mouseClick(popup.viewport(), Qt::LeftButton, {}, QPoint(10, 5));
    EXPECT_TRUE(popup.isVisible());
    QTest::mousePress(&popup, Qt::LeftButton, {}, QPoint(400, 300));
    EXPECT_FALSE(popup.isVisible());
}

TEST(KestListBox, ListWithAParentKeepsPresses)
{
    kitTestApp();
    QWidget parent;
    auto *list = new KestListBox(&parent);
    list->addItem(QStringLiteral("a"));
    parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    QTest::mousePress(list, Qt::LeftButton, {}, QPoint(-20, -20));
    EXPECT_TRUE(list->isVisible());
}

TEST(KestListBox, FitToContentsTakesTheWiderOfEntriesAndParent)
{
    kitTestApp();
    const struct {
        int parentWidth;
        QString entry;
    } cases[] = {
        {400, QStringLiteral("short")},
        {50, QStringLiteral("a much longer entry than the parent is wide")},
    };
    for (const auto &c : cases) {
        QWidget parent;
        parent.resize(c.parentWidth, 100);
        auto *list = new KestListBox(1, &parent);
        list->addItem(c.entry);
        EXPECT_EQ(list->minimumSizeHint(), QSize(1, 1));
        parent.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
        const int entry = list->fontMetrics().horizontalAdvance(c.entry) + 6 + 20;
        EXPECT_EQ(list->minimumWidth(), std::max(entry, c.parentWidth));
    }
}

TEST(MatchListBoxItem, MatchIsDrawnInRed)
{
    kitTestApp();
    const struct {
        int start, length;
        bool red;
    } cases[] = {{0, 4, true}, {2, 0, false}, {30, 5, false}, {5, 100, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.start);
        KestListBox list;
        list.resize(300, 80);
        MatchData match;
        match.text = QStringLiteral("WDTCTL_register");
        match.start = c.start;
        match.length = c.length;
        match.badge = QStringLiteral("msp430.h");
        auto *item = new MatchListBoxItem(&list, match);
        EXPECT_EQ(item->width(&list), list.fontMetrics().horizontalAdvance(match.text) + 24);
        EXPECT_EQ(item->height(&list), list.fontMetrics().height() + 2);
        list.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
        const QImage image = list.viewport()->grab().toImage();
        EXPECT_EQ(countPixels(image, qRgb(255, 0, 0)) > 3, c.red);
    }
}

TEST(ListBoxItems, TitleAndSeparatorAreNotSelectable)
{
    kitTestApp();
    KestListBox list;
    auto *title = new ListBoxTitle(&list, QStringLiteral("Recent"));
    auto *separator = new ListBoxSeparator(&list);
    EXPECT_FALSE(title->flags() & Qt::ItemIsSelectable);
    EXPECT_FALSE(separator->flags() & Qt::ItemIsSelectable);
    EXPECT_EQ(title->width(&list), list.fontMetrics().horizontalAdvance(QStringLiteral("Recent")) + 6 + 20);
    EXPECT_EQ(separator->height(&list), list.fontMetrics().lineSpacing() + 2);
}

struct UndoDropDown {
    QMenu menu;
    QWidget owner;
    QLabel *label;
    QMyListBox *list;
    UndoDropDown()
    {
        auto *layout = new QVBoxLayout(&owner);
        list = new QMyListBox(&owner, QStringLiteral("undo-list"));
        list->setFixedSize(170, 400);
        list->setFocusPolicy(Qt::NoFocus);
        label = new QLabel(&owner);
        layout->addWidget(list);
        layout->addWidget(label);
        list->setActionLabel(label);
        list->setVerb(QStringLiteral("Undo"));
        for (int i = 0; i < 12; ++i)
            list->addItem(QStringLiteral("Typing %1").arg(i));
    }
};

TEST(QMyListBox, MovingOverAnEntrySelectsDownToItAndCounts)
{
    kitTestApp();
    UndoDropDown d;
    d.owner.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d.owner));
    const struct {
        int row;
        QString text;
    } cases[] = {{4, QStringLiteral("Undo 5 Actions")}, {0, QStringLiteral("Undo 1 Action")},
                 {1, QStringLiteral("Undo 2 Actions")}};
    for (const auto &c : cases) {
        QTest::mouseMove(d.list->viewport(), d.list->visualItemRect(d.list->item(c.row)).center());
        EXPECT_EQ(d.label->text(), c.text);
        for (int i = 0; i < d.list->count(); ++i)
            EXPECT_EQ(d.list->item(i)->isSelected(), i <= c.row) << c.row << " " << i;
    }
}

TEST(QMyListBox, ReleaseReportsTheEntry)
{
    kitTestApp();
    UndoDropDown d;
    d.owner.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d.owner));
    QSignalSpy spy(d.list, &QMyListBox::selected);
    const QPoint at = d.list->visualItemRect(d.list->item(2)).center();
    QTest::mouseClick(d.list->viewport(), Qt::LeftButton, {}, at);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toInt(), 2);
    QTest::mouseClick(d.list->viewport(), Qt::RightButton, {}, at);
    EXPECT_EQ(spy.count(), 1);
}

TEST(QMyListBox, ActionsText)
{
    EXPECT_EQ(QMyListBox::actionsText(QStringLiteral("Redo"), 1), QStringLiteral("Redo 1 Action"));
    EXPECT_EQ(QMyListBox::actionsText(QStringLiteral("Redo"), 7), QStringLiteral("Redo 7 Actions"));
}

}  // namespace
