// Writes one memory-map file per device of the device description library, so a program can
// be linked for a device by its name: the memory comes from the same table the simulator and the
// debug targets read, never from a second copy of it, the peripheral registers from the
// device's modules. Run at build time:
//   msp430_device_maps <device library> <output directory>
#include "target/simulator/MSP430DeviceList.h"
#include "target/simulator/devicelib/PeripheralModules.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>

namespace {

std::string hex(long value, int digits = 4)
{
    char text[32];
    std::snprintf(text, sizeof text, "0x%0*lX", digits, value);
    return text;
}

std::string segment(const char *name, long start, long end, const char *access, const std::string &sections,
                    const char *extra = "")
{
    std::string text = std::string("  <MemorySegment name=\"") + name + "\" start=\"" + hex(start) + "\" size=\""
        + hex(end - start + 1) + "\"" + (access ? std::string(" access=\"") + access + '"' : std::string()) + extra;
    if (sections.empty())
        return text + "/>\n";
    return text + ">\n" + sections + "  </MemorySegment>\n";
}

std::string section(const char *name, bool load, long start = -1, long size = 0)
{
    std::string text = std::string("    <ProgramSection name=\"") + name + '"';
    if (start >= 0)
        text += " start=\"" + hex(start) + "\" size=\"" + hex(size, 1) + '"';
    return text + " load=\"" + (load ? "Yes" : "No") + "\"/>\n";
}

// Named values go into the map as Vector elements, which regdefgen writes as definitions; each
// name is written once per map, and two values for one name are a fault of the tables.
class Constants {
public:
    bool add(const std::string &name, long value, std::string &text, const char *indent)
    {
        const auto [at, added] = m_values.emplace(name, value);
        if (!added) {
            if (at->second == value)
                return true;
            std::fprintf(stderr, "msp430_device_maps: %s has the values %s and %s\n", name.c_str(),
                         hex(at->second).c_str(), hex(value).c_str());
            return false;
        }
        text += std::string(indent) + "<Vector name=\"" + name + "\" start=\"" + hex(value) + "\"/>\n";
        return true;
    }

private:
    std::map<std::string, long> m_values;
};

// A register group, based at its lowest register, the registers placed relative to it.
bool registerGroup(const peripherals::Group &group, Constants &constants, std::string &text)
{
    long low = 0xFFFFF, high = 0;
    for (const peripherals::Register &r : group.registers) {
        low = std::min(low, r.address);
        high = std::max(high, r.address + r.size);
    }
    text += "  <RegisterGroup name=\"" + group.name + "\" start=\"" + hex(low) + "\" size=\"" + hex(high - low, 1) + "\">\n";
    std::string values;
    bool good = true;
    for (const peripherals::Register &r : group.registers) {
        text += "    <Register name=\"" + r.name + "\" start=\"+" + hex(r.address - low, 1) + "\" size=\""
            + std::to_string(r.size) + "\"" + (r.readOnly ? " access=\"ReadOnly\"" : "");
        if (r.fields.empty()) {
            text += "/>\n";
            continue;
        }
        text += ">\n";
        for (const peripherals::Field &f : r.fields) {
            text += "      <BitField name=\"" + f.name + "\" start=\"" + std::to_string(f.start) + "\" size=\""
                + std::to_string(f.size) + "\"";
            if (!f.namedValues) {
                text += "/>\n";
                continue;
            }
            text += ">\n";
            for (long v = 0; v < (1L << f.size); ++v) {
                const std::string name = f.name + '_' + std::to_string(v);
                text += "        <Enum name=\"" + name + "\" start=\"" + std::to_string(v) + "\"/>\n";
                good = constants.add(name, v << f.start, values, "    ") && good;
            }
            text += "      </BitField>\n";
        }
        text += "    </Register>\n";
    }
    for (const peripherals::Constant &c : group.constants)
        good = constants.add(c.name, c.value, values, "    ") && good;
    text += values + "  </RegisterGroup>\n";
    return good;
}

// The map of the selected device. The sections are the compiler's and the run-time's:
// interrupt handlers first, so they stay within reach of a 16-bit vector; the reset vector
// is the last word of the vector table, and the table's other words hold INTVEC.
bool deviceMap(const MSP430DeviceList *list, std::string &text)
{
    const char *name = list->deviceName(list);
    peripherals::Device device;
    if (!peripherals::deviceModules(name, device)) {
        std::fprintf(stderr, "msp430_device_maps: no peripheral modules for %s\n", name);
        return false;
    }
    if (device.multiplier != list->multiplierBase(list)) {
        std::fprintf(stderr, "msp430_device_maps: the multiplier of %s is at %s in the device library\n", name,
                     hex(list->multiplierBase(list)).c_str());
        return false;
    }
    long ramStart = list->ramStart(list), ramEnd = list->ramEnd(list);
    // The second RAM range stands in place of the first one unless only the first counts.
    if (list->secondRamStart(list) != 0 && !list->firstRamRangeOnly(list)) {
        ramStart = list->secondRamStart(list);
        ramEnd = list->secondRamEnd(list);
    }
    const long vectorCount = list->interruptVectorCount(list) < 64 ? list->interruptVectorCount(list) : 64;
    const long vectors = 0x10000 - 2 * vectorCount;
    const long flashStart = list->flashStart(list), flashEnd = list->flashEnd(list);
    const long lowFlashEnd = flashEnd < vectors ? flashEnd : vectors - 1;

    text = "<!DOCTYPE Board_Memory_Definition_File>\n"
                       "<!-- The memory and the peripheral registers of " + std::string(name) + ", written from the device library\n"
           "     and the device's peripheral modules. -->\n"
                       "<Root name=\"" + name + "\">\n";
    if (const long multiplier = list->multiplierBase(list)) {
        // The run-time's multiplier routines take its address from this segment; the 32-bit
        // block (at 0x4C0) is three times the size of the 16-bit one.
        const bool wide = multiplier >= 0x4C0;
        text += segment("MPY", multiplier, multiplier + (wide ? 0x2F : 0x0F), nullptr, {});
    }
    // Initialised data is copied from its image in flash by the start-up code: nothing of
    // RAM is loaded.
    text += segment("RAM", ramStart, ramEnd, nullptr, section("UDATA0", false) + section("IDATA0", false),
                    " addressSpace=\"DATA\"");
    text += segment("INFO", list->infoStart(list), list->infoEnd(list), "ReadOnly", {});
    text += segment("FLASH", flashStart, lowFlashEnd, "ReadOnly",
                    section("ISR", true) + section("CODE", true) + section("CONST", true));
    if (flashEnd > 0xFFFF)
        text += segment("FLASH2", 0x10000, flashEnd, "ReadOnly", {});
    text += segment("VECTORS", vectors, 0xFFFF, "ReadOnly",
                    section("INTVEC", true, vectors, 2 * vectorCount - 2) + section("RESET", true, 0xFFFE, 2));
    Constants constants;
    bool good = true;
    for (const peripherals::Constant &c : device.constants)
        good = constants.add(c.name, c.value, text, "  ") && good;
    for (const peripherals::Group &group : device.groups)
        good = registerGroup(group, constants, text) && good;
    text += "</Root>\n";
    return good;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: msp430_device_maps <device library> <output directory>\n");
        return 2;
    }
    void *library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        std::fprintf(stderr, "msp430_device_maps: %s\n", dlerror());
        return 1;
    }
    auto allocate = reinterpret_cast<AllocateMSP430DevicesFunction>(dlsym(library, "AllocateMSP430Devices"));
    auto release = reinterpret_cast<ReleaseMSP430DevicesFunction>(dlsym(library, "ReleaseMSP430Devices"));
    MSP430DeviceList *list = allocate ? allocate() : nullptr;
    if (!list || !release) {
        std::fprintf(stderr, "msp430_device_maps: %s holds no device list\n", argv[1]);
        return 1;
    }
    int status = 0;
    for (int32_t i = 0, count = list->count(list); i < count; ++i) {
        if (!list->select(list, i))
            continue;
        const std::string path = std::string(argv[2]) + '/' + list->deviceName(list) + ".xml";
        std::string text;
        if (!deviceMap(list, text)) {
            status = 1;
            continue;
        }
        std::FILE *file = std::fopen(path.c_str(), "w");
        bool written = file && std::fwrite(text.data(), 1, text.size(), file) == text.size();
        if (file && std::fclose(file) != 0)
            written = false;
        if (!written) {
            std::fprintf(stderr, "msp430_device_maps: can't write %s\n", path.c_str());
            status = 1;
        }
    }
    release(list);
    dlclose(library);
    return status;
}
