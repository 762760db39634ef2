// The project property catalogue: representative rows of the shared and the build part, the
// name index with its deliberate gaps, the build-kind sets and the extra-properties file.
#include "project/model/StandardProjectSystem.h"
#include "properties/MacroPropertyClass.h"
#include "properties/MacroSystem.h"
#include "properties/PropertyClass.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTextStream>
#include <gtest/gtest.h>
#include <memory>

namespace {

void ensureCatalogueApplication()
{
    if (!QCoreApplication::instance()) {
        static int argc = 1;
        static char name[] = "project_tests";
        static char *argv[] = {name, nullptr};
        static QCoreApplication app(argc, argv);
    }
}

class CatalogueTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ensureCatalogueApplication();
        macros = std::make_unique<MacroSystem>();
        setMacroSystem(macros.get());
    }
    void TearDown() override
    {
        system.reset();
        setProjectSystem(nullptr);
        setMacroSystem(nullptr);
    }
    StandardProjectSystem &make(const QStringList &loadTypes = {}, const QString &extra = QString())
    {
        system = std::make_unique<StandardProjectSystem>(QString(), loadTypes, extra);
        return *system;
    }
    QString writeExtra(const char *body)
    {
        const QString path = dir.filePath(QStringLiteral("extra.xml"));
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(body);
        return path;
    }

    QTemporaryDir dir;
    std::unique_ptr<MacroSystem> macros;
    std::unique_ptr<StandardProjectSystem> system;
};

struct Row {
    const char *key;
    int type;
    const char *defaultText;
    const char *group;
    int order;
    bool readOnly;
    bool perConfiguration;
};

class CatalogueRowTest : public CatalogueTest, public ::testing::WithParamInterface<Row> {};

TEST_P(CatalogueRowTest, RowAsDefined)
{
    const Row row = GetParam();
    StandardProjectSystem &s = make();
    const PropertyClass *c = s.catalogueClass(QString::fromUtf8(row.key));
    ASSERT_NE(c, nullptr) << row.key;
    EXPECT_EQ(c->type(), row.type);
    EXPECT_EQ(c->defaultText(), QString::fromUtf8(row.defaultText));
    EXPECT_EQ(c->group(), QString::fromUtf8(row.group));
    EXPECT_EQ(c->order(), row.order);
    EXPECT_EQ(c->readOnly(), row.readOnly);
    EXPECT_EQ(c->isPerConfiguration(), row.perConfiguration);
}

using P = PropertyClass;
INSTANTIATE_TEST_SUITE_P(
    Rows, CatalogueRowTest,
    ::testing::Values(Row{"date_created", P::String, "", "File", 0, true, true},
                      Row{"Platform", P::String, "MSP430", "(Information)", 0, true, true},
                      Row{"recurse", P::Boolean, "No", "Folder", 0, false, false},
                      Row{"project_inhibit_indexing", P::Boolean, "No", "Source Code", 0, false, false},
                      Row{"build_quietly", P::Boolean, "Yes", "Build", 0, false, true},
                      Row{"build_intermediate_directory", P::DirPath, "$(ProjectName) $(Configuration)", "Build", 0,
                          false, true},
                      Row{"build_output_file_name", P::FileName, "$(OutDir)/$(ProjectName)$(EXE)", "Linker", -300,
                          false, true},
                      Row{"stage_command", P::Commands, "filecopy \"$(RelInputPath)\" \"$(StageOutputFilePath)\"",
                          "Staging", 0, false, true},
                      Row{"c_system_include_directories", P::StringList, "$(KestDir)/include;$(PackagesDir)/include",
                          "Preprocessor", 0, false, true},
                      Row{"c_user_include_directories", P::StringList, ".", "Preprocessor", 0, false, true},
                      Row{"double_is_float", P::Boolean, "Yes", "Code Generation", 0, false, true},
                      Row{"default_data_section", P::String, "IDATA0", "Section", 0, false, true},
                      Row{"default_isr_section", P::String, "ISR", "Section", 0, false, true},
                      Row{"linker_additional_files", P::StringList, "", "Linker", -290, false, true},
                      Row{"linker_printf_fmt_level", P::Enumeration, "long long", "Printf/Scanf", 0, false, true},
                      Row{"linker_map_file", P::Boolean, "Yes", "Linker", -190, false, true},
                      Row{"debug_threads_max", P::IntegerRange, "25", "Debugger", -30, false, true},
                      Row{"debug_additional_load_file", P::ProjFileName, "", "Loader", -80, false, true},
                      Row{"debug_additional_load_file_address3", P::String, "", "Loader", -66, false, true},
                      Row{"external_objects_file_name", P::Commands, "", "External Build", 0, false, true}));

TEST_F(CatalogueTest, SizesAndOrderOfTheLists)
{
    ProjectSystem common;
    EXPECT_EQ(common.catalogue().size(), 80);
    EXPECT_EQ(common.buildMacroClasses().size(), 25);
    // The macro descriptions stand between rows 31 and 32.
    EXPECT_EQ(common.catalogue().at(30)->name(), QStringLiteral("project_inhibit_indexing"));
    EXPECT_EQ(common.catalogue().at(31)->name(), QStringLiteral("$(Configuration)"));
    EXPECT_EQ(common.catalogue().at(56)->name(), QStringLiteral("build_toolchain_directory"));
    EXPECT_EQ(static_cast<MacroPropertyClass *>(common.buildMacroClasses().last())->macroName(),
              QStringLiteral("ToolChainDir"));

    StandardProjectSystem &s = make();
    EXPECT_EQ(s.catalogue().size(), 80 + 99 + 18);
    const PropertyClassList &macroList = s.buildMacroClasses();
    ASSERT_EQ(macroList.size(), 43);
    EXPECT_EQ(macroList.at(41)->name(), QStringLiteral("$(CppOnlyOptions)"));
    EXPECT_EQ(macroList.at(42)->name(), QStringLiteral("$(LinkOptions)"));
    EXPECT_EQ(macroList.at(42)->group(), QStringLiteral("(Build Macro Values)"));
    EXPECT_EQ(projectSystem(), &s);
}

TEST_F(CatalogueTest, NameIndexKeepsTheLaterTwinAndLeavesOutTheUnindexed)
{
    StandardProjectSystem &s = make();
    EXPECT_EQ(s.findPropertyClass(QStringLiteral("filter")), s.dynamicFilterClass());
    EXPECT_EQ(s.findPropertyClass(QStringLiteral("filter"))->type(), P::String);
    EXPECT_NE(s.folderFilterClass(), s.dynamicFilterClass());
    EXPECT_EQ(s.findPropertyClass(QStringLiteral("build_output_file_name")), s.libraryFileNameClass());
    EXPECT_EQ(s.executableFileNameClass()->shortText(), QStringLiteral("Executable File Name"));
    for (const char *key : {"date_created", "date_modified", "full_path", "relative_path", "name",
                            "full_project_directory", "public_configurations", "private_configurations", "$(IntDir)",
                            "external_c_compile_command", "external_cpp_compile_command", "external_assemble_command",
                            "external_link_command", "external_archive_command", "external_objects_file_name"})
        EXPECT_EQ(s.findPropertyClass(QString::fromUtf8(key)), nullptr) << key;
    for (const char *key : {"Name", "Platform", "file_name", "external_build_command", "debug_additional_load_file3"})
        EXPECT_NE(s.findPropertyClass(QString::fromUtf8(key)), nullptr) << key;
    EXPECT_NE(s.catalogueClass(QStringLiteral("external_link_command")), nullptr);
}

TEST_F(CatalogueTest, ComputedEnumeratesAndTexts)
{
    ProjectSystem withTypes({QStringLiteral("C"), QStringLiteral("Assembly"), QStringLiteral("a:b"), QString()},
                            {QStringLiteral("Executable"), QStringLiteral("Library")}, QString());
    EXPECT_EQ(withTypes.catalogueClass(QStringLiteral("file_type"))->enumerates(),
              (QStringList{"Default", "C", "Assembly", "a", "b"}));
    const PropertyClass *type = withTypes.catalogueClass(QStringLiteral("project_type"));
    EXPECT_EQ(type->enumerates(), (QStringList{"Executable", "Library"}));
    EXPECT_EQ(type->longText(),
              QStringLiteral("Specifies the type of project to build. The options are <b>Executable, Library</b>."));
    ProjectSystem empty(QStringList{}, QStringList{}, QString());
    EXPECT_EQ(empty.catalogueClass(QStringLiteral("file_type"))->enumerates(), QStringList{"Default"});
    const PropertyClass *flag = empty.catalogueClass(QStringLiteral("project_flag"));
    EXPECT_EQ(flag->enumerates().size(), 25);
    EXPECT_EQ(flag->defaultText(), QStringLiteral("None"));
    EXPECT_FALSE(flag->enumerates().contains(QStringLiteral("None")));
    EXPECT_EQ(empty.catalogueClass(QStringLiteral("property_groups_file_path"))->specialValue(),
              QStringLiteral("XML (*.xml)"));

    StandardProjectSystem &s = make({QStringLiteral("Intel Hex"), QStringLiteral("Binary")});
    const PropertyClass *load = s.catalogueClass(QStringLiteral("external_load_file_type"));
    EXPECT_EQ(load->enumerates(), (QStringList{"Detect", "Intel Hex", "Binary"}));
    EXPECT_TRUE(load->longText().endsWith(QStringLiteral("<b>Detect, Intel Hex, Binary</b>.")));
    EXPECT_EQ(s.additionalLoadFileTypeClass(2)->enumerates(), load->enumerates());
    EXPECT_EQ(s.additionalLoadFileClass(0)->shortText(), QStringLiteral("Additional Load File[0]"));
    EXPECT_EQ(s.additionalLoadFileClass(1)->name(), QStringLiteral("debug_additional_load_file1"));
    const PropertyClass *options = s.catalogueClass(QStringLiteral("c_additional_options"));
    EXPECT_EQ(options->shortText(), QStringLiteral("Additional C Compiler Options"));
    EXPECT_FALSE(options->longText().contains(QStringLiteral("C++")));
    const PropertyClass *format = s.catalogueClass(QStringLiteral("linker_output_format"));
    EXPECT_TRUE(format->enumerates().isEmpty());
    EXPECT_TRUE(format->defaultText().isEmpty());
    const PropertyClass *threads = s.catalogueClass(QStringLiteral("debug_threads_max"));
    EXPECT_EQ(threads->minimum(), 1);
    EXPECT_EQ(threads->maximum(), 1000);
    for (const char *key : {"linker_section_placement_file", "linker_memory_map_file", "debug_register_definition_file"})
        EXPECT_EQ(s.catalogueClass(QString::fromUtf8(key))->specialValue(), QStringLiteral("XML (*.xml)"));
}

TEST_F(CatalogueTest, BuildKindSets)
{
    StandardProjectSystem &s = make();
    auto kinds = [&](const char *key) {
        QList<int> result;
        for (int kind = 0; kind < StandardProjectSystem::buildKindCount; ++kind)
            if (s.isKindProperty(s.catalogueClass(QString::fromUtf8(key)), kind))
                result.append(kind);
        return result;
    };
    EXPECT_EQ(kinds("cpp_enable_rtti"), QList<int>{3});
    EXPECT_EQ(kinds("c_only_additional_options"), QList<int>{2});
    EXPECT_EQ(kinds("default_code_section"), (QList<int>{2, 3, 4}));
    EXPECT_EQ(kinds("c_enforce_ansi_checking"), (QList<int>{2, 3}));
    EXPECT_EQ(kinds("linker_keep_symbols"), QList<int>{7});
    EXPECT_EQ(kinds("external_objects_file_name"), (QList<int>{7, 8}));
    EXPECT_EQ(kinds("build_remove_unused_symbols"), (QList<int>{2, 3, 7}));
    EXPECT_EQ(kinds("build_toolchain_directory"), (QList<int>{2, 3, 4, 7}));
    EXPECT_EQ(kinds("stage_command"), QList<int>{9});
    EXPECT_EQ(kinds("combine_set_readonly"), QList<int>{10});
    for (const char *key : {"external_build_command", "external_clean_command", "debug_threads_max",
                            "debug_additional_load_file_type3", "external_load_file_type", "build_exclude_from_build"})
        EXPECT_TRUE(kinds(key).isEmpty()) << key;
    const PropertyClass *rtti = s.catalogueClass(QStringLiteral("cpp_enable_rtti"));
    const qsizetype before = s.buildKindProperties(3).size();
    EXPECT_EQ(before, 34);
    s.addBuildKindProperty(rtti, 3);
    EXPECT_EQ(s.buildKindProperties(3).size(), before);
    EXPECT_FALSE(s.isKindProperty(rtti, 7));
    EXPECT_FALSE(s.isKindProperty(rtti, 42));
}

// The kinds and their numbers name the same sets, as tables and scripts write them.
TEST_F(CatalogueTest, BuildKindNumbers)
{
    const struct {
        BuildKind kind;
        int number;
    } rows[] = {{BuildKind::None, 0},       {BuildKind::Excluded, 1}, {BuildKind::CompileC, 2},
                {BuildKind::CompileCpp, 3}, {BuildKind::Assemble, 4}, {BuildKind::Prebuilt, 5},
                {BuildKind::Link, 7},       {BuildKind::Archive, 8},  {BuildKind::Stage, 9},
                {BuildKind::Combine, 10}};
    StandardProjectSystem &s = make();
    for (const auto &row : rows) {
        EXPECT_EQ(buildKindNumber(row.kind), row.number);
        EXPECT_EQ(buildKindFromNumber(row.number), row.kind);
        EXPECT_EQ(s.buildKindProperties(row.kind), s.buildKindProperties(row.number)) << row.number;
    }
    for (int outside : {-1, 11, 42})
        EXPECT_EQ(buildKindFromNumber(outside), BuildKind::None) << outside;
    const PropertyClass *strip = s.catalogueClass(QStringLiteral("linker_keep_symbols"));
    EXPECT_TRUE(s.isKindProperty(strip, BuildKind::Link));
    EXPECT_FALSE(s.isKindProperty(strip, BuildKind::CompileC));
}

TEST_F(CatalogueTest, ExtraPropertiesFile)
{
    const QString path = writeExtra(
        "<extras><![CDATA[ignored]]>"
        "<p name=\"cl_opt\" type=\"String\" tool=\"compiler\" group=\"Compiler Options\" short=\"Opt\"/>"
        "<p name=\"cl_case\" type=\"Boolean\" tool=\"Compiler\"/>"
        "<p name=\"linker_map_file\" type=\"String\" tool=\"linker\"/>"
        "<p name=\"no_tool\" type=\"String\"/>"
        "</extras>");
    StandardProjectSystem &s = make({}, path);
    ASSERT_EQ(s.extraCompilerProperties().size(), 1);
    const PropertyClass *opt = s.extraCompilerProperties().first();
    EXPECT_EQ(opt->name(), QStringLiteral("cl_opt"));
    EXPECT_TRUE(opt->page().isEmpty());
    EXPECT_EQ(opt->group(), QStringLiteral("Compiler"));
    EXPECT_TRUE(s.isKindProperty(opt, 2) && s.isKindProperty(opt, 3));
    // Only the exact word counts; the class still enters the index.
    const PropertyClass *caseClass = s.findPropertyClass(QStringLiteral("cl_case"));
    ASSERT_NE(caseClass, nullptr);
    for (int kind = 0; kind < StandardProjectSystem::buildKindCount; ++kind)
        EXPECT_FALSE(s.isKindProperty(caseClass, kind));
    EXPECT_EQ(s.findPropertyClass(QStringLiteral("no_tool")), nullptr);
    // The extra linker class takes the key over; the built-in keeps its place in kind 7.
    ASSERT_EQ(s.extraLinkerProperties().size(), 1);
    const PropertyClass *extraMap = s.extraLinkerProperties().first();
    const PropertyClass *builtIn = s.catalogueClass(QStringLiteral("linker_map_file"));
    EXPECT_EQ(s.findPropertyClass(QStringLiteral("linker_map_file")), extraMap);
    EXPECT_NE(builtIn, extraMap);
    EXPECT_TRUE(s.isKindProperty(builtIn, 7));
    EXPECT_TRUE(s.isKindProperty(extraMap, 7));
    EXPECT_EQ(s.buildMacroClasses().size(), 43);
}

TEST_F(CatalogueTest, UnreadableExtraPropertiesFileAddsNothing)
{
    for (const char *body : {"<extras><p name=\"x\" tool=\"compiler\"/>", "not xml at all <<<"}) {
        const QString path = writeExtra(body);
        StandardProjectSystem &s = make({}, path);
        EXPECT_TRUE(s.extraCompilerProperties().isEmpty()) << body;
        EXPECT_EQ(s.catalogue().size(), 197);
    }
    StandardProjectSystem &missing = make({}, dir.filePath(QStringLiteral("absent.xml")));
    EXPECT_EQ(missing.catalogue().size(), 197);
}

TEST_F(CatalogueTest, TableListsEveryClassWithItsKinds)
{
    StandardProjectSystem &s = make();
    const QStringList lines = s.catalogueTable().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 1 + 197);
    EXPECT_TRUE(lines.contains(QStringLiteral("external_objects_file_name\tCommands\t\tGeneral\tExternal Build\t0\tN\t7,8")));
    EXPECT_TRUE(lines.contains(QStringLiteral("date_created\tString\t\tGeneral\tFile\t0\tRN\t")));
}

}  // namespace
