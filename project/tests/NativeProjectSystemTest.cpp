// The native toolchain's project system: its option catalogue and property lists, the library
// variant macro, preprocessor options, free-range computation and the diagnostic parser.
#include "project/build/Bookmark.h"
#include "project/flavours/native/VobjDiagnosticParser.h"
#include "project/flavours/native/VobjProjectSystem.h"
#include "project/model/ProjectElement.h"
#include "properties/MacroSystem.h"
#include "properties/PropertyClass.h"
#include "properties/PropertyValue.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Mirrors what the MSP430 subclass adds, so the hooks show up in the argument lists.
class TestNativeSystem : public VobjProjectSystem {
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

class NativeSystemTest : public ::testing::Test {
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
        system = std::make_unique<TestNativeSystem>(QString(), QStringList());
        root = system->newSolution(QStringLiteral("S"), dir.path());
        app = system->newProject(root, QStringLiteral("App"), dir.filePath(QStringLiteral("App")),
                                 QStringLiteral("Executable"));
        lib = system->newProject(root, QStringLiteral("Lib"), dir.filePath(QStringLiteral("Lib")),
                                 QStringLiteral("Library"));
        file = new ProjectElement(QStringLiteral("file"));
        app->addChild(file);
        file->setFileName(QStringLiteral("src/main.c"));
    }
    void TearDown() override
    {
        system.reset();
        setProjectSystem(nullptr);
        setMacroSystem(nullptr);
    }
    QStringList keys(ProjectElement *node)
    {
        std::unique_ptr<PropertyValueList> values(system->propertyClasses(node, QStringLiteral("Debug")));
        QStringList result;
        for (PropertyValue *value : *values)
            result.append(value->propertyClass()->name());
        return result;
    }
    void store(ProjectElement *node, const char *key, const char *value)
    {
        system->storePropertyValue(node, QString::fromUtf8(key), QStringLiteral("Common"), QString::fromUtf8(value));
    }
    const PropertyClass *cls(const char *key) { return system->findPropertyClass(QString::fromUtf8(key)); }

    QTemporaryDir dir;
    std::unique_ptr<MacroSystem> macros;
    std::unique_ptr<TestNativeSystem> system;
    ProjectElement *root = nullptr;
    ProjectElement *app = nullptr;
    ProjectElement *lib = nullptr;
    ProjectElement *file = nullptr;
};

TEST_F(NativeSystemTest, CatalogueDefaultsAndBuildKinds)
{
    EXPECT_EQ(system->objectFileExtension(), QStringLiteral(".kxo"));
    EXPECT_EQ(system->libraryFileExtension(), QStringLiteral(".kxa"));
    EXPECT_EQ(system->executableFileExtension(), QStringLiteral(".kxx"));
    ASSERT_TRUE(cls("optimize_peepholes"));
    EXPECT_TRUE(system->isBuildKindProperty(cls("optimize_peepholes"), 7));
    EXPECT_FALSE(system->isBuildKindProperty(cls("optimize_peepholes"), 2));
    EXPECT_TRUE(system->isBuildKindProperty(cls("compiler_optimization_strategy"), 2));
    EXPECT_FALSE(system->isBuildKindProperty(cls("compiler_optimization_strategy"), 7));
    EXPECT_EQ(cls("linker_output_format")->enumerates(),
              QStringList({"None", "hex", "lst", "srec", "bin", "txt"}));
    EXPECT_EQ(cls("linker_output_format")->defaultText(), QStringLiteral("None"));
    EXPECT_EQ(cls("debug_startup_completion_point")->defaultText(), QStringLiteral("main"));
    EXPECT_EQ(system->propertyValue(app, cls("rename_sections"), QStringLiteral("Debug")),
              QStringLiteral("LIBC_CODE=CODE;LIBC_CONST=CONST;LIBC_IDATA0=IDATA0;LIBC_UDATA0=UDATA0"));
    EXPECT_EQ(system->propertyValue(app, cls("linker_cross_call_minimum_subroutine_size"), QStringLiteral("Debug")),
              QStringLiteral("6"));
}

TEST_F(NativeSystemTest, PropertyGridLists)
{
    const QStringList executable = keys(app);
    EXPECT_FALSE(executable.contains(QStringLiteral("linker_stack_size")));
    const int heap = executable.indexOf(QStringLiteral("linker_heap_size"));
    const int multiplier = executable.indexOf(QStringLiteral("build_use_hardware_multiplier"));
    ASSERT_GE(heap, 0);
    ASSERT_GE(multiplier, heap);
    EXPECT_EQ(executable.mid(multiplier - 2, 3), QStringList({"pad_space", "pad_space_value",
                                                              "build_use_hardware_multiplier"}));
    const QStringList library = keys(lib);
    EXPECT_TRUE(library.contains(QStringLiteral("double_is_float")));
    EXPECT_TRUE(library.contains(QStringLiteral("build_use_hardware_multiplier")));
    const QStringList source = keys(file);
    const int code = source.indexOf(QStringLiteral("default_code_section"));
    ASSERT_GE(code, 0);
    EXPECT_EQ(source.indexOf(QStringLiteral("optimize_register_allocation")),
              source.indexOf(QStringLiteral("compiler_optimization_strategy")) + 1);
}

TEST_F(NativeSystemTest, LibraryVariantMacro)
{
    const struct {
        const char *multiplier;
        const char *single;
        const char *expected;
    } cases[] = {{"No", "No", "_sd"}, {"No", "Yes", "_sf"}, {"Yes", "No", "_hd"},
                 {"Inline", "Yes", "_hf"}, {"", "", "_hd"}};
    for (const auto &c : cases) {
        store(app, "build_use_hardware_multiplier", c.multiplier);
        store(app, "double_is_float", c.single);
        EXPECT_EQ(system->macroValues(app, QStringLiteral("Debug")).value(QStringLiteral("LibExt")),
                  QString::fromUtf8(c.expected))
            << c.multiplier << "/" << c.single;
    }
}

TEST_F(NativeSystemTest, PreprocessorAndIndexerOptionsDifferOnlyInSystemIncludes)
{
    store(app, "c_preprocessor_definitions", "A=$(ProjectName);B");
    store(app, "c_system_include_directories", "sys");
    store(app, "c_user_include_directories", "usr");
    const QString debug = QStringLiteral("Debug");
    const QStringList pre = system->preprocessorOptions(file, debug);
    const QStringList index = system->indexerOptions(file, debug);
    EXPECT_EQ(pre.first(), QStringLiteral("-DA=$(ProjectName)"));
    EXPECT_TRUE(pre.contains(QStringLiteral("-Jsys")));
    EXPECT_TRUE(pre.contains(QStringLiteral("-Iusr")));
    EXPECT_EQ(pre.last(), QStringLiteral("-D__TARGET_HOOK"));
    QStringList expected = pre;
    expected.replace(expected.indexOf(QStringLiteral("-Jsys")), QStringLiteral("-Isys"));
    expected << "-Dsfrb=unsigned int" << "-Dsfrw=unsigned int" << "-Dsfrl=unsigned int" << "-Dsfra=unsigned int"
             << "-D__interrupt= " << "-D__code= ";
    EXPECT_EQ(index, expected);
    // The source tools reach the same list through the project system.
    QStringList reached{QStringLiteral("kept")};
    static_cast<ProjectSystem *>(system.get())->addCompilerArguments(file, debug, reached);
    EXPECT_EQ(reached, QStringList{QStringLiteral("kept")} + expected);

    store(app, "c_ignore_includes", "Yes");
    store(app, "c_undefine_all_preprocessor_definitions", "Yes");
    EXPECT_EQ(system->preprocessorOptions(file, debug),
              QStringList({"-DA=$(ProjectName)", "-DB", "-D__TARGET_HOOK"}));
}

TEST_F(NativeSystemTest, MissingObjectHasNoDependencies)
{
    EXPECT_TRUE(system->readDependencies(dir.path(), QString(), dir.filePath(QStringLiteral("none.kxo"))).isEmpty());
}

TEST(NativePaths, PreprocessedFileAndAbsolutePaths)
{
    EXPECT_EQ(VobjProjectSystem::preprocessedFilePath(QStringLiteral("D/src/main.c")), QStringLiteral("D/src/main_PP.c"));
    EXPECT_EQ(VobjProjectSystem::preprocessedFilePath(QStringLiteral("/d/a.b.c")), QStringLiteral("/d/a.b_PP.b.c"));
    EXPECT_EQ(VobjProjectSystem::preprocessedFilePath(QStringLiteral("/d/make")), QStringLiteral("/d/make_PP."));
    EXPECT_EQ(absolutePathIn(QStringLiteral("C:/x.c"), QStringLiteral("D")), QStringLiteral("C:/x.c"));
    EXPECT_EQ(absolutePathIn(QStringLiteral("\\\\server\\x.c"), QStringLiteral("D")), QStringLiteral("\\\\server\\x.c"));
    EXPECT_EQ(absolutePathIn(QStringLiteral("/abs/x.c"), QStringLiteral("D")), QStringLiteral("/abs/x.c"));
    EXPECT_EQ(absolutePathIn(QStringLiteral("src/x.c"), QStringLiteral("D")), QStringLiteral("D/src/x.c"));
}

struct FreeCase {
    const char *name;
    QList<AddressSpan> taken;
    QList<AddressSpan> expected;
};

class FreeRanges : public ::testing::TestWithParam<FreeCase> {};

TEST_P(FreeRanges, WalksTheSegment)
{
    QList<AddressSpan> result;
    freeRanges(result, 0x1000, 0x100, GetParam().taken);
    EXPECT_EQ(result, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Segment, FreeRanges,
    ::testing::Values(
        FreeCase{"TwoHoles", {{0x1080, 0x10}, {0x1000, 0x10}}, {{0x1010, 0x70}, {0x1090, 0x70}}},
        FreeCase{"Nothing", {}, {{0x1000, 0x100}}},
        FreeCase{"CoversEnd", {{0x10f0, 0x40}}, {{0x1000, 0xf0}}},
        // An overlapping smaller range must not move the walk back over the larger one.
        FreeCase{"Overlap", {{0x1000, 0x80}, {0x1010, 0x10}}, {{0x1080, 0x80}}},
        // A range below the segment must not move the walk out of it.
        FreeCase{"Below", {{0x0f00, 0x20}}, {{0x1000, 0x100}}},
        FreeCase{"StraddlesStart", {{0x0ff0, 0x20}}, {{0x1010, 0xf0}}}),
    [](const auto &info) { return std::string(info.param.name); });

struct NativeParseCase {
    const char *line;
    bool recognised;
    const char *file;
    int lineNumber;
    int kind;
    const char *text;
};

class NativeParser : public ::testing::TestWithParam<NativeParseCase> {};

TEST_P(NativeParser, Line)
{
    const NativeParseCase &c = GetParam();
    Bookmark record;
    VobjDiagnosticParser parser;
    ASSERT_EQ(parser.parse(QString::fromUtf8(c.line), record, true), c.recognised) << c.line;
    if (!c.recognised)
        return;
    EXPECT_EQ(record.location, QString::fromUtf8(c.file));
    EXPECT_EQ(record.line, c.lineNumber);
    EXPECT_EQ(record.column, -1);
    EXPECT_EQ(record.kind, c.kind);
    EXPECT_EQ(record.text, QString::fromUtf8(c.text));
}

INSTANTIATE_TEST_SUITE_P(
    Lines, NativeParser,
    ::testing::Values(
        NativeParseCase{"main.c(12): error E1003: undeclared identifier", true, "main.c", 12, 4, "undeclared identifier"},
        NativeParseCase{"mclink: error: no input files", true, "", -1, 4, "no input files"},
        NativeParseCase{"Info: 12 bytes of code", true, "", -1, 2, "Info: 12 bytes of code"},
        NativeParseCase{"info: 12 bytes of code", false, "", 0, 0, ""},
        NativeParseCase{"error: something broke", false, "", 0, 0, ""},
        NativeParseCase{"x.c(3): error", false, "", 0, 0, ""},
        NativeParseCase{"a.s(4): error: bad: operand: r16", true, "a.s", 4, 4, "r16"},
        NativeParseCase{"C:\\src\\main.c(7): warning W12: unused", true, "C:/src/main.c", 7, 3, "unused"},
        NativeParseCase{"a.c(1): error x: mentions : warning: here", true, "", -1, 3, "here"},
        NativeParseCase{"has: fatal: cannot open a.s", true, "", -1, 5, "cannot open a.s"},
        NativeParseCase{"linking...", false, "", 0, 0, ""}));

}  // namespace
