// One function definition into MSP430 code: the calling convention and frame layout, the
// register variables, the pass loop with prologue and epilogue, and the statements' code.
#pragma once

#include "toolchain/compiler/CSymbols.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

class Compilation;
class CompoundStmt;
class Stmt;
class VobjInsn;
class VobjScope;
struct ExprTree;
struct FunctionDefinition;
struct OutputSections;
struct SourcePosition;
struct SymbolEntry;

// What the frame layout and the pass loop know of the function being generated.
struct FunctionState {
    Stmt *body = nullptr; // the function's, while it is generated
    bool leaf = false;
    bool monitor = false, interrupt = false, controlInterrupt = false, topLevel = false;
    std::vector<SymbolEntry *> callers;    // the caller's view of each parameter
    std::vector<SymbolEntry *> callees;    // the body's view, in the same order
    std::vector<int> argumentOffsets;      // caller view: bytes into the stack arguments, or -1
    int namedStackBytes = 0;               // of the named arguments that came on the stack
    std::vector<SymbolEntry *> candidates; // locals first, then the parameters (body view)
    // The blocks the locals are declared in, parents before their blocks: block 0 holds the
    // parameters and is the parent of the body. Locals of blocks that never live at the same
    // time share their room in the frame.
    std::vector<int> blockParents;
    std::map<SymbolEntry *, int, SymbolOrder> blockOf;
    // The statements (numbered in source order) over which each local's value may be needed,
    // the whole body under the null key; empty when every local keeps room of its own.
    std::map<SymbolEntry *, std::pair<int, int>, SymbolOrder> lifetimes;
    // Finer: at which of those statements each local's value is really needed, followed along
    // the ways control can go, a whole store ending the value before it. A local missing here
    // is taken as needed over its whole span.
    std::map<SymbolEntry *, std::vector<bool>, SymbolOrder> neededAt;
    std::map<SymbolEntry *, int, SymbolOrder> globalCounts;
    unsigned savedMask = 0;
    int saveDepth = 0;
    // Callee-saved registers the body uses but leaves unsaved: their values take the names of
    // free call-clobbered registers once the code is generated. The saves and restores of the
    // pass being generated are kept apart from the rest of its code.
    unsigned unsavedMask = 0;
    std::vector<VobjInsn *> saveCode;
    // Block scopes of the pass being generated, each with the scope it nests in; they join
    // the debug information only when the pass is the one that stays.
    std::vector<std::pair<VobjScope *, VobjScope *>> blockScopes;
};

// Generates the function into its code section; nothing is emitted after errors.
void generateFunction(Compilation &comp, const FunctionDefinition &definition);
// The pragmas' sections, aliases and the like of the unit being compiled, or none.
void setOutputSections(Compilation &comp, const OutputSections *sections);

// Calling convention and frame (recomputed every pass) of the function being generated.
void assignParameters(FunctionState &function);
void layoutFrame(Compilation &comp, FunctionState &function);
// Where each local's value may be needed, for locals that never live at once to share room.
void measureLifetimes(Compilation &comp, FunctionState &function, Stmt *body);
// Locals that are stored to and never read lose their stores and their room in the frame.
// Aggregates reached only at constant places become scalars first; the new ones join locals.
void dropUnreadLocals(Compilation &comp, FunctionState &function, Stmt *body, std::vector<SymbolEntry *> &locals);
// An operator of numbers that cannot trap on them becomes the number it makes.
void foldNumbers(Compilation &comp, Stmt *body);
// The value of a tree of numbers and the operators that cannot trap on them (comparisons,
// && || !, conversions, + - * and the bitwise ones); false for anything else.
bool knownNumber(const ExprTree *tree, std::int64_t &value);
// An if whose condition is a number keeps only the branch it takes, unless the other defines
// labels; the locals declared in the branch that went take no room.
void dropDeadBranches(Compilation &comp, Stmt *body);
void allocateRegisterVariables(Compilation &comp, FunctionState &function, int pass);
bool isRegisterCapable(const SymbolEntry *symbol);

// A statement's line record (full debug information only).
void emitLineInfo(Compilation &comp, const SourcePosition &position);
// Generates one statement and what it contains.
void genStatement(Compilation &comp, Stmt *statement);
// With full debug information, a block's own debug scope around its code: its locals and
// static locals by their C names, so an inner name hides an outer one only inside the block.
VobjScope *openDebugBlock(Compilation &comp, CompoundStmt *block);
void closeDebugBlock(Compilation &comp, VobjScope *scope);
