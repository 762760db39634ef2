// The listing of a module: per section a header and per item its address, first bytes and
// text, with the program's source lines interleaved; a subclass decides where lines go.
#pragma once

#include "objfile/VobjModule.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

// The source files a listing quotes, read once each (also the ones that cannot be found).
class SourceLine {
public:
    SourceLine() = default;
    explicit SourceLine(std::vector<std::string> searchDirectories) : directories(std::move(searchDirectories)) {}
    virtual ~SourceLine() = default;

    // The lines of the file, or null when it cannot be read.
    const std::vector<std::string> *lines(VobjName file);
    // The text of a 1-based line, or "File <name> line <n>" when there is none.
    virtual std::string lookup(VobjName file, int line);

    std::vector<std::string> directories;

protected:
    // Another path for a file found nowhere; empty for none.
    virtual std::string locateFile(const std::string &path);

private:
    std::map<VobjName, std::unique_ptr<std::vector<std::string>>> m_cache;
};

class DumpSections {
public:
    DumpSections(bool showLineNumbers = false, bool showAddresses = false)
        : showLineNumbers(showLineNumbers), showAddresses(showAddresses) {}
    virtual ~DumpSections() = default;

    void listModule(VobjModule *module, SourceLine *sourceLines);
    void listSection(VobjSection *section, SourceLine *sourceLines);
    void listItem(bool isCode, VobjInsn *item, SourceLine *sourceLines, bool allBytes);

    bool showLineNumbers;
    bool showAddresses;
    // Continuation rows for long code items in whole sections (the object lister's -v).
    bool allBytes = false;
    // Bytes of a target address, for the continuation rows of long items (2 on the MSP430).
    int addressSize = 2;

protected:
    // One finished line; address -1 and size 0 for lines that stand for no bytes.
    virtual void emitLine(const std::string &text, int32_t address, int32_t size) = 0;

private:
    bool m_previousWasSource = false;
    std::string m_line;
};
