#include "toolchain/compiler/ShortSort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <utility>
#include <vector>

namespace {

// The short sort puts equal keys in the order std::stable_sort does, at every length up to
// where it hands over and past it: many ties, few, none, already sorted and reversed.
TEST(ShortSort, OrdersAsTheStableSortDoes)
{
    using Item = std::pair<int, int>;  // key, then the place it started at
    const auto byKeyDescending = [](const Item &a, const Item &b) { return a.first > b.first; };
    std::mt19937 random(7);
    for (int keys : {1, 2, 3, 10, 1000})
        for (size_t length = 0; length <= 40; ++length)
            for (int shape = 0; shape < 3; ++shape) {
                std::vector<Item> items;
                for (size_t i = 0; i < length; ++i) {
                    const int key = shape == 0 ? int(random() % unsigned(keys)) : shape == 1 ? int(i) : -int(i);
                    items.emplace_back(key, int(i));
                }
                std::vector<Item> expected = items;
                std::stable_sort(expected.begin(), expected.end(), byKeyDescending);
                stableSortShort(items, byKeyDescending);
                ASSERT_EQ(items, expected) << keys << " keys, length " << length << ", shape " << shape;
            }
}

} // namespace
