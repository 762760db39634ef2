// The datasheet pane on a shipped device map: the registers it lays out, scrolling to the
// register of the cursor's line, the keys that move the view, and painting without faults.
#include "ide/language/gui/DatasheetPane.h"
#include "ide/language/gui/tests/LanguageGuiTestApp.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QString shippedMap()
{
    languageGuiTestApp();
    QFile file(QStringLiteral(TARVEX_ROOT_DIR "/targets/msp430/MSP430G2553.xml"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

}  // namespace

TEST(DatasheetPane, ScrollsToTheRegisterOfTheCursorLine)
{
    const QString text = shippedMap();
    ASSERT_FALSE(text.isEmpty());
    DatasheetPane pane;
    pane.resize(600, 300);
    pane.show();
    ASSERT_TRUE(pane.setMemoryMapText(text));
    ASSERT_GT(pane.diagrams().size(), 50u);
    EXPECT_EQ(pane.contentsSize().width(), 1000);

    // The line of a bit field inside a register well down the map.
    const RegisterDiagram &target = pane.diagrams()[7];
    ASSERT_GT(target.lastLine, target.firstLine + 1);
    pane.showLine(target.firstLine + 1);
    EXPECT_EQ(pane.contentsY(), target.top - 10);
    // A line outside every register leaves the view where it was.
    pane.showLine(0);
    EXPECT_EQ(pane.contentsY(), target.top - 10);

    pane.clear();
    EXPECT_TRUE(pane.diagrams().empty());
    EXPECT_EQ(pane.contentsSize(), QSize(1000, 0));
    EXPECT_FALSE(pane.setMemoryMapText(QStringLiteral("<Root/>")));
}

TEST(DatasheetPane, KeysMoveTheViewOnlyVertically)
{
    DatasheetPane pane;
    pane.resize(400, 200);
    pane.show();
    ASSERT_TRUE(pane.setMemoryMapText(shippedMap()));
    QScrollBar *vertical = pane.verticalScrollBar();
    QScrollBar *horizontal = pane.horizontalScrollBar();
    horizontal->setValue(50);
    QTest::keyClick(&pane, Qt::Key_End);
    EXPECT_EQ(vertical->value(), vertical->maximum());
    QTest::keyClick(&pane, Qt::Key_Home);
    EXPECT_EQ(vertical->value(), 0);
    QTest::keyClick(&pane, Qt::Key_Down);
    EXPECT_EQ(vertical->value(), vertical->singleStep());
    QTest::keyClick(&pane, Qt::Key_PageDown);
    EXPECT_EQ(vertical->value(), vertical->singleStep() + vertical->pageStep());
    QTest::keyClick(&pane, Qt::Key_Up);
    QTest::keyClick(&pane, Qt::Key_PageUp);
    EXPECT_EQ(vertical->value(), 0);
    QTest::keyClick(&pane, Qt::Key_Right);
    QTest::keyClick(&pane, Qt::Key_A);
    EXPECT_EQ(horizontal->value(), 50);
    EXPECT_EQ(vertical->value(), 0);
}

TEST(DatasheetPane, PaintsTheRegistersInTheClipRectangle)
{
    DatasheetPane pane;
    ASSERT_TRUE(pane.setMemoryMapText(shippedMap()));
    QImage image(1000, 400, QImage::Format_RGB32);
    image.fill(Qt::magenta);
    QPainter painter(&image);
    pane.drawContents(&painter, 0, 0, 1000, 400);
    painter.end();
    // The base colour fills the clip and the first title box stands at (20, top).
    const RegisterDiagram &first = pane.diagrams().front();
    EXPECT_NE(image.pixel(5, 5), QColor(Qt::magenta).rgb());
    EXPECT_NE(image.pixel(21, first.top + 2), image.pixel(5, 5));
}
