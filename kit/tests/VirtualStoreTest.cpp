#include "kit/VirtualStore.h"
#include "KitSettings.h"
#include "KitTestApp.h"
#include "core/ApplicationPaths.h"
#include "properties/MacroSystem.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <memory>

namespace {

// The IDE's side of the listings, in memory.
class FakeSources : public VirtualStoreSources {
public:
    QStringList recent, projects, files, solutionFiles;
    QString projectDirectory, solutionDirectory;
    MacroMap projectMacros;
    bool loaded = false;

    QStringList recentFiles(int limit) const override { return recent.mid(0, limit); }
    QStringList recentProjects(int limit) const override { return projects.mid(0, limit); }
    bool solutionLoaded() const override { return loaded; }
    QString activeProjectDirectory() const override { return loaded ? projectDirectory : QString(); }
    QString activeSolutionDirectory() const override { return loaded ? solutionDirectory : QString(); }
    MacroMap activeProjectMacros() const override { return projectMacros; }
    QStringList projectFiles(bool wholeSolution) const override { return wholeSolution ? solutionFiles : files; }
};

QStringList texts(const VirtualStore &store)
{
    QStringList list;
    for (const MatchData &entry : store.entries())
        list << entry.text;
    return list;
}

class VirtualStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        kitTestApp();
        settings = std::make_unique<KitSettings>();
        macros = std::make_unique<MacroSystem>();
        setMacroSystem(macros.get());
        ASSERT_TRUE(QDir().mkpath(root.filePath("install/bin")));
        ASSERT_TRUE(QDir().mkpath(root.filePath("packages/samples/blink")));
        macros->addSystemPathMacro("KestDir", root.filePath("install"), "installation");
        macros->addSystemPathMacro("BinDir", root.filePath("install/bin"), "programs");
        macros->addSystemPathMacro("MissingDir", root.filePath("nowhere"), "gone");
        macros->addSystemPathMacro("KestBin", root.filePath("install/bin"), "not a dir macro");
        settings->settings->writeSetting("Environment/Package/Destination Directory", "$(KestDir)/../packages");
    }
    void TearDown() override
    {
        setMacroSystem(nullptr);
        macros.reset();
        settings.reset();
    }

    QTemporaryDir root;
    std::unique_ptr<KitSettings> settings;
    std::unique_ptr<MacroSystem> macros;
    FakeSources sources;
};

}  // namespace

TEST_F(VirtualStoreTest, HistoryWorksLikeABrowser)
{
    VirtualStore store(&sources);
    EXPECT_EQ(store.currentPlace().kind(), VirtualStorePlace::NoPlace);
    store.forwardToHome();
    store.forwardToDesktop();
    ASSERT_EQ(store.backHistory().size(), 1);  // the initial place is never entered
    EXPECT_EQ(store.backHistory().first().kind(), VirtualStorePlace::Home);
    store.back();
    EXPECT_EQ(store.currentPlace().kind(), VirtualStorePlace::Home);
    ASSERT_EQ(store.forwardHistory().size(), 1);
    EXPECT_EQ(store.forwardHistory().first().kind(), VirtualStorePlace::Desktop);
    EXPECT_TRUE(store.backHistory().isEmpty());
    store.forward();
    EXPECT_EQ(store.currentPlace().kind(), VirtualStorePlace::Desktop);
    EXPECT_TRUE(store.forwardHistory().isEmpty());
    store.back();
    store.forwardToComputer();  // a new step drops what lay ahead
    EXPECT_TRUE(store.forwardHistory().isEmpty());
    EXPECT_EQ(store.backHistory().first().kind(), VirtualStorePlace::Home);
    // At either end nothing happens.
    store.forward();
    EXPECT_EQ(store.currentPlace().kind(), VirtualStorePlace::Computer);
    store.back();
    store.back();
    EXPECT_EQ(store.currentPlace().kind(), VirtualStorePlace::Home);
}

TEST_F(VirtualStoreTest, TheSamePlaceAgainChangesNothing)
{
    VirtualStore store(&sources);
    store.changePlace(VirtualStorePlace::fromDirectory(root.filePath("install")));
    QSignalSpy refreshed(&store, &VirtualStore::refreshVisuals);
    store.changePlace(VirtualStorePlace::fromDirectory(root.filePath("install/bin/..")));
    EXPECT_EQ(refreshed.count(), 0);
    EXPECT_TRUE(store.backHistory().isEmpty());
    store.forwardToRecentFiles();
    EXPECT_EQ(refreshed.count(), 1);
}

TEST_F(VirtualStoreTest, ClassifiesDirectories)
{
    EXPECT_EQ(VirtualStorePlace::fromDirectory(root.filePath("packages/samples")).kind(), VirtualStorePlace::Samples);
    EXPECT_EQ(VirtualStorePlace(QDir(root.filePath("install"))).kind(), VirtualStorePlace::InstallationDirectory);
    EXPECT_EQ(VirtualStorePlace::fromDirectory(root.filePath("install/bin")).kind(), VirtualStorePlace::Directory);
    EXPECT_EQ(VirtualStorePlace::fromDirectory(userProfileDirectory()).kind(), VirtualStorePlace::Home);
    EXPECT_EQ(VirtualStorePlace(VirtualStorePlace::Samples).directory(),
              QDir::cleanPath(root.filePath("packages/samples")));
    EXPECT_EQ(VirtualStorePlace(VirtualStorePlace::Packages).directory(), QDir::cleanPath(root.filePath("packages")));
    EXPECT_TRUE(VirtualStorePlace(VirtualStorePlace::RecentFiles).directory().isEmpty());
}

TEST_F(VirtualStoreTest, ListsTheDirectoriesOfPathMacros)
{
    VirtualStore store(&sources);
    store.changePlace(VirtualStorePlace(VirtualStorePlace::MacroDirectories));
    const QStringList listed = texts(store);
    EXPECT_TRUE(listed.contains("$(KestDir)"));
    EXPECT_TRUE(listed.contains("$(BinDir)"));
    EXPECT_FALSE(listed.contains("$(MissingDir)"));  // not an existing directory
    EXPECT_FALSE(listed.contains("$(KestBin)"));     // not a directory macro by name
    for (const MatchData &entry : store.entries()) {
        if (entry.text == "$(KestDir)") {
            EXPECT_EQ(entry.badge, QDir::cleanPath(root.filePath("install")));
        }
    }

    // With a loaded solution the active project's macros follow.
    ASSERT_TRUE(QDir().mkpath(root.filePath("proj/out")));
    sources.loaded = true;
    sources.projectDirectory = root.filePath("proj");
    sources.projectMacros = {{"OutDir", root.filePath("proj/out")}};
    store.setPlace(VirtualStorePlace(VirtualStorePlace::MacroDirectories));
    EXPECT_TRUE(texts(store).contains("$(OutDir)"));
}

TEST_F(VirtualStoreTest, ListsDirectoriesAndMarksFolders)
{
    QFile file(root.filePath("packages/samples/readme.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    VirtualStore store(&sources);
    store.forwardToSamples();
    EXPECT_EQ(store.currentPlace().kind(), VirtualStorePlace::Samples);
    const QStringList listed = texts(store);
    EXPECT_TRUE(listed.contains("blink"));
    EXPECT_TRUE(listed.contains("readme.txt"));
    EXPECT_FALSE(listed.contains("."));
    EXPECT_TRUE(store.markedPaths().contains(QDir::cleanPath(root.filePath("packages/samples/blink"))));
    EXPECT_FALSE(store.markedPaths().contains(QDir::cleanPath(root.filePath("packages/samples/readme.txt"))));

    store.forwardToComputer();
    EXPECT_EQ(texts(store), QStringList{"/"});
}

TEST_F(VirtualStoreTest, ListsRecentFilesFoldersAndProjectFiles)
{
    sources.recent = {"/work/a/main.c", "/work/a/util.c", "/work/b/io.c"};
    VirtualStore store(&sources);
    store.forwardToRecentFiles();
    EXPECT_EQ(texts(store), (QStringList{"main.c", "util.c", "io.c"}));
    EXPECT_EQ(store.entries().at(2).badge, "/work/b/io.c");
    EXPECT_TRUE(store.markedPaths().contains("/work/a/util.c"));

    store.changePlace(VirtualStorePlace(VirtualStorePlace::RecentFolders));
    EXPECT_EQ(texts(store), (QStringList{"a", "b"}));

    // Without a solution the project places list nothing and have no directory.
    sources.files = {"/p/z.c", "/p/a.c"};
    store.changePlace(VirtualStorePlace(VirtualStorePlace::ProjectFiles));
    EXPECT_TRUE(store.entries().isEmpty());
    EXPECT_TRUE(VirtualStorePlace(VirtualStorePlace::ProjectDirectory, sources).directory().isEmpty());
    EXPECT_TRUE(VirtualStorePlace(VirtualStorePlace::SolutionDirectory, sources).directory().isEmpty());
    store.changePlace(VirtualStorePlace(VirtualStorePlace::ProjectDirectory, sources));
    EXPECT_TRUE(store.entries().isEmpty());  // not the current directory's files

    sources.loaded = true;
    sources.solutionFiles = {"/p/z.c", "/q/a.c", "/p/a.c", "/p/z.c"};
    store.changePlace(VirtualStorePlace(VirtualStorePlace::SolutionFiles));
    EXPECT_EQ(texts(store), (QStringList{"a.c", "a.c", "z.c"}));
    EXPECT_EQ(store.entries().at(0).badge, "/p/a.c");
}
