// The execution core instruction by instruction: results, flags, memory, PC and cycles of
// hand-encoded instructions, the forms that are not executed, and the order of accesses.
#include "CoreTestSupport.h"

#include <gtest/gtest.h>

namespace {

constexpr uint32_t C = 0x1, Z = 0x2, N = 0x4, V = 0x100;

struct Reg {
    int number;
    uint32_t value;
};
struct Mem {
    uint32_t address;
    uint16_t value;
};

struct InstructionCase {
    const char *name;
    std::vector<uint16_t> code; // placed at 0x4400
    std::vector<Reg> before;
    std::vector<Mem> memoryBefore;
    std::vector<Reg> after; // SR is register 2
    std::vector<Mem> memoryAfter;
    int cycles;
};

void PrintTo(const InstructionCase &c, std::ostream *os) { *os << c.name; }

class Instruction : public ::testing::TestWithParam<InstructionCase> {};

TEST_P(Instruction, GivesItsResultFlagsAndCycles)
{
    const InstructionCase &c = GetParam();
    ArrayCore core;
    uint32_t address = 0x4400;
    for (uint16_t w : c.code) {
        core.poke16(address, w);
        address += 2;
    }
    core.registers[0] = 0x4400;
    for (const Reg &r : c.before)
        core.registers[r.number] = r.value;
    for (const Mem &m : c.memoryBefore)
        core.poke16(m.address, m.value);
    EXPECT_EQ(core.execute(), c.cycles);
    for (const Reg &r : c.after)
        EXPECT_EQ(core.registers[r.number], r.value) << "R" << r.number;
    for (const Mem &m : c.memoryAfter)
        EXPECT_EQ(core.peek16(m.address), m.value) << std::hex << "at 0x" << m.address;
    EXPECT_TRUE(core.unsupported.empty());
}

const InstructionCase instructionCases[] = {
    // Constant generators and arithmetic flags.
    {"MovMinusOne", {0x4335}, {{5, 0}}, {}, {{5, 0xFFFF}, {2, 0}, {0, 0x4402}}, {}, 1},
    {"AddMinusOneToOne", {0x5335}, {{5, 1}}, {}, {{5, 0}, {2, Z | C}}, {}, 1},
    {"AddByteMinusOneClearsHighBits", {0x5375}, {{5, 0x1205}}, {}, {{5, 4}, {2, C}}, {}, 1},
    {"SubBorrows", {0x8506}, {{5, 1}, {6, 0}}, {}, {{6, 0xFFFF}, {2, N}}, {}, 1},
    {"SubOverflows", {0x8506}, {{5, 1}, {6, 0x8000}}, {}, {{6, 0x7FFF}, {2, C | V}}, {}, 1},
    {"CmpWritesNothing", {0x9506}, {{5, 5}, {6, 5}}, {}, {{6, 5}, {2, Z | C}}, {}, 1},
    {"AddcAddsCarry", {0x6506}, {{5, 1}, {6, 1}, {2, C}}, {}, {{6, 3}, {2, 0}}, {}, 1},
    {"SubcWithoutCarryBorrowsOne", {0x7506}, {{5, 1}, {6, 5}, {2, 0}}, {}, {{6, 3}, {2, C}}, {}, 1},
    {"AddWordOverflow", {0x5506}, {{5, 0x7FFF}, {6, 1}}, {}, {{6, 0x8000}, {2, N | V}}, {}, 1},
    // DADD: the decimal sum 100 is not zero, so Z stays clear; V is left as it was.
    {"DaddByteCarriesOutOfNinetyNine", {0xA355}, {{5, 0x99}, {2, V}}, {}, {{5, 0}, {2, C | V}}, {}, 1},
    {"DaddWord", {0xA506}, {{5, 0x1234}, {6, 0x0766}, {2, C}}, {}, {{6, 0x2001}, {2, 0}}, {}, 1},
    {"DaddZero", {0xA506}, {{5, 0}, {6, 0}, {2, N}}, {}, {{6, 0}, {2, Z}}, {}, 1},
    // Logic instructions: C = NOT Z; XOR sets V when both operands are negative.
    {"AndSetsCarryWhenNotZero", {0xF506}, {{5, 0x00F0}, {6, 0x0030}}, {}, {{6, 0x30}, {2, C}}, {}, 1},
    {"BitLeavesDestination", {0xB506}, {{5, 0x8000}, {6, 0x8001}}, {}, {{6, 0x8001}, {2, N | C}}, {}, 1},
    {"XorBothNegative", {0xE506}, {{5, 0x8001}, {6, 0x8000}}, {}, {{6, 1}, {2, C | V}}, {}, 1},
    {"BicClearsBits", {0xC506}, {{5, 0x00FF}, {6, 0x1234}, {2, N}}, {}, {{6, 0x1200}, {2, N}}, {}, 1},
    {"BisSetsBits", {0xD506}, {{5, 0x0F00}, {6, 0x0034}}, {}, {{6, 0x0F34}}, {}, 1},
    // Addressing modes.
    {"IndexedToIndexed", {0x4596, 0x0002, 0x0004}, {{5, 0x2000}, {6, 0x2100}}, {{0x2002, 0xBEEF}}, {{0, 0x4406}}, {{0x2104, 0xBEEF}}, 6},
    {"SymbolicSource", {0x4015, 0x0100}, {}, {{0x4502, 0x1357}}, {{5, 0x1357}}, {}, 3},
    {"AbsoluteSourceAndDestination", {0x4292, 0x2000, 0x2010}, {}, {{0x2000, 0x5A5A}}, {}, {{0x2010, 0x5A5A}}, 6},
    {"IndirectAutoIncrementWord", {0x4536}, {{5, 0x2000}}, {{0x2000, 0x4321}}, {{5, 0x2002}, {6, 0x4321}}, {}, 2},
    {"IndirectAutoIncrementByte", {0x4576}, {{5, 0x2001}}, {{0x2000, 0x8812}}, {{5, 0x2002}, {6, 0x88}}, {}, 2},
    {"ImmediateToMemoryReadsDestination", {0x40B2, 0x1234, 0x2000}, {}, {}, {{0, 0x4406}}, {{0x2000, 0x1234}}, 5},
    {"ByteToMemoryKeepsNeighbour", {0x45C6, 0x0000}, {{5, 0x12AB}, {6, 0x2000}}, {{0x2000, 0x7766}}, {}, {{0x2000, 0x77AB}}, 4},
    {"MovToPcCostsTwo", {0x4500}, {{5, 0x5000}}, {}, {{0, 0x5000}}, {}, 2},
    {"RetIsIndirectIncrementToPc", {0x4130}, {{1, 0x3000}}, {{0x3000, 0x4800}}, {{0, 0x4800}, {1, 0x3002}}, {}, 3},
    // Format II.
    {"RrcByteAutoIncrement", {0x1075}, {{5, 0x2000}, {2, C}}, {{0x2000, 0xAA03}}, {{5, 0x2001}, {2, N | C | V}}, {{0x2000, 0xAA81}}, 3},
    {"RrcWordRegister", {0x1005}, {{5, 0x8002}, {2, 0}}, {}, {{5, 0x4001}, {2, 0}}, {}, 1},
    {"RraKeepsSign", {0x1105}, {{5, 0x8001}}, {}, {{5, 0xC000}, {2, N | C}}, {}, 1},
    {"SwpbIndexed", {0x1095, 0x0002}, {{5, 0x2000}}, {{0x2002, 0x1234}}, {}, {{0x2002, 0x3412}}, 4},
    {"SxtNegative", {0x1185}, {{5, 0x0080}}, {}, {{5, 0xFF80}, {2, N | C}}, {}, 1},
    {"SxtZero", {0x1185}, {{5, 0x1200}, {2, C | V}}, {}, {{5, 0}, {2, Z}}, {}, 1},
    {"PushRegister", {0x1205}, {{1, 0x3000}, {5, 0xABCD}}, {}, {{1, 0x2FFE}}, {{0x2FFE, 0xABCD}}, 3},
    {"PushImmediate", {0x1230, 0x1234}, {{1, 0x3000}}, {}, {{1, 0x2FFE}, {0, 0x4404}}, {{0x2FFE, 0x1234}}, 4},
    {"PushIndexed", {0x1215, 0x0002}, {{1, 0x3000}, {5, 0x2000}}, {{0x2002, 0x7777}}, {{1, 0x2FFE}}, {{0x2FFE, 0x7777}}, 5},
    {"PushConstantCountsAsRegister", {0x1203}, {{1, 0x3000}}, {}, {{1, 0x2FFE}}, {{0x2FFE, 0}}, 3},
    {"CallRegister", {0x1285}, {{1, 0x3000}, {5, 0x5000}}, {}, {{0, 0x5000}, {1, 0x2FFE}}, {{0x2FFE, 0x4402}}, 4},
    {"CallImmediate", {0x12B0, 0x5000}, {{1, 0x3000}}, {}, {{0, 0x5000}, {1, 0x2FFE}}, {{0x2FFE, 0x4404}}, 5},
    {"CallIndirect", {0x12A5}, {{1, 0x3000}, {5, 0x2000}}, {{0x2000, 0x6000}}, {{0, 0x6000}}, {{0x2FFE, 0x4402}}, 4},
    {"CallIndexed", {0x1295, 0x0002}, {{1, 0x3000}, {5, 0x2000}}, {{0x2002, 0x6000}}, {{0, 0x6000}}, {{0x2FFE, 0x4404}}, 5},
    {"Reti", {0x1300}, {{1, 0x2FFC}}, {{0x2FFC, 0x0009}, {0x2FFE, 0x5000}}, {{0, 0x5000}, {1, 0x3000}, {2, 9}}, {}, 5},
    // Jumps: the offset is in words from the word after the jump.
    {"JumpToItself", {0x3FFF}, {}, {}, {{0, 0x4400}}, {}, 2},
    {"JgeTakenWhenNAndVSet", {0x3405}, {{2, N | V}}, {}, {{0, 0x440C}}, {}, 2},
    {"JgeNotTakenWhenOnlyN", {0x3405}, {{2, N}}, {}, {{0, 0x4402}}, {}, 2},
    {"JlTakenWhenOnlyN", {0x3805}, {{2, N}}, {}, {{0, 0x440C}}, {}, 2},
    {"JlNotTakenWhenNAndV", {0x3805}, {{2, N | V}}, {}, {{0, 0x4402}}, {}, 2},
    {"JneTakenWhenZClear", {0x2002}, {{2, 0}}, {}, {{0, 0x4406}}, {}, 2},
    {"JeqNotTakenWhenZClear", {0x2402}, {{2, 0}}, {}, {{0, 0x4402}}, {}, 2},
    {"JncTakenWhenCClear", {0x2BFE}, {{2, 0}}, {}, {{0, 0x43FE}}, {}, 2},
    {"JcTakenWhenCSet", {0x2C01}, {{2, C}}, {}, {{0, 0x4404}}, {}, 2},
    {"JnTakenWhenNSet", {0x3001}, {{2, N}}, {}, {{0, 0x4404}}, {}, 2},
    // MSP430X: extension words.
    {"MovxAImmediate20", {0x1880, 0x4075, 0x2345}, {}, {}, {{5, 0x12345}, {0, 0x4406}}, {}, 2},
    {"PushxAWritesTwoWords", {0x1800, 0x1245}, {{1, 0x3000}, {5, 0x12345}}, {}, {{1, 0x2FFC}}, {{0x2FFC, 0x2345}, {0x2FFE, 0x0001}}, 3},
    {"AddxAAddressWord", {0x1800, 0x5546}, {{5, 0x0FFFF}, {6, 0x00001}}, {}, {{6, 0x10000}, {2, 0}}, {}, 1},
    {"AddxAWrapsAt20Bits", {0x1800, 0x5546}, {{5, 0xFFFFF}, {6, 0x00001}}, {}, {{6, 0}, {2, Z | C}}, {}, 1},
    {"MovxWIndexedWithHighBits", {0x1881, 0x4596, 0x0000, 0x0004}, {{5, 0x12000}, {6, 0x03000}}, {{0x22000, 0x4444}}, {}, {{0x13004, 0x4444}}, 6},
    {"MovxAAbsolute20", {0x1800 | (2 << 7), 0x4255, 0x0000, 0x0000}, {}, {{0x20000, 0x5678}, {0x20002, 0xFFF3}}, {{5, 0x35678}}, {}, 3},
    {"MovxAToMemoryWritesHighNibbleOnly", {0x1800, 0x45C6, 0x0010}, {{5, 0xABCDE}, {6, 0x2000}}, {{0x2012, 0xFFFF}}, {}, {{0x2010, 0xBCDE}, {0x2012, 0x000A}}, 4},
    {"RrcxAAutoIncrementStepsFour", {0x1800, 0x1075}, {{5, 0x2000}, {2, 0}}, {{0x2000, 0x0002}, {0x2002, 0x0001}}, {{5, 0x2004}}, {{0x2000, 0x8001}, {0x2002, 0}}, 3},
    {"SecondExtensionWordRunsNothing", {0x1800, 0x1800}, {{5, 7}}, {}, {{0, 0x4404}, {5, 7}}, {}, 0},
    // Register-mode repetition: RPT #4 RLAX.B R5, RPT R6 (count in R6) and RRUX (ZC clears the carry).
    {"RptRlaxBRepeatsFourTimes", {0x1843, 0x5545}, {{5, 0x0101}}, {}, {{5, 0x0010}, {2, 0}}, {}, 4},
    {"RptCountFromRegister", {0x18C6, 0x5545}, {{5, 0x0003}, {6, 0x0012}}, {}, {{5, 0x0018}, {6, 0x0012}}, {}, 3},
    {"RruxShiftsInZero", {0x1940, 0x1005}, {{5, 0x8001}, {2, C}}, {}, {{5, 0x4000}, {2, C}}, {}, 1},
    // Push and pop multiple.
    {"PopmAFillsAscending", {0x162A}, {{1, 0x3000}}, {{0x3000, 0x1111}, {0x3002, 1}, {0x3004, 0x2222}, {0x3006, 2}, {0x3008, 0x3333}, {0x300A, 3}}, {{10, 0x11111}, {11, 0x22222}, {12, 0x33333}, {1, 0x300C}}, {}, 8},
    {"PushmAStoresHighestFirst", {0x141B}, {{1, 0x3000}, {10, 0xAAAAA}, {11, 0x1BBBB}}, {}, {{1, 0x2FF8}}, {{0x2FFC, 0xBBBB}, {0x2FFE, 1}, {0x2FF8, 0xAAAA}, {0x2FFA, 0xA}}, 6},
    {"PushmWTwo", {0x151B}, {{1, 0x3000}, {10, 0x1AAAA}, {11, 0xBBBB}}, {}, {{1, 0x2FFC}}, {{0x2FFE, 0xBBBB}, {0x2FFC, 0xAAAA}}, 4},
    {"PopmWTwo", {0x171A}, {{1, 0x2FFC}}, {{0x2FFC, 0x1234}, {0x2FFE, 0x5678}}, {{10, 0x1234}, {11, 0x5678}, {1, 0x3000}}, {}, 4},
    // Rotate multiple: V is left as it was.
    {"RlamWordShiftsOutTheSign", {0x0255}, {{5, 0x8000}, {2, V}}, {}, {{5, 0}, {2, Z | C | V}}, {}, 1},
    {"RramAKeepsSign", {0x0145}, {{5, 0x80000}}, {}, {{5, 0xC0000}, {2, N}}, {}, 1},
    {"RrumWordThree", {0x0B55}, {{5, 0x1000F}}, {}, {{5, 0x0001}, {2, C}}, {}, 3},
    {"RrcmAEntersCarry", {0x0045}, {{5, 0x00002}, {2, C}}, {}, {{5, 0x80001}, {2, N}}, {}, 1},
    // Address instructions.
    {"MovaIndirect", {0x0506}, {{5, 0x2000}}, {{0x2000, 0x2345}, {0x2002, 0x0001}}, {{6, 0x12345}}, {}, 3},
    {"MovaAutoIncrement", {0x0516}, {{5, 0x2000}}, {{0x2000, 0x2345}, {0x2002, 0x0001}}, {{6, 0x12345}, {5, 0x2004}}, {}, 3},
    {"Reta", {0x0110}, {{1, 0x2FFC}}, {{0x2FFC, 0x2344}, {0x2FFE, 0x0001}}, {{0, 0x12344}, {1, 0x3000}}, {}, 3},
    {"MovaAbsoluteToRegister", {0x0126, 0x0000}, {}, {{0x10000, 0xBEEF}, {0x10002, 0x0002}}, {{6, 0x2BEEF}}, {}, 4},
    {"MovaIndexedToRegister", {0x0536, 0xFFFE}, {{5, 0x2002}}, {{0x2000, 0x1111}, {0x2002, 0x0003}}, {{6, 0x31111}}, {}, 4},
    {"MovaRegisterToAbsolute", {0x0561, 0x2000}, {{5, 0xFEDCB}}, {}, {}, {{0x12000, 0xEDCB}, {0x12002, 0x000F}}, 4},
    {"MovaRegisterToIndexed", {0x0576, 0x0010}, {{5, 0x54321}, {6, 0x2000}}, {}, {}, {{0x2010, 0x4321}, {0x2012, 0x0005}}, 4},
    {"MovaImmediate", {0x0386, 0x4567}, {}, {}, {{6, 0x34567}}, {}, 2},
    {"MovaImmediateToPcCostsThree", {0x0180, 0x0000}, {}, {}, {{0, 0x10000}}, {}, 3},
    {"CmpaImmediateEqual", {0x0196, 0x2345}, {{6, 0x12345}}, {}, {{6, 0x12345}, {2, Z}}, {}, 3},
    {"AddaImmediate", {0x01A6, 0x0001}, {{6, 0x0FFFF}}, {}, {{6, 0x20000}, {2, 0}}, {}, 3},
    {"SubaImmediateBelowZero", {0x00B6, 0x0001}, {{6, 0}}, {}, {{6, 0xFFFFF}, {2, N | C}}, {}, 3},
    {"MovaRegister", {0x05C6}, {{5, 0xABCDE}}, {}, {{6, 0xABCDE}}, {}, 1},
    {"CmpaRegisterLess", {0x05D6}, {{5, 2}, {6, 1}}, {}, {{6, 1}, {2, N | C}}, {}, 1},
    {"AddaRegister", {0x05E6}, {{5, 0x10000}, {6, 0x20000}}, {}, {{6, 0x30000}, {2, 0}}, {}, 1},
    {"SubaRegister", {0x05F6}, {{5, 0x10000}, {6, 0x30000}}, {}, {{6, 0x20000}, {2, 0}}, {}, 1},
    // CALLA forms.
    {"CallaRegister", {0x1345}, {{1, 0x3000}, {5, 0x12340}}, {}, {{0, 0x12340}, {1, 0x2FFC}}, {{0x2FFC, 0x4402}, {0x2FFE, 0}}, 4},
    {"CallaIndexed", {0x1355, 0x0002}, {{1, 0x3000}, {5, 0x2000}}, {{0x2002, 0x0000}, {0x2004, 0x0002}}, {{0, 0x20000}}, {{0x2FFC, 0x4404}}, 6},
    {"CallaIndirect", {0x1365}, {{1, 0x3000}, {5, 0x2000}}, {{0x2000, 0x5000}, {0x2002, 0}}, {{0, 0x5000}, {5, 0x2000}}, {}, 5},
    {"CallaAutoIncrement", {0x1375}, {{1, 0x3000}, {5, 0x2000}}, {{0x2000, 0x5000}, {0x2002, 0}}, {{0, 0x5000}, {5, 0x2004}}, {}, 5},
    {"CallaAbsolute", {0x1381, 0x2000}, {{1, 0x3000}}, {{0x12000, 0x6000}, {0x12002, 0x0001}}, {{0, 0x16000}}, {{0x2FFC, 0x4404}}, 6},
    {"CallaSymbolic", {0x1390, 0x0100}, {{1, 0x3000}}, {{0x4502, 0x7000}, {0x4504, 0}}, {{0, 0x7000}}, {}, 6},
    {"CallaImmediate", {0x13B3, 0x0000}, {{1, 0x3000}}, {}, {{0, 0x30000}, {1, 0x2FFC}}, {{0x2FFC, 0x4404}, {0x2FFE, 0}}, 4},
};

INSTANTIATE_TEST_SUITE_P(Core, Instruction, ::testing::ValuesIn(instructionCases),
                         [](const auto &info) { return std::string(info.param.name); });

// Encodings the core does not execute reach unsupportedOpcode, cost nothing and change only
// the PC that fetched them.
class NotExecuted : public ::testing::TestWithParam<uint16_t> {};

TEST_P(NotExecuted, GoesToTheOwnerAndCostsNothing)
{
    ArrayCore core;
    core.load(0x4400, {GetParam(), 0x1234});
    core.registers[5] = 0x2000;
    core.registers[1] = 0x3000;
    const std::vector<uint8_t> memoryBefore = core.memory;
    EXPECT_EQ(core.execute(), 0);
    ASSERT_EQ(core.unsupported.size(), 1u);
    EXPECT_EQ(core.unsupported[0], GetParam());
    EXPECT_EQ(core.registers[0], 0x4402u);
    EXPECT_EQ(core.registers[1], 0x3000u);
    EXPECT_EQ(core.registers[5], 0x2000u);
    EXPECT_TRUE(core.memory == memoryBefore);
}

INSTANTIATE_TEST_SUITE_P(Core, NotExecuted,
                         ::testing::Values(0x10C0, 0x10C5, 0x10FF, 0x11C0, 0x11F5, 0x12C5, 0x13C0, 0x13FF, 0x13A0, 0x13A5, 0x13AF));

TEST(Core, NonExtendedCpuKeepsThePcInSixteenBits)
{
    ArrayCore core(false);
    core.load(0xFFFE, {0x4335});
    EXPECT_EQ(core.execute(), 1);
    EXPECT_EQ(core.registers[0], 0u);
    EXPECT_EQ(core.registers[5], 0xFFFFu);
}

TEST(Core, ExtendedCpuFetchesAboveSixtyFourK)
{
    ArrayCore core;
    core.load(0x1FFFE, {0x4335});
    EXPECT_EQ(core.execute(), 1);
    EXPECT_EQ(core.registers[0], 0x20000u);
}

// Cycles of the double-operand forms by source mode and destination, with the constant
// generators counted as register mode.
struct CycleCase {
    const char *name;
    std::vector<uint16_t> code;
    int cycles;
};
void PrintTo(const CycleCase &c, std::ostream *os) { *os << c.name; }
class DoubleOperandCycles : public ::testing::TestWithParam<CycleCase> {};

TEST_P(DoubleOperandCycles, FollowTheTable)
{
    ArrayCore core;
    uint32_t address = 0x4400;
    for (uint16_t w : GetParam().code) {
        core.poke16(address, w);
        address += 2;
    }
    core.registers[0] = 0x4400;
    for (int r = 4; r < 16; ++r)
        core.registers[r] = 0x2000;
    core.poke16(0x2000, 0x4400);
    EXPECT_EQ(core.execute(), GetParam().cycles);
}

const CycleCase cycleCases[] = {
    {"RegisterToRegister", {0x4506}, 1},
    {"RegisterToPc", {0x4500}, 2},
    {"RegisterToMemory", {0x4586, 0}, 4},
    {"ConstantOneToRegister", {0x4315}, 1},
    {"ConstantFourToRegister", {0x4226}, 1},
    {"ConstantEightToRegister", {0x4236}, 1},
    {"ConstantOneToMemory", {0x5395, 0}, 4},
    {"IndexedToRegister", {0x4516, 0}, 3},
    {"IndexedToPc", {0x4510, 0}, 3},
    {"IndexedToMemory", {0x4596, 0, 2}, 6},
    {"AbsoluteToRegister", {0x4216, 0x2000}, 3},
    {"SymbolicToMemory", {0x4092, 0x0100, 0x2000}, 6},
    {"IndirectToRegister", {0x4526}, 2},
    {"IndirectToPc", {0x4520}, 3},
    {"IndirectToMemory", {0x45A6, 0}, 5},
    {"AutoIncrementToRegister", {0x4536}, 2},
    {"ImmediateToRegister", {0x4036, 0x1234}, 2},
    {"ImmediateToPc", {0x4030, 0x4400}, 3},
    {"ImmediateToMemory", {0x40B6, 0x1234, 0}, 5},
    {"ExtensionWordAddsNothing", {0x1800, 0x40B6, 0x1234, 0}, 5},
};

INSTANTIATE_TEST_SUITE_P(Core, DoubleOperandCycles, ::testing::ValuesIn(cycleCases),
                         [](const auto &info) { return std::string(info.param.name); });

// The exact order of the owner's accesses, which the simulator target's breakpoints see.
struct OrderCase {
    const char *name;
    std::vector<uint16_t> code;
    std::vector<std::string> log;
};
void PrintTo(const OrderCase &c, std::ostream *os) { *os << c.name; }
class AccessOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(AccessOrder, IsTheDocumentedOne)
{
    ArrayCore core;
    core.load(0x4400, {});
    uint32_t address = 0x4400;
    for (uint16_t w : GetParam().code) {
        core.poke16(address, w);
        address += 2;
    }
    core.registers[1] = 0x3000;
    core.registers[5] = 0x2000;
    core.poke16(0x2000, 0x0005);
    core.poke16(0x2002, 0x0001);
    core.logging = true;
    core.execute();
    EXPECT_EQ(core.log, GetParam().log);
}

const OrderCase orderCases[] = {
    {"PushReadsTheOperandAfterMovingSp",
     {0x1205},
     {"r0=0x4400", "w0x4400=0x1205", "R0=0x4402", "r1=0x3000", "R1=0x2ffe", "r5=0x2000", "W0x2ffe=0x2000"}},
    {"CallLowersSpThenStoresThePc",
     {0x1285},
     {"r0=0x4400", "w0x4400=0x1285", "R0=0x4402", "r1=0x3000", "R1=0x2ffe", "r5=0x2000", "r1=0x2ffe", "r0=0x4402",
      "W0x2ffe=0x4402", "R0=0x2000"}},
    {"CallaStoresTheTwentyBitPc",
     {0x1345},
     {"r0=0x4400", "w0x4400=0x1345", "R0=0x4402", "r5=0x2000", "r1=0x3000", "R1=0x2ffc", "r0=0x4402", "W0x2ffc=0x4402",
      "W0x2ffe=0x0", "R0=0x2000"}},
    {"TwentyBitReadTakesTheSecondWordFirst",
     {0x0506},
     {"r0=0x4400", "w0x4400=0x506", "R0=0x4402", "r5=0x2000", "w0x2002=0x1", "w0x2000=0x5", "R6=0x10005"}},
    {"DestinationIsReadBeforeMov",
     {0x4395, 0x0000},
     {"r0=0x4400", "w0x4400=0x4395", "R0=0x4402", "r0=0x4402", "w0x4402=0x0", "R0=0x4404", "r5=0x2000",
      "w0x2000=0x5", "W0x2000=0x1"}},
};

INSTANTIATE_TEST_SUITE_P(Core, AccessOrder, ::testing::ValuesIn(orderCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(Core, HelpersMoveThePcThroughMemory)
{
    ArrayCore core;
    core.registers[0] = 0x4456;
    core.pushProgramCounter(0x2000);
    EXPECT_EQ(core.peek16(0x2000), 0x4456u);
    core.poke16(0xFFFE, 0x8000);
    core.loadProgramCounterFrom(0xFFFE);
    EXPECT_EQ(core.registers[0], 0x8000u);
    core.write20(0x3000, 0xFABCD);
    EXPECT_EQ(core.peek16(0x3000), 0xABCDu);
    EXPECT_EQ(core.peek16(0x3002), 0x000Fu);
    core.poke16(0x3002, 0xFFF1);
    EXPECT_EQ(core.read20(0x3000), 0x1ABCDu);
    core.load(0x4400, {0x1234});
    EXPECT_EQ(core.fetchWord(), 0x1234);
    EXPECT_EQ(core.registers[0], 0x4402u);
}

} // namespace
