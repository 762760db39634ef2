// The exact texts the simulator hands to a peripheral script.
#include "target/simulator/PeripheralScriptCalls.h"

#include <gtest/gtest.h>

namespace {

TEST(PeripheralScriptCalls, NumbersAreLowerCaseHexadecimalWithoutLeadingZeros)
{
    EXPECT_EQ(PeripheralScriptCalls::pollForInterrupts(255), QStringLiteral("pollForInterrupts(0xff)\n"));
    EXPECT_EQ(PeripheralScriptCalls::pollForInterrupts(0), QStringLiteral("pollForInterrupts(0x0)\n"));
    EXPECT_EQ(PeripheralScriptCalls::storePeripheral(0x120, 2, 0x5A80), QStringLiteral("storePeripheral(0x120, 0x2, 0x5a80)\n"));
    EXPECT_EQ(PeripheralScriptCalls::loadPeripheral(0x21, 1, false), QStringLiteral("loadPeripheral(0x21, 0x1, false)\n"));
    EXPECT_EQ(PeripheralScriptCalls::loadPeripheral(0x4C0, 2, true), QStringLiteral("loadPeripheral(0x4c0, 0x2, true)\n"));
    EXPECT_EQ(PeripheralScriptCalls::reset(), QStringLiteral("reset()\n"));
    EXPECT_EQ(PeripheralScriptCalls::pollForInterrupts(0xFFFFFFFFu), QStringLiteral("pollForInterrupts(0xffffffff)\n"));
}

} // namespace
