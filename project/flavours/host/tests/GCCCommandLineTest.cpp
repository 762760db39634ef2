// The GCC flavour's argument lists for compile, link and preprocess steps, from the properties
// of an in-memory project; the real tools run them in the projmake test.
#include "project/flavours/host/GCCProjectSystem.h"
#include "project/flavours/host/tests/HostFlavourTestSupport.h"
#include "project/model/ProjectElement.h"
#include "properties/MacroSystem.h"
#include "properties/PropertyClass.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

class GCCCommandLine : public ::testing::Test {
protected:
    void SetUp() override
    {
        ensureApplication();
        macros = std::make_unique<MacroSystem>();
        setMacroSystem(macros.get());
        system = std::make_unique<GCCProjectSystem>(QString(), QStringLiteral(".exe"), QStringList{QString()},
                                                    QString(), QStringLiteral("$(GCCDIR)"), true, false);
        root = system->newSolution(QStringLiteral("S"), dir.path());
        project = system->newProject(root, QStringLiteral("P"), dir.path(), QStringLiteral("Executable"));
        set(project, "build_toolchain_directory", "/T");
    }
    void TearDown() override
    {
        system.reset();
        setMacroSystem(nullptr);
    }
    void set(ProjectElement *node, const char *key, const char *value)
    {
        const PropertyClass *propertyClass = system->findPropertyClass(QLatin1String(key));
        ASSERT_NE(propertyClass, nullptr) << key;
        system->setPropertyValue(node, propertyClass, QStringLiteral("Debug"), QLatin1String(value));
    }
    QStringList compile(int kind, const char *source = "a.c", const char *object = "Debug/a.o")
    {
        QStringList arguments;
        QString error;
        EXPECT_TRUE(system->compileArguments(project, QStringLiteral("Debug"), kind, QLatin1String(source),
                                             QLatin1String(object), arguments, error))
            << error.toStdString();
        return arguments;
    }

    QTemporaryDir dir;
    std::unique_ptr<MacroSystem> macros;
    std::unique_ptr<GCCProjectSystem> system;
    ProjectElement *root = nullptr;
    ProjectElement *project = nullptr;
};

TEST_F(GCCCommandLine, DefaultCompileAndLink)
{
    set(project, "build_quietly", "Yes");
    set(project, "build_debug_information", "Yes");
    set(project, "c_user_include_directories", "");
    EXPECT_EQ(compile(2), (QStringList{"/T/gcc", "-c", "-fmessage-length=0", "-MD", "-MF", "Debug/a.d", "-MQ",
                                       "Debug/a.o", "-g", "-std=gnu99", "a.c", "-o", "Debug/a.o"}));
    EXPECT_EQ(system->linkArguments(project, QStringLiteral("Debug"), QStringLiteral("Debug/P.exe"),
                                    {QStringLiteral("Debug/a.o"), QStringLiteral("/l/L.a")}),
              (QStringList{"/T/g++", "-g", "-Wl,--start-group", "Debug/a.o", "/l/L.a", "-Wl,--end-group", "-o",
                           "Debug/P.exe"}));
}

TEST_F(GCCCommandLine, PropertyRules)
{
    set(project, "build_quietly", "No");
    set(project, "build_debug_information", "No");
    set(project, "gcc_optimization_level", "Optimize For Size");
    set(project, "c_ignore_includes", "Yes");
    set(project, "c_user_include_directories", "inc");
    set(project, "c_preprocessor_definitions", "A=1;B\\;C");
    set(project, "build_treat_warnings_as_errors", "Yes");
    const QStringList c = compile(2, "a.c", "Debug/obj/my.file.o");
    EXPECT_TRUE(c.contains("-v"));
    EXPECT_TRUE(c.contains("-Os"));
    EXPECT_TRUE(c.contains("-Werror"));
    EXPECT_FALSE(c.contains("-Iinc"));
    EXPECT_TRUE(c.contains("-DA=1"));
    EXPECT_TRUE(c.contains("-DB;C"));
    EXPECT_EQ(c.at(c.indexOf("-MF") + 1), "Debug/obj/my.d");
    const QStringList link = system->linkArguments(project, QStringLiteral("Debug"), QStringLiteral("P.exe"), {});
    EXPECT_TRUE(link.contains("-v"));
    EXPECT_TRUE(link.contains("-Wl,--fatal-warnings"));
    EXPECT_FALSE(link.contains("--fatal-warnings"));

    set(project, "gcc_optimization_level", "None");
    set(project, "c_ignore_includes", "No");
    const QStringList none = compile(2);
    EXPECT_TRUE(none.contains("-Iinc"));
    for (const char *level : {"-O1", "-O2", "-O3", "-Os", "-Og"})
        EXPECT_FALSE(none.contains(QLatin1String(level))) << level;

    // Assembly takes the C++ language options.
    set(project, "cpp_only_additional_options", "-DCPPONLY");
    const QStringList assembly = compile(4, "s.s", "Debug/s.o");
    EXPECT_EQ(assembly.first(), "/T/gcc");
    EXPECT_TRUE(assembly.contains("-std=gnu++98"));
    EXPECT_TRUE(assembly.contains("-xassembler-with-cpp"));
    EXPECT_TRUE(assembly.contains("-DCPPONLY"));
    EXPECT_EQ(compile(3, "a.cpp", "Debug/a.o").first(), "/T/g++");
}

TEST_F(GCCCommandLine, UnreadableOptionsFileAbandonsTheStep)
{
    set(project, "c_additional_options_from_file", "/nonexistent/options.txt");
    QStringList arguments;
    QString error;
    EXPECT_FALSE(system->compileArguments(project, QStringLiteral("Debug"), 2, QStringLiteral("a.c"),
                                          QStringLiteral("a.o"), arguments, error));
    EXPECT_EQ(error, QStringLiteral("Cannot load options file: /nonexistent/options.txt"));
}

TEST_F(GCCCommandLine, LinkStripsAndConvertsArchiveStartsAfresh)
{
    set(project, "build_quietly", "Yes");
    set(project, "build_debug_information", "No");
    set(project, "gcc_strip_symbols", "Yes");
    set(project, "linker_strip_debug_information", "Yes");
    set(project, "linker_output_format", "srec");
    ListBuilder builder;
    system->toolCommand(project, QStringLiteral("Debug"), 7, QStringLiteral("Debug/P.exe"),
                        dir.filePath(QStringLiteral("Debug/P.exe")), {QStringLiteral("Debug/a.o")}, &builder);
    const QString image = dir.filePath(QStringLiteral("Debug/P.srec"));
    EXPECT_EQ(builder.log, (QStringList{"Linking 'P.exe'",
                                        "/T/g++ -Wl,--start-group Debug/a.o -Wl,--end-group -o Debug/P.exe",
                                        "/T/strip Debug/P.exe", "/T/strip -S Debug/P.exe",
                                        "/T/objcopy Debug/P.exe " + image + " -Osrec", "end"}));

    const QString library = dir.filePath(QStringLiteral("L.a"));
    {
        QFile old(library);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    }
    ListBuilder archiver;
    system->toolCommand(project, QStringLiteral("Debug"), 8, QStringLiteral("L.a"), library,
                        {QStringLiteral("a.o"), QStringLiteral("b.o")}, &archiver);
    EXPECT_FALSE(QFile::exists(library));
    EXPECT_EQ(archiver.log,
              (QStringList{"Archiving 'L.a'", "/T/ar -rcs L.a a.o b.o", "/T/ranlib L.a", "end"}));

    ListBuilder other;
    system->toolCommand(project, QStringLiteral("Debug"), 5, QStringLiteral("x"), QStringLiteral("/x"), {}, &other);
    EXPECT_TRUE(other.log.isEmpty());
}

TEST(GCCFileNames, DependencyAndPreprocessedNames)
{
    struct Case {
        const char *input;
        const char *dependency;
        const char *preprocessed;
    } cases[] = {
        {"Debug/obj/my.file.o", "Debug/obj/my.d", "my.file_PP.file.o"},
        {"a.o", "a.d", "a_PP.o"},
        {"src/a.b.c", "src/a.d", "a.b_PP.b.c"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(GCCProjectSystem::dependencyFilePath(QLatin1String(c.input)), QLatin1String(c.dependency));
        EXPECT_EQ(GCCProjectSystem::preprocessedFileName(QLatin1String(c.input)), QLatin1String(c.preprocessed));
    }
}

}  // namespace
