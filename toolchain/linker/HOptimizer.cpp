// The optimiser's framework: its options, the order and repetition of the passes, the
// worst-case layout before each pass, and the list surgery the passes share.
#include "toolchain/linker/HOptimizer.h"

#include "core/HException.h"
#include "toolchain/linker/HLinker.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <ostream>
#include <unordered_set>

namespace {

int readNumber(const std::string &text)
{
    return std::atoi(text.c_str());
}

// Follows symbols to the expression that finally defines them.
VobjExpr *definition(VobjExpr *expr)
{
    for (int depth = 0; expr && depth < VobjMaxNesting; ++depth) {
        auto *symbolExpr = vobjCast<VobjSymbolExpr>(expr);
        if (!symbolExpr || !symbolExpr->symbol || !symbolExpr->symbol->value)
            return expr;
        expr = symbolExpr->symbol->value;
    }
    return expr;
}

bool sameDefinition(VobjExpr *a, VobjExpr *b, int depth)
{
    if (depth > 64)
        return false;
    a = definition(a);
    b = definition(b);
    if (a == b)
        return true;
    if (!a || !b || a->objectClass() != b->objectClass())
        return false;
    switch (a->objectClass()) {
    case VobjClass::ConstExpr:
        return static_cast<VobjConstExpr *>(a)->value == static_cast<VobjConstExpr *>(b)->value;
    case VobjClass::MarkerExpr:
        return static_cast<VobjMarkerExpr *>(a)->marker == static_cast<VobjMarkerExpr *>(b)->marker;
    case VobjClass::SymbolExpr:
        return static_cast<VobjSymbolExpr *>(a)->symbol == static_cast<VobjSymbolExpr *>(b)->symbol;
    case VobjClass::RegisterExpr:
        return static_cast<VobjRegisterExpr *>(a)->registerNumber
            == static_cast<VobjRegisterExpr *>(b)->registerNumber;
    case VobjClass::BinaryExpr: {
        auto *x = static_cast<VobjBinaryExpr *>(a);
        auto *y = static_cast<VobjBinaryExpr *>(b);
        return x->code == y->code && sameDefinition(x->left, y->left, depth + 1)
            && sameDefinition(x->right, y->right, depth + 1);
    }
    default:
        return false;
    }
}

uint64_t mix(uint64_t h, uint64_t v)
{
    h ^= v + 0x9E3779B97F4A7C15ULL + (h << 6) + (h >> 2);
    return h;
}

// Equal for any two expressions sameDefinition calls equal.
uint64_t definitionKey(VobjExpr *expr, int depth)
{
    if (depth > 64)
        return 0;
    expr = definition(expr);
    if (!expr)
        return 1;
    switch (expr->objectClass()) {
    case VobjClass::ConstExpr:
        return mix(2, uint64_t(static_cast<VobjConstExpr *>(expr)->value));
    case VobjClass::MarkerExpr:
        return mix(3, uint64_t(reinterpret_cast<uintptr_t>(static_cast<VobjMarkerExpr *>(expr)->marker)));
    case VobjClass::SymbolExpr:
        return mix(4, uint64_t(reinterpret_cast<uintptr_t>(static_cast<VobjSymbolExpr *>(expr)->symbol)));
    case VobjClass::RegisterExpr:
        return mix(5, uint64_t(static_cast<VobjRegisterExpr *>(expr)->registerNumber));
    case VobjClass::BinaryExpr: {
        auto *x = static_cast<VobjBinaryExpr *>(expr);
        return mix(mix(mix(6, uint64_t(x->code)), definitionKey(x->left, depth + 1)), definitionKey(x->right, depth + 1));
    }
    default:
        return mix(7, uint64_t(reinterpret_cast<uintptr_t>(expr)));
    }
}

} // namespace

HOptimizer::HOptimizer(HLinker *linker) : m_linker(linker) {}

HOptimizer::~HOptimizer() = default;

void HOptimizer::processOption(const std::string &arg)
{
    if (arg == "-Oxc") {
        codeFactoringOn = true;
    } else if (arg == "-Oxcx") {
        factorStopsAtSpent = true;
    } else if (arg.starts_with("-Oxc=")) {
        codeFactoringOn = true;
        factorMinimumBytes = std::clamp(readNumber(arg.substr(5)), 4, 128);
    } else if (arg.starts_with("-Oxcp=")) {
        factorPassLimit = std::max(readNumber(arg.substr(6)), 1);
    } else if (arg.starts_with("-Oxcx=")) {
        codeFactoringOn = true;
        factorStopsAtSpent = true;
        factorMinimumBytes = std::clamp(readNumber(arg.substr(6)), 6, 128);
    } else if (arg == "-Oxj") {
        crossJumpingOn = true;
    } else if (arg == "-Otm") {
        tailMergingOn = true;
    } else if (arg == "-Ojt") {
        jumpThreadingOn = true;
    } else if (arg == "-Oph") {
        peepholesOn = true;
    } else if (arg == "-Ocm") {
        codeMotionOn = true;
    } else if (arg == "-Ocp") {
        copyPropagationOn = true;
    } else if (arg == "-Obl") {
        blockLocalizationOn = true;
    } else if (arg == "-Ojc") {
        jumpChainingOn = true;
    } else if (arg == "-Odc") {
        deadCodeEliminationOn = true;
    } else if (arg == "-Ofl") {
        subroutineFlatteningOn = true;
    } else if (arg == "-Ox") {
        crossJumpingOn = tailMergingOn = jumpThreadingOn = jumpChainingOn = peepholesOn = true;
        codeMotionOn = copyPropagationOn = deadCodeEliminationOn = subroutineFlatteningOn = true;
        codeFactoringOn = blockLocalizationOn = false;
    } else if (arg == "-Oxx") {
        crossJumpingOn = tailMergingOn = jumpThreadingOn = jumpChainingOn = peepholesOn = true;
        codeMotionOn = copyPropagationOn = deadCodeEliminationOn = subroutineFlatteningOn = true;
        codeFactoringOn = blockLocalizationOn = true;
        factorMinimumBytes = 6;
    } else if (arg.starts_with("-Oz=")) {
        optimizedSections.clear();
        const std::string list = arg.substr(4);
        size_t start = 0;
        while (start <= list.size() && !list.empty()) {
            const size_t comma = list.find(',', start);
            const std::string name = list.substr(start, comma - start);
            if (!name.empty())
                optimizedSections.insert(name);
            if (comma == std::string::npos)
                break;
            start = comma + 1;
        }
    }
}

void HOptimizer::keepLibraryCode(const std::vector<VobjModule *> &libraryModules)
{
    for (VobjModule *module : libraryModules)
        for (VobjSection *section : module->sections)
            for (VobjFragment *fragment : section->fragments)
                if (fragment->marked)
                    for (VobjInsn *item : fragment->items)
                        if (isInsn(item))
                            item->extraWord |= OptimizerLibraryCode;
}

void HOptimizer::run(VobjModule *module)
{
    m_module = module;
    MemoryArena *previous = setCurrentArena(module->arena());
    const int unbounded = 999999;
    m_codeAsLaidOut = false;
    m_pinned.clear();
    // The link's plain layout comes just before: where every item is already at its worst-case
    // size, the first pass's worst-case layout would place every item where it is (a program
    // of short jumps), and the layout keeps what it has where nothing else would change.
    bool atWorstSize = false;
    removeUnreferencedLabels(module, &atWorstSize);
    if (atWorstSize && m_linker->takePlainLayoutAsWorstCase())
        m_codeAsLaidOut = true;
    int changesSinceLabelsRemoved =
        performPass(module, &HOptimizer::preProcessInstructions, "pre-process instructions", 1);
    changesSinceLabelsRemoved +=
        performPass(module, &HOptimizer::relaxAlignConstraints, "relax align constraints", unbounded);
    // What classify marks is read only by the passes that merge and factor code.
    if (anyPassOn())
        for (VobjSection *section : module->sections)
            for (VobjFragment *fragment : section->fragments)
                vobjForEachItem(fragment->items, [this](VobjInsn *item) {
                    if (isInsn(item))
                        classify(item);
                });

    if (copyPropagationOn)
        performPass(module, &HOptimizer::copyPropagation, "copy propagation", unbounded);
    if (jumpThreadingOn)
        performPass(module, &HOptimizer::jumpStraightening, "jump straightening", 1);
    if (deadCodeEliminationOn)
        performPass(module, &HOptimizer::deadCodeElimination, "dead code elimination", unbounded);
    if (jumpThreadingOn)
        performPass(module, &HOptimizer::jumpThreading, "jump threading", unbounded);
    if (crossJumpingOn) {
        performPass(module, &HOptimizer::crossJumping1, "cross jumping #1", unbounded);
        performPass(module, &HOptimizer::crossJumping2, "cross jumping #2", unbounded);
    }
    if (tailMergingOn) {
        returnOpcode = firstReturnOpcode;
        performPass(module, &HOptimizer::tailMergeReturns, "tail merging returns", unbounded);
        if (secondReturnOpcode != 0) {
            returnOpcode = secondReturnOpcode;
            performPass(module, &HOptimizer::tailMergeReturns, "tail merging returns", unbounded);
        }
    }
    if (codeMotionOn)
        performPass(module, &HOptimizer::codeMotion, "code motion", unbounded);
    if (codeFactoringOn)
        performPass(module, &HOptimizer::codeFactoring, "code factoring", factorPassLimit);

    // While no pass has touched the code since the labels nothing refers to were taken out,
    // a second search would find none: without optimisations that search is a walk over the
    // whole program for nothing.
    bool labelsSettled = changesSinceLabelsRemoved == 0
        && !(copyPropagationOn || jumpThreadingOn || deadCodeEliminationOn || crossJumpingOn || tailMergingOn
             || codeMotionOn || codeFactoringOn);
    for (;;) {
        bool changed = !labelsSettled && removeUnreferencedLabels(module);
        if (changed)
            m_codeAsLaidOut = false;
        labelsSettled = false;
        changed |= performPass(module, &HOptimizer::relaxAlignConstraints, "relax align constraints", unbounded) != 0;
        if (tailMergingOn) {
            returnOpcode = firstReturnOpcode;
            changed |= performPass(module, &HOptimizer::tailMergeReturns, "common function returning", unbounded) != 0;
            if (secondReturnOpcode != 0) {
                returnOpcode = secondReturnOpcode;
                changed |=
                    performPass(module, &HOptimizer::tailMergeReturns, "common interrupt returning", unbounded) != 0;
            }
        }
        if (jumpThreadingOn)
            changed |= performPass(module, &HOptimizer::jumpStraightening, "jump straightening", 1) != 0;
        if (crossJumpingOn) {
            changed |= performPass(module, &HOptimizer::crossJumping1, "cross jumping #1", unbounded) != 0;
            changed |= performPass(module, &HOptimizer::crossJumping2, "cross jumping #2", unbounded) != 0;
        }
        if (codeMotionOn)
            changed |= performPass(module, &HOptimizer::codeMotion, "code motion", 1) != 0;
        if (peepholesOn)
            changed |= performPass(module, &HOptimizer::peepholes, "peepholes", unbounded) != 0;
        if (deadCodeEliminationOn)
            changed |= performPass(module, &HOptimizer::deadCodeElimination, "dead code elimination", unbounded) != 0;
        if (canFlattenSubroutines() && subroutineFlatteningOn)
            changed |= performPass(module, &HOptimizer::subroutineFlattening, "subroutine flattening", unbounded) != 0;
        if (jumpThreadingOn && performPass(module, &HOptimizer::jumpThreading, "jump threading", unbounded) != 0)
            continue;
        if (!changed)
            break;
    }
    if (blockLocalizationOn)
        performPass(module, &HOptimizer::blockLocalization, "block localization", 15);
    if (jumpChainingOn)
        performPass(module, &HOptimizer::jumpChain, "jump chain", 1);
    setCurrentArena(previous);
    m_currentSection = nullptr;
    m_currentFragment = nullptr;
}

int HOptimizer::performPass(VobjModule *module, Pass pass, const char *name, int limit)
{
    int total = 0;
    int iterations = 0;
    for (;;) {
        // After a pass that changed nothing the code is as the last layout found it, and
        // a layout that came to rest would only be repeated.
        if (m_codeAsLaidOut)
            m_linker->resolveAddressesAgain(false, true);
        else
            m_linker->resolveAddresses(false, true);
        int changes = 0;
        for (VobjSection *section : m_linker->outputSectionsByName()) {
            (void)module;
            if (!optimizedSections.count(vobjNameText(section->name())) || section->fragments.size() != 1)
                continue;
            VobjFragment *fragment = section->fragments.front();
            // Link conditions are settled after the optimiser, and an ORG pins what follows
            // it: moving code across either would change what lands where.
            // No pass makes such an item or touches a pinned fragment, so a fragment's
            // answer, found by the first pass that meets it, serves every later one.
            auto known = std::find_if(m_pinned.begin(), m_pinned.end(),
                                      [fragment](const auto &entry) { return entry.first == fragment; });
            if (known == m_pinned.end()) {
                const bool pinned = std::any_of(fragment->items.begin(), fragment->items.end(), pinsCode);
                known = m_pinned.insert(m_pinned.end(), {fragment, pinned});
            }
            if (known->second)
                continue;
            m_currentSection = section;
            m_currentFragment = fragment;
            if (m_linker->options().verbose)
                m_linker->out() << "Info: Performing " << name << " in section " << vobjNameView(section->name());
            const int n = (this->*pass)(fragment->items);
            if (m_linker->options().verbose) {
                if (n)
                    m_linker->out() << " - " << n << " changes\n";
                else
                    m_linker->out() << " - no change\n";
            }
            changes += n;
        }
        total += changes;
        ++iterations;
        // Only passes that count every change they keep and place nothing themselves leave
        // the code as laid out when they count none: those that run without optimisations.
        // Others (code motion places items for its trials and keeps small gains it does not
        // count) are followed by a full layout.
        m_codeAsLaidOut = changes == 0 && !anyPassOn();
        if (changes == 0 || iterations >= limit)
            break;
    }
    return total;
}

bool HOptimizer::removeUnreferencedLabels(VobjModule *module, bool *atWorstSize)
{
    if (atWorstSize)
        *atWorstSize = false;
    if (m_linker->options().debugFlag)
        return false;
    bool worst = true;
    // The labels that something refers to: through the operands of every item of every
    // section, and through the entry and -K symbols, which name code nothing may call.
    // A public's label stays too, even when every call now goes elsewhere (a merged copy of
    // a function, or one that starts with a jump that calls are threaded through): the
    // program's symbols must still name every public function it links.
    // Membership is a stamp, fresh for each call, on the symbols walked and on the labels:
    // `seen` on a symbol walked and on a label referenced, `seen + 1` on a label taken out.
    // Binary expressions may be shared (DUP), so those walked are kept in a set.
    // process-wide: two optimisers (two links in one process) may meet the same objects,
    // so no stamp is handed out twice.
    // Stamps are as wide as a symbol's field; past 2^29 walks they would come round again.
    static std::atomic<uint32_t> lastStamp{0};
    const uint32_t deleted = (lastStamp.fetch_add(2) + 2) & VobjWalkStampMask;
    const uint32_t seen = (deleted - 1) & VobjWalkStampMask;
    std::unordered_set<VobjObject *> binariesSeen;
    std::vector<VobjObject *> work;
    if (VobjSymbol *entry = m_linker->entrySymbol())
        work.push_back(entry);
    for (VobjName name : m_linker->options().keptSymbolOrder)
        if (VobjSymbol *symbol = m_linker->findPublic(name))
            work.push_back(symbol);
    // Each item's operands are followed as soon as the item is read, while the expressions made
    // beside it are still in the processor's caches.
    const auto follow = [&]() {
        while (!work.empty()) {
            VobjObject *object = work.back();
            work.pop_back();
            if (!object)
                continue;
            switch (object->objectClass()) {
            case VobjClass::Symbol: {
                auto *symbol = static_cast<VobjSymbol *>(object);
                if (symbol->walkStamp == seen)
                    break;
                symbol->walkStamp = seen;
                work.push_back(symbol->value);
                break;
            }
            case VobjClass::SymbolExpr:
                work.push_back(static_cast<VobjSymbolExpr *>(object)->symbol);
                break;
            case VobjClass::BinaryExpr:
                if (!binariesSeen.insert(object).second)
                    break;
                work.push_back(static_cast<VobjBinaryExpr *>(object)->left);
                work.push_back(static_cast<VobjBinaryExpr *>(object)->right);
                break;
            case VobjClass::MarkerExpr:
                if (VobjMarker *marker = static_cast<VobjMarkerExpr *>(object)->marker)
                    marker->walkStamp = seen;
                break;
            default:
                break;
            }
        }
    };
    follow();
    // Each public is followed at once, the symbol eight ahead and the value four ahead asked
    // for meanwhile: every one lies with its own module.
    const auto *const publicsEnd = m_linker->publics.end();
    for (const auto *entry = m_linker->publics.begin(); entry != publicsEnd; ++entry) {
        if (publicsEnd - entry > 8)
            __builtin_prefetch(entry[8].second);
        if (publicsEnd - entry > 4)
            __builtin_prefetch(entry[4].second->value);
        if (VobjSymbol *const symbol = entry->second; symbol->marked) {
            work.push_back(symbol);
            follow();
        }
    }
    // Only what is stamped counts, not the order it is reached in: the operands that end the
    // walk at once (constants, registers, a label) are taken here without the work list, and
    // the labels that may go are noted on the way, so that the fragments without one are not
    // walked again. A label stamped when the walk meets it (the entry's, a public's, one an
    // earlier item refers to) stays, as nothing takes a stamp away: only the others are noted,
    // and the search after the walk reads those alone (the labels of a link of many modules
    // are out of the caches by then, and most are publics).
    std::vector<std::pair<VobjFragment *, VobjMarker *>> labels;
    for (VobjSection *section : module->sections)
        for (VobjFragment *fragment : section->fragments) {
            // Whether the fragment is pinned is found on the way for the passes to come.
            bool pinned = false;
            vobjForEachItem(fragment->items, [&](VobjInsn *item) {
                pinned = pinned || pinsCode(item);
                if (item->isMarker()) {
                    if (auto *label = static_cast<VobjMarker *>(item); label->walkStamp != seen)
                        labels.emplace_back(fragment, label);
                } else if (atWorstSize && worst && item->maxSize() != item->size())
                    worst = false;
                for (VobjExpr *operand : item->operands) {
                    if (!operand)
                        continue;
                    const VobjClass c = operand->objectClass();
                    if (c == VobjClass::ConstExpr || c == VobjClass::RegisterExpr)
                        continue;
                    if (c == VobjClass::MarkerExpr) {
                        if (VobjMarker *marker = static_cast<VobjMarkerExpr *>(operand)->marker)
                            marker->walkStamp = seen;
                        continue;
                    }
                    work.push_back(operand);
                    follow();
                }
            });
            if (std::none_of(m_pinned.begin(), m_pinned.end(),
                             [fragment](const auto &entry) { return entry.first == fragment; }))
                m_pinned.emplace_back(fragment, pinned);
        }

    if (atWorstSize)
        *atWorstSize = worst;
    bool anyDeleted = false;
    VobjFragment *compacted = nullptr;
    for (const auto &[fragment, label] : labels) {
        if (label->walkStamp == seen || fragment == compacted)
            continue;
        compacted = fragment;
        Items &items = fragment->items;
        size_t kept = 0;
        for (size_t i = 0; i < items.size(); ++i) {
            auto *marker = vobjCast<VobjMarker>(items[i]);
            if (marker && marker->walkStamp != seen) {
                marker->walkStamp = deleted;
                anyDeleted = true;
                continue;
            }
            items[kept++] = items[i];
        }
        items.resize(kept);
    }
    // A public whose label went is no longer part of the program: the map passes it over.
    if (anyDeleted) {
        for (const auto &[name, symbol] : m_linker->publics) {
            auto *markerExpr = vobjCast<VobjMarkerExpr>(definition(symbol->value));
            if (markerExpr && markerExpr->marker && markerExpr->marker->walkStamp == deleted)
                symbol->marked = false;
        }
    }
    return anyDeleted;
}

int32_t HOptimizer::relayoutBlocks(const std::vector<const std::vector<VobjInsn *> *> &blocks)
{
    const auto it = m_linker->sectionInfo().find(m_currentSection->name());
    const uint32_t base = it == m_linker->sectionInfo().end() ? 0 : uint32_t(it->second.placedAddress);
    uint32_t running = base;
    for (int iteration = 0; iteration < 3; ++iteration) {
        running = base;
        bool changed = false;
        for (const std::vector<VobjInsn *> *block : blocks) {
            for (VobjInsn *item : *block) {
                int32_t address = int32_t(running);
                if (auto *origin = vobjCast<VobjOriginInsn>(item))
                    address = int32_t(base + uint32_t(origin->origin));
                if (item->address != address)
                    changed = true;
                item->setAddress(address);
                const int32_t n = item->maxSize();
                running = uint32_t(address) + uint32_t(n > 0 ? n : 0);
            }
        }
        if (!changed)
            break;
    }
    return int32_t(running);
}

VobjMarker *HOptimizer::jumpTargetLabel(VobjExpr *operand)
{
    auto *markerExpr = vobjCast<VobjMarkerExpr>(definition(operand));
    // Source positions and file names are of the marker family but never jump targets.
    return markerExpr && markerExpr->marker && markerExpr->marker->objectClass() == VobjClass::Marker
        ? markerExpr->marker
        : nullptr;
}

size_t HOptimizer::indexOf(const Items &list, VobjInsn *item, size_t hint)
{
    if (hint < list.size() && list[hint] == item)
        return hint;
    const auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end())
        throw HException("should not happen: item not in its fragment");
    return size_t(it - list.begin());
}

void HOptimizer::deleteInstructions(Items &list, size_t first, int n)
{
    size_t i = first;
    while (n > 0) {
        if (i >= list.size())
            throw HException("should not happen");
        if (isInsn(list[i])) {
            list.erase(list.begin() + std::ptrdiff_t(i));
            --n;
        } else {
            ++i;
        }
    }
}

void HOptimizer::deleteMovingLabels(Items &list, size_t from, size_t to, int n)
{
    if (to >= list.size())
        throw HException("should not happen");
    VobjInsn *toItem = list[to];
    size_t i = from;
    while (n > 0) {
        if (i >= list.size())
            throw HException("should not happen");
        VobjInsn *item = list[i];
        list.erase(list.begin() + std::ptrdiff_t(i));
        if (item->isMarker()) {
            const size_t at = toItem ? indexOf(list, toItem) : list.size();
            list.insert(list.begin() + std::ptrdiff_t(at), item);
            if (at <= i)
                ++i;
            continue;
        }
        if (toItem) {
            size_t at = indexOf(list, toItem);
            while (at < list.size() && !isInsn(list[at]))
                ++at;
            ++at;
            toItem = at < list.size() ? list[at] : nullptr;
        }
        if (isInsn(item))
            --n;
    }
}

bool HOptimizer::isBarrier(VobjInsn *item)
{
    if (item->isMarker() || isInsn(item))
        return false;
    const VobjClass c = item->objectClass();
    return c != VobjClass::ResetLocusInsn && c != VobjClass::LocalInsn;
}

bool HOptimizer::sameValue(VobjExpr *a, VobjExpr *b)
{
    if (!a || !b)
        return false;
    const VobjValue x = a->evaluate();
    const VobjValue y = b->evaluate();
    return x.message.empty() && y.message.empty() && x.value == y.value && x.section == y.section;
}

bool HOptimizer::operandsEqual(VobjExpr *a, VobjExpr *b)
{
    if (a == b)
        return true;
    if (!a || !b)
        return false;
    // The same definition gives the same value wherever the code ends up; equal values
    // alone could part once code moves.
    return sameDefinition(a, b, 0);
}

uint64_t HOptimizer::matchKey(VobjInsn *insn)
{
    uint64_t key = mix(opcodeOf(insn), uint64_t(uint32_t(insn->size())));
    // The source and destination, the two operands the matches compare.
    key = mix(key, definitionKey(insn->operands[0], 0));
    return mix(key, definitionKey(insn->operands[1], 0));
}

VobjMarker *HOptimizer::newLabel()
{
    auto *label = new VobjMarker;
    adopt(label);
    return label;
}

void HOptimizer::adopt(VobjInsn *item)
{
    item->fragment = m_currentFragment;
    item->marked = true;
}

VobjMarker *HOptimizer::labelBefore(Items &list, size_t &position)
{
    if (position > 0 && list[position - 1]->objectClass() == VobjClass::Marker)
        return static_cast<VobjMarker *>(list[position - 1]);
    VobjMarker *label = newLabel();
    list.insert(list.begin() + std::ptrdiff_t(position), label);
    ++position;
    return label;
}
