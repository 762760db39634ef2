// The range a counting loop keeps its variable in, for the switches inside the loop: a table
// dispatch on the variable needs no range check when the table covers the whole range.
#include "toolchain/compiler/SwitchRanges.h"

#include "toolchain/compiler/CStatements.h"
#include "toolchain/compiler/CTypes.h"
#include "toolchain/compiler/Compilation.h"
#include "toolchain/compiler/ExprTree.h"

#include <set>
#include <utility>
#include <vector>

namespace {

const SymbolEntry *addressedVariable(const ExprTree *address)
{
    if (!address)
        return nullptr;
    const int g = generic(address->op);
    return g == ADDRF || g == ADDRL ? address->symbol : nullptr;
}

// A read of a local or parameter: INDIR(ADDRL v).
const SymbolEntry *readVariable(const ExprTree *t)
{
    return t && generic(t->op) == INDIR ? addressedVariable(t->kids[0]) : nullptr;
}

bool isIntegerConstant(const ExprTree *t) { return t && generic(t->op) == CNST && isInteger(t->type); }

// Whether a tree may change v: an assignment to it, or its address used other than to read it.
class ChangeFinder : public Visitor {
public:
    explicit ChangeFinder(const SymbolEntry *variable) : m_variable(variable) {}
    void visit(ExprTree *tree) override { walk(tree, false); }
    bool found = false;

private:
    void walk(const ExprTree *t, bool read)
    {
        if (!t || found || !m_seen.insert({t, read}).second)
            return;
        if (addressedVariable(t) == m_variable && !read) {
            found = true;
            return;
        }
        const bool isRead = generic(t->op) == INDIR;
        walk(t->kids[0], isRead);
        walk(t->kids[1], false);
    }
    const SymbolEntry *m_variable;
    std::set<std::pair<const ExprTree *, bool>> m_seen;
};

// The for loops from body down to target, outermost first; false when target is not there.
bool loopsAround(Stmt *s, const SwitchStmt *target, std::vector<ForStmt *> &loops)
{
    if (!s)
        return false;
    if (s == target)
        return true;
    if (auto *c = stmtCast<CompoundStmt>(s)) {
        for (Stmt *t : c->statements)
            if (loopsAround(t, target, loops))
                return true;
        return false;
    }
    if (auto *i = stmtCast<IfStmt>(s))
        return loopsAround(i->thenPart, target, loops) || loopsAround(i->elsePart, target, loops);
    if (auto *w = stmtCast<SwitchStmt>(s))
        return loopsAround(w->body, target, loops);
    if (auto *l = stmtCast<LabeledStmt>(s))
        return loopsAround(l->statement, target, loops);
    if (auto *loop = stmtCast<LoopStmt>(s)) {
        auto *f = stmtCast<ForStmt>(s);
        if (f)
            loops.push_back(f);
        if (loopsAround(loop->body, target, loops))
            return true;
        if (f)
            loops.pop_back();
    }
    return false;
}

// for (v = c0; v < c1 (or <=); v = v + 1) with v changed nowhere else in the loop and no way
// into its body but from its top.
bool countingRange(ForStmt *f, const SymbolEntry *v, std::int64_t *lo, std::int64_t *hi)
{
    const ExprTree *init = f->init, *cond = f->condition, *step = f->increment;
    if (!init || !cond || !step || generic(init->op) != ASGN || addressedVariable(init->kids[0]) != v
        || !isIntegerConstant(init->kids[1]))
        return false;
    const int relation = generic(cond->op);
    if ((relation != LT && relation != LE) || readVariable(cond->kids[0]) != v || !isIntegerConstant(cond->kids[1]))
        return false;
    if (generic(step->op) != ASGN || addressedVariable(step->kids[0]) != v || !step->kids[1]
        || generic(step->kids[1]->op) != ADD || readVariable(step->kids[1]->kids[0]) != v
        || !isIntegerConstant(step->kids[1]->kids[1]) || step->kids[1]->kids[1]->value.i != 1)
        return false;
    const bool isUnsigned = opSuffix(cond->op) == SuffixU;
    const std::int64_t first = isUnsigned ? std::int64_t(std::uint16_t(init->kids[1]->value.i))
                                          : std::int64_t(std::int16_t(init->kids[1]->value.i));
    const std::int64_t limit = isUnsigned ? std::int64_t(std::uint16_t(cond->kids[1]->value.i))
                                          : std::int64_t(std::int16_t(cond->kids[1]->value.i));
    const std::int64_t last = relation == LT ? limit - 1 : limit;
    if (relation == LE && limit == (isUnsigned ? 0xFFFF : 0x7FFF))
        return false; // v++ would wrap past the limit
    ChangeFinder changes(v);
    f->body->visitExpressions(changes);
    if (changes.found)
        return false;
    std::set<int> labels, caseLabels;
    collectStatementLabels(f->body, nullptr, &labels, &caseLabels, nullptr);
    for (int label : labels)
        if (!caseLabels.count(label))
            return false; // a goto's label, or a case of a switch outside the loop
    *lo = first;
    *hi = first > last ? first : last;
    return true;
}

} // namespace

bool switchValueRange(Compilation &comp, Stmt *body, SwitchStmt *s, std::int64_t *lo, std::int64_t *hi)
{
    (void)comp;
    const SymbolEntry *v = readVariable(s->expression);
    if (!v || v->addressed || !s->expression->type || unqualified(s->expression->type)->size != 2
        || hasQualifier(v->type, KindVolatile))
        return false;
    std::vector<ForStmt *> loops;
    if (!loopsAround(body, s, loops))
        return false;
    for (auto it = loops.rbegin(); it != loops.rend(); ++it)
        if (countingRange(*it, v, lo, hi))
            return true;
    return false;
}
