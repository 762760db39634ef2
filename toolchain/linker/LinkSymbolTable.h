// The symbols of a link: the publics map (first definition wins), the -D symbols, the
// ___begin_/___end_ pair of each section name, the binding of undefined references to
// publics during marking, and the link-time conditions that test symbol values.
#pragma once

#include "core/MemoryArena.h"
#include "objfile/VobjNameIndex.h"
#include "objfile/VobjObject.h"

#include <map>
#include <set>
#include <string>
#include <vector>

class LinkContext;
class LinkInputs;
class VobjModule;
struct SectionInfo;

class LinkSymbolTable : public VobjLinkResolver {
public:
    LinkSymbolTable(LinkContext &context, LinkInputs &inputs) : m_context(context), m_inputs(inputs) {}

    // The -D symbols, in command-line order, into the output module and the publics map.
    void defineSymbols();
    // The publics of the object files (a second definition ends the link), then those of
    // the archive members, which join the module list.
    void collectPublics();
    // The first module in link order whose publics hold the name; the publics map is not
    // searched, so a -D or section symbol is never found here.
    VobjSymbol *findPublic(VobjName name) const;
    [[noreturn]] void reportDuplicatePublic(VobjSymbol *entering, VobjSymbol *known);

    VobjSymbol *makeSectionSymbol(VobjSection *section, const std::string &prefix);
    // Once per section name.
    void addSectionSymbols(VobjSection *section, SectionInfo &info);

    // Binds the symbol to the public of its name, or reports it once as undefined; where is
    // the source position of the item that reached it.
    void resolveUndefined(VobjSymbol *symbol, VobjLocus *where);

    // Keeps or drops the items between each LINKIF and its ENDLINKIF by the condition; true
    // when it took any item out.
    bool processLinkIf();

    VobjSection *linkSection(VobjName name) override;
    void undefinedSymbol(VobjSymbol *symbol, VobjLocus *where) override { resolveUndefined(symbol, where); }

private:
    // Declared before the table it holds.
    MemoryArena m_publicsArena;

public:
    // In handle order when walked, as a tree by handle would be (the output's bytes follow
    // that order), in one array instead of a node per public: a link enters one for each
    // public of tens of thousands of modules.
    VobjNameIndex<VobjSymbol *> publics{VobjAllocator<std::pair<VobjName, VobjSymbol *>>(&m_publicsArena)};

private:
    // The archive members' publics: the first definition of a name stays.
    void collectArchivePublics();

    LinkContext &m_context;
    LinkInputs &m_inputs;
    std::set<VobjName> m_reportedUndefined;
    // The entry after the public the last binding found.
    size_t m_nextBound = 0;
};
