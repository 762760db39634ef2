// Scoped symbol tables: lazily pushed per nesting level, searched innermost first, and the
// compiler-generated symbols named by label numbers.
#include "toolchain/compiler/CSymbols.h"

#include "core/NameTable.h"
#include "toolchain/compiler/CTypes.h"
#include "toolchain/compiler/Compilation.h"
#include "toolchain/compiler/FrontEndState.h"
#include "toolchain/compiler/TargetInterface.h"

#include <atomic>
#include <cstdint>

SymbolEntry *newSymbolEntry()
{
    // One count for the process: only the order of a unit's own symbols matters.
    static std::atomic<std::uint64_t> made{0};
    SymbolEntry *symbol = frontEndNew<SymbolEntry>();
    symbol->serial = ++made;
    return symbol;
}

namespace {

unsigned nameBucket(const InternedName *name, const ScopeTable *table)
{
    // Entries are 8-byte aligned; the bits above those spread the chains.
    return static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(name) >> 3) & table->bucketMask;
}

void unlink(ScopeTable *table, SymbolEntry *symbol)
{
    for (SymbolEntry **link = &table->buckets[nameBucket(symbol->name, table)]; *link;
         link = &(*link)->hashNext)
        if (*link == symbol) {
            *link = symbol->hashNext;
            break;
        }
    for (SymbolEntry **link = &table->all; *link; link = &(*link)->up)
        if (*link == symbol) {
            *link = symbol->up;
            break;
        }
}

// Doubles the table's chains once they average two entries, so a lookup stays short however
// many names file scope gets. Each chain keeps its order, so a name declared again is found as
// its latest declaration still.
void growChains(ScopeTable *table)
{
    const unsigned oldCount = table->bucketMask + 1;
    const unsigned newCount = 2 * oldCount;
    auto **buckets = static_cast<SymbolEntry **>(frontEndAllocate(newCount * sizeof(SymbolEntry *)));
    table->bucketMask = newCount - 1;
    for (unsigned i = 0; i < oldCount; ++i) {
        SymbolEntry **tails[2] = {&buckets[i], &buckets[i + oldCount]};
        for (SymbolEntry *s = table->buckets[i]; s;) {
            SymbolEntry *next = s->hashNext;
            SymbolEntry **&tail = tails[nameBucket(s->name, table) == i ? 0 : 1];
            s->hashNext = nullptr;
            *tail = s;
            tail = &s->hashNext;
            s = next;
        }
    }
    table->buckets = buckets;
}

void link(ScopeTable *table, SymbolEntry *symbol)
{
    if (table->links >= 2 * (table->bucketMask + 1))
        growChains(table);
    SymbolEntry *&chain = table->buckets[nameBucket(symbol->name, table)];
    symbol->hashNext = chain;
    chain = symbol;
    symbol->up = table->all;
    table->all = symbol;
    symbol->chainTable = table;
    symbol->chainOrder = ++table->links;
}

// Whether a walk of their table's chains in the order orderMask keeps, bucket by bucket and
// each from its head, meets a before b.
bool metBefore(const SymbolEntry *a, const SymbolEntry *b)
{
    const unsigned mask = a->chainTable->orderMask;
    const auto bucketA = static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(a->name) >> 3) & mask;
    const auto bucketB = static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(b->name) >> 3) & mask;
    return bucketA != bucketB ? bucketA < bucketB : a->chainOrder > b->chainOrder;
}

SymbolEntry *typedefNameByWalk(const ScopeTable *table, const CType *type)
{
    for (; table; table = table->previous) {
        SymbolEntry *found = nullptr;
        for (unsigned i = 0; i <= table->bucketMask; ++i)
            for (SymbolEntry *s = table->buckets[i]; s; s = s->hashNext)
                if (s->storageClass == StorageTypedef && s->type == type && (!found || metBefore(s, found)))
                    found = s;
        if (found)
            return found;
    }
    return nullptr;
}

} // namespace

void resetSymbolTables(Compilation &comp)
{
    comp.scopes = ScopeState();
}

void initSymbolTables(Compilation &comp)
{
    ScopeState &s = comp.scopes;
    s.constants = makeTable(nullptr, LevelConstants);
    s.externals = makeTable(nullptr, LevelGlobal);
    s.globals = makeTable(s.constants, LevelGlobal);
    s.identifiers = s.globals;
    s.types = makeTable(nullptr, LevelGlobal);
    s.labels = nullptr;
    s.level = LevelGlobal;
    s.labelCounter = 1;
    s.temporaryCounter = 1;
}

ScopeTable *makeTable(ScopeTable *outer, int level)
{
    ScopeTable *table = frontEndNew<ScopeTable>();
    table->level = level;
    table->bucketMask = level > LevelGlobal || level == LevelLabels ? 15 : level == LevelGlobal ? 4095 : 255;
    table->orderMask = level > LevelGlobal ? 15 : 255;
    table->buckets = static_cast<SymbolEntry **>(frontEndAllocate((table->bucketMask + 1) * sizeof(SymbolEntry *)));
    table->previous = outer;
    table->all = outer ? outer->all : nullptr;
    return table;
}

SymbolEntry *addSymbol(Compilation &comp, const InternedName *name, ScopeTable *&table, int level)
{
    if (level > 0 && table->level < level)
        table = makeTable(table, level);
    SymbolEntry *symbol = newSymbolEntry();
    symbol->name = name;
    symbol->scope = level;
    symbol->position = comp.tokenPlace;
    link(table, symbol);
    return symbol;
}

SymbolEntry *findSymbol(const InternedName *name, const ScopeTable *table)
{
    for (; table; table = table->previous)
        for (SymbolEntry *s = table->buckets[nameBucket(name, table)]; s; s = s->hashNext)
            if (s->name == name)
                return s;
    return nullptr;
}

void moveSymbol(const InternedName *name, ScopeTable *from, ScopeTable *to)
{
    SymbolEntry *symbol = nullptr;
    for (SymbolEntry *s = from->buckets[nameBucket(name, from)]; s; s = s->hashNext)
        if (s->name == name) {
            symbol = s;
            break;
        }
    if (!symbol)
        return;
    unlink(from, symbol);
    link(to, symbol);
}

void enterScope(Compilation &comp)
{
    ++comp.scopes.level;
}

void leaveScope(Compilation &comp)
{
    ScopeState &s = comp.scopes;
    removeTypes(comp, s.level);
    if (s.types->level == s.level)
        s.types = s.types->previous;
    if (s.identifiers->level == s.level)
        s.identifiers = s.identifiers->previous;
    --s.level;
}

void visitScope(Compilation &comp, const ScopeTable *table, int level, void (*action)(SymbolEntry *, void *),
                void *argument)
{
    for (; table && table->level > level; table = table->previous) {
    }
    if (!table || table->level != level)
        return;
    const SourcePosition saved = comp.tokenPlace;
    for (SymbolEntry *s = table->all; s; s = s->up)
        if (s->scope == level) {
            setCurrentTokenPlace(comp, s->position);
            action(s, argument);
        }
    setCurrentTokenPlace(comp, saved);
}

int newLabel(Compilation &comp, int n)
{
    const int label = comp.scopes.labelCounter;
    comp.scopes.labelCounter += n;
    return label;
}

SymbolEntry *makeGenerated(Compilation &comp, int storageClass, CType *type, int level)
{
    SymbolEntry *symbol = newSymbolEntry();
    symbol->name = internDecimal(newLabel(comp, 1));
    symbol->scope = level;
    symbol->position = comp.tokenPlace;
    symbol->generated = true;
    symbol->storageClass = storageClass;
    symbol->type = type;
    if (level == LevelGlobal)
        comp.target.nameSymbol(symbol);
    return symbol;
}

bool isGeneratedName(const InternedName *name)
{
    return name && name->length > 0 && name->text[0] >= '0' && name->text[0] <= '9';
}

SymbolEntry *addTypedefName(Compilation &comp, const InternedName *name, ScopeTable *&table, int level,
                            CType *type)
{
    SymbolEntry *symbol = addSymbol(comp, name, table, level);
    symbol->storageClass = StorageTypedef;
    symbol->type = type;
    auto *entry = frontEndNew<TypedefLink>();
    entry->symbol = symbol;
    entry->next = type->typedefNames;
    type->typedefNames = entry;
    return symbol;
}

void noteTypedefRetyped(Compilation &comp)
{
    comp.scopes.typedefRetyped = true;
}

// Types are turned into text for every debug record and many messages, so the names are
// found through the type's own list rather than by walking every chain of every table;
// the result is the walk's: the innermost table's, and in it the one its chains meet first.
// A listed name may since have been redeclared as something else, so each is checked.
SymbolEntry *typedefNameOf(Compilation &comp, const CType *type)
{
    if (comp.scopes.typedefRetyped)
        return typedefNameByWalk(comp.scopes.identifiers, type);
    if (!type->typedefNames)
        return nullptr;
    for (const ScopeTable *table = comp.scopes.identifiers; table; table = table->previous) {
        SymbolEntry *found = nullptr;
        for (const TypedefLink *l = type->typedefNames; l; l = l->next) {
            SymbolEntry *s = l->symbol;
            if (s->chainTable == table && s->storageClass == StorageTypedef && s->type == type &&
                (!found || metBefore(s, found)))
                found = s;
        }
        if (found)
            return found;
    }
    return nullptr;
}

SymbolEntry *constantSymbol(Compilation &comp, CType *type, ConstantValue value)
{
    ScopeTable *table = comp.scopes.constants;
    SymbolEntry *&bucket = table->buckets[value.u & table->bucketMask];
    const CType *u = unqualifiedConst(type);
    for (SymbolEntry *s = bucket; s; s = s->hashNext) {
        if (!sameType(comp, type, s->type, true))
            continue;
        bool equal;
        if (u->kind == KindFloat)
            equal = s->value.d == value.d;
        else if (u->kind == KindSigned || u->kind == KindUnsigned || u->kind == KindEnum)
            equal = s->value.u == value.u;
        else if (u->kind == KindComplex)
            equal = s->value.z[0] == value.z[0] && s->value.z[1] == value.z[1];
        else
            equal = static_cast<std::uint32_t>(s->value.u) == static_cast<std::uint32_t>(value.u);
        if (equal)
            return s;
    }
    SymbolEntry *symbol = newSymbolEntry();
    symbol->name = internDecimal(newLabel(comp, 1));
    symbol->scope = LevelConstants;
    symbol->position = comp.tokenPlace;
    symbol->storageClass = StorageStatic;
    symbol->type = type;
    symbol->value = value;
    symbol->defined = true;
    symbol->generated = true;
    symbol->hashNext = bucket;
    bucket = symbol;
    symbol->up = table->all;
    table->all = symbol;
    symbol->chainTable = table;
    symbol->chainOrder = ++table->links;
    comp.target.nameSymbol(symbol);
    return symbol;
}

SymbolEntry *newTemporary(Compilation &comp, CType *type, bool inFrame)
{
    if (inFrame && comp.frontEnd.localTemporary)
        if (SymbolEntry *local = comp.frontEnd.localTemporary(type))
            return local;
    SymbolEntry *symbol = newSymbolEntry();
    symbol->name = internDecimal(comp.scopes.temporaryCounter++);
    symbol->scope = LevelGlobal;
    symbol->position = comp.tokenPlace;
    symbol->storageClass = StorageStatic;
    symbol->type = type;
    symbol->temporary = true;
    symbol->generated = true;
    symbol->defined = true;
    MSP430Interface &target = comp.target;
    // The parser remembers which section it selected last and emits the next global or literal
    // table there without selecting again, so the section in use is given back afterwards;
    // otherwise an initialised table that follows lands in the zeroed section.
    const std::string previous = target.currentSection();
    if (previous != "UDATA0")
        target.selectSection("UDATA0");
    target.nameSymbol(symbol);
    target.placeGlobal(symbol);
    target.emitZeroFill(type->size);
    if (!previous.empty() && previous != "UDATA0")
        target.selectSection(previous.c_str());
    return symbol;
}
