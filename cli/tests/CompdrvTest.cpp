// compdrv: its options as property values of the in-memory project, and the program itself
// over the real assembler and linker, which must build what mcdriver builds.
#include "cli/compdrv/CompdrvArgParse.h"
#include "cli/tests/CliTestSupport.h"
#include "core/ToolDiagnostics.h"
#include "project/model/ProjectElement.h"
#include "properties/MacroSystem.h"
#include "properties/PropertyClass.h"
#include "target/MSP430ProjectSystem.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sstream>

namespace {

const QString common = QStringLiteral("Common");

class CompdrvOptions : public ::testing::Test {
protected:
    void SetUp() override
    {
        setMacroSystem(&macros);
        system = std::make_unique<MSP430ProjectSystem>(QString(), QStringList());
        setProjectSystem(system.get());
        solution = system->newSolution(QString(), QDir::currentPath());
        project = system->newProject(solution, QString(), QDir::currentPath(), QString());
    }
    void TearDown() override
    {
        parser.reset();
        setProjectSystem(nullptr);
        system.reset();
        setMacroSystem(nullptr);
    }
    std::optional<int> run(std::vector<const char *> words)
    {
        messages.str(std::string());
        diagnostics = std::make_unique<ToolDiagnostics>("compdrv", messages);
        // Each run fills a project of its own, as each compdrv run does.
        project = system->newProject(solution, QString(), QDir::currentPath(), QString());
        parser = std::make_unique<CompdrvArgParse>(system.get(), solution, project, diagnostics.get());
        words.insert(words.begin(), "compdrv");
        return parser->parseArguments(int(words.size()), words.data());
    }
    QString stored(const char *name, ProjectElement *node = nullptr)
    {
        const ProjectElement *configuration = (node ? node : project)->findConfiguration(common);
        return configuration ? configuration->attribute(QLatin1String(name)) : QString();
    }
    QList<ProjectElement *> files()
    {
        QList<ProjectElement *> list;
        for (ProjectElement *child = system->firstChild(project); child; child = system->nextElement(child))
            if (system->isFile(child))
                list.append(child);
        return list;
    }

    MacroSystem macros;
    std::unique_ptr<MSP430ProjectSystem> system;
    ProjectElement *solution = nullptr;
    ProjectElement *project = nullptr;
    std::ostringstream messages;
    std::unique_ptr<ToolDiagnostics> diagnostics;
    std::unique_ptr<CompdrvArgParse> parser;
};

TEST_F(CompdrvOptions, ListOptionsAccumulateWithLeadingSeparator)
{
    ASSERT_EQ(run({"-DA", "-DB=2", "-Iinc", "-Wl,-s-", "-Wl,-Map", "-o", "app", "a.s"}), std::nullopt)
        << messages.str();
    EXPECT_EQ(stored("c_preprocessor_definitions"), QStringLiteral(";A;B=2"));
    EXPECT_EQ(stored("c_user_include_directories"), QStringLiteral(";inc"));
    EXPECT_EQ(stored("linker_additional_options"), QStringLiteral(";-s-;-Map"));
    EXPECT_EQ(parser->outputFile, "app");
}

TEST_F(CompdrvOptions, EnumerationsMatchWithoutCaseAndListChoicesOnError)
{
    ASSERT_EQ(run({"-FHEX", "-c", "a.s"}), std::nullopt) << messages.str();
    EXPECT_EQ(stored("linker_output_format"), QStringLiteral("hex"));
    ASSERT_EQ(run({"-Fhex", "-mul32", "-mul8", "-cpux64k", "-c", "a.s"}), std::nullopt) << messages.str();
    EXPECT_EQ(stored("linker_output_format"), QStringLiteral("hex"));
    EXPECT_EQ(stored("build_use_hardware_multiplier"), QStringLiteral("32-Bit Multiplier"));
    EXPECT_EQ(stored("msp430_insn_set"), QStringLiteral("MSP430X"));
    EXPECT_EQ(stored("msp430_memory_size"), QStringLiteral("64K"));

    EXPECT_EQ(run({"-Fxyz", "-c", "a.s"}), 1);
    EXPECT_EQ(messages.str(), "compdrv: error: xyz unsupported - choose from:\nNone\nhex\nlst\nsrec\nbin\ntxt\n");
}

TEST_F(CompdrvOptions, FileTypeAppliesToTheFilesThatFollow)
{
    ASSERT_EQ(run({"-xc", "a.s", "-xasm", "b.c", "c.c", "-c"}), std::nullopt) << messages.str();
    const QList<ProjectElement *> list = files();
    ASSERT_EQ(list.size(), 3);
    EXPECT_EQ(stored("file_type", list[0]), QStringLiteral("C"));
    EXPECT_EQ(stored("file_type", list[1]), QStringLiteral("Assembly"));
    EXPECT_EQ(stored("file_type", list[2]), QStringLiteral("Assembly"));
    EXPECT_EQ(parser->lastInputFile, list[2]);
}

TEST_F(CompdrvOptions, BadValuesAreCountedAndAllReported)
{
    const struct {
        std::vector<const char *> words;
        const char *message;
    } cases[] = {
        {{"-scanf=wc", "-c", "a.c"}, "compdrv: error: wc unsupported scanf option\n"},
        {{"-printf=zz", "-c", "a.c"}, "compdrv: error: zz unsupported printf option\n"},
        {{"-xjava", "-c", "a.c"}, "compdrv: error: java unsupported file type\n"},
        {{"-zfoo", "-c", "a.c"}, "compdrv: error: foo missing =\n"},
        {{"-znothing_here=1", "-c", "a.c"}, "compdrv: error: nothing_here=1 unable to find property\n"},
        {{"-ynone", "-c", "a.c"}, "compdrv: error: none can't find template\n"},
        {{"main.c"}, "compdrv: error: -o option required"},
    };
    for (const auto &entry : cases) {
        EXPECT_EQ(run(entry.words), 1) << entry.message;
        EXPECT_EQ(messages.str(), entry.message);
    }
    EXPECT_EQ(run({"-xjava", "-scanf=x", "a.c"}), 1);
    EXPECT_EQ(diagnostics->errorCount(), 3) << "parsing goes on after an error";
}

TEST_F(CompdrvOptions, AcceptedValuesChangeOnlyTheirOwnProperties)
{
    ASSERT_EQ(run({"-printf=wc", "-printf=ll", "-we", "-cpu", "-zbuild_debug_information=No", "-c", "a.c"}),
              std::nullopt)
        << messages.str();
    EXPECT_EQ(stored("linker_printf_wchar_enabled"), QStringLiteral("Yes"));
    EXPECT_EQ(stored("linker_printf_fmt_level"), QStringLiteral("long long"));
    EXPECT_EQ(stored("build_treat_warnings_as_errors"), QStringLiteral("Yes"));
    EXPECT_TRUE(stored("build_suppress_warnings").isEmpty());
    EXPECT_TRUE(stored("msp430_insn_set").isEmpty());
    EXPECT_EQ(stored("build_debug_information"), QStringLiteral("No"));
}

TEST_F(CompdrvOptions, CompileOnlyWithSeveralFilesIgnoresTheOneOutputName)
{
    ASSERT_EQ(run({"-c", "-o", "x.kxo", "a.c", "b.c"}), std::nullopt);
    EXPECT_EQ(messages.str(), "compdrv: warning: -o x.kxo ignored: conflicts with -c\n");
    EXPECT_TRUE(parser->outputFile.empty());
    ASSERT_EQ(run({"-c", "-o", "x.kxo", "a.c"}), std::nullopt);
    EXPECT_EQ(parser->outputFile, "x.kxo");
}

// ---- The program over the real tools.

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class CompdrvProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QFile::copy(QStringLiteral(TARVEX_SOURCE_DIR "/examples/blink.s"), path("blink.s")));
        ASSERT_TRUE(QFile::copy(QStringLiteral(TARVEX_SOURCE_DIR "/examples/blinklib/memory.xml"), path("memory.xml")));
    }
    ToolRun compdrv(const QStringList &arguments) { return runInstalledTool("compdrv", dir.path(), arguments); }
    QString path(const char *name) { return dir.filePath(QLatin1String(name)); }

    QTemporaryDir dir;
};

TEST_F(CompdrvProgram, UsageAndMissingOutput)
{
    ToolRun usage = compdrv({});
    EXPECT_EQ(usage.status, 0);
    EXPECT_TRUE(usage.err.startsWith(QStringLiteral("Tarvex for MSP430 compdrv - Release "))) << usage.err.toStdString();
    EXPECT_TRUE(usage.err.contains(QStringLiteral("\nUsage: compdrv [option] file file ...\n\n  -ansi ")));
    EXPECT_TRUE(usage.err.contains(QStringLiteral("  -zp=v       set project property save name 'p' to 'v'\n")));
    EXPECT_TRUE(usage.err.contains(QStringLiteral("\n  -mmcu=name  link for the device 'name' (default MSP430F449)\n")));
    EXPECT_TRUE(usage.err.contains(
        QStringLiteral("\n  -sd         treat double as float (4 bytes); without it double has 8 bytes\n")));

    ToolRun missing = compdrv({QStringLiteral("blink.s")});
    EXPECT_EQ(missing.status, 1);
    EXPECT_TRUE(missing.err.contains(QStringLiteral("error: -o option required"))) << missing.err.toStdString();
}

TEST_F(CompdrvProgram, BuildsTheImageMcdriverBuilds)
{
    const QStringList common = {QStringLiteral("-l-"), QStringLiteral("-Fhex")};
    ToolRun driver = runInstalledTool("mcdriver", dir.path(),
                         QStringList(common) << QStringLiteral("-s-") << QStringLiteral("-TCODE=0xF800-0xFFFF")
                                             << QStringLiteral("-o") << QStringLiteral("viadriver.hex")
                                             << QStringLiteral("blink.s"));
    ASSERT_EQ(driver.status, 0) << driver.err.toStdString();

    ToolRun shown = compdrv(QStringList(common) << QStringLiteral("-s-") << QStringLiteral("-n") << QStringLiteral("-zlinker_memory_map_file=memory.xml")
                                           << QStringLiteral("-o") << QStringLiteral("blink") << QStringLiteral("blink.s"));
    ASSERT_EQ(shown.status, 0) << shown.err.toStdString();
    EXPECT_TRUE(shown.out.contains(QStringLiteral("/bin/has "))) << shown.out.toStdString();
    EXPECT_TRUE(shown.out.contains(QStringLiteral("/bin/mclink "))) << shown.out.toStdString();
    EXPECT_FALSE(QFile::exists(path("blink.kxo"))) << "-n runs nothing";

    ToolRun built = compdrv(QStringList(common) << QStringLiteral("-s-") << QStringLiteral("-zlinker_memory_map_file=memory.xml") << QStringLiteral("-o")
                                           << QStringLiteral("blink") << QStringLiteral("blink.s"));
    ASSERT_EQ(built.status, 0) << built.out.toStdString() << built.err.toStdString();
    EXPECT_FALSE(built.out.contains(QStringLiteral("from project"))) << "no step headings";
    const QByteArray image = contents(path("blink.hex"));
    EXPECT_FALSE(image.isEmpty()) << built.out.toStdString();
    EXPECT_EQ(image, contents(path("viadriver.hex")));
}

// An executable for a device starts in crt0 through the reset vector, both first in the link
// and in the code model; -s- leaves them to the program. double has 8 bytes unless -sd.
TEST_F(CompdrvProgram, ExecutablesGetTheStartupCodeAndEightByteDoubles)
{
    QFile source(path("a.c"));
    ASSERT_TRUE(source.open(QIODevice::WriteOnly));
    source.write("int main(void) { return 0; }\n");
    source.close();
    const QString lib = QStringLiteral(TARVEX_ROOT_DIR "/lib/");
    struct Case {
        QStringList options;
        QString startup;  // the first two link inputs, "" for none
        bool shortDoubles;
    };
    const Case cases[] = {
        {{}, lib + "crt0.kxo " + lib + "reset.kxo", false},
        {{QStringLiteral("-cpux")}, lib + "crt0_cpux.kxo " + lib + "reset_cpux.kxo", false},
        {{QStringLiteral("-cpux64k"), QStringLiteral("-sd")}, lib + "crt0_cpux_64k.kxo " + lib + "reset_cpux_64k.kxo", true},
        {{QStringLiteral("-s-")}, QString(), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.options.join(u' ').toStdString());
        const ToolRun shown = compdrv(QStringList(c.options) << QStringLiteral("-n") << QStringLiteral("-o")
                                                             << QStringLiteral("app") << QStringLiteral("a.c"));
        ASSERT_EQ(shown.status, 0) << shown.err.toStdString();
        const QStringList lines = shown.out.split(u'\n');
        const qsizetype compile = lines.indexOf(QRegularExpression(QStringLiteral(".*/bin/mccomp .*")));
        const qsizetype link = lines.indexOf(QRegularExpression(QStringLiteral(".*/bin/mclink .*")));
        ASSERT_GE(compile, 0) << shown.out.toStdString();
        ASSERT_GE(link, 0) << shown.out.toStdString();
        EXPECT_EQ(lines[compile].contains(QStringLiteral(" -msd")), c.shortDoubles) << lines[compile].toStdString();
        const QString inputs = lines[link].section(u' ', 1, 2);
        if (c.startup.isEmpty())
            EXPECT_FALSE(lines[link].contains(QStringLiteral("crt0"))) << lines[link].toStdString();
        else
            EXPECT_EQ(inputs, c.startup) << lines[link].toStdString();
    }
}

TEST_F(CompdrvProgram, CompileOnlyMakeAndErrors)
{
    QFile second(path("second.s"));
    ASSERT_TRUE(second.open(QIODevice::WriteOnly));
    second.write("        .CODE\nother:  NOP\n");
    second.close();
    ToolRun compiled = compdrv({QStringLiteral("-c"), QStringLiteral("blink.s"), QStringLiteral("second.s")});
    ASSERT_EQ(compiled.status, 0) << compiled.out.toStdString() << compiled.err.toStdString();
    EXPECT_TRUE(QFile::exists(path("blink.kxo")));
    EXPECT_TRUE(QFile::exists(path("second.kxo")));

    ToolRun first = compdrv({QStringLiteral("-make"), QStringLiteral("-v"), QStringLiteral("-c"), QStringLiteral("second.s")});
    ASSERT_EQ(first.status, 0) << first.err.toStdString();
    ToolRun again = compdrv({QStringLiteral("-make"), QStringLiteral("-v"), QStringLiteral("-c"), QStringLiteral("second.s")});
    ASSERT_EQ(again.status, 0) << again.err.toStdString();
    EXPECT_FALSE(again.out.contains(QStringLiteral("/bin/has "))) << again.out.toStdString();
    // Build avoidance sees the command line change, and a plain compile keeps no record.
    ToolRun defined = compdrv({QStringLiteral("-make"), QStringLiteral("-v"), QStringLiteral("-DONE=1"), QStringLiteral("-c"),
                               QStringLiteral("second.s")});
    ASSERT_EQ(defined.status, 0) << defined.err.toStdString();
    EXPECT_TRUE(defined.out.contains(QStringLiteral("/bin/has -DONE=1 "))) << defined.out.toStdString();
    EXPECT_TRUE(QFile::exists(path(".second.kxo.cmd")));
    EXPECT_FALSE(QFile::exists(path(".blink.kxo.cmd")));
    // A device named in lower case is the installed MSP430F149.
    QFile lowerSource(path("lower.c"));
    ASSERT_TRUE(lowerSource.open(QIODevice::WriteOnly));
    lowerSource.write("int main(void) { return 0; }\n");
    lowerSource.close();
    ToolRun lower = compdrv({QStringLiteral("-mmcu=msp430f149"), QStringLiteral("-o"), QStringLiteral("lower.kxx"),
                             QStringLiteral("lower.c")});
    EXPECT_EQ(lower.status, 0) << lower.out.toStdString() << lower.err.toStdString();

    QFile bad(path("bad.s"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("        .CODE\nhere:   FROB R4\n");
    bad.close();
    ToolRun failed = compdrv({QStringLiteral("-c"), QStringLiteral("bad.s")});
    EXPECT_EQ(failed.status, 1);
    EXPECT_TRUE((failed.out + failed.err).contains(QStringLiteral("bad.s(2)"))) << failed.out.toStdString()
                                                                                << failed.err.toStdString();
    EXPECT_TRUE(failed.err.contains(QStringLiteral("There were 1 build errors"))) << failed.err.toStdString();
}

// An object of odd size and no alignment of its own, linked before one of words: both
// drivers, placing by -T and by a memory map, keep the words at even addresses.
TEST_F(CompdrvProgram, WordsAfterOddSizedBytesStayEven)
{
    QFile bytes(path("bytes.s"));
    ASSERT_TRUE(bytes.open(QIODevice::WriteOnly));
    bytes.write("        .PUBLIC start\n"
                "        .EXTERN next, w1, w2\n"
                "        .DATA\nb1:     .DB     0x11\n"
                "        .CONST\nb2:     .DB     0x22, 0x33, 0x44\n"
                "        .CODE\nstart:  MOV.B   &b1, R13\n        MOV.B   &b2, R12\n"
                "        MOV.W   &w1, R14\n        MOV.W   &w2, R14\n        CALL    #next\n"
                "        .DB     0x55\n");
    bytes.close();
    QFile words(path("words.s"));
    ASSERT_TRUE(words.open(QIODevice::WriteOnly));
    words.write("        .PUBLIC next, w1, w2\n"
                "        .DATA\nw1:     .DW     0xC3A5\n"
                "        .CONST\nw2:     .DW     0xB4D2\n"
                "        .CODE\nnext:   MOV.W   #0xE1F0, R15\n        RET\n");
    words.close();
    QFile memory(path("odd.xml"));
    ASSERT_TRUE(memory.open(QIODevice::WriteOnly));
    memory.write("<!DOCTYPE Board_Memory_Definition_File>\n"
                 "<Root name=\"Odd\">\n"
                 "  <MemorySegment name=\"RAM\" start=\"0x0200\" size=\"0x0200\" addressSpace=\"DATA\">\n"
                 "    <ProgramSection name=\"IDATA0\" load=\"Yes\"/>\n"
                 "  </MemorySegment>\n"
                 "  <MemorySegment name=\"FLASH\" start=\"0xF800\" size=\"0x0800\">\n"
                 "    <ProgramSection name=\"CONST\" load=\"Yes\"/>\n"
                 "    <ProgramSection name=\"CODE\" load=\"Yes\"/>\n"
                 "  </MemorySegment>\n"
                 "</Root>\n");
    memory.close();
    const QStringList common = {QStringLiteral("-l-"), QStringLiteral("-Fhex")};
    ToolRun driver = runInstalledTool("mcdriver", dir.path(),
                         QStringList(common) << QStringLiteral("-s-") << QStringLiteral("-TIDATA0=0x0200-0x03FF")
                                             << QStringLiteral("-TCONST,CODE=0xF800-0xFFDF") << QStringLiteral("-o")
                                             << QStringLiteral("driver.hex") << QStringLiteral("bytes.s")
                                             << QStringLiteral("words.s"));
    ASSERT_EQ(driver.status, 0) << driver.err.toStdString();
    ToolRun project = compdrv(QStringList(common) << QStringLiteral("-s-") << QStringLiteral("-zlinker_memory_map_file=odd.xml") << QStringLiteral("-o")
                                             << QStringLiteral("project") << QStringLiteral("bytes.s")
                                             << QStringLiteral("words.s"));
    ASSERT_EQ(project.status, 0) << project.out.toStdString() << project.err.toStdString();
    for (const char *image : {"driver.hex", "project.hex"}) {
        const std::vector<uint32_t> found = wordAddresses(hexImage(contents(path(image))), {0xC3A5, 0xB4D2, 0xE1F0});
        ASSERT_EQ(found.size(), 3u) << image;
        for (uint32_t address : found)
            EXPECT_EQ(address % 2, 0u) << image << ": a word at 0x" << std::hex << address;
    }
}

}  // namespace

// The installation's templates from the command line: the template's files come once whatever
// else names them (main.c given again, the start-up objects compdrv adds), the sources it writes
// inline appear where the directory has none, and the programs run on the simulator.
TEST_F(CompdrvProgram, ShippedTemplatesBuildAndRunOnTheSimulator)
{
    const QString device = QStringLiteral("MSP430G2553");
    auto run = [&](const QString &directory, const QStringList &arguments) {
        return runInstalledTool("tgtrun", directory, QStringList{QStringLiteral("-quiet"), QStringLiteral("-target"),
                                                                  QStringLiteral("sim")} << arguments << QStringLiteral("-serve"));
    };
    const QByteArray own = "#include <stdio.h>\nint main(void) { puts(\"my own main\"); return 3; }\n";
    QFile source(path("main.c"));
    ASSERT_TRUE(source.open(QIODevice::WriteOnly));
    source.write(own);
    source.close();
    // The user's main.c by any name of it is the template's main.c.
    for (const QString &name : {QStringLiteral("main.c"), QStringLiteral("./main.c"), path("main.c")}) {
        SCOPED_TRACE(name.toStdString());
        const ToolRun built = compdrv({QStringLiteral("-y") + device + QStringLiteral("_C_Executable"), QStringLiteral("-v"),
                                       QStringLiteral("-o"), QStringLiteral("app.kxx"), name});
        ASSERT_EQ(built.status, 0) << built.out.toStdString() << built.err.toStdString();
        EXPECT_FALSE(built.out.contains(QStringLiteral("written from the template"))) << built.out.toStdString();
        const QStringList links = built.out.split(u'\n').filter(QStringLiteral("/bin/mclink "));
        ASSERT_EQ(links.size(), 1) << built.out.toStdString();
        EXPECT_EQ(links.first().count(QStringLiteral("main.kxo")), 1) << links.first().toStdString();
        EXPECT_EQ(links.first().count(QStringLiteral("/crt0.kxo")), 1) << links.first().toStdString();
        EXPECT_EQ(links.first().count(QStringLiteral("/reset.kxo")), 1) << links.first().toStdString();
        EXPECT_EQ(contents(path("main.c")), own);
        const ToolRun ran = run(dir.path(), {QStringLiteral("app.kxx")});
        EXPECT_EQ(ran.status, 3) << ran.err.toStdString();
        EXPECT_EQ(ran.out, QStringLiteral("my own main\n")) << ran.err.toStdString();
    }

    // Without sources of the user's, the templates' own: shown only, nothing is written.
    struct Case {
        const char *kind;
        QStringList options;
        QStringList written;
        QString printed;  // on the simulator; empty for the library
    };
    const Case cases[] = {
        {"C_Executable", {QStringLiteral("-o"), QStringLiteral("app.kxx")}, {QStringLiteral("main.c")},
         QStringLiteral("Hello from the MSP430\n1 squared is 1\n2 squared is 4\n3 squared is 9\n")},
        {"Assembly_Executable", {QStringLiteral("-o"), QStringLiteral("app.kxx")}, {QStringLiteral("main.s")},
         QStringLiteral("Hello from the MSP430\n")},
        {"Library", {QStringLiteral("-ar"), QStringLiteral("-o"), QStringLiteral("lib.kxa")},
         {QStringLiteral("library.h"), QStringLiteral("library.c")}, QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind);
        const QString kind = dir.filePath(QLatin1String(c.kind));
        ASSERT_TRUE(QDir().mkpath(kind));
        const QStringList arguments = QStringList{QStringLiteral("-y") + device + u'_' + QLatin1String(c.kind)} << c.options;
        const ToolRun shown = runInstalledTool("compdrv", kind, QStringList(arguments) << QStringLiteral("-n"));
        ASSERT_EQ(shown.status, 0) << shown.out.toStdString() << shown.err.toStdString();
        EXPECT_TRUE(QDir(kind).entryList(QDir::Files).isEmpty()) << QDir(kind).entryList(QDir::Files).join(u' ').toStdString();

        const ToolRun built = runInstalledTool("compdrv", kind, arguments);
        ASSERT_EQ(built.status, 0) << built.out.toStdString() << built.err.toStdString();
        for (const QString &name : c.written) {
            EXPECT_TRUE(QFile::exists(kind + u'/' + name)) << name.toStdString();
            EXPECT_TRUE(built.out.contains(name + QStringLiteral(": written from the template ") + device))
                << built.out.toStdString();
        }
        EXPECT_TRUE(QFile::exists(kind + u'/' + c.options.last()));
        if (!c.printed.isEmpty()) {
            const ToolRun ran = run(kind, {QStringLiteral("app.kxx")});
            EXPECT_EQ(ran.status, 0) << ran.err.toStdString();
            EXPECT_EQ(ran.out, c.printed) << ran.err.toStdString();
        }
        // Written once: a second build keeps the user's edits.
        QFile edited(kind + u'/' + c.written.last());
        ASSERT_TRUE(edited.open(QIODevice::Append));
        edited.write("\n/* edited */\n");
        edited.close();
        const QByteArray text = contents(kind + u'/' + c.written.last());
        EXPECT_EQ(runInstalledTool("compdrv", kind, arguments).status, 0);
        EXPECT_EQ(contents(kind + u'/' + c.written.last()), text);
    }

    // The library the template made links into the executable template's program, whose main.c
    // is the user's own.
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("Use"))));
    QFile user(dir.filePath(QStringLiteral("Use/main.c")));
    ASSERT_TRUE(user.open(QIODevice::WriteOnly));
    user.write("#include \"library.h\"\nint main(void) { return library_add(2, 5); }\n");
    user.close();
    const ToolRun linked = runInstalledTool("compdrv", dir.filePath(QStringLiteral("Use")),
                                            {QStringLiteral("-y") + device + QStringLiteral("_C_Executable"),
                                             QStringLiteral("-I../Library"), QStringLiteral("-o"), QStringLiteral("use.kxx"),
                                             QStringLiteral("main.c"), QStringLiteral("../Library/lib.kxa")});
    ASSERT_EQ(linked.status, 0) << linked.out.toStdString() << linked.err.toStdString();
    EXPECT_EQ(run(dir.filePath(QStringLiteral("Use")), {QStringLiteral("use.kxx")}).status, 7);
}
