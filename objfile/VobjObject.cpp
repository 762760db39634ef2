// Object roots: the current-arena query, scope entry, marking of symbols and the
// value of a symbol.
#include "objfile/VobjObject.h"

#include "objfile/VobjExpr.h"
#include "objfile/VobjModule.h"

#include <algorithm>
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

void VobjSymbol::setScope(VobjScope *newScope)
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

void VobjObject::mark(bool value, VobjLinkResolver *resolver)
{
    VobjMarkWalk walk;
    walk.resolver = resolver;
    walk.follow(this);
    while (!walk.pending.empty()) {
        const VobjMarkWalk::Pending next = walk.pending.back();
        walk.pending.pop_back();
        walk.locus = next.locus;
        const size_t base = walk.pending.size();
        next.object->markReached(value, walk);
        // Followed in order, taken from the top: the first one an object follows is the
        // next visited, as the first of its calls was.
        if (walk.pending.size() > base + 1)
            std::reverse(walk.pending.begin() + std::ptrdiff_t(base), walk.pending.end());
    }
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
    walk.follow(value);
    // A scope already marked would return at once (a module's scope is reached through
    // every one of its symbols).
    if (scope && scope->marked != flag)
        walk.follow(scope);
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
