// Marking from the entry symbol: what is reached is linked, the rest is left out.
#include "toolchain/linker/LiveMarking.h"

#include "toolchain/linker/LinkContext.h"
#include "toolchain/linker/LinkInputs.h"
#include "toolchain/linker/LinkSymbolTable.h"

#include "core/ToolDiagnostics.h"
#include "objfile/VobjModule.h"

#include <ostream>
#include <set>

void LiveMarking::findEntrySymbol()
{
    const std::string &entryName = m_context.options.entryName;
    if (!entryName.empty()) {
        m_entrySymbol = m_symbols.findPublic(vobjIntern(entryName));
        if (!m_entrySymbol) {
            m_context.diag().error() << "can't find entry symbol '" << entryName << "'" << std::endl;
            m_context.stop(10);
        }
        return;
    }
    m_entrySymbol = m_symbols.findPublic(vobjIntern("start"));
    if (!m_entrySymbol)
        m_entrySymbol = m_symbols.findPublic(vobjIntern("_main"));
    if (!m_entrySymbol) {
        m_context.diag().error() << "can't find an entry symbol (start or _main)" << std::endl;
        m_context.stop(10);
    }
}

void LiveMarking::markReachable(const std::vector<VobjSection *> &keptSections)
{
    // The symbol table binds each undefined symbol the walks reach.
    m_entrySymbol->mark(true, &m_symbols);
    for (VobjSection *section : keptSections)
        section->mark(true, &m_symbols);
    for (VobjName name : m_context.options.keptSymbolOrder) {
        if (VobjSymbol *symbol = m_symbols.findPublic(name))
            symbol->mark(true, &m_symbols);
        else if (std::ostream *message = m_context.warnOrError(false))
            *message << "kept symbol '" << vobjNameView(name) << "' not found in object files" << std::endl;
    }
}

void LiveMarking::adoptReachedModules(VobjModule *output)
{
    const std::set<VobjName> &placed = m_context.options.groupedSectionNames;
    std::set<VobjName> reported;
    m_reached.clear();
    // Nearly every reached fragment lies in a section of the name before it.
    VobjName lastPlaced = nullptr;
    ReachedFragmentsOfName *lastReached = nullptr;
    const std::vector<VobjModule *> &modules = m_inputs.modules;
    for (size_t i = 0; i < modules.size(); ++i) {
        if (i + 4 < modules.size())
            __builtin_prefetch(modules[i + 4]);
        VobjModule *module = modules[i];
        bool reached = module->marked;
        for (VobjSection *section : module->sections) {
            for (VobjFragment *fragment : section->fragments) {
                if (!fragment->marked)
                    continue;
                reached = true;
                const VobjName name = section->name();
                if (name != lastPlaced) {
                    if (!placed.count(name)) {
                        if (reported.insert(name).second)
                            m_context.diag().error() << "section '" << vobjNameView(name)
                                                     << "' is required but has not been placed using -T" << std::endl;
                        continue;
                    }
                    lastPlaced = name;
                    lastReached = &m_reached[name];
                }
                lastReached->fragments.emplace_back(section, fragment);
                lastReached->items += fragment->items.size();
            }
        }
        if (reached && !module->parent())
            module->setParent(output);
    }
}
