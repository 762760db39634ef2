// The values of register symbols, one expression per register, for a program that reads
// many modules and keeps them: every object file defines the same register names (R0-R15,
// PC, SP, SR in both cases), and a link of thousands of files would otherwise hold thousands
// of copies of the same sixteen expressions. The register symbols themselves are shared too,
// where a module's scope is all that refers to them: one symbol per name and register, and
// one list of them for all the modules that define the same ones.
#pragma once

#include "objfile/VobjExpr.h"
#include "objfile/VobjModule.h"

#include <memory>
#include <unordered_map>
#include <vector>

class VobjRegisterValues {
public:
    VobjRegisterValues() = default;
    VobjRegisterValues(const VobjRegisterValues &) = delete;
    VobjRegisterValues &operator=(const VobjRegisterValues &) = delete;

    // The one expression for register n (0-15), made on first use in an arena of its own;
    // null for any other number. It must outlive every module that refers to it, and it is
    // never changed: the reader hands it out only as a symbol's value defined at once.
    VobjRegisterExpr *value(int32_t n);

    // The one symbol of the name (its bytes, not yet interned) whose value is register n's;
    // null for any other number. Neither it nor its value is ever changed, and it belongs to
    // no scope. position: where it stands among the module's register symbols so far; the
    // list shared last is looked at there first, so a module that repeats the one before
    // interns nothing.
    VobjSymbol *symbol(const uint8_t *name, uint32_t length, int32_t n, size_t position);
    // The one list with these symbols (in name-handle order).
    const VobjSharedSymbols *share(const VobjSharedSymbols &symbols);

    static constexpr int32_t Count = 16;

private:
    MemoryArena m_arena;
    VobjRegisterExpr *m_values[Count] = {};
    struct Key {
        VobjName name;
        int32_t n;
        bool operator==(const Key &) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key &key) const { return std::hash<const void *>()(key.name) * 31 + size_t(key.n); }
    };
    std::unordered_map<Key, VobjSymbol *, KeyHash> m_symbols;
    std::vector<std::unique_ptr<VobjSharedSymbols>> m_lists;
    const VobjSharedSymbols *m_lastList = nullptr;
};
