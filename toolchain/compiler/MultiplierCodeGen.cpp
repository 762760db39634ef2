// Products on the memory-mapped hardware multiplier, in line: the operands go to its registers
// and the product comes back from them, with interrupts held off from the first operand to the
// last result word, so that an interrupt routine that multiplies too cannot mix its operands
// with ours. The registers are addressed from ___MPY_Address, which the link takes from the
// device's memory map (or the run-time's usual place of the multiplier).
#include "toolchain/compiler/ExpressionCodeGen.h"

#include "objfile/VobjExpr.h"
#include "objfile/VobjMSP430Insn.h"
#include "objfile/VobjModule.h"
#include "toolchain/compiler/Compilation.h"
#include "toolchain/compiler/ExprTree.h"
#include "toolchain/compiler/InstructionEmission.h"
#include "toolchain/compiler/RegisterAllocation.h"

namespace {

// Byte offsets of the registers of the 16-bit block, which the 32-bit multiplier shares.
constexpr int kMpy = 0, kMpys = 2, kOp2 = 8, kResLo = 10, kResHi = 12;

// Each instruction of the sequence stays where and as it is: the NOP after the DINT is what
// makes the DINT take effect before the first operand is written.
constexpr int kFixed = FlagDelaySequence;

Operand multiplierRegister(Compilation &comp, int offset, bool destination)
{
    VobjExpr *address = addExpr(new VobjSymbolExpr(runtimeSymbol(comp, "___MPY_Address")), offset);
    return destination ? Operand{DstAbsolute, address, nullptr, 0, FormDestination}
                       : Operand{SrcAbsolute, address, nullptr, 0, FormSource};
}

void fixLast(Compilation &comp)
{
    if (comp.codeGen.lastInsn && comp.codeGen.fragment)
        comp.codeGen.lastInsn->extraWord = kFixed;
}

bool isWidened(const ExprTree *t)
{
    const int g = generic(t->op);
    return (g == CVI || g == CVU) && t->kids[0] && typeSize(t->kids[0]) == 2;
}

// An operand in the frame, used after the status word is pushed, lies two bytes further up.
Operand pastPushedWord(Operand op)
{
    if (op.mode == SrcTopOfStack)
        return Operand{SrcStack, newConstExpr(2), nullptr, 0, FormSource};
    if (op.mode == SrcStack)
        op.expr = addExpr(op.expr, 2);
    return op;
}

int bitCount(std::uint32_t v)
{
    int n = 0;
    for (; v; v &= v - 1)
        ++n;
    return n;
}

int topBit(std::uint32_t v)
{
    int n = -1;
    for (; v; v >>= 1)
        ++n;
    return n;
}

// Cycles of a word product by c done with shifts and adds (or a swap of bytes for the eight
// low zeros of a shift by eight or more), against about 19 for the multiplier's sequence; the
// limit leaves room for the register the shifts hold and the bytes they take.
int shiftAndAddCycles(std::uint32_t c, bool registerSource)
{
    const int top = topBit(c);
    const int shifts = top >= 8 ? 2 + (top - 8) : top;
    const int adds = (bitCount(c) - 1) * (registerSource ? 1 : 3);
    return shifts + adds;
}

constexpr int kShiftAndAddLimit = 12;
constexpr int kShiftAndAddLimitOfCall = 3;

// x times a constant word with shifts and adds, from its highest set bit down: the result
// starts as x and for each lower bit is doubled, with x added where the bit is set. A power of
// two is the shift alone.
void genConstantProduct(Compilation &comp, ExprTree *node, ExprTree *x, std::uint32_t c)
{
    int reg;
    if (bitCount(c) == 1) {
        loadToScratch(comp, x);
        reg = cg(x).reg;
        takeResult(comp, node, x);
    } else {
        allocateRegisters(comp, node, 16, true);
        reg = cg(node).reg;
        emitTwoOperandFromRecords(comp, Msp::MOV, sourceOperand(comp, x, false), registerDestination(reg));
    }
    int bit = topBit(c);
    int pending = 0;
    auto flush = [&]() {
        if (pending >= 8) {
            emitInsn(comp, Msp::SWPB | msp430SingleFields(MSP430ModeRegister, unsigned(reg)));
            emitTwoOperandFromRecords(comp, Msp::AND, immediateOperand(std::int64_t(0xFF00)), registerDestination(reg));
            pending -= 8;
        }
        shiftLeft(comp, pending, reg, 2);
        pending = 0;
    };
    while (bit > 0) {
        --bit;
        ++pending;
        if ((c >> bit) & 1) {
            flush();
            emitTwoOperandFromRecords(comp, Msp::ADD, sourceOperand(comp, x, false), registerDestination(reg));
        }
    }
    flush();
    if (bitCount(c) != 1)
        releaseRegisters(comp, x);
}

} // namespace

bool multipliesComputedByShifts(const ExprTree *node)
{
    if (!node || generic(node->op) != MUL || !node->type || node->type->size != 2 ||
        (opSuffix(node->op) != SuffixI && opSuffix(node->op) != SuffixU))
        return false;
    const ExprTree *l = node->kids[0], *r = node->kids[1];
    if (!l || !r || isConstantNode(l) == isConstantNode(r))
        return false;
    const ExprTree *x = isConstantNode(r) ? l : r;
    const std::uint32_t c = std::uint32_t((isConstantNode(r) ? r : l)->value.u & 0xFFFF);
    // A read from memory would be read again at every addition. Without the multiplier the
    // alternative is a call of the run-time routine, about eight bytes with its constant: the
    // shifts and additions take no more room than that.
    return c != 0 && generic(x->op) != INDIR && generic(x->op) != CNST &&
           shiftAndAddCycles(c, true) <= kShiftAndAddLimitOfCall;
}

void genMultiply(Compilation &comp, ExprTree *node)
{
    const int size = typeSize(node);
    ExprTree *l = node->kids[0], *r = node->kids[1];
    if (size == 2 && (isConstantNode(l) || isConstantNode(r))) {
        ExprTree *x = isConstantNode(r) ? l : r;
        const std::uint32_t c = std::uint32_t((isConstantNode(r) ? r : l)->value.u & 0xFFFF);
        if (c != 0 && !isConstantNode(x)) {
            const bool registerSource = bitCount(c) == 1 || isRegisterOperand(sourceOperand(comp, x, false));
            // Without the multiplier the product is here only because the shifts were chosen.
            if (shiftAndAddCycles(c, registerSource) <= kShiftAndAddLimit ||
                !comp.target.settings().hardwareMultiplier) {
                genConstantProduct(comp, node, x, c);
                return;
            }
        }
    }
    bool isSigned = false;
    if (size == 4) {
        // Two widened words: the multiplier widens for us.
        isSigned = generic(l->op) == CVI || generic(r->op) == CVI;
        l = isWidened(l) ? l->kids[0] : narrowOperand(comp, l);
        r = isWidened(r) ? r->kids[0] : narrowOperand(comp, r);
    }
    if (isCallFree(comp, r)) {
        sourceOperand(comp, l, false);
        sourceOperand(comp, r, false);
    } else {
        sourceOperand(comp, r, false);
        sourceOperand(comp, l, false);
    }
    const Operand a = pastPushedWord(sourceOperand(comp, l, false));
    const Operand b = pastPushedWord(sourceOperand(comp, r, false));
    // The result may take the operands' registers: both are written to the multiplier first.
    // A word product goes back where an operand was, which spares a move after it.
    int reuse = 0;
    for (ExprTree *operand : {l, r})
        if (!reuse && cg(operand).reg >= 4 && isRegisterOperand(sourceOperand(comp, operand, false)))
            reuse = cg(operand).reg;
    releaseRegisters(comp, l);
    releaseRegisters(comp, r);
    if (size == 2 && reuse && registerFree(comp, reuse))
        assignRegisters(comp, node, reuse, 1, true);
    else
        allocateRegisters(comp, node, 16, true);
    const int result = cg(node).reg;

    // The pushed status word counts in the stack depth the debugger unwinds by. A product
    // right after another one (nothing between, not even a label) goes on in its hold-off:
    // the status word it pushed stays on the stack until this one's restore.
    CodeGenContext &c = comp.codeGen;
    if (c.fragment && c.multiplierRelease && c.lastInsn == c.multiplierRelease && !c.fragment->items.empty() &&
        c.fragment->items.back() == c.lastInsn) {
        c.fragment->items.pop_back();
        c.lastInsn = c.fragment->items.empty() ? nullptr : c.fragment->items.back();
        c.stackDisplacement -= 2;
    } else {
        emitSingleOperand(comp, Msp::PUSH, registerOperand(2), kFixed);
        c.stackDisplacement -= 2;
        emitTwoOperandFromRecords(comp, Msp::BIC, immediateOperand(std::int64_t(8)), registerDestination(2));
        fixLast(comp);
        emitTwoOperandFromRecords(comp, Msp::MOV, immediateOperand(std::int64_t(0)), registerDestination(3));
        fixLast(comp);
    }
    emitTwoOperandFromRecords(comp, Msp::MOV, a, multiplierRegister(comp, isSigned ? kMpys : kMpy, true));
    fixLast(comp);
    emitTwoOperandFromRecords(comp, Msp::MOV, b, multiplierRegister(comp, kOp2, true));
    fixLast(comp);
    emitTwoOperandFromRecords(comp, Msp::MOV, multiplierRegister(comp, kResLo, false), registerDestination(result));
    fixLast(comp);
    if (size == 4) {
        emitTwoOperandFromRecords(comp, Msp::MOV, multiplierRegister(comp, kResHi, false),
                                  registerDestination(result + 1));
        fixLast(comp);
    }
    emitTwoOperandFromRecords(comp, Msp::MOV, Operand{int(msp430SourceFields(MSP430ModeIncrement, MSP430SP)), nullptr, nullptr, 0, FormSource},
                              registerDestination(2));
    fixLast(comp);
    c.multiplierRelease = c.fragment ? c.lastInsn : nullptr;
    c.stackDisplacement += 2;
}
