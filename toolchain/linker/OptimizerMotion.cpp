// Code motion and block localisation: whole runs of code change places, so that jumps
// disappear or stay short; every item keeps its object and its fragment.
#include "toolchain/linker/HOptimizer.h"

#include "objfile/MSP430InstructionSet.h"
#include "objfile/VobjMSP430Insn.h"

#include <cstdlib>
#include <map>

namespace {

struct BasicBlock {
    std::vector<VobjInsn *> items;
    bool endsWithoutFallThrough = false;
    bool straightLine = true;
    bool enteredByFallThrough = false;
    bool moved = false;
    bool holdsFixed = false; // fixed or library code, which keeps its place
    VobjInsn *firstInsn = nullptr;
    VobjInsn *lastInsn = nullptr;
    std::vector<VobjMarker *> labels;
    std::vector<VobjInsn *> references;
};

void rebuild(HOptimizer::Items &items, const std::vector<BasicBlock> &blocks)
{
    items.clear();
    for (const BasicBlock &block : blocks)
        for (VobjInsn *item : block.items)
            items.push_back(item);
}

} // namespace

int HOptimizer::codeMotion(Items &items)
{
    std::vector<BasicBlock> runs(1);
    std::map<VobjMarker *, size_t> runOfLabel;
    bool inLabels = false;
    for (VobjInsn *item : items) {
        const bool label = item->isMarker();
        const bool align = item->objectClass() == VobjClass::AlignInsn;
        if ((label && !inLabels) || align)
            runs.emplace_back();
        inLabels = label;
        runs.back().items.push_back(item);
        if (label && item->objectClass() == VobjClass::Marker && runs.back().firstInsn == nullptr
            && runs.back().items.size() == size_t(std::count_if(runs.back().items.begin(), runs.back().items.end(),
                                                                [](VobjInsn *i) { return i->isMarker(); })))
            runOfLabel[static_cast<VobjMarker *>(item)] = runs.size() - 1;
        if (isInsn(item)) {
            if (!runs.back().firstInsn)
                runs.back().firstInsn = item;
            runs.back().lastInsn = item;
            runs.back().holdsFixed = runs.back().holdsFixed || isFixed(item);
        }
    }
    // A run without instructions (a function's entry label with its locals, an alignment)
    // passes control on to the run after it, which must then stay behind it.
    bool fallsOn = false;
    for (BasicBlock &run : runs) {
        run.enteredByFallThrough = fallsOn;
        if (run.lastInsn) {
            run.endsWithoutFallThrough = isUnconditionalTransfer(run.lastInsn);
            for (VobjInsn *item : run.items)
                if (item != run.lastInsn && isInsn(item) && isBranch(item))
                    run.straightLine = false;
            fallsOn = !run.endsWithoutFallThrough;
        } else if (!run.items.empty()) {
            fallsOn = true;
        }
    }
    // Fall-through chains become one run; the labels inside no longer head a run.
    for (size_t k = 1; k < runs.size(); ++k) {
        if (runs[k].items.empty())
            continue;
        while (k + 1 < runs.size() && runs[k + 1].enteredByFallThrough && runs[k + 1].straightLine
               && !runs[k + 1].items.empty()) {
            BasicBlock &next = runs[k + 1];
            for (VobjInsn *item : next.items) {
                runs[k].items.push_back(item);
                if (auto *marker = vobjCast<VobjMarker>(item))
                    runOfLabel.erase(marker);
            }
            if (next.lastInsn) {
                runs[k].lastInsn = next.lastInsn;
                runs[k].endsWithoutFallThrough = next.endsWithoutFallThrough;
            }
            if (!runs[k].firstInsn)
                runs[k].firstInsn = next.firstInsn;
            runs[k].holdsFixed = runs[k].holdsFixed || next.holdsFixed;
            next = BasicBlock();
            next.straightLine = false; // an emptied run takes no further part
            break;
        }
    }
    // The code at the start of the section may be entered by its address: it stays there.
    size_t first = 1;
    while (first < runs.size() && runs[first].items.empty())
        ++first;
    int changes = 0;
    for (size_t j = first + 1; j < runs.size(); ++j) {
        BasicBlock &J = runs[j];
        if (J.moved || !J.endsWithoutFallThrough || !J.lastInsn || isFixed(J.lastInsn))
            continue;
        // Only a direct jump names where it goes; the jump must end the run.
        if (!isUnconditionalJump(J.lastInsn) && opcodeOf(J.lastInsn) != MSP430BranchImmediate)
            continue;
        if (J.items.back() != J.lastInsn)
            continue;
        VobjMarker *label = jumpTargetLabel(J.lastInsn->operands[0]);
        const auto it = label ? runOfLabel.find(label) : runOfLabel.end();
        if (it == runOfLabel.end() || it->second == j || it->second <= first)
            continue;
        BasicBlock &T = runs[it->second];
        if (T.moved || T.items.empty())
            continue;
        bool done = false;
        if (T.straightLine) {
            if (T.enteredByFallThrough)
                continue;
            if (T.endsWithoutFallThrough && !T.holdsFixed) {
                J.items.pop_back();
                J.items.insert(J.items.end(), T.items.begin(), T.items.end());
                J.lastInsn = T.lastInsn;
                T.items.clear();
                done = true;
            }
        }
        if (!done && !T.enteredByFallThrough && J.straightLine && !J.enteredByFallThrough
            && J.endsWithoutFallThrough && !J.holdsFixed) {
            J.items.pop_back();
            T.items.insert(T.items.begin(), J.items.begin(), J.items.end());
            J.items.clear();
            done = true;
        }
        if (done) {
            J.moved = true;
            T.moved = true;
            ++changes;
        }
    }
    if (changes)
        rebuild(items, runs);
    return changes;
}

int HOptimizer::blockLocalization(Items &items)
{
    std::vector<BasicBlock> runs;
    {
        BasicBlock current;
        bool inBody = false;
        for (VobjInsn *item : items) {
            if (!isInsn(item) && !inBody) {
                current.items.push_back(item);
                if (item->objectClass() == VobjClass::Marker)
                    current.labels.push_back(static_cast<VobjMarker *>(item));
                continue;
            }
            inBody = true;
            current.items.push_back(item);
            if (isInsn(item)) {
                if (!current.firstInsn)
                    current.firstInsn = item;
                current.lastInsn = item;
                current.holdsFixed = current.holdsFixed || isFixed(item);
                if (isUnconditionalTransfer(item)) {
                    runs.push_back(std::move(current));
                    current = BasicBlock();
                    inBody = false;
                }
            }
        }
        if (!current.items.empty())
            runs.push_back(std::move(current));
    }
    // The last run may fall off its end into whatever follows the section: it stays last.
    const bool lastFalls = !runs.empty() && (!runs.back().lastInsn || !isUnconditionalTransfer(runs.back().lastInsn));
    std::map<VobjMarker *, size_t> runOfLabel;
    for (size_t r = 0; r < runs.size(); ++r)
        for (VobjMarker *label : runs[r].labels)
            runOfLabel[label] = r;
    for (VobjInsn *item : items) {
        if (!isInsn(item) || !(isCall(item) || isJump(item)))
            continue;
        VobjMarker *label = jumpTargetLabel(item->operands[0]);
        const auto it = label ? runOfLabel.find(label) : runOfLabel.end();
        if (it != runOfLabel.end())
            runs[it->second].references.push_back(item);
    }
    runs.emplace_back(); // a place after the last run

    std::vector<BasicBlock *> order;
    for (BasicBlock &run : runs)
        order.push_back(&run);
    const auto layout = [&]() {
        std::vector<const std::vector<VobjInsn *> *> blocks;
        for (BasicBlock *run : order)
            blocks.push_back(&run->items);
        return relayoutBlocks(blocks);
    };
    const int32_t startSize = layout();
    int32_t size = startSize;
    int moves = 0;
    const size_t movable = lastFalls ? runs.size() - 2 : runs.size() - 1;
    std::vector<BasicBlock *> walk(order.begin(), order.begin() + std::ptrdiff_t(movable));
    for (BasicBlock *b : walk) {
        // The code at the start of the section may be entered by its address: it stays there.
        if (b == &runs.front())
            continue;
        // Fixed code, and library code, stays where it was placed.
        if (!b->firstInsn || b->references.empty() || b->items.empty() || b->holdsFixed)
            continue;
        const int64_t at = b->items.front()->address;
        int64_t present = 0;
        int64_t lo = INT64_MAX;
        int64_t hi = INT64_MIN;
        for (VobjInsn *ref : b->references) {
            present += std::llabs(int64_t(ref->address) - at);
            lo = std::min<int64_t>(lo, ref->address);
            hi = std::max<int64_t>(hi, ref->address);
        }
        size_t bIndex = size_t(std::find(order.begin(), order.end(), b) - order.begin());
        int64_t bestDistance = present;
        size_t bestPlace = 0;
        for (size_t o = 0; o < order.size(); ++o) {
            BasicBlock *other = order[o];
            if (other == b || !other->lastInsn)
                continue;
            // The run after the last one can fall off the section: nothing goes behind it.
            if (lastFalls && o + 2 == order.size())
                continue;
            const int64_t v = other->lastInsn->address;
            if (!(uint64_t(lo) < uint64_t(v + 256) && uint64_t(v) < uint64_t(hi + 255)))
                continue;
            int64_t distance = 0;
            for (VobjInsn *ref : b->references)
                distance += std::llabs(int64_t(ref->address) - v);
            if (distance < bestDistance) {
                bestDistance = distance;
                bestPlace = o + 1;
            }
        }
        if (bestDistance >= present || bestPlace == bIndex || bestPlace == bIndex + 1)
            continue;
        std::vector<BasicBlock *> saved = order;
        order.erase(order.begin() + std::ptrdiff_t(bIndex));
        const size_t place = bestPlace > bIndex ? bestPlace - 1 : bestPlace;
        order.insert(order.begin() + std::ptrdiff_t(place), b);
        const int32_t newSize = layout();
        if (newSize > size) {
            order = saved;
            layout();
        } else if (newSize < size) {
            ++moves;
            size = newSize;
        }
    }
    items.clear();
    for (BasicBlock *run : order)
        for (VobjInsn *item : run->items)
            items.push_back(item);
    return moves >= 3 && size < startSize ? moves : 0;
}
