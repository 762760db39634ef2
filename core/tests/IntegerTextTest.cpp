// Radix text, C literals and hexadecimal byte text; printf is the oracle for radix 8, 10 and 16
// and for floating formats, which must not follow the process locale.
#include "core/IntegerText.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>

namespace {

TEST(IntegerText, FormatsInEveryRadix)
{
    EXPECT_EQ(formatSigned(-255, 16), "-ff");
    EXPECT_EQ(formatUnsigned(0, 2), "0");
    EXPECT_EQ(formatUnsigned(35, 36), "z");
    EXPECT_EQ(formatUnsigned(36, 36), "10");
    EXPECT_EQ(formatUnsigned(5, 2), "101");
    EXPECT_EQ(formatUnsigned(~uint64_t(0), 2), std::string(64, '1'));
    EXPECT_EQ(formatSigned(std::numeric_limits<int64_t>::min(), 10), "-9223372036854775808");
    EXPECT_EQ(formatSigned(std::numeric_limits<int64_t>::min(), 2), "-1" + std::string(63, '0'));
    // A radix the digit table cannot serve is read as 10 instead of hanging.
    EXPECT_EQ(formatUnsigned(42, 1), "42");
    EXPECT_EQ(formatUnsigned(42, 37), "42");
}

TEST(IntegerText, AgreesWithPrintfOnAWideSpread)
{
    uint64_t v = 1;
    for (int i = 0; i < 200; ++i, v = v * 6364136223846793005ULL + 1442695040888963407ULL) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%llx", static_cast<unsigned long long>(v));
        ASSERT_EQ(formatUnsigned(v, 16), buffer);
        std::snprintf(buffer, sizeof buffer, "%llo", static_cast<unsigned long long>(v));
        ASSERT_EQ(formatUnsigned(v, 8), buffer);
        std::snprintf(buffer, sizeof buffer, "%lld", static_cast<long long>(v));
        ASSERT_EQ(formatSigned(static_cast<int64_t>(v), 10), buffer);
    }
}

struct LiteralCase {
    const char *text;
    int64_t expected;
};

void PrintTo(const LiteralCase &c, std::ostream *out) { *out << '"' << c.text << '"'; }

class IntegerLiteral : public testing::TestWithParam<LiteralCase> {};

TEST_P(IntegerLiteral, Parses)
{
    EXPECT_EQ(parseIntegerLiteral(GetParam().text), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Literals, IntegerLiteral,
    testing::Values(LiteralCase{"0x1Fu", 31}, LiteralCase{"-010", -8}, LiteralCase{"0b101", 5},
                    LiteralCase{"  +42L", 42}, LiteralCase{"12UL", 12}, LiteralCase{"0", 0},
                    LiteralCase{"", 0}, LiteralCase{"-", 0}, LiteralCase{"\t\n7", 7},
                    LiteralCase{"0xffffffffffffffff", -1},
                    LiteralCase{"18446744073709551617", 1}, // wraps modulo 2^64
                    LiteralCase{"-9223372036854775808", std::numeric_limits<int64_t>::min()},
                    // Digits are not checked against the radix; upper case is code - 55.
                    LiteralCase{"09", 9}, LiteralCase{"1A", 20}, LiteralCase{"0X1", 33 * 8 + 1},
                    LiteralCase{"0B1", 11 * 8 + 1}));

TEST(IntegerText, LiteralFromNullAndFromAView)
{
    EXPECT_EQ(parseIntegerLiteral(static_cast<const char *>(nullptr)), 0);
    EXPECT_EQ(parseIntegerLiteral(std::string_view("0x1F00", 4)), 31);
}

TEST(IntegerText, DoublesIgnoreTheProcessLocale)
{
    // Qt programs take the user's locale; a decimal comma there must not leak into our text.
    const char *previous = std::setlocale(LC_ALL, nullptr);
    const std::string saved = previous ? previous : "C";
    const bool german = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    EXPECT_EQ(formatDouble(1.5, "%g"), "1.5");
    EXPECT_EQ(parseDouble("2.25xyz"), 2.25);
    std::setlocale(LC_ALL, saved.c_str());
    if (!german)
        GTEST_LOG_(INFO) << "de_DE.UTF-8 not installed; locale independence checked in C only";
}

TEST(IntegerText, DoubleFormatting)
{
    EXPECT_EQ(formatDouble(std::nan(""), "%g"), "NaN");
    EXPECT_EQ(formatDouble(-INFINITY, "%g"), "Inf");
    EXPECT_EQ(formatDouble(0.1, "%.3e"), "1.000e-01");
    EXPECT_EQ(formatDouble(1e300, "%f").size(), 308u);
    EXPECT_EQ(formatDouble(2.0, "value=%5.1f%%"), "value=  2.0%");
    EXPECT_EQ(formatDouble(2.0, "%d"), "2");
    EXPECT_EQ(formatDouble(2.0, "%*g"), "2");
    EXPECT_EQ(formatDouble(2.0, nullptr), "2");
    EXPECT_EQ(parseDouble("  -1e3"), -1000.0);
    EXPECT_EQ(parseDouble("abc"), 0.0);
    EXPECT_EQ(parseDouble(nullptr), 0.0);
}

TEST(IntegerText, BytesToHex)
{
    const uint8_t bytes[] = {0x0F, 0xA0};
    char out[8];
    EXPECT_EQ(bytesToHex(bytes, out, 2, false), 4);
    EXPECT_STREQ(out, "0FA0");
    EXPECT_EQ(bytesToHex(bytes, out, 2, true), 5);
    EXPECT_STREQ(out, "0F A0");
    EXPECT_EQ(bytesToHex(bytes, out, 0, true), 0);
    EXPECT_STREQ(out, "");
}

struct HexCase {
    const char *text;
    int length;
    int maximum;
    std::vector<uint8_t> expected;
};

void PrintTo(const HexCase &c, std::ostream *out) { *out << '"' << c.text << '"'; }

class HexToBytes : public testing::TestWithParam<HexCase> {};

TEST_P(HexToBytes, Reads)
{
    const HexCase &c = GetParam();
    uint8_t out[16] = {};
    const int n = hexToBytes(c.text, out, c.length, c.maximum);
    EXPECT_EQ(std::vector<uint8_t>(out, out + n), c.expected);
    EXPECT_EQ(hexToBytes(c.text, nullptr, c.length, c.maximum), n);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, HexToBytes,
    testing::Values(HexCase{"0F A0", -1, -1, {0x0F, 0xA0}}, HexCase{"0fa0", -1, -1, {0x0F, 0xA0}},
                    HexCase{"7", -1, -1, {7}}, HexCase{"1:2:ab", -1, -1, {1, 2, 0xAB}},
                    HexCase{"abc", -1, -1, {0xAB, 0x0C}}, HexCase{"0102", 3, -1, {1, 0}},
                    HexCase{"010203", -1, 2, {1, 2}}, HexCase{"01 2", -1, 2, {1, 2}},
                    HexCase{"01", -1, 0, {}}, HexCase{"", -1, -1, {}},
                    HexCase{"zz", -1, -1, {}}));

TEST(IntegerText, HexToBytesOfNullIsEmpty)
{
    EXPECT_EQ(hexToBytes(nullptr, nullptr), 0);
}

} // namespace
