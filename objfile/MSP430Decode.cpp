// Decoding of one instruction's first words into the description the tools share.
#include "objfile/MSP430Decode.h"

MSP430OperandForm msp430SourceForm(unsigned mode, unsigned reg)
{
    int32_t value = 0;
    if (msp430ConstantValue(reg, mode, &value))
        return MSP430OperandForm::Constant;
    switch (mode & 3) {
    case MSP430ModeRegister:
        return MSP430OperandForm::Register;
    case MSP430ModeIndexed:
        return reg == MSP430SR ? MSP430OperandForm::Absolute
            : reg == MSP430PC  ? MSP430OperandForm::Symbolic
                               : MSP430OperandForm::Indexed;
    case MSP430ModeIndirect:
        return MSP430OperandForm::Indirect;
    default:
        return reg == MSP430PC ? MSP430OperandForm::Immediate : MSP430OperandForm::Increment;
    }
}

MSP430OperandForm msp430DestinationForm(unsigned mode, unsigned reg)
{
    if (mode == MSP430ModeRegister)
        return MSP430OperandForm::Register;
    return reg == MSP430SR ? MSP430OperandForm::Absolute
        : reg == MSP430PC  ? MSP430OperandForm::Symbolic
                           : MSP430OperandForm::Indexed;
}

namespace {

void decodeSource(MSP430DecodedInstruction &d, unsigned mode, unsigned reg)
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

MSP430DecodedInstruction msp430DecodeInstruction(uint16_t first, uint16_t second)
{
    MSP430DecodedInstruction d;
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
    case MSP430Format::DoubleOperand: {
        decodeSource(d, msp430SourceMode(op), msp430SourceRegister(op));
        d.destinationMode = uint8_t(msp430DestinationMode(op));
        d.destinationRegister = uint8_t(msp430DestinationRegister(op));
        if (d.destinationMode)
            d.length += 2;
        const unsigned countedMode = d.sourceIsConstant ? 0 : d.sourceMode;
        d.cycles = uint8_t(msp430DoubleOperandCycles(countedMode, d.destinationMode, d.destinationRegister));
        break;
    }
    case MSP430Format::SingleOperand: {
        const MSP430SingleOperation &operation = msp430SingleOperation(op);
        const unsigned mode = msp430SourceMode(op), reg = msp430DestinationRegister(op);
        if (msp430IsCalla20(op)) {
            d.sourceMode = uint8_t(mode);
            d.sourceRegister = uint8_t(reg);
            d.length += 2;
        } else if (operation.kind == MSP430SingleKind::CallaRegister) {
            d.sourceMode = uint8_t(mode);
            d.sourceRegister = uint8_t(reg);
            if (mode == MSP430ModeIndexed)
                d.length += 2;
        } else if (operation.kind == MSP430SingleKind::Reti) {
            // Fields without an operand: no word, no constant.
            d.sourceMode = uint8_t(mode);
            d.sourceRegister = uint8_t(reg);
        } else {
            decodeSource(d, mode, reg);
        }
        if (operation.kind == MSP430SingleKind::None || operation.cycles[mode] == 0)
            d.cycles = 0;
        else if (operation.kind == MSP430SingleKind::Push || operation.kind == MSP430SingleKind::Call)
            d.cycles = operation.cycles[d.sourceIsConstant ? 0 : mode];
        else
            d.cycles = operation.cycles[mode];
        break;
    }
    case MSP430Format::Jump: {
        const int offset = op & 0x3FF;
        d.condition = uint8_t(msp430ConditionIndex(op));
        d.jumpOffset = int16_t(offset & 0x200 ? offset - 0x400 : offset);
        d.cycles = 2;
        break;
    }
    case MSP430Format::Address: {
        const MSP430AddressForm &form = msp430AddressForm(op);
        d.sourceRegister = uint8_t(msp430SourceRegister(op));
        d.destinationRegister = uint8_t(msp430DestinationRegister(op));
        if (form.word != MSP430AddressWord::None)
            d.length += 2;
        break;
    }
    case MSP430Format::RotateMultiple:
        d.destinationRegister = uint8_t(msp430DestinationRegister(op));
        d.count = uint8_t(msp430RotateCount(op));
        break;
    case MSP430Format::PushPopMultiple:
        d.destinationRegister = uint8_t(msp430DestinationRegister(op));
        d.count = uint8_t(msp430PushPopCountField(op) + 1);
        break;
    case MSP430Format::ExtensionWord:
        break;
    }
    return d;
}
