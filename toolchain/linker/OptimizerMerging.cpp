// Tail merging and cross jumping: of two equal instruction runs that end at the same place,
// one is replaced by a jump into the other, whose labels take over those of the removed run.
#include "toolchain/linker/HOptimizer.h"

#include <algorithm>
#include <map>
#include <unordered_map>

namespace {

// The fragment's processor instructions in list order, with a mark on each that has data
// or layout items between it and the instruction before, so runs never span them.
struct InsnVector {
    std::vector<VobjInsn *> insns;
    std::vector<bool> barrierBefore;
    std::unordered_map<VobjInsn *, size_t> position;

    void build(const HOptimizer::Items &items, bool leadingEmpty, bool (*barrier)(VobjInsn *))
    {
        if (leadingEmpty) {
            insns.push_back(nullptr);
            barrierBefore.push_back(true);
        }
        bool pending = true;
        for (VobjInsn *item : items) {
            if (item->objectClass() == VobjClass::ProcessorInsn) {
                position[item] = insns.size();
                insns.push_back(item);
                barrierBefore.push_back(pending);
                pending = false;
            } else if (barrier(item)) {
                pending = true;
            }
        }
    }
    bool present(long p) const { return p >= 0 && size_t(p) < insns.size() && insns[size_t(p)]; }
};

struct Candidate {
    VobjInsn *startA;
    VobjInsn *endA; // its return or jump
    VobjInsn *startB;
    int matched;
    int weight;
};

} // namespace

// Barrier test usable as a plain function pointer.
static bool barrierItem(VobjInsn *item)
{
    return item->objectClass() != VobjClass::ProcessorInsn && !item->isMarker()
        && item->objectClass() != VobjClass::ResetLocusInsn && item->objectClass() != VobjClass::LocalInsn;
}

int HOptimizer::tailMergeReturns(Items &items)
{
    InsnVector v;
    v.build(items, false, barrierItem);
    std::vector<long> returns;
    for (size_t p = 0; p < v.insns.size(); ++p)
        if (opcodeOf(v.insns[p]) == returnOpcode && !isFixed(v.insns[p]))
            returns.push_back(long(p));
    std::vector<Candidate> candidates;
    int best = 0;
    for (size_t a = 0; a < returns.size(); ++a) {
        for (size_t b = a + 1; b < returns.size(); ++b) {
            long x = returns[a];
            long y = returns[b];
            int matched = 0;
            while (x - 1 > 0 && y - 1 > 0 && !v.barrierBefore[size_t(x)] && !v.barrierBefore[size_t(y)]
                   && matchForMerging(v.insns[size_t(x - 1)], v.insns[size_t(y - 1)])) {
                --x;
                --y;
                ++matched;
            }
            if (matched == 0)
                continue;
            const int weight = 2 * matched;
            if (weight >= best) {
                best = weight;
                candidates.push_back({v.insns[size_t(x)], v.insns[size_t(returns[a])], v.insns[size_t(y)], matched,
                                      weight});
            }
        }
    }
    if (candidates.empty())
        return 0;
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate &p, const Candidate &q) { return p.weight > q.weight; });
    std::unordered_map<VobjInsn *, bool> gone;
    int changes = 0;
    for (const Candidate &c : candidates) {
        if (gone.count(c.startA) || gone.count(c.endA) || gone.count(c.startB))
            continue;
        size_t b = indexOf(items, c.startB);
        VobjMarker *label = labelBefore(items, b);
        size_t a = indexOf(items, c.startA);
        VobjInsn *jump = makeJump(new VobjMarkerExpr(label));
        classify(jump);
        items.insert(items.begin() + std::ptrdiff_t(a), jump);
        ++a;
        // The run through its return, in list order, before the items move.
        const size_t endIndex = indexOf(items, c.endA);
        for (size_t k = a; k <= endIndex; ++k)
            if (isInsn(items[k]))
                gone[items[k]] = true;
        deleteMovingLabels(items, a, indexOf(items, c.startB), c.matched + 1);
        ++changes;
    }
    return changes;
}

int HOptimizer::crossJumping1(Items &items)
{
    InsnVector v;
    v.build(items, true, barrierItem);
    std::vector<long> jumps;
    for (size_t p = 1; p < v.insns.size(); ++p)
        if (isUnconditionalJump(v.insns[p]))
            jumps.push_back(long(p));
    // The position of the instruction a label leads to, looked up when needed because
    // merges move labels.
    const auto positionAfter = [&](VobjMarker *label) -> long {
        size_t i = indexOf(items, label);
        for (; i < items.size(); ++i) {
            if (isInsn(items[i])) {
                const auto it = v.position.find(items[i]);
                return it == v.position.end() || !v.insns[it->second] ? 0 : long(it->second);
            }
            if (barrierItem(items[i]))
                return 0;
        }
        return 0;
    };
    int changes = 0;
    for (long d : jumps) {
        if (!v.present(d))
            continue;
        VobjInsn *jump = v.insns[size_t(d)];
        VobjMarker *target = jumpTargetLabel(jump->operands[0]);
        if (!target || std::find(items.begin(), items.end(), target) == items.end())
            continue;
        const long t = positionAfter(target);
        if (t == 0 || t == d)
            continue;
        long x = d;
        long y = t;
        int matched = 0;
        // The two runs must stay apart: the kept one falls into the label.
        while (v.present(x - 1) && v.present(y - 1) && !v.barrierBefore[size_t(x)] && !v.barrierBefore[size_t(y)]
               && x - 1 != t - 1 && y - 1 != d && matchForMerging(v.insns[size_t(x - 1)], v.insns[size_t(y - 1)])) {
            if ((t < d && x - 1 <= t - 1) || (d < t && y - 1 <= d))
                break;
            --x;
            --y;
            ++matched;
        }
        if (matched == 0)
            continue;
        VobjInsn *startA = v.insns[size_t(x)];
        VobjInsn *startB = v.insns[size_t(y)];
        size_t b = indexOf(items, startB);
        VobjMarker *label = labelBefore(items, b);
        size_t a = indexOf(items, startA);
        VobjInsn *replacement = makeInsn(opcodeOf(jump), new VobjMarkerExpr(label));
        classify(replacement);
        items.insert(items.begin() + std::ptrdiff_t(a), replacement);
        ++a;
        for (long k = x; k <= d; ++k)
            v.insns[size_t(k)] = nullptr;
        deleteMovingLabels(items, a, indexOf(items, startB), matched + 1);
        ++changes;
    }
    return changes;
}

int HOptimizer::crossJumping2(Items &items)
{
    InsnVector v;
    v.build(items, false, barrierItem);
    std::map<int32_t, std::vector<long>> groups;
    for (size_t p = 0; p < v.insns.size(); ++p) {
        VobjInsn *insn = v.insns[p];
        if (!isUnconditionalJump(insn) || !insn->operands[0])
            continue;
        const VobjValue value = insn->operands[0]->evaluate();
        if (value.message.empty())
            groups[int32_t(value.value)].push_back(long(p));
    }
    bool found = false;
    Candidate best{};
    for (const auto &[value, group] : groups) {
        for (size_t i = 0; i < group.size(); ++i) {
            for (size_t k = i + 1; k < group.size(); ++k) {
                VobjInsn *jx = v.insns[size_t(group[i])];
                VobjInsn *jy = v.insns[size_t(group[k])];
                if (!operandsEqual(jx->operands[0], jy->operands[0]))
                    continue;
                long x = group[i];
                long y = group[k];
                int matched = 0;
                while (x - 1 >= 0 && y - 1 >= 0 && !v.barrierBefore[size_t(x)] && !v.barrierBefore[size_t(y)]
                       && matchForMerging(v.insns[size_t(x - 1)], v.insns[size_t(y - 1)])) {
                    --x;
                    --y;
                    ++matched;
                }
                if (matched == 0 || 2 * matched < best.weight)
                    continue;
                best = {v.insns[size_t(x)], jx, v.insns[size_t(y)], matched, 2 * matched};
                found = true;
            }
        }
    }
    if (!found)
        return 0;
    size_t b = indexOf(items, best.startB);
    VobjMarker *label = labelBefore(items, b);
    size_t a = indexOf(items, best.startA);
    VobjInsn *jump = makeJump(new VobjMarkerExpr(label));
    classify(jump);
    items.insert(items.begin() + std::ptrdiff_t(a), jump);
    deleteMovingLabels(items, a + 1, indexOf(items, best.startB), best.matched + 1);
    return 1;
}
