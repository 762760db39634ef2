// The second generation's RAM-resident flash programs as the build assembled them, run end to
// end: the host procedures over the pins of the software TAP, a second-generation JTAG model
// with its mailbox, and the CPU of the device model executing the downloaded program against a
// flash controller.
#include "target/devicemodel/MSP430DeviceModel.h"
#include "target/testsupport/jtag/MSP430FlashController.h"
#include "target/testsupport/jtag/MSP430XJtagModel.h"
#include "target/testsupport/jtag/SoftwareTap.h"
#include "target/usb/JtagOperations.h"
#include "target/usb/JtagProcedures.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr uint32_t segmentA = 0x1080;
constexpr uint32_t ram = 0x0200;

MSP430ModelLayout extendedLayout()
{
    MSP430ModelLayout layout;
    layout.extendedCpu = true;
    layout.flashEnd = 0x1FFFF;
    return layout;
}

struct SecondGeneration {
    MSP430DeviceModel device{extendedLayout()};
    MSP430FlashController flash{device, 0x0140, segmentA};
    MSP430XJtagModel jtag{device};
    SoftwareTap tap{jtag};
    JtagOperations ops;
    SecondGeneration(uint32_t extraFlags = 0)
    {
        device.addPeripheral(&flash);
        device.eraseAll();
        bindPinsToTap(&ops, tap, jtag);
        ops.resetTap(&ops);
        ops.setTargetSettings(&ops, JtagOperations::SecondGeneration);
        ops.flags |= extraFlags;
        ops.ramAddress = ram;
    }
    std::vector<uint8_t> bytes(uint32_t address, uint32_t length)
    {
        std::vector<uint8_t> out(length);
        device.readMemory(address, out.data(), length);
        return out;
    }
    void fill(uint32_t address, uint32_t length, uint8_t value)
    {
        const std::vector<uint8_t> data(length, value);
        device.writeMemory(address, data.data(), length);
    }
};

uint16_t headerWord(const std::vector<uint8_t> &program, int offset) { return uint16_t(program[size_t(offset)] | program[size_t(offset) + 1] << 8); }

// Restores the built programs after a test replaced them.
struct KeepPrograms {
    std::vector<uint8_t> erase = jtaggen2::eraseProgram(), write = jtaggen2::writeProgram();
    ~KeepPrograms() { jtaggen2::setFlashPrograms(erase, write); }
};

} // namespace

TEST(FlashPrograms, BuiltProgramsKeepTheHeaderContract)
{
    struct Case {
        const std::vector<uint8_t> &program;
        size_t size;
        uint16_t entry, selfLoop;
    } cases[] = {{jtaggen2::eraseProgram(), 182, 22, 180}, {jtaggen2::writeProgram(), 246, 28, 244}};
    for (const Case &c : cases) {
        ASSERT_EQ(c.program.size(), c.size);
        EXPECT_EQ(headerWord(c.program, 0), c.entry);
        EXPECT_EQ(headerWord(c.program, 2), c.selfLoop);
        // JMP to itself.
        EXPECT_EQ(headerWord(c.program, c.selfLoop), 0x3FFF);
        for (int offset = 4; offset < c.entry; ++offset)
            EXPECT_EQ(c.program[size_t(offset)], 0) << offset;
    }
}

TEST(FlashPrograms, EraseProgramErasesOneSegmentAndRestoresTheController)
{
    SecondGeneration t;
    t.fill(0xF000, 0x400, 0x00);
    const uint16_t lockBefore = t.flash.fctl3();
    EXPECT_EQ(t.ops.eraseSegment(&t.ops, 0xF010), 1);
    EXPECT_EQ(t.bytes(0xF000, 0x200), std::vector<uint8_t>(0x200, 0xFF));
    EXPECT_EQ(t.bytes(0xF200, 0x200), std::vector<uint8_t>(0x200, 0x00));
    EXPECT_EQ(t.flash.erases(), 1);
    EXPECT_EQ(t.flash.fctl3(), lockBefore);
    EXPECT_EQ(t.flash.fctl1(), 0);
    // The program left the CPU stopped, the debug state entered again.
    EXPECT_FALSE(t.device.isRunning());
}

TEST(FlashPrograms, MassEraseTakesSegmentAOnlyWhenUnlocked)
{
    for (uint32_t flags : {0u, uint32_t(JtagOperations::UnlockSegmentA)}) {
        SecondGeneration t(flags);
        t.fill(0x1000, 0x100, 0x00);
        t.fill(0x8000, 0x10, 0x00);
        EXPECT_EQ(t.ops.eraseAll(&t.ops), 1);
        EXPECT_EQ(t.bytes(0x8000, 0x10), std::vector<uint8_t>(0x10, 0xFF));
        EXPECT_EQ(t.bytes(0x1000, 0x10), std::vector<uint8_t>(0x10, 0xFF));
        const uint8_t expectedA = flags ? 0xFF : 0x00;
        EXPECT_EQ(t.bytes(segmentA, 0x80), std::vector<uint8_t>(0x80, expectedA)) << flags;
        // Segment A is locked again afterwards either way.
        EXPECT_TRUE(t.flash.fctl3() & MSP430FlashController::LockA);
    }
}

TEST(FlashPrograms, WriteProgramTakesEveryWordThroughTheMailbox)
{
    SecondGeneration t;
    std::vector<uint16_t> words;
    for (int i = 0; i < 100; ++i)
        words.push_back(uint16_t(0x1234 + 0x0101 * i));
    EXPECT_EQ(t.ops.flashWrite(&t.ops, 0x10000, uint32_t(words.size()), words.data()), 1);
    const std::vector<uint8_t> back = t.bytes(0x10000, 200);
    for (size_t i = 0; i < words.size(); ++i)
        ASSERT_EQ(back[2 * i] | back[2 * i + 1] << 8, words[i]) << i;
    EXPECT_EQ(t.bytes(0x10000 + 200, 2), std::vector<uint8_t>(2, 0xFF));
    EXPECT_EQ(t.jtag.mailboxWordsIn(), 100);
    EXPECT_EQ(t.flash.writes(), 100);
    EXPECT_TRUE(t.flash.fctl3() & MSP430FlashController::Lock);
    // Reading back through the quick-read path of the same table.
    std::vector<uint16_t> peeked(4);
    EXPECT_EQ(t.ops.peekWords(&t.ops, 0x10000, 4, peeked.data()), 1);
    EXPECT_EQ(peeked, std::vector<uint16_t>(words.begin(), words.begin() + 4));
}

TEST(FlashPrograms, SavedRamComesBackAfterTheProgram)
{
    SecondGeneration t(JtagOperations::SaveRam);
    std::vector<uint8_t> pattern(246);
    for (size_t i = 0; i < pattern.size(); ++i)
        pattern[i] = uint8_t(i * 7);
    t.device.writeMemory(ram, pattern.data(), uint32_t(pattern.size()));
    const uint16_t word = 0x5AA5;
    EXPECT_EQ(t.ops.flashWrite(&t.ops, 0xE000, 1, &word), 1);
    EXPECT_EQ(t.bytes(ram, 246), pattern);
    EXPECT_EQ(t.bytes(0xE000, 2), (std::vector<uint8_t>{0xA5, 0x5A}));
}

TEST(FlashPrograms, ProgramsThatNeverAnswerMakeTheProceduresFail)
{
    KeepPrograms keep;
    // Headers whose entry is the final self-loop: the programs start and never report.
    std::vector<uint8_t> silentErase(182, 0), silentWrite(246, 0);
    for (auto *program : {&silentErase, &silentWrite}) {
        const uint16_t loop = uint16_t(program->size() - 2);
        (*program)[0] = (*program)[2] = uint8_t(loop);
        (*program)[loop] = 0xFF;
        (*program)[loop + 1u] = 0x3F;
    }
    jtaggen2::setFlashPrograms(silentErase, silentWrite);
    SecondGeneration t;
    t.fill(0xF000, 2, 0x00);
    EXPECT_EQ(t.ops.eraseSegment(&t.ops, 0xF000), 0);
    EXPECT_EQ(t.bytes(0xF000, 2), std::vector<uint8_t>(2, 0x00));
    const uint16_t word = 0;
    EXPECT_EQ(t.ops.flashWrite(&t.ops, 0xF000, 1, &word), 0);
    EXPECT_EQ(t.jtag.mailboxWordsIn(), 0);

    jtaggen2::setFlashPrograms({}, {});
    EXPECT_EQ(t.ops.eraseSegment(&t.ops, 0xF000), 0);
    EXPECT_EQ(t.ops.flashWrite(&t.ops, 0xF000, 1, &word), 0);
}
