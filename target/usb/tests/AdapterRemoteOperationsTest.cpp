// The remote-call family against a fake image adapter on a fake bus: the adapter runs the
// downloaded stand-in image's routines on a device model, so chunking, buffer traffic and the
// image swap are checked together with what reaches the device.
#include "core/HException.h"
#include "target/devicemodel/MSP430DeviceModel.h"
#include "target/testsupport/jtag/FakeAdapters.h"
#include "target/testsupport/jtag/MSP430JtagModel.h"
#include "target/testsupport/jtag/SoftwareTap.h"
#include "target/usb/AdapterImages.h"
#include "target/usb/JtagOperations.h"
#include "target/usb/UsbDeviceInfo.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

class RemoteOperations : public ::testing::Test {
protected:
    void SetUp() override
    {
        image = standInAdapterImage();
        if (image.isEmpty())
            GTEST_SKIP() << "clang-14 and ld.lld are needed for the stand-in adapter image";
        const std::vector<uint8_t> bytes(image.begin(), image.end());
        setAdapterImage(0, 1, bytes);
        setAdapterImage(0, 2, bytes);
        bindPinsToTap(&firmware, tap, jtag);
        firmware.resetTap(&firmware);
        firmware.setTargetSettings(&firmware, 16);
        adapter.setImage(image);
        bus.add(QStringLiteral("QL0004"), &adapter);
        setUsbLayer(&bus);
        record.vendorId = 0x7A5E;
        record.productId = 4;
        record.serialNumber = QStringLiteral("QL0004");
        ops = createJtagOperationsForProduct(4);
    }
    void TearDown() override
    {
        ops.reset();
        setUsbLayer(nullptr);
        setAdapterImage(0, 1, {});
        setAdapterImage(0, 2, {});
    }
    std::vector<std::string> routines() const
    {
        std::vector<std::string> names;
        for (const auto &call : adapter.calls)
            names.push_back(call.first);
        return names;
    }

    QByteArray image;
    MSP430DeviceModel device{MSP430ModelLayout()};
    MSP430JtagModel jtag{device};
    SoftwareTap tap{jtag};
    JtagOperations firmware;
    FakeImageAdapter adapter{firmware};
    FakeAdapterBus bus;
    UsbDeviceInfo record;
    std::unique_ptr<JtagOperations> ops;
};

} // namespace

TEST_F(RemoteOperations, ConnectDownloadsTheImageAndReportsNoVersion)
{
    char version[JtagOperations::versionTextSize] = "x";
    try {
        ops->connect(ops.get(), record, 0, version);
    } catch (const HException &e) {
        FAIL() << e.message();
    }
    EXPECT_STREQ(version, "Not Available");
    EXPECT_EQ(adapter.imageLoads, 1);
    EXPECT_EQ(routines(), std::vector<std::string>{"connect"});
    EXPECT_EQ(ops->capabilities, 4u);
    EXPECT_EQ(ops->getTargetVoltage(ops.get()), -1);
    EXPECT_EQ(ops->disconnect(ops.get()), 1);
    EXPECT_EQ(ops->link, nullptr);
    EXPECT_EQ(ops->image, nullptr);
}

TEST_F(RemoteOperations, TransfersMoveAtMost512BytesPerCall)
{
    ASSERT_EQ(ops->connect(ops.get(), record, 0, nullptr), 1);
    std::vector<uint8_t> pattern(1000);
    for (size_t i = 0; i < pattern.size(); ++i)
        pattern[i] = uint8_t(i * 7 + 3);
    device.writeMemory(0x0300, pattern.data(), uint32_t(pattern.size()));
    adapter.calls.clear();
    adapter.readLengths.clear();
    std::vector<uint8_t> back(1000);
    ASSERT_EQ(ops->peekBytes(ops.get(), 0x0300, 1000, back.data()), 1);
    EXPECT_EQ(back, pattern);
    ASSERT_EQ(adapter.calls.size(), 2u);
    EXPECT_EQ(adapter.calls[0].second, (std::pair<uint32_t, uint32_t>{0x0300, 512}));
    EXPECT_EQ(adapter.calls[1].second, (std::pair<uint32_t, uint32_t>{0x0500, 488}));
    EXPECT_EQ(adapter.readLengths, (std::vector<uint32_t>{512, 488}));

    // Flash: 600 words in calls of 256, 256 and 88 words.
    EXPECT_EQ(ops->eraseAll(ops.get()), 1);
    std::vector<uint16_t> words(600);
    for (size_t i = 0; i < words.size(); ++i)
        words[i] = uint16_t(0xA000 + i);
    adapter.calls.clear();
    ASSERT_EQ(ops->flashWrite(ops.get(), 0x2000, 600, words.data()), 1);
    ASSERT_EQ(adapter.calls.size(), 3u);
    EXPECT_EQ(adapter.calls[0].second, (std::pair<uint32_t, uint32_t>{0x2000, 256}));
    EXPECT_EQ(adapter.calls[1].second, (std::pair<uint32_t, uint32_t>{0x2200, 256}));
    EXPECT_EQ(adapter.calls[2].second, (std::pair<uint32_t, uint32_t>{0x2400, 88}));
    std::vector<uint16_t> programmed(600);
    ASSERT_EQ(ops->peekWords(ops.get(), 0x2000, 600, programmed.data()), 1);
    EXPECT_EQ(programmed, words);

    // More EEM registers than the buffer holds are refused without traffic.
    std::vector<uint32_t> many(129);
    adapter.calls.clear();
    EXPECT_EQ(ops->readEEMRegisters(ops.get(), 0, 129, many.data()), 0);
    EXPECT_TRUE(adapter.calls.empty());
}

TEST_F(RemoteOperations, ResetWithoutOutputsReadsNothing)
{
    ASSERT_EQ(ops->connect(ops.get(), record, 0, nullptr), 1);
    adapter.readLengths.clear();
    EXPECT_EQ(ops->pucReset(ops.get(), nullptr, nullptr), 1);
    EXPECT_TRUE(adapter.readLengths.empty());
    uint32_t pc = 0;
    EXPECT_EQ(ops->pucReset(ops.get(), &pc, nullptr), 1);
    EXPECT_EQ(adapter.readLengths, std::vector<uint32_t>{6});
}

TEST_F(RemoteOperations, OnlySecondGenerationSettingsSwapTheImage)
{
    ASSERT_EQ(ops->connect(ops.get(), record, 0, nullptr), 1);
    ops->setTargetSettings(ops.get(), 16);
    EXPECT_EQ(adapter.imageLoads, 1);
    ops->setTargetSettings(ops.get(), 0x211);
    EXPECT_EQ(adapter.imageLoads, 1);
    ops->setTargetSettings(ops.get(), 128);
    EXPECT_EQ(adapter.imageLoads, 2);
    EXPECT_EQ(ops->flags, 128u);
    EXPECT_EQ(adapter.calls.back().first, "setTargetSettings");
}

TEST_F(RemoteOperations, DebugStateRoundTripsRegistersAndWatchdog)
{
    ASSERT_EQ(ops->connect(ops.get(), record, 0, nullptr), 1);
    uint32_t registers[16] = {};
    for (int r = 4; r < 16; ++r)
        registers[r] = uint32_t(0x100 + r);
    registers[0] = 0x0300;
    registers[1] = 0x0A00;
    const uint16_t loop[] = {0x3FFF};
    ASSERT_EQ(ops->pokeWords(ops.get(), 0x0300, 1, loop), 1);
    uint16_t watchdog = 0x5A80;
    EXPECT_EQ(ops->exitDebugState(ops.get(), registers, 1, &watchdog), 1);
    EXPECT_TRUE(device.isRunning());
    uint32_t back[16] = {};
    EXPECT_EQ(ops->enterDebugState(ops.get(), back, 1, &watchdog), 1);
    EXPECT_EQ(back[0], 0x0300u);
    EXPECT_EQ(back[9], 0x109u);
    EXPECT_EQ(watchdog, 0x5A80);
}

TEST_F(RemoteOperations, MissingImagesAndRoutinesAreErrors)
{
    setAdapterImage(0, 1, {});
    try {
        ops->connect(ops.get(), record, 0, nullptr);
        ADD_FAILURE() << "connected without an image";
    } catch (const HException &e) {
        EXPECT_EQ(e.message(), "adapter image 0.1 is not installed");
    }
    record.serialNumber = QStringLiteral("QL9999");
    ops = createJtagOperationsForProduct(4);
    EXPECT_THROW(ops->connect(ops.get(), record, 0, nullptr), HException);
}

// The download speed over the fake: a regression figure, printed.
TEST_F(RemoteOperations, DownloadSpeed)
{
    ASSERT_EQ(ops->connect(ops.get(), record, 0, nullptr), 1);
    std::vector<uint8_t> data(2048, 0x5A);
    QElapsedTimer timer;
    timer.start();
    ASSERT_EQ(ops->pokeBytes(ops.get(), 0x0200, uint32_t(data.size()), data.data()), 1);
    const double seconds = std::max<qint64>(timer.nsecsElapsed(), 1) / 1e9;
    std::printf("remote-call family over the pins: %.1f KiB/s\n", data.size() / 1024.0 / seconds);
}
