// The cheapest owner of the MSP430 execution core, for the simulator benchmarks: registers and
// 1 MiB in arrays, no checks, so a step costs the core and nothing else.
#pragma once

#include "target/simulator/MSP430InstructionSetSimulator.h"

#include <cstdint>
#include <vector>

class BenchCore final : public MSP430InstructionSetSimulator {
public:
    BenchCore() : memory(0x100000) { setExtendedCpu(true); }
    uint32_t readRegister(int n) override { return registers[n]; }
    void writeRegister(int n, uint32_t v) override { registers[n] = v & 0xFFFFF; }
    uint32_t readByte(uint32_t a) override { return memory[a & 0xFFFFF]; }
    void writeByte(uint32_t a, uint32_t v) override { memory[a & 0xFFFFF] = uint8_t(v); }
    uint32_t readWord(uint32_t a) override { return memory[a & 0xFFFFF] | memory[(a + 1) & 0xFFFFF] << 8; }
    void writeWord(uint32_t a, uint32_t v) override
    {
        memory[a & 0xFFFFF] = uint8_t(v);
        memory[(a + 1) & 0xFFFFF] = uint8_t(v >> 8);
    }
    uint32_t registers[16] = {};
    std::vector<uint8_t> memory;
};
