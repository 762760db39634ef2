// What a processor adds to the link: its own options, memory spaces, where straight-line
// code ends, the address-space check and the output writers. The linker asks its target
// and has no processor rules of its own.
#pragma once

#include "objfile/VobjInsn.h"

#include <cstdint>
#include <string>

class VobjProcessorInsn;

class LinkTarget {
public:
    virtual ~LinkTarget() = default;

    // Called once before the first argument is examined.
    virtual void beforeOptions() = 0;
    // Asked for an option the common rules do not know; true when the target takes it.
    virtual bool processOption(const std::string &arg) = 0;
    // The memory space a section kind lives in; overlaps and checksums are per space.
    virtual int memorySpace(uint32_t sectionKind) = 0;
    // The instruction set relaxation chooses encodings for.
    virtual VobjProcessorMode processorMode() const = 0;
    // Whether control can run on from the instruction into the next item.
    virtual bool fallsThrough(VobjProcessorInsn *insn) = 0;
    // Every output section against the processor's addressable space; called after the
    // overlap check, whose walk of the items found where each section ends.
    virtual void checkSectionLimits() = 0;
    // Writes the output file in the format the command line chose.
    virtual void writeOutput() = 0;
};
