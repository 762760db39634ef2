#include "toolchain/compiler/TreeResults.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A result recorded again replaces the first; clearing forgets every one, however many the
// table grew to hold, and a node never recorded has none, false results included.
TEST(TreeResults, RecordsReplacesAndForgetsResults)
{
    std::vector<long> nodes(20000);
    TreeResults<long *> results;
    EXPECT_EQ(results.find(&nodes[0]), nullptr);
    results.set(&nodes[0], &nodes[1]);
    results.set(&nodes[0], &nodes[2]);
    ASSERT_NE(results.find(&nodes[0]), nullptr);
    EXPECT_EQ(*results.find(&nodes[0]), &nodes[2]);
    EXPECT_EQ(results.size(), 1u);
    for (int round = 0; round < 3; ++round) {
        results.clear();
        EXPECT_EQ(results.find(&nodes[0]), nullptr);
        for (size_t i = 0; i < nodes.size(); i += 2)
            results.set(&nodes[i], &nodes[(i + round) % nodes.size()]);
        for (size_t i = 0; i < nodes.size(); ++i) {
            const auto *found = results.find(&nodes[i]);
            if (i % 2) {
                ASSERT_EQ(found, nullptr) << "round " << round << " node " << i;
            } else {
                ASSERT_NE(found, nullptr) << "round " << round << " node " << i;
                ASSERT_EQ(*found, &nodes[(i + round) % nodes.size()]);
            }
        }
    }
    TreeResults<bool> holds;
    holds.set(&nodes[3], false);
    ASSERT_NE(holds.find(&nodes[3]), nullptr);
    EXPECT_FALSE(*holds.find(&nodes[3]));
    EXPECT_EQ(holds.find(&nodes[4]), nullptr);
}

} // namespace
