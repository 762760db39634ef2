// The dispatcher over expression operators and the operand rules every generator relies on:
// which addressing mode reaches a value, loads into registers, and multi-word moves.
#include "toolchain/compiler/ExpressionCodeGen.h"

#include "core/HException.h"
#include "objfile/VobjExpr.h"
#include "objfile/VobjMSP430Insn.h"
#include "toolchain/compiler/CSymbols.h"
#include "toolchain/compiler/CTypes.h"
#include "toolchain/compiler/Compilation.h"
#include "toolchain/compiler/CompilerDiagnostics.h"
#include "toolchain/compiler/ExprTree.h"
#include "toolchain/compiler/InstructionEmission.h"
#include "toolchain/compiler/RegisterAllocation.h"

#include <cstdio>

namespace {


bool pinnedRegister(Compilation &comp, int reg) { return reg > 0 && ((comp.codeGen.pinnedRegisters >> reg) & 1); }

bool isVariableAddress(const ExprTree *t)
{
    return t && (generic(t->op) == ADDRF || generic(t->op) == ADDRL) && t->symbol;
}

bool isRegisterVariableAddress(const ExprTree *t)
{
    return isVariableAddress(t) && inRegisters(t->symbol);
}

bool isStackVariableAddress(const ExprTree *t)
{
    return isVariableAddress(t) && !inRegisters(t->symbol);
}

// The register holding a global's address, or 0.
int globalAddressRegister(const ExprTree *t)
{
    if (!t || generic(t->op) != ADDRG || !t->symbol)
        return 0;
    const SymbolEntry *s = t->symbol->alias ? t->symbol->alias : t->symbol;
    return isGlobalSymbol(s) ? s->reg : 0;
}

Operand stackOperand(Compilation &comp, const SymbolEntry *symbol, int extra = 0)
{
    const int offset = currentStackOffset(comp, symbol) + extra;
    if (offset == 0)
        return Operand{SrcTopOfStack, nullptr, nullptr, 0, FormSource};
    return Operand{SrcStack, newConstExpr(offset), nullptr, 0, FormSource};
}

Operand indexedSource(int reg, VobjExpr *index)
{
    std::int64_t v;
    if (!index || (pureConstant(index, &v) && v == 0))
        return Operand{int(msp430SourceFields(MSP430ModeIndirect, unsigned(reg))), nullptr, nullptr, 0, FormSource};
    return Operand{int(msp430SourceFields(MSP430ModeIndexed, unsigned(reg))), index, nullptr, 0, FormSource};
}

bool valueInRegisters(ExprTree *node)
{
    if (!node->targetNode)
        return false;
    const CodeGenNode &n = cg(node);
    return n.reg != 0 && (n.operand.form == FormNone || isRegisterOperand(n.operand)) &&
           (n.operand.form == FormNone || operandRegister(n.operand) == n.reg);
}

// Node takes the registers of from (an address it was reached through); from loses them.
void adoptRegisters(Compilation &comp, ExprTree *node, ExprTree *from)
{
    CodeGenNode &f = cg(from);
    CodeGenNode &n = cg(node);
    if (!f.reg)
        return;
    n.reg = f.reg;
    n.regCount = f.regCount;
    n.age = f.age;
    if (!pinnedRegister(comp, f.reg)) {
        CodeGenContext &c = comp.codeGen;
        for (int r = f.reg; r < f.reg + f.regCount; ++r)
            c.owners[r] = node;
    }
    f.reg = 0;
    f.operand = Operand{};
}

// The variable-kept-in-registers p of a post-increment *p++ whose step equals size, or null.
ExprTree *postIncrementPointer(ExprTree *address, int size)
{
    if (!address || generic(address->op) != RIGHT || !address->kids[0])
        return nullptr;
    ExprTree *inner = address->kids[0];
    if (generic(inner->op) != RIGHT || !inner->kids[0] || !inner->kids[1])
        return nullptr;
    ExprTree *old = inner->kids[0];
    ExprTree *asgn = inner->kids[1];
    if (generic(old->op) != INDIR || generic(asgn->op) != ASGN)
        return nullptr;
    ExprTree *p = old->kids[0];
    if (!isRegisterVariableAddress(p) || !sameTree(asgn->kids[0], p))
        return nullptr;
    ExprTree *op = lookThroughSameSize(asgn->kids[1]);
    if (generic(op->op) != ADD || !op->kids[1] || generic(op->kids[1]->op) != CNST)
        return nullptr;
    ExprTree *reread = lookThroughSameSize(op->kids[0]);
    if (generic(reread->op) != INDIR || !sameTree(reread->kids[0], p))
        return nullptr;
    const CType *pt = unqualifiedConst(p->symbol->type);
    if (!isPointer(pt) || !pt->base)
        return nullptr;
    const int step = unqualifiedConst(pt->base)->size;
    if (op->kids[1]->value.i != step || step != size)
        return nullptr;
    return p;
}

// Jumps on the value of an evaluated node compared with zero, word by word.
void testAgainstZero(Compilation &comp, ExprTree *node, int trueLabel, int falseLabel)
{
    Operand op = sourceOperand(comp, node, false);
    const int size = typeSize(node);
    const int words = size <= 2 ? 1 : size / 2;
    const int skip = falseLabel && words > 1 ? newLabel(comp, 1) : 0;
    for (int i = 0; i < words; ++i) {
        Operand word = op;
        offsetOperand(word, 2 * i);
        emitTwoOperandFromRecords(comp, Msp::CMP | (size == 1 ? MSP430ByteBit : 0),
                                  immediateOperand(std::int64_t(0)), word);
        if (trueLabel)
            emitJump(comp, Msp::JNE, trueLabel);
        else if (i < words - 1)
            emitJump(comp, Msp::JNE, skip);
        else
            emitJump(comp, Msp::JEQ, falseLabel);
    }
    if (skip)
        emitLabel(comp, skip);
}

} // namespace

void internalError(Compilation &comp, ExprTree *tree, const char *what)
{
    if (tree)
        dumpTree(comp, tree);
    std::fflush(stdout);
    reportError(comp, 8008, {});
    throw HException(std::string("internal error in the code generator: ") + what);
}

ExprTree *lookThroughSameSize(ExprTree *node)
{
    while (node) {
        const int g = generic(node->op);
        if ((g == CVI || g == CVU || g == CVP) && node->kids[0] &&
            typeSize(node->kids[0]) == typeSize(node) && opSuffix(node->kids[0]->op) != SuffixF)
            node = node->kids[0];
        else if (g == RIGHT && !node->kids[0] && node->kids[1])
            node = node->kids[1];
        else
            break;
    }
    return node;
}

void genExpr(Compilation &comp, ExprTree *node, bool keepValue, int trueLabel, int falseLabel)
{
    if (!node)
        return;
    if (node->targetNode && (cg(node).reg || cg(node).operand.form)) {
        if (trueLabel || falseLabel) {
            testAgainstZero(comp, node, trueLabel, falseLabel);
            if (!keepValue)
                releaseRegisters(comp, node);
        }
        return;
    }
    const int g = generic(node->op);
    // A constant or an address has no effect of its own.
    if (!keepValue && !trueLabel && !falseLabel && (g == CNST || g == ADDRG || g == ADDRF || g == ADDRL))
        return;
    switch (g) {
    case CNST:
        if (trueLabel) {
            if (node->value.u != 0)
                emitJump(comp, Msp::JMP, trueLabel);
            return;
        }
        if (falseLabel) {
            if (node->value.u == 0)
                emitJump(comp, Msp::JMP, falseLabel);
            return;
        }
        loadToRegister(comp, node, false);
        break;
    case ARG:
        return;
    case ASGN:
        if (node->kids[0] && generic(node->kids[0]->op) == FIELD)
            genBitFieldAssign(comp, node, keepValue || trueLabel || falseLabel);
        else
            genAssign(comp, node, keepValue || trueLabel || falseLabel);
        break;
    case INDIR:
        if (opSuffix(node->op) == SuffixB || typeSize(node) > 8) {
            // A structure stays in memory: its operand is its location.
            if (keepValue)
                sourceOperand(comp, node, false);
            else
                genExpr(comp, node->kids[0], false, 0, 0);
            return;
        }
        loadToRegister(comp, node, false);
        break;
    case ADDRG:
    case ADDRF:
    case ADDRL:
        loadToRegister(comp, node, false);
        break;
    case CVI:
    case CVU:
    case CVP:
        genConversion(comp, node);
        break;
    case NEG: genNegate(comp, node); break;
    case BCOM: genComplement(comp, node); break;
    case ADD: genAdd(comp, node); break;
    case SUB: genSub(comp, node); break;
    case BAND:
    case BOR:
    case BXOR: genBitwise(comp, node); break;
    case LSH: genShiftLeft(comp, node, nullptr, true); break;
    case RSH: genShiftRight(comp, node, nullptr, true); break;
    case CALL: genCall(comp, node, keepValue || trueLabel || falseLabel); break;
    case EQ:
    case GE:
    case GT:
    case LE:
    case LT:
    case NE: {
        if (trueLabel) {
            genCompare(comp, node, g, trueLabel);
        } else if (falseLabel) {
            static const int inverse[] = {NE, LT, LE, GT, GE, EQ};  // EQ GE GT LE LT NE
            genCompare(comp, node, inverse[(g - EQ) >> 4], falseLabel);
        } else {
            // Only the effects of a comparison whose value is unused.
            genExpr(comp, node->kids[0], false, 0, 0);
            genExpr(comp, node->kids[1], false, 0, 0);
        }
        return;
    }
    case AND:
        genAndJump(comp, node, trueLabel, falseLabel);
        return;
    case OR:
        genOrJump(comp, node, trueLabel, falseLabel);
        return;
    case NOT:
        genExpr(comp, node->kids[0], false, falseLabel, trueLabel);
        return;
    case COND:
        genConditional(comp, node, keepValue || trueLabel || falseLabel);
        break;
    case RIGHT:
        genSequence(comp, node, keepValue, trueLabel, falseLabel);
        return;
    case FIELD:
        genBitFieldRead(comp, node);
        break;
    case MUL:
        genMultiply(comp, node);
        break;
    case MOD:
    case DIV:
        if (signedPowerOfTwoDivisor(node) < 0)
            return;
        genDivideByPowerOfTwo(comp, node);
        break;
    default:
        internalError(comp, node, "operator without a generator");
    }
    if (trueLabel || falseLabel) {
        // A value used as a condition: test it against zero.
        CodeGenNode &n = cg(node);
        if (n.reg || n.operand.form) {
            genExpr(comp, node, keepValue, trueLabel, falseLabel);
            return;
        }
    }
    if (!keepValue)
        releaseRegisters(comp, node);
}

Operand &sourceOperand(Compilation &comp, ExprTree *node, bool asSource)
{
    refreshSpilledOperand(comp, node, false);
    CodeGenNode &n = cg(node);
    if (n.operand.form == FormDestination)
        n.operand = toSourceForm(n.operand);
    if (n.operand.form == FormSource)
        return n.operand;
    if (n.reg) {
        n.operand = registerOperand(n.reg);
        return n.operand;
    }
    const int g = generic(node->op);
    if (g == CNST) {
        VobjExpr *value = constantOperand(comp, node);
        n.operand = immediateOperand(value);
        return n.operand;
    }
    if (g == INDIR) {
        ExprTree *address = node->kids[0];
        if (asSource) {
            if (ExprTree *p = postIncrementPointer(address, typeSize(node))) {
                n.reg = p->symbol->reg;
                n.regCount = 1;
                n.operand = Operand{int(msp430SourceFields(MSP430ModeIncrement, unsigned(p->symbol->reg))),
                                    nullptr, nullptr, 0, FormSource};
                return n.operand;
            }
        }
        const int ag = generic(address->op);
        if (address->targetNode && valueInRegisters(address) && cg(address).reg) {
            const int r = cg(address).reg;
            adoptRegisters(comp, node, address);
            n.operand = indexedSource(r, nullptr);
            return n.operand;
        }
        if (ag == CNST) {
            n.operand = Operand{SrcAbsolute, constantOperand(comp, address), nullptr, 0, FormSource};
            return n.operand;
        }
        if (ag == ADDRG) {
            if (const int g2 = globalAddressRegister(address)) {
                n.reg = g2;
                n.regCount = 1;
                n.operand = indexedSource(g2, nullptr);
            } else {
                n.operand = Operand{SrcAbsolute, constantOperand(comp, address), nullptr, 0, FormSource};
            }
            return n.operand;
        }
        if (ag == ADDRF || ag == ADDRL) {
            const SymbolEntry *s = address->symbol;
            if (inRegisters(s)) {
                n.reg = s->reg;
                n.regCount = groupSize(typeSize(node));
                n.operand = registerOperand(s->reg);
            } else {
                n.operand = stackOperand(comp, s);
            }
            return n.operand;
        }
        if (ag == ADD) {
            ExprTree *l = address->kids[0], *r = address->kids[1];
            ExprTree *index = nullptr, *base = nullptr;
            if (generic(r->op) == CNST || (generic(r->op) == ADDRG && !globalAddressRegister(r))) {
                index = r;
                base = l;
            } else if (generic(l->op) == CNST || (generic(l->op) == ADDRG && !globalAddressRegister(l))) {
                index = l;
                base = r;
            }
            if (index && !(generic(index->op) == CNST && opSuffix(index->op) == SuffixF)) {
                if (isStackVariableAddress(base) && generic(index->op) == CNST) {
                    n.operand = stackOperand(comp, base->symbol, int(index->value.i));
                    if (n.operand.mode == SrcTopOfStack)
                        n.operand = Operand{SrcTopOfStack, nullptr, nullptr, 0, FormSource};
                    return n.operand;
                }
                loadToRegister(comp, base, false);
                const int reg = cg(base).reg;
                adoptRegisters(comp, node, base);
                n.operand = indexedSource(reg, constantOperand(comp, index));
                return n.operand;
            }
            ExprTree *var = isStackVariableAddress(l) ? l : isStackVariableAddress(r) ? r : nullptr;
            if (var) {
                ExprTree *idx = var == l ? r : l;
                loadToScratch(comp, idx);
                const int reg = cg(idx).reg;
                emitTwoOperandFromRecords(comp, Msp::ADD, registerOperand(1), registerDestination(reg));
                adoptRegisters(comp, node, idx);
                const int offset = currentStackOffset(comp, var->symbol);
                n.operand = indexedSource(reg, newConstExpr(offset));
                return n.operand;
            }
        }
        loadToRegister(comp, address, false);
        const int reg = cg(address).reg;
        adoptRegisters(comp, node, address);
        n.operand = indexedSource(reg, nullptr);
        return n.operand;
    }
    if (g == CVI || g == CVU || g == CVP) {
        if (node->kids[0] && typeSize(node->kids[0]) == typeSize(node) &&
            opSuffix(node->kids[0]->op) != SuffixF) {
            sourceOperand(comp, node->kids[0], asSource);
            takeResult(comp, node, node->kids[0]);
            return n.operand;
        }
        genConversion(comp, node);
        if (!n.operand.form && n.reg)
            n.operand = registerOperand(n.reg);
        if (n.operand.form == FormDestination)
            n.operand = toSourceForm(n.operand);
        return n.operand;
    }
    if (g == ADDRG) {
        if (const int reg = globalAddressRegister(node)) {
            n.reg = reg;
            n.regCount = 1;
            n.operand = registerOperand(reg);
        } else {
            n.operand = immediateOperand(constantOperand(comp, node));
        }
        return n.operand;
    }
    loadToRegister(comp, node, false);
    if (n.operand.form == FormDestination)
        n.operand = toSourceForm(n.operand);
    if (!n.operand.form)
        n.operand = registerOperand(n.reg);
    return n.operand;
}

Operand &addressOperand(Compilation &comp, ExprTree *address)
{
    CodeGenNode &n = cg(address);
    const int g = generic(address->op);
    if (g == CNST) {
        n.operand = absoluteDestination(constantOperand(comp, address));
        return n.operand;
    }
    if (g == ADDRG) {
        if (const int reg = globalAddressRegister(address)) {
            n.reg = reg;
            n.regCount = 1;
            n.operand = indexedDestination(reg, newConstExpr(0));
        } else {
            n.operand = absoluteDestination(constantOperand(comp, address));
        }
        return n.operand;
    }
    if (g == ADDRF || g == ADDRL) {
        const SymbolEntry *s = address->symbol;
        if (inRegisters(s)) {
            n.reg = s->reg;
            n.regCount = groupSize(unqualifiedConst(s->type)->size);
            n.operand = registerDestination(s->reg);
        } else {
            n.operand = Operand{DstStack, newConstExpr(currentStackOffset(comp, s)), nullptr, 0,
                                FormDestination};
        }
        return n.operand;
    }
    // The code records of a node outlive a pass, so an address worked out in an earlier pass
    // still takes the indexed form; only one already in registers is used as it is.
    if (g == ADD && !valueInRegisters(address)) {
        ExprTree *l = address->kids[0], *r = address->kids[1];
        ExprTree *index = nullptr, *base = nullptr;
        if (generic(r->op) == CNST || (generic(r->op) == ADDRG && !globalAddressRegister(r))) {
            index = r;
            base = l;
        } else if (generic(l->op) == CNST || (generic(l->op) == ADDRG && !globalAddressRegister(l))) {
            index = l;
            base = r;
        }
        if (index) {
            if (isStackVariableAddress(base) && generic(index->op) == CNST) {
                n.operand = Operand{DstStack,
                                    newConstExpr(currentStackOffset(comp, base->symbol) + index->value.i),
                                    nullptr, 0, FormDestination};
                return n.operand;
            }
            loadToRegister(comp, base, false);
            const int reg = cg(base).reg;
            adoptRegisters(comp, address, base);
            n.operand = indexedDestination(reg, constantOperand(comp, index));
            return n.operand;
        }
        if (isStackVariableAddress(l)) {
            loadToScratch(comp, r);
            const int reg = cg(r).reg;
            emitTwoOperandFromRecords(comp, Msp::ADD, registerOperand(1), registerDestination(reg));
            adoptRegisters(comp, address, r);
            n.operand = indexedDestination(reg, newConstExpr(currentStackOffset(comp, l->symbol)));
            return n.operand;
        }
    }
    if (!(address->targetNode && valueInRegisters(address)))
        loadToRegister(comp, address, false);
    n.operand = indexedDestination(n.reg, newConstExpr(0));
    return n.operand;
}

Operand &destOperand(Compilation &comp, ExprTree *node)
{
    refreshSpilledOperand(comp, node, true);
    CodeGenNode &n = cg(node);
    if (n.operand.form == FormSource && (n.operand.mode & 0x30) == 0x30) {
        // An immediate or @Rn+ cannot be written: the value goes to a register.
        const Operand from = n.operand;
        const int size = typeSize(node);
        releaseRegisters(comp, node);
        allocateRegisters(comp, node, 16, true);
        emitMoveBytes(comp, from, registerDestination(n.reg), size);
    }
    if (n.operand.form) {
        n.operand = toDestinationForm(n.operand);
        return n.operand;
    }
    if (n.reg) {
        n.operand = registerDestination(n.reg);
        return n.operand;
    }
    const int g = generic(node->op);
    ExprTree *op = nullptr;
    if (g == RIGHT && !node->kids[0] && node->kids[1]) {
        destOperand(comp, node->kids[1]);
        takeResult(comp, node, node->kids[1]);
        return n.operand;
    }
    if (g == ASGN && isCompoundAssignment(node, op)) {
        genAssign(comp, node, true);
        n.operand = toDestinationForm(n.operand.form ? n.operand : registerOperand(n.reg));
        return n.operand;
    }
    if (g == INDIR) {
        addressOperand(comp, node->kids[0]);
        takeResult(comp, node, node->kids[0]);
        return n.operand;
    }
    if ((g == CVI || g == CVU || g == CVP) && node->kids[0] &&
        typeSize(node->kids[0]) == typeSize(node) && opSuffix(node->kids[0]->op) != SuffixF) {
        destOperand(comp, node->kids[0]);
        takeResult(comp, node, node->kids[0]);
        return n.operand;
    }
    loadToRegister(comp, node, false);
    n.operand = toDestinationForm(n.operand.form ? n.operand : registerOperand(n.reg));
    return n.operand;
}

void loadToRegister(Compilation &comp, ExprTree *node, bool privateCopy)
{
    CodeGenNode &n = cg(node);
    const int size = typeSize(node);
    if (n.reg && valueInRegisters(node)) {
        if (!privateCopy || !pinnedRegister(comp, n.reg))
            return;
    }
    const int g = generic(node->op);
    if (!n.reg && !n.operand.form) {
        if (g == CNST) {
            const Operand value = immediateOperand(constantOperand(comp, node));
            allocateRegisters(comp, node, 16, true);
            emitMoveBytes(comp, value, registerDestination(n.reg), size);
            return;
        }
        if (g == INDIR) {
            ExprTree *address = node->kids[0];
            if (const int reg = globalAddressRegister(address)) {
                allocateRegisters(comp, node, 16, true);
                emitMoveBytes(comp, indexedSource(reg, nullptr), registerDestination(n.reg), size);
                return;
            }
            if (isRegisterVariableAddress(address)) {
                const SymbolEntry *s = address->symbol;
                if (!privateCopy) {
                    n.reg = s->reg;
                    n.regCount = groupSize(size);
                    n.operand = registerOperand(s->reg);
                    return;
                }
                allocateRegisters(comp, node, 16, true);
                emitMoveBytes(comp, registerOperand(s->reg), registerDestination(n.reg), size);
                return;
            }
            if (generic(address->op) == ADD && !address->targetNode) {
                ExprTree *l = address->kids[0], *r = address->kids[1];
                ExprTree *var = isStackVariableAddress(r) ? r : isStackVariableAddress(l) ? l : nullptr;
                ExprTree *idx = var == r ? l : r;
                if (var && generic(idx->op) != CNST) {
                    loadToScratch(comp, idx);
                    const int ri = cg(idx).reg;
                    emitTwoOperandFromRecords(comp, Msp::ADD, registerOperand(1), registerDestination(ri));
                    const int offset = currentStackOffset(comp, var->symbol);
                    releaseRegisters(comp, idx);
                    allocateRegisters(comp, node, 16, true);
                    emitMoveBytes(comp, indexedSource(ri, newConstExpr(offset)), registerDestination(n.reg), size);
                    return;
                }
            }
            const Operand from = sourceOperand(comp, node, true);
            releaseRegisters(comp, node);
            allocateRegisters(comp, node, 16, true);
            emitMoveBytes(comp, from, registerDestination(n.reg), size);
            return;
        }
        if (g == ADDRG) {
            const Operand value = immediateOperand(constantOperand(comp, node));
            allocateRegisters(comp, node, 16, true);
            emitTwoOperandFromRecords(comp, Msp::MOV, value, registerDestination(n.reg));
            return;
        }
        if (g == ADDRF || g == ADDRL) {
            const SymbolEntry *s = node->symbol;
            if (inRegisters(s)) {
                n.reg = s->reg;
                n.regCount = 1;
                n.operand = registerOperand(s->reg);
                return;
            }
            allocateRegisters(comp, node, 16, true);
            emitTwoOperandFromRecords(comp, Msp::MOV, registerOperand(1), registerDestination(n.reg));
            const int offset = currentStackOffset(comp, s);
            if (offset)
                emitTwoOperandFromRecords(comp, Msp::ADD, immediateOperand(std::int64_t(offset)),
                                          registerDestination(n.reg));
            return;
        }
        genExpr(comp, node, true, 0, 0);
    }
    if (n.reg && valueInRegisters(node) && !(privateCopy && pinnedRegister(comp, n.reg)))
        return;
    if (!n.reg && !n.operand.form)
        internalError(comp, node, "value without a place");
    // The value lies in memory (or in a variable's own registers): copy it.
    const Operand from = sourceOperand(comp, node, true);
    releaseRegisters(comp, node);
    allocateRegisters(comp, node, 16, true);
    emitMoveBytes(comp, from, registerDestination(n.reg), size);
}

void offsetOperand(Operand &op, int bytes)
{
    if (op.form == FormDestination) {
        if (op.mode & 0x80)
            op.expr = addExpr(op.expr, bytes);
        else
            op.mode += bytes / 2;
        return;
    }
    if (op.form != FormSource)
        return;
    op.offset += bytes;
    if (op.mode == SrcImmediate) {
        VobjExpr *full = op.fullValue ? op.fullValue : op.expr;
        if (op.offset == 0) {
            op.expr = full;
            return;
        }
        std::int64_t v;
        if (pureConstant(full, &v)) {
            op.expr = newConstExpr((std::uint64_t(v) >> (8 * op.offset)) & 0xFFFF);
        } else {
            VobjExpr *shifted = new VobjBinaryExpr(VobjOpShr, full, newConstExpr(8 * op.offset));
            op.expr = new VobjBinaryExpr(VobjOpAnd, shifted, newConstExpr(0xFFFF));
        }
        return;
    }
    if (op.mode == SrcAbsolute || (op.mode & 0x30) == 0x10) {
        op.expr = addExpr(op.expr, bytes);
        std::int64_t v;
        if (op.mode != SrcAbsolute && pureConstant(op.expr, &v) && v == 0) {
            op.mode = (op.mode & 0xF00) | SrcIndirect;
            op.expr = nullptr;
        }
        return;
    }
    switch (op.mode & 0x30) {
    case 0x00:
        op.mode += int(msp430SourceFields(MSP430ModeRegister, unsigned(bytes / 2)));
        break;
    case 0x20:
        if (bytes != 0) {
            op.mode = (op.mode & 0xF00) | SrcIndexed;
            op.expr = newConstExpr(bytes);
        }
        break;
    default:
        break;  // @Rn+ advances by itself
    }
}

void emitRegisterMove(Compilation &comp, int from, int to, int count)
{
    if (from == to)
        return;
    if (to < from) {
        for (int i = 0; i < count; ++i)
            emitTwoOperandFromRecords(comp, Msp::MOV, registerOperand(from + i), registerDestination(to + i));
    } else {
        for (int i = count - 1; i >= 0; --i)
            emitTwoOperandFromRecords(comp, Msp::MOV, registerOperand(from + i), registerDestination(to + i));
    }
}

void emitMoveBytes(Compilation &comp, Operand src, Operand dst, int size)
{
    src = toSourceForm(src);
    dst = toDestinationForm(dst);
    const bool srcReg = isRegisterOperand(src), dstReg = isRegisterOperand(dst);
    if (srcReg && dstReg && operandRegister(src) == operandRegister(dst))
        return;
    if (size <= 0)
        return;
    if (size == 1) {
        emitTwoOperandFromRecords(comp, Msp::MOV | MSP430ByteBit, src, dst);
        return;
    }
    if (srcReg && dstReg) {
        emitRegisterMove(comp, operandRegister(src), operandRegister(dst), groupSize(size));
        return;
    }
    const int words = (size + 1) / 2;
    const int base = operandRegister(src);
    const int mode = src.mode & 0x30;
    if (size >= 3 && dstReg && base >= 4 && (mode == 0x10 || mode == 0x20) &&
        src.mode != SrcAbsolute && base >= operandRegister(dst) &&
        base < operandRegister(dst) + words) {
        // The base register is one of the destination registers: overwrite it last.
        if (base == operandRegister(dst)) {
            offsetOperand(src, 2 * (words - 1));
            offsetOperand(dst, 2 * (words - 1));
            for (int i = words - 1; i >= 0; --i) {
                emitTwoOperandFromRecords(comp, Msp::MOV, src, dst);
                if (i) {
                    offsetOperand(src, -2);
                    offsetOperand(dst, -2);
                }
            }
            return;
        }
        // Elsewhere in the group: every word but the base's first, the base's last.
        const int skip = base - operandRegister(dst);
        for (int i = 0; i < words; ++i) {
            if (i == skip)
                continue;
            Operand s = src, d = dst;
            offsetOperand(s, 2 * i);
            offsetOperand(d, 2 * i);
            emitTwoOperandFromRecords(comp, Msp::MOV, s, d);
        }
        offsetOperand(src, 2 * skip);
        offsetOperand(dst, 2 * skip);
        emitTwoOperandFromRecords(comp, Msp::MOV, src, dst);
        return;
    }
    for (int i = 0; i < words; ++i) {
        if (i) {
            offsetOperand(src, 2);
            offsetOperand(dst, 2);
        }
        emitTwoOperandFromRecords(comp, Msp::MOV, src, dst);
    }
}

void moveToRegister(Compilation &comp, ExprTree *node, int r, bool claim)
{
    const int size = typeSize(node);
    if (size == 0) {
        genExpr(comp, node, false, 0, 0);
        return;
    }
    const Operand from = sourceOperand(comp, node, true);
    const int count = groupSize(size);
    if (isRegisterOperand(from))
        emitRegisterMove(comp, operandRegister(from), r, count);
    else
        emitMoveBytes(comp, from, registerDestination(r), size);
    releaseRegisters(comp, node);
    if (claim)
        assignRegisters(comp, node, r, count, true);
}

void moveToRegisterGroup(Compilation &comp, ExprTree *node, int r)
{
    const int count = groupSize(typeSize(node));
    if (!node->targetNode || !valueInRegisters(node))
        sourceOperand(comp, node, true);
    CodeGenNode &n = cg(node);
    if (count > 1 && n.reg >= r && n.reg < r + count && valueInRegisters(node) && n.reg != r) {
        ExprTree temp{};
        temp.op = node->op;
        temp.type = node->type;
        allocateRegisters(comp, &temp, 16 - count, true);
        const int moved = cg(&temp).reg;
        emitRegisterMove(comp, n.reg, moved, count);
        releaseRegisters(comp, &temp);
        releaseRegisters(comp, node);
        assignRegisters(comp, node, moved, count, true);
    }
    moveToRegister(comp, node, r, false);
}

int holdInRegisters(Compilation &comp, std::initializer_list<ExprTree *> values)
{
    // Bringing one back may send another out again; a few rounds settle it, as the values
    // together always fit in the registers the spill area frees.
    for (int round = 0; round < 4; ++round) {
        bool held = true;
        for (ExprTree *v : values)
            if (!valueInRegisters(v)) {
                held = false;
                loadToRegister(comp, v, false);
            }
        if (held)
            break;
    }
    for (ExprTree *v : values)
        if (!valueInRegisters(v))
            internalError(comp, v, "value not held in registers");
    return cg(*values.begin()).reg;
}

void takeResult(Compilation &comp, ExprTree *node, ExprTree *from)
{
    CodeGenNode &f = cg(from);
    CodeGenNode &n = cg(node);
    n.reg = f.reg;
    n.regCount = f.regCount;
    n.operand = f.operand;
    n.savedOwner = f.savedOwner;
    n.spillSlot = f.spillSlot;
    n.spillEpoch = f.spillEpoch;
    n.age = f.age;
    if (f.spillSlot)
        comp.codeGen.spilled.push_back(node);
    f.spillSlot = 0;
    if (n.reg && !pinnedRegister(comp, n.reg)) {
        CodeGenContext &c = comp.codeGen;
        for (int r = n.reg; r < n.reg + n.regCount && r < 16; ++r) {
            c.usedRegisters |= 1u << r;
            c.owners[r] = node;
        }
    }
    f.reg = 0;
    f.operand.mode = 0;
    f.operand.form = FormNone;
}

bool isCallFree(Compilation &comp, const ExprTree *node)
{
    // Down the left kids, along the right ones: asked of most operands before they are generated.
    for (; node; node = node->kids[1]) {
        if (generic(node->op) == CALL) {
            const ExprTree *callee = node->kids[0];
            while (callee && generic(callee->op) == RIGHT)
                callee = callee->kids[1] ? callee->kids[1] : callee->kids[0];
            const CodeGenContext &c = comp.codeGen;
            if (!callee || generic(callee->op) != ADDRG || !callee->symbol || !c.isIntrinsicName ||
                !c.isIntrinsicName(comp, callee->symbol->name->text))
                return false;
            continue;
        }
        if (!isCallFree(comp, node->kids[0]))
            return false;
    }
    return true;
}

bool isDirectOperand(const ExprTree *node)
{
    node = lookThroughSameSize(const_cast<ExprTree *>(node));
    if (!node)
        return false;
    if (node->targetNode && static_cast<CodeGenNode *>(node->targetNode)->reg)
        return true;
    const int g = generic(node->op);
    if (g == CNST || g == ADDRG)
        return true;
    if (g != INDIR || !node->kids[0])
        return false;
    const ExprTree *a = node->kids[0];
    if (a->targetNode && static_cast<CodeGenNode *>(a->targetNode)->reg)
        return true;
    const int ag = generic(a->op);
    if (ag == ADDRG || ag == ADDRF || ag == ADDRL || ag == ADD)
        return true;
    return ag == INDIR && a->kids[0] &&
           (generic(a->kids[0]->op) == ADDRF || generic(a->kids[0]->op) == ADDRL);
}

bool isCompoundAssignment(ExprTree *asgn, ExprTree *&op)
{
    op = lookThroughSameSize(asgn->kids[1]);
    if (!op)
        return false;
    const int g = generic(op->op);
    // A product is never done on x's location: it comes from the multiplier into registers.
    if (!(g >= ADD && g <= DIV) || g == BCOM || g == MUL || g == DIV || g == MOD)
        return false;
    const ExprTree *left = lookThroughSameSize(op->kids[0]);
    return left && generic(left->op) == INDIR && sameTree(left->kids[0], asgn->kids[0]);
}

ExprTree *narrowOperand(Compilation &comp, ExprTree *node)
{
    if (generic(node->op) == CNST && opSuffix(node->op) != SuffixF) {
        const bool isUnsigned = opSuffix(node->op) == SuffixU;
        if (typeSize(node) == 4)
            return integerConstant(comp, isUnsigned ? comp.types.unsignedType : comp.types.intType,
                                   isUnsigned ? std::int64_t(node->value.u & 0xFFFF)
                                              : std::int64_t(std::int16_t(node->value.i)));
        if (typeSize(node) == 8)
            return integerConstant(comp, isUnsigned ? comp.types.unsignedLongType : comp.types.longType,
                                   isUnsigned ? std::int64_t(node->value.u & 0xFFFFFFFF)
                                              : std::int64_t(std::int32_t(node->value.i)));
        return node;
    }
    const int g = generic(node->op);
    if ((g == CVI || g == CVU || g == CVP) && node->kids[0])
        return node->kids[0];
    return node;
}
