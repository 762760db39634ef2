// The program cache, the executable load file, the object-file interface and the debug indexes,
// over executables that the suite's assembler and linker build, and over hand-made modules.
#include "core/HException.h"
#include "debugger/SymbolInformation.h"
#include "debugger/VobjDebugProgram.h"
#include "debugger/VobjLoadFile.h"
#include "debugger/VobjObjectFileInterface.h"
#include "debugger/VobjProgramCache.h"
#include "objfile/VobjExpr.h"
#include "objfile/VobjInsn.h"
#include "objfile/VobjModule.h"
#include "objfile/VobjObject.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace {

int runProgramTool(const char *tool, const QStringList &arguments, QString *errors)
{
    QProcess process;
    process.start(QStringLiteral(TARVEX_ROOT_DIR "/bin/") + QLatin1String(tool), arguments);
    if (!process.waitForFinished(60000))
        return -1;
    *errors = QString::fromUtf8(process.readAllStandardError() + process.readAllStandardOutput());
    return process.exitCode();
}

const char *const Source = R"(; counts loop passes in RAM
        .PUBLIC start, table
        .CODE
start:  MOV.W   #0x5A80, &0x0120
loop:   MOV.W   #1000, R15
wait:   DEC.W   R15
        JNZ     wait
        ADD.W   &table, &0x0200
        JMP     loop
        .CONST
table:  .DW    0x1234
)";

class VobjProgramTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        source = dir.filePath(QStringLiteral("count.s"));
        executable = dir.filePath(QStringLiteral("count.kxx"));
        QFile file(source);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(Source);
        file.close();
        build(executable);
    }

    void build(const QString &output)
    {
        const QString object = dir.filePath(QStringLiteral("count.kxo"));
        QString errors;
        ASSERT_EQ(runProgramTool("has", {"-g", source, "-o", object}, &errors), 0) << errors.toStdString();
        ASSERT_EQ(runProgramTool("mclink", {"-g", "-l-", "-TCODE=0xF800-0xFEFF", "-TCONST=0xFF00-0xFFDF", "-GCODE=RXL", "-GCONST=RL",
                                     "-D___RAM_Address=0x200", "-D___RAM_Size=0x100", "-D___ROM_Size=0x800",
                                     "-o", output, object},
                          &errors),
                  0)
            << errors.toStdString();
    }

    QTemporaryDir dir;
    QString source;
    QString executable;
    VobjProgramCache cache;
};

TEST_F(VobjProgramTest, CacheSharesUnchangedFilesAndRereadsRewrittenOnes)
{
    VobjModule *first = cache.acquireModule(executable);
    EXPECT_EQ(cache.acquireModule(executable), first);
    EXPECT_EQ(cache.find(executable)->moduleReferences, 2);

    // A rewrite with a later time gives a new module; the old one stays for its holders.
    QFile::remove(executable);
    build(executable);
    QFile touched(executable);
    ASSERT_TRUE(touched.open(QIODevice::ReadWrite));
    touched.setFileTime(QFileInfo(executable).lastModified().addSecs(5), QFileDevice::FileModificationTime);
    touched.close();
    VobjModule *second = cache.acquireModule(executable);
    EXPECT_NE(second, first);
    EXPECT_EQ(cache.entryCount(), 2u);
    EXPECT_FALSE(first->sections.empty());
    cache.releaseModule(first);
    cache.releaseModule(first);
    EXPECT_EQ(cache.entryCount(), 1u);
    cache.releaseModule(second);
    EXPECT_EQ(cache.entryCount(), 0u);

    try {
        cache.acquireModule(dir.filePath(QStringLiteral("missing.kxx")));
        FAIL();
    } catch (const HException &e) {
        EXPECT_EQ(e.message(), "Can't access " + dir.filePath(QStringLiteral("missing.kxx")).toStdString());
    }
    const QString junk = dir.filePath(QStringLiteral("junk.kxx"));
    QFile bad(junk);
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not an object file at all");
    bad.close();
    EXPECT_THROW(cache.acquireModule(junk), HException);
    EXPECT_EQ(cache.entryCount(), 0u);
}

TEST_F(VobjProgramTest, LoadFileGivesTheLinkedBytesAndReleasesItsModule)
{
    VobjLoadFileFactory factory(&cache);
    EXPECT_STREQ(factory.typeForFileName(QStringLiteral("a.kxx.bak")), "kxx");
    EXPECT_STREQ(factory.typeForFileName(QStringLiteral("a.hex")), "ihex");
    EXPECT_NE(factory.typeForFileName(QStringLiteral("A.KXX")), factory.typeForFileName(QStringLiteral("a.kxx")));
    EXPECT_STREQ(factory.formats().front().type, "kxx");
    {
        std::unique_ptr<LoadFileInterface> load(factory.create(executable, "kxx"));
        ASSERT_TRUE(load);
        EXPECT_TRUE(load->hasSymbols());
        LoadFileSections &sections = load->sections();
        ASSERT_EQ(sections.program.size(), 2u);
        EXPECT_STREQ(sections.program[0]->name(), "CODE");
        EXPECT_EQ(sections.program[0]->address(), 0xF800u);
        // MOV #0x5A80,&0x120 begins the program.
        EXPECT_EQ(sections.program[0]->data(false)[0], 0xB2);
        EXPECT_EQ(sections.program[1]->address(), 0xFF00u);
        EXPECT_EQ(sections.program[1]->size(), 2);
        EXPECT_EQ(cache.entryCount(), 1u);
    }
    EXPECT_EQ(cache.entryCount(), 0u);
}

TEST_F(VobjProgramTest, ObjectFileInterfaceListsSymbolsSectionsAndSegments)
{
    VobjObjectFileInterface info(executable, &cache);
    EXPECT_EQ(info.nextSymbol(), nullptr); // nothing read before the first question
    EXPECT_GT(info.codeSize(), 10u);
    EXPECT_EQ(info.constSize(), 2u);
    EXPECT_EQ(info.dataSize(), 0u);
    info.rewindSymbols();
    std::map<QString, std::unique_ptr<SymbolInformation>> byName;
    while (SymbolInformation *s = info.nextSymbol())
        byName[s->name()].reset(s);
    ASSERT_TRUE(byName.count(QStringLiteral("start")));
    EXPECT_EQ(byName[QStringLiteral("start")]->value(), 0xF800u);
    EXPECT_EQ(byName[QStringLiteral("start")]->symbolClass(), SymbolInformation::Label);
    EXPECT_FALSE(byName[QStringLiteral("start")]->isLocal());
    ASSERT_TRUE(byName.count(QStringLiteral("table")));
    EXPECT_EQ(byName[QStringLiteral("table")]->value(), 0xFF00u);
    ASSERT_TRUE(byName.count(QStringLiteral("CODE")));
    EXPECT_EQ(byName[QStringLiteral("CODE")]->symbolClass(), SymbolInformation::Section);
    for (const auto &entry : byName)
        EXPECT_FALSE(entry.first.contains(QLatin1Char('$')));

    std::vector<SegmentInformation *> segments;
    info.segments(segments);
    ASSERT_EQ(segments.size(), 1u); // ROM has a size but no address
    EXPECT_EQ(segments[0]->name(), QStringLiteral("RAM"));
    EXPECT_EQ(segments[0]->start(), 0x200u);
    EXPECT_EQ(segments[0]->size(), 0x100u);
    std::vector<SectionInformation *> sections;
    info.sections(sections);
    ASSERT_EQ(sections.size(), 2u);
    EXPECT_EQ(sections[0]->start(), 0xF800u);
    for (auto *p : segments)
        delete p;
    for (auto *p : sections)
        delete p;

    VobjObjectFileInterface missing(dir.filePath(QStringLiteral("none.kxx")), &cache);
    EXPECT_EQ(missing.codeSize(), 0u);
    EXPECT_FALSE(missing.isLoaded());
    std::vector<SectionInformation *> none;
    missing.sections(none);
    EXPECT_TRUE(none.empty());
}

TEST_F(VobjProgramTest, DebugProgramMapsAddressesLinesAndSymbols)
{
    VobjDebugProgram *program = cache.acquire(executable);
    ASSERT_NE(program, nullptr);
    EXPECT_EQ(cache.acquire(executable), program);

    // MOV #0x5A80,&0x120 is three words at 0xF800.
    const auto *insn = program->instructionAt(0xF802);
    ASSERT_NE(insn, nullptr);
    EXPECT_EQ(insn->address, 0xF800u);
    uint32_t start = 0, length = 0;
    EXPECT_FALSE(program->lineRangeAt(0xF802, start, length));
    QString file;
    int32_t line = 0;
    EXPECT_FALSE(program->sourceLineOf(0xF802, file, line));
    ASSERT_TRUE(program->sourceLineOf(0xF800, file, line));
    EXPECT_EQ(line, 4);
    EXPECT_TRUE(file.endsWith(QStringLiteral("count.s")));
    ASSERT_TRUE(program->lineRangeAt(0xF800, start, length));
    EXPECT_EQ(start, 0xF800u);
    EXPECT_EQ(length, 6u);
    uint32_t address = 0;
    ASSERT_TRUE(program->addressOfLine(file, 5, address));
    EXPECT_EQ(address, 0xF806u);
    EXPECT_FALSE(program->addressOfLine(file, 1, address));
    const std::vector<int32_t> lines = program->linesOfFile(file);
    EXPECT_NE(std::find(lines.begin(), lines.end(), 9), lines.end());

    VobjSymbol *loop = program->symbolAt(0xF806, true);
    ASSERT_NE(loop, nullptr);
    EXPECT_EQ(vobjNameText(loop->name()), "loop");
    EXPECT_EQ(program->symbolAt(0xF808, true), nullptr);
    EXPECT_EQ(program->symbolAt(0xF808, false), loop);
    EXPECT_EQ(program->symbolAt(0xFFF0, false), nullptr);
    EXPECT_EQ(program->codeSymbolAt(0xF806, true), loop);
    EXPECT_EQ(program->dataSymbolAt(0xF806, true), nullptr);
    ASSERT_NE(program->sectionAt(0xFF01), nullptr);
    EXPECT_EQ(vobjNameText(program->sectionAt(0xFF01)->name()), "CONST");
    EXPECT_EQ(program->dataSymbolAt(0xFF00, true), program->lookupGlobal(QStringLiteral("table")));
    EXPECT_NE(program->lookupGlobal(QStringLiteral("table")), nullptr);

    cache.release(program);
    EXPECT_NE(cache.find(executable)->program, nullptr);
    cache.release(program);
    EXPECT_EQ(cache.entryCount(), 0u);
}

// A module built in memory: one loadable section with a hole, an EEPROM section and one
// section without the load flag.
TEST(VobjLoadFileSections, HolesSplitSectionsAndEepromStaysApart)
{
    auto *module = new VobjModule;
    MemoryArena *previous = setCurrentArena(module->arena());
    VobjSection *code = module->newSection(vobjIntern("CODE"));
    code->setKind(VobjSectionKindCode);
    code->addFlags(0x80000);
    auto place = [](VobjInsn *item, int32_t address) {
        item->address = address;
        return item;
    };
    code->appendInsn(place(new VobjFillInsn(256, 0x11), 0x1000));
    code->appendInsn(place(new VobjFillInsn(0, 0x99), 0x1100));
    code->appendInsn(place(new VobjFillInsn(16, 0x22), 0x2000));
    VobjSection *eeprom = module->newSection(vobjIntern("EE"));
    eeprom->setKind(VobjSectionKindEeprom);
    eeprom->addFlags(0x80000);
    eeprom->appendInsn(place(new VobjFillInsn(4, 0x33), 0x4000));
    VobjSection *data = module->newSection(vobjIntern("BSS"));
    data->setKind(VobjSectionKindZeroData);
    data->appendInsn(place(new VobjFillInsn(8, 0), 0x200));
    setCurrentArena(previous);

    {
        VobjLoadFile load(nullptr, module);
        LoadFileSections &sections = load.sections();
        ASSERT_EQ(sections.program.size(), 2u);
        EXPECT_EQ(sections.program[0]->address(), 0x1000u);
        EXPECT_EQ(sections.program[0]->size(), 256);
        EXPECT_EQ(sections.program[1]->address(), 0x2000u);
        EXPECT_EQ(sections.program[1]->size(), 16);
        EXPECT_EQ(sections.program[1]->data(false)[15], 0x22);
        EXPECT_STREQ(sections.program[1]->name(), "CODE");
        ASSERT_EQ(sections.eeprom.size(), 1u);
        EXPECT_EQ(sections.eeprom[0]->address(), 0x4000u);
    }
    VobjModule::releaseData(module);
}

} // namespace
