#include "toolchain/compiler/TreeMarks.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(TreeMarks, MarksEachNodeAndTagOnce)
{
    int nodes[3] = {};
    TreeMarks marks;
    EXPECT_FALSE(marks.contains(&nodes[0]));
    EXPECT_TRUE(marks.insert(&nodes[0]));
    EXPECT_FALSE(marks.insert(&nodes[0]));
    EXPECT_TRUE(marks.contains(&nodes[0]));
    EXPECT_FALSE(marks.contains(&nodes[1]));
    // A node passed in another way is another mark.
    EXPECT_TRUE(marks.insert(&nodes[0], 1));
    EXPECT_FALSE(marks.insert(&nodes[0], 1));
    EXPECT_FALSE(marks.contains(&nodes[1], 1));
    const auto pointerTag = reinterpret_cast<std::uintptr_t>(&nodes[2]) << 2;
    EXPECT_TRUE(marks.insert(&nodes[1], pointerTag | 1));
    EXPECT_TRUE(marks.insert(&nodes[1], pointerTag | 2));
    EXPECT_FALSE(marks.insert(&nodes[1], pointerTag | 1));
}

TEST(TreeMarks, ClearForgetsEveryMarkAndGrowingKeepsThem)
{
    std::vector<long> nodes(20000);
    TreeMarks marks;
    for (int round = 0; round < 3; ++round) {
        for (size_t i = 0; i < nodes.size(); ++i)
            ASSERT_TRUE(marks.insert(&nodes[i], i % 2)) << "round " << round << " node " << i;
        for (size_t i = 0; i < nodes.size(); ++i) {
            ASSERT_TRUE(marks.contains(&nodes[i], i % 2));
            ASSERT_FALSE(marks.contains(&nodes[i], 1 - i % 2));
            ASSERT_FALSE(marks.insert(&nodes[i], i % 2));
        }
        marks.clear();
        for (const long &node : nodes)
            ASSERT_FALSE(marks.contains(&node, 0));
    }
}

// A set ended hands its table to the next one made: none of its marks may show there, however
// many sets came and went, nor may two sets alive at once see each other's.
TEST(TreeMarks, ASetMadeAfterAnotherEndedStartsEmpty)
{
    std::vector<long> nodes(5000);
    for (int round = 0; round < 4; ++round) {
        TreeMarks outer;
        for (size_t i = 0; i < nodes.size(); i += 2)
            ASSERT_TRUE(outer.insert(&nodes[i], 1));
        {
            TreeMarks ended;
            for (const long &node : nodes)
                ASSERT_TRUE(ended.insert(&node, 1));
        }
        TreeMarks next;
        for (size_t i = 0; i < nodes.size(); ++i) {
            ASSERT_FALSE(next.contains(&nodes[i], 1)) << "round " << round << " node " << i;
            ASSERT_TRUE(next.insert(&nodes[i], 1));
            ASSERT_EQ(outer.contains(&nodes[i], 1), i % 2 == 0);
        }
        TreeMarks copy = next;
        next.clear();
        ASSERT_TRUE(copy.contains(&nodes[7], 1));
        ASSERT_FALSE(next.contains(&nodes[7], 1));
    }
}

} // namespace
