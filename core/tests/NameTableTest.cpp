// Interning: equal texts give one entry, modes convert case and slashes on a copy, explicit
// lengths are honoured byte for byte, and the table keeps working far past its first size.
#include "core/NameTable.h"

#include <gtest/gtest.h>

#include <climits>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string textOf(const InternedName *name) { return std::string(name->text, name->length); }

TEST(NameTable, EqualTextsGiveOneEntry)
{
    const InternedName *a = internName("main", 2);
    EXPECT_EQ(internName("main", 2), a);
    EXPECT_EQ(internStdString(std::string("main"), 2), a);
    EXPECT_EQ(internNameN("mainly", 4, 2), a);
    EXPECT_NE(internName("Main", 2), a);
    EXPECT_EQ(a->length, 4);
    EXPECT_EQ(a->text[4], '\0');
}

struct ModeCase {
    const char *text;
    int mode;
    const char *expected;
};

void PrintTo(const ModeCase &c, std::ostream *out) { *out << c.expected; }

class NameTableMode : public testing::TestWithParam<ModeCase> {};

TEST_P(NameTableMode, ConvertsACopy)
{
    const ModeCase &c = GetParam();
    std::string original = c.text;
    const InternedName *name = internName(original.c_str(), c.mode);
    EXPECT_EQ(textOf(name), c.expected);
    EXPECT_EQ(name, internName(c.expected, 2));
    EXPECT_EQ(original, c.text);
}

INSTANTIATE_TEST_SUITE_P(Modes, NameTableMode,
                         testing::Values(ModeCase{"Main", 1, "main"},
                                         ModeCase{"a\\b", 0x13, "a/b"},
                                         ModeCase{"a\\b", 0x10, "A/B"},
                                         ModeCase{"C:\\Src\\X.c", 0x11, "c:/src/x.c"},
                                         ModeCase{"a/b", 0x22, "a\\b"},
                                         ModeCase{"MiXeD", 0x03, "MiXeD"},
                                         ModeCase{"ab\xE9", 0, "AB\xE9"}));

TEST(NameTable, ExplicitLengthCopiesExactlyThoseBytesNulIncluded)
{
    const char bytes[] = {'a', '\0', 'b'};
    const InternedName *withNul = internNameN(bytes, 3, 2);
    EXPECT_EQ(withNul->length, 3);
    EXPECT_EQ(std::string(withNul->text, 3), std::string(bytes, 3));
    EXPECT_NE(withNul, internName("a", 2));
    EXPECT_EQ(internNameN(bytes, 3, 2), withNul);
    // A converting mode reads exactly length bytes too, not up to a terminator.
    const char unterminated[] = {'X', 'Y', 'Z'};
    EXPECT_EQ(textOf(internNameN(unterminated, 2, 1)), "xy");
    EXPECT_EQ(internStdString(std::string(bytes, 3), 2), withNul);
}

TEST(NameTable, LongTextsAndEmptyTexts)
{
    const std::string longText(5000, 'q');
    const InternedName *a = internStdString(longText, 2);
    EXPECT_EQ(textOf(a), longText);
    EXPECT_EQ(internStdString(std::string(5000, 'Q'), 1), a);
    const InternedName *empty = internName("", 2);
    EXPECT_EQ(empty->length, 0);
    EXPECT_EQ(internName(nullptr, 2), empty);
    EXPECT_EQ(internNameN("abc", 0, 1), empty);
}

TEST(NameTable, DecimalNames)
{
    EXPECT_EQ(textOf(internDecimal(0)), "0");
    EXPECT_EQ(textOf(internDecimal(-42)), "-42");
    EXPECT_EQ(textOf(internDecimal(INT_MIN)), "-2147483648");
    EXPECT_EQ(internDecimal(1234), internName("1234", 2));
}

TEST(NameTable, IdentityHoldsAcrossGrowth)
{
    std::vector<const InternedName *> first;
    for (int i = 0; i < 50000; ++i)
        first.push_back(internStdString("growth_" + std::to_string(i), 2));
    for (int i = 0; i < 50000; ++i) {
        const InternedName *again = internStdString("growth_" + std::to_string(i), 2);
        ASSERT_EQ(again, first[static_cast<size_t>(i)]) << i;
        ASSERT_EQ(textOf(again), "growth_" + std::to_string(i));
    }
}

// A table made larger at once keeps the names it held, and the names that come after, many
// of them sharing a bucket, keep one entry each.
TEST(NameTable, IdentityHoldsAcrossAReserveAndFullBuckets)
{
    std::vector<const InternedName *> first;
    for (int i = 0; i < 3000; ++i)
        first.push_back(internStdString("reserved_long_name_for_the_table_" + std::to_string(i), 2));
    reserveInternedNames(400000);
    reserveInternedNames(10); // never smaller
    for (int i = 0; i < 3000; ++i) {
        const InternedName *again = internStdString("reserved_long_name_for_the_table_" + std::to_string(i), 2);
        ASSERT_EQ(again, first[static_cast<size_t>(i)]) << i;
    }
    for (int i = 3000; i < 60000; ++i)
        first.push_back(internStdString("reserved_long_name_for_the_table_" + std::to_string(i), 2));
    for (int i = 0; i < 60000; ++i)
        ASSERT_EQ(internStdString("reserved_long_name_for_the_table_" + std::to_string(i), 2),
                  first[static_cast<size_t>(i)])
            << i;
}

// Names of up to eight bytes are answered from a cache of recent ones: texts that share
// their bytes but not their length (a trailing NUL) stay apart, and many short names that
// meet in the cache's slots each keep their one entry.
TEST(NameTable, ShortNamesKeepOneEntryEachThroughTheRecentCache)
{
    const char bytes[] = {'r', '1', '\0', '\0', 'x', 'y', 'z', 'w', 'v'};
    const InternedName *two = internNameN(bytes, 2, 2);
    const InternedName *three = internNameN(bytes, 3, 2);
    const InternedName *four = internNameN(bytes, 4, 2);
    EXPECT_NE(two, three);
    EXPECT_NE(three, four);
    EXPECT_EQ(three->length, 3);
    EXPECT_EQ(internNameN(bytes, 3, 2), three);
    EXPECT_EQ(internName("r1", 2), two);
    // Eight bytes use the cache, nine do not; both give the table's one entry.
    EXPECT_EQ(textOf(internNameN("abcdefgh", 8, 2)), "abcdefgh");
    EXPECT_EQ(internNameN("abcdefghi", 8, 2), internName("abcdefgh", 2));
    EXPECT_EQ(internNameN(bytes, 9, 2)->length, 9);
    std::vector<const InternedName *> first;
    for (int i = 0; i < 20000; ++i)
        first.push_back(internStdString("s" + std::to_string(i), 2));
    for (int i = 19999; i >= 0; --i)
        ASSERT_EQ(internStdString("s" + std::to_string(i), 2), first[static_cast<size_t>(i)]) << i;
}

// Up to sixteen bytes are cached as their first and last eight: texts of nine to sixteen bytes
// that differ only in the middle, or only in the bytes the two words share, or only in their
// length stay apart; and every length from 0 to 40 (the table's word-at-a-time hash and its
// short tails) finds its one entry again.
TEST(NameTable, TextsUpToSixteenBytesKeepOneEntryEachThroughTheRecentCache)
{
    const std::string base = "dependencies/tmp/abcdefghijklmnopqrstuvwxyz";
    for (size_t length = 9; length <= 16; ++length) {
        const std::string text = base.substr(0, length);
        const InternedName *name = internStdString(text, 2);
        EXPECT_EQ(textOf(name), text);
        for (size_t at = 0; at < length; ++at) {
            std::string other = text;
            other[at] = '#';
            const InternedName *changed = internStdString(other, 2);
            ASSERT_NE(changed, name) << length << " " << at;
            ASSERT_EQ(textOf(changed), other);
            ASSERT_EQ(internStdString(other, 2), changed);
        }
        EXPECT_EQ(internStdString(text, 2), name);
        EXPECT_NE(internStdString(text + '\0', 2), name);
    }
    std::vector<const InternedName *> first;
    for (size_t length = 0; length <= 40; ++length)
        for (char c : {'a', 'b'})
            first.push_back(internStdString(std::string(length, c) + "z", 2));
    size_t i = 0;
    for (size_t length = 0; length <= 40; ++length)
        for (char c : {'a', 'b'}) {
            const std::string text = std::string(length, c) + "z";
            ASSERT_EQ(internStdString(text, 2), first[i]) << text;
            ASSERT_EQ(textOf(first[i++]), text);
        }
}

TEST(NameTable, StreamsItsText)
{
    std::ostringstream out;
    out << *internName("symbol", 2);
    EXPECT_EQ(out.str(), "symbol");
}

} // namespace
