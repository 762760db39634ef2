// The code generator's shared state and the operand record's form rules, kept apart from
// emission so every generator file sees one small header of plain data.
#include "toolchain/compiler/CodeGenContext.h"

#include "objfile/MSP430InstructionSet.h"
#include "objfile/VobjMSP430Insn.h"
#include "toolchain/compiler/CTypes.h"
#include "toolchain/compiler/Compilation.h"
#include "toolchain/compiler/ExprTree.h"
#include "toolchain/compiler/FrontEndState.h"

namespace {

ExprTree g_fixedOwners[3];

} // namespace

ExprTree *reservedOwner() { return &g_fixedOwners[0]; }
ExprTree *variableOwner() { return &g_fixedOwners[1]; }
ExprTree *busyOwner() { return &g_fixedOwners[2]; }
bool isFixedOwner(const ExprTree *owner)
{
    return owner >= &g_fixedOwners[0] && owner <= &g_fixedOwners[2];
}

void resetFunctionState(Compilation &comp)
{
    CodeGenContext &c = comp.codeGen;
    c.fragment = nullptr;
    c.fragments.clear();
    c.lastInsn = nullptr;
    c.multiplierRelease = nullptr;
    c.labels.clear();
    c.currentStatement = c.lastStatement = nullptr;
    c.returnLabel = 0;
    c.stackDisplacement = 0;
    c.frameSize = c.localsSize = c.argumentBase = 0;
    c.spillWords.clear();
    c.spillNeeded = c.spillReserved = c.spillBase = 0;
    c.callees.clear();
    c.waiting.clear();
    c.spilled.clear();
    c.placingArguments = false;
    c.placedArguments = 0;
    c.callArguments.clear();
    c.conditionalMark = 0;
    for (int r = 0; r < 16; ++r)
        c.owners[r] = r < 4 ? reservedOwner() : nullptr;
    c.usedRegisters = c.pinnedRegisters = 0;
    c.locals.clear();
    c.pendingArguments = nullptr;
}

CodeGenNode *newCodeGenNode()
{
    return treeNew<CodeGenNode>();
}

Operand immediateOperand(std::int64_t value)
{
    return immediateOperand(newConstExpr(value));
}

Operand immediateOperand(VobjExpr *value)
{
    return Operand{SrcImmediate, value, value, 0, FormSource};
}

Operand absoluteDestination(VobjExpr *address)
{
    return Operand{DstAbsolute, address, nullptr, 0, FormDestination};
}

Operand indexedDestination(int reg, VobjExpr *index)
{
    return Operand{DstIndexed + reg, index, nullptr, 0, FormDestination};
}

bool isRegisterOperand(const Operand &op)
{
    if (op.form == FormDestination)
        return (op.mode & 0x80) == 0;
    return op.form == FormSource && (op.mode & 0x30) == 0;
}

int operandRegister(const Operand &op)
{
    if (op.form == FormDestination)
        return op.mode == DstAbsolute ? -1 : op.mode & 15;
    if (op.mode == SrcImmediate || op.mode == SrcAbsolute)
        return -1;
    return (op.mode >> 8) & 15;
}

bool isImmediateOperand(const Operand &op)
{
    return op.form == FormSource && op.mode == SrcImmediate;
}

bool isIndexedOperand(const Operand &op)
{
    if (op.form == FormDestination)
        return (op.mode & 0x80) != 0;
    return op.form == FormSource && (op.mode & 0x30) == 0x10;
}

bool isMemoryOperand(const Operand &op)
{
    return op.form != FormNone && !isRegisterOperand(op) && !isImmediateOperand(op);
}

Operand toSourceForm(const Operand &op)
{
    if (op.form != FormDestination)
        return op;
    Operand s = op;
    s.form = FormSource;
    s.mode = int(msp430SourceFields(msp430DestinationMode(unsigned(op.mode)), msp430DestinationRegister(unsigned(op.mode))));
    return s;
}

Operand toDestinationForm(const Operand &op)
{
    if (op.form != FormSource)
        return op;
    Operand d = op;
    d.form = FormDestination;
    const unsigned reg = msp430SourceRegister(unsigned(op.mode));
    switch (msp430SourceMode(unsigned(op.mode))) {
    case MSP430ModeRegister:
        d.mode = int(msp430DestinationFields(MSP430ModeRegister, reg));
        break;
    case MSP430ModeIndexed:
        d.mode = int(msp430DestinationFields(MSP430ModeIndexed, reg));
        break;
    default:
        // Destinations have no indirect modes: @Rn is 0(Rn). @Rn+ and immediates cannot be
        // destinations; the caller never asks for them.
        d.mode = int(msp430DestinationFields(MSP430ModeIndexed, reg));
        d.expr = newConstExpr(0);
        break;
    }
    d.fullValue = nullptr;
    d.offset = 0;
    return d;
}

int singleOperandMode(const Operand &op)
{
    const Operand s = toSourceForm(op);
    return ((s.mode >> 8) & 15) | (s.mode & 0x30);
}

bool isGlobalSymbol(const SymbolEntry *symbol)
{
    return symbol->scope == LevelGlobal || symbol->storageClass == StorageStatic ||
           symbol->storageClass == StorageExtern || symbol->storageClass == StorageAbsolute;
}

bool inRegisters(const SymbolEntry *symbol)
{
    return symbol->reg != 0 && !isGlobalSymbol(symbol);
}

int currentStackOffset(Compilation &comp, const SymbolEntry *symbol)
{
    return symbol->frameOffset - comp.codeGen.frameSize - comp.codeGen.stackDisplacement;
}
