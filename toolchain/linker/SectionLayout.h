// The output sections and where they go: the reached fragments gathered by section name,
// cut again where straight-line code ends, laid out through the -T address ranges with
// relaxation until nothing moves, and checked for overflow and overlaps.
#pragma once

#include "objfile/VobjPool.h"
#include "toolchain/linker/ReachedFragments.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class AddressRangeGroup;
class LinkContext;
class LinkInputs;
class VobjSection;
class VobjSymbol;

// A stretch of placed items, each starting where the one before it ends; the first of them
// is item `item` of fragment `fragment`.
struct PlacedRun {
    uint32_t low;
    uint32_t high; // inclusive
    uint32_t fragment;
    uint32_t item;
};

struct SectionInfo {
    int32_t placedAddress = 0;
    bool placed = false;
    AddressRangeGroup *group = nullptr;
    VobjSymbol *beginSymbol = nullptr;
    VobjSymbol *endSymbol = nullptr;
    // Where the items of placedSection end (past the last byte of any placed one, 0 when
    // none is), as its last placement left them, sized as they are.
    VobjSection *placedSection = nullptr;
    uint32_t placedEnd = 0;
    // The same placement for the overlap check: the end it takes (past the last byte of any
    // item of a size other than 0) and the items of positive size as runs; usable only
    // when placedRunsWhole (no fragment had to start again in another range).
    uint64_t placedItemsEnd = 0;
    std::vector<PlacedRun> placedRuns;
    bool placedRunsWhole = false;
    // What the start of the next resolution reads of the last placement: whether it placed an
    // item at 0 or above, the contents' end (signed, for the end symbol) and the placed end
    // the next section follows; and the end symbol's value the last resolution gave.
    bool contentPlaced = false;
    int32_t contentEnd = 0;
    uint32_t followedEnd = 0;
    int64_t endSymbolValue = 0;
};

// Lowest address and highest address + size over the placed items; 0 when none is placed.
int32_t sectionContentStart(VobjSection *section);
int32_t sectionContentEnd(VobjSection *section);

class SectionLayout {
public:
    SectionLayout(LinkContext &context, LinkInputs &inputs) : m_context(context), m_inputs(inputs) {}

    // The reached fragments of every input section, in -T order, into the output module.
    void transferFragments(const ReachedFragments &reached);
    void breakApartFragments();
    // Whether the output held LINKIF items when its fragments were broken apart; nothing
    // after that adds any, so without them the pass that resolves them has nothing to do.
    bool hasLinkConditions() const { return m_linkConditions; }
    // Places every output section; with relax, repeats until no item changes its size.
    bool resolveAddresses(bool relax, bool worstCase);
    // The same, for a caller that has changed no item since the last resolution: when that
    // one came to rest in the same sizing (its last round moved nothing, and relaxed nothing
    // where relax is asked for now), another would only repeat it, so the addresses stand.
    bool resolveAddressesAgain(bool relax, bool worstCase);
    // For a caller that has changed no item since the last resolution, a plain one, and has
    // found every item's worst-case size to be the size it was placed at: a worst-case
    // resolution would then place every item where it is and give every section symbol the
    // value it has, when the sections would start where they do and no item's size follows
    // other items' addresses (reserved space, a copied section's stand-in). True when so: the
    // layout then stands as that resolution would leave it, and resolveAddressesAgain(false,
    // true) keeps it.
    bool takePlainLayoutAsWorstCase();
    void placeSection(VobjSection *section, bool relax, bool worstCase);
    int32_t sectionEnd(VobjName sectionName);
    // Every section that ends beyond its group's last range is an error naming the bytes it
    // needs, the memory it had and the shortfall.
    void checkGroupOverflow();
    // The memory segment (from the build's ___NAME_Address/___NAME_Size symbols) that holds
    // the group's ranges; empty when none does.
    std::string memorySegmentName(const AddressRangeGroup &group) const;
    // Also finds where each output section's items end, for the address-space check that
    // follows it, so the items are walked once for both.
    void checkOverlappingSections();
    // The end (address past the last byte) of the items of the output module's section at
    // `index`, as the last overlap check found it; 0 for a section without placed bytes.
    uint64_t itemsEnd(size_t index) const { return index < m_itemsEnds.size() ? m_itemsEnds[index] : 0; }

    // Output sections sorted by their name text, the order the image and encoding use.
    std::vector<VobjSection *> outputSectionsByName() const;

    SectionInfo &info(VobjName sectionName) { return m_sectionInfo[sectionName]; }
    const std::map<VobjName, SectionInfo> &sectionInfo() const { return m_sectionInfo; }
    // A section did not fit its memory: what overlaps and limits would add is its echo.
    bool groupOverflow() const { return m_groupOverflow; }

private:
    // Whether the start of a resolution now would find every section where the last one put
    // it and every end symbol at its value.
    bool sectionsStartAsPlaced() const;
    // Whether a section of the output follows names[k] in its group.
    bool followedInGroup(const std::vector<VobjName> &names, size_t k) const;

    LinkContext &m_context;
    LinkInputs &m_inputs;
    std::map<VobjName, SectionInfo> m_sectionInfo;
    std::vector<std::unique_ptr<AddressRangeGroup>> m_ownGroups; // of unplaced sections
    std::vector<std::vector<std::pair<uint32_t, uint32_t>>> m_spaces; // overlap intervals
    std::vector<uint64_t> m_itemsEnds; // by output section, from the overlap check
    bool m_changed = false;
    // The last resolution's last round left every item where the round before it had put
    // it, sized as m_restWorstCase says, and relaxed nothing (m_restRelaxed: it tried).
    bool m_moved = false;
    bool m_atRest = false;
    bool m_restWorstCase = false;
    bool m_restRelaxed = false;
    // The last resolution was plain, and a repeat of it would start every section where it
    // does, give the section symbols their values and size every item as it did.
    bool m_plainRepeats = false;
    // The round under way placed an item whose size follows other items' addresses.
    bool m_sizeFollowsOthers = false;
    bool m_groupOverflow = false;
    bool m_linkConditions = true;
    // The sections' placed ends stand: the last resolution placed every item at its own
    // size and changed none after that (it came to rest, or did not relax).
    bool m_endsPlaced = false;
};
