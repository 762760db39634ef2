// The decoded description of instruction words and the operand forms the printers share.
#include "objfile/MSP430Decode.h"

#include <gtest/gtest.h>

namespace {

struct FormCase {
    unsigned mode;
    unsigned reg;
    MSP430OperandForm form;
};

TEST(MSP430Decode, SourceFormsFollowModeAndRegister)
{
    const FormCase cases[] = {
        {0, 4, MSP430OperandForm::Register}, {0, 2, MSP430OperandForm::Register},
        {0, 3, MSP430OperandForm::Constant}, {1, 3, MSP430OperandForm::Constant},
        {2, 3, MSP430OperandForm::Constant}, {3, 3, MSP430OperandForm::Constant},
        {2, 2, MSP430OperandForm::Constant}, {3, 2, MSP430OperandForm::Constant},
        {1, 2, MSP430OperandForm::Absolute}, {1, 0, MSP430OperandForm::Symbolic},
        {1, 5, MSP430OperandForm::Indexed}, {1, 1, MSP430OperandForm::Indexed},
        {2, 7, MSP430OperandForm::Indirect}, {2, 0, MSP430OperandForm::Indirect},
        {3, 0, MSP430OperandForm::Immediate}, {3, 1, MSP430OperandForm::Increment},
    };
    for (const FormCase &c : cases)
        EXPECT_EQ(msp430SourceForm(c.mode, c.reg), c.form) << "As " << c.mode << " R" << c.reg;
}

TEST(MSP430Decode, DestinationFormsFollowModeAndRegister)
{
    const FormCase cases[] = {
        {0, 2, MSP430OperandForm::Register}, {0, 3, MSP430OperandForm::Register},
        {1, 2, MSP430OperandForm::Absolute}, {1, 0, MSP430OperandForm::Symbolic},
        {1, 3, MSP430OperandForm::Indexed}, {1, 9, MSP430OperandForm::Indexed},
    };
    for (const FormCase &c : cases)
        EXPECT_EQ(msp430DestinationForm(c.mode, c.reg), c.form) << "Ad " << c.mode << " R" << c.reg;
}

TEST(MSP430Decode, LengthsCountEveryOperandWord)
{
    struct Case {
        uint32_t opcodeWord;
        MSP430Format format;
        MSP430Size size;
        unsigned length;
    };
    const Case cases[] = {
        {0x5405, MSP430Format::DoubleOperand, MSP430Size::Word, 2}, // ADD R4,R5
        {0x40B2, MSP430Format::DoubleOperand, MSP430Size::Word, 6}, // MOV #x,&y
        {0x4392, MSP430Format::DoubleOperand, MSP430Size::Word, 4}, // MOV #1,&y: no word for #1
        {0x4F4E, MSP430Format::DoubleOperand, MSP430Size::Byte, 2}, // MOV.B R15,R14
        {0x4F5E, MSP430Format::DoubleOperand, MSP430Size::Byte, 4}, // MOV.B x(R15),R14
        {0x12B0, MSP430Format::SingleOperand, MSP430Size::Word, 4}, // CALL #x
        {0x13B0, MSP430Format::SingleOperand, MSP430Size::Word, 4}, // CALLA #x
        {0x3C00, MSP430Format::Jump, MSP430Size::Word, 2}, // JMP $
        {0x0080, MSP430Format::Address, MSP430Size::Word, 4}, // MOVA #x,PC
        {0x18004445, MSP430Format::DoubleOperand, MSP430Size::Address, 4}, // MOVX.A R4,R5
        {0x184040B2, MSP430Format::DoubleOperand, MSP430Size::Word, 8}, // MOVX.W #x,&y
    };
    for (const Case &c : cases) {
        const MSP430DecodedInstruction d = msp430DecodeOpcodeWord(c.opcodeWord);
        EXPECT_EQ(d.opcodeWord, c.opcodeWord);
        EXPECT_EQ(d.format, c.format) << std::hex << c.opcodeWord;
        EXPECT_EQ(d.size, c.size) << std::hex << c.opcodeWord;
        EXPECT_EQ(d.length, c.length) << std::hex << c.opcodeWord;
        EXPECT_EQ(d.extended, c.opcodeWord > 0xFFFF);
    }
}

TEST(MSP430Decode, ExtensionWordFieldsAndCycles)
{
    // RRCX.W R5 with zero carry and a count of 3 (repeat field 2).
    const MSP430DecodedInstruction rrux = msp430DecodeInstruction(0x1942, 0x1005);
    EXPECT_TRUE(rrux.zeroCarry);
    EXPECT_FALSE(rrux.repeatFromRegister);
    EXPECT_EQ(rrux.repeat, 2);
    // MOVX.A with bits 19-16 of source 0x5 and destination 0xA.
    const MSP430DecodedInstruction movx = msp430DecodeInstruction(uint16_t(0x1800 | 5 << 7 | 0xA), 0x40B2);
    EXPECT_EQ(movx.sourceHigh, 5);
    EXPECT_EQ(movx.destinationHigh, 0xA);
    EXPECT_EQ(msp430DecodeInstruction(0x5405, 0).cycles, 1); // ADD R4,R5
    EXPECT_EQ(msp430DecodeInstruction(0x3C00, 0).cycles, 2);
    const MSP430DecodedInstruction constant = msp430DecodeInstruction(0x4392, 0); // MOV #1,&y
    EXPECT_TRUE(constant.sourceIsConstant);
    EXPECT_EQ(constant.constant, 1);
}

TEST(MSP430Decode, CallaAddressFormsFollowTheModeField)
{
    EXPECT_EQ(msp430Calla20Form(MSP430ModeRegister), MSP430OperandForm::Absolute); // CALLA &abs20
    EXPECT_EQ(msp430Calla20Form(MSP430ModeIndexed), MSP430OperandForm::Symbolic); // CALLA x(PC)
    EXPECT_EQ(msp430Calla20Form(MSP430ModeIncrement), MSP430OperandForm::Immediate); // CALLA #imm20
}

TEST(MSP430Decode, JumpOffsetsAreSignedWords)
{
    const struct {
        uint16_t word;
        int offset;
    } cases[] = {{0x3C00, 0}, {0x3FFF, -1}, {0x3DFF, 511}, {0x3E00, -512}, {0x2001, 1}, {0x27FE, -2}};
    for (const auto &c : cases)
        EXPECT_EQ(msp430DecodeInstruction(c.word, 0).jumpOffset, c.offset) << std::hex << c.word;
}

// What the simulator's step runs from: the jump's condition, the registers or positions of the
// multiple forms, and the operand fields of a RETI word, which has no operand.
TEST(MSP430Decode, ConditionsCountsAndRetiFields)
{
    EXPECT_EQ(msp430DecodeInstruction(0x2000, 0).condition, 0); // JNZ
    EXPECT_EQ(msp430DecodeInstruction(0x2BFF, 0).condition, 2); // JNC
    EXPECT_EQ(msp430DecodeInstruction(0x3C00, 0).condition, 7); // JMP
    EXPECT_EQ(msp430DecodeInstruction(0x1500 | uint16_t(msp430PushPopFields(16, 15)), 0).count, 16); // PUSHM.W #16,R15
    EXPECT_EQ(msp430DecodeInstruction(0x1700 | uint16_t(msp430PushPopFields(1, 4)), 0).count, 1); // POPM.W #1,R4
    const MSP430DecodedInstruction rram = msp430DecodeInstruction(0x0150 | uint16_t(msp430RotateFields(3, 9)), 0);
    EXPECT_EQ(rram.format, MSP430Format::RotateMultiple);
    EXPECT_EQ(rram.count, 3);
    EXPECT_EQ(rram.destinationRegister, 9);
    const MSP430DecodedInstruction reti = msp430DecodeInstruction(0x1335, 0); // RETI with As 3, R5
    EXPECT_EQ(reti.sourceMode, 3);
    EXPECT_EQ(reti.sourceRegister, 5);
    EXPECT_EQ(reti.length, 2);
    EXPECT_FALSE(reti.sourceIsConstant);
    EXPECT_EQ(reti.cycles, 5);
}

// The encoder's opcode words decode back into the operands they were made from.
TEST(MSP430Decode, EncodedCallaAndBraReadBack)
{
    const struct {
        unsigned mode, reg;
        bool word;
        uint32_t calla, bra;
    } cases[] = {
        {MSP430ModeRegister, 5, false, 0x1345, 0x05C0}, // CALLA R5 / BRA R5
        {MSP430ModeIndexed, 6, true, 0x1356, 0x0630}, // CALLA x(R6) / BRA x(R6)
        {MSP430ModeIndexed, MSP430SR, true, 0x1380, 0x0020}, // CALLA &x / BRA &x
        {MSP430ModeIndexed, MSP430PC, true, 0x1390, 0x0030}, // CALLA x(PC) / BRA x(PC)
        {MSP430ModeIndirect, 7, false, 0x1367, 0x0700}, // CALLA @R7 / BRA @R7
        {MSP430ModeIncrement, 8, false, 0x1378, 0x0810}, // CALLA @R8+ / BRA @R8+
        {MSP430ModeIncrement, MSP430PC, true, 0x13B0, 0x0080}, // CALLA #x / BRA #x
    };
    for (const auto &c : cases) {
        EXPECT_EQ(msp430CallaOpcode(c.mode, c.reg, c.word), c.calla) << c.mode << " R" << c.reg;
        EXPECT_EQ(msp430BraOpcode(c.mode, c.reg, c.word), c.bra) << c.mode << " R" << c.reg;
    }
    EXPECT_EQ(msp430PushPopForm(uint16_t(0x1500 | msp430PushPopFields(3, 10))).push, true);
    EXPECT_EQ(msp430PushPopCountField(uint16_t(msp430PushPopFields(3, 10))), 2u);
    EXPECT_EQ(msp430RotateCount(uint16_t(msp430RotateFields(4, 9))), 4u);
    EXPECT_EQ(msp430DecodeOpcodeWord(0x18000000 | msp430RepeatCountBits(5) | 0x5505).repeat, 4);
}

// Every address instruction the encoder makes decodes back into its name, syntax and registers;
// the syntaxes an instruction lacks are refused.
TEST(MSP430Decode, AddressOpcodesReadBack)
{
    using Syntax = MSP430AddressSyntax;
    const Syntax syntaxes[] = {Syntax::IndirectToRegister, Syntax::IncrementToRegister, Syntax::AbsoluteToRegister,
                               Syntax::IndexedToRegister, Syntax::RegisterToAbsolute, Syntax::RegisterToIndexed,
                               Syntax::ImmediateToRegister, Syntax::RegisterToRegister, Syntax::Rotate};
    unsigned made = 0;
    for (const char *name : {"MOVA", "CMPA", "ADDA", "SUBA", "RRCM"}) {
        for (Syntax syntax : syntaxes) {
            uint32_t opcode = 0;
            if (!msp430AddressOpcode(name, syntax, 5, 6, &opcode))
                continue;
            ++made;
            const MSP430AddressForm &form = msp430AddressForm(uint16_t(opcode));
            const MSP430DecodedInstruction d = msp430DecodeInstruction(uint16_t(opcode), 0);
            EXPECT_EQ(d.format, MSP430Format::Address) << name << std::hex << " " << opcode;
            EXPECT_STREQ(form.name, name);
            EXPECT_EQ(form.syntax, syntax) << name;
            EXPECT_EQ(d.sourceRegister, form.word == MSP430AddressWord::HighInSource ? 0 : 5) << name;
            EXPECT_EQ(d.destinationRegister, form.word == MSP430AddressWord::HighInDestination ? 0 : 6) << name;
        }
    }
    EXPECT_EQ(made, 14u); // MOVA in eight syntaxes, CMPA, ADDA and SUBA in two each
}

} // namespace
