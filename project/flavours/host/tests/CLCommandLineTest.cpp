// The Windows-style flavour's command lines from the properties of an in-memory project, its
// options description file, its tool map and when its dependency files are written.
#include "project/build/Bookmark.h"
#include "project/flavours/host/CLBuildSystem.h"
#include "project/flavours/host/CLDependencyFile.h"
#include "project/flavours/host/CLDiagnosticParser.h"
#include "project/flavours/host/tests/HostFlavourTestSupport.h"
#include "project/model/ProjectElement.h"
#include "properties/MacroSystem.h"
#include "properties/PropertyClass.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

const char *const optionsDescription =
    "<options>\n"
    "  <property name=\"cl_warning_level\" type=\"Enumeration\" tool=\"compiler\" group=\"Compiler Options\"\n"
    "            enumeration=\"None;Level (3);Level (4)\" default=\"None\" />\n"
    "  <property name=\"cl_forced_using\" type=\"String\" tool=\"compiler\" specialvalue=\"FU\" />\n"
    "  <property name=\"cl_link_extra\" type=\"String\" tool=\"linker\" specialvalue=\"opt:\" />\n"
    "  <property name=\"cl_elsewhere\" type=\"String\" tool=\"resource\" specialvalue=\"X\" />\n"
    "  <property name=\"cl_no_tool\" type=\"String\" specialvalue=\"Y\" />\n"
    "</options>\n";

class CLCommandLine : public ::testing::Test {
protected:
    void SetUp() override
    {
        ensureApplication();
        ASSERT_TRUE(dir.isValid());
        macros = std::make_unique<MacroSystem>();
        setMacroSystem(macros.get());
        const QString options = dir.filePath(QStringLiteral("cl_build_options.xml"));
        QFile file(options);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(optionsDescription);
        file.close();
        make(options);
    }
    void TearDown() override
    {
        system.reset();
        setMacroSystem(nullptr);
    }
    void make(const QString &options)
    {
        system = std::make_unique<CLBuildSystem>(QString(), options);
        root = system->newSolution(QStringLiteral("S"), dir.path());
        project = system->newProject(root, QStringLiteral("P"), dir.path(), QStringLiteral("Executable"));
        set(project, "build_debug_information", "Yes");
        set(project, "c_user_include_directories", "");
        set(project, "c_preprocessor_definitions", "");
        cFile = addFile("a.c");
        cppFile = addFile("b.cpp");
    }
    ProjectElement *addFile(const char *name)
    {
        auto *node = new ProjectElement(QStringLiteral("file"));
        system->appendElement(project, node);
        node->setFileName(QLatin1String(name));
        return node;
    }
    void set(ProjectElement *node, const char *key, const char *value)
    {
        const PropertyClass *propertyClass = system->findPropertyClass(QLatin1String(key));
        ASSERT_NE(propertyClass, nullptr) << key;
        system->setPropertyValue(node, propertyClass, QStringLiteral("Debug"), QString::fromUtf8(value));
    }
    QStringList compile(ProjectElement *node, int kind, const char *source = "a.c", const char *object = "Debug/a.obj")
    {
        return system->compileArguments(node, QStringLiteral("Debug"), kind, QLatin1String(source),
                                        QLatin1String(object));
    }
    QStringList link(QString *pdb = nullptr)
    {
        QString path;
        const QStringList list =
            system->linkArguments(project, QStringLiteral("Debug"), QStringLiteral("Debug/P.exe"),
                                  dir.filePath(QStringLiteral("Debug/P.exe")), {QStringLiteral("Debug/a.obj")}, path);
        if (pdb)
            *pdb = path;
        return list;
    }

    QTemporaryDir dir;
    std::unique_ptr<MacroSystem> macros;
    std::unique_ptr<CLBuildSystem> system;
    ProjectElement *root = nullptr;
    ProjectElement *project = nullptr;
    ProjectElement *cFile = nullptr;
    ProjectElement *cppFile = nullptr;
};

TEST_F(CLCommandLine, DefaultCompile)
{
    EXPECT_FALSE(system->compilerVersionFlag());
    EXPECT_EQ(compile(cFile, 2), (QStringList{"cl", "-nologo", "-Zi", "-c", "a.c", "-FoDebug/a.obj",
                                              "-showIncludes", "-TC"}));
    set(project, "build_debug_information", "No");
    set(project, "c_user_include_directories", "inc;$(ProjectName)");
    set(project, "c_preprocessor_definitions", "A=1;B\\;C");
    set(project, "c_preprocessor_undefinitions", "U");
    set(project, "c_undefine_all_preprocessor_definitions", "Yes");
    set(project, "cpp_enable_exceptions", "Yes");
    set(project, "cpp_enable_rtti", "No");
    EXPECT_EQ(compile(cppFile, 3, "b.cpp", "Debug/b.obj"),
              (QStringList{"cl", "-nologo", "-Iinc", "-IP", "-undef", "-DA=1", "-DB;C", "-UU", "-EHsc", "-c",
                           "b.cpp", "-FoDebug/b.obj", "-showIncludes", "-TP"}));
    set(project, "c_ignore_includes", "Yes");
    EXPECT_FALSE(compile(cFile, 2).contains("-Iinc"));
}

TEST_F(CLCommandLine, CompilerVersionAddsFS)
{
    qputenv("VisualStudioVersion", "14.0");
    make(QString());
    qunsetenv("VisualStudioVersion");
    EXPECT_TRUE(system->compilerVersionFlag());
    EXPECT_EQ(compile(cFile, 2).last(), QStringLiteral("-FS"));
    qputenv("VisualStudioVersion", "11.0");
    make(QString());
    qunsetenv("VisualStudioVersion");
    EXPECT_FALSE(system->compilerVersionFlag());
}

TEST_F(CLCommandLine, AdditionalCompilerOptions)
{
    struct Case {
        const char *options;
        QStringList between;  // after "-nologo", before "-Zi"
    } cases[] = {
        {"-GS;-X", {"-X", "-GS"}},
        {"BufferSecurityCheck=FALSE;-GS", {}},
        {"-GS;BufferSecurityCheck=FALSE", {}},
        {"BasicRuntimeChecks=3", {"-RTC1"}},
        {"-GZ;BasicRuntimeChecks=1", {"-RTCs"}},
        {"BasicRuntimeChecks=2;-GZ", {"-RTCu"}},
        {"BasicRuntimeChecks=7", {}},
        {"CallingConvention=0;CallingConvention=1;CallingConvention=2;CallingConvention=3", {"-Gd", "-Gr", "-Gz"}},
        {"EnableIntrinsicFunctions=TRUE;EnableIntrinsicFunctions=FALSE", {"-Oi"}},
        {"ForcedIncludeFiles=f.h;AdditionalOptions=-A  -B;Unknown=1", {"-FI", "f.h", "-A", "-B"}},
    };
    for (const Case &c : cases) {
        set(project, "c_additional_options", c.options);
        QStringList expected{"cl", "-nologo"};
        expected += c.between;
        expected += {"-Zi", "-c", "a.c", "-FoDebug/a.obj", "-showIncludes", "-TC"};
        EXPECT_EQ(compile(cFile, 2), expected) << c.options;
    }
}

TEST_F(CLCommandLine, AdditionalLinkerOptions)
{
    set(project, "build_debug_information", "No");
    const QStringList head{"link", "-out:Debug/P.exe", "Debug/a.obj", "-nologo"};
    struct Case {
        const char *options;
        QStringList tail;
    } cases[] = {
        {"SubSystem=2;-X", {"-X", "-subsystem:windows"}},
        {"SubSystem&eq;1", {"-subsystem:console"}},
        {"SubSystem=3", {}},
        {"AdditionalLibraryDirectories&eq;/l;BaseAddress=0x4000;DelayLoadDLLs=d.dll;EntryPointSymbol=start;"
         "ImportLibrary=i.lib;MergeSections=.a=.b",
         {"-libpath:/l", "-base:0x4000", "-delayload:d.dll", "-entry:start", "-implib:i.lib", "-merge:.a=.b"}},
        {"IgnoreAllDefaultLibraries=No;ModuleDefinitionFile=m.def;SetChecksum=x;AdditionalOptions=-P -Q;Other=1",
         {"-nodefaultlib", "-dll", "-def:m.def", "-release", "-P", "-Q"}},
    };
    for (const Case &c : cases) {
        set(project, "linker_additional_options", c.options);
        EXPECT_EQ(link(), head + c.tail) << c.options;
    }
}

TEST_F(CLCommandLine, LinkDebugInformationMapAndStrip)
{
    set(project, "build_intermediate_directory", "Debug/obj");
    set(project, "linker_map_file", "Yes");
    QString pdb;
    const QString pdbPath = dir.filePath(QStringLiteral("Debug/obj/P.pdb"));
    EXPECT_EQ(link(&pdb), (QStringList{"link", "-out:Debug/P.exe", "Debug/a.obj", "-nologo", "-debug",
                                       "-pdb:" + pdbPath, "-map:" + dir.filePath(QStringLiteral("Debug/P.map"))}));
    EXPECT_EQ(pdb, pdbPath);

    set(project, "linker_map_file", "No");
    set(project, "linker_strip_debug_information", "Yes");
    ListBuilder builder;
    system->toolCommand(project, QStringLiteral("Debug"), 7, QStringLiteral("Debug/P.exe"),
                        dir.filePath(QStringLiteral("Debug/P.exe")), {QStringLiteral("Debug/a.obj")}, &builder);
    ASSERT_EQ(builder.log.size(), 4) << builder.log.join(u'\n').toStdString();
    EXPECT_EQ(builder.log.at(0), QStringLiteral("Linking 'P.exe'"));
    EXPECT_TRUE(builder.log.at(1).endsWith(" -out:Debug/P.exe Debug/a.obj -nologo -debug -pdb:" + pdbPath
                                           + " /OPT:REF /OPT:ICF"))
        << builder.log.at(1).toStdString();
    EXPECT_EQ(builder.log.at(2), QStringLiteral("end"));
    EXPECT_TRUE(builder.log.at(3).endsWith(QStringLiteral("/bin/filedelete ") + pdbPath));

    // Without debug information there is nothing to strip and no .pdb to remove.
    set(project, "build_debug_information", "No");
    ListBuilder plain;
    system->toolCommand(project, QStringLiteral("Debug"), 7, QStringLiteral("Debug/P.exe"),
                        dir.filePath(QStringLiteral("Debug/P.exe")), {QStringLiteral("Debug/a.obj")}, &plain);
    ASSERT_EQ(plain.log.size(), 3);
    EXPECT_FALSE(plain.log.at(1).contains(QStringLiteral("/OPT:")));

    // Breakpad symbols go to an existing directory only.
    set(project, "linker_generate_breakpad_symbols", "Yes");
    set(project, "linker_breakpad_symbols_directory", "$(ProjectDir)");
    ListBuilder breakpad;
    system->toolCommand(project, QStringLiteral("Debug"), 7, QStringLiteral("Debug/P.exe"),
                        dir.filePath(QStringLiteral("Debug/P.exe")), {QStringLiteral("Debug/a.obj")}, &breakpad);
    ASSERT_EQ(breakpad.log.size(), 4);
    EXPECT_TRUE(breakpad.log.at(3).endsWith(QStringLiteral("/bin/dbgextract -extract-symbols-to-dir Debug/P.exe ")
                                            + dir.path()))
        << breakpad.log.at(3).toStdString();
}

TEST_F(CLCommandLine, ArchiveAndOtherKinds)
{
    ListBuilder builder;
    system->toolCommand(project, QStringLiteral("Debug"), 8, QStringLiteral("L.lib"), dir.filePath("L.lib"),
                        {QStringLiteral("a.obj"), QStringLiteral("b.obj")}, &builder);
    ASSERT_EQ(builder.log.size(), 3);
    EXPECT_EQ(builder.log.at(0), QStringLiteral("Archiving 'L.lib'"));
    EXPECT_TRUE(builder.log.at(1).endsWith(QStringLiteral(" -out:L.lib -nologo a.obj b.obj")));
    ListBuilder other;
    system->toolCommand(project, QStringLiteral("Debug"), 5, QStringLiteral("x"), QStringLiteral("/x"), {}, &other);
    EXPECT_TRUE(other.log.isEmpty());
    EXPECT_TRUE(system->preprocessCommand(cFile, QStringLiteral("Debug"), &other).isEmpty());
    EXPECT_TRUE(other.log.isEmpty());
    // Nor is a C file offered to the preprocessor tool, which would then do nothing.
    EXPECT_FALSE(system->canPreprocess(cFile, QStringLiteral("Debug")));
}

TEST_F(CLCommandLine, DescribedOptions)
{
    ASSERT_EQ(system->extraCompilerProperties().size(), 2);
    ASSERT_EQ(system->extraLinkerProperties().size(), 1);
    EXPECT_NE(system->findPropertyClass(QStringLiteral("cl_elsewhere")), nullptr);
    EXPECT_EQ(system->findPropertyClass(QStringLiteral("cl_no_tool")), nullptr);
    EXPECT_EQ(system->platformName(), QStringLiteral("W32"));

    set(project, "cl_warning_level", "Level (3)");
    set(project, "cl_forced_using", "x.dll;$(ProjectName).dll");
    set(project, "cl_elsewhere", "unused");
    set(project, "cl_link_extra", "ref");
    set(project, "build_intermediate_directory", "Debug");
    QStringList compiled = compile(cFile, 2);
    const qsizetype at = compiled.indexOf(QStringLiteral("-FoDebug/a.obj"));
    EXPECT_EQ(compiled.mid(at + 1, 4), (QStringList{"-3", "-FUx.dll", "-FUP.dll", "-showIncludes"}));
    EXPECT_EQ(link().mid(4), (QStringList{"-debug", "-pdb:" + dir.filePath(QStringLiteral("Debug/P.pdb")),
                                          "-opt:ref"}));
    set(project, "cl_warning_level", "None");
    EXPECT_FALSE(compile(cFile, 2).contains(QStringLiteral("-3")));

    // No description file: no extra properties and no message.
    make(dir.filePath(QStringLiteral("missing.xml")));
    EXPECT_TRUE(system->extraCompilerProperties().isEmpty());
    EXPECT_EQ(system->findPropertyClass(QStringLiteral("cl_warning_level")), nullptr);
}

TEST_F(CLCommandLine, ToolMap)
{
    const QStringList compiler = system->mappedTool(project, QStringLiteral("Debug"), QStringLiteral("cl"));
    ASSERT_EQ(compiler.size(), 2);
    EXPECT_EQ(QFileInfo(compiler.at(0)).fileName(), QStringLiteral("clang-cl-14"));
    EXPECT_EQ(compiler.at(1), QStringLiteral("/diagnostics:classic"));
    // "link" on this system is the hard-link program; the linker never runs as that name.
    const QStringList linker = system->mappedTool(project, QStringLiteral("Debug"), QStringLiteral("link"));
    EXPECT_EQ(QFileInfo(linker.value(0)).fileName(), QStringLiteral("lld-link"));
    EXPECT_EQ(QFileInfo(system->mappedTool(project, QStringLiteral("Debug"), QStringLiteral("lib")).value(0))
                  .fileName(),
              QStringLiteral("llvm-lib-14"));
    macros->setGlobalMacro(QStringLiteral("W32_LINK"), QStringLiteral("/opt/w/link.sh -v"));
    EXPECT_EQ(system->mappedTool(project, QStringLiteral("Debug"), QStringLiteral("link")),
              (QStringList{"/opt/w/link.sh", "-v"}));
}

TEST(CLDependencyFile, NamesReadsAndWrites)
{
    EXPECT_EQ(clDependencyFilePath(QStringLiteral("/p/Debug/x.y.obj")), QStringLiteral("/p/Debug/x.d"));
    EXPECT_EQ(clDependencyFilePath(QStringLiteral("/p/x")), QStringLiteral("/p/x.d"));
    QTemporaryDir dir;
    const QString object = dir.filePath(QStringLiteral("Debug/x.y.obj"));
    EXPECT_TRUE(readCLDependencyFile(object).isEmpty());
    EXPECT_FALSE(writeCLDependencyFile(object, QStringLiteral("x.c"), {}));  // no such directory
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("Debug"))));
    ASSERT_TRUE(writeCLDependencyFile(object, QStringLiteral("x.c"), {QStringLiteral("/i/a b.h"), "/i/c.h"}));
    EXPECT_EQ(readCLDependencyFile(object), (QStringList{"x.c", "/i/a b.h", "/i/c.h"}));
}

// A builder that either runs the compile at once (its output lines go through the parser and
// the object appears) or records it for later, as the parallel builders do.
class ScriptedBuilder : public Builder {
public:
    ScriptedBuilder(CLDiagnosticParser *parser, bool immediate) : m_parser(parser), m_immediate(immediate) {}
    void beginStep(ProjectElement *, const QString &, const QString &, int) override {}
    void endStep(ProjectElement *, const QString &) override {}
    void runCommand(const QString &directory, const QStringList &, const QString &outputFile) override
    {
        m_directory = directory;
        m_output = outputFile;
        if (m_immediate)
            run();
    }
    void logError(const QString &) override {}
    DiagnosticParser *diagnosticParser() override { return m_parser; }
    void run()
    {
        m_parser->directory = m_directory;
        for (const QString &line : lines)
            if (!m_parser->filter(line)) {
                Bookmark mark;
                m_parser->parse(line, mark, false);
            }
        QFile object(m_output);
        ASSERT_TRUE(object.open(QIODevice::WriteOnly));
    }
    QStringList lines;

private:
    CLDiagnosticParser *m_parser;
    bool m_immediate;
    QString m_directory;
    QString m_output;
};

TEST_F(CLCommandLine, DependencyFileFollowsTheCompile)
{
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("Debug"))));
    const QString object = dir.filePath(QStringLiteral("Debug/a.obj"));
    const QString dependencies = dir.filePath(QStringLiteral("Debug/a.d"));
    const QStringList report{"Note: including file: z.h", "Note: including file:  /usr/include/y.h",
                             "a.c(3): warning: w", "Note: including file: z.h"};
    QStringList headers{"/usr/include/y.h", dir.path() + "/z.h"};
    headers.sort();
    const QStringList expected = QStringList{"a.c"} + headers;
    auto compileWith = [&](ScriptedBuilder &builder) {
        system->toolCommand(cFile, QStringLiteral("Debug"), 2, QStringLiteral("Debug/a.obj"), object,
                            {QStringLiteral("a.c")}, &builder);
    };

    // Run at once: written when the command returns, sorted, each header once; the report's
    // first line is kept even though it is the compile's first.
    {
        CLDiagnosticParser parser;
        ScriptedBuilder builder(&parser, true);
        builder.lines = report;
        compileWith(builder);
        EXPECT_EQ(readCLDependencyFile(object), expected);
    }
    // Recorded and run later: nothing is written before the compile runs, and what it reports
    // is there when it ends, without any further call.
    {
        QFile::remove(object);
        ASSERT_TRUE(writeCLDependencyFile(object, QStringLiteral("a.c"), {QStringLiteral("/old.h")}));
        CLDiagnosticParser parser;
        ScriptedBuilder builder(&parser, false);
        builder.lines = report;
        compileWith(builder);
        EXPECT_EQ(readCLDependencyFile(object), (QStringList{"a.c", "/old.h"}));
        builder.run();
        EXPECT_EQ(readCLDependencyFile(object), expected);
    }
    // A recorded compile that reports nothing is written once the builder moves on.
    {
        QFile::remove(object);
        ASSERT_TRUE(writeCLDependencyFile(object, QStringLiteral("a.c"), {QStringLiteral("/old.h")}));
        CLDiagnosticParser parser;
        ScriptedBuilder builder(&parser, false);
        compileWith(builder);
        builder.run();
        EXPECT_EQ(readCLDependencyFile(object), (QStringList{"a.c", "/old.h"}));
        parser.beginOtherCommand();
        EXPECT_EQ(readCLDependencyFile(object), QStringList{"a.c"});
    }
    // A compile that never runs (a stopped build, an export) leaves the old file alone, so a
    // header edit still rebuilds the object next time.
    {
        QFile::remove(object);
        ASSERT_TRUE(writeCLDependencyFile(object, QStringLiteral("a.c"), {QStringLiteral("/old.h")}));
        {
            CLDiagnosticParser parser;
            ScriptedBuilder builder(&parser, false);
            compileWith(builder);
            parser.beginCompile(QStringLiteral("b.c"), dir.filePath(QStringLiteral("Debug/b.obj")));
        }
        EXPECT_EQ(readCLDependencyFile(object), (QStringList{"a.c", "/old.h"}));
        EXPECT_EQ(system->readDependencies(dir.path(), QStringLiteral("a.c"), object),
                  (QStringList{"a.c", "/old.h"}));
    }
}

}  // namespace
