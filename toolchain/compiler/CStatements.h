// The statement tree of a function body: what the parser builds and the code generator
// walks, with the labels loops and switches own and a visitor over their expressions.
#pragma once

#include "toolchain/compiler/CSymbols.h"
#include "toolchain/compiler/CompilerDiagnostics.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

class Compilation;
class MSP430Interface;
struct ExprTree;
struct SymbolEntry;
class Visitor;

class IRNode {
public:
    explicit IRNode(const SourcePosition &position) : position(position) {}
    virtual void genCode() {}
    virtual bool containsCall(const MSP430Interface &target) const = 0;
    virtual ~IRNode() = default;

    SourcePosition position;
};

// What a statement is: the walks over statement trees, run in every pass over every function,
// tell the kinds apart by it (stmtCast) rather than by the run-time type.
enum class StmtKind : std::uint8_t { Compound, Expression, If, Switch, Labeled, Goto, For, Do, While, Return };

class Stmt : public IRNode {
public:
    Stmt(const SourcePosition &position, StmtKind kind) : IRNode(position), kind(kind) {}
    virtual int breakLabel() const { return 0; }
    virtual int continueLabel() const { return 0; }
    virtual void visitExpressions(Visitor &visitor) = 0;

    const StmtKind kind;
};

// The statement as a T (const or not) when it is one, or of a kind derived from it; null
// otherwise and for null, as dynamic_cast would give.
template <class T, class S> T *stmtCast(S *statement)
{
    static_assert(std::is_base_of_v<Stmt, std::remove_const_t<S>>);
    return statement && std::remove_const_t<T>::holds(statement->kind) ? static_cast<T *>(statement) : nullptr;
}

class Visitor {
public:
    virtual void visit(ExprTree *tree) = 0;
    virtual ~Visitor() = default;
};

// Counts the uses of each global that are worth keeping its address in a register for.
class GlobalVisitor : public Visitor {
public:
    explicit GlobalVisitor(const MSP430Interface &target) : m_target(target) {}
    void visit(ExprTree *tree) override;
    std::map<SymbolEntry *, int, SymbolOrder> counts;  // walked: globals take registers in its order

private:
    const MSP430Interface &m_target;  // its intrinsic set
};

class CompoundStmt : public Stmt {
public:
    explicit CompoundStmt(const SourcePosition &p) : Stmt(p, StmtKind::Compound) {}
    static bool holds(StmtKind k) { return k == StmtKind::Compound; }
    bool containsCall(const MSP430Interface &target) const override;
    void visitExpressions(Visitor &visitor) override;

    std::vector<Stmt *> statements;
    std::vector<SymbolEntry *> locals;
    std::vector<SymbolEntry *> statics;
    SourcePosition closingBrace;
    int level = 0;
};

class ExprStmt : public Stmt {
public:
    ExprStmt(const SourcePosition &p, ExprTree *e) : Stmt(p, StmtKind::Expression), expression(e) {}
    static bool holds(StmtKind k) { return k == StmtKind::Expression; }
    bool containsCall(const MSP430Interface &target) const override;
    void visitExpressions(Visitor &visitor) override;

    ExprTree *expression;
};

class IfStmt : public Stmt {
public:
    IfStmt(const SourcePosition &p, ExprTree *c, Stmt *t, Stmt *e)
        : Stmt(p, StmtKind::If), thenPart(t), elsePart(e), condition(c) {}
    static bool holds(StmtKind k) { return k == StmtKind::If; }
    bool containsCall(const MSP430Interface &target) const override;
    void visitExpressions(Visitor &visitor) override;

    Stmt *thenPart;
    Stmt *elsePart;
    ExprTree *condition;
};

class SwitchStmt : public Stmt {
public:
    SwitchStmt(const SourcePosition &p, int label) : Stmt(p, StmtKind::Switch), labelBase(label) {}
    static bool holds(StmtKind k) { return k == StmtKind::Switch; }
    bool containsCall(const MSP430Interface &target) const override;
    int breakLabel() const override { return labelBase; }
    void visitExpressions(Visitor &visitor) override;

    ExprTree *expression = nullptr;
    Stmt *body = nullptr;
    std::map<std::int32_t, int> cases;
    int defaultLabel = 0;
    int labelBase;
};

class LabeledStmt : public Stmt {
public:
    LabeledStmt(const SourcePosition &p, int l, Stmt *s) : Stmt(p, StmtKind::Labeled), label(l), statement(s) {}
    static bool holds(StmtKind k) { return k == StmtKind::Labeled; }
    bool containsCall(const MSP430Interface &target) const override;
    void visitExpressions(Visitor &visitor) override;

    int label;
    Stmt *statement;
};

class GotoStmt : public Stmt {
public:
    GotoStmt(const SourcePosition &p, int l) : Stmt(p, StmtKind::Goto), label(l) {}
    static bool holds(StmtKind k) { return k == StmtKind::Goto; }
    bool containsCall(const MSP430Interface &) const override { return false; }
    void visitExpressions(Visitor &) override {}

    int label;
};

// The three loops: labelBase is the top of the body, +1 the continue point, +2 the exit.
class LoopStmt : public Stmt {
public:
    LoopStmt(const SourcePosition &p, int label, StmtKind kind) : Stmt(p, kind), labelBase(label) {}
    static bool holds(StmtKind k) { return k == StmtKind::For || k == StmtKind::Do || k == StmtKind::While; }
    int breakLabel() const override { return labelBase + 2; }
    int continueLabel() const override { return labelBase + 1; }

    ExprTree *condition = nullptr;
    Stmt *body = nullptr;
    int labelBase;
};

class ForStmt : public LoopStmt {
public:
    ForStmt(const SourcePosition &p, int label) : LoopStmt(p, label, StmtKind::For) {}
    static bool holds(StmtKind k) { return k == StmtKind::For; }
    bool containsCall(const MSP430Interface &target) const override;
    void visitExpressions(Visitor &visitor) override;

    ExprTree *init = nullptr;
    ExprTree *increment = nullptr;
    SourcePosition initPosition, conditionPosition, incrementPosition;
};

class DoStmt : public LoopStmt {
public:
    DoStmt(const SourcePosition &p, int label) : LoopStmt(p, label, StmtKind::Do) {}
    static bool holds(StmtKind k) { return k == StmtKind::Do; }
    bool containsCall(const MSP430Interface &target) const override;
    void visitExpressions(Visitor &visitor) override;
};

class WhileStmt : public LoopStmt {
public:
    WhileStmt(const SourcePosition &p, int label) : LoopStmt(p, label, StmtKind::While) {}
    static bool holds(StmtKind k) { return k == StmtKind::While; }
    bool containsCall(const MSP430Interface &target) const override;
    void visitExpressions(Visitor &visitor) override;
};

class ReturnStmt : public Stmt {
public:
    ReturnStmt(const SourcePosition &p, ExprTree *v) : Stmt(p, StmtKind::Return), value(v) {}
    static bool holds(StmtKind k) { return k == StmtKind::Return; }
    bool containsCall(const MSP430Interface &target) const override;
    void visitExpressions(Visitor &visitor) override;

    ExprTree *value;
};

// Whether a tree performs a call of anything but an intrinsic.
bool treeContainsCall(const MSP430Interface &target, const ExprTree *tree);
// The labels a statement tree defines, the case labels of its switches and the labels its gotos
// name, each into its set where one is given; the subtree `skip` is left out.
void collectStatementLabels(const Stmt *s, const Stmt *skip, std::set<int> *defined, std::set<int> *cases,
                            std::set<int> *gotos);
// An indented text of a statement tree, for tests and debugging.
std::string dumpStatement(Compilation &comp, const Stmt *stmt, int indent = 0);
