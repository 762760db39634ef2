// The EEM windows over the vendor-library target and the suite's stand-in library, set up as a
// user does: a trigger on a data write to a global stops the program at that write; the trigger
// sequencer reaching its final state stops it; the state storage captures the writes of a loop.
#include "TargetGuiTestApp.h"

#include "core/HException.h"
#include "kit/KestListView.h"
#include "properties/PropertyValue.h"
#include "properties/PropertyValueList.h"
#include "kit/KestLineEdit.h"
#include "target/gui/EEMStateStorageWindow.h"
#include "target/gui/EEMTriggerSequencerWindow.h"
#include "target/gui/EEMTriggersWindow.h"
#include "target/gui/TraceControlDialog.h"
#include "target/testsupport/RecordingHelperFunctions.h"
#include "target/vendorlib/MSP430DllBinding.h"
#include "target/vendorlib/MSP430TargetInterface.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QPushButton>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

const char *const standInVariables[] = {"TARVEX_MSP430_STANDIN_DEVICE", "TARVEX_MSP430_STANDIN_NAME",
                                        "TARVEX_MSP430_STANDIN_DEVICE_ID", "TARVEX_MSP430_STANDIN_FIRMWARE",
                                        "TARVEX_MSP430_STANDIN_FAIL", "TARVEX_MSP430_STANDIN_USB",
                                        "TARVEX_MSP430_STANDIN_EVENT", "TARVEX_MSP430_STANDIN_SLICE"};

// SP set, R12 set to 1, then twice incremented and stored to 0x0200 at 0x800A, then a loop on
// itself at 0x800E.
const std::vector<uint16_t> counting = {0x4031, 0x0A00, 0x431C, 0x531C, 0x531C, 0x4C82, 0x0200, 0x3FFF};

// SP set, R12 cleared, then a loop: R12 incremented at 0x8006, incremented again at 0x8008,
// and back to 0x8006.
const std::vector<uint16_t> twoSteps = {0x4031, 0x0A00, 0x430C, 0x531C, 0x531C, 0x3FFD};

// SP set, R12 cleared, then a loop: R12 incremented and stored to 0x0200.
const std::vector<uint16_t> storing = {0x4031, 0x0A00, 0x430C, 0x531C, 0x4C82, 0x0200, 0x3FFC};

// Picks `text` in the popup menu that opens next, as a user does: highlighted, then Return.
void pickInNextMenu(const QString &text)
{
    QTimer::singleShot(100, [text] {
        if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
            for (QAction *item : menu->actions())
                if (item->text() == text)
                    menu->setActiveAction(item);
            QTest::keyClick(menu, Qt::Key_Return);
        }
    });
}

// Hands the next modal dialog of type D to `use` once it shows; `done` tells that it was seen.
template <class D>
void whenDialogShows(std::function<void(D *)> use, bool *done)
{
    auto *poll = new QTimer;
    poll->setInterval(50);
    QObject::connect(poll, &QTimer::timeout, [poll, use, done] {
        if (auto *dialog = qobject_cast<D *>(QApplication::activeModalWidget())) {
            poll->stop();
            poll->deleteLater();
            *done = true;
            use(dialog);
        }
    });
    poll->start();
}

// Steps a closed combo box with the keyboard until it shows `text`.
void chooseInCombo(QComboBox *box, const QString &text)
{
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Home);
    for (int i = 0; i < box->count() && box->currentText() != text; ++i)
        QTest::keyClick(box, Qt::Key_Down);
    EXPECT_EQ(box->currentText(), text);
}

struct App {
    App() { targetGuiTestApp(); }
};

class EEMVendorTarget : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char *name : standInVariables)
            qunsetenv(name);
        if (qEnvironmentVariableIsEmpty("TARVEX_ROOT"))
            qputenv("TARVEX_ROOT", TARVEX_ROOT_DIR);
        qputenv("TARVEX_MSP430_STANDIN_DEVICE", "MSP430F5335");
        helpers.properties[QStringLiteral("msp430_identify_string")] = QStringLiteral("MSP430F5335");
        helpers.properties[QStringLiteral("enableSoftwareBreakpoints")] = QStringLiteral("No");
        target = std::make_unique<MSP430DLLTargetInterface>(&helpers);
        setProperty("targetDllPath", QStringLiteral(TARVEX_ROOT_DIR "/targets/msp430/MSP430.so"));
        setProperty("targetMSP430Path", QStringLiteral(TARVEX_ROOT_DIR "/targets/msp430/MSP430_v3.so"));
    }
    void TearDown() override
    {
        delete window;
        other.reset();
        if (target && target->isConnected())
            target->disconnect();
        target.reset();
        MSP430Dll::releaseMsp430Dll();
        for (const char *name : standInVariables)
            qunsetenv(name);
    }
    void setProperty(const char *name, const QString &text)
    {
        PropertyValueList values(false);
        target->propertyValues(values);
        for (PropertyValue *v : values)
            if (v->propertyClass()->name() == QLatin1String(name))
                v->setValue(text);
    }
    QPoint cell(int row, int column) const
    {
        KestListView *list = window->listView();
        return list->visualRect(list->indexFromItem(list->topLevelItem(row), column)).center();
    }
    void doubleClick(int row, int column)
    {
        KestListView *list = window->listView();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell(row, column));
        QTest::qWait(QApplication::doubleClickInterval() + 20);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, cell(row, column));
        QTest::qWait(QApplication::doubleClickInterval() + 20);
    }

    // Connects, erases, loads `program` at 0x8000 with the reset vector there and resets.
    void load(const std::vector<uint16_t> &program)
    {
        try {
            target->connect(QString(), true);
        } catch (const HException &e) {
            FAIL() << e.message();
        }
        target->eraseAll();
        std::vector<uint8_t> bytes;
        for (uint16_t w : program) {
            bytes.push_back(uint8_t(w));
            bytes.push_back(uint8_t(w >> 8));
        }
        target->writeMemory(0x8000, uint32_t(bytes.size()), bytes.data());
        const uint8_t vector[2] = {0x00, 0x80};
        target->writeMemory(0xFFFE, 2, vector);
        target->reset(true, false);
    }
    void openTriggersWindow()
    {
        MSP430JTAGMonitorInterface *jtag = target.get();
        window = new EEMTriggersWindow(QStringLiteral("EEM Triggers"), QPixmap(), QStringLiteral("EEMTriggersWindow"),
                                       nullptr, QStringLiteral("$msp430_eem_triggers_window"), [jtag] { return jtag; });
        window->resize(1400, 400);
        window->show();
        window->refresh();
        window->listView()->header()->resizeSections(QHeaderView::ResizeToContents);
    }
    // Types `value` into the Value cell of the triggers window's row.
    void typeValue(int row, const QString &value)
    {
        doubleClick(row, 1);
        auto *editor = window->listView()->viewport()->findChild<QLineEdit *>();
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QTest::keyClicks(editor, value);
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
    }
    // Sets the matrix cell of the row and combination trigger, as a double-click toggles it.
    void setMatrix(QTreeWidgetItem *row, int combination)
    {
        KestListView *list = window->listView();
        const int index = list->indexOfTopLevelItem(row);
        if (row->text(6 + combination) != QLatin1String("Yes"))
            doubleClick(index, 6 + combination);
        EXPECT_EQ(row->text(6 + combination), QStringLiteral("Yes"));
    }
    // Lets the target run until it stops, at most `polls` looks.
    bool runUntilStopped(int polls)
    {
        target->startAt(false, 0, false);
        bool stopped = false;
        for (int i = 0; i < polls && !stopped; ++i)
            stopped = target->isStopped();
        return stopped;
    }

    App app;
    RecordingHelperFunctions helpers;
    std::unique_ptr<MSP430DLLTargetInterface> target;
    EEMTriggersWindow *window = nullptr;
    std::unique_ptr<DisplayWindow> other;
};

TEST_F(EEMVendorTarget, ATriggerOnADataWriteStopsTheProgramAtTheWrite)
{
    try {
        target->connect(QString(), true);
    } catch (const HException &e) {
        FAIL() << e.message();
    }
    target->eraseAll();
    std::vector<uint8_t> bytes;
    for (uint16_t w : counting) {
        bytes.push_back(uint8_t(w));
        bytes.push_back(uint8_t(w >> 8));
    }
    target->writeMemory(0x8000, uint32_t(bytes.size()), bytes.data());
    const uint8_t vector[2] = {0x00, 0x80};
    target->writeMemory(0xFFFE, 2, vector);
    target->reset(true, false);

    MSP430JTAGMonitorInterface *jtag = target.get();
    window = new EEMTriggersWindow(QStringLiteral("EEM Triggers"), QPixmap(), QStringLiteral("EEMTriggersWindow"),
                                   nullptr, QStringLiteral("$msp430_eem_triggers_window"), [jtag] { return jtag; });
    window->resize(1400, 400);
    window->show();
    window->refresh();
    window->listView()->header()->resizeSections(QHeaderView::ResizeToContents);
    ASSERT_GE(window->combinationCount(), 1);

    // MB0 compares the address bus with 0x0200 on a write.
    doubleClick(0, 1);
    auto *editor = window->listView()->viewport()->findChild<QLineEdit *>();
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("0x200"));
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    QTimer::singleShot(100, [] {
        if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
            for (QAction *item : menu->actions())
                if (item->text() == QLatin1String("Write"))
                    menu->setActiveAction(item);
            // As a user picks it: the highlighted entry and Return.
            QTest::keyClick(menu, Qt::Key_Return);
        }
    });
    emit window->listView()->customContextMenuRequested(cell(0, 4));
    EXPECT_EQ(window->listView()->topLevelItem(0)->text(4), QStringLiteral("Write"));
    // Combination 0 is MB0 alone, and it stops the CPU.
    KestListView *list = window->listView();
    for (int row = 1; row < list->topLevelItemCount() && list->topLevelItem(row) != window->cpuStopRow(); ++row)
        if (list->topLevelItem(row)->text(6) == QLatin1String("Yes"))
            doubleClick(row, 6);
    if (list->topLevelItem(0)->text(6) != QLatin1String("Yes"))
        doubleClick(0, 6);
    const int stopRow = list->indexOfTopLevelItem(window->cpuStopRow());
    if (list->topLevelItem(stopRow)->text(6) != QLatin1String("Yes"))
        doubleClick(stopRow, 6);
    EXPECT_EQ(jtag->readEEMRegister(0x00 | 1) & 0xFFFF, 0x0200u);
    EXPECT_EQ(jtag->readEEMRegister(0x06 | 1) & 1, 1u);
    EXPECT_EQ(jtag->readEEMRegister(0x80 | 1) & 1, 1u);

    target->startAt(false, 0, false);
    bool stopped = false;
    for (int i = 0; i < 200 && !stopped; ++i)
        stopped = target->isStopped();
    ASSERT_TRUE(stopped);
    // Stopped just after the store to 0x0200: before the loop on itself.
    const uint32_t pc = target->registerInterface()->pc();
    EXPECT_TRUE(pc == 0x800Eu || pc == 0x800Au) << std::hex << pc;
    uint8_t stored[2] = {};
    target->readBytes(0x0200, 2, stored);
    EXPECT_EQ(stored[0], 3);
}

// Two instruction fetches feed the sequencer: State0 moves on at the second increment, State1
// ends at the first one. Stopped there only on the second pass, so both increments of the first
// pass were done; a plain stop at the first increment would leave R12 at 0.
TEST_F(EEMVendorTarget, TheSequencerReachingItsFinalStateStopsTheProgram)
{
    load(twoSteps);
    openTriggersWindow();
    // A device with more than 7 combination triggers: the sequencer's inputs are 4 to 7.
    ASSERT_GT(window->combinationCount(), 7);
    typeValue(0, QStringLiteral("0x8008"));
    typeValue(1, QStringLiteral("0x8006"));
    KestListView *list = window->listView();
    EXPECT_EQ(list->topLevelItem(0)->text(4), QStringLiteral("IFetch"));
    setMatrix(list->topLevelItem(0), 4);
    setMatrix(list->topLevelItem(1), 5);
    MSP430JTAGMonitorInterface *jtag = target.get();
    EXPECT_EQ(jtag->readEEMRegister(0x00 | 1) & 0xFFFF, 0x8008u);
    EXPECT_EQ(jtag->readEEMRegister(4 * 8 + 6 | 1), 0x1u);
    EXPECT_EQ(jtag->readEEMRegister(5 * 8 + 6 | 1), 0x2u);

    auto *sequencer = new EEMTriggerSequencerWindow(QStringLiteral("EEM Trigger Sequencer"), QPixmap(),
                                                    QStringLiteral("EEMTriggerSequencerWindow"), nullptr,
                                                    QStringLiteral("$msp430_eem_trigger_sequencer_window"),
                                                    [jtag] { return jtag; });
    other.reset(sequencer);
    sequencer->resize(700, 300);
    sequencer->show();
    sequencer->refresh();
    bool shown = false;
    whenDialogShows<SequencerControlDialog>(
        [](SequencerControlDialog *dialog) {
            QTest::mouseClick(dialog->enableBox(), Qt::LeftButton);
            // State0: "4" leads to State1, "6" stays; State1: "5" leads to State3, "6" stays.
            const char *const fields[2][4] = {{"4", "State1", "6", "State0"}, {"5", "State3", "6", "State1"}};
            for (int s = 0; s < 2; ++s)
                for (int f = 0; f < 4; ++f)
                    chooseInCombo(dialog->stateBox(s, f), QLatin1String(fields[s][f]));
            EXPECT_EQ(dialog->actionBox()->currentText(), QStringLiteral("Stop"));
            for (QPushButton *button : dialog->findChildren<QPushButton *>())
                if (button->text() == QLatin1String("Apply"))
                    QTest::mouseClick(button, Qt::LeftButton);
        },
        &shown);
    pickInNextMenu(QStringLiteral("Sequencer Control..."));
    emit sequencer->listView()->customContextMenuRequested(QPoint(20, 20));
    ASSERT_TRUE(shown);
    EXPECT_EQ(sequencer->action(), QStringLiteral("Stop"));
    EXPECT_EQ(jtag->readEEMRegister(0xA0 | 1) & 0xFFFF, 0x9781u);
    EXPECT_EQ(jtag->readEEMRegister(0xA6 | 1) & 0x301, 0x001u);
    EXPECT_EQ(jtag->readEEMRegister(0x80 | 1), 1u << 7) << "only the sequencer's output stops the CPU";
    EXPECT_EQ(sequencer->listView()->topLevelItem(0)->text(0), QStringLiteral("State0(*)"));

    ASSERT_TRUE(runUntilStopped(200));
    EXPECT_EQ(target->registerInterface()->pc(), 0x8006u);
    EXPECT_EQ(target->registerInterface()->get(12), 2u);
    EXPECT_EQ(jtag->readEEMRegister(0xA6 | 1) & 0x300, 0x300u);
    sequencer->refresh();
    EXPECT_EQ(sequencer->listView()->topLevelItem(3)->text(0), QStringLiteral("State3(*)"));
}

// A write trigger on 0x0200 reacts by storing, the storage set to store on triggers: what it
// holds is the loop's last eight writes, each the count that was stored, the last one what
// memory holds.
TEST_F(EEMVendorTarget, TheStateStorageCapturesTheWritesOfTheLoop)
{
    load(storing);
    openTriggersWindow();
    typeValue(0, QStringLiteral("0x200"));
    pickInNextMenu(QStringLiteral("Write"));
    emit window->listView()->customContextMenuRequested(cell(0, 4));
    KestListView *list = window->listView();
    EXPECT_EQ(list->topLevelItem(0)->text(4), QStringLiteral("Write"));
    setMatrix(list->topLevelItem(0), 0);
    ASSERT_NE(window->stateStorageRow(), nullptr);
    setMatrix(window->stateStorageRow(), 0);
    MSP430JTAGMonitorInterface *jtag = target.get();
    EXPECT_EQ(jtag->readEEMRegister(0x98 | 1) & 1, 1u);
    EXPECT_EQ(jtag->readEEMRegister(0x80 | 1) & 1, 0u);

    MSP430JTAGMonitorInterface *device = jtag;
    auto *storage = new EEMStateStorageWindow(QStringLiteral("EEM State Storage"), QPixmap(),
                                              QStringLiteral("EEMStateStorageWindow"), nullptr,
                                              QStringLiteral("$msp430_eem_state_storage_window"),
                                              [device] { return device; });
    other.reset(storage);
    storage->resize(900, 300);
    storage->show();
    storage->refresh();
    EXPECT_EQ(storage->listView()->topLevelItemCount(), 0);
    bool shown = false;
    whenDialogShows<TraceControlDialog>(
        [](TraceControlDialog *dialog) {
            // On the box itself: the row is wider than its short text.
            QTest::mouseClick(dialog->box(0), Qt::LeftButton, {}, QPoint(8, dialog->box(0)->height() / 2));
            EXPECT_TRUE(dialog->box(0)->isChecked());
            chooseInCombo(dialog->storeModeBox(), QStringLiteral("Triggers"));
            for (QPushButton *button : dialog->findChildren<QPushButton *>())
                if (button->text() == QLatin1String("Apply"))
                    QTest::mouseClick(button, Qt::LeftButton);
        },
        &shown);
    pickInNextMenu(QStringLiteral("State Storage Control..."));
    emit storage->listView()->customContextMenuRequested(QPoint(20, 20));
    ASSERT_TRUE(shown);
    EXPECT_EQ(jtag->readEEMRegister(0x9E | 1) & 0x7, 0x1u) << "enabled, storing on triggers";

    // Run a while, then stop, as the Stop command does.
    EXPECT_FALSE(runUntilStopped(5));
    target->stop();
    uint8_t memory[2] = {};
    target->readBytes(0x0200, 2, memory);
    const unsigned last = memory[0] | unsigned(memory[1]) << 8;
    ASSERT_GT(last, 8u) << "the loop ran long enough to fill the storage";

    storage->refresh();
    QTreeWidget *rows = storage->listView();
    ASSERT_EQ(rows->topLevelItemCount(), 8);
    for (int r = 0; r < 8; ++r) {
        QTreeWidgetItem *row = rows->topLevelItem(r);
        SCOPED_TRACE(r);
        EXPECT_EQ(row->text(0), QString::number(r));
        EXPECT_EQ(row->text(1), QStringLiteral("0x200"));
        EXPECT_EQ(row->text(2), QStringLiteral("0x") + QString::number(last - 7 + unsigned(r), 16));
        EXPECT_EQ(row->text(3), QStringLiteral("Write Word"));
        EXPECT_EQ(row->text(5), QString());
    }
}

} // namespace
