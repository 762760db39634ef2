// Device questions answered from the device description library, and the loading of that
// library with device selection by the project's identify string.
#include "target/msp430/MSP430MonitorInterface.h"

#include "properties/PropertyClass.h"
#include "target/MSP430IdentifyString.h"
#include "target/TargetInterfaceHelperFunctions.h"

#include <QFileInfo>

namespace {

PropertyClass *identifyProperty()
{
    static PropertyClass *property = newIdentifyStringProperty();
    return property;
}

MSP430DeviceDescription selected()
{
    return MSP430DeviceLibrary::selectedDevice();
}

} // namespace

MSP430MonitorInterface::MSP430MonitorInterface(TargetInterfaceHelperFunctions *helpers)
    : m_monitorHelpers(helpers), m_identify(identifyProperty())
{
    if (helpers)
        helpers->registerPropertyClass(m_identify);
}

MSP430MonitorInterface::~MSP430MonitorInterface() = default;

uint32_t MSP430MonitorInterface::ramStart() { return selected().ramStart; }
uint32_t MSP430MonitorInterface::ramEnd() { return selected().ramEnd; }
uint32_t MSP430MonitorInterface::flashStart() { return selected().flashStart; }
uint32_t MSP430MonitorInterface::flashEnd() { return selected().flashEnd; }
uint32_t MSP430MonitorInterface::infoStart() { return selected().infoStart; }
uint32_t MSP430MonitorInterface::infoEnd() { return selected().infoEnd; }
uint32_t MSP430MonitorInterface::infoSegmentSize() { return selected().infoSegmentSize; }
bool MSP430MonitorInterface::isExtendedCpu() { return selected().extendedCpu; }
uint32_t MSP430MonitorInterface::interruptVectorCount() { return selected().interruptVectorCount; }
uint32_t MSP430MonitorInterface::peripheralStart() { return selected().peripheralStart; }
uint32_t MSP430MonitorInterface::wordPeripheralStart() { return selected().wordPeripheralStart; }
uint32_t MSP430MonitorInterface::peripheralEnd() { return selected().peripheralEnd; }
uint32_t MSP430MonitorInterface::multiplierBase() { return selected().multiplierBase; }
uint32_t MSP430MonitorInterface::bslStart() { return selected().bslStart; }
uint32_t MSP430MonitorInterface::bslEnd() { return selected().bslEnd; }

QString MSP430MonitorInterface::defaultLibraryPath()
{
    return QStringLiteral("$(PackagesDir)/targets/msp430/MSP430_v3$(HostDLL)");
}

void MSP430MonitorInterface::loadDevices(bool select, const QString &path)
{
    if (MSP430DeviceLibrary::isLoaded())
        return;
    QString expanded = m_monitorHelpers ? m_monitorHelpers->expandSystemMacros(path) : path;
    // The library ships with the installation; a packages directory without its own copy
    // falls back to the installation's.
    if (!QFileInfo::exists(expanded) && m_monitorHelpers) {
        const QString installed = m_monitorHelpers->expandSystemMacros(QStringLiteral("$(KestDir)/targets/msp430/MSP430_v3$(HostDLL)"));
        if (QFileInfo::exists(installed))
            expanded = installed;
    }
    MSP430DeviceLibrary::load(expanded);
    if (!select)
        return;
    const QString identify = m_monitorHelpers ? m_monitorHelpers->propertyValue(m_identify, true, QString()) : QString();
    MSP430DeviceLibrary::select(identify);
}
