// Instruction emission and register allocation of the back end: immediate rewrites, multi-word
// operations, shifts, allocation order, evacuation and register-set pushes, dry runs.
#include "CodeGenTestSupport.h"

#include "core/HException.h"

namespace {

struct TwoOperandCase {
    const char *name;
    std::uint32_t word;  // opcode with the immediate source and destination fields
    std::int64_t value;
    std::int64_t address;  // destination index; -1 for a symbolic address
    std::vector<std::string> expected;
};

class ImmediatePeepholeTest : public CodeGenTest, public ::testing::WithParamInterface<TwoOperandCase> {};

const TwoOperandCase kPeepholes[] = {
    {"AddMinusTwoIsSub", 0x5035, -2, 0, {"SUB.W #2, R5"}},
    {"AddMinusFourIsSub", 0x5035, -4, 0, {"SUB.W #4, R5"}},
    {"AddMinusThreeStays", 0x5035, -3, 0, {"ADD.W #-3, R5"}},
    {"AndAllOnesDropped", 0xF035, -1, 0, {}},
    {"BisZeroDropped", 0xD035, 0, 0, {}},
    {"XorZeroDropped", 0xE035, 0, 0, {}},
    {"AndLowByteToRegisterIsByteForm", 0xF035, 0xFF, 0, {"AND.B #-1, R5"}},
    {"AndLowByteOnSymbolClearsHighByte", 0xF0B2, 0xFF, -1, {"MOV.B #0, &g + 1"}},
    {"AndHighByteOnSymbolClearsLowByte", 0xF0B2, 0xFF00, -1, {"MOV.B #0, &g"}},
    {"AndLowByteOnPeripheralStays", 0xF0B2, 0xFF, 0x120, {"AND.W #0xff, &0x120"}},
    {"AndLowByteAboveRegistersRewritten", 0xF0B2, 0xFF, 0x200, {"MOV.B #0, &0x201"}},
};

} // namespace

TEST_P(ImmediatePeepholeTest, RewritesOrDrops)
{
    const TwoOperandCase &c = GetParam();
    VobjExpr *dst = nullptr;
    if (c.word & 0x80)
        dst = c.address < 0 ? static_cast<VobjExpr *>(new VobjSymbolExpr(runtimeSymbol(comp, "g")))
                            : newConstExpr(c.address);
    emitTwoOperand(comp, c.word, newConstExpr(c.value), dst);
    EXPECT_EQ(code(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Emission, ImmediatePeepholeTest, ::testing::ValuesIn(kPeepholes),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(CodeGenTest, MultiWordOperationsUseCarryAndSkipAllOnesWords)
{
    emitBinaryOpSized(comp, 4, ADD, registerOperand(12), registerDestination(14));
    emitBinaryOpSized(comp, 4, BAND, immediateOperand(std::int64_t(0xFFFFFFFE)), registerDestination(14));
    emitBinaryOpSized(comp, 2, ADD, immediateOperand(std::int64_t(-5)), registerDestination(15));
    emitBinaryOpSized(comp, 8, SUB, immediateOperand(std::int64_t(0x0001000200030004)), registerDestination(12));
    EXPECT_EQ(code(), (std::vector<std::string>{
                          "ADD.W R12, R14", "ADDC.W R13, R15", "BIC.W #1, R14", "SUB.W #5, R15",
                          "SUB.W #4, R12", "SUBC.W #3, R13", "SUBC.W #2, R14", "SUBC.W #1, R15"}));
}

TEST_F(CodeGenTest, ConstantShiftsUseRotateMultipleOnlyWithCpux)
{
    shiftLeft(comp, 5, 15, 2);
    EXPECT_EQ(code().size(), 5u);
    clearCode();
    comp.codeGen.cpux = true;
    shiftLeft(comp, 5, 15, 2);
    shiftRightArithmetic(comp, 6, 14, 2);
    shiftRightLogical(comp, 5, 13);
    EXPECT_EQ(code(), (std::vector<std::string>{"RLAM.W #4, R15", "ADD.W R15, R15", "RRAM.W #4, R14",
                                                "RRAM.W #2, R14", "RRUM.W #4, R13", "RRUM.W #1, R13"}));
}

TEST_F(CodeGenTest, AllocationFillsFromR15Down)
{
    ExprTree *word = icon(1);
    ExprTree *pair = con(t().longType, 1);
    ExprTree *quad = con(t().longLongType, 1);
    allocateRegisters(comp, word, 16, true);
    EXPECT_EQ(cg(word).reg, 15);
    allocateRegisters(comp, pair, 16, true);
    EXPECT_EQ(cg(pair).reg, 13);  // R15 is taken: R13:R14
    releaseRegisters(comp, word);
    releaseRegisters(comp, pair);
    allocateRegisters(comp, quad, 16, true);
    EXPECT_EQ(cg(quad).reg, 12);
    EXPECT_EQ(cg(quad).regCount, 4);
    releaseRegisters(comp, quad);
    allocateRegisters(comp, pair, 16, true);
    EXPECT_EQ(cg(pair).reg, 14);
}

TEST_F(CodeGenTest, ExhaustedRegistersReportAndAbort)
{
    for (int r = 4; r < 16; ++r)
        comp.codeGen.owners[r] = variableOwner();
    try {
        allocateRegisters(comp, icon(1), 16, true);
        FAIL() << "no exception";
    } catch (const HException &e) {
        EXPECT_EQ(e.message(), "compilation aborted");
    }
    EXPECT_TRUE(reported(8009));
}

TEST_F(CodeGenTest, EvacuationMovesLiveValuesBelowR12)
{
    ExprTree *live = icon(7);
    assignRegisters(comp, live, 13, 1, true);
    evacuateRegisters(comp, 12, 4, true);
    EXPECT_EQ(cg(live).reg, 11);
    EXPECT_EQ(cg(live).operand.mode, 11 << 8);
    EXPECT_EQ(code(), (std::vector<std::string>{"MOV.W R13, R11"}));
    EXPECT_TRUE(registerFree(comp, 13));
    EXPECT_TRUE(registerFree(comp, 12));
    EXPECT_TRUE((comp.codeGen.usedRegisters >> 12) & 1);
}

TEST_F(CodeGenTest, RegisterSetsPushAsRunsOnlyWithCpux)
{
    const unsigned r10r11 = (1u << 10) | (1u << 11);
    pushRegisterSet(comp, r10r11, false);
    popRegisterSet(comp, r10r11, false);
    EXPECT_EQ(code(), (std::vector<std::string>{"PUSH.W R11", "PUSH.W R10", "POP.W R10", "POP.W R11"}));
    EXPECT_EQ(comp.codeGen.stackDisplacement, 0);
    clearCode();
    comp.codeGen.cpux = true;
    pushRegisterSet(comp, r10r11, false);
    EXPECT_EQ(comp.codeGen.stackDisplacement, -4);
    popRegisterSet(comp, r10r11, false);
    pushRegisterSet(comp, (1u << 4) | (1u << 6) | (1u << 7), false);
    EXPECT_EQ(code(), (std::vector<std::string>{"PUSHM.W R11-R10", "POPM.W R10-R11", "PUSH.W R7",
                                                "PUSH.W R6", "PUSH.W R4"}));
}

TEST_F(CodeGenTest, LoadThroughBaseRegisterCopiesHighWordFirst)
{
    const Operand from{(12 << 8) | SrcIndexed, newConstExpr(4), nullptr, 0, FormSource};
    emitMoveBytes(comp, from, registerDestination(12), 4);
    EXPECT_EQ(code(), (std::vector<std::string>{"MOV.W 6(R12), R13", "MOV.W 4(R12), R12"}));
}

TEST_F(CodeGenTest, EightByteConstantIsFourWordMoves)
{
    emitMoveBytes(comp, immediateOperand(std::int64_t(0x1122334455667788)),
                  Operand{DstStack, newConstExpr(2), nullptr, 0, FormDestination}, 8);
    // The first word's immediate is the whole constant; its low 16 bits are encoded, and the
    // text shows those.
    EXPECT_EQ(code(), (std::vector<std::string>{"MOV.W #0x7788, 2(SP)", "MOV.W #0x5566, 4(SP)",
                                                "MOV.W #0x3344, 6(SP)", "MOV.W #0x1122, 8(SP)"}));
}

TEST_F(CodeGenTest, IndexAdvancedToZeroIsIndirectOnlyAsSource)
{
    Operand src{(10 << 8) | SrcIndexed, newConstExpr(-2), nullptr, 0, FormSource};
    offsetOperand(src, 2);
    EXPECT_EQ(src.mode, (10 << 8) | SrcIndirect);
    EXPECT_EQ(src.expr, nullptr);
    Operand dst = indexedDestination(10, newConstExpr(-2));
    offsetOperand(dst, 2);
    EXPECT_EQ(dst.mode, DstIndexed + 10);
}

// A dry run keeps the displacement but makes no marker: every pass makes its own, and the
// next one that emits finds none of the dry run's.
TEST_F(CodeGenTest, DryRunAppendsNothingAndMakesNoMarkerButKeepsDisplacement)
{
    CodeGenContext &c = comp.codeGen;
    c.fragments.clear();
    c.fragment = nullptr;
    emitLabel(comp, 5);
    pushRegisterSet(comp, 1u << 10, false);
    emitJump(comp, Msp::JMP, 5);
    EXPECT_TRUE(c.fragments.empty());
    EXPECT_EQ(c.labels.find(5), nullptr);
    EXPECT_EQ(c.stackDisplacement, -2);

    newCodeFragment(comp);
    emitJump(comp, Msp::JNE, 5);
    emitLabel(comp, 5);
    ASSERT_NE(c.labels.find(5), nullptr);
    VobjMarker *marker = *c.labels.find(5);
    const auto &items = c.fragment->items;
    ASSERT_EQ(items.size(), 2u);
    auto *jump = vobjCast<VobjMSP430Insn>(items[0]);
    ASSERT_NE(jump, nullptr);
    auto *target = vobjCast<VobjMarkerExpr>(jump->operands[0]);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->marker, marker);
    EXPECT_EQ(items[1], marker);
}

TEST_F(CodeGenTest, UnconditionalJumpStartsNewFragmentBelowFullDebug)
{
    emitJump(comp, Msp::JMP, 1);
    emitJump(comp, Msp::JNE, 1);
    EXPECT_EQ(comp.codeGen.fragments.size(), 2u);
    comp.codeGen.debugLevel = 2;
    emitJump(comp, Msp::JMP, 1);
    EXPECT_EQ(comp.codeGen.fragments.size(), 2u);
}
