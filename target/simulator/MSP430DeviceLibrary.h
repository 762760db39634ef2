// The process-wide binding to the MSP430 device description library: loading it, picking the
// device the project names, and reading that device's memory map with the library's rules.
#pragma once

#include "target/simulator/MSP430DeviceList.h"

#include <QString>

#include <cstdint>

// The memory map and features of one device as the targets use them.
struct MSP430DeviceDescription {
    QString name;
    uint32_t ramStart = 0, ramEnd = 0;
    uint32_t flashStart = 0, flashEnd = 0;
    uint32_t infoStart = 0, infoEnd = 0;
    uint32_t infoSegmentSize = 0;
    bool extendedCpu = false;
    uint32_t interruptVectorCount = 0;
    uint32_t peripheralStart = 0, wordPeripheralStart = 0, peripheralEnd = 0;
    uint32_t multiplierBase = 0;
    uint32_t bslStart = 0, bslEnd = 0;
};

// One library per process, shared by every connected target; GUI thread only.
class MSP430DeviceLibrary {
public:
    static bool isLoaded();
    // Loads the library at an already expanded path; returns at once when one is loaded
    // (whatever its path). Throws HException with the loader's text, "cannot access ..." or
    // "cannot find symbol ...". The loaded flag is set only once the list was obtained.
    static void load(const QString &path);
    // Selects the first listed device whose name equals one of the ';'-separated names.
    // Throws "Device not supported: <names>" or, for no names, "No target device specified".
    static void select(const QString &identify);
    // Calls ReleaseMSP430Devices when present and unloads; harmless when nothing is loaded.
    static void release();
    // The loaded list, or null.
    static const MSP430DeviceList *devices();
    // The selected device's values; the second RAM range replaces the first unless the
    // device says the first is always the one (position 44). Requires a loaded library.
    static MSP430DeviceDescription selectedDevice();
};
