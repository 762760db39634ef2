// Code factoring: an instruction sequence that occurs several times in a section becomes a
// subroutine at the section's end, and every copy becomes a call to it.
#include "toolchain/linker/HOptimizer.h"

#include <algorithm>
#include <map>
#include <unordered_map>

namespace {

struct FactorCandidate {
    size_t p;
    size_t e;
    size_t q;
    int64_t length;
};

} // namespace

int HOptimizer::codeFactoring(Items &items)
{
    // Subroutines go at the end, where nothing may run into them. The last instruction is
    // often a hand-written library routine's, fixed but ending in a return all the same.
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        if (!isInsn(*it))
            continue;
        if (!neverFallsThrough(*it))
            return 0;
        break;
    }
    // I: the instructions, with an empty entry for every stretch of other items and one at
    // the end, so that no sequence crosses a label or data.
    std::vector<VobjInsn *> seq;
    bool gap = false;
    for (VobjInsn *item : items) {
        if (isInsn(item)) {
            if (gap && !seq.empty() && seq.back())
                seq.push_back(nullptr);
            gap = false;
            seq.push_back(item);
        } else {
            gap = true;
        }
    }
    seq.push_back(nullptr);

    std::map<uint32_t, std::vector<size_t>> byOpcode;
    for (size_t i = 0; i < seq.size(); ++i)
        if (seq[i] && !isUnconditionalTransfer(seq[i]))
            byOpcode[opcodeOf(seq[i])].push_back(i);
    // Within a word, the positions whose instructions can match at all, in order: pairs
    // outside one such class never start a candidate, so they are not compared.
    std::vector<uint64_t> key(seq.size(), 0);
    std::unordered_map<uint64_t, std::vector<size_t>> alike;
    std::vector<size_t> rank(seq.size(), 0);
    for (const auto &[word, positions] : byOpcode)
        for (size_t p : positions) {
            key[p] = matchKey(seq[p]);
            std::vector<size_t> &same = alike[key[p]];
            rank[p] = same.size();
            same.push_back(p);
        }

    std::vector<FactorCandidate> candidates;
    int64_t largest = 0;
    for (const auto &[word, positions] : byOpcode) {
        for (size_t p : positions) {
            const std::vector<size_t> &same = alike[key[p]];
            for (size_t b = rank[p] + 1; b < same.size(); ++b) {
                const size_t q = same[b];
                size_t i = p;
                size_t k = q;
                while (seq[i] && seq[k] && i < q && matchForFactoring(seq[i], seq[k])) {
                    ++i;
                    ++k;
                }
                if (i == p)
                    continue;
                const size_t e = i - 1;
                if (!(p < e && e < q))
                    continue;
                const int64_t length = int64_t(seq[e]->address) + seq[e]->size() - seq[p]->address;
                largest = std::max(largest, length);
                if (length >= factorMinimumBytes)
                    candidates.push_back({p, e, q, length});
            }
        }
    }
    if (largest < factorMinimumBytes)
        return 0;
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const FactorCandidate &x, const FactorCandidate &y) { return x.length > y.length; });

    int changes = 0;
    for (const FactorCandidate &c : candidates) {
        if (!seq[c.p] || !seq[c.e] || !seq[c.q]) {
            if (factorStopsAtSpent)
                break;
            continue;
        }
        const size_t count = c.e - c.p + 1;
        bool whole = true;
        for (size_t i = c.p; i <= c.e; ++i)
            whole = whole && seq[i];
        if (!whole)
            continue;
        // Occurrences apart from the first copy, never overlapping or touching one another.
        std::vector<size_t> occurrences;
        size_t takenEnd = 0;
        bool anyTaken = false;
        for (size_t u : alike[key[c.p]]) {
            if (u + count > seq.size())
                continue;
            bool match = true;
            for (size_t k = 0; k < count && match; ++k)
                match = seq[u + k] && matchForFactoring(seq[c.p + k], seq[u + k]);
            if (!match)
                continue;
            const size_t end = u + count - 1;
            if (!(end < c.p || u > c.e))
                continue;
            if (anyTaken && (u <= takenEnd || u == takenEnd + 1))
                continue;
            occurrences.push_back(u);
            takenEnd = end;
            anyTaken = true;
        }
        if (occurrences.empty())
            continue;

        // The subroutine: a label, the first copy's instructions, a return.
        VobjMarker *label = newLabel();
        std::vector<VobjInsn *> body;
        int32_t callFlags = OptimizerCallMayJump;
        for (size_t i = c.p; i <= c.e; ++i) {
            adjustStackOperands(seq[i], callFlags);
            body.push_back(seq[i]);
        }
        VobjInsn *ret = makeReturn();
        classify(ret);
        const auto replace = [&](size_t start) {
            VobjInsn *call = makeCall(new VobjMarkerExpr(label));
            call->extraWord = callFlags;
            classify(call);
            const size_t at = indexOf(items, seq[start]);
            items.insert(items.begin() + std::ptrdiff_t(at), call);
            deleteInstructions(items, at + 1, int(count));
            for (size_t k = 0; k < count; ++k)
                seq[start + k] = nullptr;
        };
        replace(c.p);
        for (size_t u : occurrences) {
            replace(u);
            ++changes;
        }
        items.push_back(label);
        for (VobjInsn *insn : body) {
            insn->fragment = m_currentFragment;
            items.push_back(insn);
        }
        items.push_back(ret);
    }
    return changes;
}
