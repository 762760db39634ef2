// Property resolution through nodes, inherited configurations and "Common"; undo records;
// configuration lists; build macros and the project property values the windows show.
#include "ProjectTestSupport.h"

#include "project/model/ProjectPropertyValue.h"
#include "properties/EscapedList.h"

#include <QDateTime>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

namespace {

const QString kDebug = QStringLiteral("Debug");
const QString kRelease = QStringLiteral("Release");
const QString kCommonConfiguration = QStringLiteral("Common");

class ResolutionTest : public ProjectFixture {
protected:
    void SetUp() override
    {
        ProjectFixture::SetUp();
        option = std::make_unique<PropertyClass>(QStringLiteral("opt"), PropertyClass::String, QString(), QString(),
                                                 QString(), QString(), QStringLiteral("dflt"));
        list = std::make_unique<PropertyClass>(QStringLiteral("lst"), PropertyClass::StringList, QString(), QString(),
                                               QString(), QString(), QString());
        system->registerPropertyClass(option.get());
        system->registerPropertyClass(list.get());
    }
    QString value(ProjectElement *node, const QString &configuration, PropertyValueOriginList *trace = nullptr)
    {
        return system->propertyValue(node, option.get(), configuration, trace);
    }
    std::unique_ptr<PropertyClass> option;
    std::unique_ptr<PropertyClass> list;
};

TEST_F(ResolutionTest, NodeLevelsComeBeforeTheParent)
{
    EXPECT_EQ(value(file, kDebug), QStringLiteral("dflt"));
    store(project, "Common", QStringLiteral("opt"), QStringLiteral("projectCommon"));
    store(file, "Debug", QStringLiteral("opt"), QStringLiteral("fileDebug"));
    EXPECT_EQ(value(file, kDebug), QStringLiteral("fileDebug"));
    EXPECT_EQ(value(file, kRelease), QStringLiteral("projectCommon"));

    store(project, "Release", QStringLiteral("opt"), QStringLiteral("projectRelease"));
    store(file, "Common", QStringLiteral("opt"), QStringLiteral("fileCommon"));
    EXPECT_EQ(value(file, kRelease), QStringLiteral("fileCommon"));
    EXPECT_EQ(value(project, kRelease), QStringLiteral("projectRelease"));
}

TEST_F(ResolutionTest, InheritedConfigurations)
{
    inherit("Debug", {QStringLiteral("Flash")});
    store(project, "Flash", QStringLiteral("opt"), QStringLiteral("flash"));
    store(solution, "Common", QStringLiteral("opt"), QStringLiteral("solutionCommon"));
    EXPECT_EQ(value(file, kDebug), QStringLiteral("flash"));
    EXPECT_EQ(value(file, kRelease), QStringLiteral("solutionCommon"));

    // Two inherited names, searched in order; the first stored value wins.
    inherit("Release", {QStringLiteral("Base"), QStringLiteral("Flash")});
    EXPECT_EQ(value(file, kRelease), QStringLiteral("flash"));
    store(project, "Base", QStringLiteral("opt"), QStringLiteral("base"));
    EXPECT_EQ(value(file, kRelease), QStringLiteral("base"));

    // A solution nested in another one without its own table uses the outer one's.
    auto *inner = add(solution, "solution", "Inner");
    system->newConfigurationElement(inner, kCommonConfiguration);
    auto *innerProject = add(inner, "project", "IP");
    store(innerProject, "Flash", QStringLiteral("opt"), QStringLiteral("innerFlash"));
    EXPECT_EQ(value(innerProject, kDebug), QStringLiteral("innerFlash"));
}

TEST_F(ResolutionTest, ListsJoinFromTheMostGeneralLevel)
{
    store(solution, "Common", QStringLiteral("lst"), QStringLiteral("a"));
    store(project, "Common", QStringLiteral("lst"), QStringLiteral("b"));
    store(file, "Debug", QStringLiteral("lst"), QStringLiteral("c"));
    PropertyValueOriginList origins;
    EXPECT_EQ(system->propertyValue(file, list.get(), kDebug, &origins), QStringLiteral("a;b;c"));
    ASSERT_EQ(origins.size(), 3);
    EXPECT_EQ(origins[0].node, file);
    EXPECT_EQ(origins[0].text, QStringLiteral("c"));
    EXPECT_EQ(origins[2].node, solution);
}

TEST_F(ResolutionTest, EmptyStoredTextOverridesTheDefaultAndOriginsTellWhere)
{
    PropertyValueOriginList origins;
    EXPECT_EQ(value(file, kDebug, &origins), QStringLiteral("dflt"));
    ASSERT_EQ(origins.size(), 1);
    EXPECT_EQ(origins[0].node, nullptr);
    EXPECT_EQ(origins[0].configuration, QString());
    EXPECT_EQ(origins[0].text, QStringLiteral("dflt"));

    store(project, "Debug", QStringLiteral("opt"), QString());
    origins.clear();
    EXPECT_EQ(value(file, kDebug, &origins), QString());
    ASSERT_EQ(origins.size(), 1);
    EXPECT_EQ(origins[0].node, project);
    EXPECT_EQ(origins[0].configuration, kDebug);
}

TEST_F(ResolutionTest, UndoRestoresValuesAndModifiedFlags)
{
    store(project, "Debug", QStringLiteral("opt"), QStringLiteral("before"));
    system->clearModified(solution, true);
    int changed = 0;
    QObject::connect(system.get(), &ProjectSystem::propertyChanged, [&](const PropertyClass *) { ++changed; });
    const QDateTime start = QDateTime::currentDateTime();
    EXPECT_FALSE(system->hasPropertyChangesSince(start));

    system->setPropertyValue(project, option.get(), kDebug, QStringLiteral("after"));
    system->setPropertyValue(file, option.get(), kRelease, QStringLiteral("new"));
    system->clearPropertyValue(project, option.get(), kDebug);
    system->clearPropertyValue(folder, option.get(), kDebug);  // nothing stored: still recorded
    ASSERT_EQ(system->propertyChanges().size(), 4);
    EXPECT_TRUE(system->propertyChanges().first().oldValue.isNull());
    EXPECT_EQ(changed, 4);
    EXPECT_TRUE(system->hasPropertyChangesSince(start));
    EXPECT_EQ(value(project, kDebug), QStringLiteral("dflt"));
    EXPECT_TRUE(project->isModified());

    system->undoPropertyChanges(start);
    EXPECT_EQ(value(project, kDebug), QStringLiteral("before"));
    EXPECT_EQ(value(file, kRelease), QStringLiteral("dflt"));
    EXPECT_FALSE(file->findConfiguration(kRelease) && file->findConfiguration(kRelease)->hasAttribute(QStringLiteral("opt")));
    EXPECT_FALSE(project->isModified());
    EXPECT_FALSE(project->findConfiguration(kDebug)->isModified());
    EXPECT_FALSE(file->isModified());
    EXPECT_TRUE(system->propertyChanges().isEmpty());
    EXPECT_EQ(changed, 8);
}

TEST_F(ResolutionTest, UndoStopsAtOlderRecords)
{
    system->setPropertyValue(project, option.get(), kDebug, QStringLiteral("old"));
    QThread::msleep(5);
    const QDateTime mark = QDateTime::currentDateTime();
    system->setPropertyValue(project, option.get(), kDebug, QStringLiteral("new"));
    system->undoPropertyChanges(mark);
    EXPECT_EQ(value(project, kDebug), QStringLiteral("old"));
    EXPECT_EQ(system->propertyChanges().size(), 1);
}

TEST_F(ResolutionTest, RemovingTheLastValueRemovesTheConfigurationElement)
{
    system->setPropertyValue(file, option.get(), kDebug, QStringLiteral("x"));
    ASSERT_NE(file->findConfiguration(kDebug), nullptr);
    system->removeStoredPropertyValue(file, QStringLiteral("opt"), kDebug);
    EXPECT_EQ(file->findConfiguration(kDebug), nullptr);

    int configurations = 0;
    QObject::connect(system.get(), &ProjectSystem::configurationsChanged, [&](ProjectElement *) { ++configurations; });
    inherit("Flash", {QStringLiteral("Debug")});
    EXPECT_EQ(configurations, 1);
    inherit("Flash", {QStringLiteral("Debug")});  // unchanged: no signal
    EXPECT_EQ(configurations, 1);
    solution->findConfiguration(QStringLiteral("Flash"))->removeAttribute(QStringLiteral("x"));
    system->removeStoredPropertyValue(solution, QStringLiteral("inherited_configurations"), QStringLiteral("Flash"));
    EXPECT_EQ(solution->findConfiguration(QStringLiteral("Flash")), nullptr);
    EXPECT_TRUE(system->inheritedConfigurations(solution, QStringLiteral("Flash")).isEmpty());
    EXPECT_EQ(configurations, 2);
}

TEST_F(ResolutionTest, ConfigurationLists)
{
    EXPECT_EQ(system->configurationNames(project, ProjectSystem::WithVisible),
              (QStringList{kDebug, QStringLiteral("Flash"), kRelease}));
    EXPECT_EQ(system->configurationNames(nullptr, ProjectSystem::WithVisible | ProjectSystem::WithCommon),
              (QStringList{kCommonConfiguration, kDebug, QStringLiteral("Flash"), kRelease}));
    store(solution, "Flash", QStringLiteral("Platform"), QStringLiteral("Other"));
    solution->findConfiguration(kRelease)->setAttribute(QStringLiteral("hidden"), QStringLiteral("Yes"));
    EXPECT_EQ(system->configurationNames(project, ProjectSystem::WithVisible), QStringList{kDebug});
    EXPECT_EQ(system->configurationNames(project, ProjectSystem::WithHidden), QStringList{kRelease});

    for (const QString &name : {kDebug, QStringLiteral("Flash")})
        solution->findConfiguration(name)->setAttribute(QStringLiteral("hidden"), QString());
    EXPECT_EQ(system->configurationNames(project, ProjectSystem::WithCommon), QStringList{kCommonConfiguration});
    EXPECT_EQ(system->configurationNames(project, 0), QStringList{kCommonConfiguration});
}

TEST_F(ResolutionTest, BatchBuildConfigurations)
{
    system->newConfigurationElement(solution, QStringLiteral("Debug Flash"));
    store(project, "Common", QStringLiteral("batch_build_configurations"), QStringLiteral("debug*;RELEASE;Debug*;;x"));
    EXPECT_EQ(system->batchBuildConfigurations(project, kDebug),
              (QStringList{kRelease, kDebug, QStringLiteral("Debug Flash")}));
}

TEST_F(ResolutionTest, RenameConfiguration)
{
    inherit("Debug", {QStringLiteral("Flash")});
    EXPECT_FALSE(system->renameConfiguration(solution, kCommonConfiguration, QStringLiteral("X")));
    EXPECT_FALSE(system->renameConfiguration(solution, kDebug, kRelease));
    EXPECT_FALSE(system->renameConfiguration(solution, kDebug, kDebug));
    ASSERT_TRUE(system->renameConfiguration(solution, QStringLiteral("Flash"), QStringLiteral("ROM")));
    EXPECT_EQ(solution->findConfiguration(QStringLiteral("Flash")), nullptr);
    EXPECT_EQ(solution->findConfiguration(QStringLiteral("ROM"))->attribute(QStringLiteral("Name")),
              QStringLiteral("ROM"));
    EXPECT_EQ(system->inheritedConfigurations(solution, kDebug), QStringList{QStringLiteral("ROM")});
}

TEST_F(ResolutionTest, RenameTakesTheSettingsOfEveryLevelAlong)
{
    store(solution, "Debug", QStringLiteral("opt"), QStringLiteral("solutionDebug"));
    store(project, "Debug", QStringLiteral("opt"), QStringLiteral("projectDebug"));
    store(file, "Debug", QStringLiteral("opt"), QStringLiteral("fileDebug"));
    ASSERT_TRUE(system->renameConfiguration(solution, kDebug, QStringLiteral("Check")));
    for (ProjectElement *node : {solution, project, file}) {
        EXPECT_EQ(node->findConfiguration(kDebug), nullptr);
        ASSERT_NE(node->findConfiguration(QStringLiteral("Check")), nullptr);
        EXPECT_EQ(node->findConfiguration(QStringLiteral("Check"))->attribute(QStringLiteral("Name")),
                  QStringLiteral("Check"));
    }
    EXPECT_EQ(value(file, QStringLiteral("Check")), QStringLiteral("fileDebug"));
    EXPECT_EQ(value(project, QStringLiteral("Check")), QStringLiteral("projectDebug"));
}

TEST_F(ResolutionTest, DeleteConfigurationReachesEveryLevel)
{
    store(project, "Debug", QStringLiteral("opt"), QStringLiteral("projectDebug"));
    store(file, "Debug", QStringLiteral("opt"), QStringLiteral("fileDebug"));
    system->deleteConfiguration(solution, kDebug);
    for (ProjectElement *node : {solution, project, file})
        EXPECT_EQ(node->findConfiguration(kDebug), nullptr);
    EXPECT_EQ(value(file, kDebug), QStringLiteral("dflt"));
    system->deleteConfiguration(solution, kCommonConfiguration);
    EXPECT_NE(solution->findConfiguration(kCommonConfiguration), nullptr);
}

TEST(EscapedListTest, SplitAndJoin)
{
    const QStringList parts = splitEscapedList(QStringLiteral("a\\;b;c;;d"), false);
    EXPECT_EQ(parts, (QStringList{QStringLiteral("a;b"), QStringLiteral("c"), QStringLiteral("d")}));
    EXPECT_EQ(joinEscapedList(parts), QStringLiteral("a\\;b;c;d"));
}

// ---- Build macros

TEST_F(ProjectFixture, MacroTableOfNoNodeHoldsOnlyTheGeneralEntries)
{
    const MacroMap table = system->macroValues(nullptr, QStringLiteral("Debug"));
    EXPECT_EQ(table.keys(), (QStringList{"Configuration", "EXE", "IntDir", "LIB", "OBJ", "OutDir", "PackageExt",
                                         "RootOutDir", "ToolChainDir"}));
    EXPECT_EQ(table.value(QStringLiteral("PackageExt")), QStringLiteral("kxq"));
}

TEST_F(ProjectFixture, DirectoryMacrosUseTheMacrosBeforeThem)
{
    MacroMap table = system->macroValues(project, QStringLiteral("Debug"));
    EXPECT_EQ(table.value(QStringLiteral("IntDir")), QStringLiteral("P Debug"));
    EXPECT_EQ(table.value(QStringLiteral("OutDir")), QStringLiteral("P Debug"));
    EXPECT_FALSE(table.contains(QStringLiteral("RootRelativeOutDir")));

    store(project, "Common", QStringLiteral("build_output_directory"), QStringLiteral("$(IntDir)/bin"));
    store(project, "Common", QStringLiteral("macros"), QStringLiteral("OutDir=x;Mine=1"));
    store(project, "Common", QStringLiteral("build_root_output_directory"), QStringLiteral("out"));
    table = system->macroValues(project, QStringLiteral("Debug"));
    EXPECT_EQ(table.value(QStringLiteral("OutDir")), QStringLiteral("P Debug/bin"));
    EXPECT_EQ(table.value(QStringLiteral("Mine")), QStringLiteral("1"));
    EXPECT_EQ(table.value(QStringLiteral("RootOutDir")), QStringLiteral("out"));
    EXPECT_EQ(table.value(QStringLiteral("RootRelativeOutDir")), QStringLiteral("../../out"));

    store(project, "Common", QStringLiteral("build_intermediate_directory"), QString());
    EXPECT_EQ(system->macroValues(project, QStringLiteral("Debug")).value(QStringLiteral("IntDir")),
              QStringLiteral("."));
}

TEST_F(ProjectFixture, NodeAndSolutionMacros)
{
    solution->setLocation(QStringLiteral("/sol/a.b.kxp"));
    auto *main = add(folder, "file", "");
    main->setFileName(QStringLiteral("src/main.c"));
    const MacroMap table = system->macroValues(main, QStringLiteral("Debug"));
    EXPECT_EQ(table.value(QStringLiteral("SolutionName")), QStringLiteral("a"));
    EXPECT_EQ(table.value(QStringLiteral("SolutionExt")), QStringLiteral("b.kxp"));
    EXPECT_EQ(table.value(QStringLiteral("SolutionFileName")), QStringLiteral("a.b.kxp"));
    EXPECT_EQ(table.value(QStringLiteral("SolutionDir")), QStringLiteral("/sol"));
    EXPECT_EQ(table.value(QStringLiteral("ProjectNodeName")), QStringLiteral("main.c"));
    EXPECT_EQ(table.value(QStringLiteral("FolderName")), QStringLiteral("src"));
    EXPECT_EQ(table.value(QStringLiteral("ProjectName")), QStringLiteral("P"));
    EXPECT_EQ(table.value(QStringLiteral("ProjectDir")), QStringLiteral("/sol"));
    EXPECT_EQ(table.value(QStringLiteral("InputName")), QStringLiteral("main"));
    EXPECT_EQ(table.value(QStringLiteral("InputExt")), QStringLiteral("c"));
    EXPECT_EQ(table.value(QStringLiteral("InputPath")), QStringLiteral("/sol/src/main.c"));
    EXPECT_EQ(table.value(QStringLiteral("RelInputPath")), QStringLiteral("src/main.c"));
    EXPECT_EQ(system->expandMacros(main, QStringLiteral("$(ProjectName)-$(InputName)$(Unknown)"),
                                   QStringLiteral("Debug")),
              QStringLiteral("P-main$(Unknown)"));
}

// ---- Project property values

TEST_F(ResolutionTest, ProjectValuesReadAndWriteTheTree)
{
    option->setPerConfiguration(false);
    ProjectPropertyValue value(option.get(), kDebug, project);
    EXPECT_EQ(value.configuration(), kCommonConfiguration);
    EXPECT_TRUE(value.isDefault());
    value.setValue(QStringLiteral(""));
    EXPECT_FALSE(value.isDefault());
    EXPECT_TRUE(project->findConfiguration(kCommonConfiguration)->hasAttribute(QStringLiteral("opt")));

    store(project, "Common", QStringLiteral("lst"), QStringLiteral("inherited"));
    ProjectPropertyValue own(list.get(), kDebug, file);
    EXPECT_TRUE(own.value().isNull());
    store(file, "Debug", QStringLiteral("lst"), QStringLiteral("mine"));
    EXPECT_EQ(own.value(), QStringLiteral("mine"));
    std::unique_ptr<PropertyValue> copy(own.clone());
    EXPECT_EQ(copy->value(), QStringLiteral("mine"));
}

// A value is set when anything along its lookup stores it, even when its own node does not (it
// is then still the default at its own level); only the class default leaves it unset.
TEST_F(ResolutionTest, AValueIsSetWhenItsLookupFindsAStoredText)
{
    ProjectPropertyValue value(option.get(), kDebug, file);
    PropertyValueOriginList sources = value.valueSources();
    ASSERT_EQ(sources.size(), 1);
    EXPECT_EQ(sources[0].node, nullptr);
    EXPECT_EQ(sources[0].text, QStringLiteral("dflt"));
    EXPECT_FALSE(value.isSet());

    store(project, "Common", QStringLiteral("opt"), QStringLiteral("inherited"));
    sources = value.valueSources();
    ASSERT_EQ(sources.size(), 1);
    EXPECT_EQ(sources[0].node, project);
    EXPECT_EQ(sources[0].configuration, kCommonConfiguration);
    EXPECT_EQ(sources[0].text, QStringLiteral("inherited"));
    EXPECT_TRUE(value.isSet());
    EXPECT_TRUE(value.isDefault());

    // A list gathers every level, nearest first.
    store(solution, "Common", QStringLiteral("lst"), QStringLiteral("a"));
    store(file, "Debug", QStringLiteral("lst"), QStringLiteral("b"));
    ProjectPropertyValue joined(list.get(), kDebug, file);
    sources = joined.valueSources();
    ASSERT_EQ(sources.size(), 2);
    EXPECT_EQ(sources[0].node, file);
    EXPECT_EQ(sources[1].node, solution);
    EXPECT_TRUE(joined.isSet());

    // A value without a tree has nowhere to look.
    ProjectPropertyValue detached(option.get(), kDebug, nullptr);
    EXPECT_TRUE(detached.valueSources().isEmpty());
    EXPECT_FALSE(detached.isSet());
}

// A tree works for the system that holds it, whatever system the run has installed: a value
// written through it is that system's undo record, and a file name's macros are its own.
TEST_F(ResolutionTest, ElementsWorkForTheSystemOfTheirTree)
{
    ProjectSystem other;
    setProjectSystem(&other);
    EXPECT_EQ(file->system(), system.get());
    EXPECT_EQ(systemOf(nullptr), nullptr);

    ProjectPropertyValue value(option.get(), kDebug, project);
    value.setValue(QStringLiteral("mine"));
    EXPECT_EQ(value.value(), QStringLiteral("mine"));
    EXPECT_EQ(system->propertyChanges().size(), 1);
    EXPECT_TRUE(other.propertyChanges().isEmpty());

    file->setFileName(QStringLiteral("src/$(ProjectName).c"));
    EXPECT_EQ(system->elementAbsFilePath(file, kDebug), QStringLiteral("/sol/src/P.c"));

    // A detached node has no system until a tree takes it.
    ProjectElement loose(QStringLiteral("file"));
    EXPECT_EQ(loose.system(), nullptr);
    setProjectSystem(system.get());
}

TEST_F(ResolutionTest, AppendToListProperty)
{
    system->appendToListProperty(project, kDebug, list.get(), QStringLiteral("c"));
    EXPECT_EQ(project->findConfiguration(kDebug)->attribute(QStringLiteral("lst")), QStringLiteral("c"));
    store(project, "Debug", QStringLiteral("lst"), QStringLiteral("a;b"));
    system->appendToListProperty(project, kDebug, list.get(), QStringLiteral("c"));
    EXPECT_EQ(project->findConfiguration(kDebug)->attribute(QStringLiteral("lst")), QStringLiteral("a;b;c"));
}

TEST_F(ResolutionTest, ALaterRegisteredClassReplacesTheKey)
{
    PropertyClass second(QStringLiteral("filter"), PropertyClass::String, QString(), QString(), QString(), QString());
    system->registerPropertyClass(&second);
    EXPECT_EQ(system->findPropertyClass(QStringLiteral("filter")), &second);
    EXPECT_EQ(system->findPropertyClass(QStringLiteral("Filter")), nullptr);
    // Catalogue classes marked as not indexed stay out of the name index.
    EXPECT_EQ(system->findPropertyClass(QStringLiteral("full_path")), nullptr);
    EXPECT_NE(system->findPropertyClass(QStringLiteral("Platform")), nullptr);
}

TEST_F(ResolutionTest, ProjectDirectoryValueMovesTheFiles)
{
    EXPECT_EQ(system->elementAbsFilePath(file, kDebug), QStringLiteral("/sol/src/a.c"));
    ProjectDirectoryProjectPropertyValue directory(system->projectDirectoryClass(), kDebug, project);
    directory.setValue(QStringLiteral("moved"));
    EXPECT_EQ(system->elementAbsFilePath(file, kDebug), QStringLiteral("/sol/moved/src/a.c"));
}

QStringList classNames(const PropertyValueList &list)
{
    QStringList names;
    for (const PropertyValue *value : list)
        names.append(value->propertyClass()->name());
    return names;
}

TEST_F(ProjectFixture, PropertyValuesByNodeKind)
{
    std::unique_ptr<PropertyValueList> values(system->propertyValues(file, QStringLiteral("Debug")));
    EXPECT_EQ(classNames(*values), (QStringList{"full_path", "file_name", "date_created", "date_modified"}));
    EXPECT_EQ(values->at(0)->value(), QStringLiteral("/sol/src/a.c"));
    EXPECT_EQ(values->at(2)->value(), QStringLiteral("(not available)"));

    values.reset(system->propertyValues(project, QStringLiteral("Debug")));
    EXPECT_EQ(classNames(*values),
              (QStringList{"project_type", "project_directory", "full_project_directory", "macros",
                           "project_dependencies", "project_can_build_in_parallel", "package_dependencies",
                           "batch_build_configurations", "project_inhibit_indexing"}));
    EXPECT_EQ(values->at(2)->value(), QStringLiteral("/sol"));

    values.reset(system->propertyValues(folder, QStringLiteral("Debug")));
    ASSERT_EQ(values->size(), 1);
    EXPECT_EQ(values->at(0)->propertyClass(), system->folderFilterClass());
    EXPECT_EQ(static_cast<ProjectPropertyValue *>(values->at(0))->configuration(), QStringLiteral("Common"));

    values.reset(system->propertyValues(solution, QStringLiteral("Debug")));
    EXPECT_EQ(classNames(*values), (QStringList{"name", "date_created", "date_modified", "macros",
                                                "project_inhibit_indexing", "batch_build_configurations"}));

    values.reset(system->propertyValues(project->findConfiguration(QStringLiteral("Common")), QStringLiteral("Debug")));
    EXPECT_TRUE(values->isEmpty());
}

// Any file's facts, in the solution or not: its path and its times as the file gives them.
TEST_F(ProjectFixture, FilePropertiesGiveThePathAndTheFilesTimes)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("notes.txt"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
        ASSERT_TRUE(file.flush());
        ASSERT_TRUE(file.setFileTime(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 59)), QFileDevice::FileModificationTime));
    }
    std::unique_ptr<PropertyValueList> values(system->fileProperties(FilePath(path)));
    EXPECT_EQ(classNames(*values), (QStringList{"full_path", "date_created", "date_modified"}));
    EXPECT_EQ(values->at(0)->value(), path);
    // Not every file system records a birth time; where it does, it is written like the other.
    const QString created = values->at(1)->value();
    EXPECT_TRUE(created == QStringLiteral("(not available)")
                || QRegularExpression(QStringLiteral("^\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d$")).match(created).hasMatch())
        << created.toStdString();
    EXPECT_EQ(values->at(2)->value(), QStringLiteral("05/03/2024 14:07"));

    values.reset(system->fileProperties(FilePath(dir.filePath(QStringLiteral("gone.txt")))));
    ASSERT_EQ(values->size(), 3);
    EXPECT_EQ(values->at(1)->value(), QStringLiteral("(not available)"));
    EXPECT_EQ(values->at(2)->value(), QStringLiteral("(not available)"));
}

TEST_F(ProjectFixture, PropertyValuesInsideDynamicFolders)
{
    auto *dynamic = add(project, "folder", "dyn");
    dynamic->setAttribute(QStringLiteral("path"), QStringLiteral("gen"));
    dynamic->setAttribute(QStringLiteral("filter"), QStringLiteral("*.c"));
    auto *inner = add(dynamic, "folder", "inner");
    auto *innerDynamic = add(dynamic, "folder", "innerDyn");
    innerDynamic->setAttribute(QStringLiteral("path"), QStringLiteral("x"));
    auto *generated = add(dynamic, "file", "");
    generated->setFileName(QStringLiteral("gen/g.c"));

    std::unique_ptr<PropertyValueList> values(system->propertyValues(dynamic, QStringLiteral("Debug")));
    ASSERT_EQ(classNames(*values), (QStringList{"path", "filter", "recurse", "exclude"}));
    EXPECT_EQ(values->at(1)->value(), QStringLiteral("*.c"));
    EXPECT_FALSE(values->at(0)->isReadOnly());
    values.reset(system->propertyValues(generated, QStringLiteral("Debug")));
    EXPECT_EQ(values->size(), 4);
    values.reset(system->propertyValues(innerDynamic, QStringLiteral("Debug")));
    EXPECT_TRUE(values->isEmpty());
    values.reset(system->propertyValues(inner, QStringLiteral("Debug")));
    ASSERT_EQ(values->size(), 1);
    EXPECT_EQ(values->at(0)->propertyClass(), system->folderFilterClass());
}

TEST(PropertyValueListTest, AppendUniqueRefusesNullsAndKeepsTheFirstOfAClass)
{
    PropertyClass a(QStringLiteral("a"), PropertyClass::String, QString(), QString(), QString(), QString());
    PropertyValueList list(true);
    EXPECT_FALSE(list.appendUnique(nullptr));
    auto *first = new SimplePropertyValue(&a, QStringLiteral("1"));
    SimplePropertyValue second(&a, QStringLiteral("2"));
    EXPECT_TRUE(list.appendUnique(first));
    EXPECT_FALSE(list.appendUnique(&second));
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list.first()->value(), QStringLiteral("1"));
}

}  // namespace

TEST_F(ResolutionTest, FileEncodingIsTheCommonValueOfTheFileOrItsParents)
{
    EXPECT_EQ(system->fileEncoding(nullptr), QString());
    system->storePropertyValue(project, QStringLiteral("file_codec"), QStringLiteral("Common"),
                               QStringLiteral("ISO-8859-1"));
    EXPECT_EQ(system->fileEncoding(file), QStringLiteral("ISO-8859-1"));
    system->storePropertyValue(file, QStringLiteral("file_codec"), QStringLiteral("Debug"), QStringLiteral("UTF-16"));
    EXPECT_EQ(system->fileEncoding(file), QStringLiteral("ISO-8859-1"));
    system->storePropertyValue(file, QStringLiteral("file_codec"), QStringLiteral("Common"), QStringLiteral("UTF-8"));
    EXPECT_EQ(system->fileEncoding(file), QStringLiteral("UTF-8"));
}
