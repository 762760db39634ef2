// The statements of a function body as MSP430 control flow: labels, jumps, loops, returns
// and switch dispatch, with the internal stack and register checks after every statement.
#include "toolchain/compiler/FunctionCodeGen.h"

#include "objfile/VobjMSP430Insn.h"
#include "toolchain/compiler/BackEndModule.h"
#include "toolchain/compiler/CSymbols.h"
#include "toolchain/compiler/CStatements.h"
#include "toolchain/compiler/CTypes.h"
#include "toolchain/compiler/CompilerCommandLine.h"
#include "toolchain/compiler/ExprTree.h"
#include "toolchain/compiler/ExpressionCodeGen.h"
#include "toolchain/compiler/InstructionEmission.h"
#include "toolchain/compiler/RegisterAllocation.h"

#include <cstdio>
#include <vector>

namespace {

CodeGenContext &ctx()
{
    return codeGenContext();
}

void mark(Stmt *s)
{
    ctx().currentStatement = s;
}

const char *fileText(const char *name)
{
    return name ? name : "";
}

void genExpressionForEffect(ExprTree *e)
{
    if (!e)
        return;
    genExpr(e, false, 0, 0);
    releaseRegisters(e);
    checkTreeFreed(e);
}

void genCompound(CompoundStmt *s)
{
    mark(s);
    CodeGenContext &c = ctx();
    VobjScope *scope = openDebugBlock(s);
    for (Stmt *statement : s->statements) {
        const int before = c.stackDisplacement;
        genStatement(statement);
        if (c.stackDisplacement != before)
            std::printf("Stack pointer not aligned, before=%d, after=%d (line %ld of %s)\n", before,
                        c.stackDisplacement, statement->position.line, fileText(statement->position.fileName));
        for (int r = 0; r < 16; ++r) {
            ExprTree *owner = c.owners[r];
            if (owner && owner != reservedOwner() && owner != variableOwner())
                std::printf("Register R%d not free at %s line %ld\n", r, fileText(backEnd().lineFileName),
                            backEnd().line);
        }
    }
    closeDebugBlock(scope);
}

void genIf(IfStmt *s)
{
    mark(s);
    emitLineInfo(s->position);
    if (s->elsePart) {
        const int l = newLabel(2);
        genExpr(s->condition, false, 0, l + 1);
        genStatement(s->thenPart);
        emitJump(Msp::JMP, l);
        emitLabel(l + 1);
        genStatement(s->elsePart);
        emitLabel(l);
    } else {
        const int l = newLabel(1);
        genExpr(s->condition, false, 0, l);
        genStatement(s->thenPart);
        emitLabel(l);
    }
}

void genWhile(WhileStmt *s)
{
    const int b = s->labelBase;
    if (s->body)
        emitJump(Msp::JMP, b + 1);
    emitLabel(b);
    genStatement(s->body);
    if (s->body)
        emitLabel(b + 1);
    emitLineInfo(s->position);
    genExpr(s->condition, false, b, 0);
    emitLabel(b + 2);
    mark(s);
}

void genDo(DoStmt *s)
{
    mark(s);
    const int b = s->labelBase;
    emitLabel(b);
    genStatement(s->body);
    emitLabel(b + 1);
    emitLineInfo(s->position);
    genExpr(s->condition, false, b, 0);
    emitLabel(b + 2);
    mark(s);
}

const SymbolEntry *variableOf(const ExprTree *address)
{
    if (!address)
        return nullptr;
    const int g = generic(address->op);
    return g == ADDRG || g == ADDRF || g == ADDRL ? address->symbol : nullptr;
}

bool holds(int relation, bool isUnsigned, std::int64_t a, std::int64_t b)
{
    const std::uint64_t ua = std::uint64_t(a), ub = std::uint64_t(b);
    switch (relation) {
    case EQ: return a == b;
    case NE: return a != b;
    case LT: return isUnsigned ? ua < ub : a < b;
    case LE: return isUnsigned ? ua <= ub : a <= b;
    case GT: return isUnsigned ? ua > ub : a > b;
    case GE: return isUnsigned ? ua >= ub : a >= b;
    default: return false;
    }
}

// for (i = c1; i < c2; ...) where c1 < c2 holds: the first test can be skipped.
bool enteredWithoutTest(const ForStmt *s)
{
    const ExprTree *init = s->init;
    const ExprTree *cond = s->condition;
    if (!init || !cond || generic(init->op) != ASGN || !init->kids[1] ||
        generic(init->kids[1]->op) != CNST || !isInteger(init->kids[1]->type))
        return false;
    const SymbolEntry *variable = variableOf(init->kids[0]);
    const int relation = generic(cond->op);
    if (!variable || relation < EQ || relation > NE || !cond->kids[0] || !cond->kids[1])
        return false;
    const ExprTree *load = cond->kids[0];
    const ExprTree *limit = cond->kids[1];
    if (generic(load->op) != INDIR || variableOf(load->kids[0]) != variable || generic(limit->op) != CNST ||
        load->type != init->kids[1]->type || limit->type != load->type)
        return false;
    return holds(relation, opSuffix(cond->op) == SuffixU, init->kids[1]->value.i, limit->value.i);
}

void genFor(ForStmt *s)
{
    const int b = s->labelBase;
    if (s->init || s->condition || s->increment) {
        const int t = newLabel(1);
        const bool direct = enteredWithoutTest(s);
        emitLineInfo(s->initPosition);
        genExpressionForEffect(s->init);
        if (!direct)
            emitJump(Msp::JMP, t);
        emitLabel(b);
        genStatement(s->body);
        emitLabel(b + 1);
        emitLineInfo(s->incrementPosition);
        genExpressionForEffect(s->increment);
        if (!direct)
            emitLabel(t);
        if (s->condition)
            genExpr(s->condition, false, b, 0);
        else
            emitJump(Msp::JMP, b);
    } else {
        emitLabel(b);
        emitLabel(b + 1);
        genStatement(s->body);
        emitJump(Msp::JMP, b);
    }
    emitLabel(b + 2);
    mark(s);
}

bool isStructCallResult(const ExprTree *value)
{
    if (generic(value->op) != RIGHT || !value->kids[0])
        return false;
    const ExprTree *call = value->kids[0];
    if (generic(call->op) == RIGHT && call->kids[1])
        call = call->kids[1];
    return generic(call->op) == CALL;
}

void genReturn(ReturnStmt *s)
{
    CodeGenContext &c = ctx();
    mark(s);
    emitLineInfo(s->position);
    if (c.returnLabel == 0)
        c.returnLabel = newLabel(1);
    ExprTree *value = s->value;
    if (value) {
        CType *type = value->type;
        if (isStructOrUnion(type) || isVoid(type)) {
            if (isStructOrUnion(type) && isStructCallResult(value))
                value = value->kids[0];
            genExpressionForEffect(value);
        } else if (generic(value->op) == COND && value->kids[1] && generic(value->kids[1]->op) == RIGHT &&
                   value->kids[1]->kids[0] && value->kids[1]->kids[1]) {
            // c ? a : b: the kids of the COND are the condition and RIGHT(a, b).
            const int l = newLabel(1);
            const int r = returnRegister(type);
            ExprTree *a = value->kids[1]->kids[0];
            ExprTree *b = value->kids[1]->kids[1];
            genExpr(value->kids[0], false, l, 0);
            moveToRegister(b, r, false);
            releaseRegisters(b);
            emitJump(Msp::JMP, c.returnLabel);
            emitLabel(l);
            moveToRegister(a, r, false);
            releaseRegisters(a);
        } else {
            moveToRegisterGroup(value, returnRegister(type));
            releaseRegisters(value);
        }
    }
    if (c.fragment && s != c.lastStatement)
        emitJump(Msp::JMP, c.returnLabel);
}

void loadConstant(std::uint32_t word, std::int64_t value, int reg)
{
    emitTwoOperandFromRecords(word, immediateOperand(value), registerDestination(reg));
}

void genSwitch(SwitchStmt *s)
{
    mark(s);
    emitLineInfo(s->position);
    const int exitLabel = s->labelBase;
    const int fallback = s->defaultLabel ? s->defaultLabel : exitLabel;
    ExprTree *e = s->expression;
    const bool wide = typeSize(e) > 2;
    const std::int64_t n = std::int64_t(s->cases.size());
    std::int64_t lo = 0, hi = 0;
    if (n > 0) {
        lo = s->cases.begin()->first;
        hi = s->cases.rbegin()->first;
    }
    const std::int64_t span = hi - lo + 1;
    if (n == 0) {
        genExpressionForEffect(e);
        emitJump(Msp::JMP, fallback);
    } else if (n < 4 || n * 100 / span < 75) {
        loadToRegister(e, false);
        const int r = cg(e).reg;
        releaseRegisters(e);
        for (const auto &[value, label] : s->cases) {
            if (!wide) {
                loadConstant(Msp::CMP, value & 0xFFFF, r);
                emitJump(Msp::JEQ, label);
            } else {
                // Both words take part: a case of 0x10001 must not match 1.
                const int skip = newLabel(1);
                loadConstant(Msp::CMP, value & 0xFFFF, r);
                emitJump(Msp::JNE, skip);
                loadConstant(Msp::CMP, (std::int64_t(value) >> 16) & 0xFFFF, r + 1);
                emitJump(Msp::JEQ, label);
                emitLabel(skip);
            }
        }
        emitJump(Msp::JMP, fallback);
    } else {
        const int table = newLabel(1);
        loadToScratch(e);
        const int r = cg(e).reg;
        releaseRegisters(e);
        if (!wide) {
            if (lo < 0)
                loadConstant(Msp::ADD, (-lo) & 0xFFFF, r);
            else if (lo > 0)
                loadConstant(Msp::SUB, lo & 0xFFFF, r);
        } else if (lo != 0) {
            const std::uint32_t bias = std::uint32_t(lo);
            loadConstant(Msp::SUB, bias & 0xFFFF, r);
            loadConstant(Msp::SUBC, bias >> 16, r + 1);
        }
        if (wide) {
            loadConstant(Msp::CMP, 0, r + 1);
            emitJump(Msp::JNE, fallback);
        }
        loadConstant(Msp::CMP, span & 0xFFFF, r);
        emitJump(Msp::JC, fallback);  // JHS
        emitTwoOperandFromRecords(Msp::ADD, registerOperand(r), registerDestination(r));
        VobjExpr *tableAddress = new VobjMarkerExpr(labelMarker(table));
        if (ctx().code20) {
            emitTwoOperandFromRecords(Msp::ADD, registerOperand(r), registerDestination(r));
            // MOVX.A T(R),PC: an extension word with A/L clear and B/W set selects 20 bits.
            emitTwoOperand(0x18000000 | Msp::MOV | Msp::Byte | 0x10 | (std::uint32_t(r) << 8), tableAddress,
                           nullptr);
        } else {
            emitTwoOperand(Msp::MOV | 0x10 | (std::uint32_t(r) << 8), tableAddress, nullptr);
        }
        emitLabel(table);
        const int entrySize = ctx().code20 ? 4 : 2;
        for (std::int64_t v = lo; v <= hi; ++v) {
            const auto found = s->cases.find(std::int32_t(v));
            const int label = found != s->cases.end() ? found->second : fallback;
            emitData(entrySize, new VobjMarkerExpr(labelMarker(label)));
        }
    }
    genStatement(s->body);
    emitLabel(exitLabel);
}

} // namespace

void emitLineInfo(const SourcePosition &position)
{
    for (VobjInsn *item : lineInfoItems(position))
        appendInsn(item);
}

void genStatement(Stmt *statement)
{
    if (!statement)
        return;
    // No value lives from one statement into the next.
    beginSpillStatement();
    if (auto *s = dynamic_cast<CompoundStmt *>(statement))
        return genCompound(s);
    if (auto *s = dynamic_cast<ExprStmt *>(statement)) {
        mark(s);
        emitLineInfo(s->position);
        genExpressionForEffect(s->expression);
        return;
    }
    if (auto *s = dynamic_cast<IfStmt *>(statement))
        return genIf(s);
    if (auto *s = dynamic_cast<WhileStmt *>(statement))
        return genWhile(s);
    if (auto *s = dynamic_cast<DoStmt *>(statement))
        return genDo(s);
    if (auto *s = dynamic_cast<ForStmt *>(statement))
        return genFor(s);
    if (auto *s = dynamic_cast<LabeledStmt *>(statement)) {
        emitLabel(s->label);
        genStatement(s->statement);
        return;
    }
    if (auto *s = dynamic_cast<GotoStmt *>(statement)) {
        mark(s);
        emitLineInfo(s->position);
        emitJump(Msp::JMP, s->label);
        return;
    }
    if (auto *s = dynamic_cast<ReturnStmt *>(statement))
        return genReturn(s);
    if (auto *s = dynamic_cast<SwitchStmt *>(statement))
        return genSwitch(s);
}
