// An owner for the core in tests and benchmarks: registers in an array, a 1 MiB byte array
// as memory, and an optional log of every access in the order the core makes it.
#pragma once

#include "target/simulator/MSP430InstructionSetSimulator.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

class ArrayCore final : public MSP430InstructionSetSimulator {
public:
    explicit ArrayCore(bool extended = true) : memory(0x100000, 0)
    {
        setExtendedCpu(extended);
    }

    uint32_t readRegister(int number) override
    {
        const uint32_t v = registers[number & 15];
        note("r", number, v);
        return v;
    }
    void writeRegister(int number, uint32_t value) override
    {
        value &= extendedCpu ? 0xFFFFF : 0xFFFF;
        if (number == 0)
            value &= ~1u;
        note("R", number, value);
        registers[number & 15] = value;
    }
    uint32_t readByte(uint32_t address) override
    {
        const uint32_t v = memory[address & 0xFFFFF];
        note("b", address, v);
        return v;
    }
    void writeByte(uint32_t address, uint32_t value) override
    {
        note("B", address, value);
        memory[address & 0xFFFFF] = uint8_t(value);
    }
    uint32_t readWord(uint32_t address) override
    {
        const uint32_t v = memory[address & 0xFFFFF] | memory[(address + 1) & 0xFFFFF] << 8;
        note("w", address, v);
        return v;
    }
    void writeWord(uint32_t address, uint32_t value) override
    {
        note("W", address, value);
        memory[address & 0xFFFFF] = uint8_t(value);
        memory[(address + 1) & 0xFFFFF] = uint8_t(value >> 8);
    }
    void unsupportedOpcode(uint32_t opcode) override { unsupported.push_back(opcode); }

    // Direct set-up and inspection, outside the log.
    void poke16(uint32_t address, uint16_t value)
    {
        memory[address] = uint8_t(value);
        memory[address + 1] = uint8_t(value >> 8);
    }
    uint32_t peek16(uint32_t address) const { return memory[address] | memory[address + 1] << 8; }
    // Places instruction words at address and points PC there.
    void load(uint32_t address, std::initializer_list<uint16_t> words)
    {
        registers[0] = address;
        for (uint16_t w : words) {
            poke16(address, w);
            address += 2;
        }
    }

    uint32_t registers[16] = {};
    std::vector<uint8_t> memory;
    std::vector<uint32_t> unsupported;
    bool logging = false;
    std::vector<std::string> log; // "r1=0x2000", "W0x1ffe=0x4404", ...

private:
    void note(const char *kind, uint32_t where, uint32_t value)
    {
        if (!logging)
            return;
        char text[48];
        std::snprintf(text, sizeof text, "%s%u=0x%x", kind, unsigned(where), unsigned(value));
        if (kind[0] != 'r' && kind[0] != 'R')
            std::snprintf(text, sizeof text, "%s0x%x=0x%x", kind, unsigned(where), unsigned(value));
        log.emplace_back(text);
    }
};
