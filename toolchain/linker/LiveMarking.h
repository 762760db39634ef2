// What the link keeps: the entry symbol, and everything it, the kept sections and the -K
// symbols reach through references; undefined symbols are bound or reported on the way.
#pragma once

#include "toolchain/linker/ReachedFragments.h"

#include <utility>
#include <vector>

class LinkContext;
class LinkInputs;
class LinkSymbolTable;
class VobjModule;
class VobjSection;
class VobjSymbol;

class LiveMarking {
public:
    LiveMarking(LinkContext &context, LinkInputs &inputs, LinkSymbolTable &symbols)
        : m_context(context), m_inputs(inputs), m_symbols(symbols)
    {
    }

    // The -e symbol, else "start", else "_main"; none ends the link.
    void findEntrySymbol();
    // From the entry symbol, the sections kept whether reached or not (the input sections
    // with the keep flag, in module order, as the caller's walk over them found them) and
    // the -K symbols, in that order.
    void markReachable(const std::vector<VobjSection *> &keptSections);
    // Every module with reached contents goes into `output` (unless it has a parent already);
    // a reached section that no -T option places is an error; the reached fragments of the
    // placed sections are gathered for the transfer. One walk for all three: a link of many
    // modules finds none of them in the caches.
    void adoptReachedModules(VobjModule *output);
    // Handed on once, to the transfer: freed after it, the storage serves what comes later.
    ReachedFragments takeReachedFragments() { return std::exchange(m_reached, {}); }

    VobjSymbol *entrySymbol() const { return m_entrySymbol; }

private:
    LinkContext &m_context;
    LinkInputs &m_inputs;
    LinkSymbolTable &m_symbols;
    VobjSymbol *m_entrySymbol = nullptr;
    ReachedFragments m_reached;
};
