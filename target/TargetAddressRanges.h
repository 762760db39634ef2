// Inclusive address ranges a target operation has already handled (erased, described): kept
// merged and in address order so that containment and overlap questions are one walk.
#pragma once

#include <cstdint>
#include <vector>

struct TargetAddressRange {
    uint32_t first;
    uint32_t last; // inclusive

    bool contains(uint32_t address) const { return address >= first && address <= last; }
    bool operator==(const TargetAddressRange &other) const = default;
};

class TargetAddressRanges {
public:
    // Adds [first, last]; ranges that overlap or touch it become one with it.
    void addRange(uint32_t first, uint32_t last);
    // The range holding the address, or null.
    const TargetAddressRange *findRange(uint32_t address) const;
    void clear() { m_ranges.clear(); }
    bool empty() const { return m_ranges.empty(); }
    std::size_t size() const { return m_ranges.size(); }
    const std::vector<TargetAddressRange> &ranges() const { return m_ranges; }
    auto begin() const { return m_ranges.begin(); }
    auto end() const { return m_ranges.end(); }

private:
    std::vector<TargetAddressRange> m_ranges;
};
