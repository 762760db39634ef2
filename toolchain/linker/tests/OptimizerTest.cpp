// The link-time optimiser on programs built in the object model: option words, instruction
// knowledge, each pass's shapes, and the checksum option's messages.
#include "LinkTestSupport.h"

#include "toolchain/linker/HOptimizer.h"
#include "toolchain/linker/MSP430Optimizer.h"

#include <gtest/gtest.h>

namespace {

// The words of the output section CODE after a link, labels as 0.
std::vector<uint32_t> codeWords(TestLinker &linker)
{
    std::vector<uint32_t> words;
    VobjSection *code = linker.outputModule()->findSectionInfo(vobjIntern("CODE"));
    if (!code)
        return words;
    for (VobjFragment *fragment : code->fragments)
        for (VobjInsn *item : fragment->items)
            if (auto *insn = vobjMSP430Insn(item))
                words.push_back(insn->opcodeWord());
    return words;
}

// The n-th instruction of the output section CODE.
VobjMSP430Insn *nthInsn(TestLinker &linker, size_t n)
{
    VobjSection *code = linker.outputModule()->findSectionInfo(vobjIntern("CODE"));
    for (VobjFragment *fragment : code->fragments)
        for (VobjInsn *item : fragment->items)
            if (auto *insn = vobjMSP430Insn(item); insn && n-- == 0)
                return insn;
    return nullptr;
}

VobjMSP430Insn *findWord(TestLinker &linker, uint32_t word)
{
    VobjSection *code = linker.outputModule()->findSectionInfo(vobjIntern("CODE"));
    for (VobjFragment *fragment : code->fragments)
        for (VobjInsn *item : fragment->items)
            if (auto *insn = vobjMSP430Insn(item); insn && insn->opcodeWord() == word)
                return insn;
    return nullptr;
}

TEST(OptimizerOptions, WordsSetPassesAndLimits)
{
    TestLinker linker;
    HOptimizer &o = *linker.optimizer();
    EXPECT_EQ(o.factorMinimumBytes, 6);
    EXPECT_EQ(o.optimizedSections, std::set<std::string>{"CODE"});
    o.processOption("-Oxc=2");
    EXPECT_TRUE(o.codeFactoringOn);
    EXPECT_EQ(o.factorMinimumBytes, 4);
    o.processOption("-Oxc=500");
    EXPECT_EQ(o.factorMinimumBytes, 128);
    o.processOption("-Oxcx=2");
    EXPECT_EQ(o.factorMinimumBytes, 6);
    EXPECT_TRUE(o.factorStopsAtSpent);
    o.processOption("-Oxcp=0");
    EXPECT_EQ(o.factorPassLimit, 1);
    o.processOption("-Ox");
    EXPECT_FALSE(o.codeFactoringOn);
    EXPECT_FALSE(o.blockLocalizationOn);
    EXPECT_TRUE(o.crossJumpingOn && o.tailMergingOn && o.jumpThreadingOn && o.deadCodeEliminationOn);
    o.processOption("-Oxx");
    EXPECT_TRUE(o.codeFactoringOn && o.blockLocalizationOn);
    o.processOption("-Oz=A,B");
    EXPECT_EQ(o.optimizedSections, (std::set<std::string>{"A", "B"}));
    o.processOption("-Oz=");
    EXPECT_TRUE(o.optimizedSections.empty());
    o.processOption("-Oqq"); // unknown words are ignored
}

struct ClassifyCase {
    uint32_t word;
    int32_t flagsIn;
    bool transfer;
    bool branch;
    bool mergeable;
    bool factorable;
};

class OptimizerClassify : public ::testing::TestWithParam<ClassifyCase> {};

TEST_P(OptimizerClassify, PredicatesAndAttributes)
{
    const ClassifyCase &c = GetParam();
    TestLinker linker;
    auto &o = static_cast<MSP430Optimizer &>(*linker.optimizer());
    ModuleBuilder b;
    b.section("CODE");
    const bool hasSource = (c.word >= 0x4000 && ((c.word >> 4) & 3) == 1) || c.word == 0x4030 || c.word == 0x12B0
        || (c.word >= 0x2000 && c.word < 0x4000);
    VobjMSP430Insn *insn = b.insn(c.word, hasSource ? b.num(0x1234) : nullptr);
    insn->setOpcodeWord(c.word); // no constant-generator rewriting
    insn->extraWord = c.flagsIn;
    o.classify(insn);
    EXPECT_EQ(o.isUnconditionalTransfer(insn), c.transfer);
    EXPECT_EQ(o.isBranch(insn), c.branch);
    EXPECT_EQ((insn->extraWord & OptimizerMergeable) != 0, c.mergeable);
    EXPECT_EQ((insn->extraWord & OptimizerFactorable) != 0, c.factorable);
}

INSTANTIATE_TEST_SUITE_P(Words, OptimizerClassify,
                         ::testing::Values(ClassifyCase{0x4130, 0, true, true, false, false}, // RET
                                           ClassifyCase{0x1300, 0, true, true, false, false}, // RETI
                                           ClassifyCase{0x4030, 0, true, true, false, false}, // BR #x
                                           ClassifyCase{0x3C00, 0, true, true, false, false}, // JMP
                                           ClassifyCase{0x3C00, 4, false, false, false, false}, // fixed JMP
                                           ClassifyCase{0x2400, 0, false, true, false, false}, // JEQ
                                           ClassifyCase{0x4506, 0, false, false, true, true}, // MOV R5,R6
                                           ClassifyCase{0x4506, 12, false, false, false, false}, // fixed MOV
                                           ClassifyCase{0x12B0, 5, false, false, false, false}, // fixed CALL
                                           ClassifyCase{0x4135, 0, false, false, true, false}, // POP R5
                                           ClassifyCase{0x5135, 0, false, false, true, false}, // ADD @SP+,R5
                                           ClassifyCase{0x4105, 0, false, false, true, false}, // MOV SP,R5
                                           ClassifyCase{0x5500, 0, false, true, false, false}, // ADD R5,PC
                                           ClassifyCase{0x4005, 0, false, false, false, false}, // MOV PC,R5
                                           ClassifyCase{0x12B0, 0, false, false, true, false}, // CALL #x
                                           ClassifyCase{0x12B0, 1, false, false, true, true}, // CALL #x, may jump
                                           ClassifyCase{0x1205, 0, false, false, true, false})); // PUSH R5

TEST(OptimizerKnowledge, JumpsReverseAndReach)
{
    TestLinker linker;
    auto &o = static_cast<MSP430Optimizer &>(*linker.optimizer());
    ModuleBuilder b;
    b.section("CODE");
    VobjMSP430Insn *jeq = b.insn(0x2400, b.num(0));
    VobjMSP430Insn *jn = b.insn(0x3000, b.num(0));
    VobjMSP430Insn *jge = b.insn(0x3400, b.num(0));
    EXPECT_TRUE(o.isReversibleDirectJump(jeq));
    EXPECT_FALSE(o.isReversibleDirectJump(jn));
    o.reverseJump(jeq);
    EXPECT_EQ(jeq->opcodeWord(), 0x2000u);
    o.reverseJump(jge);
    EXPECT_EQ(jge->opcodeWord(), 0x3800u);
    EXPECT_THROW(o.reverseJump(jn), HException);
    EXPECT_EQ(o.jumpSize(0x1000, 0x1000 + 1021), 2);
    EXPECT_EQ(o.jumpSize(0x1000, 0x1000 + 1022), 4);
    EXPECT_EQ(o.jumpSize(0x1000, 0x1000 - 1022), 2);
    EXPECT_EQ(o.jumpSize(0x1000, 0x1000 - 1023), 4);
}

TEST(OptimizerKnowledge, StackOperandsMovedOneCallDeeper)
{
    TestLinker linker;
    auto &o = static_cast<MSP430Optimizer &>(*linker.optimizer());
    ModuleBuilder b;
    b.section("CODE");
    VobjMSP430Insn *load = b.insn(0x411F, b.num(4)); // MOV 4(SP),R15
    int32_t flags = 1;
    o.adjustStackOperands(load, flags);
    EXPECT_EQ(load->operand1()->evaluate().value, 6);
    EXPECT_EQ(flags, 0);
    VobjMSP430Insn *indirect = b.insn(0x512F); // ADD @SP,R15
    o.adjustStackOperands(indirect, flags);
    EXPECT_EQ(indirect->opcodeWord(), 0x511Fu);
    EXPECT_EQ(indirect->operand1()->evaluate().value, 2);
    VobjMSP430Insn *plain = b.insn(0x4506); // MOV R5,R6
    flags = 1;
    o.adjustStackOperands(plain, flags);
    EXPECT_EQ(flags, 1);
}

TEST(OptimizerFramework, DeletingPastTheEndRaisesInsteadOfAborting)
{
    TestLinker linker;
    ModuleBuilder b;
    b.section("CODE");
    b.insn(0x4506);
    VobjList<VobjInsn *> &items = b.module->findSectionInfo(vobjIntern("CODE"))->fragments.front()->items;
    EXPECT_THROW(linker.optimizer()->deleteInstructions(items, 0, 2), HException);
}

// The pass shapes, each linked in-process and read back from the output module.
class OptimizerPasses : public ::testing::Test {
protected:
    LinkResult run(std::vector<std::string> options)
    {
        fixture.linker.injected.push_back(builder.module);
        std::vector<std::string> args = {"-l-", "-TCODE=0xF800-0xFFFF", "-Fhex", "-o", fixture.path("out.hex")};
        args.insert(args.end(), options.begin(), options.end());
        return fixture.link(args);
    }

    LinkFixture fixture;
    ModuleBuilder builder;
};

TEST_F(OptimizerPasses, JumpStraighteningReversesAroundAJump)
{
    ModuleBuilder &b = builder;
    b.section("CODE");
    b.label("start");
    b.insn(0x2400, b.ref("l1")); // JEQ l1
    b.insn(msp::jmp, b.ref("l2")); // JMP l2
    b.label("l1", false);
    b.insn(0x3000, b.ref("l3")); // JN l3
    b.insn(msp::jmp, b.ref("l2"));
    b.label("l3", false);
    b.insn(msp::nop);
    b.label("l2", false);
    b.insn(msp::ret);
    const LinkResult r = run({"-Ojt"});
    ASSERT_EQ(r.status, 0) << r.diagnostics;
    // JNE l2; JN l3; RET (threaded from JMP l2); NOP; RET
    EXPECT_EQ(codeWords(fixture.linker), (std::vector<uint32_t>{0x2000, 0x3000, 0x4130, 0x4303, 0x4130}));
}

TEST_F(OptimizerPasses, DeadCodeAfterTransfersGoes)
{
    ModuleBuilder &b = builder;
    b.section("CODE");
    b.label("start");
    b.insn(msp::jmp, b.ref("a")); // JMP a; a: -> gone
    b.label("a", false);
    b.insn(msp::movImmToReg(5), b.num(0x1234));
    b.insn(msp::jmp, b.ref("c")); // JMP c; JMP x (dead); MOV (kept) ...
    b.insn(msp::jmp, b.ref("a"));
    b.insn(0x4506);
    b.label("c", false);
    b.insn(msp::ret);
    const LinkResult r = run({"-Odc"});
    ASSERT_EQ(r.status, 0) << r.diagnostics;
    EXPECT_EQ(codeWords(fixture.linker), (std::vector<uint32_t>{0x4035, 0x3C00, 0x4506, 0x4130}));
}

TEST_F(OptimizerPasses, CallBeforeReturnBecomesAJumpOnlyWhenAllowed)
{
    ModuleBuilder &b = builder;
    b.section("CODE");
    b.label("start");
    b.insn(msp::callImm, b.ref("f"))->extraWord = 1;
    b.insn(msp::ret);
    b.label("g");
    b.insn(msp::callImm, b.ref("f"));
    b.insn(msp::ret);
    b.label("h");
    b.insn(0x128C)->extraWord = 1; // CALL R12
    b.insn(msp::ret);
    b.insn(0x4506);
    b.label("f");
    b.insn(0x4213); // a word the table-based rewriting leaves alone
    b.insn(msp::ret);
    const LinkResult r = run({"-Oph", "-Kg", "-Kh"});
    ASSERT_EQ(r.status, 0) << r.diagnostics;
    // JMP f; RET; CALL f; RET; MOV R12,PC; f: ...
    EXPECT_EQ(codeWords(fixture.linker),
              (std::vector<uint32_t>{0x3C00, 0x4130, 0x12B0, 0x4130, 0x4C00, 0x4213, 0x4130}));
}

TEST_F(OptimizerPasses, JumpThreadingFollowsJumpsAndReturns)
{
    ModuleBuilder &b = builder;
    b.section("CODE");
    b.label("start");
    b.insn(0x2400, b.ref("hop")); // JEQ hop, hop: JMP end -> JEQ end
    b.insn(0x4506);
    b.insn(msp::jmp, b.ref("out")); // JMP out, out: RET -> RET
    b.label("hop", false);
    b.insn(msp::jmp, b.ref("end"));
    b.label("out", false);
    b.insn(msp::ret);
    b.label("end", false);
    b.insn(0x4A0B);
    b.insn(msp::ret);
    const LinkResult r = run({"-Ojt"});
    ASSERT_EQ(r.status, 0) << r.diagnostics;
    const std::vector<uint32_t> words = codeWords(fixture.linker);
    ASSERT_GE(words.size(), 2u);
    EXPECT_EQ(words[2], 0x4130u);
    VobjMSP430Insn *jeq = nthInsn(fixture.linker, 0);
    ASSERT_NE(jeq, nullptr);
    EXPECT_EQ(jeq->opcodeWord(), 0x2400u);
    EXPECT_EQ(uint32_t(jeq->operand1()->evaluate().value), uint32_t(findWord(fixture.linker, 0x4A0B)->address));
}

TEST_F(OptimizerPasses, TailMergingKeepsTheSecondTailAndMovesLabels)
{
    ModuleBuilder &b = builder;
    b.section("CODE");
    b.label("start");
    b.insn(msp::callImm, b.ref("f"));
    b.insn(msp::callImm, b.ref("g"));
    b.insn(msp::callImm, b.ref("inner"));
    b.insn(msp::ret);
    b.label("f");
    b.insn(0x4C0D); // MOV R12,R13
    b.insn(0x5C0D); // ADD R12,R13
    b.label("inner");
    b.insn(0x4D0E); // MOV R13,R14
    b.insn(msp::ret);
    b.label("g");
    b.insn(0x4A0B); // MOV R10,R11
    b.insn(0x4C0D);
    b.insn(0x5C0D);
    b.insn(0x4D0E);
    b.insn(msp::ret);
    const LinkResult r = run({"-Otm"});
    ASSERT_EQ(r.status, 0) << r.diagnostics;
    // f became a jump into g's tail; inner now marks g's MOV R13,R14.
    EXPECT_EQ(codeWords(fixture.linker),
              (std::vector<uint32_t>{0x12B0, 0x12B0, 0x12B0, 0x4130, 0x3C00, 0x4A0B, 0x4C0D, 0x5C0D, 0x4D0E, 0x4130}));
    VobjMSP430Insn *call = nthInsn(fixture.linker, 2);
    ASSERT_NE(call, nullptr);
    EXPECT_EQ(call->operand1()->evaluate().value, findWord(fixture.linker, 0x4D0E)->address);
}

TEST_F(OptimizerPasses, CodeFactoringMakesASubroutineOfThreeCopies)
{
    ModuleBuilder &b = builder;
    b.section("CODE");
    b.label("start");
    for (int copy = 0; copy < 3; ++copy) {
        if (copy)
            b.insn(0x403A, b.num(0x100 + copy)); // MOV #n,R10 keeps the copies apart
        b.insn(0x421D, b.num(0x200)); // MOV &0x200,R13
        b.insn(0x521D, b.num(0x202)); // ADD &0x202,R13
        b.insn(0x4D0E); // MOV R13,R14
        b.insn(0x531E); // INC R14
    }
    b.insn(msp::ret);
    const LinkResult r = run({"-Oxc", "-v"});
    ASSERT_EQ(r.status, 0) << r.diagnostics;
    EXPECT_NE(r.output.find("code factoring in section CODE - 2 changes"), std::string::npos) << r.output;
    const std::vector<uint32_t> words = codeWords(fixture.linker);
    // Three calls between the separators, then the subroutine body and its return.
    ASSERT_EQ(words.size(), 11u);
    EXPECT_EQ(words[0], 0x12B0u);
    EXPECT_EQ(words[2], 0x12B0u);
    EXPECT_EQ(words[4], 0x12B0u);
    EXPECT_EQ(words[5], 0x4130u);
    EXPECT_EQ(words[6], 0x421Du);
    EXPECT_EQ(nthInsn(fixture.linker, 0)->extraWord & 1, 1);
    EXPECT_EQ(words.back(), 0x4130u);
}

// Fixed code (a hand-written library routine) ends the section: it is left as written, a
// fixed call through a jump keeps its target, and the repeated sequences are still
// factored into subroutines placed behind the fixed return.
TEST_F(OptimizerPasses, FixedCodeLastStaysAndTheRestIsFactored)
{
    ModuleBuilder &b = builder;
    b.section("CODE");
    b.label("start");
    for (int copy = 0; copy < 3; ++copy) {
        if (copy)
            b.insn(0x403A, b.num(0x100 + copy)); // MOV #n,R10 keeps the copies apart
        b.insn(0x421D, b.num(0x200)); // MOV &0x200,R13
        b.insn(0x521D, b.num(0x202)); // ADD &0x202,R13
        b.insn(0x4D0E); // MOV R13,R14
    }
    b.insn(msp::callImm, b.ref("hop")); // threaded to lib
    b.insn(msp::ret);
    b.label("hop");
    b.insn(msp::jmp, b.ref("lib"));
    b.label("lib");
    b.insn(msp::callImm, b.ref("hop"))->extraWord = OptimizerFixedBits;
    b.insn(0x4D0E)->extraWord = OptimizerFixedBits;
    b.insn(msp::ret)->extraWord = OptimizerFixedBits;
    const LinkResult r = run({"-Oxc", "-Ojt", "-v"});
    ASSERT_EQ(r.status, 0) << r.diagnostics;
    EXPECT_NE(r.output.find("code factoring in section CODE - 2 changes"), std::string::npos) << r.output;
    const std::vector<uint32_t> words = codeWords(fixture.linker);
    // CALL; MOV; CALL; MOV; CALL; CALL lib; RET; JMP lib; the fixed CALL, MOV, RET; the subroutine.
    ASSERT_EQ(words.size(), 15u);
    EXPECT_EQ((std::vector<uint32_t>(words.begin() + 8, words.begin() + 11)),
              (std::vector<uint32_t>{0x12B0, 0x4D0E, 0x4130}));
    EXPECT_EQ((std::vector<uint32_t>(words.begin() + 11, words.end())),
              (std::vector<uint32_t>{0x421D, 0x521D, 0x4D0E, 0x4130}));
    VobjMSP430Insn *threaded = nthInsn(fixture.linker, 5);
    VobjMSP430Insn *hop = nthInsn(fixture.linker, 7);
    VobjMSP430Insn *fixedCall = nthInsn(fixture.linker, 8);
    ASSERT_TRUE(threaded && hop && fixedCall);
    EXPECT_EQ(threaded->operand1()->evaluate().value, fixedCall->address);
    EXPECT_EQ(fixedCall->operand1()->evaluate().value, hop->address);
}

TEST_F(OptimizerPasses, StackSequencesAreFactoredWithAdjustedOffsets)
{
    ModuleBuilder &b = builder;
    b.section("CODE");
    b.label("start");
    for (int copy = 0; copy < 2; ++copy) {
        b.insn(0x411F, b.num(2)); // MOV 2(SP),R15
        b.insn(0x5F0E); // ADD R15,R14
        b.insn(0x5F0E);
        b.insn(0x4A0B);
    }
    b.insn(msp::ret);
    const LinkResult r = run({"-Oxc"});
    ASSERT_EQ(r.status, 0) << r.diagnostics;
    VobjMSP430Insn *load = findWord(fixture.linker, 0x411F);
    ASSERT_NE(load, nullptr);
    EXPECT_EQ(load->operand1()->evaluate().value, 4);
    VobjMSP430Insn *call = nthInsn(fixture.linker, 0);
    ASSERT_NE(call, nullptr);
    EXPECT_EQ(call->opcodeWord(), 0x12B0u);
    EXPECT_EQ(call->extraWord & 1, 0);
}

// A copy inside a loop would pay a call and a return on every pass: in a short loop the copies
// stay in line and only those outside are factored, the subroutine taking its body from one of
// them; a longer loop takes as many calls as stay small beside a pass (one for each 320 bytes),
// so one copy of two in a loop of about 340 bytes, both in one of about 660.
TEST(OptimizerLoops, CopiesInAShortLoopStayInLineAndALongLoopsAreFactored)
{
    const std::vector<uint32_t> sequence{0x421D, 0x521D, 0x4D0E}; // MOV &0x200,R13; ADD &0x202,R13; MOV R13,R14
    struct Case {
        int padding; // MOV #n,R10 words between the loop's two copies, 4 bytes each
        const char *changes;
        size_t callsInLoop;
    };
    for (const Case c : {Case{0, "1 change", 0}, Case{70, "1 change", 0}, Case{80, "2 changes", 1},
                         Case{160, "3 changes", 2}}) {
        SCOPED_TRACE(c.padding);
        LinkFixture fixture;
        ModuleBuilder b;
        b.section("CODE");
        b.label("start");
        const auto copy = [&] {
            b.insn(0x421D, b.num(0x200));
            b.insn(0x521D, b.num(0x202));
            b.insn(0x4D0E);
        };
        b.label("top", false);
        copy();
        for (int n = 0; n <= c.padding; ++n)
            b.insn(0x403A, b.num(0x100 + n)); // MOV #n,R10 keeps the copies apart
        copy();
        b.insn(0x2000, b.ref("top")); // JNE top
        copy();
        b.insn(0x403B, b.num(1)); // MOV #1,R11
        copy();
        b.insn(msp::ret);
        fixture.linker.injected.push_back(b.module);
        const LinkResult r = fixture.link({"-l-", "-TCODE=0xF800-0xFFFF", "-Fhex", "-o", fixture.path("out.hex"), "-Oxc", "-v"});
        ASSERT_EQ(r.status, 0) << r.diagnostics;
        EXPECT_NE(r.output.find(std::string("code factoring in section CODE - ") + c.changes), std::string::npos)
            << r.output;
        const std::vector<uint32_t> words = codeWords(fixture.linker);
        // The loop runs up to its JNE; the subroutine, the sequence and a return, ends the code.
        const auto jne = std::find(words.begin(), words.end(), 0x2000u);
        ASSERT_NE(jne, words.end());
        EXPECT_EQ(size_t(std::count(words.begin(), jne, 0x12B0u)), c.callsInLoop);
        if (!c.callsInLoop)
            EXPECT_TRUE(std::equal(sequence.begin(), sequence.end(), words.begin()));
        EXPECT_EQ(std::count(jne, words.end(), 0x12B0u), 2);
        ASSERT_GE(words.size(), 4u);
        EXPECT_EQ((std::vector<uint32_t>(words.end() - 4, words.end())),
                  (std::vector<uint32_t>{0x421D, 0x521D, 0x4D0E, 0x4130}));
    }
}

TEST_F(OptimizerPasses, NothingChangesForTheMSP430XCore)
{
    ModuleBuilder &b = builder;
    b.section("CODE");
    b.label("start");
    b.insn(msp::jmp, b.ref("a"));
    b.label("a", false);
    b.insn(msp::ret);
    const LinkResult r = run({"-Oxx", "-mcpux"});
    ASSERT_EQ(r.status, 0) << r.diagnostics;
    EXPECT_EQ(codeWords(fixture.linker), (std::vector<uint32_t>{0x3C00, 0x4130}));
}

TEST_F(OptimizerPasses, EntryLabelSurvivesAndTheMapSkipsRemovedLabels)
{
    ModuleBuilder &b = builder;
    b.section("CODE");
    b.insn(msp::nop);
    b.label("start");
    b.insn(msp::jmp, b.ref("start"));
    b.label("unused");
    b.insn(msp::ret);
    const LinkResult r = run({"-Ox", "-M"});
    ASSERT_EQ(r.status, 0) << r.diagnostics;
    EXPECT_NE(r.output.find("start"), std::string::npos);
    EXPECT_EQ(r.output.find("unused"), std::string::npos);
    EXPECT_EQ(codeWords(fixture.linker), (std::vector<uint32_t>{0x4303, 0x3C00}));
}

// Without a pass, the optimiser still takes out the labels nothing refers to: a label stays
// when the entry, a kept symbol or any item names it, whether the reference comes before the
// label or after it (a loop's head), and goes with every other label of its fragment that
// nothing names, a public that nothing reaches included.
TEST_F(OptimizerPasses, LabelsNothingNamesGoWithoutAPass)
{
    ModuleBuilder &b = builder;
    b.section("CODE");
    b.label("start");
    b.label("head", false);
    b.insn(msp::nop);
    b.insn(msp::jnz, b.ref("ahead"));
    b.label("lonely", false);
    b.insn(msp::jnz, b.ref("head"));
    b.label("ahead", false);
    b.label("kept");
    b.label("alone", false);
    b.label("unreached");
    b.insn(msp::ret);
    const LinkResult r = run({"-estart", "-Kkept"});
    ASSERT_EQ(r.status, 0) << r.diagnostics;
    std::vector<std::string> labels;
    VobjSection *code = fixture.linker.outputModule()->findSectionInfo(vobjIntern("CODE"));
    ASSERT_NE(code, nullptr);
    for (VobjFragment *fragment : code->fragments)
        for (VobjInsn *item : fragment->items)
            if (item->objectClass() == VobjClass::Marker)
                labels.push_back(vobjNameText(item->name()));
    EXPECT_EQ(labels, (std::vector<std::string>{"start", "head", "ahead", "kept"}));
}

struct ChecksumOptionCase {
    std::vector<std::string> options;
    int status;
    const char *message; // in the diagnostics, or empty for none
};

class ChecksumOptions : public ::testing::TestWithParam<ChecksumOptionCase> {};

TEST_P(ChecksumOptions, MessagesAndStatus)
{
    const ChecksumOptionCase &c = GetParam();
    LinkFixture fixture;
    ModuleBuilder b;
    b.section("CODE");
    b.label("start");
    b.insn(msp::ret);
    fixture.linker.injected.push_back(b.module);
    std::vector<std::string> args = {"-l-", "-TCODE=0xF800-0xFFFF", "-TCHECKSUM=0x1000-0x10FF", "-Fhex", "-o",
                                     fixture.path("out.hex")};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const LinkResult r = fixture.link(args);
    EXPECT_EQ(r.status, c.status) << r.diagnostics;
    if (*c.message)
        EXPECT_NE(r.diagnostics.find(c.message), std::string::npos) << r.diagnostics;
    else
        EXPECT_EQ(r.diagnostics, "");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChecksumOptions,
    ::testing::Values(ChecksumOptionCase{{"-HCODE"}, 0, ""},
                      ChecksumOptionCase{{"-HCODE=crc32", "-HCODE=sum"}, 0,
                                         "warning: section CODE has already been set for checksumming"},
                      ChecksumOptionCase{{"-HCODE=md5"}, 0, "warning: unrecognised CRC method md5, defaulting to crc16"},
                      ChecksumOptionCase{{"-we", "-HCODE=Crc16"}, 10, "error: unrecognised CRC method Crc16"},
                      ChecksumOptionCase{{"-HNOWHERE"}, 10, "undefined symbol '___begin_NOWHERE'"}));

TEST(Checksums, KnownAnswers)
{
    const auto *text = reinterpret_cast<const uint8_t *>("123456789");
    EXPECT_EQ(computeChecksum(ChecksumMethod::Crc16, text, 9), 0x31C3u);
    EXPECT_EQ(computeChecksum(ChecksumMethod::Crc32, text, 9), 0xCBF43926u);
    EXPECT_EQ(computeChecksum(ChecksumMethod::Sum, text, 9), 477u);
    EXPECT_EQ(computeChecksum(ChecksumMethod::Xor, text, 9), 0x31u);
    for (ChecksumMethod m : {ChecksumMethod::Sum, ChecksumMethod::Xor, ChecksumMethod::Crc16, ChecksumMethod::Crc32})
        EXPECT_EQ(computeChecksum(m, text, 0), 0u);
}

} // namespace
