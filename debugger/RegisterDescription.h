// The register groups, registers, bit fields and enumerated values the debugger builds from
// the CPU register description and the device memory map for the registers window.
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

class XMLElement;

struct EnumerationValue {
    QString name;
    std::uint32_t value = 0;
};

struct BitFieldDescription {
    QString name;
    QString description;
    int start = 0;
    int size = 0;
    int start2 = 0;
    int size2 = 0;
    std::vector<EnumerationValue> enumerations;
    int enumerationCount() const { return int(enumerations.size()); }
};

struct RegisterDescription {
    QString name;
    std::uint32_t address = 0; // a register index when isCpuRegister and the start named one
    int size = 0;              // bytes
    int access = 0;            // 0 read and write, 1 read only, 2 write only, 3 none
    QString description;
    bool isCpuRegister = false;
    bool isFloat = false;
    std::vector<BitFieldDescription> bitFields;
    int bitFieldCount() const { return int(bitFields.size()); }
};

using RegisterList = std::vector<RegisterDescription>;

struct RegisterGroup {
    QString name;
    // The CPU family has one element; the peripheral family every group element of the name.
    std::vector<const XMLElement *> source;
    std::unique_ptr<RegisterList> registers; // null until first asked for
    bool defaultVisible = false;
    bool defaultOpen = false;
};
