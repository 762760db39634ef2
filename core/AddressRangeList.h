// Lists of inclusive address ranges tagged with their owner, as the load files and the memory
// windows keep them: their total size, their span and whether two lists overlap.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct TaggedAddressRange {
    std::uint32_t start;
    std::uint32_t end; // inclusive
    const void *tag;   // the owner (a section, a memory element); never dereferenced here

    // 64-bit: the whole 32-bit address space is 2^32 bytes long.
    std::uint64_t length() const { return std::uint64_t(end) - start + 1; }
};

// In the order the ranges were added.
using TaggedRangeList = std::vector<TaggedAddressRange>;

// 0 for an empty list; with span, last end - first start + 1; otherwise the sum of the lengths.
std::uint64_t rangeListSize(const TaggedRangeList &list, bool span);
bool rangeListsOverlap(const TaggedRangeList &a, const TaggedRangeList &b);
// Deletes the range at index and closes the gap; an index outside the list changes nothing.
void removeRange(TaggedRangeList &list, std::size_t index);
