// The shared register values and symbols: made once each, in the owner's arena.
#include "objfile/VobjRegisterValues.h"

#include <algorithm>
#include <cstring>

VobjRegisterExpr *VobjRegisterValues::value(int32_t n)
{
    if (n < 0 || n >= Count)
        return nullptr;
    if (!m_values[n]) {
        MemoryArena *previous = setCurrentArena(&m_arena);
        m_values[n] = new VobjRegisterExpr(n);
        setCurrentArena(previous);
    }
    return m_values[n];
}

VobjSymbol *VobjRegisterValues::symbol(const uint8_t *name, uint32_t length, int32_t n, size_t position)
{
    if (n < 0 || n >= Count)
        return nullptr;
    if (m_lastList && position < m_lastList->size()) {
        VobjSymbol *hint = (*m_lastList)[position];
        const VobjName hintName = hint->storedName();
        if (static_cast<VobjRegisterExpr *>(hint->value)->registerNumber == n && uint32_t(hintName->length) == length
            && (length == 0 || std::memcmp(hintName->text, name, length) == 0))
            return hint;
    }
    const VobjName interned = internNameN(length ? reinterpret_cast<const char *>(name) : "", int(length), 2);
    VobjSymbol *&symbol = m_symbols[Key{interned, n}];
    if (!symbol) {
        VobjRegisterExpr *registerValue = value(n);
        MemoryArena *previous = setCurrentArena(&m_arena);
        symbol = new VobjSymbol(interned);
        symbol->value = registerValue;
        setCurrentArena(previous);
    }
    return symbol;
}

const VobjSharedSymbols *VobjRegisterValues::share(const VobjSharedSymbols &symbols)
{
    if (m_lastList && *m_lastList == symbols)
        return m_lastList;
    // Modules mostly repeat one list; a few recent ones are looked at, not every one made.
    const size_t recent = std::min<size_t>(m_lists.size(), 8);
    for (size_t i = m_lists.size() - recent; i < m_lists.size(); ++i)
        if (*m_lists[i] == symbols)
            return m_lastList = m_lists[i].get();
    m_lists.push_back(std::make_unique<VobjSharedSymbols>(symbols));
    return m_lastList = m_lists.back().get();
}
