// Comparisons as jumping code: bit tests, multi-word equality, and ordered relations reduced
// to the jumps the MSP430 has (GE and LT), with constants nudged instead of operands swapped.
#include "toolchain/compiler/ExpressionCodeGen.h"

#include "toolchain/compiler/CSymbols.h"
#include "toolchain/compiler/CTypes.h"
#include "toolchain/compiler/ExprTree.h"
#include "toolchain/compiler/InstructionEmission.h"
#include "toolchain/compiler/RegisterAllocation.h"

#include <utility>

namespace {

bool isConstantNode(const ExprTree *t)
{
    return t && generic(t->op) == CNST && opSuffix(t->op) != SuffixF;
}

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

void genBitTest(int relation, ExprTree *x, ExprTree *m, int label)
{
    if (isDirectOperand(x) && !isDirectOperand(m))
        std::swap(x, m);
    sourceOperand(m, false);
    destOperand(x);
    const int size = typeSize(x) < typeSize(m) ? typeSize(x) : typeSize(m);
    const bool constant = isConstantNode(m);
    const std::uint64_t maskValue = constant ? m->value.u : 0;
    if (size == 1) {
        if (constant && (maskValue & 0xFF) == 0x80) {
            emitTwoOperandFromRecords(Msp::CMP | Msp::Byte, immediateOperand(std::int64_t(0)), cg(x).operand);
            emitJump(relation == EQ ? Msp::JGE : Msp::JN, label);
        } else {
            emitTwoOperandFromRecords(Msp::BIT | Msp::Byte, cg(m).operand, cg(x).operand);
            emitJump(relation == EQ ? Msp::JEQ : Msp::JNE, label);
        }
        releaseRegisters(m);
        releaseRegisters(x);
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
            emitJump(Msp::JMP, label);
        releaseRegisters(m);
        releaseRegisters(x);
        return;
    }
    const int skip = relation == EQ ? newLabel(1) : 0;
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
            emitTwoOperandFromRecords(Msp::CMP | Msp::Byte, immediateOperand(std::int64_t(0)), dst);
            sign = true;
        } else if (constant && word == 0x8000) {
            emitTwoOperandFromRecords(Msp::CMP, immediateOperand(std::int64_t(0)), dst);
            sign = true;
        } else {
            emitTwoOperandFromRecords(Msp::BIT, src, dst);
        }
        if (relation == NE)
            emitJump(sign ? Msp::JN : Msp::JNE, label);
        else if (i != last)
            emitJump(sign ? Msp::JN : Msp::JNE, skip);
        else
            emitJump(sign ? Msp::JGE : Msp::JEQ, label);
    }
    if (skip)
        emitLabel(skip);
    releaseRegisters(m);
    releaseRegisters(x);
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

} // namespace

void genCompare(ExprTree *node, int relation, int label)
{
    ExprTree *l = lookThroughSameSize(node->kids[0]);
    ExprTree *r = lookThroughSameSize(node->kids[1]);
    if (opSuffix(node->op) == SuffixF || opSuffix(l->op) == SuffixF)
        internalError(node, "floating comparison reached the integer generator");
    const int suffix = opSuffix(node->op);
    const bool isUnsigned = suffix == SuffixU || suffix == SuffixP;

    if ((relation == EQ || relation == NE) && isConstantNode(r) && r->value.u == 0 &&
        generic(l->op) == BAND) {
        genBitTest(relation, lookThroughSameSize(l->kids[0]), lookThroughSameSize(l->kids[1]), label);
        return;
    }
    if ((relation == EQ || relation == NE) && isConstantNode(l) && l->value.u == 0 &&
        generic(r->op) == BAND) {
        genBitTest(relation, lookThroughSameSize(r->kids[0]), lookThroughSameSize(r->kids[1]), label);
        return;
    }
    const int size = typeSize(r) ? typeSize(r) : typeSize(l);
    if ((relation == EQ || relation == NE) && size >= 4) {
        if (isConstantNode(l) && !isConstantNode(r))
            std::swap(l, r);
        sourceOperand(r, false);
        destOperand(l);
        Operand src = cg(r).operand, dst = cg(l).operand;
        const int words = size / 2;
        const int skip = relation == EQ ? newLabel(1) : 0;
        for (int i = 0; i < words; ++i) {
            if (i) {
                offsetOperand(src, 2);
                offsetOperand(dst, 2);
            }
            emitTwoOperandFromRecords(Msp::CMP, src, dst);
            if (relation == NE)
                emitJump(Msp::JNE, label);
            else if (i < words - 1)
                emitJump(Msp::JNE, skip);
            else
                emitJump(Msp::JEQ, label);
        }
        if (skip)
            emitLabel(skip);
        releaseRegisters(r);
        releaseRegisters(l);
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
                    r = integerConstant(r->type, std::int64_t(v + 1));
            } else {
                const std::int64_t maximum = bits >= 64 ? INT64_MAX : (std::int64_t(1) << (bits - 1)) - 1;
                below = r->value.i < maximum;
                if (below)
                    r = integerConstant(r->type, r->value.i + 1);
            }
            if (below) {
                relation = relation == GT ? GE : LT;
                reduced = true;
            }
        } else if (generic(r->op) == ADDRG && isPointer(r->type)) {
            // x > &g is x >= &g + 1: the address plus one is still an immediate.
            Operand &op = sourceOperand(r, false);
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
        sourceOperand(r, false);
        destOperand(l);
        emitTwoOperandFromRecords(Msp::CMP | (size == 1 ? Msp::Byte : 0), cg(r).operand, cg(l).operand);
    } else if (size == 4 && isConstantNode(r) && (r->value.u & 0xFFFF) == 0) {
        sourceOperand(r, false);
        destOperand(l);
        Operand src = cg(r).operand, dst = cg(l).operand;
        offsetOperand(src, 2);
        offsetOperand(dst, 2);
        emitTwoOperandFromRecords(Msp::CMP, src, dst);
    } else {
        if (isCallFree(r)) {
            loadToScratch(l);
            sourceOperand(r, false);
        } else {
            sourceOperand(r, false);
            loadToScratch(l);
        }
        const int reg = holdInRegisters({l});
        Operand src = sourceOperand(r, false);
        for (int i = 0; i < size / 2; ++i) {
            if (i)
                offsetOperand(src, 2);
            emitTwoOperandFromRecords(i ? Msp::SUBC : Msp::SUB, src, registerDestination(reg + i));
        }
    }
    emitJump(jumpFor(relation, isUnsigned), label);
    releaseRegisters(r);
    releaseRegisters(l);
}
