// Scopes, fragments, sections and modules: containment, marking, address ranges and
// section images, and the release of a module's arena.
#include "objfile/VobjModule.h"

#include <algorithm>
#include <new>

// ---- scopes

VobjScope::VobjScope(VobjClass c, int32_t scopeKind, MemoryArena *arena)
    : VobjObject(c), kind(uint8_t(scopeKind)), names(VobjAllocator<std::pair<VobjName, VobjObject *>>(arena)),
      children(VobjAllocator<VobjScope *>(arena))
{
}

void VobjScope::setParent(VobjScope *parent)
{
    scope = parent;
    if (parent)
        parent->children.push_back(this);
}

void VobjScope::markReached(bool value, VobjMarkWalk &walk)
{
    if (marked == value)
        return;
    marked = value;
    walk.follow(scope);
    walk.follow(start);
    walk.follow(end);
    if (kind == VobjScopeFunction)
        for (VobjScope *child : children)
            walk.follow(child);
}

// ---- fragments

void VobjFragment::appendInsn(VobjInsn *item)
{
    items.push_back(item);
    item->fragment = this;
}

void VobjFragment::splice(const VobjList<VobjInsn *> &moved)
{
    vobjForEachItem(moved, [this](VobjInsn *item) { appendInsn(item); });
}

void VobjFragment::markReached(bool value, VobjMarkWalk &walk)
{
    if (marked == value)
        return;
    marked = value;
    // Each item is marked with the position of the last locus before it.
    VobjLocus *current = walk.locus;
    for (VobjInsn *item : items) {
        if (item->isMarker()) {
            if (item->objectClass() == VobjClass::Locus)
                current = static_cast<VobjLocus *>(item);
            continue;
        }
        walk.follow(item, current);
    }
}

// ---- sections

VobjFragment *VobjSection::newFragment()
{
    // The fragment belongs where the section's own containers live (its module's arena).
    MemoryArena *previous = setCurrentArena(fragments.get_allocator().arena());
    currentFragment = new VobjFragment(this);
    setCurrentArena(previous);
    fragments.push_back(currentFragment);
    return currentFragment;
}

void VobjSection::appendInsn(VobjInsn *item)
{
    if (!currentFragment)
        newFragment();
    currentFragment->appendInsn(item);
}

void VobjSection::appendFragment(VobjFragment *fragment)
{
    fragment->section = this;
    fragments.push_back(fragment);
    currentFragment = fragment;
}

void VobjSection::merge(VobjFragment *fragment)
{
    if (!currentFragment)
        newFragment();
    if (fragment == currentFragment)
        return;
    currentFragment->splice(fragment->items);
    fragment->items.clear();
}

void VobjSection::computeAddressRange()
{
    bool any = false;
    uint32_t lo = 0;
    uint32_t hi = 0;
    for (VobjFragment *fragment : fragments) {
        for (VobjInsn *item : fragment->items) {
            if (item->address < 0)
                continue;
            const int32_t n = item->size();
            if (n <= 0)
                continue;
            const uint32_t first = uint32_t(item->address);
            const uint32_t last = first + uint32_t(n) - 1;
            if (!any || first < lo)
                lo = first;
            if (!any || last > hi)
                hi = last;
            any = true;
        }
    }
    low = any ? int32_t(lo) : -1;
    high = any ? int32_t(hi) : -1;
    rangeComputed = true;
}

int32_t VobjSection::size()
{
    if (!rangeComputed)
        computeAddressRange();
    if (low != -1 && high != -1)
        return int32_t(uint32_t(high) - uint32_t(low) + 1);
    uint32_t sum = 0;
    for (VobjFragment *fragment : fragments)
        for (VobjInsn *item : fragment->items)
            sum += uint32_t(item->size());
    return int32_t(sum);
}

int32_t VobjSection::totalSize()
{
    if (!totalComputed) {
        totalComputed = true;
        size();
        uint32_t sum = 0;
        for (VobjFragment *fragment : fragments)
            for (VobjInsn *item : fragment->items)
                sum += uint32_t(item->size());
        total = int32_t(sum);
    }
    return total;
}

void VobjSection::copyImage(uint8_t *buffer, uint32_t bufferSize)
{
    if (!rangeComputed)
        computeAddressRange();
    if (low == -1)
        return;
    for (VobjFragment *fragment : fragments) {
        for (VobjInsn *item : fragment->items) {
            if (item->address < 0)
                continue;
            const int32_t n = item->size();
            for (int32_t i = 0; i < n; ++i) {
                const uint64_t offset = uint64_t(uint32_t(item->address)) + uint64_t(i) - uint32_t(low);
                if (offset >= bufferSize)
                    break;
                buffer[offset] = item->byteAt(i);
            }
        }
    }
}

void VobjSection::copySectionBytes(uint8_t *buffer, uint32_t start, uint32_t length)
{
    const uint64_t stop = uint64_t(start) + length;
    for (VobjFragment *fragment : fragments) {
        for (VobjInsn *item : fragment->items) {
            if (item->address < 0)
                continue;
            const int32_t n = item->size();
            for (int32_t i = 0; i < n; ++i) {
                const uint64_t at = uint64_t(uint32_t(item->address)) + uint64_t(i);
                if (at >= start && at < stop)
                    buffer[at - start] = item->byteAt(i);
            }
        }
    }
}

void VobjSection::markReached(bool value, VobjMarkWalk &walk)
{
    if (marked == value)
        return;
    marked = value;
    for (VobjFragment *fragment : fragments)
        walk.follow(fragment);
}

// ---- modules

VobjModule::VobjModule(MemoryArena *arena, bool ownsArena)
    : VobjScope(VobjClass::Module, VobjScopeModule, arena),
      sectionsByName(VobjAllocator<std::pair<VobjName, VobjSection *>>(arena)),
      sections(VobjAllocator<VobjSection *>(arena)),
      publics(VobjAllocator<std::pair<VobjName, VobjSymbol *>>(arena)),
      symbols(VobjAllocator<VobjSymbol *>(arena)),
      attributes(VobjAllocator<std::pair<VobjName, VobjName>>(arena)), m_ownsArena(ownsArena), m_arena(arena)
{
}

VobjModule::Rare::Rare(MemoryArena *arena)
    : libraries(std::less<VobjName>(), VobjAllocator<VobjName>(arena)), codelets(VobjAllocator<VobjSymbol *>(arena))
{
}

VobjModule::Rare *VobjModule::rare()
{
    if (!m_rare)
        m_rare = new (m_arena->allocate(sizeof(Rare))) Rare(m_arena);
    return m_rare;
}

const VobjNameSet &VobjModule::libraries() const
{
    // Never grown: an empty set that no arena backs.
    static const VobjNameSet none(std::less<VobjName>(), VobjAllocator<VobjName>(static_cast<MemoryArena *>(nullptr)));
    return m_rare ? m_rare->libraries : none;
}

void VobjModule::addLibrary(VobjName name)
{
    rare()->libraries.insert(name);
}

const VobjList<VobjSymbol *> &VobjModule::codelets() const
{
    static const VobjList<VobjSymbol *> none(VobjAllocator<VobjSymbol *>(static_cast<MemoryArena *>(nullptr)));
    return m_rare ? m_rare->codelets : none;
}

void VobjModule::addCodelet(VobjSymbol *symbol)
{
    rare()->codelets.push_back(symbol);
}

void VobjModule::addPublic(VobjSymbol *symbol)
{
    publics[symbol->name()] = symbol;
}

VobjSection *VobjModule::newSection(VobjName sectionName)
{
    // The section and its containers belong to the module whichever arena is current.
    MemoryArena *previous = setCurrentArena(m_arena);
    auto *section = new VobjSection(sectionName);
    setCurrentArena(previous);
    sectionsByName[sectionName] = section;
    sections.push_back(section);
    return section;
}

VobjSection *VobjModule::findSectionInfo(VobjName sectionName) const
{
    const auto it = sectionsByName.find(sectionName);
    return it == sectionsByName.end() ? nullptr : it->second;
}

bool VobjModule::isCopiedFromImage(VobjSection *section) const
{
    for (VobjSection *other : sections) {
        if (other == section)
            continue;
        for (VobjFragment *fragment : other->fragments)
            for (VobjInsn *item : fragment->items)
                if (auto *init = vobjCast<VobjInitInsn>(item); init && init->sectionName == section->name())
                    return true;
    }
    return false;
}

VobjName VobjModule::attribute(std::string_view attributeName) const
{
    const auto it = attributes.find(vobjIntern(attributeName));
    return it == attributes.end() ? nullptr : it->second;
}

VobjSymbol *VobjModule::findSymbol(VobjName symbolName) const
{
    const auto it = names.find(symbolName);
    if (it != names.end())
        return vobjCast<VobjSymbol>(it->second);
    if (sharedSymbols)
        for (VobjSymbol *symbol : *sharedSymbols)
            if (symbol->storedName() == symbolName)
                return symbol;
    return nullptr;
}

VobjModule *VobjModule::inArena(MemoryArena *arena)
{
    MemoryArena *previous = setCurrentArena(arena);
    auto *module = new VobjModule(arena, false);
    setCurrentArena(previous);
    return module;
}

void VobjModule::releaseData(VobjModule *module)
{
    if (!module || !module->m_arena || !module->m_ownsArena)
        return;
    MemoryArena *arena = module->m_arena;
    module->m_arena = nullptr;
    // An arena still current would hand out released blocks.
    MemoryArena *current = setCurrentArena(nullptr);
    setCurrentArena(current == arena ? nullptr : current);
    arena->releaseAll();
    delete arena;
}
