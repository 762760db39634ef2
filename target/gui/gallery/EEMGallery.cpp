// eemgallery: the EEM triggers and state storage windows over a JTAG target whose emulation
// module holds a data breakpoint on a write to 0x0200 (trigger MB0, its combination stopping
// the CPU) and a wrapped recording of eight bus entries, for eem-triggers.png and
// eem-state-storage.png.
#include "kit/KitTestHook.h"
#include "target/gui/EEMStateStorageWindow.h"
#include "target/gui/EEMTriggersWindow.h"
#include "target/jtag/MSP430JTAGMonitorInterface.h"
#include "target/testsupport/RecordingHelperFunctions.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QWidget>

#include <map>

namespace {

class GalleryTarget : public MSP430JTAGMonitorInterface {
public:
    explicit GalleryTarget(TargetInterfaceHelperFunctions *helpers)
        : MSP430JTAGMonitorInterface(QStringLiteral("Gallery"), helpers)
    {
        // MB0: address 0x0200, a write; MB1: the loop's address, a fetch; combination 0 = MB0,
        // combination 1 = MB1 and MB2; CPU stop on combination 0.
        reg[0x00] = 0x0200;
        reg[0x02] = 0x26;
        reg[0x04] = 0;
        reg[0x08] = 0x1130;
        reg[0x0A] = 0x00;
        reg[0x10] = 0x0005;
        reg[0x12] = 0x09;
        reg[0x14] = 0xFF00;
        reg[0x18] = 0x1234;
        reg[0x1A] = 0xF00;
        reg[0x06] = 0x1;
        reg[0x0E] = 0x6;
        reg[0x80] = 0x1;
        reg[0x9E] = 0x0303;
        // The loop's recorded entries: fetches and the writes of global_int.
        const unsigned entries[8][3] = {{0x1130, 0x4F82, 0x01}, {0x1134, 0x0200, 0x01}, {0x0200, 0x0003, 0x00},
                                        {0x1136, 0x5F0F, 0x01}, {0x1138, 0x930F, 0x09}, {0x0200, 0x0004, 0x00},
                                        {0xFFE8, 0x1140, 0x0A}, {0x1140, 0x4130, 0x01}};
        for (unsigned e = 0; e < 8; ++e)
            for (unsigned w = 0; w < 3; ++w)
                buffer[e * 4 + w] = entries[e][w];
    }
    int32_t deviceValue(int position) override
    {
        switch (position) {
        case 22: return 3;
        case 34: return 1;
        case 35: return 4;
        case 45: return 1;
        default: return 0;
        }
    }
    uint32_t readEEMRegister(uint32_t r) override
    {
        if (r == 0x9A)
            return 5 << 10;
        if (r == 0x9C)
            return buffer[index & 31];
        return reg[r];
    }
    int writeEEMRegister(uint32_t r, uint32_t value) override
    {
        (r == 0x9A ? index : reg[r]) = value;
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

private:
    std::map<uint32_t, uint32_t> reg;
    uint32_t buffer[32] = {};
    uint32_t index = 0;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    RecordingHelperFunctions helpers;
    GalleryTarget target(&helpers);
    MSP430JTAGMonitorInterface *jtag = &target;
    QWidget host;
    host.setObjectName(QStringLiteral("eem-gallery"));
    auto *layout = new QHBoxLayout(&host);
    auto *triggers = new EEMTriggersWindow(QStringLiteral("EEM Triggers"), QPixmap(), QStringLiteral("EEMTriggersWindow"),
                                           &host, QStringLiteral("$msp430_eem_triggers_window"), [jtag] { return jtag; });
    auto *storage = new EEMStateStorageWindow(QStringLiteral("EEM State Storage"), QPixmap(),
                                              QStringLiteral("EEMStateStorageWindow"), &host,
                                              QStringLiteral("$msp430_ide_eem_state_storage_window"),
                                              [jtag] { return jtag; });
    layout->addWidget(triggers, 3);
    layout->addWidget(storage, 2);
    host.resize(1500, 330);
    host.show();
    triggers->refresh();
    storage->refresh();
    startTestSteps(&host, {});
    const int status = app.exec();
    return status != 0 ? status : testStepFailures();
}
