// The device description library as the targets use it: loading and its failures, device
// selection by identify string, and the memory maps it answers.
#include "target/simulator/MSP430DeviceLibrary.h"

#include "core/HException.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

const QString libraryPath = QStringLiteral(TARVEX_ROOT_DIR "/targets/msp430/MSP430_v3.so");

class DeviceLibrary : public ::testing::Test {
protected:
    void SetUp() override { MSP430DeviceLibrary::release(); }
    void TearDown() override { MSP430DeviceLibrary::release(); }

    static std::string failure(const std::function<void()> &action)
    {
        try {
            action();
        } catch (const HException &e) {
            return e.message();
        }
        return "(no exception)";
    }
};

TEST_F(DeviceLibrary, SelectsTheFirstListedOfSeveralNames)
{
    MSP430DeviceLibrary::load(libraryPath);
    ASSERT_TRUE(MSP430DeviceLibrary::isLoaded());
    // The list names MSP430F149 before MSP430F5335, whatever order the identify string uses.
    MSP430DeviceLibrary::select(QStringLiteral("MSP430F5335;MSP430F149"));
    EXPECT_EQ(MSP430DeviceLibrary::selectedDevice().name, QStringLiteral("MSP430F149"));
}

TEST_F(DeviceLibrary, SelectionFailuresNameTheProblem)
{
    MSP430DeviceLibrary::load(libraryPath);
    EXPECT_EQ(failure([] { MSP430DeviceLibrary::select(QString()); }), "No target device specified: set the project's Identify String (Properties: Debugging > Target Options)");
    EXPECT_EQ(failure([] { MSP430DeviceLibrary::select(QStringLiteral("MSP430X999")); }), "Device not supported: MSP430X999");
    // The failed selection leaves the library loaded.
    EXPECT_TRUE(MSP430DeviceLibrary::isLoaded());
}

TEST_F(DeviceLibrary, LoadFailuresAreReportedAndRetried)
{
    const std::string missing = failure([] { MSP430DeviceLibrary::load(QStringLiteral("/nonexistent/MSP430_v3.so")); });
    EXPECT_NE(missing.find("/nonexistent/MSP430_v3.so"), std::string::npos) << missing;
    EXPECT_FALSE(MSP430DeviceLibrary::isLoaded());
    EXPECT_EQ(failure([] { MSP430DeviceLibrary::load(QStringLiteral(TARVEX_ROOT_DIR "/tests/nodevices.so")); }),
              "cannot find symbol \"AllocateMSP430Devices\" in MSP430_v3");
    EXPECT_FALSE(MSP430DeviceLibrary::isLoaded());
    MSP430DeviceLibrary::load(libraryPath);
    EXPECT_TRUE(MSP430DeviceLibrary::isLoaded());
}

TEST_F(DeviceLibrary, SecondLoadKeepsTheSelection)
{
    MSP430DeviceLibrary::load(libraryPath);
    MSP430DeviceLibrary::select(QStringLiteral("MSP430G2553"));
    MSP430DeviceLibrary::load(QStringLiteral("/another/path.so"));
    EXPECT_EQ(MSP430DeviceLibrary::selectedDevice().name, QStringLiteral("MSP430G2553"));
    MSP430DeviceLibrary::release();
    EXPECT_FALSE(MSP430DeviceLibrary::isLoaded());
    EXPECT_EQ(MSP430DeviceLibrary::devices(), nullptr);
}

TEST_F(DeviceLibrary, SecondRamRangeReplacesTheFirstUnlessTheDeviceSaysOtherwise)
{
    MSP430DeviceLibrary::load(libraryPath);
    MSP430DeviceLibrary::select(QStringLiteral("MSP430F5529"));
    MSP430DeviceDescription usb = MSP430DeviceLibrary::selectedDevice();
    EXPECT_EQ(usb.ramStart, 0x1C00u);
    EXPECT_EQ(usb.ramEnd, 0x43FFu);
    MSP430DeviceLibrary::select(QStringLiteral("MSP430F1611"));
    MSP430DeviceDescription mirrored = MSP430DeviceLibrary::selectedDevice();
    EXPECT_EQ(mirrored.ramStart, 0x1100u);
    EXPECT_EQ(mirrored.ramEnd, 0x38FFu);
}

// The two devices the simulator also knows without the library answer the same map here.
TEST_F(DeviceLibrary, MemoryMapsOfTheWellKnownDevices)
{
    MSP430DeviceLibrary::load(libraryPath);
    MSP430DeviceLibrary::select(QStringLiteral("MSP430F5335"));
    const MSP430DeviceDescription f5 = MSP430DeviceLibrary::selectedDevice();
    EXPECT_EQ(f5.ramStart, 0x1C00u);
    EXPECT_EQ(f5.ramEnd, 0x63FFu);
    EXPECT_EQ(f5.flashStart, 0x8000u);
    EXPECT_EQ(f5.flashEnd, 0x47FFFu);
    EXPECT_EQ(f5.infoStart, 0x1800u);
    EXPECT_EQ(f5.infoEnd, 0x19FFu);
    EXPECT_TRUE(f5.extendedCpu);
    EXPECT_EQ(f5.interruptVectorCount, 64u);
    EXPECT_EQ(f5.peripheralEnd, 0xFFFu);
    EXPECT_EQ(f5.multiplierBase, 0x4C0u);
    EXPECT_EQ(f5.bslStart, 0x1000u);
    EXPECT_EQ(f5.bslEnd, 0x17FFu);
    MSP430DeviceLibrary::select(QStringLiteral("MSP430F149"));
    const MSP430DeviceDescription f1 = MSP430DeviceLibrary::selectedDevice();
    EXPECT_EQ(f1.ramStart, 0x200u);
    EXPECT_EQ(f1.ramEnd, 0x9FFu);
    EXPECT_EQ(f1.flashStart, 0x1100u);
    EXPECT_FALSE(f1.extendedCpu);
    EXPECT_EQ(f1.interruptVectorCount, 16u);
    EXPECT_EQ(f1.wordPeripheralStart, 0x100u);
    EXPECT_EQ(f1.multiplierBase, 0x130u);
}

TEST_F(DeviceLibrary, EveryListedDeviceHasAUsableMap)
{
    MSP430DeviceLibrary::load(libraryPath);
    const MSP430DeviceList *list = MSP430DeviceLibrary::devices();
    ASSERT_NE(list, nullptr);
    const int32_t count = list->count(list);
    EXPECT_GE(count, 5);
    for (int32_t i = 0; i < count; ++i) {
        SCOPED_TRACE(list->name(list, i));
        ASSERT_TRUE(list->select(list, i));
        const MSP430DeviceDescription d = MSP430DeviceLibrary::selectedDevice();
        EXPECT_LT(d.ramStart, d.ramEnd);
        EXPECT_LT(d.flashStart, d.flashEnd);
        EXPECT_LT(d.infoStart, d.infoEnd);
        EXPECT_GT(d.peripheralEnd, d.peripheralStart);
        EXPECT_TRUE(d.interruptVectorCount == 16 || d.interruptVectorCount == 32 || d.interruptVectorCount == 64);
        // Reset vector inside flash, and no region past the 1 MiB address space.
        EXPECT_LE(d.flashStart, 0xFFFEu);
        EXPECT_GE(d.flashEnd, 0xFFFFu);
        EXPECT_LE(d.flashEnd, 0xFFFFFu);
        EXPECT_EQ(d.extendedCpu, d.flashEnd > 0xFFFF || d.interruptVectorCount == 64);
        EXPECT_NE(list->idRecord(list, i), nullptr);
    }
    EXPECT_FALSE(list->select(list, count));
    EXPECT_EQ(list->name(list, -1), nullptr);
}

} // namespace
