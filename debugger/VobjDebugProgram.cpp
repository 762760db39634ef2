// Builds the address, line, symbol and type indexes of a program and answers the debugger's
// lookups with binary searches over them.
#include "VobjDebugProgram.h"

#include "objfile/VobjExpr.h"
#include "objfile/VobjInsn.h"
#include "objfile/VobjModule.h"
#include "objfile/VobjType.h"

#include <algorithm>

namespace {

// Large programs are indexed without reallocating on the way.
constexpr size_t ReservedEntries = 1 << 20;

VobjName internText(const QString &text)
{
    return vobjIntern(text.toStdString());
}

bool holds(VobjScope *scope, uint32_t address)
{
    if (!scope->start || !scope->end)
        return false;
    const VobjValue start = scope->start->evaluate();
    const VobjValue end = scope->end->evaluate();
    return !start.undefined && !end.undefined && address >= uint32_t(start.value) && address < uint32_t(end.value);
}

VobjSymbol *findIn(VobjScope *scope, VobjName name)
{
    auto it = scope->names.find(name);
    return it == scope->names.end() ? nullptr : vobjCast<VobjSymbol>(it->second);
}

} // namespace

VobjDebugProgram::VobjDebugProgram(const QString &path, VobjModule *module)
    : m_module(module), m_path(path), m_sourceMap(std::make_unique<SourceAddressMapping>(this))
{
    m_instructions.reserve(ReservedEntries);
    m_loci.reserve(ReservedEntries);
    for (VobjSection *section : module->sections) {
        const uint32_t kind = section->sectionKind();
        if (kind != VobjSectionKindUntyped && kind != VobjSectionKindCode)
            continue;
        for (VobjFragment *fragment : section->fragments) {
            VobjLocus *locus = nullptr;
            for (VobjInsn *item : fragment->items) {
                if (auto *l = vobjCast<VobjLocus>(item)) {
                    locus = l;
                    m_loci.push_back(l);
                    m_locusPlace[l] = m_lociInOrder.size();
                    m_lociInOrder.push_back(l);
                    m_locusLength[l] = 0;
                    m_sourceMap->lines[l->file ? l->file->fileName : nullptr].push_back(l->line);
                    continue;
                }
                // Read with loci kept, every item names the locus in force; one that names
                // none follows the end of a line table (the linker's reset in front of code
                // from another module, or a module without lines): the last line stops there.
                const int32_t size = item->size();
                if (size <= 0 || item->address < 0)
                    continue;
                if (locus && locus->locus == locus && item->locus != locus)
                    locus = nullptr;
                m_instructions.push_back(Instruction{uint32_t(item->address), size, item, locus});
                if (locus)
                    m_locusLength[locus] += uint32_t(size);
            }
            m_lociInOrder.push_back(nullptr);
        }
    }
    std::stable_sort(m_instructions.begin(), m_instructions.end(),
                     [](const Instruction &a, const Instruction &b) { return a.address < b.address; });
    auto fileOf = [](VobjLocus *l) { return l->file ? l->file->fileName : nullptr; };
    std::stable_sort(m_loci.begin(), m_loci.end(), [&](VobjLocus *a, VobjLocus *b) {
        if (fileOf(a) != fileOf(b))
            return std::less<VobjName>()(fileOf(a), fileOf(b));
        return a->line < b->line;
    });

    for (VobjSymbol *symbol : module->symbols) {
        VobjType *type = symbol->type;
        while (auto *pointer = vobjCast<VobjPtrType>(type))
            type = pointer->target;
        if (type && type->storedName())
            m_types.emplace(type->storedName(), type);
    }

    for (VobjSymbol *symbol : module->symbols) {
        if (!symbol->value)
            continue;
        const VobjValue value = symbol->value->evaluate();
        if (value.undefined)
            continue;
        if (vobjNameView(symbol->name()).find('$') != std::string_view::npos && !symbol->type)
            continue;
        m_symbols.emplace_back(uint32_t(value.value), symbol);
    }
    std::stable_sort(m_symbols.begin(), m_symbols.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    // One symbol per address: module scope over nested scopes, typed over untyped.
    std::vector<std::pair<uint32_t, VobjSymbol *>> unique;
    for (const auto &entry : m_symbols) {
        if (unique.empty() || unique.back().first != entry.first) {
            unique.push_back(entry);
            continue;
        }
        VobjSymbol *kept = unique.back().second;
        const bool keptGlobal = kept->scope == module;
        const bool newGlobal = entry.second->scope == module;
        if ((newGlobal && !keptGlobal) || (newGlobal && keptGlobal && entry.second->type && !kept->type))
            unique.back().second = entry.second;
    }
    m_symbols.swap(unique);
}

const VobjDebugProgram::Instruction *VobjDebugProgram::instructionAt(uint32_t address) const
{
    auto it = std::upper_bound(m_instructions.begin(), m_instructions.end(), address,
                               [](uint32_t a, const Instruction &i) { return a < i.address; });
    if (it == m_instructions.begin())
        return nullptr;
    --it;
    if (address - it->address < uint32_t(it->size))
        return &*it;
    return nullptr;
}

bool VobjDebugProgram::lineRangeAt(uint32_t address, uint32_t &start, uint32_t &length) const
{
    const Instruction *i = instructionAt(address);
    if (!i || i->address != address || !i->locus)
        return false;
    start = uint32_t(i->locus->address);
    length = m_locusLength.at(i->locus);
    return true;
}

bool VobjDebugProgram::sourceLineOf(uint32_t address, QString &file, int32_t &line) const
{
    const Instruction *i = instructionAt(address);
    if (!i || i->address != address || !i->locus)
        return false;
    file = i->locus->file ? QString::fromStdString(vobjNameText(i->locus->file->fileName)) : QString();
    line = i->locus->line;
    return true;
}

bool VobjDebugProgram::addressOfLine(const QString &file, int32_t line, uint32_t &address) const
{
    // The loci are sorted by (file, line): the first of the equal run is the one wanted.
    const VobjName name = internText(file);
    auto fileOf = [](const VobjLocus *l) { return l->file ? l->file->fileName : nullptr; };
    const auto it = std::lower_bound(m_loci.begin(), m_loci.end(), std::make_pair(name, line),
                                     [&](const VobjLocus *l, const std::pair<VobjName, int32_t> &key) {
                                         if (fileOf(l) != key.first)
                                             return std::less<VobjName>()(fileOf(l), key.first);
                                         return l->line < key.second;
                                     });
    if (it == m_loci.end() || fileOf(*it) != name || (*it)->line != line)
        return false;
    address = uint32_t((*it)->address);
    return true;
}

bool VobjDebugProgram::bodyAddress(uint32_t entry, uint32_t &address) const
{
    const Instruction *i = instructionAt(entry);
    if (!i || i->address != entry || !i->locus)
        return false;
    // The first record at the entry is the function's own line; an empty prologue puts the
    // first statement's record at the entry as well, and then the body starts there.
    size_t place = m_locusPlace.at(i->locus);
    while (place > 0 && m_lociInOrder[place - 1] && uint32_t(m_lociInOrder[place - 1]->address) == entry)
        --place;
    if (uint32_t(m_lociInOrder[place]->address) != entry)
        return false;
    const VobjLocus *next = place + 1 < m_lociInOrder.size() ? m_lociInOrder[place + 1] : nullptr;
    if (!next || next->address < 0)
        return false;
    address = uint32_t(next->address);
    return true;
}

VobjSection *VobjDebugProgram::sectionAt(uint32_t address) const
{
    for (VobjSection *section : m_module->sections) {
        section->computeAddressRange();
        const uint32_t start = section->low >= 0 ? uint32_t(section->low) : 0;
        if (address >= start && address - start < uint32_t(section->size()))
            return section;
    }
    return nullptr;
}

VobjSymbol *VobjDebugProgram::symbolAt(uint32_t address, bool exact) const
{
    auto it = std::lower_bound(m_symbols.begin(), m_symbols.end(), address,
                               [](const auto &entry, uint32_t a) { return entry.first < a; });
    if (it == m_symbols.end())
        return nullptr;
    if (it->first == address)
        return it->second;
    if (exact || it == m_symbols.begin())
        return nullptr;
    return std::prev(it)->second;
}

VobjSymbol *VobjDebugProgram::functionSymbolAt(uint32_t address, bool exact) const
{
    VobjSymbol *s = symbolAt(address, exact);
    return s && vobjCast<VobjFunctionType>(s->type) ? s : nullptr;
}

VobjSymbol *VobjDebugProgram::codeSymbolAt(uint32_t address, bool exact) const
{
    VobjSymbol *s = symbolAt(address, exact);
    if (!s || !s->value)
        return nullptr;
    VobjSection *section = s->value->evaluate().section;
    return section && section->sectionKind() == VobjSectionKindCode ? s : nullptr;
}

VobjSymbol *VobjDebugProgram::dataSymbolAt(uint32_t address, bool exact) const
{
    VobjSymbol *s = symbolAt(address, exact);
    if (!s || !s->value)
        return nullptr;
    VobjSection *section = s->value->evaluate().section;
    return section && section->sectionKind() != VobjSectionKindCode ? s : nullptr;
}

VobjScope *VobjDebugProgram::innermostScopeAt(uint32_t address) const
{
    VobjScope *found = nullptr;
    std::vector<VobjScope *> pending{m_module};
    while (!pending.empty()) {
        VobjScope *scope = pending.back();
        pending.pop_back();
        if (holds(scope, address))
            found = scope;
        for (auto it = scope->children.rbegin(); it != scope->children.rend(); ++it)
            pending.push_back(*it);
    }
    return found;
}

VobjSymbol *VobjDebugProgram::lookupLocal(const QString &name, uint32_t address) const
{
    const VobjName plain = internText(name);
    const VobjName underscored = internText(QLatin1Char('_') + name);
    for (VobjScope *scope = innermostScopeAt(address); scope; scope = scope->parent()) {
        if (VobjSymbol *s = findIn(scope, plain))
            return s;
        if (VobjSymbol *s = findIn(scope, underscored))
            return s;
    }
    return nullptr;
}

VobjSymbol *VobjDebugProgram::lookupGlobal(const QString &name) const
{
    for (const QString &candidate : {name, QLatin1Char('_') + name}) {
        auto it = m_module->publics.find(internText(candidate));
        if (it != m_module->publics.end())
            return it->second;
    }
    return nullptr;
}

VobjSymbol *VobjDebugProgram::lookupGlobal2(const QString &name) const
{
    if (VobjSymbol *symbol = lookupGlobal(name))
        return symbol;
    const VobjName plain = internText(name);
    const VobjName underscored = internText(QLatin1Char('_') + name);
    for (VobjSymbol *symbol : m_module->symbols)
        if (symbol->name() == plain || symbol->name() == underscored)
            return symbol;
    return nullptr;
}

VobjType *VobjDebugProgram::typeByName(const QString &name) const
{
    auto it = m_types.find(internText(name));
    return it == m_types.end() ? nullptr : it->second;
}

std::vector<int32_t> VobjDebugProgram::linesOfFile(const QString &file) const
{
    auto it = m_sourceMap->lines.find(internText(file));
    return it == m_sourceMap->lines.end() ? std::vector<int32_t>() : it->second;
}
