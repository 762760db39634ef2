// What every statement class answers for the code generator (labels, calls, its expressions)
// and a readable dump of a body, so the parser's trees can be checked before code exists.
#include "toolchain/compiler/CStatements.h"

#include "core/NameTable.h"
#include "toolchain/compiler/CTypes.h"
#include "toolchain/compiler/ExprTree.h"
#include "toolchain/compiler/TargetInterface.h"

bool treeContainsCall(const ExprTree *tree)
{
    if (!tree)
        return false;
    if (generic(tree->op) == CALL) {
        const ExprTree *callee = tree->kids[0];
        const bool intrinsic = callee && generic(callee->op) == ADDRG && callee->symbol &&
                               callee->symbol->name &&
                               targetInterface().isIntrinsic(callee->symbol->name->text);
        if (!intrinsic)
            return true;
    }
    return treeContainsCall(tree->kids[0]) || treeContainsCall(tree->kids[1]);
}

static bool stmtCall(const Stmt *s)
{
    return s && s->containsCall();
}

static void visitStmt(Stmt *s, Visitor &v)
{
    if (s)
        s->visitExpressions(v);
}

bool CompoundStmt::containsCall() const
{
    for (const Stmt *s : statements)
        if (stmtCall(s))
            return true;
    return false;
}

void CompoundStmt::visitExpressions(Visitor &visitor)
{
    for (Stmt *s : statements)
        visitStmt(s, visitor);
}

bool ExprStmt::containsCall() const { return treeContainsCall(expression); }
void ExprStmt::visitExpressions(Visitor &visitor) { visitor.visit(expression); }

bool IfStmt::containsCall() const
{
    return treeContainsCall(condition) || stmtCall(thenPart) || stmtCall(elsePart);
}

void IfStmt::visitExpressions(Visitor &visitor)
{
    visitStmt(thenPart, visitor);
    visitStmt(elsePart, visitor);
    visitor.visit(condition);
}

bool SwitchStmt::containsCall() const { return treeContainsCall(expression) || stmtCall(body); }

void SwitchStmt::visitExpressions(Visitor &visitor)
{
    visitStmt(body, visitor);
    visitor.visit(expression);
}

bool LabeledStmt::containsCall() const { return stmtCall(statement); }
void LabeledStmt::visitExpressions(Visitor &visitor) { visitStmt(statement, visitor); }

bool ForStmt::containsCall() const
{
    return treeContainsCall(init) || treeContainsCall(condition) ||
           treeContainsCall(increment) || stmtCall(body);
}

void ForStmt::visitExpressions(Visitor &visitor)
{
    visitStmt(body, visitor);
    visitor.visit(init);
    visitor.visit(condition);
    visitor.visit(increment);
}

bool DoStmt::containsCall() const { return treeContainsCall(condition) || stmtCall(body); }

void DoStmt::visitExpressions(Visitor &visitor)
{
    visitStmt(body, visitor);
    visitor.visit(condition);
}

bool WhileStmt::containsCall() const { return treeContainsCall(condition) || stmtCall(body); }

void WhileStmt::visitExpressions(Visitor &visitor)
{
    visitStmt(body, visitor);
    visitor.visit(condition);
}

bool ReturnStmt::containsCall() const { return treeContainsCall(value); }
void ReturnStmt::visitExpressions(Visitor &visitor) { visitor.visit(value); }

namespace {

bool isIntrinsicSymbol(const SymbolEntry *s)
{
    return s && s->name && targetInterface().isIntrinsic(s->name->text);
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
        if (!isIntrinsicSymbol(tree->symbol))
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

std::string expr(const ExprTree *t)
{
    return t ? dumpTreeText(const_cast<ExprTree *>(t)) : std::string("-");
}

} // namespace

std::string dumpStatement(const Stmt *s, int indent)
{
    const std::string p = pad(indent);
    if (!s)
        return p + "(none)\n";
    if (auto *c = dynamic_cast<const CompoundStmt *>(s)) {
        std::string out = p + "block\n";
        for (const Stmt *x : c->statements)
            out += dumpStatement(x, indent + 1);
        return out;
    }
    if (auto *e = dynamic_cast<const ExprStmt *>(s))
        return p + "expr " + expr(e->expression) + "\n";
    if (auto *i = dynamic_cast<const IfStmt *>(s))
        return p + "if " + expr(i->condition) + "\n" + dumpStatement(i->thenPart, indent + 1) +
               (i->elsePart ? p + "else\n" + dumpStatement(i->elsePart, indent + 1) : "");
    if (auto *w = dynamic_cast<const SwitchStmt *>(s)) {
        std::string out = p + "switch " + expr(w->expression) + " cases";
        for (auto &[value, label] : w->cases)
            out += " " + std::to_string(value) + ":L" + std::to_string(label);
        if (w->defaultLabel)
            out += " default:L" + std::to_string(w->defaultLabel);
        return out + " exit L" + std::to_string(w->labelBase) + "\n" +
               dumpStatement(w->body, indent + 1);
    }
    if (auto *l = dynamic_cast<const LabeledStmt *>(s))
        return p + "label L" + std::to_string(l->label) + "\n" +
               (l->statement ? dumpStatement(l->statement, indent + 1) : "");
    if (auto *g = dynamic_cast<const GotoStmt *>(s))
        return p + "goto L" + std::to_string(g->label) + "\n";
    if (auto *f = dynamic_cast<const ForStmt *>(s))
        return p + "for " + expr(f->init) + "; " + expr(f->condition) + "; " +
               expr(f->increment) + "\n" + dumpStatement(f->body, indent + 1);
    if (auto *d = dynamic_cast<const DoStmt *>(s))
        return p + "do\n" + dumpStatement(d->body, indent + 1) + p + "while " +
               expr(d->condition) + "\n";
    if (auto *w = dynamic_cast<const WhileStmt *>(s))
        return p + "while " + expr(w->condition) + "\n" + dumpStatement(w->body, indent + 1);
    if (auto *r = dynamic_cast<const ReturnStmt *>(s))
        return p + "return " + expr(r->value) + "\n";
    return p + "?\n";
}
