// The instruction-set core over a flat 1 MiB memory, with a hardware multiplier mapped in front,
// on which the run-time's and the compiler's tests run whole programs and single routines.
#pragma once

#include "target/simulator/MSP430HardwareMultiplier.h"
#include "target/simulator/MSP430InstructionSetSimulator.h"

#include <cstdint>
#include <vector>

namespace runtimetest {

// The word a program places where it asks the debug I/O host for a service.
constexpr uint16_t DebugRequestWord = 0x4343;

class RuntimeCore : public MSP430InstructionSetSimulator {
public:
    RuntimeCore(bool extended, int multiplierBits);

    uint32_t readRegister(int number) override;
    void writeRegister(int number, uint32_t value) override;
    // Like the chip, the core ignores the low bit of a word address: a word placed at an odd
    // address is not the word the program reads and writes.
    uint32_t readWord(uint32_t address) override;
    void writeWord(uint32_t address, uint32_t value) override;
    uint32_t readByte(uint32_t address) override;
    void writeByte(uint32_t address, uint32_t value) override;
    void unsupportedOpcode(uint32_t opcode) override;

    void poke16(uint32_t address, uint16_t value)
    {
        memory[address & 0xFFFFF] = uint8_t(value);
        memory[(address + 1) & 0xFFFFF] = uint8_t(value >> 8);
    }
    uint16_t peek16(uint32_t address) const
    {
        return uint16_t(memory[address & 0xFFFFF] | memory[(address + 1) & 0xFFFFF] << 8);
    }

    // Why runUntil() gave control back.
    enum class Stop {
        Request,     // the PC is at a debug I/O request (the step that met it is counted)
        Trap,        // the PC reached the trap address
        Unsupported, // an instruction the core does not run is at the PC
        Limit,       // the steps ran out
    };
    // Executes instructions, each one step of `steps` (which it counts down) whose cycles it adds
    // to `cycles`, until one of the reasons above (NoTrap: none is wanted).
    static constexpr uint32_t NoTrap = ~0u;
    Stop runUntil(uint32_t trap, long long &steps, long long &cycles);

    uint32_t registers[16] = {};
    std::vector<uint8_t> memory;
    std::vector<uint32_t> unsupported;
    MSP430HardwareMultiplier multiplier;
    bool hasMultiplier = false;
    // Where the device has its multiplier; 0: the usual place of its kind.
    uint32_t multiplierAddress = 0;

private:
    uint32_t base(uint32_t) const;
    bool inMultiplier(uint32_t address) const;
};

} // namespace runtimetest
