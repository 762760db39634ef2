// The plain text view: its presets as a user meets them (the view stays on the text's top,
// bars, plain copies, its own colours) and the log's two option setters it is built from.
#include "ide/help/gui/TextView.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QScrollBar>
#include <QTest>

#include "ide/help/gui/tests/HelpGuiTestApp.h"

#include <gtest/gtest.h>

namespace {

void showSmall(TextLogWidget &view)
{
    view.resize(300, 6 * view.lineHeight() + 4);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
}

TEST(TextView, StaysOnTheTopOfItsTextWhileALogFollows)
{
    helpGuiTestApp();
    TextView view;
    TextLogWidget log;
    showSmall(view);
    showSmall(log);
    for (int i = 0; i < 40; ++i) {
        view.appendText(QStringLiteral("\nline %1").arg(i));
        log.appendText(QStringLiteral("\nline %1").arg(i));
    }
    EXPECT_EQ(view.layoutOption(), 0);
    EXPECT_EQ(view.topLine(), 0);
    EXPECT_GE(log.topLine() + log.visibleLines(), log.lineCount() - 1);
    // The option switches a log over either way.
    log.setLayoutOption(0);
    const int top = log.topLine();
    log.appendText(QStringLiteral("\nmore"));
    EXPECT_EQ(log.topLine(), top);
}

TEST(TextView, ShowsItsHorizontalBarAlwaysAndItsVerticalOneWhenNeeded)
{
    helpGuiTestApp();
    TextView view;
    view.appendText(QStringLiteral("short"));
    showSmall(view);
    EXPECT_TRUE(view.horizontalScrollBar()->isVisible());
    EXPECT_FALSE(view.verticalScrollBar()->isVisible());
    // The log's third flag keeps the vertical bar too.
    TextLogWidget log;
    log.setFlagC(true);
    log.appendText(QStringLiteral("short"));
    showSmall(log);
    EXPECT_TRUE(log.verticalScrollBar()->isVisible());
    EXPECT_FALSE(log.horizontalScrollBar()->isVisible());
}

TEST(TextView, CopiesPlainTextAndPaintsInItsOwnColours)
{
    helpGuiTestApp();
    TextView view;
    EXPECT_EQ(view.paletteColor(6, false), QColor(160, 160, 164));
    EXPECT_EQ(view.paletteColor(5, false), QColor(240, 240, 240));
    EXPECT_EQ(view.paletteColor(0, true), view.palette().color(QPalette::Text));
    EXPECT_EQ(view.paletteColor(7, true), view.palette().color(QPalette::Base));
    view.appendText(QStringLiteral("\x1b[31mred\x1b[m plain"));
    view.selectAll();
    view.copy();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("red plain"));

    // The four plain colours, probed in the painted paper and text.
    view.setTextColors(QColor(10, 20, 30), QColor(250, 240, 200), QColor(1, 2, 3), QColor(4, 5, 6));
    EXPECT_EQ(view.paletteColor(0, false), QColor(10, 20, 30));
    EXPECT_EQ(view.paletteColor(7, false), QColor(250, 240, 200));
    EXPECT_EQ(view.paletteColor(0, true), QColor(1, 2, 3));
    EXPECT_EQ(view.paletteColor(7, true), QColor(4, 5, 6));
    view.clearSelection();
    view.clear();
    view.appendText(QStringLiteral("WWWW"));
    showSmall(view);
    const QImage image = view.grab().toImage();
    EXPECT_EQ(image.pixelColor(view.width() / 2, 3 * view.lineHeight()), QColor(250, 240, 200));
    // The glyphs are smoothed: their inked pixels lie between the paper and the text colour,
    // and the most inked ones are the text colour.
    int inked = 0, exact = 0;
    for (int y = 2; y < 2 + view.lineHeight(); ++y)
        for (int x = 2; x < 2 + 4 * view.charWidth(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            inked += pixel != QColor(250, 240, 200);
            exact += pixel == QColor(10, 20, 30);
        }
    EXPECT_GT(inked, 12);
    EXPECT_GT(exact, 0);
}

} // namespace
