// The EEM triggers window over the vendor-library target and the suite's stand-in library: a
// trigger on a data write to a global, set up in the window as a user does, stops the program at
// that write.
#include "TargetGuiTestApp.h"

#include "core/HException.h"
#include "kit/KestListView.h"
#include "properties/PropertyValue.h"
#include "properties/PropertyValueList.h"
#include "target/gui/EEMTriggersWindow.h"
#include "target/testsupport/RecordingHelperFunctions.h"
#include "target/vendorlib/MSP430DllBinding.h"
#include "target/vendorlib/MSP430TargetInterface.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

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

    App app;
    RecordingHelperFunctions helpers;
    std::unique_ptr<MSP430DLLTargetInterface> target;
    EEMTriggersWindow *window = nullptr;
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

} // namespace
