// The linker object: every piece of state of one link and the virtual operations where a
// processor's linker adds its rules; the phases, placement and output live in their own files.
#pragma once

#include "objfile/VobjModule.h"
#include "toolchain/linker/LinkOptions.h"

#include <iosfwd>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class CodeBuffer;
class HOptimizer;
class ToolDiagnostics;
class VobjDefBytesInsn;

struct SectionInfo {
    int32_t placedAddress = 0;
    bool placed = false;
    AddressRangeGroup *group = nullptr;
    VobjSymbol *beginSymbol = nullptr;
    VobjSymbol *endSymbol = nullptr;
};

// The checksum of a buffer by one of the -H methods.
uint32_t computeChecksum(ChecksumMethod method, const uint8_t *data, size_t length);

// Lowest address and highest address + size over the placed items; 0 when none is placed.
int32_t sectionContentStart(VobjSection *section);
int32_t sectionContentEnd(VobjSection *section);

// The item's first to fourth operand; any other index is a fault of the caller.
VobjExpr *vobjItemExpr(VobjInsn *item, int index);

// Renames the module's sections called from; the LINKER's -R option.
void renameModuleSection(VobjModule *module, VobjName from, VobjName to);

class HLinker {
    // The optimiser lays the output out again between passes and reports through the linker.
    friend class HOptimizer;

public:
    HLinker();
    HLinker(const HLinker &) = delete;
    HLinker &operator=(const HLinker &) = delete;
    virtual ~HLinker();

    // The whole program: parse, link, write. Returns the exit status.
    int run(int argc, char **argv);
    // Where progress lines and the map go when no map file is named; standard output.
    void setOutputStream(std::ostream *stream) { m_out = stream; }

    // Virtual operations in their slot order.
    virtual void reportDuplicatePublic(VobjSymbol *entering, VobjSymbol *known);
    virtual void beforeAddressResolution() {}
    virtual bool afterAddressResolution() { return false; }
    virtual void afterMarking() {}
    virtual void beforeDoLink() {}
    virtual void beforeMapListing() {}
    virtual void checkOverlappingSections();
    virtual void checkSectionLimits() {}
    virtual void writeOutput() = 0;
    virtual bool processOption(const std::string &arg)
    {
        (void)arg;
        return false;
    }
    virtual void beforeOptions() {}
    virtual void beginResolutionRound() {}
    virtual bool endResolutionRound() { return false; }
    virtual void oneArgumentHook(void *) {}
    virtual int memorySpace(uint32_t sectionKind) = 0;
    virtual void afterObjectsRead() {}
    // Whether control can run on from the instruction into the next item; the optimiser's
    // knowledge, which the fragment cutting needs before any optimiser exists.
    virtual bool fallsThrough(VobjProcessorInsn *insn) = 0;

    // Helpers of the phases.
    VobjSymbol *findPublic(VobjName name) const;
    void breakApartFragments();
    int32_t sectionEnd(VobjName sectionName);
    VobjSymbol *makeSectionSymbol(VobjSection *section, const std::string &prefix);
    VobjSection *findLinkSection(VobjName name) const;

    void parseChecksumOption(const std::string &text);
    void buildChecksumTable();
    void computeChecksums();

    void parseAddressRanges(const std::string &text);
    bool resolveAddresses(bool relax, bool worstCase);
    void placeSection(VobjSection *section, bool relax, bool worstCase);
    // Every section that ends beyond its group's last range is an error naming the bytes it
    // needs, the memory it had and the shortfall.
    void checkGroupOverflow();
    // The memory segment (from the build's ___NAME_Address/___NAME_Size symbols) that holds
    // the group's ranges; empty when none does.
    std::string memorySegmentName(const AddressRangeGroup &group) const;

    void addSectionSymbols(VobjSection *section);
    void resolveUndefined(VobjSymbol *symbol);

    void transferAttributes();
    void writeLinkOutput();
    void printMapSymbols(std::ostream &out, const std::vector<VobjSymbol *> &symbols);
    void writeExecutable(const std::string &path);
    void writeImage(CodeBuffer &buffer);

    // Output sections sorted by their name text, the order the image and encoding use.
    std::vector<VobjSection *> outputSectionsByName() const;

    VobjModule *outputModule() const { return m_outputModule; }
    VobjSymbol *entrySymbol() const { return m_entrySymbol; }
    HOptimizer *optimizer() const { return m_optimizer; }
    const std::map<VobjName, SectionInfo> &sectionInfo() const { return m_sectionInfo; }
    // What the command line asked for; filled before the link starts.
    LinkOptions &options() { return m_options; }
    const LinkOptions &options() const { return m_options; }

protected:
    // Reports a warning, or an error under -we; silent under -w unless forced.
    std::ostream *warnOrError(bool evenWhenSuppressed);
    ToolDiagnostics &diag() const;
    int errorCount() const;
    std::ostream &out() const { return *m_out; }
    void progress(const char *line);
    [[noreturn]] void stop(int status) const { throw LinkStop{status}; }
    [[noreturn]] void fatal(const std::string &message) const;

    void parseArguments(int argc, char **argv);
    void defineSymbols();
    void runPhases();
    void readObjectFiles();
    void readArchives();
    void readArchive(const std::string &path);
    void collectPublics();
    void findEntrySymbol();
    void markReachable();
    void checkRequiredPlacement();
    void transferFragments();
    void processLinkIf();

public:
    // Link state.
    std::vector<VobjModule *> modules;
    std::vector<VobjModule *> archiveModules;
    std::map<VobjName, VobjSymbol *> publics;

protected:
    VobjModule *m_outputModule = nullptr;
    VobjSymbol *m_entrySymbol = nullptr;
    HOptimizer *m_optimizer = nullptr; // owned by the processor's linker
    VobjModule *m_checksumModule = nullptr;
    VobjSection *m_checksumSection = nullptr;
    std::set<VobjName> m_reportedUndefined;
    std::map<VobjName, SectionInfo> m_sectionInfo;
    std::vector<std::unique_ptr<AddressRangeGroup>> m_ownGroups; // of unplaced sections
    std::vector<std::vector<std::pair<uint32_t, uint32_t>>> m_spaces; // overlap intervals
    bool m_changed = false;
    // A section did not fit its memory: what overlaps and limits would add is its echo.
    bool m_groupOverflow = false;
    int m_placedErrors = 0; // errors written with a source place instead of the program name
    std::ostream *m_out;
    LinkOptions m_options;
};
