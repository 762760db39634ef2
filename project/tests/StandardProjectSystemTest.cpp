// The standard project system's per-node property lists, source indexing and the support
// operations of the toolchain flavours (include search, defines, options files, variants).
#include "project/model/StandardProjectSystem.h"
#include "properties/MacroSystem.h"
#include "properties/PropertyClass.h"
#include "properties/PropertyValue.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

class StandardSystemTest : public ::testing::Test {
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
        system = std::make_unique<StandardProjectSystem>(QString(), QStringList(), QString());
        root = system->newSolution(QStringLiteral("S"), dir.path());
    }
    void TearDown() override
    {
        system.reset();
        setProjectSystem(nullptr);
        setMacroSystem(nullptr);
    }
    ProjectElement *project(const char *name, const char *type)
    {
        return system->newProject(root, QString::fromUtf8(name), dir.filePath(QString::fromUtf8(name)),
                                  QString::fromUtf8(type));
    }
    ProjectElement *add(ProjectElement *parent, const char *tag, const char *fileName)
    {
        auto *node = new ProjectElement(QString::fromUtf8(tag));
        parent->addChild(node);
        if (*fileName) {
            if (node->isKind(ProjectElement::Folder))
                node->setName(QString::fromUtf8(fileName));
            else
                node->setFileName(QString::fromUtf8(fileName));
        }
        return node;
    }
    QStringList keys(ProjectElement *node)
    {
        std::unique_ptr<PropertyValueList> values(system->propertyClasses(node, QStringLiteral("Debug")));
        QStringList result;
        for (PropertyValue *value : *values)
            result.append(value->propertyClass()->name());
        return result;
    }
    void store(ProjectElement *node, const char *key, const char *value, const char *configuration = "Common")
    {
        system->storePropertyValue(node, QString::fromUtf8(key), QString::fromUtf8(configuration),
                                   QString::fromUtf8(value));
    }
    QString write(const QString &name, const QByteArray &text)
    {
        const QString path = dir.filePath(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(text);
        return path;
    }

    QTemporaryDir dir;
    std::unique_ptr<MacroSystem> macros;
    std::unique_ptr<StandardProjectSystem> system;
    ProjectElement *root = nullptr;
};

TEST_F(StandardSystemTest, FileListsByProjectAndFileType)
{
    ProjectElement *staging = project("Stage", "Staging");
    EXPECT_EQ(keys(add(staging, "file", "a.c")), (QStringList{"stage_output_filepath", "stage_command",
                                                              "stage_command_wd", "build_exclude_from_build",
                                                              "stage_set_readonly"}));
    EXPECT_EQ(keys(add(root, "file", "loose.c")), (QStringList{"file_codec", "file_open_with", "file_type"}));

    ProjectElement *app = project("App", "Executable");
    const QStringList header = keys(add(app, "file", "a.h"));
    EXPECT_EQ(header, (QStringList{"file_codec", "file_open_with", "file_type", "build_exclude_from_build",
                                   "build_always_rebuild"}));
    const QStringList c = keys(add(app, "file", "main.c"));
    EXPECT_EQ(c.mid(5, 3), (QStringList{"c_additional_options", "c_additional_options_from_file",
                                       "c_enforce_ansi_checking"}));
    EXPECT_FALSE(c.contains(QStringLiteral("c_only_additional_options")));
    EXPECT_EQ(c.last(), QStringLiteral("build_object_file_name"));
    EXPECT_TRUE(keys(add(app, "file", "x.cpp")).contains(QStringLiteral("cpp_enable_rtti")));
    const QStringList asmKeys = keys(add(app, "file", "start.s"));
    EXPECT_EQ(asmKeys.mid(5, 2), (QStringList{"asm_additional_options", "asm_additional_options_from_file"}));

    ProjectElement *external = project("Ext", "Externally Built Executable");
    ProjectElement *cpp = add(external, "file", "thing.c");
    store(cpp, "file_type", "C++");
    EXPECT_EQ(keys(cpp), (QStringList{"file_codec", "file_open_with", "file_type", "build_exclude_from_build",
                                      "build_always_rebuild", "c_additional_options", "cpp_only_additional_options",
                                      "c_preprocessor_definitions", "c_user_include_directories",
                                      "compile_pre_build_command", "compile_pre_build_command_output_file_name",
                                      "compile_pre_build_command_wd", "compile_post_build_command",
                                      "compile_post_build_command_wd", "build_object_file_name"}));
}

// During a run of build steps the output paths are worked out once; what a step changes on the
// way, and the end of the run, must still show.
TEST_F(StandardSystemTest, OutputPathsKeptDuringARunFollowChanges)
{
    ProjectElement *library = project("Lib", "Library");
    ProjectElement *file = add(library, "file", "a.c");
    ProjectElement *header = add(library, "file", "a.h");
    const QString configuration = QStringLiteral("Debug");
    const QString relative = system->nodeOutputPath(file, configuration, false);
    const QString absolute = system->nodeOutputPath(file, configuration, true);
    ASSERT_FALSE(relative.isEmpty());
    ASSERT_NE(relative, absolute);

    system->beginBuildRun();
    system->beginBuildRun();
    EXPECT_EQ(system->nodeOutputPath(file, configuration, false), relative);
    EXPECT_EQ(system->nodeOutputPath(file, configuration, true), absolute);
    EXPECT_EQ(system->nodeOutputPath(file, configuration, true), absolute);
    EXPECT_EQ(system->nodeOutputPath(header, configuration, true), QString());
    EXPECT_EQ(system->nodeOutputPath(library, configuration, false),
              system->outputFilePath(BuildKind::Archive, library, configuration, false));
    store(file, "build_object_file_name", "objects/renamed.kxo");
    EXPECT_EQ(system->nodeOutputPath(file, configuration, false), QStringLiteral("objects/renamed.kxo"));
    EXPECT_EQ(system->nodeOutputPath(file, configuration, true),
              system->projectBaseDirectory(file) + QStringLiteral("/objects/renamed.kxo"));
    store(file, "build_object_file_name", "/abs/renamed.kxo");
    EXPECT_EQ(system->nodeOutputPath(file, configuration, true), QStringLiteral("/abs/renamed.kxo"));
    system->endBuildRun();
    store(file, "build_object_file_name", "objects/inner.kxo");
    EXPECT_EQ(system->nodeOutputPath(file, configuration, false), QStringLiteral("objects/inner.kxo"));
    system->endBuildRun();

    system->removeStoredPropertyValue(file, QStringLiteral("build_object_file_name"), QStringLiteral("Common"));
    EXPECT_EQ(system->nodeOutputPath(file, configuration, false), relative);
    EXPECT_EQ(system->nodeOutputPath(file, configuration, true), absolute);
}

TEST_F(StandardSystemTest, FolderProjectAndSolutionLists)
{
    ProjectElement *combining = project("Comb", "Combining");
    EXPECT_EQ(keys(add(combining, "folder", "f")),
              (QStringList{"build_exclude_from_build", "build_always_rebuild", "file_type", "file_codec"}));
    ProjectElement *app = project("App", "Executable");
    const QStringList folder = keys(add(app, "folder", "src"));
    EXPECT_EQ(folder.mid(0, 2), (QStringList{"build_output_directory", "build_object_file_name"}));
    EXPECT_TRUE(folder.contains(QStringLiteral("unity_build_exclude_filter")));

    const QStringList exe = keys(app);
    EXPECT_FALSE(exe.contains(QStringLiteral("cpp_enable_rtti")));
    EXPECT_TRUE(exe.contains(QStringLiteral("debug_additional_load_file_type3")));
    EXPECT_EQ(exe.count(QStringLiteral("build_output_file_name")), 1);
    EXPECT_EQ(exe.mid(exe.size() - 3),
              (QStringList{"build_exclude_from_build", "build_always_rebuild", "file_codec"}));
    for (const char *type : {"Externally Built Library", "Something Else"})
        EXPECT_EQ(keys(project(type, type)), (QStringList{"build_exclude_from_build", "build_always_rebuild",
                                                          "file_codec"}))
            << type;

    PropertyClassList expected;
    for (const QString &type : standardProjectTypes()) {
        PropertyClassList list;
        system->addProjectPropertyClasses(root, QStringLiteral("Debug"), list, type);
        for (PropertyClass *propertyClass : std::as_const(list))
            if (!expected.contains(propertyClass))
                expected.append(propertyClass);
    }
    expected.append(system->catalogueClass(QStringLiteral("file_codec")));
    std::unique_ptr<PropertyValueList> values(system->propertyClasses(root, QStringLiteral("Debug")));
    ASSERT_EQ(values->size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i)
        EXPECT_EQ(values->at(i)->propertyClass(), expected[i]);
    // Both output names belong to the solution's set, told apart by their roles.
    EXPECT_TRUE(expected.contains(system->executableFileNameClass()));
    EXPECT_TRUE(expected.contains(system->libraryFileNameClass()));
}

TEST_F(StandardSystemTest, IndexableSourcesFollowDependencies)
{
    ProjectElement *app = project("App", "Executable");
    ProjectElement *lib = project("Lib", "Library");
    ProjectElement *objects = project("Obj", "Object file");
    ProjectElement *quiet = project("Quiet", "Library");
    store(app, "project_dependencies", "Lib;Obj;Quiet;Missing");
    store(lib, "project_dependencies", "App");
    store(quiet, "project_inhibit_indexing", "Yes");
    ProjectElement *main = add(app, "file", "main.c");
    add(app, "file", "main.h");
    ProjectElement *excluded = add(app, "file", "old.c");
    store(excluded, "build_exclude_from_build", "Yes", "Debug");
    ProjectElement *folder = add(lib, "folder", "src");
    ProjectElement *libFile = add(folder, "file", "lib.cpp");
    add(objects, "file", "o.c");
    add(quiet, "file", "q.c");
    EXPECT_EQ(system->dependencyClosure(app, QStringLiteral("Debug")),
              (QList<ProjectElement *>{app, lib, objects, quiet}));
    EXPECT_EQ(system->indexableSourceFiles(app, QStringLiteral("Debug")),
              (QList<ProjectElement *>{main, libFile}));
}

struct Variant {
    const char *level;
    const char *fp;
    const char *widthPrecision;
    const char *wchar;
    const char *expected;
};

class PrintfVariantTest : public StandardSystemTest, public ::testing::WithParamInterface<Variant> {};

TEST_P(PrintfVariantTest, Name)
{
    const Variant v = GetParam();
    ProjectElement *app = project("App", "Executable");
    store(app, "linker_printf_fmt_level", v.level, "Debug");
    store(app, "linker_printf_fp_enabled", v.fp, "Debug");
    store(app, "linker_printf_width_precision_supported", v.widthPrecision, "Debug");
    store(app, "linker_printf_wchar_enabled", v.wchar, "Debug");
    EXPECT_EQ(system->printfLibraryVariant(app, QStringLiteral("Debug")), QString::fromUtf8(v.expected));
}

INSTANTIATE_TEST_SUITE_P(Settings, PrintfVariantTest,
                         ::testing::Values(Variant{"long", "No", "No", "Yes", "long_nwp_wchar"},
                                           Variant{"long", "Yes", "No", "Yes", "float_long_wchar"},
                                           Variant{"long long", "Yes", "Yes", "No", "float_long_long"},
                                           Variant{"long long", "No", "Yes", "No", "long_long"},
                                           Variant{"int", "No", "Yes", "No", "int"},
                                           Variant{"odd", "No", "No", "No", "_nwp"}));

TEST_F(StandardSystemTest, ScanfVariant)
{
    ProjectElement *app = project("App", "Executable");
    EXPECT_EQ(system->scanfLibraryVariant(app, QStringLiteral("Debug")), QStringLiteral("float_long_long_cc"));
    store(app, "linker_scanf_fp_enabled", "No");
    store(app, "linker_scanf_fmt_level", "int");
    store(app, "linker_scanf_character_group_matching_enabled", "No");
    EXPECT_EQ(system->scanfLibraryVariant(app, QStringLiteral("Debug")), QStringLiteral("int"));
}

TEST_F(StandardSystemTest, OptionsFileKeepsEveryOption)
{
    const QByteArray longOption = "-D" + QByteArray(3000, 'x');
    const QString path = write(QStringLiteral("opts.txt"), "# comment\r\n"
                                                           "// another\n"
                                                           "-O2\r\n"
                                                           "\n"
                                                           "/* one-line */ -ignored\n"
                                                           "-Wall\n"
                                                           "/* open\n"
                                                           "-hidden\n"
                                                           "close */ -also-hidden\n"
                                                           + longOption + "\n-last");
    QStringList list;
    ASSERT_TRUE(StandardProjectSystem::readOptionsFile(path, list));
    EXPECT_EQ(list, (QStringList{"-O2", "-Wall", QString::fromLatin1(longOption), "-last"}));
    EXPECT_FALSE(StandardProjectSystem::readOptionsFile(dir.filePath(QStringLiteral("missing.txt")), list));
}

TEST_F(StandardSystemTest, DefinesAndIncludeSearch)
{
    QStringList defines;
    system->addVersionDefines(defines);
    EXPECT_EQ(defines, (QStringList{"-D__TARVEX_MAJOR_VERSION=3", "-D__TARVEX_MINOR_VERSION=1",
                                    "-D__TARVEX_REVISION=2"}));
    ProjectElement *app = project("App", "Executable");
    QStringList none;
    system->addTargetDefines(app, QStringLiteral("Debug"), none, true);
    EXPECT_TRUE(none.isEmpty());

    // Beside the including file first, then the user directories below the node's directory.
    ProjectElement *file = add(app, "file", "src/main.c");
    store(app, "c_user_include_directories", "inc");
    const QString beside = write(QStringLiteral("App/src/h.h"), "");
    write(QStringLiteral("App/src/inc/h.h"), "");
    const QString belowNode = write(QStringLiteral("App/src/inc/only.h"), "");
    write(QStringLiteral("App/inc/only.h"), "");
    const QString belowBase = write(QStringLiteral("App/inc/base.h"), "");
    const QString includer = dir.filePath(QStringLiteral("App/src"));
    EXPECT_EQ(system->resolveIncludeFile(includer, QStringLiteral("h.h"), file, QStringLiteral("Debug")), beside);
    EXPECT_EQ(system->resolveIncludeFile(QString(), QStringLiteral("only.h"), file, QStringLiteral("Debug")),
              belowNode);
    EXPECT_EQ(system->resolveIncludeFile(QString(), QStringLiteral("base.h"), file, QStringLiteral("Debug")),
              belowBase);
    EXPECT_TRUE(system->resolveIncludeFile(QString(), QStringLiteral("none.h"), file, QStringLiteral("Debug")).isEmpty());
    EXPECT_TRUE(system->resolveIncludeFile(QString(), QStringLiteral("base.h"), nullptr, QString()).isEmpty());

    const QString intermediate = system->intermediateDirectory(app, QStringLiteral("Debug"));
    EXPECT_EQ(intermediate, dir.filePath(QStringLiteral("App/App Debug")));
    EXPECT_TRUE(QFileInfo(intermediate).isDir());
}

TEST_F(StandardSystemTest, FlatteningPropertyGroupsMakesTheSelectionsTheNodesOwn)
{
    const QString groups = write(QStringLiteral("groups.xml"), R"xml(<propertyGroups>
  <group name="Board" default="B1">
    <groupEntry name="B1"><cdefine name="BOARD" value="1"/><cinclude value="inc/b1"/></groupEntry>
  </group>
</propertyGroups>
)xml");
    const QString common = QStringLiteral("Common");
    PropertyClass *groupsFile = system->propertyGroupsFileClass();
    auto stored = [&](ProjectElement *node, const char *key) {
        const ProjectElement *element = node->findConfiguration(common);
        return element && element->hasAttribute(QString::fromUtf8(key)) ? element->attribute(QString::fromUtf8(key))
                                                                         : QStringLiteral("<none>");
    };

    // A folder below the project leaves the project's file to the project.
    ProjectElement *app = project("App", "Executable");
    ProjectElement *sources = add(app, "folder", "Sources");
    store(app, "property_groups_file_path", groups.toUtf8().constData());
    system->flattenPropertyGroups(sources);
    EXPECT_EQ(stored(sources, "macros"), QStringLiteral("<none>"));
    EXPECT_NE(system->propertyGroupsFile(app, common), nullptr);

    system->flattenPropertyGroups(app);
    EXPECT_EQ(stored(app, "macros"), QStringLiteral("Board=B1"));
    EXPECT_EQ(stored(app, "c_preprocessor_definitions"), QStringLiteral("BOARD=1"));
    EXPECT_EQ(stored(app, "c_user_include_directories"), QStringLiteral("inc/b1"));
    EXPECT_EQ(stored(app, "property_groups_file_path"), QStringLiteral("<none>"));
    QStringList defines;
    system->addTargetDefines(app, common, defines, true);
    EXPECT_TRUE(defines.isEmpty()) << defines.join(u' ').toStdString();

    // A file named by default would still apply once cleared: the project is left naming none.
    const QString oldDefault = groupsFile->defaultText();
    groupsFile->setDefaultText(groups);
    ProjectElement *lib = project("Lib", "Executable");
    system->flattenPropertyGroups(lib);
    EXPECT_EQ(stored(lib, "macros"), QStringLiteral("Board=B1"));
    EXPECT_EQ(stored(lib, "property_groups_file_path"), QString());
    EXPECT_EQ(system->propertyGroupsFile(lib, common), nullptr);
    groupsFile->setDefaultText(oldDefault);

    // A folder that names a file of its own flattens it onto itself.
    store(sources, "property_groups_file_path", groups.toUtf8().constData());
    system->flattenPropertyGroups(sources);
    EXPECT_EQ(stored(sources, "c_preprocessor_definitions"), QStringLiteral("BOARD=1"));
    EXPECT_EQ(stored(sources, "property_groups_file_path"), QStringLiteral("<none>"));
}

TEST_F(StandardSystemTest, AttributeRewritingAndSessionValueText)
{
    ProjectElement *app = project("App", "Executable");
    ProjectElement *common = system->findConfiguration(app, QStringLiteral("Common"));
    common->setAttribute(QStringLiteral("c_user_include_directories"), QStringLiteral("$(KestDir)/ktl/inc;$(KestDir)/ktl"));
    common->setModified(false);
    replaceInAttributeValues(common, QStringLiteral("$(KestDir)/ktl"), QStringLiteral("$(PackagesDir)/libraries/libktl"));
    EXPECT_EQ(common->attribute(QStringLiteral("c_user_include_directories")),
              QStringLiteral("$(PackagesDir)/libraries/libktl/inc;$(PackagesDir)/libraries/libktl"));
    EXPECT_FALSE(common->isModified());

    const QStringList list{QStringLiteral("a"), QString(), QStringLiteral("c")};
    EXPECT_EQ(variantFromText(QMetaType::fromType<QStringList>(), variantToText(list)).toStringList(), list);
    EXPECT_EQ(variantToText(true), QStringLiteral("true"));
    EXPECT_FALSE(variantFromText(QMetaType::fromType<bool>(), QStringLiteral("True")).toBool());
    EXPECT_EQ(variantFromText(QMetaType::fromType<int>(), variantToText(42)).toInt(), 42);
}

}  // namespace
