// Tab expansion and owned copies of 8-bit text, address range lists and the precise sleep.
#include "core/AddressRangeList.h"
#include "core/NarrowText.h"
#include "core/PreciseSleep.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>

namespace {

TEST(NarrowText, ExpandTabsToMultiplesOfEight)
{
    EXPECT_EQ(expandTabs("abcdefg\tx"), "abcdefg x");
    EXPECT_EQ(expandTabs("\tx"), "        x");
    EXPECT_EQ(expandTabs("abcdefgh\tx"), "abcdefgh        x");
    EXPECT_EQ(expandTabs("a\t\tb"), "a               b");
    EXPECT_EQ(expandTabs("no tabs"), "no tabs");
    EXPECT_EQ(expandTabs(""), "");
}

TEST(NarrowText, NewStringCopyIsExactAndTerminated)
{
    const char bytes[] = {'a', '\0', 'b', 'c'};
    char *copy = newStringCopy(bytes, 3);
    EXPECT_EQ(std::memcmp(copy, bytes, 3), 0);
    EXPECT_EQ(copy[3], '\0');
    delete[] copy;
    char *empty = newStringCopy(nullptr, 5);
    EXPECT_STREQ(empty, "");
    delete[] empty;
}

TEST(AddressRangeList, SizeAndSpan)
{
    const TaggedRangeList list = {{0x100, 0x1FF, nullptr}, {0x300, 0x30F, nullptr}};
    EXPECT_EQ(rangeListSize(list, false), 272u);
    EXPECT_EQ(rangeListSize(list, true), 528u);
    EXPECT_EQ(rangeListSize({}, true), 0u);
    EXPECT_EQ(rangeListSize({{0, 0xFFFFFFFF, nullptr}}, false), 0x100000000ULL);
}

TEST(AddressRangeList, OverlapInEveryArrangement)
{
    const TaggedRangeList a = {{0x100, 0x1FF, nullptr}};
    auto overlaps = [&](uint32_t s, uint32_t e) { return rangeListsOverlap(a, {{s, e, nullptr}}); };
    EXPECT_TRUE(overlaps(0x80, 0x100));  // end inside
    EXPECT_TRUE(overlaps(0x1FF, 0x300)); // start inside
    EXPECT_TRUE(overlaps(0x0, 0x1000));  // covers
    EXPECT_TRUE(overlaps(0x120, 0x130)); // inside
    EXPECT_FALSE(overlaps(0x200, 0x300));
    EXPECT_FALSE(overlaps(0x0, 0xFF));
    EXPECT_FALSE(rangeListsOverlap(a, {}));
}

TEST(AddressRangeList, RemoveClosesTheGap)
{
    int owner = 0;
    TaggedRangeList list = {{1, 1, nullptr}, {2, 2, &owner}, {3, 3, nullptr}};
    removeRange(list, 0);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].start, 2u);
    EXPECT_EQ(list[0].tag, &owner);
    removeRange(list, 5);
    EXPECT_EQ(list.size(), 2u);
}

TEST(PreciseSleep, SleepsAtLeastTheTimeAsked)
{
    const auto start = std::chrono::steady_clock::now();
    preciseSleep(3);
    preciseSleep(0);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(3));
}

} // namespace
