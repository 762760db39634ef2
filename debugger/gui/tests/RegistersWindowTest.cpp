// The bit-field list, the register rows and the registers window over the table debugger:
// change marks, field writes, radix texts, listing and hiding registers with the group sliders,
// the group chooser's sections, search, Add To Watch, per-project states and the session; and
// the shipped CPU register description against the MSP430 register set.
#include "MemoryTestSupport.h"
#include "StripFitSupport.h"

#include "debugger/KestWindowDebuggerHelperFunctions.h"
#include "debugger/gui/RegisterGroupChooser.h"
#include "debugger/gui/RegistersWindow.h"
#include "debugger/gui/RegistersWindowListView.h"
#include "debugger/gui/WatchWindow.h"
#include "kit/KestPopupMenu.h"
#include "kit/KestToolButton.h"
#include "kit/SearchBox.h"
#include "kit/KestLineEdit.h"
#include "kit/WidgetStrip.h"
#include "target/MSP430Registers.h"

#include <QDomDocument>
#include <QMenu>
#include <QWidgetAction>
#include <QTest>
#include <QTimer>
#include <QApplication>

namespace {

class RegistersTest : public MemoryWindowTestBase {
protected:
    RegistersTest()
    {
        memory.frames.push_back(std::make_unique<Frame>());
        memory.cpuOrder = {QStringLiteral("CPU")};
        RegisterList cpu;
        for (int i = 0; i < 4; ++i)
            cpu.push_back(makeRegister(QStringList{"PC", "SP", "SR", "R4"}[i], unsigned(i < 3 ? i : 4), 2, 0, {}, true));
        cpu[2].bitFields = {makeField(QStringLiteral("C"), 0, 1), makeField(QStringLiteral("Z"), 1, 1)};
        memory.cpuGroups[QStringLiteral("CPU")] = cpu;
        memory.peripheralOrder = {QStringLiteral("PORT2"), QStringLiteral("PORT1"), QStringLiteral("TIMER0_A3")};
        memory.peripheralGroups[QStringLiteral("PORT1")] = {
            makeRegister(QStringLiteral("P1IN"), 0x20, 1, 1),
            makeRegister(QStringLiteral("P1OUT"), 0x21, 1, 0,
                         {makeField(QStringLiteral("P1OUT0"), 0, 1), makeField(QStringLiteral("P1OUT7"), 7, 1)}),
            makeRegister(QStringLiteral("P1DIR"), 0x22, 1)};
        memory.peripheralGroups[QStringLiteral("PORT2")] = {makeRegister(QStringLiteral("P2OUT"), 0x29, 1)};
        memory.peripheralGroups[QStringLiteral("TIMER0_A3")] = {
            makeRegister(QStringLiteral("TA0CTL"), 0x160, 2, 0,
                         {makeField(QStringLiteral("TASSEL"), 8, 2,
                                    {{QStringLiteral("TACLK"), 0}, {QStringLiteral("ACLK"), 1}, {QStringLiteral("SMCLK"), 2}}),
                          makeField(QStringLiteral("ID"), 6, 2), makeField(QStringLiteral("MC"), 4, 2)}),
            makeRegister(QStringLiteral("TA0R"), 0x170, 2, 2),
            makeRegister(QStringLiteral("TA0IV"), 0x12E, 2, 3)};
        memory.defaultVisible = {QStringLiteral("CPU")};
        memory.defaultOpen = {QStringLiteral("CPU")};
        for (unsigned i = 0; i < 5; ++i)
            memory.registerValues[{true, i}] = 0x1000 + i;
        memory.registerValues[{false, 0x20}] = 0x05;
        memory.registerValues[{false, 0x21}] = 0x80;
        memory.registerValues[{false, 0x22}] = 0x00;
        memory.registerValues[{false, 0x160}] = 0x0220;
        memory.registerValues[{false, 0x170}] = 0x1234;
        memory.registerValues[{false, 0x12E}] = 0x000A;
        window->resize(900, 600);
        window->show();
        registers = new RegistersWindow(QStringLiteral("Registers &1"), QPixmap(), QStringLiteral("Registers1Window"),
                                        window.get(), QStringLiteral("$ide_register_window"));
        registers->resize(500, 400);
        registers->show();
        list = registers->registerList();
    }
    QTreeWidgetItem *at(const char *path) { return registers->findPath(QLatin1String(path)); }
    BitFieldListViewItem *reg(const char *path) { return dynamic_cast<BitFieldListViewItem *>(at(path)); }
    int sliderState(const char *group) { return registers->chooser()->slider(QLatin1String(group))->state(); }

    RegistersWindow *registers = nullptr;
    RegistersWindowListView *list = nullptr;
};

TEST_F(RegistersTest, AFreshProjectListsTheDefaultVisibleGroupsAndReadsThemAtTheStop)
{
    registers->start(nullptr, QString());
    ASSERT_NE(at("CPU/PC"), nullptr);
    EXPECT_EQ(at("CPU")->childCount(), 4);
    EXPECT_TRUE(at("CPU")->isExpanded());
    EXPECT_EQ(at("PORT1"), nullptr) << "not default visible";
    EXPECT_EQ(sliderState("CPU"), 1);
    registers->refresh();
    EXPECT_EQ(reg("CPU/PC")->text(1), QStringLiteral("0x1000"));
    EXPECT_EQ(reg("CPU/R4")->text(1), QStringLiteral("0x1004"));
    EXPECT_EQ(at("CPU/SR/Z")->text(1), QStringLiteral("1")) << "0x1002 has bit 1 set";

    // With no default-visible group the list is empty and says why.
    memory.defaultVisible.clear();
    registers->clearSessionState();
    registers->reset();
    registers->start(nullptr, QString());
    registers->refresh();
    EXPECT_EQ(list->topLevelItemCount(), 0);
    EXPECT_EQ(list->emptyText(), QStringLiteral("No registers selected"));
}

TEST_F(RegistersTest, TheNameColumnShowsWholeRegisterAndFieldNames)
{
    registers->start(nullptr, QString());
    registers->showRegister(QStringLiteral("TIMER0_A3"), QStringLiteral("TA0CTL"));
    QTreeWidgetItem *field = at("TIMER0_A3/TA0CTL/TASSEL");
    ASSERT_NE(field, nullptr);
    at("TIMER0_A3/TA0CTL")->setExpanded(true);
    QApplication::processEvents();
    // The field's whole name fits its cell, past the indentation of its level (the third).
    EXPECT_GE(list->columnWidth(0),
              3 * list->indentation() + list->fontMetrics().horizontalAdvance(QStringLiteral("TASSEL")));
    // A wider column the user chose stays.
    list->setColumnWidth(0, 400);
    registers->showRegister(QStringLiteral("PORT1"), QStringLiteral("P1IN"));
    EXPECT_EQ(list->columnWidth(0), 400);
}

TEST_F(RegistersTest, TheSameValueTwiceIsUnchangedAndANewOneIsMarkedWithTheFill)
{
    registers->start(nullptr, QString());
    registers->refresh();
    BitFieldListViewItem *pc = reg("CPU/PC");
    registers->refresh();
    EXPECT_FALSE(pc->isChanged());
    EXPECT_EQ(pc->columnFill(1), 0);
    memory.registerValues[{true, 0}] = 0x1010;
    registers->refresh();
    EXPECT_TRUE(pc->isChanged());
    EXPECT_EQ(pc->columnFill(1), BitFieldListViewItemBase::changedFill);
    EXPECT_EQ(pc->pixmap(0).toImage(), BitFieldListViewItemBase::changedPixmap().toImage());
}

TEST_F(RegistersTest, ChoosingTrueForAOneBitFieldSetsExactlyThatBitWithOneWrite)
{
    registers->showAllRegisters(QStringLiteral("PORT1"));
    auto *bit = dynamic_cast<BitFieldControllerListItem *>(at("PORT1/P1OUT/P1OUT0"));
    ASSERT_NE(bit, nullptr);
    EXPECT_EQ(bit->names(), QStringList({"False", "True"}));
    EXPECT_EQ(bit->valueName(), QStringLiteral("False"));
    memory.registerWrites.clear();
    bit->writeValue(1);
    ASSERT_EQ(memory.registerWrites.size(), 1);
    EXPECT_EQ(memory.registerWrites.first(), qMakePair(0x21u, std::uint64_t(0x81)));
    EXPECT_EQ(reg("PORT1/P1OUT")->value, 0x81u) << "read back after the write";
    EXPECT_EQ(bit->valueName(), QStringLiteral("True"));
}

struct FieldCase {
    std::uint64_t reg;
    int start;
    int size;
    std::uint64_t field;
    std::uint64_t inserted;
};
class FieldInsertion : public ::testing::TestWithParam<FieldCase> {};

// Checked with Python: (r & ~(((1 << n) - 1) << s)) | ((v & ((1 << n) - 1)) << s), n >= 32 -> v.
TEST_P(FieldInsertion, ReplacesOnlyTheFieldsBits)
{
    const FieldCase c = GetParam();
    EXPECT_EQ(insertBitField(c.reg, c.start, c.size, c.field), c.inserted);
    if (c.size < 32)
        EXPECT_EQ(extractBitField(c.inserted, c.start, c.size), c.field & ((std::uint64_t(1) << c.size) - 1));
}

INSTANTIATE_TEST_SUITE_P(Table, FieldInsertion,
                         ::testing::Values(FieldCase{0x80, 0, 1, 1, 0x81}, FieldCase{0xFFFF, 4, 4, 0, 0xFF0F},
                                           FieldCase{0x0220, 8, 2, 1, 0x0120}, FieldCase{0x1234, 0, 16, 0xBEEF, 0xBEEF},
                                           FieldCase{0x12345678, 0, 32, 0xCAFEF00D, 0xCAFEF00D},
                                           FieldCase{0xDEADBEEF, 0, 40, 7, 7}, FieldCase{0, 3, 5, 0x3F, 0xF8}));

TEST_F(RegistersTest, RadixTextsFollowTheSizeAndSignOfTheRow)
{
    memory.registerValues[{false, 0x170}] = 0x8000;
    registers->showAllRegisters(QStringLiteral("TIMER0_A3"));
    auto *timer = dynamic_cast<RegistersWindowListViewItem *>(reg("TIMER0_A3/TA0R"));
    ASSERT_NE(timer, nullptr);
    EXPECT_FALSE(timer->hasValue) << "write-only: not read without force";
    timer->read(true);
    const QPair<int, const char *> cases[] = {{8, "0100000"}, {11, "32768"}, {10, "-32768"}, {16, "0x8000"},
                                              {2, "0b1000000000000000"}};
    for (const auto &[radix, text] : cases) {
        timer->setRadix(radix);
        EXPECT_EQ(timer->text(1), QLatin1String(text)) << radix;
    }
    // A 2-bit field in hexadecimal and binary; an enumerated one shows its value and name.
    registers->refresh();
    auto *id = dynamic_cast<RegistersWindowBitFieldListItem *>(at("TIMER0_A3/TA0CTL/ID"));
    ASSERT_NE(id, nullptr);
    EXPECT_EQ(id->text(1), QStringLiteral("0x0"));
    id->setRadix(2);
    EXPECT_EQ(id->text(1), QStringLiteral("0b00"));
    auto *clock = dynamic_cast<BitFieldControllerListItem *>(at("TIMER0_A3/TA0CTL/TASSEL"));
    ASSERT_NE(clock, nullptr);
    EXPECT_EQ(clock->text(1), QStringLiteral("2"));
    EXPECT_EQ(clock->valueName(), QStringLiteral("SMCLK"));

    // A register never read shows nothing in any radix.
    auto *vector = dynamic_cast<RegistersWindowListViewItem *>(reg("TIMER0_A3/TA0IV"));
    vector->setRadix(8);
    EXPECT_TRUE(vector->text(1).isEmpty());

    // A 5-bit field: two hexadecimal digits and five binary ones, whatever its value.
    memory.peripheralGroups[QStringLiteral("PORT2")][0].bitFields = {makeField(QStringLiteral("LOW5"), 0, 5)};
    memory.registerValues[{false, 0x29}] = 0xE3;
    registers->showAllRegisters(QStringLiteral("PORT2"));
    registers->refresh();
    auto *low = dynamic_cast<RegistersWindowBitFieldListItem *>(at("PORT2/P2OUT/LOW5"));
    ASSERT_NE(low, nullptr);
    EXPECT_EQ(low->text(1), QStringLiteral("0x03"));
    low->setRadix(2);
    EXPECT_EQ(low->text(1), QStringLiteral("0b00011"));
}

TEST_F(RegistersTest, AccessBadgesAndTheTipOfARegisterAndAField)
{
    registers->showAllRegisters(QStringLiteral("PORT1"));
    registers->showAllRegisters(QStringLiteral("TIMER0_A3"));
    registers->refresh();
    // Read-write rows have no badge; read-only, write-only and read-sensitive ones one each.
    EXPECT_TRUE(reg("PORT1/P1DIR")->decorationPixmap(0, 0).isNull());
    const QPixmap readOnly = reg("PORT1/P1IN")->decorationPixmap(0, 0);
    const QPixmap writeOnly = reg("TIMER0_A3/TA0R")->decorationPixmap(0, 0);
    const QPixmap sensitive = reg("TIMER0_A3/TA0IV")->decorationPixmap(0, 0);
    ASSERT_FALSE(readOnly.isNull());
    ASSERT_FALSE(writeOnly.isNull());
    ASSERT_FALSE(sensitive.isNull());
    EXPECT_GT(sensitive.width(), readOnly.width()) << "\"Read-Sensitive\" is the longest text";
    EXPECT_TRUE(reg("PORT1/P1IN")->decorationPixmap(1, 0).isNull()) << "only column 0 carries it";

    // Names and descriptions are text, not markup.
    BitFieldListViewItem *control = reg("TIMER0_A3/TA0CTL");
    control->description = QStringLiteral("Clock <select> & mode");
    const QString tip = list->tipText(control);
    EXPECT_TRUE(tip.startsWith(QStringLiteral(
        "<table border=\"0\" cellpadding=\"0\" cellspacing=\"0\"><tr><td width=\"50%\" align=\"left\"><b>&nbsp;<u>TA0CTL"
        "</u></b></td><td width=\"50%\" align=\"right\"><b>0x160</b>&nbsp;</td></tr><tr><td colspan=\"2\"></td></tr>")))
        << tip.toStdString();
    EXPECT_TRUE(tip.endsWith(QStringLiteral("<tr><td colspan=\"2\" width=\"100%\" align=\"left\"><p>Clock &lt;select&gt; "
                                            "&amp; mode</p></td></tr></table>")))
        << tip.toStdString();
    // A field is titled by its register and its bits.
    EXPECT_TRUE(list->tipText(at("TIMER0_A3/TA0CTL/TASSEL")).contains(QStringLiteral("<b>TA0CTL[9:8]</b>")));
}

TEST_F(RegistersTest, AFloatRegisterInDecimalTakesADecimalFraction)
{
    memory.peripheralGroups[QStringLiteral("PORT2")].push_back(makeRegister(QStringLiteral("FLOAT"), 0x40, 4));
    memory.registerValues[{false, 0x40}] = 0;
    registers->showAllRegisters(QStringLiteral("PORT2"));
    auto *number = dynamic_cast<RegistersWindowListViewItem *>(reg("PORT2/FLOAT"));
    ASSERT_NE(number, nullptr);
    number->isFloat = true;
    number->setRadix(10);
    EXPECT_EQ(number->parseValue(QStringLiteral("1.5")), 0x3FC00000u);
    EXPECT_EQ(number->parseValue(QStringLiteral(" -2.25 ")), 0xC0100000u);
    EXPECT_EQ(number->parseValue(QStringLiteral("+0.5e1x")), 0x40A00000u) << "the number at the start, as strtod";
    number->setRadix(16);
    EXPECT_EQ(number->parseValue(QStringLiteral("0x10")), 0x10u);
}

TEST_F(RegistersTest, AWriteOnlyRegisterShowsWhatWasWrittenAndAReadWriteOneWhatIsReadBack)
{
    registers->showAllRegisters(QStringLiteral("TIMER0_A3"));
    BitFieldListViewItem *writeOnly = reg("TIMER0_A3/TA0R");
    memory.registerValues[{false, 0x170}] = 0x1111; // what a read would give
    writeOnly->writeValue(0x42);
    EXPECT_EQ(writeOnly->value, 0x42u);
    BitFieldListViewItem *control = reg("TIMER0_A3/TA0CTL");
    list->onItemRenamed(control, 1, QStringLiteral("0x10"));
    EXPECT_EQ(memory.registerWrites.last(), qMakePair(0x160u, std::uint64_t(0x10)));
    EXPECT_EQ(control->value, 0x10u);
    // A read-only row refuses edits.
    registers->showAllRegisters(QStringLiteral("PORT1"));
    const int writes = int(memory.registerWrites.size());
    list->onItemRenamed(reg("PORT1/P1IN"), 1, QStringLiteral("7"));
    EXPECT_EQ(memory.registerWrites.size(), writes);
    // A failed read keeps the old value.
    memory.registerValues.remove({false, 0x160});
    control->read(false);
    EXPECT_EQ(control->value, 0x10u);
}

// A register the target says nothing wrote since reset shows "not reset" in its row and its
// fields, in every radix and in the exported text; leaving its editor untouched writes nothing,
// and once written it shows its value, marked as changed. A CPU register always has a value.
TEST_F(RegistersTest, ARegisterNothingWroteSinceResetSaysNotResetUntilItIsWritten)
{
    memory.neverWritten = {0x21, 0x160, 0};
    memory.registerValues[{false, 0x21}] = 0xCD;
    registers->start(nullptr, QString());
    registers->showAllRegisters(QStringLiteral("PORT1"));
    registers->showAllRegisters(QStringLiteral("TIMER0_A3"));
    registers->refresh();
    BitFieldListViewItem *out = reg("PORT1/P1OUT");
    auto *bit = dynamic_cast<BitFieldControllerListItem *>(at("PORT1/P1OUT/P1OUT7"));
    ASSERT_NE(bit, nullptr);
    const QString notReset = QStringLiteral("not reset");
    EXPECT_EQ(out->text(1), notReset);
    EXPECT_EQ(bit->text(1), notReset);
    EXPECT_EQ(bit->valueName(), QString()) << "no True or False badge";
    EXPECT_EQ(at("TIMER0_A3/TA0CTL")->text(1), notReset);
    EXPECT_EQ(at("TIMER0_A3/TA0CTL/TASSEL")->text(1), notReset);
    EXPECT_EQ(at("TIMER0_A3/TA0CTL/ID")->text(1), notReset);
    EXPECT_EQ(reg("PORT1/P1DIR")->text(1), QStringLiteral("0x00")) << "written: its value";
    EXPECT_EQ(reg("CPU/PC")->text(1), QStringLiteral("0x1000")) << "a CPU register is never asked";
    const QStringList lines = registers->contentsAsText();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const QString &line) {
        return line.simplified() == QLatin1String("P1OUT not reset");
    })) << lines.join(u'\n').toStdString();
    EXPECT_TRUE(list->tipText(out).contains(notReset));
    EXPECT_TRUE(list->rowsText().contains(QStringLiteral("PORT1/P1OUT=not reset; PORT1/P1OUT/P1OUT0=not reset")))
        << list->rowsText().toStdString();
    for (int radix : {2, 10, 1}) {
        dynamic_cast<Radix *>(out)->setRadix(radix);
        dynamic_cast<Radix *>(at("TIMER0_A3/TA0CTL/ID"))->setRadix(radix);
        EXPECT_EQ(out->text(1), notReset) << radix;
        EXPECT_EQ(at("TIMER0_A3/TA0CTL/ID")->text(1), notReset) << radix;
    }
    dynamic_cast<Radix *>(out)->setRadix(16);

    memory.registerWrites.clear();
    list->onItemRenamed(out, 1, notReset);
    EXPECT_TRUE(memory.registerWrites.isEmpty()) << "the untouched editor has no value to write";
    EXPECT_EQ(out->text(1), notReset);

    // The program writes the fill's own value: the row now holds a value, and says so.
    registers->refresh();
    EXPECT_FALSE(out->isChanged());
    memory.neverWritten.remove(0x21);
    registers->refresh();
    EXPECT_EQ(out->text(1), QStringLiteral("0xcd"));
    EXPECT_TRUE(out->isChanged());
    EXPECT_EQ(bit->text(1), QStringLiteral("1"));
    EXPECT_EQ(bit->valueName(), QStringLiteral("True"));

    // A write from the window is a write too.
    list->onItemRenamed(reg("TIMER0_A3/TA0CTL"), 1, QStringLiteral("0x0200"));
    EXPECT_EQ(at("TIMER0_A3/TA0CTL")->text(1), QStringLiteral("0x0200"));
    EXPECT_EQ(at("TIMER0_A3/TA0CTL/TASSEL")->text(1), QStringLiteral("2"));
}

TEST_F(RegistersTest, HidingAFullGroupOneByOneMovesTheSliderAndTheGroupGoesWithItsLast)
{
    registers->start(nullptr, QString());
    registers->showAllRegisters(QStringLiteral("PORT1"));
    EXPECT_EQ(sliderState("PORT1"), 1);
    registers->hideRegister(QStringLiteral("PORT1"), QStringLiteral("P1IN"));
    EXPECT_EQ(sliderState("PORT1"), 2);
    registers->hideRegister(QStringLiteral("PORT1"), QStringLiteral("P1OUT"));
    EXPECT_EQ(sliderState("PORT1"), 2);
    registers->hideRegister(QStringLiteral("PORT1"), QStringLiteral("P1DIR"));
    EXPECT_EQ(sliderState("PORT1"), 0);
    EXPECT_EQ(at("PORT1"), nullptr);
    // The slider toggles the whole group.
    registers->toggleGroup(QStringLiteral("PORT2"));
    EXPECT_NE(at("PORT2/P2OUT"), nullptr);
    registers->toggleGroup(QStringLiteral("PORT2"));
    EXPECT_EQ(at("PORT2"), nullptr);
    // The group's own menu lists its registers; a CPU group has none to choose.
    registers->showRegister(QStringLiteral("PORT1"), QStringLiteral("P1DIR"));
    QStringList entries;
    for (QAction *entry : registers->registerMenu(QStringLiteral("PORT1"))->actions())
        if (!entry->text().isEmpty())
            entries << entry->text() + (entry->isChecked() ? QStringLiteral("*") : QString());
    EXPECT_EQ(entries, QStringList({"P1DIR*", "P1IN", "P1OUT"}));
    const QList<QAction *> cpuMenu = registers->registerMenu(QStringLiteral("CPU"))->actions();
    ASSERT_EQ(cpuMenu.size(), 1);
    auto *title = qobject_cast<QWidgetAction *>(cpuMenu.first());
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(static_cast<MenuTitle *>(title->defaultWidget())->text(), QStringLiteral("Not Configurable"));
}

// Hide Group on the upper of two groups: the lower group moves up, and its buttons go with it
// instead of staying over the rows where it was.
TEST_F(RegistersTest, HideGroupTakesTheButtonsOfTheGroupsBelowToTheirNewRows)
{
    registers->start(nullptr, QString());
    registers->showAllRegisters(QStringLiteral("PORT1"));
    registers->showAllRegisters(QStringLiteral("PORT2"));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(registers));
    auto *port1 = dynamic_cast<RegisterGroupListItem *>(at("PORT1"));
    auto *port2 = dynamic_cast<RegisterGroupListItem *>(at("PORT2"));
    ASSERT_TRUE(port1 && port2);
    list->viewport()->repaint();
    KestToolButton *hide = port1->columnButton(TitleItemWithButtons::CloseButton);
    KestToolButton *below = port2->columnButton(TitleItemWithButtons::CloseButton);
    ASSERT_TRUE(hide->isVisible());
    ASSERT_TRUE(below->isVisible());
    EXPECT_EQ(hide->toolTip(), QStringLiteral("Hide Group"));
    const int before = below->y();

    QTest::mouseClick(hide, Qt::LeftButton);
    EXPECT_EQ(at("PORT1"), nullptr);
    EXPECT_EQ(sliderState("PORT1"), 0);
    EXPECT_FALSE(below->isVisible()) << "hidden until its row is painted where it now is";
    list->viewport()->repaint();
    QCoreApplication::processEvents();
    ASSERT_TRUE(below->isVisible());
    EXPECT_LT(below->y(), before);
    EXPECT_EQ(below->y() + 22 + 2, list->visualItemRect(port2).bottom());
}

// The group's pinned button selects its registers: a press opens the group's menu, set on the
// button once the group is listed, and a choice there lists or hides one register.
TEST_F(RegistersTest, SelectRegistersIsThePinnedButtonWhosePressOpensTheGroupsMenu)
{
    registers->start(nullptr, QString());
    EXPECT_EQ(registers->registerMenu(QStringLiteral("PORT1")), nullptr) << "not listed, no menu";
    registers->showAllRegisters(QStringLiteral("PORT1"));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(registers));
    auto *port1 = dynamic_cast<RegisterGroupListItem *>(at("PORT1"));
    ASSERT_NE(port1, nullptr);
    list->viewport()->repaint();
    KestToolButton *select = port1->columnButton(TitleItemWithButtons::PinnedButton);
    ASSERT_TRUE(select->isVisible());
    EXPECT_EQ(select->toolTip(), QStringLiteral("Select Registers"));
    EXPECT_EQ(select->text(), QStringLiteral("PORT1"));
    ASSERT_NE(select->menu(), nullptr);
    EXPECT_EQ(select->menu(), registers->registerMenu(QStringLiteral("PORT1")));
    EXPECT_EQ(select->menu()->title(), QStringLiteral("PORT1"));
    int selectButtons = 0;
    for (KestToolButton *child : list->viewport()->findChildren<KestToolButton *>())
        selectButtons += child->text() == QStringLiteral("PORT1") && child->toolTip() == QStringLiteral("Select Registers");
    EXPECT_EQ(selectButtons, 1);

    // A press opens the menu; Return on P1IN hides that register.
    QStringList shown;
    bool opened = false;
    QTimer::singleShot(0, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        opened = menu == select->menu();
        for (QAction *entry : menu->actions())
            if (!entry->text().isEmpty()) {
                shown << entry->text() + (entry->isChecked() ? QStringLiteral("*") : QString());
                if (entry->text() == QStringLiteral("P1IN"))
                    menu->setActiveAction(entry);
            }
        QTest::keyClick(menu, Qt::Key_Return);
    });
    QTest::mousePress(select, Qt::LeftButton);
    QTest::mouseRelease(select, Qt::LeftButton);
    EXPECT_TRUE(opened);
    EXPECT_EQ(shown, QStringList({"P1DIR*", "P1IN*", "P1OUT*"}));
    QCoreApplication::processEvents();
    EXPECT_EQ(at("PORT1/P1IN"), nullptr);
    EXPECT_NE(at("PORT1/P1OUT"), nullptr);
    EXPECT_EQ(sliderState("PORT1"), 2);
    // The button's click lists the whole group again.
    select->setMenu(nullptr);
    select->click();
    EXPECT_NE(at("PORT1/P1IN"), nullptr);
    EXPECT_EQ(sliderState("PORT1"), 1);
}

TEST_F(RegistersTest, CpuRegistersCannotBeLocatedOrWatchedAndAPeripheralOneIsWatchedByItsCast)
{
    registers->start(nullptr, QString());
    registers->showAllRegisters(QStringLiteral("PORT1"));
    list->setCurrentItem(at("CPU/PC"));
    EXPECT_FALSE(registers->action(QStringLiteral("Locate Memory"))->isEnabled());
    EXPECT_FALSE(registers->action(QStringLiteral("Add To Watch"))->isEnabled());
    EXPECT_TRUE(registers->action(QStringLiteral("Force Read"))->isEnabled());
    list->setCurrentItem(at("PORT1/P1OUT"));
    EXPECT_TRUE(registers->action(QStringLiteral("Add To Watch"))->isEnabled());

    auto *group = new WatchWindowGroup(shell(), window.get());
    auto *watch = new WatchWindow(QStringLiteral("Watch &1"), QPixmap(), QStringLiteral("Watch1Window"), window.get(),
                                  QStringLiteral("$ide_watch_window"), shell(), group);
    window->windows.watches = group;
    registers->addToWatch();
    QStringList expressions;
    for (VariableViewItem *row : watch->watchView()->topRows())
        expressions << row->expression;
    EXPECT_TRUE(expressions.contains(QStringLiteral("*(unsigned char *)0x21"))) << expressions.join(u',').toStdString();

    const QPair<int, const char *> casts[] = {{2, "*(unsigned *)0x120"}, {1, "*(unsigned char *)0x120"},
                                              {4, "*(unsigned long *)0x120"}, {8, "*(unsigned char *)0x120"}};
    for (const auto &[size, text] : casts)
        EXPECT_EQ(RegistersWindow::watchExpression(0x120, size, 2), QLatin1String(text)) << size;
    EXPECT_EQ(RegistersWindow::watchExpression(0x120, 2, 4), QStringLiteral("*(unsigned short *)0x120"));
}

TEST_F(RegistersTest, SearchIgnoresCaseAndBlanksBringTheListBack)
{
    registers->start(nullptr, QString());
    KestLineEdit *edit = registers->searchBox()->lineEdit();
    edit->setText(QStringLiteral("p1o"));
    KestListView *found = registers->searchList();
    ASSERT_TRUE(found->isVisible());
    QStringList shown;
    for (int i = 0; i < found->topLevelItemCount(); ++i)
        if (!found->topLevelItem(i)->isHidden())
            shown << found->topLevelItem(i)->text(0);
    EXPECT_EQ(shown, QStringList{"P1OUT"});
    registers->selectListViewItemPressed(found->findItems(QStringLiteral("P1OUT"), Qt::MatchExactly).first());
    EXPECT_TRUE(registers->isRegisterShown(QStringLiteral("PORT1"), QStringLiteral("P1OUT")));
    edit->setText(QStringLiteral("   "));
    EXPECT_TRUE(list->isVisible());
}

TEST_F(RegistersTest, EachProjectKeepsItsListedRegistersOpenItemsAndRadixesAcrossTheSession)
{
    registers->start(nullptr, QString());
    registers->showAllRegisters(QStringLiteral("PORT1"));
    at("PORT1")->setExpanded(false);
    dynamic_cast<Radix *>(at("CPU/PC"))->setRadix(10);
    dynamic_cast<Radix *>(at("PORT1/P1OUT"))->setRadix(2);
    registers->reset();
    const RegisterWindowState &state = *registers->currentState();
    EXPECT_TRUE(state.visibleNodes.contains(QStringLiteral("PORT1/P1DIR")));
    EXPECT_TRUE(state.openNodes.contains(QStringLiteral("CPU")));
    EXPECT_FALSE(state.openNodes.contains(QStringLiteral("PORT1")));
    EXPECT_EQ(state.decimalNodes, QStringList{"CPU/PC"});
    EXPECT_EQ(state.binaryNodes, QStringList{"PORT1/P1OUT"});

    QDomDocument document;
    QDomElement element = document.createElement(QStringLiteral("Register1"));
    registers->saveSessionState(document, element, QString());
    const QDomElement saved = element.firstChildElement(QStringLiteral("RegisterWindow"));
    EXPECT_EQ(saved.attribute(QStringLiteral("binaryNodes")), QStringLiteral("PORT1/P1OUT"));
    EXPECT_TRUE(saved.attribute(QStringLiteral("visibleNodes")).contains(QStringLiteral("CPU/PC;CPU/SP")));

    auto *second = new RegistersWindow(QStringLiteral("Registers &2"), QPixmap(), QStringLiteral("Registers2Window"),
                                       window.get(), QStringLiteral("$ide_register_window"));
    second->restoreSessionState(document, element, QString());
    second->switched(nullptr, QString());
    EXPECT_NE(second->findPath(QStringLiteral("PORT1/P1IN")), nullptr);
    EXPECT_FALSE(second->findPath(QStringLiteral("PORT1"))->isExpanded());
    EXPECT_EQ(dynamic_cast<Radix *>(second->findPath(QStringLiteral("CPU/PC")))->radix(), 10);
    EXPECT_EQ(dynamic_cast<Radix *>(second->findPath(QStringLiteral("CPU/SP")))->radix(), 16);
}

TEST_F(RegistersTest, WithoutADebuggerSwitchingChangesNothing)
{
    window->session = nullptr;
    registers->switched(nullptr, QString());
    registers->showAllRegisters(QStringLiteral("PORT1"));
    EXPECT_EQ(list->topLevelItemCount(), 0);
}

// --- the chooser --------------------------------------------------------------------------------

TEST(RegisterGroupNames, SortByStemAndNumber)
{
    QStringList names{"PORT10", "PORT2", "PORT1", "ADC12", "DMA_SRC", "DMA_CTL"};
    sortGroupNames(names);
    EXPECT_EQ(names, QStringList({"ADC12", "DMA_CTL", "DMA_SRC", "PORT1", "PORT2", "PORT10"}));
}

TEST(RegisterGroupNames, SectionsFollowTheFourRules)
{
    struct Case {
        QStringList names;
        QList<QStringList> sections;
    };
    const Case cases[] = {
        {{"PORT1", "PORT2", "PORT10"}, {{"PORT1", "PORT2", "PORT10"}}},
        {{"USCI_A0_SPI", "USCI_A0_UART"}, {{"USCI_A0_SPI", "USCI_A0_UART"}}},
        {{"DMA_CTL", "DMA_SRC"}, {{"DMA_CTL", "DMA_SRC"}}},
        {{"PA", "PB", "PC"}, {{"PA", "PB", "PC"}}},
        {{"PA", "PC"}, {{"PA"}, {"PC"}}},
        {{"TIMER0_A3", "TIMER1_A3"}, {{"TIMER0_A3"}, {"TIMER1_A3"}}},
        {{"ADC10", "PORT1", "PORT2", "WDT"}, {{"ADC10"}, {"PORT1", "PORT2"}, {"WDT"}}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(sectionGroupNames(c.names), c.sections) << c.names.join(u',').toStdString();
}

TEST_F(RegistersTest, ThirtyNamesSplit24And6AndWithoutCpuGroupsTheRowStartsWithASeparator)
{
    QStringList many;
    for (int i = 1; i <= 30; ++i)
        many << QStringLiteral("P%1").arg(i);
    RegisterGroupChooser chooser;
    QWidget parent;
    chooser.rebuild(&parent, {}, many);
    const QList<QStringList> columns = chooser.columns();
    ASSERT_EQ(columns.size(), 2);
    EXPECT_EQ(columns[0].size(), 24);
    EXPECT_EQ(columns[1].size(), 6);
    const QList<QWidget *> row = chooser.rowWidgets();
    ASSERT_FALSE(row.isEmpty());
    auto *first = dynamic_cast<WidgetSeparator *>(row.first());
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVertical());
    // With CPU groups they come first, in one column with the small sections after them.
    chooser.rebuild(&parent, {"CPU"}, {"PORT1", "PORT2", "WDT"});
    EXPECT_EQ(chooser.columns(), QList<QStringList>({{"CPU", "PORT1", "PORT2", "WDT"}}));
}

// --- the shipped CPU description ----------------------------------------------------------------

class HostDebugger : public FakeDebuggerCore<KestWindowDebuggerHelperFunctions> {
public:
    MSP430Registers set{false};
    int registerIndex(const QString &name) override { return set.indexOf(name); }
};

TEST(CpuRegisterDescription, ListsTheSixteenCoreRegistersByIndexWithTheStatusFlags)
{
    HostDebugger host;
    host.setInstallationDirectory(QStringLiteral(TARVEX_ROOT_DIR));
    ASSERT_TRUE(host.cpuRegisterGroups().contains(QStringLiteral("CPU")));
    const RegisterList *cpu = host.cpuGroupRegisters(QStringLiteral("CPU"));
    ASSERT_NE(cpu, nullptr);
    ASSERT_EQ(int(cpu->size()), MSP430Registers::registerCount);
    for (int i = 0; i < MSP430Registers::registerCount; ++i) {
        const RegisterDescription &reg = (*cpu)[std::size_t(i)];
        EXPECT_EQ(reg.name, host.set.name(i)) << i;
        EXPECT_EQ(reg.address, unsigned(i)) << reg.name.toStdString();
        EXPECT_TRUE(reg.isCpuRegister);
        EXPECT_EQ(reg.size, 2);
    }
    QStringList flags;
    for (const BitFieldDescription &field : (*cpu)[2].bitFields)
        flags << QStringLiteral("%1@%2").arg(field.name).arg(field.start);
    EXPECT_EQ(flags, QStringList({"C@0", "Z@1", "N@2", "GIE@3", "CPUOFF@4", "OSCOFF@5", "SCG0@6", "SCG1@7", "V@8"}));
    bool visible = false;
    bool open = false;
    host.cpuRegisterGroupFlags(QStringLiteral("CPU"), visible, open);
    EXPECT_TRUE(visible);
    EXPECT_TRUE(open);
}

// At the width of its dock on a 1366-pixel screen (268 pixels) and wider the tool strip does not
// scroll sideways (the groups button and nine buttons took 323 pixels and the search box shrank
// to 30): what does not fit is behind the strip's overflow button, and the search box stays in
// the strip at a width that shows a register's name.
TEST_F(RegistersTest, TheToolStripFitsADocksWidth)
{
    for (const int width : {268, 323, 600})
        expectToolStripFits(registers, width);
    registers->setGeometry(0, 0, 268, 400);
    QApplication::processEvents();
    auto *search = registers->findChild<SearchBox *>(QStringLiteral("RegistersSearch:flat"));
    ASSERT_NE(search, nullptr);
    EXPECT_TRUE(search->isVisible());
    EXPECT_GE(search->width(), search->fontMetrics().averageCharWidth() * 10);
    EXPECT_TRUE(registers->findChild<QToolButton *>(QStringLiteral("register-groups-button-1"))->isVisible());
}

} // namespace
