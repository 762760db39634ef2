// Sorted indexes over one loaded program: instructions by address, source lines by file, symbols
// by value, scopes and named types; built once per file and shared through the program cache.
#pragma once

#include "objfile/VobjPool.h"

#include <QString>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class VobjInsn;
class VobjLocus;
class VobjModule;
class VobjScope;
class VobjSection;
class VobjSymbol;
class VobjType;

class VobjDebugProgram;

// The lines of each source file that have code, once per locus in module order.
class SourceAddressMapping {
public:
    explicit SourceAddressMapping(VobjDebugProgram *program) : program(program) {}
    virtual ~SourceAddressMapping() = default;
    std::map<VobjName, std::vector<int32_t>> lines;
    VobjDebugProgram *program;
};

class VobjDebugProgram {
public:
    struct Instruction {
        uint32_t address;
        int32_t size;
        VobjInsn *item;
        VobjLocus *locus; // the locus before it in its fragment, or null
    };

    VobjDebugProgram(const QString &path, VobjModule *module);

    VobjModule *module() const { return m_module; }
    const QString &path() const { return m_path; }

    const Instruction *instructionAt(uint32_t address) const;
    bool lineRangeAt(uint32_t address, uint32_t &start, uint32_t &length) const;
    bool sourceLineOf(uint32_t address, QString &file, int32_t &line) const;
    bool addressOfLine(const QString &file, int32_t line, uint32_t &address) const;
    // Where the code of the function entered at `entry` reaches its first statement: the line
    // record that follows the function's own line, past the code that builds the frame and
    // moves the parameters home. False when the function has no such record.
    bool bodyAddress(uint32_t entry, uint32_t &address) const;
    VobjSection *sectionAt(uint32_t address) const;
    VobjSymbol *symbolAt(uint32_t address, bool exact) const;
    VobjSymbol *functionSymbolAt(uint32_t address, bool exact) const;
    VobjSymbol *codeSymbolAt(uint32_t address, bool exact) const;
    VobjSymbol *dataSymbolAt(uint32_t address, bool exact) const;
    VobjScope *innermostScopeAt(uint32_t address) const;
    VobjSymbol *lookupLocal(const QString &name, uint32_t address) const;
    VobjSymbol *lookupGlobal(const QString &name) const;
    // lookupGlobal, then the first module symbol named name or "_" + name: a linked program
    // keeps public names that nothing referenced among its symbols only.
    VobjSymbol *lookupGlobal2(const QString &name) const;
    VobjType *typeByName(const QString &name) const;
    std::vector<int32_t> linesOfFile(const QString &file) const;
    const SourceAddressMapping &sourceMap() const { return *m_sourceMap; }
    // One symbol per address, sorted by address.
    const std::vector<std::pair<uint32_t, VobjSymbol *>> &symbols() const { return m_symbols; }

private:
    VobjModule *m_module;
    std::vector<Instruction> m_instructions;
    std::vector<VobjLocus *> m_loci;
    // The loci as the fragments hold them, a null between fragments, and each one's place.
    std::vector<VobjLocus *> m_lociInOrder;
    std::map<VobjLocus *, size_t> m_locusPlace;
    QString m_path;
    std::vector<std::pair<uint32_t, VobjSymbol *>> m_symbols;
    std::unique_ptr<SourceAddressMapping> m_sourceMap;
    std::map<VobjName, VobjType *> m_types;
    std::map<VobjLocus *, uint32_t> m_locusLength;
};
