// The assembler-like line of an MSP430 instruction, built from the opcode word and the
// operand expressions only, so it reads the same before and after encoding.
#include "objfile/MSP430Decode.h"
#include "objfile/MSP430InstructionSet.h"
#include "objfile/MSP430OperandText.h"
#include "objfile/VobjMSP430Insn.h"

#include <cstdio>
#include <string_view>

namespace {

std::string reg(unsigned number)
{
    return std::string(msp430RegisterName(number));
}

std::string operandText(MSP430OperandForm form, unsigned r, VobjExpr *operand)
{
    return msp430OperandText(form, msp430RegisterName(r), form == MSP430OperandForm::Register ? std::string() : exprText(operand));
}

// A constant immediate wider than the instruction's operand (the compiler hands a word of a
// 64-bit constant over whole) reads as the bits the instruction holds.
std::string immediateText(unsigned r, VobjExpr *operand, unsigned bits)
{
    auto *constant = vobjCast<VobjConstExpr>(operand);
    const int64_t low = -(int64_t(1) << (bits - 1)), high = (int64_t(1) << bits) - 1;
    if (!constant || (constant->value >= low && constant->value <= high))
        return operandText(MSP430OperandForm::Immediate, r, operand);
    VobjConstExpr held(int64_t(uint64_t(constant->value) & uint64_t(high)));
    return operandText(MSP430OperandForm::Immediate, r, &held);
}

// A source (or single) operand from its mode, register and operand expression; bits is the
// width of the instruction's immediate.
std::string sourceText(unsigned mode, unsigned r, VobjExpr *operand, unsigned bits)
{
    MSP430OperandForm form = msp430SourceForm(mode, r);
    if (form == MSP430OperandForm::Constant) {
        int32_t value = 0;
        msp430ConstantValue(r, mode, &value);
        return msp430OperandText(form, {}, std::to_string(value));
    }
    // An immediate whose word has no expression reads as what it is, @PC+.
    if (form == MSP430OperandForm::Immediate && !operand)
        form = MSP430OperandForm::Increment;
    if (form == MSP430OperandForm::Indirect || form == MSP430OperandForm::Increment)
        return msp430OperandText(form, msp430RegisterName(r), {});
    if (form == MSP430OperandForm::Immediate)
        return immediateText(r, operand, bits);
    return operandText(form, r, operand);
}

// The bits an instruction's immediate holds: a word (also for a byte operation), or 20 bits
// with an extension word.
unsigned operandBits(bool extended)
{
    return extended ? 20 : 16;
}

std::string destinationText(const MSP430DecodedInstruction &d, VobjExpr *operand)
{
    return operandText(msp430DestinationForm(d.destinationMode, d.destinationRegister), d.destinationRegister,
                       operand);
}

const char *sizeSuffix(uint32_t opcodeWord)
{
    const bool byte = msp430IsByte(opcodeWord);
    if (opcodeWord & MSP430AlBit)
        return byte ? ".B" : ".W";
    return byte ? ".A" : ".?";
}

bool isMove(uint16_t w)
{
    return std::string_view(msp430DoubleOperation(w)->name) == "MOV";
}

// MOV.W x,PC, written as BR.
bool isWordMoveToPc(const MSP430DecodedInstruction &d)
{
    const uint16_t w = uint16_t(d.opcodeWord);
    return isMove(w) && !msp430IsByte(w) && d.destinationMode == MSP430ModeRegister
        && d.destinationRegister == MSP430PC;
}

// The two operands of an address instruction by its syntax.
struct AddressOperands {
    MSP430OperandForm source;
    MSP430OperandForm destination;
};

AddressOperands addressOperands(MSP430AddressSyntax syntax)
{
    using F = MSP430OperandForm;
    switch (syntax) {
    case MSP430AddressSyntax::IndirectToRegister:
        return {F::Indirect, F::Register};
    case MSP430AddressSyntax::IncrementToRegister:
        return {F::Increment, F::Register};
    case MSP430AddressSyntax::AbsoluteToRegister:
        return {F::Absolute, F::Register};
    case MSP430AddressSyntax::IndexedToRegister:
        return {F::Indexed, F::Register};
    case MSP430AddressSyntax::RegisterToAbsolute:
        return {F::Register, F::Absolute};
    case MSP430AddressSyntax::RegisterToIndexed:
        return {F::Register, F::Indexed};
    case MSP430AddressSyntax::ImmediateToRegister:
        return {F::Immediate, F::Register};
    case MSP430AddressSyntax::RegisterToRegister:
    case MSP430AddressSyntax::Rotate:
        break;
    }
    return {F::Register, F::Register};
}

std::string addressInstructionText(const MSP430DecodedInstruction &d, VobjExpr *x1, VobjExpr *x2)
{
    const MSP430AddressForm &form = msp430AddressForm(uint16_t(d.opcodeWord));
    if (form.syntax == MSP430AddressSyntax::Rotate)
        return "\t???";
    const AddressOperands operands = addressOperands(form.syntax);
    const auto operand = [](MSP430OperandForm f, unsigned r, VobjExpr *x) {
        return f == MSP430OperandForm::Indirect || f == MSP430OperandForm::Increment
            ? msp430OperandText(f, msp430RegisterName(r), {})
            : operandText(f, r, x);
    };
    return std::string("\t") + form.name + "\t" + operand(operands.source, d.sourceRegister, x1) + ", "
        + operand(operands.destination, d.destinationRegister, x2);
}

std::string extendedText(const MSP430DecodedInstruction &d, VobjExpr *x1, VobjExpr *x2)
{
    const uint32_t word = d.opcodeWord;
    const uint16_t w = uint16_t(word);
    if (d.format == MSP430Format::SingleOperand) {
        // An extended single-operand instruction: the base name with X, the size and the
        // operand. RRC with the extension word's zero-carry bit is RRUX.
        const MSP430SingleOperation &op = msp430SingleOperation(w);
        if (!op.baseName || op.kind == MSP430SingleKind::Reti)
            return "\t???";
        std::string name = op.baseName;
        if (op.kind == MSP430SingleKind::RotateCarry && d.zeroCarry)
            name = "RRU";
        return "\t" + name + "X" + sizeSuffix(word) + "\t"
            + sourceText(d.sourceMode, d.sourceRegister, x1, operandBits(true));
    }
    if (d.format != MSP430Format::DoubleOperand)
        return "\t???";
    const MSP430DoubleOperation *op = msp430DoubleOperation(w);
    const bool branch = isWordMoveToPc(d);
    std::string text = std::string("\t") + (branch ? "BR" : op->extendedName) + sizeSuffix(word) + "\t"
        + sourceText(d.sourceMode, d.sourceRegister, x1, operandBits(true));
    if (!branch)
        text += ", " + destinationText(d, x2);
    return text;
}

} // namespace

std::string VobjMSP430Insn::text()
{
    const uint32_t word = opcodeWord();
    const uint16_t w = instructionWord();
    VobjExpr *x1 = operands[0];
    VobjExpr *x2 = operands[1];

    if (isExtended()) {
        // A high half that is no extension word cannot be read.
        if (!msp430IsExtensionWord(word >> 16))
            return "\t???";
        return extendedText(msp430DecodeOpcodeWord(word), x1, x2);
    }
    if (word > 0xFFFF || msp430IsExtensionWord(w))
        return "\t???";
    if (const char *name = msp430FixedWordName(w))
        return std::string("\t") + name;
    const MSP430DecodedInstruction d = msp430DecodeInstruction(w, 0);

    switch (d.format) {
    case MSP430Format::PushPopMultiple: {
        const MSP430PushPopForm &form = msp430PushPopForm(w);
        const unsigned r = d.destinationRegister;
        const unsigned n = msp430PushPopCountField(w);
        return std::string("\t") + form.name + "\t" + reg(r) + "-" + reg(form.push ? r - n : r + n);
    }
    case MSP430Format::RotateMultiple:
        return std::string("\t") + msp430RotateMultipleName(w) + (msp430RotateIsWord(w) ? ".W" : ".A") + "\t#"
            + std::to_string(msp430RotateCount(w)) + ", " + reg(d.destinationRegister);
    case MSP430Format::Address:
        return addressInstructionText(d, x1, x2);
    case MSP430Format::DoubleOperand: {
        if (isMove(w) && d.sourceRegister == MSP430SP && d.sourceMode == MSP430ModeIncrement
            && d.destinationMode == MSP430ModeRegister)
            return std::string(msp430IsByte(w) ? "\tPOP.B\t" : "\tPOP.W\t") + reg(d.destinationRegister);
        const std::string source = sourceText(d.sourceMode, d.sourceRegister, x1, operandBits(false));
        if (isWordMoveToPc(d))
            return "\tBR\t" + source;
        return std::string("\t") + msp430DoubleOperation(w)->name + (msp430IsByte(w) ? ".B" : ".W") + "\t" + source
            + ", " + destinationText(d, x2);
    }
    case MSP430Format::SingleOperand: {
        const MSP430SingleOperation &operation = msp430SingleOperation(w);
        if (msp430IsCalla20(w))
            return "\tCALLA\t" + operandText(msp430Calla20Form(d.sourceMode), MSP430PC, x1);
        const char *name = operation.kind == MSP430SingleKind::CallaAddress ? nullptr : operation.name;
        // A RETI word with any operand field set still shows it.
        return std::string("\t") + (name ? name : "???") + "\t"
            + sourceText(d.sourceMode, d.sourceRegister, x1, operandBits(false));
    }
    case MSP430Format::Jump: {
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
    case MSP430Format::ExtensionWord:
        break;
    }
    return "\t???";
}
