// Register groups for expression values, handed out from R15 downwards and returned as soon
// as a value is used, plus the evacuation of R12-R15 and the register-set pushes and pops.
#include "toolchain/compiler/RegisterAllocation.h"

#include "core/HException.h"
#include "objfile/MSP430InstructionSet.h"
#include "toolchain/compiler/CompilerDiagnostics.h"
#include "toolchain/compiler/ExprTree.h"
#include "toolchain/compiler/InstructionEmission.h"

#include <cstdio>

namespace {

CodeGenContext &ctx() { return codeGenContext(); }

bool pinned(int reg) { return (ctx().pinnedRegisters >> reg) & 1; }

} // namespace

void resetRegisterTables()
{
    CodeGenContext &c = ctx();
    for (int r = 0; r < 16; ++r)
        c.owners[r] = r < 4 ? reservedOwner() : nullptr;
    c.usedRegisters = c.pinnedRegisters = 0;
}

void pinRegisters(int first, int count)
{
    CodeGenContext &c = ctx();
    for (int r = first; r < first + count && r < 16; ++r) {
        c.pinnedRegisters |= 1u << r;
        c.usedRegisters |= 1u << r;
        c.owners[r] = variableOwner();
    }
}

bool registerFree(int reg) { return !ctx().owners[reg]; }

void assignRegisters(ExprTree *node, int first, int count, bool setOperand)
{
    CodeGenNode &n = cg(node);
    n.reg = first;
    n.regCount = count;
    if (setOperand)
        n.operand = registerOperand(first);
    if (!pinned(first)) {
        CodeGenContext &c = ctx();
        for (int r = first; r < first + count; ++r) {
            c.usedRegisters |= 1u << r;
            c.owners[r] = node;
        }
    }
}

void allocateRegisters(ExprTree *node, int limit, bool setOperand)
{
    const int count = groupSize(typeSize(node));
    CodeGenContext &c = ctx();
    for (int first = limit - count; first > 3; --first) {
        bool free = true;
        for (int r = first; r < first + count; ++r)
            if (c.owners[r]) {
                free = false;
                break;
            }
        if (free) {
            assignRegisters(node, first, count, setOperand);
            return;
        }
    }
    reportError(8009, {});
    throw HException("compilation aborted");
}

void releaseRegisters(ExprTree *node)
{
    if (!node || !node->targetNode)
        return;
    CodeGenNode &n = cg(node);
    n.operand.mode = 0;
    n.operand.form = FormNone;
    n.operand.expr = nullptr;
    if (n.reg && !pinned(n.reg)) {
        CodeGenContext &c = ctx();
        for (int r = n.reg; r < n.reg + n.regCount && r < 16; ++r)
            if (c.owners[r] == node)
                c.owners[r] = nullptr;
    }
    n.reg = 0;
}

void evacuateRegisters(int first, int count, bool belowOnly)
{
    CodeGenContext &c = ctx();
    for (int r = first; r < first + count; ++r)
        c.usedRegisters |= 1u << r;
    for (int r = first; r < first + count; ++r) {
        ExprTree *owner = c.owners[r];
        if (!owner || isFixedOwner(owner))
            continue;
        CodeGenNode &n = cg(owner);
        const int oldFirst = n.reg, oldCount = n.regCount;
        for (int k = oldFirst; k < oldFirst + oldCount; ++k)
            c.owners[k] = nullptr;
        for (int k = first; k < first + count; ++k)
            if (!c.owners[k])
                c.owners[k] = busyOwner();
        for (int k = oldFirst; k < oldFirst + oldCount; ++k)
            c.owners[k] = busyOwner();
        const Operand saved = n.operand;
        allocateRegisters(owner, belowOnly ? 12 : 16, false);
        n.operand = saved;
        const int delta = n.reg - oldFirst;
        if (n.operand.form == FormSource) {
            const int reg = ((n.operand.mode >> 8) & 15) + delta;
            n.operand.mode = (n.operand.mode & ~0xF00) | (reg << 8);
        } else if (n.operand.form == FormDestination) {
            const int reg = (n.operand.mode & 15) + delta;
            n.operand.mode = (n.operand.mode & ~0xF) | reg;
        } else {
            dumpTree(owner);
            std::printf("Bad format!\n");
        }
        for (int k = 0; k < oldCount; ++k)
            emitTwoOperandFromRecords(Msp::MOV, registerOperand(oldFirst + k),
                                      registerDestination(n.reg + k));
    }
    for (int r = 4; r < 16; ++r)
        if (c.owners[r] == busyOwner())
            c.owners[r] = nullptr;
}

namespace {

// The one run of consecutive set bits in mask, or false.
bool singleRun(unsigned mask, int &first, int &count)
{
    first = -1;
    count = 0;
    for (int r = 0; r <= 16; ++r) {
        const bool set = r < 16 && ((mask >> r) & 1);
        if (set) {
            if (first < 0)
                first = r;
            else if (first + count != r)
                return false;
            ++count;
        }
    }
    return count > 0;
}

void pushOne(int reg)
{
    emitInsn(Msp::PUSH | std::uint32_t(reg));
    ctx().stackDisplacement -= 2;
}

void popOne(int reg)
{
    // POP is MOV @SP+,Rn, as RET is MOV @SP+,PC.
    emitInsn(Msp430Ret | std::uint32_t(reg));
    ctx().stackDisplacement += 2;
}

} // namespace

void pushRegisterSet(unsigned mask, bool wide)
{
    int first, count;
    if (ctx().cpux && singleRun(mask, first, count)) {
        pushRegisterRun(first, count, wide);
        return;
    }
    for (int r = 15; r >= 0; --r)
        if ((mask >> r) & 1)
            pushOne(r);
}

void popRegisterSet(unsigned mask, bool wide)
{
    int first, count;
    if (ctx().cpux && singleRun(mask, first, count)) {
        popRegisterRun(first, count, wide);
        return;
    }
    for (int r = 0; r < 16; ++r)
        if ((mask >> r) & 1)
            popOne(r);
}

void pushRegisterRun(int first, int count, bool wide)
{
    const int last = first + count - 1;
    if (wide) {
        emitInsn(Msp::PUSHM_A | std::uint32_t((count - 1) << 4) | std::uint32_t(last));
        ctx().stackDisplacement -= 4 * count;
    } else if (ctx().cpux && count > 1) {
        emitInsn(Msp::PUSHM_W | std::uint32_t((count - 1) << 4) | std::uint32_t(last));
        ctx().stackDisplacement -= 2 * count;
    } else {
        for (int r = last; r >= first; --r)
            pushOne(r);
    }
}

void popRegisterRun(int first, int count, bool wide)
{
    if (wide) {
        emitInsn(Msp::POPM_A | std::uint32_t((count - 1) << 4) | std::uint32_t(first));
        ctx().stackDisplacement += 4 * count;
    } else if (ctx().cpux && count > 1) {
        emitInsn(Msp::POPM_W | std::uint32_t((count - 1) << 4) | std::uint32_t(first));
        ctx().stackDisplacement += 2 * count;
    } else {
        for (int r = first; r < first + count; ++r)
            popOne(r);
    }
}
