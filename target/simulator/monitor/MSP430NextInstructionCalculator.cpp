// Step prediction over the execution core: reads go to the overlay of simulated writes first
// and then to the target, writes never reach the target, and calls end the run when stepping over.
#include "target/simulator/monitor/MSP430NextInstructionCalculator.h"

#include "target/TargetMemoryInterface.h"

MSP430NextInstructionCalculator::MSP430NextInstructionCalculator(const MSP430Registers &registers,
                                                                 TargetMemoryInterface *memory, bool stepOver)
    : m_registers(registers), m_memory(memory), m_stepOver(stepOver)
{
    setExtendedCpu(registers.isExtendedCore());
}

MSP430NextInstructionCalculator::~MSP430NextInstructionCalculator() = default;

uint32_t MSP430NextInstructionCalculator::nextInstructionAddress(const MSP430Registers &registers,
                                                                 TargetMemoryInterface *memory, bool stepOver,
                                                                 uint32_t rangeStart, uint32_t rangeLength)
{
    MSP430NextInstructionCalculator calculator(registers, memory, stepOver);
    uint32_t previous = calculator.readRegister(0);
    for (int count = 1;; ++count) {
        calculator.execute();
        const uint32_t pc = calculator.readRegister(0);
        if (pc < rangeStart || pc - rangeStart >= rangeLength || calculator.m_stopped || pc == previous
            || count >= instructionLimit)
            return pc;
        previous = pc;
    }
}

uint32_t MSP430NextInstructionCalculator::readRegister(int number)
{
    return m_registers.get(number & 0xF);
}

void MSP430NextInstructionCalculator::writeRegister(int number, uint32_t value)
{
    m_registers.set(number & 0xF, value);
}

uint8_t MSP430NextInstructionCalculator::byteAt(uint32_t address)
{
    const auto written = m_written.find(address);
    if (written != m_written.end())
        return written->second;
    return m_memory ? m_memory->peekByte(address) : 0;
}

uint32_t MSP430NextInstructionCalculator::readByte(uint32_t address)
{
    if (address < peripheralEnd) {
        m_stopped = true;
        return 0;
    }
    return byteAt(address);
}

void MSP430NextInstructionCalculator::writeByte(uint32_t address, uint32_t value)
{
    if (address < peripheralEnd) {
        m_stopped = true;
        return;
    }
    m_written[address] = uint8_t(value);
}

uint32_t MSP430NextInstructionCalculator::readWord(uint32_t address)
{
    if (address < peripheralEnd) {
        m_stopped = true;
        return 0;
    }
    return uint32_t(byteAt(address)) | uint32_t(byteAt(address + 1)) << 8;
}

void MSP430NextInstructionCalculator::writeWord(uint32_t address, uint32_t value)
{
    if (address < peripheralEnd) {
        m_stopped = true;
        return;
    }
    m_written[address] = uint8_t(value);
    m_written[address + 1] = uint8_t(value >> 8);
}

void MSP430NextInstructionCalculator::unsupportedOpcode(uint32_t) {}

void MSP430NextInstructionCalculator::callAddress(uint32_t target)
{
    if (m_stepOver)
        m_stopped = true;
    else
        MSP430InstructionSetSimulator::callAddress(target);
}

void MSP430NextInstructionCalculator::call(uint32_t target)
{
    if (m_stepOver)
        m_stopped = true;
    else
        MSP430InstructionSetSimulator::call(target);
}
