// The object reader: one pass over the code stream, building the module on an operand
// stack. Every malformed input ends in an HException and leaves no arena switched.
#include "objfile/VobjReader.h"

#include "core/HException.h"
#include "objfile/VobjCodes.h"

#include <algorithm>
#include <cstring>
#include <iostream>

namespace {

[[noreturn]] void failRead(const char *message)
{
    throw HException(message);
}

const char *const RangeError = "bad object file: operand value error (constant out of range)";

bool nameBefore(const VobjSymbol *a, const VobjSymbol *b)
{
    return std::less<VobjName>()(a->storedName(), b->storedName());
}

int32_t low32(int64_t value)
{
    return int32_t(uint32_t(uint64_t(value)));
}

} // namespace

VobjReader::VobjReader(const uint8_t *begin, const uint8_t *end, bool keepLoci)
    : m_start(begin), m_end(end), m_cursor(begin), m_keepLoci(keepLoci)
{
    const int64_t length = end - begin;
    m_tableLimit = int32_t(std::min<int64_t>(MaxTableNumber, length));
}

VobjReader::~VobjReader() = default;

void VobjReader::restart(const uint8_t *begin, const uint8_t *end)
{
    m_start = m_cursor = begin;
    m_end = end;
    m_tableLimit = int32_t(std::min<int64_t>(MaxTableNumber, end - begin));
    m_depth = 0;
    m_pool = nullptr;
    m_poolLength = 0;
    clearAliases();
    clearMarkers();
    m_module = nullptr;
    m_previousArena = nullptr;
    m_arenaSwitched = false;
    m_section = nullptr;
    m_pc = -1;
    m_locus = nullptr;
    m_last = nullptr;
    m_pendingBreak = false;
    m_stackOffset = 0;
    m_lastPointer = nullptr;
    m_trace = false;
    m_shared.clear();
    m_ownCopies = 0;
    m_sharedHighest = nullptr;
    m_recording = false;
    m_recordSymbols.clear();
    m_tookRun = false;
}

// ---- bytes and the stack

void VobjReader::failInput(const char *message)
{
    failRead(message);
}

VobjObject *VobjReader::box(const Entry &entry)
{
    switch (entry.tag) {
    case Entry::Object: return entry.object;
    case Entry::Constant: return new VobjConstExpr(entry.value);
    case Entry::String: return new VobjString(intern(entry.bytes, entry.length), entry.length);
    case Entry::Null: break;
    }
    return nullptr;
}

VobjObject *VobjReader::pop()
{
    return box(popEntry());
}

bool VobjReader::isConstantEntry(const Entry &entry, int64_t *value)
{
    if (entry.tag == Entry::Constant) {
        *value = entry.value;
        return true;
    }
    if (entry.tag == Entry::Object && entry.object->objectClass() == VobjClass::ConstExpr) {
        *value = static_cast<VobjConstExpr *>(entry.object)->value;
        return true;
    }
    return false;
}

int64_t VobjReader::constantOf(const Entry &entry)
{
    int64_t value;
    if (!isConstantEntry(entry, &value))
        failRead("bad object file: operand type error (constant expression expected)");
    return value;
}

int64_t VobjReader::popConstantInRange(uint32_t low, uint32_t high)
{
    const int64_t value = popConstant();
    if (uint64_t(value) < low || uint64_t(value) > high)
        failRead(RangeError);
    return value;
}

VobjExpr *VobjReader::exprOf(const Entry &entry, bool allowNull)
{
    if (entry.tag == Entry::Null && allowNull)
        return nullptr;
    if (entry.tag == Entry::Constant)
        return new VobjConstExpr(entry.value);
    if (entry.tag == Entry::Object)
        if (auto *e = vobjCast<VobjExpr>(entry.object))
            return e;
    failRead("bad object file: operand type error (expression expected)");
}

VobjScope *VobjReader::popScope(bool allowNull)
{
    const Entry e = popEntry();
    if (e.tag == Entry::Null && allowNull)
        return nullptr;
    if (e.tag == Entry::Object)
        if (auto *s = vobjCast<VobjScope>(e.object))
            return s;
    failRead("bad object file: operand type error (scope expected)");
}

VobjSection *VobjReader::popSection()
{
    const Entry e = popEntry();
    if (e.tag == Entry::Object)
        if (auto *s = vobjCast<VobjSection>(e.object))
            return s;
    failRead("bad object file: operand type error (section expected)");
}

VobjName VobjReader::intern(const uint8_t *bytes, uint32_t length)
{
    return internNameN(length ? reinterpret_cast<const char *>(bytes) : "", int(length), 2);
}

const uint8_t *VobjReader::popBytes(uint32_t *length)
{
    const Entry e = popEntry();
    if (e.tag == Entry::String) {
        *length = e.length;
        return e.bytes;
    }
    if (e.tag == Entry::Object) {
        if (auto *s = vobjCast<VobjString>(e.object)) {
            *length = s->length;
            return reinterpret_cast<const uint8_t *>(s->text->text);
        }
    }
    failRead("bad object file: operand type error (string expected)");
}

VobjReader::Text VobjReader::popText()
{
    const Entry e = popEntry();
    if (e.tag == Entry::String)
        return {intern(e.bytes, e.length), e.length};
    if (e.tag == Entry::Object)
        if (auto *s = vobjCast<VobjString>(e.object))
            return {s->text, s->length};
    failRead("bad object file: operand type error (string expected)");
}

VobjReader::Text VobjReader::popTextOrNull(bool *isNull)
{
    *isNull = m_depth > 0 && m_stack[m_depth - 1].tag == Entry::Null;
    if (*isNull) {
        popEntry();
        return {nullptr, 0};
    }
    return popText();
}

VobjString *VobjReader::popString()
{
    const Text t = popText();
    return new VobjString(t.text, t.length);
}

VobjSymbol *VobjReader::popSymbol()
{
    const Entry e = popEntry();
    if (e.tag == Entry::Object)
        if (auto *s = vobjCast<VobjSymbol>(e.object))
            return s;
    // This message has no "bad object file: " prefix; tools match it as it is.
    failRead("operand type error: symbol expected");
}

VobjType *VobjReader::popType()
{
    const Entry e = popEntry();
    if (e.tag == Entry::Object)
        if (auto *t = vobjCast<VobjType>(e.object))
            return t;
    failRead("bad object file: operand type error (type expected)");
}

// ---- machine state

void VobjReader::requireSection()
{
    if (!m_section)
        failRead("bad object file: no defined section");
}

void VobjReader::requireModule()
{
    if (!m_module)
        failRead("bad object file: no module defined");
}

int32_t VobjReader::popTableNumber()
{
    const int32_t n = low32(popConstant());
    if (n < 0 || n >= m_tableLimit)
        failRead(RangeError);
    return n;
}

void VobjReader::growAliases(size_t n)
{
    // Grown by halves at least, since aliases mostly come numbered in order, and at once to
    // the room an earlier input left, up to a small module's worth: a restarted reader grows
    // its table once for each small input, and a large input before them costs them nothing.
    const size_t room = std::min(m_aliases.capacity(), size_t(1024));
    m_aliases.resize(std::max({n + 1, m_aliases.size() + m_aliases.size() / 2, room}), nullptr);
}

void VobjReader::clearAliases()
{
    // Only the numbers below m_aliasEnd were given; the tables keep their length, all of it
    // empty, so that input after input of the same size neither grows nor fills them again.
    const auto used = size_t(m_aliasEnd);
    std::fill(m_aliases.begin(), m_aliases.begin() + std::ptrdiff_t(std::min(used, m_aliases.size())), nullptr);
    std::fill(m_sharedAlias.begin(), m_sharedAlias.begin() + std::ptrdiff_t(std::min(used, m_sharedAlias.size())), 0);
    m_aliasEnd = 0;
}

VobjMarker *VobjReader::markerAt(int32_t n)
{
    if (size_t(n) >= m_markers.size())
        m_markers.resize(size_t(n) + 1, nullptr);
    m_markerEnd = std::max(m_markerEnd, n + 1);
    if (!m_markers[size_t(n)])
        m_markers[size_t(n)] = new VobjMarker();
    return m_markers[size_t(n)];
}

void VobjReader::clearMarkers()
{
    // As the alias tables: the table keeps its length, and only the numbers given are emptied.
    const auto used = std::min(size_t(m_markerEnd), m_markers.size());
    std::fill(m_markers.begin(), m_markers.begin() + std::ptrdiff_t(used), nullptr);
    m_markerEnd = 0;
}

void VobjReader::appendItem(VobjInsn *item)
{
    // The section's appendInsn, in place: a module's every item comes this way.
    VobjFragment *fragment = m_section->currentFragment;
    if (!fragment)
        fragment = m_section->newFragment();
    VobjList<VobjInsn *> &items = fragment->items;
    if (items.size() == items.capacity() && items.empty() && m_itemsGuess > items.capacity())
        items.reserve(m_itemsGuess);
    items.push_back(item);
    item->fragment = fragment;
}

void VobjReader::place(VobjInsn *item, bool last)
{
    item->address = m_pc;
    item->locus = m_locus;
    appendItem(item);
    if (!m_keepLoci)
        m_locus = nullptr;
    if (last)
        m_last = item;
}

VobjInsn *VobjReader::lastItem()
{
    if (!m_last)
        failRead("bad object file: no instruction defined");
    return m_last;
}

VobjProcessorInsn *VobjReader::readProcessorInsn()
{
    failRead("bad object file: no processor for instructions");
}

void VobjReader::readString(uint32_t offset, uint32_t length)
{
    if (uint64_t(offset) + length > m_poolLength)
        failRead(RangeError);
    Entry e;
    e.tag = Entry::String;
    e.length = length;
    e.bytes = m_pool + offset;
    pushEntry(e);
}

void VobjReader::readStringZ(uint32_t offset)
{
    const void *nul = offset < m_poolLength ? std::memchr(m_pool + offset, 0, m_poolLength - offset) : nullptr;
    if (!nul)
        failRead("bad object file: unterminated string");
    readString(offset, uint32_t(static_cast<const uint8_t *>(nul) - (m_pool + offset)));
}

void VobjReader::binary(int code)
{
    const Entry right = popEntry();
    const Entry left = popEntry();
    int64_t l;
    int64_t r;
    int64_t folded;
    // Two constants fold without allocating anything (unless the fold fails).
    if (isConstantEntry(left, &l) && isConstantEntry(right, &r) && !vobjApplyOperator(code, l, r, &folded)) {
        pushConstant(folded);
        return;
    }
    VobjExpr *rightExpr = exprOf(right, false);
    VobjExpr *leftExpr = exprOf(left, false);
    push(vobjFoldBinary(code, leftExpr, rightExpr));
}

// ---- shared register symbols

// Asked four times for every register symbol of every module a link reads.
[[gnu::always_inline]] inline bool VobjReader::lookNumber(const uint8_t *&p, int64_t *value) const
{
    if (p >= m_end)
        return false;
    if (*p <= 7) {
        *value = *p++;
        return true;
    }
    if (*p != VobjLitX || m_end - p < 2 || p[1] > 8 || m_end - p < 2 + p[1])
        return false;
    const int n = p[1];
    uint64_t v = 0;
    for (int i = 0; i < n; ++i)
        v = (v << 8) | p[2 + i];
    p += 2 + n;
    *value = int64_t(v);
    return true;
}

bool VobjReader::shareRegisterSymbol()
{
    // On the stack: the module, then the name. The codes: DUP [n] MKALIAS [r] REGISTER
    // SYMBOLDEF [n] ALIAS SETSCOPE, which leave the module on the stack.
    if (m_depth < 2)
        return false;
    const Entry &nameEntry = m_stack[m_depth - 1];
    const Entry &below = m_stack[m_depth - 2];
    if (nameEntry.tag != Entry::String || below.tag != Entry::Object || below.object != m_module)
        return false;
    if (m_shared.empty() && !m_runSymbols.empty() && takeRegisterRun(nameEntry))
        return true;
    const uint8_t *const entry = m_cursor;
    const uint8_t *p = m_cursor;
    const auto code = [&](uint8_t expected) {
        if (p < m_end && *p == expected) {
            ++p;
            return true;
        }
        return false;
    };
    int64_t alias = 0;
    int64_t reg = 0;
    int64_t again = 0;
    if (!code(VobjDup) || !lookNumber(p, &alias) || !code(VobjMkAlias) || !lookNumber(p, &reg) || !code(VobjRegister)
        || !code(VobjSymbolDef) || !lookNumber(p, &again) || !code(VobjAlias) || !code(VobjSetScope) || again != alias)
        return false;
    const int32_t n = low32(alias);
    if (n < 0 || n >= m_tableLimit || (size_t(n) < m_aliases.size() && m_aliases[size_t(n)]))
        return false;
    VobjSymbol *symbol = m_registerValues->symbol(nameEntry.bytes, nameEntry.length, low32(reg), m_shared.size());
    if (!symbol)
        return false;
    // A name the scope holds already would be taken from the entry there: the codes do that.
    const VobjName name = symbol->storedName();
    if (m_module->names.count(name))
        return false;
    // Names mostly come in handle order, and one beyond every name shared so far is new.
    if (!m_shared.empty() && !std::less<VobjName>()(m_sharedHighest, name)) {
        for (const SharedRegister &r : m_shared)
            if (r.symbol && r.symbol->storedName() == name)
                return false;
        m_sharedInOrder = false;
    } else {
        if (m_shared.empty())
            m_sharedInOrder = true;
        m_sharedHighest = name;
    }
    recordRegisterRun(entry, p, nameEntry, symbol, n);
    --m_depth;
    m_cursor = p;
    if (size_t(n) >= m_aliases.size())
        growAliases(size_t(n));
    m_aliases[size_t(n)] = symbol;
    m_aliasEnd = std::max(m_aliasEnd, n + 1);
    if (size_t(n) >= m_sharedAlias.size())
        m_sharedAlias.resize(m_aliases.size(), 0);
    m_sharedAlias[size_t(n)] = uint32_t(m_shared.size() + 1);
    m_shared.push_back({symbol, uint32_t(m_module->symbols.size() - m_ownCopies), n});
    return true;
}

void VobjReader::recordRegisterRun(const uint8_t *entry, const uint8_t *p, const Entry &nameEntry,
                                   VobjSymbol *symbol, int32_t alias)
{
    // Called before the symbol joins m_shared. A run starts with the module's first shared
    // symbol, in a scope with no names yet and with room on the stack for the next name.
    const auto nameOffset = uint32_t(nameEntry.bytes - m_pool);
    if (m_shared.empty()) {
        m_recording = m_module->names.empty() && m_depth < StackSize;
        m_recordStart = entry;
        m_recordSymbols.clear();
    } else if (m_recording) {
        // It goes on only when nothing but this symbol's name came between: [offset]
        // [length] MKSTRING MKSYMBOL.
        const uint8_t *q = m_recordEnd;
        int64_t offset = 0;
        int64_t length = 0;
        m_recording = m_recordSymbols.size() == m_shared.size() && lookNumber(q, &offset) && lookNumber(q, &length)
            && q + 2 == entry && q[0] == VobjMkString && q[1] == VobjMkSymbol && uint64_t(offset) == nameOffset
            && uint64_t(length) == nameEntry.length;
    }
    if (!m_recording)
        return;
    m_recordSymbols.push_back({symbol, alias, nameOffset});
    m_recordEnd = p;
    // Taken after this symbol's name was weighed against those shared before it.
    m_recordHighest = m_sharedHighest;
}

bool VobjReader::takeRegisterRun(const Entry &nameEntry)
{
    // The first name is on the stack already; the others must lie where the kept run's lay,
    // with the same bytes, since the codes that name them are the same.
    const size_t length = m_runBytes.size();
    const VobjName firstName = m_runSymbols.front().symbol->storedName();
    if (!m_module->names.empty() || m_depth >= StackSize || size_t(m_end - m_cursor) < length
        || nameEntry.length != uint32_t(firstName->length)
        || std::memcmp(nameEntry.bytes, firstName->text, nameEntry.length) != 0
        || std::memcmp(m_cursor, m_runBytes.data(), length) != 0)
        return false;
    // No alias of the run may be taken or out of range.
    if (m_runAliasHigh >= m_tableLimit || m_runAliasLow < m_aliasEnd)
        for (const RunSymbol &r : m_runSymbols)
            if (r.alias >= m_tableLimit || (size_t(r.alias) < m_aliases.size() && m_aliases[size_t(r.alias)]))
                return false;
    if (m_runNamesJoined) {
        // The names' bytes are one stretch of the pool.
        if (uint64_t(m_runNamesStart) + m_runNames.size() > m_poolLength
            || std::memcmp(m_pool + m_runNamesStart, m_runNames.data(), m_runNames.size()) != 0)
            return false;
    } else {
        for (size_t i = 1; i < m_runSymbols.size(); ++i) {
            const RunSymbol &r = m_runSymbols[i];
            const VobjName name = r.symbol->storedName();
            const auto nameLength = uint32_t(name->length);
            if (uint64_t(r.nameOffset) + nameLength > m_poolLength
                || std::memcmp(m_pool + r.nameOffset, name->text, nameLength) != 0)
                return false;
        }
    }
    // What the codes would have done, symbol by symbol.
    --m_depth;
    m_cursor += length;
    const auto ownBefore = uint32_t(m_module->symbols.size() - m_ownCopies);
    // The tables take the run's highest alias at once; then each symbol is three stores.
    if (size_t(m_runAliasHigh) >= m_aliases.size())
        growAliases(size_t(m_runAliasHigh));
    if (m_sharedAlias.size() < m_aliases.size())
        m_sharedAlias.resize(m_aliases.size(), 0);
    const size_t first = m_shared.size();
    const size_t count = m_runSymbols.size();
    m_tookRun = first == 0;
    if (m_runAliasesInRow && first == 0 && ownBefore == 0) {
        // The tables' stretch for the run is copied whole.
        const auto low = size_t(m_runAliasLow);
        std::copy(m_runAliasObjects.begin(), m_runAliasObjects.end(), m_aliases.begin() + std::ptrdiff_t(low));
        std::copy(m_runSharedAlias.begin(), m_runSharedAlias.end(), m_sharedAlias.begin() + std::ptrdiff_t(low));
        m_shared.assign(m_runShared.begin(), m_runShared.end());
        m_aliasEnd = std::max(m_aliasEnd, m_runAliasHigh + 1);
        m_sharedHighest = m_runHighest;
        m_sharedInOrder = m_runInOrder;
        m_recording = false;
        return true;
    }
    m_shared.resize(first + count);
    VobjObject **const aliases = m_aliases.data();
    uint32_t *const sharedAlias = m_sharedAlias.data();
    SharedRegister *const shared = m_shared.data() + first;
    const RunSymbol *const run = m_runSymbols.data();
    for (size_t k = 0; k < count; ++k) {
        const auto n = size_t(run[k].alias);
        aliases[n] = run[k].symbol;
        sharedAlias[n] = uint32_t(first + k + 1);
        shared[k] = {run[k].symbol, ownBefore, run[k].alias};
    }
    m_aliasEnd = std::max(m_aliasEnd, m_runAliasHigh + 1);
    m_sharedHighest = m_runHighest;
    m_sharedInOrder = m_runInOrder;
    m_recording = false;
    return true;
}

void VobjReader::summariseRegisterRun()
{
    m_runSharedList = nullptr;
    m_runNames.clear();
    m_runAliasLow = m_runAliasHigh = m_runSymbols.front().alias;
    m_runNamesJoined = true;
    m_runNamesStart = m_runSymbols.size() > 1 ? m_runSymbols[1].nameOffset : 0;
    for (size_t i = 0; i < m_runSymbols.size(); ++i) {
        const RunSymbol &r = m_runSymbols[i];
        m_runAliasLow = std::min(m_runAliasLow, r.alias);
        m_runAliasHigh = std::max(m_runAliasHigh, r.alias);
        if (i == 0)
            continue;
        const VobjName name = r.symbol->storedName();
        if (uint64_t(m_runNamesStart) + m_runNames.size() != r.nameOffset)
            m_runNamesJoined = false;
        m_runNames.insert(m_runNames.end(), name->text, name->text + name->length);
    }
    m_runAliasesInRow = true;
    m_runAliasObjects.clear();
    m_runSharedAlias.clear();
    m_runShared.clear();
    for (size_t k = 0; k < m_runSymbols.size(); ++k) {
        const RunSymbol &r = m_runSymbols[k];
        if (r.alias != m_runAliasLow + int32_t(k))
            m_runAliasesInRow = false;
        m_runAliasObjects.push_back(r.symbol);
        m_runSharedAlias.push_back(uint32_t(k + 1));
        m_runShared.push_back({r.symbol, 0, r.alias});
    }
    m_runInOrder = std::is_sorted(m_runSymbols.begin(), m_runSymbols.end(),
                                  [](const RunSymbol &a, const RunSymbol &b) { return nameBefore(a.symbol, b.symbol); });
}

VobjSymbol *VobjReader::ownCopy(uint32_t i)
{
    SharedRegister &shared = m_shared[i];
    VobjSymbol *symbol = new VobjSymbol(shared.symbol->storedName());
    symbol->value = shared.symbol->value;
    symbol->type = shared.symbol->type;
    size_t at = shared.ownBefore;
    for (uint32_t j = 0; j < i; ++j)
        if (!m_shared[j].symbol)
            ++at;
    m_module->symbols.insert(m_module->symbols.begin() + std::ptrdiff_t(at), symbol);
    ++m_ownCopies;
    symbol->scope = m_module;
    if (!m_module->names.count(symbol->storedName()))
        m_module->names[symbol->storedName()] = symbol;
    m_aliases[size_t(shared.alias)] = symbol;
    m_sharedAlias[size_t(shared.alias)] = 0;
    shared.symbol = nullptr;
    return symbol;
}

void VobjReader::placeProcessorInsn(bool flagged)
{
    VobjProcessorInsn *insn = readProcessorInsn();
    insn->stackOffset = m_stackOffset;
    insn->insnFlag = flagged;
    place(insn, true);
}

void VobjReader::enterScope(VobjSymbol *symbol, VobjScope *scope)
{
    // A shared register symbol of the same name had entered the scope first; this one
    // takes its place there, as it would have taken its copy's. A name beyond the highest
    // shared one is none of theirs.
    if (!m_shared.empty() && scope == m_module && !symbol->scope
        && !std::less<VobjName>()(m_sharedHighest, symbol->storedName()))
        for (uint32_t i = 0; i < m_shared.size(); ++i)
            if (m_shared[i].symbol && m_shared[i].symbol->storedName() == symbol->storedName())
                ownCopy(i);
    symbol->setScope(scope);
}

// ---- the main loop

VobjModule *VobjReader::readModule(bool trace, bool headerOnly)
{
    if (m_start == m_end)
        return nullptr;
    std::ostream &out = m_traceStream ? *m_traceStream : std::cout;
    m_trace = trace;
    try {
        if (!trace)
            readUntraced(headerOnly);
        while (m_cursor < m_end) {
            const int code = readByte();
            if (trace) {
                out << (m_cursor - m_start) << '\t';
                if (const char *name = vobjCodeTraceName(code)) {
                    if (code <= 7)
                        out << name << code;
                    else if (code != VobjSetPc && code != VobjAdjustStack)
                        out << name;
                } else {
                    out << "tag=" << code << '\n';
                }
            }
            perform(code, headerOnly);
            if (trace) {
                if (code == VobjSetPc)
                    out << "SETPC " << m_pc;
                else if (code == VobjAdjustStack)
                    out << "ADJUST_STACK " << m_stackOffset;
                traceStack();
            }
        }
        if (m_depth != 0)
            failRead("bad object file: stack not empty at EOF");
        finish();
        // A run of a few symbols is not worth keeping in place of the one kept.
        if (m_recording && m_recordSymbols.size() >= 4) {
            m_runBytes.assign(m_recordStart, m_recordEnd);
            m_runSymbols = m_recordSymbols;
            m_runHighest = m_recordHighest;
            summariseRegisterRun();
        }
        m_recording = false;
        if (m_module && m_tookRun && m_runSharedList && m_ownCopies == 0 && m_shared.size() == m_runSymbols.size()) {
            // The module shares the kept run and nothing else: the list the run came to.
            m_module->sharedSymbols = m_runSharedList;
        } else if (m_module && !m_shared.empty()) {
            VobjSharedSymbols &shared = m_sharedList;
            shared.clear();
            shared.reserve(m_shared.size());
            for (const SharedRegister &r : m_shared)
                if (r.symbol)
                    shared.push_back(r.symbol);
            if (!m_sharedInOrder && !std::is_sorted(shared.begin(), shared.end(), nameBefore))
                std::sort(shared.begin(), shared.end(), nameBefore);
            if (!shared.empty())
                m_module->sharedSymbols = m_registerValues->share(shared);
            if (m_tookRun && m_ownCopies == 0 && m_shared.size() == m_runSymbols.size())
                m_runSharedList = m_module->sharedSymbols;
        }
        m_tookRun = false;
    } catch (...) {
        // Nothing of a failed read survives: the arena current before is current again
        // and the module's arena goes back to the free list.
        if (m_arenaSwitched) {
            setCurrentArena(m_previousArena);
            m_arenaSwitched = false;
            VobjModule::releaseData(m_module);
        }
        m_module = nullptr;
        throw;
    }
    if (m_arenaSwitched) {
        setCurrentArena(m_previousArena);
        m_arenaSwitched = false;
        // A program that reads many modules (the linker) keeps them all: each holds no more
        // than it uses, and modules that share an arena go on in its block.
        if (!m_moduleArena) {
            m_module->arena()->trim();
        } else {
            // The module's longest lists give up their room to spare: in a shared arena the
            // storage they leave serves the next module's lists as they grow.
            m_module->names.shrinkToFit();
            m_module->symbols.shrink_to_fit();
            m_module->publics.shrinkToFit();
            // So do the item lists, the longest of a module of code: a list that doubled
            // to hold its last items would otherwise keep up to as much room again.
            for (VobjSection *section : m_module->sections)
                for (VobjFragment *fragment : section->fragments)
                    fragment->items.shrink_to_fit();
        }
    }
    if (m_module) {
        size_t longest = 0;
        for (VobjSection *section : m_module->sections)
            for (VobjFragment *fragment : section->fragments)
                longest = std::max(longest, fragment->items.size());
        m_itemsGuess = std::min(longest, kMostItemsGuessed);
        m_symbolsGuess = std::min(m_module->symbols.size(), kMostItemsGuessed);
        m_namesGuess = std::min(m_module->names.size(), kMostItemsGuessed);
        m_publicsGuess = std::min(m_module->publics.size(), kMostItemsGuessed);
    }
    // The tables' storage stays for the next input (see restart).
    clearAliases();
    clearMarkers();
    m_shared.clear();
    return m_module;
}

void VobjReader::makeSymbol()
{
    requireModule();
    auto *symbol = new VobjSymbol(popText().text);
    m_module->addSymbol(symbol);
    push(symbol);
}

void VobjReader::readUntraced(bool headerOnly)
{
    // The cursor and the depth live in locals: every entry stored through the stack's byte
    // tag could alias the members, which would be loaded again after each code. They go
    // back to the members before anything else runs and come from them after.
    const uint8_t *p = m_cursor;
    const uint8_t *const end = m_end;
    Entry *const stack = m_stack;
    int depth = m_depth;
    const auto pushValue = [&](int64_t value) {
        Entry &e = stack[depth++];
        e.tag = Entry::Constant;
        e.length = 0;
        e.value = value;
    };
    const auto pushObject = [&](Entry::Tag tag, VobjObject *object) {
        Entry &e = stack[depth++];
        e.tag = tag;
        e.length = 0;
        e.object = object;
    };
    while (p < end) {
        const int code = *p++;
        switch (code) {
        case 0:
        case 1:
        case 2:
        case 3:
        case 4:
        case 5:
        case 6:
        case 7:
            if (depth < StackSize) {
                pushValue(code);
                continue;
            }
            break;
        case VobjLitX:
            // A number of up to eight bytes that are all there; mostly one or two.
            if (p < end && depth < StackSize) {
                const unsigned n = *p;
                if (n <= 8 && size_t(end - p) > n) {
                    uint64_t value;
                    if (n == 1) {
                        value = p[1];
                    } else if (n == 2) {
                        value = unsigned(p[1]) << 8 | p[2];
                    } else {
                        value = 0;
                        for (unsigned i = 1; i <= n; ++i)
                            value = (value << 8) | p[i];
                    }
                    p += n + 1;
                    pushValue(int64_t(value));
                    continue;
                }
            }
            break;
        case VobjMkString:
            // A string of the pool, [offset] [length] MKSTRING, that is all in the pool.
            if (depth >= 2 && stack[depth - 1].tag == Entry::Constant && stack[depth - 2].tag == Entry::Constant) {
                const auto length = uint64_t(stack[depth - 1].value);
                const auto offset = uint64_t(stack[depth - 2].value);
                if (length <= m_poolLength && offset <= m_poolLength - length) {
                    Entry &e = stack[depth - 2];
                    e.tag = Entry::String;
                    e.length = uint32_t(length);
                    e.bytes = m_pool + offset;
                    --depth;
                    continue;
                }
            }
            break;
        case VobjNull:
            if (depth < StackSize) {
                pushObject(Entry::Null, nullptr);
                continue;
            }
            break;
        case VobjNullNull:
            if (depth + 2 <= StackSize) {
                pushObject(Entry::Null, nullptr);
                pushObject(Entry::Null, nullptr);
                continue;
            }
            break;
        case VobjDup:
            // An object or null is copied as it is; a number or string is boxed by perform.
            if (depth > 0 && depth < StackSize
                && (stack[depth - 1].tag == Entry::Object || stack[depth - 1].tag == Entry::Null)) {
                stack[depth] = stack[depth - 1];
                ++depth;
                continue;
            }
            break;
        case VobjAlias:
            // An alias given an object of this module's own.
            if (depth > 0 && stack[depth - 1].tag == Entry::Constant) {
                const int32_t n = low32(stack[depth - 1].value);
                if (n >= 0 && size_t(n) < m_aliases.size() && m_aliases[size_t(n)]
                    && !(size_t(n) < m_sharedAlias.size() && m_sharedAlias[size_t(n)])) {
                    --depth;
                    pushObject(Entry::Object, m_aliases[size_t(n)]);
                    continue;
                }
            }
            break;
        case VobjMkAlias:
            // A new alias number, in the table already, for an object or null.
            if (depth >= 2 && stack[depth - 1].tag == Entry::Constant
                && (stack[depth - 2].tag == Entry::Object || stack[depth - 2].tag == Entry::Null)) {
                const int32_t n = low32(stack[depth - 1].value);
                if (n >= 0 && n < m_tableLimit && size_t(n) < m_aliases.size() && !m_aliases[size_t(n)]) {
                    m_aliases[size_t(n)] = stack[depth - 2].tag == Entry::Object ? stack[depth - 2].object : nullptr;
                    m_aliasEnd = std::max(m_aliasEnd, n + 1);
                    depth -= 2;
                    continue;
                }
            }
            break;
        case VobjSetPc:
            if (depth > 0 && stack[depth - 1].tag == Entry::Constant && !m_pendingBreak) {
                m_pc = low32(stack[depth - 1].value);
                --depth;
                continue;
            }
            break;
        case VobjExtraWord:
            if (depth > 0 && stack[depth - 1].tag == Entry::Constant && m_last) {
                m_last->extraWord = low32(stack[depth - 1].value);
                --depth;
                continue;
            }
            break;
        case VobjMkSymbol:
            if (m_module) {
                m_cursor = p;
                m_depth = depth;
                if (!m_registerValues || !shareRegisterSymbol())
                    makeSymbol();
                p = m_cursor;
                depth = m_depth;
                continue;
            }
            break;
        // The codes that build a module's own symbols, labels and instructions, when their
        // operands are what they must be: what perform does, without its dispatch.
        case VobjSymbolVal:
            if (depth > 0 && isObjectOf<VobjSymbol>(stack[depth - 1])) {
                stack[depth - 1].object = new VobjSymbolExpr(static_cast<VobjSymbol *>(stack[depth - 1].object));
                continue;
            }
            break;
        case VobjSymbolDef:
            if (depth >= 2 && isObjectOf<VobjExpr>(stack[depth - 1]) && isObjectOf<VobjSymbol>(stack[depth - 2])) {
                auto *value = static_cast<VobjExpr *>(stack[depth - 1].object);
                auto *symbol = static_cast<VobjSymbol *>(stack[depth - 2].object);
                symbol->value = value;
                if (!symbol->type)
                    symbol->type = value->type;
                depth -= 2;
                continue;
            }
            break;
        case VobjSetScope:
            if (depth >= 2 && isObjectOf<VobjSymbol>(stack[depth - 1]) && isObjectOf<VobjScope>(stack[depth - 2])) {
                // The scope stays on the stack.
                --depth;
                enterScope(static_cast<VobjSymbol *>(stack[depth].object), static_cast<VobjScope *>(stack[depth - 1].object));
                continue;
            }
            break;
        case VobjMarkerRef:
            if (depth > 0 && stack[depth - 1].tag == Entry::Constant) {
                const int32_t n = low32(stack[depth - 1].value);
                if (n >= 0 && n < m_tableLimit) {
                    VobjMarker *marker = markerAt(n);
                    --depth;
                    pushObject(Entry::Object, new VobjMarkerExpr(marker));
                    continue;
                }
            }
            break;
        case VobjMarkerDef:
            // An unnamed label; a named one interns its name first, in perform.
            if (m_section && depth >= 2 && stack[depth - 1].tag == Entry::Constant && stack[depth - 2].tag == Entry::Null) {
                const int32_t n = low32(stack[depth - 1].value);
                if (n >= 0 && n < m_tableLimit) {
                    depth -= 2;
                    place(markerAt(n), false);
                    continue;
                }
            }
            break;
        case VobjPublic:
            if (m_module && depth > 0 && isObjectOf<VobjSymbol>(stack[depth - 1])) {
                --depth;
                m_module->addPublic(static_cast<VobjSymbol *>(stack[depth].object));
                continue;
            }
            break;
        case VobjDrop:
            if (depth > 0) {
                --depth;
                continue;
            }
            break;
        case VobjInsnCode:
        case VobjInsnFlagged:
            if (m_section) {
                m_cursor = p;
                m_depth = depth;
                placeProcessorInsn(code == VobjInsnFlagged);
                p = m_cursor;
                depth = m_depth;
                continue;
            }
            break;
        default: break;
        }
        m_cursor = p;
        m_depth = depth;
        perform(code, headerOnly);
        p = m_cursor;
        depth = m_depth;
    }
    m_cursor = p;
    m_depth = depth;
}

void VobjReader::finish()
{
    if (!m_module)
        return;
    // A label defined through a symbol takes the symbol's name.
    for (VobjSymbol *symbol : m_module->symbols) {
        if (auto *ref = vobjCast<VobjMarkerExpr>(symbol->value)) {
            if (ref->marker) {
                ref->marker->setName(symbol->name());
                ref->marker->symbol = symbol;
            }
        }
    }
}

void VobjReader::traceStack()
{
    std::ostream &out = m_traceStream ? *m_traceStream : std::cout;
    out << '\t';
    for (int i = 0; i < m_depth; ++i) {
        const Entry &e = m_stack[i];
        int64_t value;
        if (isConstantEntry(e, &value)) {
            out << "n:" << low32(value) << ' ';
            continue;
        }
        if (e.tag == Entry::String) {
            out << "str:" << std::string_view(reinterpret_cast<const char *>(e.bytes), e.length) << ' ';
            continue;
        }
        VobjObject *o = e.tag == Entry::Object ? e.object : nullptr;
        if (auto *s = vobjCast<VobjString>(o))
            out << "str:" << vobjNameView(s->text) << ' ';
        else if (auto *sym = vobjCast<VobjSymbol>(o))
            out << "sym:" << vobjNameView(sym->name()) << ' ';
        else if (vobjCast<VobjFunctionType>(o))
            out << "fcn ";
        else if (vobjCast<VobjType>(o))
            out << "typ ";
        else if (vobjCast<VobjScope>(o))
            out << "scp ";
        else if (vobjCast<VobjMarker>(o))
            out << "mkr ";
        else
            out << "unk ";
    }
    out << '\n';
}

void VobjReader::perform(int code, bool headerOnly)
{
    if (code <= 7) {
        pushConstant(code);
        return;
    }
    if (vobjIsOperatorCode(code)) {
        // VOBJ_WORD_ADDRESS pops its unused operand first, exactly like an operator's right.
        binary(code);
        return;
    }
    switch (code) {
    case VobjLitX: {
        const int n = readByte();
        uint64_t value = 0;
        for (int i = 0; i < n; ++i)
            value = (value << 8) | readByte();
        pushConstant(int64_t(value));
        break;
    }
    case VobjNull: push(nullptr); break;
    case VobjNullNull:
        push(nullptr);
        push(nullptr);
        break;
    case VobjMkSymbol:
        requireModule();
        if (m_registerValues && !m_trace && shareRegisterSymbol())
            break;
        makeSymbol();
        break;
    case VobjSymbolVal: push(new VobjSymbolExpr(popSymbol())); break;
    case VobjAlias: {
        const int32_t n = low32(popConstant());
        if (n < 0 || size_t(n) >= m_aliases.size() || !m_aliases[size_t(n)])
            failRead("bad object file: alias not defined");
        if (size_t(n) < m_sharedAlias.size() && m_sharedAlias[size_t(n)])
            push(ownCopy(m_sharedAlias[size_t(n)] - 1));
        else
            push(m_aliases[size_t(n)]);
        break;
    }
    case VobjMkAlias: {
        const int32_t n = popTableNumber();
        VobjObject *object = pop();
        if (size_t(n) >= m_aliases.size())
            growAliases(size_t(n));
        else if (m_aliases[size_t(n)])
            failRead("bad object file: alias defined more than once");
        m_aliases[size_t(n)] = object;
        m_aliasEnd = std::max(m_aliasEnd, n + 1);
        break;
    }
    case VobjMkStringZ: readStringZ(uint32_t(popConstantInRange(0, m_poolLength))); break;
    case VobjMkString: {
        const auto length = uint32_t(popConstantInRange(0, m_poolLength));
        const auto offset = uint32_t(popConstantInRange(0, m_poolLength));
        readString(offset, length);
        break;
    }
    case VobjMarkerDef: {
        requireSection();
        const int32_t n = popTableNumber();
        bool unnamed;
        const Text name = popTextOrNull(&unnamed);
        VobjMarker *marker = markerAt(n);
        if (!unnamed)
            marker->setName(name.text);
        place(marker, false);
        break;
    }
    case VobjMarkerRef: push(new VobjMarkerExpr(markerAt(popTableNumber()))); break;
    case VobjStringPool: {
        const auto length = uint32_t(popConstantInRange(0, MaxPoolLength));
        if (uint64_t(m_end - m_cursor) < length) {
            m_cursor = m_end;
            failRead("premature end of Vobj file");
        }
        m_pool = m_cursor;
        m_poolLength = length;
        m_cursor += length;
        break;
    }
    case VobjSelectSection: m_section = popSection(); break;
    case VobjMkSection: {
        requireModule();
        push(m_module->newSection(popText().text));
        break;
    }
    case VobjSymbolDef: {
        VobjExpr *value = popExpr(false);
        VobjSymbol *symbol = popSymbol();
        symbol->value = value;
        if (!symbol->type)
            symbol->type = value->type;
        break;
    }
    case VobjSetType: {
        VobjType *type = popType();
        VobjObject *object = pop();
        if (!object)
            failRead("bad object file: operand type error (object expected)");
        // Only symbols, expressions and members have a type; on any other object nothing
        // would ever read it.
        if (auto *symbol = vobjCast<VobjSymbol>(object))
            symbol->type = type;
        else if (auto *expr = vobjCast<VobjExpr>(object))
            expr->type = type;
        else if (auto *field = vobjCast<VobjField>(object))
            field->type = type;
        break;
    }
    case VobjSetName: {
        const Text name = popText();
        VobjObject *object = pop();
        if (!object)
            failRead("bad object file: operand type error (object expected)");
        object->setName(name.text);
        push(object);
        break;
    }
    case VobjDefBytes: {
        requireSection();
        const auto width = int32_t(popConstantInRange(1, 4));
        VobjExpr *value = popExpr(false);
        place(new VobjDefBytesInsn(value, width), true);
        break;
    }
    case VobjInsnCode:
    case VobjInsnFlagged:
        requireSection();
        placeProcessorInsn(code == VobjInsnFlagged);
        break;
    case VobjFill: {
        requireSection();
        const int32_t count = low32(popConstant());
        const int32_t value = low32(popConstant());
        place(new VobjFillInsn(count, value), true);
        break;
    }
    case VobjAlign: {
        requireSection();
        const auto alignment = uint32_t(low32(popConstant()));
        if (alignment == 0)
            failRead(RangeError);
        place(new VobjAlignInsn(alignment), true);
        break;
    }
    case VobjOrigin:
        requireSection();
        place(new VobjOriginInsn(low32(popConstant())), true);
        break;
    case VobjBreak:
        requireSection();
        m_section->newFragment();
        m_pendingBreak = true;
        break;
    case VobjPublic:
        requireModule();
        m_module->addPublic(popSymbol());
        break;
    case VobjLocusCode: {
        requireSection();
        const int32_t line = low32(popConstant());
        auto *file = vobjCast<VobjFilename>(pop());
        if (!file)
            failRead("bad object file: operand type error (file expected)");
        auto *locus = new VobjLocus(line, VobjLocusPlaced, file);
        locus->address = m_pc;
        if (m_keepLoci)
            locus->locus = locus;
        appendItem(locus);
        m_locus = locus;
        break;
    }
    case VobjMkFilename: push(new VobjFilename(popText().text)); break;
    case VobjSetPc:
        m_pc = low32(popConstant());
        if (m_pendingBreak) {
            auto *item = new VobjBreakInsn();
            item->address = m_pc;
            appendItem(item);
            m_pendingBreak = false;
        }
        break;
    case VobjSetBytes: {
        uint32_t length;
        const uint8_t *bytes = popBytes(&length);
        VobjInsn *item = lastItem();
        if (uint64_t(item->byteCount) + length > MaxPoolLength)
            failRead(RangeError);
        item->appendBytes(bytes, length);
        break;
    }
    case VobjChar:
    case VobjSigned:
    case VobjUnsigned: push(new VobjSimpleType(code, low32(popConstant()))); break;
    case VobjStrucObsolete: push(new VobjStrucType(0)); break;
    case VobjArray: {
        const int32_t count = low32(popConstant());
        push(new VobjArrayType(popType(), count));
        break;
    }
    case VobjCountedArray: {
        const int32_t count = low32(popConstant());
        VobjType *element = popType();
        VobjType *second = popType();
        push(new VobjCountedArrayType(element, count, second));
        break;
    }
    case VobjPtr: {
        VobjType *target = popType();
        auto *pointer = vobjCast<VobjPtrType>(pop());
        if (!pointer)
            failRead("bad object file: operand type error (pointer expected)");
        pointer->target = target;
        m_lastPointer = pointer;
        break;
    }
    case VobjUntyped: push(new VobjUntypedType(low32(popConstant()))); break;
    case VobjFloat: push(new VobjFloatType(low32(popConstant()))); break;
    case VobjFunction: {
        const int32_t c = low32(popConstant());
        const int32_t b = low32(popConstant());
        const int32_t a = low32(popConstant());
        auto *function = new VobjFunctionType();
        function->attributes[0] = a;
        function->attributes[1] = b;
        function->attributes[2] = c;
        push(function);
        break;
    }
    case VobjMember: push(new VobjMemberFunctionType(popType())); break;
    case VobjStaticFieldCode: {
        VobjType *type = popType();
        VobjExpr *address = popExpr(false);
        const Text name = popText();
        auto *struc = vobjCast<VobjStrucType>(pop());
        if (!struc)
            failRead("bad object file: operand type error (structure expected)");
        struc->addMember(new VobjStaticField(name.text, type, address));
        push(struc);
        break;
    }
    case VobjDynamicFieldCode: {
        VobjType *type = popType();
        const int32_t width = low32(popConstant());
        const int32_t offset = low32(popConstant());
        const Text name = popText();
        auto *struc = vobjCast<VobjStrucType>(pop());
        if (!struc)
            failRead("bad object file: operand type error (structure expected)");
        auto *field = new VobjDynamicField(name.text, type);
        field->bitOffset = offset;
        field->bitWidth = width;
        struc->addMember(field);
        push(struc);
        break;
    }
    case VobjParamIn:
    case VobjParamOut: {
        VobjSymbol *symbol = popSymbol();
        auto *function = vobjCast<VobjFunctionType>(pop());
        if (!function)
            failRead("bad object file: operand type error (function type expected)");
        if (code == VobjParamIn)
            function->addParameter(symbol);
        else
            function->addOutput(symbol);
        push(function);
        break;
    }
    case VobjLibrary:
        requireModule();
        m_module->addLibrary(popText().text);
        break;
    case VobjSetScope: {
        VobjSymbol *symbol = popSymbol();
        VobjScope *scope = popScope(false);
        enterScope(symbol, scope);
        push(scope);
        break;
    }
    case VobjScopeModuleCode:
    case VobjScopeFunctionCode:
    case VobjScopeBlockCode:
    case VobjScopeStructureCode: {
        VobjExpr *end = popExpr(true);
        VobjExpr *start = popExpr(true);
        VobjScope *parent = popScope(true);
        VobjScope *scope;
        if (code == VobjScopeModuleCode) {
            if (!m_module) {
                if (m_moduleArena) {
                    m_previousArena = setCurrentArena(m_moduleArena);
                    m_arenaSwitched = true;
                    m_module = VobjModule::inArena(m_moduleArena);
                    // Its lists take the room the module before needed at once, as items do.
                    if (m_symbolsGuess)
                        m_module->symbols.reserve(m_symbolsGuess);
                    if (m_namesGuess)
                        m_module->names.reserve(m_namesGuess);
                    if (m_publicsGuess)
                        m_module->publics.reserve(m_publicsGuess);
                } else {
                    m_module = new VobjModule();
                    m_previousArena = setCurrentArena(m_module->arena());
                    m_arenaSwitched = true;
                }
                scope = m_module;
            } else {
                scope = new VobjModule(m_module);
            }
        } else {
            scope = new VobjScope(code, vobjCast<VobjMarkerExpr>(start), vobjCast<VobjMarkerExpr>(end));
        }
        if (parent)
            scope->setParent(parent);
        push(scope);
        break;
    }
    case VobjDup: {
        Entry e = popEntry();
        // Both copies must be the one object, as later codes may change it.
        if (e.tag == Entry::Constant || e.tag == Entry::String) {
            e.object = box(e);
            e.tag = Entry::Object;
        }
        pushEntry(e);
        pushEntry(e);
        break;
    }
    case VobjDrop: popEntry(); break;
    case VobjSpace:
        requireSection();
        place(new VobjSpaceInsn(popExpr(false)), true);
        break;
    case VobjAttribute: {
        requireModule();
        const Text value = popText();
        const Text name = popText();
        m_module->setAttribute(name.text, value.text);
        break;
    }
    case VobjForwardType: push(new VobjPtrType(nullptr, low32(popConstant()))); break;
    case VobjNop:
    case VobjIgnored: break;
    case VobjCodelet: {
        requireModule();
        const int32_t number = low32(popConstant());
        VobjSymbol *symbol = popSymbol();
        symbol->codeletNumber = number;
        m_module->addCodelet(symbol);
        push(symbol);
        break;
    }
    case VobjStruc: push(new VobjStrucType(low32(popConstant()))); break;
    case VobjLinkOrderPriority:
        requireModule();
        m_module->linkOrderPriority = low32(popConstant());
        break;
    case VobjPatchable: {
        requireModule();
        const int32_t number = low32(popConstant());
        VobjSymbol *symbol = popSymbol();
        symbol->patchable = true;
        symbol->patchNumber = number;
        m_module->addCodelet(symbol);
        push(symbol);
        break;
    }
    case VobjInstrumentationData: {
        const int32_t word = low32(popConstant());
        lastItem()->instrumentation = word;
        break;
    }
    case VobjPatched: {
        popConstant();
        VobjSymbol *symbol = popSymbol();
        symbol->patched = true;
        push(symbol);
        break;
    }
    case VobjRegister: {
        const int32_t n = low32(popConstant());
        // Taken straight into a symbol's value by the SYMBOLDEF that follows, the expression
        // is never reached by another code of the file, so a shared one serves.
        VobjRegisterExpr *shared =
            m_registerValues && m_cursor < m_end && *m_cursor == VobjSymbolDef ? m_registerValues->value(n) : nullptr;
        push(shared ? shared : new VobjRegisterExpr(n));
        break;
    }
    case VobjLocalInsnCode:
        requireSection();
        place(new VobjLocalInsn(popExpr(false)), true);
        break;
    case VobjSetFlags:
        requireSection();
        m_section->flags = uint32_t(low32(popConstant()));
        break;
    case VobjResetLocus: m_locus = nullptr; break;
    case VobjSetFctSymbol: {
        VobjSymbol *symbol = popSymbol();
        popScope(false)->functionSymbol = symbol;
        break;
    }
    case VobjAdjustStack: m_stackOffset = low32(popConstant()); break;
    case VobjInit: {
        requireSection();
        requireModule();
        place(new VobjInitInsn(popText().text, m_module), true);
        break;
    }
    case VobjSymbolLocus: {
        const int32_t line = low32(popConstant());
        auto *file = vobjCast<VobjFilename>(pop());
        if (!file)
            failRead("bad object file: operand type error (file expected)");
        VobjSymbol *symbol = popSymbol();
        symbol->locus = new VobjLocus(line, VobjLocusSymbol, file);
        push(symbol);
        break;
    }
    case VobjEndOfInfo:
        if (headerOnly)
            m_cursor = m_end;
        break;
    case VobjExtraWord: {
        const int32_t word = low32(popConstant());
        lastItem()->extraWord = word;
        break;
    }
    case VobjDefAddr:
        requireSection();
        place(new VobjDefAddrInsn(popExpr(false)), true);
        break;
    case 106:
    case 107:
    case 108:
    case 109:
    case VobjMemSpace114: push(new VobjQualifiedType(popType(), code)); break;
    case VobjPtrRep110:
    case VobjPtrRep111:
        if (!m_lastPointer)
            failRead("bad object file: no pointer type defined");
        m_lastPointer->representation = code;
        break;
    case VobjLinkIfCode:
        requireSection();
        place(new VobjLinkIf(popExpr(false)), true);
        break;
    case VobjEndLinkIfCode:
        requireSection();
        place(new VobjEndLinkIf(), true);
        break;
    default: failRead("bad object file: unknown tag");
    }
}
