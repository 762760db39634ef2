#include "kit/VirtualStore.h"
#include "kit/KitIcons.h"
#include "KitSettings.h"
#include "KitTestApp.h"
#include "core/ApplicationPaths.h"
#include "properties/MacroSystem.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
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
    // The main window's table of file types, as pictures by suffix.
    QMap<QString, QPixmap> typePictures;
    QPixmap fileTypePicture(const QString &path) const override { return typePictures.value(QFileInfo(path).suffix()); }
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
    // The root first, then the other mounted volumes, each once and each a folder.
    QStringList volumes = texts(store);
    ASSERT_FALSE(volumes.isEmpty());
    EXPECT_EQ(store.entries().first().badge, "/");
    // Each volume by its drive description: its label or kind, then where it is mounted.
    EXPECT_EQ(volumes.first(), driveDescription(QFileInfo("/"), 0, QPixmap()).text);
    EXPECT_TRUE(volumes.first() == "/" || volumes.first().endsWith(" (/)")) << volumes.first().toStdString();
    EXPECT_EQ(volumes.removeDuplicates(), 0);
    for (const MatchData &entry : store.entries())
        EXPECT_TRUE(store.markedPaths().contains(entry.badge)) << entry.badge.toStdString();
}

TEST_F(VirtualStoreTest, ListsRecentFilesFoldersAndProjectFiles)
{
    sources.recent = {"/work/a/main.c", "/work/a/util.c", "/work/b/io.c"};
    VirtualStore store(&sources);
    store.forwardToRecentFiles();
    // Asked for the most recent first, listed by name.
    EXPECT_EQ(texts(store), (QStringList{"io.c", "main.c", "util.c"}));
    EXPECT_EQ(store.entries().at(0).badge, "/work/b/io.c");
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

// A project's files show the picture their file type registers in the main window, a file of
// no registered type the default document picture; the same in a folder listing, where an
// unregistered file keeps the desktop's picture and a folder the folder picture.
TEST_F(VirtualStoreTest, FilesShowTheirRegisteredTypesPicture)
{
    QPixmap source(16, 16);
    source.fill(QColor(20, 120, 200));
    sources.typePictures.insert("c", source);
    sources.loaded = true;
    sources.files = {"/p/main.c", "/p/notes.xyz"};
    VirtualStore store(&sources);
    store.changePlace(VirtualStorePlace(VirtualStorePlace::ProjectFiles));
    ASSERT_EQ(texts(store), (QStringList{"main.c", "notes.xyz"}));
    EXPECT_EQ(store.entries().at(0).icon.toImage(), source.toImage());
    EXPECT_EQ(store.entries().at(1).icon.toImage(), kitIcon(KitIconId::Document).toImage());

    QFile file(root.filePath("packages/samples/blink/main.c"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    store.changePlace(VirtualStorePlace::fromDirectory(root.filePath("packages/samples")));
    const auto entry = [&](const QString &text) {
        for (const MatchData &each : store.entries())
            if (each.text == text)
                return each;
        return MatchData();
    };
    EXPECT_EQ(entry("blink").icon.toImage(), driveDescription(QFileInfo(root.filePath("packages/samples/blink")), 0,
                                                              QPixmap()).picture.toImage());
    EXPECT_EQ(entry("..").text, "..") << "the way up is no drive";
    store.changePlace(VirtualStorePlace::fromDirectory(root.filePath("packages/samples/blink")));
    EXPECT_EQ(entry("main.c").icon.toImage(), source.toImage());
}

namespace {

// The sources answer what the IDE's windows hold; each case is one listing over them.
struct PlaceCase {
    const char *name;
    int kind;
    bool loaded;
    QStringList projectFiles;
    QStringList solutionFiles;
    QStringList expectedTexts;
    QStringList expectedPaths;
};

class PlaceListingTest : public VirtualStoreTest, public ::testing::WithParamInterface<PlaceCase> {};

}  // namespace

TEST_P(PlaceListingTest, ListsSortedWithoutDuplicates)
{
    const PlaceCase &c = GetParam();
    sources.loaded = c.loaded;
    sources.files = c.projectFiles;
    sources.solutionFiles = c.solutionFiles;
    VirtualStore store(&sources);
    store.changePlace(VirtualStorePlace(c.kind));
    QStringList paths;
    for (const MatchData &entry : store.entries())
        paths << entry.badge;
    EXPECT_EQ(texts(store), c.expectedTexts);
    EXPECT_EQ(paths, c.expectedPaths);
}

INSTANTIATE_TEST_SUITE_P(
    Places, PlaceListingTest,
    ::testing::Values(
        // A loaded solution without an active project: its project place is empty (the sources
        // answer no files), the solution place lists the solution's.
        PlaceCase{"NoActiveProject", VirtualStorePlace::ProjectFiles, true, {}, {"/s/b.c", "/s/a.c"}, {}, {}},
        PlaceCase{"SolutionWithoutProject", VirtualStorePlace::SolutionFiles, true, {}, {"/s/b.c", "/s/a.c"},
                  {"a.c", "b.c"}, {"/s/a.c", "/s/b.c"}},
        // A project naming one file twice lists it once; the same name elsewhere stays.
        PlaceCase{"SameFileTwice", VirtualStorePlace::ProjectFiles, true, {"/p/main.c", "/q/main.c", "/p/main.c"}, {},
                  {"main.c", "main.c"}, {"/p/main.c", "/q/main.c"}},
        // Case is ignored by the order and kept by the comparison: both names stay.
        PlaceCase{"CaseOrder", VirtualStorePlace::SolutionFiles, true, {}, {"/p/b.c", "/p/Main.c", "/p/main.c", "/p/A.c"},
                  {"A.c", "b.c", "Main.c", "main.c"}, {"/p/A.c", "/p/b.c", "/p/Main.c", "/p/main.c"}},
        // An entry with neither name nor path at the head goes.
        PlaceCase{"EmptyHead", VirtualStorePlace::SolutionFiles, true, {}, {"", "/p/x.c"}, {"x.c"}, {"/p/x.c"}},
        PlaceCase{"NoSolution", VirtualStorePlace::SolutionFiles, false, {}, {"/s/a.c"}, {}, {}}),
    [](const ::testing::TestParamInfo<PlaceCase> &info) { return std::string(info.param.name); });

TEST_F(VirtualStoreTest, RecentFilesAreCappedAndNamedInOrder)
{
    // The history answers at most the limit the store asks for, most recent first.
    for (int i = 0; i < 10005; ++i)
        sources.recent << QStringLiteral("/r/f%1.c").arg(i, 5, 10, QLatin1Char('0'));
    VirtualStore store(&sources);
    store.forwardToRecentFiles();
    ASSERT_EQ(store.entries().size(), 9999);
    EXPECT_EQ(store.entries().first().text, "f00000.c");
    EXPECT_EQ(store.entries().last().text, "f09998.c");
    EXPECT_EQ(store.markedPaths().size(), 9999);
}

namespace {

class EditorSources : public VirtualStoreSources {
public:
    QList<MatchData> editors;
    QList<MatchData> openDocuments() const override { return editors; }
};

}  // namespace

TEST_F(VirtualStoreTest, OpenEditorsKeepEveryWindowAndGetADefaultPicture)
{
    EditorSources editors;
    QPixmap own(16, 16);
    own.fill(Qt::red);
    const auto window = [](const QString &text, const QString &path, const QPixmap &icon) {
        MatchData entry;
        entry.text = text;
        entry.badge = path;
        entry.icon = icon;
        return entry;
    };
    editors.editors = {window("main.c", "/p/main.c", own), window("io.c", "/p/io.c", QPixmap()),
                       window("main.c", "/p/main.c", own)};
    VirtualStore store(&editors);
    store.changePlace(VirtualStorePlace(VirtualStorePlace::OpenDocuments));
    EXPECT_EQ(texts(store), (QStringList{"io.c", "main.c", "main.c"}));
    ASSERT_FALSE(store.entries().at(0).icon.isNull());
    EXPECT_EQ(store.entries().at(0).icon.toImage(), kitIcon(KitIconId::Document).toImage());
    EXPECT_EQ(store.entries().at(1).icon.toImage(), own.toImage());
}
