// Test fixtures for the linker: modules built through the object model (labels, publics,
// references, instructions and data) and a linker run in-process with captured output.
#pragma once

#include "core/HException.h"
#include "core/ToolDiagnostics.h"
#include "objfile/MSP430InstructionSet.h"
#include "objfile/VobjMSP430Reader.h"
#include "objfile/VobjMSP430Insn.h"
#include "toolchain/linker/HMSP430Linker.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sstream>
#include <string>
#include <vector>

// One module made by hand, as the assembler would leave it after reading its source.
class ModuleBuilder {
public:
    explicit ModuleBuilder(const std::string &fileName = "m.kxo") : module(new VobjModule)
    {
        m_previous = setCurrentArena(module->arena());
        module->fileName = vobjIntern(fileName);
    }
    ~ModuleBuilder() { setCurrentArena(m_previous); }

    VobjSection *section(const std::string &name, uint32_t flags = VobjSectionKindCode)
    {
        VobjSection *s = module->findSectionInfo(vobjIntern(name));
        if (!s) {
            s = module->newSection(vobjIntern(name));
            s->flags = flags;
        }
        m_current = s;
        return s;
    }
    // A label; public ones enter the module's public map.
    VobjSymbol *label(const std::string &name, bool isPublic = true)
    {
        auto *marker = new VobjMarker;
        marker->setName(vobjIntern(name));
        m_current->appendInsn(marker);
        VobjSymbol *symbol = symbolNamed(name);
        symbol->value = new VobjMarkerExpr(marker);
        marker->symbol = symbol;
        if (isPublic)
            module->addPublic(symbol);
        return symbol;
    }
    // A symbol of the module, undefined until a label or the linker gives it a value.
    VobjSymbol *symbolNamed(const std::string &name)
    {
        if (VobjSymbol *s = module->findSymbol(vobjIntern(name)))
            return s;
        auto *symbol = new VobjSymbol(vobjIntern(name));
        symbol->setScope(module);
        module->addSymbol(symbol);
        return symbol;
    }
    VobjExpr *ref(const std::string &name) { return new VobjSymbolExpr(symbolNamed(name)); }
    VobjExpr *num(int64_t value) { return new VobjConstExpr(value); }
    VobjMSP430Insn *insn(uint32_t word, VobjExpr *source = nullptr, VobjExpr *destination = nullptr)
    {
        auto *item = new VobjMSP430Insn(word, source, destination, true);
        m_current->appendInsn(item);
        return item;
    }
    void word(VobjExpr *value) { m_current->appendInsn(new VobjDefBytesInsn(value, 2)); }
    void byte(int64_t value) { m_current->appendInsn(new VobjDefBytesInsn(num(value), 1)); }
    void space(int64_t count) { m_current->appendInsn(new VobjSpaceInsn(num(count))); }
    void origin(int32_t offset) { m_current->appendInsn(new VobjOriginInsn(offset)); }
    void linkIf(VobjExpr *condition) { m_current->appendInsn(new VobjLinkIf(condition)); }
    void endLinkIf() { m_current->appendInsn(new VobjEndLinkIf); }
    void brk() { m_current->appendInsn(new VobjBreakInsn); }
    // Starts a new fragment, as a break in the source does.
    void fragment() { m_current->newFragment(); }
    // The source position of the items that follow.
    void locus(const std::string &file, int32_t line)
    {
        auto *filename = new VobjFilename(vobjIntern(file));
        m_current->appendInsn(filename);
        m_current->appendInsn(new VobjLocus(line, VobjLocusPlaced, filename));
    }

    VobjModule *module;

private:
    VobjSection *m_current = nullptr;
    MemoryArena *m_previous;
};

// A linker whose object files are modules built in memory: they join the list right after
// the (empty) files named on the command line are read.
class TestLinker : public HMSP430Linker {
public:
    void afterObjectsRead() override
    {
        for (VobjModule *module : injected)
            modules.push_back(module);
    }
    std::vector<VobjModule *> injected;
};

struct LinkResult {
    int status = -1;
    std::string diagnostics;
    std::string output; // progress lines and the map on standard output
};

// Runs a link in-process: "in.kxo" (an empty file) stands for the inputs unless the
// arguments name files of their own.
class LinkFixture {
public:
    LinkFixture() { (void)QFile(QString::fromStdString(path("in.kxo"))).open(QIODevice::WriteOnly); }

    std::string path(const std::string &name) const { return (m_dir.path() + "/").toStdString() + name; }

    LinkResult link(std::vector<std::string> args, bool addInput = true)
    {
        if (addInput)
            args.insert(args.begin(), path("in.kxo"));
        args.insert(args.begin(), "mclink");
        std::vector<char *> argv;
        for (std::string &a : args)
            argv.push_back(a.data());
        std::ostringstream errors;
        std::ostringstream output;
        LinkResult result;
        {
            ToolDiagnostics diagnostics("mclink", errors);
            linker.setOutputStream(&output);
            result.status = linker.run(int(argv.size()), argv.data());
        }
        result.diagnostics = errors.str();
        result.output = output.str();
        return result;
    }

    QByteArray read(const std::string &name) const
    {
        QFile f(QString::fromStdString(path(name)));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    bool exists(const std::string &name) const { return QFile::exists(QString::fromStdString(path(name))); }

    TestLinker linker;

private:
    QTemporaryDir m_dir;
};

// MSP430 words the tests build programs from.
namespace msp {
constexpr uint32_t movImmToAbs = 0x40B2; // MOV #x,&y
constexpr uint32_t movImmToReg(unsigned r) { return 0x4030 | r; } // MOV #x,Rn
constexpr uint32_t callImm = 0x12B0; // CALL #x
constexpr uint32_t ret = 0x4130;
constexpr uint32_t jmp = 0x3C00;
constexpr uint32_t jnz = 0x2000;
constexpr uint32_t nop = 0x4303;
} // namespace msp
