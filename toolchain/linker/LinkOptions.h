// What the command line asks of one link, as plain data: filled by the command-line parser
// before the link starts and only read by the link's parts afterwards.
#pragma once

#include "objfile/VobjPool.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

class VobjDefBytesInsn;

// Ends the run with an exit status; thrown by every path the program stops on, caught by
// HLinker::run, so the status reaches main without a process exit from deep inside.
struct LinkStop {
    int status;
};

// The linker's ranges carry no tag and use low/high; the namespace keeps them apart from
// the tagged AddressRange of core/, since one program may hold both.
namespace linker {
struct AddressRange {
    uint32_t low;
    uint32_t high; // inclusive
};
} // namespace linker

// The sections of one -T option laid out one after another through its address ranges.
class AddressRangeGroup {
public:
    void reset();
    void seek(uint32_t address);
    // False when the item did not fit and the next range became current: the caller places
    // the fragment again from there. Asked for every item on every layout pass, so the item
    // that fits its range is taken here.
    bool allocate(uint32_t size)
    {
        if (size == 0)
            return true;
        if (currentRange < ranges.size()) {
            const uint64_t end = uint64_t(currentAddress) + size;
            if (end <= uint64_t(ranges[currentRange].high) + 1) {
                currentAddress = uint32_t(end);
                return true;
            }
        }
        return allocateBeyond(size);
    }

    std::vector<linker::AddressRange> ranges;
    std::vector<VobjName> sectionNames;
    uint32_t highestBound = 0;
    size_t currentRange = 0;
    uint32_t currentAddress = 0;

private:
    // An item past the last range or one that does not fit the current one.
    bool allocateBeyond(uint32_t size);
};

enum class ChecksumMethod { Sum = 0, Xor = 1, Crc16 = 2, Crc32 = 3 };

// One checksummed section: how to sum it and the table word that receives the result.
struct ChecksumRequest {
    ChecksumMethod method = ChecksumMethod::Crc16;
    VobjDefBytesInsn *item = nullptr;
};

// A -D symbol: a constant number, or the name of the symbol it stands for.
struct SymbolDefinition {
    VobjName name = nullptr;
    bool constant = false;
    int64_t number = 0;
    VobjName target = nullptr;
};

struct LinkOptions {
    bool debugFlag = false;
    bool verbose = false;
    bool versionFlag = false;
    bool mapFlag = false;
    bool suppressWarnings = false;
    bool warningsAsErrors = false;
    bool automaticLibraries = true;
    std::string outputFormat = "kxx";
    std::string mapFileName;
    std::string outputFileName;
    bool outputFileSet = false;
    std::string programName;
    int32_t optimizationLevel = 0;
    // The -O options that name optimiser passes, in command-line order.
    std::vector<std::string> optimizerOptions;
    std::string libraryDirectory = ".";
    std::string entryName;
    std::vector<std::string> objectPaths;
    std::vector<std::string> archivePaths;
    std::vector<VobjName> libraryNames; // in order of first mention
    std::set<VobjName> keptSymbols;
    std::vector<VobjName> keptSymbolOrder;
    std::vector<std::pair<VobjName, VobjName>> renames;
    std::map<VobjName, VobjName> attributes;
    std::map<VobjName, uint32_t> sectionFlags;
    // In command-line order; a later definition of a name replaces an earlier one.
    std::vector<SymbolDefinition> definitions;
    // -D symbols with a constant value, by name text: the memory segments' names for messages.
    std::map<std::string, int64_t> definedConstants;

    // -T: the placement groups, in option order, and which group holds each section name.
    std::vector<std::unique_ptr<AddressRangeGroup>> groups;
    std::set<VobjName> groupedSectionNames;
    std::vector<VobjName> placementOrder;
    std::map<VobjName, AddressRangeGroup *> sectionGroups;
    // -H, by the bytes of the section name, the order of the table.
    std::map<std::string, ChecksumRequest> checksumRequests;
};
