// Object files for the utilities' tests, made through the object model and its writer, and
// a runner for the real programs, so every test goes through the tools' own command lines.
#pragma once

#include "objfile/VobjModule.h"
#include "objfile/VobjWriter.h"
#include "toolchain/utils/ObjectUtilities.h"

#include <QProcess>
#include <QTemporaryDir>

#include <fstream>
#include <sstream>
#include <string>

struct ToolRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs bin/<tool> in dir; the program path in messages reads as the bare tool name.
inline ToolRun runTool(const QString &tool, const QStringList &args, const QString &dir)
{
    QProcess process;
    process.setWorkingDirectory(dir);
    const QString program = QStringLiteral(TARVEX_ROOT_DIR "/bin/") + tool;
    process.start(program, args);
    process.waitForFinished(60000);
    ToolRun run;
    run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput().toStdString();
    run.err = process.readAllStandardError().replace(program.toUtf8(), tool.toUtf8()).toStdString();
    return run;
}

inline std::string readFileText(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void writeFileText(const std::string &path, const std::string &text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// A module whose objects live in its own arena for as long as the builder does.
class ModuleBuilder {
public:
    ModuleBuilder() : module(new VobjModule), m_previous(setCurrentArena(module->arena())) {}
    ~ModuleBuilder()
    {
        setCurrentArena(m_previous);
        VobjModule::releaseData(module);
    }
    ModuleBuilder(const ModuleBuilder &) = delete;
    ModuleBuilder &operator=(const ModuleBuilder &) = delete;

    VobjSection *section(const char *name, uint32_t kind, uint32_t attributes)
    {
        VobjSection *s = module->newSection(vobjIntern(name));
        s->setKind(kind);
        s->addFlags(attributes);
        return s;
    }

    template <class Item>
    Item *place(VobjSection *s, Item *item, int32_t address)
    {
        item->address = address;
        s->appendInsn(item);
        if constexpr (std::is_same_v<Item, VobjDefBytesInsn>)
            item->encode();
        return item;
    }

    VobjDefBytesInsn *bytes(VobjSection *s, int32_t address, int64_t value, int32_t width)
    {
        return place(s, new VobjDefBytesInsn(new VobjConstExpr(value), width), address);
    }

    void write(const std::string &path)
    {
        VobjWriter writer(false);
        module->write(writer);
        writer.writeFile(path);
    }

    VobjModule *module;

private:
    MemoryArena *m_previous;
};

constexpr uint32_t CodeAttributes = SectionAttributeRead | SectionAttributeExecute | SectionAttributeLoad;
constexpr uint32_t DataAttributes = SectionAttributeRead | SectionAttributeWrite | SectionAttributeLoad;

// A small linked program: code with source positions, initialised data, uninitialised data
// (not loaded), EEPROM contents, a reset vector, symbols, an attribute and a priority.
inline void writeProgram(const std::string &path, const std::string &sourceName)
{
    ModuleBuilder b;
    VobjModule *m = b.module;
    m->setAttribute(vobjIntern("tool"), vobjIntern("has"));
    m->setAttribute(vobjIntern("device"), vobjIntern("MSP430F149"));
    m->linkOrderPriority = 5;

    VobjSection *code = b.section("CODE", VobjSectionKindCode, CodeAttributes);
    auto *file = new VobjFilename(vobjIntern(sourceName));
    auto *locus1 = b.place(code, new VobjLocus(2, VobjLocusPlaced, file), 0xF000);
    auto *start = b.place(code, new VobjMarker(), 0xF000);
    start->setName(vobjIntern("start"));
    b.bytes(code, 0xF000, 0x4031, 2);
    b.bytes(code, 0xF002, 0x0A00, 2);
    b.place(code, new VobjLocus(3, VobjLocusPlaced, file), 0xF004);
    b.place(code, new VobjSpaceInsn(new VobjConstExpr(4)), 0xF004);
    b.bytes(code, 0xF008, 'A', 1);
    b.bytes(code, 0xF009, 200, 1);

    VobjSection *data = b.section("IDATA0", VobjSectionKindData, DataAttributes);
    b.bytes(data, 0x0200, 0x0102, 2);
    VobjSection *bss = b.section("UDATA0", VobjSectionKindZeroData,
                                 SectionAttributeRead | SectionAttributeWrite);
    b.place(bss, new VobjSpaceInsn(new VobjConstExpr(6)), 0x0202);
    VobjSection *eeprom = b.section("EEPROM", VobjSectionKindEeprom, SectionAttributeLoad);
    b.bytes(eeprom, 0x1000, 0xAA, 1);
    b.bytes(eeprom, 0x1001, 0xBB, 1);
    VobjSection *vectors = b.section("INTVEC", VobjSectionKindConst, SectionAttributeRead | SectionAttributeLoad);
    b.bytes(vectors, 0xFFFE, 0xF000, 2);
    b.section("EMPTY", VobjSectionKindCode, CodeAttributes);

    auto *mainSymbol = new VobjSymbol(vobjIntern("main"));
    mainSymbol->value = new VobjMarkerExpr(start);
    mainSymbol->locus = locus1;
    mainSymbol->setScope(m);
    m->addSymbol(mainSymbol);
    m->addPublic(mainSymbol);
    auto *limit = new VobjSymbol(vobjIntern("limit"));
    limit->value = new VobjConstExpr(42);
    limit->patchable = true;
    m->addSymbol(limit);
    auto *later = new VobjSymbol(vobjIntern("later"));
    later->value = new VobjSymbolExpr(limit);
    m->addSymbol(later);
    m->addPublic(later);

    b.write(path);
}
