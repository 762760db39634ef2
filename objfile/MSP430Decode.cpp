// Decoding of one instruction's first words into the description the tools share.
#include "objfile/MSP430Decode.h"

Msp430OperandForm msp430SourceForm(unsigned mode, unsigned reg)
{
    int32_t value = 0;
    if (msp430ConstantValue(reg, mode, &value))
        return Msp430OperandForm::Constant;
    switch (mode & 3) {
    case Msp430ModeRegister:
        return Msp430OperandForm::Register;
    case Msp430ModeIndexed:
        return reg == Msp430SR ? Msp430OperandForm::Absolute
            : reg == Msp430PC  ? Msp430OperandForm::Symbolic
                               : Msp430OperandForm::Indexed;
    case Msp430ModeIndirect:
        return Msp430OperandForm::Indirect;
    default:
        return reg == Msp430PC ? Msp430OperandForm::Immediate : Msp430OperandForm::Increment;
    }
}

Msp430OperandForm msp430DestinationForm(unsigned mode, unsigned reg)
{
    if (mode == Msp430ModeRegister)
        return Msp430OperandForm::Register;
    return reg == Msp430SR ? Msp430OperandForm::Absolute
        : reg == Msp430PC  ? Msp430OperandForm::Symbolic
                           : Msp430OperandForm::Indexed;
}

namespace {

void decodeSource(Msp430DecodedInstruction &d, unsigned mode, unsigned reg)
{
    d.sourceMode = uint8_t(mode);
    d.sourceRegister = uint8_t(reg);
    int32_t value = 0;
    d.sourceIsConstant = msp430ConstantValue(reg, mode, &value);
    d.constant = value;
    if (msp430FormTakesWord(msp430SourceForm(mode, reg)))
        d.length += 2;
}

} // namespace

Msp430DecodedInstruction msp430DecodeInstruction(uint16_t first, uint16_t second)
{
    Msp430DecodedInstruction d;
    uint16_t op = first;
    if (msp430IsExtensionWord(first)) {
        d.extended = true;
        d.sourceHigh = uint8_t(msp430ExtensionSourceHigh(first));
        d.destinationHigh = uint8_t(msp430ExtensionDestinationHigh(first));
        d.repeatFromRegister = (first & 0x80) != 0;
        d.repeat = uint8_t(first & 0xF);
        d.zeroCarry = (first & 0x100) != 0;
        d.length = 4;
        op = second;
        d.opcodeWord = uint32_t(first) << 16 | second;
    } else {
        d.opcodeWord = first;
    }
    d.format = msp430Format(op);
    d.size = msp430OperandSize(d.opcodeWord);
    switch (d.format) {
    case Msp430Format::DoubleOperand: {
        decodeSource(d, msp430SourceMode(op), msp430SourceRegister(op));
        d.destinationMode = uint8_t(msp430DestinationMode(op));
        d.destinationRegister = uint8_t(msp430DestinationRegister(op));
        if (d.destinationMode)
            d.length += 2;
        const unsigned countedMode = d.sourceIsConstant ? 0 : d.sourceMode;
        d.cycles = uint8_t(msp430DoubleOperandCycles(countedMode, d.destinationMode, d.destinationRegister));
        break;
    }
    case Msp430Format::SingleOperand: {
        const Msp430SingleOperation &operation = msp430SingleOperation(op);
        const unsigned mode = msp430SourceMode(op), reg = msp430DestinationRegister(op);
        if (msp430IsCalla20(op)) {
            d.sourceMode = uint8_t(mode);
            d.sourceRegister = uint8_t(reg);
            d.length += 2;
        } else if (operation.kind == Msp430SingleKind::CallaRegister) {
            d.sourceMode = uint8_t(mode);
            d.sourceRegister = uint8_t(reg);
            if (mode == Msp430ModeIndexed)
                d.length += 2;
        } else if (operation.kind != Msp430SingleKind::Reti) {
            decodeSource(d, mode, reg);
        }
        if (operation.kind == Msp430SingleKind::None || operation.cycles[mode] == 0)
            d.cycles = 0;
        else if (operation.kind == Msp430SingleKind::Push || operation.kind == Msp430SingleKind::Call)
            d.cycles = operation.cycles[d.sourceIsConstant ? 0 : mode];
        else
            d.cycles = operation.cycles[mode];
        break;
    }
    case Msp430Format::Jump: {
        const int offset = op & 0x3FF;
        d.jumpOffset = int16_t(offset & 0x200 ? offset - 0x400 : offset);
        d.cycles = 2;
        break;
    }
    case Msp430Format::Address: {
        const Msp430AddressForm &form = msp430AddressForm(op);
        d.sourceRegister = uint8_t(msp430SourceRegister(op));
        d.destinationRegister = uint8_t(msp430DestinationRegister(op));
        if (form.word != Msp430AddressWord::None)
            d.length += 2;
        break;
    }
    case Msp430Format::RotateMultiple:
    case Msp430Format::PushPopMultiple:
        d.destinationRegister = uint8_t(msp430DestinationRegister(op));
        break;
    case Msp430Format::ExtensionWord:
        break;
    }
    return d;
}
