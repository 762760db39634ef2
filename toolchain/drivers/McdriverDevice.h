// What a link for a device adds to mcdriver's link: the device's memory map as placements,
// load flags and segment symbols, and the run-time variant that the compiler options and the
// device ask for. The map is the one a project would use for the same device.
#pragma once

#include <string>
#include <vector>

// The device a program runs on when the command line names none: the one a new project's
// memory map describes.
inline constexpr const char *kMcdriverDefaultDevice = "MSP430F449";

// What the options of one run say about the run-time variant (from -mcpux, -m64k, -mmpy,
// -mmpyinl and -msd, as the compiler gets them).
struct McdriverVariant {
    bool cpux = false;
    bool memory64k = false;
    bool multiplier = false;
    bool doubleIsFloat = false;

    // Takes one -m word; true when it named a variant axis.
    bool take(const std::string &word);
    // "" for 16-bit code addresses, "_cpux" or "_cpux_64k": the startup object's suffix.
    std::string cpuSuffix() const;
};

// The result of reading a memory map for a link.
struct McdriverDeviceLink {
    std::vector<std::string> arguments;  // -D, -T and -G words for the linker
    std::vector<std::string> messages;   // remarks about the map, for the user
    int multiplierBits = 0;              // 0 none, 16 or 32: the device's hardware multiplier
    std::string error;                   // why there is nothing to link with
};

// The linker words of the memory map at path; error set when it cannot be read.
McdriverDeviceLink mcdriverDeviceLink(const std::string &path);

// The library file name part "_<multiplier>_<double>[_cpux[_64k]]" of the installed run-time.
std::string mcdriverLibraryExtension(const McdriverVariant &variant, int multiplierBits);
