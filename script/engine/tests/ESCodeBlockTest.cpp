// Code block layout, label chains, operand checks and the disassembly listing.
#include "script/engine/tests/ESTestSupport.h"

#include <gtest/gtest.h>

using namespace ESOp;

namespace {

TEST(ESCodeBlock, BufferGrowsFrom200ByDoubling)
{
    ESCodeBlock block;
    EXPECT_EQ(block.capacity, 0);
    block.append(DROP, 1);
    EXPECT_EQ(block.capacity, 200);
    for (int i = 1; i < 200; ++i)
        block.append(DROP, 1);
    EXPECT_EQ(block.capacity, 200);
    block.append(DROP, 7);
    EXPECT_EQ(block.capacity, 400);
    EXPECT_EQ(block.length, 201);
    EXPECT_EQ(block.lines[200], 7);
}

TEST(ESCodeBlock, ConstantsAreShared)
{
    ESCodeBlock block;
    EXPECT_EQ(block.addNumber(7), 0);
    EXPECT_EQ(block.addNumber(7.0), 0);
    EXPECT_EQ(block.addNumber(-0.0), 1);
    EXPECT_EQ(block.addNumber(0.0), 1);
    EXPECT_EQ(block.numbers.size(), 2u);
}

TEST(ESCodeBlock, ForwardJumpsShareOneLabel)
{
    ESCodeBlock block;
    int label = ESCodeBlock::emptyLabel;
    block.emitJump(J, label, 1);
    block.emitJump(JT, label, 1);
    EXPECT_EQ(block.operandAt(1), 65535);
    EXPECT_EQ(block.operandAt(4), 1);
    block.emitInstruction(DROP, 1);
    block.placeLabel(label);
    EXPECT_EQ(block.operandAt(1), 7);
    EXPECT_EQ(block.operandAt(4), 7);
    EXPECT_EQ(label, ESCodeBlock::emptyLabel);
}

TEST(ESCodeBlock, OperandsThatDoNotFitAreCompileErrors)
{
    ESCodeBlock block;
    for (int operand : {65536, -1, 1 << 20}) {
        try {
            block.emitInstruction(GETG, operand, 1);
            FAIL() << operand;
        } catch (const ESCompileError &error) {
            EXPECT_EQ(error.message, QStringLiteral("compiler error: operand too large"));
        }
    }
    EXPECT_EQ(block.length, 0);
    block.emitInstruction(GETG, 65535, 1);
    EXPECT_EQ(block.operandAt(1), 65535);

    ESCodeBlock big;
    for (int i = 0; i < 65535; ++i)
        big.append(DROP, 1);
    int label = ESCodeBlock::emptyLabel;
    try {
        big.emitJump(J, label, 1);
        FAIL();
    } catch (const ESCompileError &error) {
        EXPECT_EQ(error.message, QStringLiteral("compiler error: patch constant too large"));
    }
}

TEST(ESCodeBlock, DisassemblyStepsAndListing)
{
    ESTestContext context;
    ESAssembler code;
    code.params({"p"}).locals({"v"});
    code.call(CALLF, "f", 2).op(NEXT, 0).raw(96).num(2.5).str("hello").op(GETA, 0).op(GETL, 0).op(CALLX, 3).op(RET);
    ESCodeBlock *block = code.block.get();
    QString text;
    EXPECT_EQ(disassembleInstruction(&context, block, 0, &text), 5);
    EXPECT_EQ(text, QStringLiteral("0000:  CALLF\tf, #2"));
    EXPECT_EQ(disassembleInstruction(&context, block, 5, &text), 8);
    EXPECT_EQ(text, QStringLiteral("0005:  NEXT\t0000"));
    EXPECT_EQ(disassembleInstruction(&context, block, 8, nullptr), 9);
    const char *expected[] = {"0009:  NUM\t2.5", "000c:  STR\thello", "000f:  GETA\tp", "0012:  GETL\tv",
                              "0015:  CALLX\t#3", "0018:  RET"};
    int position = 9;
    for (const char *line : expected) {
        position = disassembleInstruction(&context, block, position, &text);
        EXPECT_EQ(text, QString::fromLatin1(line));
    }
    EXPECT_EQ(position, block->length);
    // An unknown byte counts as one.
    ESCodeBlock odd;
    odd.append(200, 1);
    EXPECT_EQ(disassembleInstruction(&context, &odd, 0, &text), 1);
}

TEST(ESCodeBlock, GlobalSlotsListTheirNames)
{
    ESTestContext context;
    context.putProperty(context.globalObject(), 0, atom("counter"), ESValue::fromNumber(0));
    const int slot = int(context.globalObject()->properties.size()) - 1;
    ESAssembler code;
    code.op(GETG, slot).op(GETG, 60000);
    QString text;
    disassembleInstruction(&context, code.block.get(), 0, &text);
    EXPECT_EQ(text, QStringLiteral("0000:  GETG\tcounter [idx=%1]").arg(slot));
    disassembleInstruction(&context, code.block.get(), 3, &text);
    EXPECT_EQ(text, QStringLiteral("0003:  GETG\t(null) [idx=60000]"));
}

} // namespace
