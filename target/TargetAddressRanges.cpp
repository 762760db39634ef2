// Merging insert and lookup of handled address ranges; the list stays short (one entry per
// erased block run), so a linear walk is all it needs.
#include "target/TargetAddressRanges.h"

#include <algorithm>

void TargetAddressRanges::addRange(uint32_t first, uint32_t last)
{
    if (last < first)
        std::swap(first, last);
    uint64_t newFirst = first;
    uint64_t newLast = last;
    std::vector<TargetAddressRange> kept;
    kept.reserve(m_ranges.size() + 1);
    for (const TargetAddressRange &range : m_ranges) {
        // 64-bit so that a range ending at 0xFFFFFFFF still counts as touching.
        if (uint64_t(range.last) + 1 < newFirst || newLast + 1 < range.first) {
            kept.push_back(range);
            continue;
        }
        newFirst = std::min<uint64_t>(newFirst, range.first);
        newLast = std::max<uint64_t>(newLast, range.last);
    }
    const TargetAddressRange merged{uint32_t(newFirst), uint32_t(newLast)};
    auto at = std::find_if(kept.begin(), kept.end(), [&](const TargetAddressRange &r) { return r.first > merged.first; });
    kept.insert(at, merged);
    m_ranges = std::move(kept);
}

const TargetAddressRange *TargetAddressRanges::findRange(uint32_t address) const
{
    for (const TargetAddressRange &range : m_ranges) {
        if (range.contains(address))
            return &range;
    }
    return nullptr;
}
