#include "ide/help/gui/IdePlaceSources.h"
#include "HelpGuiTestApp.h"
#include "ide/downloads/HistoryManager.h"
#include "project/model/ProjectSystem.h"
#include "properties/MacroSystem.h"

#include <gtest/gtest.h>

#include <QDateTime>

#include <memory>

namespace {

// A solution of two projects in memory, its histories and one editor list, all handed to the
// sources the way the main window hands its own.
class IdePlaceSourcesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        helpGuiTestApp();
        macros = std::make_unique<MacroSystem>();
        setMacroSystem(macros.get());
        system = std::make_unique<ProjectSystem>();
        setProjectSystem(system.get());
        solution = new ProjectElement(QStringLiteral("solution"));
        solution->setLocation(QStringLiteral("/sol/app.kxp"));
        system->setRoot(solution);
        system->newConfigurationElement(solution, QStringLiteral("Common"));
        system->newConfigurationElement(solution, QStringLiteral("Debug"));
        for (const char *name : {"blink", "uart"}) {
            auto *project = new ProjectElement(QStringLiteral("project"));
            project->setName(QString::fromUtf8(name));
            solution->addChild(project);
            system->newConfigurationElement(project, QStringLiteral("Common"));
            projectNodes[QString::fromUtf8(name)] = project;
            // Loading a solution file indexes its projects by name.
            solution->projectIndex().insert(QString::fromUtf8(name), project);
        }
        addFile("blink", "main.c");
        addFile("blink", "main.c");  // named twice
        addFile("uart", "uart.c");
        IdePlaceSources::Inputs inputs;
        inputs.projects = [this] { return system.get(); };
        inputs.activeProject = [this] { return active; };
        inputs.configuration = [] { return QStringLiteral("Debug"); };
        inputs.editors = [this] { return editors; };
        inputs.fileHistory = &files;
        inputs.projectHistory = &projects;
        sources = std::make_unique<IdePlaceSources>(std::move(inputs));
    }
    void TearDown() override
    {
        sources.reset();
        system->closeSolution();
        system.reset();
        setProjectSystem(nullptr);
        setMacroSystem(nullptr);
    }

    void addFile(const char *project, const char *name)
    {
        auto *file = new ProjectElement(QStringLiteral("file"));
        file->setFileName(QString::fromUtf8(name));
        projectNodes.value(QString::fromUtf8(project))->addChild(file);
    }

    void visit(HistoryManager &store, const QString &path, int minutesAgo)
    {
        Bookmark link(path, 1, 1, QString(), Bookmark::None);
        const QUuid id = store.recordVisit(link);
        Bookmark stored = store.links().value(id);
        stored.setField(7, QDateTime::currentDateTime().addSecs(-60 * minutesAgo));
        store.insert(stored);
    }

    std::unique_ptr<MacroSystem> macros;
    std::unique_ptr<ProjectSystem> system;
    ProjectElement *solution = nullptr;
    QMap<QString, ProjectElement *> projectNodes;
    QString active = QStringLiteral("blink");
    QList<MatchData> editors;
    HistoryManager files;
    HistoryManager projects;
    std::unique_ptr<IdePlaceSources> sources;
};

QStringList names(const VirtualStore &store)
{
    QStringList list;
    for (const MatchData &entry : store.entries())
        list << entry.text;
    return list;
}

}  // namespace

TEST_F(IdePlaceSourcesTest, FilesOfTheActiveProjectAndOfTheSolution)
{
    EXPECT_TRUE(sources->solutionLoaded());
    EXPECT_EQ(sources->projectFiles(false), QStringList{"/sol/main.c"});
    EXPECT_EQ(sources->projectFiles(true), (QStringList{"/sol/main.c", "/sol/uart.c"}));
    EXPECT_EQ(sources->activeProjectDirectory(), "/sol");

    VirtualStore store(sources.get());
    store.changePlace(VirtualStorePlace(VirtualStorePlace::ProjectFiles));
    EXPECT_EQ(names(store), QStringList{"main.c"});
    store.changePlace(VirtualStorePlace(VirtualStorePlace::SolutionFiles));
    EXPECT_EQ(names(store), (QStringList{"main.c", "uart.c"}));

    // No active project: the project place is empty, the solution place is not.
    active.clear();
    EXPECT_TRUE(sources->projectFiles(false).isEmpty());
    EXPECT_TRUE(sources->activeProjectDirectory().isEmpty());
    store.changePlace(VirtualStorePlace(VirtualStorePlace::ProjectFiles));
    EXPECT_TRUE(store.entries().isEmpty());
    store.back();
    EXPECT_EQ(names(store), (QStringList{"main.c", "uart.c"}));

    // Once the solution is closed nothing is listed.
    system->closeSolution();
    EXPECT_FALSE(sources->solutionLoaded());
    EXPECT_TRUE(sources->projectFiles(true).isEmpty());
    EXPECT_TRUE(sources->activeSolutionDirectory().isEmpty());
}

TEST_F(IdePlaceSourcesTest, HistoriesMostRecentFirstAndListedByName)
{
    visit(files, "/w/zeta.c", 1);
    visit(files, "/w/alpha.c", 30);
    visit(files, "/w/mid.c", 10);
    visit(projects, "/w/app.kxp", 5);
    EXPECT_EQ(sources->recentFiles(9999), (QStringList{"/w/zeta.c", "/w/mid.c", "/w/alpha.c"}));
    EXPECT_EQ(sources->recentFiles(2), (QStringList{"/w/zeta.c", "/w/mid.c"}));
    EXPECT_EQ(sources->recentProjects(9999), QStringList{"/w/app.kxp"});

    VirtualStore store(sources.get());
    store.forwardToRecentFiles();
    EXPECT_EQ(names(store), (QStringList{"alpha.c", "mid.c", "zeta.c"}));
    store.forwardToRecentProjects();
    EXPECT_EQ(names(store), QStringList{"app.kxp"});
}

TEST_F(IdePlaceSourcesTest, EditorWindowsAsTheWindowHandsThem)
{
    MatchData one;
    one.text = "main.c";
    one.badge = "/sol/main.c";
    editors = {one, one};
    VirtualStore store(sources.get());
    store.changePlace(VirtualStorePlace(VirtualStorePlace::OpenDocuments));
    EXPECT_EQ(names(store), (QStringList{"main.c", "main.c"}));
    EXPECT_FALSE(store.entries().first().icon.isNull());
}

TEST_F(IdePlaceSourcesTest, AStoreThatIsGoneListsNothing)
{
    visit(files, "/w/a.c", 1);
    IdePlaceSources::Inputs inputs;
    auto gone = std::make_unique<HistoryManager>();
    visit(*gone, "/w/b.c", 1);
    inputs.fileHistory = gone.get();
    IdePlaceSources orphan(std::move(inputs));
    gone.reset();
    EXPECT_TRUE(orphan.recentFiles(10).isEmpty());
    EXPECT_FALSE(orphan.solutionLoaded());
    EXPECT_TRUE(orphan.openDocuments().isEmpty());
}
