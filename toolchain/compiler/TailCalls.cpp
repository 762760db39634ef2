// Calls in tail position become branches: the return address the callee pushes and the
// arguments copied for it are stack the caller no longer needs, one level down every chain.
#include "toolchain/compiler/TailCalls.h"

#include "objfile/MSP430InstructionSet.h"
#include "objfile/VobjMSP430Insn.h"
#include "objfile/VobjModule.h"
#include "toolchain/compiler/BackEndModule.h"
#include "toolchain/compiler/CodeGenContext.h"
#include "toolchain/compiler/Compilation.h"
#include "toolchain/compiler/CompilerCommandLine.h"
#include "toolchain/compiler/FunctionCodeGen.h"
#include "toolchain/compiler/InstructionEmission.h"
#include "toolchain/compiler/RedundantCode.h"
#include "toolchain/compiler/TreeMarks.h"
#include "toolchain/compiler/TreeResults.h"

#include <map>
#include <set>
#include <vector>

namespace {

struct TcItem {
    VobjFragment *fragment;
    VobjInsn *item;
    VobjMSP430Insn *insn; // null for anything but an instruction
    bool label;           // one the code names
    bool data;            // bytes among the code (a table)
};

// The constant a source field holds (a constant generator's or an immediate number).
bool sourceConstant(const VobjMSP430Insn *insn, unsigned mode, unsigned reg, std::int64_t &value)
{
    std::int32_t generated = 0;
    if (msp430ConstantValue(reg, mode, &generated)) {
        value = generated & 0xFFFF;
        return true;
    }
    if (mode == MSP430ModeIncrement && reg == MSP430PC && pureConstant(insn->operand1(), &value)) {
        value &= 0xFFFF;
        return true;
    }
    return false;
}

// ADD.W #n,SP: the bytes it drops.
bool dropsStack(const VobjMSP430Insn *insn, int &bytes)
{
    const std::uint32_t w = insn->opcodeWord();
    if (insn->isExtended() || !insn->isDoubleOperand() || msp430DoubleOpcode(w) != MSP430Add ||
        (w & MSP430ByteBit) || !msp430DestinationIs(w, MSP430ModeRegister, MSP430SP))
        return false;
    std::int64_t value = 0;
    if (!sourceConstant(insn, msp430SourceMode(w), msp430SourceRegister(w), value))
        return false;
    bytes = int(value);
    return bytes > 0 && bytes % 2 == 0;
}

// PUSH.W offset(SP).
bool pushesStackWord(const VobjMSP430Insn *insn, std::int64_t offset)
{
    const std::uint32_t w = insn->opcodeWord();
    std::int64_t at = 0;
    return !insn->isExtended() && w == (MSP430Push | msp430SingleFields(MSP430ModeIndexed, MSP430SP)) &&
           pureConstant(insn->operand1(), &at) && at == offset;
}

// POP Rn or POPM.W of saved registers (R4-R11): the bytes it lets go, else 0.
int restoresSaved(const VobjMSP430Insn *insn)
{
    const std::uint32_t w = insn->opcodeWord();
    if (!insn->isExtended() && (w & 0xFFF0) == MSP430Ret && (w & 0xF) >= 4 && (w & 0xF) <= 11)
        return 2;
    if ((w & 0xFF00) == Msp::POPM_W) {
        const unsigned count = ((w >> 4) & 0xF) + 1, first = w & 0xF;
        if (first >= 4 && first + count - 1 <= 11)
            return int(2 * count);
    }
    return 0;
}

bool isReturn(const TcItem &d)
{
    return d.insn && !d.insn->isExtended() && d.insn->opcodeWord() == MSP430Ret;
}

} // namespace

void branchToTailCalls(Compilation &comp)
{
    CodeGenContext &c = comp.codeGen;
    FunctionState &f = comp.function;
    if (comp.settings.optimisationLevel <= 0 || c.code20 || c.debugLevel >= 2 || f.interrupt || f.controlInterrupt ||
        f.monitor)
        return;
    // The labels the function's code names (jumps, tables of them): only those let other code
    // in; the rest mark places for the debugger and the line records.
    TreeMarks named;
    thread_local std::vector<VobjMarker *> markers;
    size_t count = 0;
    for (VobjFragment *fragment : c.fragments) {
        count += fragment->items.size();
        for (VobjInsn *item : fragment->items)
            if (item->objectClass() != VobjClass::Marker)
                for (VobjExpr *operand : item->operands) {
                    markers.clear();
                    collectMarkers(operand, markers);
                    for (const VobjMarker *marker : markers)
                        named.insert(marker);
                }
    }
    // Kept from function to function, as every function's code is looked at.
    thread_local std::vector<TcItem> items;
    items.clear();
    items.reserve(count);
    thread_local TreeResults<size_t> labels;
    labels.clear();
    for (VobjFragment *fragment : c.fragments)
        for (VobjInsn *item : fragment->items) {
            const bool label = item->objectClass() == VobjClass::Marker;
            if (label)
                labels.set(static_cast<VobjMarker *>(item), items.size());
            items.push_back({fragment, item, vobjMSP430Insn(item),
                             label && named.contains(static_cast<VobjMarker *>(item)),
                             vobjCast<VobjDefBytesInsn>(item) || vobjCast<VobjFillInsn>(item)});
        }
    // The next instruction, named label or data after an item, other items passed over.
    auto passed = [&](size_t i) { return !items[i].insn && !items[i].label && !items[i].data; };
    auto next = [&](size_t i) {
        for (++i; i < items.size(); ++i)
            if (!passed(i))
                return i;
        return items.size();
    };
    // Whether control that reaches a place goes straight to a return, labels passed over.
    auto reachesReturn = [&](size_t i) {
        while (i < items.size() && items[i].label)
            i = next(i);
        return i < items.size() && isReturn(items[i]);
    };
    std::set<VobjInsn *> dropped;
    std::map<VobjInsn *, std::vector<VobjInsn *>> ahead; // restores moved before the branch
    std::vector<std::pair<const VobjSymbol *, int>> tails;
    for (size_t i = 0; i < items.size(); ++i) {
        VobjMSP430Insn *call = items[i].insn;
        if (!call || call->isExtended() || call->opcodeWord() != MSP430CallImmediate)
            continue;
        auto *callee = vobjCast<VobjSymbolExpr>(call->operand1());
        if (!callee || callee->symbol == objectSymbolOf(c.function))
            continue;
        // A callee with no stack arguments (a C function's call says so) needs nothing of a
        // caller that keeps no locals in the frame: its saved registers are restored first,
        // then the branch. The callee's arguments are in R12-R15, which that leaves alone. A
        // frame of locals stays, as the callee may have been handed the address of one.
        if (call->extraWord == FlagCallNoStackArgs) {
            std::vector<size_t> frame;
            int bytes = 0;
            size_t at = next(i);
            for (; at < items.size() && items[at].insn && items[at].fragment == items[i].fragment; at = next(at)) {
                const int popping = restoresSaved(items[at].insn);
                if (popping == 0)
                    break;
                bytes += popping;
                frame.push_back(at);
            }
            if (!frame.empty() && at < items.size() && isReturn(items[at]) && items[at].fragment == items[i].fragment) {
                for (size_t k : frame) {
                    dropped.insert(items[k].item);
                    ahead[call].push_back(items[k].item);
                }
                dropped.insert(items[at].item);
                call->setOpcodeWord(MSP430BranchImmediate);
                call->extraWord = 0;
                tails.emplace_back(callee->symbol, bytes);
                continue;
            }
        }
        size_t after = next(i);
        int argumentBytes = 0;
        size_t drop = items.size();
        if (after < items.size() && items[after].insn && dropsStack(items[after].insn, argumentBytes)) {
            drop = after;
            after = next(after);
        }
        if (after >= items.size())
            continue;
        bool tail = reachesReturn(after);
        // A return right after, or a jump to one, goes with the call; a return other code
        // reaches through a label stays.
        const bool goesToo = (tail && isReturn(items[after])) ||
            (!tail && items[after].insn && items[after].insn->isJump() &&
             msp430ConditionIndex(items[after].insn->instructionWord()) == msp430ConditionIndex(MSP430Jmp));
        if (!tail && goesToo)
            if (auto *target = vobjCast<VobjMarkerExpr>(items[after].insn->operand1())) {
                const size_t *const found = labels.find(target->marker);
                tail = found && reachesReturn(*found);
            }
        if (!tail)
            continue;
        // The callee's stack arguments: as many words pushed right before the call, each the
        // word of the function's own arguments at the same place.
        const int words = argumentBytes / 2;
        std::vector<size_t> pushes;
        bool copies = true;
        for (size_t k = i; copies && int(pushes.size()) < words;) {
            size_t before = k;
            while (before > 0 && passed(before - 1))
                --before;
            if (before == 0 || !items[before - 1].insn || !pushesStackWord(items[before - 1].insn, argumentBytes + 2)) {
                copies = false;
                break;
            }
            k = before - 1;
            pushes.push_back(k);
        }
        if (!copies)
            continue;
        for (size_t k : pushes)
            dropped.insert(items[k].item);
        if (drop < items.size())
            dropped.insert(items[drop].item);
        if (goesToo)
            dropped.insert(items[after].item);
        call->setOpcodeWord(MSP430BranchImmediate);
        call->extraWord = 0;
        tails.emplace_back(callee->symbol, argumentBytes);
    }
    if (tails.empty())
        return;
    for (VobjFragment *fragment : c.fragments) {
        VobjList<VobjInsn *> kept;
        for (VobjInsn *item : fragment->items) {
            if (const auto first = ahead.find(item); first != ahead.end())
                for (VobjInsn *release : first->second)
                    kept.push_back(release);
            if (!dropped.count(item))
                kept.push_back(item);
        }
        fragment->items = kept;
    }
    if (dropped.count(c.lastInsn))
        c.lastInsn = nullptr;
    // The callee's stack begins where the function's return address lies.
    for (const auto &[symbol, below] : tails)
        for (auto &[function, depth] : c.callDepths)
            if (depth == below && objectSymbolOf(function) == symbol) {
                depth = -2;
                break;
            }
}
