// Conversions whose operand has become a number after parsing (a local that only ever holds
// one constant, a parameter of a function taken in that is passed one): the converted number
// takes their place, so that a wide value built from a constant is an immediate operand
// instead of being extended at run time into registers it may then hold across a call.
#include "toolchain/compiler/FunctionCodeGen.h"

#include "toolchain/compiler/CStatements.h"
#include "toolchain/compiler/Compilation.h"
#include "toolchain/compiler/ExprTree.h"

#include <cstdint>
#include <set>

namespace {

bool integerOperator(int op)
{
    return opSuffix(op) == SuffixI || opSuffix(op) == SuffixU;
}

// CVI extends a signed operand and CVU an unsigned one; a number of the other signedness
// under either is left to the code generator, which knows what it means there.
bool foldableConversion(const ExprTree *t)
{
    const int g = generic(t->op);
    if ((g != CVI && g != CVU) || !integerOperator(t->op) || t->kids[1])
        return false;
    const ExprTree *operand = t->kids[0];
    return isConstantNode(operand) && opSuffix(operand->op) == (g == CVI ? SuffixI : SuffixU);
}

class ConversionFolder : public Visitor {
public:
    explicit ConversionFolder(Compilation &comp) : m_comp(comp) {}

    void visit(ExprTree *tree) override { fold(tree); }

private:
    // Trees share subtrees; a node is folded in place once, for every tree it is part of.
    void fold(ExprTree *t)
    {
        if (!t || !m_seen.insert(t).second)
            return;
        fold(t->kids[0]);
        fold(t->kids[1]);
        if (!foldableConversion(t))
            return;
        const ExprTree *operand = t->kids[0];
        const std::int64_t value = reduceToType(operand->type, operand->value.u);
        *t = *integerConstant(m_comp, t->type, value);
    }

    Compilation &m_comp;
    std::set<const ExprTree *> m_seen;
};

} // namespace

void foldConstantConversions(Compilation &comp, Stmt *body)
{
    if (!body)
        return;
    ConversionFolder folder(comp);
    body->visitExpressions(folder);
}
