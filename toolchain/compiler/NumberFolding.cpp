// Operators whose operands have become numbers after parsing (a local that only ever holds one
// constant, a parameter of a function taken in that is passed one): the number they make takes
// their place. A 64-bit value built from a constant is then an immediate operand instead of
// being extended at run time into registers it may hold across a call, and a test of such
// numbers inside an expression, or a ?: it decides, is neither made nor given registers.
#include "toolchain/compiler/FunctionCodeGen.h"

#include "toolchain/compiler/CStatements.h"
#include "toolchain/compiler/CTypes.h"
#include "toolchain/compiler/Compilation.h"
#include "toolchain/compiler/ExprTree.h"
#include "toolchain/compiler/TreeMarks.h"

#include <cstdint>

namespace {

bool integerOperator(int op)
{
    return opSuffix(op) == SuffixI || opSuffix(op) == SuffixU;
}

// The arm a scalar ?: whose condition is a number always takes; null for any other tree.
ExprTree *decidedArm(const ExprTree *t)
{
    if (!t || generic(t->op) != COND || t->symbol || !t->kids[0] || !t->kids[1] ||
        generic(t->kids[1]->op) != RIGHT || isStructOrUnion(t->type))
        return nullptr;
    std::int64_t condition = 0;
    if (!knownNumber(t->kids[0], condition))
        return nullptr;
    ExprTree *arm = t->kids[1]->kids[condition ? 0 : 1];
    if (!arm || unqualifiedConst(arm->type)->size != unqualifiedConst(t->type)->size)
        return nullptr;
    return arm;
}

class NumberFolder : public Visitor {
public:
    explicit NumberFolder(Compilation &comp) : m_comp(comp) {}

    void visit(ExprTree *tree) override { fold(tree); }

private:
    // Trees share subtrees; a node is folded in place once, for every tree it is part of.
    // Operands first, so an operator sees the numbers its operands became.
    void fold(ExprTree *t)
    {
        if (!t || !m_seen.insert(t))
            return;
        fold(t->kids[0]);
        fold(t->kids[1]);
        for (ExprTree *&kid : t->kids)
            if (ExprTree *arm = decidedArm(kid))
                kid = arm;
        // A && or || whose left operand decides it is that number: its right operand is
        // never evaluated, so its effects go with it. A conversion extends a number as its
        // operand's type extends it (CVI a signed one, CVU an unsigned one; a number of the
        // other signedness under either is left to the code generator).
        const int g = generic(t->op);
        std::int64_t value = 0;
        if (g != CNST && (integerOperator(t->op) || g == AND || g == OR || g == NOT) && knownNumber(t, value))
            *t = *integerConstant(m_comp, t->type, value);
    }

    Compilation &m_comp;
    TreeMarks m_seen;
};

} // namespace

void foldNumbers(Compilation &comp, Stmt *body)
{
    if (!body)
        return;
    NumberFolder folder(comp);
    body->visitExpressions(folder);
}
