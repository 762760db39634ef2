// Index arithmetic stepped with its loop. Everything here is 16-bit arithmetic, which wraps
// alike whether an address is worked out anew or stepped: p == rest + v*factor (mod 2^16) holds
// at every point of the loop while v changes only by the loop's own step and rest not at all.
#include "toolchain/compiler/LoopIndices.h"

#include "toolchain/compiler/CSymbols.h"
#include "toolchain/compiler/CStatements.h"
#include "toolchain/compiler/CTypes.h"
#include "toolchain/compiler/Compilation.h"
#include "toolchain/compiler/ExprTree.h"
#include "toolchain/compiler/TargetInterface.h"
#include "toolchain/compiler/TreeMarks.h"

#include <cmath>
#include <cstdint>
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace {

using TreeSlot = std::function<void(ExprTree *&tree, int loops)>;

// Every expression of a statement, with the number of loops around it inside the statement.
void eachTree(Stmt *s, int loops, const TreeSlot &f)
{
    if (!s)
        return;
    const auto visit = [&f](ExprTree *&tree, int depth) {
        if (tree)
            f(tree, depth);
    };
    if (auto *c = stmtCast<CompoundStmt>(s)) {
        for (Stmt *inner : c->statements)
            eachTree(inner, loops, f);
    } else if (auto *e = stmtCast<ExprStmt>(s)) {
        visit(e->expression, loops);
    } else if (auto *i = stmtCast<IfStmt>(s)) {
        visit(i->condition, loops);
        eachTree(i->thenPart, loops, f);
        eachTree(i->elsePart, loops, f);
    } else if (auto *w = stmtCast<SwitchStmt>(s)) {
        visit(w->expression, loops);
        eachTree(w->body, loops, f);
    } else if (auto *l = stmtCast<LabeledStmt>(s)) {
        eachTree(l->statement, loops, f);
    } else if (auto *r = stmtCast<ForStmt>(s)) {
        visit(r->init, loops);
        visit(r->condition, loops + 1);
        visit(r->increment, loops + 1);
        eachTree(r->body, loops + 1, f);
    } else if (auto *o = stmtCast<LoopStmt>(s)) {
        visit(o->condition, loops + 1);
        eachTree(o->body, loops + 1, f);
    } else if (auto *t = stmtCast<ReturnStmt>(s)) {
        visit(t->value, loops);
    }
}

// A read of a 16-bit scalar local or parameter that only its own assignments change.
SymbolEntry *localRead(const ExprTree *t)
{
    if (!t || generic(t->op) != INDIR || !t->kids[0] || !t->type || t->type->size != 2 ||
        hasQualifier(t->type, KindVolatile))
        return nullptr;
    const ExprTree *a = t->kids[0];
    const int g = generic(a->op);
    SymbolEntry *s = a->symbol;
    if ((g != ADDRL && g != ADDRF) || !s || !s->type || s->addressed || s->structArg ||
        hasQualifier(s->type, KindVolatile) || (!isInteger(s->type) && !isPointer(s->type)) ||
        unqualified(s->type)->size != 2)
        return nullptr;
    return s;
}

// The variables a tree assigns.
void assignedSymbols(const ExprTree *t, std::set<SymbolEntry *, SymbolOrder> &out, TreeMarks &seen)
{
    if (!t || !seen.insert(t))
        return;
    if (generic(t->op) == ASGN && t->kids[0] && isAddressOp(t->kids[0]->op) && t->kids[0]->symbol)
        out.insert(t->kids[0]->symbol);
    assignedSymbols(t->kids[0], out, seen);
    assignedSymbols(t->kids[1], out, seen);
}

bool mentions(const ExprTree *t, const SymbolEntry *v, TreeMarks &seen)
{
    if (!t || !seen.insert(t))
        return false;
    if (isAddressOp(t->op) && t->symbol == v)
        return true;
    return mentions(t->kids[0], v, seen) || mentions(t->kids[1], v, seen);
}

bool mentionsDirectly(const ExprTree *t, const SymbolEntry *v)
{
    if (!t)
        return false;
    if (isAddressOp(t->op) && t->symbol == v)
        return true;
    return mentionsDirectly(t->kids[0], v) || mentionsDirectly(t->kids[1], v);
}

// A small tree is walked as it stands; a large one (a shared subtree counts at every use)
// visits each node once.
bool mentions(const ExprTree *t, const SymbolEntry *v)
{
    if (!t || t->size <= 400)
        return mentionsDirectly(t, v);
    TreeMarks seen;
    return mentions(t, v, seen);
}

// A value the loop cannot change: constants, addresses, and reads of locals it leaves alone.
bool isInvariant(const ExprTree *t, const std::set<SymbolEntry *, SymbolOrder> &modified)
{
    if (!t)
        return true;
    if (opSuffix(t->op) == SuffixF || t->hasCall)
        return false;
    switch (generic(t->op)) {
    case CNST:
    case ADDRG:
    case ADDRL:
    case ADDRF:
        return true;
    case INDIR: {
        SymbolEntry *s = localRead(t);
        return s && !modified.count(s);
    }
    case ADD:
    case SUB:
    case LSH:
    case BAND:
    case BOR:
    case BXOR:
    case MUL:
        return isInvariant(t->kids[0], modified) && isInvariant(t->kids[1], modified);
    case NEG:
    case BCOM:
    case CVI:
    case CVU:
    case CVP:
        return isInvariant(t->kids[0], modified);
    default:
        return false;
    }
}

bool isWord(const ExprTree *t)
{
    return t && t->type && unqualified(t->type)->size == 2 && opSuffix(t->op) != SuffixF;
}

ExprTree *copyNode(const ExprTree *t, ExprTree *left, ExprTree *right)
{
    ExprTree *copy = newTree(t->op, t->type, left, right);
    copy->value = t->value;
    copy->symbol = t->symbol;
    copy->field = t->field;
    return copy;
}

// t == rest + v*factor, with v's terms taken out of rest (null: nothing left). Only additions,
// subtractions, negations, shifts and products by constants and same-size conversions are
// looked into.
bool split(ExprTree *t, SymbolEntry *v, ExprTree *&rest, std::uint16_t &factor)
{
    if (!mentions(t, v)) {
        rest = t;
        factor = 0;
        return true;
    }
    if (!isWord(t))
        return false;
    const int g = generic(t->op);
    ExprTree *r0 = nullptr, *r1 = nullptr;
    std::uint16_t f0 = 0, f1 = 0;
    switch (g) {
    case INDIR:
        if (localRead(t) != v)
            return false;
        rest = nullptr;
        factor = 1;
        return true;
    case ADD:
    case SUB:
        if (!split(t->kids[0], v, r0, f0) || !split(t->kids[1], v, r1, f1))
            return false;
        factor = std::uint16_t(g == ADD ? f0 + f1 : f0 - f1);
        if (r0 && r1) {
            rest = copyNode(t, r0, r1);
            return true;
        }
        if (!r0 && r1 && g == SUB)
            return false;
        rest = r0 ? r0 : r1;
        // What is left stands for the whole node: it must be a value of the node's kind.
        if (rest && isPointer(rest->type) != isPointer(t->type))
            return false;
        if (rest)
            rest = retype(rest, t->type);
        return true;
    case NEG:
        if (!split(t->kids[0], v, r0, f0))
            return false;
        factor = std::uint16_t(-f0);
        rest = r0 ? copyNode(t, r0, nullptr) : nullptr;
        return true;
    case LSH: {
        const ExprTree *count = t->kids[1];
        if (!isConstantNode(count) || count->value.i < 0 || count->value.i > 15 || !split(t->kids[0], v, r0, f0))
            return false;
        factor = std::uint16_t(f0 << count->value.i);
        rest = r0 ? copyNode(t, r0, t->kids[1]) : nullptr;
        return true;
    }
    case MUL: {
        const int constant = isConstantNode(t->kids[1]) ? 1 : isConstantNode(t->kids[0]) ? 0 : -1;
        if (constant < 0 || !split(t->kids[1 - constant], v, r0, f0))
            return false;
        factor = std::uint16_t(f0 * std::uint16_t(t->kids[constant]->value.u));
        rest = !r0 ? nullptr : constant == 1 ? copyNode(t, r0, t->kids[1]) : copyNode(t, t->kids[0], r0);
        return true;
    }
    case CVI:
    case CVU:
    case CVP:
        if (!isWord(t->kids[0]) || !split(t->kids[0], v, r0, f0))
            return false;
        factor = f0;
        rest = r0 ? copyNode(t, r0, nullptr) : nullptr;
        return true;
    default:
        return false;
    }
}

// An address less the constants added to it last: the base a pointer can hold.
ExprTree *peelConstant(ExprTree *t, std::uint16_t &constant)
{
    while (t && (generic(t->op) == ADD || generic(t->op) == SUB) && isPointer(t->type)) {
        const bool add = generic(t->op) == ADD;
        if (isConstantNode(t->kids[1]) && t->kids[0] && isPointer(t->kids[0]->type)) {
            constant = std::uint16_t(add ? constant + t->kids[1]->value.u : constant - t->kids[1]->value.u);
            t = t->kids[0];
        } else if (add && isConstantNode(t->kids[0]) && t->kids[1] && isPointer(t->kids[1]->type)) {
            constant = std::uint16_t(constant + t->kids[0]->value.u);
            t = t->kids[1];
        } else {
            break;
        }
    }
    // An element or member of a global is a symbol of its own, made from the object's.
    if (t && generic(t->op) == ADDRG && t->symbol && t->symbol->offsetBase) {
        const SymbolEntry *s = t->symbol;
        long bytes = 0;
        for (int steps = 0; s->offsetBase && !s->alias && steps < 100; ++steps) {
            bytes += s->offset;
            s = s->offsetBase;
        }
        if (s->offsetBase || s->alias)
            return t;
        ExprTree *object = copyNode(t, nullptr, nullptr);
        object->symbol = const_cast<SymbolEntry *>(s);
        constant = std::uint16_t(constant + std::uint16_t(bytes));
        t = object;
    }
    return t;
}

int operatorCount(const ExprTree *t)
{
    if (!t || !t->kids[0])
        return 0;
    if (generic(t->op) == INDIR)
        return 0;
    return 1 + operatorCount(t->kids[0]) + operatorCount(t->kids[1]);
}

bool assigns(const ExprTree *t, const SymbolEntry *v)
{
    std::set<SymbolEntry *, SymbolOrder> changed;
    TreeMarks seen;
    assignedSymbols(t, changed, seen);
    return changed.count(const_cast<SymbolEntry *>(v)) != 0;
}

// The step of v in a for loop's increment (v++, v += c, v = v - c, ... alone or in a comma
// list whose other parts leave v alone).
bool stepOf(const ExprTree *t, SymbolEntry *&v, std::int32_t &step)
{
    if (!t)
        return false;
    if (generic(t->op) == RIGHT) {
        if (stepOf(t->kids[0], v, step))
            return !assigns(t->kids[1], v);
        if (stepOf(t->kids[1], v, step))
            return !assigns(t->kids[0], v);
        return false;
    }
    if (generic(t->op) != ASGN || !t->kids[0] || !t->kids[1] || !isAddressOp(t->kids[0]->op))
        return false;
    const ExprTree *value = stripSameSizeConversions(t->kids[1]);
    const int g = generic(value->op);
    if ((g != ADD && g != SUB) || !value->kids[0] || !isConstantNode(value->kids[1]))
        return false;
    SymbolEntry *s = localRead(stripSameSizeConversions(value->kids[0]));
    if (!s || s != t->kids[0]->symbol || !isInteger(s->type))
        return false;
    v = s;
    step = std::int32_t(g == ADD ? value->kids[1]->value.i : -value->kids[1]->value.i);
    return true;
}


} // namespace

class LoopIndexRewrite {
public:
    LoopIndexRewrite(Compilation &comp, CompoundStmt *body, LoopIndexPointers &log)
        : m_comp(comp), m_body(body), m_log(log)
    {
    }

    void run()
    {
        for (Stmt *&inner : m_body->statements)
            walk(inner, 0);
    }

private:
    // rest + v*factor, the rest taken apart into a base and a constant.
    struct Shape {
        ExprTree *base = nullptr;  // null: none
        std::uint16_t constant = 0;
        std::uint16_t factor = 0;
    };
    struct Candidate {
        ExprTree *address;  // the first occurrence
        Shape shape;
        SymbolEntry *pointer = nullptr;
        float weight = 0;
        int uses = 0;
    };

    void setTree(ExprTree *&slot, ExprTree *value)
    {
        if (slot == value)
            return;
        m_log.m_trees.push_back({&slot, slot, value});
        slot = value;
    }

    void walk(Stmt *&slot, int loops)
    {
        Stmt *s = slot;
        if (!s)
            return;
        if (auto *c = stmtCast<CompoundStmt>(s)) {
            for (Stmt *&inner : c->statements)
                walk(inner, loops);
        } else if (auto *i = stmtCast<IfStmt>(s)) {
            walk(i->thenPart, loops);
            walk(i->elsePart, loops);
        } else if (auto *w = stmtCast<SwitchStmt>(s)) {
            walk(w->body, loops);
        } else if (auto *l = stmtCast<LabeledStmt>(s)) {
            walk(l->statement, loops);
        } else if (auto *o = stmtCast<LoopStmt>(s)) {
            m_around[o] = m_open;
            m_open.push_back(o);
            walk(o->body, loops + 1);
            m_open.pop_back();
            if (auto *f = stmtCast<ForStmt>(s))
                reduce(f, slot, loops);
        }
    }

    bool isIndexPointer(const SymbolEntry *s) const
    {
        return std::find(m_log.m_pointers.begin(), m_log.m_pointers.end(), s) != m_log.m_pointers.end();
    }

    static int countMentions(const ExprTree *t, const SymbolEntry *s)
    {
        if (!t)
            return 0;
        return (isAddressOp(t->op) && t->symbol == s ? 1 : 0) + countMentions(t->kids[0], s) +
               countMentions(t->kids[1], s);
    }

    // -1 where a tree is too large to count through (a shared subtree counts at every use).
    int mentionsInFunction(const SymbolEntry *s)
    {
        int count = 0;
        for (Stmt *statement : m_body->statements)
            eachTree(statement, 0, [&](ExprTree *&tree, int) {
                if (count >= 0)
                    count = tree->size > 4000 ? -1 : count + countMentions(tree, s);
            });
        return count;
    }

    // tree with each read of hold read from p instead.
    ExprTree *substitute(ExprTree *t, const SymbolEntry *hold, SymbolEntry *p)
    {
        if (!t)
            return t;
        if (localRead(t) == hold)
            return retype(readOf(p), t->type);
        ExprTree *k0 = substitute(t->kids[0], hold, p), *k1 = substitute(t->kids[1], hold, p);
        if (k0 == t->kids[0] && k1 == t->kids[1])
            return t;
        ExprTree *copy = copyNode(t, k0, k1);
        copy->hasCall = t->hasCall;
        return copy;
    }

    ExprTree *dropHolds(ExprTree *t)
    {
        if (!t || t->size > 400)
            return t;
        ExprTree *k0 = dropHolds(t->kids[0]), *k1 = dropHolds(t->kids[1]);
        ExprTree *node = t;
        if (k0 != t->kids[0] || k1 != t->kids[1]) {
            node = copyNode(t, k0, k1);
            node->hasCall = t->hasCall;
        }
        if (generic(node->op) != RIGHT || !k0 || !k1 || generic(k0->op) != ASGN || !k0->kids[0] ||
            generic(k0->kids[0]->op) != ADDRL)
            return node;
        SymbolEntry *hold = k0->kids[0]->symbol;
        SymbolEntry *p = localRead(stripSameSizeConversions(k0->kids[1]));
        if (!hold || !p || !isIndexPointer(p) || isIndexPointer(hold) || !isGeneratedName(hold->name) || hold->addressed ||
            !hold->type || !isPointer(hold->type) || unqualified(hold->type)->size != 2 || assigns(k1, hold) ||
            assigns(k1, p))
            return node;
        const int inside = countMentions(k1, hold);
        if (inside == 0 || mentionsInFunction(hold) != 1 + inside)
            return node;
        ExprTree *rest = substitute(k1, hold, p);
        if (countMentions(rest, hold) != 0)
            return node;
        m_log.m_dropped.push_back({hold, {hold->references, hold->plainReferences}});
        hold->references = hold->plainReferences = 0.0f;
        return rest;
    }

    bool isInside(const LoopStmt *inner, const LoopStmt *outer) const
    {
        const auto found = m_around.find(inner);
        return found != m_around.end() &&
               std::find(found->second.begin(), found->second.end(), outer) != found->second.end();
    }

    // A pointer of a loop that never runs while f does (one before it, beside it) serves f too:
    // the registers the allocator hands out for the whole function go further.
    SymbolEntry *pointerFor(const ForStmt *f, const Candidate &c, float weight)
    {
        for (Pooled &pooled : m_pool) {
            bool free = true;
            for (const LoopStmt *g : pooled.loops)
                if (g == f || isInside(g, f))
                    free = false;
            if (!free)
                continue;
            pooled.loops.push_back(f);
            LoopIndexPointers::Uses &uses = m_log.m_uses[pooled.index];
            uses.weighted += c.weight + 2 * weight;
            uses.plain += float(c.uses + 2);
            pooled.symbol->references = uses.weighted;
            pooled.symbol->plainReferences = uses.plain;
            return pooled.symbol;
        }
        CType *type = unqualified(c.address->type);
        SymbolEntry *p = makeGenerated(m_comp, StorageAuto, type, LevelLocal);
        p->defined = true;
        p->references = c.weight + 2 * weight;
        p->plainReferences = float(c.uses + 2);
        m_pool.push_back({p, {f}, m_log.m_pointers.size()});
        m_log.m_pointers.push_back(p);
        m_log.m_uses.push_back({p->references, p->plainReferences});
        return p;
    }

    void reduce(ForStmt *f, Stmt *&slot, int loops)
    {
        SymbolEntry *v = nullptr;
        std::int32_t step = 0;
        if (!f->increment || !stepOf(f->increment, v, step) || step == 0)
            return;
        // The loop is entered only at its top: no label inside is reached from outside.
        std::set<int> defined, targets;
        collectStatementLabels(f->body, nullptr, &defined, nullptr, nullptr);
        if (!defined.empty())
            collectStatementLabels(m_body, f, nullptr, &targets, &targets);
        for (int label : defined)
            if (targets.count(label))
                return;
        // v changes only by its step.
        std::set<SymbolEntry *, SymbolOrder> modified;
        TreeMarks seen;
        eachTree(f->body, 0, [&](ExprTree *&tree, int) { assignedSymbols(tree, modified, seen); });
        assignedSymbols(f->condition, modified, seen);
        if (modified.count(v))
            return;
        assignedSymbols(f->increment, modified, seen);

        // Addresses that differ by a constant share a pointer (the constant goes to the
        // instruction that uses it).
        const auto shapeOf = [&](ExprTree *t, Shape &shape) {
            const int g = generic(t->op);
            if ((g != ADD && g != SUB) || !isPointer(t->type) || !isWord(t) || operatorCount(t) < 2)
                return false;
            ExprTree *rest = nullptr;
            std::uint16_t factor = 0;
            if (!split(t, v, rest, factor) || factor == 0 || !isInvariant(rest, modified))
                return false;
            shape.factor = factor;
            shape.constant = 0;
            shape.base = peelConstant(rest, shape.constant);
            return true;
        };
        const auto matches = [](const Candidate &c, const Shape &shape) {
            return c.shape.factor == shape.factor && sameTree(c.shape.base, shape.base);
        };
        std::vector<Candidate> candidates;
        const auto find = [&](ExprTree *&tree, int depth) {
            std::function<void(ExprTree *)> look = [&](ExprTree *t) {
                if (!t || t->size > 400)
                    return;
                Shape shape;
                if (shapeOf(t, shape)) {
                    const float weight = float(std::pow(10.0, loops + 1 + depth));
                    for (Candidate &c : candidates)
                        if (matches(c, shape)) {
                            c.weight += weight;
                            ++c.uses;
                            return;
                        }
                    if (candidates.size() < 3)
                        candidates.push_back({t, shape, nullptr, weight, 1});
                    return;
                }
                look(t->kids[0]);
                look(t->kids[1]);
            };
            look(tree);
        };
        find(f->condition, 0);
        eachTree(f->body, 0, find);
        if (candidates.empty())
            return;

        const float weight = float(std::pow(10.0, loops + 1));
        for (Candidate &c : candidates)
            c.pointer = pointerFor(f, c, weight);
        // Each occurrence reads its pointer instead. Nodes are copied on the way down, as a
        // subtree may be shared with code outside the loop.
        const auto replace = [&](ExprTree *&tree, int) {
            std::function<ExprTree *(ExprTree *)> swap = [&](ExprTree *t) -> ExprTree * {
                if (!t || t->size > 400)
                    return t;
                Shape shape;
                if (shapeOf(t, shape))
                    for (const Candidate &c : candidates)
                        if (matches(c, shape)) {
                            CType *type = unqualified(t->type);
                            return retype(offset(retype(readOf(c.pointer), type), shape.constant), type);
                        }
                ExprTree *k0 = swap(t->kids[0]), *k1 = swap(t->kids[1]);
                if (k0 == t->kids[0] && k1 == t->kids[1])
                    return t;
                ExprTree *copy = copyNode(t, k0, k1);
                copy->hasCall = t->hasCall;
                return copy;
            };
            setTree(tree, swap(tree));
        };
        if (f->condition)
            replace(f->condition, 0);
        eachTree(f->body, 0, replace);

        // A compound assignment to a table element held the element's address in a temporary
        // of its own; where that address is now one of the pointers, the pointer serves.
        const auto drop = [&](ExprTree *&tree, int) { setTree(tree, dropHolds(tree)); };
        if (f->condition)
            drop(f->condition, 0);
        eachTree(f->body, 0, drop);

        // The steps go with v's, after the increment.
        for (const Candidate &c : candidates) {
            ExprTree *stepped = offset(readOf(c.pointer), std::uint16_t(c.shape.factor * std::uint16_t(step)));
            setTree(f->increment, sequence(f->increment, assign(c.pointer, stepped)));
        }
        // Set before the loop: with v = c0 as the whole of init, from c0 (so nothing of v is
        // left for the loop around to see); otherwise after init, from v.
        const ExprTree *init = f->init;
        const bool constantStart = init && generic(init->op) == ASGN && init->kids[0] &&
                                   isAddressOp(init->kids[0]->op) && init->kids[0]->symbol == v &&
                                   isConstantNode(init->kids[1]);
        ExprTree *setting = nullptr;
        for (const Candidate &c : candidates) {
            ExprTree *start;
            if (constantStart) {
                start = offset(c.shape.base ? c.shape.base : zeroOf(c.address->type),
                               std::uint16_t(c.shape.factor * std::uint16_t(init->kids[1]->value.u)));
            } else {
                start = startFrom(v, c);
            }
            setting = sequence(setting, assign(c.pointer, start));
        }
        if (constantStart) {
            auto *block = new CompoundStmt(f->position);
            m_log.m_owned.emplace_back(block);
            auto *set = new ExprStmt(f->position, setting);
            m_log.m_owned.emplace_back(set);
            block->statements = {set, f};
            block->closingBrace = f->position;
            m_log.m_statements.push_back({&slot, slot, block});
            slot = block;
        } else {
            setTree(f->init, sequence(f->init, setting));
        }
    }

    // base + v*factor after init, for a loop whose start is not a constant: the product in
    // the target's own way, or the first occurrence less its constant where that way calls a
    // routine (the function may be a leaf).
    ExprTree *startFrom(SymbolEntry *v, const Candidate &c)
    {
        CType *type = unqualified(c.address->type);
        CType *indexType = unqualified(v->type);
        ExprTree *product = newTree(makeOp(m_comp, MUL, indexType), indexType, readOf(v),
                                    integerConstant(m_comp, indexType, std::int16_t(c.shape.factor)));
        product = m_comp.target.rewriteTree(product);
        if (hasCall(product) || treeContainsCall(m_comp.target, product))
            return offset(c.address, std::uint16_t(-c.shape.constant));
        ExprTree *base = c.shape.base ? c.shape.base : zeroOf(type);
        return newTree(makeOp(m_comp, ADD, type), type, base, product);
    }

    ExprTree *readOf(SymbolEntry *p)
    {
        CType *type = unqualified(p->type);
        CType *pointer = pointerTo(m_comp, p->type);
        const int op = p->scope == LevelParameters ? ADDRF : ADDRL;
        ExprTree *address = newTree(makeOp(m_comp, op, pointer), pointer, nullptr, nullptr);
        address->symbol = p;
        return newTree(makeOp(m_comp, INDIR, type), type, address, nullptr);
    }

    ExprTree *assign(SymbolEntry *p, ExprTree *value)
    {
        CType *type = p->type;
        CType *pointer = pointerTo(m_comp, type);
        ExprTree *address = newTree(makeOp(m_comp, ADDRL, pointer), pointer, nullptr, nullptr);
        address->symbol = p;
        if (value->type != type)
            value = retype(value, type);
        return newTree(makeOp(m_comp, ASGN, type), type, address, value);
    }

    ExprTree *zeroOf(CType *type) { return pointerConstant(m_comp, unqualified(type), 0); }

    ExprTree *offset(ExprTree *address, std::uint16_t bytes)
    {
        if (bytes == 0)
            return address;
        CType *type = unqualified(address->type);
        ExprTree *amount = integerConstant(m_comp, m_comp.types.pointerSignedType, std::int16_t(bytes));
        return newTree(makeOp(m_comp, ADD, type), type, address, amount);
    }

    ExprTree *sequence(ExprTree *first, ExprTree *second)
    {
        if (!first)
            return second;
        return newTree(makeOp(m_comp, RIGHT, second->type), second->type, first, second);
    }

    struct Pooled {
        SymbolEntry *symbol;
        std::vector<const LoopStmt *> loops;  // those it serves
        size_t index;                         // in the log's pointers
    };

    Compilation &m_comp;
    CompoundStmt *m_body;
    LoopIndexPointers &m_log;
    std::vector<Pooled> m_pool;
    std::vector<const LoopStmt *> m_open;  // the loops around the statement being walked
    std::map<const LoopStmt *, std::vector<const LoopStmt *>> m_around;
};

LoopIndexPointers::LoopIndexPointers(Compilation &comp, CompoundStmt *body)
{
    if (!body)
        return;
    LoopIndexRewrite(comp, body, *this).run();
    m_applied = !m_pointers.empty();
}

LoopIndexPointers::~LoopIndexPointers() { undo(); }

// A slot may be changed more than once (an inner loop's statement, then the loop around it):
// changes are taken back newest first and made again oldest first. The statements the rewrite
// made stay owned here, so their slots stay valid either way.
void LoopIndexPointers::undo()
{
    if (!m_applied)
        return;
    for (auto t = m_trees.rbegin(); t != m_trees.rend(); ++t)
        *t->slot = t->before;
    for (auto s = m_statements.rbegin(); s != m_statements.rend(); ++s)
        *s->slot = s->before;
    for (SymbolEntry *p : m_pointers)
        p->references = p->plainReferences = 0.0f;
    for (const Dropped &d : m_dropped) {
        d.symbol->references = d.uses.weighted;
        d.symbol->plainReferences = d.uses.plain;
    }
    m_applied = false;
}

void LoopIndexPointers::redo()
{
    if (m_applied || m_pointers.empty())
        return;
    for (const StmtChange &s : m_statements)
        *s.slot = s.after;
    for (const TreeChange &t : m_trees)
        *t.slot = t.after;
    for (size_t i = 0; i < m_pointers.size(); ++i) {
        m_pointers[i]->references = m_uses[i].weighted;
        m_pointers[i]->plainReferences = m_uses[i].plain;
    }
    for (const Dropped &d : m_dropped)
        d.symbol->references = d.symbol->plainReferences = 0.0f;
    m_applied = true;
}
