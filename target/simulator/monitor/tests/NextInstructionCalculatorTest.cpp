// Step prediction over code in a fake target memory: where a line step, a step over or into
// a call, a loop and a peripheral access end, and that the target is never written.
#include "target/simulator/monitor/MSP430NextInstructionCalculator.h"
#include "target/testsupport/FakeTargetMemory.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr uint32_t Code = 0x4400;

struct StepCase {
    const char *name;
    std::vector<uint16_t> code; // at 0x4400
    bool over;
    uint32_t rangeLength; // from 0x4400
    uint32_t r15;
    uint32_t expected;
};

class NextInstructionTest : public testing::TestWithParam<StepCase> {};

std::vector<uint8_t> bytesOf(const std::vector<uint16_t> &words)
{
    std::vector<uint8_t> bytes;
    for (uint16_t w : words) {
        bytes.push_back(uint8_t(w));
        bytes.push_back(uint8_t(w >> 8));
    }
    return bytes;
}

TEST_P(NextInstructionTest, StopsWhereTheStepEnds)
{
    const StepCase &c = GetParam();
    FakeTargetMemory memory;
    memory.setBytes(Code, bytesOf(c.code));
    memory.setBytes(0x2000, {0x00, 0x45});
    MSP430Registers registers(false);
    registers.set(0, Code);
    registers.set(1, 0x2400);
    registers.set(15, c.r15);
    memory.calls.clear();
    EXPECT_EQ(MSP430NextInstructionCalculator::nextInstructionAddress(registers, &memory, c.over, Code, c.rangeLength),
              c.expected);
    EXPECT_TRUE(memory.callsStartingWith("write").empty());
    EXPECT_EQ(memory.byteAt(0x2000), 0x00);
}

const StepCase stepCases[] = {
    {"OneInstruction", {0x4506 /* MOV R5,R6 */, 0x4506}, false, 2, 0, 0x4402},
    {"JumpToItself", {0x3FFF /* JMP $ */}, false, 2, 0, 0x4400},
    // DEC R15; JNZ back: leaves the range when R15 reaches zero.
    {"LoopLeavesRange", {0x831F, 0x23FE, 0x4303}, false, 4, 3, 0x4404},
    // The same loop with a large count gives up after 100 instructions (the 100th is JNZ).
    {"LoopHitsLimit", {0x831F, 0x23FE, 0x4303}, false, 4, 1000, 0x4400},
    {"StepOverCall", {0x12B0, 0x4500 /* CALL #0x4500 */, 0x4303}, true, 4, 0, 0x4404},
    {"StepIntoCall", {0x12B0, 0x4500, 0x4303}, false, 4, 0, 0x4500},
    {"StepOverCalla", {0x13B0, 0x4500 /* CALLA #0x04500 */, 0x4303}, true, 4, 0, 0x4404},
    // MOV &0x0120,R5 reads a peripheral: the run ends after it.
    {"PeripheralRead", {0x4215, 0x0120, 0x4506, 0x4506}, false, 8, 0, 0x4404},
    // MOV.B #2,&0x2000 then BR &0x2000: the low byte comes from the overlay, the high byte
    // (0x45) from the target.
    {"OverlayMixesWithTarget", {0x43E2, 0x2000, 0x4210, 0x2000}, false, 0x20, 0, 0x4502},
};

INSTANTIATE_TEST_SUITE_P(Steps, NextInstructionTest, testing::ValuesIn(stepCases),
                         [](const testing::TestParamInfo<StepCase> &info) { return std::string(info.param.name); });

TEST(NextInstructionCalculator, KeepsItsRegistersApartFromTheCaller)
{
    FakeTargetMemory memory;
    memory.setBytes(Code, bytesOf({0x4035, 0x1234 /* MOV #0x1234,R5 */}));
    MSP430Registers registers(false);
    registers.set(0, Code);
    MSP430NextInstructionCalculator calculator(registers, &memory, false);
    calculator.execute();
    EXPECT_EQ(calculator.registers().get(5), 0x1234u);
    EXPECT_EQ(registers.get(5), 0u);
    EXPECT_FALSE(calculator.isStopped());
}

} // namespace
