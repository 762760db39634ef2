// What every statement class answers for the code generator (labels, calls, its expressions)
// and a readable dump of a body, so the parser's trees can be checked before code exists.
#include "toolchain/compiler/CStatements.h"

#include "core/NameTable.h"
#include "toolchain/compiler/CTypes.h"
#include "toolchain/compiler/Compilation.h"
#include "toolchain/compiler/ExprTree.h"
#include "toolchain/compiler/TargetInterface.h"

bool treeContainsCall(const MSP430Interface &target, const ExprTree *tree)
{
    if (!tree)
        return false;
    if (generic(tree->op) == CALL) {
        const ExprTree *callee = tree->kids[0];
        const bool intrinsic = callee && generic(callee->op) == ADDRG && callee->symbol &&
                               callee->symbol->name &&
                               target.isIntrinsic(callee->symbol->name->text);
        if (!intrinsic)
            return true;
    }
    return treeContainsCall(target, tree->kids[0]) || treeContainsCall(target, tree->kids[1]);
}

static bool stmtCall(const MSP430Interface &target, const Stmt *s)
{
    return s && s->containsCall(target);
}

static void visitStmt(Stmt *s, Visitor &v)
{
    if (s)
        s->visitExpressions(v);
}

bool CompoundStmt::containsCall(const MSP430Interface &target) const
{
    for (const Stmt *s : statements)
        if (stmtCall(target, s))
            return true;
    return false;
}

void CompoundStmt::visitExpressions(Visitor &visitor)
{
    for (Stmt *s : statements)
        visitStmt(s, visitor);
}

bool ExprStmt::containsCall(const MSP430Interface &target) const { return treeContainsCall(target, expression); }
void ExprStmt::visitExpressions(Visitor &visitor) { visitor.visit(expression); }

bool IfStmt::containsCall(const MSP430Interface &target) const
{
    return treeContainsCall(target, condition) || stmtCall(target, thenPart) || stmtCall(target, elsePart);
}

void IfStmt::visitExpressions(Visitor &visitor)
{
    visitStmt(thenPart, visitor);
    visitStmt(elsePart, visitor);
    visitor.visit(condition);
}

bool SwitchStmt::containsCall(const MSP430Interface &target) const { return treeContainsCall(target, expression) || stmtCall(target, body); }

void SwitchStmt::visitExpressions(Visitor &visitor)
{
    visitStmt(body, visitor);
    visitor.visit(expression);
}

bool LabeledStmt::containsCall(const MSP430Interface &target) const { return stmtCall(target, statement); }
void LabeledStmt::visitExpressions(Visitor &visitor) { visitStmt(statement, visitor); }

bool ForStmt::containsCall(const MSP430Interface &target) const
{
    return treeContainsCall(target, init) || treeContainsCall(target, condition) ||
           treeContainsCall(target, increment) || stmtCall(target, body);
}

void ForStmt::visitExpressions(Visitor &visitor)
{
    visitStmt(body, visitor);
    visitor.visit(init);
    visitor.visit(condition);
    visitor.visit(increment);
}

bool DoStmt::containsCall(const MSP430Interface &target) const { return treeContainsCall(target, condition) || stmtCall(target, body); }

void DoStmt::visitExpressions(Visitor &visitor)
{
    visitStmt(body, visitor);
    visitor.visit(condition);
}

bool WhileStmt::containsCall(const MSP430Interface &target) const { return treeContainsCall(target, condition) || stmtCall(target, body); }

void WhileStmt::visitExpressions(Visitor &visitor)
{
    visitStmt(body, visitor);
    visitor.visit(condition);
}

bool ReturnStmt::containsCall(const MSP430Interface &target) const { return treeContainsCall(target, value); }
void ReturnStmt::visitExpressions(Visitor &visitor) { visitor.visit(value); }

namespace {

bool isIntrinsicSymbol(const MSP430Interface &target, const SymbolEntry *s)
{
    return s && s->name && target.isIntrinsic(s->name->text);
}

// Conversions that keep the size and one-kid RIGHT nodes do not change which object is read.
const ExprTree *lookThrough(const ExprTree *t)
{
    while (t) {
        const int g = generic(t->op);
        if (g == RIGHT && t->kids[0] && !t->kids[1]) {
            t = t->kids[0];
            continue;
        }
        if ((g == CVI || g == CVU || g == CVP) && t->kids[0] && t->type && t->kids[0]->type &&
            t->type->size == t->kids[0]->type->size) {
            t = t->kids[0];
            continue;
        }
        break;
    }
    return t;
}

} // namespace

void GlobalVisitor::visit(ExprTree *tree)
{
    if (!tree)
        return;
    const int g = generic(tree->op);
    if (g == ADDRG) {
        if (!isIntrinsicSymbol(m_target, tree->symbol))
            ++counts[tree->symbol];
        return;
    }
    if (g == ASGN) {
        ExprTree *address = tree->kids[0];
        const ExprTree *right = lookThrough(tree->kids[1]);
        if (right && generic(right->op) >= ADD && generic(right->op) <= MUL &&
            generic(right->op) != BCOM && right->kids[0] && right->kids[1]) {
            const ExprTree *left = lookThrough(right->kids[0]);
            if (left && generic(left->op) == INDIR && address && sameTree(left->kids[0], address))
                return;  // x = x op y
        }
        if (address && generic(address->op) != ADDRG)
            visit(address);
        visit(tree->kids[1]);
        return;
    }
    visit(tree->kids[0]);
    visit(tree->kids[1]);
}

namespace {

std::string pad(int n) { return std::string(static_cast<std::size_t>(n) * 2, ' '); }

std::string expr(Compilation &comp, const ExprTree *t)
{
    return t ? dumpTreeText(comp, const_cast<ExprTree *>(t)) : std::string("-");
}

} // namespace

std::string dumpStatement(Compilation &comp, const Stmt *s, int indent)
{
    const std::string p = pad(indent);
    if (!s)
        return p + "(none)\n";
    if (auto *c = stmtCast<const CompoundStmt>(s)) {
        std::string out = p + "block\n";
        for (const Stmt *x : c->statements)
            out += dumpStatement(comp, x, indent + 1);
        return out;
    }
    if (auto *e = stmtCast<const ExprStmt>(s))
        return p + "expr " + expr(comp, e->expression) + "\n";
    if (auto *i = stmtCast<const IfStmt>(s))
        return p + "if " + expr(comp, i->condition) + "\n" + dumpStatement(comp, i->thenPart, indent + 1) +
               (i->elsePart ? p + "else\n" + dumpStatement(comp, i->elsePart, indent + 1) : "");
    if (auto *w = stmtCast<const SwitchStmt>(s)) {
        std::string out = p + "switch " + expr(comp, w->expression) + " cases";
        for (auto &[value, label] : w->cases)
            out += " " + std::to_string(value) + ":L" + std::to_string(label);
        if (w->defaultLabel)
            out += " default:L" + std::to_string(w->defaultLabel);
        return out + " exit L" + std::to_string(w->labelBase) + "\n" +
               dumpStatement(comp, w->body, indent + 1);
    }
    if (auto *l = stmtCast<const LabeledStmt>(s))
        return p + "label L" + std::to_string(l->label) + "\n" +
               (l->statement ? dumpStatement(comp, l->statement, indent + 1) : "");
    if (auto *g = stmtCast<const GotoStmt>(s))
        return p + "goto L" + std::to_string(g->label) + "\n";
    if (auto *f = stmtCast<const ForStmt>(s))
        return p + "for " + expr(comp, f->init) + "; " + expr(comp, f->condition) + "; " +
               expr(comp, f->increment) + "\n" + dumpStatement(comp, f->body, indent + 1);
    if (auto *d = stmtCast<const DoStmt>(s))
        return p + "do\n" + dumpStatement(comp, d->body, indent + 1) + p + "while " +
               expr(comp, d->condition) + "\n";
    if (auto *w = stmtCast<const WhileStmt>(s))
        return p + "while " + expr(comp, w->condition) + "\n" + dumpStatement(comp, w->body, indent + 1);
    if (auto *r = stmtCast<const ReturnStmt>(s))
        return p + "return " + expr(comp, r->value) + "\n";
    return p + "?\n";
}

void collectStatementLabels(const Stmt *s, const Stmt *skip, std::set<int> *defined, std::set<int> *cases,
                            std::set<int> *gotos)
{
    if (!s || s == skip)
        return;
    if (auto *c = stmtCast<const CompoundStmt>(s)) {
        for (const Stmt *inner : c->statements)
            collectStatementLabels(inner, skip, defined, cases, gotos);
    } else if (auto *i = stmtCast<const IfStmt>(s)) {
        collectStatementLabels(i->thenPart, skip, defined, cases, gotos);
        collectStatementLabels(i->elsePart, skip, defined, cases, gotos);
    } else if (auto *w = stmtCast<const SwitchStmt>(s)) {
        if (cases) {
            for (const auto &[value, label] : w->cases)
                cases->insert(label);
            if (w->defaultLabel)
                cases->insert(w->defaultLabel);
        }
        collectStatementLabels(w->body, skip, defined, cases, gotos);
    } else if (auto *l = stmtCast<const LabeledStmt>(s)) {
        if (defined)
            defined->insert(l->label);
        collectStatementLabels(l->statement, skip, defined, cases, gotos);
    } else if (auto *g = stmtCast<const GotoStmt>(s)) {
        if (gotos)
            gotos->insert(g->label);
    } else if (auto *o = stmtCast<const LoopStmt>(s)) {
        collectStatementLabels(o->body, skip, defined, cases, gotos);
    }
}
