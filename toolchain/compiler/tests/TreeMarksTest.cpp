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

} // namespace
