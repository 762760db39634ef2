// What a debugger knows about one loaded program file, handed to the symbols and memory
// usage windows as owned records.
#pragma once

#include <QString>

#include <cstdint>
#include <vector>

class SectionInformation;
class SegmentInformation;
class SymbolInformation;

class ObjectFileInterface {
public:
    virtual ~ObjectFileInterface() = default;
    virtual std::uint32_t codeSize() = 0;
    virtual std::uint32_t dataSize() = 0;
    virtual std::uint32_t constSize() = 0;
    // Builds the symbol list on first use and moves to its first record.
    virtual void rewindSymbols() = 0;
    // A new record the caller owns, or null at the end.
    virtual SymbolInformation *nextSymbol() = 0;
    virtual void segments(std::vector<SegmentInformation *> &list) = 0;
    virtual void sections(std::vector<SectionInformation *> &list) = 0;
    virtual QString fileName() = 0;
};
