// The symbols of a link: publics, -D symbols, section symbols, the binding of undefined
// references during marking and the LINKIF conditions.
#include "toolchain/linker/LinkSymbolTable.h"

#include "toolchain/linker/HLinker.h"
#include "toolchain/linker/LinkContext.h"
#include "toolchain/linker/LinkInputs.h"

#include "core/ToolDiagnostics.h"

#include <algorithm>
#include <ostream>
#include <utility>

namespace {

const char *locusFile(VobjLocus *locus)
{
    return locus && locus->file && locus->file->fileName ? locus->file->fileName->text : nullptr;
}

} // namespace

void LinkSymbolTable::defineSymbols()
{
    VobjModule *output = m_context.outputModule;
    MemoryArena *previous = setCurrentArena(output->arena());
    for (const SymbolDefinition &definition : m_context.options.definitions) {
        auto *symbol = new VobjSymbol(definition.name);
        if (definition.constant)
            symbol->value = new VobjConstExpr(definition.number);
        else
            // Bound by name during marking like any other undefined symbol.
            symbol->value = new VobjSymbolExpr(new VobjSymbol(definition.target));
        publics[symbol->name()] = symbol;
        output->addSymbol(symbol);
    }
    setCurrentArena(previous);
}

void LinkSymbolTable::collectPublics()
{
    // Names come in handle order within each of the name table's pools, and a later pool may
    // lie below an earlier one: the publics of the object files are appended and sorted once.
    // A name defined twice is rare and is told as the files name it, by the walk below.
    if (publics.empty()) {
        size_t count = 0;
        for (VobjModule *module : m_inputs.modules)
            count += module->publics.size();
        // With room for the section symbols that join later, which would otherwise copy
        // the whole table into one twice its size.
        publics.reserve(count + count / 16 + 64);
        for (VobjModule *module : m_inputs.modules)
            for (const auto &[name, symbol] : module->publics)
                publics.appendUnsorted(name, symbol);
        if (publics.sortAppended())
            return collectArchivePublics();
        publics.clear();
    }
    // Names mostly come in handle order (interned as the files are read): those go on at
    // the table's end without a search. A new entry holds null until it is given its symbol.
    for (VobjModule *module : m_inputs.modules) {
        for (const auto &[name, symbol] : module->publics) {
            VobjSymbol *&entry = publics[name];
            if (entry)
                reportDuplicatePublic(symbol, entry);
            entry = symbol;
        }
    }
    collectArchivePublics();
}

void LinkSymbolTable::collectArchivePublics()
{
    for (VobjModule *module : m_inputs.archiveModules) {
        m_inputs.modules.push_back(module);
        for (const auto &[name, symbol] : module->publics) {
            VobjSymbol *&entry = publics[name];
            if (!entry)
                entry = symbol; // the first definition stays
        }
    }
    // A walk puts the names that came out of order in their places, so the lookups of the
    // marking search the sorted entries only.
    publics.begin();
}

VobjSymbol *LinkSymbolTable::findPublic(VobjName name) const
{
    for (VobjModule *module : m_inputs.modules) {
        const auto it = module->publics.find(name);
        if (it != module->publics.end())
            return it->second;
    }
    return nullptr;
}

VobjSymbol *LinkSymbolTable::makeSectionSymbol(VobjSection *section, const std::string &prefix)
{
    MemoryArena *previous = setCurrentArena(m_context.outputModule->arena());
    auto *symbol = new VobjSymbol(vobjIntern(prefix + vobjNameText(section->name())));
    symbol->value = new VobjConstExpr(0);
    setCurrentArena(previous);
    publics[symbol->name()] = symbol;
    return symbol;
}

void LinkSymbolTable::addSectionSymbols(VobjSection *section, SectionInfo &info)
{
    if (info.beginSymbol)
        return;
    info.beginSymbol = makeSectionSymbol(section, "___begin_");
    info.endSymbol = makeSectionSymbol(section, "___end_");
}

void LinkSymbolTable::reportDuplicatePublic(VobjSymbol *entering, VobjSymbol *known)
{
    ToolDiagnostics &diag = m_context.diag();
    const std::string name = vobjNameText(entering->name());
    diag.error() << "duplicate public symbol '" << name << "'" << std::endl;
    const char *enteringFile = locusFile(entering->locus);
    const char *knownFile = locusFile(known->locus);
    if (enteringFile && knownFile) {
        std::ostream &s = diag.stream();
        writeLocation(s, enteringFile, entering->locus->line);
        s << ": error: symbol '" << name << "' defined here..." << std::endl;
        writeLocation(s, knownFile, known->locus->line);
        s << ": error: ...and '" << name << "' also defined here" << std::endl;
    }
    m_context.stop(10);
}

void LinkSymbolTable::resolveUndefined(VobjSymbol *symbol, VobjLocus *where)
{
    if (symbol->value)
        return;
    // Marking binds the undefined symbols module after module, and mostly each to a public a
    // few entries past the one bound before it (the names are interned in the order the files
    // name them, so a module's publics and the next module's are neighbours in handle order):
    // those entries are tried before the table is searched.
    const VobjName name = symbol->name();
    const auto *const first = publics.begin();
    const auto *const end = publics.end();
    const auto *it = end;
    for (const auto *next = first + std::min(m_nextBound, publics.size()); next != end && next < first + m_nextBound + 4;
         ++next)
        if (next->first == name) {
            it = next;
            break;
        }
    if (it == end)
        it = publics.find(name);
    if (it != end)
        m_nextBound = size_t(it - first) + 1;
    if (it != end && it->second != symbol) {
        MemoryArena *previous = setCurrentArena(m_context.outputModule->arena());
        symbol->value = new VobjSymbolExpr(it->second);
        setCurrentArena(previous);
        if (!symbol->type)
            symbol->type = symbol->value->type;
        return;
    }
    if (!m_reportedUndefined.insert(symbol->name()).second)
        return;
    std::ostream *s;
    if (where) {
        s = &m_context.diag().stream();
        writeLocation(*s, locusFile(where), where->line);
        *s << ": error: ";
        // Counted like every other error, though written with its place in front.
        ++m_context.placedErrors;
    } else {
        s = &m_context.diag().error();
    }
    *s << "undefined symbol '" << vobjNameView(symbol->name()) << "'" << std::endl;
}

VobjSection *LinkSymbolTable::linkSection(VobjName name)
{
    return m_context.outputModule ? m_context.outputModule->findSectionInfo(name) : nullptr;
}

bool LinkSymbolTable::processLinkIf()
{
    enum class State { Normal, Keep, Drop };
    bool dropped = false;
    for (VobjSection *section : m_context.outputModule->sections) {
        State state = State::Normal;
        for (VobjFragment *fragment : section->fragments) {
            VobjList<VobjInsn *> &items = fragment->items;
            size_t kept = 0;
            for (size_t i = 0; i < items.size(); ++i) {
                VobjInsn *item = items[i];
                const VobjClass c = item->objectClass();
                bool keep = true;
                switch (state) {
                case State::Normal:
                    if (c == VobjClass::LinkIf) {
                        const VobjValue v = vobjItemExpr(item, 1)->evaluate();
                        state = v.value != 0 ? State::Keep : State::Drop;
                        keep = false;
                    }
                    break;
                case State::Drop:
                    if (!item->isMarker()) {
                        keep = false;
                        if (c == VobjClass::EndLinkIf)
                            state = State::Normal;
                    }
                    break;
                case State::Keep:
                    if (c == VobjClass::EndLinkIf) {
                        keep = false;
                        state = State::Normal;
                    }
                    break;
                }
                if (keep)
                    items[kept++] = item;
            }
            dropped = dropped || kept != items.size();
            items.resize(kept);
        }
    }
    return dropped;
}
