// The device model: flash programming and erase rules, the base-15 cycle counter code, and the
// EEM triggers stopping, tracing and counting on a small program in flash.
#include "target/devicemodel/MSP430DeviceModel.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The memory map of an MSP430F149 with two bus and two combination triggers.
MSP430ModelLayout f149()
{
    MSP430ModelLayout layout;
    layout.name = "MSP430F149";
    return layout;
}

void writeWords(MSP430DeviceModel &model, uint32_t address, const std::vector<uint16_t> &words)
{
    std::vector<uint8_t> bytes;
    for (uint16_t w : words) {
        bytes.push_back(uint8_t(w));
        bytes.push_back(uint8_t(w >> 8));
    }
    ASSERT_TRUE(model.writeMemory(address, bytes.data(), uint32_t(bytes.size())));
}

uint16_t word(const MSP430DeviceModel &model, uint32_t address)
{
    uint8_t b[2] = {};
    model.readMemory(address, b, 2);
    return uint16_t(b[0] | b[1] << 8);
}

// MOV #0x1234,&0x0200; NOP; NOP; .DW 0x4343; NOP; JMP $  at 0xC000, reset vector to it.
MSP430DeviceModel loaded()
{
    MSP430DeviceModel model(f149());
    writeWords(model, 0xC000, {0x40B2, 0x1234, 0x0200, 0x4303, 0x4303, 0x4343, 0x4303, 0x3FFF});
    writeWords(model, 0xFFFE, {0xC000});
    model.reset();
    return model;
}

TEST(MSP430DeviceModel, FlashIsProgrammedByClearingBitsAndErasedBySegment)
{
    MSP430DeviceModel model(f149());
    writeWords(model, 0x1180, {0x0F0F});
    writeWords(model, 0x1180, {0xF0FF});
    EXPECT_EQ(word(model, 0x1180), 0x000F) << "a write over unerased flash keeps the AND of both";
    writeWords(model, 0x0200, {0x0F0F});
    writeWords(model, 0x0200, {0xF0FF});
    EXPECT_EQ(word(model, 0x0200), 0xF0FF) << "RAM takes what is written";

    uint32_t start = 0, size = 0;
    const struct {
        uint32_t address, start, size;
    } segments[] = {{0x1180, 0x1100, 0x100}, {0x1200, 0x1200, 0x200}, {0x13FF, 0x1200, 0x200}, {0x1040, 0x1000, 0x80},
                    {0xFFFE, 0xFE00, 0x200}};
    for (const auto &s : segments) {
        ASSERT_TRUE(model.segmentOf(s.address, start, size)) << std::hex << s.address;
        EXPECT_EQ(start, s.start) << std::hex << s.address;
        EXPECT_EQ(size, s.size) << std::hex << s.address;
    }
    EXPECT_FALSE(model.segmentOf(0x0300, start, size));
    EXPECT_FALSE(model.eraseSegments(0x0200, 2));

    writeWords(model, 0x1200, {0x0000});
    EXPECT_TRUE(model.eraseSegments(0x1181, 1));
    EXPECT_EQ(word(model, 0x1180), 0xFFFF);
    EXPECT_EQ(word(model, 0x1200), 0x0000) << "the next segment is untouched";
    model.eraseAll();
    EXPECT_EQ(word(model, 0x1200), 0xFFFF);
}

TEST(MSP430DeviceModel, CycleCounterCodeRoundTrips)
{
    for (uint64_t cycles : {0ull, 1ull, 2ull, 14ull, 15ull, 16ull, 224ull, 225ull, 3375ull, 123456789ull, 2562890624ull}) {
        const uint32_t code = MSP430DeviceModel::encodeCycleCount(cycles);
        EXPECT_EQ(MSP430DeviceModel::decodeCycleCount(code), cycles) << cycles;
        for (int i = 0; i < 8; ++i)
            EXPECT_NE((code >> (4 * i)) & 0xF, 0xFu) << "code 15 is never used";
    }
    EXPECT_EQ(MSP430DeviceModel::encodeCycleCount(3), 0x5u) << "digit 3 has the code 5";
}

TEST(MSP430DeviceModel, RunsInSlicesAndSingleSteps)
{
    MSP430DeviceModel model = loaded();
    EXPECT_EQ(model.registerValue(0), 0xC000u);
    model.step();
    EXPECT_EQ(model.state(), MSP430DeviceModel::SingleStepped);
    EXPECT_EQ(model.registerValue(0), 0xC006u);
    EXPECT_EQ(word(model, 0x0200), 0x1234);
    // Without breakpoints the 0x4343 word runs as the instruction it is (MOV.B #0, R3, which
    // does nothing): nothing stops.
    model.run(false);
    EXPECT_EQ(model.runSlice(100), MSP430DeviceModel::Running);
    EXPECT_EQ(model.registerValue(0), 0xC00Eu) << "JMP $ holds the PC";
    model.halt();
    EXPECT_EQ(model.state(), MSP430DeviceModel::Stopped);
}

// EEM trigger registers of trigger i: value 8i, control 8i + 2, mask 8i + 4, combination 8i + 6.
void trigger(MSP430DeviceModel &model, int i, uint32_t value, uint32_t control, uint32_t mask = 0)
{
    model.writeEem(8 * i, value);
    model.writeEem(8 * i + 2, control);
    model.writeEem(8 * i + 4, mask);
}

TEST(MSP430DeviceModel, TriggersStopWhereHardwareStops)
{
    const struct {
        const char *what;
        uint32_t value, control;
        uint32_t pc;
    } cases[] = {
        // Address bus, instruction fetch, equal: before the instruction runs.
        {"fetch address", 0xC008, 0x00, 0xC008},
        // Data bus, instruction fetch, equal 0x4343: after the word was fetched.
        {"breakpoint word", 0x4343, 0x01, 0xC00C},
        // Address bus, no-fetch write (type 5 = 1 | 4), equal: after the writing instruction.
        {"data write", 0x0200, 0x2 | 0x20, 0xC006},
    };
    for (const auto &c : cases) {
        MSP430DeviceModel model = loaded();
        trigger(model, 0, c.value, c.control);
        model.writeEem(6, 1);    // combination 0 = trigger 0
        model.writeEem(0x80, 1); // stop on combination 0
        model.run(true);
        EXPECT_EQ(model.runSlice(100), MSP430DeviceModel::BreakpointHit) << c.what;
        EXPECT_EQ(model.registerValue(0), c.pc) << c.what;
        // A run starting on the breakpoint goes on past it.
        model.run(true);
        model.runSlice(100);
        EXPECT_NE(model.registerValue(0), c.pc) << c.what;
    }
    // A run without breakpoints ignores the stop reaction.
    MSP430DeviceModel model = loaded();
    trigger(model, 0, 0xC008, 0);
    model.writeEem(6, 1);
    model.writeEem(0x80, 1);
    model.run(false);
    EXPECT_EQ(model.runSlice(100), MSP430DeviceModel::Running);
}

TEST(MSP430DeviceModel, CombinationNeedsEveryTriggerOfItsMask)
{
    MSP430DeviceModel model = loaded();
    // Write to 0x0200 of the value 0x1234: address and data bus in one combination.
    trigger(model, 0, 0x0200, 0x2 | 0x20);
    trigger(model, 1, 0x1235, 0x1 | 0x2 | 0x20);
    model.writeEem(6, 3);
    model.writeEem(0x80, 1);
    model.run(true);
    EXPECT_EQ(model.runSlice(50), MSP430DeviceModel::Running) << "the data differs";
    model = loaded();
    trigger(model, 0, 0x0200, 0x2 | 0x20);
    trigger(model, 1, 0x1234, 0x1 | 0x2 | 0x20);
    model.writeEem(6, 3);
    model.writeEem(0x80, 1);
    model.run(true);
    EXPECT_EQ(model.runSlice(50), MSP430DeviceModel::BreakpointHit);
}

TEST(MSP430DeviceModel, StateStorageRecordsAndWraps)
{
    MSP430DeviceModel model = loaded();
    model.writeEem(0x9E, 0x3);
    model.run(true);
    model.runSlice(5);
    uint32_t control = model.readEem(0x9F);
    EXPECT_TRUE(control & MSP430DeviceModel::StorageHasEntries);
    EXPECT_FALSE(control & MSP430DeviceModel::StorageWrapped);
    EXPECT_EQ(model.readEem(0x9B) >> 10, 5u);
    model.writeEem(0x9A, 0);
    EXPECT_EQ(model.readEem(0x9D), 0xC000u);
    model.writeEem(0x9A, 1);
    EXPECT_EQ(model.readEem(0x9D), 0x40B2u);
    model.runSlice(10);
    control = model.readEem(0x9F);
    EXPECT_TRUE(control & MSP430DeviceModel::StorageWrapped);
    model.writeEem(0x9E, control | MSP430DeviceModel::StorageClear);
    EXPECT_FALSE(model.readEem(0x9F) & MSP430DeviceModel::StorageHasEntries);
}

TEST(MSP430DeviceModel, RegisterWriteTriggerNeedsItsRegister)
{
    MSP430ModelLayout layout = f149();
    layout.registerTriggers = 1;
    layout.busTriggers = 2;
    MSP430DeviceModel model(layout);
    // MOV #5, R12; MOV #7, R13; JMP $
    writeWords(model, 0xC000, {0x403C, 0x0005, 0x403D, 0x0007, 0x3FFF});
    writeWords(model, 0xFFFE, {0xC000});
    model.reset();
    trigger(model, 2, 7, 13 << 8); // register trigger after the two bus triggers
    model.writeEem(6, 1u << 2);
    model.writeEem(0x80, 1);
    model.run(true);
    EXPECT_EQ(model.runSlice(50), MSP430DeviceModel::BreakpointHit);
    EXPECT_EQ(model.registerValue(13), 7u);
    EXPECT_EQ(model.registerValue(0), 0xC008u);
}

} // namespace
