// The core's own operations: the virtual execute step and the 20-bit, call and program
// counter helpers that the step and the owners share.
#include "target/simulator/MSP430InstructionSetSimulator.h"

#include "target/simulator/MSP430Step.h"

MSP430InstructionSetSimulator::MSP430InstructionSetSimulator() : decodedWords(msp430DecodedWords()) {}

MSP430InstructionSetSimulator::~MSP430InstructionSetSimulator() = default;

void MSP430InstructionSetSimulator::unsupportedOpcode(uint32_t) {}

void MSP430InstructionSetSimulator::callAddress(uint32_t target)
{
    const uint32_t sp = (readRegister(MSP430SP) - 4) & 0xFFFFF;
    writeRegister(MSP430SP, sp);
    write20(sp, readRegister(MSP430PC) & 0xFFFFF);
    writeRegister(MSP430PC, target & 0xFFFFF);
}

void MSP430InstructionSetSimulator::call(uint32_t target)
{
    const uint32_t sp = readRegister(MSP430SP) & 0xFFFFF;
    writeWord(sp, readRegister(MSP430PC) & 0xFFFF);
    writeRegister(MSP430PC, target);
}

int MSP430InstructionSetSimulator::execute()
{
    return msp430ExecuteStep(*this);
}

int MSP430InstructionSetSimulator::fetchWord()
{
    MSP430Step<MSP430InstructionSetSimulator> step(*this);
    return int(step.fetch());
}

void MSP430InstructionSetSimulator::pushProgramCounter(uint32_t address)
{
    writeWord(address, readRegister(MSP430PC) & 0xFFFF);
}

void MSP430InstructionSetSimulator::loadProgramCounterFrom(uint32_t address)
{
    writeRegister(MSP430PC, readWord(address) & 0xFFFF);
}

uint32_t MSP430InstructionSetSimulator::read20(uint32_t address)
{
    const uint32_t high = readWord((address + 2) & 0xFFFFF) & 0xF;
    return (high << 16) | (readWord(address & 0xFFFFF) & 0xFFFF);
}

void MSP430InstructionSetSimulator::write20(uint32_t address, uint32_t value)
{
    writeWord(address & 0xFFFFF, value & 0xFFFF);
    writeWord((address + 2) & 0xFFFFF, (value >> 16) & 0xF);
}
