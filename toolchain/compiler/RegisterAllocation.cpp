// Register groups for expression values, handed out from R15 downwards and returned as soon
// as a value is used, plus the evacuation of R12-R15 and the register-set pushes and pops.
#include "toolchain/compiler/RegisterAllocation.h"
#include "toolchain/compiler/Compilation.h"

#include "core/HException.h"
#include "objfile/MSP430InstructionSet.h"
#include "objfile/VobjMSP430Insn.h"
#include "toolchain/compiler/CompilerDiagnostics.h"
#include "toolchain/compiler/ExprTree.h"
#include "toolchain/compiler/ExpressionCodeGen.h"
#include "toolchain/compiler/InstructionEmission.h"

#include <algorithm>
#include <cstdio>

namespace {


bool pinned(Compilation &comp, int reg) { return (comp.codeGen.pinnedRegisters >> reg) & 1; }

// The first register of a free group of count registers below limit, highest first; 0: none.
int freeGroup(Compilation &comp, int count, int limit)
{
    const CodeGenContext &c = comp.codeGen;
    for (int first = limit - count; first > 3; --first) {
        bool free = true;
        for (int r = first; r < first + count; ++r)
            if (c.owners[r]) {
                free = false;
                break;
            }
        if (free)
            return first;
    }
    return 0;
}

// A loaded value still in memory, read through an address register of its own (@Rn or x(Rn)):
// a copy of it can wait in the spill area, which frees the address register. The read only
// happens earlier, still after the address was computed. A store's target (destination form)
// designates the object itself and is never copied.
bool memoryValue(ExprTree *owner)
{
    const CodeGenNode &n = cg(owner);
    if (generic(owner->op) != INDIR || opSuffix(owner->op) == SuffixB || n.operand.form != FormSource)
        return false;
    const int mode = n.operand.mode & 0x30;
    if ((mode != SrcIndexed && mode != SrcIndirect) || operandRegister(n.operand) != n.reg)
        return false;
    const int size = typeSize(owner);
    return size == 1 || size == 2 || size == 4 || size == 8;
}

// Whether owner's value lies in registers of its own, or is a memory value reached through
// them, and can move to the spill area; values that designate a location and fixed owners
// cannot.
bool spillable(Compilation &comp, ExprTree *owner)
{
    const CodeGenContext &c = comp.codeGen;
    if (!owner || isFixedOwner(owner) || !owner->targetNode ||
        std::find(c.callees.begin(), c.callees.end(), owner) != c.callees.end())
        return false;
    const CodeGenNode &n = cg(owner);
    if (c.conditionalMark && n.age <= c.conditionalMark)
        return false;
    if (n.reg < 4 || n.regCount < 1 || n.reg + n.regCount > 16 || pinned(comp, n.reg))
        return false;
    for (int r = n.reg; r < n.reg + n.regCount; ++r)
        if (c.owners[r] != owner)
            return false;
    return n.operand.form == FormNone ||
           (isRegisterOperand(n.operand) && operandRegister(n.operand) == n.reg) ||
           memoryValue(owner);
}

Operand spillOperand(Compilation &comp, int byteOffset, bool destination)
{
    const CodeGenContext &c = comp.codeGen;
    const int offset = c.spillBase + byteOffset - c.frameSize - c.stackDisplacement;
    if (destination)
        return Operand{DstStack, newConstExpr(offset), nullptr, 0, FormDestination};
    return Operand{SrcStack, newConstExpr(offset), nullptr, 0, FormSource};
}

// Spills the largest spillable value in registers first..limit-1 outside [keepFirst,
// keepFirst + keepCount); false when there is none.
bool spillOne(Compilation &comp, int limit, int keepFirst, int keepCount)
{
    CodeGenContext &c = comp.codeGen;
    ExprTree *victim = nullptr;
    for (int r = 4; r < limit; ++r) {
        ExprTree *owner = c.owners[r];
        if (r >= keepFirst && r < keepFirst + keepCount)
            continue;
        if (spillable(comp, owner) && (!victim || cg(owner).regCount > cg(victim).regCount)) {
            const CodeGenNode &n = cg(owner);
            if (n.reg + n.regCount > keepFirst && n.reg < keepFirst + keepCount)
                continue;
            victim = owner;
        }
    }
    if (!victim)
        return false;
    spillToFrame(comp, victim);
    return true;
}

} // namespace

int freeGroupBelow(Compilation &comp, int count, int limit) { return freeGroup(comp, count, limit); }

void beginSpillStatement(Compilation &comp)
{
    CodeGenContext &c = comp.codeGen;
    std::fill(c.spillWords.begin(), c.spillWords.end(), false);
    c.spilled.clear();
    ++c.spillEpoch;
}

void spillToFrame(Compilation &comp, ExprTree *node)
{
    CodeGenContext &c = comp.codeGen;
    CodeGenNode &n = cg(node);
    const bool inMemory = memoryValue(node);
    const int size = typeSize(node);
    const int words = inMemory ? groupSize(size) : n.regCount;
    const bool destination = n.operand.form == FormDestination;
    int at = 0;
    for (;; ++at) {
        if (size_t(at + words) > c.spillWords.size())
            c.spillWords.resize(size_t(at + words), false);
        bool free = true;
        for (int k = 0; k < words; ++k)
            if (c.spillWords[size_t(at + k)])
                free = false;
        if (free)
            break;
    }
    for (int k = 0; k < words; ++k)
        c.spillWords[size_t(at + k)] = true;
    c.spillNeeded = std::max(c.spillNeeded, 2 * (at + words));
    if (inMemory) {
        emitMoveBytes(comp, n.operand, spillOperand(comp, 2 * at, true), size);
    } else {
        for (int k = 0; k < words; ++k)
            emitTwoOperandFromRecords(comp, Msp::MOV, registerOperand(n.reg + k), spillOperand(comp, 2 * (at + k), true));
    }
    for (int k = 0; k < n.regCount; ++k)
        if (c.owners[n.reg + k] == node)
            c.owners[n.reg + k] = nullptr;
    n.reg = 0;
    n.regCount = 0;
    n.operand = spillOperand(comp, 2 * at, destination);
    n.spillSlot = 2 * at + 1;
    n.spillEpoch = c.spillEpoch;
    c.spilled.push_back(node);
}

int beginConditionalCode(Compilation &comp, int freeWanted, int freeBelowScratch, int groupBelowScratch)
{
    CodeGenContext &c = comp.codeGen;
    const int previous = c.conditionalMark;
    for (;;) {
        int free = 0, freeBelow = 0;
        ExprTree *oldest = nullptr;
        for (int r = 4; r < 16; ++r) {
            ExprTree *owner = c.owners[r];
            if (!owner) {
                ++free;
                freeBelow += r < 12;
            } else if (spillable(comp, owner) && (!oldest || cg(owner).age < cg(oldest).age))
                oldest = owner;
        }
        // Enough registers in all is not enough when they are scattered: a 64-bit value in the
        // arms wants four in a row.
        const int group = std::min(freeWanted, 4);
        if ((free >= freeWanted && freeBelow >= freeBelowScratch && (group == 0 || freeGroup(comp, group, 16) != 0) &&
             (groupBelowScratch == 0 || freeGroup(comp, groupBelowScratch, 12) != 0)) ||
            !oldest)
            break;
        spillToFrame(comp, oldest);
    }
    c.conditionalMark = c.allocationClock;
    return previous;
}

void endConditionalCode(Compilation &comp, int previousMark) { comp.codeGen.conditionalMark = previousMark; }

void refreshSpilledOperands(Compilation &comp)
{
    CodeGenContext &c = comp.codeGen;
    for (ExprTree *node : c.spilled) {
        const CodeGenNode &n = cg(node);
        refreshSpilledOperand(comp, node, n.operand.form == FormDestination);
    }
}

void refreshSpilledOperand(Compilation &comp, ExprTree *node, bool destination)
{
    if (!node || !node->targetNode)
        return;
    CodeGenNode &n = cg(node);
    if (!n.spillSlot || n.spillEpoch != comp.codeGen.spillEpoch || n.reg || !n.operand.form)
        return;
    if (!(n.operand.form == FormSource && n.operand.mode == SrcStack) &&
        !(n.operand.form == FormDestination && n.operand.mode == DstStack))
        return;
    n.operand = spillOperand(comp, n.spillSlot - 1, destination);
}

void resetRegisterTables(Compilation &comp)
{
    CodeGenContext &c = comp.codeGen;
    for (int r = 0; r < 16; ++r)
        c.owners[r] = r < 4 ? reservedOwner() : nullptr;
    c.usedRegisters = c.pinnedRegisters = 0;
}

void pinRegisters(Compilation &comp, int first, int count)
{
    CodeGenContext &c = comp.codeGen;
    for (int r = first; r < first + count && r < 16; ++r) {
        c.pinnedRegisters |= 1u << r;
        c.usedRegisters |= 1u << r;
        c.owners[r] = variableOwner();
    }
}

bool registerFree(Compilation &comp, int reg) { return !comp.codeGen.owners[reg]; }

void assignRegisters(Compilation &comp, ExprTree *node, int first, int count, bool setOperand)
{
    CodeGenNode &n = cg(node);
    n.age = ++comp.codeGen.allocationClock;
    n.reg = first;
    n.regCount = count;
    if (setOperand)
        n.operand = registerOperand(first);
    if (!pinned(comp, first)) {
        CodeGenContext &c = comp.codeGen;
        for (int r = first; r < first + count; ++r) {
            c.usedRegisters |= 1u << r;
            c.owners[r] = node;
        }
    }
}

namespace {

// A value the conditional code being generated loaded itself (on this path alone, so it may
// stand elsewhere on the other) in one register: its register or the address register of its
// operand, which is what a group wanted there may move.
bool movable(Compilation &comp, ExprTree *owner)
{
    const CodeGenContext &c = comp.codeGen;
    if (!owner || isFixedOwner(owner) || !owner->targetNode ||
        std::find(c.callees.begin(), c.callees.end(), owner) != c.callees.end())
        return false;
    const CodeGenNode &n = cg(owner);
    if (c.conditionalMark == 0 || n.age <= c.conditionalMark || n.regCount != 1 || n.reg < 4 ||
        n.reg > 15 || pinned(comp, n.reg) || c.owners[n.reg] != owner || n.spillSlot)
        return false;
    if (c.placingArguments && n.reg >= 12)
        return false;
    return n.operand.form == FormNone || operandRegister(n.operand) == n.reg;
}

// Moves the values in the way of a free group of count registers below limit to free
// registers outside it; the first register of the group, or 0 when that cannot be done.
int moveOutOfTheWay(Compilation &comp, ExprTree *node, int count, int limit)
{
    CodeGenContext &c = comp.codeGen;
    for (int first = limit - count; first > 3; --first) {
        std::vector<ExprTree *> inTheWay;
        bool possible = true;
        for (int r = first; r < first + count && possible; ++r) {
            ExprTree *owner = c.owners[r];
            if (!owner)
                continue;
            if (owner == node || !movable(comp, owner))
                possible = false;
            else
                inTheWay.push_back(owner);
        }
        std::vector<int> spare;
        for (int r = 4; r < 16 && possible; ++r)
            if (!c.owners[r] && (r < first || r >= first + count) && !(c.placingArguments && r >= 12))
                spare.push_back(r);
        if (!possible || inTheWay.empty() || spare.size() < inTheWay.size())
            continue;
        for (size_t k = 0; k < inTheWay.size(); ++k) {
            ExprTree *owner = inTheWay[k];
            CodeGenNode &n = cg(owner);
            const int from = n.reg, to = spare[k];
            emitTwoOperandFromRecords(comp, Msp::MOV, registerOperand(from), registerDestination(to));
            c.owners[from] = nullptr;
            c.owners[to] = owner;
            c.usedRegisters |= 1u << to;
            n.reg = to;
            if (n.operand.form == FormDestination)
                n.operand.mode = (n.operand.mode & ~15) | to;
            else if (n.operand.form == FormSource)
                n.operand.mode = (n.operand.mode & ~int(msp430SourceFields(0, 0xF))) | int(msp430SourceFields(0, unsigned(to)));
        }
        return first;
    }
    return 0;
}

void allocateGroup(Compilation &comp, ExprTree *node, int count, int limit, bool setOperand)
{
    if (const int first = freeGroup(comp, count, limit)) {
        assignRegisters(comp, node, first, count, setOperand);
        return;
    }
    // Values that wait for a call to return make room, the longest waiting first.
    CodeGenContext &c = comp.codeGen;
    for (size_t i = 0; i < c.waiting.size(); ++i) {
        ExprTree *w = c.waiting[i];
        if (w == node || !spillable(comp, w))
            continue;
        spillToFrame(comp, w);
        if (const int first = freeGroup(comp, count, limit)) {
            assignRegisters(comp, node, first, count, setOperand);
            return;
        }
    }
    // Then values held for an operator still being evaluated, the oldest first: the deeper
    // in the expression a value waits, the later it is used.
    // The youngest held value is left alone: it is most likely the operand the generator now
    // at work has just loaded and goes on to use by its register numbers.
    ExprTree *youngest = nullptr;
    for (int r = 4; r < 16; ++r) {
        ExprTree *owner = c.owners[r];
        if (owner != node && spillable(comp, owner) && (!youngest || cg(owner).age > cg(youngest).age))
            youngest = owner;
    }
    for (;;) {
        ExprTree *victim = nullptr;
        for (int r = 4; r < 16; ++r) {
            ExprTree *owner = c.owners[r];
            if (owner == node || owner == youngest || !spillable(comp, owner) ||
                (c.placingArguments && r >= 12))
                continue;
            if (!victim || cg(owner).age < cg(victim).age)
                victim = owner;
        }
        if (!victim)
            break;
        spillToFrame(comp, victim);
        if (const int first = freeGroup(comp, count, limit)) {
            assignRegisters(comp, node, first, count, setOperand);
            return;
        }
    }
    // Last, the youngest too: generators that go on using an operand by its registers after
    // another was loaded bring it back first.
    if (youngest && spillable(comp, youngest) &&
        !(c.placingArguments && cg(youngest).reg >= 12)) {
        spillToFrame(comp, youngest);
        if (const int first = freeGroup(comp, count, limit)) {
            assignRegisters(comp, node, first, count, setOperand);
            return;
        }
    }
    // Last, in conditional code, values it loaded itself move aside to other registers.
    if (const int first = moveOutOfTheWay(comp, node, count, limit)) {
        assignRegisters(comp, node, first, count, setOperand);
        return;
    }
    reportError(comp, 8009, {});
    throw HException("compilation aborted");
}

} // namespace

void allocateRegisters(Compilation &comp, ExprTree *node, int limit, bool setOperand)
{
    allocateGroup(comp, node, groupSize(typeSize(node)), limit, setOperand);
}

void releaseRegisters(Compilation &comp, ExprTree *node)
{
    if (!node || !node->targetNode)
        return;
    CodeGenNode &n = cg(node);
    n.operand.mode = 0;
    n.operand.form = FormNone;
    n.operand.expr = nullptr;
    n.spillSlot = 0;
    if (n.reg && !pinned(comp, n.reg)) {
        CodeGenContext &c = comp.codeGen;
        for (int r = n.reg; r < n.reg + n.regCount && r < 16; ++r)
            if (c.owners[r] == node)
                c.owners[r] = nullptr;
    }
    n.reg = 0;
}

void evacuateRegisters(Compilation &comp, int first, int count, bool belowOnly)
{
    CodeGenContext &c = comp.codeGen;
    for (int r = first; r < first + count; ++r)
        c.usedRegisters |= 1u << r;
    for (int r = first; r < first + count; ++r) {
        ExprTree *owner = c.owners[r];
        if (!owner || isFixedOwner(owner))
            continue;
        CodeGenNode &n = cg(owner);
        const int oldFirst = n.reg, oldCount = n.regCount;
        const int limit = belowOnly ? 12 : 16;
        // No room elsewhere: the value itself goes to the spill area, or another one makes room.
        auto roomFor = [&]() {
            ExprTree *held[16];
            for (int k = 0; k < 16; ++k)
                held[k] = c.owners[k];
            for (int k = first; k < first + count; ++k)
                if (!c.owners[k])
                    c.owners[k] = busyOwner();
            for (int k = oldFirst; k < oldFirst + oldCount; ++k)
                c.owners[k] = busyOwner();
            const bool found = freeGroup(comp, oldCount, limit) != 0;
            for (int k = 0; k < 16; ++k)
                c.owners[k] = held[k];
            return found;
        };
        if (!roomFor()) {
            if (spillable(comp, owner)) {
                spillToFrame(comp, owner);
                continue;
            }
            while (!roomFor() && spillOne(comp, limit, std::min(first, oldFirst),
                                          std::max(first + count, oldFirst + oldCount) -
                                              std::min(first, oldFirst))) {
            }
        }
        for (int k = oldFirst; k < oldFirst + oldCount; ++k)
            c.owners[k] = nullptr;
        for (int k = first; k < first + count; ++k)
            if (!c.owners[k])
                c.owners[k] = busyOwner();
        for (int k = oldFirst; k < oldFirst + oldCount; ++k)
            c.owners[k] = busyOwner();
        const Operand saved = n.operand;
        // As many registers as it holds: a value read through an address register needs that
        // one only, whatever its size.
        allocateGroup(comp, owner, oldCount, belowOnly ? 12 : 16, false);
        n.operand = saved;
        const int delta = n.reg - oldFirst;
        if (n.operand.form == FormSource) {
            const int reg = ((n.operand.mode >> 8) & 15) + delta;
            n.operand.mode = (n.operand.mode & ~int(msp430SourceFields(0, 0xF))) | int(msp430SourceFields(0, unsigned(reg)));
        } else if (n.operand.form == FormDestination) {
            const int reg = (n.operand.mode & 15) + delta;
            n.operand.mode = (n.operand.mode & ~0xF) | reg;
        } else {
            dumpTree(comp, owner);
            std::printf("Bad format!\n");
        }
        for (int k = 0; k < oldCount; ++k)
            emitTwoOperandFromRecords(comp, Msp::MOV, registerOperand(oldFirst + k),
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

void pushOne(Compilation &comp, int reg)
{
    emitInsn(comp, Msp::PUSH | msp430SingleFields(MSP430ModeRegister, unsigned(reg)));
    comp.codeGen.stackDisplacement -= 2;
}

void popOne(Compilation &comp, int reg)
{
    // POP is MOV @SP+,Rn, as RET is MOV @SP+,PC.
    emitInsn(comp, MSP430Ret | std::uint32_t(reg));
    comp.codeGen.stackDisplacement += 2;
}

} // namespace

void pushRegisterSet(Compilation &comp, unsigned mask, bool wide)
{
    int first, count;
    if (comp.codeGen.cpux && singleRun(mask, first, count)) {
        pushRegisterRun(comp, first, count, wide);
        return;
    }
    for (int r = 15; r >= 0; --r)
        if ((mask >> r) & 1)
            pushOne(comp, r);
}

void popRegisterSet(Compilation &comp, unsigned mask, bool wide)
{
    int first, count;
    if (comp.codeGen.cpux && singleRun(mask, first, count)) {
        popRegisterRun(comp, first, count, wide);
        return;
    }
    for (int r = 0; r < 16; ++r)
        if ((mask >> r) & 1)
            popOne(comp, r);
}

void pushRegisterRun(Compilation &comp, int first, int count, bool wide)
{
    const int last = first + count - 1;
    if (wide) {
        emitInsn(comp, Msp::PUSHM_A | msp430PushPopFields(unsigned(count), unsigned(last)));
        comp.codeGen.stackDisplacement -= 4 * count;
    } else if (comp.codeGen.cpux && count > 1) {
        emitInsn(comp, Msp::PUSHM_W | msp430PushPopFields(unsigned(count), unsigned(last)));
        comp.codeGen.stackDisplacement -= 2 * count;
    } else {
        for (int r = last; r >= first; --r)
            pushOne(comp, r);
    }
}

void popRegisterRun(Compilation &comp, int first, int count, bool wide)
{
    if (wide) {
        emitInsn(comp, Msp::POPM_A | msp430PushPopFields(unsigned(count), unsigned(first)));
        comp.codeGen.stackDisplacement += 4 * count;
    } else if (comp.codeGen.cpux && count > 1) {
        emitInsn(comp, Msp::POPM_W | msp430PushPopFields(unsigned(count), unsigned(first)));
        comp.codeGen.stackDisplacement += 2 * count;
    } else {
        for (int r = first; r < first + count; ++r)
            popOne(comp, r);
    }
}
