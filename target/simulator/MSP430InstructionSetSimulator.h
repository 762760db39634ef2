// The MSP430/MSP430X execution core: one instruction per call, over register and memory
// operations that its owner supplies, so the simulator target, the JTAG targets and the step
// calculator all run instructions with the same code.
#pragma once

#include <cstdint>

struct MSP430DecodedInstruction;

class MSP430InstructionSetSimulator {
public:
    MSP430InstructionSetSimulator();
    virtual ~MSP430InstructionSetSimulator();

    // The owner's register set: 0 PC, 1 SP, 2 SR, 3 CG2, 4-15 general; 20-bit values.
    virtual uint32_t readRegister(int number) = 0;
    virtual void writeRegister(int number, uint32_t value) = 0;
    // The owner's memory; errors (bad address, odd word address) are the owner's to record,
    // a failed read answers a value all the same.
    virtual uint32_t readByte(uint32_t address) = 0;
    virtual void writeByte(uint32_t address, uint32_t value) = 0;
    virtual uint32_t readWord(uint32_t address) = 0;
    virtual void writeWord(uint32_t address, uint32_t value) = 0;
    // An encoding the core does not execute; the owner decides what it means.
    virtual void unsupportedOpcode(uint32_t opcode);
    // CALLA: SP -= 4, the 20-bit PC stored there, PC = target.
    virtual void callAddress(uint32_t target);
    // CALL: the caller has already lowered SP by 2; the PC word is stored there, PC = target.
    virtual void call(uint32_t target);

    // Fetches, decodes and executes one instruction (with its extension word) and returns its
    // cycle count; 0 for an encoding that is not executed.
    int execute();
    // The word at PC; PC advances by 2.
    int fetchWord();
    void pushProgramCounter(uint32_t address);
    void loadProgramCounterFrom(uint32_t address);
    // A 20-bit value is two words: bits 15-0 at the address, bits 19-16 in the low four bits
    // of the next word; that second word is read first.
    uint32_t read20(uint32_t address);
    void write20(uint32_t address, uint32_t value);

    bool isExtendedCpu() const { return extendedCpu; }
    void setExtendedCpu(bool extended) { extendedCpu = extended; }

protected:
    // State shared by the parts of one step; each is written before it is read.
    uint32_t destinationAddress = 0;
    uint32_t destinationMode = 0;
    uint32_t destinationRegister = 0;
    uint32_t sourceMode = 0; // as it counts for cycles: constant generators count as register
    uint32_t sourceRegister = 0;
    bool extendedCpu = false; // the PC addresses 20 bits (immediates, fetches)
    // Every instruction word as decoded without an extension word (msp430DecodedWords), held
    // here so that the step reads it without asking whether the table is made yet.
    const MSP430DecodedInstruction *decodedWords;

    template <class Owner>
    friend struct MSP430Step;
};
