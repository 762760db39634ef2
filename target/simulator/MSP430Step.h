// One execute step of the MSP430/MSP430X core as a template over the owner's type, so an
// owner whose access operations are final gets them inlined while the core's own execute()
// still goes through the virtual operations.
#pragma once

#include "objfile/MSP430Decode.h"
#include "objfile/MSP430InstructionSet.h"
#include "target/simulator/MSP430InstructionSetSimulator.h"

#include <memory>

// The double-operand rows of the instruction-set table by bits 15-12, looked up once at
// start-up so the hot path reads them from an array instead of calling into the table.
struct MSP430DoubleOperations {
    const MSP430DoubleOperation *rows[16];

    MSP430DoubleOperations()
    {
        for (unsigned i = 0; i < 16; ++i)
            rows[i] = msp430DoubleOperation(uint16_t(i << 12));
    }
};
inline const MSP430DoubleOperations msp430DoubleOperations;

// Every instruction word as the decoder describes it when no extension word comes before it,
// decoded once, when the first core is made or steps: the step reads a word's description from
// here rather than decode the word at every run.
inline const MSP430DecodedInstruction *msp430DecodedWords()
{
    static const std::unique_ptr<MSP430DecodedInstruction[]> words = [] {
        auto decoded = std::make_unique<MSP430DecodedInstruction[]>(0x10000);
        for (unsigned w = 0; w < 0x10000; ++w)
            decoded[w] = msp430DecodeInstruction(uint16_t(w), 0);
        return decoded;
    }();
    return words.get();
}
inline const MSP430DecodedInstruction &msp430DecodedWord(uint16_t word)
{
    return msp430DecodedWords()[word];
}

// ADDA, SUBA and CMPA work on both operands sign-extended to 32 bits: the 20-bit result, with
// N, Z, C and V in flags as SR holds them.
inline uint32_t msp430AddressArithmetic(uint32_t target, uint32_t operand, bool subtract, uint32_t &flags)
{
    const int32_t a = int32_t((target & 0xFFFFF) << 12) >> 12;
    const int32_t b = int32_t((operand & 0xFFFFF) << 12) >> 12;
    const int32_t r = int32_t(subtract ? uint32_t(a) - uint32_t(b) : uint32_t(a) + uint32_t(b));
    flags = (r < 0 ? 0x4u : 0) | (r == 0 ? 0x2u : 0) | ((uint32_t(r) >> 20) & 1);
    const bool overflow = subtract ? ((b < 0 && a >= 0 && r < 0) || (b >= 0 && a < 0 && r >= 0))
                                   : ((a < 0 && b < 0 && r >= 0) || (a >= 0 && b >= 0 && r < 0));
    if (overflow)
        flags |= 0x100;
    return uint32_t(r) & 0xFFFFF;
}

// The instruction is taken apart by the decoder that the disassembler and the listings share
// (through the table above, or afresh after an extension word); the step reads its operand
// words and runs it.
template <class Owner>
struct MSP430Step {
    using Decoded = MSP430DecodedInstruction;
    Owner &o;
    bool extended = false;
    uint32_t addressMask = 0xFFFF; // memory operands: 20 bits with an extension word

    static constexpr uint32_t Carry = 0x1, Zero = 0x2, Negative = 0x4, Overflow = 0x100;
    static constexpr uint32_t Flags = Carry | Zero | Negative | Overflow;

    explicit MSP430Step(Owner &owner) : o(owner) {}

    uint32_t pcMask() const { return o.extendedCpu ? 0xFFFFF : 0xFFFF; }

    [[gnu::always_inline]] uint32_t fetch()
    {
        const uint32_t pc = o.readRegister(MSP430PC) & pcMask();
        const uint32_t word = o.readWord(pc) & 0xFFFF;
        o.writeRegister(MSP430PC, (pc + 2) & pcMask());
        return word;
    }

    static uint32_t signExtend16(uint32_t w) { return uint32_t(int32_t(int16_t(uint16_t(w)))); }
    static int32_t signExtend20(uint32_t v) { return int32_t(v << 12) >> 12; }
    static unsigned sizeBytes(MSP430Size size) { return size == MSP430Size::Byte ? 1 : size == MSP430Size::Word ? 2 : 4; }

    uint32_t readValue(uint32_t address, MSP430Size size)
    {
        switch (size) {
        case MSP430Size::Byte:
            return o.readByte(address) & 0xFF;
        case MSP430Size::Word:
            return o.readWord(address) & 0xFFFF;
        case MSP430Size::Address:
            break;
        }
        return o.read20(address);
    }

    void writeValue(uint32_t address, MSP430Size size, uint32_t value)
    {
        switch (size) {
        case MSP430Size::Byte:
            o.writeByte(address, value & 0xFF);
            return;
        case MSP430Size::Word:
            o.writeWord(address, value & 0xFFFF);
            return;
        case MSP430Size::Address:
            break;
        }
        o.write20(address, value);
    }

    // The 20-bit index of x(Rn): sign-extended alone, or with bits 19-16 from the extension word.
    uint32_t index(unsigned high)
    {
        const uint32_t word = fetch();
        return extended ? (high << 16) | word : signExtend16(word);
    }

    // Address of x(Rn), symbolic (PC) or absolute (SR), after the index word.
    uint32_t indexedAddress(unsigned reg, unsigned high)
    {
        const uint32_t offset = index(high);
        if (reg == MSP430SR)
            return offset & addressMask;
        if (reg == MSP430PC)
            return (o.readRegister(MSP430PC) - 2 + offset) & addressMask;
        return (o.readRegister(reg) + offset) & addressMask;
    }

    enum class Where : uint8_t { Constant, Register, Memory };
    struct Operand {
        uint32_t value;
        Where where;
        uint32_t address;
    };

    // The source operand (or the single operand of format II) as decoded.
    [[gnu::always_inline]] Operand source(const Decoded &d, MSP430Size size, unsigned high)
    {
        const unsigned as = d.sourceMode, reg = d.sourceRegister;
        const uint32_t mask = msp430SizeMask(size);
        o.sourceRegister = reg;
        if (as == MSP430ModeRegister && reg != MSP430CG) {
            o.sourceMode = 0;
            return {o.readRegister(int(reg)) & mask, Where::Register, 0};
        }
        if (d.sourceIsConstant) {
            o.sourceMode = 0;
            return {uint32_t(d.constant) & mask, Where::Constant, 0};
        }
        o.sourceMode = as;
        uint32_t address;
        switch (as) {
        case MSP430ModeRegister:
            return {o.readRegister(reg) & mask, Where::Register, 0};
        case MSP430ModeIndexed:
            address = indexedAddress(reg, high);
            break;
        case MSP430ModeIndirect:
            address = o.readRegister(reg) & addressMask;
            break;
        default:
            if (reg == MSP430PC) {
                const uint32_t word = fetch();
                return {(extended ? (high << 16) | word : word) & mask, Where::Constant, 0};
            }
            address = (o.readRegister(reg) + (extended ? high << 16 : 0)) & addressMask;
            o.writeRegister(reg, (address + sizeBytes(size)) & 0xFFFFF);
            break;
        }
        return {readValue(address, size), Where::Memory, address};
    }

    void writeBack(const Operand &operand, unsigned reg, MSP430Size size, uint32_t value)
    {
        if (operand.where == Where::Register)
            o.writeRegister(reg, value & msp430SizeMask(size));
        else if (operand.where == Where::Memory)
            writeValue(operand.address, size, value);
    }

    // Replaces N, Z, C and V in SR (read after any result write, so a result written to SR
    // keeps its other bits).
    void setFlags(uint32_t flags, uint32_t keep = 0)
    {
        const uint32_t sr = o.readRegister(MSP430SR);
        o.writeRegister(MSP430SR, (sr & ~(Flags & ~keep)) | (flags & ~keep));
    }

    static uint32_t nzFlags(uint32_t result, uint32_t mask)
    {
        const uint32_t sign = (mask >> 1) + 1;
        return ((result & sign) ? Negative : 0) | ((result & mask) == 0 ? Zero : 0);
    }

    // Packed BCD with digit values taken as they stand (0-15).
    static uint32_t fromDecimal(uint32_t value, unsigned digits)
    {
        uint32_t result = 0, scale = 1;
        for (unsigned i = 0; i < digits; ++i, scale *= 10)
            result += ((value >> (4 * i)) & 0xF) * scale;
        return result;
    }
    static uint32_t toDecimal(uint32_t value)
    {
        uint32_t packed = 0;
        for (unsigned shift = 0; value && shift < 32; shift += 4, value /= 10)
            packed |= (value % 10) << shift;
        return packed;
    }

    [[gnu::always_inline]] int doubleOperand(const Decoded &d)
    {
        const uint16_t op = uint16_t(d.opcodeWord);
        const MSP430DoubleOperation &operation = *msp430DoubleOperations.rows[op >> 12];
        const MSP430Size size = d.size;
        const uint32_t mask = msp430SizeMask(size);
        const uint32_t sign = (mask >> 1) + 1;
        const uint32_t carryBit = mask + 1;

        const uint32_t src = source(d, size, d.sourceHigh).value;
        const unsigned reg = d.destinationRegister;
        o.destinationRegister = reg;
        o.destinationMode = d.destinationMode;
        uint32_t dst;
        if (o.destinationMode == 0) {
            dst = o.readRegister(reg) & mask;
        } else {
            o.destinationAddress = indexedAddress(reg, d.destinationHigh);
            dst = readValue(o.destinationAddress, size);
        }

        uint32_t result = 0;
        uint32_t flags = 0;
        uint32_t keep = 0; // flags the instruction leaves as they were
        const bool carryIn = operation.carryIn && (o.readRegister(MSP430SR) & Carry);
        switch (operation.flags) {
        case MSP430Flags::None:
            result = operation.opcode == 0xD000 ? (src | dst) : operation.opcode == 0xC000 ? (dst & ~src & mask) : src;
            break;
        case MSP430Flags::Addition:
        case MSP430Flags::Subtraction: {
            const bool subtract = operation.invertsSource;
            const uint32_t addend = subtract ? (~src & mask) : src;
            const uint32_t in = subtract && !operation.carryIn ? 1 : (carryIn ? 1 : 0);
            result = dst + addend + in;
            flags = nzFlags(result, mask) | ((result & carryBit) ? Carry : 0);
            const bool srcNeg = src & sign, dstNeg = dst & sign, resNeg = result & sign;
            const bool overflow = subtract ? (srcNeg != dstNeg && resNeg != dstNeg) : (srcNeg == dstNeg && resNeg != dstNeg);
            if (overflow)
                flags |= Overflow;
            break;
        }
        case MSP430Flags::Decimal: {
            const unsigned digits = size == MSP430Size::Address ? 5 : 4;
            const uint32_t sum = fromDecimal(src, digits) + fromDecimal(dst, digits) + (carryIn ? 1 : 0);
            result = toDecimal(sum) & mask;
            const uint32_t limit = size == MSP430Size::Byte ? 99 : size == MSP430Size::Word ? 9999 : 99999;
            flags = sum == 0 ? Zero : ((result & sign) ? Negative : 0) | (sum > limit ? Carry : 0);
            keep = Overflow;
            break;
        }
        case MSP430Flags::Logic:
        case MSP430Flags::ExclusiveOr: {
            const bool exclusive = operation.flags == MSP430Flags::ExclusiveOr;
            result = exclusive ? (src ^ dst) : (src & dst);
            flags = nzFlags(result, mask);
            if (!(flags & Zero))
                flags |= Carry;
            if (exclusive && (src & sign) && (dst & sign))
                flags |= Overflow;
            break;
        }
        }

        if (operation.writesResult) {
            if (o.destinationMode == 0)
                o.writeRegister(reg, result & mask);
            else
                writeValue(o.destinationAddress, size, result & mask);
        }
        if (operation.flags != MSP430Flags::None)
            setFlags(flags, keep);
        return d.cycles;
    }

    [[gnu::always_inline]] int jump(const Decoded &d)
    {
        const uint32_t sr = o.readRegister(MSP430SR);
        const bool n = sr & Negative, v = sr & Overflow;
        bool taken = false;
        switch (d.condition) {
        case 0: taken = !(sr & Zero); break;
        case 1: taken = sr & Zero; break;
        case 2: taken = !(sr & Carry); break;
        case 3: taken = sr & Carry; break;
        case 4: taken = n; break;
        case 5: taken = n == v; break;
        case 6: taken = n != v; break;
        default: taken = true; break;
        }
        if (taken) {
            const uint32_t pc = o.readRegister(MSP430PC);
            o.writeRegister(MSP430PC, uint32_t(int32_t(pc) + 2 * d.jumpOffset) & pcMask());
        }
        return 2;
    }

    int unsupported(uint16_t op)
    {
        o.unsupportedOpcode(op);
        return 0;
    }

    // SP moved by delta (negative to push), written back; answers the new SP.
    uint32_t moveStack(int32_t delta)
    {
        const uint32_t sp = (o.readRegister(MSP430SP) + uint32_t(delta)) & pcMask();
        o.writeRegister(MSP430SP, sp);
        return sp;
    }

    [[gnu::always_inline]] int singleOperand(const Decoded &d)
    {
        const uint16_t op = uint16_t(d.opcodeWord);
        const MSP430SingleOperation &operation = msp430SingleOperation(op);
        const unsigned as = d.sourceMode;
        const unsigned reg = d.sourceRegister;
        // None where the form is not executed; a constant pushed or called counts as a register.
        const unsigned cycles = d.cycles;
        if (cycles == 0)
            return unsupported(op);
        const MSP430Size size = d.size;
        const uint32_t mask = msp430SizeMask(size);
        const uint32_t sign = (mask >> 1) + 1;

        switch (operation.kind) {
        case MSP430SingleKind::RotateCarry:
        case MSP430SingleKind::RotateArithmetic:
        case MSP430SingleKind::SignExtend:
        case MSP430SingleKind::Swap: {
            const Operand operand = source(d, size, d.destinationHigh);
            const uint32_t v = operand.value;
            uint32_t result;
            if (operation.kind == MSP430SingleKind::Swap) {
                result = ((v & 0xFF) << 8) | ((v >> 8) & 0xFF) | (v & 0xF0000);
                writeBack(operand, reg, size, result);
                return int(cycles);
            }
            const uint32_t sr = o.readRegister(MSP430SR);
            uint32_t flags;
            if (operation.kind == MSP430SingleKind::SignExtend) {
                result = (v & 0x80) ? (mask & ~0xFFu) | (v & 0xFF) : (v & 0xFF);
                flags = nzFlags(result, mask);
                if (!(flags & Zero))
                    flags |= Carry;
            } else if (operation.kind == MSP430SingleKind::RotateCarry) {
                result = (v >> 1) | ((sr & Carry) ? sign : 0);
                flags = nzFlags(result, mask) | ((v & 1) ? Carry : 0);
                if (!(v & sign) && (sr & Carry))
                    flags |= Overflow;
            } else {
                result = (v >> 1) | (v & sign);
                flags = nzFlags(result, mask) | ((v & 1) ? Carry : 0);
            }
            writeBack(operand, reg, size, result);
            setFlags(flags);
            return int(cycles);
        }
        case MSP430SingleKind::Push: {
            const uint32_t sp = moveStack(size == MSP430Size::Address ? -4 : -2);
            const uint32_t value = source(d, size, d.destinationHigh).value;
            writeValue(sp, size, value);
            return int(cycles);
        }
        case MSP430SingleKind::Call: {
            moveStack(-2);
            const uint32_t target = source(d, MSP430Size::Word, d.destinationHigh).value;
            o.call(target);
            return int(cycles);
        }
        case MSP430SingleKind::Reti: {
            const uint32_t sp = o.readRegister(MSP430SP) & pcMask();
            const uint32_t sr = o.readWord(sp) & 0xFFFF;
            const uint32_t pc = o.readWord((sp + 2) & pcMask()) & 0xFFFF;
            o.writeRegister(MSP430SR, sr);
            o.writeRegister(MSP430PC, pc);
            o.writeRegister(MSP430SP, (sp + 4) & pcMask());
            return int(cycles);
        }
        case MSP430SingleKind::CallaRegister: {
            uint32_t target;
            if (as == MSP430ModeRegister) {
                target = o.readRegister(reg);
            } else if (as == MSP430ModeIndexed) {
                const uint32_t offset = signExtend16(fetch());
                target = o.read20((o.readRegister(reg) + offset) & 0xFFFFF);
            } else {
                const uint32_t base = o.readRegister(reg) & 0xFFFFF;
                target = o.read20(base);
                if (as == MSP430ModeIncrement)
                    o.writeRegister(reg, (base + 4) & 0xFFFFF);
            }
            o.callAddress(target & 0xFFFFF);
            return int(cycles);
        }
        case MSP430SingleKind::CallaAddress: {
            uint32_t target;
            if (as == MSP430ModeIndexed) {
                // Symbolic: a 20-bit index, bits 19-16 in the instruction word.
                const uint32_t pc = o.readRegister(MSP430PC);
                const uint32_t offset = (reg << 16) | fetch();
                target = o.read20((pc + offset) & 0xFFFFF);
            } else {
                const uint32_t address = (reg << 16) | fetch();
                target = as == MSP430ModeRegister ? o.read20(address) : address;
            }
            o.callAddress(target & 0xFFFFF);
            return int(cycles);
        }
        case MSP430SingleKind::None:
            break;
        }
        return unsupported(op);
    }

    int pushPopMultiple(const Decoded &d)
    {
        const uint16_t op = uint16_t(d.opcodeWord);
        const MSP430PushPopForm &form = msp430PushPopForm(op);
        const unsigned n = d.count;
        const unsigned reg = d.destinationRegister;
        const unsigned step = form.address ? 4 : 2;
        uint32_t sp = o.readRegister(MSP430SP);
        for (unsigned i = 0; i < n; ++i) {
            if (form.push) {
                sp = (sp - step) & 0xFFFFF;
                const uint32_t value = o.readRegister(int((reg - i) & 0xF));
                if (form.address)
                    o.write20(sp, value);
                else
                    o.writeWord(sp, value & 0xFFFF);
            } else {
                const uint32_t value = form.address ? o.read20(sp) : (o.readWord(sp) & 0xFFFF);
                o.writeRegister(int((reg + i) & 0xF), value);
                sp = (sp + step) & 0xFFFFF;
            }
        }
        o.writeRegister(MSP430SP, sp);
        return int(form.address ? 2 * n + 2 : n + 2);
    }

    int rotateMultiple(const Decoded &d)
    {
        const uint16_t op = uint16_t(d.opcodeWord);
        const bool word = msp430RotateIsWord(op);
        const uint32_t mask = word ? 0xFFFF : 0xFFFFF;
        const uint32_t sign = (mask >> 1) + 1;
        const unsigned n = d.count;
        const unsigned kind = (op >> 8) & 0x3; // RRCM, RRAM, RLAM, RRUM
        const unsigned reg = d.destinationRegister;
        uint32_t value = o.readRegister(int(reg)) & mask;
        bool carry = o.readRegister(MSP430SR) & Carry;
        for (unsigned i = 0; i < n; ++i) {
            if (kind == 2) {
                carry = value & sign;
                value = (value << 1) & mask;
            } else {
                const bool out = value & 1;
                const uint32_t top = kind == 0 ? (carry ? sign : 0) : kind == 1 ? (value & sign) : 0;
                value = (value >> 1) | top;
                carry = out;
            }
        }
        o.writeRegister(int(reg), value);
        setFlags(nzFlags(value, mask) | (carry ? Carry : 0), Overflow);
        return int(n);
    }

    void addressArithmetic(unsigned reg, uint32_t operand, const MSP430AddressForm &form)
    {
        uint32_t flags;
        const uint32_t r = msp430AddressArithmetic(o.readRegister(int(reg)), operand,
                                                   form.flags == MSP430Flags::Subtraction, flags);
        if (form.writesResult)
            o.writeRegister(int(reg), r);
        setFlags(flags);
    }

    int addressInstruction(const Decoded &d)
    {
        const uint16_t op = uint16_t(d.opcodeWord);
        const MSP430AddressForm &form = msp430AddressForm(op);
        const unsigned s = d.sourceRegister;
        const unsigned t = d.destinationRegister;
        switch (form.syntax) {
        case MSP430AddressSyntax::IndirectToRegister:
            o.writeRegister(int(t), o.read20(o.readRegister(int(s)) & 0xFFFFF));
            break;
        case MSP430AddressSyntax::IncrementToRegister: {
            const uint32_t base = o.readRegister(int(s)) & 0xFFFFF;
            o.writeRegister(int(t), o.read20(base));
            o.writeRegister(int(s), (base + 4) & 0xFFFFF);
            break;
        }
        case MSP430AddressSyntax::AbsoluteToRegister:
            o.writeRegister(int(t), o.read20((s << 16) | fetch()));
            break;
        case MSP430AddressSyntax::IndexedToRegister: {
            const uint32_t offset = signExtend16(fetch());
            o.writeRegister(int(t), o.read20((o.readRegister(int(s)) + offset) & 0xFFFFF));
            break;
        }
        case MSP430AddressSyntax::RegisterToAbsolute: {
            const uint32_t address = (t << 16) | fetch();
            o.write20(address, o.readRegister(int(s)) & 0xFFFFF);
            break;
        }
        case MSP430AddressSyntax::RegisterToIndexed: {
            const uint32_t offset = signExtend16(fetch());
            const uint32_t address = (o.readRegister(int(t)) + offset) & 0xFFFFF;
            o.write20(address, o.readRegister(int(s)) & 0xFFFFF);
            break;
        }
        case MSP430AddressSyntax::ImmediateToRegister:
        case MSP430AddressSyntax::RegisterToRegister: {
            const uint32_t operand = form.syntax == MSP430AddressSyntax::ImmediateToRegister
                                         ? (s << 16) | fetch()
                                         : o.readRegister(int(s)) & 0xFFFFF;
            if (form.flags == MSP430Flags::None)
                o.writeRegister(int(t), operand);
            else
                addressArithmetic(t, operand, form);
            if (form.syntax == MSP430AddressSyntax::ImmediateToRegister && form.flags == MSP430Flags::None && t == MSP430PC)
                return form.cycles + 1;
            break;
        }
        case MSP430AddressSyntax::Rotate:
            return rotateMultiple(d);
        }
        return form.cycles;
    }

    // Before a register-mode instruction the extension word holds a repetition count (bits 3-0,
    // or with bit 7 the low four bits of the register they name) and ZC (bit 8), which makes
    // the carry read as zero in every repetition: RPT #4 RLAX.B R14, RRUX and the like.
    template <class Execute>
    int repeated(const Decoded &d, Execute execute)
    {
        const unsigned count = (d.repeatFromRegister ? (o.readRegister(d.repeat) & 0xF) : d.repeat) + 1;
        int cycles = 0;
        for (unsigned i = 0; i < count; ++i) {
            if (d.zeroCarry)
                o.writeRegister(MSP430SR, o.readRegister(MSP430SR) & ~Carry);
            cycles += execute();
        }
        return cycles;
    }

    // Extended: whether an extension word came first (only then can it repeat the instruction).
    template <bool Extended>
    [[gnu::always_inline]] int execute(const Decoded &d)
    {
        const bool registerOperands = Extended && d.sourceMode == MSP430ModeRegister &&
                                      (d.format != MSP430Format::DoubleOperand || d.destinationMode == 0);
        // The most frequent format is tested on its own before the others are told apart.
        if (d.format == MSP430Format::DoubleOperand)
            return registerOperands ? repeated(d, [&] { return doubleOperand(d); }) : doubleOperand(d);
        switch (d.format) {
        case MSP430Format::DoubleOperand:
            return registerOperands ? repeated(d, [&] { return doubleOperand(d); }) : doubleOperand(d);
        case MSP430Format::Jump:
            return jump(d);
        case MSP430Format::SingleOperand:
            return registerOperands ? repeated(d, [&] { return singleOperand(d); }) : singleOperand(d);
        case MSP430Format::PushPopMultiple:
            return pushPopMultiple(d);
        case MSP430Format::Address:
            return addressInstruction(d);
        case MSP430Format::RotateMultiple:
            return rotateMultiple(d);
        case MSP430Format::ExtensionWord:
            break; // a second extension word: nothing runs
        }
        return 0;
    }

    // An instruction decoded ahead by the owner, with every word of it in plain memory: the PC
    // steps over the words the fetch would read, and the instruction runs as decoded.
    int runDecoded(const Decoded &d)
    {
        const uint32_t pc = o.readRegister(MSP430PC) & pcMask();
        if (!d.extended) {
            o.writeRegister(MSP430PC, (pc + 2) & pcMask());
            return execute<false>(d);
        }
        extended = true;
        addressMask = 0xFFFFF;
        o.writeRegister(MSP430PC, (pc + 4) & pcMask());
        return execute<true>(d);
    }

    int run()
    {
        const uint16_t first = uint16_t(fetch());
        if (!msp430IsExtensionWord(first)) {
            // An owner that holds the table reads it without the check of its first use.
            if constexpr (requires { o.decodedWords; })
                return execute<false>(o.decodedWords[first]);
            else
                return execute<false>(msp430DecodedWord(first));
        }
        extended = true;
        addressMask = 0xFFFFF;
        const uint16_t second = uint16_t(fetch());
        return execute<true>(msp430DecodeInstruction(first, second));
    }
};

// The step for an owner type; a final owner gets direct calls to its access operations.
template <class Owner>
inline int msp430ExecuteStep(Owner &owner)
{
    MSP430Step<Owner> step(owner);
    return step.run();
}

// The step for an instruction the owner decoded ahead (see runDecoded).
template <class Owner>
inline int msp430ExecuteDecoded(Owner &owner, const MSP430DecodedInstruction &decoded)
{
    MSP430Step<Owner> step(owner);
    return step.runDecoded(decoded);
}
