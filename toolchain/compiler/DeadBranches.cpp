// Branches of an if whose condition has become a number: once the locals that hold one
// constant read it, many tests decide the same way every time, and the branch never taken
// would still cost its code, its calls' stack and its locals' room.
#include "toolchain/compiler/FunctionCodeGen.h"

#include "toolchain/compiler/CStatements.h"
#include "toolchain/compiler/CSymbols.h"
#include "toolchain/compiler/CTypes.h"
#include "toolchain/compiler/Compilation.h"
#include "toolchain/compiler/ExprTree.h"
#include "toolchain/compiler/FrontEndState.h"
#include "toolchain/compiler/TreeMarks.h"

#include <cstdint>
#include <set>
#include <vector>

namespace {

bool integerSuffix(int op)
{
    return opSuffix(op) == SuffixI || opSuffix(op) == SuffixU;
}

// The value of a tree made of numbers and the operators that cannot trap on them; false for
// anything else. Values are held as their type holds them (reduceToType).
bool knownValue(const ExprTree *t, std::int64_t &value, int depth = 0)
{
    if (!t || depth > 64)
        return false;
    const int g = generic(t->op);
    if (g == CNST) {
        if (!integerSuffix(t->op))
            return false;
        value = reduceToType(t->type, t->value.u);
        return true;
    }
    std::int64_t a = 0, b = 0;
    if (g == AND || g == OR) {
        if (!knownValue(t->kids[0], a, depth + 1))
            return false;
        // The right operand is not evaluated when the left decides.
        if ((g == AND) == (a == 0)) {
            value = g == OR;
            return true;
        }
        if (!knownValue(t->kids[1], b, depth + 1))
            return false;
        value = b != 0;
        return true;
    }
    if (g == NOT) {
        if (!knownValue(t->kids[0], a, depth + 1))
            return false;
        value = a == 0;
        return true;
    }
    if (!integerSuffix(t->op))
        return false;
    const int size = unqualifiedConst(t->type)->size;
    auto operand = [&](const ExprTree *kid, std::int64_t &v) {
        return kid && integerSuffix(kid->op) && knownValue(kid, v, depth + 1);
    };
    auto sizeOf = [](const ExprTree *kid) { return unqualifiedConst(kid->type)->size; };
    switch (g) {
    case CVI:
    case CVU:
        // From a signed operand for CVI, an unsigned one for CVU: its value is already
        // extended as its type extends it.
        if (!operand(t->kids[0], a) || opSuffix(t->kids[0]->op) != (g == CVI ? SuffixI : SuffixU))
            return false;
        break;
    case NEG:
    case BCOM:
        if (!operand(t->kids[0], a) || sizeOf(t->kids[0]) < size)
            return false;
        break;
    case EQ:
    case NE:
    case LT:
    case LE:
    case GT:
    case GE: {
        // Compared at the operands' width, in the comparison's signedness.
        if (!operand(t->kids[0], a) || !operand(t->kids[1], b) || sizeOf(t->kids[0]) != sizeOf(t->kids[1]))
            return false;
        const int bits = 8 * sizeOf(t->kids[0]);
        if (bits <= 0 || bits > 64)
            return false;
        if (bits < 64) {
            const std::uint64_t mask = (std::uint64_t(1) << bits) - 1;
            const std::uint64_t sign = std::uint64_t(1) << (bits - 1);
            const bool isSigned = opSuffix(t->op) == SuffixI;
            auto widen = [&](std::int64_t v) {
                std::uint64_t u = std::uint64_t(v) & mask;
                if (isSigned && (u & sign))
                    u |= ~mask;
                return std::int64_t(u);
            };
            a = widen(a);
            b = widen(b);
        }
        break;
    }
    case ADD:
    case SUB:
    case MUL:
    case BAND:
    case BOR:
    case BXOR:
        if (!operand(t->kids[0], a) || !operand(t->kids[1], b) || sizeOf(t->kids[0]) < size ||
            sizeOf(t->kids[1]) < size)
            return false;
        break;
    default:
        return false;
    }
    const std::uint64_t ua = std::uint64_t(a), ub = std::uint64_t(b);
    const bool isUnsigned = opSuffix(t->op) == SuffixU;
    switch (g) {
    case EQ: value = a == b; return true;
    case NE: value = a != b; return true;
    case LT: value = isUnsigned ? ua < ub : a < b; return true;
    case LE: value = isUnsigned ? ua <= ub : a <= b; return true;
    case GT: value = isUnsigned ? ua > ub : a > b; return true;
    case GE: value = isUnsigned ? ua >= ub : a >= b; return true;
    case CVI:
    case CVU: value = reduceToType(t->type, ua); return true;
    case NEG: value = reduceToType(t->type, 0 - ua); return true;
    case BCOM: value = reduceToType(t->type, ~ua); return true;
    case ADD: value = reduceToType(t->type, ua + ub); return true;
    case SUB: value = reduceToType(t->type, ua - ub); return true;
    case MUL: value = reduceToType(t->type, ua * ub); return true;
    case BAND: value = reduceToType(t->type, ua & ub); return true;
    case BOR: value = reduceToType(t->type, ua | ub); return true;
    case BXOR: value = reduceToType(t->type, ua ^ ub); return true;
    default: return false;
    }
}

// A condition without the left operands of && and || that never decide it: what is left
// decides it alone.
ExprTree *undecidedPart(ExprTree *t)
{
    for (int hops = 0; t && hops < 64; ++hops) {
        const int g = generic(t->op);
        std::int64_t left = 0;
        if ((g != AND && g != OR) || !knownValue(t->kids[0], left) || (g == AND) != (left != 0))
            break;
        t = t->kids[1];
    }
    return t;
}

class DeadBranchPruner {
public:
    explicit DeadBranchPruner(Compilation &comp) : m_comp(comp) {}

    void prune(Stmt *s)
    {
        if (!s)
            return;
        if (auto *c = stmtCast<CompoundStmt>(s)) {
            for (Stmt *&inner : c->statements) {
                inner = withoutLoopNeverEntered(inner);
                prune(inner);
            }
            dropUnreachable(c);
        } else if (auto *i = stmtCast<IfStmt>(s)) {
            std::int64_t value = 0;
            Stmt *dead = nullptr;
            if (i->condition)
                i->condition = undecidedPart(i->condition);
            if (i->condition && knownValue(i->condition, value) && !definesLabels(value ? i->elsePart : i->thenPart)) {
                dead = value ? i->elsePart : i->thenPart;
                Stmt *live = value ? i->thenPart : i->elsePart;
                // The if keeps the branch taken under a condition that is always true, which
                // the code generator emits without a test.
                i->thenPart = live ? live : new CompoundStmt(i->position);
                i->elsePart = nullptr;
                i->condition = integerConstant(m_comp, m_comp.types.intType, 1);
                if (dead)
                    m_dropped.push_back(dead);
            }
            prune(i->thenPart);
            prune(i->elsePart);
        } else if (auto *w = stmtCast<SwitchStmt>(s)) {
            prune(w->body);
        } else if (auto *l = stmtCast<LabeledStmt>(s)) {
            // A jump to the label runs the initialisation again, which is all that stays.
            l->statement = withoutLoopNeverEntered(l->statement);
            prune(l->statement);
        } else if (auto *o = stmtCast<LoopStmt>(s)) {
            prune(o->body);
        }
    }

    // The locals declared in the branches that went, which nothing left names.
    void releaseLocals(Stmt *body)
    {
        if (m_dropped.empty())
            return;
        std::set<SymbolEntry *, SymbolOrder> gone;
        for (Stmt *dead : m_dropped)
            declared(dead, gone);
        if (gone.empty())
            return;
        struct Names : Visitor {
            void visit(ExprTree *tree) override { walk(tree); }
            void walk(ExprTree *tree)
            {
                if (!tree || !seen.insert(tree))
                    return;
                if (tree->symbol)
                    named.insert(tree->symbol);
                walk(tree->kids[0]);
                walk(tree->kids[1]);
            }
            TreeMarks seen;
            std::set<SymbolEntry *, SymbolOrder> named;
        } names;
        body->visitExpressions(names);
        // A place named by an offset symbol names the object the offset is into.
        for (bool grew = true; grew;) {
            grew = false;
            for (const OffsetAddress &a : m_comp.frontEnd.functionAddresses)
                if (names.named.count(a.symbol) && names.named.insert(a.base).second)
                    grew = true;
        }
        for (SymbolEntry *symbol : gone)
            if (!names.named.count(symbol))
                symbol->references = symbol->plainReferences = 0.0f;
    }

private:
    // A for or while loop whose first test fails, with the number its initialisation stores
    // read for its counter: the initialisation alone, unless a jump leads into the loop.
    Stmt *withoutLoopNeverEntered(Stmt *s)
    {
        auto *loop = stmtCast<LoopStmt>(s);
        if (!loop || stmtCast<DoStmt>(s) || !loop->condition)
            return s;
        auto *counted = stmtCast<ForStmt>(s);
        ExprTree *init = counted ? counted->init : nullptr;
        ExprTree *test = loop->condition;
        if (init && generic(init->op) == ASGN && init->kids[0] && isConstantNode(init->kids[1]) &&
            integerSuffix(init->kids[1]->op) && !hasQualifier(init->type, KindVolatile)) {
            const ExprTree *address = init->kids[0];
            const int g = generic(address->op);
            if ((g == ADDRL || g == ADDRF || g == ADDRG) && address->symbol &&
                !hasQualifier(address->symbol->type, KindVolatile))
                test = withStoredNumber(test, address->symbol, unqualifiedConst(init->type)->size,
                                        reduceToType(init->type, init->kids[1]->value.u), 0);
        }
        std::int64_t value = 1;
        if (!test || !knownValue(test, value) || value != 0 || definesLabels(loop->body))
            return s;
        m_dropped.push_back(loop->body);
        return new ExprStmt(s->position, init);
    }

    // A copy of a test with each read of an object replaced by the number stored to it.
    ExprTree *withStoredNumber(ExprTree *t, SymbolEntry *object, int size, std::int64_t number, int depth)
    {
        if (!t || depth > 64)
            return t;
        const int g = generic(t->op);
        const ExprTree *address = t->kids[0];
        if (g == INDIR && address &&
            (generic(address->op) == ADDRL || generic(address->op) == ADDRF || generic(address->op) == ADDRG) &&
            address->symbol == object) {
            if (unqualifiedConst(t->type)->size != size || !integerSuffix(t->op) || hasQualifier(t->type, KindVolatile))
                return t;
            return integerConstant(m_comp, t->type, reduceToType(t->type, std::uint64_t(number)));
        }
        if (!t->kids[0] && !t->kids[1])
            return t;
        ExprTree *copy = newTree(t->op, t->type, withStoredNumber(t->kids[0], object, size, number, depth + 1),
                                 withStoredNumber(t->kids[1], object, size, number, depth + 1));
        copy->value = t->value;
        copy->symbol = t->symbol;
        copy->field = t->field;
        return copy;
    }

    // Whether control never passes from a statement to the next: a return or a jump (break and
    // continue are jumps), or a block or an if whose every way out is one.
    static bool neverFallsThrough(const Stmt *s)
    {
        if (stmtCast<const ReturnStmt>(s) || stmtCast<const GotoStmt>(s))
            return true;
        if (auto *c = stmtCast<const CompoundStmt>(s))
            return !c->statements.empty() && neverFallsThrough(c->statements.back());
        if (auto *i = stmtCast<const IfStmt>(s))
            return i->thenPart && i->elsePart && neverFallsThrough(i->thenPart) && neverFallsThrough(i->elsePart);
        return false;
    }

    // The statements of a block after one that never falls through, up to the first that a
    // jump or a case label may still reach.
    void dropUnreachable(CompoundStmt *c)
    {
        auto &statements = c->statements;
        for (size_t k = 0; k + 1 < statements.size(); ++k) {
            if (!neverFallsThrough(statements[k]))
                continue;
            size_t end = k + 1;
            while (end < statements.size() && !definesLabels(statements[end]))
                m_dropped.push_back(statements[end++]);
            statements.erase(statements.begin() + long(k + 1), statements.begin() + long(end));
        }
    }

    static bool definesLabels(const Stmt *s)
    {
        std::set<int> defined;
        collectStatementLabels(s, nullptr, &defined, nullptr, nullptr);
        return !defined.empty();
    }

    static void declared(const Stmt *s, std::set<SymbolEntry *, SymbolOrder> &into)
    {
        if (!s)
            return;
        if (auto *c = stmtCast<const CompoundStmt>(s)) {
            for (SymbolEntry *l : c->locals)
                if (l->storageClass == StorageAuto || l->storageClass == StorageRegister)
                    into.insert(l);
            for (const Stmt *inner : c->statements)
                declared(inner, into);
        } else if (auto *i = stmtCast<const IfStmt>(s)) {
            declared(i->thenPart, into);
            declared(i->elsePart, into);
        } else if (auto *w = stmtCast<const SwitchStmt>(s)) {
            declared(w->body, into);
        } else if (auto *l = stmtCast<const LabeledStmt>(s)) {
            declared(l->statement, into);
        } else if (auto *o = stmtCast<const LoopStmt>(s)) {
            declared(o->body, into);
        }
    }

    Compilation &m_comp;
    std::vector<Stmt *> m_dropped;
};

} // namespace

bool knownNumber(const ExprTree *tree, std::int64_t &value) { return knownValue(tree, value); }

void dropDeadBranches(Compilation &comp, Stmt *body)
{
    DeadBranchPruner pruner(comp);
    pruner.prune(body);
    pruner.releaseLocals(body);
}
