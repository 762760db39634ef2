// The find dialog's two modes and its input checks, the go-to dialog's ranges and its two
// kinds of jump, and the launchers' refusal of an empty buffer.
#include "BinaryEditTestSupport.h"

#include "ide/editor/tests/BoxAnswerer.h"
#include "ide/search/binary/BinaryEditDialogs.h"
#include "kit/SpinBox.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

void clickFindNext(BinaryEditFindDialog &dialog)
{
    dialog.findChild<QPushButton *>(QStringLiteral("findNext"))->click();
}

TEST(BinaryEditFindDialog, HexEntryTakesAtMostSevenFFFFFFF)
{
    ShownBinaryEdit e("abc");
    BinaryEditFindDialog dialog(e.editor.get());
    EXPECT_EQ(dialog.windowTitle(), "Find");
    EXPECT_TRUE(dialog.hexButton()->isChecked());
    QTest::keyClicks(dialog.valueEdit(), QStringLiteral("7FFFFFFF0"));
    EXPECT_EQ(dialog.valueEdit()->text(), "7FFFFFFF");
    dialog.valueEdit()->clear();
    QTest::keyClicks(dialog.valueEdit(), QStringLiteral("80000000"));
    EXPECT_EQ(dialog.valueEdit()->text(), "8000000");
    dialog.textButton()->click();
    EXPECT_EQ(dialog.valueLabel()->text(), "&Value :   ");
    EXPECT_TRUE(dialog.valueEdit()->text().isEmpty());
    QTest::keyClicks(dialog.valueEdit(), QStringLiteral("any text!"));
    EXPECT_EQ(dialog.valueEdit()->text(), "any text!");
    dialog.hexButton()->click();
    EXPECT_EQ(dialog.valueLabel()->text(), "&Value : 0x");
    EXPECT_TRUE(dialog.valueEdit()->text().isEmpty());
    QTest::keyClicks(dialog.valueEdit(), QStringLiteral("xyz1"));
    EXPECT_EQ(dialog.valueEdit()->text(), "1");
}

TEST(BinaryEditFindDialog, SearchesHexValuesAndTexts)
{
    ShownBinaryEdit e(QByteArray("\x0a" "xx\x0a" "ABxAB\x0a", 10));
    BinaryEditFindDialog dialog(e.editor.get());
    struct Case {
        const char *entry;
        bool text;
        quint32 cursor;
    };
    const Case cases[] = {
        {"0a", false, 3}, {"a", false, 9}, {"a", false, 0}, {"41 42", false, 4}, {"4142", false, 7},
        {"AB", true, 4},  {"x", true, 6},  {"x", true, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.entry);
        (c.text ? dialog.textButton() : dialog.hexButton())->click();
        dialog.valueEdit()->setText(QLatin1String(c.entry));
        clickFindNext(dialog);
        EXPECT_EQ(e->cursor(), c.cursor);
    }
}

TEST(BinaryEditFindDialog, WarnsOfOddAndInvalidEntries)
{
    ShownBinaryEdit e("abc");
    BinaryEditFindDialog dialog(e.editor.get());
    dialog.valueEdit()->setText(QStringLiteral("abc"));
    {
        BoxAnswerer answer({"OK"});
        clickFindNext(dialog);
        EXPECT_TRUE(answer.seen.startsWith("Input Warning|"));
        EXPECT_TRUE(answer.seen.contains("|Please enter an even length argument.|"));
    }
    EXPECT_EQ(dialog.valueEdit()->text(), "abc");
    dialog.valueEdit()->setText(QStringLiteral("zz11"));
    {
        BoxAnswerer answer({"OK"});
        clickFindNext(dialog);
        EXPECT_TRUE(answer.seen.startsWith("Input Warning|"));
        EXPECT_TRUE(answer.seen.contains("|Invalid argument.|"));
    }
    EXPECT_TRUE(dialog.valueEdit()->text().isEmpty());
    // Nothing to search for: nothing happens.
    clickFindNext(dialog);
    EXPECT_EQ(e->cursor(), 0u);
}

TEST(BinaryEditFindDialog, FindNextRepeatsTheLastSearch)
{
    ShownBinaryEdit e("q.q.q.");
    e->findNextValue(QStringLiteral("q."));
    EXPECT_EQ(e->cursor(), 2u);
    e->findNext();
    EXPECT_EQ(e->cursor(), 4u);
    e->findNext();
    EXPECT_EQ(e->cursor(), 0u);
    // A first byte that is never followed by the rest leaves the caret.
    e->findNextValue(QStringLiteral("qq"));
    EXPECT_EQ(e->cursor(), 0u);
}

TEST(BinaryEditGotoDialog, SeventeenBytesOfferSixteenAddressesAndTwoLines)
{
    ShownBinaryEdit e(QByteArray(17, 'g'));
    BinaryEditGotoDialog dialog(e.editor.get(), QStringLiteral("popup"), 16, 2);
    EXPECT_EQ(dialog.windowTitle(), "Go To");
    EXPECT_EQ(dialog.spinBox()->minimum(), 0);
    EXPECT_EQ(dialog.spinBox()->maximum(), 0x10);
    EXPECT_TRUE(dialog.spinBox()->prefix().isEmpty());
    dialog.spinBox()->setValue(0x10);
    dialog.spinBox()->stepUp();
    EXPECT_EQ(dialog.spinBox()->value(), 0);
    dialog.lineButton()->click();
    EXPECT_EQ(dialog.spinBox()->minimum(), 1);
    EXPECT_EQ(dialog.spinBox()->maximum(), 2);
    dialog.addressButton()->click();
    EXPECT_EQ(dialog.spinBox()->prefix(), "0x");
}

TEST(BinaryEditGotoDialog, GoesToAddressesAndScrollsToLines)
{
    ShownBinaryEdit e(QByteArray(4096, 'g'));
    BinaryEditGotoDialog dialog(e.editor.get(), QStringLiteral("popup"), 4095, 256);
    QPushButton *go = dialog.findChild<QPushButton *>(QStringLiteral("Go"));
    dialog.spinBox()->setValue(0x1F4);
    go->click();
    EXPECT_EQ(e->cursor(), 0x1F4u);
    EXPECT_EQ(e->statusText(), "At 000001F4");
    dialog.lineButton()->click();
    dialog.spinBox()->setValue(5);
    go->click();
    EXPECT_EQ(e->topAddress(), 0x40u);
    EXPECT_EQ(e->cursor(), 0x1F4u);
    dialog.lineButton()->click();
    go->click();
    EXPECT_EQ(e->topAddress(), 0u);
    EXPECT_EQ(e->cursor(), 0x1F4u);
}

TEST(BinaryEditGotoDialog, BeyondTheEndStopsOnTheLastByte)
{
    ShownBinaryEdit e(QByteArray(20, 'g'));
    e->findAddress(1000);
    EXPECT_EQ(e->cursor(), 19u);
    EXPECT_EQ(e.bytes().size(), 20);
}

TEST(BinaryEditGotoDialog, EmptyBufferHasNoGoTo)
{
    binaryEditTestApp();
    BinaryEdit editor;
    editor.gotoLine();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

} // namespace
