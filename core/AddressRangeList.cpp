// Size, span and overlap of tagged range lists; the lists are short (one range per section),
// so the overlap test compares every pair.
#include "core/AddressRangeList.h"

std::uint64_t rangeListSize(const TaggedRangeList &list, bool span)
{
    if (list.empty())
        return 0;
    if (span)
        return std::uint64_t(list.back().end) - list.front().start + 1;
    std::uint64_t total = 0;
    for (const TaggedAddressRange &r : list)
        total += r.length();
    return total;
}

bool rangeListsOverlap(const TaggedRangeList &a, const TaggedRangeList &b)
{
    for (const TaggedAddressRange &x : a) {
        for (const TaggedAddressRange &y : b) {
            if (y.start <= x.end && x.start <= y.end)
                return true;
        }
    }
    return false;
}

void removeRange(TaggedRangeList &list, std::size_t index)
{
    if (index < list.size())
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
}
