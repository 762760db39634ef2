// The output sections and where they go: the reached fragments gathered by name and cut at
// the ends of straight-line code, -T address-range groups, the section symbols' values,
// relaxation until nothing moves, and the overflow and overlap checks.
#include "toolchain/linker/SectionLayout.h"

#include "toolchain/linker/HLinker.h"
#include "toolchain/linker/LinkContext.h"
#include "toolchain/linker/LinkTarget.h"

#include "core/ToolDiagnostics.h"

#include <algorithm>
#include <cstdio>
#include <ostream>

namespace {

// Relaxation only ever lengthens instructions, so it settles; the bound turns a fault in an
// item's relaxation into an error instead of a hang.
constexpr int maxResolutionRounds = 1000;

// Whether a fragment taken from an input section must start at an even address: anything
// but single bytes may be a word (instructions, words, addresses, reserved space), and the
// core ignores the low bit of a word address, so an odd start corrupts its neighbour.
// A fragment that aligns itself or sets its own origin is left as it is.
bool needsWordStart(VobjFragment *fragment)
{
    for (VobjInsn *item : fragment->items) {
        const VobjClass c = item->objectClass();
        if (item->isMarker() || c == VobjClass::ResetLocusInsn || c == VobjClass::LocalInsn
            || c == VobjClass::BreakInsn || c == VobjClass::LinkIf || c == VobjClass::EndLinkIf)
            continue;
        if (c == VobjClass::OriginInsn)
            return false;
        if (c == VobjClass::AlignInsn) {
            if (static_cast<VobjAlignInsn *>(item)->alignment % 2 == 0)
                return false;
            continue;
        }
        if (c == VobjClass::DefBytesInsn && static_cast<VobjDefBytesInsn *>(item)->width == 1)
            continue;
        return true;
    }
    return false;
}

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

bool AddressRangeGroup::allocateBeyond(uint32_t size)
{
    if (currentRange >= ranges.size()) {
        currentAddress += size;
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

int32_t SectionLayout::sectionEnd(VobjName sectionName)
{
    const int32_t placed = m_sectionInfo[sectionName].placedAddress;
    uint32_t end = uint32_t(placed);
    if (VobjSection *section = m_context.outputModule->findSectionInfo(sectionName))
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

bool SectionLayout::resolveAddresses(bool relax, bool worstCase)
{
    int rounds = 0;
    do {
        m_context.progress("Info: Run address resolution...");
        m_changed = false;
        m_moved = false;
        m_sizeFollowsOthers = false;
        MemoryArena *previous = setCurrentArena(m_context.outputModule->arena());
        for (const auto &group : m_context.options.groups) {
            group->reset();
            uint32_t start = group->currentAddress;
            const std::vector<VobjName> &names = group->sectionNames;
            for (size_t k = 0; k < names.size(); ++k) {
                const VobjName name = names[k];
                VobjSection *section = m_context.outputModule->findSectionInfo(name);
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
                // One walk for both ends: the contents' own (signed, for the end symbol) and
                // the placed one that the next section follows. The group's last section
                // needs it only for an end symbol that the link refers to: nothing reads the
                // value of a symbol that marking did not reach.
                if (!followedInGroup(names, k) && !(info.endSymbol && info.endSymbol->marked))
                    continue;
                bool any = false;
                int32_t contentEnd = 0;
                uint32_t end = start;
                for (VobjFragment *fragment : section->fragments)
                    for (VobjInsn *item : fragment->items)
                        if (item->address >= 0) {
                            const int32_t size = item->size();
                            const int32_t itemEnd = item->address + size;
                            if (!any || itemEnd > contentEnd)
                                contentEnd = itemEnd;
                            any = true;
                            end = std::max(end, uint32_t(item->address) + uint32_t(size));
                        }
                if (info.endSymbol) {
                    info.endSymbol->value = new VobjConstExpr(contentEnd);
                    info.endSymbolValue = contentEnd;
                }
                start = end;
            }
        }
        for (VobjSection *section : m_context.outputModule->sections)
            placeSection(section, relax, worstCase);
        setCurrentArena(previous);
        if (++rounds >= maxResolutionRounds && m_changed) {
            m_context.diag().error() << "address resolution does not settle after " << rounds << " rounds"
                                     << std::endl;
            break;
        }
    } while (relax && m_changed);
    m_endsPlaced = !worstCase && !(relax && m_changed);
    m_atRest = !m_changed && !m_moved;
    m_restWorstCase = worstCase;
    m_restRelaxed = relax;
    m_plainRepeats = !relax && !worstCase && !m_sizeFollowsOthers && m_ownGroups.empty() && sectionsStartAsPlaced();
    return false;
}

bool SectionLayout::followedInGroup(const std::vector<VobjName> &names, size_t k) const
{
    for (size_t later = k + 1; later < names.size(); ++later)
        if (m_context.outputModule->findSectionInfo(names[later]))
            return true;
    return false;
}

bool SectionLayout::sectionsStartAsPlaced() const
{
    // The start of a resolution, as resolveAddresses makes it, on the items as they lie now.
    for (const auto &group : m_context.options.groups) {
        uint32_t start = group->ranges.empty() ? 0 : group->ranges.front().low;
        const std::vector<VobjName> &names = group->sectionNames;
        for (size_t k = 0; k < names.size(); ++k) {
            if (!m_context.outputModule->findSectionInfo(names[k]))
                continue;
            const auto found = m_sectionInfo.find(names[k]);
            if (found == m_sectionInfo.end() || found->second.placedAddress != int32_t(start))
                return false;
            const SectionInfo &info = found->second;
            if (!followedInGroup(names, k) && !(info.endSymbol && info.endSymbol->marked))
                continue;
            const int32_t contentEnd = info.contentPlaced ? info.contentEnd : 0;
            if (info.endSymbol && info.endSymbolValue != contentEnd)
                return false;
            if (info.contentPlaced)
                start = std::max(start, info.followedEnd);
        }
    }
    return true;
}

bool SectionLayout::takePlainLayoutAsWorstCase()
{
    if (!m_plainRepeats)
        return false;
    // What that resolution would leave: nothing moved or changed, its sizing the worst case.
    m_plainRepeats = false;
    m_changed = false;
    m_moved = false;
    m_endsPlaced = false;
    m_atRest = true;
    m_restWorstCase = true;
    m_restRelaxed = false;
    return true;
}

bool SectionLayout::resolveAddressesAgain(bool relax, bool worstCase)
{
    if (!m_atRest || m_restWorstCase != worstCase || (relax && !m_restRelaxed))
        return resolveAddresses(relax, worstCase);
    // What the one round that would run says, and its outcome: nothing changed.
    m_context.progress("Info: Run address resolution...");
    m_changed = false;
    return false;
}

void SectionLayout::placeSection(VobjSection *section, bool relax, bool worstCase)
{
    // Only a whole resolution says whether the ends it finds stand.
    m_endsPlaced = false;
    m_plainRepeats = false;
    SectionInfo &info = m_sectionInfo[section->name()];
    if (!info.placed) {
        m_context.diag().error() << "section " << vobjNameView(section->name()) << " has not been placed" << std::endl;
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
    // Placed at their own sizes, the items' end as the overflow check takes it and their runs
    // as the overlap check builds its intervals are found on the way: those checks would
    // otherwise walk every item once more each. Reserved space and a copied section's
    // stand-in take a size that other items' addresses decide, which may have moved since
    // they were placed: a section with either is walked again.
    // Only the runs are kept item by item (the labels and other items of no size add their
    // address to the overflow check's end); the ends come from them afterwards. A fragment
    // that starts again in another range, or an item of negative size, leaves the checks to
    // walk the items themselves. The checks follow the relaxing resolutions: a layout that
    // does not relax is one the optimiser works on, and another comes after it.
    bool usable = relax && !worstCase;
    bool moved = false;
    std::vector<PlacedRun> &runs = info.placedRuns;
    runs.clear();
    uint32_t runHigh = 0;
    uint32_t zeroEnd = 0;
    // The ends the next resolution's start reads off these items, as it reads them.
    bool contentPlaced = false;
    int32_t contentEnd = 0;
    uint32_t followedEnd = 0;
    for (size_t fragmentIndex = 0; fragmentIndex < section->fragments.size(); ++fragmentIndex) {
        VobjFragment *fragment = section->fragments[fragmentIndex];
        // A fragment never straddles two ranges: when it does not fit it starts again in the
        // next one. ORG can seek back into an earlier range, so the restarts are bounded.
        size_t restarts = 0;
        bool again = true;
        while (again) {
            again = false;
            const VobjList<VobjInsn *> &items = fragment->items;
            const size_t count = items.size();
            for (size_t itemIndex = 0; itemIndex < count; ++itemIndex) {
                // Tens of thousands of modules' items do not stay in the caches from one
                // layout to the next: asked for a few items ahead, each arrives in time.
                if (itemIndex + VobjPrefetchDistance < count)
                    vobjPrefetchItem(items[itemIndex + VobjPrefetchDistance]);
                VobjInsn *item = items[itemIndex];
                const VobjClass c = item->objectClass();
                if (c == VobjClass::OriginInsn) {
                    const uint32_t at = base + uint32_t(static_cast<VobjOriginInsn *>(item)->origin);
                    moved |= item->address != int32_t(at);
                    item->setAddress(int32_t(at));
                    group.seek(at);
                } else {
                    moved |= item->address != int32_t(group.currentAddress);
                    item->setAddress(int32_t(group.currentAddress));
                }
                const int32_t n = worstCase ? item->maxSize() : item->size();
                if (c == VobjClass::SpaceInsn || c == VobjClass::InitInsn)
                    m_sizeFollowsOthers = true;
                if (const int32_t at = item->address; at >= 0) {
                    const int32_t itemEnd = at + n;
                    if (!contentPlaced || itemEnd > contentEnd)
                        contentEnd = itemEnd;
                    contentPlaced = true;
                    followedEnd = std::max(followedEnd, uint32_t(at) + uint32_t(n));
                }
                if (usable) {
                    usable = c != VobjClass::SpaceInsn && c != VobjClass::InitInsn;
                    if (const int32_t placedAt = item->address; placedAt >= 0) {
                        const uint32_t low = uint32_t(placedAt);
                        if (n > 0) {
                            if (runs.empty() || runHigh + 1 != low) {
                                if (!runs.empty())
                                    runs.back().high = runHigh;
                                runs.push_back({low, 0, uint32_t(fragmentIndex), uint32_t(itemIndex)});
                            }
                            runHigh = low + uint32_t(n) - 1;
                        } else if (n == 0) {
                            zeroEnd = std::max(zeroEnd, low);
                        } else {
                            usable = false;
                        }
                    }
                }
                if (!group.allocate(uint32_t(n > 0 ? n : 0)) && restarts++ <= group.ranges.size()) {
                    again = true;
                    usable = false;
                    // The ends found so far include the items' first places.
                    m_sizeFollowsOthers = true;
                    break;
                }
            }
        }
    }
    m_moved |= moved;
    uint32_t end = zeroEnd;
    uint64_t itemsEnd = 0;
    if (!runs.empty())
        runs.back().high = runHigh;
    for (const PlacedRun &run : runs) {
        end = std::max(end, run.high + 1);
        itemsEnd = std::max(itemsEnd, uint64_t(run.high) + 1);
    }
    info.contentPlaced = contentPlaced;
    info.contentEnd = contentEnd;
    info.followedEnd = followedEnd;
    info.placedSection = usable ? section : nullptr;
    info.placedEnd = end;
    info.placedItemsEnd = itemsEnd;
    info.placedRunsWhole = usable;
    if (relax) {
        const VobjProcessorMode mode = m_context.target->processorMode();
        for (VobjFragment *fragment : section->fragments) {
            VobjList<VobjInsn *> &items = fragment->items;
            for (size_t i = 0; i < items.size(); ++i) {
                // The items placed above are out of the caches again in a large link.
                if (i + VobjPrefetchDistance < items.size())
                    vobjPrefetchItem(items[i + VobjPrefetchDistance]);
                if (items[i]->relax(items, i, mode))
                    m_changed = true;
            }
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

std::string SectionLayout::memorySegmentName(const AddressRangeGroup &group) const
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
    for (const auto &[name, address] : m_context.options.definedConstants) {
        if (name.size() <= prefix.size() + suffix.size() || name.compare(0, prefix.size(), prefix) != 0
            || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
            continue;
        const std::string segment = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
        const auto size = m_context.options.definedConstants.find(prefix + segment + "_Size");
        if (size == m_context.options.definedConstants.end() || size->second <= 0 || address < 0)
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

void SectionLayout::checkGroupOverflow()
{
    m_groupOverflow = false;
    for (VobjSection *section : m_context.outputModule->sections) {
        const auto it = m_context.options.sectionGroups.find(section->name());
        if (it == m_context.options.sectionGroups.end())
            continue;
        uint32_t end = 0;
        const auto placed = m_sectionInfo.find(section->name());
        if (m_endsPlaced && placed != m_sectionInfo.end() && placed->second.placedSection == section) {
            end = placed->second.placedEnd;
        } else {
            for (VobjFragment *fragment : section->fragments)
                for (VobjInsn *item : fragment->items) {
                    const uint32_t itemEnd = uint32_t(item->address) + uint32_t(item->size());
                    if (item->address >= 0 && itemEnd > end)
                        end = itemEnd;
                }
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
        m_context.diag().error() << vobjNameView(section->name()) << " needs " << groupedDigits(needed) << " bytes; "
                                 << (segment.empty() ? std::string() : segment + " ") << rangesText(group)
                                 << " has " << groupedDigits(has) << "; " << groupedDigits(shortBy) << " short"
                                 << std::endl;
        m_groupOverflow = true;
    }
}

// ---- output sections

void SectionLayout::transferFragments(const ReachedFragments &reachedByName)
{
    MemoryArena *previous = setCurrentArena(m_context.outputModule->arena());
    for (VobjName name : m_context.options.placementOrder) {
        const auto found = reachedByName.find(name);
        if (found == reachedByName.end())
            continue;
        const std::vector<std::pair<VobjSection *, VobjFragment *>> &reached = found->second.fragments;
        // The output fragment takes every reached item of the name and at most two items
        // more for each fragment: its list is made once at that size instead of growing
        // through every smaller one, which a link of many modules would leave behind unused.
        const size_t expected = found->second.items + 2 * reached.size();
        bool reserved = false;
        // The name's output section, once found or made, is the one every later fragment finds.
        VobjSection *output = nullptr;
        for (size_t r = 0; r < reached.size(); ++r) {
            const auto &[section, fragment] = reached[r];
            if (r + 2 < reached.size() && !reached[r + 2].second->items.empty())
                vobjPrefetchItem(reached[r + 2].second->items.front());
            if (!output)
                output = m_context.outputModule->findSectionInfo(name);
            if (!output) {
                output = m_context.outputModule->newSection(name);
                if (section->sectionKind() != 0)
                    output->setKind(section->sectionKind());
                SectionInfo &info = m_sectionInfo[name];
                if (info.beginSymbol)
                    info.beginSymbol->value = new VobjConstExpr(0);
            } else if (output->sectionKind() != 0 && section->sectionKind() != 0
                       && output->sectionKind() != section->sectionKind()) {
                m_context.diag().error() << "section flags mismatch for section '" << vobjNameView(name)
                                         << "'" << std::endl;
            }
            if (m_context.options.debugFlag)
                output->appendInsn(new VobjResetLocusInsn);
            if (!output->currentFragment)
                output->newFragment();
            if (!reserved) {
                VobjList<VobjInsn *> &items = output->currentFragment->items;
                items.reserve(items.size() + expected);
                reserved = true;
            }
            // Contributions are laid end to end; one that ends on an odd byte must
            // not push the next one's words to odd addresses.
            if (needsWordStart(fragment))
                output->appendInsn(new VobjAlignInsn(2));
            output->merge(fragment);
        }
    }
    setCurrentArena(previous);
}

void SectionLayout::breakApartFragments()
{
    MemoryArena *previous = setCurrentArena(m_context.outputModule->arena());
    m_linkConditions = false;
    std::vector<VobjFragment *> made;
    std::vector<uint32_t> ends; // item counts, in 32 bits as the layout's runs keep them
    for (const auto &[name, section] : m_context.outputModule->sectionsByName) {
        VobjList<VobjFragment *> taken = section->fragments;
        section->fragments.clear();
        section->currentFragment = nullptr;
        const bool aligned = section->sectionKind() == VobjSectionKindCode && !taken.empty()
            && !taken.front()->items.empty() && taken.front()->items.front()->objectClass() != VobjClass::AlignInsn;
        const auto endsFragment = [this](VobjInsn *item) {
            if (item->objectClass() == VobjClass::BreakInsn)
                return true;
            auto *insn = vobjCast<VobjProcessorInsn>(item);
            return insn && (insn->extraWord & 0xFFFF) == 0 && !m_context.target->fallsThrough(insn);
        };
        // One walk over the items makes the new fragments, tells each item its own and notes
        // where each fragment ends (counted over the old lists, the alignment first); the new
        // lists are filled afterwards from the old ones, which hold the items in order. So
        // each item is met once (a link of many modules finds none of them in the caches), and
        // each list is still made at its final size: grown item by item, tens of thousands of
        // them would leave most of their storage behind.
        MemoryArena *const sectionArena = section->fragments.get_allocator().arena();
        const auto makeFragment = [&] {
            MemoryArena *const current = setCurrentArena(sectionArena);
            made.push_back(new VobjFragment(section));
            setCurrentArena(current);
            return made.back();
        };
        made.clear();
        ends.clear();
        VobjFragment *current = makeFragment();
        VobjAlignInsn *align = nullptr;
        if (aligned) {
            align = new VobjAlignInsn(2);
            align->fragment = current;
        }
        size_t count = aligned ? 1 : 0;
        for (VobjFragment *fragment : taken)
            vobjForEachItem(fragment->items, [&](VobjInsn *item) {
                item->fragment = current;
                ++count;
                m_linkConditions = m_linkConditions || item->objectClass() == VobjClass::LinkIf;
                if (endsFragment(item)) {
                    ends.push_back(uint32_t(count));
                    current = makeFragment();
                }
            });
        ends.push_back(uint32_t(count));
        section->fragments.reserve(made.size());
        for (VobjFragment *fragment : made)
            section->fragments.push_back(fragment);
        // Nothing to cut in one fragment: its list becomes the new fragment's as it stands
        // instead of being copied into a second list of the same size, which would leave the
        // first behind unused (a link of many modules puts millions of bytes in it).
        if (made.size() == 1 && taken.size() == 1) {
            VobjFragment *fragment = made.front();
            fragment->items = std::move(taken.front()->items);
            taken.front()->items.clear();
            if (align)
                fragment->items.insert(fragment->items.begin(), align);
            section->currentFragment = fragment;
            continue;
        }
        size_t k = 0;
        made[0]->items.reserve(ends[0]);
        if (align)
            made[0]->items.push_back(align);
        size_t filled = align ? 1 : 0;
        for (VobjFragment *fragment : taken)
            for (VobjInsn *item : fragment->items) {
                while (filled == ends[k]) {
                    ++k;
                    made[k]->items.reserve(ends[k] - ends[k - 1]);
                }
                made[k]->items.push_back(item);
                ++filled;
            }
        // A cut after the last item leaves an empty fragment behind; it places nothing.
        if (section->fragments.size() > 1 && section->fragments.back()->items.empty())
            section->fragments.pop_back();
        section->currentFragment = section->fragments.back();
    }
    setCurrentArena(previous);
}

void SectionLayout::checkOverlappingSections()
{
    if (m_spaces.empty())
        m_spaces.resize(4);
    const VobjList<VobjSection *> &sections = m_context.outputModule->sections;
    m_itemsEnds.assign(sections.size(), 0);
    for (size_t index = 0; index < sections.size(); ++index) {
        VobjSection *section = sections[index];
        const int space = m_context.target->memorySpace(section->sectionKind());
        uint64_t &end = m_itemsEnds[index];
        // Where the last placement stands, its runs go in whole while none of them meets
        // what is there: item by item they would lengthen one interval each. From the first
        // run that meets something on, the items are taken one by one, as they report.
        size_t firstFragment = 0;
        size_t firstItem = 0;
        const auto placed = m_sectionInfo.find(section->name());
        if (m_endsPlaced && placed != m_sectionInfo.end() && placed->second.placedSection == section
            && placed->second.placedRunsWhole) {
            const SectionInfo &info = placed->second;
            end = info.placedItemsEnd;
            if (space < 0 || space > 3)
                continue;
            auto &intervals = m_spaces[size_t(space)];
            size_t r = 0;
            for (; r < info.placedRuns.size(); ++r) {
                const PlacedRun &run = info.placedRuns[r];
                auto it = std::upper_bound(intervals.begin(), intervals.end(), std::make_pair(run.low, UINT32_MAX));
                if ((it != intervals.end() && it->first <= run.high)
                    || (it != intervals.begin() && std::prev(it)->second >= run.low))
                    break;
                if (it != intervals.begin() && std::prev(it)->second + 1 == run.low)
                    std::prev(it)->second = run.high;
                else
                    intervals.insert(it, {run.low, run.high});
            }
            if (r == info.placedRuns.size())
                continue;
            firstFragment = info.placedRuns[r].fragment;
            firstItem = info.placedRuns[r].item;
        }
        if (space < 0 || space > 3) {
            // Only the end, for the address-space check.
            for (VobjFragment *fragment : section->fragments)
                for (VobjInsn *item : fragment->items)
                    if (const int32_t n = item->size(); n != 0 && item->address >= 0)
                        end = std::max(end, uint64_t(uint32_t(item->address)) + uint32_t(n));
            continue;
        }
        auto &intervals = m_spaces[size_t(space)];
        for (size_t f = firstFragment; f < section->fragments.size(); ++f) {
            const VobjList<VobjInsn *> &items = section->fragments[f]->items;
            for (size_t i = f == firstFragment ? firstItem : 0; i < items.size(); ++i) {
                VobjInsn *item = items[i];
                const int32_t n = item->size();
                if (n != 0 && item->address >= 0)
                    end = std::max(end, uint64_t(uint32_t(item->address)) + uint32_t(n));
                if (n <= 0 || item->address < 0)
                    continue;
                const uint32_t lo = uint32_t(item->address);
                const uint32_t hi = lo + uint32_t(n) - 1;
                // Intervals are kept sorted by low bound and disjoint.
                auto it = std::upper_bound(intervals.begin(), intervals.end(), std::make_pair(lo, UINT32_MAX));
                bool meets = false;
                if (it != intervals.end() && it->first <= hi)
                    meets = true;
                if (it != intervals.begin() && std::prev(it)->second >= lo)
                    meets = true;
                if (meets) {
                    // Two items at one address is never a sound image.
                    m_context.diag().error() << "in section " << vobjNameView(section->name())
                                             << ": multiple items assigned to address range 0x" << std::hex << lo
                                             << " through 0x" << hi << std::dec << std::endl;
                    continue;
                }
                // Items mostly follow each other without a gap: one that starts where the
                // interval before it ends lengthens it, so the list holds runs, not items.
                if (it != intervals.begin() && std::prev(it)->second + 1 == lo)
                    std::prev(it)->second = hi;
                else
                    intervals.insert(it, {lo, hi});
            }
        }
    }
}

std::vector<VobjSection *> SectionLayout::outputSectionsByName() const
{
    const VobjList<VobjSection *> &all = m_context.outputModule->sections;
    std::vector<VobjSection *> sections(all.begin(), all.end());
    std::stable_sort(sections.begin(), sections.end(), [](VobjSection *a, VobjSection *b) {
        return vobjNameView(a->name()) < vobjNameView(b->name());
    });
    return sections;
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
