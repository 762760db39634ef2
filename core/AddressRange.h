// Sorted lists of inclusive address ranges with a small tag (an access code, a kind): the
// memory ranges derived from a memory map, the ranges a target erases, a debugger's code ranges.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct AddressRange {
    AddressRange() = default;
    // The smaller address becomes the start, so start <= end always holds.
    AddressRange(std::uint32_t a, std::uint32_t b, int tag = 0)
        : start(a < b ? a : b), end(a < b ? b : a), tag(tag) {}

    // Both bounds lie in the range; they are not reordered.
    bool contains(std::uint32_t low, std::uint32_t high) const
    {
        return low >= start && low <= end && high >= start && high <= end;
    }
    // Sharing one address is enough; ranges that only touch do not overlap.
    bool overlaps(const AddressRange &other) const
    {
        return (other.start >= start && other.start <= end) || (other.end >= start && other.end <= end)
            || (other.start <= start && other.end >= end);
    }
    std::uint64_t length() const { return std::uint64_t(end) - start + 1; }
    bool operator==(const AddressRange &) const = default;

    std::uint32_t start = 0;
    std::uint32_t end = 0; // inclusive
    int tag = 0;
};

// Ascending by start; a range added with a start already present goes before the ranges
// that have it. Pointers handed out stay valid until the list is next changed.
class AddressRangeList {
public:
    // With merge, the new range first absorbs every range of its tag that overlaps it, then
    // every range of its tag that adjoins it; ranges of other tags are never merged.
    void add(std::uint32_t start, std::uint32_t end, int tag, bool merge);
    // The first range in list order that holds both bounds, or null.
    const AddressRange *findInRange(std::uint32_t low, std::uint32_t high) const;
    const AddressRange *findAt(std::uint32_t address) const { return findInRange(address, address); }

    std::size_t size() const { return m_ranges.size(); }
    bool isEmpty() const { return m_ranges.empty(); }
    const AddressRange &at(std::size_t index) const { return m_ranges.at(index); }
    std::vector<AddressRange>::const_iterator begin() const { return m_ranges.begin(); }
    std::vector<AddressRange>::const_iterator end() const { return m_ranges.end(); }
    void clear() { m_ranges.clear(); }

private:
    std::vector<AddressRange> m_ranges;
};

// The debugger's table of memory ranges is such a list with the access code as tag.
using MemoryRangeTable = AddressRangeList;

// The free-function forms the load files and the debugger use.
inline void addSymbolRange(AddressRangeList &list, std::uint32_t start, std::uint32_t end, bool merge)
{
    list.add(start, end, 0, merge);
}
inline void addSymbolRange(AddressRangeList &list, std::uint32_t start, std::uint32_t end, int tag, bool merge)
{
    list.add(start, end, tag, merge);
}
inline const AddressRange *findSymbolInRange(const AddressRangeList &list, std::uint32_t low, std::uint32_t high)
{
    return list.findInRange(low, high);
}
inline const AddressRange *findSymbolAt(const AddressRangeList &list, std::uint32_t address)
{
    return list.findAt(address);
}
