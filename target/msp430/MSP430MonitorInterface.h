// What every MSP430 target answers about the selected device's memory map and features,
// and the identify-string setting that names the devices a project accepts.
#pragma once

#include "target/simulator/MSP430DeviceLibrary.h"

#include <QString>

#include <cstdint>

class PropertyClass;
class TargetInterfaceHelperFunctions;

class MSP430MonitorInterface {
public:
    explicit MSP430MonitorInterface(TargetInterfaceHelperFunctions *helpers);
    virtual ~MSP430MonitorInterface();

    // Answers of the selected device of the device description library.
    virtual uint32_t ramStart();
    virtual uint32_t ramEnd();
    virtual uint32_t flashStart();
    virtual uint32_t flashEnd();
    virtual uint32_t infoStart();
    virtual uint32_t infoEnd();
    virtual uint32_t infoSegmentSize();
    virtual bool isExtendedCpu();
    virtual uint32_t interruptVectorCount();
    virtual uint32_t peripheralStart();
    virtual uint32_t wordPeripheralStart();
    virtual uint32_t peripheralEnd();
    virtual uint32_t multiplierBase();
    virtual uint32_t bslStart();
    virtual uint32_t bslEnd();
    // Lets the target stop when the program posts a debug I/O request at the control word.
    virtual void prepareDebugIO(uint32_t controlWordAddress) { (void)controlWordAddress; }
    virtual uint32_t entryAddress() { return 0; }

    // Loads the device description library (macros in the path expanded); with select, picks
    // the device the identify string names. Returns at once when a library is loaded.
    void loadDevices(bool select, const QString &path);
    void releaseDevices() { MSP430DeviceLibrary::release(); }

    PropertyClass *identifyStringProperty() const { return m_identify; }
    // The default library path of the installation.
    static QString defaultLibraryPath();

protected:
    TargetInterfaceHelperFunctions *m_monitorHelpers;

private:
    PropertyClass *m_identify;
};
