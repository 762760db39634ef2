// The values of register symbols, one expression per register, for a program that reads
// many modules and keeps them: every object file defines the same register names (R0-R15,
// PC, SP, SR in both cases), and a link of thousands of files would otherwise hold thousands
// of copies of the same sixteen expressions.
#pragma once

#include "objfile/VobjExpr.h"

class VobjRegisterValues {
public:
    VobjRegisterValues() = default;
    VobjRegisterValues(const VobjRegisterValues &) = delete;
    VobjRegisterValues &operator=(const VobjRegisterValues &) = delete;

    // The one expression for register n (0-15), made on first use in an arena of its own;
    // null for any other number. It must outlive every module that refers to it, and it is
    // never changed: the reader hands it out only as a symbol's value defined at once.
    VobjRegisterExpr *value(int32_t n);

    static constexpr int32_t Count = 16;

private:
    MemoryArena m_arena;
    VobjRegisterExpr *m_values[Count] = {};
};
