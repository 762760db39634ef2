// The MSP430 and MSP430X instruction set as data: the one place that knows opcodes, fields,
// mnemonics, operand forms and cycle counts, read by every tool that builds or reads code.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

// ---- Instruction word and extension word fields
//
// An opcode word is 32 bits: bits 15-0 the instruction word, and for an MSP430X extended
// instruction bits 31-16 the extension word (0x1800-0x1FFF) that precedes it in memory.

constexpr uint32_t MSP430ExtendedBase = 0x18000000;
constexpr uint32_t MSP430AlBit = 0x00400000; // A/L of the extension word, seen in the opcode word
constexpr uint16_t MSP430ByteBit = 0x0040; // B/W of the instruction word

constexpr bool msp430IsExtended(uint32_t opcodeWord) { return opcodeWord >= MSP430ExtendedBase; }
constexpr bool msp430IsExtensionWord(uint32_t word) { return word >= 0x1800 && word <= 0x1FFF; }
constexpr unsigned msp430SourceRegister(uint32_t w) { return (w >> 8) & 0xF; }
constexpr unsigned msp430SourceMode(uint32_t w) { return (w >> 4) & 0x3; } // As
constexpr unsigned msp430DestinationMode(uint32_t w) { return (w >> 7) & 0x1; } // Ad
constexpr unsigned msp430DestinationRegister(uint32_t w) { return w & 0xF; }
constexpr bool msp430IsByte(uint32_t w) { return (w & MSP430ByteBit) != 0; }
// Bits 19-16 of the source operand sit in extension-word bits 10-7, those of a destination
// or of a single operand in bits 3-0.
constexpr unsigned msp430ExtensionSourceHigh(uint16_t extension) { return (extension >> 7) & 0xF; }
constexpr unsigned msp430ExtensionDestinationHigh(uint16_t extension) { return extension & 0xF; }

// The operand fields of an opcode word, the inverse of the readers above, for everything that
// composes instruction words (the assembler, the compiler's emission, the constant rewrites):
// a source by As and register, a destination by Ad and register, a single operand by As and
// register, and the extension-word bits that carry bits 19-16 of an operand value.
constexpr uint32_t msp430SourceFields(unsigned mode, unsigned reg) { return reg << 8 | mode << 4; }
constexpr uint32_t msp430DestinationFields(unsigned mode, unsigned reg) { return mode << 7 | reg; }
constexpr uint32_t msp430SingleFields(unsigned mode, unsigned reg) { return mode << 4 | reg; }
constexpr uint32_t msp430ExtensionSourceBits(uint32_t value) { return ((value >> 16) & 0xF) << 7; }
constexpr uint32_t msp430ExtensionDestinationBits(uint32_t value) { return (value >> 16) & 0xF; }
// The register count (1 to 16) and register of PUSHM and POPM, the positions (1 to 4) and
// register of RRCM, RRAM, RLAM and RRUM, and an extension word's repetition count (1 to 16)
// as it sits in an opcode word.
constexpr uint32_t msp430PushPopFields(unsigned count, unsigned reg) { return (count - 1) << 4 | reg; }
constexpr uint32_t msp430RotateFields(unsigned count, unsigned reg) { return (count - 1) << 10 | reg; }
constexpr uint32_t msp430RepeatCountBits(unsigned count) { return (count - 1) << 16; }
// An instruction word taken into an extended opcode word (extension word with no fields set),
// and the extension word's ZC bit (the carry rotated in is zero) as it sits in an opcode word.
constexpr uint32_t msp430ExtendedOpcode(uint32_t instructionWord) { return MSP430ExtendedBase | instructionWord; }
constexpr uint32_t MSP430ZeroCarryBit = 0x01000000;
// Whether an operand field holds the given mode and register: the source of a double-operand
// word (As and bits 11-8), its destination (Ad and bits 3-0), a single operand (As and bits 3-0).
constexpr bool msp430SourceIs(uint32_t w, unsigned mode, unsigned reg)
{
    return (w & 0xF30) == msp430SourceFields(mode, reg);
}
constexpr bool msp430DestinationIs(uint32_t w, unsigned mode, unsigned reg)
{
    return (w & 0x8F) == msp430DestinationFields(mode, reg);
}
constexpr bool msp430SingleIs(uint32_t w, unsigned mode, unsigned reg)
{
    return (w & 0x3F) == msp430SingleFields(mode, reg);
}
// The operation of a double-operand word (bits 15-12), and the word with the operation of
// `opcode` (a double-operand word whose other bits are zero) in its place.
constexpr uint32_t msp430DoubleOpcode(uint32_t w) { return w & 0xF000; }
constexpr uint32_t msp430WithDoubleOpcode(uint32_t w, uint32_t opcode) { return (w & ~0xF000u) | opcode; }

// Addressing modes (As, and Ad for the values 0 and 1).
enum : unsigned {
    MSP430ModeRegister = 0,
    MSP430ModeIndexed = 1, // x(Rn); symbolic with PC, absolute with SR
    MSP430ModeIndirect = 2,
    MSP430ModeIncrement = 3, // @Rn+; immediate with PC
};

enum : unsigned {
    MSP430PC = 0,
    MSP430SP = 1,
    MSP430SR = 2,
    MSP430CG = 3,
};

// Name of a register as the tools print it: "PC", "SP", "SR", "R3" to "R15".
std::string_view msp430RegisterName(unsigned number);

// Operand size of an instruction: byte, word or 20-bit address word.
enum class MSP430Size : uint8_t { Byte, Word, Address };
// The size an opcode word works on: B/W alone without an extension word; with one, A/L 1
// gives byte/word by B/W and A/L 0 gives address word (B/W 1) or word (B/W 0).
MSP430Size msp430OperandSize(uint32_t opcodeWord);
constexpr uint32_t msp430SizeMask(MSP430Size size)
{
    return size == MSP430Size::Byte ? 0xFF : size == MSP430Size::Word ? 0xFFFF : 0xFFFFF;
}

// ---- Decoding classes of an instruction word

enum class MSP430Format : uint8_t {
    Address, // below 0x1000: MOVA, CMPA, ADDA, SUBA and RETA (MOVA @SP+,PC)
    RotateMultiple, // (w AND 0xF0E0) = 0x0040: RRCM, RRAM, RLAM, RRUM
    SingleOperand, // 0x1000-0x13FF
    PushPopMultiple, // 0x1400-0x17FF
    ExtensionWord, // 0x1800-0x1FFF where an instruction word was expected
    Jump, // 0x2000-0x3FFF
    DoubleOperand, // 0x4000 and above
};
MSP430Format msp430Format(uint16_t w);

// The tests on bits 15-0 that the instruction objects use.
constexpr bool msp430IsDoubleOperand(uint32_t opcodeWord) { return (opcodeWord & 0xFFFF) >= 0x4000; }
constexpr bool msp430IsSingleOperand(uint32_t opcodeWord)
{
    return (opcodeWord & 0xFFFF) >= 0x1000 && (opcodeWord & 0xFFFF) <= 0x17FF;
}
constexpr bool msp430IsJump(uint32_t opcodeWord)
{
    return (opcodeWord & 0xFFFF) >= 0x2000 && (opcodeWord & 0xFFFF) <= 0x3FFF;
}

// ---- Double-operand instructions, by bits 15-12 (4 to 15)

// How a double-operand instruction sets the status flags.
enum class MSP430Flags : uint8_t { None, Addition, Subtraction, Decimal, Logic, ExclusiveOr };

struct MSP430DoubleOperation {
    const char *name; // "MOV"
    const char *extendedName; // "MOVX"
    uint16_t opcode;
    MSP430Flags flags;
    bool writesResult; // CMP and BIT only set flags
    bool carryIn; // ADDC, SUBC and DADD add the carry
    bool invertsSource; // SUB, SUBC, CMP add the complement
};
// Null for words below 0x4000.
const MSP430DoubleOperation *msp430DoubleOperation(uint16_t w);

// Cycles of a double-operand instruction by its source mode as it counts (constant
// generators count as register mode) and its destination.
unsigned msp430DoubleOperandCycles(unsigned sourceMode, unsigned destinationMode, unsigned destinationRegister);

// ---- Single-operand instructions, by bits 9-6 of 0x1000-0x13FF

enum class MSP430SingleKind : uint8_t { None, RotateCarry, Swap, RotateArithmetic, SignExtend, Push, Call, Reti, CallaRegister, CallaAddress };

struct MSP430SingleOperation {
    const char *name; // the mnemonic with its size as printed ("RRC.W"); null when undefined
    const char *baseName; // "RRC"
    MSP430SingleKind kind;
    uint8_t cycles[4]; // by As; 0 where the form is not executed
};
// By bits 9-6 of a word in 0x1000-0x13FF.
const MSP430SingleOperation &msp430SingleOperation(uint16_t w);

// The CALLA forms with a 20-bit address in bits 3-0 and the following word: (w AND 0xFFF0).
enum : uint16_t {
    MSP430CallaAbsolute = 0x1380,
    MSP430CallaSymbolic = 0x1390,
    MSP430CallaImmediate = 0x13B0,
};
constexpr bool msp430IsCalla20(uint16_t w)
{
    const uint16_t group = w & 0xFFF0;
    return group == MSP430CallaAbsolute || group == MSP430CallaSymbolic || group == MSP430CallaImmediate;
}

// ---- Jumps, by bits 12-10

struct MSP430Condition {
    const char *name; // "JNZ"
    const char *alias; // "JNE"; null when none
    uint16_t opcode;
    int8_t inverse; // condition index of the opposite test; -1 for JN and JMP
};
const MSP430Condition &msp430Condition(unsigned index);
constexpr unsigned msp430ConditionIndex(uint16_t w) { return (w >> 10) & 0x7; }
constexpr uint16_t MSP430Jmp = 0x3C00;
constexpr uint16_t MSP430Jn = 0x3000;

// ---- Address instructions (below 0x1000), by bits 7-4

// Where the 20-bit operand of an address instruction lives.
enum class MSP430AddressWord : uint8_t {
    None, // register forms: one word
    HighInSource, // bits 19-16 in bits 11-8, the low 16 bits in the next word
    HighInDestination, // bits 19-16 in bits 3-0, the low 16 bits in the next word
    Index16, // a 16-bit index in the next word
};

// The operand syntax of an address instruction.
enum class MSP430AddressSyntax : uint8_t {
    IndirectToRegister, // @Rs, Rd
    IncrementToRegister, // @Rs+, Rd
    AbsoluteToRegister, // &X1, Rd
    IndexedToRegister, // X1(Rs), Rd
    Rotate, // a rotate-multiple form, not an address instruction
    RegisterToAbsolute, // Rs, &X2
    RegisterToIndexed, // Rs, X2(Rd)
    ImmediateToRegister, // #X1, Rd
    RegisterToRegister, // Rs, Rd
};

struct MSP430AddressForm {
    const char *name; // "MOVA"
    MSP430AddressSyntax syntax;
    MSP430AddressWord word;
    uint8_t operandSlot; // 1 source, 2 destination, 0 none
    uint8_t cycles; // MOVA #imm,PC takes one more
    MSP430Flags flags; // of CMPA, ADDA, SUBA
    bool writesResult;
};
const MSP430AddressForm &msp430AddressForm(uint16_t w);
// The opcode word of the address instruction `name` (MOVA, CMPA, ADDA, SUBA) written in
// `syntax`: its row of the forms in bits 7-4, the source register in bits 11-8 and the
// destination register in bits 3-0, except in the field that takes bits 19-16 of the
// operand word's value. False when the instruction has no such form.
bool msp430AddressOpcode(std::string_view name, MSP430AddressSyntax syntax, unsigned source, unsigned destination,
                         uint32_t *opcode);

// ---- Rotate-multiple and push/pop-multiple, by bits 9-8

const char *msp430RotateMultipleName(uint16_t w); // "RRCM", "RRAM", "RLAM", "RRUM"
constexpr bool msp430IsRotateMultiple(uint16_t w) { return (w & 0xF0E0) == 0x0040; }
constexpr unsigned msp430RotateCount(uint16_t w) { return ((w >> 10) & 0x3) + 1; }
constexpr bool msp430RotateIsWord(uint16_t w) { return (w & 0x0010) != 0; }

struct MSP430PushPopForm {
    const char *name; // "PUSHM.A"
    bool push;
    bool address; // 20-bit registers, two stack words each
};
const MSP430PushPopForm &msp430PushPopForm(uint16_t w);
// Count field n = bits 7-4; n + 1 registers move.
constexpr unsigned msp430PushPopCountField(uint16_t w) { return (w >> 4) & 0xF; }

// ---- Instruction words with names of their own

// Emulated and fixed instructions printed by name when the whole word matches.
struct MSP430FixedWord {
    uint16_t word;
    const char *name;
};
std::span<const MSP430FixedWord> msp430FixedWords();
const char *msp430FixedWordName(uint16_t w);

enum : uint16_t {
    MSP430Mov = 0x4000, // MOV Rs,PC with no operand fields
    MSP430Push = 0x1200,
    MSP430Call = 0x1280,
    MSP430CallaRegister = 0x1340, // CALLA Rn; x(Rn) 0x1350, @Rn 0x1360, @Rn+ 0x1370
    MSP430Reta = 0x0110,
    MSP430Reti = 0x1300,
    MSP430Ret = 0x4130,
    MSP430Nop = 0x4303,
    MSP430PushIndirectSp = 0x1221, // PUSH @SP
    MSP430BranchImmediate = 0x4030, // MOV #x,PC
    MSP430MovaImmediatePc = 0x0080, // MOVA #x,PC
    MSP430CallImmediate = 0x12B0, // CALL #x
    MSP430PopSr = 0x4132, // MOV @SP+,SR
    MSP430Rrc = 0x1000, // RRC with no operand fields; RRA 0x1100
    MSP430Rra = 0x1100,
    MSP430Add = 0x5000, // ADD with no operand fields; ADDC 0x6000
    MSP430Addc = 0x6000,
};
// PUSH and CALL in every size and operand mode: the single-operand words 0x1200-0x12FF.
constexpr bool msp430IsPushOrCall(uint32_t w) { return (w & 0xFF00) == MSP430Push; }

// CALLA and BRA (MOVA into PC) by the operand's mode and register; `word` tells an increment
// of PC that carries an immediate from a plain @PC+.
constexpr uint32_t msp430CallaOpcode(unsigned mode, unsigned reg, bool word)
{
    if (mode == MSP430ModeIncrement && reg == MSP430PC && word)
        return MSP430CallaImmediate;
    if (mode == MSP430ModeIndexed && reg == MSP430SR)
        return MSP430CallaAbsolute;
    if (mode == MSP430ModeIndexed && reg == MSP430PC)
        return MSP430CallaSymbolic;
    return MSP430CallaRegister + msp430SingleFields(mode, reg);
}
constexpr uint32_t msp430BraOpcode(unsigned mode, unsigned reg, bool word)
{
    // The address forms by their syntax field (bits 7-4), with the source register in 11-8.
    const uint32_t s = msp430SourceFields(MSP430ModeRegister, reg);
    switch (mode) {
    case MSP430ModeRegister:
        return 0x00C0 + s;
    case MSP430ModeIndirect:
        return s;
    case MSP430ModeIncrement:
        return reg == MSP430PC && word ? uint32_t(MSP430MovaImmediatePc) : 0x0010 + s;
    default:
        return reg == MSP430SR ? 0x0020 : 0x0030 + s;
    }
}

// ---- Control flow

// Whether control never runs on from the instruction into the next one: RET, RETI, RETA,
// JMP, a MOV or MOVX into PC in register mode (branches and pops into PC) and MOVA into PC.
// Arithmetic into PC (ADD R5,PC) jumps relative to the code after it, which therefore stays
// reachable; CMP and BIT into PC write nothing.
bool msp430EndsControlFlow(uint32_t opcodeWord);
// A two-operand instruction of the base set that names PC as its register destination.
constexpr bool msp430NamesPcDestination(uint32_t opcodeWord)
{
    return opcodeWord >= 0x4000 && opcodeWord <= 0xFFFF && (opcodeWord & 0x8F) == 0;
}

// ---- Constant generators

// The register and mode that produce a constant without an extension word.
struct MSP430Constant {
    uint8_t reg;
    uint8_t mode;
};
// The constant-generator form for a value already masked to the operand size: the mask
// itself is -1; 0, 1, 2 with R3; 4 and 8 with R2 when fourAndEight is allowed.
bool msp430ConstantGenerator(uint32_t value, uint32_t mask, bool fourAndEight, MSP430Constant *form);
// The value a constant-generator source gives, or false when the source is not one.
bool msp430ConstantValue(unsigned reg, unsigned mode, int32_t *value);

// ---- Assembler mnemonics

// How the assembler reads a mnemonic's operands and composes its opcode word.
enum class MSP430AsmClass : uint8_t {
    FormatI, // two operands
    FormatII, // one operand
    FormatIII, // jump
    EmulatedI, // implied source constant, one destination
    EmulatedII, // the operand as source and destination
    EmulatedIII, // status-register bit operation
    Pop,
    Br,
    Bra,
    CallA,
    CallX,
    RetX,
    Inherent,
    XInherent,
    Extended, // ...X two operands
    ExtendedEmulated, // ...X implied source constant
    AddressWord, // MOVA, CMPA, ADDA, SUBA
    ExtendedRotate, // RRUX, RRAX, RLAX, RRCX, RLCX
    RotateMultiple,
    PushPopMultiple,
};

struct MSP430Mnemonic {
    const char *name; // upper case, with its size suffix
    MSP430AsmClass asmClass;
    uint32_t base; // opcode word with the operand fields zero
    int32_t value; // implied constant, or the rotate kind of ExtendedRotate
    // Extended classes: 3 byte, 2 word, 1 address word; ExtendedRotate: 0 byte, 1 word,
    // 2 address word.
    int8_t sizeCode;
};

// Every mnemonic in the order the assembler enters them; RETI comes twice and the
// second (inherent) entry is the one that holds.
std::span<const MSP430Mnemonic> msp430Mnemonics();
// The entry that holds for an upper-case name, or null.
const MSP430Mnemonic *msp430FindMnemonic(std::string_view upperName);
