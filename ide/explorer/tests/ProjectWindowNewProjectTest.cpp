// What the new-project wizard asks of the explorer: a new project shown and made active, the
// projects revealed, and the package and installation files a project names copied into its
// directory (the file names and settings then naming the copies).
#include "ide/explorer/ProjectWindow.h"

#include "ide/commands/GUIBuilder.h"
#include "kit/tests/KitSettings.h"
#include "kit/tests/KitTestApp.h"
#include "project/model/ProjectElement.h"
#include "project/model/StandardProjectSystem.h"
#include "properties/MacroSystem.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

class ProjectWindowNewProjectTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        kitTestApp();
        GUIBuilder::clearDictionary();
        builder = std::make_unique<GUIBuilder>();
        builder->load(QStringLiteral(TARVEX_SOURCE_DIR "/ide/commands/data/kest.xml"));
        env = std::make_unique<KitSettings>();
        setMacroSystem(&macros);
        macros.addSystemMacro(QStringLiteral("TargetsDir"), work.filePath(QStringLiteral("targets")), QString());
        system = std::make_unique<StandardProjectSystem>(QString(), QStringList(), QString());
        ShellContext context;
        EnvironmentSettings *settings = env->settings.get();
        ProjectSystem *projects = system.get();
        MacroSystem *registry = &macros;
        context.settings = [settings] { return settings; };
        context.projects = [projects] { return projects; };
        context.macros = [registry] { return registry; };
        window = std::make_unique<ProjectWindow>(nullptr, context);
        solution = system->newSolution(QStringLiteral("S"), work.filePath(QStringLiteral("s")));
        window->showSolution();
    }
    void TearDown() override
    {
        window.reset();
        system.reset();
        setMacroSystem(nullptr);
        env.reset();
        builder.reset();
        GUIBuilder::clearDictionary();
    }
    QString write(const QString &name, const QByteArray &text)
    {
        const QString path = work.filePath(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
        return path;
    }
    static QByteArray read(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    std::unique_ptr<GUIBuilder> builder;
    std::unique_ptr<KitSettings> env;
    QTemporaryDir work;
    MacroSystem macros;
    std::unique_ptr<StandardProjectSystem> system;
    std::unique_ptr<ProjectWindow> window;
    ProjectElement *solution = nullptr;
};

}  // namespace

TEST_F(ProjectWindowNewProjectTest, ANewProjectIsShownActiveAndRevealed)
{
    ProjectElement *first = system->newProject(solution, QStringLiteral("First"), work.filePath(QStringLiteral("s/first")),
                                               QStringLiteral("Executable"));
    window->showNewProject(first, true);
    ASSERT_NE(window->itemOfElement(first), nullptr);
    EXPECT_EQ(window->activeProject(), first);

    // A project added to the open solution joins the tree under it, the rows already there kept.
    ProjectItem *firstItem = window->itemOfElement(first);
    ProjectElement *second = system->newProject(solution, QStringLiteral("Second"),
                                                work.filePath(QStringLiteral("s/second")), QStringLiteral("Library"));
    system->ensureFolder(second, QStringLiteral("Source Files"), QString());
    window->showNewProject(second, false);
    EXPECT_EQ(window->itemOfElement(first), firstItem);
    ASSERT_NE(window->itemOfElement(second), nullptr);
    EXPECT_EQ(window->activeProject(), second);
    EXPECT_NE(window->itemOfElement(system->findFolderChild(second, QStringLiteral("Source Files"))), nullptr);

    window->listView()->collapseAll();
    window->revealProjects();
    EXPECT_TRUE(window->itemOfElement(solution)->isExpanded());
}

TEST_F(ProjectWindowNewProjectTest, ImportingAllFilesCopiesPackageFilesIntoTheProject)
{
    write(QStringLiteral("targets/dev/startup.s"), "; start\n");
    write(QStringLiteral("targets/dev/map.xml"), "<Root/>\n");
    write(QStringLiteral("targets/inc/sub/dev.h"), "#define DEV 1\n");
    write(QStringLiteral("outside/helper.c"), "int helper;\n");
    const QString own = write(QStringLiteral("s/p/main.c"), "int main;\n");
    ProjectElement *project = system->newProject(solution, QStringLiteral("P"), work.filePath(QStringLiteral("s/p")),
                                                 QStringLiteral("Executable"));
    ProjectElement *folder = system->ensureFolder(project, QStringLiteral("System Files"), QString());
    ProjectElement *startup = system->addFile(folder, QStringLiteral("$(TargetsDir)/dev/startup.s"));
    ProjectElement *helper = system->addFile(project, QStringLiteral("../../outside/helper.c"));
    ProjectElement *mainFile = system->addFile(project, QStringLiteral("main.c"));
    system->storePropertyValue(project, QStringLiteral("linker_memory_map_file"), QStringLiteral("Common"),
                               QStringLiteral("$(TargetsDir)/dev/map.xml"));
    system->storePropertyValue(project, QStringLiteral("c_user_include_directories"), QStringLiteral("Common"),
                               QStringLiteral("$(TargetsDir)/inc;local"));

    window->importAllFiles(project, true);

    const QString directory = work.filePath(QStringLiteral("s/p"));
    EXPECT_EQ(read(directory + QStringLiteral("/startup.s")), QByteArray("; start\n"));
    EXPECT_EQ(read(directory + QStringLiteral("/helper.c")), QByteArray("int helper;\n"));
    EXPECT_EQ(read(directory + QStringLiteral("/map.xml")), QByteArray("<Root/>\n"));
    EXPECT_EQ(read(directory + QStringLiteral("/inc/sub/dev.h")), QByteArray("#define DEV 1\n"));
    EXPECT_EQ(startup->fileNameAttribute(), QStringLiteral("startup.s"));
    EXPECT_EQ(helper->fileNameAttribute(), QStringLiteral("helper.c"));
    // A file already in the project is neither copied onto itself nor renamed.
    EXPECT_EQ(mainFile->fileNameAttribute(), QStringLiteral("main.c"));
    EXPECT_EQ(read(own), QByteArray("int main;\n"));
    ProjectElement *common = system->findConfiguration(project, QStringLiteral("Common"));
    ASSERT_NE(common, nullptr);
    EXPECT_EQ(common->attribute(QStringLiteral("linker_memory_map_file")), QStringLiteral("$(ProjectDir)/map.xml"));
    EXPECT_EQ(common->attribute(QStringLiteral("c_user_include_directories")), QStringLiteral("$(ProjectDir)/inc;local"));
}

TEST_F(ProjectWindowNewProjectTest, ImportingAllFilesFirstMakesTheGroupFilesSelectionsTheProjects)
{
    const QString groups = write(QStringLiteral("targets/dev/groups.xml"), R"xml(<propertyGroups>
  <group name="Board" default="B1">
    <groupEntry name="B1"><cdefine name="BOARD"/><cinclude value="$(TargetsDir)/inc"/></groupEntry>
  </group>
</propertyGroups>
)xml");
    write(QStringLiteral("targets/inc/board.h"), "#define LEDS 4\n");
    ProjectElement *project = system->newProject(solution, QStringLiteral("P"), work.filePath(QStringLiteral("s/p")),
                                                 QStringLiteral("Executable"));
    system->storePropertyValue(project, QStringLiteral("property_groups_file_path"), QStringLiteral("Common"), groups);

    window->importAllFiles(project, true);

    // The group's include directory, now a setting of the project, is imported like any other.
    ProjectElement *common = system->findConfiguration(project, QStringLiteral("Common"));
    ASSERT_NE(common, nullptr);
    EXPECT_EQ(common->attribute(QStringLiteral("macros")), QStringLiteral("Board=B1"));
    EXPECT_EQ(common->attribute(QStringLiteral("c_preprocessor_definitions")), QStringLiteral("BOARD"));
    EXPECT_EQ(common->attribute(QStringLiteral("c_user_include_directories")), QStringLiteral("$(ProjectDir)/inc"));
    EXPECT_FALSE(common->hasAttribute(QStringLiteral("property_groups_file_path")));
    EXPECT_EQ(read(work.filePath(QStringLiteral("s/p/inc/board.h"))), QByteArray("#define LEDS 4\n"));
    EXPECT_EQ(system->propertyGroupsFile(project, QStringLiteral("Common")), nullptr);
}
