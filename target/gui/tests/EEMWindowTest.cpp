// The EEM registers window over a JTAG target whose register file is a table that records every
// write: the 32 rows of four registers, cells edited in place as a user types into them, the
// literals they take, the contents kept without a JTAG target and the session's clock values.
#include "TargetGuiTestApp.h"

#include "target/gui/ClockControlDialog.h"
#include "target/gui/EEMStateStorageWindow.h"
#include "target/gui/TraceControlDialog.h"
#include "target/gui/EEMTriggerSequencerWindow.h"
#include "target/gui/EEMTriggersWindow.h"
#include "target/gui/EEMWindow.h"
#include "target/jtag/MSP430JTAGMonitorInterface.h"
#include "target/testsupport/RecordingHelperFunctions.h"
#include "ide/shell/DockHost.h"
#include "testing/FakeDebugger.h"
#include "kit/KestLineEdit.h"
#include "kit/KestListView.h"

#include <QCheckBox>
#include <QDomDocument>
#include <QPushButton>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <utility>
#include <vector>

namespace {

class TableTarget : public MSP430JTAGMonitorInterface {
public:
    explicit TableTarget(TargetInterfaceHelperFunctions *helpers)
        : MSP430JTAGMonitorInterface(QStringLiteral("Table"), helpers)
    {
    }
    std::map<uint32_t, uint32_t> registers;
    std::vector<std::pair<uint32_t, uint32_t>> writes;
    // The device's answers by position: 3 bus triggers, 1 register-write trigger, 4 combination
    // triggers, state storage.
    std::map<int, int32_t> device{{22, 3}, {34, 1}, {35, 4}, {45, 1}};
    std::map<std::pair<int, int>, QString> texts;
    QString deviceText(int position, int index) override { return texts[{position, index}]; }
    int32_t deviceValue(int position) override
    {
        const auto found = device.find(position);
        return found == device.end() ? 0 : found->second;
    }

    uint32_t readEEMRegister(uint32_t reg) override
    {
        const auto found = registers.find(reg);
        // What the vendor library's target answers for a register it cannot read.
        return found == registers.end() ? 0xFFFFFFFFu : found->second;
    }
    int writeEEMRegister(uint32_t reg, uint32_t value) override
    {
        writes.emplace_back(reg, value);
        registers[reg] = value;
        return 0;
    }
    void connect(const QString &, bool) override {}
    void disconnect() override {}
    void resetProcessor(bool) override {}
    void pucReset() override {}
    void deviceReadMemory(uint32_t, uint32_t length, uint8_t *buffer) override { std::fill(buffer, buffer + length, 0); }
    void eraseFlash(uint32_t, uint32_t) override {}
    void deviceWriteMemory(uint32_t, uint32_t, const uint8_t *) override {}
    void run(bool) override {}
    void runMode(bool) override {}
    TargetRegisterInterface *getState() override { return nullptr; }
    void endDebugSession(bool) override {}
    bool isHalted() override { return true; }
};

// Made first, so the application exists before the host widget.
struct EEMTestApp {
    EEMTestApp() { targetGuiTestApp(); }
};

class EEMWindowTest : public ::testing::Test {
protected:
    EEMWindowTest() : target(&helpers)
    {
        for (uint32_t reg = 0; reg < 0x100; reg += 2)
            if (reg != 0x9C)
                target.registers[reg] = reg * 0x101;
        host.resize(700, 700);
        window = new EEMWindow(QStringLiteral("EEM Re&gisters"), QPixmap(), QStringLiteral("EEMWindow"), &host,
                               QStringLiteral("$msp430_ide_eem_window"), [this] { return jtag; });
        window->setGeometry(0, 0, 700, 700);
        host.show();
        window->show();
    }
    // Double-clicks the cell, types the text into its editor and presses Return.
    void edit(int row, int column, const QString &text)
    {
        KestListView *list = window->listView();
        QTreeWidgetItem *item = list->topLevelItem(row);
        list->scrollToItem(item);
        const QRect cell = list->visualRect(list->indexFromItem(item, column));
        // The row first becomes current, as a user's first click makes it.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, cell.center());
        auto *editor = list->viewport()->findChild<QLineEdit *>();
        ASSERT_NE(editor, nullptr) << "no editor in column " << column;
        editor->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
    }

    EEMTestApp app;
    RecordingHelperFunctions helpers;
    TableTarget target;
    MSP430JTAGMonitorInterface *jtag = &target;
    QWidget host;
    EEMWindow *window = nullptr;
};

TEST_F(EEMWindowTest, ThirtyTwoRowsOfFourRegisters)
{
    window->refresh();
    KestListView *list = window->listView();
    ASSERT_EQ(list->topLevelItemCount(), 32);
    EXPECT_EQ(list->columnCount(), 5);
    EXPECT_EQ(list->headerItem()->text(3), QStringLiteral("+4"));
    EXPECT_EQ(list->topLevelItem(0)->text(0), QStringLiteral("0x0"));
    EXPECT_EQ(list->topLevelItem(1)->text(0), QStringLiteral("0x8"));
    EXPECT_EQ(list->topLevelItem(31)->text(0), QStringLiteral("0xf8"));
    EXPECT_EQ(list->topLevelItem(2)->text(3), QStringLiteral("0x01414")) << "register 0x14";
    // Register 0x9C cannot be read: the target's -1 shows.
    EXPECT_EQ(list->topLevelItem(19)->text(1), QStringLiteral("0x09898"));
    EXPECT_EQ(list->topLevelItem(19)->text(3), QStringLiteral("0xffffffff"));
    EXPECT_TRUE(target.writes.empty()) << "a refresh only reads";
}

TEST_F(EEMWindowTest, ATypedCellWritesItsRegister)
{
    window->refresh();
    struct Case {
        int row;
        int column;
        const char *text;
        uint32_t reg;
        uint32_t value;
    } cases[] = {
        {2, 3, "0x1FFFF", 0x14, 0x1FFFF},
        {2, 3, "100", 0x14, 100},
        {0, 1, "010", 0x00, 8},
        {31, 4, "0b101", 0xFE, 5},
    };
    for (const Case &c : cases) {
        target.writes.clear();
        edit(c.row, c.column, QLatin1String(c.text));
        SCOPED_TRACE(c.text);
        EXPECT_EQ(target.writes, (std::vector<std::pair<uint32_t, uint32_t>>{{c.reg, c.value}}));
        EXPECT_EQ(window->listView()->topLevelItem(c.row)->text(c.column), QLatin1String(c.text))
            << "the cell keeps what was typed";
    }
    // The address column is not a register.
    QTreeWidgetItem *item = window->listView()->topLevelItem(1);
    const QRect cell = window->listView()->visualRect(window->listView()->indexFromItem(item, 0));
    QTest::mouseClick(window->listView()->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    QTest::mouseDClick(window->listView()->viewport(), Qt::LeftButton, {}, cell.center());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (QLineEdit *editor : window->listView()->viewport()->findChildren<QLineEdit *>())
        EXPECT_FALSE(editor->isVisible());
}

TEST_F(EEMWindowTest, WithoutAJTAGTargetTheLastContentsStay)
{
    window->refresh();
    const QString shown = window->rowsText();
    jtag = nullptr;
    target.registers[0] = 0x777;
    window->refresh();
    EXPECT_EQ(window->rowsText(), shown);
}

TEST_F(EEMWindowTest, TheSessionKeepsTheClockControlValues)
{
    EXPECT_EQ(window->generalClockControl(), 46u);
    EXPECT_EQ(window->moduleClockControl(), 0u);
    QDomDocument document;
    QDomElement element = document.createElement(QStringLiteral("EEMRegistersWindow"));
    // A session without the element leaves the defaults.
    window->restoreSessionState(document, element, QString());
    EXPECT_EQ(window->generalClockControl(), 46u);
    window->saveSessionState(document, element, QString());
    const QDomElement saved = element.firstChildElement(QStringLiteral("EEMRegisters"));
    EXPECT_EQ(saved.attribute(QStringLiteral("generalClockControl")), QStringLiteral("2e"));
    EXPECT_EQ(saved.attribute(QStringLiteral("moduleClockControl")), QStringLiteral("0"));

    QDomElement stored = document.createElement(QStringLiteral("EEMRegistersWindow"));
    QDomElement values = document.createElement(QStringLiteral("EEMRegisters"));
    values.setAttribute(QStringLiteral("generalClockControl"), QStringLiteral("3f"));
    values.setAttribute(QStringLiteral("moduleClockControl"), QStringLiteral("1a0"));
    stored.appendChild(values);
    window->restoreSessionState(document, stored, QString());
    EXPECT_EQ(window->generalClockControl(), 0x3Fu);
    EXPECT_EQ(window->moduleClockControl(), 0x1A0u);
}

class EEMTriggersWindowTest : public ::testing::Test {
protected:
    EEMTriggersWindowTest() : target(&helpers)
    {
        // Shorter than a hand's, so the many double-clicks take less time.
        QApplication::setDoubleClickInterval(120);
        for (uint32_t reg = 0; reg < 0x100; reg += 2)
            target.registers[reg] = 0;
        // CPU0 (trigger 3) watches R15.
        target.registers[0x1A] = 0xF00;
        target.registers[0x16] = 0x5; // combination 2: MB0 and MB2
        host.resize(1500, 500);
        window = new EEMTriggersWindow(QStringLiteral("EEM Triggers"), QPixmap(), QStringLiteral("EEMTriggersWindow"),
                                       &host, QStringLiteral("$msp430_eem_triggers_window"), [this] { return jtag; });
        window->setGeometry(0, 0, 1500, 500);
        host.show();
        window->show();
        window->refresh();
        window->listView()->header()->resizeSections(QHeaderView::ResizeToContents);
    }
    QTreeWidgetItem *row(int i) const { return window->listView()->topLevelItem(i); }
    QPoint cellCentre(int i, int column) const
    {
        KestListView *list = window->listView();
        return list->visualRect(list->indexFromItem(row(i), column)).center();
    }
    ~EEMTriggersWindowTest() override { QApplication::setDoubleClickInterval(interval); }
    // A click that makes the row current, then the double-click, as a user's hand gives them.
    void doubleClick(int i, int column)
    {
        KestListView *list = window->listView();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cellCentre(i, column));
        QTest::qWait(QApplication::doubleClickInterval() + 20);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, cellCentre(i, column));
        // A second double-click at once would be read as more clicks of the same one.
        QTest::qWait(QApplication::doubleClickInterval() + 20);
    }

    EEMTestApp app;
    const int interval = QApplication::doubleClickInterval();
    RecordingHelperFunctions helpers;
    TableTarget target;
    MSP430JTAGMonitorInterface *jtag = &target;
    QWidget host;
    EEMTriggersWindow *window = nullptr;
};

TEST_F(EEMTriggersWindowTest, RowsForEachTriggerAndTheReactionsWithAMatrixColumnPerCombination)
{
    KestListView *list = window->listView();
    QStringList names;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        names << row(i)->text(0);
    EXPECT_EQ(names, (QStringList{QStringLiteral("MB0"), QStringLiteral("MB1"), QStringLiteral("MB2"),
                                  QStringLiteral("CPU0"), QStringLiteral("CPU Stop"), QStringLiteral("State Storage")}));
    ASSERT_EQ(list->columnCount(), 10);
    EXPECT_EQ(list->headerItem()->text(6), QStringLiteral("0"));
    EXPECT_EQ(list->headerItem()->text(9), QStringLiteral("3"));
    EXPECT_EQ(row(0)->text(2), QStringLiteral("MAB"));
    EXPECT_EQ(row(0)->text(3), QStringLiteral("=="));
    EXPECT_EQ(row(0)->text(4), QStringLiteral("IFetch"));
    EXPECT_EQ(row(3)->text(2), QStringLiteral("R15"));
    EXPECT_EQ(row(3)->text(4), QStringLiteral("No"));
    EXPECT_EQ(row(0)->text(8), QStringLiteral("Yes"));
    EXPECT_EQ(row(1)->text(8), QStringLiteral("No"));
    EXPECT_EQ(row(2)->text(8), QStringLiteral("Yes"));
    EXPECT_EQ(window->cycleCounterRow(), nullptr);
    jtag = nullptr;
    window->refresh();
    EXPECT_EQ(list->topLevelItemCount(), 0);
}

TEST_F(EEMTriggersWindowTest, CyclingACellWritesTheControlWordOnlyWhenItChanges)
{
    QStringList shown;
    for (int i = 0; i < 4; ++i) {
        doubleClick(1, 3);
        shown << row(1)->text(3);
    }
    EXPECT_EQ(shown, (QStringList{QStringLiteral(">="), QStringLiteral("<="), QStringLiteral("!="), QStringLiteral("==")}));
    EXPECT_EQ(target.writes, (std::vector<std::pair<uint32_t, uint32_t>>{{0xA, 0x08}, {0xA, 0x10}, {0xA, 0x18}, {0xA, 0}}));
    target.writes.clear();
    doubleClick(1, 0);
    EXPECT_TRUE(target.writes.empty()) << "the name does not cycle, so nothing changed";
    // The access types in the order of their bits.
    doubleClick(0, 4);
    EXPECT_EQ(row(0)->text(4), QStringLiteral("IFetch Hold"));
    EXPECT_EQ(target.registers[0x2], 0x02u);
    doubleClick(0, 2);
    EXPECT_EQ(row(0)->text(2), QStringLiteral("MDB"));
    EXPECT_EQ(target.registers[0x2], 0x03u);
}

TEST_F(EEMTriggersWindowTest, RegisterNamesWrapAndSkipR3)
{
    doubleClick(3, 2);
    EXPECT_EQ(row(3)->text(2), QStringLiteral("R0"));
    EXPECT_EQ(target.registers[0x1A], 0u);
    doubleClick(3, 2);
    doubleClick(3, 2);
    EXPECT_EQ(row(3)->text(2), QStringLiteral("R2"));
    doubleClick(3, 2);
    EXPECT_EQ(row(3)->text(2), QStringLiteral("R2-functional"));
    EXPECT_EQ(target.registers[0x1A], 0x300u);
    doubleClick(3, 4);
    EXPECT_EQ(row(3)->text(4), QStringLiteral("Yes"));
    EXPECT_EQ(target.registers[0x1A], 0x340u);
}

TEST_F(EEMTriggersWindowTest, MatrixAndReactionCellsSetAndClearTheirBits)
{
    doubleClick(1, 8);
    EXPECT_EQ(row(1)->text(8), QStringLiteral("Yes"));
    EXPECT_EQ(target.registers[0x16], 0x7u) << "MB1 joins MB0 and MB2";
    doubleClick(1, 8);
    EXPECT_EQ(target.registers[0x16], 0x5u);
    doubleClick(4, 6);
    EXPECT_EQ(row(4)->text(6), QStringLiteral("Yes"));
    EXPECT_EQ(target.registers[0x80], 0x1u);
    doubleClick(5, 9);
    EXPECT_EQ(target.registers[0x98], 0x8u);
}

TEST_F(EEMTriggersWindowTest, ATypedMaskReachesItsRegister)
{
    KestListView *list = window->listView();
    doubleClick(0, 5);
    auto *editor = list->viewport()->findChild<QLineEdit *>();
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("0x1234"));
    QTest::keyClick(editor, Qt::Key_Return);
    // The editor hands its text over once the key is done with.
    QApplication::processEvents();
    EXPECT_EQ(target.writes, (std::vector<std::pair<uint32_t, uint32_t>>{{4, 0x1234}}));
    EXPECT_EQ(row(0)->text(5), QStringLiteral("0x1234"));
}

TEST_F(EEMTriggersWindowTest, BelowTheLastRowTheMenuOnlyRefreshes)
{
    QStringList offered;
    QTimer::singleShot(50, [&] {
        if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
            for (QAction *item : menu->actions())
                offered << item->text();
            menu->close();
        }
    });
    KestListView *list = window->listView();
    emit list->customContextMenuRequested(QPoint(20, list->viewport()->height() - 5));
    EXPECT_EQ(offered, QStringList{QStringLiteral("Refresh")});
}

// The state storage buffer behind its index and data registers: entry e's bus words are
// 0x100 e + word, so every cell names the entry and word it came from.
class StorageTarget : public TableTarget {
public:
    using TableTarget::TableTarget;
    uint32_t index = 0;
    uint32_t position = 0;
    uint32_t signalsWord = 0x1;
    uint32_t status = 0;
    uint32_t readEEMRegister(uint32_t reg) override
    {
        if (reg == 0x9A)
            return position << 10;
        if (reg == 0x9C)
        {
            if ((index & 3) == 3)
                return status;
            return (index & 3) == 2 ? signalsWord : 0x100 * (index / 4) + (index & 3);
        }
        return TableTarget::readEEMRegister(reg);
    }
    int writeEEMRegister(uint32_t reg, uint32_t value) override
    {
        if (reg == 0x9A) {
            index = value;
            return 0;
        }
        return TableTarget::writeEEMRegister(reg, value);
    }
};

// A main window with a debug session: what the state storage window asks of it.
class StorageDebugger : public FakeDebugger {
public:
    void callStackFromAddress(unsigned address) override { rebuiltAt << address; }
    QList<unsigned> rebuiltAt;
};

class StorageHost : public QWidget, public DockHost {
public:
    SymbolicDebuggerInterface *currentDebugger() override { return session; }
    int ideState() const override { return state; }
    void updateDebugState() override { ++updates; }
    SymbolicDebuggerInterface *session = nullptr;
    int state = Idle;
    int updates = 0;
};

class EEMStateStorageWindowTest : public ::testing::Test {
protected:
    EEMStateStorageWindowTest() : target(&helpers)
    {
        window = new EEMStateStorageWindow(QStringLiteral("EEM State Storage"), QPixmap(),
                                           QStringLiteral("EEMStateStorageWindow"), &host,
                                           QStringLiteral("$msp430_ide_eem_state_storage_window"),
                                           [this] { return jtag; });
        host.show();
        window->show();
    }
    // The entry each row shows, read from its MAB cell (0x100 e).
    QStringList shownEntries() const
    {
        QStringList entries;
        KestListView *list = window->listView();
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            entries << list->topLevelItem(i)->text(0) + QLatin1Char('=')
                           + QString::number(list->topLevelItem(i)->text(1).toUInt(nullptr, 16) >> 8);
        return entries;
    }

    EEMTestApp app;
    RecordingHelperFunctions helpers;
    StorageTarget target;
    MSP430JTAGMonitorInterface *jtag = &target;
    StorageHost host;
    EEMStateStorageWindow *window = nullptr;
};

TEST_F(EEMStateStorageWindowTest, EntriesComeInTheOrderTheyWereRecorded)
{
    struct Case {
        uint32_t control;
        uint32_t position;
        QStringList entries;
    } cases[] = {
        {0x0103, 3, {"0=0", "1=1", "2=2"}},
        {0x0303, 5, {"0=5", "1=6", "2=7", "3=0", "4=1", "5=2", "6=3", "7=4"}},
        // Watch mode with four watches, wrapped: the watches, then the history past them.
        {0x2305, 6, {"Watch0=0", "Watch1=1", "Watch2=2", "Watch3=3", "0=6", "1=7", "2=4", "3=5"}},
        // Nothing recorded yet.
        {0x0003, 3, {}},
    };
    for (const Case &c : cases) {
        target.registers[0x9E] = c.control;
        target.position = c.position;
        window->refresh();
        EXPECT_EQ(shownEntries(), c.entries) << std::hex << c.control;
    }
    target.device[45] = 0;
    window->refresh();
    EXPECT_TRUE(shownEntries().isEmpty()) << "a device without state storage";
}

TEST_F(EEMStateStorageWindowTest, TheSignalsWordNamesTheAccess)
{
    EXPECT_EQ(EEMStateStorageWindow::signalsText(0x38), QStringLiteral("IRQ+CPU Off+PUC"));
    EXPECT_EQ(EEMStateStorageWindow::signalsText(0x01), QString());
    EXPECT_EQ(EEMStateStorageWindow::cycleText(0x01), QStringLiteral("IFetch"));
    EXPECT_EQ(EEMStateStorageWindow::cycleText(0x02), QStringLiteral("Read Word"));
    EXPECT_EQ(EEMStateStorageWindow::cycleText(0x44), QStringLiteral("DMA Write Byte"));
    target.registers[0x9E] = 0x0103;
    target.position = 1;
    target.signalsWord = 0x3E;
    window->refresh();
    KestListView *list = window->listView();
    ASSERT_EQ(list->topLevelItemCount(), 1);
    EXPECT_EQ(list->topLevelItem(0)->text(3), QStringLiteral("Read Byte"));
    EXPECT_EQ(list->topLevelItem(0)->text(4), QStringLiteral("IRQ+CPU Off+PUC"));
    EXPECT_EQ(list->topLevelItem(0)->text(5), QString()) << "not a fetch";
    // An entry the status marks, and one the signals mark.
    target.status = 1;
    target.signalsWord = 0x81;
    window->refresh();
    EXPECT_EQ(list->topLevelItem(0)->text(0), QStringLiteral("0?!"));
    EXPECT_EQ(list->topLevelItem(0)->text(3), QStringLiteral("IFetch"));
}

// A double click on an entry shows its code: the call stack is rebuilt from the entry's bus
// address and the debugger windows follow; not while the program runs or without a session.
TEST_F(EEMStateStorageWindowTest, ADoubleClickShowsTheCodeOfTheEntryWhileStopped)
{
    target.registers[0x9E] = 0x0103;
    target.position = 3;
    host.resize(700, 400);
    window->setGeometry(0, 0, 700, 400);
    window->refresh();
    KestListView *list = window->listView();
    ASSERT_EQ(list->topLevelItemCount(), 3);
    auto doubleClick = [list](int row) {
        const QRect cell = list->visualItemRect(list->topLevelItem(row));
        // The view takes a double click for the row its press went to.
        QTest::mousePress(list->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, cell.center());
    };
    StorageDebugger debugger;
    doubleClick(1);
    host.session = &debugger;
    host.state = DockHost::Running;
    doubleClick(1);
    EXPECT_TRUE(debugger.rebuiltAt.isEmpty());
    EXPECT_EQ(host.updates, 0);
    host.state = DockHost::Stopped;
    doubleClick(2);
    // Entry 2's address word is 0x200 (the stand-in's 0x100 per entry).
    EXPECT_EQ(debugger.rebuiltAt, QList<unsigned>{0x200});
    EXPECT_EQ(host.updates, 1);
    host.session = nullptr;
}

TEST_F(EEMStateStorageWindowTest, TheControlWordIsWrittenAtStartAndKeptInTheSession)
{
    EXPECT_EQ(window->controlWord(), 2u);
    window->start(nullptr, QString());
    EXPECT_EQ(target.registers[0x9E], 2u);
    QDomDocument document;
    QDomElement stored = document.createElement(QStringLiteral("EEMStateStorageWindow"));
    QDomElement storage = document.createElement(QStringLiteral("EEMStateStorage"));
    storage.setAttribute(QStringLiteral("control"), QStringLiteral("2b"));
    stored.appendChild(storage);
    window->restoreSessionState(document, stored, QString());
    EXPECT_EQ(window->controlWord(), 0x2Bu);
    QDomElement saved = document.createElement(QStringLiteral("EEMStateStorageWindow"));
    window->saveSessionState(document, saved, QString());
    EXPECT_EQ(saved.firstChildElement(QStringLiteral("EEMStateStorage")).attribute(QStringLiteral("control")),
              QStringLiteral("2b"));
    // Reset keeps the enable and mode bits and sets the reset bit.
    window->resetStateStorage();
    EXPECT_EQ(target.registers[0x9E], 0x6Bu);
    target.device[45] = 0;
    target.writes.clear();
    window->start(nullptr, QString());
    EXPECT_TRUE(target.writes.empty()) << "a device without state storage";
}

class EEMSequencerTest : public ::testing::Test {
protected:
    EEMSequencerTest() : target(&helpers)
    {
        target.device[48] = 1;
        window = new EEMTriggerSequencerWindow(QStringLiteral("EEM Trigger Sequencer"), QPixmap(),
                                               QStringLiteral("EEMTriggerSequencerWindow"), &host,
                                               QStringLiteral("$msp430_eem_trigger_sequencer_window"),
                                               [this] { return jtag; });
        host.show();
        window->show();
    }
    // Runs the window's dialog: `change` edits it once it is up, then Apply is pressed.
    void runDialog(const std::function<void(SequencerControlDialog *)> &change, QString *action = nullptr)
    {
        QTimer::singleShot(50, [=] {
            auto *dialog = qobject_cast<SequencerControlDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            if (action)
                *action = dialog->actionBox()->currentText();
            change(dialog);
            for (QPushButton *button : dialog->findChildren<QPushButton *>())
                if (button->text() == QLatin1String("Apply"))
                    button->click();
        });
        window->showSequencerControlDialog();
    }

    EEMTestApp app;
    RecordingHelperFunctions helpers;
    TableTarget target;
    MSP430JTAGMonitorInterface *jtag = &target;
    QWidget host;
    EEMTriggerSequencerWindow *window = nullptr;
};

TEST_F(EEMSequencerTest, RowsShowEachStatesTriggersAndTheCurrentState)
{
    target.registers[0xA6] = 0x201;
    target.registers[0xA0] = 0x0009;
    target.registers[0xA2] = 0;
    window->refresh();
    EXPECT_EQ(window->rowsText(), QStringLiteral("State0 4 State1 2 State0; State1 2 State0 2 State0; "
                                                 "State2(*) 2 State0 2 State0; State3 2 State0 2 State0"));
    // With more than 7 combination triggers the inputs are triggers 4 to 7.
    target.device[35] = 8;
    window->refresh();
    EXPECT_TRUE(window->rowsText().startsWith(QStringLiteral("State0 6 State1 4 State0;")));
}

TEST_F(EEMSequencerTest, WithoutASequencerNothingIsShownOrWritten)
{
    target.device[48] = 0;
    window->refresh();
    EXPECT_EQ(window->listView()->topLevelItemCount(), 0);
    window->start(nullptr, QString());
    EXPECT_TRUE(target.writes.empty());
}

TEST_F(EEMSequencerTest, TheDialogProgramsTheSequencerAndAlwaysStartsAtStop)
{
    QString firstAction;
    runDialog(
        [](SequencerControlDialog *dialog) {
            dialog->enableBox()->setChecked(true);
            dialog->stateBox(0, 0)->setCurrentIndex(2); // trigger A "4"
            dialog->stateBox(0, 1)->setCurrentIndex(1); // to State1
            dialog->stateBox(3, 3)->setCurrentIndex(2); // state 3: B to State2
            dialog->actionBox()->setCurrentIndex(1);    // "Trace"
        },
        &firstAction);
    EXPECT_EQ(firstAction, QStringLiteral("Stop"));
    EXPECT_EQ(window->action(), QStringLiteral("Trace"));
    EXPECT_EQ(target.registers[0xA0], 0x0009u);
    EXPECT_EQ(target.registers[0xA2], 0x2000u);
    EXPECT_EQ(target.registers[0xA6], 0x1u);
    EXPECT_EQ(window->controlWord(), 0x1u) << "read back";
    QString secondAction;
    runDialog([](SequencerControlDialog *) {}, &secondAction);
    EXPECT_EQ(secondAction, QStringLiteral("Stop"));
    EXPECT_EQ(window->action(), QStringLiteral("Stop"));
    EXPECT_EQ(window->nextStateWordA(), 0x0009u) << "the dialog starts from the kept words";

    // The session keeps the settings; a missing action is empty.
    QDomDocument document;
    QDomElement saved = document.createElement(QStringLiteral("EEMTriggerSequencerWindow"));
    window->saveSessionState(document, saved, QString());
    const QDomElement child = saved.firstChildElement(QStringLiteral("EEMTriggers"));
    EXPECT_EQ(child.attribute(QStringLiteral("seqnxtstate0")), QStringLiteral("9"));
    EXPECT_EQ(child.attribute(QStringLiteral("seqnxtstate1")), QStringLiteral("8192"));
    EXPECT_EQ(child.attribute(QStringLiteral("seq_ctl")), QStringLiteral("1"));
    EXPECT_EQ(child.attribute(QStringLiteral("seqaction")), QStringLiteral("Stop"));
    QDomElement stored = document.createElement(QStringLiteral("EEMTriggerSequencerWindow"));
    QDomElement values = document.createElement(QStringLiteral("EEMTriggers"));
    values.setAttribute(QStringLiteral("seq_ctl"), QStringLiteral("5"));
    stored.appendChild(values);
    window->restoreSessionState(document, stored, QString());
    EXPECT_EQ(window->controlWord(), 5u);
    EXPECT_EQ(window->nextStateWordA(), 0u);
    EXPECT_EQ(window->action(), QString());
    // A session's start programs the kept settings.
    target.writes.clear();
    window->start(nullptr, QString());
    ASSERT_GE(target.writes.size(), 3u);
    EXPECT_EQ(target.writes[2], (std::pair<uint32_t, uint32_t>(0xA6, 5)));
}

class ClockControlTest : public ::testing::Test {
protected:
    ClockControlTest() : target(&helpers)
    {
        // General bits 0 to 3, of which bit 2 is not offered; module bits 0 and 1.
        target.device[16] = 2;
        target.device[36] = 0x3;
        target.device[40] = 4;
        target.device[42] = 2;
        target.texts = {{{41, 0}, QStringLiteral("ACLK")}, {{41, 1}, QStringLiteral("SMCLK")},
                        {{41, 3}, QStringLiteral("MCLK")}, {{43, 0}, QStringLiteral("Timer_A")},
                        {{43, 1}, QStringLiteral("USART0")}};
    }
    // The check boxes of the dialog's list: "group/name=0|1".
    static QStringList boxes(const ClockControlDialog &dialog)
    {
        QStringList shown;
        KestListView *list = dialog.listView();
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            QTreeWidgetItem *group = list->topLevelItem(i);
            for (int j = 0; j < group->childCount(); ++j)
                shown << QStringLiteral("%1/%2=%3")
                             .arg(group->text(0), group->child(j)->text(0))
                             .arg(group->child(j)->checkState(0) == Qt::Checked ? 1 : 0);
        }
        return shown;
    }
    static void press(QDialog &dialog, const QString &text)
    {
        for (QPushButton *button : dialog.findChildren<QPushButton *>())
            if (button->text() == text)
                button->click();
    }

    EEMTestApp app;
    RecordingHelperFunctions helpers;
    TableTarget target;
};

TEST_F(ClockControlTest, TheBitsTheDeviceNamesAreOfferedAndApplyTakesThem)
{
    ClockControlDialog dialog(nullptr, 0x2E, 0x2, &target);
    EXPECT_EQ(boxes(dialog), (QStringList{QStringLiteral("General Clock Control/ACLK=0"),
                                          QStringLiteral("General Clock Control/SMCLK=1"),
                                          QStringLiteral("General Clock Control/MCLK=1"),
                                          QStringLiteral("Module Clock Control/Timer_A=0"),
                                          QStringLiteral("Module Clock Control/USART0=1")}));
    dialog.listView()->topLevelItem(0)->child(0)->setCheckState(0, Qt::Checked);
    press(dialog, QStringLiteral("Apply"));
    EXPECT_EQ(dialog.result(), int(QDialog::Accepted));
    // Bit 2 has no box, so it goes; bit 5 is beyond the device's bits.
    EXPECT_EQ(dialog.generalWord(), 0xBu);
    EXPECT_EQ(dialog.moduleWord(), 0x2u);
}

TEST_F(ClockControlTest, ResetShowsTheDefaultsWithoutWriting)
{
    ClockControlDialog dialog(nullptr, 0x0, 0x0, &target);
    press(dialog, QStringLiteral("Reset"));
    EXPECT_EQ(dialog.generalWord(), 0x2Eu);
    EXPECT_EQ(dialog.moduleWord(), 0x3u);
    EXPECT_EQ(boxes(dialog).value(4), QStringLiteral("Module Clock Control/USART0=1"));
    EXPECT_FALSE(dialog.isHidden() && dialog.result() == int(QDialog::Accepted));
    EXPECT_TRUE(target.writes.empty());
}

TEST_F(ClockControlTest, WithLessClockControlTheWordsNotOfferedStay)
{
    target.device[16] = 1;
    ClockControlDialog general(nullptr, 0x2E, 0x7, &target);
    EXPECT_EQ(boxes(general).size(), 3);
    press(general, QStringLiteral("Apply"));
    EXPECT_EQ(general.moduleWord(), 0x7u) << "no module clock control";
    target.device[16] = 0;
    ClockControlDialog none(nullptr, 0x2E, 0x7, &target);
    EXPECT_EQ(none.listView()->topLevelItemCount(), 0);
    press(none, QStringLiteral("Apply"));
    EXPECT_EQ(none.generalWord(), 0u);
    EXPECT_EQ(none.moduleWord(), 0x7u);
}

TEST_F(ClockControlTest, TheRegistersWindowHandsTheWordsToTheTarget)
{
    QWidget host;
    MSP430JTAGMonitorInterface *jtag = &target;
    auto *window = new EEMWindow(QStringLiteral("EEM Re&gisters"), QPixmap(), QStringLiteral("EEMWindow"), &host,
                                 QStringLiteral("$msp430_ide_eem_window"), [&] { return jtag; });
    window->start(nullptr, QString());
    EXPECT_EQ(target.clockGateValue(), 0x2Eu);
    EXPECT_EQ(target.clockControlValue(), 0x3u) << "the device's default while the word is not known";
    QTimer::singleShot(50, [] {
        if (auto *dialog = qobject_cast<ClockControlDialog *>(QApplication::activeModalWidget())) {
            dialog->listView()->topLevelItem(1)->child(0)->setCheckState(0, Qt::Checked);
            dialog->listView()->topLevelItem(0)->child(1)->setCheckState(0, Qt::Unchecked);
            press(*dialog, QStringLiteral("Apply"));
        }
    });
    window->showClockControlDialog();
    EXPECT_EQ(window->generalClockControl(), 0x8u) << "MCLK alone: the bits without a box go";
    EXPECT_EQ(target.clockGateValue(), 0x8u);
    EXPECT_EQ(window->moduleClockControl(), 0x3u);
    EXPECT_EQ(target.clockControlValue(), 0x3u);
    // Cancel changes nothing.
    QTimer::singleShot(50, [] {
        if (auto *dialog = qobject_cast<ClockControlDialog *>(QApplication::activeModalWidget()))
            press(*dialog, QStringLiteral("Cancel"));
    });
    window->showClockControlDialog();
    EXPECT_EQ(target.clockGateValue(), 0x8u);
}

TEST_F(EEMStateStorageWindowTest, TheControlDialogWritesTheWordAndReadsItBack)
{
    struct Case {
        unsigned control;
        bool watchesOffered;
        int mode;
        int watches;
        bool oneShot;
        unsigned expected;
    } cases[] = {
        // Watch mode with 10 watches: all three bits are written.
        {0x0003, true, 2, 4, false, 0x8005},
        // Without variable watches their bits go.
        {0xE003, false, 1, 3, true, 0x000B},
        // Bits the dialog does not show are kept.
        {0x0043, true, 3, 0, false, 0x0047},
    };
    for (const Case &c : cases) {
        TraceControlDialog dialog(nullptr, c.control, c.watchesOffered);
        EXPECT_EQ(dialog.box(0)->isChecked(), bool(c.control & 1));
        dialog.storeModeBox()->setCurrentIndex(c.mode);
        dialog.watchesBox()->setCurrentIndex(c.watches);
        dialog.box(1)->setChecked(c.oneShot);
        for (QPushButton *button : dialog.findChildren<QPushButton *>())
            if (button->text() == QLatin1String("Apply"))
                button->click();
        EXPECT_EQ(dialog.controlWord(), c.expected) << std::hex << c.control;
    }

    // From the window: written to the device, then the word is read back.
    target.device[46] = 1;
    QTimer::singleShot(50, [] {
        if (auto *dialog = qobject_cast<TraceControlDialog *>(QApplication::activeModalWidget())) {
            dialog->box(0)->setChecked(true);
            for (QPushButton *button : dialog->findChildren<QPushButton *>())
                if (button->text() == QLatin1String("Apply"))
                    button->click();
        }
    });
    window->showStateStorageControlDialog();
    EXPECT_EQ(target.writes.back(), (std::pair<uint32_t, uint32_t>(0x9E, 0x3)));
    EXPECT_EQ(window->controlWord(), 0x3u);
}

} // namespace
