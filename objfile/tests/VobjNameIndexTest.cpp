// A scope's name index against a tree map of the same insertions: the same entries in the
// same order, whatever order the names come in, through merges of its unsorted tail.
#include "objfile/VobjNameIndex.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

std::vector<VobjName> namesInHandleOrder(int count, const std::string &prefix)
{
    std::vector<VobjName> names;
    for (int i = 0; i < count; ++i)
        names.push_back(vobjIntern(prefix + std::to_string(i)));
    std::sort(names.begin(), names.end(), std::less<VobjName>());
    return names;
}

void expectSame(VobjNameIndex<int> &index, const std::map<VobjName, int> &expected)
{
    ASSERT_EQ(index.size(), expected.size());
    auto it = expected.begin();
    for (const auto &[name, value] : index) {
        ASSERT_EQ(name, it->first);
        ASSERT_EQ(value, it->second);
        ++it;
    }
}

struct Order {
    const char *what;
    int count;
    bool shuffled;
    bool reversed;
    // Ascending runs that each lie below the one before (names from later pools), when > 0.
    int runs = 0;
};

// Names of their own for each order (its text is in them), arranged as the order says.
std::vector<VobjName> arrangedNames(const Order &order)
{
    std::vector<VobjName> names = namesInHandleOrder(order.count, std::string("index_") + order.what);
    if (order.reversed)
        std::reverse(names.begin(), names.end());
    if (order.shuffled)
        std::shuffle(names.begin(), names.end(), std::mt19937(7));
    if (order.runs > 0) {
        std::vector<VobjName> runs;
        const size_t length = names.size() / size_t(order.runs);
        for (size_t end = names.size(); end > 0; end -= std::min(end, length))
            runs.insert(runs.end(), names.begin() + long(end - std::min(end, length)), names.begin() + long(end));
        names = runs;
    }
    return names;
}

TEST(VobjNameIndex, MatchesATreeMapForEveryOrderOfInsertion)
{
    const Order orders[] = {
        {"ascending", 300, false, false},
        {"descending", 300, false, true},
        {"shuffled", 3000, true, false},
        {"few shuffled", 10, true, false},
    };
    MemoryArena arena;
    for (const Order &order : orders) {
        SCOPED_TRACE(order.what);
        const std::vector<VobjName> names = arrangedNames(order);
        VobjNameIndex<int> index{VobjAllocator<std::pair<VobjName, int>>(&arena)};
        std::map<VobjName, int> expected;
        for (size_t i = 0; i < names.size(); ++i) {
            index[names[i]] = int(i);
            expected[names[i]] = int(i);
            // A lookup between insertions finds the tail's names as well as the sorted ones.
            if (i % 7 == 0) {
                ASSERT_NE(index.find(names[i / 2]), index.end());
                EXPECT_EQ(index.find(names[i / 2])->second, expected[names[i / 2]]);
            }
        }
        expectSame(index, expected);
        // Assigning again keeps one entry; a missing name is not found.
        for (size_t i = 0; i < names.size(); i += 3) {
            index[names[i]] = -int(i);
            expected[names[i]] = -int(i);
        }
        EXPECT_EQ(index.count(vobjIntern("index_never_added")), 0u);
        EXPECT_EQ(index.find(vobjIntern("index_never_added")), index.end());
        EXPECT_THROW(index.at(vobjIntern("index_never_added")), std::out_of_range);
        expectSame(index, expected);
        for (size_t i = 0; i < names.size(); i += 2) {
            EXPECT_EQ(index.erase(names[i]), 1u);
            expected.erase(names[i]);
        }
        EXPECT_EQ(index.erase(names[0]), 0u);
        expectSame(index, expected);
        EXPECT_EQ(index.at(names[1]), expected.at(names[1]));
    }
}

TEST(VobjNameIndex, StartsEmptyAndLivesInItsArena)
{
    MemoryArena arena;
    VobjNameIndex<int> index{VobjAllocator<std::pair<VobjName, int>>(&arena)};
    EXPECT_TRUE(index.empty());
    EXPECT_EQ(index.begin(), index.end());
    index[vobjIntern("index_only")] = 5;
    EXPECT_FALSE(index.empty());
    EXPECT_GT(arena.used(), 0u);
    EXPECT_EQ(index.at(vobjIntern("index_only")), 5);
}


TEST(VobjNameIndex, ShrinkingKeepsTheEntriesAndTheIndexGrowsAgain)
{
    MemoryArena arena;
    VobjNameIndex<int> index{VobjAllocator<std::pair<VobjName, int>>(&arena)};
    std::map<VobjName, int> expected;
    const std::vector<VobjName> names = namesInHandleOrder(40, "index_shrunk_");
    // Out of handle order, so that some wait in the tail when the index is shrunk.
    for (int i = 39; i >= 0; i -= 3) {
        index[names[size_t(i)]] = i;
        expected[names[size_t(i)]] = i;
    }
    index.shrinkToFit();
    expectSame(index, expected);
    for (int i = 0; i < 40; i += 2) {
        index[names[size_t(i)]] = -i;
        expected[names[size_t(i)]] = -i;
    }
    index.shrinkToFit();
    expectSame(index, expected);
    // Emptied and shrunk to nothing, it starts again from no storage.
    for (const auto &[name, value] : expected)
        EXPECT_EQ(index.erase(name), 1u);
    index.shrinkToFit();
    EXPECT_TRUE(index.empty());
    EXPECT_EQ(index.begin(), index.end());
    index[names[5]] = 5;
    index[names[1]] = 1;
    expectSame(index, {{names[1], 1}, {names[5], 5}});
}

TEST(VobjNameIndex, StorageItGivesUpServesTheArenasNextContainer)
{
    MemoryArena arena;
    VobjNameIndex<int> index{VobjAllocator<std::pair<VobjName, int>>(&arena)};
    const std::vector<VobjName> names = namesInHandleOrder(5, "index_recycled_");
    for (int i = 0; i < 5; ++i)
        index[names[size_t(i)]] = i;
    // Eight entries' room, five used: shrinking gives the eight back to the arena.
    index.shrinkToFit();
    const std::uint32_t used = arena.used();
    VobjList<std::pair<VobjName, int>> list{VobjAllocator<std::pair<VobjName, int>>(&arena)};
    list.reserve(8);
    EXPECT_EQ(arena.used(), used);
}

} // namespace

TEST(VobjNameIndex, AppendedNamesSortOnceAndATwiceAddedNameIsTold)
{
    const Order orders[] = {
        {"appended ascending", 200, false, false},
        {"appended descending", 200, false, true},
        {"appended shuffled", 2000, true, false},
        {"appended in three runs", 900, false, false, 3},
        {"appended in forty runs", 2000, false, false, 40},
    };
    MemoryArena arena;
    for (const Order &order : orders) {
        SCOPED_TRACE(order.what);
        const std::vector<VobjName> names = arrangedNames(order);
        VobjNameIndex<int> index{VobjAllocator<std::pair<VobjName, int>>(&arena)};
        std::map<VobjName, int> expected;
        index.reserve(names.size() / 2);
        for (size_t i = 0; i < names.size(); ++i) {
            index.appendUnsorted(names[i], int(i));
            expected[names[i]] = int(i);
        }
        EXPECT_TRUE(index.sortAppended());
        expectSame(index, expected);
        // Sorted, it is an ordinary index again.
        index[names[0]] = -1;
        expected[names[0]] = -1;
        EXPECT_EQ(index.find(names[names.size() / 2])->second, expected[names[names.size() / 2]]);
        expectSame(index, expected);

        index.appendUnsorted(names[3], 99);
        EXPECT_FALSE(index.sortAppended());
        index.clear();
        EXPECT_TRUE(index.empty());
        EXPECT_EQ(index.find(names[3]), index.end());
        index[names[3]] = 3;
        EXPECT_EQ(index.at(names[3]), 3);
    }
}
