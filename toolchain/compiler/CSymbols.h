// The front end's symbols and scoped tables: one SymbolEntry per identifier, tag, label or
// constant, found through chained tables of nesting levels, plus the compiler-made symbols.
#pragma once

#include "toolchain/compiler/CompilerDiagnostics.h"

#include <cstdint>

class Compilation;
struct CType;
struct Field;
struct ScopeTable;
struct InternedName;

enum ScopeLevel { LevelConstants = 1, LevelLabels = 2, LevelGlobal = 3, LevelParameters = 4,
                  LevelLocal = 5 };

// Storage classes are token codes; 118 stands for every absolute placement.
enum StorageClass { StorageEnumConstant = 15, StorageAuto = 67, StorageExtern = 74,
                    StorageRegister = 78, StorageStatic = 81, StorageTypedef = 83,
                    StorageAbsolute = 118 };

// 16 bytes: an integer (two's complement, reduced to the type's width), a double, a complex
// value or a pointer value.
union ConstantValue {
    std::int64_t i;
    std::uint64_t u;
    double d;
    double z[2];
};

struct TypeLimits {
    ConstantValue minimum, maximum, epsilon, infinity;
};

struct SymbolEntry {
    const InternedName *name;
    int scope;
    SourcePosition position;
    SymbolEntry *up;
    int storageClass;
    bool structArg, addressed, computed, temporary, generated, defined;
    CType *type;
    float references;
    // The uses as a compilation without the optimiser's loop weights counts them.
    float plainReferences;
    ConstantValue value;       // enumerator value, or a constant's value
    SymbolEntry *alias;        // the file-scope symbol an extern local stands for
    void *section;             // the section of a defined global
    int tagFlags;              // TagFlags of a struct, union or enum tag
    Field *fields;             // members of a struct or union tag
    SymbolEntry **enumerators; // null-terminated, of an enum tag
    void *defaultSection;
    std::uint32_t address;     // storage class 118
    SymbolEntry *literalSymbol;
    TypeLimits limits;         // basic type names
    bool outOfLine;            // the type metric's third byte
    // Owned by the target interface.
    const InternedName *objectName;
    void *backEndExpression;
    int frameOffset;
    int reg;
    SymbolEntry *differenceOf[2];  // a link-time difference of two global addresses
    SymbolEntry *offsetBase;       // defined as offsetBase plus offset bytes
    long offset;
    SymbolEntry *hashNext;
    // The table whose chains hold the symbol, and its place among that table's links: the
    // later linked, the nearer the head of its chain.
    ScopeTable *chainTable;
    std::uint32_t chainOrder;
    // The order symbols were made in: tables keyed by symbol that are walked order by it, so
    // the code comes out the same whatever the process allocated before (their addresses move
    // with the memory earlier compiles gave back).
    std::uint64_t serial;
};

// A new symbol, all zero but its serial. Every SymbolEntry is made through it; a copy takes
// a serial of its own.
SymbolEntry *newSymbolEntry();

// Orders symbols by when they were made (a null key first), for maps and sets keyed by
// symbol that are walked.
struct SymbolOrder {
    bool operator()(const SymbolEntry *a, const SymbolEntry *b) const
    {
        return (a ? a->serial : 0) < (b ? b->serial : 0);
    }
};

// One typedef name of a type, in the list the type keeps of them (newest first).
struct TypedefLink {
    SymbolEntry *symbol;
    TypedefLink *next;
};

struct ScopeTable {
    int level;
    ScopeTable *previous;
    // 4096 chains for the file-scope tables, 256 for the constants, a few for a function's
    // labels and for a function's and a block's names (every function has a table of labels,
    // and it lives as long as the unit).
    unsigned bucketMask;
    SymbolEntry **buckets;
    SymbolEntry *all;
    // Which of two typedef names of one type is taken follows the chains the tables had when
    // file scope had 256 of them: its bucket under this mask first, then the later link.
    unsigned orderMask;
    std::uint32_t links;
};

struct ScopeState {
    ScopeTable *constants, *externals, *globals, *identifiers, *types, *labels;
    int level;
    int labelCounter;
    int temporaryCounter;
    int highestTagLevel;
    // A typedef name given another type by a faulty redeclaration is not in its new type's
    // list: from then on the names are looked for by walking the tables.
    bool typedefRetyped;
};

void resetSymbolTables(Compilation &comp);  // forgets every table
void initSymbolTables(Compilation &comp);   // the tables of a new unit, at level 3

ScopeTable *makeTable(ScopeTable *outer, int level);
SymbolEntry *addSymbol(Compilation &comp, const InternedName *name, ScopeTable *&table, int level);
SymbolEntry *findSymbol(const InternedName *name, const ScopeTable *table);
void moveSymbol(const InternedName *name, ScopeTable *from, ScopeTable *to);
void enterScope(Compilation &comp);
void leaveScope(Compilation &comp);
void visitScope(Compilation &comp, const ScopeTable *table, int level, void (*action)(SymbolEntry *, void *),
                void *argument);
SymbolEntry *makeGenerated(Compilation &comp, int storageClass, CType *type, int level);
int newLabel(Compilation &comp, int n);
// A typedef name in table at level, listed with its type for typedefNameOf.
SymbolEntry *addTypedefName(Compilation &comp, const InternedName *name, ScopeTable *&table, int level,
                            CType *type);
void noteTypedefRetyped(Compilation &comp);
// The typedef name that the innermost visible table holds for type (the first in its chains).
SymbolEntry *typedefNameOf(Compilation &comp, const CType *type);
bool isGeneratedName(const InternedName *name);

// Constant symbols and static temporaries.
SymbolEntry *constantSymbol(Compilation &comp, CType *type, ConstantValue value);
// inFrame: a call's structure argument or result, which a recursive or re-entered call must
// not share, is made in the frame of the function being read (static outside functions).
SymbolEntry *newTemporary(Compilation &comp, CType *type, bool inFrame = false);
