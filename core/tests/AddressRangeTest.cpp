// Tagged address-range lists: ordering, every merge rule (overlap, adjacency both ways, the
// guards at both ends of the address space, tags kept apart) and the containment lookups.
#include "core/AddressRange.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct R {
    std::uint32_t start, end;
    int tag;
};

std::vector<R> contents(const AddressRangeList &list)
{
    std::vector<R> out;
    for (const AddressRange &r : list)
        out.push_back({r.start, r.end, r.tag});
    return out;
}

void expectRanges(const AddressRangeList &list, const std::vector<R> &expected)
{
    const std::vector<R> actual = contents(list);
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        EXPECT_EQ(actual[i].start, expected[i].start) << "range " << i;
        EXPECT_EQ(actual[i].end, expected[i].end) << "range " << i;
        EXPECT_EQ(actual[i].tag, expected[i].tag) << "range " << i;
    }
}

struct MergeCase {
    const char *name;
    std::vector<R> added; // each added with merge
    std::vector<R> expected;
};

class AddressRangeMerge : public ::testing::TestWithParam<MergeCase> {};

TEST_P(AddressRangeMerge, Merges)
{
    AddressRangeList list;
    for (const R &r : GetParam().added)
        list.add(r.start, r.end, r.tag, true);
    expectRanges(list, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AddressRangeMerge,
    ::testing::Values(
        MergeCase{"following", {{0x1000, 0x10FF, 0}, {0x1100, 0x11FF, 0}}, {{0x1000, 0x11FF, 0}}},
        MergeCase{"otherTagStaysApart", {{0x1000, 0x10FF, 0}, {0x1100, 0x11FF, 1}},
                  {{0x1000, 0x10FF, 0}, {0x1100, 0x11FF, 1}}},
        MergeCase{"absorbsNeighbourAfter", {{0x2000, 0x20FF, 0}, {0x1000, 0x1FFF, 0}}, {{0x1000, 0x20FF, 0}}},
        MergeCase{"topGuard", {{0x0, 0x10, 0}, {0xFFFFFF00, 0xFFFFFFFF, 0}}, {{0x0, 0x10, 0}, {0xFFFFFF00, 0xFFFFFFFF, 0}}},
        MergeCase{"bottomGuard", {{0xFFFFFF00, 0xFFFFFFFF, 0}, {0x0, 0x10, 0}}, {{0x0, 0x10, 0}, {0xFFFFFF00, 0xFFFFFFFF, 0}}},
        MergeCase{"spansThree",
                  {{0x100, 0x1FF, 2}, {0x300, 0x3FF, 2}, {0x500, 0x5FF, 2}, {0x180, 0x580, 2}},
                  {{0x100, 0x5FF, 2}}},
        MergeCase{"overlapOfOtherTagKept", {{0x100, 0x1FF, 1}, {0x180, 0x280, 0}},
                  {{0x100, 0x1FF, 1}, {0x180, 0x280, 0}}},
        MergeCase{"reversedBounds", {{0x20, 0x10, 0}}, {{0x10, 0x20, 0}}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(AddressRangeList, WithoutMergingAnEqualRangeGoesFirst)
{
    AddressRangeList list;
    list.add(0x100, 0x1FF, 1, false);
    list.add(0x100, 0x1FF, 2, false);
    list.add(0x50, 0x60, 0, false);
    expectRanges(list, {{0x50, 0x60, 0}, {0x100, 0x1FF, 2}, {0x100, 0x1FF, 1}});
}

TEST(AddressRangeList, LookupsNeedBothBoundsInOneRange)
{
    AddressRangeList list;
    addSymbolRange(list, 0x1000, 0x10FF, false);
    addSymbolRange(list, 0x1100, 0x11FF, false);
    EXPECT_EQ(findSymbolAt(list, 0x1100), &list.at(1));
    EXPECT_EQ(findSymbolInRange(list, 0x1010, 0x1020), &list.at(0));
    // Each end lies in some range, but no single range holds both.
    EXPECT_EQ(findSymbolInRange(list, 0x10F0, 0x1110), nullptr);
    EXPECT_EQ(findSymbolAt(list, 0x0FFF), nullptr);
    // Low above high is still contained when both lie inside.
    EXPECT_TRUE(list.at(0).contains(0x1020, 0x1010));
}

TEST(AddressRange, OverlapNeedsASharedAddress)
{
    const AddressRange a(0x100, 0x1FF);
    EXPECT_TRUE(a.overlaps(AddressRange(0x1FF, 0x300)));
    EXPECT_TRUE(a.overlaps(AddressRange(0x0, 0x100)));
    EXPECT_TRUE(a.overlaps(AddressRange(0x0, 0x1000)));
    EXPECT_FALSE(a.overlaps(AddressRange(0x200, 0x300)));
    EXPECT_EQ(AddressRange(0, 0xFFFFFFFF).length(), 0x100000000ull);
}

} // namespace
