// The statements of a function body as MSP430 control flow: labels, jumps, loops, returns
// and switch dispatch, with the internal stack and register checks after every statement.
#include "toolchain/compiler/FunctionCodeGen.h"

#include "objfile/VobjMSP430Insn.h"
#include "toolchain/compiler/BackEndModule.h"
#include "toolchain/compiler/CSymbols.h"
#include "toolchain/compiler/CStatements.h"
#include "toolchain/compiler/CTypes.h"
#include "toolchain/compiler/Compilation.h"
#include "toolchain/compiler/CompilerCommandLine.h"
#include "toolchain/compiler/ExprTree.h"
#include "toolchain/compiler/ExpressionCodeGen.h"
#include "toolchain/compiler/InstructionEmission.h"
#include "toolchain/compiler/RegisterAllocation.h"
#include "toolchain/compiler/SwitchRanges.h"

#include <cstdio>
#include <map>
#include <set>
#include <vector>

namespace {


void mark(Compilation &comp, Stmt *s)
{
    comp.codeGen.currentStatement = s;
}

const char *fileText(const char *name)
{
    return name ? name : "";
}

void genExpressionForEffect(Compilation &comp, ExprTree *e)
{
    if (!e)
        return;
    genExpr(comp, e, false, 0, 0);
    releaseRegisters(comp, e);
    checkTreeFreed(comp, e);
}

void genCompound(Compilation &comp, CompoundStmt *s)
{
    mark(comp, s);
    CodeGenContext &c = comp.codeGen;
    VobjScope *scope = openDebugBlock(comp, s);
    for (Stmt *statement : s->statements) {
        const int before = c.stackDisplacement;
        genStatement(comp, statement);
        if (c.stackDisplacement != before)
            std::printf("Stack pointer not aligned, before=%d, after=%d (line %ld of %s)\n", before,
                        c.stackDisplacement, statement->position.line, fileText(statement->position.fileName));
        for (int r = 0; r < 16; ++r) {
            ExprTree *owner = c.owners[r];
            if (owner && owner != reservedOwner() && owner != variableOwner())
                std::printf("Register R%d not free at %s line %ld\n", r, fileText(comp.module.lineFileName),
                            comp.module.line);
        }
    }
    closeDebugBlock(comp, scope);
}

void genIf(Compilation &comp, IfStmt *s)
{
    mark(comp, s);
    emitLineInfo(comp, s->position);
    if (!s->elsePart && isConstantNode(s->condition) && s->condition->value.u != 0) {
        genStatement(comp, s->thenPart);
        return;
    }
    if (s->elsePart) {
        const int l = newLabel(comp, 2);
        genExpr(comp, s->condition, false, 0, l + 1);
        genStatement(comp, s->thenPart);
        emitJump(comp, Msp::JMP, l);
        emitLabel(comp, l + 1);
        genStatement(comp, s->elsePart);
        emitLabel(comp, l);
    } else {
        const int l = newLabel(comp, 1);
        genExpr(comp, s->condition, false, 0, l);
        genStatement(comp, s->thenPart);
        emitLabel(comp, l);
    }
}

void genWhile(Compilation &comp, WhileStmt *s)
{
    const int b = s->labelBase;
    if (s->body)
        emitJump(comp, Msp::JMP, b + 1);
    emitLabel(comp, b);
    genStatement(comp, s->body);
    if (s->body)
        emitLabel(comp, b + 1);
    emitLineInfo(comp, s->position);
    genExpr(comp, s->condition, false, b, 0);
    emitLabel(comp, b + 2);
    mark(comp, s);
}

void genDo(Compilation &comp, DoStmt *s)
{
    mark(comp, s);
    const int b = s->labelBase;
    emitLabel(comp, b);
    genStatement(comp, s->body);
    emitLabel(comp, b + 1);
    emitLineInfo(comp, s->position);
    genExpr(comp, s->condition, false, b, 0);
    emitLabel(comp, b + 2);
    mark(comp, s);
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

void genFor(Compilation &comp, ForStmt *s)
{
    const int b = s->labelBase;
    if (s->init || s->condition || s->increment) {
        const int t = newLabel(comp, 1);
        const bool direct = enteredWithoutTest(s);
        emitLineInfo(comp, s->initPosition);
        genExpressionForEffect(comp, s->init);
        if (!direct)
            emitJump(comp, Msp::JMP, t);
        emitLabel(comp, b);
        genStatement(comp, s->body);
        emitLabel(comp, b + 1);
        emitLineInfo(comp, s->incrementPosition);
        genExpressionForEffect(comp, s->increment);
        if (!direct)
            emitLabel(comp, t);
        if (s->condition)
            genExpr(comp, s->condition, false, b, 0);
        else
            emitJump(comp, Msp::JMP, b);
    } else {
        emitLabel(comp, b);
        emitLabel(comp, b + 1);
        genStatement(comp, s->body);
        emitJump(comp, Msp::JMP, b);
    }
    emitLabel(comp, b + 2);
    mark(comp, s);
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

void genReturn(Compilation &comp, ReturnStmt *s)
{
    CodeGenContext &c = comp.codeGen;
    mark(comp, s);
    emitLineInfo(comp, s->position);
    if (c.returnLabel == 0)
        c.returnLabel = newLabel(comp, 1);
    ExprTree *value = s->value;
    if (value) {
        CType *type = value->type;
        if (isStructOrUnion(type) || isVoid(type)) {
            if (isStructOrUnion(type) && isStructCallResult(value))
                value = value->kids[0];
            genExpressionForEffect(comp, value);
        } else if (generic(value->op) == COND && value->kids[1] && generic(value->kids[1]->op) == RIGHT &&
                   value->kids[1]->kids[0] && value->kids[1]->kids[1]) {
            // c ? a : b: the kids of the COND are the condition and RIGHT(a, b).
            const int l = newLabel(comp, 1);
            const int r = returnRegister(type);
            ExprTree *a = value->kids[1]->kids[0];
            ExprTree *b = value->kids[1]->kids[1];
            genExpr(comp, value->kids[0], false, l, 0);
            moveToRegister(comp, b, r, false);
            releaseRegisters(comp, b);
            emitJump(comp, Msp::JMP, c.returnLabel);
            emitLabel(comp, l);
            moveToRegister(comp, a, r, false);
            releaseRegisters(comp, a);
        } else {
            moveToRegisterGroup(comp, value, returnRegister(type));
            releaseRegisters(comp, value);
        }
    }
    if (c.fragment && s != c.lastStatement)
        emitJump(comp, Msp::JMP, c.returnLabel);
}

void loadConstant(Compilation &comp, std::uint32_t word, std::int64_t value, int reg)
{
    emitTwoOperandFromRecords(comp, word, immediateOperand(value), registerDestination(reg));
}

// The constant a labelled statement returns, through the labels in front of it; false where it
// does anything else.
bool returnsConstant(const Stmt *statement, std::vector<int> &labels, std::int64_t *value, int *size)
{
    while (auto *labelled = stmtCast<const LabeledStmt>(statement)) {
        labels.push_back(labelled->label);
        statement = labelled->statement;
    }
    const auto *r = stmtCast<const ReturnStmt>(statement);
    if (!r || !r->value || !isConstantNode(r->value) || !r->value->type || !isInteger(r->value->type))
        return false;
    *size = typeSize(r->value);
    *value = r->value->value.i;
    return *size == 1 || *size == 2;
}

// A switch whose every label starts a return of a constant of one size and nothing else:
// the values by label, so the dispatch can read the result from a table instead.
bool constantReturns(const SwitchStmt *s, std::map<int, std::int64_t> &values, int *size)
{
    const auto *body = stmtCast<const CompoundStmt>(s->body);
    if (!body || body->statements.empty() || !body->locals.empty() || !body->statics.empty())
        return false;
    *size = 0;
    for (const Stmt *statement : body->statements) {
        std::vector<int> labels;
        std::int64_t value = 0;
        int itsSize = 0;
        if (!returnsConstant(statement, labels, &value, &itsSize) || labels.empty() ||
            (*size && itsSize != *size))
            return false;
        *size = itsSize;
        for (int label : labels)
            values[label] = value;
    }
    for (const auto &[value, label] : s->cases)
        if (!values.count(label))
            return false;
    // Any other label (a goto's) would be a way into the body the table leaves out.
    for (const auto &[label, value] : values) {
        bool known = label == s->defaultLabel;
        for (const auto &[caseValue, caseLabel] : s->cases)
            known = known || caseLabel == label;
        if (!known)
            return false;
    }
    return true;
}

// Trees that make the same code: the same operators, types, constants, symbols and fields all
// the way down (assignments and calls included, unlike sameTree's values).
bool sameCode(const ExprTree *a, const ExprTree *b)
{
    if (!a || !b)
        return a == b;
    if (a->op != b->op || a->symbol != b->symbol || a->field != b->field || a->value.u != b->value.u ||
        (a->type != b->type && (!a->type || !b->type || typeSize(a) != typeSize(b) || isStructOrUnion(a->type) ||
                                isStructOrUnion(b->type))))
        return false;
    return sameCode(a->kids[0], b->kids[0]) && sameCode(a->kids[1], b->kids[1]);
}

// Cases of a switch whose code is the same single statement and a break: every later copy is
// left out and its labels lead to the first. Only cases control cannot fall into are merged,
// and only where each label of the copy is a case's or the default's.
void mergeSameCases(const SwitchStmt *s, std::map<int, int> &alias, std::vector<bool> &dropped)
{
    const auto *body = stmtCast<const CompoundStmt>(s->body);
    if (!body || !body->locals.empty() || !body->statics.empty())
        return;
    std::set<int> caseLabels;
    for (const auto &[value, label] : s->cases)
        caseLabels.insert(label);
    if (s->defaultLabel)
        caseLabels.insert(s->defaultLabel);
    const std::vector<Stmt *> &list = body->statements;
    dropped.assign(list.size(), false);
    struct Kept {
        const ExprStmt *statement;
        int label;
    };
    std::vector<Kept> kept;
    for (std::size_t i = 0; i + 1 < list.size(); ++i) {
        std::vector<int> labels;
        const Stmt *statement = list[i];
        while (auto *labelled = stmtCast<const LabeledStmt>(statement)) {
            labels.push_back(labelled->label);
            statement = labelled->statement;
        }
        const auto *expression = stmtCast<const ExprStmt>(statement);
        const auto *exit = stmtCast<const GotoStmt>(list[i + 1]);
        if (labels.empty() || !expression || !expression->expression || !exit || exit->label != s->labelBase)
            continue;
        bool onlyCases = true;
        for (int label : labels)
            onlyCases = onlyCases && caseLabels.count(label);
        const bool noFallIn = i == 0 || stmtCast<const GotoStmt>(list[i - 1]) ||
                              stmtCast<const ReturnStmt>(list[i - 1]);
        const Kept *same = nullptr;
        for (const Kept &k : kept)
            if (sameCode(k.statement->expression, expression->expression))
                same = &k;
        if (same && onlyCases && noFallIn) {
            for (int label : labels)
                alias[label] = same->label;
            dropped[i] = dropped[i + 1] = true;
            ++i;
        } else if (!same) {
            kept.push_back({expression, labels.front()});
        }
    }
}

void genSwitch(Compilation &comp, SwitchStmt *s)
{
    mark(comp, s);
    emitLineInfo(comp, s->position);
    const int exitLabel = s->labelBase;
    std::map<int, int> alias;
    std::vector<bool> dropped;
    mergeSameCases(s, alias, dropped);
    auto target = [&alias](int label) {
        const auto found = alias.find(label);
        return found != alias.end() ? found->second : label;
    };
    const int fallback = target(s->defaultLabel ? s->defaultLabel : exitLabel);
    ExprTree *e = s->expression;
    const bool wide = typeSize(e) > 2;
    const std::int64_t n = std::int64_t(s->cases.size());
    std::int64_t lo = 0, hi = 0;
    if (n > 0) {
        lo = s->cases.begin()->first;
        hi = s->cases.rbegin()->first;
    }
    const std::int64_t span = hi - lo + 1;
    int valueSize = 0;
    // A table that covers every value a counting loop around the switch lets its variable
    // take needs no range check.
    std::int64_t least = 0, most = 0;
    const bool covered = !wide && n > 0 && comp.settings.optimisationLevel > 0 && comp.function.body
        && switchValueRange(comp, comp.function.body, s, &least, &most) && least >= 0 && most <= 0x7FFF
        && lo <= least && most <= hi;
    if (n == 0) {
        genExpressionForEffect(comp, e);
        emitJump(comp, Msp::JMP, fallback);
    } else if (n < 4 || n * 100 / span < 75) {
        loadToRegister(comp, e, false);
        const int r = cg(e).reg;
        releaseRegisters(comp, e);
        for (const auto &[value, label] : s->cases) {
            if (!wide) {
                loadConstant(comp, Msp::CMP, value & 0xFFFF, r);
                emitJump(comp, Msp::JEQ, target(label));
            } else {
                // Both words take part: a case of 0x10001 must not match 1.
                const int skip = newLabel(comp, 1);
                loadConstant(comp, Msp::CMP, value & 0xFFFF, r);
                emitJump(comp, Msp::JNE, skip);
                loadConstant(comp, Msp::CMP, (std::int64_t(value) >> 16) & 0xFFFF, r + 1);
                emitJump(comp, Msp::JEQ, target(label));
                emitLabel(comp, skip);
            }
        }
        emitJump(comp, Msp::JMP, fallback);
    } else if (std::map<int, std::int64_t> values; !wide && !comp.codeGen.code20 && constantReturns(s, values, &valueSize) &&
               (s->defaultLabel || n == span)) {
        // Every case returns a constant: one read from a table of the results, no jumps.
        const int table = newLabel(comp, 1);
        loadToScratch(comp, e);
        const int r = cg(e).reg;
        releaseRegisters(comp, e);
        if (lo < 0)
            loadConstant(comp, Msp::ADD, (-lo) & 0xFFFF, r);
        else if (lo > 0)
            loadConstant(comp, Msp::SUB, lo & 0xFFFF, r);
        if (!covered) {
            loadConstant(comp, Msp::CMP, span & 0xFFFF, r);
            emitJump(comp, Msp::JC, fallback);  // JHS
        }
        if (valueSize == 2)
            emitTwoOperandFromRecords(comp, Msp::ADD, registerOperand(r), registerDestination(r));
        CodeGenContext &c = comp.codeGen;
        if (c.returnLabel == 0)
            c.returnLabel = newLabel(comp, 1);
        const unsigned result = 15;  // a one- or two-byte value's return register
        emitTwoOperand(comp, Msp::MOV | (valueSize == 1 ? MSP430ByteBit : 0) |
                                 msp430SourceFields(MSP430ModeIndexed, unsigned(r)) |
                                 msp430DestinationFields(MSP430ModeRegister, result),
                       new VobjMarkerExpr(labelMarker(comp, table)), nullptr);
        emitJump(comp, Msp::JMP, c.returnLabel);
        emitLabel(comp, table);
        for (std::int64_t v = lo; v <= hi; ++v) {
            const auto found = s->cases.find(std::int32_t(v));
            const int label = found != s->cases.end() ? found->second : fallback;
            emitData(comp, valueSize, newConstExpr(values[label] & (valueSize == 1 ? 0xFF : 0xFFFF)));
        }
        if (valueSize == 1 && span % 2)
            emitData(comp, 1, newConstExpr(0));
        // The default's return stays: the range check jumps to it.
        if (s->defaultLabel) {
            emitLabel(comp, s->defaultLabel);
            emitTwoOperandFromRecords(comp, Msp::MOV | (valueSize == 1 ? MSP430ByteBit : 0),
                                      immediateOperand(values[s->defaultLabel]), registerDestination(int(result)));
            emitJump(comp, Msp::JMP, c.returnLabel);
        }
        emitLabel(comp, exitLabel);
        return;
    } else {
        const int table = newLabel(comp, 1);
        loadToScratch(comp, e);
        const int r = cg(e).reg;
        releaseRegisters(comp, e);
        if (!wide) {
            if (lo < 0)
                loadConstant(comp, Msp::ADD, (-lo) & 0xFFFF, r);
            else if (lo > 0)
                loadConstant(comp, Msp::SUB, lo & 0xFFFF, r);
        } else if (lo != 0) {
            const std::uint32_t bias = std::uint32_t(lo);
            loadConstant(comp, Msp::SUB, bias & 0xFFFF, r);
            loadConstant(comp, Msp::SUBC, bias >> 16, r + 1);
        }
        if (wide) {
            loadConstant(comp, Msp::CMP, 0, r + 1);
            emitJump(comp, Msp::JNE, fallback);
        }
        if (!covered) {
            loadConstant(comp, Msp::CMP, span & 0xFFFF, r);
            emitJump(comp, Msp::JC, fallback);  // JHS
        }
        emitTwoOperandFromRecords(comp, Msp::ADD, registerOperand(r), registerDestination(r));
        VobjExpr *tableAddress = new VobjMarkerExpr(labelMarker(comp, table));
        if (comp.codeGen.code20) {
            emitTwoOperandFromRecords(comp, Msp::ADD, registerOperand(r), registerDestination(r));
            // MOVX.A T(R),PC: an extension word with A/L clear and B/W set selects 20 bits.
            emitTwoOperand(comp, MSP430ExtendedBase | Msp::MOV | MSP430ByteBit | msp430SourceFields(MSP430ModeIndexed, unsigned(r)),
                           tableAddress, nullptr);
        } else {
            emitTwoOperand(comp, Msp::MOV | msp430SourceFields(MSP430ModeIndexed, unsigned(r)), tableAddress, nullptr);
        }
        emitLabel(comp, table);
        const int entrySize = comp.codeGen.code20 ? 4 : 2;
        for (std::int64_t v = lo; v <= hi; ++v) {
            const auto found = s->cases.find(std::int32_t(v));
            const int label = found != s->cases.end() ? target(found->second) : fallback;
            emitData(comp, entrySize, new VobjMarkerExpr(labelMarker(comp, label)));
        }
    }
    auto *body = stmtCast<CompoundStmt>(s->body);
    if (body && !alias.empty()) {
        // The function may be generated twice (two register hand-outs): the tree stays whole.
        const std::vector<Stmt *> all = body->statements;
        std::vector<Stmt *> left;
        for (std::size_t i = 0; i < all.size(); ++i)
            if (!dropped[i])
                left.push_back(all[i]);
        body->statements = left;
        genStatement(comp, s->body);
        body->statements = all;
    } else {
        genStatement(comp, s->body);
    }
    emitLabel(comp, exitLabel);
}

} // namespace

void emitLineInfo(Compilation &comp, const SourcePosition &position)
{
    for (VobjInsn *item : lineInfoItems(comp, position))
        appendInsn(comp, item);
}

void genStatement(Compilation &comp, Stmt *statement)
{
    if (!statement)
        return;
    // No value lives from one statement into the next.
    beginSpillStatement(comp);
    if (auto *s = stmtCast<CompoundStmt>(statement))
        return genCompound(comp, s);
    if (auto *s = stmtCast<ExprStmt>(statement)) {
        mark(comp, s);
        emitLineInfo(comp, s->position);
        genExpressionForEffect(comp, s->expression);
        return;
    }
    if (auto *s = stmtCast<IfStmt>(statement))
        return genIf(comp, s);
    if (auto *s = stmtCast<WhileStmt>(statement))
        return genWhile(comp, s);
    if (auto *s = stmtCast<DoStmt>(statement))
        return genDo(comp, s);
    if (auto *s = stmtCast<ForStmt>(statement))
        return genFor(comp, s);
    if (auto *s = stmtCast<LabeledStmt>(statement)) {
        emitLabel(comp, s->label);
        genStatement(comp, s->statement);
        return;
    }
    if (auto *s = stmtCast<GotoStmt>(statement)) {
        mark(comp, s);
        emitLineInfo(comp, s->position);
        emitJump(comp, Msp::JMP, s->label);
        return;
    }
    if (auto *s = stmtCast<ReturnStmt>(statement))
        return genReturn(comp, s);
    if (auto *s = stmtCast<SwitchStmt>(statement))
        return genSwitch(comp, s);
}
