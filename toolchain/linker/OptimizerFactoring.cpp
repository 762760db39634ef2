// Code factoring: an instruction sequence that occurs several times in a section becomes a
// subroutine at the section's end, and every copy becomes a call to it.
#include "toolchain/linker/HOptimizer.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <unordered_map>

namespace {

// A call and its return take 8 cycles on every pass of a loop around the copy they replace. Half
// a loop's length in bytes stands for its cycles per pass (an instruction takes a cycle or more
// for every two of its bytes, and branches skip some). The calls factoring puts in one loop, in
// all its passes together, may add a twentieth to a pass: one call for every this many bytes of
// the loop; a shorter loop keeps its copies in line.
constexpr int64_t kFactorLoopBytesPerCall = 320;

struct FactorCandidate {
    size_t p;
    size_t e;
    size_t q;
    int64_t length;
};

// The strongly connected parts of the flow between the item list's blocks (cut at labels and
// after transfers): comp[b] for block b. Jumps through tables and calls add no edges.
std::vector<size_t> flowComponents(const std::vector<std::vector<size_t>> &edges)
{
    const size_t n = edges.size();
    const size_t none = SIZE_MAX;
    std::vector<size_t> index(n, none), low(n, 0), comp(n, none), stack;
    std::vector<bool> onStack(n, false);
    size_t counter = 0, components = 0;
    struct Frame {
        size_t block, edge;
    };
    std::vector<Frame> frames;
    for (size_t root = 0; root < n; ++root) {
        if (index[root] != none)
            continue;
        frames.push_back({root, 0});
        index[root] = low[root] = counter++;
        stack.push_back(root);
        onStack[root] = true;
        while (!frames.empty()) {
            Frame &f = frames.back();
            if (f.edge < edges[f.block].size()) {
                const size_t to = edges[f.block][f.edge++];
                if (index[to] == none) {
                    index[to] = low[to] = counter++;
                    stack.push_back(to);
                    onStack[to] = true;
                    frames.push_back({to, 0});
                } else if (onStack[to]) {
                    low[f.block] = std::min(low[f.block], index[to]);
                }
                continue;
            }
            const size_t b = f.block;
            frames.pop_back();
            if (!frames.empty())
                low[frames.back().block] = std::min(low[frames.back().block], low[b]);
            if (low[b] == index[b]) {
                size_t w;
                do {
                    w = stack.back();
                    stack.pop_back();
                    onStack[w] = false;
                    comp[w] = components;
                } while (w != b);
                ++components;
            }
        }
    }
    return comp;
}

// For each item, the length in bytes of the shortest loop that holds it, 0 outside loops. A loop
// is the code from a label up to a jump or branch back to it that the label's code can reach
// (a jump back to shared code is none): without a profile this is what the pass can see of
// where the time is spent, and a loop's length stands for a pass's cycles.
std::vector<int64_t> loopLengths(const HOptimizer::Items &items, HOptimizer &optimizer,
                                 std::vector<const VobjInsn *> &heads)
{
    std::unordered_map<const VobjMarker *, size_t> labelAt;
    std::vector<size_t> blockOf(items.size(), 0);
    size_t blocks = 0;
    bool cut = true;
    for (size_t i = 0; i < items.size(); ++i) {
        VobjInsn *item = items[i];
        if (item->objectClass() == VobjClass::Marker) {
            labelAt[static_cast<const VobjMarker *>(item)] = i;
            cut = true;
        }
        if (cut) {
            ++blocks;
            cut = false;
        }
        blockOf[i] = blocks - 1;
        if (item->objectClass() == VobjClass::ProcessorInsn && (optimizer.isBranch(item) || optimizer.neverFallsThrough(item)))
            cut = true;
    }
    const auto targetOf = [&](VobjInsn *item) -> size_t {
        if (item->objectClass() != VobjClass::ProcessorInsn || !item->operands[0] || !optimizer.isBranch(item))
            return SIZE_MAX;
        const auto it = labelAt.find(optimizer.jumpTargetLabel(item->operands[0]));
        return it == labelAt.end() ? SIZE_MAX : it->second;
    };
    std::vector<std::vector<size_t>> edges(blocks);
    for (size_t i = 0; i < items.size(); ++i) {
        VobjInsn *item = items[i];
        if (const size_t t = targetOf(item); t != SIZE_MAX)
            edges[blockOf[i]].push_back(blockOf[t]);
        const bool last = i + 1 == items.size() || blockOf[i + 1] != blockOf[i];
        if (last && i + 1 < items.size()
            && !(item->objectClass() == VobjClass::ProcessorInsn && optimizer.neverFallsThrough(item)))
            edges[blockOf[i]].push_back(blockOf[i + 1]);
    }
    const std::vector<size_t> comp = flowComponents(edges);
    struct Loop {
        size_t from, to;
        int64_t length;
    };
    std::vector<Loop> loops;
    for (size_t i = 0; i < items.size(); ++i) {
        const size_t t = targetOf(items[i]);
        if (t == SIZE_MAX || t > i || comp[blockOf[t]] != comp[blockOf[i]])
            continue;
        VobjInsn *item = items[i];
        loops.push_back({t, i, int64_t(item->address) + item->size() - int64_t(items[t]->address)});
    }
    std::stable_sort(loops.begin(), loops.end(), [](const Loop &x, const Loop &y) { return x.length < y.length; });
    // Shortest loops first; each item takes the first loop that reaches it, and next skips the
    // items already taken, so that every item is visited once.
    std::vector<int64_t> length(items.size(), 0);
    heads.assign(items.size(), nullptr);
    std::vector<size_t> next(items.size() + 1);
    for (size_t i = 0; i < next.size(); ++i)
        next[i] = i;
    const auto find = [&](size_t i) {
        size_t root = i;
        while (next[root] != root)
            root = next[root];
        while (next[i] != root) {
            const size_t up = next[i];
            next[i] = root;
            i = up;
        }
        return root;
    };
    for (const Loop &loop : loops)
        for (size_t i = find(loop.from); i <= loop.to; i = find(i)) {
            length[i] = std::max<int64_t>(loop.length, 1);
            heads[i] = items[loop.from];
            next[i] = i + 1;
        }
    return length;
}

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
    // The length of the shortest loop around each entry of I, 0 outside loops.
    std::vector<int64_t> loop;
    std::vector<const VobjInsn *> head;
    std::vector<const VobjInsn *> itemHead;
    const std::vector<int64_t> itemLoop = loopLengths(items, *this, itemHead);
    bool gap = false;
    for (size_t n = 0; n < items.size(); ++n) {
        VobjInsn *item = items[n];
        if (isInsn(item)) {
            if (gap && !seq.empty() && seq.back()) {
                seq.push_back(nullptr);
                loop.push_back(0);
                head.push_back(nullptr);
            }
            gap = false;
            seq.push_back(item);
            // A subroutine called in a loop runs on the loop's time: it is not factored again.
            loop.push_back(m_bodiesCalledInLoops.count(item) ? -1 : itemLoop[n]);
            head.push_back(itemHead[n]);
        } else {
            gap = true;
        }
    }
    seq.push_back(nullptr);
    loop.push_back(0);
    head.push_back(nullptr);
    // A copy inside a loop pays a call and a return on every pass: it is replaced only while the
    // calls factoring has put in that loop stay within its share of a pass. `spent` counts the
    // calls a candidate would add, before it is taken.
    std::unordered_map<const VobjInsn *, int> spent;
    const auto worthReplacing = [&](size_t start, size_t count) {
        int64_t shortest = 0;
        const VobjInsn *in = nullptr;
        for (size_t k = start; k < start + count; ++k) {
            if (loop[k] < 0)
                return false;
            if (loop[k] && (!shortest || loop[k] < shortest)) {
                shortest = loop[k];
                in = head[k];
            }
        }
        if (shortest == 0)
            return true;
        const auto used = m_factoredCallsInLoop.find(in);
        const int calls = (used == m_factoredCallsInLoop.end() ? 0 : used->second) + spent[in];
        if (calls + 1 > shortest / kFactorLoopBytesPerCall)
            return false;
        ++spent[in];
        return true;
    };
    const auto inLoop = [&](size_t start, size_t count) -> const VobjInsn * {
        int64_t shortest = 0;
        const VobjInsn *in = nullptr;
        for (size_t k = start; k < start + count; ++k)
            if (loop[k] > 0 && (!shortest || loop[k] < shortest)) {
                shortest = loop[k];
                in = head[k];
            }
        return in;
    };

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
        // The copies that become calls; the first of them gives the subroutine its body.
        spent.clear();
        std::vector<size_t> sites;
        for (size_t u : occurrences)
            if (u < c.p && worthReplacing(u, count))
                sites.push_back(u);
        if (worthReplacing(c.p, count))
            sites.push_back(c.p);
        for (size_t u : occurrences)
            if (u > c.p && worthReplacing(u, count))
                sites.push_back(u);
        if (sites.size() < 2)
            continue;
        bool calledInLoop = false;
        for (const auto &[in, calls] : spent)
            if (in) {
                m_factoredCallsInLoop[in] += calls;
                calledInLoop = calledInLoop || calls > 0;
            }
        for (size_t u : sites)
            calledInLoop = calledInLoop || inLoop(u, count);
        size_t source = c.p;
        if (std::find(sites.begin(), sites.end(), c.p) == sites.end())
            source = sites.front();

        // The subroutine: a label, one copy's instructions, a return.
        VobjMarker *label = newLabel();
        std::vector<VobjInsn *> body;
        int32_t callFlags = OptimizerCallMayJump;
        for (size_t i = source; i < source + count; ++i) {
            adjustStackOperands(seq[i], callFlags);
            body.push_back(seq[i]);
            if (calledInLoop)
                m_bodiesCalledInLoops.insert(seq[i]);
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
        replace(source);
        for (size_t u : sites)
            if (u != source) {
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
