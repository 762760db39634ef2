// What the three object utilities share: the section attribute bits they show and select by,
// and reading an object file or executable into a module.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

class VobjModule;

// The linker's attribute bits of a section's flag word.
enum : uint32_t {
    SectionAttributeRead = 0x10000,
    SectionAttributeWrite = 0x20000,
    SectionAttributeExecute = 0x40000,
    SectionAttributeLoad = 0x80000,
};

// Releases a module's arena with the module.
struct ModuleRelease {
    void operator()(VobjModule *module) const;
};
using ModuleHandle = std::unique_ptr<VobjModule, ModuleRelease>;

// Reads the whole file with the MSP430 reader; trace lines go to standard output. Throws
// HException (the reader's message, or "can't open file"/"can't read file").
ModuleHandle readObjectFile(const std::string &path, bool trace);
