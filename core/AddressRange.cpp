// Insertion and merging of tagged address ranges; the lists are short, so each merge pass
// simply walks the whole list again until nothing changes.
#include "core/AddressRange.h"

#include <algorithm>

void AddressRangeList::add(std::uint32_t start, std::uint32_t end, int tag, bool merge)
{
    AddressRange r(start, end, tag);
    if (merge) {
        for (bool changed = true; changed;) {
            changed = false;
            for (auto it = m_ranges.begin(); it != m_ranges.end();) {
                if (it->tag == r.tag && r.overlaps(*it)) {
                    r.start = std::min(r.start, it->start);
                    r.end = std::max(r.end, it->end);
                    it = m_ranges.erase(it);
                    changed = true;
                } else {
                    ++it;
                }
            }
        }
        // The guards keep end + 1 and start - 1 from wrapping round the address space.
        for (bool changed = true; changed;) {
            changed = false;
            for (auto it = m_ranges.begin(); it != m_ranges.end();) {
                if (it->tag == r.tag && r.end != 0xFFFFFFFFu && it->start == r.end + 1) {
                    r.end = it->end;
                } else if (it->tag == r.tag && r.start != 0 && it->end == r.start - 1) {
                    r.start = it->start;
                } else {
                    ++it;
                    continue;
                }
                it = m_ranges.erase(it);
                changed = true;
            }
        }
    }
    auto position = std::find_if(m_ranges.begin(), m_ranges.end(),
                                 [&](const AddressRange &p) { return p.start >= r.start; });
    m_ranges.insert(position, r);
}

const AddressRange *AddressRangeList::findInRange(std::uint32_t low, std::uint32_t high) const
{
    for (const AddressRange &r : m_ranges) {
        if (r.contains(low, high))
            return &r;
    }
    return nullptr;
}
