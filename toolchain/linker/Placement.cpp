// Where the output sections go: -T address-range groups, the layout of fragments through
// their ranges, the section symbols' values and relaxation until nothing moves.
#include "toolchain/linker/HLinker.h"

#include "core/ToolDiagnostics.h"

#include <algorithm>
#include <cstdio>
#include <ostream>

namespace {

// Relaxation only ever lengthens instructions, so it settles; the bound turns a fault in an
// item's relaxation into an error instead of a hang.
constexpr int maxResolutionRounds = 1000;

} // namespace

// ---- groups

void AddressRangeGroup::reset()
{
    currentRange = 0;
    currentAddress = ranges.empty() ? 0 : ranges.front().low;
}

void AddressRangeGroup::seek(uint32_t address)
{
    currentAddress = address;
    currentRange = ranges.size();
    for (size_t i = 0; i < ranges.size(); ++i) {
        if (ranges[i].low <= address && address <= ranges[i].high) {
            currentRange = i;
            break;
        }
    }
}

bool AddressRangeGroup::allocate(uint32_t size)
{
    if (size == 0)
        return true;
    if (currentRange >= ranges.size()) {
        currentAddress += size;
        return true;
    }
    const uint64_t end = uint64_t(currentAddress) + size;
    if (end <= uint64_t(ranges[currentRange].high) + 1) {
        currentAddress = uint32_t(end);
        return true;
    }
    if (currentRange + 1 < ranges.size()) {
        ++currentRange;
        currentAddress = ranges[currentRange].low;
        return false;
    }
    // The last range overflows rather than losing the contents; the overflow check says so.
    currentRange = ranges.size();
    currentAddress += size;
    return true;
}

// ---- section extents

int32_t sectionContentStart(VobjSection *section)
{
    bool any = false;
    int32_t lowest = 0;
    for (VobjFragment *fragment : section->fragments)
        for (VobjInsn *item : fragment->items)
            if (item->address >= 0 && (!any || item->address < lowest)) {
                lowest = item->address;
                any = true;
            }
    return lowest;
}

int32_t sectionContentEnd(VobjSection *section)
{
    bool any = false;
    int32_t highest = 0;
    for (VobjFragment *fragment : section->fragments)
        for (VobjInsn *item : fragment->items)
            if (item->address >= 0) {
                const int32_t end = item->address + item->size();
                if (!any || end > highest)
                    highest = end;
                any = true;
            }
    return highest;
}

int32_t HLinker::sectionEnd(VobjName sectionName)
{
    const int32_t placed = m_sectionInfo[sectionName].placedAddress;
    uint32_t end = uint32_t(placed);
    if (VobjSection *section = m_outputModule->findSectionInfo(sectionName))
        for (VobjFragment *fragment : section->fragments)
            for (VobjInsn *item : fragment->items)
                if (item->address >= 0) {
                    const uint32_t itemEnd = uint32_t(item->address) + uint32_t(item->size());
                    if (itemEnd > end)
                        end = itemEnd;
                }
    return int32_t(end);
}

// ---- address resolution

bool HLinker::resolveAddresses(bool relax, bool worstCase)
{
    beforeAddressResolution();
    int rounds = 0;
    do {
        progress("Info: Run address resolution...");
        m_changed = false;
        beginResolutionRound();
        MemoryArena *previous = setCurrentArena(m_outputModule->arena());
        for (const auto &group : m_options.groups) {
            group->reset();
            uint32_t start = group->currentAddress;
            for (VobjName name : group->sectionNames) {
                VobjSection *section = m_outputModule->findSectionInfo(name);
                if (!section)
                    continue;
                SectionInfo &info = m_sectionInfo[name];
                if (info.placedAddress != int32_t(start))
                    m_changed = true;
                info.placedAddress = int32_t(start);
                info.placed = true;
                info.group = group.get();
                if (info.beginSymbol)
                    info.beginSymbol->value = new VobjConstExpr(int64_t(int32_t(start)));
                if (info.endSymbol)
                    info.endSymbol->value = new VobjConstExpr(sectionContentEnd(section));
                const uint32_t end = uint32_t(sectionEnd(name));
                start = end > start ? end : start;
            }
        }
        for (VobjSection *section : m_outputModule->sections)
            placeSection(section, relax, worstCase);
        setCurrentArena(previous);
        if (endResolutionRound())
            m_changed = true;
        if (++rounds >= maxResolutionRounds && m_changed) {
            diag().error() << "address resolution does not settle after " << rounds << " rounds" << std::endl;
            break;
        }
    } while (relax && m_changed);
    return afterAddressResolution();
}

void HLinker::placeSection(VobjSection *section, bool relax, bool worstCase)
{
    SectionInfo &info = m_sectionInfo[section->name()];
    if (!info.placed) {
        diag().error() << "section " << vobjNameView(section->name()) << " has not been placed" << std::endl;
        info.placed = true;
    }
    if (!info.group) {
        auto own = std::make_unique<AddressRangeGroup>();
        own->ranges.push_back({0, 0xFFFFF});
        own->highestBound = 0xFFFFF;
        own->reset();
        info.group = own.get();
        m_ownGroups.push_back(std::move(own));
    }
    AddressRangeGroup &group = *info.group;
    const uint32_t base = group.currentAddress;
    for (VobjFragment *fragment : section->fragments) {
        // A fragment never straddles two ranges: when it does not fit it starts again in the
        // next one. ORG can seek back into an earlier range, so the restarts are bounded.
        size_t restarts = 0;
        bool again = true;
        while (again) {
            again = false;
            for (VobjInsn *item : fragment->items) {
                if (auto *origin = vobjCast<VobjOriginInsn>(item)) {
                    const uint32_t at = base + uint32_t(origin->origin);
                    item->setAddress(int32_t(at));
                    group.seek(at);
                } else {
                    item->setAddress(int32_t(group.currentAddress));
                }
                const int32_t n = worstCase ? item->maxSize() : item->size();
                if (!group.allocate(uint32_t(n > 0 ? n : 0)) && restarts++ <= group.ranges.size()) {
                    again = true;
                    break;
                }
            }
        }
    }
    if (relax) {
        for (VobjFragment *fragment : section->fragments) {
            VobjList<VobjInsn *> &items = fragment->items;
            for (size_t i = 0; i < items.size(); ++i)
                if (items[i]->relax(items, i))
                    m_changed = true;
        }
    }
}

namespace {

// 62528 as "62,528": the overflow message's byte counts.
std::string groupedDigits(uint64_t value)
{
    std::string digits = std::to_string(value);
    for (int i = int(digits.size()) - 3; i > 0; i -= 3)
        digits.insert(size_t(i), 1, ',');
    return digits;
}

std::string rangesText(const AddressRangeGroup &group)
{
    std::string text;
    char piece[48];
    for (const linker::AddressRange &range : group.ranges) {
        std::snprintf(piece, sizeof piece, "%s0x%04X-0x%04X", text.empty() ? "" : ",", unsigned(range.low),
                      unsigned(range.high));
        text += piece;
    }
    return text;
}

} // namespace

std::string HLinker::memorySegmentName(const AddressRangeGroup &group) const
{
    // The build names each memory segment's start and size as ___NAME_Address and
    // ___NAME_Size; the smallest segment holding every range of the group names it.
    if (group.ranges.empty())
        return {};
    uint32_t low = group.ranges.front().low;
    for (const linker::AddressRange &range : group.ranges)
        low = std::min(low, range.low);
    std::string best;
    uint64_t bestSize = 0;
    static const std::string prefix = "___";
    static const std::string suffix = "_Address";
    for (const auto &[name, address] : m_options.definedConstants) {
        if (name.size() <= prefix.size() + suffix.size() || name.compare(0, prefix.size(), prefix) != 0
            || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
            continue;
        const std::string segment = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
        const auto size = m_options.definedConstants.find(prefix + segment + "_Size");
        if (size == m_options.definedConstants.end() || size->second <= 0 || address < 0)
            continue;
        const uint64_t first = uint64_t(address);
        const uint64_t end = first + uint64_t(size->second);
        if (low < first || uint64_t(group.highestBound) >= end)
            continue;
        if (best.empty() || uint64_t(size->second) < bestSize) {
            best = segment;
            bestSize = uint64_t(size->second);
        }
    }
    return best;
}

void HLinker::checkGroupOverflow()
{
    m_groupOverflow = false;
    for (VobjSection *section : m_outputModule->sections) {
        const auto it = m_options.sectionGroups.find(section->name());
        if (it == m_options.sectionGroups.end())
            continue;
        uint32_t end = 0;
        for (VobjFragment *fragment : section->fragments)
            for (VobjInsn *item : fragment->items) {
                const uint32_t itemEnd = uint32_t(item->address) + uint32_t(item->size());
                if (item->address >= 0 && itemEnd > end)
                    end = itemEnd;
            }
        const AddressRangeGroup &group = *it->second;
        const uint64_t limit = uint64_t(group.highestBound) + 1;
        if (end <= limit)
            continue;
        // Contents that do not fit their memory are never a usable program: the link fails
        // and says how much room the section wanted and how much it had.
        uint64_t needed = 0;
        for (VobjFragment *fragment : section->fragments)
            for (VobjInsn *item : fragment->items)
                needed += uint64_t(std::max<int32_t>(item->size(), 0));
        // A section that starts beyond the memory lacks its own bytes, not those of the
        // sections before it, which their own messages count.
        const uint64_t shortBy = std::min<uint64_t>(end - limit, needed);
        const uint64_t has = needed > shortBy ? needed - shortBy : 0;
        const std::string segment = memorySegmentName(group);
        diag().error() << vobjNameView(section->name()) << " needs " << groupedDigits(needed) << " bytes; "
                       << (segment.empty() ? std::string() : segment + " ") << rangesText(group) << " has "
                       << groupedDigits(has) << "; " << groupedDigits(shortBy) << " short" << std::endl;
        m_groupOverflow = true;
    }
}

void renameModuleSection(VobjModule *module, VobjName from, VobjName to)
{
    const auto it = module->sectionsByName.find(from);
    if (it != module->sectionsByName.end()) {
        VobjSection *section = it->second;
        module->sectionsByName.erase(it);
        section->setName(to);
        module->sectionsByName[to] = section;
    }
    for (VobjSection *section : module->sections)
        if (section->name() == from)
            section->setName(to);
}
