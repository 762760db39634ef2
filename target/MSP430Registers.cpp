// Register names and copying rules of the MSP430 register set. The program counter of a copy
// is forced even: instructions start on word boundaries, and an odd value would fault.
#include "target/MSP430Registers.h"

namespace {

const char *const registerNames[] = {"PC", "SP", "SR", "R3", "R4", "R5", "R6", "R7",
                                     "R8", "R9", "R10", "R11", "R12", "R13", "R14", "R15"};

} // namespace

MSP430Registers::MSP430Registers(bool extendedCore) : m_extendedCore(extendedCore) {}

MSP430Registers::MSP430Registers(const uint32_t (&values)[registerCount], bool extendedCore)
    : m_extendedCore(extendedCore)
{
    for (int i = 0; i < registerCount; ++i)
        m_registers[i] = values[i];
    m_registers[0] &= ~1u;
}

MSP430Registers::MSP430Registers(const MSP430Registers &other)
    : TargetRegisterInterface(), m_extendedCore(other.m_extendedCore)
{
    for (int i = 0; i < registerCount; ++i)
        m_registers[i] = other.get(i);
    m_registers[0] &= ~1u;
}

MSP430Registers::MSP430Registers(const TargetRegisterInterface &other, bool extendedCore)
    : m_extendedCore(extendedCore)
{
    for (int i = 0; i < registerCount; ++i)
        m_registers[i] = other.get(i);
    m_registers[0] &= ~1u;
}

QString MSP430Registers::name(int index) const
{
    return index >= 0 && index < registerCount ? QString::fromLatin1(registerNames[index]) : QString();
}

int MSP430Registers::indexOf(const QString &text) const
{
    for (int i = 0; i < registerCount; ++i) {
        if (text == QLatin1String(registerNames[i]))
            return i;
    }
    if (text == QLatin1String("R0"))
        return 0;
    if (text == QLatin1String("R1"))
        return 1;
    if (text == QLatin1String("R2"))
        return 2;
    return -1;
}

