// The MSP430 target factory: the table order the Targets menu indexes, and that only exact
// class names create a target.
#include "target/TargetInterface.h"
#include "target/factory/MSP430TargetInterfaceFactory.h"
#include "target/testsupport/RecordingHelperFunctions.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

TEST(MSP430Factory, TableOrderAndExactNames)
{
    RecordingHelperFunctions helpers;
    MSP430TargetInterfaceFactory factory(&helpers);
    ASSERT_EQ(factory.entries().size(), 3u);
    const char *const expected[][3] = {{"MSP430Monitor", "sim", "MSP430 Core Simulator"},
                                       {"MSP430USBQuellinkTargetInterface", "usb", "MSP430 USB Quellink"},
                                       {"MSP430DLLTargetInterface", "msp430_dll", "MSP430 DLL Interface"}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(factory.entries()[i].className, QLatin1String(expected[i][0]));
        EXPECT_EQ(factory.entries()[i].shortName, QLatin1String(expected[i][1]));
        EXPECT_EQ(factory.entries()[i].displayName, QLatin1String(expected[i][2]));
        EXPECT_TRUE(factory.entries()[i].available);
    }
    std::unique_ptr<TargetInterface> simulator(factory.createTarget(QStringLiteral("MSP430Monitor")));
    EXPECT_NE(simulator, nullptr);
    std::unique_ptr<TargetInterface> library(factory.createTarget(QStringLiteral("MSP430DLLTargetInterface")));
    ASSERT_NE(library, nullptr);
    EXPECT_EQ(library->name(), QLatin1String("MSP430 DLL Interface"));
    std::unique_ptr<TargetInterface> usb(factory.createTarget(QStringLiteral("MSP430USBQuellinkTargetInterface")));
    ASSERT_NE(usb, nullptr);
    EXPECT_EQ(usb->name(), QLatin1String("MSP430 USB Quellink"));
    for (const char *name : {"sim", "msp430monitor", "", "Nothing", "msp430usbquellinktargetinterface"})
        EXPECT_EQ(factory.createTarget(QString::fromUtf8(name)), nullptr) << name;
}

}  // namespace
