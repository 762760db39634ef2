// The host-side procedures end to end over the pins: the software TAP in front of the JTAG
// model of a device, so connect, memory, flash, signature and run control meet a device that
// keeps what they do.
#include "target/devicemodel/MSP430DeviceModel.h"
#include "target/testsupport/jtag/MSP430JtagModel.h"
#include "target/testsupport/jtag/SoftwareTap.h"
#include "target/usb/JtagOperations.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

namespace {

struct ModelTable {
    MSP430DeviceModel device{MSP430ModelLayout()};
    MSP430JtagModel jtag{device};
    SoftwareTap tap{jtag};
    JtagOperations ops;
    ModelTable()
    {
        bindPinsToTap(&ops, tap, jtag);
        ops.resetTap(&ops);
        ops.setTargetSettings(&ops, 16);
    }
    uint16_t word(uint32_t address)
    {
        uint8_t b[2];
        device.readMemory(address, b, 2);
        return uint16_t(b[0] | b[1] << 8);
    }
};

uint16_t localSignature(uint32_t start, const std::vector<uint16_t> &words)
{
    uint32_t psa = (start - 2) & 0xFFFF;
    for (uint16_t w : words) {
        psa = (psa & 0x8000) ? (((psa ^ 0x0805) << 1) | 1) & 0xFFFF : (psa << 1) & 0xFFFF;
        psa ^= w;
    }
    return uint16_t(psa);
}

} // namespace

TEST(JtagModel, IdentifiesAndResetsTheDevice)
{
    ModelTable t;
    t.device.eraseAll();
    const uint8_t vector[2] = {0x00, 0x11};
    t.device.writeMemory(0xFFFE, vector, 2);
    EXPECT_EQ(t.ops.fuseBlown(&t.ops), 0);
    EXPECT_EQ(t.ops.shiftInOutIR(&t.ops, 0x14), 0x89);
    uint32_t pc = 0;
    uint16_t watchdog = 0;
    EXPECT_EQ(t.ops.pucReset(&t.ops, &pc, &watchdog), 1);
    EXPECT_EQ(pc, 0x1100u);
    EXPECT_EQ(t.word(0x0120), 0x5A80);
}

TEST(JtagModel, MemoryRoundTripsInWordsAndBytes)
{
    ModelTable t;
    const uint16_t words[] = {0x1234, 0x5678, 0x9ABC};
    EXPECT_EQ(t.ops.pokeWords(&t.ops, 0x0300, 3, words), 1);
    uint16_t back[3] = {};
    EXPECT_EQ(t.ops.peekWords(&t.ops, 0x0300, 3, back), 1);
    EXPECT_EQ(std::vector<uint16_t>(back, back + 3), std::vector<uint16_t>(words, words + 3));
    const uint8_t bytes[] = {0xA1, 0xB2, 0xC3};
    EXPECT_EQ(t.ops.pokeBytes(&t.ops, 0x0401, 3, bytes), 1);
    uint8_t out[5] = {};
    EXPECT_EQ(t.ops.peekBytes(&t.ops, 0x0400, 5, out), 1);
    EXPECT_EQ(out[1], 0xA1);
    EXPECT_EQ(out[3], 0xC3);
    EXPECT_EQ(t.ops.writeWord(&t.ops, 0x0500, 0xCAFE), 1);
    uint16_t value = 0;
    EXPECT_EQ(t.ops.readWord(&t.ops, 0x0500, &value), 1);
    EXPECT_EQ(value, 0xCAFE);
}

TEST(JtagModel, FlashIsErasedProgrammedAndVerifiedBySignature)
{
    for (int blockMode : {0, 1}) {
        ModelTable t;
        std::vector<uint16_t> words(100);
        for (size_t i = 0; i < words.size(); ++i)
            words[i] = uint16_t(0x1000 + i * 7);
        t.device.writeMemory(0x1100, reinterpret_cast<const uint8_t *>("\0\0\0\0"), 4);
        EXPECT_EQ(t.ops.eraseAll(&t.ops), 1);
        EXPECT_EQ(t.word(0x1100), 0xFFFF);
        EXPECT_EQ(t.ops.flashWriteWords(&t.ops, 0x113C, uint32_t(words.size()), words.data(), blockMode), 1);
        std::vector<uint16_t> back(words.size());
        EXPECT_EQ(t.ops.peekWords(&t.ops, 0x113C, uint32_t(back.size()), back.data()), 1);
        EXPECT_EQ(back, words) << blockMode;
        EXPECT_EQ(t.ops.verifyPSAWords(&t.ops, 0x113C, uint32_t(words.size())), localSignature(0x113C, words));
        EXPECT_NE(t.ops.verifyPSAWords(&t.ops, 0x113E, uint32_t(words.size())), localSignature(0x113C, words));
        EXPECT_EQ(t.ops.eraseSegment(&t.ops, 0x1200), 1);
        EXPECT_EQ(t.word(0x1200), 0xFFFF);
        EXPECT_EQ(t.word(0x113C), words[0]);
    }
}

TEST(JtagModel, RegistersRunAndStop)
{
    ModelTable t;
    // At 0x0300: inc r5; jmp $-2.
    const uint16_t program[] = {0x5315, 0x3FFE};
    EXPECT_EQ(t.ops.pokeWords(&t.ops, 0x0300, 2, program), 1);
    uint32_t registers[16] = {};
    for (int r = 4; r < 16; ++r)
        registers[r] = uint32_t(r * 0x111);
    registers[0] = 0x0300;
    registers[1] = 0x0A00;
    registers[5] = 0;
    EXPECT_EQ(t.ops.writeCPURegisters(&t.ops, registers, 0xFFFF), 0);
    EXPECT_EQ(t.device.registerValue(0), 0x0300u);
    EXPECT_EQ(t.device.registerValue(9), 9u * 0x111);
    uint32_t read[16] = {};
    t.ops.readCPURegisters(&t.ops, read);
    EXPECT_EQ(read[9], 9u * 0x111);
    EXPECT_EQ(read[1], 0x0A00u);

    uint16_t watchdog = 0x5A80;
    EXPECT_EQ(t.ops.exitDebugState(&t.ops, registers, 1, &watchdog), 1);
    EXPECT_TRUE(t.device.isRunning());
    uint32_t after[16] = {};
    EXPECT_EQ(t.ops.enterDebugState(&t.ops, after, 1, &watchdog), 1);
    EXPECT_FALSE(t.device.isRunning());
    EXPECT_GT(after[5], 0u);
    EXPECT_TRUE(after[0] == 0x0300 || after[0] == 0x0302) << std::hex << after[0];
    EXPECT_EQ(watchdog, 0x5A80);
}

// The pin traffic of each procedure over the pins: a regression figure, printed so a change in
// the sequences shows.
TEST(JtagModel, PinTrafficPerProcedure)
{
    ModelTable t;
    struct Figure {
        const char *name;
        uint64_t pins;
    };
    std::vector<Figure> figures;
    auto measure = [&](const char *name, auto &&procedure) {
        const uint64_t before = t.tap.pinChanges();
        procedure();
        figures.push_back({name, t.tap.pinChanges() - before});
    };
    uint16_t words[32] = {};
    uint32_t registers[16] = {};
    measure("shiftInOutIR", [&] { t.ops.shiftInOutIR(&t.ops, 0x14); });
    measure("shiftInOutDR16", [&] { t.ops.shiftInOutDR16(&t.ops, 0); });
    measure("readWord", [&] { t.ops.readWord(&t.ops, 0x200, words); });
    measure("peekWords 32", [&] { t.ops.peekWords(&t.ops, 0x200, 32, words); });
    measure("pokeWords 32", [&] { t.ops.pokeWords(&t.ops, 0x200, 32, words); });
    measure("readCPURegisters", [&] { t.ops.readCPURegisters(&t.ops, registers); });
    measure("flashWrite 32", [&] { t.ops.flashWrite(&t.ops, 0x1100, 32, words); });
    for (const Figure &f : figures)
        std::printf("%-20s %8llu pin changes\n", f.name, static_cast<unsigned long long>(f.pins));
    for (const Figure &f : figures)
        EXPECT_GT(f.pins, 0u) << f.name;
}
