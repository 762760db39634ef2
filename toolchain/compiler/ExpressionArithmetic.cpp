// Addition, subtraction, the bitwise operators, negation and the shifts on register groups
// (least significant word lowest), with the sequences that avoid a loop for constant counts.
#include "toolchain/compiler/ExpressionCodeGen.h"

#include "toolchain/compiler/CSymbols.h"
#include "toolchain/compiler/CTypes.h"
#include "toolchain/compiler/ExprTree.h"
#include "toolchain/compiler/InstructionEmission.h"
#include "toolchain/compiler/RegisterAllocation.h"

#include <utility>

namespace {

CodeGenContext &ctx() { return codeGenContext(); }

bool isConstantNode(const ExprTree *t)
{
    return t && generic(t->op) == CNST && opSuffix(t->op) != SuffixF;
}

// Register-to-register and immediate-to-register instructions.
void rr(std::uint32_t op, int src, int dst) { emitTwoOperandFromRecords(op, registerOperand(src), registerDestination(dst)); }
void ir(std::uint32_t op, std::int64_t k, int dst) { emitTwoOperandFromRecords(op, immediateOperand(k), registerDestination(dst)); }
void one(std::uint32_t op, int reg) { emitInsn(op | std::uint32_t(reg)); }
void clrc() { emitTwoOperandFromRecords(Msp::BIC, immediateOperand(std::int64_t(1)), registerDestination(2)); }
void rla(int r) { rr(Msp::ADD, r, r); }
void rlc(int r) { rr(Msp::ADDC, r, r); }
void inv(int r) { ir(Msp::XOR, -1, r); }

bool isFourByteWidening(const ExprTree *t)
{
    return t && generic(t->op) == CVU && t->kids[0] && typeSize(t) == 4 && typeSize(t->kids[0]) == 2;
}

// Loads left into scratch registers and builds right's source operand, in the order that
// keeps a call on one side from destroying the other.
void evaluatePair(ExprTree *left, ExprTree *right)
{
    if (isCallFree(right)) {
        loadToScratch(left);
        destOperand(left);
        sourceOperand(right, false);
    } else {
        sourceOperand(right, false);
        loadToScratch(left);
        destOperand(left);
    }
}

// Operand order of the commutative operators; returns {destination, source}.
std::pair<ExprTree *, ExprTree *> commutativeOrder(ExprTree *node)
{
    ExprTree *l = node->kids[0], *r = node->kids[1];
    if (isDirectOperand(l) && !isConstantNode(r))
        std::swap(l, r);
    if (isCallFree(l) && !isCallFree(r))
        std::swap(l, r);
    if (generic(node->op) == ADD && !isCallFree(l) && !isCallFree(r) && registerNeed(r) < registerNeed(l))
        std::swap(l, r);
    return {l, r};
}

void finishBinary(ExprTree *node, int code, ExprTree *dst, ExprTree *src)
{
    emitBinaryOp(node, code, cg(src).operand, cg(dst).operand);
    releaseRegisters(src);
    takeResult(node, dst);
}

// The register value of node, loaded for a shift: in place for a target, else private.
int loadShifted(ExprTree *value, ExprTree *target)
{
    if (target)
        loadToRegister(value, false);
    else
        loadToScratch(value);
    return cg(value).reg;
}

bool isPlainVariableLoad(const ExprTree *t)
{
    if (!t || generic(t->op) != INDIR || !t->kids[0])
        return false;
    const ExprTree *a = t->kids[0];
    const int g = generic(a->op);
    if (g == ADDRG)
        return !(a->symbol && isGlobalSymbol(a->symbol) && a->symbol->reg);
    return (g == ADDRF || g == ADDRL) && a->symbol && !inRegisters(a->symbol);
}

void storeShiftResult(ExprTree *node, ExprTree *target, bool keepValue)
{
    if (!target)
        return;
    addressOperand(target);
    emitMoveBytes(cg(node).operand, cg(target).operand, typeSize(node));
    releaseRegisters(target);
    if (!keepValue)
        releaseRegisters(node);
}

} // namespace

void genAdd(ExprTree *node)
{
    ExprTree *l = node->kids[0], *r = node->kids[1];
    if (typeSize(node) == 4 && (isFourByteWidening(r) || isFourByteWidening(l))) {
        ExprTree *wide = isFourByteWidening(r) ? l : r;
        ExprTree *z = (wide == l ? r : l)->kids[0];
        if (typeSize(wide) == 4) {
            evaluatePair(wide, z);
            const int reg = holdInRegisters({wide});
            emitTwoOperandFromRecords(Msp::ADD, cg(z).operand, registerDestination(reg));
            ir(Msp::ADDC, 0, reg + 1);
            releaseRegisters(z);
            releaseRegisters(wide == l ? r : l);
            takeResult(node, wide);
            return;
        }
    }
    for (int side = 0; side < 2; ++side) {
        ExprTree *shift = node->kids[side], *other = node->kids[1 - side];
        if (shift && generic(shift->op) == LSH && isConstantNode(shift->kids[1]) &&
            shift->kids[1]->value.i == 1 && isDirectOperand(shift->kids[0]) &&
            typeSize(shift) == typeSize(node)) {
            ExprTree *z = shift->kids[0];
            evaluatePair(other, z);
            emitBinaryOp(node, ADD, cg(z).operand, cg(other).operand);
            emitBinaryOp(node, ADD, cg(z).operand, cg(other).operand);
            releaseRegisters(z);
            takeResult(node, other);
            return;
        }
    }
    auto [dst, src] = commutativeOrder(node);
    evaluatePair(dst, src);
    finishBinary(node, ADD, dst, src);
}

void genSub(ExprTree *node)
{
    ExprTree *l = node->kids[0], *r = node->kids[1];
    if (opSuffix(node->op) == SuffixF)
        internalError(node, "floating subtraction reached the integer generator");
    if (typeSize(node) == 4 && isFourByteWidening(r) && typeSize(l) == 4) {
        ExprTree *z = r->kids[0];
        evaluatePair(l, z);
        const int reg = holdInRegisters({l});
        emitTwoOperandFromRecords(Msp::SUB, cg(z).operand, registerDestination(reg));
        ir(Msp::SUBC, 0, reg + 1);
        releaseRegisters(z);
        takeResult(node, l);
        return;
    }
    evaluatePair(l, r);
    finishBinary(node, SUB, l, r);
}

void genBitwise(ExprTree *node)
{
    const int g = generic(node->op);
    ExprTree *l = node->kids[0], *r = node->kids[1];
    if (g == BAND) {
        for (int side = 0; side < 2; ++side) {
            ExprTree *com = node->kids[side], *other = node->kids[1 - side];
            if (com && generic(com->op) == BCOM) {
                ExprTree *z = com->kids[0];
                evaluatePair(other, z);
                emitBinaryOp(node, BCOM, cg(z).operand, cg(other).operand);
                releaseRegisters(z);
                takeResult(node, other);
                return;
            }
        }
    }
    if (g == BOR && typeSize(node) == 4) {
        for (int side = 0; side < 2; ++side) {
            ExprTree *w = node->kids[side], *wide = node->kids[1 - side];
            if (isFourByteWidening(w) && typeSize(wide) == 4) {
                ExprTree *z = w->kids[0];
                evaluatePair(wide, z);
                emitTwoOperandFromRecords(Msp::BIS, cg(z).operand, registerDestination(cg(wide).reg));
                releaseRegisters(z);
                takeResult(node, wide);
                return;
            }
        }
    }
    (void)l;
    (void)r;
    auto [dst, src] = commutativeOrder(node);
    evaluatePair(dst, src);
    finishBinary(node, g, dst, src);
}

void genComplement(ExprTree *node)
{
    ExprTree *z = node->kids[0];
    loadToScratch(z);
    takeResult(node, z);
    const int reg = cg(node).reg;
    const int size = typeSize(node);
    if (size == 1) {
        ir(Msp::XOR | Msp::Byte, -1, reg);
        return;
    }
    for (int k = 0; k < groupSize(size); ++k)
        inv(reg + k);
}

void genNegate(ExprTree *node)
{
    ExprTree *z = node->kids[0];
    loadToScratch(z);
    takeResult(node, z);
    const int reg = cg(node).reg;
    const int size = typeSize(node);
    if (opSuffix(node->op) == SuffixF) {
        // The sign alone flips: -0 is the negation of +0, and a subnormal whose top word is
        // zero is negated like any other number.
        ir(Msp::XOR, 0x8000, reg + groupSize(size) - 1);
        return;
    }
    if (size == 1) {
        ir(Msp::XOR | Msp::Byte, -1, reg);
        ir(Msp::ADD | Msp::Byte, 1, reg);
        return;
    }
    const int words = groupSize(size);
    for (int k = 0; k < words; ++k)
        inv(reg + k);
    ir(Msp::ADD, 1, reg);
    for (int k = 1; k < words; ++k)
        ir(Msp::ADDC, 0, reg + k);
}

void genShiftLeft(ExprTree *node, ExprTree *target, bool keepValue)
{
    ExprTree *value = node->kids[0], *count = node->kids[1];
    const int size = typeSize(node);
    const bool constant = isConstantNode(count);
    if (target && !keepValue && constant && count->value.i == 1) {
        Operand x = addressOperand(target);
        if (size == 1) {
            emitTwoOperandFromRecords(Msp::ADD | Msp::Byte, x, x);
        } else {
            for (int i = 0; i < size / 2; ++i) {
                if (i)
                    offsetOperand(x, 2);
                emitTwoOperandFromRecords(i ? Msp::ADDC : Msp::ADD, x, x);
            }
        }
        releaseRegisters(target);
        genExpr(value, false, 0, 0);
        return;
    }
    if (size <= 2 && constant) {
        int n = int(count->value.i & 15);
        int reg;
        bool zeroExtended = false;
        if (!target && size == 2 && n > 7 && isPlainVariableLoad(value)) {
            const Operand low = sourceOperand(value, false);
            releaseRegisters(value);
            allocateRegisters(node, 16, true);
            reg = cg(node).reg;
            emitTwoOperandFromRecords(Msp::MOV | Msp::Byte, low, registerDestination(reg));
            one(Msp::SWPB, reg);
            n -= 8;
            shiftLeft(n, reg, 2);
            return;
        }
        if (!target && (generic(value->op) == CVU || generic(value->op) == CVI) && value->kids[0] &&
            typeSize(value->kids[0]) == 1 && generic(value->kids[0]->op) == INDIR &&
            opSuffix(value->kids[0]->op) == SuffixU) {
            loadToScratch(value->kids[0]);
            takeResult(value, value->kids[0]);
            cg(value).regCount = 1;
            zeroExtended = true;
            reg = cg(value).reg;
        } else {
            reg = loadShifted(value, target);
        }
        takeResult(node, value);
        if (n > 7 && size == 2) {
            if (!zeroExtended)
                rr(Msp::MOV | Msp::Byte, reg, reg);
            one(Msp::SWPB, reg);
            n -= 8;
        }
        shiftLeft(n, reg, size == 1 ? 1 : 2);
        storeShiftResult(node, target, keepValue);
        return;
    }
    if (size <= 2) {
        int reg, rc;
        if (isCallFree(count)) {
            reg = loadShifted(value, target);
            loadToScratch(count);
        } else {
            loadToScratch(count);
            reg = loadShifted(value, target);
        }
        reg = holdInRegisters({value, count});
        rc = cg(count).reg;
        const int L = newLabel(2);
        ir(Msp::CMP, 0, rc);
        emitJump(Msp::JEQ, L + 1);
        emitLabel(L);
        // A byte shifts as a byte: a byte variable's register keeps its high byte clear.
        rr(size == 1 ? Msp::ADD | Msp::Byte : Msp::ADD, reg, reg);
        ir(Msp::SUB, 1, rc);
        emitJump(Msp::JNE, L);
        emitLabel(L + 1);
        releaseRegisters(count);
        takeResult(node, value);
        storeShiftResult(node, target, keepValue);
        return;
    }
    if (size == 4 && constant) {
        int n = int(count->value.i & 31);
        loadShifted(value, target);
        takeResult(node, value);
        const int lo = cg(node).reg, hi = lo + 1;
        if (n == 23) {
            rr(Msp::MOV, lo, hi);
            rr(Msp::MOV | Msp::Byte, hi, hi);
            one(Msp::SWPB, hi);
            ir(Msp::BIT, 0x100, lo);
            one(Msp::RRC, hi);
            ir(Msp::MOV, 0, lo);
            one(Msp::RRC, lo);
        } else if (n >= 16) {
            rr(Msp::MOV, lo, hi);
            ir(Msp::MOV, 0, lo);
            shiftLeft(n - 16, hi, 2);
        } else {
            if (n >= 8) {
                rr(Msp::XOR | Msp::Byte, lo, hi);
                rr(Msp::XOR, lo, hi);
                one(Msp::SWPB, hi);
                rr(Msp::MOV | Msp::Byte, lo, lo);
                one(Msp::SWPB, lo);
                n -= 8;
            }
            for (; n > 0; --n) {
                rla(lo);
                rlc(hi);
            }
        }
        storeShiftResult(node, target, keepValue);
        return;
    }
    if (size == 4) {
        if (isCallFree(count)) {
            loadShifted(value, target);
            loadToScratch(count);
        } else {
            loadToScratch(count);
            loadShifted(value, target);
        }
        const int lo = holdInRegisters({value, count}), hi = lo + 1, rc = cg(count).reg;
        const int L = newLabel(2);
        emitJump(Msp::JMP, L + 1);
        emitLabel(L);
        rla(lo);
        rlc(hi);
        emitLabel(L + 1);
        ir(Msp::SUB, 1, rc);
        emitJump(Msp::JC, L);
        releaseRegisters(count);
        takeResult(node, value);
        storeShiftResult(node, target, keepValue);
        return;
    }
    internalError(node, "shift of an operand this size");
}

void genShiftRight(ExprTree *node, ExprTree *target, bool keepValue)
{
    ExprTree *value = node->kids[0], *count = node->kids[1];
    const int size = typeSize(node);
    const bool isSigned = opSuffix(node->op) == SuffixI;
    const bool constant = isConstantNode(count);
    const bool cpux = ctx().cpux;
    if (target && !keepValue && constant && count->value.i == 1) {
        Operand x = addressOperand(target);
        if (size == 1) {
            if (isSigned) {
                emitSingleOperand(Msp::RRA | Msp::Byte, x);
            } else {
                clrc();
                emitSingleOperand(Msp::RRC | Msp::Byte, x);
            }
        } else {
            offsetOperand(x, size - 2);
            if (!isSigned)
                clrc();
            emitSingleOperand(isSigned ? Msp::RRA : Msp::RRC, x);
            for (int i = size / 2 - 2; i >= 0; --i) {
                offsetOperand(x, -2);
                emitSingleOperand(Msp::RRC, x);
            }
        }
        releaseRegisters(target);
        genExpr(value, false, 0, 0);
        return;
    }
    if (size <= 2 && constant) {
        int d = int(count->value.i & 15);
        if (!target && size == 2 && d == 8 && isPlainVariableLoad(value)) {
            Operand high = sourceOperand(value, false);
            offsetOperand(high, 1);
            releaseRegisters(value);
            allocateRegisters(node, 16, true);
            const int reg = cg(node).reg;
            emitTwoOperandFromRecords(Msp::MOV | Msp::Byte, high, registerDestination(reg));
            if (isSigned)
                one(Msp::SXT, reg);
            return;
        }
        const int reg = loadShifted(value, target);
        takeResult(node, value);
        if (size == 1 && isSigned) {
            shiftRightArithmetic(d > 7 ? 7 : d, reg, 1);
        } else if (!isSigned && (cpux || d < 12)) {
            if (d == 7) {
                ir(Msp::BIT, 128, reg);
                one(Msp::SWPB, reg);
                rr(Msp::MOV | Msp::Byte, reg, reg);
                rlc(reg);
            } else if (d >= 8) {
                one(Msp::SWPB, reg);
                rr(Msp::MOV | Msp::Byte, reg, reg);
                shiftRightArithmetic(d - 8, reg, 2);
            } else if (d >= 1) {
                if (cpux) {
                    shiftRightLogical(d, reg);
                } else {
                    clrc();
                    one(Msp::RRC, reg);
                    shiftRightArithmetic(d - 1, reg, 2);
                }
            }
        } else if (!isSigned) {
            rla(reg);
            for (int k = 0; k < 16 - d; ++k)
                rlc(reg);
            ir(Msp::AND, (1 << (16 - d)) - 1, reg);
        } else {
            if (d > 7) {
                one(Msp::SWPB, reg);
                one(Msp::SXT, reg);
                d -= 8;
            }
            shiftRightArithmetic(d, reg, 2);
        }
        storeShiftResult(node, target, keepValue);
        return;
    }
    if (size <= 2 || size == 4) {
        if (!constant) {
            loadShifted(value, target);
            loadToScratch(count);
            const int lo = holdInRegisters({value, count}), rc = cg(count).reg;
            const int L = newLabel(2);
            const std::uint32_t byte = size == 1 ? Msp::Byte : 0;
            emitJump(Msp::JMP, L + 1);
            emitLabel(L);
            if (size == 4) {
                if (!isSigned)
                    clrc();
                one((isSigned ? Msp::RRA : Msp::RRC), lo + 1);
                one(Msp::RRC, lo);
            } else if (isSigned) {
                one(Msp::RRA | byte, lo);
            } else {
                clrc();
                one(Msp::RRC | byte, lo);
            }
            emitLabel(L + 1);
            ir(Msp::SUB, 1, rc);
            emitJump(Msp::JC, L);
            releaseRegisters(count);
            takeResult(node, value);
            storeShiftResult(node, target, keepValue);
            return;
        }
    }
    if (size == 4) {
        const int d = int(count->value.i & 31);
        loadShifted(value, target);
        takeResult(node, value);
        const int lo = cg(node).reg, hi = lo + 1;
        auto rraHiRrcLo = [&](int times) {
            for (int k = 0; k < times; ++k) {
                one(Msp::RRA, hi);
                one(Msp::RRC, lo);
            }
        };
        if (!isSigned) {
            if (d == 0) {
            } else if (d <= 7) {
                clrc();
                one(Msp::RRC, hi);
                one(Msp::RRC, lo);
                rraHiRrcLo(d - 1);
            } else if (d <= 13) {
                one(Msp::SWPB, hi);
                one(Msp::SWPB, lo);
                rr(Msp::XOR | Msp::Byte, hi, lo);
                rr(Msp::XOR, hi, lo);
                rr(Msp::MOV | Msp::Byte, hi, hi);
                rraHiRrcLo(d - 8);
            } else if (d == 14) {
                for (int k = 0; k < 2; ++k) {
                    rla(lo);
                    rlc(hi);
                    ir(Msp::ADDC, 0, lo);
                }
                rr(Msp::XOR, lo, hi);
                rr(Msp::XOR, hi, lo);
                rr(Msp::XOR, lo, hi);
                ir(Msp::AND, 3, hi);
            } else if (d == 15) {
                rla(lo);
                rr(Msp::MOV, hi, lo);
                rlc(lo);
                ir(Msp::MOV, 0, hi);
                ir(Msp::ADDC, 0, hi);
            } else if (d == 16) {
                rr(Msp::MOV, hi, lo);
                ir(Msp::MOV, 0, hi);
            } else if (d <= 22) {
                rr(Msp::MOV, hi, lo);
                ir(Msp::MOV, 0, hi);
                clrc();
                one(Msp::RRC, lo);
                for (int k = 0; k < d - 17; ++k)
                    one(Msp::RRA, lo);
            } else if (d == 23) {
                one(Msp::SWPB, hi);
                rr(Msp::MOV | Msp::Byte, hi, lo);
                rla(hi);
                rlc(lo);
                ir(Msp::MOV, 0, hi);
            } else if (d <= 29) {
                one(Msp::SWPB, hi);
                rr(Msp::MOV | Msp::Byte, hi, lo);
                ir(Msp::MOV, 0, hi);
                for (int k = 0; k < d - 24; ++k)
                    one(Msp::RRA, lo);
            } else if (d == 30) {
                rla(hi);
                rlc(hi);
                rlc(hi);
                rr(Msp::MOV, hi, lo);
                ir(Msp::AND, 3, lo);
                ir(Msp::MOV, 0, hi);
            } else {
                rla(hi);
                ir(Msp::MOV, 0, lo);
                ir(Msp::MOV, 0, hi);
                rlc(lo);
            }
        } else {
            int n = d;
            if (d == 31) {
                rla(hi);
                rr(Msp::SUBC, lo, lo);
                inv(lo);
                rr(Msp::MOV, lo, hi);
                n = 0;
            } else if (d >= 16) {
                rr(Msp::MOV, hi, lo);
                rla(hi);
                rr(Msp::SUBC, hi, hi);
                inv(hi);
                n = d - 16;
            }
            if (n > 7) {
                one(Msp::SWPB, hi);
                one(Msp::SWPB, lo);
                rr(Msp::XOR | Msp::Byte, hi, lo);
                rr(Msp::XOR, hi, lo);
                one(Msp::SXT, hi);
                n -= 8;
            }
            if (d < 17)
                rraHiRrcLo(n);
            else
                for (int k = 0; k < n; ++k)
                    one(Msp::RRA, lo);
        }
        storeShiftResult(node, target, keepValue);
        return;
    }
    internalError(node, "shift of an operand this size");
}
