// Index arithmetic stepped with its loop (the optimiser only).
#pragma once

#include <memory>
#include <vector>

class Compilation;
class CompoundStmt;
class Stmt;
struct ExprTree;
struct SymbolEntry;

// In a for loop that steps a local by a constant, an address that is a part the loop leaves
// alone plus the local times a constant is kept in a pointer of its own: set once before the
// loop and stepped with the local, so the loop no longer works the index out on every pass.
// Inner loops go first, so the pointer an inner loop sets is in turn stepped by the loops
// around it. The function's code generator tries the body both ways: the rewrite can be
// undone and made again, and is undone when this goes.
class LoopIndexPointers {
public:
    LoopIndexPointers(Compilation &comp, CompoundStmt *body);
    ~LoopIndexPointers();
    LoopIndexPointers(const LoopIndexPointers &) = delete;
    LoopIndexPointers &operator=(const LoopIndexPointers &) = delete;

    // The new locals, each with the uses it was given (none while the rewrite is undone).
    const std::vector<SymbolEntry *> &pointers() const { return m_pointers; }
    bool applied() const { return m_applied; }
    void undo();
    void redo();

    struct TreeChange {
        ExprTree **slot;
        ExprTree *before, *after;
    };
    struct StmtChange {
        Stmt **slot;
        Stmt *before, *after;
    };
    struct Uses {
        float weighted, plain;
    };
    // A temporary the rewrite made unused, with the uses it had.
    struct Dropped {
        SymbolEntry *symbol;
        Uses uses;
    };

private:
    friend class LoopIndexRewrite;
    // In the order they were made; a tree change and a statement change never share a slot.
    std::vector<TreeChange> m_trees;
    std::vector<StmtChange> m_statements;
    std::vector<std::unique_ptr<Stmt>> m_owned;
    std::vector<SymbolEntry *> m_pointers;
    std::vector<Uses> m_uses;
    std::vector<Dropped> m_dropped;
    bool m_applied = false;
};
