// Object roots: the current-arena query, the process-wide hooks, scope entry and the
// value of a symbol.
#include "objfile/VobjObject.h"

#include "objfile/VobjExpr.h"
#include "objfile/VobjModule.h"

std::function<VobjSection *(VobjName)> vobjSectionResolver;
std::function<void(VobjSymbol *)> vobjUndefinedSymbolHook;
VobjLocus *vobjMarkLocus = nullptr;

MemoryArena *vobjCurrentArena()
{
    MemoryArena *arena = setCurrentArena(nullptr);
    if (!arena) {
        arenaAllocate(8); // makes an arena current, as any first model allocation would
        arena = setCurrentArena(nullptr);
    }
    setCurrentArena(arena);
    return arena;
}

void VobjObject::setScope(VobjScope *newScope)
{
    if (scope)
        return;
    scope = newScope;
    if (newScope)
        newScope->names[m_name] = this;
}

void VobjSymbol::mark(bool flag)
{
    if (marked == flag)
        return;
    // The hook may resolve the symbol (a linker binds it to another module's public), so
    // it runs before the value is followed.
    if (flag && !value && vobjUndefinedSymbolHook)
        vobjUndefinedSymbolHook(this);
    marked = flag;
    if (value)
        value->mark(flag);
    if (scope)
        scope->mark(flag);
}

VobjValue VobjSymbol::evaluate()
{
    VobjValue result;
    if (value) {
        result = value->evaluate();
    } else {
        result.message = "undefined symbol " + vobjNameText(m_name);
    }
    result.codelet = codeletNumber;
    result.patchable = patchable;
    result.patched = patched;
    return result;
}
