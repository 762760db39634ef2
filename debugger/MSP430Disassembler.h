// One line of MSP430/MSP430X disassembly for the disassembly, trace and execution-count views:
// the inverse of the assembler, reading its names and fields from the one instruction-set table.
#pragma once

#include <QString>

#include <cstdint>

// Where the disassembler gets instruction words: the debugger's code-byte cache or the target.
class MSP430CodeReader {
public:
    virtual ~MSP430CodeReader() = default;
    // The little-endian word at an even address; 0 when nothing can be read.
    virtual uint16_t readCodeWord(uint32_t address) = 0;
};

struct MSP430Instruction {
    QString text; // hex words in columns 0-19, mnemonic from 20, operands from 30
    int length = 2; // bytes, extension and operand words included
    bool isBranch = false; // jumps, BR, CALL, CALLA
    uint32_t target = 0; // of a branch: the address it goes to, else the operand's value
};

class MSP430Disassembler {
public:
    static MSP430Instruction disassemble(uint32_t address, MSP430CodeReader &reader);
};
