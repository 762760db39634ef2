// The per-unit arena and state of the C front end; a new TranslationUnit starts from
// empty tables so that no record of an earlier unit can be reached.
#include "toolchain/compiler/FrontEndState.h"

#include "toolchain/compiler/CSymbols.h"
#include "toolchain/compiler/CompilerDiagnostics.h"
#include "toolchain/compiler/CTypes.h"
#include "toolchain/compiler/Compilation.h"

void *frontEndAllocate(std::size_t size)
{
    void *memory = arenaAllocate(size);
    std::memset(memory, 0, size);
    return memory;
}

MemoryArena *currentTreeArena = nullptr;

FunctionTrees::FunctionTrees() : m_previous(currentTreeArena)
{
    currentTreeArena = &m_arena;
}

FunctionTrees::~FunctionTrees()
{
    currentTreeArena = m_previous;
    m_arena.releaseAll();
}

namespace {

// About eight blocks a run: a run's last block, partly used, is what the runs cost.
constexpr std::size_t kBodyRunBytes = 64 * 1024;

} // namespace

int BodyTrees::beginBody()
{
    if (m_runs.empty() || !m_runs.back().arena || m_runs.back().arena->heldBytes() >= kBodyRunBytes)
        m_runs.push_back(Run{std::make_unique<MemoryArena>(MemoryArena::clearedByUser)});
    Run &run = m_runs.back();
    ++run.open;
    m_previous = currentTreeArena;
    currentTreeArena = run.arena.get();
    return int(m_runs.size() - 1);
}

void BodyTrees::endBody()
{
    currentTreeArena = m_previous;
    m_previous = nullptr;
}

void BodyTrees::bodyDone(int run)
{
    if (run < 0 || size_t(run) >= m_runs.size())
        return;
    Run &r = m_runs[size_t(run)];
    if (r.arena && --r.open == 0)
        r.arena.reset();
}

TranslationUnit::TranslationUnit(Compilation &compilation)
    : m_compilation(compilation), m_previous(setCurrentArena(&m_arena))
{
    m_compilation.frontEnd = FrontEndState();
    resetCompilerErrorLimit(m_compilation);
    resetTypes(m_compilation);
    resetSymbolTables(m_compilation);
    initSymbolTables(m_compilation);
    initTypes(m_compilation);
}

TranslationUnit::~TranslationUnit()
{
    m_compilation.frontEnd = FrontEndState();
    resetTypes(m_compilation);
    resetSymbolTables(m_compilation);
    setCurrentArena(m_previous);
    m_arena.releaseAll();
}
