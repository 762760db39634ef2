// Constant-generator rewrites, encoding, sizes and relaxation of MSP430 instructions;
// every opcode fact comes from the instruction-set table.
#include "objfile/VobjMSP430Insn.h"

#include "objfile/MSP430InstructionSet.h"
#include "objfile/VobjModule.h"

#include <cstdio>

VobjExpr *newConstExpr(int64_t value)
{
    return new VobjConstExpr(value);
}

namespace {

// Symbolic (PC-relative) operands: As 1 with PC for a source or single operand, Ad 1 with
// PC for a destination.
bool singleIsSymbolic(uint16_t w) { return (w & 0x3F) == 0x10; }
bool sourceIsSymbolic(uint16_t w) { return (w & 0xF30) == 0x10; }
bool destinationIsSymbolic(uint16_t w) { return (w & 0x8F) == 0x80; }

// The immediate's field width for the constant generators; an extended instruction with
// A/L 0 and B/W 0 has no defined size and compares the whole value.
uint32_t immediateMask(uint32_t opcodeWord)
{
    const bool byte = msp430IsByte(opcodeWord);
    if (!msp430IsExtended(opcodeWord))
        return byte ? 0xFF : 0xFFFF;
    if (opcodeWord & MSP430AlBit)
        return byte ? 0xFF : 0xFFFF;
    return byte ? 0xFFFFF : 0xFFFFFFFF;
}

// A defined value with no section: only those can become constant-generator forms.
bool absoluteValue(VobjExpr *operand, uint32_t *value)
{
    if (!operand)
        return false;
    const VobjValue v = operand->evaluate();
    if (v.undefined || v.section)
        return false;
    *value = uint32_t(v.value);
    return true;
}

uint32_t withSource(uint32_t opcodeWord, MSP430Constant form)
{
    return (opcodeWord & ~uint32_t(0xF30)) | msp430SourceFields(form.mode, form.reg);
}

uint32_t withSingleOperand(uint32_t opcodeWord, MSP430Constant form)
{
    return (opcodeWord & ~uint32_t(0x3F)) | msp430SingleFields(form.mode, form.reg);
}

} // namespace

VobjMSP430Insn::VobjMSP430Insn(uint32_t opcodeWord, VobjExpr *operand1, VobjExpr *operand2, bool optimise,
                               VobjProcessorMode mode)
    : VobjProcessorInsn(int32_t(opcodeWord))
{
    operands[0] = operand1;
    operands[1] = operand2;
    if (optimise)
        rewriteConstants(mode);
}

void VobjMSP430Insn::rewriteConstants(VobjProcessorMode mode)
{
    const uint32_t word = opcodeWord();
    const uint16_t w = instructionWord();
    if (word == MSP430PushIndirectSp || word == MSP430PushIndirectSp + MSP430ByteBit) {
        // PUSH @SP pushes the already-lowered SP on some cores; 0(SP) means the same.
        setOpcodeWord(word - 0x10);
        operands[0] = newConstExpr(0);
        return;
    }
    uint32_t value;
    MSP430Constant form;
    if (isDoubleOperand()) {
        if ((w & 0xF30) != 0x030 || !absoluteValue(operands[0], &value))
            return;
        const uint32_t mask = immediateMask(word);
        if (msp430ConstantGenerator(value & mask, mask, true, &form)) {
            setOpcodeWord(withSource(word, form));
            operands[0] = nullptr;
        }
        return;
    }
    if (isSingleOperand() && !isExtended() && !(w >= 0x1380 && w <= 0x13BF) && (w & 0x3F) == 0x30
        && absoluteValue(operands[0], &value)) {
        const uint32_t mask = msp430IsByte(w) ? 0xFF : 0xFFFF;
        // Only all ones is taken at the operand size; the small constants compare the low
        // 16 bits whatever the size.
        const uint32_t compared = (value & mask) == mask ? mask : (value & 0xFFFF);
        if (msp430ConstantGenerator(compared, mask, mode == VobjProcessorMode::MSP430X, &form)) {
            setOpcodeWord(withSingleOperand(word, form));
            operands[0] = nullptr;
        }
    }
}

std::string VobjMSP430Insn::addressText()
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%06X", unsigned(address));
    return buffer;
}

int32_t VobjMSP430Insn::size()
{
    const int32_t operandBytes = (operands[0] ? 2 : 0) + (operands[1] ? 2 : 0);
    if (isExtended())
        return 4 + operandBytes;
    if (opcodeWord() > 0xFFFF)
        return 6;
    if (isJump())
        return 2;
    return 2 + operandBytes;
}

int64_t VobjMSP430Insn::jumpOffset()
{
    const int64_t target = int32_t(vobjValueOf(operands[0]));
    return (target - address - 2) >> 1;
}

int32_t VobjMSP430Insn::maxSize()
{
    if (!isJump() || !operands[0])
        return size();
    const auto offset = uint32_t(jumpOffset()) & 0xFFFF;
    if (offset <= 511 || offset >= 0xFE00)
        return 2;
    const uint16_t kind = instructionWord() & 0xFC00;
    // A JMP becomes a branch; JN needs two extra jumps; the others one inverted jump more.
    return kind == MSP430Jmp ? 4 : kind == MSP430Jn ? 8 : 6;
}

bool VobjMSP430Insn::relax(VobjList<VobjInsn *> &items, size_t &position, VobjProcessorMode mode)
{
    if (!isJump() || !operands[0])
        return false;
    const bool cpux = mode == VobjProcessorMode::MSP430X;
    const uint32_t offset = uint32_t(jumpOffset()) & (cpux ? 0xFFFFF : 0xFFFF);
    if (offset <= 511 || offset >= (cpux ? 0xFFE00u : 0xFE00u))
        return false;

    const uint16_t kind = instructionWord() & 0xFC00;
    if (kind == MSP430Jmp) {
        setOpcodeWord(cpux ? MSP430MovaImmediatePc : MSP430BranchImmediate);
        return true;
    }

    // New items go in right after this one, in this instruction's fragment.
    size_t at = position + 1;
    const auto insert = [&](VobjInsn *item) {
        item->fragment = fragment;
        items.insert(items.begin() + std::ptrdiff_t(at), item);
        position = at++;
    };
    VobjExpr *target = operands[0];
    auto *skip = new VobjMarker;
    if (kind == MSP430Jn) {
        // JN has no opposite condition: JN L1; JMP L2; L1: JMP target; L2:
        auto *over = new VobjMarker;
        operands[0] = new VobjMarkerExpr(skip);
        insert(new VobjMSP430Insn(MSP430Jmp, new VobjMarkerExpr(over), nullptr, true, mode));
        insert(skip);
        insert(new VobjMSP430Insn(MSP430Jmp, target, nullptr, true, mode));
        insert(over);
        return true;
    }
    // Jcc target becomes J(not cc) L1; JMP target; L1:
    const MSP430Condition &inverse = msp430Condition(msp430Condition(msp430ConditionIndex(kind)).inverse);
    setOpcodeWord((opcodeWord() & ~uint32_t(0xFC00)) | inverse.opcode);
    operands[0] = new VobjMarkerExpr(skip);
    insert(new VobjMSP430Insn(MSP430Jmp, target, nullptr, true, mode));
    insert(skip);
    return true;
}

int32_t VobjMSP430Insn::operandValue(VobjExpr *operand)
{
    return operand ? int32_t(vobjValueOf(operand)) : 0;
}

void VobjMSP430Insn::encode()
{
    const uint32_t word = opcodeWord();
    const uint16_t w = instructionWord();
    const auto appendWord = [this](uint32_t value) { appendWord16(value); };
    // An operand word; symbolic ones hold the distance from the word itself.
    const auto operandWord = [this](VobjExpr *operand, bool symbolic) {
        uint32_t v = uint32_t(operandValue(operand));
        if (symbolic)
            v -= uint32_t(address + byteCount);
        return v;
    };

    if (!isExtended() && msp430IsCalla20(w)) {
        uint32_t v = uint32_t(operandValue(operands[0]));
        // The index is taken from the address of the word that holds it, as for every
        // other symbolic operand.
        if ((w & 0xFFF0) == MSP430CallaSymbolic)
            v -= uint32_t(address + 2);
        appendWord(w | ((v >> 16) & 0xF));
        appendWord(v);
        return;
    }

    if (word < 0x1000) {
        const MSP430AddressForm &form = msp430AddressForm(w);
        const uint32_t v = uint32_t(operandValue(operands[1] ? operands[1] : operands[0]));
        switch (form.word) {
        case MSP430AddressWord::HighInSource:
            appendWord(w | ((v >> 8) & 0xF00));
            appendWord(v);
            break;
        case MSP430AddressWord::HighInDestination:
            appendWord(w | ((v >> 16) & 0xF));
            appendWord(v);
            break;
        case MSP430AddressWord::Index16:
            appendWord(w);
            appendWord(v);
            break;
        case MSP430AddressWord::None:
            appendWord(w);
            break;
        }
        return;
    }

    if (isExtended()) {
        const int32_t extensionAt = byteCount;
        appendWord(word >> 16);
        appendWord(w);
        uint32_t high = 0;
        if (operands[0]) {
            const bool symbolic = isDoubleOperand() ? sourceIsSymbolic(w) : singleIsSymbolic(w);
            const uint32_t v = operandWord(operands[0], symbolic);
            appendWord(v);
            // A single operand's bits 19-16 go where a destination's would (bits 3-0).
            high |= isDoubleOperand() ? msp430ExtensionSourceBits(v) : msp430ExtensionDestinationBits(v);
        }
        if (isDoubleOperand() && operands[1]) {
            const uint32_t v = operandWord(operands[1], destinationIsSymbolic(w));
            appendWord(v);
            high |= msp430ExtensionDestinationBits(v);
        }
        bytes()[extensionAt] |= uint8_t(high);
        bytes()[extensionAt + 1] |= uint8_t(high >> 8);
        return;
    }

    if (isJump()) {
        appendWord(operands[0] ? w + (uint32_t(jumpOffset()) & 0x3FF) : w);
        return;
    }

    appendWord(w);
    if (operands[0])
        appendWord(operandWord(operands[0], isDoubleOperand() ? sourceIsSymbolic(w) : singleIsSymbolic(w)));
    if (isDoubleOperand() && operands[1])
        appendWord(operandWord(operands[1], destinationIsSymbolic(w)));
}
