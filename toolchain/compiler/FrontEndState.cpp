// The per-unit arena and state of the C front end; a new TranslationUnit starts from
// empty tables so that no record of an earlier unit can be reached.
#include "toolchain/compiler/FrontEndState.h"

#include "toolchain/compiler/CSymbols.h"
#include "toolchain/compiler/CompilerDiagnostics.h"
#include "toolchain/compiler/CTypes.h"

FrontEndState &frontEnd()
{
    static FrontEndState state;
    return state;
}

void *frontEndAllocate(std::size_t size)
{
    void *memory = arenaAllocate(size);
    std::memset(memory, 0, size);
    return memory;
}

TranslationUnit::TranslationUnit() : m_previous(setCurrentArena(&m_arena))
{
    frontEnd() = FrontEndState();
    resetCompilerErrorLimit();
    resetTypes();
    resetSymbolTables();
    initSymbolTables();
    initTypes();
}

TranslationUnit::~TranslationUnit()
{
    frontEnd() = FrontEndState();
    resetTypes();
    resetSymbolTables();
    setCurrentArena(m_previous);
    m_arena.releaseAll();
}
