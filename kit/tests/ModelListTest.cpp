#include "kit/KestModelListView.h"
#include "kit/MatchListModel.h"
#include "KitTestApp.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>

namespace {

QList<MatchData> modelListMatches(const QStringList &texts)
{
    QList<MatchData> matches;
    for (const QString &text : texts)
        matches.append(MatchData{0, 1, text, QStringLiteral("/src/") + text, {}});
    return matches;
}

// Pixels of the red the matched range is drawn in, its smoothed edges over any background
// included.
int modelListRedPixels(const QImage &image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            n += c.red() > 200 && c.green() < 90 && c.blue() < 90;
        }
    return n;
}

} // namespace

// The rows look as the item list's match entries: same size, the matched range in red.
TEST(MatchRowDelegate, PaintsAsTheMatchEntries)
{
    kitTestApp();
    const struct {
        int start, length;
        bool red;
    } cases[] = {{0, 4, true}, {2, 0, false}, {30, 5, false}, {5, 100, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.start);
        KestModelListView list;
        list.setHeaderHidden(true);
        MatchListModel model;
        list.setModel(&model);
        list.setItemDelegate(new MatchRowDelegate(&list));
        list.resize(300, 80);
        MatchData match;
        match.text = QStringLiteral("WDTCTL_register");
        match.start = c.start;
        match.length = c.length;
        match.badge = QStringLiteral("msp430.h");
        model.setMatches({match});
        EXPECT_EQ(list.sizeHintForRow(0), list.fontMetrics().height() + 2);
        list.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
        const QImage image = list.viewport()->grab().toImage();
        EXPECT_EQ(modelListRedPixels(image) > 3, c.red);
    }
}

TEST(KestModelListDelegate, MarksTheHighlightedRangeOfTheFirstColumn)
{
    kitTestApp();
    for (const int length : {0, 3}) {
        SCOPED_TRACE(length);
        KestModelListView list;
        QStandardItemModel model(1, 2);
        auto *name = new QStandardItem(QStringLiteral("WDTCTL_register"));
        name->setData(2, KestModelListView::HighlightStartRole);
        name->setData(length, KestModelListView::HighlightLengthRole);
        model.setItem(0, 0, name);
        model.setItem(0, 1, new QStandardItem(QStringLiteral("WDTCTL")));
        list.setModel(&model);
        list.resize(300, 80);
        list.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
        const QImage image = list.viewport()->grab().toImage();
        EXPECT_EQ(modelListRedPixels(image) > 3, length > 0);
    }
}

TEST(KestModelListView, AnswersByRowAndIgnoresRowsOutOfRange)
{
    kitTestApp();
    KestModelListView list;
    MatchListModel model;
    list.setModel(&model);
    QSignalSpy current(&list, &KestModelListView::currentRowChanged);
    model.setMatches(modelListMatches({"alpha", "beta", "gamma"}));
    EXPECT_EQ(list.count(), 3);
    EXPECT_EQ(list.currentRow(), -1);
    EXPECT_EQ(list.text(1), "beta");
    EXPECT_EQ(list.text(3), QString());
    EXPECT_EQ(model.match(2).badge, "/src/gamma");
    EXPECT_EQ(model.match(-1).text, QString());

    list.setCurrentRow(2);
    EXPECT_EQ(list.currentRow(), 2);
    ASSERT_EQ(current.size(), 1);
    EXPECT_EQ(current.at(0).at(0).toInt(), 2);
    list.setCurrentRow(7);
    list.setCurrentRow(-1);
    EXPECT_EQ(list.currentRow(), 2);

    // A refill starts without a current row; the owner chooses it.
    model.setMatches(modelListMatches({"delta"}));
    EXPECT_EQ(list.count(), 1);
    EXPECT_EQ(list.currentRow(), -1);
}

TEST(KestModelListView, ClicksAndTheMouseReportRows)
{
    kitTestApp();
    KestModelListView list;
    list.setHeaderHidden(true);
    MatchListModel model;
    list.setModel(&model);
    list.setItemDelegate(new MatchRowDelegate(&list));
    model.setMatches(modelListMatches({"one", "two", "three"}));
    list.resize(200, 120);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    QSignalSpy clicked(&list, &KestModelListView::rowClicked);
    QSignalSpy doubled(&list, &KestModelListView::rowDoubleClicked);
    const QPoint second = list.visualRowRect(1).center();
    EXPECT_EQ(list.rowAt(second), 1);
    EXPECT_EQ(list.rowAt(QPoint(5, list.viewport()->height() - 2)), -1);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, second);
    ASSERT_EQ(clicked.size(), 1);
    EXPECT_EQ(clicked.at(0).at(0).toInt(), 1);
    EXPECT_EQ(list.currentRow(), 1);
    // The toolkit's double click follows a press on the same row.
    QTest::mousePress(list.viewport(), Qt::LeftButton, {}, list.visualRowRect(2).center());
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, list.visualRowRect(2).center());
    ASSERT_EQ(doubled.size(), 1);
    EXPECT_EQ(doubled.at(0).at(0).toInt(), 2);
    // Every row has the first row's height, which a popup sizes itself by.
    EXPECT_EQ(list.visualRowRect(2).height(), list.sizeHintForRow(0));
}

TEST(KestModelListView, CellsFollowTheHeadersAlignment)
{
    kitTestApp();
    KestModelListView list;
    QStandardItemModel model(1, 2);
    model.setHorizontalHeaderLabels({"Name", "Size"});
    model.setHeaderData(1, Qt::Horizontal, int(Qt::AlignRight | Qt::AlignVCenter), Qt::TextAlignmentRole);
    list.setModel(&model);
    EXPECT_EQ(list.columnAlignment(0), int(Qt::AlignLeft));
    EXPECT_EQ(list.columnAlignment(1), int(Qt::AlignRight | Qt::AlignVCenter));
}
