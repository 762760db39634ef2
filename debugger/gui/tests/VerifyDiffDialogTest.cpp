// The verify differences dialog: the two images dumped 16 bytes a line with their display
// codes, section headers once per name, and the diff widget marking the lines whose bytes
// differ, stepped through with the tool bar's commands.
#include "debugger/gui/VerifyDiffDialog.h"

#include "ide/help/gui/TextView.h"
#include "ide/windows/SimpleTextDiffWidget.h"
#include "kit/tests/KitTestApp.h"
#include "objfile/LoadFile.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QToolBar>

#include <gtest/gtest.h>

namespace {

std::unique_ptr<LoadFileSectionInterface> section(const char *name, uint32_t address, std::vector<uint8_t> bytes)
{
    return std::make_unique<UploadLoadFileSection>(name, address, std::move(bytes));
}

std::vector<uint8_t> counting(int size, int first = 0)
{
    std::vector<uint8_t> bytes;
    for (int i = 0; i < size; ++i)
        bytes.push_back(uint8_t(first + i));
    return bytes;
}

} // namespace

TEST(VerifyDiffDialog, DumpsSixteenBytesALineWithAlternatingBackgrounds)
{
    VerifyDiffDialog::SectionList sections;
    sections.push_back(section("", 0x4400, counting(20, 0xA0)));
    QStringList lines;
    QString name;
    VerifyDiffDialog::dumpSections(sections, 4, lines, name);
    EXPECT_EQ(lines, (QStringList{
                         QStringLiteral("\033[45m4400: A0 A1 A2 A3 A4 A5 A6 A7 A8 A9 AA AB AC AD AE AF"),
                         QStringLiteral("\033[47m4410: B0 B1 B2 B3"),
                         QStringLiteral("\033[47m"),
                     }));
}

TEST(VerifyDiffDialog, SectionsOfOneNameShareAHeaderAndUnnamedOnesHaveNone)
{
    VerifyDiffDialog::SectionList sections;
    sections.push_back(section(".text", 0xC000, counting(2)));
    sections.push_back(section(".text", 0xC010, counting(1)));
    sections.push_back(section("", 0xFFFE, counting(2)));
    sections.push_back(section(".data", 0x200, counting(17)));
    QStringList lines;
    QString name;
    VerifyDiffDialog::dumpSections(sections, 6, lines, name);
    EXPECT_EQ(lines, (QStringList{
                         QStringLiteral("\033[1;46;37m.text\33[22;30m"),
                         QStringLiteral("\033[45m00C000: 00 01"),
                         QStringLiteral("\033[47m"),
                         QStringLiteral("\033[45m00C010: 00"),
                         QStringLiteral("\033[47m"),
                         QStringLiteral("\033[45m00FFFE: 00 01"),
                         QStringLiteral("\033[47m"),
                         QStringLiteral("\033[1;46;37m.data\33[22;30m"),
                         QStringLiteral("\033[45m000200: 00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F"),
                         QStringLiteral("\033[47m000210: 10"),
                         QStringLiteral("\033[47m"),
                     }));
}

TEST(VerifyDiffDialog, MarksTheLinesOfTheDifferingBytesAndStepsThroughThem)
{
    kitTestApp();
    LoadFileSections expected;
    LoadFileSections actual;
    std::vector<uint8_t> image = counting(40);
    std::vector<uint8_t> target = image;
    target[3] = 0xFF;  // line 0
    target[35] = 0x55; // line 2
    expected.program.push_back(section(".text", 0x4400, image));
    actual.program.push_back(section(".text", 0x4400, target));
    // A longer right side: its extra lines pair with empty ones and differ too.
    actual.eeprom.push_back(section("", 0x1000, counting(4)));

    VerifyDiffDialog dialog(QStringLiteral("image.hex"), expected, QStringLiteral("MSP430F149 - Simulator"), actual, 4);
    SimpleTextDiffWidget *diff = dialog.diffWidget();
    TextView *left = dialog.findChild<TextView *>(QStringLiteral("simple-text-diff-widget-left-view"));
    TextView *right = dialog.findChild<TextView *>(QStringLiteral("simple-text-diff-widget-right-view"));
    ASSERT_TRUE(left && right);
    // Header, three dump lines, separator; the right side adds one more dump line and separator.
    EXPECT_EQ(right->lineCount(), 7);
    EXPECT_EQ(TextLogWidget::stripControlSequences(right->lineText(1)),
              QStringLiteral("4400: 00 01 02 FF 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F"));
    EXPECT_EQ(TextLogWidget::stripControlSequences(left->lineText(3)), QStringLiteral("4420: 20 21 22 23 24 25 26 27"));
    EXPECT_EQ(diff->differingLines(), (std::vector<int>{1, 3, 5, 6}));
    EXPECT_TRUE(dialog.differingText().startsWith(
        QStringLiteral("4400: 00 01 02 FF 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F|4420: 20 21 22 55 24 25 26 27|")))
        << dialog.differingText().toStdString();
    EXPECT_EQ(diff->currentDifferentLine(), -1);

    auto *toolBar = dialog.findChild<QToolBar *>(QStringLiteral("text-difference-toolbar"));
    ASSERT_NE(toolBar, nullptr);
    EXPECT_EQ(toolBar->windowTitle(), QStringLiteral("Text Difference Toolbar"));
    auto *next = dialog.findChild<QAction *>(QStringLiteral("verify-diff-dialog-next-difference"));
    auto *previous = dialog.findChild<QAction *>(QStringLiteral("verify-diff-dialog-previous-difference"));
    ASSERT_TRUE(next && previous);
    EXPECT_EQ(next->text(), QStringLiteral("&Next Difference"));
    EXPECT_EQ(next->statusTip(), QStringLiteral("Display the next difference."));
    EXPECT_EQ(previous->toolTip(), QStringLiteral("Previous Difference"));

    // The first difference is shown once the dialog is on screen.
    dialog.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(diff->currentDifferentLine(), 1);
    EXPECT_EQ(TextLogWidget::stripControlSequences(right->selectedText()).trimmed(),
              QStringLiteral("4400: 00 01 02 FF 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F"));
    QList<int> seen;
    for (int i = 0; i < 5; ++i) {
        next->trigger();
        seen << diff->currentDifferentLine();
    }
    EXPECT_EQ(seen, (QList<int>{3, 5, 6, -1, 1}));
    previous->trigger();
    EXPECT_EQ(diff->currentDifferentLine(), -1);
    previous->trigger();
    EXPECT_EQ(diff->currentDifferentLine(), 6);
}

// Shown, both views hold a whole line of sixteen bytes of a six-digit address where the screen
// has room (no scrolling to reach the sixteenth), and the Close button ends the dialog.
TEST(VerifyDiffDialog, ShowsWholeLinesAndClosesWithItsButton)
{
    kitTestApp();
    LoadFileSections expected;
    LoadFileSections actual;
    std::vector<uint8_t> target = counting(32);
    target[15] = 0xEE;
    expected.program.push_back(section(".text", 0x10000, counting(32)));
    actual.program.push_back(section(".text", 0x10000, target));
    VerifyDiffDialog dialog(QStringLiteral("image.hex"), expected, QStringLiteral("Simulator"), actual, 6);
    dialog.show();
    QCoreApplication::processEvents();
    const int available = dialog.screen()->availableGeometry().width() - 32;
    for (const char *name : {"simple-text-diff-widget-left-view", "simple-text-diff-widget-right-view"}) {
        auto *view = dialog.findChild<TextView *>(QLatin1String(name));
        ASSERT_NE(view, nullptr);
        const int line = QFontMetrics(view->font()).horizontalAdvance(TextLogWidget::stripControlSequences(view->lineText(1)));
        // The views share the dialog: it is as wide as two lines need, or as the screen allows.
        EXPECT_GE(dialog.width(), qMin(2 * line, available)) << name;
        if (2 * line + 200 <= available) {
            EXPECT_GE(view->contentsRect().width(), line) << name;
        }
    }
    auto *buttons = dialog.findChild<QDialogButtonBox *>(QStringLiteral("verify-diff-dialog-buttons"));
    ASSERT_NE(buttons, nullptr);
    QPushButton *close = buttons->button(QDialogButtonBox::Close);
    ASSERT_NE(close, nullptr);
    close->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), int(QDialog::Rejected));
}
