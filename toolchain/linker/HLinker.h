// The linker object: the façade of one link over its parts (options, inputs, symbol table,
// live marking, section layout, writer) and the processor's rules behind LinkTarget.
#pragma once

#include "objfile/VobjModule.h"
#include "toolchain/linker/LinkContext.h"
#include "toolchain/linker/LinkInputs.h"
#include "toolchain/linker/LinkOptions.h"
#include "toolchain/linker/LinkSymbolTable.h"
#include "toolchain/linker/LinkTarget.h"
#include "toolchain/linker/LinkWriter.h"
#include "toolchain/linker/LiveMarking.h"
#include "toolchain/linker/SectionLayout.h"

#include <iosfwd>
#include <map>
#include <string>
#include <vector>

class CodeBuffer;
class HOptimizer;

// The item's first to fourth operand; any other index is a fault of the caller.
VobjExpr *vobjItemExpr(VobjInsn *item, int index);

// Renames the module's sections called from; the LINKER's -R option.
void renameModuleSection(VobjModule *module, VobjName from, VobjName to);

class HLinker {
    // The optimiser lays the output out again between passes and reports through the linker.
    friend class HOptimizer;

    // The parts of the link, first so that the references below can name their state.
    LinkContext m_context;
    LinkInputs m_inputs{m_context};
    LinkSymbolTable m_symbols{m_context, m_inputs};
    LiveMarking m_marking{m_context, m_inputs, m_symbols};
    SectionLayout m_layout{m_context, m_inputs};
    LinkWriter m_writer{m_context, m_inputs, m_symbols, m_marking, m_layout};

public:
    HLinker();
    HLinker(const HLinker &) = delete;
    HLinker &operator=(const HLinker &) = delete;
    virtual ~HLinker();

    // The whole program: parse, link, write. Returns the exit status.
    int run(int argc, char **argv);
    // Where progress lines and the map go when no map file is named; standard output.
    void setOutputStream(std::ostream *stream) { m_context.outStream = stream; }

    // Where a program that embeds the linker joins in: its own modules once the object
    // files are read, and a look at what marking reached.
    virtual void afterObjectsRead() {}
    virtual void afterMarking() {}

    // The processor's rules, asked of the target.
    void beforeOptions() { m_context.target->beforeOptions(); }
    bool processOption(const std::string &arg) { return m_context.target->processOption(arg); }
    int memorySpace(uint32_t sectionKind) { return m_context.target->memorySpace(sectionKind); }
    bool fallsThrough(VobjProcessorInsn *insn) { return m_context.target->fallsThrough(insn); }
    void checkSectionLimits() { m_context.target->checkSectionLimits(); }
    void writeOutput() { m_context.target->writeOutput(); }

    // Operations of the parts, by the names the phases use.
    void reportDuplicatePublic(VobjSymbol *entering, VobjSymbol *known)
    {
        m_symbols.reportDuplicatePublic(entering, known);
    }
    VobjSymbol *findPublic(VobjName name) const { return m_symbols.findPublic(name); }
    void breakApartFragments() { m_layout.breakApartFragments(); }
    void checkOverlappingSections() { m_layout.checkOverlappingSections(); }
    uint64_t sectionItemsEnd(size_t index) const { return m_layout.itemsEnd(index); }
    int32_t sectionEnd(VobjName sectionName) { return m_layout.sectionEnd(sectionName); }
    VobjSymbol *makeSectionSymbol(VobjSection *section, const std::string &prefix)
    {
        return m_symbols.makeSectionSymbol(section, prefix);
    }
    VobjSection *findLinkSection(VobjName name) const
    {
        return m_context.outputModule ? m_context.outputModule->findSectionInfo(name) : nullptr;
    }

    void parseChecksumOption(const std::string &text);
    void buildChecksumTable() { m_writer.buildChecksumTable(); }
    void computeChecksums() { m_writer.computeChecksums(); }

    void parseAddressRanges(const std::string &text);
    bool resolveAddresses(bool relax, bool worstCase) { return m_layout.resolveAddresses(relax, worstCase); }
    bool resolveAddressesAgain(bool relax, bool worstCase) { return m_layout.resolveAddressesAgain(relax, worstCase); }
    bool takePlainLayoutAsWorstCase() { return m_layout.takePlainLayoutAsWorstCase(); }
    void placeSection(VobjSection *section, bool relax, bool worstCase)
    {
        m_layout.placeSection(section, relax, worstCase);
    }
    void checkGroupOverflow() { m_layout.checkGroupOverflow(); }
    std::string memorySegmentName(const AddressRangeGroup &group) const
    {
        return m_layout.memorySegmentName(group);
    }

    void addSectionSymbols(VobjSection *section)
    {
        m_symbols.addSectionSymbols(section, m_layout.info(section->name()));
    }
    void resolveUndefined(VobjSymbol *symbol) { m_symbols.resolveUndefined(symbol, nullptr); }

    void transferAttributes() { m_writer.transferAttributes(); }
    void writeLinkOutput() { m_writer.writeLinkOutput(); }
    void printMapSymbols(std::ostream &out, const std::vector<VobjSymbol *> &symbols)
    {
        m_writer.printMapSymbols(out, symbols);
    }
    void writeExecutable(const std::string &path) { m_writer.writeExecutable(path); }
    void writeImage(CodeBuffer &buffer) { m_writer.writeImage(buffer); }

    std::vector<VobjSection *> outputSectionsByName() const { return m_layout.outputSectionsByName(); }

    VobjModule *outputModule() const { return m_context.outputModule; }
    VobjSymbol *entrySymbol() const { return m_marking.entrySymbol(); }
    HOptimizer *optimizer() const { return m_optimizer; }
    const std::map<VobjName, SectionInfo> &sectionInfo() const { return m_layout.sectionInfo(); }
    // What the command line asked for; filled before the link starts.
    LinkOptions &options() { return m_context.options; }
    const LinkOptions &options() const { return m_context.options; }

    // The link state, held by the parts.
    std::vector<VobjModule *> &modules;
    std::vector<VobjModule *> &archiveModules;
    VobjNameIndex<VobjSymbol *> &publics;

protected:
    // The processor's linker names its rules and its optimiser before the link runs.
    void setTarget(LinkTarget *target) { m_context.target = target; }

    std::ostream *warnOrError(bool evenWhenSuppressed) { return m_context.warnOrError(evenWhenSuppressed); }
    ToolDiagnostics &diag() const { return m_context.diag(); }
    int errorCount() const { return m_context.errorCount(); }
    std::ostream &out() const { return m_context.out(); }
    void progress(const char *line) { m_context.progress(line); }
    [[noreturn]] void stop(int status) const { m_context.stop(status); }
    [[noreturn]] void fatal(const std::string &message) const { m_context.fatal(message); }

    void parseArguments(int argc, char **argv);
    void runPhases();

    HOptimizer *m_optimizer = nullptr; // owned by the processor's linker
};
