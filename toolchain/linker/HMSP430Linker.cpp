// MSP430 rules of the linker: -mcpux/-m64k/-m1m, the 64 KiB and 1 MiB address-space limits,
// the output writers by -F, and the optimiser that also tells where straight-line code ends.
#include "toolchain/linker/HMSP430Linker.h"

#include "core/OutputFailure.h"
#include "core/ReplacedFileRelease.h"
#include "core/ToolDiagnostics.h"
#include "objfile/CodeBuffer.h"
#include "objfile/MSP430InstructionSet.h"
#include "objfile/VobjMSP430Insn.h"
#include "toolchain/linker/MSP430Optimizer.h"

#include <ostream>

HMSP430Linker::HMSP430Linker() : m_msp430Optimizer(std::make_unique<MSP430Optimizer>(this))
{
    m_optimizer = m_msp430Optimizer.get();
    setTarget(this);
}

HMSP430Linker::~HMSP430Linker() = default;

void HMSP430Linker::beforeOptions()
{
    cpuxSelected = false;
}

bool HMSP430Linker::processOption(const std::string &arg)
{
    if (arg == "-mcpux") {
        cpuxSelected = true;
        return true;
    }
    if (arg == "-m64k") {
        memoryModelKilobytes = 64;
        return true;
    }
    if (arg == "-m1m") {
        memoryModelKilobytes = 1024;
        return true;
    }
    return false;
}

bool HMSP430Linker::uses20BitCodeAddresses() const
{
    return memoryModelKilobytes == 1024 || (cpuxSelected && memoryModelKilobytes == 0);
}

VobjProcessorMode HMSP430Linker::processorMode() const
{
    return cpuxSelected ? VobjProcessorMode::MSP430X : VobjProcessorMode::MSP430;
}

bool HMSP430Linker::fallsThrough(VobjProcessorInsn *insn)
{
    return !m_msp430Optimizer->isUnconditionalTransfer(insn);
}

void HMSP430Linker::checkSectionLimits()
{
    // The sections' ends are the overlap check's, which walked the items just before.
    const VobjList<VobjSection *> &sections = outputModule()->sections;
    for (size_t index = 0; index < sections.size(); ++index) {
        VobjSection *section = sections[index];
        if (memorySpace(section->sectionKind()) > 4)
            continue;
        const uint32_t kind = section->sectionKind();
        const uint64_t limit = kind > VobjSectionKindCode ? 0x10000 : uses20BitCodeAddresses() ? 0x100000 : 0x10000;
        if (sectionItemsEnd(index) > limit) {
            if (std::ostream *message = warnOrError(true))
                *message << "section " << vobjNameView(section->name()) << ": overflows addressable space (max address "
                         << limit << ")" << std::endl;
        }
    }
}

void HMSP430Linker::writeOutput()
{
    if (options().outputFormat == "kxx") {
        writeExecutable(options().outputFileName);
        return;
    }
    std::unique_ptr<CodeBuffer> buffer = createCodeBuffer(options().outputFormat, options().outputFileName);
    if (!buffer)
        fatal("format -F" + options().outputFormat + " not recognised");
    if (!buffer->ok())
        fatal(outputOpenFailure(options().outputFileName, buffer->errorText()));
    writeImage(*buffer);
    // The writer replaces the target only when every byte and the close succeeded.
    if (!buffer->ok())
        fatal(outputWriteFailure(options().outputFileName, buffer->errorText()));
}

int mclinkMain(int argc, char **argv)
{
    ToolDiagnostics diagnostics(argc > 0 ? argv[0] : "mclink");
    // The link's model goes back to the system with the process: taken apart object by object
    // it cost one to three hundredths of the link. Every output is complete and closed when
    // run returns; the model stays reachable, so leak checkers take it as still in use. The
    // pointer is volatile because nothing reads it: a plain one is a dead store the compiler
    // drops, and the whole model then counts as leaked.
    static HMSP430Linker *volatile linker = nullptr;
    // The program ends once its outputs are in place: an old output's storage is freed after.
    releaseReplacedFilesInBackground(true);
    linker = new HMSP430Linker;
    return linker->run(argc, argv);
}
