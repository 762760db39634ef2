// Object roots: the current-arena query, scope entry, marking of symbols and the
// value of a symbol.
#include "objfile/VobjObject.h"

#include "objfile/VobjExpr.h"
#include "objfile/VobjModule.h"

#include <iterator>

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
    if (!newScope)
        return;
    // Names mostly come in the order of their handles (a module's register names, interned
    // by the first module in the order every later one repeats): the index appends those.
    newScope->names[m_name] = this;
}

void VobjSymbol::markReached(bool flag, VobjMarkWalk &walk)
{
    if (marked == flag)
        return;
    // The resolver may give the symbol a value (a linker binds it to another module's
    // public), so it runs before the value is followed.
    if (flag && !value && walk.resolver)
        walk.resolver->undefinedSymbol(this, walk.locus);
    marked = flag;
    if (value)
        value->markReached(flag, walk);
    if (scope)
        scope->markReached(flag, walk);
}

VobjValue VobjSymbol::evaluate()
{
    VobjValue result = value ? value->evaluate() : VobjValue();
    if (!value)
        result.message = "undefined symbol " + vobjNameText(m_name);
    result.codelet = codeletNumber;
    result.patchable = patchable;
    result.patched = patched;
    return result;
}
