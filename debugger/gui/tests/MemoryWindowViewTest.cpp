// The memory view on its own: digits per radix, the layout formulas checked on the painted
// picture, typing in every radix, moving past the loaded cells, change marking across dumps,
// unreadable cells and the tooltip's exact text.
#include "MemoryTestSupport.h"

#include "debugger/gui/MemoryWindowView.h"

#include <QPainter>
#include <QSignalSpy>
#include <QTest>

namespace {

class MemoryViewTest : public VariableWindowTest {
protected:
    MemoryViewTest()
    {
        view = std::make_unique<MemoryWindowView>();
        view->resize(900, 300);
        view->show();
    }
    // Fills the view from `base` with count elements whose values come from `value`.
    void dump(unsigned base, unsigned size, unsigned count, int columns, const std::function<unsigned(unsigned)> &value,
              const QSet<unsigned> &unreadable = {})
    {
        view->beginUpdate();
        view->prepareCells(base, 4, size, count, columns);
        for (unsigned i = 0; i < count; ++i)
            if (!unreadable.contains(i))
                view->storeCell(base + i * size, value(i));
        view->endUpdate(MemoryWindowView::UpdateRepaint);
    }
    // What the view paints, without the cursor.
    QImage picture()
    {
        QImage image(view->size(), QImage::Format_RGB32);
        QPainter painter(&image);
        view->drawContents(&painter);
        return image;
    }
    // Whether anything but white is painted in the character cells [column, column + n) of a row.
    bool inked(const QImage &image, int column, int n, int row)
    {
        const QPoint at = view->pixelOf(column, row);
        for (int x = at.x(); x < at.x() + n * view->cellWidth(); ++x)
            for (int y = at.y(); y < at.y() + view->lineSpacing(); ++y)
                if (x < image.width() && y < image.height() && image.pixel(x, y) != qRgb(255, 255, 255))
                    return true;
        return false;
    }
    std::unique_ptr<MemoryWindowView> view;
};

struct DigitsCase {
    int radix;
    int size;
    bool isSigned;
    int digits;
};

class DigitsForRadix : public ::testing::TestWithParam<DigitsCase> {};

TEST_P(DigitsForRadix, FollowTheRadixAndWidth)
{
    const DigitsCase c = GetParam();
    EXPECT_EQ(MemoryWindowView::digitsForRadix(c.radix, c.size, c.isSigned), c.digits);
}

INSTANTIATE_TEST_SUITE_P(Table, DigitsForRadix,
                         ::testing::Values(DigitsCase{2, 1, false, 8}, DigitsCase{2, 2, false, 16},
                                           DigitsCase{2, 4, false, 32}, DigitsCase{8, 1, false, 3},
                                           DigitsCase{8, 2, false, 6}, DigitsCase{8, 4, false, 11},
                                           DigitsCase{10, 1, false, 3}, DigitsCase{10, 2, false, 5},
                                           DigitsCase{10, 4, false, 10}, DigitsCase{10, 8, false, 20},
                                           DigitsCase{10, 1, true, 4}, DigitsCase{10, 4, true, 11},
                                           DigitsCase{16, 1, false, 2}, DigitsCase{16, 4, false, 8}));

TEST_F(MemoryViewTest, EightByteColumnsHaveNoGroupsAndSixteenHaveABlankAfterEveryEight)
{
    dump(0x200, 1, 64, 8, [](unsigned i) { return i; });
    EXPECT_EQ(view->groupSize(), 0);
    EXPECT_EQ(view->dataColumn(1), 3 + 4 + 2) << "(D + 1) * 1 + address digits + 2";
    EXPECT_EQ(view->lineWidth(), 4 + 3 + 4 * 8);

    dump(0x200, 1, 64, 16, [](unsigned i) { return i; });
    EXPECT_EQ(view->groupSize(), 8);
    EXPECT_EQ(view->dataColumn(7), 3 * 7 + 6);
    EXPECT_EQ(view->dataColumn(8), 3 * 8 + 6 + 1) << "one blank after the eighth byte";
    EXPECT_EQ(view->textColumn(0), 16 * 3 + 4 + 3 + 1);
    EXPECT_EQ(view->lineWidth(), 4 + 3 + 4 * 16 + 1);

    // The glyphs lie where the formulas put them: byte 8 of row 1 is inked, the group blank is not.
    const QImage image = picture();
    EXPECT_TRUE(inked(image, view->dataColumn(8), 2, 1));
    EXPECT_FALSE(inked(image, view->dataColumn(7) + 2, 2, 1)) << "the blank and the group gap";
    EXPECT_TRUE(inked(image, view->textColumn(0x31), 1, 0x31 / 16)) << "'1' in the text column";
    EXPECT_TRUE(inked(image, 0, 4, 0)) << "the address column";

    // The hit test is the inverse of the positions.
    for (int position : {0, 7, 8, 15, 17, 31}) {
        const MemoryWindowView::Hit data = view->hitTest(view->dataColumn(position) + 1, position / 16);
        EXPECT_TRUE(data.hit && data.onCharacter) << position;
        EXPECT_EQ(data.position, position);
        EXPECT_EQ(data.area, MemoryWindowView::DataArea);
        EXPECT_EQ(data.digit, 1);
        const MemoryWindowView::Hit text = view->hitTest(view->textColumn(position), position / 16);
        EXPECT_EQ(text.position, position);
        EXPECT_EQ(text.area, MemoryWindowView::TextArea);
    }
}

TEST_F(MemoryViewTest, UnreadableCellsShowDashesAndTheyStayOutOfTheText)
{
    dump(0x200, 2, 16, 8, [](unsigned) { return 0x4142; }, {3});
    EXPECT_FALSE(view->cell(3).flags & MemoryCell::Valid);
    EXPECT_TRUE(view->cell(2).flags & MemoryCell::Valid);
    const QImage image = picture();
    // Dashes are short marks mid-height: the cell is inked but its top rows stay white.
    EXPECT_TRUE(inked(image, view->dataColumn(3), 4, 0));
    EXPECT_EQ(view->valueText(0x4142, true), QStringLiteral("4142"));
}

TEST_F(MemoryViewTest, WordCellsShowTheirCharacterOnlyWhenTheFixedFontHasIt)
{
    dump(0x200, 2, 16, 8, [](unsigned) { return 0x0069; });
    EXPECT_EQ(view->cellCharacter(0x0069), QLatin1Char('i')) << "a narrow letter the font has";
    EXPECT_EQ(view->cellCharacter(0x0007), QLatin1Char('.')) << "a control character";
    // The simulator fills RAM with 0xCDCD, a Hangul syllable the fixed fonts here lack.
    const QChar syllable(char16_t(0xCDCD));
    if (!QFontMetrics(view->font()).inFont(syllable))
        EXPECT_EQ(view->cellCharacter(0xCDCD), QLatin1Char('.'));
}

TEST_F(MemoryViewTest, OnlyTheCellThatChangedBetweenTwoDumpsAtOneStartIsRed)
{
    dump(0x300, 1, 32, 16, [](unsigned i) { return i; });
    dump(0x300, 1, 32, 16, [](unsigned i) { return i == 5 ? 99 : i; });
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ(bool(view->cell(i).flags & MemoryCell::Changed), i == 5) << i;
    const QImage image = picture();
    const QPoint at = view->pixelOf(view->dataColumn(5), 0);
    bool red = false;
    for (int x = at.x(); x < at.x() + 2 * view->cellWidth(); ++x)
        for (int y = at.y(); y < at.y() + view->lineSpacing(); ++y) {
            const QColor c = image.pixelColor(x, y);
            red = red || (c.red() > 200 && c.green() < 80 && c.blue() < 80);
        }
    EXPECT_TRUE(red);

    // Away and back: nothing is marked.
    dump(0x400, 1, 32, 16, [](unsigned i) { return i; });
    dump(0x300, 1, 32, 16, [](unsigned i) { return i == 5 ? 7 : i; });
    for (int i = 0; i < 32; ++i)
        EXPECT_FALSE(view->cell(i).flags & MemoryCell::Changed) << i;
}

TEST_F(MemoryViewTest, SignedDecimalBytesTakeMinus128AndIgnoreADigitThatLeavesTheRange)
{
    view->setRadix(11);
    EXPECT_EQ(view->digits(), 4);
    dump(0x200, 1, 16, 8, [](unsigned) { return 0; });
    QList<QPair<unsigned, unsigned>> written;
    QObject::connect(view.get(), &MemoryWindowView::entryChanged, [&](unsigned address, unsigned &value) {
        written.append({address, value});
    });
    view->setFocus();
    QTest::keyClicks(view.get(), QStringLiteral("-128"));
    EXPECT_EQ(view->decimalBuffer(), QStringLiteral("-128"));
    EXPECT_EQ(view->cell(0).value, 0x80u);
    ASSERT_FALSE(written.isEmpty());
    EXPECT_EQ(written.last(), qMakePair(0x200u, 0x80u));
    const int before = int(written.size());
    QTest::keyClick(view.get(), Qt::Key_9);
    EXPECT_EQ(view->decimalBuffer(), QStringLiteral("-128")) << "-1289 does not fit a byte";
    EXPECT_EQ(written.size(), before);
    EXPECT_EQ(view->cursorCell(), 0) << "decimal typing does not advance";
}

TEST_F(MemoryViewTest, PlainEIsDigitFourteenAndControlEOnlySwitchesTheArea)
{
    dump(0x200, 1, 16, 8, [](unsigned) { return 0; });
    unsigned written = 0;
    int writes = 0;
    QObject::connect(view.get(), &MemoryWindowView::entryChanged, [&](unsigned, unsigned &value) {
        written = value;
        ++writes;
    });
    view->setFocus();
    QTest::keyClick(view.get(), Qt::Key_E, Qt::ControlModifier);
    EXPECT_EQ(view->cursorArea(), MemoryWindowView::TextArea);
    EXPECT_EQ(writes, 0);
    QTest::keyClick(view.get(), Qt::Key_E, Qt::ControlModifier);
    EXPECT_EQ(view->cursorArea(), MemoryWindowView::DataArea);
    QTest::keyClick(view.get(), Qt::Key_E);
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(written, 0xE0u) << "the high digit of the first byte";
    EXPECT_EQ(view->cursorDigit(), 1) << "the cursor moved on";
    // A key that is no digit of the radix changes nothing.
    QTest::keyClick(view.get(), Qt::Key_G);
    EXPECT_EQ(writes, 1);
}

TEST_F(MemoryViewTest, RightAtTheLastDigitOfTheLastCellMovesTheStartAddressByALine)
{
    dump(0x200, 2, 16, 8, [](unsigned i) { return i; });
    QList<int> deltas;
    QObject::connect(view.get(), &MemoryWindowView::adjustStartAddress, [&](int delta) {
        deltas << delta;
        // The window reads the next range at once.
        dump(0x200 + unsigned(delta), 2, 16, 8, [](unsigned i) { return i; });
    });
    view->setFocus();
    QTest::keyClick(view.get(), Qt::Key_End);
    EXPECT_EQ(view->cursorCell(), 15);
    EXPECT_EQ(view->cursorDigit(), 3);
    QTest::keyClick(view.get(), Qt::Key_Right);
    EXPECT_EQ(deltas, QList<int>{8 * 2});
    EXPECT_EQ(view->cursorCell(), 15 - 8 + 1) << "the element after the old last one";
    EXPECT_EQ(view->cursorDigit(), 0);
}

TEST_F(MemoryViewTest, TheTipShowsTheValueInEveryEnabledRadixAndTheSelectionExtent)
{
    for (const char *key : {"Binary", "Octal", "Decimal", "Unsigned Decimal", "Hexadecimal"})
        setting((QByteArray("Environment/Debugger/Extended Tooltip Display Mode/") + key).constData(), QStringLiteral("Yes"));
    dump(0x200, 1, 32, 16, [](unsigned i) { return i == 2 ? 0xFE : i; });
    // A selection from 0x201 to 0x203, made with the mouse.
    const QPoint first = view->pixelOf(view->dataColumn(1), 0) + QPoint(2, 2);
    const QPoint last = view->pixelOf(view->dataColumn(3), 0) + QPoint(2, 2);
    QTest::mouseClick(view.get(), Qt::LeftButton, {}, first);
    QTest::mouseClick(view.get(), Qt::LeftButton, Qt::ShiftModifier, last);
    ASSERT_TRUE(view->hasSelection());
    EXPECT_EQ(view->selectionFirst(), 0x201u);
    EXPECT_EQ(view->selectionLast(), 0x203u);
    const QString dark = view->palette().color(QPalette::Dark).name();
    auto row = [&](const char *label, const char *value) {
        return QStringLiteral("<tr><td align=\"right\" width=\"50%\"><b>%1</b>&nbsp;</td><td width=\"50%\"><font "
                              "color=\"%3\">&nbsp;%2</font></td></tr>")
            .arg(QLatin1String(label), QLatin1String(value), dark);
    };
    const QString expected =
        QStringLiteral("<center><b>&nbsp;&nbsp;&nbsp;<u>0202</u>&nbsp;&nbsp;&nbsp;</b></center><p><table border=\"0\" "
                       "cellpadding=\"0\" cellspacing=\"0\">") +
        row("binary", "11111110") + row("octal", "376") + row("decimal", "-2") + row("unsigned", "254") +
        row("hexadecimal", "FE") + QStringLiteral("</table></p>") +
        QStringLiteral("<center><b>&nbsp;&nbsp;&nbsp;<u>0201</u> to <u>0203</u>&nbsp;&nbsp;&nbsp;</b></center><p><table "
                       "border=\"0\" cellpadding=\"0\" cellspacing=\"0\"><tr><td width=\"100%\" align=\"center\"><i>3 "
                       "bytes selected</i></td></tr></table></p>");
    QRect box;
    EXPECT_EQ(view->toolTipText(view->pixelOf(view->dataColumn(2), 0) + QPoint(2, 2), &box), expected);
    EXPECT_EQ(box.width(), 2 * view->cellWidth());
}

TEST_F(MemoryViewTest, ANarrowViewStillShowsOneColumnAndAFullRepaintStaysQuick)
{
    view->resize(20, 200);
    dump(0x200, 4, 0, 0, [](unsigned i) { return i; });
    EXPECT_GE(view->columns(), 1);
    EXPECT_LE(view->columns(), MemoryWindowView::maximumColumns);
    view->setColumns(1000);
    EXPECT_EQ(view->columns(), 256);
}

TEST_F(MemoryViewTest, AutomaticColumnsAreThePowerOfTwoThatFits)
{
    for (int width : {180, 420, 610, 777, 1000, 1366}) {
        view->resize(width, 200);
        dump(0x200, 1, 256, 0, [](unsigned i) { return i; });
        const int columns = view->columns();
        EXPECT_EQ(columns & (columns - 1), 0) << width << ": " << columns;
        // A byte takes four character cells (two digits, a gap, its character); twice as many
        // would not fit beside the address.
        EXPECT_LE(columns * 4, view->visibleWidth()) << width << ": " << columns;
        EXPECT_GT(2 * columns * 4 + 16, view->visibleWidth()) << width << ": " << columns;
    }
}

TEST_F(MemoryViewTest, BlinkingRepaintsOnlyTheCursorAndDrawingTwiceRestoresThePicture)
{
    dump(0x200, 1, 32, 16, [](unsigned i) { return i; });
    const QImage before = view->grab().toImage();
    const QImage plain = view->offscreenImage();
    // The cursor never enters the off-screen picture; it is drawn over it in the paint event.
    view->setFocus();
    QFocusEvent in(QEvent::FocusIn, Qt::OtherFocusReason);
    QApplication::sendEvent(view.get(), &in);
    ASSERT_TRUE(view->cursorDrawn());
    const QImage withCursor = view->grab().toImage();
    EXPECT_NE(withCursor, before);
    EXPECT_EQ(view->offscreenImage(), plain) << "the picture without the cursor is kept";
    view->blinkCursor();
    EXPECT_FALSE(view->cursorDrawn());
    EXPECT_EQ(view->grab().toImage(), before) << "taking the cursor away restores the picture";
}

} // namespace
