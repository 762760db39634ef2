// The link-time optimiser: passes over the item list of each single-fragment output section
// that shrink the linked code; the processor's subclass supplies the instruction knowledge.
#pragma once

#include "objfile/VobjModule.h"

#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class HLinker;
class VobjMSP430Insn;

// Attribute bits the classification adds to an instruction's flags word.
enum : int32_t {
    OptimizerCallMayJump = 0x1, // from the object file: the callee never reads the caller's stack
    OptimizerFixedBits = 0xC, // from the object file: leave the instruction alone
    OptimizerMergeable = 0x10000,
    OptimizerFactorable = 0x20000,
    // Set by the optimiser on the code of modules taken from libraries: the passes treat it
    // as fixed, so a library routine is linked as it was built.
    OptimizerLibraryCode = 0x40000,
};

class HOptimizer {
public:
    using Items = VobjList<VobjInsn *>;
    using Pass = int (HOptimizer::*)(Items &);

    explicit HOptimizer(HLinker *linker);
    HOptimizer(const HOptimizer &) = delete;
    HOptimizer &operator=(const HOptimizer &) = delete;
    virtual ~HOptimizer();

    virtual void processOption(const std::string &arg);
    virtual void run(VobjModule *module);
    // Called with the modules taken from libraries while their fragments are still their
    // own: the reached ones' instructions are kept as they are.
    void keepLibraryCode(const std::vector<VobjModule *> &libraryModules);

    // Instruction knowledge; items that are no processor instructions answer false.
    virtual bool isUnconditionalTransfer(VobjInsn *insn) = 0;
    virtual bool isBranch(VobjInsn *insn) = 0;
    virtual bool isCall(VobjInsn *insn) = 0;
    virtual bool isReturn(VobjInsn *insn) = 0;
    virtual bool isReversibleDirectJump(VobjInsn *insn) = 0;
    virtual bool isJump(VobjInsn *insn) = 0;
    virtual bool isUnconditionalJump(VobjInsn *insn) = 0;
    // Control never goes on to the next item: a return or a plain jump or branch, fixed or
    // not. Fixed code is left alone, but what follows it is still out of its reach.
    virtual bool neverFallsThrough(VobjInsn *insn) { return isUnconditionalTransfer(insn); }
    // Corrects stack-relative operands of an instruction moved one call deeper; clears bit 0
    // of flags when it changed one.
    virtual void adjustStackOperands(VobjInsn *insn, int32_t &flags) = 0;
    virtual void reverseJump(VobjInsn *insn) = 0;
    virtual int jumpSize(int64_t from, int64_t to) = 0;
    virtual VobjInsn *makeReturn() = 0;
    virtual VobjInsn *makeCall(VobjExpr *target) = 0;
    virtual VobjInsn *makeJump(VobjExpr *target) = 0;
    virtual VobjInsn *makeInsn(uint32_t word, VobjExpr *target) = 0;
    virtual void classify(VobjInsn *insn) = 0;
    virtual bool canFlattenSubroutines() { return false; }
    virtual bool isFixed(VobjInsn *insn) { return (insn->extraWord & (OptimizerFixedBits | OptimizerLibraryCode)) != 0; }
    virtual bool matchForFactoring(VobjInsn *a, VobjInsn *b) = 0;
    virtual bool matchForMerging(VobjInsn *a, VobjInsn *b) = 0;
    // Whether the instruction can be moved into a subroutine at all.
    virtual bool movableIntoSubroutine(VobjInsn *insn) = 0;
    // The opcode word the passes group and compare instructions by.
    virtual uint32_t opcodeOf(VobjInsn *insn) = 0;

    // The passes; each returns its number of changes.
    virtual int codeFactoring(Items &items);
    virtual int codeMotion(Items &items);
    virtual int tailMergeReturns(Items &items);
    virtual int jumpThreading(Items &items);
    virtual int jumpChain(Items &items);
    virtual int jumpStraightening(Items &items);
    virtual int deadCodeElimination(Items &items);
    virtual int relaxAlignConstraints(Items &) { return 0; }
    virtual int preProcessInstructions(Items &) { return 0; }
    virtual int blockLocalization(Items &items);
    virtual int subroutineFlattening(Items &) { return 0; }
    virtual int peepholes(Items &) { return 0; }
    virtual int copyPropagation(Items &) { return 0; }
    virtual int crossJumping1(Items &items);
    virtual int crossJumping2(Items &items);

    int performPass(VobjModule *module, Pass pass, const char *name, int limit);
    // With atWorstSize, also tells there whether every item's worst-case size is the size it
    // has now (false when the walk did not run).
    bool removeUnreferencedLabels(VobjModule *module, bool *atWorstSize = nullptr);
    int32_t relayoutBlocks(const std::vector<const std::vector<VobjInsn *> *> &blocks);
    VobjMarker *jumpTargetLabel(VobjExpr *operand);
    void deleteMovingLabels(Items &list, size_t from, size_t to, int n);
    void deleteInstructions(Items &list, size_t first, int n);

    // Option state.
    bool codeFactoringOn = false;
    bool factorStopsAtSpent = false;
    bool crossJumpingOn = false;
    bool tailMergingOn = false;
    bool jumpThreadingOn = false;
    bool jumpChainingOn = false;
    bool peepholesOn = false;
    bool codeMotionOn = false;
    bool blockLocalizationOn = false;
    bool copyPropagationOn = false;
    bool deadCodeEliminationOn = false;
    bool subroutineFlatteningOn = false;
    int factorMinimumBytes = 6;
    int factorPassLimit = 2147483647;
    std::set<std::string> optimizedSections{"CODE"};

    uint16_t firstReturnOpcode = 0;
    uint16_t secondReturnOpcode = 0;
    uint16_t returnOpcode = 0;

protected:
    // Whether any pass that changes code is on.
    bool anyPassOn() const
    {
        return copyPropagationOn || jumpThreadingOn || jumpChainingOn || deadCodeEliminationOn || crossJumpingOn
            || tailMergingOn || codeMotionOn || codeFactoringOn || peepholesOn || blockLocalizationOn
            || subroutineFlatteningOn;
    }
    // Operands that are equal now and stay equal however the code moves: the same expression
    // once symbols are followed to their definitions.
    bool operandsEqual(VobjExpr *a, VobjExpr *b);
    // Equal for every two instructions that match for factoring or merging (same word, size
    // and operand definitions); it lets the quadratic searches skip pairs that cannot match.
    uint64_t matchKey(VobjInsn *insn);
    // A new label or instruction of the current fragment, reachable.
    VobjMarker *newLabel();
    void adopt(VobjInsn *item);
    // The label just before position, or a new one inserted there; position moves with it.
    VobjMarker *labelBefore(Items &list, size_t &position);
    static size_t indexOf(const Items &list, VobjInsn *item, size_t hint = 0);
    static bool isInsn(VobjInsn *item) { return item->objectClass() == VobjClass::ProcessorInsn; }
    // Link conditions are settled after the optimiser, and an ORG pins what follows it: a
    // fragment holding either is left as it is.
    static bool pinsCode(VobjInsn *item)
    {
        const VobjClass c = item->objectClass();
        return c == VobjClass::OriginInsn || c == VobjClass::LinkIf || c == VobjClass::EndLinkIf;
    }
    // Items that instruction runs must not span: data and layout items inside code.
    static bool isBarrier(VobjInsn *item);
    bool sameValue(VobjExpr *a, VobjExpr *b);

    HLinker *m_linker;
    // What code factoring has spent of the loops' time, over all its passes: the calls it put
    // in each loop (by the loop's first item), and the bodies of subroutines called in a loop,
    // which are not factored again.
    std::unordered_map<const VobjInsn *, int> m_factoredCallsInLoop;
    std::unordered_set<const VobjInsn *> m_bodiesCalledInLoops;
    VobjModule *m_module = nullptr;
    VobjSection *m_currentSection = nullptr;
    VobjFragment *m_currentFragment = nullptr;
    // No pass has changed the code since the last layout. What classify marks on the
    // instructions does not count: it changes no size.
    bool m_codeAsLaidOut = false;
    // Whether each optimised fragment met so far holds an item that pins its code in place.
    std::vector<std::pair<VobjFragment *, bool>> m_pinned;
};
