// One MSP430/MSP430X instruction as its first words describe it: format, operand size,
// length, operand modes and registers, constant-generator values, extension-word bits and
// cycles. Operand words (immediates, indexes, addresses) are not part of it: they are read
// where the instruction runs or is shown, so a description stays true while only they change.
#pragma once

#include "objfile/MSP430InstructionSet.h"

#include <cstdint>

struct MSP430DecodedInstruction {
    uint32_t opcodeWord = 0; // the extension word in bits 31-16 when there is one
    MSP430Format format = MSP430Format::ExtensionWord;
    MSP430Size size = MSP430Size::Word;
    uint8_t length = 2; // bytes: extension word, instruction word and operand words
    // Cycles where they follow from the words alone (double-operand, single-operand and jump
    // forms); 0 for a form that is not executed or whose count depends on the run.
    uint8_t cycles = 0;
    // The source (double-operand) or the single operand (single-operand, RETI's unused fields
    // too) by As and register, and the destination by Ad and register.
    uint8_t sourceMode = 0;
    uint8_t sourceRegister = 0;
    uint8_t destinationMode = 0;
    uint8_t destinationRegister = 0;
    // A constant-generator source takes no word and counts as register mode for cycles.
    bool sourceIsConstant = false;
    int32_t constant = 0;
    // Extension word: bits 19-16 of the source and destination operands, and for register
    // operands the repetition (a count, or the register that holds it) and ZC.
    uint8_t sourceHigh = 0;
    uint8_t destinationHigh = 0;
    bool extended = false;
    bool repeatFromRegister = false;
    uint8_t repeat = 0; // count - 1, or the register number
    bool zeroCarry = false;
    // A jump's condition index (JNZ 0 to JMP 7) and offset in words from the word after it.
    uint8_t condition = 0;
    int16_t jumpOffset = 0;
    // The registers PUSHM and POPM move (1 to 16), the positions RRCM, RRAM, RLAM and RRUM
    // shift (1 to 4).
    uint8_t count = 0;
};

// How an operand is written, read from its mode and register alone: the one reading of the
// operand fields that the disassembler and the instruction text print from.
enum class MSP430OperandForm : uint8_t {
    Register, // Rn
    Constant, // a constant generator: #value without a word
    Indexed, // x(Rn)
    Symbolic, // x(PC): an address relative to the index word
    Absolute, // &x, the indexed mode of SR
    Indirect, // @Rn
    Increment, // @Rn+
    Immediate, // #x, the increment mode of PC
};
// A source operand, or the single operand of a single-operand instruction, by As.
MSP430OperandForm msp430SourceForm(unsigned mode, unsigned reg);
// A destination operand by Ad.
MSP430OperandForm msp430DestinationForm(unsigned mode, unsigned reg);
// The operand of CALLA &abs20, CALLA x(PC) and CALLA #imm20 by its mode field; bits 19-16 of
// its value sit in the register field.
constexpr MSP430OperandForm msp430Calla20Form(unsigned mode)
{
    return mode == MSP430ModeRegister ? MSP430OperandForm::Absolute
        : mode == MSP430ModeIndexed   ? MSP430OperandForm::Symbolic
                                      : MSP430OperandForm::Immediate;
}
// Whether the operand takes a word of its own after the instruction word.
constexpr bool msp430FormTakesWord(MSP430OperandForm form)
{
    return form == MSP430OperandForm::Indexed || form == MSP430OperandForm::Symbolic
        || form == MSP430OperandForm::Absolute || form == MSP430OperandForm::Immediate;
}

// The instruction that starts with `first`, followed by `second` (read only when `first` is
// an extension word).
MSP430DecodedInstruction msp430DecodeInstruction(uint16_t first, uint16_t second);
// The instruction an opcode word describes (the extension word in bits 31-16 when there is one).
inline MSP430DecodedInstruction msp430DecodeOpcodeWord(uint32_t opcodeWord)
{
    return opcodeWord > 0xFFFF ? msp430DecodeInstruction(uint16_t(opcodeWord >> 16), uint16_t(opcodeWord))
                               : msp430DecodeInstruction(uint16_t(opcodeWord), 0);
}
