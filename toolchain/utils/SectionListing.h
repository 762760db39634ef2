// The section dump of mclist: every section's header, then each item's address, first bytes
// and text, with the source lines that the module's source positions point at interleaved.
#pragma once

#include "objfile/VobjModule.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

// Source files of a listing, read once each (also the ones that could not be found).
class SourceLines {
public:
    explicit SourceLines(std::vector<std::string> searchPath) : m_searchPath(std::move(searchPath)) {}

    // Line numbers count from 1; a line that cannot be had reads "File <name> line <n>".
    std::string lookup(VobjFilename *file, int32_t line);

private:
    const std::vector<std::string> *lines(VobjFilename *file);

    std::vector<std::string> m_searchPath;
    std::map<VobjName, std::unique_ptr<std::vector<std::string>>> m_cache;
};

class SectionListing {
public:
    virtual ~SectionListing() = default;

    void listModule(VobjModule *module, SourceLines *sourceLines);
    void listSection(VobjSection *section, SourceLines *sourceLines);
    void listItem(bool isCode, VobjInsn *item, SourceLines *sourceLines);

    bool allBytes = false;
    bool profiling = false;

protected:
    // address -1 and size 0 for lines that stand for no bytes.
    virtual void emitLine(const std::string &text, int32_t address, int32_t size) = 0;

private:
    bool m_previousWasSource = false;
};
