// Addition, subtraction, the bitwise operators, negation and the shifts on register groups
// (least significant word lowest), with the sequences that avoid a loop for constant counts.
#include "toolchain/compiler/ExpressionCodeGen.h"

#include "toolchain/compiler/CSymbols.h"
#include "toolchain/compiler/CTypes.h"
#include "toolchain/compiler/Compilation.h"
#include "toolchain/compiler/ExprTree.h"
#include "toolchain/compiler/InstructionEmission.h"
#include "toolchain/compiler/RegisterAllocation.h"

#include <utility>

namespace {


// Register-to-register and immediate-to-register instructions.
void rr(Compilation &comp, std::uint32_t op, int src, int dst) { emitTwoOperandFromRecords(comp, op, registerOperand(src), registerDestination(dst)); }
void ir(Compilation &comp, std::uint32_t op, std::int64_t k, int dst) { emitTwoOperandFromRecords(comp, op, immediateOperand(k), registerDestination(dst)); }
void one(Compilation &comp, std::uint32_t op, int reg) { emitInsn(comp, op | std::uint32_t(reg)); }
void clrc(Compilation &comp) { emitTwoOperandFromRecords(comp, Msp::BIC, immediateOperand(std::int64_t(1)), registerDestination(2)); }
void rla(Compilation &comp, int r) { rr(comp, Msp::ADD, r, r); }
void rlc(Compilation &comp, int r) { rr(comp, Msp::ADDC, r, r); }
void inv(Compilation &comp, int r) { ir(comp, Msp::XOR, -1, r); }

bool isFourByteWidening(const ExprTree *t)
{
    return t && generic(t->op) == CVU && t->kids[0] && typeSize(t) == 4 && typeSize(t->kids[0]) == 2;
}

// Loads left into scratch registers and builds right's source operand, in the order that
// keeps a call on one side from destroying the other.
void evaluatePair(Compilation &comp, ExprTree *left, ExprTree *right)
{
    if (isCallFree(comp, right)) {
        loadToScratch(comp, left);
        destOperand(comp, left);
        sourceOperand(comp, right, false);
    } else {
        sourceOperand(comp, right, false);
        loadToScratch(comp, left);
        destOperand(comp, left);
    }
}

// Operand order of the commutative operators; returns {destination, source}.
std::pair<ExprTree *, ExprTree *> commutativeOrder(Compilation &comp, ExprTree *node)
{
    ExprTree *l = node->kids[0], *r = node->kids[1];
    if (isDirectOperand(l) && !isConstantNode(r))
        std::swap(l, r);
    if (isCallFree(comp, l) && !isCallFree(comp, r))
        std::swap(l, r);
    if (generic(node->op) == ADD && !isCallFree(comp, l) && !isCallFree(comp, r) && registerNeed(r) < registerNeed(l))
        std::swap(l, r);
    return {l, r};
}

void finishBinary(Compilation &comp, ExprTree *node, int code, ExprTree *dst, ExprTree *src)
{
    emitBinaryOp(comp, node, code, cg(src).operand, cg(dst).operand);
    releaseRegisters(comp, src);
    takeResult(comp, node, dst);
}

// The register value of node, loaded for a shift: in place for a target, else private.
int loadShifted(Compilation &comp, ExprTree *value, ExprTree *target)
{
    if (target)
        loadToRegister(comp, value, false);
    else
        loadToScratch(comp, value);
    return cg(value).reg;
}

// A variable that may be read a byte at a time.
bool isPlainVariableLoad(const ExprTree *t)
{
    if (!t || generic(t->op) != INDIR || !t->kids[0] || isVolatileAccess(t))
        return false;
    const ExprTree *a = t->kids[0];
    const int g = generic(a->op);
    if (g == ADDRG)
        return !(a->symbol && isGlobalSymbol(a->symbol) && a->symbol->reg);
    return (g == ADDRF || g == ADDRL) && a->symbol && !inRegisters(a->symbol);
}

// A read of a variable that gives the same value however often it is repeated.
bool isSteadyVariableRead(const ExprTree *t)
{
    if (!t || generic(t->op) != INDIR || !t->kids[0] || !t->type || hasQualifier(t->type, KindVolatile))
        return false;
    const ExprTree *a = t->kids[0];
    const int g = generic(a->op);
    return (g == ADDRG || g == ADDRF || g == ADDRL) && a->symbol && a->symbol->type &&
           !hasQualifier(a->symbol->type, KindVolatile);
}

// A read of a variable by its name, which reaches it without an address register.
bool isNamedVariableRead(const ExprTree *t)
{
    if (!t || generic(t->op) != INDIR || !t->kids[0] || !t->kids[0]->symbol)
        return false;
    const int g = generic(t->kids[0]->op);
    return g == ADDRG || g == ADDRF || g == ADDRL;
}

// The signed pair lo (low word), lo + 1 (high word) shifted right by d (0-31) places.
void shiftPairRightSigned(Compilation &comp, int lo, int d)
{
    const int hi = lo + 1;
    int n = d;
    if (d == 31) {
        rla(comp, hi);
        rr(comp, Msp::SUBC, lo, lo);
        inv(comp, lo);
        rr(comp, Msp::MOV, lo, hi);
        n = 0;
    } else if (d >= 16) {
        rr(comp, Msp::MOV, hi, lo);
        rla(comp, hi);
        rr(comp, Msp::SUBC, hi, hi);
        inv(comp, hi);
        n = d - 16;
    }
    if (n > 7) {
        one(comp, Msp::SWPB, hi);
        one(comp, Msp::SWPB, lo);
        rr(comp, Msp::XOR | MSP430ByteBit, hi, lo);
        rr(comp, Msp::XOR, hi, lo);
        one(comp, Msp::SXT, hi);
        n -= 8;
    }
    if (d < 17) {
        for (int k = 0; k < n; ++k) {
            one(comp, Msp::RRA, hi);
            one(comp, Msp::RRC, lo);
        }
    } else {
        for (int k = 0; k < n; ++k)
            one(comp, Msp::RRA, lo);
    }
}

// Constant shifts of a group of registers from lo up (least significant word lowest): the
// whole words move first, eight places are a byte swap of every word kept with two XORs per
// neighbouring pair, and the rest go one place at a time through the carry. groupShiftWords
// counts the words each one emits.
enum class GroupShift { Left, RightLogical, RightSigned };

int singleRotations(int n, bool cpux) { return cpux ? (n + 3) / 4 : n; }

int groupShiftWords(GroupShift kind, int words, int n, bool cpux)
{
    const int whole = n / 16, kept = words - whole;
    int places = n % 16;
    int total = 0;
    if (whole > 0)
        total += kind == GroupShift::RightSigned ? kept + 3 + whole : words;
    bool topClear = kind == GroupShift::RightSigned;  // RRA brings in the right bit
    if (places >= 8) {
        total += 3 * kept - 1;
        places -= 8;
        topClear = true;
    }
    if (places == 0)
        return total;
    if (kept == 1) {
        if (kind == GroupShift::RightLogical && !topClear)
            return total + (cpux ? singleRotations(places, true) : places + 1);
        return total + singleRotations(places, cpux);
    }
    return total + places * kept + (kind == GroupShift::RightLogical && !topClear ? 1 : 0);
}

void shiftGroupLeft(Compilation &comp, int lo, int words, int n)
{
    const int whole = n / 16, kept = words - whole, bottom = lo + whole;
    int places = n % 16;
    if (whole > 0) {
        for (int i = words - 1; i >= whole; --i)
            rr(comp, Msp::MOV, lo + i - whole, lo + i);
        for (int i = 0; i < whole; ++i)
            ir(comp, Msp::MOV, 0, lo + i);
    }
    if (places >= 8) {
        // Each word takes its own low byte and the high byte of the word below: a byte XOR
        // (which clears the high byte), a word XOR and a swap; the lowest its low byte alone.
        for (int i = lo + words - 1; i > bottom; --i) {
            rr(comp, Msp::XOR | MSP430ByteBit, i - 1, i);
            rr(comp, Msp::XOR, i - 1, i);
            one(comp, Msp::SWPB, i);
        }
        rr(comp, Msp::MOV | MSP430ByteBit, bottom, bottom);
        one(comp, Msp::SWPB, bottom);
        places -= 8;
    }
    if (kept == 1) {
        shiftLeft(comp, places, bottom, 2);
        return;
    }
    for (int k = 0; k < places; ++k) {
        rla(comp, bottom);
        for (int i = bottom + 1; i < lo + words; ++i)
            rlc(comp, i);
    }
}

// The byte step of the right shifts: each kept word takes its own high byte and the low byte
// of the word above (swapped, a byte XOR and a word XOR); the top one is left swapped.
void shiftGroupRightBytes(Compilation &comp, int lo, int kept)
{
    for (int i = 0; i < kept; ++i)
        one(comp, Msp::SWPB, lo + i);
    for (int i = 0; i + 1 < kept; ++i) {
        rr(comp, Msp::XOR | MSP430ByteBit, lo + i + 1, lo + i);
        rr(comp, Msp::XOR, lo + i + 1, lo + i);
    }
}

void shiftGroupRightLogical(Compilation &comp, int lo, int words, int n)
{
    const int whole = n / 16, kept = words - whole, top = lo + kept - 1;
    int places = n % 16;
    if (whole > 0) {
        for (int i = 0; i < kept; ++i)
            rr(comp, Msp::MOV, lo + i + whole, lo + i);
        for (int i = kept; i < words; ++i)
            ir(comp, Msp::MOV, 0, lo + i);
    }
    bool topClear = false;
    if (places >= 8) {
        shiftGroupRightBytes(comp, lo, kept);
        rr(comp, Msp::MOV | MSP430ByteBit, top, top);
        places -= 8;
        topClear = true;
    }
    if (places == 0)
        return;
    if (kept == 1) {
        if (topClear) {
            shiftRightArithmetic(comp, places, top, 2);
        } else if (comp.codeGen.cpux) {
            shiftRightLogical(comp, places, top);
        } else {
            clrc(comp);
            one(comp, Msp::RRC, top);
            shiftRightArithmetic(comp, places - 1, top, 2);
        }
        return;
    }
    // Once the top bit is clear, an arithmetic shift of the top word brings in the zero.
    for (int k = 0; k < places; ++k) {
        if (!topClear) {
            clrc(comp);
            one(comp, Msp::RRC, top);
            topClear = true;
        } else {
            one(comp, Msp::RRA, top);
        }
        for (int i = top - 1; i >= lo; --i)
            one(comp, Msp::RRC, i);
    }
}

void shiftGroupRightSigned(Compilation &comp, int lo, int words, int n)
{
    const int whole = n / 16;
    for (int i = 0; whole > 0 && i + whole < words; ++i)
        rr(comp, Msp::MOV, lo + i + whole, lo + i);
    const int kept = words - whole;
    if (whole > 0) {
        // The words above the moved ones repeat the sign.
        rr(comp, Msp::MOV, lo + kept - 1, lo + kept);
        rla(comp, lo + kept);
        rr(comp, Msp::SUBC, lo + kept, lo + kept);
        inv(comp, lo + kept);
        for (int i = kept + 1; i < words; ++i)
            rr(comp, Msp::MOV, lo + kept, lo + i);
    }
    int places = n % 16;
    if (places >= 8) {
        shiftGroupRightBytes(comp, lo, kept);
        one(comp, Msp::SXT, lo + kept - 1);
        places -= 8;
    }
    if (kept == 1) {
        shiftRightArithmetic(comp, places, lo, 2);
        return;
    }
    for (int k = 0; k < places; ++k) {
        one(comp, Msp::RRA, lo + kept - 1);
        for (int i = kept - 2; i >= 0; --i)
            one(comp, Msp::RRC, lo + i);
    }
}

// x << n and x >> (16 - n) of one unsigned 16-bit variable: the count n (1 or 15) of a
// rotation to the left, else 0.
int rotationCount(const ExprTree *node)
{
    if (typeSize(node) != 2)
        return 0;
    for (int side = 0; side < 2; ++side) {
        const ExprTree *left = node->kids[side], *right = node->kids[1 - side];
        if (!left || !right || generic(left->op) != LSH || generic(right->op) != RSH ||
            opSuffix(right->op) != SuffixU || typeSize(left) != 2 || typeSize(right) != 2 ||
            !isConstantNode(left->kids[1]) || !isConstantNode(right->kids[1]) ||
            !sameTree(left->kids[0], right->kids[0]) || !isSteadyVariableRead(left->kids[0]) ||
            typeSize(left->kids[0]) != 2)
            continue;
        const std::int64_t n = left->kids[1]->value.i, m = right->kids[1]->value.i;
        if ((n == 1 && m == 15) || (n == 15 && m == 1))
            return int(n);
    }
    return 0;
}

void storeShiftResult(Compilation &comp, ExprTree *node, ExprTree *target, bool keepValue)
{
    if (!target)
        return;
    addressOperand(comp, target);
    emitMoveBytes(comp, cg(node).operand, cg(target).operand, typeSize(node));
    releaseRegisters(comp, target);
    if (!keepValue)
        releaseRegisters(comp, node);
}

} // namespace

void genAdd(Compilation &comp, ExprTree *node)
{
    ExprTree *l = node->kids[0], *r = node->kids[1];
    if (typeSize(node) == 4 && (isFourByteWidening(r) || isFourByteWidening(l))) {
        ExprTree *wide = isFourByteWidening(r) ? l : r;
        ExprTree *z = (wide == l ? r : l)->kids[0];
        if (typeSize(wide) == 4) {
            evaluatePair(comp, wide, z);
            const int reg = holdInRegisters(comp, {wide});
            emitTwoOperandFromRecords(comp, Msp::ADD, cg(z).operand, registerDestination(reg));
            ir(comp, Msp::ADDC, 0, reg + 1);
            releaseRegisters(comp, z);
            releaseRegisters(comp, wide == l ? r : l);
            takeResult(comp, node, wide);
            return;
        }
    }
    for (int side = 0; side < 2; ++side) {
        ExprTree *shift = node->kids[side], *other = node->kids[1 - side];
        if (shift && generic(shift->op) == LSH && isConstantNode(shift->kids[1]) &&
            shift->kids[1]->value.i == 1 && isDirectOperand(shift->kids[0]) &&
            typeSize(shift) == typeSize(node)) {
            ExprTree *z = shift->kids[0];
            evaluatePair(comp, other, z);
            emitBinaryOp(comp, node, ADD, cg(z).operand, cg(other).operand);
            emitBinaryOp(comp, node, ADD, cg(z).operand, cg(other).operand);
            releaseRegisters(comp, z);
            takeResult(comp, node, other);
            return;
        }
    }
    auto [dst, src] = commutativeOrder(comp, node);
    evaluatePair(comp, dst, src);
    finishBinary(comp, node, ADD, dst, src);
}

void genSub(Compilation &comp, ExprTree *node)
{
    ExprTree *l = node->kids[0], *r = node->kids[1];
    if (opSuffix(node->op) == SuffixF)
        internalError(comp, node, "floating subtraction reached the integer generator");
    if (typeSize(node) == 4 && isFourByteWidening(r) && typeSize(l) == 4) {
        ExprTree *z = r->kids[0];
        evaluatePair(comp, l, z);
        const int reg = holdInRegisters(comp, {l});
        emitTwoOperandFromRecords(comp, Msp::SUB, cg(z).operand, registerDestination(reg));
        ir(comp, Msp::SUBC, 0, reg + 1);
        releaseRegisters(comp, z);
        takeResult(comp, node, l);
        return;
    }
    evaluatePair(comp, l, r);
    finishBinary(comp, node, SUB, l, r);
}

void genBitwise(Compilation &comp, ExprTree *node)
{
    const int g = generic(node->op);
    ExprTree *l = node->kids[0], *r = node->kids[1];
    // A rotation by one place through the carry: the variable is read once, the other shift
    // of it is never evaluated.
    if (const int count = g == BOR ? rotationCount(node) : 0) {
        ExprTree *x = generic(l->op) == LSH ? l->kids[0] : r->kids[0];
        loadToScratch(comp, x);
        const int reg = cg(x).reg;
        if (count == 1) {
            rr(comp, Msp::ADD, reg, reg);
            ir(comp, Msp::ADDC, 0, reg);
        } else {
            ir(comp, Msp::BIT, 1, reg);
            one(comp, Msp::RRC, reg);
        }
        takeResult(comp, node, x);
        return;
    }
    if (g == BAND) {
        for (int side = 0; side < 2; ++side) {
            ExprTree *com = node->kids[side], *other = node->kids[1 - side];
            if (com && generic(com->op) == BCOM) {
                ExprTree *z = com->kids[0];
                evaluatePair(comp, other, z);
                emitBinaryOp(comp, node, BCOM, cg(z).operand, cg(other).operand);
                releaseRegisters(comp, z);
                takeResult(comp, node, other);
                return;
            }
        }
    }
    if (g == BOR && typeSize(node) == 4) {
        for (int side = 0; side < 2; ++side) {
            ExprTree *w = node->kids[side], *wide = node->kids[1 - side];
            if (isFourByteWidening(w) && typeSize(wide) == 4) {
                ExprTree *z = w->kids[0];
                evaluatePair(comp, wide, z);
                // Conditional code in z may have sent the wide value to the spill area.
                const int wideRegister = holdInRegisters(comp, {wide});
                emitTwoOperandFromRecords(comp, Msp::BIS, cg(z).operand, registerDestination(wideRegister));
                releaseRegisters(comp, z);
                takeResult(comp, node, wide);
                return;
            }
        }
    }
    // A wide value worked out in registers, combined with a bitwise pair of variables read by
    // name (x & (a ^ b)): each word of the pair is formed in one scratch register and combined
    // at once, instead of the pair taking a register group of its own beside x's.
    if (typeSize(node) >= 4) {
        for (int side = 0; side < 2; ++side) {
            ExprTree *pair = node->kids[side], *other = node->kids[1 - side];
            const int pg = pair ? generic(pair->op) : 0;
            if ((pg != BAND && pg != BOR && pg != BXOR) || typeSize(pair) != typeSize(node) ||
                isDirectOperand(other) || !isCallFree(comp, pair))
                continue;
            ExprTree *a = pair->kids[0], *b = pair->kids[1];
            if (!isNamedVariableRead(a) || !isNamedVariableRead(b) || typeSize(a) != typeSize(node) ||
                typeSize(b) != typeSize(node))
                continue;
            loadToScratch(comp, other);
            sourceOperand(comp, a, false);
            sourceOperand(comp, b, false);
            ExprTree *scratch = newTree(int(CNST) + int(SuffixU), comp.types.unsignedType, nullptr, nullptr);
            allocateRegisters(comp, scratch, 16, true);
            const int reg = holdInRegisters(comp, {other, scratch}), t = cg(scratch).reg;
            Operand x = sourceOperand(comp, a, false), y = sourceOperand(comp, b, false);
            for (int i = 0; i < typeSize(node) / 2; ++i) {
                if (i) {
                    offsetOperand(x, 2);
                    offsetOperand(y, 2);
                }
                emitTwoOperandFromRecords(comp, Msp::MOV, x, registerDestination(t));
                emitBinaryOpSized(comp, 2, pg, y, registerDestination(t));
                emitBinaryOpSized(comp, 2, g, registerOperand(t), registerDestination(reg + i));
            }
            releaseRegisters(comp, scratch);
            releaseRegisters(comp, b);
            releaseRegisters(comp, a);
            takeResult(comp, node, other);
            return;
        }
    }
    (void)l;
    (void)r;
    auto [dst, src] = commutativeOrder(comp, node);
    evaluatePair(comp, dst, src);
    finishBinary(comp, node, g, dst, src);
}

void genComplement(Compilation &comp, ExprTree *node)
{
    ExprTree *z = node->kids[0];
    loadToScratch(comp, z);
    takeResult(comp, node, z);
    const int reg = cg(node).reg;
    const int size = typeSize(node);
    if (size == 1) {
        ir(comp, Msp::XOR | MSP430ByteBit, -1, reg);
        return;
    }
    for (int k = 0; k < groupSize(size); ++k)
        inv(comp, reg + k);
}

void genNegate(Compilation &comp, ExprTree *node)
{
    ExprTree *z = node->kids[0];
    loadToScratch(comp, z);
    takeResult(comp, node, z);
    const int reg = cg(node).reg;
    const int size = typeSize(node);
    if (opSuffix(node->op) == SuffixF) {
        // The sign alone flips: -0 is the negation of +0, and a subnormal whose top word is
        // zero is negated like any other number.
        ir(comp, Msp::XOR, 0x8000, reg + groupSize(size) - 1);
        return;
    }
    if (size == 1) {
        ir(comp, Msp::XOR | MSP430ByteBit, -1, reg);
        ir(comp, Msp::ADD | MSP430ByteBit, 1, reg);
        return;
    }
    const int words = groupSize(size);
    for (int k = 0; k < words; ++k)
        inv(comp, reg + k);
    ir(comp, Msp::ADD, 1, reg);
    for (int k = 1; k < words; ++k)
        ir(comp, Msp::ADDC, 0, reg + k);
}

void genShiftLeft(Compilation &comp, ExprTree *node, ExprTree *target, bool keepValue)
{
    ExprTree *value = node->kids[0], *count = node->kids[1];
    const int size = typeSize(node);
    const bool constant = isConstantNode(count);
    // In place, a volatile target would be read twice (ADD x, x, or the value read again for its
    // effects after the shift): it is loaded once, shifted in a register and stored.
    if (target && !keepValue && constant && count->value.i == 1 && !readsVolatile(value)) {
        Operand x = addressOperand(comp, target);
        if (size == 1) {
            emitTwoOperandFromRecords(comp, Msp::ADD | MSP430ByteBit, x, x);
        } else {
            for (int i = 0; i < size / 2; ++i) {
                if (i)
                    offsetOperand(x, 2);
                emitTwoOperandFromRecords(comp, i ? Msp::ADDC : Msp::ADD, x, x);
            }
        }
        releaseRegisters(comp, target);
        genExpr(comp, value, false, 0, 0);
        return;
    }
    if (size <= 2 && constant) {
        int n = int(count->value.i & 15);
        int reg;
        bool zeroExtended = false;
        if (!target && size == 2 && n > 7 && isPlainVariableLoad(value)) {
            const Operand low = sourceOperand(comp, value, false);
            releaseRegisters(comp, value);
            allocateRegisters(comp, node, 16, true);
            reg = cg(node).reg;
            emitTwoOperandFromRecords(comp, Msp::MOV | MSP430ByteBit, low, registerDestination(reg));
            one(comp, Msp::SWPB, reg);
            n -= 8;
            shiftLeft(comp, n, reg, 2);
            return;
        }
        if (!target && (generic(value->op) == CVU || generic(value->op) == CVI) && value->kids[0] &&
            typeSize(value->kids[0]) == 1 && generic(value->kids[0]->op) == INDIR &&
            opSuffix(value->kids[0]->op) == SuffixU) {
            loadToScratch(comp, value->kids[0]);
            takeResult(comp, value, value->kids[0]);
            cg(value).regCount = 1;
            zeroExtended = true;
            reg = cg(value).reg;
        } else {
            reg = loadShifted(comp, value, target);
        }
        takeResult(comp, node, value);
        if (n > 7 && size == 2) {
            if (!zeroExtended)
                rr(comp, Msp::MOV | MSP430ByteBit, reg, reg);
            one(comp, Msp::SWPB, reg);
            n -= 8;
        }
        shiftLeft(comp, n, reg, size == 1 ? 1 : 2);
        storeShiftResult(comp, node, target, keepValue);
        return;
    }
    if (size <= 2) {
        int reg, rc;
        if (isCallFree(comp, count)) {
            reg = loadShifted(comp, value, target);
            loadToScratch(comp, count);
        } else {
            loadToScratch(comp, count);
            reg = loadShifted(comp, value, target);
        }
        reg = holdInRegisters(comp, {value, count});
        rc = cg(count).reg;
        const int L = newLabel(comp, 2);
        ir(comp, Msp::CMP, 0, rc);
        emitJump(comp, Msp::JEQ, L + 1);
        emitLabel(comp, L);
        // A byte shifts as a byte: a byte variable's register keeps its high byte clear.
        rr(comp, size == 1 ? Msp::ADD | MSP430ByteBit : Msp::ADD, reg, reg);
        ir(comp, Msp::SUB, 1, rc);
        emitJump(comp, Msp::JNE, L);
        emitLabel(comp, L + 1);
        releaseRegisters(comp, count);
        takeResult(comp, node, value);
        storeShiftResult(comp, node, target, keepValue);
        return;
    }
    if (size == 4 && constant) {
        int n = int(count->value.i & 31);
        loadShifted(comp, value, target);
        takeResult(comp, node, value);
        const int lo = cg(node).reg, hi = lo + 1;
        if (n == 23) {
            rr(comp, Msp::MOV, lo, hi);
            rr(comp, Msp::MOV | MSP430ByteBit, hi, hi);
            one(comp, Msp::SWPB, hi);
            ir(comp, Msp::BIT, 0x100, lo);
            one(comp, Msp::RRC, hi);
            ir(comp, Msp::MOV, 0, lo);
            one(comp, Msp::RRC, lo);
        } else if (n >= 16) {
            rr(comp, Msp::MOV, lo, hi);
            ir(comp, Msp::MOV, 0, lo);
            shiftLeft(comp, n - 16, hi, 2);
        } else {
            if (n >= 8) {
                rr(comp, Msp::XOR | MSP430ByteBit, lo, hi);
                rr(comp, Msp::XOR, lo, hi);
                one(comp, Msp::SWPB, hi);
                rr(comp, Msp::MOV | MSP430ByteBit, lo, lo);
                one(comp, Msp::SWPB, lo);
                n -= 8;
            }
            for (; n > 0; --n) {
                rla(comp, lo);
                rlc(comp, hi);
            }
        }
        storeShiftResult(comp, node, target, keepValue);
        return;
    }
    if (size == 4) {
        if (isCallFree(comp, count)) {
            loadShifted(comp, value, target);
            loadToScratch(comp, count);
        } else {
            loadToScratch(comp, count);
            loadShifted(comp, value, target);
        }
        const int lo = holdInRegisters(comp, {value, count}), hi = lo + 1, rc = cg(count).reg;
        const int L = newLabel(comp, 2);
        emitJump(comp, Msp::JMP, L + 1);
        emitLabel(comp, L);
        rla(comp, lo);
        rlc(comp, hi);
        emitLabel(comp, L + 1);
        ir(comp, Msp::SUB, 1, rc);
        emitJump(comp, Msp::JC, L);
        releaseRegisters(comp, count);
        takeResult(comp, node, value);
        storeShiftResult(comp, node, target, keepValue);
        return;
    }
    if (size == 8 && constant) {
        loadShifted(comp, value, target);
        takeResult(comp, node, value);
        shiftGroupLeft(comp, cg(node).reg, 4, int(count->value.i));
        storeShiftResult(comp, node, target, keepValue);
        return;
    }
    internalError(comp, node, "shift of an operand this size");
}

void genShiftRight(Compilation &comp, ExprTree *node, ExprTree *target, bool keepValue)
{
    ExprTree *value = node->kids[0], *count = node->kids[1];
    const int size = typeSize(node);
    const bool isSigned = opSuffix(node->op) == SuffixI;
    const bool constant = isConstantNode(count);
    const bool cpux = comp.codeGen.cpux;
    // In place, a volatile target would be read twice (ADD x, x, or the value read again for its
    // effects after the shift): it is loaded once, shifted in a register and stored.
    if (target && !keepValue && constant && count->value.i == 1 && !readsVolatile(value)) {
        Operand x = addressOperand(comp, target);
        if (size == 1) {
            if (isSigned) {
                emitSingleOperand(comp, Msp::RRA | MSP430ByteBit, x);
            } else {
                clrc(comp);
                emitSingleOperand(comp, Msp::RRC | MSP430ByteBit, x);
            }
        } else {
            offsetOperand(x, size - 2);
            if (!isSigned)
                clrc(comp);
            emitSingleOperand(comp, isSigned ? Msp::RRA : Msp::RRC, x);
            for (int i = size / 2 - 2; i >= 0; --i) {
                offsetOperand(x, -2);
                emitSingleOperand(comp, Msp::RRC, x);
            }
        }
        releaseRegisters(comp, target);
        genExpr(comp, value, false, 0, 0);
        return;
    }
    if (size <= 2 && constant) {
        int d = int(count->value.i & 15);
        if (!target && size == 2 && d == 8 && isPlainVariableLoad(value)) {
            Operand high = sourceOperand(comp, value, false);
            offsetOperand(high, 1);
            releaseRegisters(comp, value);
            allocateRegisters(comp, node, 16, true);
            const int reg = cg(node).reg;
            emitTwoOperandFromRecords(comp, Msp::MOV | MSP430ByteBit, high, registerDestination(reg));
            if (isSigned)
                one(comp, Msp::SXT, reg);
            return;
        }
        const int reg = loadShifted(comp, value, target);
        takeResult(comp, node, value);
        if (size == 1 && isSigned) {
            shiftRightArithmetic(comp, d > 7 ? 7 : d, reg, 1);
        } else if (!isSigned && (cpux || d < 12)) {
            if (d == 7) {
                ir(comp, Msp::BIT, 128, reg);
                one(comp, Msp::SWPB, reg);
                rr(comp, Msp::MOV | MSP430ByteBit, reg, reg);
                rlc(comp, reg);
            } else if (d >= 8) {
                one(comp, Msp::SWPB, reg);
                rr(comp, Msp::MOV | MSP430ByteBit, reg, reg);
                shiftRightArithmetic(comp, d - 8, reg, 2);
            } else if (d >= 1) {
                if (cpux) {
                    shiftRightLogical(comp, d, reg);
                } else {
                    clrc(comp);
                    one(comp, Msp::RRC, reg);
                    shiftRightArithmetic(comp, d - 1, reg, 2);
                }
            }
        } else if (!isSigned) {
            rla(comp, reg);
            for (int k = 0; k < 16 - d; ++k)
                rlc(comp, reg);
            ir(comp, Msp::AND, (1 << (16 - d)) - 1, reg);
        } else {
            if (d > 7) {
                one(comp, Msp::SWPB, reg);
                one(comp, Msp::SXT, reg);
                d -= 8;
            }
            shiftRightArithmetic(comp, d, reg, 2);
        }
        storeShiftResult(comp, node, target, keepValue);
        return;
    }
    if (size <= 2 || size == 4) {
        if (!constant) {
            loadShifted(comp, value, target);
            loadToScratch(comp, count);
            const int lo = holdInRegisters(comp, {value, count}), rc = cg(count).reg;
            const int L = newLabel(comp, 2);
            const std::uint32_t byte = size == 1 ? MSP430ByteBit : 0;
            emitJump(comp, Msp::JMP, L + 1);
            emitLabel(comp, L);
            if (size == 4) {
                if (!isSigned)
                    clrc(comp);
                one(comp, (isSigned ? Msp::RRA : Msp::RRC), lo + 1);
                one(comp, Msp::RRC, lo);
            } else if (isSigned) {
                one(comp, Msp::RRA | byte, lo);
            } else {
                clrc(comp);
                one(comp, Msp::RRC | byte, lo);
            }
            emitLabel(comp, L + 1);
            ir(comp, Msp::SUB, 1, rc);
            emitJump(comp, Msp::JC, L);
            releaseRegisters(comp, count);
            takeResult(comp, node, value);
            storeShiftResult(comp, node, target, keepValue);
            return;
        }
    }
    if (size == 4) {
        const int d = int(count->value.i & 31);
        loadShifted(comp, value, target);
        takeResult(comp, node, value);
        const int lo = cg(node).reg, hi = lo + 1;
        auto rraHiRrcLo = [&](int times) {
            for (int k = 0; k < times; ++k) {
                one(comp, Msp::RRA, hi);
                one(comp, Msp::RRC, lo);
            }
        };
        if (!isSigned) {
            if (d == 0) {
            } else if (d <= 7) {
                clrc(comp);
                one(comp, Msp::RRC, hi);
                one(comp, Msp::RRC, lo);
                rraHiRrcLo(d - 1);
            } else if (d <= 13) {
                one(comp, Msp::SWPB, hi);
                one(comp, Msp::SWPB, lo);
                rr(comp, Msp::XOR | MSP430ByteBit, hi, lo);
                rr(comp, Msp::XOR, hi, lo);
                rr(comp, Msp::MOV | MSP430ByteBit, hi, hi);
                rraHiRrcLo(d - 8);
            } else if (d == 14) {
                for (int k = 0; k < 2; ++k) {
                    rla(comp, lo);
                    rlc(comp, hi);
                    ir(comp, Msp::ADDC, 0, lo);
                }
                rr(comp, Msp::XOR, lo, hi);
                rr(comp, Msp::XOR, hi, lo);
                rr(comp, Msp::XOR, lo, hi);
                ir(comp, Msp::AND, 3, hi);
            } else if (d == 15) {
                rla(comp, lo);
                rr(comp, Msp::MOV, hi, lo);
                rlc(comp, lo);
                ir(comp, Msp::MOV, 0, hi);
                ir(comp, Msp::ADDC, 0, hi);
            } else if (d == 16) {
                rr(comp, Msp::MOV, hi, lo);
                ir(comp, Msp::MOV, 0, hi);
            } else if (d <= 22) {
                rr(comp, Msp::MOV, hi, lo);
                ir(comp, Msp::MOV, 0, hi);
                clrc(comp);
                one(comp, Msp::RRC, lo);
                for (int k = 0; k < d - 17; ++k)
                    one(comp, Msp::RRA, lo);
            } else if (d == 23) {
                one(comp, Msp::SWPB, hi);
                rr(comp, Msp::MOV | MSP430ByteBit, hi, lo);
                rla(comp, hi);
                rlc(comp, lo);
                ir(comp, Msp::MOV, 0, hi);
            } else if (d <= 29) {
                one(comp, Msp::SWPB, hi);
                rr(comp, Msp::MOV | MSP430ByteBit, hi, lo);
                ir(comp, Msp::MOV, 0, hi);
                for (int k = 0; k < d - 24; ++k)
                    one(comp, Msp::RRA, lo);
            } else if (d == 30) {
                rla(comp, hi);
                rlc(comp, hi);
                rlc(comp, hi);
                rr(comp, Msp::MOV, hi, lo);
                ir(comp, Msp::AND, 3, lo);
                ir(comp, Msp::MOV, 0, hi);
            } else {
                rla(comp, hi);
                ir(comp, Msp::MOV, 0, lo);
                ir(comp, Msp::MOV, 0, hi);
                rlc(comp, lo);
            }
        } else {
            shiftPairRightSigned(comp, lo, d);
        }
        storeShiftResult(comp, node, target, keepValue);
        return;
    }
    if (size == 8 && constant) {
        loadShifted(comp, value, target);
        takeResult(comp, node, value);
        const int n = int(count->value.i);
        if (isSigned)
            shiftGroupRightSigned(comp, cg(node).reg, 4, n);
        else
            shiftGroupRightLogical(comp, cg(node).reg, 4, n);
        storeShiftResult(comp, node, target, keepValue);
        return;
    }
    internalError(comp, node, "shift of an operand this size");
}

bool shiftsInLine(const ExprTree *node, bool cpux)
{
    const int g = node ? generic(node->op) : 0;
    if ((g != LSH && g != RSH) || typeSize(node) != 8 || !node->kids[1] || !isConstantNode(node->kids[1]))
        return false;
    const std::int64_t n = node->kids[1]->value.i;
    if (n < 0 || n > 63)
        return false;
    const GroupShift kind = g == LSH ? GroupShift::Left
                            : opSuffix(node->op) == SuffixI ? GroupShift::RightSigned
                                                            : GroupShift::RightLogical;
    return groupShiftWords(kind, 4, int(n), cpux) <= kInLineShiftWords;
}

int signedPowerOfTwoDivisor(const ExprTree *node)
{
    if (!node || (generic(node->op) != DIV && generic(node->op) != MOD) || opSuffix(node->op) != SuffixI ||
        !node->type || !node->kids[0] || !isConstantNode(node->kids[1]))
        return -1;
    const int size = node->type->size;
    if (size != 2 && size != 4 && size != 8)
        return -1;
    const std::uint64_t mask = size == 8 ? ~0ULL : (1ULL << (8 * size)) - 1;
    const std::uint64_t v = node->kids[1]->value.u & mask;
    // A negative divisor (the sign bit alone among them) keeps the routine.
    if (v < 2 || (v & (v - 1)) != 0 || (v >> (8 * size - 1)) != 0)
        return -1;
    int n = 0;
    while ((v >> n) != 1)
        ++n;
    return n;
}

// C's quotient rounds toward zero, so a negative dividend is raised by 2^n - 1 before the
// arithmetic shift. The remainder keeps the dividend's sign: the low n bits of a negative
// dividend, when they are not all zero, less 2^n (the bits above them all set).
void genDivideByPowerOfTwo(Compilation &comp, ExprTree *node)
{
    const int n = signedPowerOfTwoDivisor(node);
    if (n < 0)
        internalError(comp, node, "division without a generator");
    ExprTree *value = node->kids[0];
    const int words = typeSize(node) / 2;
    loadToScratch(comp, value);
    const int lo = holdInRegisters(comp, {value});
    takeResult(comp, node, value);
    const int top = lo + words - 1;
    const int L = newLabel(comp, 3);
    const std::uint64_t low = (1ULL << n) - 1;
    ir(comp, Msp::CMP, 0, top);
    emitJump(comp, Msp::JGE, L);
    if (generic(node->op) == DIV) {
        for (int i = 0; i < words; ++i) {
            const std::int64_t part = std::int64_t(std::int16_t((low >> (16 * i)) & 0xFFFF));
            ir(comp, i == 0 ? Msp::ADD : Msp::ADDC, part, lo + i);
        }
        emitLabel(comp, L);
        if (words == 1) {
            int d = n;
            if (d > 7) {
                one(comp, Msp::SWPB, lo);
                one(comp, Msp::SXT, lo);
                d -= 8;
            }
            shiftRightArithmetic(comp, d, lo, 2);
        } else if (words == 2) {
            shiftPairRightSigned(comp, lo, n);
        } else {
            shiftGroupRightSigned(comp, lo, words, n);
        }
        return;
    }
    // The remainder: word `part` holds the highest of the n bits; those above it become 0,
    // or all ones for a negative dividend whose low bits are not all zero.
    const int part = n / 16, bits = n % 16;
    const int partial = bits ? part : -1;
    const std::int64_t partMask = (1 << bits) - 1;
    const int firstCleared = bits ? part + 1 : part;
    auto keepLowBits = [&]() {
        if (partial >= 0)
            ir(comp, Msp::AND, partMask, lo + partial);
        for (int i = firstCleared; i < words; ++i)
            ir(comp, Msp::MOV, 0, lo + i);
    };
    keepLowBits();
    // Every kept word zero: the remainder is 0. MOV leaves the flags of the AND.
    const int lastKept = partial >= 0 ? partial : part - 1;
    for (int i = lastKept; i >= 0; --i) {
        if (i != partial)
            ir(comp, Msp::CMP, 0, lo + i);
        emitJump(comp, i == 0 ? Msp::JEQ : Msp::JNE, i == 0 ? L + 1 : L + 2);
    }
    emitLabel(comp, L + 2);
    if (partial >= 0)
        ir(comp, Msp::BIS, std::int64_t(std::int16_t(~partMask)), lo + partial);
    for (int i = firstCleared; i < words; ++i)
        ir(comp, Msp::MOV, -1, lo + i);
    emitJump(comp, Msp::JMP, L + 1);
    emitLabel(comp, L);
    keepLowBits();
    emitLabel(comp, L + 1);
}
