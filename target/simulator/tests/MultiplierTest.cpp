// The simulated hardware multiplier through its register offsets, as programs drive it.
#include "target/simulator/MSP430HardwareMultiplier.h"

#include <gtest/gtest.h>

namespace {

struct Write {
    uint32_t offset;
    uint32_t value;
};
struct MultiplierCase {
    const char *name;
    bool wide;
    std::vector<Write> writes;
    std::vector<Write> reads; // offset and the value it must read
};
void PrintTo(const MultiplierCase &c, std::ostream *os) { *os << c.name; }

class Multiplier : public ::testing::TestWithParam<MultiplierCase> {};

TEST_P(Multiplier, ComputesThroughItsRegisters)
{
    MSP430HardwareMultiplier m(GetParam().wide);
    for (const Write &w : GetParam().writes)
        m.write(w.offset, w.value);
    for (const Write &r : GetParam().reads)
        EXPECT_EQ(m.read(r.offset), r.value) << "offset " << r.offset;
}

const MultiplierCase multiplierCases[] = {
    // The figures mspdebug's multiplier gives for the same writes.
    {"SignedNegativeTimesPositive", false, {{2, 0xFFFD}, {8, 5}}, {{10, 0xFFF1}, {12, 0xFFFF}, {14, 0xFFFF}}},
    {"UnsignedLargest", false, {{0, 0xFFFF}, {8, 0xFFFF}}, {{10, 0x0001}, {12, 0xFFFE}, {14, 0}}},
    {"AccumulateCarriesIntoSumext", false, {{10, 0xFFFF}, {12, 0xFFFF}, {4, 2}, {8, 1}}, {{10, 1}, {12, 0}, {14, 1}}},
    {"SignedAccumulate", false, {{10, 0}, {12, 0}, {6, 0xFFFF}, {8, 1}}, {{10, 0xFFFF}, {12, 0xFFFF}, {14, 0xFFFF}}},
    {"OperandsReadBack", false, {{0, 0x1234}, {8, 0x0002}}, {{0, 0x1234}, {6, 0x1234}, {8, 2}}},
    {"OddOffsetsReadZero", false, {{0, 0x1234}, {8, 0x0101}}, {{1, 0}, {9, 0}, {11, 0}}},
    {"SixteenBitBlockEndsAtSixteen", false, {{16, 7}, {34, 1}}, {{16, 0}, {34, 0}}},
    // 32 x 32: OP1 low at 16, high at 18 (unsigned 32-bit mode), OP2 low at 32, high at 34.
    {"ThirtyTwoBitProduct", true, {{16, 0x5678}, {18, 0x1234}, {32, 0x0000}, {34, 0x0001}},
     {{36, 0}, {38, 0x5678}, {40, 0x1234}, {42, 0}, {14, 0}}},
    {"ThirtyTwoBitSigned", true, {{20, 0xFFFF}, {22, 0xFFFF}, {32, 2}, {34, 0}},
     {{36, 0xFFFE}, {38, 0xFFFF}, {40, 0xFFFF}, {42, 0xFFFF}, {14, 0xFFFF}}},
    {"ThirtyTwoBitAccumulateCarriesOut", true,
     {{36, 0xFFFF}, {38, 0xFFFF}, {40, 0xFFFF}, {42, 0xFFFF}, {24, 1}, {26, 0}, {32, 1}, {34, 0}},
     {{36, 0}, {42, 0}, {14, 1}}},
    {"LowWordAliasesAtTheWideBlock", true, {{16, 3}, {8, 4}}, {{10, 12}, {36, 12}, {44, 0}}},
};

INSTANTIATE_TEST_SUITE_P(Simulator, Multiplier, ::testing::ValuesIn(multiplierCases),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
