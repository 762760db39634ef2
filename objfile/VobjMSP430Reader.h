// The object reader with the MSP430 processor hook: instructions in an object file come
// back as VobjMSP430Insn items exactly as they were written, with no rewriting.
#pragma once

#include "objfile/VobjReader.h"

class VobjMSP430Reader : public VobjReader {
public:
    using VobjReader::VobjReader;

protected:
    VobjProcessorInsn *readProcessorInsn() override;
    const char *processorName() const override { return "MSP430"; }
};
