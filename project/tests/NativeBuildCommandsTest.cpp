// The native tools' command lines: the compile argument order, section and optimisation
// options, the standard libraries, the memory-map defines and placements, image and archive.
#include "project/build/Builder.h"
#include "project/flavours/native/VobjProjectSystem.h"
#include "project/model/ProjectElement.h"
#include "properties/MacroSystem.h"
#include "properties/PropertyClass.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

class HookedSystem : public VobjProjectSystem {
public:
    using VobjProjectSystem::VobjProjectSystem;
    bool addTargetToolOptions(ProjectElement *, const QString &, BuildKind, QStringList &arguments,
                              Builder *) override
    {
        arguments.append(QStringLiteral("-mhook"));
        return true;
    }
    void addTargetDefines(ProjectElement *, const QString &, QStringList &arguments) override
    {
        arguments.append(QStringLiteral("-D__TARGET_HOOK"));
    }
};

// A target hook that has something to say about every command it is asked to complete.
class TalkativeSystem : public HookedSystem {
public:
    using HookedSystem::HookedSystem;
    bool addTargetToolOptions(ProjectElement *node, const QString &configuration, BuildKind kind,
                              QStringList &arguments, Builder *builder) override
    {
        if (builder)
            builder->logWarning(QStringLiteral("hook consulted"));
        return HookedSystem::addTargetToolOptions(node, configuration, kind, arguments, builder);
    }
};

// Collects command lines and warnings; a command named "writeopts" writes the options file
// in place of running, as a pre-compile command that makes it would.
class CollectingBuilder : public ExportBuilder {
public:
    void runCommand(const QString &directory, const QStringList &arguments, const QString &output) override
    {
        if (arguments.value(0) == QLatin1String("writeopts")) {
            QFile file(arguments.value(1));
            file.open(QIODevice::WriteOnly | QIODevice::Truncate);
            file.write("-Xfromfile\n");
        }
        ExportBuilder::runCommand(directory, arguments, output);
    }
    void logWarning(const QString &text) override { warnings.append(text); }
    QString text() const { return lines().join(QLatin1Char('\n')) + QLatin1Char('\n'); }

    QStringList warnings;
};

class NativeCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!QCoreApplication::instance()) {
            static int argc = 1;
            static char name[] = "project_tests";
            static char *argv[] = {name, nullptr};
            static QCoreApplication app(argc, argv);
        }
        macros = std::make_unique<MacroSystem>();
        setMacroSystem(macros.get());
        makeSolution(std::make_unique<HookedSystem>(QString(), QStringList()));
    }
    // A solution with one executable project holding main.c, over the given system.
    void makeSolution(std::unique_ptr<HookedSystem> over)
    {
        system.reset();
        system = std::move(over);
        root = system->newSolution(QStringLiteral("S"), dir.path());
        app = system->newProject(root, QStringLiteral("App"), dir.filePath(QStringLiteral("App")),
                                 QStringLiteral("Executable"));
        file = new ProjectElement(QStringLiteral("file"));
        app->addChild(file);
        file->setFileName(QStringLiteral("main.c"));
        store(app, "build_toolchain_directory", "/tc");
    }
    void TearDown() override
    {
        system.reset();
        setProjectSystem(nullptr);
        setMacroSystem(nullptr);
    }
    void store(ProjectElement *node, const char *key, const char *value)
    {
        system->storePropertyValue(node, QString::fromUtf8(key), QStringLiteral("Common"), QString::fromUtf8(value));
    }
    QStringList compile(int kind)
    {
        QStringList arguments;
        QString error;
        EXPECT_TRUE(system->compileArguments(file, debug, kind, QStringLiteral("main.c"), QStringLiteral("main.kxo"),
                                             arguments, error))
            << error.toStdString();
        return arguments;
    }
    QStringList link(QString *error = nullptr, QStringList *messages = nullptr)
    {
        QStringList arguments, notes;
        QString failure;
        const bool ok = system->linkArguments(app, debug, QStringLiteral("out/app.kxx"), {QStringLiteral("a.kxo")},
                                              arguments, failure, notes);
        if (error)
            *error = failure;
        else
            EXPECT_TRUE(ok) << failure.toStdString();
        if (messages)
            *messages = notes;
        return ok ? arguments : QStringList();
    }
    QString writeMap(const char *text)
    {
        const QString path = dir.filePath(QStringLiteral("map.xml"));
        QFile out(path);
        out.open(QIODevice::WriteOnly | QIODevice::Truncate);
        out.write(text);
        return path;
    }

    const QString debug = QStringLiteral("Debug");
    QTemporaryDir dir;
    std::unique_ptr<MacroSystem> macros;
    std::unique_ptr<HookedSystem> system;
    ProjectElement *root = nullptr;
    ProjectElement *app = nullptr;
    ProjectElement *file = nullptr;
};

TEST_F(NativeCommands, CompileArgumentOrder)
{
    for (const char *key : {"build_quietly", "c_undefine_all_preprocessor_definitions", "build_debug_information",
                            "build_treat_warnings_as_errors", "build_suppress_warnings", "c_enforce_ansi_checking",
                            "double_is_float"})
        store(app, key, "No");
    store(app, "c_ignore_includes", "Yes");
    store(app, "build_use_hardware_multiplier", "No");
    EXPECT_EQ(compile(2), QStringList({"/tc/bin/mccomp", "-V", "-D__TARVEX", "-D__TARVEX_MAJOR_VERSION=3",
                                       "-D__TARVEX_MINOR_VERSION=1", "-D__TARVEX_REVISION=2", "-D__TARGET_HOOK",
                                       "-O-9", "-Orl", "main.c", "-o", "main.kxo"}));

    store(app, "build_quietly", "Yes");
    store(app, "default_code_section", "  CODE  ");
    store(app, "default_data_section", " MYDATA ");
    store(app, "optimize_register_allocation", "Sometimes");
    store(app, "build_use_hardware_multiplier", "Inline");
    store(app, "c_undefine_all_preprocessor_definitions", "Yes");
    EXPECT_EQ(compile(2), QStringList({"/tc/bin/mccomp", "-O-9", "-Rd,MYDATA", "-mmpyinl", "main.c", "-o",
                                       "main.kxo"}));
    store(app, "double_is_float", "Yes");
    store(app, "c_enforce_ansi_checking", "Yes");
    EXPECT_EQ(compile(4), QStringList({"/tc/bin/has", "-Rd,MYDATA", "main.c", "-o", "main.kxo"}));
}

TEST_F(NativeCommands, MissingOptionsFileAbandonsStep)
{
    store(app, "asm_additional_options_from_file", "/no/such/options");
    QStringList arguments;
    QString error;
    EXPECT_FALSE(system->compileArguments(file, debug, 4, QStringLiteral("a.s"), QStringLiteral("a.kxo"), arguments,
                                          error));
    EXPECT_EQ(error, QStringLiteral("Cannot load options file: /no/such/options"));
}

TEST_F(NativeCommands, LinkOptimisationsLibrariesAndMemoryMap)
{
    store(app, "linker_memory_map_file", writeMap(R"(<!DOCTYPE Board_Memory_Definition_File>
<Root name="Board">
  <MemorySegment name="FLASH" start="0x8000" size="0x8000">
    <ProgramSection name="RESET" start="0xFFFE" size="2"/>
    <ProgramSection name="CODE"/>
    <ProgramSection name="CONST" load="Yes"/>
  </MemorySegment>
  <MemorySegment name="RAM" start="0x200" size="0x800" addressSpace="DATA"/>
</Root>)")
                                                  .toUtf8()
                                                  .constData());
    store(app, "build_quietly", "Yes");
    store(app, "build_debug_information", "No");
    store(app, "link_include_standard_libraries", "Yes");
    store(app, "link_standard_libraries_directory", "/lib");
    store(app, "link_use_multi_threaded_libraries", "Yes");
    store(app, "build_use_hardware_multiplier", "No");
    store(app, "double_is_float", "No");
    store(app, "optimize_cross_calling", "Maximum");
    store(app, "linker_cross_call_maximum_passes", "00");
    store(app, "optimize_sections", "CODE;CONST");
    store(app, "linker_checksum_sections", "CODE");
    store(app, "linker_checksum_algorithm", "CRC32");
    store(app, "linker_heap_size", "256");
    store(app, "linker_map_file", "Yes");
    const QStringList arguments = link();
    ASSERT_FALSE(arguments.isEmpty());
    EXPECT_EQ(arguments.mid(0, 2), QStringList({"/tc/bin/mclink", "a.kxo"}));
    EXPECT_FALSE(arguments.contains(QStringLiteral("-V")));
    EXPECT_EQ(arguments.mid(2, 5), QStringList({"/lib/libc_sd.kxa", "/lib/libm_sd.kxa", "/lib/libdebugio_sd.kxa",
                                                "/lib/libvfprintf_sd.kxo", "/lib/libvfscanf_sd.kxo"}));
    EXPECT_TRUE(arguments.at(7).startsWith(QStringLiteral("-D___vfprintf=___vfprintf_")));
    for (const char *expected : {"-Oxcx=6", "-Oxcp=00", "-Oph", "-Ofl", "-Odc", "-Ojt", "-Oz=CODE,CONST",
                                 "-HCODE=crc32", "-Dheap_size=256", "-GCONST=L"})
        EXPECT_TRUE(arguments.contains(QString::fromUtf8(expected))) << expected;
    // Segments in reverse file order, sections in file order.
    const QStringList placement{"-D___RAM_Address=512", "-D___RAM_Size=2048", "-D__RAM_DATA=1",
                                "-D___FLASH_Address=32768", "-D___FLASH_Size=32768", "-TRESET=fffe-ffff"};
    const int first = arguments.indexOf(placement.first());
    ASSERT_GE(first, 0);
    EXPECT_EQ(arguments.mid(first, placement.size()), placement);
    EXPECT_EQ(arguments.mid(first + placement.size(), 2), QStringList({"-GCONST=L", "-TCODE,CONST=8000-fffd"}));
    // A segment without sections adds no -T with an empty name list.
    for (const QString &argument : arguments)
        EXPECT_FALSE(argument.startsWith(QStringLiteral("-T="))) << argument.toStdString();
    EXPECT_EQ(arguments.mid(arguments.size() - 7),
              QStringList({"-RLIBC_CODE=CODE", "-RLIBC_CONST=CONST", "-RLIBC_IDATA0=IDATA0", "-RLIBC_UDATA0=UDATA0",
                           "-Mout/app.map", "-o", "out/app.kxx"}));
}

// The run-time finds the multiplier at ___MPY_Address, whichever width the device's block has.
TEST_F(NativeCommands, TheDevicesMultiplierBlockGivesTheMultiplierAddress)
{
    store(app, "linker_memory_map_file", "");
    for (const char *segment : {"MPY", "MPY32"}) {
        const std::string segments = std::string("FLASH RX 0x8000 0x8000;") + segment + " RW 0x4C0 0x30";
        store(app, "linker_section_placements_segments", segments.c_str());
        QString error;
        const QStringList arguments = link(&error);
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        EXPECT_TRUE(arguments.contains(QStringLiteral("-D___MPY_Address=1216"))) << segment;
    }
}

TEST_F(NativeCommands, LinkWithoutMemoryMapFails)
{
    store(app, "linker_memory_map_file", "");
    QString error;
    link(&error);
    EXPECT_EQ(error, QStringLiteral("no memory map file specified"));
    store(app, "linker_section_placements_segments", "FLASH RX 0x8000 0x8000");
    error.clear();
    const QStringList arguments = link(&error);
    EXPECT_TRUE(error.isEmpty());
    EXPECT_TRUE(arguments.contains(QStringLiteral("-D___FLASH_Size=32768")));
}

TEST_F(NativeCommands, ImageListingAndArchive)
{
    QString image;
    EXPECT_TRUE(system->imageArguments(app, debug, QStringLiteral("out/app.kxx"), QStringLiteral("/p/out/app.kxx"), image)
                    .isEmpty());
    store(app, "linker_output_format", "hex");
    store(app, "pad_space", "Yes");
    store(app, "pad_space_value", "ff");
    EXPECT_EQ(system->imageArguments(app, debug, QStringLiteral("out/app.kxx"), QStringLiteral("/p/out/app.kxx"), image),
              QStringList({"/tc/bin/hex", "out/app.kxx", "-o", "out/app", "-Fhex", "-Pff"}));
    EXPECT_EQ(image, QStringLiteral("/p/out/app.hex"));
    store(app, "linker_absolute_listing", "Yes");
    QString listing;
    EXPECT_EQ(system->listingArguments(app, debug, QStringLiteral("out/app.kxx"), QStringLiteral("/p/out/app.kxx"),
                                       listing),
              QStringList({"/tc/bin/mclist", "out/app.kxx", "-o", "out/app.lst"}));
    EXPECT_EQ(system->archiveArguments(app, debug, QStringLiteral("lib.kxa"), {"a.kxo", "b.kxo"}),
              QStringList({"/tc/bin/mcarch", "-c", "lib.kxa", "a.kxo", "b.kxo"}));
}

// The step generator asks for a step's text (to compare it with the record) and then runs the
// step: what runs is what the text said, unless something the command is made of changed.
TEST_F(NativeCommands, TheStepRunsWhatItsTextSaidUntilSomethingChanges)
{
    const QString object = dir.filePath(QStringLiteral("main.kxo"));
    auto text = [&] {
        QString lines;
        EXPECT_TRUE(system->toolCommandText(file, debug, 2, QStringLiteral("main.kxo"), object, {"main.c"}, lines));
        return lines;
    };
    auto run = [&] {
        CollectingBuilder builder;
        system->toolCommand(file, debug, 2, QStringLiteral("main.kxo"), object, {"main.c"}, &builder);
        return builder.text();
    };
    const QString first = text();
    EXPECT_EQ(run(), first);
    EXPECT_EQ(run(), first);  // asked again without its text first

    text();
    store(app, "c_additional_options", "-Xlater");
    const QString changed = run();
    EXPECT_TRUE(changed.contains(QStringLiteral(" -Xlater "))) << changed.toStdString();
    EXPECT_EQ(text(), changed);

    // Another step's text in between is no stand-in for this one's.
    text();
    QString other;
    system->toolCommandText(file, debug, 4, QStringLiteral("main.kxo"), object, {"main.c"}, other);
    EXPECT_EQ(run(), changed);
}

TEST_F(NativeCommands, WhatTheTargetHookSaysReachesTheBuilderThatRunsTheStep)
{
    makeSolution(std::make_unique<TalkativeSystem>(QString(), QStringList()));
    const QString object = dir.filePath(QStringLiteral("main.kxo"));
    QString text;
    ASSERT_TRUE(system->toolCommandText(file, debug, 2, QStringLiteral("main.kxo"), object, {"main.c"}, text));
    CollectingBuilder builder;
    system->toolCommand(file, debug, 2, QStringLiteral("main.kxo"), object, {"main.c"}, &builder);
    EXPECT_EQ(builder.text(), text);
    EXPECT_EQ(builder.warnings, QStringList{QStringLiteral("hook consulted")});
}

// A pre-compile command may write what the compile reads: the compile is made after it.
TEST_F(NativeCommands, ACompileReadsTheOptionsFileItsPreCompileCommandWrote)
{
    const QString options = dir.filePath(QStringLiteral("made.opts"));
    store(file, "compile_pre_build_command", qPrintable(QStringLiteral("writeopts ") + options));
    store(file, "c_additional_options_from_file", qPrintable(options));
    CollectingBuilder builder;
    system->generateBuild(file, debug, &builder, nullptr, BuildFlags::ForceRebuild);
    EXPECT_FALSE(system->buildFailed()) << builder.text().toStdString();
    const QStringList compiles = builder.lines().filter(QStringLiteral("/tc/bin/mccomp "));
    ASSERT_EQ(compiles.size(), 1) << builder.text().toStdString();
    EXPECT_TRUE(compiles.first().contains(QStringLiteral(" -Xfromfile "))) << builder.text().toStdString();
}

}  // namespace
