// The assembler-like line of an MSP430 instruction, built from the opcode word and the
// operand expressions only, so it reads the same before and after encoding.
#include "objfile/MSP430Decode.h"
#include "objfile/MSP430InstructionSet.h"
#include "objfile/VobjMSP430Insn.h"

#include <cstdio>

namespace {

std::string reg(unsigned number)
{
    return std::string(msp430RegisterName(number));
}

// A source (or single) operand from its mode, register and operand expression.
std::string sourceText(unsigned mode, unsigned r, VobjExpr *operand)
{
    switch (msp430SourceForm(mode, r)) {
    case Msp430OperandForm::Register:
        return reg(r);
    case Msp430OperandForm::Constant: {
        int32_t value = 0;
        msp430ConstantValue(r, mode, &value);
        return "#" + std::to_string(value);
    }
    case Msp430OperandForm::Absolute:
        return "&" + exprText(operand);
    case Msp430OperandForm::Indexed:
    case Msp430OperandForm::Symbolic:
        return exprText(operand) + "(" + reg(r) + ")";
    case Msp430OperandForm::Indirect:
        return "@" + reg(r);
    case Msp430OperandForm::Immediate:
        if (operand)
            return "#" + exprText(operand);
        break;
    case Msp430OperandForm::Increment:
        break;
    }
    return "@" + reg(r) + "+";
}

std::string destinationText(uint16_t w, VobjExpr *operand)
{
    const unsigned d = msp430DestinationRegister(w);
    switch (msp430DestinationForm(msp430DestinationMode(w), d)) {
    case Msp430OperandForm::Register:
        return reg(d);
    case Msp430OperandForm::Absolute:
        return "&" + exprText(operand);
    default:
        return exprText(operand) + "(" + reg(d) + ")";
    }
}

const char *sizeSuffix(uint32_t opcodeWord)
{
    const bool byte = msp430IsByte(opcodeWord);
    if (opcodeWord & Msp430AlBit)
        return byte ? ".B" : ".W";
    return byte ? ".A" : ".?";
}

bool isWordMoveToPc(uint16_t w)
{
    return (w & 0xF0CF) == 0x4000;
}

std::string addressInstructionText(uint16_t w, VobjExpr *x1, VobjExpr *x2)
{
    const Msp430AddressForm &form = msp430AddressForm(w);
    const std::string rs = reg(msp430SourceRegister(w));
    const std::string rd = reg(msp430DestinationRegister(w));
    const std::string name = std::string("\t") + form.name + "\t";
    switch (form.syntax) {
    case Msp430AddressSyntax::IndirectToRegister:
        return name + "@" + rs + ", " + rd;
    case Msp430AddressSyntax::IncrementToRegister:
        return name + "@" + rs + "+, " + rd;
    case Msp430AddressSyntax::AbsoluteToRegister:
        return name + "&" + exprText(x1) + ", " + rd;
    case Msp430AddressSyntax::IndexedToRegister:
        return name + exprText(x1) + "(" + rs + "), " + rd;
    case Msp430AddressSyntax::RegisterToAbsolute:
        return name + rs + ", &" + exprText(x2);
    case Msp430AddressSyntax::RegisterToIndexed:
        return name + rs + ", " + exprText(x2) + "(" + rd + ")";
    case Msp430AddressSyntax::ImmediateToRegister:
        return name + "#" + exprText(x1) + ", " + rd;
    case Msp430AddressSyntax::RegisterToRegister:
        return name + rs + ", " + rd;
    case Msp430AddressSyntax::Rotate:
        break;
    }
    return "\t???";
}

std::string extendedText(uint32_t word, VobjExpr *x1, VobjExpr *x2)
{
    const uint16_t w = uint16_t(word);
    const unsigned group = w >> 12;
    if (group == 0 || group == 2 || group == 3)
        return "\t???";
    if (group == 1) {
        // An extended single-operand instruction: the base name with X, the size and the
        // operand. RRC with the extension word's zero-carry bit is RRUX.
        const Msp430SingleOperation &op = msp430SingleOperation(w);
        if (w > 0x13FF || !op.baseName || op.kind == Msp430SingleKind::Reti)
            return "\t???";
        std::string name = op.baseName;
        if (op.kind == Msp430SingleKind::RotateCarry && (word & 0x01000000))
            name = "RRU";
        return "\t" + name + "X" + sizeSuffix(word) + "\t" + sourceText(msp430SourceMode(w), msp430DestinationRegister(w), x1);
    }
    const Msp430DoubleOperation *op = msp430DoubleOperation(w);
    const bool branch = group == 4 && !msp430IsByte(w) && isWordMoveToPc(w);
    std::string text = std::string("\t") + (branch ? "BR" : op->extendedName) + sizeSuffix(word) + "\t"
        + sourceText(msp430SourceMode(w), msp430SourceRegister(w), x1);
    if (!branch)
        text += ", " + destinationText(w, x2);
    return text;
}

} // namespace

std::string VobjMSP430Insn::text()
{
    const uint32_t word = opcodeWord();
    const uint16_t w = instructionWord();
    VobjExpr *x1 = operands[0];
    VobjExpr *x2 = operands[1];

    if (isExtended())
        return extendedText(word, x1, x2);
    if (word > 0xFFFF)
        return "\t???";
    if (const char *name = msp430FixedWordName(w))
        return std::string("\t") + name;
    if ((w & 0xFFF0) == 0x4130)
        return "\tPOP.W\t" + reg(msp430DestinationRegister(w));
    if ((w & 0xFFF0) == 0x4170)
        return "\tPOP.B\t" + reg(msp430DestinationRegister(w));

    switch (msp430Format(w)) {
    case Msp430Format::PushPopMultiple: {
        const Msp430PushPopForm &form = msp430PushPopForm(w);
        const unsigned r = msp430DestinationRegister(w);
        const unsigned n = msp430PushPopCountField(w);
        return std::string("\t") + form.name + "\t" + reg(r) + "-" + reg(form.push ? r - n : r + n);
    }
    case Msp430Format::RotateMultiple:
        return std::string("\t") + msp430RotateMultipleName(w) + (msp430RotateIsWord(w) ? ".W" : ".A") + "\t#"
            + std::to_string(msp430RotateCount(w)) + ", " + reg(msp430DestinationRegister(w));
    case Msp430Format::Address:
        return addressInstructionText(w, x1, x2);
    case Msp430Format::DoubleOperand: {
        const std::string source = sourceText(msp430SourceMode(w), msp430SourceRegister(w), x1);
        if (isWordMoveToPc(w))
            return "\tBR\t" + source;
        return std::string("\t") + msp430DoubleOperation(w)->name + (msp430IsByte(w) ? ".B" : ".W") + "\t" + source
            + ", " + destinationText(w, x2);
    }
    case Msp430Format::SingleOperand: {
        const uint16_t group = w & 0xFFF0;
        if (group == Msp430CallaAbsolute)
            return "\tCALLA\t&" + exprText(x1);
        if (group == Msp430CallaSymbolic)
            return "\tCALLA\t" + exprText(x1) + "(PC)";
        if (group == Msp430CallaImmediate)
            return "\tCALLA\t#" + exprText(x1);
        const char *name = w > 0x137F ? nullptr : msp430SingleOperation(w).name;
        return std::string("\t") + (name ? name : "???") + "\t"
            + sourceText(msp430SourceMode(w), msp430DestinationRegister(w), x1);
    }
    case Msp430Format::Jump: {
        std::string text = std::string("\t") + msp430Condition(msp430ConditionIndex(w)).name;
        if (x1) {
            text += "\t" + x1->text();
            const VobjValue target = x1->evaluate();
            if (!target.undefined) {
                char buffer[32];
                std::snprintf(buffer, sizeof buffer, "\t ; = %04X", unsigned(target.value & 0xFFFFF));
                text += buffer;
            }
        }
        return text;
    }
    case Msp430Format::ExtensionWord:
        break;
    }
    return "\t???";
}
