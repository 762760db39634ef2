// The operand syntax the disassembler and the instruction text share.
#include "objfile/MSP430OperandText.h"

std::string msp430OperandText(Msp430OperandForm form, std::string_view reg, std::string_view value,
                              Msp430SymbolicText symbolic)
{
    std::string text;
    switch (form) {
    case Msp430OperandForm::Register:
        text = reg;
        break;
    case Msp430OperandForm::Constant:
    case Msp430OperandForm::Immediate:
        text = "#";
        text += value;
        break;
    case Msp430OperandForm::Symbolic:
        text = value;
        if (symbolic == Msp430SymbolicText::Relative)
            text.append("(").append(reg).append(")");
        break;
    case Msp430OperandForm::Indexed:
        text = value;
        text.append("(").append(reg).append(")");
        break;
    case Msp430OperandForm::Absolute:
        text = "&";
        text += value;
        break;
    case Msp430OperandForm::Indirect:
        text = "@";
        text += reg;
        break;
    case Msp430OperandForm::Increment:
        text = "@";
        text.append(reg).append("+");
        break;
    }
    return text;
}
