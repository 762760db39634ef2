// Where a function's arguments arrive, where its locals and saved registers sit on the stack,
// and which variables live in registers for the whole function.
#include "toolchain/compiler/FunctionCodeGen.h"

#include "objfile/VobjExpr.h"
#include "objfile/VobjModule.h"
#include "toolchain/compiler/BackEndModule.h"
#include "toolchain/compiler/CStatements.h"
#include "toolchain/compiler/CSymbols.h"
#include "toolchain/compiler/CTypes.h"
#include "toolchain/compiler/CodeGenContext.h"
#include "toolchain/compiler/Compilation.h"
#include "toolchain/compiler/ExprTree.h"
#include "toolchain/compiler/FrontEndState.h"
#include "toolchain/compiler/RegisterAllocation.h"

#include <algorithm>
#include <set>
#include <utility>

namespace {

bool isScalarParameterType(const CType *type)
{
    const CType *t = unqualifiedConst(type);
    return isScalar(t) || isEnum(t);
}

int registerCount(const CType *type)
{
    return std::max(unqualifiedConst(type)->size / 2, 1);
}

int evenSize(const CType *type)
{
    return (unqualifiedConst(type)->size + 1) & ~1;
}

bool usedInPlace(const FunctionState &f, const SymbolEntry *callee, int index)
{
    return f.argumentOffsets[size_t(index)] >= 0 && callee->reg == 0;
}

int parameterIndex(const FunctionState &f, const SymbolEntry *symbol)
{
    for (size_t i = 0; i < f.callees.size(); ++i)
        if (f.callees[i] == symbol)
            return int(i);
    return -1;
}

void setRegisterExpression(SymbolEntry *symbol)
{
    symbol->backEndExpression = new VobjRegisterExpr(symbol->reg);
}

bool holdsVolatile(const CType *type)
{
    for (const CType *t = type; t;) {
        if (hasQualifier(t, KindVolatile))
            return true;
        t = unqualifiedConst(t);
        if (isArray(t)) {
            t = t->base;
            continue;
        }
        return t->tag && (t->tag->tagFlags & TagHasVolatile);
    }
    return false;
}

// The constant image an initialised aggregate local is copied from at its declaration: the
// store is `local = *image`, image a generated constant of static storage.
SymbolEntry *initialiserImage(const ExprTree *store)
{
    if (!store || generic(store->op) != ASGN || !store->kids[0] || !store->kids[1])
        return nullptr;
    const ExprTree *value = store->kids[1];
    // The aggregate's value reads the image's value (an INDIR of an INDIR of its address).
    while (generic(value->op) == INDIR && value->kids[0] && generic(value->kids[0]->op) == INDIR)
        value = value->kids[0];
    if (generic(value->op) != INDIR || !value->kids[0] || generic(value->kids[0]->op) != ADDRG)
        return nullptr;
    SymbolEntry *image = value->kids[0]->symbol;
    if (!image || !image->generated || image->storageClass != StorageStatic || !image->backEndExpression)
        return nullptr;
    for (CType *t = image->type; t; t = unqualified(t)->base) {
        if (hasQualifier(t, KindConst))
            return image;
        if (!isArray(t))
            break;
    }
    return nullptr;
}

// The locals a function stores to and never reads: what is stored is never seen again, so
// such a local needs no room, and the statements that only store to it no code. A store
// counts as such only as a whole expression statement whose value, address arithmetic and
// stored value have no effect of their own; any other use of the local's address keeps it.
class UnreadLocals : public Visitor {
public:
    UnreadLocals(const FunctionState &f, const std::vector<OffsetAddress> &offsets) : m_function(f)
    {
        for (const OffsetAddress &a : offsets)
            m_bases[a.symbol] = a.base;
    }

    void collect(Stmt *statement)
    {
        if (!statement)
            return;
        if (auto *s = dynamic_cast<ExprStmt *>(statement)) {
            if (s->expression && generic(s->expression->op) == ASGN && !m_statements.emplace(s->expression, s).second)
                m_statements[s->expression] = nullptr;
        } else if (auto *s = dynamic_cast<CompoundStmt *>(statement)) {
            for (Stmt *inner : s->statements)
                collect(inner);
        } else if (auto *s = dynamic_cast<IfStmt *>(statement)) {
            collect(s->thenPart);
            collect(s->elsePart);
        } else if (auto *s = dynamic_cast<LoopStmt *>(statement)) {
            collect(s->body);
        } else if (auto *s = dynamic_cast<SwitchStmt *>(statement)) {
            collect(s->body);
        } else if (auto *s = dynamic_cast<LabeledStmt *>(statement)) {
            collect(s->statement);
        }
    }

    void visit(ExprTree *tree) override
    {
        // A tree that two statements share, or that stands anywhere else too, is not dropped.
        const auto statement = m_statements.find(tree);
        if (statement == m_statements.end() || !statement->second || ++m_visits[tree] > 1) {
            walk(tree, false);
            return;
        }
        walk(tree->kids[0], true);
        walk(tree->kids[1], false);
        SymbolEntry *target = objectOf(storedLocal(tree->kids[0]));
        if (!target)
            return;
        if (pure(tree->kids[1]) && pureAddress(tree->kids[0]))
            m_stores[target].push_back(statement->second);
        else
            m_read.insert(target);
    }

    // Drops the stores of the locals that are never read; they take no room from then on.
    // The images of the initialisers dropped with them.
    std::vector<SymbolEntry *> apply()
    {
        std::vector<SymbolEntry *> images;
        for (auto &[symbol, statements] : m_stores) {
            if (m_read.count(symbol) || !m_function.blockOf.count(symbol) || holdsVolatile(symbol->type) ||
                statements.size() != m_storeCounts[symbol])
                continue;
            for (ExprStmt *s : statements) {
                if (SymbolEntry *image = initialiserImage(s->expression))
                    images.push_back(image);
                s->expression = nullptr;
            }
            symbol->references = symbol->plainReferences = 0.0f;
        }
        return images;
    }

private:
    // A constant offset into an object has a symbol of its own: the object is the one it names.
    SymbolEntry *objectOf(SymbolEntry *symbol) const
    {
        for (int hops = 0; symbol && hops < 64; ++hops) {
            const auto base = m_bases.find(symbol);
            if (base == m_bases.end())
                return symbol;
            symbol = base->second;
        }
        return symbol;
    }

    // The local whose room an assignment's address lies in, or none.
    SymbolEntry *storedLocal(const ExprTree *address) const
    {
        while (address) {
            const int g = generic(address->op);
            if (g == ADDRL)
                return address->symbol;
            if (g == FIELD) {
                address = address->kids[0];
            } else if (g == ADD || g == SUB) {
                const ExprTree *next = nullptr;
                for (const ExprTree *kid : address->kids)
                    if (kid && isPointer(kid->type))
                        next = kid;
                address = next;
            } else {
                return nullptr;
            }
        }
        return nullptr;
    }

    void walk(const ExprTree *tree, bool storeAddress)
    {
        if (!tree || !m_seen.insert({tree, storeAddress}).second)
            return;
        const int g = generic(tree->op);
        if (g == ADDRL || g == ADDRF) {
            if (SymbolEntry *symbol = objectOf(tree->symbol)) {
                if (storeAddress)
                    ++m_storeCounts[symbol];
                else
                    m_read.insert(symbol);
            }
            return;
        }
        if (storeAddress && (g == ADD || g == SUB || g == FIELD)) {
            for (const ExprTree *kid : tree->kids)
                walk(kid, kid && (g == FIELD || isPointer(kid->type)));
            return;
        }
        walk(tree->kids[0], false);
        walk(tree->kids[1], false);
    }

    bool pureAddress(const ExprTree *address)
    {
        const int g = address ? generic(address->op) : 0;
        if (g == ADDRL)
            return true;
        if (g == FIELD)
            return pureAddress(address->kids[0]);
        if (g == ADD || g == SUB) {
            bool result = true;
            for (const ExprTree *kid : address->kids)
                if (kid)
                    result = result && (isPointer(kid->type) ? pureAddress(kid) : pure(kid));
            return result;
        }
        return false;
    }

    bool pure(const ExprTree *tree)
    {
        if (!tree || m_pure.count(tree))
            return true;
        if (tree->hasCall)
            return false;
        switch (generic(tree->op)) {
        case ASGN:
        case CALL:
        case ARG:
        case RET:
            return false;
        case INDIR: {
            const ExprTree *address = tree->kids[0];
            if (hasQualifier(tree->type, KindVolatile) ||
                (address && isPointer(address->type) && hasQualifier(unqualified(address->type)->base, KindVolatile)))
                return false;
            break;
        }
        default:
            break;
        }
        if (!pure(tree->kids[0]) || !pure(tree->kids[1]))
            return false;
        m_pure.insert(tree);
        return true;
    }

    const FunctionState &m_function;
    std::map<SymbolEntry *, SymbolEntry *> m_bases;
    std::map<const ExprTree *, ExprStmt *> m_statements;
    std::set<std::pair<const ExprTree *, bool>> m_seen;
    std::set<const ExprTree *> m_pure;
    std::map<const ExprTree *, int> m_visits;
    std::set<SymbolEntry *> m_read;
    std::map<SymbolEntry *, size_t> m_storeCounts;
    std::map<SymbolEntry *, std::vector<ExprStmt *>> m_stores;
};

// The bytes of an image no statement copies any more: the label stays (it may be named in the
// object's debug records), the data goes.
void dropImageData(Compilation &comp, SymbolEntry *image)
{
    VobjSymbol *symbol = objectSymbolOf(image);
    auto *where = symbol ? vobjCast<VobjMarkerExpr>(symbol->value) : nullptr;
    if (!where || !comp.module.module)
        return;
    for (VobjSection *section : comp.module.module->sections)
        for (VobjFragment *fragment : section->fragments) {
            auto &items = fragment->items;
            const auto marker = std::find(items.begin(), items.end(), static_cast<VobjInsn *>(where->marker));
            if (marker == items.end())
                continue;
            // Only a fragment of the image's own: nothing after its data but more data.
            for (auto i = marker + 1; i != items.end(); ++i)
                if (!vobjCast<VobjDefBytesInsn>(*i))
                    return;
            items.erase(marker + 1, items.end());
            return;
        }
}

// Initialised aggregate locals that are only ever read: every access reads through an address
// built from the local, nothing stores to it, takes its address elsewhere or hands it on. Such
// a local reads its constant image in place instead of a copy in the frame, so it needs neither
// the copy nor the room. Reads alone cannot tell two activations' copies apart (recursion
// included); any other use of the address keeps the copy.
class ConstantLocals : public Visitor {
public:
    ConstantLocals(Compilation &comp, const FunctionState &f) : m_comp(comp), m_function(f)
    {
        for (const OffsetAddress &a : comp.frontEnd.functionAddresses)
            m_bases[a.symbol] = a.base;
    }

    void collect(Stmt *statement)
    {
        if (!statement)
            return;
        if (auto *s = dynamic_cast<ExprStmt *>(statement)) {
            SymbolEntry *image = initialiserImage(s->expression);
            const ExprTree *target = image ? s->expression->kids[0] : nullptr;
            if (target && generic(target->op) == ADDRL && target->symbol && !m_bases.count(target->symbol)) {
                auto [entry, added] = m_inits.emplace(target->symbol, Init{s, image});
                if (!added && entry->second.statement != s)
                    m_escaped.insert(target->symbol);
                m_initTrees.insert(s->expression);
            }
        } else if (auto *s = dynamic_cast<CompoundStmt *>(statement)) {
            for (Stmt *inner : s->statements)
                collect(inner);
        } else if (auto *s = dynamic_cast<IfStmt *>(statement)) {
            collect(s->thenPart);
            collect(s->elsePart);
        } else if (auto *s = dynamic_cast<LoopStmt *>(statement)) {
            collect(s->body);
        } else if (auto *s = dynamic_cast<SwitchStmt *>(statement)) {
            collect(s->body);
        } else if (auto *s = dynamic_cast<LabeledStmt *>(statement)) {
            collect(s->statement);
        }
    }

    void visit(ExprTree *tree) override
    {
        if (m_initTrees.count(tree) && ++m_initVisits[tree] == 1) {
            walk(tree->kids[1], Value);
            return;
        }
        walk(tree, Value);
    }

    void apply()
    {
        std::map<SymbolEntry *, SymbolEntry *> images;
        for (const auto &[symbol, init] : m_inits) {
            const CType *t = unqualifiedConst(symbol->type);
            if (m_escaped.count(symbol) || !m_function.blockOf.count(symbol) || symbol->storageClass != StorageAuto ||
                !(isArray(t) || isStructOrUnion(t)) || holdsVolatile(symbol->type) ||
                init.image->type->size != symbol->type->size || m_initVisits[init.statement->expression] != 1)
                continue;
            images[symbol] = init.image;
            init.statement->expression = nullptr;
            symbol->references = symbol->plainReferences = 0.0f;
        }
        if (images.empty())
            return;
        // Offsets into such a local become offsets into its image.
        for (OffsetAddress &a : m_comp.frontEnd.functionAddresses) {
            const auto image = images.find(a.base);
            if (image != images.end())
                a.base = image->second;
        }
        for (OffsetAddress &a : m_comp.frontEnd.functionAddresses)
            if (images.count(objectOf(a.symbol)))
                a.symbol->storageClass = StorageStatic;
        for (ExprTree *address : m_addresses) {
            SymbolEntry *symbol = address->symbol;
            const auto image = images.find(symbol);
            if (image != images.end())
                address->symbol = image->second;
            else if (!images.count(objectOf(symbol)))
                continue;
            address->op = ADDRG + opSuffix(address->op);
        }
    }

private:
    enum Mode { Value, Read, Store };

    struct Init {
        ExprStmt *statement;
        SymbolEntry *image;
    };

    // The object an offset symbol lies in, by the bases as the front end gave them.
    SymbolEntry *objectOf(SymbolEntry *symbol) const
    {
        for (int hops = 0; symbol && hops < 64; ++hops) {
            const auto base = m_bases.find(symbol);
            if (base == m_bases.end())
                return symbol;
            symbol = base->second;
        }
        return symbol;
    }

    void walk(ExprTree *tree, Mode mode)
    {
        if (!tree || !m_seen.insert({tree, mode}).second)
            return;
        const int g = generic(tree->op);
        switch (g) {
        case ADDRL:
        case ADDRF:
            if (SymbolEntry *symbol = objectOf(tree->symbol)) {
                if (mode != Read)
                    m_escaped.insert(symbol);
                else if (g == ADDRL)
                    m_addresses.insert(tree);
            }
            return;
        case INDIR:
        case FIELD:
            walk(tree->kids[0], mode == Store ? Store : Read);
            walk(tree->kids[1], mode == Store ? Store : Value);
            return;
        case ASGN:
            walk(tree->kids[0], Store);
            walk(tree->kids[1], Value);
            return;
        case ADD:
        case SUB:
            if (mode == Read) {
                for (ExprTree *kid : tree->kids)
                    walk(kid, kid && isPointer(kid->type) ? Read : Value);
                return;
            }
            break;
        default:
            break;
        }
        walk(tree->kids[0], mode == Store ? Store : Value);
        walk(tree->kids[1], mode == Store ? Store : Value);
    }

    Compilation &m_comp;
    const FunctionState &m_function;
    std::map<SymbolEntry *, SymbolEntry *> m_bases;
    std::map<SymbolEntry *, Init> m_inits;
    std::set<const ExprTree *> m_initTrees;
    std::map<const ExprTree *, int> m_initVisits;
    std::set<std::pair<const ExprTree *, Mode>> m_seen;
    std::set<SymbolEntry *> m_escaped;
    std::set<ExprTree *> m_addresses;
};

} // namespace

void dropUnreadLocals(Compilation &comp, FunctionState &f, Stmt *body)
{
    UnreadLocals locals(f, comp.frontEnd.functionAddresses);
    locals.collect(body);
    body->visitExpressions(locals);
    for (SymbolEntry *image : locals.apply())
        dropImageData(comp, image);
    ConstantLocals constants(comp, f);
    constants.collect(body);
    body->visitExpressions(constants);
    constants.apply();
}

bool isRegisterCapable(const SymbolEntry *symbol)
{
    const CType *t = unqualifiedConst(symbol->type);
    if (isScalar(t) || isEnum(t))
        return true;
    if (t->kind != KindUnion || t != symbol->type || !t->tag)
        return false;
    for (const Field *f = t->tag->fields; f; f = f->next)
        if (!f->type || !(isScalar(unqualifiedConst(f->type)) || isEnum(unqualifiedConst(f->type))))
            return false;
    return true;
}

void assignParameters(FunctionState &f)
{
    f.argumentOffsets.assign(f.callers.size(), -1);
    int counter = 16;
    int stackOffset = 0;
    for (size_t i = 0; i < f.callers.size(); ++i) {
        SymbolEntry *m = f.callers[i];
        SymbolEntry *l = f.callees[i];
        m->reg = 0;
        if (isScalarParameterType(m->type)) {
            const int k = registerCount(m->type);
            if (counter - k > 11) {
                m->reg = counter - k;
                counter -= k;
            }
        }
        if (m->reg == 0) {
            f.argumentOffsets[i] = stackOffset;
            stackOffset += evenSize(m->type);
        }
        // A leaf keeps a register argument where it arrived unless its address is taken.
        if (f.leaf && m->reg && !l->addressed && l->reg == 0 && isRegisterCapable(l) &&
            registerCount(l->type) <= registerCount(m->type)) {
            l->reg = m->reg;
            setRegisterExpression(l);
        }
    }
    f.namedStackBytes = stackOffset;
}

void layoutFrame(Compilation &comp, FunctionState &f)
{
    CodeGenContext &c = comp.codeGen;
    // Each block's locals sit above those of the blocks it nests in; blocks side by side start
    // at the same place, as only one of them is ever running.
    std::vector<int> blockBytes(f.blockParents.size(), 0);
    std::vector<SymbolEntry *> placed;
    for (SymbolEntry *symbol : f.candidates) {
        if (symbol->reg != 0 || symbol->references == 0.0f)
            continue;
        const int index = parameterIndex(f, symbol);
        if (index >= 0 && usedInPlace(f, symbol, index))
            continue;
        const auto block = f.blockOf.find(symbol);
        const size_t b = block == f.blockOf.end() ? 0 : size_t(block->second);
        symbol->frameOffset = blockBytes[b];
        blockBytes[b] += evenSize(symbol->type);
        placed.push_back(symbol);
    }
    // The parameters kept in the frame go above every block, where the locals end.
    std::vector<int> blockBase(f.blockParents.size(), 0);
    int frameSize = 0;
    for (size_t b = 1; b < f.blockParents.size(); ++b) {
        const int parent = f.blockParents[b];
        if (parent > 0)
            blockBase[b] = blockBase[size_t(parent)] + blockBytes[size_t(parent)];
        frameSize = std::max(frameSize, blockBase[b] + blockBytes[b]);
    }
    if (!blockBase.empty()) {
        blockBase[0] = frameSize;
        frameSize += blockBytes[0];
    }
    for (SymbolEntry *symbol : placed) {
        const auto block = f.blockOf.find(symbol);
        symbol->frameOffset += blockBase[block == f.blockOf.end() ? 0 : size_t(block->second)];
    }
    c.spillReserved = std::max(c.spillReserved, c.spillNeeded);
    c.spillBase = frameSize;
    frameSize += c.spillReserved;
    c.localsSize = frameSize;
    if (f.monitor)
        frameSize += 2;
    if (!f.interrupt && !f.controlInterrupt)
        c.usedRegisters &= ~0xF000u;
    if (!f.controlInterrupt && !f.topLevel)
        for (int r = 4; r <= 15; ++r)
            if (c.usedRegisters & (1u << r))
                frameSize += 2;
    c.frameSize = frameSize;
    c.argumentBase = frameSize + (c.code20 ? 4 : 2);
    for (size_t i = 0; i < f.callees.size(); ++i)
        if (usedInPlace(f, f.callees[i], int(i)))
            f.callees[i]->frameOffset = c.argumentBase + f.argumentOffsets[i];
}

void allocateRegisterVariables(Compilation &comp, FunctionState &f, int pass)
{
    CodeGenContext &c = comp.codeGen;
    int m = 0;
    for (int r = 4; r <= 11; ++r)
        if (!(c.usedRegisters & (1u << r)))
            ++m;
    if (pass == 0 && !f.leaf)
        m -= 4;
    if (c.regAllocLevel < 1 || m <= 0)
        return;

    std::vector<SymbolEntry *> candidates;
    for (SymbolEntry *s : f.candidates)
        if (!s->addressed && s->references != 0.0f && isRegisterCapable(s) && s->reg == 0 &&
            unqualifiedConst(s->type)->size <= 8)
            candidates.push_back(s);
    if (c.regAllocLevel >= 2)
        for (const auto &[global, count] : f.globalCounts)
            if (count >= 5 && !global->addressed && global->reg == 0)
                candidates.push_back(global);
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const SymbolEntry *a, const SymbolEntry *b) { return a->references > b->references; });

    int top = f.leaf ? 15 : 11;
    auto pinned = [&](int r) { return (c.pinnedRegisters & (1u << r)) != 0; };
    while (top >= 4 && pinned(top))
        --top;
    for (SymbolEntry *s : candidates) {
        const bool global = isGlobalSymbol(s);
        const int k = global ? 1 : registerCount(s->type);
        if (k > m)
            continue;
        while (top >= 4 && pinned(top))
            --top;
        const int first = top - k + 1;
        if (first < 4)
            continue;
        bool free = true;
        for (int r = first; r <= top; ++r)
            if (pinned(r) || (c.owners[r] && !isFixedOwner(c.owners[r])))
                free = false;
        if (!free)
            continue;
        s->reg = first;
        if (!global)
            setRegisterExpression(s);
        pinRegisters(comp, first, k);
        m -= k;
        top = first - 1;
    }
}
