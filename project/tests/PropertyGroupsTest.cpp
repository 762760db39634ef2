// Property-group files: reading, caching and reloading, library groups, the contributions of
// selected entries under their conditions, and setting a group value.
#include "ProjectTestSupport.h"

#include "project/model/PropertyGroups.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

const QString common = QStringLiteral("Common");
const QString debug = QStringLiteral("Debug");
const QString release = QStringLiteral("Release");

const char *const projectGroups = R"xml(<!DOCTYPE Property_Groups>
<propertyGroups>
  <group name="Board" short="Board" long="The board" default="B1">
    <groupEntry name="B1" family="Kits">
      <cdefine name="BOARD"/>
      <cdefine name="REV" value="1"/>
      <cinclude value="$(ProjectName)/inc"/>
      <macro name="BoardMacro" value="one"/>
      <macro name="Only" value="flash" configuration="Flash"/>
      <macro name="Cond" value="yes" property="opt" property_value="1"/>
      <macro name="Ghost" value="no" property="not_registered" property_value=""/>
      <library name="lib$(Configuration).a"/>
      <package name="pkg-$(ProjectName)"/>
      <property name="opt" value="fromEntry"/>
      <file name="board.c" folder="src" file_name="boards/b1.c"/>
    </groupEntry>
    <groupEntry name="B2">
      <macro name="BoardMacro" value="two" configuration="Common"/>
    </groupEntry>
  </group>
  <![CDATA[ hidden? ]]>
  <group name="Clock" page="Hardware">
    <groupEntry name="Fast">
      <macro name="x" value="a&amp;b" configuration="Debug"/>
    </groupEntry>
  </group>
  <group name="Shared"/>
</propertyGroups>
)xml";

const char *const libraryGroups = R"xml(<propertyGroups>
  <group name="Shared" default="S"><groupEntry name="S"><cdefine name="LIB"/></groupEntry></group>
</propertyGroups>
)xml";

void write(const QString &path, const char *text)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}

class GroupsTest : public ProjectFixture {
protected:
    void SetUp() override
    {
        ProjectFixture::SetUp();
        ASSERT_TRUE(dir.isValid());
        macros->addSystemMacro(QStringLiteral("PackagesDir"), dir.filePath(QStringLiteral("packages")), QString());
        write(dir.filePath(QStringLiteral("packages/libraries/one/propertyGroups.xml")), libraryGroups);
        // A group file directly in the libraries directory belongs to no library.
        write(dir.filePath(QStringLiteral("packages/libraries/propertyGroups.xml")), libraryGroups);
        path = dir.filePath(QStringLiteral("project/groups.xml"));
        write(path, projectGroups);
        option = std::make_unique<PropertyClass>(QStringLiteral("opt"), PropertyClass::String, QString(), QString(),
                                                 QString(), QString(), QStringLiteral("0"));
        system->registerPropertyClass(option.get());
        store(project, "Common", QStringLiteral("property_groups_file_path"), path);
        inherit("Debug", {QStringLiteral("Flash")});
    }

    PropertyValueGroupFile *groups() { return system->propertyGroups()->loadPropertyGroups(path); }

    QTemporaryDir dir;
    QString path;
    std::unique_ptr<PropertyClass> option;
};

TEST_F(GroupsTest, NoFileGivesTheLibraryGroupsOnly)
{
    PropertyValueGroupFile *none = system->propertyGroups()->loadPropertyGroups(QString());
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(system->propertyGroups()->loadPropertyGroups(QStringLiteral("None")), none);
    ASSERT_EQ(none->classes().size(), 1);
    EXPECT_EQ(none->classes().first()->groupName(), QStringLiteral("Shared"));
    EXPECT_EQ(system->propertyGroups()->libraryFiles().size(), 1);
}

TEST_F(GroupsTest, ClassesFromGroups)
{
    PropertyValueGroupFile *file = groups();
    ASSERT_NE(file, nullptr);
    // The CDATA section does not hide the groups after it; library groups come last.
    ASSERT_EQ(file->classes().size(), 4);
    PropertyValueGroupClass *board = file->findClass(QStringLiteral("Board"));
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->page(), QStringLiteral("General"));
    EXPECT_EQ(board->defaultText(), QStringLiteral("B1"));
    EXPECT_EQ(board->type(), PropertyClass::Enumeration);
    EXPECT_EQ(board->ownEnumerates(), (QStringList{QStringLiteral("B1"), QStringLiteral("B2")}));
    EXPECT_EQ(board->categories().value(0), QStringLiteral("Kits"));
    EXPECT_EQ(file->findClass(QStringLiteral("Clock"))->page(), QStringLiteral("Hardware"));
    // The project's own group of a name comes before the library's.
    EXPECT_EQ(file->findClass(QStringLiteral("Shared")), file->classes().at(2));
    EXPECT_EQ(groups(), file);
}

TEST_F(GroupsTest, UnreadableFilesAreNotCached)
{
    const QString missing = dir.filePath(QStringLiteral("missing.xml"));
    EXPECT_EQ(system->propertyGroups()->loadPropertyGroups(missing), nullptr);
    const QString rootless = dir.filePath(QStringLiteral("rootless.xml"));
    write(rootless, "<propertyGroups><group name=\"a\">");
    EXPECT_EQ(system->propertyGroups()->loadPropertyGroups(rootless), nullptr);
    write(missing, projectGroups);
    EXPECT_NE(system->propertyGroups()->loadPropertyGroups(missing), nullptr);
}

TEST_F(GroupsTest, TouchedFileIsReadAgainAndTheOldOneStaysUsable)
{
    PropertyValueGroupFile *first = groups();
    ASSERT_NE(first, nullptr);
    PropertyValueGroupClass *oldBoard = first->findClass(QStringLiteral("Board"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(10), QFileDevice::FileModificationTime));
    file.close();
    PropertyValueGroupFile *second = groups();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(system->propertyGroups()->retiredFiles(), QList<PropertyValueGroupFile *>{first});
    EXPECT_EQ(oldBoard->groupName(), QStringLiteral("Board"));
    EXPECT_NE(oldBoard->findEntry(QStringLiteral("B2")), nullptr);
}

TEST_F(GroupsTest, Contributions)
{
    PropertyValueGroupFile *file = groups();
    ASSERT_NE(file, nullptr);
    QStringList defines;
    file->addDefineOptions(project, debug, defines);
    EXPECT_EQ(defines, (QStringList{"-DBOARD", "-DREV=1", "-DLIB"}));
    QStringList includes;
    file->addIncludeOptions(project, debug, includes);
    EXPECT_EQ(includes, QStringList{"-IP/inc"});
    EXPECT_EQ(file->libraries(project, release), QStringList{"libRelease.a"});
    QStringList packages;
    file->addPackages(project, common, packages);
    EXPECT_EQ(packages, QStringList{"pkg-P"});

    MacroMap table;
    file->addMacros(project, debug, table);
    EXPECT_EQ(table.value(QStringLiteral("Board")), QStringLiteral("B1"));
    EXPECT_EQ(table.value(QStringLiteral("Clock")), QString());
    EXPECT_EQ(table.value(QStringLiteral("BoardMacro")), QStringLiteral("one"));
    // Debug inherits Flash; Release does not.
    EXPECT_EQ(table.value(QStringLiteral("Only")), QStringLiteral("flash"));
    EXPECT_FALSE(table.contains(QStringLiteral("Cond")));
    // A condition on a property nobody registered is never met.
    EXPECT_FALSE(table.contains(QStringLiteral("Ghost")));
    table.clear();
    store(project, "Common", QStringLiteral("opt"), QStringLiteral("1"));
    file->addMacros(project, release, table);
    EXPECT_FALSE(table.contains(QStringLiteral("Only")));
    EXPECT_EQ(table.value(QStringLiteral("Cond")), QStringLiteral("yes"));

    // The build macro table takes the group macros too.
    EXPECT_EQ(system->macroValues(project, debug).value(QStringLiteral("BoardMacro")), QStringLiteral("one"));
}

TEST_F(GroupsTest, SettingAGroupValue)
{
    PropertyValueGroupFile *file = groups();
    ASSERT_NE(file, nullptr);
    system->ensureFolder(project, QStringLiteral("src"), QString());
    QList<QStringList> packages;
    QObject::connect(system.get(), &ProjectSystem::solutionPackageDependencies,
                     [&](const QStringList &list) { packages.append(list); });
    PropertyValueGroupValue value(file->findClass(QStringLiteral("Board")), project, debug);
    value.setValue(QStringLiteral("NoSuchEntry"));
    EXPECT_EQ(value.value(), QStringLiteral("B1"));
    EXPECT_EQ(system->propertyValue(project, option.get(), debug), QStringLiteral("fromEntry"));
    ProjectElement *board = system->findElementByName(folder, QStringLiteral("board.c"));
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->fileNameAttribute(), QStringLiteral("boards/b1.c"));
    // The package check runs from the event loop, not during the call.
    EXPECT_EQ(packages.size(), 0);
    QCoreApplication::processEvents();
    ASSERT_EQ(packages.size(), 1);
    EXPECT_EQ(packages.first(), QStringList{"pkg-P"});

    EXPECT_EQ(value.entryPropertyValue(QStringLiteral("opt"), QString()), QStringLiteral("fromEntry"));
    EXPECT_EQ(value.entryPropertyValue(QStringLiteral("opt"), debug), QString());
    EXPECT_EQ(system->propertyGroupEntry(project, debug, QStringLiteral("Clock")),
              file->findClass(QStringLiteral("Clock")));
}

TEST_F(GroupsTest, DescribeListsTheEntryEscaped)
{
    PropertyValueGroupFile *file = groups();
    ASSERT_NE(file, nullptr);
    PropertyValueGroupValue clock(file->findClass(QStringLiteral("Clock")), project, debug);
    const QString base = clock.propertyClass()->description();
    EXPECT_EQ(clock.describe(), base);
    system->setPropertyValue(project, file->findClass(QStringLiteral("Clock")), debug, QStringLiteral("Fast"));
    EXPECT_EQ(clock.describe(), base + QStringLiteral("<ul><li><b>macro</b> x=a&amp;b(Debug)</li></ul>"));
}

TEST_F(GroupsTest, ApplyToProperties)
{
    PropertyValueGroupFile *file = groups();
    ASSERT_NE(file, nullptr);
    PropertyClass defines(QStringLiteral("c_preprocessor_definitions"), PropertyClass::StringList, QString(),
                          QString(), QString(), QString());
    system->registerPropertyClass(&defines);
    file->applyToProperties(project, common);
    const ProjectElement *commonElement = project->findConfiguration(common);
    EXPECT_EQ(commonElement->attribute(QStringLiteral("macros")),
              QStringLiteral("Board=B1;BoardMacro=one;Clock=;Shared=;Shared=S"));
    EXPECT_EQ(commonElement->attribute(QStringLiteral("c_preprocessor_definitions")),
              QStringLiteral("BOARD;REV=1;LIB"));
    EXPECT_EQ(project->findConfiguration(QStringLiteral("Flash")), nullptr);
}

}  // namespace
