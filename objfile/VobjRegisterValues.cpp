// The shared register values: made once each, in the owner's arena.
#include "objfile/VobjRegisterValues.h"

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
