// Fills the MSP430 connection table; the menu index of the Targets window is an index into
// it, so the order is fixed.
#include "target/factory/MSP430TargetInterfaceFactory.h"

#include "target/quellink/MSP430USBQuellinkTargetInterface.h"
#include "target/simulator/monitor/MSP430Monitor.h"
#include "target/vendorlib/MSP430TargetInterface.h"

MSP430TargetInterfaceFactory::MSP430TargetInterfaceFactory(TargetInterfaceHelperFunctions *helpers)
    : TargetInterfaceFactory(helpers)
{
    m_entries.push_back({QStringLiteral("MSP430Monitor"), QStringLiteral("sim"), QStringLiteral("MSP430 Core Simulator")});
    m_entries.push_back({QStringLiteral("MSP430USBQuellinkTargetInterface"), QStringLiteral("usb"),
                         QStringLiteral("MSP430 USB Quellink")});
    m_entries.push_back({QStringLiteral("MSP430DLLTargetInterface"), QStringLiteral("msp430_dll"),
                         QStringLiteral("MSP430 DLL Interface")});
}

TargetInterface *MSP430TargetInterfaceFactory::createTarget(const QString &className)
{
    if (className == m_entries[0].className)
        return new MSP430Monitor(m_helpers);
    if (className == m_entries[1].className)
        return new MSP430USBQuellinkTargetInterface(m_helpers);
    if (className == m_entries[2].className)
        return new MSP430DLLTargetInterface(m_helpers);
    return nullptr;
}
