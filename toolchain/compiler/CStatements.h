// The statement tree of a function body: what the parser builds and the code generator
// walks, with the labels loops and switches own and a visitor over their expressions.
#pragma once

#include "toolchain/compiler/CSymbols.h"
#include "toolchain/compiler/CompilerDiagnostics.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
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

class Stmt : public IRNode {
public:
    using IRNode::IRNode;
    virtual int breakLabel() const { return 0; }
    virtual int continueLabel() const { return 0; }
    virtual void visitExpressions(Visitor &visitor) = 0;
};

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
    using Stmt::Stmt;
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
    ExprStmt(const SourcePosition &p, ExprTree *e) : Stmt(p), expression(e) {}
    bool containsCall(const MSP430Interface &target) const override;
    void visitExpressions(Visitor &visitor) override;

    ExprTree *expression;
};

class IfStmt : public Stmt {
public:
    IfStmt(const SourcePosition &p, ExprTree *c, Stmt *t, Stmt *e)
        : Stmt(p), thenPart(t), elsePart(e), condition(c) {}
    bool containsCall(const MSP430Interface &target) const override;
    void visitExpressions(Visitor &visitor) override;

    Stmt *thenPart;
    Stmt *elsePart;
    ExprTree *condition;
};

class SwitchStmt : public Stmt {
public:
    SwitchStmt(const SourcePosition &p, int label) : Stmt(p), labelBase(label) {}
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
    LabeledStmt(const SourcePosition &p, int l, Stmt *s) : Stmt(p), label(l), statement(s) {}
    bool containsCall(const MSP430Interface &target) const override;
    void visitExpressions(Visitor &visitor) override;

    int label;
    Stmt *statement;
};

class GotoStmt : public Stmt {
public:
    GotoStmt(const SourcePosition &p, int l) : Stmt(p), label(l) {}
    bool containsCall(const MSP430Interface &) const override { return false; }
    void visitExpressions(Visitor &) override {}

    int label;
};

// The three loops: labelBase is the top of the body, +1 the continue point, +2 the exit.
class LoopStmt : public Stmt {
public:
    LoopStmt(const SourcePosition &p, int label) : Stmt(p), labelBase(label) {}
    int breakLabel() const override { return labelBase + 2; }
    int continueLabel() const override { return labelBase + 1; }

    ExprTree *condition = nullptr;
    Stmt *body = nullptr;
    int labelBase;
};

class ForStmt : public LoopStmt {
public:
    using LoopStmt::LoopStmt;
    bool containsCall(const MSP430Interface &target) const override;
    void visitExpressions(Visitor &visitor) override;

    ExprTree *init = nullptr;
    ExprTree *increment = nullptr;
    SourcePosition initPosition, conditionPosition, incrementPosition;
};

class DoStmt : public LoopStmt {
public:
    using LoopStmt::LoopStmt;
    bool containsCall(const MSP430Interface &target) const override;
    void visitExpressions(Visitor &visitor) override;
};

class WhileStmt : public LoopStmt {
public:
    using LoopStmt::LoopStmt;
    bool containsCall(const MSP430Interface &target) const override;
    void visitExpressions(Visitor &visitor) override;
};

class ReturnStmt : public Stmt {
public:
    ReturnStmt(const SourcePosition &p, ExprTree *v) : Stmt(p), value(v) {}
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
