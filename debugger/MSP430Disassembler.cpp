// Decodes one MSP430/MSP430X instruction into the fixed-column line of the disassembly views.
// Operands are written so that the assembler reads them back into the same bytes.
#include "debugger/MSP430Disassembler.h"

#include "objfile/MSP430Decode.h"
#include "objfile/MSP430InstructionSet.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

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

int16_t signed16(uint16_t w) { return int16_t(w); }

struct Decoder {
    explicit Decoder(Line &line) : line(line) {}

    Line &line;
    bool extended = false;
    bool addressLength = false; // A/L of the extension word
    unsigned sourceHigh = 0;
    unsigned destinationHigh = 0;
    MSP430Instruction result;

    // Value of an operand word with the high bits of its extension-word field.
    uint32_t withHigh(uint16_t w, unsigned high) const { return extended ? (high << 16) | w : w; }
    const char *hex() const { return extended ? "0x%05x" : "0x%04x"; }

    // The address of a symbolic operand: the index word's own address plus the index.
    uint32_t symbolicAddress(uint32_t indexAt, uint16_t w, unsigned high) const
    {
        if (extended)
            return (indexAt + ((high << 16) | w)) & 0xFFFFF;
        return (indexAt + uint32_t(int32_t(signed16(w)))) & 0xFFFF;
    }

    char sizeLetter(uint16_t w) const
    {
        const bool byte = msp430IsByte(w);
        if (extended && !addressLength)
            return byte ? 'A' : '?';
        return byte ? 'B' : 'W';
    }

    // Writes a source operand and answers its value: an address, a constant or 0.
    uint32_t source(unsigned as, unsigned reg, unsigned high)
    {
        switch (msp430SourceForm(as, reg)) {
        case Msp430OperandForm::Constant: {
            int32_t constant = 0;
            msp430ConstantValue(reg, as, &constant);
            line.put("#%d", int(constant));
            return uint32_t(constant);
        }
        case Msp430OperandForm::Register:
            line.put("%s", registerName(reg));
            return 0;
        case Msp430OperandForm::Absolute: {
            const uint32_t value = withHigh(line.word(), high);
            line.put(extended ? "&0x%05x" : "&0x%04x", value);
            return value;
        }
        case Msp430OperandForm::Symbolic: {
            const uint32_t at = line.next();
            const uint32_t value = symbolicAddress(at, line.word(), high);
            line.put(hex(), value);
            return value;
        }
        case Msp430OperandForm::Indexed: {
            const uint32_t value = withHigh(line.word(), high);
            line.put(extended ? "0x%05x(R%u)" : "0x%04x(R%u)", value, reg);
            return value;
        }
        case Msp430OperandForm::Indirect:
            line.put("@R%u", reg);
            return 0;
        case Msp430OperandForm::Immediate: {
            const uint32_t value = withHigh(line.word(), high);
            line.put(extended ? "#0x%05x" : "#0x%04x", value);
            return value;
        }
        case Msp430OperandForm::Increment:
            break;
        }
        line.put("@R%u+", reg);
        return 0;
    }

    void destination(unsigned ad, unsigned reg)
    {
        const Msp430OperandForm form = msp430DestinationForm(ad, reg);
        if (form == Msp430OperandForm::Register) {
            line.put("%s", registerName(reg));
            return;
        }
        const uint32_t at = line.next();
        const uint16_t w = line.word();
        const uint32_t value = withHigh(w, destinationHigh);
        if (form == Msp430OperandForm::Symbolic)
            line.put(hex(), symbolicAddress(at, w, destinationHigh));
        else if (form == Msp430OperandForm::Absolute)
            line.put(extended ? "&0x%05x" : "&0x%04x", value);
        else if (reg == Msp430SP)
            line.put(extended ? "0x%05x(SP)" : "0x%04x(SP)", value);
        else
            line.put("0x%04x(R%u)", value, reg);
    }

    bool isConstantZero(unsigned as, unsigned reg) const { return reg == Msp430CG && as == Msp430ModeRegister; }

    void doubleOperand(uint16_t w)
    {
        const Msp430DoubleOperation &operation = *msp430DoubleOperation(w);
        const unsigned s = msp430SourceRegister(w), as = msp430SourceMode(w);
        const unsigned d = msp430DestinationRegister(w), ad = msp430DestinationMode(w);
        const char size = sizeLetter(w);
        const char *x = extended ? "X" : "";
        const bool sameRegister = s == d && as == 0 && ad == 0;
        // Forms that the assembler writes with names of their own (emulated instructions).
        if (!extended) {
            if (const char *name = msp430FixedWordName(w)) {
                line.mnemonic("%s", name);
                return;
            }
        }
        switch (w & 0xF000) {
        case 0x6000: // ADDC
            if (isConstantZero(as, s)) {
                line.mnemonic("ADC%s.%c", x, size);
                destination(ad, d);
                return;
            }
            if (sameRegister) {
                line.mnemonic("RLC%s.%c", x, size);
                line.put("%s", registerName(d));
                return;
            }
            break;
        case 0x4000: // MOV
            if (d == Msp430PC && ad == 0 && !extended && !msp430IsByte(w)) {
                line.mnemonic("BR");
                result.isBranch = true;
                result.target = source(as, s, sourceHigh);
                return;
            }
            if (isConstantZero(as, s) && !(d == Msp430CG && ad == 0)) {
                line.mnemonic("CLR%s.%c", x, size);
                destination(ad, d);
                return;
            }
            if (s == Msp430SP && as == Msp430ModeIncrement) {
                line.mnemonic("POP%s.%c", x, size);
                destination(ad, d);
                return;
            }
            break;
        case 0xA000: // DADD
            if (isConstantZero(as, s)) {
                line.mnemonic("DADC%s.%c", x, size);
                destination(ad, d);
                return;
            }
            break;
        case 0x5000: // ADD
            // The assembler writes RLAX.A of a register as ADDA, so this form keeps its name.
            if (sameRegister && !(extended && size == 'A')) {
                line.mnemonic("RLA%s.%c", x, size);
                line.put("%s", registerName(d));
                return;
            }
            break;
        default:
            break;
        }
        line.mnemonic("%s.%c", extended ? operation.extendedName : operation.name, size);
        source(as, s, sourceHigh);
        line.put(", ");
        destination(ad, d);
    }

    void jump(uint16_t w)
    {
        int offset = int(w & 0x3FF);
        if (offset & 0x200)
            offset -= 0x400;
        const uint32_t target = (line.next() + uint32_t(2 * offset)) & 0xFFFFF;
        line.mnemonic("%s", msp430Condition(msp430ConditionIndex(w)).name);
        line.put("0x%05x", target);
        result.isBranch = true;
        result.target = target;
    }

    void pushPopMultiple(uint16_t w)
    {
        const Msp430PushPopForm &form = msp430PushPopForm(w);
        const unsigned n = msp430PushPopCountField(w), r = msp430DestinationRegister(w);
        line.mnemonic("%s", form.name);
        line.put("R%u-R%u", r, form.push ? r - n : r + n);
    }

    // Returns false for the undefined codes, whose whole line is "????????".
    bool singleOperand(uint16_t w)
    {
        const unsigned group = w & 0xFFF0;
        const unsigned as = msp430SourceMode(w), reg = msp430DestinationRegister(w);
        if (group == Msp430Reti) {
            line.mnemonic("RETI");
            return true;
        }
        if (group >= 0x1340 && group <= 0x1370) {
            line.mnemonic("CALLA");
            result.isBranch = true;
            result.target = callaRegisterOperand(as, reg);
            return true;
        }
        if (group == Msp430CallaAbsolute || group == Msp430CallaImmediate) {
            const uint32_t value = ((w & 0xFu) << 16) | line.word();
            line.mnemonic("CALLA");
            line.put(group == Msp430CallaAbsolute ? "&0x%05x" : "#0x%05x", value);
            result.isBranch = true;
            result.target = value;
            return true;
        }
        if (group == Msp430CallaSymbolic) {
            // A 20-bit index: bits 19-16 in the instruction word.
            const uint32_t at = line.next();
            const uint32_t target = (at + (((w & 0xFu) << 16) | line.word())) & 0xFFFFF;
            line.mnemonic("CALLA");
            line.put("0x%05x", target);
            result.isBranch = true;
            result.target = target;
            return true;
        }
        const unsigned index = (w >> 7) & 0x7;
        if (index > 5)
            return false;
        const Msp430SingleOperation &operation = msp430SingleOperation(uint16_t(w & 0xFF80));
        const bool wordOnly = !extended && (w & 0x80);
        // The extension word's zero-carry bit turns RRCX into RRUX.
        const char *name = extended && index == 0 && zeroCarry ? "RRU" : operation.baseName;
        if (wordOnly)
            line.mnemonic("%s", name);
        else
            line.mnemonic("%s%s.%c", name, extended ? "X" : "", sizeLetter(w));
        const uint32_t value = source(as, reg, destinationHigh);
        if (index == 5) {
            result.isBranch = true;
            result.target = value;
        }
        return true;
    }

    uint32_t callaRegisterOperand(unsigned as, unsigned reg)
    {
        switch (as) {
        case Msp430ModeRegister:
            line.put("R%u", reg);
            return 0;
        case Msp430ModeIndexed: {
            const int16_t index = signed16(line.word());
            line.put("%d(R%u)", int(index), reg);
            return uint32_t(int32_t(index));
        }
        case Msp430ModeIndirect:
            line.put("@R%u", reg);
            return 0;
        default:
            line.put("@R%u+", reg);
            return 0;
        }
    }

    void rotateMultiple(uint16_t w)
    {
        static const char *const names[8] = {"RRCM.A", "RRCM.W", "RRAM.A", "RRAM.W",
                                             "RLAM.A", "RLAM.W", "RRUM.A", "RRUM.W"};
        const unsigned kind = (w >> 8) & 0x3;
        line.mnemonic("%s", names[kind * 2 + (msp430RotateIsWord(w) ? 1 : 0)]);
        line.put("#%u, R%u", msp430RotateCount(w), msp430DestinationRegister(w));
    }

    void addressInstruction(uint16_t w)
    {
        const unsigned s = msp430SourceRegister(w), d = msp430DestinationRegister(w);
        const Msp430AddressForm &form = msp430AddressForm(w);
        switch (w & 0xF0F0) {
        case 0x0000:
            if (d == 0)
                line.mnemonic("BRA"), line.put("@R%u", s);
            else
                line.mnemonic("MOVA"), line.put("@R%u, R%u", s, d);
            return;
        case 0x0010:
            if (d == 0)
                line.mnemonic("BRA"), line.put("@R%u+", s);
            else
                line.mnemonic("MOVA"), line.put("@R%u+, R%u", s, d);
            return;
        case 0x0020: {
            const uint32_t value = (s << 16) | line.word();
            if (d == 0)
                line.fixed("BRA     &0x%05x", value);
            else
                line.fixed("MOVA    &0x%05x, R%u", value, d);
            return;
        }
        case 0x0030: {
            const int index = signed16(line.word());
            if (d == 0)
                line.mnemonic("BRA"), line.put("%d(R%u)", index, s);
            else
                line.mnemonic("MOVA"), line.put("%d(R%u), R%u", index, s, d);
            return;
        }
        case 0x0060:
            line.mnemonic("MOVA");
            line.put("R%u, &0x%05x", s, (d << 16) | line.word());
            return;
        case 0x0070:
            line.mnemonic("MOVA");
            line.put("R%u, %d(R%u)", s, int(signed16(line.word())), d);
            return;
        case 0x0080: {
            const uint32_t value = (s << 16) | line.word();
            // MOVA #0 keeps its name: the assembler has no CLRA to read back.
            if (d == 0)
                line.mnemonic("BRA"), line.put("#0x%05x", value);
            else
                line.mnemonic("MOVA"), line.put("#0x%05x, R%u", value, d);
            return;
        }
        case 0x0090:
        case 0x00A0: {
            const uint32_t value = (s << 16) | line.word();
            line.fixed("%s    #0x%05x, R%u", form.name, value, d);
            return;
        }
        case 0x00B0:
            line.mnemonic("SUBA");
            line.put("#0x%05x, R%u", (s << 16) | line.word(), d);
            return;
        case 0x00C0:
            if (d == 0)
                line.mnemonic("BRA"), line.put("%s", registerName(s));
            else
                line.mnemonic("MOVA"), line.put("%s, %s", registerName(s), registerName(d));
            return;
        case 0x00D0:
        case 0x00E0:
        case 0x00F0:
            line.mnemonic("%s", form.name);
            line.put("%s, %s", registerName(s), registerName(d));
            return;
        default:
            rotateMultiple(w);
            return;
        }
    }

    bool zeroCarry = false;
};

} // namespace

MSP430Instruction MSP430Disassembler::disassemble(uint32_t address, MSP430CodeReader &reader)
{
    Line line(reader, address);
    Decoder decoder(line);
    uint16_t w = line.word();
    if (msp430IsExtensionWord(w)) {
        const uint16_t first = w;
        w = line.word();
        const Msp430DecodedInstruction d = msp430DecodeInstruction(first, w);
        decoder.extended = d.extended;
        decoder.addressLength = (d.opcodeWord & Msp430AlBit) != 0;
        decoder.sourceHigh = d.sourceHigh;
        decoder.destinationHigh = d.destinationHigh;
        decoder.zeroCarry = d.zeroCarry;
    }
    MSP430Instruction &result = decoder.result;
    bool defined = true;
    if (w == Msp430Ret && !decoder.extended) {
        line.mnemonic("RET");
    } else if (w == Msp430Reta) {
        line.mnemonic("RETA");
    } else {
        switch (msp430Format(w)) {
        case Msp430Format::DoubleOperand:
            decoder.doubleOperand(w);
            break;
        case Msp430Format::Jump:
            decoder.jump(w);
            break;
        case Msp430Format::ExtensionWord:
            line.mnemonic("%s", Undefined);
            break;
        case Msp430Format::PushPopMultiple:
            decoder.pushPopMultiple(w);
            break;
        case Msp430Format::SingleOperand:
            defined = decoder.singleOperand(w);
            break;
        case Msp430Format::RotateMultiple:
        case Msp430Format::Address:
            decoder.addressInstruction(w);
            break;
        }
    }
    result.length = line.length();
    result.text = defined ? line.text() : QString::fromLatin1(Undefined);
    return result;
}
