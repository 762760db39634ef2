// What the symbols and memory-usage windows learn about an object file or executable of the
// suite's own format, read through the shared program cache on the first question.
#pragma once

#include "ObjectFileInterface.h"

#include <set>
#include <utility>
#include <vector>

class VobjModule;
class VobjProgramCache;
class VobjSymbol;

class VobjObjectFileInterface : public ObjectFileInterface {
public:
    VobjObjectFileInterface(const QString &path, VobjProgramCache *cache);
    ~VobjObjectFileInterface() override;

    std::uint32_t codeSize() override;
    std::uint32_t dataSize() override;
    std::uint32_t constSize() override;
    void rewindSymbols() override;
    SymbolInformation *nextSymbol() override;
    void segments(std::vector<SegmentInformation *> &list) override;
    void sections(std::vector<SectionInformation *> &list) override;
    QString fileName() override { return m_path; }
    // False when the file could not be read: segments and sections then add nothing.
    bool isLoaded();

private:
    void load();
    void release();
    void addSymbol(VobjSymbol *symbol, bool local);

    std::vector<SymbolInformation *> m_symbols;
    size_t m_cursor = 0;
    VobjModule *m_module = nullptr;
    QString m_path;
    bool m_loaded = false;
    std::set<VobjSymbol *> m_seen;
    // Name and value of every symbol listed: a module's scope also names the publics it
    // defines or imports, and those copies are the same symbol.
    std::set<std::pair<QString, std::uint32_t>> m_listed;
    VobjProgramCache *m_cache;
    std::uint32_t m_codeBytes = 0;
    std::uint32_t m_dataBytes = 0;
    std::uint32_t m_constBytes = 0;
};
