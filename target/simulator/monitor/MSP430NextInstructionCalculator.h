// Predicts where a step will stop by running the program ahead on a private copy of the
// registers, reading target memory without changing it and keeping simulated writes aside.
#pragma once

#include "target/MSP430Registers.h"
#include "target/simulator/MSP430InstructionSetSimulator.h"

#include <cstdint>
#include <map>

class TargetMemoryInterface;

class MSP430NextInstructionCalculator : public MSP430InstructionSetSimulator {
public:
    // Memory below this address is peripheral space: touching it may have effects, so the
    // simulation stops there.
    static constexpr uint32_t peripheralEnd = 0x200;
    static constexpr int instructionLimit = 100;

    MSP430NextInstructionCalculator(const MSP430Registers &registers, TargetMemoryInterface *memory, bool stepOver);
    ~MSP430NextInstructionCalculator() override;

    // The address at which execution from the registers first leaves [rangeStart,
    // rangeStart + rangeLength), jumps to itself, steps over a call or touches peripherals.
    static uint32_t nextInstructionAddress(const MSP430Registers &registers, TargetMemoryInterface *memory,
                                           bool stepOver, uint32_t rangeStart, uint32_t rangeLength);

    uint32_t readRegister(int number) override;
    void writeRegister(int number, uint32_t value) override;
    uint32_t readByte(uint32_t address) override;
    void writeByte(uint32_t address, uint32_t value) override;
    uint32_t readWord(uint32_t address) override;
    void writeWord(uint32_t address, uint32_t value) override;
    void unsupportedOpcode(uint32_t opcode) override;
    void callAddress(uint32_t target) override;
    void call(uint32_t target) override;

    bool isStopped() const { return m_stopped; }
    const MSP430Registers &registers() const { return m_registers; }

private:
    uint8_t byteAt(uint32_t address);

    MSP430Registers m_registers;
    TargetMemoryInterface *m_memory;
    std::map<uint32_t, uint8_t> m_written;
    bool m_stepOver;
    bool m_stopped = false;
};
