// What the C front end shares across its phases for one translation unit: the arena its
// records come from, the parser's context counters and the current function's lists.
#pragma once

#include "core/MemoryArena.h"
#include "toolchain/compiler/CSymbols.h"

#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <new>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

class Compilation;
struct ExprTree;
struct SymbolEntry;
struct CType;

// Counters the expression parser raises while it reads a constant expression, an explicit
// cast or the right side of a compound assignment; folding and conversions read them.
struct ExpressionContext {
    int constant = 0;
    int cast = 0;
    int compound = 0;
};

// The value a small static function returns, as callers take it in line (Inlining.h).
struct InlineBody {
    ExprTree *value;
    std::vector<SymbolEntry *> parameters;
    int bodyBytes = -1;  // of the out-of-line code without entry and return; -1 until generated
    int copies = 0;      // calls replaced by the value so far
};

// A local whose address is another local's plus an offset; the frame layout resolves it.
struct OffsetAddress {
    SymbolEntry *symbol;
    SymbolEntry *base;
    long offset;
};

struct FrontEndState {
    ExpressionContext context;
    // Weight of one use at the current place of a function body; 0 outside functions.
    float executionWeight = 0.0f;
    std::vector<OffsetAddress> functionAddresses;
    bool functionCallsSetjmp = false;
    // Set while a function body is read: makes a structure temporary of a call an automatic
    // local of that body, so that a recursive or re-entered call works on copies of its own.
    std::function<SymbolEntry *(CType *)> localTemporary;
    // The functions callers take in line, and what the function being read returns.
    std::map<const SymbolEntry *, InlineBody, SymbolOrder> inlineBodies;
    // With the optimiser, the static functions whose one statement returns a value computed
    // without effects (no store, call or volatile access): a call of one whose value nobody
    // uses only evaluates its arguments.
    std::set<const SymbolEntry *, SymbolOrder> quietFunctions;
    ExprTree *returnSnapshot = nullptr;
    int returnsSeen = 0;
    // How often each function is named, and of those how often as the callee of a call: one
    // named once, in a call, has no other use (its address goes nowhere). The names count too,
    // for a block's declaration of a function that stands for the file's.
    std::map<const SymbolEntry *, int, SymbolOrder> functionUses, functionCalls;
    std::map<const void *, int> functionNameUses;
    // The functions called once generated inside another, by name: each with the function
    // whose code holds it.
    std::map<std::string, std::string> calledOnceInto;
    // Of those, the ones whose call only some evaluations make (after && or ||, in ?:).
    std::set<std::string> calledOnceConditionally;
};

// Zero-filled storage from the translation unit's arena; the records are plain aggregates.
void *frontEndAllocate(std::size_t size);
template <class T> T *frontEndNew()
{
    static_assert(std::is_trivially_destructible_v<T>);
    return new (frontEndAllocate(sizeof(T))) T{};
}

// A function's expression trees, and the code generator's notes on them, come from an arena
// of their own while a FunctionTrees lives (from its body's first tree until its code is
// written) and go with it, so a unit's memory grows with its declarations, not with its code.
// Outside one they come from the unit's arena.
// The arena of the trees of the body being read or generated, if any; set only by the two
// classes below.
extern MemoryArena *currentTreeArena;
// In line, so the clearing of a tree of fixed size is a few stores rather than a call.
inline void *treeAllocate(std::size_t size)
{
    if (!currentTreeArena)
        return frontEndAllocate(size);
    void *memory = currentTreeArena->allocate(size);
    std::memset(memory, 0, size);
    return memory;
}
template <class T> T *treeNew()
{
    static_assert(std::is_trivially_destructible_v<T>);
    return new (treeAllocate(sizeof(T))) T{};
}

class FunctionTrees {
public:
    FunctionTrees();
    ~FunctionTrees();
    FunctionTrees(const FunctionTrees &) = delete;
    FunctionTrees &operator=(const FunctionTrees &) = delete;

private:
    MemoryArena m_arena{MemoryArena::clearedByUser};  // treeAllocate clears what it hands out
    MemoryArena *m_previous;
};

// With the optimiser a body's code is written at the unit's end, when every call is known, so
// its trees wait for it. They come from arenas each shared by a run of bodies read one after
// another, and a run's arena goes once every body in it has been generated: the code of the
// bodies written last reuses the trees of those written first. A body that never says it is
// done (one whose code was written as it was read, or one read with errors) keeps its run to
// the end.
class BodyTrees {
public:
    BodyTrees() = default;
    BodyTrees(const BodyTrees &) = delete;
    BodyTrees &operator=(const BodyTrees &) = delete;

    // The trees made until endBody come from the arena of the returned run.
    int beginBody();
    void endBody();
    // Nothing reads that body's trees any more.
    void bodyDone(int run);

private:
    struct Run {
        std::unique_ptr<MemoryArena> arena;
        int open = 0;  // bodies in it not done
    };
    std::vector<Run> m_runs;
    MemoryArena *m_previous = nullptr;
};

// One translation unit: makes a fresh arena current, resets the symbol tables and builds
// the basic types from the target's metrics; the destructor drops every record at once,
// so nothing made for one unit is visible in the next.
class TranslationUnit {
public:
    explicit TranslationUnit(Compilation &compilation);
    ~TranslationUnit();
    TranslationUnit(const TranslationUnit &) = delete;
    TranslationUnit &operator=(const TranslationUnit &) = delete;

private:
    Compilation &m_compilation;
    MemoryArena m_arena{MemoryArena::lateFill};  // nothing reaches the unit's records after it
    MemoryArena *m_previous;
};
