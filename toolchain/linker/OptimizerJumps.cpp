// The optimiser's jump passes: straightening around a reversed condition, removal of code
// after transfers, threading jumps through jumps, and chaining far jumps through near ones.
#include "toolchain/linker/HOptimizer.h"

#include "objfile/VobjMSP430Insn.h"

#include <map>

namespace {

// Runs of the list that begin at labels: label to the index of its run, and each run's
// first processor instruction. Run 0 is empty, so 0 means no run has the label.
struct Runs {
    std::map<VobjMarker *, size_t> runOfLabel;
    std::vector<VobjInsn *> firstInsn{nullptr};
};

Runs cutRuns(const HOptimizer::Items &items)
{
    Runs runs;
    bool inLabels = false;
    bool open = false;
    for (VobjInsn *item : items) {
        const bool label = item->isMarker();
        const bool align = item->objectClass() == VobjClass::AlignInsn;
        if ((label && !inLabels) || align) {
            runs.firstInsn.push_back(nullptr);
            open = true;
        }
        inLabels = label;
        if (auto *marker = vobjCast<VobjMarker>(item); marker && marker->objectClass() == VobjClass::Marker)
            runs.runOfLabel[marker] = runs.firstInsn.size() - 1;
        if (open && item->objectClass() == VobjClass::ProcessorInsn && !runs.firstInsn.back())
            runs.firstInsn.back() = item;
    }
    return runs;
}

} // namespace

int HOptimizer::jumpStraightening(Items &items)
{
    int changes = 0;
    size_t i = 0;
    while (i < items.size()) {
        VobjInsn *x = items[i];
        if (!isInsn(x) || !isReversibleDirectJump(x)) {
            ++i;
            continue;
        }
        if (i + 2 >= items.size())
            break;
        VobjInsn *y = items[i + 1];
        VobjInsn *z = items[i + 2];
        if (isUnconditionalJump(y) && z->objectClass() == VobjClass::Marker
            && jumpTargetLabel(x->operands[0]) == static_cast<VobjMarker *>(z)) {
            reverseJump(x);
            x->operands[0] = y->operands[0];
            classify(x);
            items.erase(items.begin() + std::ptrdiff_t(i + 1));
            ++changes;
            i += 2; // past Z
            continue;
        }
        ++i;
    }
    return changes;
}

int HOptimizer::deadCodeElimination(Items &items)
{
    int changes = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        VobjInsn *x = items[i];
        if (!isInsn(x) || !isUnconditionalTransfer(x))
            continue;
        while (i + 1 < items.size() && isInsn(items[i + 1]) && items[i + 1]->extraWord == 0) {
            items.erase(items.begin() + std::ptrdiff_t(i + 1));
            ++changes;
        }
        if (isUnconditionalJump(x)) {
            VobjMarker *target = jumpTargetLabel(x->operands[0]);
            for (size_t k = i + 1; target && k < items.size() && items[k]->isMarker(); ++k) {
                if (items[k] == target) {
                    items.erase(items.begin() + std::ptrdiff_t(i));
                    ++changes;
                    --i;
                    break;
                }
            }
        }
    }
    return changes;
}

int HOptimizer::jumpThreading(Items &items)
{
    const Runs runs = cutRuns(items);
    std::vector<VobjInsn *> jumps;
    std::vector<VobjInsn *> calls;
    for (VobjInsn *item : items) {
        if (!isInsn(item))
            continue;
        if (isJump(item))
            jumps.push_back(item);
        else if (isCall(item))
            calls.push_back(item);
    }
    const auto firstOfTarget = [&](VobjInsn *insn) -> VobjInsn * {
        VobjMarker *label = jumpTargetLabel(insn->operands[0]);
        if (!label)
            return nullptr;
        const auto it = runs.runOfLabel.find(label);
        return it == runs.runOfLabel.end() ? nullptr : runs.firstInsn[it->second];
    };
    int changes = 0;
    for (VobjInsn *j : jumps) {
        VobjInsn *f = firstOfTarget(j);
        if (!f || f == j)
            continue;
        if (isUnconditionalJump(f)) {
            if (!sameValue(j->operands[0], f->operands[0])) {
                j->operands[0] = f->operands[0];
                ++changes;
            }
        } else if (isUnconditionalJump(j) && isUnconditionalTransfer(f)) {
            auto *copy = vobjMSP430Insn(j);
            auto *from = vobjMSP430Insn(f);
            if (!copy || !from)
                continue;
            copy->setOpcodeWord(from->opcodeWord());
            copy->operands[0] = from->operands[0];
            copy->operands[1] = from->operands[1];
            classify(copy);
            ++changes;
        }
    }
    for (VobjInsn *c : calls) {
        VobjInsn *f = firstOfTarget(c);
        if (isFixed(c) || !f || !isUnconditionalJump(f) || isReturn(f))
            continue;
        const VobjValue a = c->operands[0] ? c->operands[0]->evaluate() : VobjValue();
        const VobjValue b = f->operands[0] ? f->operands[0]->evaluate() : VobjValue();
        if (a.message.empty() && b.message.empty() && a.value != b.value) {
            c->operands[0] = f->operands[0];
            ++changes;
        }
    }
    return changes;
}

int HOptimizer::jumpChain(Items &items)
{
    std::vector<VobjInsn *> jumps;
    for (VobjInsn *item : items)
        if (isInsn(item) && isJump(item))
            jumps.push_back(item);
    int changes = 0;
    for (VobjInsn *a : jumps) {
        const VobjValue target = a->operands[0] ? a->operands[0]->evaluate() : VobjValue();
        if (!target.message.empty() || jumpSize(a->address, target.value) <= 2)
            continue;
        for (VobjInsn *b : jumps) {
            if (b == a || (opcodeOf(b) != opcodeOf(a) && !isUnconditionalJump(b)))
                continue;
            if (!operandsEqual(a->operands[0], b->operands[0]) || jumpSize(a->address, b->address) >= 3)
                continue;
            size_t at = indexOf(items, b);
            VobjMarker *label = labelBefore(items, at);
            a->operands[0] = new VobjMarkerExpr(label);
            ++changes;
            break;
        }
    }
    return changes;
}
