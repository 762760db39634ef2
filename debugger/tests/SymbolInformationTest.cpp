// Text forms of symbol records: padded addresses, grouped sizes and the range text of each
// symbol class, including sizes of 0 and addresses above five digits.
#include "debugger/SymbolInformation.h"

#include <gtest/gtest.h>

namespace {

struct SymbolCase {
    std::uint32_t value, size;
    int symbolClass;
    const char *valueText, *sizeText, *addressText, *lastText, *rangeText;
};

class SymbolTexts : public ::testing::TestWithParam<SymbolCase> {};

TEST_P(SymbolTexts, Texts)
{
    const SymbolCase &c = GetParam();
    const SymbolInformation s(c.value, c.size, 3, c.symbolClass, false, {}, QStringLiteral("n"), {}, {});
    EXPECT_EQ(s.valueText(), QString::fromUtf8(c.valueText));
    EXPECT_EQ(s.sizeText(), QString::fromUtf8(c.sizeText));
    EXPECT_EQ(s.addressText(), QString::fromUtf8(c.addressText));
    EXPECT_EQ(s.lastAddressText(), QString::fromUtf8(c.lastText));
    EXPECT_EQ(s.rangeText(), QString::fromUtf8(c.rangeText));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SymbolTexts,
    ::testing::Values(SymbolCase{0xF000, 32, SymbolInformation::Variable, "0000f000", "32", "0f000", "0f01f",
                                 "0f000-0f01f"},
                      SymbolCase{0x200, 0, SymbolInformation::Label, "00000200", "", "00200", "", "00200"},
                      SymbolCase{0x200, 0, SymbolInformation::Section, "00000200", "", "00200", "", ""},
                      SymbolCase{0x1234, 4, SymbolInformation::Equate, "00001234", "4", "01234", "01237", ""},
                      SymbolCase{0x123456, 1234567, SymbolInformation::Function, "00123456", "1,234,567",
                                 "123456", "250adc", "123456-250adc"}));

TEST(SymbolInformation, RecordFields)
{
    const SymbolInformation s(0x4400, 2, 7, SymbolInformation::Function, true, QStringLiteral("/src/main.c"),
                              QStringLiteral("main"), QStringLiteral("int (void)"), QStringLiteral(".text"));
    EXPECT_EQ(s.lastAddress(), 0x4401u);
    EXPECT_TRUE(s.isLocal());
    EXPECT_EQ(s.line(), 7);
    EXPECT_EQ(s.sectionName(), QStringLiteral(".text"));
    const SegmentInformation segment(QStringLiteral("FLASH"), {}, 0x8000, 0x8000);
    EXPECT_EQ(segment.secondSize(), 0u);
    EXPECT_EQ(segment.start(), 0x8000u);
}

} // namespace
