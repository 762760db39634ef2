// Comparisons as jumping code: bit tests, multi-word equality, and ordered relations reduced
// to the jumps the MSP430 has (GE and LT), with constants nudged instead of operands swapped.
#include "toolchain/compiler/ExpressionCodeGen.h"

#include "toolchain/compiler/CSymbols.h"
#include "toolchain/compiler/CTypes.h"
#include "toolchain/compiler/Compilation.h"
#include "toolchain/compiler/ExprTree.h"
#include "toolchain/compiler/InstructionEmission.h"
#include "toolchain/compiler/RegisterAllocation.h"

#include <utility>

namespace {

int mirror(int relation)
{
    switch (relation) {
    case GE: return LE;
    case LE: return GE;
    case GT: return LT;
    case LT: return GT;
    default: return relation;
    }
}

void genBitTest(Compilation &comp, int relation, ExprTree *x, ExprTree *m, int label)
{
    if (isDirectOperand(x) && !isDirectOperand(m))
        std::swap(x, m);
    // A volatile object wider than a word is read whole, though the mask tests one word of it.
    if (typeSize(x) > 2 && readsVolatile(x))
        loadToScratch(comp, x);
    if (typeSize(m) > 2 && readsVolatile(m))
        loadToScratch(comp, m);
    sourceOperand(comp, m, false);
    destOperand(comp, x);
    const int size = typeSize(x) < typeSize(m) ? typeSize(x) : typeSize(m);
    const bool constant = isConstantNode(m);
    const std::uint64_t maskValue = constant ? m->value.u : 0;
    if (size == 1) {
        if (constant && (maskValue & 0xFF) == 0x80) {
            emitTwoOperandFromRecords(comp, Msp::CMP | MSP430ByteBit, immediateOperand(std::int64_t(0)), cg(x).operand);
            emitJump(comp, relation == EQ ? Msp::JGE : Msp::JN, label);
        } else {
            emitTwoOperandFromRecords(comp, Msp::BIT | MSP430ByteBit, cg(m).operand, cg(x).operand);
            emitJump(comp, relation == EQ ? Msp::JEQ : Msp::JNE, label);
        }
        releaseRegisters(comp, m);
        releaseRegisters(comp, x);
        return;
    }
    const int words = size / 2;
    int last = -1;
    for (int i = 0; i < words; ++i)
        if (!constant || ((maskValue >> (16 * i)) & 0xFFFF) != 0)
            last = i;
    if (last < 0) {
        // Nothing is tested: the bits are all zero.
        if (relation == EQ)
            emitJump(comp, Msp::JMP, label);
        releaseRegisters(comp, m);
        releaseRegisters(comp, x);
        return;
    }
    const int skip = relation == EQ ? newLabel(comp, 1) : 0;
    Operand src = cg(m).operand, dst = cg(x).operand;
    for (int i = 0; i < words; ++i) {
        if (i) {
            offsetOperand(src, 2);
            offsetOperand(dst, 2);
        }
        const unsigned word = constant ? unsigned((maskValue >> (16 * i)) & 0xFFFF) : 0x1234;
        if (constant && word == 0)
            continue;
        bool sign = false;
        if (constant && word == 0x0080) {
            emitTwoOperandFromRecords(comp, Msp::CMP | MSP430ByteBit, immediateOperand(std::int64_t(0)), dst);
            sign = true;
        } else if (constant && word == 0x8000) {
            emitTwoOperandFromRecords(comp, Msp::CMP, immediateOperand(std::int64_t(0)), dst);
            sign = true;
        } else {
            emitTwoOperandFromRecords(comp, Msp::BIT, src, dst);
        }
        if (relation == NE)
            emitJump(comp, sign ? Msp::JN : Msp::JNE, label);
        else if (i != last)
            emitJump(comp, sign ? Msp::JN : Msp::JNE, skip);
        else
            emitJump(comp, sign ? Msp::JGE : Msp::JEQ, label);
    }
    if (skip)
        emitLabel(comp, skip);
    releaseRegisters(comp, m);
    releaseRegisters(comp, x);
}

// Whether node's value lies in registers it alone holds, worked out for this use.
bool inOwnRegisters(Compilation &comp, ExprTree *node)
{
    if (!node->targetNode)
        return false;
    const CodeGenNode &n = cg(node);
    if (n.reg < 4 || n.reg + n.regCount > 16 || ((comp.codeGen.pinnedRegisters >> n.reg) & 1))
        return false;
    if (n.operand.form != FormNone && !(isRegisterOperand(n.operand) && operandRegister(n.operand) == n.reg))
        return false;
    return comp.codeGen.owners[n.reg] == node;
}

std::uint32_t jumpFor(int relation, bool isUnsigned)
{
    switch (relation) {
    case EQ: return Msp::JEQ;
    case NE: return Msp::JNE;
    case GE: return isUnsigned ? Msp::JC : Msp::JGE;
    default: return isUnsigned ? Msp::JNC : Msp::JL;
    }
}

// The operands of a comparison, the one that calls first: a value worked out before a call
// waits across it, and in conditional code (a && in the operand) it may not move to the spill
// area, which leaves too few registers for a wide value the call's arguments work out.
void evaluateCompared(Compilation &comp, ExprTree *l, ExprTree *r)
{
    if (!isCallFree(comp, l) && isCallFree(comp, r)) {
        destOperand(comp, l);
        sourceOperand(comp, r, false);
    } else {
        sourceOperand(comp, r, false);
        destOperand(comp, l);
    }
}

} // namespace

void genCompare(Compilation &comp, ExprTree *node, int relation, int label)
{
    ExprTree *l = lookThroughSameSize(node->kids[0]);
    ExprTree *r = lookThroughSameSize(node->kids[1]);
    if (opSuffix(node->op) == SuffixF || opSuffix(l->op) == SuffixF)
        internalError(comp, node, "floating comparison reached the integer generator");
    const int suffix = opSuffix(node->op);
    const bool isUnsigned = suffix == SuffixU || suffix == SuffixP;

    if ((relation == EQ || relation == NE) && isConstantNode(r) && r->value.u == 0 &&
        generic(l->op) == BAND) {
        genBitTest(comp, relation, lookThroughSameSize(l->kids[0]), lookThroughSameSize(l->kids[1]), label);
        return;
    }
    if ((relation == EQ || relation == NE) && isConstantNode(l) && l->value.u == 0 &&
        generic(r->op) == BAND) {
        genBitTest(comp, relation, lookThroughSameSize(r->kids[0]), lookThroughSameSize(r->kids[1]), label);
        return;
    }
    const int size = typeSize(r) ? typeSize(r) : typeSize(l);
    if ((relation == EQ || relation == NE) && size >= 4) {
        if (isConstantNode(l) && !isConstantNode(r))
            std::swap(l, r);
        evaluateCompared(comp, l, r);
        Operand src = cg(r).operand, dst = cg(l).operand;
        const int words = size / 2;
        const int skip = relation == EQ ? newLabel(comp, 1) : 0;
        for (int i = 0; i < words; ++i) {
            if (i) {
                offsetOperand(src, 2);
                offsetOperand(dst, 2);
            }
            emitTwoOperandFromRecords(comp, Msp::CMP, src, dst);
            if (relation == NE)
                emitJump(comp, Msp::JNE, label);
            else if (i < words - 1)
                emitJump(comp, Msp::JNE, skip);
            else
                emitJump(comp, Msp::JEQ, label);
        }
        if (skip)
            emitLabel(comp, skip);
        releaseRegisters(comp, r);
        releaseRegisters(comp, l);
        return;
    }

    if (isDirectOperand(l) && isDirectOperand(r) &&
        ((r->targetNode && cg(r).reg) || generic(r->op) == INDIR)) {
        std::swap(l, r);
        relation = mirror(relation);
    }
    if (isConstantNode(l) && !isConstantNode(r)) {
        // A constant can only be the source.
        std::swap(l, r);
        relation = mirror(relation);
    }
    if (relation == GT || relation == LE) {
        bool reduced = false;
        if (isConstantNode(r)) {
            const int bits = 8 * size;
            bool below;
            if (isUnsigned) {
                const std::uint64_t maximum = bits >= 64 ? ~0ull : (1ull << bits) - 1;
                const std::uint64_t v = bits >= 64 ? r->value.u : (r->value.u & maximum);
                below = v < maximum;
                if (below)
                    r = integerConstant(comp, r->type, std::int64_t(v + 1));
            } else {
                const std::int64_t maximum = bits >= 64 ? INT64_MAX : (std::int64_t(1) << (bits - 1)) - 1;
                below = r->value.i < maximum;
                if (below)
                    r = integerConstant(comp, r->type, r->value.i + 1);
            }
            if (below) {
                relation = relation == GT ? GE : LT;
                reduced = true;
            }
        } else if (generic(r->op) == ADDRG && isPointer(r->type)) {
            // x > &g is x >= &g + 1: the address plus one is still an immediate.
            Operand &op = sourceOperand(comp, r, false);
            if (isImmediateOperand(op)) {
                op.expr = addExpr(op.expr, 1);
                op.fullValue = op.expr;
                relation = relation == GT ? GE : LT;
                reduced = true;
            }
        }
        if (!reduced) {
            std::swap(l, r);
            relation = relation == GT ? LT : GE;
        }
    }
    if (size <= 2) {
        evaluateCompared(comp, l, r);
        emitTwoOperandFromRecords(comp, Msp::CMP | (size == 1 ? MSP430ByteBit : 0), cg(r).operand, cg(l).operand);
    } else if (isConstantNode(r) && (r->value.u & ((std::uint64_t(1) << (8 * size - 16)) - 1)) == 0) {
        // The lower words of the constant are zero, and those of the value never below them:
        // the top words decide.
        sourceOperand(comp, r, false);
        destOperand(comp, l);
        Operand src = cg(r).operand, dst = cg(l).operand;
        offsetOperand(src, size - 2);
        offsetOperand(dst, size - 2);
        emitTwoOperandFromRecords(comp, Msp::CMP, src, dst);
    } else {
        if (isCallFree(comp, r)) {
            sourceOperand(comp, l, false);
            sourceOperand(comp, r, false);
        } else {
            sourceOperand(comp, r, false);
            sourceOperand(comp, l, false);
        }
        if (inOwnRegisters(comp, l)) {
            // A value in registers of its own is used up here: the subtraction goes in place.
            const int reg = holdInRegisters(comp, {l});
            Operand src = sourceOperand(comp, r, false);
            for (int i = 0; i < size / 2; ++i) {
                if (i)
                    offsetOperand(src, 2);
                emitTwoOperandFromRecords(comp, i ? Msp::SUBC : Msp::SUB, src, registerDestination(reg + i));
            }
        } else {
            // A value that stays where it is (a register variable, memory, a constant) is not
            // copied: its words pass one by one through one scratch register, as MOV leaves
            // the borrow alone; the first word is compared where it lies.
            ExprTree *scratch = newTree(int(CNST) + int(SuffixU), comp.types.unsignedType, nullptr, nullptr);
            allocateRegisters(comp, scratch, 16, true);
            const int t = cg(scratch).reg;
            Operand src = sourceOperand(comp, r, false), value = sourceOperand(comp, l, false);
            for (int i = 0; i < size / 2; ++i) {
                if (i) {
                    offsetOperand(src, 2);
                    offsetOperand(value, 2);
                }
                if (i == 0 && (value.mode & 0x30) != 0x30) {
                    emitTwoOperandFromRecords(comp, Msp::CMP, src, value);
                    continue;
                }
                emitTwoOperandFromRecords(comp, Msp::MOV, value, registerDestination(t));
                emitTwoOperandFromRecords(comp, i ? Msp::SUBC : Msp::SUB, src, registerDestination(t));
            }
            releaseRegisters(comp, scratch);
        }
    }
    emitJump(comp, jumpFor(relation, isUnsigned), label);
    releaseRegisters(comp, r);
    releaseRegisters(comp, l);
}
