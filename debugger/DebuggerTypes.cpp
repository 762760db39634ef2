// Base behaviour of frames and debugger breakpoints: register storage and the address texts
// the breakpoint window shows.
#include "debugger/DebuggerTypes.h"

void Frame::setRegister(int index, std::uint64_t value)
{
    if (index < 0)
        return;
    if (std::size_t(index) >= m_registers.size())
        m_registers.resize(std::size_t(index) + 1);
    m_registers[std::size_t(index)] = value;
}

std::uint64_t Frame::registerValue(int index)
{
    return index >= 0 && std::size_t(index) < m_registers.size() ? m_registers[std::size_t(index)] : 0;
}

DebuggerBreakpoint::DebuggerBreakpoint(std::uint32_t address, std::uint32_t size, int ignoreCount)
    : m_address(address), m_size(size), m_ignoreCount(ignoreCount)
{
}

DebuggerBreakpoint::~DebuggerBreakpoint() = default;

int DebuggerBreakpoint::currentCount()
{
    return m_ignoreCount;
}

QString DebuggerBreakpoint::rangeText()
{
    const std::uint32_t length = size();
    if (length < 2)
        return QStringLiteral("0x%1").arg(m_address, 0, 16);
    return QStringLiteral("0x%1-0x%2").arg(m_address, 0, 16).arg(m_address + length - 1, 0, 16);
}

QString DebuggerBreakpoint::addressText()
{
    if (m_register >= 0)
        return QStringLiteral("@r%1").arg(m_register);
    return QStringLiteral("0x%1").arg(m_address, 0, 16);
}

std::uint32_t DebuggerBreakpoint::size()
{
    return m_size;
}

bool DebuggerBreakpoint::isPermanent()
{
    return false;
}

bool DebuggerBreakpoint::isSet()
{
    return m_set;
}

void DebuggerBreakpoint::refresh() {}
