// The simulated address space: its start-up patterns and which accesses it accepts.
#include "target/simulator/MSP430MemoryImage.h"

#include <gtest/gtest.h>

namespace {

MSP430MemoryImage::Layout f149()
{
    MSP430MemoryImage::Layout l;
    l.wordPeripheralStart = 0x100;
    l.peripheralEnd = 0x1FF;
    l.ramStart = 0x200;
    l.ramEnd = 0x9FF;
    l.flashStart = 0x1100;
    l.flashEnd = 0xFFFF;
    l.infoStart = 0x1000;
    l.infoEnd = 0x10FF;
    l.multiplierBase = 0x130;
    l.wideMultiplier = false;
    return l;
}

TEST(MemoryImage, StartsUninitialisedWithFlashAndInformationErased)
{
    MSP430MemoryImage image(f149());
    EXPECT_EQ(image.bytes()[0x200], 0xCD);
    EXPECT_EQ(image.bytes()[0xA00], 0xCD);
    EXPECT_EQ(image.bytes()[0x1000], 0xFF);
    EXPECT_EQ(image.bytes()[0x10FF], 0xFF);
    EXPECT_EQ(image.bytes()[0xFFFF], 0xFF);
    EXPECT_EQ(image.bytes()[0x10000], 0xCD);
}

TEST(MemoryImage, AcceptsOnlyAccessesInsideOneRegion)
{
    MSP430MemoryImage image(f149());
    image.addRegion(0, 0x1FF);
    image.addRegion(0x200, 0x9FF);
    image.addRegion(0x1100, 0xFFFF);
    EXPECT_TRUE(image.accepts(0x200, 2));
    EXPECT_TRUE(image.accepts(0x9FE, 2));
    EXPECT_FALSE(image.accepts(0x9FF, 2)); // runs past RAM
    EXPECT_FALSE(image.accepts(0x1FF, 2)); // touching regions are still two
    EXPECT_FALSE(image.accepts(0xA00, 1));
    EXPECT_TRUE(image.accepts(0xFFFE, 2));
    EXPECT_FALSE(image.accepts(0xFFFFF, 2));
    EXPECT_FALSE(image.accepts(0x100000, 1));
    image.clearRegions();
    EXPECT_FALSE(image.accepts(0x200, 2));
}

TEST(MemoryImage, MultiplierBlockFollowsTheModel)
{
    MSP430MemoryImage image(f149());
    EXPECT_EQ(image.multiplierOffset(0x12F), -1);
    EXPECT_EQ(image.multiplierOffset(0x130), 0);
    EXPECT_EQ(image.multiplierOffset(0x13F), 15);
    EXPECT_EQ(image.multiplierOffset(0x140), -1);
    EXPECT_TRUE(image.isPeripheral(0x1FF));
    EXPECT_FALSE(image.isPeripheral(0x200));
}

TEST(MemoryImage, DeviceWithoutMultiplierKeepsItsLowPeripheralsAsMemory)
{
    MSP430MemoryImage::Layout layout = f149();
    layout.multiplierBase = 0;
    layout.wideMultiplier = true;
    MSP430MemoryImage image(layout);
    for (uint32_t address : {0x00u, 0x21u, 0x2Fu, 0x130u})
        EXPECT_EQ(image.multiplierOffset(address), -1) << address;
}

} // namespace
