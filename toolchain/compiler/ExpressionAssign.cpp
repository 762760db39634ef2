// Stores, integer conversions, sequencing, conditionals and jumping logic, and bit-fields:
// most rules here work on a memory operand directly instead of loading, changing and storing.
#include "toolchain/compiler/ExpressionCodeGen.h"

#include "objfile/VobjExpr.h"
#include "objfile/VobjMSP430Insn.h"
#include "toolchain/compiler/CSymbols.h"
#include "toolchain/compiler/CTypes.h"
#include "toolchain/compiler/CompilerDiagnostics.h"
#include "toolchain/compiler/ExprTree.h"
#include "toolchain/compiler/InstructionEmission.h"
#include "toolchain/compiler/RegisterAllocation.h"

#include <algorithm>
#include <cstdio>

namespace {

CodeGenContext &ctx() { return codeGenContext(); }

bool isConstantNode(const ExprTree *t)
{
    return t && generic(t->op) == CNST && opSuffix(t->op) != SuffixF;
}

bool isVolatileTarget(const ExprTree *address)
{
    const CType *t = address && address->type ? address->type : nullptr;
    if (t && isPointer(t)) {
        const CType *pointee = unqualifiedConst(t)->base;
        return pointee && hasQualifier(pointee, KindVolatile);
    }
    return false;
}

// An address that can be computed a second time with the same result and no effect: built from
// addresses, constants, reads and arithmetic only.
bool rereadableAddress(const ExprTree *t)
{
    if (!t)
        return true;
    switch (generic(t->op)) {
    case ADDRG: case ADDRF: case ADDRL: case CNST: case INDIR: case ADD: case SUB: case MUL: case LSH:
    case CVI: case CVU: case CVP:
        break;
    default:
        return false;
    }
    if (generic(t->op) == INDIR && isVolatileTarget(t->kids[0]))
        return false;
    return rereadableAddress(t->kids[0]) && rereadableAddress(t->kids[1]);
}

bool isRegisterVariableTarget(const ExprTree *address)
{
    return address && (generic(address->op) == ADDRF || generic(address->op) == ADDRL) &&
           address->symbol && inRegisters(address->symbol);
}

CType *integerTypeOfSize(int size, bool isSigned)
{
    const CTypeHandles &h = types();
    switch (size) {
    case 1: return isSigned ? h.signedCharType : h.unsignedCharType;
    case 4: return isSigned ? h.longType : h.unsignedLongType;
    case 8: return isSigned ? h.longLongType : h.unsignedLongLongType;
    default: return isSigned ? h.intType : h.unsignedType;
    }
}

int opOf(int genericCode, CType *type) { return genericCode + operatorSuffix(type); }

ExprTree *constantOf(CType *type, std::int64_t value) { return integerConstant(type, value); }

// The value of the assignment is a constant: load it when it is wanted.
void constantResult(ExprTree *asgn, std::int64_t value, bool keepValue)
{
    if (!keepValue)
        return;
    ExprTree *k = constantOf(integerTypeOfSize(typeSize(asgn), opSuffix(asgn->op) == SuffixI), value);
    loadToRegister(k, false);
    takeResult(asgn, k);
}

// container = container op constant, as a tree, so the store rules apply.
void updateContainer(ExprTree *containerAddress, CType *containerType, int op, std::int64_t k)
{
    ExprTree *load = newTree(opOf(INDIR, containerType), containerType, containerAddress, nullptr);
    ExprTree *value = newTree(opOf(op, containerType), containerType, load,
                              constantOf(containerType, k));
    ExprTree *store = newTree(opOf(ASGN, containerType), containerType, containerAddress, value);
    genAssign(store, false);
}

std::int64_t truncatedValue(std::int64_t v, int size)
{
    if (size >= 8)
        return v;
    return std::int64_t(std::uint64_t(v) & ((std::uint64_t(1) << (8 * size)) - 1));
}

} // namespace

// An update's value is its target, found where the update left it: in the target's own
// registers (a register variable's whole group) or in memory, reached through the one
// register that holds the address. Only in the first case does the result span the value's
// registers; counting the address register's neighbours too would make them the result's, and
// whoever takes the result over next (a comma, say) would take them from their owner.
void keepUpdatedValue(ExprTree *asgn, ExprTree *x, int size)
{
    CodeGenNode &result = cg(asgn);
    takeResult(asgn, x);
    if (!result.operand.form) {
        result.regCount = groupSize(size);
        result.operand = registerDestination(result.reg);
    } else if (isRegisterOperand(result.operand)) {
        result.regCount = groupSize(size);
    }
}

void checkTreeFreed(ExprTree *tree)
{
    std::vector<ExprTree *> stack{tree};
    while (!stack.empty()) {
        ExprTree *t = stack.back();
        stack.pop_back();
        if (!t)
            continue;
        if (t->targetNode) {
            const CodeGenNode &n = cg(t);
            const bool holds = (n.reg && !((ctx().pinnedRegisters >> n.reg) & 1)) ||
                               (n.operand.form && n.reg && !((ctx().pinnedRegisters >> n.reg) & 1));
            if (holds) {
                std::printf("THIS TREE NOT FREED\n");
                dumpTree(t);
                dumpTree(tree);
                return;
            }
        }
        stack.push_back(t->kids[1]);
        stack.push_back(t->kids[0]);
    }
}

void genAssign(ExprTree *asgn, bool keepValue)
{
    ExprTree *x = asgn->kids[0];
    ExprTree *e = asgn->kids[1];
    const int size = typeSize(asgn);

    if (opSuffix(asgn->op) == SuffixB) {
        const CType *t = unqualifiedConst(asgn->type);
        const int align = t->align > 0 ? t->align : 1;
        const int eg = generic(e->op);
        if (eg == INDIR) {
            // An array value read as an object is its address.
            ExprTree *from = e->kids[0];
            while (generic(from->op) == INDIR && isArray(from->type) && from->kids[0])
                from = from->kids[0];
            emitBlockCopy(x, from, size, align);
        } else if (eg == CALL) {
            genExpr(e, false, 0, 0);
        } else if (eg == RIGHT && e->kids[1] && generic(e->kids[1]->op) == INDIR) {
            genExpr(e->kids[0], false, 0, 0);
            emitBlockCopy(x, e->kids[1]->kids[0], size, align);
        } else if (eg == RIGHT && !e->kids[1] && e->kids[0] && generic(e->kids[0]->op) == CALL) {
            genExpr(e->kids[0], false, 0, 0);
        } else if (eg == RIGHT && e->kids[0] && e->kids[1]) {
            // x = (a, b): a for its effect, then x = b by whichever rule fits b.
            genExpr(e->kids[0], false, 0, 0);
            genAssign(newTree(asgn->op, asgn->type, x, e->kids[1]), false);
        } else if (eg == RIGHT && (e->kids[0] || e->kids[1])) {
            // A sequence of one part is that part.
            genAssign(newTree(asgn->op, asgn->type, x, e->kids[0] ? e->kids[0] : e->kids[1]), false);
        } else if (eg == COND && (opSuffix(e->op) == SuffixB || isStructOrUnion(e->type))) {
            genConditional(e, true);
            const Operand from = toSourceForm(cg(e).operand);
            const Operand to = addressOperand(x);
            emitMoveBytes(from, to, size);
            releaseRegisters(x);
            releaseRegisters(e);
        } else if (eg == COND) {
            genConditional(e, false);
        } else if (eg == ASGN && opSuffix(e->op) == SuffixB && rereadableAddress(e->kids[0])) {
            // x = (y = z): y is stored first, then copied to x.
            genAssign(e, false);
            emitBlockCopy(x, e->kids[0], size, align);
        } else if (eg == ASGN && opSuffix(e->op) == SuffixB && e->kids[1] && generic(e->kids[1]->op) == INDIR &&
                   rereadableAddress(e->kids[1]->kids[0])) {
            // y's address must be computed once; z still holds the value y was given (an
            // assignment between partly overlapping objects is undefined).
            genAssign(e, false);
            emitBlockCopy(x, e->kids[1]->kids[0], size, align);
        } else {
            reportError(8008, {});
        }
        return;
    }

    // Negation in place.
    if (!keepValue && generic(e->op) == NEG && e->kids[0] && generic(e->kids[0]->op) == INDIR &&
        sameTree(e->kids[0]->kids[0], x)) {
        Operand target = addressOperand(x);
        if (opSuffix(e->op) == SuffixF) {
            // Only the sign flips, for zeros and small subnormals (a zero top word) too.
            Operand top = target;
            offsetOperand(top, size - 2);
            emitTwoOperandFromRecords(Msp::XOR, immediateOperand(std::int64_t(0x8000)), top);
        } else if (size == 1) {
            emitTwoOperandFromRecords(Msp::XOR | Msp::Byte, immediateOperand(std::int64_t(-1)), target);
            emitTwoOperandFromRecords(Msp::ADD | Msp::Byte, immediateOperand(std::int64_t(1)), target);
        } else {
            Operand w = target;
            for (int i = 0; i < size / 2; ++i) {
                if (i)
                    offsetOperand(w, 2);
                emitTwoOperandFromRecords(Msp::XOR, immediateOperand(std::int64_t(-1)), w);
            }
            w = target;
            for (int i = 0; i < size / 2; ++i) {
                if (i)
                    offsetOperand(w, 2);
                emitTwoOperandFromRecords(i ? Msp::ADDC : Msp::ADD,
                                          immediateOperand(std::int64_t(i ? 0 : 1)), w);
            }
        }
        releaseRegisters(x);
        return;
    }

    // (x & c1) | c2 on the target itself.
    if (generic(e->op) == BOR && isConstantNode(e->kids[1]) && e->kids[0] &&
        generic(e->kids[0]->op) == BAND && isConstantNode(e->kids[0]->kids[1]) &&
        e->kids[0]->kids[0] && generic(e->kids[0]->kids[0]->op) == INDIR &&
        sameTree(e->kids[0]->kids[0]->kids[0], x) && !isVolatileTarget(x) &&
        typeSize(e) == size) {
        Operand target = addressOperand(x);
        emitBinaryOpSized(size, BAND, immediateOperand(constantOperand(e->kids[0]->kids[1])), target);
        target = cg(x).operand;
        emitBinaryOpSized(size, BOR, immediateOperand(constantOperand(e->kids[1])), target);
        if (keepValue)
            keepUpdatedValue(asgn, x, size);
        else
            releaseRegisters(x);
        return;
    }

    ExprTree *op = nullptr;
    if (!isCompoundAssignment(asgn, op)) {
        if (generic(e->op) == INDIR && e->kids[0] == x) {
            if (keepValue) {
                loadToRegister(e, false);
                takeResult(asgn, e);
            }
            return;
        }
        ExprTree *value = e;
        const int vg = generic(value->op);
        if (!keepValue && (vg == CVI || vg == CVU) && value->kids[0] &&
            typeSize(value) < typeSize(value->kids[0]) && typeSize(value) >= size &&
            opSuffix(value->kids[0]->op) != SuffixF)
            value = value->kids[0];
        if (!keepValue && size == 4 && generic(value->op) == CVU && value->kids[0] &&
            typeSize(value->kids[0]) == 2) {
            ExprTree *z = value->kids[0];
            if (isCallFree(x)) {
                sourceOperand(z, true);
                addressOperand(x);
            } else {
                addressOperand(x);
                sourceOperand(z, true);
            }
            Operand to = cg(x).operand;
            emitTwoOperandFromRecords(Msp::MOV, cg(z).operand, to);
            offsetOperand(to, 2);
            emitTwoOperandFromRecords(Msp::MOV, immediateOperand(std::int64_t(0)), to);
            releaseRegisters(z);
            releaseRegisters(x);
            return;
        }
        if (keepValue)
            loadToRegister(value, false);
        if (isCallFree(x)) {
            sourceOperand(value, true);
            addressOperand(x);
        } else {
            addressOperand(x);
            sourceOperand(value, true);
        }
        emitMoveBytes(cg(value).operand, cg(x).operand, size);
        releaseRegisters(x);
        if (keepValue)
            takeResult(asgn, value);
        else
            releaseRegisters(value);
        return;
    }

    // x = x op y, done on x's location.
    const int g = generic(op->op);
    ExprTree *y = op->kids[1];
    if ((g == ADD || g == SUB) && size == 4 && y && generic(y->op) == CVU && y->kids[0] &&
        typeSize(y->kids[0]) <= 2) {
        ExprTree *z = y->kids[0];
        if (typeSize(z) == 1)
            loadToRegister(z, false);
        if (isCallFree(x)) {
            sourceOperand(z, true);
            addressOperand(x);
        } else {
            addressOperand(x);
            sourceOperand(z, true);
        }
        Operand to = cg(x).operand;
        emitTwoOperandFromRecords(g == ADD ? Msp::ADD : Msp::SUB, cg(z).operand, to);
        offsetOperand(to, 2);
        emitTwoOperandFromRecords(g == ADD ? Msp::ADDC : Msp::SUBC, immediateOperand(std::int64_t(0)), to);
        releaseRegisters(z);
    } else if ((g == ADD || g == SUB) && y && generic(y->op) == LSH && isConstantNode(y->kids[1]) &&
               y->kids[1]->value.i == 1 && isRegisterVariableTarget(x) && typeSize(y) == size) {
        ExprTree *z = y->kids[0];
        sourceOperand(z, false);
        addressOperand(x);
        emitBinaryOpSized(size, g, cg(z).operand, cg(x).operand);
        emitBinaryOpSized(size, g, cg(z).operand, cg(x).operand);
        releaseRegisters(z);
    } else if (g == LSH || g == RSH) {
        if (g == LSH)
            genShiftLeft(op, x, keepValue);
        else
            genShiftRight(op, x, keepValue);
        if (keepValue)
            takeResult(asgn, op);
        return;
    } else if (g == BOR && size == 4 && y && generic(y->op) == CVU && y->kids[0] &&
               typeSize(y->kids[0]) == 2) {
        // A zero-extended word sets bits of the low word only; a wider source narrowed to 32
        // bits has both words and takes the general path.
        ExprTree *z = y->kids[0];
        if (isCallFree(x)) {
            sourceOperand(z, true);
            addressOperand(x);
        } else {
            addressOperand(x);
            sourceOperand(z, true);
        }
        emitTwoOperandFromRecords(Msp::BIS, cg(z).operand, cg(x).operand);
        releaseRegisters(z);
    } else if (g == ADD || g == SUB || g == BAND || g == BOR || g == BXOR) {
        int code = g;
        ExprTree *source = y;
        if (g == BAND && y && generic(y->op) == BCOM) {
            code = BCOM;
            source = y->kids[0];
        }
        if (typeSize(source) != size && isConstantNode(source))
            source = constantOf(integerTypeOfSize(size, opSuffix(source->op) == SuffixI),
                                source->value.i);
        if (typeSize(source) == 1 && size > 1 && !isConstantNode(source))
            loadToRegister(source, false);
        if (isCallFree(source)) {
            addressOperand(x);
            sourceOperand(source, false);
        } else {
            sourceOperand(source, false);
            addressOperand(x);
        }
        emitBinaryOpSized(size, code, cg(source).operand, cg(x).operand);
        releaseRegisters(source);
        if (source != y)
            releaseRegisters(y);
    } else {
        internalError(asgn, "compound assignment without a generator");
    }
    if (keepValue)
        keepUpdatedValue(asgn, x, size);
    else
        releaseRegisters(x);
}

void genConversion(ExprTree *node)
{
    ExprTree *z = node->kids[0];
    const int g = generic(node->op);
    if (opSuffix(z->op) == SuffixF || opSuffix(node->op) == SuffixF)
        internalError(node, "floating conversion reached the integer generator");
    const int n = typeSize(z), m = typeSize(node);
    CodeGenNode &r = cg(node);
    if (m < n) {
        if (generic(z->op) != INDIR || m == 1) {
            if (m == 1)
                loadToScratch(z);
            else
                loadToRegister(z, false);
            const int reg = cg(z).reg;
            const int count = cg(z).regCount;
            takeResult(node, z);
            // Only the low registers stay with the result.
            for (int k = groupSize(m); k < count; ++k)
                if (ctx().owners[reg + k] == node)
                    ctx().owners[reg + k] = nullptr;
            r.regCount = groupSize(m);
            r.operand = registerOperand(reg);
            if (m == 1) {
                if (g == CVI && opSuffix(node->op) == SuffixI)
                    emitInsn(Msp::SXT | std::uint32_t(reg));
                else
                    emitTwoOperandFromRecords(Msp::MOV | Msp::Byte, registerOperand(reg),
                                              registerDestination(reg));
            }
            return;
        }
        const Operand from = sourceOperand(z, true);
        if ((from.mode & 0x30) == 0x30 && from.mode != SrcImmediate) {
            const int p = operandRegister(from);
            allocateRegisters(node, 16, true);
            emitMoveBytes(from, registerDestination(r.reg), m);
            emitTwoOperandFromRecords(Msp::ADD, immediateOperand(std::int64_t(n - m)),
                                      registerDestination(p));
            releaseRegisters(z);
            return;
        }
        takeResult(node, z);
        if (isRegisterOperand(r.operand))
            r.regCount = groupSize(m);
        return;
    }
    if (m > n) {
        const bool sign = g == CVI || opSuffix(z->op) == SuffixI;
        if (!sign && n == 1 && m == 2 && generic(z->op) == INDIR && z->kids[0] &&
            (generic(z->kids[0]->op) == ADDRF || generic(z->kids[0]->op) == ADDRL) &&
            z->kids[0]->symbol && inRegisters(z->kids[0]->symbol)) {
            sourceOperand(z, false);
            takeResult(node, z);
            return;
        }
        loadToScratch(z);
        int old = cg(z).reg;
        if (n == 1) {
            if (sign)
                emitInsn(Msp::SXT | std::uint32_t(old));
            else if (generic(z->op) != INDIR && generic(z->op) != CALL)
                emitTwoOperandFromRecords(Msp::MOV | Msp::Byte, registerOperand(old),
                                          registerDestination(old));
        }
        if (n <= 2 && m >= 4) {
            releaseRegisters(z);
            allocateRegisters(node, 16, true);
            const int R = r.reg;
            if (old != R)
                emitTwoOperandFromRecords(Msp::MOV, registerOperand(old), registerDestination(R));
            if (!sign) {
                for (int k = 1; k < groupSize(m); ++k)
                    emitTwoOperandFromRecords(Msp::MOV, immediateOperand(std::int64_t(0)),
                                              registerDestination(R + k));
            } else {
                if (old != R + 1)
                    emitTwoOperandFromRecords(Msp::MOV, registerOperand(R), registerDestination(R + 1));
                emitTwoOperandFromRecords(Msp::XOR, immediateOperand(std::int64_t(-1)), registerDestination(R + 1));
                emitTwoOperandFromRecords(Msp::ADD, registerOperand(R + 1), registerDestination(R + 1));
                emitTwoOperandFromRecords(Msp::SUBC, registerOperand(R + 1), registerDestination(R + 1));
                if (m == 8) {
                    emitTwoOperandFromRecords(Msp::MOV, registerOperand(R + 1), registerDestination(R + 2));
                    emitTwoOperandFromRecords(Msp::MOV, registerOperand(R + 1), registerDestination(R + 3));
                }
            }
            return;
        }
        if (n == 4 && m == 8) {
            releaseRegisters(z);
            allocateRegisters(node, 16, true);
            const int R = r.reg;
            emitRegisterMove(old, R, 2);
            if (!sign) {
                emitTwoOperandFromRecords(Msp::MOV, immediateOperand(std::int64_t(0)), registerDestination(R + 2));
                emitTwoOperandFromRecords(Msp::MOV, immediateOperand(std::int64_t(0)), registerDestination(R + 3));
            } else {
                emitTwoOperandFromRecords(Msp::MOV, registerOperand(R + 1), registerDestination(R + 2));
                emitTwoOperandFromRecords(Msp::XOR, immediateOperand(std::int64_t(-1)), registerDestination(R + 2));
                emitTwoOperandFromRecords(Msp::ADD, registerOperand(R + 2), registerDestination(R + 2));
                emitTwoOperandFromRecords(Msp::SUBC, registerOperand(R + 2), registerDestination(R + 2));
                emitTwoOperandFromRecords(Msp::MOV, registerOperand(R + 2), registerDestination(R + 3));
            }
            return;
        }
        takeResult(node, z);
        r.regCount = groupSize(m);
        return;
    }
    if (g == CVI)
        loadToRegister(z, false);
    else
        genExpr(z, true, 0, 0);
    takeResult(node, z);
}

void genSequence(ExprTree *node, bool keepValue, int trueLabel, int falseLabel)
{
    ExprTree *l = node->kids[0], *r = node->kids[1];
    auto finish = [&](ExprTree *from) {
        if (from)
            takeResult(node, from);
        CodeGenNode &n = cg(node);
        if ((trueLabel || falseLabel) && (n.reg || n.operand.form))
            genExpr(node, keepValue, trueLabel, falseLabel);
        else if (!keepValue)
            releaseRegisters(node);
    };
    // A call with its arguments.
    if (l && generic(l->op) == ARG && r && generic(r->op) == CALL) {
        ctx().pendingArguments = l;
        genExpr(r, keepValue || trueLabel || falseLabel, 0, 0);
        finish(r);
        return;
    }
    // Post-increment: the old value, then the update.
    if (l && r && generic(l->op) == RIGHT && l->kids[0] && l->kids[1] &&
        generic(l->kids[1]->op) == ASGN && generic(l->kids[0]->op) == INDIR) {
        ExprTree *old = l->kids[0];
        ExprTree *asgn = l->kids[1];
        ExprTree *update = lookThroughSameSize(asgn->kids[1]);
        const int ug = generic(update->op);
        if (sameTree(old->kids[0], asgn->kids[0]) && (ug == ADD || ug == SUB) &&
            isConstantNode(update->kids[1]) && update->kids[0] &&
            generic(lookThroughSameSize(update->kids[0])->op) == INDIR &&
            sameTree(lookThroughSameSize(update->kids[0])->kids[0], asgn->kids[0]) &&
            typeSize(old) == typeSize(asgn) && opSuffix(asgn->op) != SuffixF) {
            const int size = typeSize(asgn);
            ExprTree *target = asgn->kids[0];
            const bool wanted = keepValue || trueLabel || falseLabel;
            if (wanted) {
                // The old value into its own registers (never a variable's own).
                loadToScratch(old);
            }
            addressOperand(target);
            ExprTree *step = update->kids[1];
            const Operand k = immediateOperand(std::int64_t(truncatedValue(step->value.i, size)));
            emitBinaryOpSized(size, ug, k, cg(target).operand);
            releaseRegisters(target);
            if (wanted) {
                finish(old);
            }
            return;
        }
    }
    // The same node read before an update and used after it (a bit-field post-increment).
    if (l && r && generic(l->op) == RIGHT && l->kids[0] == r && l->kids[1]) {
        // The old value moves to a holder the update cannot see, which re-reads the node.
        loadToScratch(r);
        ExprTree *holder = newTree(r->op, r->type, nullptr, nullptr);
        takeResult(holder, r);
        genExpr(l->kids[1], false, 0, 0);
        finish(holder);
        return;
    }
    if (!r) {
        genExpr(l, keepValue, trueLabel, falseLabel);
        if (keepValue && l && (cg(l).reg || cg(l).operand.form))
            takeResult(node, l);
        return;
    }
    genExpr(l, false, 0, 0);
    genExpr(r, keepValue, trueLabel, falseLabel);
    if (keepValue && (cg(r).reg || cg(r).operand.form))
        takeResult(node, r);
}

namespace {

// The store into the structure temporary that a conditional's arm ends with.
ExprTree *armTemporaryAddress(ExprTree *arm)
{
    while (arm) {
        const int g = generic(arm->op);
        if (g == ASGN)
            return arm->kids[0];
        if (g == RIGHT)
            arm = arm->kids[1] ? arm->kids[1] : arm->kids[0];
        else if (g == INDIR)
            return arm->kids[0];
        else
            return nullptr;
    }
    return nullptr;
}

// A rough count of the registers evaluating tree takes at its peak, counting each value as the
// group its size needs: operands evaluated one after the other share, both sides of an equal
// need add up.
int peakRegisters(ExprTree *tree)
{
    if (!tree)
        return 0;
    const int g = generic(tree->op);
    if (g == CNST || g == ADDRG || g == ADDRF || g == ADDRL)
        return 0;
    const int own = typeSize(tree) > 0 ? groupSize(typeSize(tree)) : 0;
    const int left = peakRegisters(tree->kids[0]), right = peakRegisters(tree->kids[1]);
    if (g == CALL)
        return std::max({8, left, right});
    if (tree->kids[0] && tree->kids[1])
        return std::max(left == right ? left + own : std::max(left, right), own);
    return std::max({left, right, own});
}

// The registers a conditional's condition and arms may want free when they begin: all of them
// when there is a call among them (the values waiting for it cannot move out of the way
// there), else their peak.
int conditionalRoom(ExprTree *c, ExprTree *a, ExprTree *b)
{
    if (!isCallFree(c) || !isCallFree(a) || !isCallFree(b))
        return 12;
    return std::min(12, std::max({peakRegisters(c), peakRegisters(a), peakRegisters(b)}));
}

// The right side of a && or || runs on some paths only. What is held when it begins must stay
// where it is on all of them: a call there would otherwise move a waiting value into a
// register it preserves on that path alone, and the code after the join would read it there.
class ShortCircuitCode {
public:
    explicit ShortCircuitCode(ExprTree *node)
    {
        evacuateRegisters(12, 4, false);
        m_previous = beginConditionalCode(conditionalRoom(node->kids[0], node->kids[1], nullptr));
    }
    ~ShortCircuitCode() { endConditionalCode(m_previous); }
    ShortCircuitCode(const ShortCircuitCode &) = delete;
    ShortCircuitCode &operator=(const ShortCircuitCode &) = delete;

private:
    int m_previous = 0;
};

} // namespace

void genConditional(ExprTree *node, bool keepValue)
{
    ExprTree *c = node->kids[0];
    ExprTree *arms = node->kids[1];
    ExprTree *a = arms ? arms->kids[0] : nullptr;
    ExprTree *b = arms ? arms->kids[1] : nullptr;
    const int size = typeSize(node);

    if (keepValue && size == 2 && isConstantNode(a) && isConstantNode(b) && c &&
        (generic(c->op) == EQ || generic(c->op) == NE) && isConstantNode(c->kids[1]) &&
        c->kids[1]->value.i == 0 && c->kids[0] && generic(c->kids[0]->op) == BAND &&
        typeSize(c->kids[0]) == 2) {
        const std::int64_t va = a->value.i, vb = b->value.i;
        const std::int64_t whenSet = generic(c->op) == NE ? va : vb;
        const std::int64_t whenClear = generic(c->op) == NE ? vb : va;
        if (whenSet - whenClear == 1) {
            ExprTree *band = c->kids[0];
            ExprTree *bx = band->kids[0], *by = band->kids[1];
            if (isDirectOperand(bx) && !isDirectOperand(by))
                std::swap(bx, by);
            sourceOperand(by, false);
            destOperand(bx);
            allocateRegisters(node, 16, true);
            const int reg = cg(node).reg;
            emitTwoOperandFromRecords(Msp::BIT, cg(by).operand, cg(bx).operand);
            emitTwoOperandFromRecords(Msp::MOV, immediateOperand(whenClear), registerDestination(reg));
            emitTwoOperandFromRecords(Msp::ADDC, immediateOperand(std::int64_t(0)), registerDestination(reg));
            releaseRegisters(bx);
            releaseRegisters(by);
            return;
        }
    }
    evacuateRegisters(12, 4, false);
    // The condition and the arms run on some paths only: what is held now stays put in them,
    // after enough of it went to the spill area to leave the arms room.
    struct ConditionalCode {
        int previous;
        ~ConditionalCode() { endConditionalCode(previous); }
    } conditionalCode{beginConditionalCode(conditionalRoom(c, a, b))};
    const int L = newLabel(2);
    if (opSuffix(node->op) == SuffixB || (a && opSuffix(a->op) == SuffixB && size > 0 &&
                                          isStructOrUnion(node->type))) {
        genExpr(c, false, L, 0);
        checkTreeFreed(c);
        genExpr(b, false, 0, 0);
        emitJump(Msp::JMP, L + 1);
        emitLabel(L);
        genExpr(a, false, 0, 0);
        emitLabel(L + 1);
        if (keepValue && node->symbol && node->symbol->backEndExpression) {
            // The conditional's temporary, which both arms assign.
            cg(node).operand = Operand{SrcAbsolute, static_cast<VobjExpr *>(node->symbol->backEndExpression),
                                       nullptr, 0, FormSource};
        } else if (keepValue) {
            if (ExprTree *address = armTemporaryAddress(a)) {
                if (generic(address->op) == ADDRG)
                    cg(node).operand = Operand{SrcAbsolute, constantOperand(address), nullptr, 0, FormSource};
            }
        }
        return;
    }
    if (keepValue && size > 0) {
        allocateRegisters(node, 16, false);
        const int reg = cg(node).reg, count = cg(node).regCount;
        releaseRegisters(node);
        genExpr(c, false, L, 0);
        checkTreeFreed(c);
        moveToRegister(b, reg, true);
        releaseRegisters(b);
        emitJump(Msp::JMP, L + 1);
        emitLabel(L);
        moveToRegister(a, reg, true);
        releaseRegisters(a);
        emitLabel(L + 1);
        assignRegisters(node, reg, count, true);
        return;
    }
    genExpr(c, false, L, 0);
    checkTreeFreed(c);
    genExpr(b, false, 0, 0);
    emitJump(Msp::JMP, L + 1);
    emitLabel(L);
    genExpr(a, false, 0, 0);
    emitLabel(L + 1);
}

void genAndJump(ExprTree *node, int trueLabel, int falseLabel)
{
    const ShortCircuitCode shortCircuit(node);
    if (falseLabel) {
        genExpr(node->kids[0], false, 0, falseLabel);
        genExpr(node->kids[1], false, 0, falseLabel);
        return;
    }
    const int L = newLabel(1);
    genExpr(node->kids[0], false, 0, L);
    genExpr(node->kids[1], false, trueLabel, 0);
    emitLabel(L);
}

void genOrJump(ExprTree *node, int trueLabel, int falseLabel)
{
    const ShortCircuitCode shortCircuit(node);
    if (trueLabel) {
        genExpr(node->kids[0], false, trueLabel, 0);
        genExpr(node->kids[1], false, trueLabel, 0);
        return;
    }
    const int L = newLabel(1);
    genExpr(node->kids[0], false, L, 0);
    genExpr(node->kids[1], false, 0, falseLabel);
    emitLabel(L);
}

void genBitFieldRead(ExprTree *node)
{
    const Field *f = node->field;
    ExprTree *container = node->kids[0];
    const int s = typeSize(container) > 0 ? typeSize(container) : typeSize(node);
    const int width = f->width, position = f->position;
    const bool isSigned = f->type && !isUnsignedType(f->type) && isInteger(f->type) &&
                          unqualifiedConst(f->type)->kind == KindSigned;
    CType *word = integerTypeOfSize(s, isSigned);
    ExprTree *load = newTree(opOf(INDIR, word), word, container->kids[0], nullptr);
    ExprTree *tree = load;
    CType *countType = types().intType;
    if (width < 8 * s) {
        if (isSigned) {
            ExprTree *left = newTree(opOf(LSH, word), word, load,
                                     constantOf(countType, 8 * s - width - position + 1));
            tree = newTree(opOf(RSH, word), word, left, constantOf(countType, 8 * s - width));
        } else {
            CType *unsignedWord = integerTypeOfSize(s, false);
            if (!isSigned)
                load->op = opOf(INDIR, unsignedWord), load->type = unsignedWord;
            ExprTree *shifted = newTree(opOf(RSH, unsignedWord), unsignedWord, load,
                                        constantOf(countType, position - 1));
            tree = newTree(opOf(BAND, unsignedWord), unsignedWord, shifted,
                           constantOf(unsignedWord, (std::int64_t(1) << width) - 1));
        }
    }
    genExpr(tree, true, 0, 0);
    takeResult(node, tree);
}

void genBitFieldAssign(ExprTree *asgn, bool keepValue)
{
    ExprTree *field = asgn->kids[0];
    ExprTree *value = asgn->kids[1];
    const Field *f = field->field;
    ExprTree *container = field->kids[0];
    ExprTree *address = container->kids[0];
    const int s = typeSize(container) > 0 ? typeSize(container) : 2;
    CType *containerType = integerTypeOfSize(s, false);
    const int width = f->width, position = f->position;
    const std::uint64_t mask = width >= 64 ? ~0ull : (std::uint64_t(1) << width) - 1;
    const std::uint64_t b = mask << (position - 1);
    const std::uint64_t sizeMask = s >= 8 ? ~0ull : (std::uint64_t(1) << (8 * s)) - 1;
    const std::uint32_t byteForm = s == 1 ? Msp::Byte : 0;
    const bool isSigned = f->type && unqualifiedConst(f->type)->kind == KindSigned;

    if (isConstantNode(value)) {
        const std::uint64_t v = value->value.u;
        // The field's value as C reads it back.
        std::int64_t stored = std::int64_t(v & mask);
        if (isSigned && width < 64 && (stored >> (width - 1)) & 1)
            stored -= std::int64_t(1) << width;
        if ((v & mask) == 0) {
            updateContainer(address, containerType, BAND, std::int64_t(~b & sizeMask));
            constantResult(asgn, stored, keepValue);
            return;
        }
        if ((v & mask) == mask) {
            updateContainer(address, containerType, BOR, std::int64_t(b));
            constantResult(asgn, stored, keepValue);
            return;
        }
        const int ag = generic(address->op);
        if (width > 1 && (ag == ADDRG || ag == ADDRF || ag == ADDRL)) {
            ExprTree *load = newTree(opOf(INDIR, containerType), containerType, address, nullptr);
            loadToScratch(load);
            const int t = cg(load).reg;
            emitBinaryOpSized(s, BAND, immediateOperand(std::int64_t(~b & sizeMask)), registerDestination(t));
            emitBinaryOpSized(s, BOR, immediateOperand(std::int64_t((v & mask) << (position - 1))),
                              registerDestination(t));
            addressOperand(address);
            emitMoveBytes(registerOperand(t), cg(address).operand, s);
            releaseRegisters(address);
            releaseRegisters(load);
            constantResult(asgn, stored, keepValue);
            return;
        }
    }

    if (s > 2) {
        // Wide containers: (container & ~b) | ((value & mask) << (position - 1)) as a tree.
        ExprTree *load = newTree(opOf(INDIR, containerType), containerType, address, nullptr);
        ExprTree *v = value;
        if (keepValue) {
            loadToScratch(value);
        }
        CType *vt = containerType;
        ExprTree *widened = typeSize(v) == s ? v : newTree(opOf(CVU, vt), vt, v, nullptr);
        if (typeSize(v) != s)
            widened->op = (opSuffix(v->op) == SuffixI ? CVI : CVU) + operatorSuffix(vt);
        ExprTree *masked = newTree(opOf(BAND, vt), vt, widened, constantOf(vt, std::int64_t(mask)));
        ExprTree *shifted = newTree(opOf(LSH, vt), vt, masked, constantOf(types().intType, position - 1));
        ExprTree *cleared = newTree(opOf(BAND, vt), vt, load, constantOf(vt, std::int64_t(~b & sizeMask)));
        ExprTree *merged = newTree(opOf(BOR, vt), vt, cleared, shifted);
        ExprTree *store = newTree(opOf(ASGN, vt), vt, address, merged);
        genAssign(store, false);
        if (keepValue)
            takeResult(asgn, value);
        return;
    }

    if (width == 1) {
        const int L = newLabel(2);
        int reg = 0;
        if (keepValue) {
            loadToScratch(value);
            reg = cg(value).reg;
        } else {
            sourceOperand(value, false);
        }
        addressOperand(address);
        if (keepValue)
            reg = holdInRegisters({value});
        if (keepValue)
            emitTwoOperandFromRecords(Msp::AND, immediateOperand(std::int64_t(1)), registerDestination(reg));
        else
            emitTwoOperandFromRecords(Msp::BIT | (typeSize(value) == 1 ? Msp::Byte : 0),
                                      immediateOperand(std::int64_t(1)), cg(value).operand);
        emitJump(Msp::JC, L);
        emitTwoOperandFromRecords(Msp::BIC | byteForm, immediateOperand(std::int64_t(b)), cg(address).operand);
        emitJump(Msp::JMP, L + 1);
        emitLabel(L);
        emitTwoOperandFromRecords(Msp::BIS | byteForm, immediateOperand(std::int64_t(b)), cg(address).operand);
        emitLabel(L + 1);
        releaseRegisters(address);
        if (keepValue) {
            if (isSigned) {
                // A one-bit signed field reads back as 0 or -1.
                emitTwoOperandFromRecords(Msp::XOR, immediateOperand(std::int64_t(-1)), registerDestination(reg));
                emitTwoOperandFromRecords(Msp::ADD, immediateOperand(std::int64_t(1)), registerDestination(reg));
            }
            takeResult(asgn, value);
        } else {
            releaseRegisters(value);
        }
        return;
    }

    if (keepValue) {
        loadToScratch(value);
        const int before = ctx().stackDisplacement;
        pushValue(address);
        releaseRegisters(address);
        const int reg = holdInRegisters({value});
        pushOperand(immediateOperand(std::int64_t(b)), 2);
        pushOperand(immediateOperand(std::int64_t(position - 1)), 2);
        emitInsn(Msp::PUSH | std::uint32_t(reg));
        ctx().stackDisplacement -= 2;
        evacuateRegisters(12, 4, true);
        callByName("___int16_field_asgn", false);
        adjustStack(before - ctx().stackDisplacement, true);
        // The assignment's value is the field's new value, not the bits that did not fit.
        const int r2 = cg(value).reg;
        if (width < 16) {
            if (isSigned) {
                shiftLeft(16 - width, r2, 2);
                shiftRightArithmetic(16 - width, r2, 2);
            } else {
                emitTwoOperandFromRecords(Msp::AND, immediateOperand(std::int64_t(mask)), registerDestination(r2));
            }
        }
        takeResult(asgn, value);
        return;
    }
    loadToScratch(value);
    const int reg = cg(value).reg;
    emitTwoOperandFromRecords(Msp::AND, immediateOperand(std::int64_t(mask)), registerDestination(reg));
    if (position - 1 < 8) {
        shiftLeft(position - 1, reg, 2);
    } else {
        emitTwoOperandFromRecords(Msp::MOV | Msp::Byte, registerOperand(reg), registerDestination(reg));
        emitInsn(Msp::SWPB | std::uint32_t(reg));
        shiftLeft(position - 9, reg, 2);
    }
    addressOperand(address);
    const std::uint64_t notB = ~b & sizeMask;
    const std::uint64_t n16 = ~b & 0xFFFF;
    if (s == 2 && (n16 == 0 || n16 == 1 || n16 == 2 || n16 == 4 || n16 == 8 || n16 == 0xFFFF))
        emitTwoOperandFromRecords(Msp::AND, immediateOperand(std::int64_t(notB)), cg(address).operand);
    else
        emitTwoOperandFromRecords(Msp::BIC | byteForm, immediateOperand(std::int64_t(b)), cg(address).operand);
    // A run-time routine called for the address moves the shifted value out of the registers
    // the call uses (or to the spill area).
    emitTwoOperandFromRecords(Msp::BIS | byteForm, registerOperand(holdInRegisters({value})),
                              cg(address).operand);
    releaseRegisters(address);
    releaseRegisters(value);
}
