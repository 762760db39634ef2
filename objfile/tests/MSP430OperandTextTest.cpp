// The operand printer the disassembler and the instruction text share: each form's marks
// around the register and value, and the two ways of writing a symbolic operand.
#include "objfile/MSP430OperandText.h"

#include <gtest/gtest.h>

namespace {

struct OperandTextCase {
    MSP430OperandForm form;
    const char *reg;
    const char *value;
    const char *address; // symbolic written as the address
    const char *relative; // symbolic written relative to PC
};

TEST(MSP430OperandText, EachFormPutsItsMarks)
{
    using F = MSP430OperandForm;
    const OperandTextCase cases[] = {
        {F::Register, "R5", "", "R5", "R5"},
        {F::Constant, "", "-1", "#-1", "#-1"},
        {F::Immediate, "PC", "0x1234", "#0x1234", "#0x1234"},
        {F::Indexed, "SP", "4", "4(SP)", "4(SP)"},
        {F::Symbolic, "PC", "label", "label", "label(PC)"},
        {F::Absolute, "SR", "0x0200", "&0x0200", "&0x0200"},
        {F::Indirect, "R12", "", "@R12", "@R12"},
        {F::Increment, "R1", "", "@R1+", "@R1+"},
    };
    for (const OperandTextCase &c : cases) {
        EXPECT_EQ(msp430OperandText(c.form, c.reg, c.value, MSP430SymbolicText::Address), c.address) << c.address;
        EXPECT_EQ(msp430OperandText(c.form, c.reg, c.value, MSP430SymbolicText::Relative), c.relative) << c.relative;
    }
}

} // namespace
