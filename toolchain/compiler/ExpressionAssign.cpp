// Stores, integer conversions, sequencing, conditionals and jumping logic, and bit-fields:
// most rules here work on a memory operand directly instead of loading, changing and storing.
#include "toolchain/compiler/ExpressionCodeGen.h"

#include "objfile/VobjExpr.h"
#include "objfile/VobjMSP430Insn.h"
#include "toolchain/compiler/CSymbols.h"
#include "toolchain/compiler/CTypes.h"
#include "toolchain/compiler/Compilation.h"
#include "toolchain/compiler/CompilerDiagnostics.h"
#include "toolchain/compiler/ExprTree.h"
#include "toolchain/compiler/InstructionEmission.h"
#include "toolchain/compiler/RegisterAllocation.h"

#include <algorithm>
#include <cstdio>

namespace {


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

CType *integerTypeOfSize(Compilation &comp, int size, bool isSigned)
{
    const CTypeHandles &h = comp.types;
    switch (size) {
    case 1: return isSigned ? h.signedCharType : h.unsignedCharType;
    case 4: return isSigned ? h.longType : h.unsignedLongType;
    case 8: return isSigned ? h.longLongType : h.unsignedLongLongType;
    default: return isSigned ? h.intType : h.unsignedType;
    }
}

int opOf(Compilation &comp, int genericCode, CType *type) { return genericCode + operatorSuffix(comp, type); }

ExprTree *constantOf(Compilation &comp, CType *type, std::int64_t value) { return integerConstant(comp, type, value); }

// The value of the assignment is a constant: load it when it is wanted.
void constantResult(Compilation &comp, ExprTree *asgn, std::int64_t value, bool keepValue)
{
    if (!keepValue)
        return;
    ExprTree *k = constantOf(comp, integerTypeOfSize(comp, typeSize(asgn), opSuffix(asgn->op) == SuffixI), value);
    loadToRegister(comp, k, false);
    takeResult(comp, asgn, k);
}

// container = container op constant, as a tree, so the store rules apply.
void updateContainer(Compilation &comp, ExprTree *containerAddress, CType *containerType, int op, std::int64_t k)
{
    ExprTree *load = newTree(opOf(comp, INDIR, containerType), containerType, containerAddress, nullptr);
    ExprTree *value = newTree(opOf(comp, op, containerType), containerType, load,
                              constantOf(comp, containerType, k));
    ExprTree *store = newTree(opOf(comp, ASGN, containerType), containerType, containerAddress, value);
    genAssign(comp, store, false);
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
void keepUpdatedValue(Compilation &comp, ExprTree *asgn, ExprTree *x, int size)
{
    CodeGenNode &result = cg(asgn);
    takeResult(comp, asgn, x);
    if (!result.operand.form) {
        result.regCount = groupSize(size);
        result.operand = registerDestination(result.reg);
    } else if (isRegisterOperand(result.operand)) {
        result.regCount = groupSize(size);
    }
}

namespace {

// The first node of the tree, in preorder, whose value still holds a register nothing pins.
ExprTree *unfreedNode(unsigned pinned, ExprTree *t)
{
    for (; t; t = t->kids[1]) {
        if (t->targetNode) {
            const CodeGenNode &n = cg(t);
            if (n.reg && !((pinned >> n.reg) & 1))
                return t;
        }
        if (ExprTree *found = unfreedNode(pinned, t->kids[0]))
            return found;
    }
    return nullptr;
}

} // namespace

void checkTreeFreed(Compilation &comp, ExprTree *tree)
{
    // Runs after every statement: a walk down the left kids, along the right ones.
    if (ExprTree *t = unfreedNode(comp.codeGen.pinnedRegisters, tree)) {
        std::printf("THIS TREE NOT FREED\n");
        dumpTree(comp, t);
        dumpTree(comp, tree);
    }
}

void genAssign(Compilation &comp, ExprTree *asgn, bool keepValue)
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
            emitBlockCopy(comp, x, from, size, align);
        } else if (eg == CALL) {
            genExpr(comp, e, false, 0, 0);
        } else if (eg == RIGHT && e->kids[1] && generic(e->kids[1]->op) == INDIR) {
            genExpr(comp, e->kids[0], false, 0, 0);
            emitBlockCopy(comp, x, e->kids[1]->kids[0], size, align);
        } else if (eg == RIGHT && !e->kids[1] && e->kids[0] && generic(e->kids[0]->op) == CALL) {
            genExpr(comp, e->kids[0], false, 0, 0);
        } else if (eg == RIGHT && e->kids[0] && e->kids[1]) {
            // x = (a, b): a for its effect, then x = b by whichever rule fits b.
            genExpr(comp, e->kids[0], false, 0, 0);
            genAssign(comp, newTree(asgn->op, asgn->type, x, e->kids[1]), false);
        } else if (eg == RIGHT && (e->kids[0] || e->kids[1])) {
            // A sequence of one part is that part.
            genAssign(comp, newTree(asgn->op, asgn->type, x, e->kids[0] ? e->kids[0] : e->kids[1]), false);
        } else if (eg == COND && (opSuffix(e->op) == SuffixB || isStructOrUnion(e->type))) {
            genConditional(comp, e, true);
            const Operand from = toSourceForm(cg(e).operand);
            const Operand to = addressOperand(comp, x);
            emitMoveBytes(comp, from, to, size);
            releaseRegisters(comp, x);
            releaseRegisters(comp, e);
        } else if (eg == COND) {
            genConditional(comp, e, false);
        } else if (eg == ASGN && opSuffix(e->op) == SuffixB && rereadableAddress(e->kids[0])) {
            // x = (y = z): y is stored first, then copied to x.
            genAssign(comp, e, false);
            emitBlockCopy(comp, x, e->kids[0], size, align);
        } else if (eg == ASGN && opSuffix(e->op) == SuffixB && e->kids[1] && generic(e->kids[1]->op) == INDIR &&
                   rereadableAddress(e->kids[1]->kids[0])) {
            // y's address must be computed once; z still holds the value y was given (an
            // assignment between partly overlapping objects is undefined).
            genAssign(comp, e, false);
            emitBlockCopy(comp, x, e->kids[1]->kids[0], size, align);
        } else if (eg == ASGN && opSuffix(e->op) == SuffixB && rereadableAddress(x) && e->kids[1] &&
                   generic(e->kids[1]->op) == INDIR) {
            // Neither y's nor z's address may be computed twice (volatile pointers, say), but
            // x's may: z is copied to x and then x to y.
            emitBlockCopy(comp, x, e->kids[1]->kids[0], size, align);
            emitBlockCopy(comp, e->kids[0], x, size, align);
        } else if (eg == ASGN && opSuffix(e->op) == SuffixB && e->kids[1] && generic(e->kids[1]->op) == RIGHT &&
                   (e->kids[1]->kids[0] || e->kids[1]->kids[1])) {
            // x = (y = (a, b)): a for its effect (it is not sequenced with y's address), then
            // x = (y = b) by whichever rule fits b.
            ExprTree *sequence = e->kids[1];
            ExprTree *last = sequence->kids[1] ? sequence->kids[1] : sequence->kids[0];
            if (sequence->kids[0] && sequence->kids[1])
                genExpr(comp, sequence->kids[0], false, 0, 0);
            ExprTree *inner = newTree(e->op, e->type, e->kids[0], last);
            genAssign(comp, newTree(asgn->op, asgn->type, x, inner), false);
        } else {
            reportError(comp, 8008, {});
        }
        return;
    }

    // Negation in place. Not of a volatile object: the complement and the increment would
    // each read and write every word (a float's would reach its top word alone), where the
    // program reads the object once and writes it once.
    if (!keepValue && generic(e->op) == NEG && e->kids[0] && generic(e->kids[0]->op) == INDIR &&
        sameTree(e->kids[0]->kids[0], x) && !isVolatileAccess(e->kids[0])) {
        Operand target = addressOperand(comp, x);
        if (opSuffix(e->op) == SuffixF) {
            // Only the sign flips, for zeros and small subnormals (a zero top word) too.
            Operand top = target;
            offsetOperand(top, size - 2);
            emitTwoOperandFromRecords(comp, Msp::XOR, immediateOperand(std::int64_t(0x8000)), top);
        } else if (size == 1) {
            emitTwoOperandFromRecords(comp, Msp::XOR | MSP430ByteBit, immediateOperand(std::int64_t(-1)), target);
            emitTwoOperandFromRecords(comp, Msp::ADD | MSP430ByteBit, immediateOperand(std::int64_t(1)), target);
        } else {
            Operand w = target;
            for (int i = 0; i < size / 2; ++i) {
                if (i)
                    offsetOperand(w, 2);
                emitTwoOperandFromRecords(comp, Msp::XOR, immediateOperand(std::int64_t(-1)), w);
            }
            w = target;
            for (int i = 0; i < size / 2; ++i) {
                if (i)
                    offsetOperand(w, 2);
                emitTwoOperandFromRecords(comp, i ? Msp::ADDC : Msp::ADD,
                                          immediateOperand(std::int64_t(i ? 0 : 1)), w);
            }
        }
        releaseRegisters(comp, x);
        return;
    }

    // (x & c1) | c2 on the target itself.
    if (generic(e->op) == BOR && isConstantNode(e->kids[1]) && e->kids[0] &&
        generic(e->kids[0]->op) == BAND && isConstantNode(e->kids[0]->kids[1]) &&
        e->kids[0]->kids[0] && generic(e->kids[0]->kids[0]->op) == INDIR &&
        sameTree(e->kids[0]->kids[0]->kids[0], x) && !isVolatileTarget(x) &&
        typeSize(e) == size) {
        Operand target = addressOperand(comp, x);
        emitBinaryOpSized(comp, size, BAND, immediateOperand(constantOperand(comp, e->kids[0]->kids[1])), target);
        target = cg(x).operand;
        emitBinaryOpSized(comp, size, BOR, immediateOperand(constantOperand(comp, e->kids[1])), target);
        if (keepValue)
            keepUpdatedValue(comp, asgn, x, size);
        else
            releaseRegisters(comp, x);
        return;
    }

    ExprTree *op = nullptr;
    // A volatile object wider than a word is not updated in place: a word the operation leaves
    // alone (the high word of v |= 0x80) would be neither read nor written. It is read whole
    // into registers, worked on there and stored whole.
    const bool wideVolatile = size > 2 && readsVolatile(e);
    if (wideVolatile || !isCompoundAssignment(asgn, op)) {
        // A store of an object's own value does nothing, unless the object is volatile.
        if (generic(e->op) == INDIR && e->kids[0] == x && !readsVolatile(e)) {
            if (keepValue) {
                loadToRegister(comp, e, false);
                takeResult(comp, asgn, e);
            }
            return;
        }
        ExprTree *value = e;
        const int vg = generic(value->op);
        if (!keepValue && (vg == CVI || vg == CVU) && value->kids[0] &&
            typeSize(value) < typeSize(value->kids[0]) && typeSize(value) >= size &&
            opSuffix(value->kids[0]->op) != SuffixF && !isVolatileAccess(value->kids[0]))
            value = value->kids[0];
        if (!keepValue && size == 4 && generic(value->op) == CVU && value->kids[0] &&
            typeSize(value->kids[0]) == 2) {
            ExprTree *z = value->kids[0];
            if (isCallFree(comp, x)) {
                sourceOperand(comp, z, true);
                addressOperand(comp, x);
            } else {
                addressOperand(comp, x);
                sourceOperand(comp, z, true);
            }
            Operand to = cg(x).operand;
            emitTwoOperandFromRecords(comp, Msp::MOV, cg(z).operand, to);
            offsetOperand(to, 2);
            emitTwoOperandFromRecords(comp, Msp::MOV, immediateOperand(std::int64_t(0)), to);
            releaseRegisters(comp, z);
            releaseRegisters(comp, x);
            return;
        }
        if (keepValue)
            loadToRegister(comp, value, false);
        if (isCallFree(comp, x)) {
            sourceOperand(comp, value, true);
            addressOperand(comp, x);
        } else {
            addressOperand(comp, x);
            sourceOperand(comp, value, true);
        }
        emitMoveBytes(comp, cg(value).operand, cg(x).operand, size);
        releaseRegisters(comp, x);
        if (keepValue)
            takeResult(comp, asgn, value);
        else
            releaseRegisters(comp, value);
        return;
    }

    // x = x op y, done on x's location.
    const int g = generic(op->op);
    ExprTree *y = op->kids[1];
    if ((g == ADD || g == SUB) && size == 4 && y && generic(y->op) == CVU && y->kids[0] &&
        typeSize(y->kids[0]) <= 2) {
        ExprTree *z = y->kids[0];
        if (typeSize(z) == 1)
            loadToRegister(comp, z, false);
        if (isCallFree(comp, x)) {
            sourceOperand(comp, z, true);
            addressOperand(comp, x);
        } else {
            addressOperand(comp, x);
            sourceOperand(comp, z, true);
        }
        Operand to = cg(x).operand;
        emitTwoOperandFromRecords(comp, g == ADD ? Msp::ADD : Msp::SUB, cg(z).operand, to);
        offsetOperand(to, 2);
        emitTwoOperandFromRecords(comp, g == ADD ? Msp::ADDC : Msp::SUBC, immediateOperand(std::int64_t(0)), to);
        releaseRegisters(comp, z);
    } else if ((g == ADD || g == SUB) && y && generic(y->op) == LSH && isConstantNode(y->kids[1]) &&
               y->kids[1]->value.i == 1 && isRegisterVariableTarget(x) && typeSize(y) == size) {
        ExprTree *z = y->kids[0];
        sourceOperand(comp, z, false);
        addressOperand(comp, x);
        emitBinaryOpSized(comp, size, g, cg(z).operand, cg(x).operand);
        emitBinaryOpSized(comp, size, g, cg(z).operand, cg(x).operand);
        releaseRegisters(comp, z);
    } else if (g == LSH || g == RSH) {
        if (g == LSH)
            genShiftLeft(comp, op, x, keepValue);
        else
            genShiftRight(comp, op, x, keepValue);
        if (keepValue)
            takeResult(comp, asgn, op);
        return;
    } else if (g == BOR && size == 4 && y && generic(y->op) == CVU && y->kids[0] &&
               typeSize(y->kids[0]) == 2) {
        // A zero-extended word sets bits of the low word only; a wider source narrowed to 32
        // bits has both words and takes the general path.
        ExprTree *z = y->kids[0];
        if (isCallFree(comp, x)) {
            sourceOperand(comp, z, true);
            addressOperand(comp, x);
        } else {
            addressOperand(comp, x);
            sourceOperand(comp, z, true);
        }
        emitTwoOperandFromRecords(comp, Msp::BIS, cg(z).operand, cg(x).operand);
        releaseRegisters(comp, z);
    } else if (g == ADD || g == SUB || g == BAND || g == BOR || g == BXOR) {
        int code = g;
        ExprTree *source = y;
        if (g == BAND && y && generic(y->op) == BCOM) {
            code = BCOM;
            source = y->kids[0];
        }
        if (typeSize(source) != size && isConstantNode(source))
            source = constantOf(comp, integerTypeOfSize(comp, size, opSuffix(source->op) == SuffixI),
                                source->value.i);
        if (typeSize(source) == 1 && size > 1 && !isConstantNode(source))
            loadToRegister(comp, source, false);
        if (isCallFree(comp, source)) {
            addressOperand(comp, x);
            sourceOperand(comp, source, false);
        } else {
            sourceOperand(comp, source, false);
            addressOperand(comp, x);
        }
        // On a volatile object the instruction stays as written: AND #0xFF00 is no byte store
        // of zero, OR #0 is still a read and a write.
        comp.codeGen.exactAccess = readsVolatile(e);
        emitBinaryOpSized(comp, size, code, cg(source).operand, cg(x).operand);
        comp.codeGen.exactAccess = false;
        releaseRegisters(comp, source);
        if (source != y)
            releaseRegisters(comp, y);
    } else {
        internalError(comp, asgn, "compound assignment without a generator");
    }
    if (keepValue)
        keepUpdatedValue(comp, asgn, x, size);
    else
        releaseRegisters(comp, x);
}

void genConversion(Compilation &comp, ExprTree *node)
{
    ExprTree *z = node->kids[0];
    const int g = generic(node->op);
    if (opSuffix(z->op) == SuffixF || opSuffix(node->op) == SuffixF)
        internalError(comp, node, "floating conversion reached the integer generator");
    const int n = typeSize(z), m = typeSize(node);
    CodeGenNode &r = cg(node);
    if (m < n) {
        // The low byte of a wider object in memory is read alone, as the low words are below:
        // the whole value would take a group of registers (four in a row for a 64-bit one).
        if (m == 1 && generic(z->op) == INDIR && !isVolatileAccess(z)) {
            const Operand from = sourceOperand(comp, z, false);
            if ((from.mode & 0x30) != 0x30 || from.mode == SrcImmediate) {
                allocateRegisters(comp, node, 16, true);
                emitTwoOperandFromRecords(comp, Msp::MOV | MSP430ByteBit, from, registerDestination(r.reg));
                if (g == CVI && opSuffix(node->op) == SuffixI)
                    emitInsn(comp, Msp::SXT | msp430SingleFields(MSP430ModeRegister, unsigned(r.reg)));
                releaseRegisters(comp, z);
                return;
            }
        }
        if (generic(z->op) != INDIR || m == 1 || isVolatileAccess(z)) {
            if (m == 1)
                loadToScratch(comp, z);
            else
                loadToRegister(comp, z, false);
            const int reg = cg(z).reg;
            const int count = cg(z).regCount;
            takeResult(comp, node, z);
            // Only the low registers stay with the result.
            for (int k = groupSize(m); k < count; ++k)
                if (comp.codeGen.owners[reg + k] == node)
                    comp.codeGen.owners[reg + k] = nullptr;
            r.regCount = groupSize(m);
            r.operand = registerOperand(reg);
            if (m == 1) {
                if (g == CVI && opSuffix(node->op) == SuffixI)
                    emitInsn(comp, Msp::SXT | msp430SingleFields(MSP430ModeRegister, unsigned(reg)));
                else
                    emitTwoOperandFromRecords(comp, Msp::MOV | MSP430ByteBit, registerOperand(reg),
                                              registerDestination(reg));
            }
            return;
        }
        const Operand from = sourceOperand(comp, z, true);
        if ((from.mode & 0x30) == 0x30 && from.mode != SrcImmediate) {
            const int p = operandRegister(from);
            allocateRegisters(comp, node, 16, true);
            emitMoveBytes(comp, from, registerDestination(r.reg), m);
            emitTwoOperandFromRecords(comp, Msp::ADD, immediateOperand(std::int64_t(n - m)),
                                      registerDestination(p));
            releaseRegisters(comp, z);
            return;
        }
        takeResult(comp, node, z);
        if (isRegisterOperand(r.operand))
            r.regCount = groupSize(m);
        return;
    }
    if (m > n) {
        const bool sign = g == CVI || opSuffix(z->op) == SuffixI;
        if (!sign && n == 1 && m == 2 && generic(z->op) == INDIR && z->kids[0] &&
            (generic(z->kids[0]->op) == ADDRF || generic(z->kids[0]->op) == ADDRL) &&
            z->kids[0]->symbol && inRegisters(z->kids[0]->symbol)) {
            sourceOperand(comp, z, false);
            takeResult(comp, node, z);
            return;
        }
        loadToScratch(comp, z);
        int old = cg(z).reg;
        if (n == 1) {
            if (sign)
                emitInsn(comp, Msp::SXT | msp430SingleFields(MSP430ModeRegister, unsigned(old)));
            else if (generic(z->op) != INDIR && generic(z->op) != CALL)
                emitTwoOperandFromRecords(comp, Msp::MOV | MSP430ByteBit, registerOperand(old),
                                          registerDestination(old));
        }
        if (n <= 2 && m >= 4) {
            releaseRegisters(comp, z);
            allocateRegisters(comp, node, 16, true);
            const int R = r.reg;
            if (old != R)
                emitTwoOperandFromRecords(comp, Msp::MOV, registerOperand(old), registerDestination(R));
            if (!sign) {
                for (int k = 1; k < groupSize(m); ++k)
                    emitTwoOperandFromRecords(comp, Msp::MOV, immediateOperand(std::int64_t(0)),
                                              registerDestination(R + k));
            } else {
                if (old != R + 1)
                    emitTwoOperandFromRecords(comp, Msp::MOV, registerOperand(R), registerDestination(R + 1));
                emitTwoOperandFromRecords(comp, Msp::XOR, immediateOperand(std::int64_t(-1)), registerDestination(R + 1));
                emitTwoOperandFromRecords(comp, Msp::ADD, registerOperand(R + 1), registerDestination(R + 1));
                emitTwoOperandFromRecords(comp, Msp::SUBC, registerOperand(R + 1), registerDestination(R + 1));
                if (m == 8) {
                    emitTwoOperandFromRecords(comp, Msp::MOV, registerOperand(R + 1), registerDestination(R + 2));
                    emitTwoOperandFromRecords(comp, Msp::MOV, registerOperand(R + 1), registerDestination(R + 3));
                }
            }
            return;
        }
        if (n == 4 && m == 8) {
            releaseRegisters(comp, z);
            allocateRegisters(comp, node, 16, true);
            const int R = r.reg;
            emitRegisterMove(comp, old, R, 2);
            if (!sign) {
                emitTwoOperandFromRecords(comp, Msp::MOV, immediateOperand(std::int64_t(0)), registerDestination(R + 2));
                emitTwoOperandFromRecords(comp, Msp::MOV, immediateOperand(std::int64_t(0)), registerDestination(R + 3));
            } else {
                emitTwoOperandFromRecords(comp, Msp::MOV, registerOperand(R + 1), registerDestination(R + 2));
                emitTwoOperandFromRecords(comp, Msp::XOR, immediateOperand(std::int64_t(-1)), registerDestination(R + 2));
                emitTwoOperandFromRecords(comp, Msp::ADD, registerOperand(R + 2), registerDestination(R + 2));
                emitTwoOperandFromRecords(comp, Msp::SUBC, registerOperand(R + 2), registerDestination(R + 2));
                emitTwoOperandFromRecords(comp, Msp::MOV, registerOperand(R + 2), registerDestination(R + 3));
            }
            return;
        }
        takeResult(comp, node, z);
        r.regCount = groupSize(m);
        return;
    }
    if (g == CVI)
        loadToRegister(comp, z, false);
    else
        genExpr(comp, z, true, 0, 0);
    takeResult(comp, node, z);
}

void genSequence(Compilation &comp, ExprTree *node, bool keepValue, int trueLabel, int falseLabel)
{
    ExprTree *l = node->kids[0], *r = node->kids[1];
    auto finish = [&](ExprTree *from) {
        if (from)
            takeResult(comp, node, from);
        CodeGenNode &n = cg(node);
        if ((trueLabel || falseLabel) && (n.reg || n.operand.form))
            genExpr(comp, node, keepValue, trueLabel, falseLabel);
        else if (!keepValue)
            releaseRegisters(comp, node);
    };
    // A call with its arguments.
    if (l && generic(l->op) == ARG && r && generic(r->op) == CALL) {
        comp.codeGen.pendingArguments = l;
        genExpr(comp, r, keepValue || trueLabel || falseLabel, 0, 0);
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
                loadToScratch(comp, old);
            }
            addressOperand(comp, target);
            ExprTree *step = update->kids[1];
            const Operand k = immediateOperand(std::int64_t(truncatedValue(step->value.i, size)));
            if (wanted && readsVolatile(old)) {
                // A volatile object is not read again by an update in memory: the new value
                // is made from the old one read, stored, and the old one made back.
                const int reg = cg(old).reg;
                emitBinaryOpSized(comp, size, ug, k, registerDestination(reg));
                emitMoveBytes(comp, registerOperand(reg), cg(target).operand, size);
                emitBinaryOpSized(comp, size, ug == ADD ? SUB : ADD, k, registerDestination(reg));
                releaseRegisters(comp, target);
                finish(old);
                return;
            }
            emitBinaryOpSized(comp, size, ug, k, cg(target).operand);
            releaseRegisters(comp, target);
            if (wanted) {
                finish(old);
            }
            return;
        }
    }
    // The same node read before an update and used after it (a bit-field post-increment).
    if (l && r && generic(l->op) == RIGHT && l->kids[0] == r && l->kids[1]) {
        // The old value moves to a holder the update cannot see, which re-reads the node.
        loadToScratch(comp, r);
        ExprTree *holder = newTree(r->op, r->type, nullptr, nullptr);
        takeResult(comp, holder, r);
        genExpr(comp, l->kids[1], false, 0, 0);
        finish(holder);
        return;
    }
    if (!r) {
        genExpr(comp, l, keepValue, trueLabel, falseLabel);
        if (keepValue && l && (cg(l).reg || cg(l).operand.form))
            takeResult(comp, node, l);
        return;
    }
    genExpr(comp, l, false, 0, 0);
    genExpr(comp, r, keepValue, trueLabel, falseLabel);
    if (keepValue && (cg(r).reg || cg(r).operand.form))
        takeResult(comp, node, r);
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

} // namespace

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

namespace {

// Whether evaluating tree for its value may itself move what R12-R15 hold below R12: a call,
// a helper routine, or conditional code of its own (a comparison, a logical operator, a ?:).
// Errs towards yes: the cost of a wrong yes is a value spilled early.
bool movesScratchDown(Compilation &comp, const ExprTree *tree)
{
    if (!tree)
        return false;
    const int g = generic(tree->op);
    if (g == CALL)
        return !isCallFree(comp, tree) || movesScratchDown(comp, tree->kids[1]);
    if (g == AND || g == OR || g == NOT || g == COND || g == EQ || g == NE || g == LT || g == LE ||
        g == GT || g == GE || g == MUL || g == DIV || g == MOD || g == LSH || g == RSH ||
        opSuffix(tree->op) == SuffixF)
        return true;
    return movesScratchDown(comp, tree->kids[0]) || movesScratchDown(comp, tree->kids[1]);
}

// Whether a held value of tree can wait in the spill area: a byte or a structure read through
// its address register cannot, and is held in that register.
bool heldInAddressRegister(const ExprTree *tree)
{
    if (!tree || generic(tree->op) != INDIR || !tree->kids[0])
        return false;
    const int a = generic(tree->kids[0]->op);
    if (a == ADDRG || a == ADDRL || a == ADDRF || a == CNST)
        return false;
    const int size = typeSize(tree);
    return opSuffix(tree->op) == SuffixB || (size != 2 && size != 4 && size != 8);
}

struct HeldAcrossScratchMoves {
    int registers = 0;  // below R12, at once
    bool movesScratch = false;
    bool wideArguments = false;  // a call's arguments work out a 64-bit value
};

bool holdsWideValue(const ExprTree *tree)
{
    return tree && (typeSize(tree) == 8 || holdsWideValue(tree->kids[0]) || holdsWideValue(tree->kids[1]));
}

// With two or more arguments in registers, one is worked out while those placed before it hold
// part of R12-R15, which cannot make room then: what it needs is wanted below R12, in a row for
// a 64-bit value. The arguments go to registers as genArguments places them.
HeldAcrossScratchMoves argumentRoom(const ExprTree *chain)
{
    std::vector<const ExprTree *> inRegisters;
    for (const ExprTree *arg = chain; arg && generic(arg->op) == ARG; arg = arg->kids[1]) {
        const ExprTree *value = arg->kids[0];
        const CType *type = value ? unqualifiedConst(value->type) : nullptr;
        if (arg->value.i != 1 && type && (isScalar(type) || isEnum(type)))
            inRegisters.push_back(value);
    }
    std::reverse(inRegisters.begin(), inRegisters.end());
    int limit = 16, placed = 0;
    HeldAcrossScratchMoves room;
    for (const ExprTree *value : inRegisters) {
        const int k = groupSize(typeSize(value));
        if (limit - k <= 11)
            continue;
        limit -= k;
        ++placed;
        room.registers = std::max(room.registers, std::min(8, peakRegisters(const_cast<ExprTree *>(value))));
        room.wideArguments = room.wideArguments || holdsWideValue(value);
    }
    return placed > 1 ? room : HeldAcrossScratchMoves{};
}

// How many registers below R12 values of tree that cannot go to the spill area may hold at
// once while what R12-R15 hold moves down: store addresses (they designate their object), the
// address of a function called through a pointer while its arguments are worked out, and bytes
// or structures read through an address register while the other operand is worked out. In
// conditional code, beside values from before that may not move, each needs a free register
// below R12 to go to. Each operand is walked once.
HeldAcrossScratchMoves unspillableAcrossScratchMoves(Compilation &comp, const ExprTree *tree)
{
    if (!tree)
        return {};
    const int g = generic(tree->op);
    ExprTree *l = tree->kids[0], *r = tree->kids[1];
    const HeldAcrossScratchMoves left = unspillableAcrossScratchMoves(comp, l);
    const HeldAcrossScratchMoves right = unspillableAcrossScratchMoves(comp, r);
    HeldAcrossScratchMoves held{std::max(left.registers, right.registers), left.movesScratch || right.movesScratch,
                                left.wideArguments || right.wideArguments};
    if (g == CALL || g == AND || g == OR || g == NOT || g == COND || g == EQ || g == NE || g == LT || g == LE ||
        g == GT || g == GE || g == MUL || g == DIV || g == MOD || g == LSH || g == RSH ||
        opSuffix(tree->op) == SuffixF)
        held.movesScratch = movesScratchDown(comp, tree);
    if (g == RIGHT && l && generic(l->op) == ARG && r && generic(r->op) == CALL) {
        const ExprTree *target = r->kids[0];
        while (target && generic(target->op) == RIGHT)
            target = target->kids[1] ? target->kids[1] : target->kids[0];
        // The address of a function called through a pointer is worked out before the
        // arguments and waits below R12 while they are.
        if (!(target && generic(target->op) == ADDRG && target == r->kids[0]))
            held.registers = std::max(held.registers, 1 + left.registers);
        if (!isCallFree(comp, r)) {
            const HeldAcrossScratchMoves arguments = argumentRoom(l);
            held.registers = std::max(held.registers, arguments.registers);
            held.wideArguments = held.wideArguments || arguments.wideArguments;
        }
    } else if (g == ASGN && l) {
        const int a = generic(l->op);
        if (a != ADDRG && a != ADDRL && a != ADDRF && a != CNST && right.movesScratch)
            held.registers = std::max(held.registers, 1 + right.registers);
    } else if (l && r) {
        if (heldInAddressRegister(l) && right.movesScratch)
            held.registers = std::max(held.registers, 1 + right.registers);
        if (heldInAddressRegister(r) && left.movesScratch)
            held.registers = std::max(held.registers, 1 + left.registers);
    }
    held.registers = std::min(8, held.registers);
    return held;
}

// The registers below R12 a conditional's condition and arms must begin with free, and whether
// four of them must be in a row.
HeldAcrossScratchMoves freeBelowScratchWanted(Compilation &comp, ExprTree *c, ExprTree *a, ExprTree *b)
{
    HeldAcrossScratchMoves wanted;
    for (ExprTree *tree : {c, a, b}) {
        const HeldAcrossScratchMoves held = unspillableAcrossScratchMoves(comp, tree);
        wanted.registers = std::max(wanted.registers, held.registers);
        wanted.wideArguments = wanted.wideArguments || held.wideArguments;
    }
    return wanted;
}

// The registers a conditional's condition and arms may want free when they begin: with a call
// among them, R12-R15 for it and below R12 those its values that cannot move to the spill area
// need (values from before stay put there, the others can make room), else their peak.
int conditionalRoom(Compilation &comp, ExprTree *c, ExprTree *a, ExprTree *b, const HeldAcrossScratchMoves &below)
{
    if (!isCallFree(comp, c) || !isCallFree(comp, a) || !isCallFree(comp, b))
        return 4 + below.registers;
    return std::min(12, std::max({peakRegisters(c), peakRegisters(a), peakRegisters(b)}));
}

int beginConditionalCodeFor(Compilation &comp, ExprTree *c, ExprTree *a, ExprTree *b)
{
    const HeldAcrossScratchMoves below = freeBelowScratchWanted(comp, c, a, b);
    return beginConditionalCode(comp, conditionalRoom(comp, c, a, b, below), below.registers,
                                below.wideArguments ? 4 : 0);
}

// The right side of a && or || runs on some paths only. What is held when it begins must stay
// where it is on all of them: a call there would otherwise move a waiting value into a
// register it preserves on that path alone, and the code after the join would read it there.
class ShortCircuitCode {
public:
    ShortCircuitCode(Compilation &compilation, ExprTree *node) : m_compilation(compilation)
    {
        evacuateRegisters(m_compilation, 12, 4, false);
        m_previous = beginConditionalCodeFor(m_compilation, node->kids[0], node->kids[1], nullptr);
    }
    ~ShortCircuitCode() { endConditionalCode(m_compilation, m_previous); }
    ShortCircuitCode(const ShortCircuitCode &) = delete;
    ShortCircuitCode &operator=(const ShortCircuitCode &) = delete;

private:
    Compilation &m_compilation;
    int m_previous = 0;
};

} // namespace

void genConditional(Compilation &comp, ExprTree *node, bool keepValue)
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
            sourceOperand(comp, by, false);
            destOperand(comp, bx);
            allocateRegisters(comp, node, 16, true);
            const int reg = cg(node).reg;
            emitTwoOperandFromRecords(comp, Msp::BIT, cg(by).operand, cg(bx).operand);
            emitTwoOperandFromRecords(comp, Msp::MOV, immediateOperand(whenClear), registerDestination(reg));
            emitTwoOperandFromRecords(comp, Msp::ADDC, immediateOperand(std::int64_t(0)), registerDestination(reg));
            releaseRegisters(comp, bx);
            releaseRegisters(comp, by);
            return;
        }
    }
    evacuateRegisters(comp, 12, 4, false);
    // The condition and the arms run on some paths only: what is held now stays put in them,
    // after enough of it went to the spill area to leave the arms room.
    struct ConditionalCode {
        Compilation &comp;
        int previous;
        ~ConditionalCode() { endConditionalCode(comp, previous); }
    } conditionalCode{comp, beginConditionalCodeFor(comp, c, a, b)};
    const int L = newLabel(comp, 2);
    if (opSuffix(node->op) == SuffixB || (a && opSuffix(a->op) == SuffixB && size > 0 &&
                                          isStructOrUnion(node->type))) {
        genExpr(comp, c, false, L, 0);
        checkTreeFreed(comp, c);
        genExpr(comp, b, false, 0, 0);
        emitJump(comp, Msp::JMP, L + 1);
        emitLabel(comp, L);
        genExpr(comp, a, false, 0, 0);
        emitLabel(comp, L + 1);
        if (keepValue && node->symbol && node->symbol->backEndExpression) {
            // The conditional's temporary, which both arms assign.
            cg(node).operand = Operand{SrcAbsolute, static_cast<VobjExpr *>(node->symbol->backEndExpression),
                                       nullptr, 0, FormSource};
        } else if (keepValue) {
            if (ExprTree *address = armTemporaryAddress(a)) {
                if (generic(address->op) == ADDRG)
                    cg(node).operand = Operand{SrcAbsolute, constantOperand(comp, address), nullptr, 0, FormSource};
            }
        }
        return;
    }
    if (keepValue && size > 0) {
        allocateRegisters(comp, node, 16, false);
        const int reg = cg(node).reg, count = cg(node).regCount;
        releaseRegisters(comp, node);
        genExpr(comp, c, false, L, 0);
        checkTreeFreed(comp, c);
        moveToRegister(comp, b, reg, true);
        releaseRegisters(comp, b);
        emitJump(comp, Msp::JMP, L + 1);
        emitLabel(comp, L);
        moveToRegister(comp, a, reg, true);
        releaseRegisters(comp, a);
        emitLabel(comp, L + 1);
        assignRegisters(comp, node, reg, count, true);
        return;
    }
    genExpr(comp, c, false, L, 0);
    checkTreeFreed(comp, c);
    genExpr(comp, b, false, 0, 0);
    emitJump(comp, Msp::JMP, L + 1);
    emitLabel(comp, L);
    genExpr(comp, a, false, 0, 0);
    emitLabel(comp, L + 1);
}

void genAndJump(Compilation &comp, ExprTree *node, int trueLabel, int falseLabel)
{
    const ShortCircuitCode shortCircuit(comp, node);
    if (falseLabel) {
        genExpr(comp, node->kids[0], false, 0, falseLabel);
        genExpr(comp, node->kids[1], false, 0, falseLabel);
        return;
    }
    const int L = newLabel(comp, 1);
    genExpr(comp, node->kids[0], false, 0, L);
    genExpr(comp, node->kids[1], false, trueLabel, 0);
    emitLabel(comp, L);
}

void genOrJump(Compilation &comp, ExprTree *node, int trueLabel, int falseLabel)
{
    const ShortCircuitCode shortCircuit(comp, node);
    if (trueLabel) {
        genExpr(comp, node->kids[0], false, trueLabel, 0);
        genExpr(comp, node->kids[1], false, trueLabel, 0);
        return;
    }
    const int L = newLabel(comp, 1);
    genExpr(comp, node->kids[0], false, L, 0);
    genExpr(comp, node->kids[1], false, 0, falseLabel);
    emitLabel(comp, L);
}

void genBitFieldRead(Compilation &comp, ExprTree *node)
{
    const Field *f = node->field;
    ExprTree *container = node->kids[0];
    const int s = typeSize(container) > 0 ? typeSize(container) : typeSize(node);
    const int width = f->width, position = f->position;
    const bool isSigned = f->type && !isUnsignedType(f->type) && isInteger(f->type) &&
                          unqualifiedConst(f->type)->kind == KindSigned;
    CType *word = integerTypeOfSize(comp, s, isSigned);
    ExprTree *load = newTree(opOf(comp, INDIR, word), word, container->kids[0], nullptr);
    ExprTree *tree = load;
    CType *countType = comp.types.intType;
    if (width < 8 * s) {
        if (isSigned) {
            ExprTree *left = newTree(opOf(comp, LSH, word), word, load,
                                     constantOf(comp, countType, 8 * s - width - position + 1));
            tree = newTree(opOf(comp, RSH, word), word, left, constantOf(comp, countType, 8 * s - width));
        } else {
            CType *unsignedWord = integerTypeOfSize(comp, s, false);
            if (!isSigned)
                load->op = opOf(comp, INDIR, unsignedWord), load->type = unsignedWord;
            ExprTree *shifted = newTree(opOf(comp, RSH, unsignedWord), unsignedWord, load,
                                        constantOf(comp, countType, position - 1));
            tree = newTree(opOf(comp, BAND, unsignedWord), unsignedWord, shifted,
                           constantOf(comp, unsignedWord, (std::int64_t(1) << width) - 1));
        }
    }
    genExpr(comp, tree, true, 0, 0);
    takeResult(comp, node, tree);
}

void genBitFieldAssign(Compilation &comp, ExprTree *asgn, bool keepValue)
{
    ExprTree *field = asgn->kids[0];
    ExprTree *value = asgn->kids[1];
    const Field *f = field->field;
    ExprTree *container = field->kids[0];
    ExprTree *address = container->kids[0];
    const int s = typeSize(container) > 0 ? typeSize(container) : 2;
    CType *containerType = integerTypeOfSize(comp, s, false);
    const int width = f->width, position = f->position;
    const std::uint64_t mask = width >= 64 ? ~0ull : (std::uint64_t(1) << width) - 1;
    const std::uint64_t b = mask << (position - 1);
    const std::uint64_t sizeMask = s >= 8 ? ~0ull : (std::uint64_t(1) << (8 * s)) - 1;
    const std::uint32_t byteForm = s == 1 ? MSP430ByteBit : 0;
    const bool isSigned = f->type && unqualifiedConst(f->type)->kind == KindSigned;

    if (isConstantNode(value)) {
        const std::uint64_t v = value->value.u;
        // The field's value as C reads it back.
        std::int64_t stored = std::int64_t(v & mask);
        if (isSigned && width < 64 && (stored >> (width - 1)) & 1)
            stored -= std::int64_t(1) << width;
        if ((v & mask) == 0) {
            updateContainer(comp, address, containerType, BAND, std::int64_t(~b & sizeMask));
            constantResult(comp, asgn, stored, keepValue);
            return;
        }
        if ((v & mask) == mask) {
            updateContainer(comp, address, containerType, BOR, std::int64_t(b));
            constantResult(comp, asgn, stored, keepValue);
            return;
        }
        const int ag = generic(address->op);
        if (width > 1 && (ag == ADDRG || ag == ADDRF || ag == ADDRL)) {
            ExprTree *load = newTree(opOf(comp, INDIR, containerType), containerType, address, nullptr);
            loadToScratch(comp, load);
            const int t = cg(load).reg;
            emitBinaryOpSized(comp, s, BAND, immediateOperand(std::int64_t(~b & sizeMask)), registerDestination(t));
            emitBinaryOpSized(comp, s, BOR, immediateOperand(std::int64_t((v & mask) << (position - 1))),
                              registerDestination(t));
            addressOperand(comp, address);
            emitMoveBytes(comp, registerOperand(t), cg(address).operand, s);
            releaseRegisters(comp, address);
            releaseRegisters(comp, load);
            constantResult(comp, asgn, stored, keepValue);
            return;
        }
    }

    if (s > 2) {
        // Wide containers: (container & ~b) | ((value & mask) << (position - 1)) as a tree.
        ExprTree *load = newTree(opOf(comp, INDIR, containerType), containerType, address, nullptr);
        ExprTree *v = value;
        if (keepValue) {
            loadToScratch(comp, value);
        }
        CType *vt = containerType;
        ExprTree *widened = typeSize(v) == s ? v : newTree(opOf(comp, CVU, vt), vt, v, nullptr);
        if (typeSize(v) != s)
            widened->op = (opSuffix(v->op) == SuffixI ? CVI : CVU) + operatorSuffix(comp, vt);
        ExprTree *masked = newTree(opOf(comp, BAND, vt), vt, widened, constantOf(comp, vt, std::int64_t(mask)));
        ExprTree *shifted = newTree(opOf(comp, LSH, vt), vt, masked, constantOf(comp, comp.types.intType, position - 1));
        ExprTree *cleared = newTree(opOf(comp, BAND, vt), vt, load, constantOf(comp, vt, std::int64_t(~b & sizeMask)));
        ExprTree *merged = newTree(opOf(comp, BOR, vt), vt, cleared, shifted);
        ExprTree *store = newTree(opOf(comp, ASGN, vt), vt, address, merged);
        genAssign(comp, store, false);
        if (keepValue)
            takeResult(comp, asgn, value);
        return;
    }

    if (width == 1) {
        const int L = newLabel(comp, 2);
        int reg = 0;
        if (keepValue) {
            loadToScratch(comp, value);
            reg = cg(value).reg;
        } else {
            sourceOperand(comp, value, false);
        }
        addressOperand(comp, address);
        if (keepValue)
            reg = holdInRegisters(comp, {value});
        if (keepValue)
            emitTwoOperandFromRecords(comp, Msp::AND, immediateOperand(std::int64_t(1)), registerDestination(reg));
        else
            emitTwoOperandFromRecords(comp, Msp::BIT | (typeSize(value) == 1 ? MSP430ByteBit : 0),
                                      immediateOperand(std::int64_t(1)), cg(value).operand);
        emitJump(comp, Msp::JC, L);
        emitTwoOperandFromRecords(comp, Msp::BIC | byteForm, immediateOperand(std::int64_t(b)), cg(address).operand);
        emitJump(comp, Msp::JMP, L + 1);
        emitLabel(comp, L);
        emitTwoOperandFromRecords(comp, Msp::BIS | byteForm, immediateOperand(std::int64_t(b)), cg(address).operand);
        emitLabel(comp, L + 1);
        releaseRegisters(comp, address);
        if (keepValue) {
            if (isSigned) {
                // A one-bit signed field reads back as 0 or -1.
                emitTwoOperandFromRecords(comp, Msp::XOR, immediateOperand(std::int64_t(-1)), registerDestination(reg));
                emitTwoOperandFromRecords(comp, Msp::ADD, immediateOperand(std::int64_t(1)), registerDestination(reg));
            }
            takeResult(comp, asgn, value);
        } else {
            releaseRegisters(comp, value);
        }
        return;
    }

    if (keepValue) {
        loadToScratch(comp, value);
        const int before = comp.codeGen.stackDisplacement;
        pushValue(comp, address);
        releaseRegisters(comp, address);
        const int reg = holdInRegisters(comp, {value});
        pushOperand(comp, immediateOperand(std::int64_t(b)), 2);
        pushOperand(comp, immediateOperand(std::int64_t(position - 1)), 2);
        emitInsn(comp, Msp::PUSH | msp430SingleFields(MSP430ModeRegister, unsigned(reg)));
        comp.codeGen.stackDisplacement -= 2;
        evacuateRegisters(comp, 12, 4, true);
        callByName(comp, "___int16_field_asgn", false);
        adjustStack(comp, before - comp.codeGen.stackDisplacement, true);
        // The assignment's value is the field's new value, not the bits that did not fit.
        const int r2 = cg(value).reg;
        if (width < 16) {
            if (isSigned) {
                shiftLeft(comp, 16 - width, r2, 2);
                shiftRightArithmetic(comp, 16 - width, r2, 2);
            } else {
                emitTwoOperandFromRecords(comp, Msp::AND, immediateOperand(std::int64_t(mask)), registerDestination(r2));
            }
        }
        takeResult(comp, asgn, value);
        return;
    }
    loadToScratch(comp, value);
    const int reg = cg(value).reg;
    emitTwoOperandFromRecords(comp, Msp::AND, immediateOperand(std::int64_t(mask)), registerDestination(reg));
    if (position - 1 < 8) {
        shiftLeft(comp, position - 1, reg, 2);
    } else {
        emitTwoOperandFromRecords(comp, Msp::MOV | MSP430ByteBit, registerOperand(reg), registerDestination(reg));
        emitInsn(comp, Msp::SWPB | msp430SingleFields(MSP430ModeRegister, unsigned(reg)));
        shiftLeft(comp, position - 9, reg, 2);
    }
    addressOperand(comp, address);
    const std::uint64_t notB = ~b & sizeMask;
    const std::uint64_t n16 = ~b & 0xFFFF;
    if (s == 2 && (n16 == 0 || n16 == 1 || n16 == 2 || n16 == 4 || n16 == 8 || n16 == 0xFFFF))
        emitTwoOperandFromRecords(comp, Msp::AND, immediateOperand(std::int64_t(notB)), cg(address).operand);
    else
        emitTwoOperandFromRecords(comp, Msp::BIC | byteForm, immediateOperand(std::int64_t(b)), cg(address).operand);
    // A run-time routine called for the address moves the shifted value out of the registers
    // the call uses (or to the spill area).
    emitTwoOperandFromRecords(comp, Msp::BIS | byteForm, registerOperand(holdInRegisters(comp, {value})),
                              cg(address).operand);
    releaseRegisters(comp, address);
    releaseRegisters(comp, value);
}
