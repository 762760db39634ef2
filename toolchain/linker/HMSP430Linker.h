// The one concrete linker of mclink: the MSP430 options, the address-space check, the
// choice of output writer and the link-time optimiser with its instruction knowledge.
#pragma once

#include "toolchain/linker/HLinker.h"

class MSP430Optimizer;

// The linker and its own target: the façade's processor rules are its own.
class HMSP430Linker : public HLinker, public LinkTarget {
public:
    HMSP430Linker();
    ~HMSP430Linker() override;

    void checkSectionLimits() override;
    void writeOutput() override;
    bool processOption(const std::string &arg) override;
    int memorySpace(uint32_t) override { return 0; }
    bool fallsThrough(VobjProcessorInsn *insn) override;
    void beforeOptions() override;
    // Relaxation and the optimiser's new instructions follow -mcpux: MOVA branches and
    // 20-bit jumps.
    VobjProcessorMode processorMode() const override;

    // True for a 1 MiB code space, or MSP430X without a chosen code space.
    bool uses20BitCodeAddresses() const;

    bool cpuxSelected = false;
    int memoryModelKilobytes = 0;

private:
    std::unique_ptr<MSP430Optimizer> m_msp430Optimizer;
};

// The program: creates the diagnostics sink and the linker and runs the link.
int mclinkMain(int argc, char **argv);
