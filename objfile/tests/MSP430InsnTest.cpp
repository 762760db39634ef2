// MSP430 instruction objects: the golden table of encodings and texts, constant-generator
// rewrites, jump relaxation to a fixed point, the reader hook and the instruction-set table.
#include "MSP430GoldenCases.h"
#include "VobjTestBytes.h"

#include "objfile/MSP430InstructionSet.h"
#include "objfile/VobjMSP430Reader.h"
#include "objfile/VobjModule.h"

#include <gtest/gtest.h>

namespace {

class MSP430Test : public testing::Test {
protected:
    VobjArenaScope arena;
};

std::string hex(const uint8_t *bytes, int count)
{
    std::string text;
    char buffer[4];
    for (int i = 0; i < count; ++i) {
        std::snprintf(buffer, sizeof buffer, "%s%02x", i ? " " : "", bytes[i]);
        text += buffer;
    }
    return text;
}

std::string hex(const std::vector<uint8_t> &bytes)
{
    return hex(bytes.data(), int(bytes.size()));
}

class MSP430Golden : public testing::TestWithParam<MSP430GoldenCase> {
protected:
    VobjArenaScope arena;
};

TEST_P(MSP430Golden, EncodesAndPrints)
{
    const MSP430GoldenCase &c = GetParam();
    VobjMSP430Insn *insn = msp430GoldenInsn(c);
    const std::string textBefore = insn->text();
    EXPECT_EQ(insn->size(), int32_t(c.bytes.size()));
    insn->encode();
    EXPECT_EQ(hex(insn->bytes(), insn->byteCount), hex(c.bytes));
    EXPECT_EQ(textBefore, c.text);
    EXPECT_EQ(insn->text(), textBefore) << "text must not depend on the encoded bytes";
    if (!insn->isJump()) {
        EXPECT_EQ(insn->maxSize(), insn->size());
    }
}

INSTANTIATE_TEST_SUITE_P(Table, MSP430Golden, testing::ValuesIn(msp430GoldenCases()),
                         [](const testing::TestParamInfo<MSP430GoldenCase> &info) {
                             return "line" + std::to_string(info.param.line);
                         });

TEST_F(MSP430Test, GoldenTableIsPresent)
{
    EXPECT_GT(msp430GoldenCases().size(), 100u);
}

TEST_F(MSP430Test, RewrittenImmediatesDropTheirOperand)
{
    auto *zero = new VobjMSP430Insn(0x4035, newConstExpr(0), nullptr, true);
    EXPECT_EQ(zero->opcodeWord(), 0x4305u);
    EXPECT_EQ(zero->operand1(), nullptr);
    EXPECT_EQ(zero->size(), 2);

    // A label inside a section moves with the link: its value is not a constant.
    VobjSection section(vobjIntern("text"));
    VobjFragment *fragment = section.newFragment();
    auto *label = new VobjMarker;
    fragment->appendInsn(label);
    label->setAddress(0);
    auto *relocatable = new VobjMSP430Insn(0x4035, new VobjMarkerExpr(label), nullptr, true);
    EXPECT_EQ(relocatable->opcodeWord(), 0x4035u);
    EXPECT_EQ(relocatable->size(), 4);

    // The reader's instructions come back exactly as written.
    auto *asRead = new VobjMSP430Insn(0x4035, newConstExpr(0), nullptr, false);
    EXPECT_EQ(asRead->opcodeWord(), 0x4035u);
    EXPECT_EQ(asRead->size(), 4);
}

// An immediate wider than the operand (a word of a 64-bit constant) prints as the bits the
// instruction holds, the same bits its encoding carries.
TEST_F(MSP430Test, WideImmediatesPrintWhatTheInstructionHolds)
{
    const struct {
        uint32_t opcode;
        int64_t value;
        const char *text;
        const char *bytes;
    } cases[] = {
        {0x4035, -1354323783583203344LL, "\tMOV.W\t#0xfff0, R5", "35 40 f0 ff"},
        {0x4075, 0x123456, "\tMOV.B\t#0x3456, R5", "75 40 56 34"},
        {0x4035, -2, "\tMOV.W\t#-2, R5", "35 40 fe ff"},
        {0x4035, 0xc0a8, "\tMOV.W\t#0xc0a8, R5", "35 40 a8 c0"},
    };
    for (const auto &c : cases) {
        auto *insn = new VobjMSP430Insn(c.opcode, newConstExpr(c.value), nullptr, false);
        EXPECT_EQ(insn->text(), c.text);
        insn->encode();
        EXPECT_EQ(hex(insn->bytes(), insn->byteCount), c.bytes) << c.text;
    }
}

TEST_F(MSP430Test, UnplacedLabelIsAForwardReference)
{
    auto *marker = new VobjMarker;
    auto *expr = new VobjMarkerExpr(marker);
    expr->setName(vobjIntern("loop"));
    VobjValue value = expr->evaluate();
    EXPECT_TRUE(value.undefined);
    EXPECT_EQ(value.message, "forward reference to label loop");

    auto *jump = new VobjMSP430Insn(0x3C00, expr, nullptr, true);
    jump->setAddress(0x1000);
    jump->encode(); // never raises; the value 0 is encoded
    EXPECT_EQ(jump->byteCount, 2);
    const std::string text = jump->text();
    EXPECT_EQ(text, "\tJMP\t@" + std::to_string(marker->printNumber));

    marker->setAddress(0x1C000);
    value = expr->evaluate();
    EXPECT_FALSE(value.undefined);
    EXPECT_EQ(value.value, 0x1C000);
}

TEST_F(MSP430Test, AddressTextHasSixDigits)
{
    auto *insn = new VobjMSP430Insn(MSP430Nop, nullptr, nullptr, false);
    insn->setAddress(0x1C000);
    EXPECT_EQ(insn->addressText(), "01C000");
}

struct MaxSizeCase {
    uint16_t opcode;
    int32_t target;
    int32_t expected;
};

TEST_F(MSP430Test, MaxSizeCoversTheRelaxedSequence)
{
    const MaxSizeCase cases[] = {
        {0x3C00, 0x1400, 2}, // 511 words ahead
        {0x3C00, 0x1402, 4}, // becomes a branch
        {0x3C00, 0x0C02, 2}, // 512 words back
        {0x3C00, 0x0C00, 4},
        {0x3000, 0x2000, 8}, // JN: two more jumps
        {0x2000, 0x2000, 6}, // inverted jump plus a branch
        {0x3400, 0x0100, 6},
    };
    for (const MaxSizeCase &c : cases) {
        auto *jump = new VobjMSP430Insn(c.opcode, newConstExpr(c.target), nullptr, true);
        jump->setAddress(0x1000);
        EXPECT_EQ(jump->maxSize(), c.expected) << std::hex << c.opcode << " to " << c.target;
        EXPECT_EQ(jump->size(), 2);
    }
    EXPECT_EQ((new VobjMSP430Insn(0x3C00, nullptr, nullptr, true))->maxSize(), 2);
}

// A fragment-sized program laid out from 0x1000 and relaxed until nothing changes, as
// the linker does; returns its bytes.
struct Program {
    VobjList<VobjInsn *> items;

    void layout()
    {
        int32_t address = 0x1000;
        for (VobjInsn *item : items) {
            item->setAddress(address);
            address += item->size();
        }
    }
    int relaxToFixedPoint()
    {
        int passes = 0;
        for (bool changed = true; changed && passes < 20; ++passes) {
            layout();
            changed = false;
            for (size_t i = 0; i < items.size(); ++i)
                changed |= items[i]->relax(items, i, VobjProcessorMode::MSP430);
        }
        layout();
        return passes;
    }
    std::string encode()
    {
        std::string all;
        for (VobjInsn *item : items) {
            item->clearBytes();
            item->encode();
            if (item->byteCount)
                all += (all.empty() ? "" : " ") + hex(item->bytes(), item->byteCount);
        }
        return all;
    }
    std::string text()
    {
        std::string all;
        for (VobjInsn *item : items)
            all += item->isMarker() ? item->text() + ":" : item->text();
        return all;
    }
};

TEST_F(MSP430Test, FarJumpBecomesABranch)
{
    for (const bool cpux : {false, true}) {
        const VobjProcessorMode mode = cpux ? VobjProcessorMode::MSP430X : VobjProcessorMode::MSP430;
        auto *jump = new VobjMSP430Insn(0x3C00, newConstExpr(0x1402), nullptr, true, mode);
        jump->setAddress(0x1000);
        VobjList<VobjInsn *> items{jump};
        size_t position = 0;
        EXPECT_TRUE(jump->relax(items, position, mode));
        EXPECT_EQ(items.size(), 1u);
        EXPECT_EQ(jump->opcodeWord(), cpux ? 0x0080u : 0x4030u);
        EXPECT_EQ(jump->text(), cpux ? "\tMOVA\t#0x1402, PC" : "\tBR\t#0x1402");
        jump->encode();
        EXPECT_EQ(hex(jump->bytes(), jump->byteCount), cpux ? "80 00 02 14" : "30 40 02 14");
    }
    // 511 words ahead stays a jump.
    auto *near = new VobjMSP430Insn(0x3C00, newConstExpr(0x1400), nullptr, true);
    near->setAddress(0x1000);
    VobjList<VobjInsn *> items{near};
    size_t position = 0;
    EXPECT_FALSE(near->relax(items, position, VobjProcessorMode::MSP430));
    EXPECT_EQ(near->opcodeWord(), 0x3C00u);
}

TEST_F(MSP430Test, FarConditionalJumpIsInverted)
{
    Program p;
    auto *target = newConstExpr(0x3000);
    auto *jnz = new VobjMSP430Insn(0x2000, target, nullptr, true);
    auto *after = new VobjMSP430Insn(MSP430Nop, nullptr, nullptr, true);
    p.items = {jnz, after};
    p.layout();
    size_t position = 0;
    ASSERT_TRUE(jnz->relax(p.items, position, VobjProcessorMode::MSP430));
    ASSERT_EQ(p.items.size(), 4u);
    EXPECT_EQ(position, 2u);
    EXPECT_EQ(jnz->opcodeWord(), 0x2400u); // JZ L1
    auto *jmp = vobjMSP430Insn(p.items[1]);
    ASSERT_NE(jmp, nullptr);
    EXPECT_EQ(jmp->opcodeWord(), 0x3C00u);
    EXPECT_EQ(jmp->operand1(), target);
    auto *l1 = vobjCast<VobjMarker>(p.items[2]);
    ASSERT_NE(l1, nullptr);
    auto *toL1 = vobjCast<VobjMarkerExpr>(jnz->operand1());
    ASSERT_NE(toL1, nullptr);
    EXPECT_EQ(toL1->marker, l1);
    EXPECT_EQ(p.items[3], after);

    // Relaxed to the end, the JMP that still cannot reach becomes a branch.
    p.relaxToFixedPoint();
    EXPECT_EQ(p.encode(), "02 24 30 40 00 30 03 43");
}

TEST_F(MSP430Test, FarJnGetsTwoMoreJumps)
{
    Program p;
    auto *jn = new VobjMSP430Insn(0x3000, newConstExpr(0x0100), nullptr, true);
    p.items = {jn};
    p.relaxToFixedPoint();
    ASSERT_EQ(p.items.size(), 5u);
    // JN L1; JMP L2; L1: BR #t; L2:
    EXPECT_EQ(p.encode(), "01 30 02 3c 30 40 00 01");
    const std::string l1 = p.items[2]->text();
    const std::string l2 = p.items[4]->text();
    EXPECT_EQ(p.text(), "\tJN\t" + l1 + "\t ; = 1004" + "\tJMP\t" + l2 + "\t ; = 1008" + l1 + ":\tBR\t#0x100" + l2 + ":");
    for (VobjInsn *item : p.items)
        EXPECT_EQ(item->fragment, jn->fragment);
}

TEST_F(MSP430Test, RelaxationReachesAFixedPoint)
{
    // A chain of conditional jumps over a large block: each relaxation moves the others.
    Program p;
    std::vector<VobjMarker *> targets;
    for (int i = 0; i < 4; ++i) {
        auto *end = new VobjMarker;
        targets.push_back(end);
        p.items.push_back(new VobjMSP430Insn(0x2000 | (i % 3) << 10, new VobjMarkerExpr(end), nullptr, true));
    }
    for (int i = 0; i < 600; ++i)
        p.items.push_back(new VobjMSP430Insn(0x4506, nullptr, nullptr, true));
    for (VobjMarker *end : targets)
        p.items.push_back(end);
    const int passes = p.relaxToFixedPoint();
    EXPECT_LT(passes, 20);
    // Every jump now reaches its target.
    for (VobjInsn *item : p.items) {
        auto *insn = vobjMSP430Insn(item);
        if (insn && insn->isJump() && insn->operand1()) {
            VobjList<VobjInsn *> alone{insn};
            size_t position = 0;
            EXPECT_FALSE(insn->relax(alone, position, VobjProcessorMode::MSP430)) << insn->text();
        }
    }
}

TEST_F(MSP430Test, BackwardJumpInCpuxModeUsesTwentyBitOffsets)
{
    auto *back = new VobjMSP430Insn(0x3C00, newConstExpr(0x1FC02), nullptr, true, VobjProcessorMode::MSP430X);
    back->setAddress(0x20000); // 512 words back: in range
    VobjList<VobjInsn *> items{back};
    size_t position = 0;
    EXPECT_FALSE(back->relax(items, position, VobjProcessorMode::MSP430X));
    back->setAddress(0x20002);
    EXPECT_TRUE(back->relax(items, position, VobjProcessorMode::MSP430X));
    EXPECT_EQ(back->opcodeWord(), 0x0080u);
}

TEST_F(MSP430Test, ReaderBuildsInstructionsAsWritten)
{
    VobjTestBytes b;
    b.moduleScope().section("text", 1);
    // MOV #0,R5 with its immediate: written objects are never rewritten.
    b.num(0).code(VobjNull).num(0x4035).code(VobjInsnCode);
    b.code(VobjNullNull).num(0x4130).code(VobjInsnFlagged);
    b.code(VobjNull).num(0x12345).num(0x180045C2).code(VobjInsnCode);
    const std::vector<uint8_t> bytes = b.file();
    VobjMSP430Reader reader(bytes.data(), bytes.data() + bytes.size(), false);
    VobjModule *module = reader.read();
    ASSERT_NE(module, nullptr);
    ASSERT_EQ(module->sections.size(), 1u);
    const auto &items = module->sections[0]->fragments[0]->items;
    std::vector<VobjMSP430Insn *> insns;
    for (VobjInsn *item : items)
        if (auto *insn = vobjMSP430Insn(item))
            insns.push_back(insn);
    ASSERT_EQ(insns.size(), 3u);
    EXPECT_EQ(insns[0]->opcodeWord(), 0x4035u);
    EXPECT_EQ(insns[0]->text(), "\tMOV.W\t#0, R5");
    EXPECT_EQ(insns[1]->text(), "\tRET");
    EXPECT_TRUE(insns[1]->insnFlag);
    EXPECT_EQ(insns[2]->text(), "\tMOVX.A\tR5, &0x12345");
    EXPECT_EQ(insns[2]->size(), 6);
    VobjModule::releaseData(module);
}

// ---- the instruction-set table

TEST(MSP430InstructionSet, MnemonicTableHoldsEveryName)
{
    EXPECT_EQ(msp430Mnemonics().size(), 255u); // RETI twice
    const MSP430Mnemonic *reti = msp430FindMnemonic("RETI");
    ASSERT_NE(reti, nullptr);
    EXPECT_EQ(reti->asmClass, MSP430AsmClass::Inherent);
    EXPECT_EQ(reti->base, 0x1300u);
    EXPECT_EQ(msp430FindMnemonic("Mov.b"), nullptr);
    EXPECT_EQ(msp430FindMnemonic("JHS")->base, msp430FindMnemonic("JC")->base);
    EXPECT_EQ(msp430FindMnemonic("JLO")->base, msp430FindMnemonic("JNC")->base);
    EXPECT_EQ(msp430FindMnemonic("INV.B")->value, -1);
    EXPECT_EQ(msp430FindMnemonic("INV")->value, 0xFFFF);
    EXPECT_EQ(msp430FindMnemonic("POPX.A")->base, 0x18004040u);
    EXPECT_EQ(msp430FindMnemonic("CLRX.A")->sizeCode, 1);
}

TEST(MSP430InstructionSet, AssemblerNamesAgreeWithTheDecoder)
{
    for (const MSP430Mnemonic &m : msp430Mnemonics()) {
        const std::string name = m.name;
        const std::string stem = name.substr(0, name.find('.'));
        const uint16_t w = uint16_t(m.base);
        switch (m.asmClass) {
        case MSP430AsmClass::FormatI:
            EXPECT_EQ(stem, msp430DoubleOperation(w)->name) << name;
            EXPECT_EQ(msp430IsByte(w), name.ends_with(".B")) << name;
            break;
        case MSP430AsmClass::Extended:
            EXPECT_EQ(stem, msp430DoubleOperation(w)->extendedName) << name;
            break;
        case MSP430AsmClass::FormatIII: {
            const MSP430Condition &c = msp430Condition(msp430ConditionIndex(w));
            EXPECT_TRUE(stem == c.name || (c.alias && stem == c.alias)) << name;
            EXPECT_EQ(c.opcode, w);
            break;
        }
        case MSP430AsmClass::FormatII:
            if (!msp430IsExtended(m.base) && stem != "RETI") {
                EXPECT_EQ(stem, msp430SingleOperation(w).baseName) << name;
            }
            break;
        case MSP430AsmClass::RotateMultiple:
            EXPECT_EQ(stem, msp430RotateMultipleName(w)) << name;
            EXPECT_EQ(msp430RotateIsWord(w), !name.ends_with(".A")) << name;
            break;
        case MSP430AsmClass::PushPopMultiple:
            EXPECT_EQ(std::string(msp430PushPopForm(w).name).substr(0, stem.size()), stem) << name;
            break;
        case MSP430AsmClass::AddressWord:
            EXPECT_EQ(stem, msp430AddressForm(w).name) << name;
            break;
        default:
            break;
        }
    }
}

TEST(MSP430InstructionSet, ConstantGeneratorsAndCycles)
{
    struct Case {
        unsigned reg, mode;
        int32_t value;
    };
    for (const Case c : {Case{3, 0, 0}, Case{3, 1, 1}, Case{3, 2, 2}, Case{3, 3, -1}, Case{2, 2, 4}, Case{2, 3, 8}}) {
        int32_t value = 99;
        EXPECT_TRUE(msp430ConstantValue(c.reg, c.mode, &value));
        EXPECT_EQ(value, c.value);
    }
    int32_t unused;
    EXPECT_FALSE(msp430ConstantValue(2, 1, &unused)); // absolute mode
    EXPECT_FALSE(msp430ConstantValue(4, 3, &unused));
    EXPECT_EQ(msp430DoubleOperandCycles(0, 0, 5), 1u);
    EXPECT_EQ(msp430DoubleOperandCycles(0, 0, 0), 2u);
    EXPECT_EQ(msp430DoubleOperandCycles(1, 1, 5), 6u);
    EXPECT_EQ(msp430DoubleOperandCycles(3, 0, 0), 3u);
    EXPECT_EQ(msp430OperandSize(0x180045C2), MSP430Size::Address);
    EXPECT_EQ(msp430OperandSize(0x184045C2), MSP430Size::Byte);
    EXPECT_EQ(msp430OperandSize(0x4582), MSP430Size::Word);
}

} // namespace
