// Decodes one MSP430/MSP430X instruction into the fixed-column line of the disassembly views.
// Operands are written so that the assembler reads them back into the same bytes.
#include "debugger/MSP430Disassembler.h"

#include "objfile/MSP430Decode.h"
#include "objfile/MSP430InstructionSet.h"
#include "objfile/MSP430OperandText.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

namespace {

constexpr int HexEnd = 20;
constexpr int MnemonicColumn = 20;
constexpr int OperandColumn = 30;
constexpr int FixedOperandColumn = 28; // the few forms that carry their own spacing

const char *const Undefined = "????????";

class Line {
public:
    Line(MSP430CodeReader &reader, uint32_t address) : m_reader(reader), m_next(address)
    {
        std::memset(m_buffer, ' ', sizeof m_buffer);
    }

    uint16_t word()
    {
        const uint16_t w = m_reader.readCodeWord(m_next & 0xFFFFF);
        m_next += 2;
        m_length += 2;
        if (m_hex + 4 <= HexEnd) {
            char digits[5];
            std::snprintf(digits, sizeof digits, "%02x%02x", w & 0xFF, w >> 8);
            std::memcpy(m_buffer + m_hex, digits, 4);
            m_hex += 4;
        }
        return w;
    }

    // The address of the next word to be read, which is where an index word lies.
    uint32_t next() const { return m_next; }
    int length() const { return m_length; }

    [[gnu::format(printf, 2, 3)]] void put(const char *format, ...)
    {
        va_list args;
        va_start(args, format);
        const int room = int(sizeof m_buffer) - m_text - 1;
        const int n = std::vsnprintf(m_buffer + m_text, size_t(room), format, args);
        va_end(args);
        m_text += n < 0 ? 0 : n < room ? n : room - 1;
        m_buffer[m_text] = ' ';
    }

    // The mnemonic column; operands follow from the operand column.
    [[gnu::format(printf, 2, 3)]] void mnemonic(const char *format, ...)
    {
        va_list args;
        va_start(args, format);
        char text[64];
        std::vsnprintf(text, sizeof text, format, args);
        va_end(args);
        m_text = MnemonicColumn;
        put("%s", text);
        if (m_text < OperandColumn)
            m_text = OperandColumn;
    }

    // Forms written as one piece with their own spacing after the mnemonic.
    [[gnu::format(printf, 2, 3)]] void fixed(const char *format, ...)
    {
        va_list args;
        va_start(args, format);
        char text[96];
        std::vsnprintf(text, sizeof text, format, args);
        va_end(args);
        m_text = MnemonicColumn;
        put("%s", text);
    }

    QString text() const
    {
        int end = m_text;
        while (end > 0 && m_buffer[end - 1] == ' ')
            --end;
        return QString::fromLatin1(m_buffer, end);
    }

private:
    MSP430CodeReader &m_reader;
    uint32_t m_next;
    char m_buffer[1028];
    int m_hex = 0;
    int m_text = MnemonicColumn;
    int m_length = 0;
};

const char *registerName(unsigned reg)
{
    static const char *const names[16] = {"PC", "SP", "R2", "R3", "R4", "R5", "R6", "R7",
                                          "R8", "R9", "R10", "R11", "R12", "R13", "R14", "R15"};
    return names[reg & 0xF];
}

// Registers inside address operands and lists are written by number, SP as R1.
std::string numberedRegister(unsigned reg)
{
    return "R" + std::to_string(reg);
}

int16_t signed16(uint16_t w) { return int16_t(w); }

[[gnu::format(printf, 1, 2)]] std::string operandNumber(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    char text[32];
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return text;
}

struct Decoder {
    Decoder(Line &line, const MSP430DecodedInstruction &decoded)
        : line(line), d(decoded), w(uint16_t(decoded.opcodeWord)), extended(decoded.extended)
    {
    }

    Line &line;
    const MSP430DecodedInstruction &d;
    const uint16_t w; // the instruction word, after any extension word
    const bool extended;
    MSP430Instruction result;

    // Value of an operand word with the high bits of its extension-word field.
    uint32_t withHigh(uint16_t word, unsigned high) const { return extended ? (high << 16) | word : word; }
    const char *hex() const { return extended ? "0x%05x" : "0x%04x"; }

    // The address of a symbolic operand: the index word's own address plus the index.
    uint32_t symbolicAddress(uint32_t indexAt, uint16_t word, unsigned high) const
    {
        if (extended)
            return (indexAt + ((high << 16) | word)) & 0xFFFFF;
        return (indexAt + uint32_t(int32_t(signed16(word)))) & 0xFFFF;
    }

    char sizeLetter() const
    {
        switch (d.size) {
        case MSP430Size::Byte:
            return 'B';
        case MSP430Size::Address:
            return 'A';
        case MSP430Size::Word:
            break;
        }
        return extended && !(d.opcodeWord & MSP430AlBit) ? '?' : 'W';
    }

    void operand(MSP430OperandForm form, std::string_view reg, const std::string &value = {})
    {
        line.put("%s", msp430OperandText(form, reg, value, MSP430SymbolicText::Address).c_str());
    }

    // Writes the source operand (or the single operand) and answers its value: an address,
    // a constant or 0.
    uint32_t source(unsigned high)
    {
        const unsigned reg = d.sourceRegister;
        const MSP430OperandForm form = msp430SourceForm(d.sourceMode, reg);
        uint32_t value = 0;
        std::string digits;
        switch (form) {
        case MSP430OperandForm::Constant:
            value = uint32_t(d.constant);
            digits = std::to_string(d.constant);
            break;
        case MSP430OperandForm::Symbolic: {
            const uint32_t at = line.next();
            value = symbolicAddress(at, line.word(), high);
            digits = operandNumber(hex(), value);
            break;
        }
        case MSP430OperandForm::Absolute:
        case MSP430OperandForm::Indexed:
        case MSP430OperandForm::Immediate:
            value = withHigh(line.word(), high);
            digits = operandNumber(hex(), value);
            break;
        case MSP430OperandForm::Register:
        case MSP430OperandForm::Indirect:
        case MSP430OperandForm::Increment:
            break;
        }
        operand(form, form == MSP430OperandForm::Register ? registerName(reg) : numberedRegister(reg), digits);
        return value;
    }

    void destination()
    {
        const unsigned reg = d.destinationRegister;
        const MSP430OperandForm form = msp430DestinationForm(d.destinationMode, reg);
        std::string digits;
        if (form != MSP430OperandForm::Register) {
            const uint32_t at = line.next();
            const uint16_t word = line.word();
            const uint32_t value = form == MSP430OperandForm::Symbolic ? symbolicAddress(at, word, d.destinationHigh)
                                                                       : withHigh(word, d.destinationHigh);
            // An index on a register other than SP keeps four digits, as it always has.
            digits = operandNumber(form == MSP430OperandForm::Indexed && reg != MSP430SP ? "0x%04x" : hex(), value);
        }
        operand(form, registerName(reg), digits);
    }

    bool isConstantZero() const { return d.sourceRegister == MSP430CG && d.sourceMode == MSP430ModeRegister; }

    void doubleOperand()
    {
        const MSP430DoubleOperation &operation = *msp430DoubleOperation(w);
        const unsigned s = d.sourceRegister, as = d.sourceMode;
        const unsigned r = d.destinationRegister, ad = d.destinationMode;
        const char size = sizeLetter();
        const char *x = extended ? "X" : "";
        const bool sameRegister = s == r && as == 0 && ad == 0;
        // Forms that the assembler writes with names of their own (emulated instructions).
        if (!extended) {
            if (const char *name = msp430FixedWordName(w)) {
                line.mnemonic("%s", name);
                return;
            }
        }
        const std::string_view name = operation.name;
        if (name == "ADDC") {
            if (isConstantZero()) {
                line.mnemonic("ADC%s.%c", x, size);
                destination();
                return;
            }
            if (sameRegister) {
                line.mnemonic("RLC%s.%c", x, size);
                line.put("%s", registerName(r));
                return;
            }
        } else if (name == "MOV") {
            if (r == MSP430PC && ad == 0 && !extended && d.size != MSP430Size::Byte) {
                line.mnemonic("BR");
                result.isBranch = true;
                result.target = source(d.sourceHigh);
                return;
            }
            if (isConstantZero() && !(r == MSP430CG && ad == 0)) {
                line.mnemonic("CLR%s.%c", x, size);
                destination();
                return;
            }
            if (s == MSP430SP && as == MSP430ModeIncrement) {
                line.mnemonic("POP%s.%c", x, size);
                destination();
                return;
            }
        } else if (name == "DADD") {
            if (isConstantZero()) {
                line.mnemonic("DADC%s.%c", x, size);
                destination();
                return;
            }
        } else if (name == "ADD") {
            // The assembler writes RLAX.A of a register as ADDA, so this form keeps its name.
            if (sameRegister && !(extended && size == 'A')) {
                line.mnemonic("RLA%s.%c", x, size);
                line.put("%s", registerName(r));
                return;
            }
        }
        line.mnemonic("%s.%c", extended ? operation.extendedName : operation.name, size);
        source(d.sourceHigh);
        line.put(", ");
        destination();
    }

    void jump()
    {
        const uint32_t target = (line.next() + uint32_t(2 * d.jumpOffset)) & 0xFFFFF;
        line.mnemonic("%s", msp430Condition(msp430ConditionIndex(w)).name);
        line.put("0x%05x", target);
        result.isBranch = true;
        result.target = target;
    }

    void pushPopMultiple()
    {
        const MSP430PushPopForm &form = msp430PushPopForm(w);
        const unsigned n = msp430PushPopCountField(w), r = d.destinationRegister;
        line.mnemonic("%s", form.name);
        line.put("%s-%s", numberedRegister(r).c_str(), numberedRegister(form.push ? r - n : r + n).c_str());
    }

    // Returns false for the undefined codes, whose whole line is "????????".
    bool singleOperand()
    {
        switch (msp430SingleOperation(w).kind) {
        case MSP430SingleKind::Reti:
            if (msp430SourceMode(w) != MSP430ModeRegister)
                return false;
            line.mnemonic("RETI");
            return true;
        case MSP430SingleKind::CallaRegister:
            line.mnemonic("CALLA");
            result.isBranch = true;
            result.target = callaRegisterOperand();
            return true;
        case MSP430SingleKind::CallaAddress:
            if (!msp430IsCalla20(w))
                return false;
            callaAddress();
            return true;
        default:
            break;
        }
        // B/W of the word-only operations is not looked at: SWPB.B reads as SWPB.
        const MSP430SingleOperation &operation = msp430SingleOperation(uint16_t(w & ~MSP430ByteBit));
        switch (operation.kind) {
        case MSP430SingleKind::RotateCarry:
        case MSP430SingleKind::Swap:
        case MSP430SingleKind::RotateArithmetic:
        case MSP430SingleKind::SignExtend:
        case MSP430SingleKind::Push:
        case MSP430SingleKind::Call:
            break;
        default:
            return false;
        }
        const bool wordOnly = operation.kind == MSP430SingleKind::Swap || operation.kind == MSP430SingleKind::SignExtend
            || operation.kind == MSP430SingleKind::Call;
        // The extension word's zero-carry bit turns RRCX into RRUX.
        const char *name =
            extended && operation.kind == MSP430SingleKind::RotateCarry && d.zeroCarry ? "RRU" : operation.baseName;
        if (wordOnly && !extended)
            line.mnemonic("%s", name);
        else
            line.mnemonic("%s%s.%c", name, extended ? "X" : "", sizeLetter());
        const uint32_t value = source(d.destinationHigh);
        if (operation.kind == MSP430SingleKind::Call) {
            result.isBranch = true;
            result.target = value;
        }
        return true;
    }

    // CALLA &abs20, CALLA x(PC) and CALLA #imm20: bits 19-16 of the value in the instruction word.
    void callaAddress()
    {
        const uint32_t high = uint32_t(d.sourceRegister) << 16;
        const MSP430OperandForm form = msp430Calla20Form(d.sourceMode);
        const uint32_t at = line.next();
        uint32_t value = high | line.word();
        if (form == MSP430OperandForm::Symbolic)
            value = (at + value) & 0xFFFFF; // a 20-bit index
        line.mnemonic("CALLA");
        operand(form, "PC", operandNumber("0x%05x", value));
        result.isBranch = true;
        result.target = value;
    }

    uint32_t callaRegisterOperand()
    {
        // CALLA Rn, x(Rn), @Rn and @Rn+: no constant generators and no PC-relative forms.
        static constexpr MSP430OperandForm forms[4] = {MSP430OperandForm::Register, MSP430OperandForm::Indexed,
                                                       MSP430OperandForm::Indirect, MSP430OperandForm::Increment};
        const MSP430OperandForm form = forms[d.sourceMode & 3];
        if (form != MSP430OperandForm::Indexed) {
            operand(form, numberedRegister(d.sourceRegister));
            return 0;
        }
        const int16_t index = signed16(line.word());
        operand(form, numberedRegister(d.sourceRegister), std::to_string(index));
        return uint32_t(int32_t(index));
    }

    void rotateMultiple()
    {
        line.mnemonic("%s.%s", msp430RotateMultipleName(w), msp430RotateIsWord(w) ? "W" : "A");
        line.put("#%u, %s", msp430RotateCount(w), numberedRegister(d.destinationRegister).c_str());
    }

    // Two operands of an address instruction, the second after ", ".
    void operands(MSP430OperandForm firstForm, const std::string &firstReg, const std::string &firstValue,
                  MSP430OperandForm secondForm, const std::string &secondReg, const std::string &secondValue = {})
    {
        operand(firstForm, firstReg, firstValue);
        line.put(", ");
        operand(secondForm, secondReg, secondValue);
    }

    void addressInstruction()
    {
        using F = MSP430OperandForm;
        const unsigned s = d.sourceRegister, r = d.destinationRegister;
        const MSP430AddressForm &form = msp430AddressForm(w);
        const std::string_view name = form.name ? form.name : "";
        const bool branch = r == MSP430PC && name == "MOVA";
        // The 20-bit value of the forms that carry bits 19-16 in the instruction word.
        const auto wide = [&](unsigned high) { return operandNumber("0x%05x", uint32_t(high) << 16 | line.word()); };
        switch (form.syntax) {
        case MSP430AddressSyntax::IndirectToRegister:
        case MSP430AddressSyntax::IncrementToRegister: {
            const F from = form.syntax == MSP430AddressSyntax::IndirectToRegister ? F::Indirect : F::Increment;
            line.mnemonic("%s", branch ? "BRA" : "MOVA");
            if (branch)
                operand(from, numberedRegister(s));
            else
                operands(from, numberedRegister(s), {}, F::Register, numberedRegister(r));
            return;
        }
        case MSP430AddressSyntax::AbsoluteToRegister: {
            // These two carry their own spacing.
            const std::string from = msp430OperandText(F::Absolute, {}, wide(s));
            if (branch)
                line.fixed("BRA     %s", from.c_str());
            else
                line.fixed("MOVA    %s, %s", from.c_str(), numberedRegister(r).c_str());
            return;
        }
        case MSP430AddressSyntax::IndexedToRegister: {
            const std::string index = std::to_string(signed16(line.word()));
            line.mnemonic("%s", branch ? "BRA" : "MOVA");
            if (branch)
                operand(F::Indexed, numberedRegister(s), index);
            else
                operands(F::Indexed, numberedRegister(s), index, F::Register, numberedRegister(r));
            return;
        }
        case MSP430AddressSyntax::RegisterToAbsolute:
            line.mnemonic("MOVA");
            operands(F::Register, numberedRegister(s), {}, F::Absolute, {}, wide(r));
            return;
        case MSP430AddressSyntax::RegisterToIndexed:
            line.mnemonic("MOVA");
            operands(F::Register, numberedRegister(s), {}, F::Indexed, numberedRegister(r), std::to_string(signed16(line.word())));
            return;
        case MSP430AddressSyntax::ImmediateToRegister: {
            const std::string value = wide(s);
            if (name == "CMPA" || name == "ADDA") {
                // These two carry their own spacing.
                line.fixed("%s    %s, %s", form.name, msp430OperandText(F::Immediate, {}, value).c_str(),
                           numberedRegister(r).c_str());
                return;
            }
            // MOVA #0 keeps its name: the assembler has no CLRA to read back.
            line.mnemonic("%s", branch ? "BRA" : form.name);
            if (branch)
                operand(F::Immediate, {}, value);
            else
                operands(F::Immediate, {}, value, F::Register, numberedRegister(r));
            return;
        }
        case MSP430AddressSyntax::RegisterToRegister:
            line.mnemonic("%s", branch ? "BRA" : form.name);
            if (branch)
                operand(F::Register, registerName(s));
            else
                operands(F::Register, registerName(s), {}, F::Register, registerName(r));
            return;
        case MSP430AddressSyntax::Rotate:
            rotateMultiple();
            return;
        }
    }
};

} // namespace

MSP430Instruction MSP430Disassembler::disassemble(uint32_t address, MSP430CodeReader &reader)
{
    Line line(reader, address);
    const uint16_t first = line.word();
    const uint16_t second = msp430IsExtensionWord(first) ? line.word() : 0;
    const MSP430DecodedInstruction decoded = msp430DecodeInstruction(first, second);
    Decoder decoder(line, decoded);
    const uint16_t w = decoder.w;
    MSP430Instruction &result = decoder.result;
    bool defined = true;
    if (w == MSP430Ret && !decoder.extended) {
        line.mnemonic("RET");
    } else if (w == MSP430Reta) {
        line.mnemonic("RETA");
    } else {
        switch (decoded.format) {
        case MSP430Format::DoubleOperand:
            decoder.doubleOperand();
            break;
        case MSP430Format::Jump:
            decoder.jump();
            break;
        case MSP430Format::ExtensionWord:
            line.mnemonic("%s", Undefined);
            break;
        case MSP430Format::PushPopMultiple:
            decoder.pushPopMultiple();
            break;
        case MSP430Format::SingleOperand:
            defined = decoder.singleOperand();
            break;
        case MSP430Format::RotateMultiple:
        case MSP430Format::Address:
            decoder.addressInstruction();
            break;
        }
    }
    result.length = line.length();
    result.text = defined ? line.text() : QString::fromLatin1(Undefined);
    return result;
}
