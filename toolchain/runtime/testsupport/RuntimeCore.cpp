// The test core's memory, registers and multiplier, and the loop that steps it.
#include "toolchain/runtime/testsupport/RuntimeCore.h"

namespace runtimetest {

RuntimeCore::RuntimeCore(bool extended, int multiplierBits) : memory(0x100000, 0), multiplier(multiplierBits == 32)
{
    setExtendedCpu(extended);
    hasMultiplier = multiplierBits != 0;
}

uint32_t RuntimeCore::readRegister(int number) { return registers[number & 15]; }

void RuntimeCore::writeRegister(int number, uint32_t value)
{
    value &= extendedCpu ? 0xFFFFF : 0xFFFF;
    if (number == 0)
        value &= ~1u;
    registers[number & 15] = value;
}

uint32_t RuntimeCore::readWord(uint32_t address)
{
    address &= ~1u;
    if (inMultiplier(address))
        return multiplier.read(address - base(address));
    return peek16(address);
}

void RuntimeCore::writeWord(uint32_t address, uint32_t value)
{
    address &= ~1u;
    if (inMultiplier(address))
        multiplier.write(address - base(address), value & 0xFFFF);
    else
        poke16(address, uint16_t(value));
}

uint32_t RuntimeCore::readByte(uint32_t address)
{
    if (inMultiplier(address))
        return (multiplier.read((address - base(address)) & ~1u) >> ((address & 1) * 8)) & 0xFF;
    return memory[address & 0xFFFFF];
}

void RuntimeCore::writeByte(uint32_t address, uint32_t value)
{
    if (inMultiplier(address))
        multiplier.write(address - base(address), value & 0xFF);
    else
        memory[address & 0xFFFFF] = uint8_t(value);
}

void RuntimeCore::unsupportedOpcode(uint32_t opcode) { unsupported.push_back(opcode); }

RuntimeCore::Stop RuntimeCore::runUntil(uint32_t trap, long long &steps, long long &cycles)
{
    while (steps > 0) {
        const uint32_t pc = registers[0];
        if (pc == trap)
            return Stop::Trap;
        if (peek16(pc) == DebugRequestWord) {
            --steps;
            return Stop::Request;
        }
        const int taken = execute();
        if (taken == 0)
            return Stop::Unsupported;
        --steps;
        cycles += taken;
    }
    return Stop::Limit;
}

// The 16-bit multiplier sits at 0x130 (as on the 1xx family), the 32-bit one at 0x4C0 (5xx).
uint32_t RuntimeCore::base(uint32_t) const
{
    if (multiplierAddress)
        return multiplierAddress;
    return multiplier.isWide() ? 0x4C0 : 0x130;
}

bool RuntimeCore::inMultiplier(uint32_t address) const
{
    return hasMultiplier && address >= base(address) && address < base(address) + multiplier.blockSize();
}

} // namespace runtimetest
