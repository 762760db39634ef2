// The peripheral registers of the devices the device library knows, as their family user's
// guides and data sheets name and place them: one builder per peripheral module, and one
// composition per device of the modules it has at the addresses it has them.
#pragma once

#include <string>
#include <vector>

namespace peripherals {

struct Field {
    std::string name;
    int start;
    int size = 1;
    // The field's values get names of their own (TASSEL_0 ... TASSEL_3), each the value
    // shifted into place, as C programs write them.
    bool namedValues = false;
};

struct Register {
    std::string name;
    long address;
    int size; // bytes
    std::vector<Field> fields;
    bool readOnly = false;
};

// A named value a C program uses with the registers: a key, a bit.
struct Constant {
    std::string name;
    long value;
};

struct Group {
    std::string name; // a C identifier, so that regdefgen's group options give C as well
    std::vector<Register> registers;
    std::vector<Constant> constants;
};

struct Device {
    std::vector<Group> groups;
    std::vector<Constant> constants; // not tied to one module
    long multiplier = 0;             // where the hardware multiplier's registers start; 0 for none
};

// The peripherals of the named device; false when no composition knows the device.
bool deviceModules(const std::string &deviceName, Device &device);

} // namespace peripherals
