// Fills the MSP430 connection table; the menu index of the Targets window is an index into
// it, so the order is fixed.
#include "target/MSP430TargetInterfaceFactory.h"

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
    // The simulator, USB and vendor-library targets are not part of this build yet: their
    // names are known but create nothing, as an unknown name does.
    for (const Entry &entry : m_entries)
        if (entry.className == className)
            return nullptr;
    return nullptr;
}
