// The operand syntax the disassembler and the instruction text share.
#include "objfile/MSP430OperandText.h"

std::string msp430OperandText(MSP430OperandForm form, std::string_view reg, std::string_view value,
                              MSP430SymbolicText symbolic)
{
    std::string text;
    switch (form) {
    case MSP430OperandForm::Register:
        text = reg;
        break;
    case MSP430OperandForm::Constant:
    case MSP430OperandForm::Immediate:
        text = "#";
        text += value;
        break;
    case MSP430OperandForm::Symbolic:
        text = value;
        if (symbolic == MSP430SymbolicText::Relative)
            text.append("(").append(reg).append(")");
        break;
    case MSP430OperandForm::Indexed:
        text = value;
        text.append("(").append(reg).append(")");
        break;
    case MSP430OperandForm::Absolute:
        text = "&";
        text += value;
        break;
    case MSP430OperandForm::Indirect:
        text = "@";
        text += reg;
        break;
    case MSP430OperandForm::Increment:
        text = "@";
        text.append(reg).append("+");
        break;
    }
    return text;
}
