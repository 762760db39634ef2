// A stable sort for the short lists of a function's variables, sorted at every pass: in place,
// where std::stable_sort takes a buffer from the heap each time. Longer lists go to it. A stable
// sort has one result, so both give the same order.
#pragma once

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

template <class T, class Less>
void stableSortShort(std::vector<T> &items, Less less)
{
    if (items.size() > 32) {
        std::stable_sort(items.begin(), items.end(), less);
        return;
    }
    for (size_t i = 1; i < items.size(); ++i) {
        T item = std::move(items[i]);
        size_t j = i;
        for (; j > 0 && less(item, items[j - 1]); --j)
            items[j] = std::move(items[j - 1]);
        items[j] = std::move(item);
    }
}
