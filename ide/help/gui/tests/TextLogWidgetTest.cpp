// The text log as a user sees it: terminal rules on arrival, colours probed in the painted
// pixels, trimming, follow mode, copy, mouse auto-scroll, cursor and find.
#include "ide/help/gui/TextLogWidget.h"

#include "core/FindParameters.h"
#include "core/SearchPattern.h"

#include <QApplication>
#include <QClipboard>
#include <QHash>
#include <QImage>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include "ide/help/gui/tests/HelpGuiTestApp.h"

#include <gtest/gtest.h>

namespace {

const QString esc = QStringLiteral("\x1b");

QStringList linesOf(const TextLogWidget &log)
{
    QStringList lines;
    for (int i = 0; i < log.lineCount(); ++i)
        lines << log.lineText(i);
    return lines;
}

struct ArrivalCase {
    const char *text;
    QStringList lines;
};

class TextLogArrival : public ::testing::TestWithParam<ArrivalCase> {};

TEST_P(TextLogArrival, AppliesTheTerminalRules)
{
    helpGuiTestApp();
    TextLogWidget log;
    log.appendText(QString::fromUtf8(GetParam().text));
    EXPECT_EQ(linesOf(log), GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(Cases, TextLogArrival,
                         ::testing::Values(ArrivalCase{"abc\r\ndef", {"abc\r", "def"}},
                                           ArrivalCase{"abc\rxy", {"xy"}},
                                           ArrivalCase{"12\b3", {"13"}},
                                           ArrivalCase{"\bx", {"x"}},
                                           ArrivalCase{"a\bx", {"x"}},
                                           ArrivalCase{"one\ntwo\x1b[2Jthree", {"three"}},
                                           ArrivalCase{"one\ntwo\x1b[2Kthree", {"one", "three"}},
                                           ArrivalCase{"keep\x1b[Kit", {"keep\x1b[Kit"}},
                                           ArrivalCase{"end\r", {"end\r"}}));

TEST(TextLogWidget, ACarriageReturnAtTheEndWaitsForMoreText)
{
    helpGuiTestApp();
    TextLogWidget log;
    log.appendText(QStringLiteral("abc\r"));
    log.appendText(QStringLiteral("xy"));
    EXPECT_EQ(linesOf(log), QStringList{"xy"});
}

TEST(TextLogWidget, ColourStateCarriesAcrossLinesAndErases)
{
    helpGuiTestApp();
    TextLogWidget log;
    log.appendText(esc + QStringLiteral("[1;31mred\nstill\n") + esc + QStringLiteral("[mplain"));
    EXPECT_EQ(log.lineStartAttribute(1), 0x38 | 0x40 | 1);
    EXPECT_EQ(log.lineStartAttribute(2), 0x38 | 0x40 | 1);
    TextLogWidget cleared;
    cleared.appendText(esc + QStringLiteral("[32mgreen") + esc + QStringLiteral("[2Jafter"));
    EXPECT_EQ(cleared.lineStartAttribute(0), 0x38 | 2);
}

// The row's pixel farthest from the base colour: the ink where a glyph covers a pixel fully.
QColor inkOf(TextLogWidget &log, int row)
{
    const QImage image = log.grab().toImage();
    const QColor base = log.paletteColor(7, false);
    QColor ink = base;
    int farthest = 0;
    const int y0 = 2 + row * log.lineHeight();
    for (int y = y0; y < y0 + log.lineHeight(); ++y)
        for (int x = 2; x < 2 + 4 * log.charWidth(); ++x) {
            const QColor c = image.pixelColor(x, y);
            const int distance = std::abs(c.red() - base.red()) + std::abs(c.green() - base.green())
                + std::abs(c.blue() - base.blue());
            if (distance > farthest) {
                farthest = distance;
                ink = c;
            }
        }
    return ink;
}

TEST(TextLogWidget, PaintsTheSgrColours)
{
    helpGuiTestApp();
    TextLogWidget log;
    log.resize(400, 200);
    log.appendText(esc + QStringLiteral("[1;31mWWWW\n") + esc + QStringLiteral("[22;31mWWWW\n") + esc
                   + QStringLiteral("[mWWWW\n") + esc + QStringLiteral("[5mWWWW"));
    log.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&log));
    EXPECT_EQ(inkOf(log, 0), QColor(255, 0, 0));
    EXPECT_EQ(inkOf(log, 1), QColor(205, 0, 0));
    EXPECT_EQ(inkOf(log, 2), log.paletteColor(0, false));
    EXPECT_EQ(inkOf(log, 3), log.paletteColor(0, false));
    // An unknown SGR code takes no column: the text starts at the margin.
    EXPECT_EQ(TextLogWidget::displayColumn(log.lineText(3), 4), 0);
}

// Every character stands in its own cell, however fractional the face's advances: the last of
// a long run is painted, not cut by the fill after it.
TEST(TextLogWidget, ALongRunKeepsItsLastCharacter)
{
    helpGuiTestApp();
    TextLogWidget log;
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setPointSizeF(9.5);
    log.setFont(font);
    log.resize(800, 100);
    log.appendText(QString(60, QLatin1Char('W')));
    log.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&log));
    const QImage image = log.grab().toImage();
    const QColor base = log.paletteColor(7, false);
    int inked = 0;
    const int x0 = 2 + 59 * log.charWidth();
    for (int y = 2; y < 2 + log.lineHeight(); ++y)
        for (int x = x0; x < x0 + log.charWidth(); ++x)
            inked += image.pixelColor(x, y) != base;
    EXPECT_GT(inked, 4);
}

TEST(TextLogWidget, TrimsToTheLineLimit)
{
    helpGuiTestApp();
    TextLogWidget log;
    log.setMaximumLines(3);
    log.appendText(QStringLiteral("one\ntwo\nthree"));
    log.setSelection({0, 1}, {0, 2});
    log.appendText(QStringLiteral("\nfour\nfive"));
    EXPECT_EQ(linesOf(log), (QStringList{"three", "four", "five"}));
    EXPECT_EQ(log.selectionAnchor(), (TextPosition{0, 0}));
    EXPECT_EQ(log.selectionEnd(), (TextPosition{0, 0}));
}

TEST(TextLogWidget, AScrolledUpViewStaysOnItsText)
{
    helpGuiTestApp();
    TextLogWidget log;
    log.resize(300, 6 * log.lineHeight() + 4);
    log.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&log));
    log.setMaximumLines(50);
    for (int i = 0; i < 40; ++i)
        log.appendText(QStringLiteral("\nline %1").arg(i));
    EXPECT_TRUE(log.isAtBottom());
    EXPECT_GE(log.topLine() + log.visibleLines(), log.lineCount() - 1);
    log.verticalScrollBar()->setValue(10);
    const QString shown = log.lineText(log.topLine());
    EXPECT_FALSE(log.isAtBottom());
    for (int i = 0; i < 15; ++i)
        log.appendText(QStringLiteral("\nmore %1").arg(i));
    EXPECT_EQ(log.lineText(log.topLine()), shown);
    log.verticalScrollBar()->setValue(100000);
    EXPECT_EQ(log.topLine(), log.lineCount() - log.visibleLines());
}

TEST(TextLogWidget, CopiesPlainTextWhenAsked)
{
    helpGuiTestApp();
    TextLogWidget log;
    log.appendText(esc + QStringLiteral("[31mred") + esc + QStringLiteral("[m text"));
    QApplication::clipboard()->setText(QStringLiteral("before"));
    log.copy();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("before"));
    log.selectAll();
    log.setFlagB(false);
    log.copy();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("red text"));
    log.setFlagB(true);
    log.copy();
    EXPECT_EQ(QApplication::clipboard()->text(), log.lineText(0));
}

TEST(TextLogWidget, ADragAboveTheTopScrollsUpEveryTick)
{
    helpGuiTestApp();
    TextLogWidget log;
    log.resize(300, 5 * log.lineHeight() + 4);
    log.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&log));
    for (int i = 0; i < 30; ++i)
        log.appendText(QStringLiteral("\nline %1").arg(i));
    const int top = log.topLine();
    ASSERT_GT(top, 5);
    QTest::mousePress(&log, Qt::LeftButton, {}, QPoint(10, 10));
    QMouseEvent move(QEvent::MouseMove, QPointF(10, -5), log.mapToGlobal(QPointF(10, -5)), Qt::NoButton,
                     Qt::LeftButton, {});
    QApplication::sendEvent(&log, &move);
    QTest::qWait(260);
    EXPECT_LE(log.topLine(), top - 3);
    EXPECT_TRUE(log.selectionEnd() < log.selectionAnchor());
    QTest::mouseRelease(&log, Qt::LeftButton, {}, QPoint(10, -5));
    EXPECT_FALSE(log.findChild<QTimer *>(QStringLiteral("mouse-timer"))->isActive());
}

TEST(TextLogWidget, CursorStyleZeroRunsNoBlinkTimer)
{
    helpGuiTestApp();
    TextLogWidget log;
    log.show();
    log.setFocus();
    QApplication::setActiveWindow(&log);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&log));
    auto *blink = log.findChild<QTimer *>(QStringLiteral("blink-timer"));
    EXPECT_TRUE(blink->isActive() || QApplication::cursorFlashTime() <= 0);
    log.setCursorStyle(0);
    EXPECT_FALSE(blink->isActive());
    EXPECT_FALSE(log.isCursorShown());
}

TEST(TextLogWidget, FindWrapsAndFailsAfterAFullRound)
{
    helpGuiTestApp();
    TextLogWidget log;
    log.appendText(QStringLiteral("alpha\nbeta\ngamma beta"));
    SearchRegExp pattern(QStringLiteral("beta"), true);
    FindParameters options;
    ASSERT_TRUE(log.find(pattern, false, options));
    EXPECT_EQ(log.selectionAnchor(), (TextPosition{1, 0}));
    ASSERT_TRUE(log.find(pattern, false, options));
    EXPECT_EQ(log.selectionAnchor(), (TextPosition{2, 6}));
    ASSERT_TRUE(log.find(pattern, false, options));
    EXPECT_EQ(log.selectionAnchor(), (TextPosition{1, 0}));
    SearchRegExp missing(QStringLiteral("delta"), true);
    EXPECT_FALSE(log.find(missing, false, options));
    EXPECT_FALSE(log.find(missing, true, options));
}

TEST(TextLogWidget, ClampsWhatItIsGiven)
{
    helpGuiTestApp();
    TextLogWidget log;
    log.appendText(QStringLiteral("one\ntwo"));
    EXPECT_EQ(log.lineText(-1), QString());
    EXPECT_EQ(log.lineText(9), QString());
    log.setSelection({-3, 4}, {9, 9});
    EXPECT_EQ(log.selectionAnchor(), (TextPosition{0, 0}));
    EXPECT_EQ(log.selectionEnd(), (TextPosition{1, 3}));
    log.setPaletteColor(8, false, Qt::green);
    EXPECT_EQ(log.paletteColor(9, true), log.paletteColor(0, true));
    log.removeLastCharacters(1, true);
    EXPECT_EQ(linesOf(log), (QStringList{"one", "tw"}));
    log.removeLastCharacters(10, true);
    EXPECT_EQ(linesOf(log), QStringList{""});
}

} // namespace

// A log filled while it was too small to show a line (a dock window not yet laid out) shows its
// lines once it grows.
TEST(TextLogWidget, GrowingShowsTheLinesAboveTheTop)
{
    helpGuiTestApp();
    TextLogWidget log;
    log.resize(200, 6);
    log.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&log));
    for (int i = 0; i < 5; ++i)
        log.appendText(QStringLiteral("line %1\n").arg(i));
    log.resize(6, 6);
    QCoreApplication::processEvents();
    log.appendText(QStringLiteral("a longer line\n"));
    EXPECT_GT(log.topLine(), 0);
    log.resize(400, 400);
    QCoreApplication::processEvents();
    EXPECT_EQ(log.topLine(), 0);
    EXPECT_EQ(log.leftColumn(), 0);
}
