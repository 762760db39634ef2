// The solution tree: where files are, how nodes are named and found, and what edits mark
// as modified — the queries every build and the explorer run constantly.
#include "ProjectTestSupport.h"

#include <QFileInfo>

namespace {

struct LocationCase {
    const char *projectDirectory;  // null: none stored
    const char *fileName;
    const char *expected;
    bool inBase;
};

class LocationTest : public ProjectFixture, public ::testing::WithParamInterface<LocationCase> {};

TEST_P(LocationTest, ResolvesAgainstProjectDirectory)
{
    const LocationCase &c = GetParam();
    if (c.projectDirectory)
        store(project, "Common", QStringLiteral("project_directory"), QString::fromUtf8(c.projectDirectory));
    file->setFileName(QString::fromUtf8(c.fileName));
    EXPECT_EQ(system->elementAbsFilePath(file, QStringLiteral("Debug")), QString::fromUtf8(c.expected));
    EXPECT_EQ(system->isInBaseDirectory(file, QStringLiteral("Debug")), c.inBase);
}

INSTANTIATE_TEST_SUITE_P(Cases, LocationTest,
                         ::testing::Values(LocationCase{nullptr, "a.c", "/sol/a.c", true},
                                           LocationCase{"sub", "a.c", "/sol/sub/a.c", true},
                                           LocationCase{"/abs/dir", "a.c", "/abs/dir/a.c", true},
                                           LocationCase{nullptr, "src/a.c", "/sol/src/a.c", false},
                                           LocationCase{"sub", "/other/a.c", "/other/a.c", false},
                                           LocationCase{nullptr, "/sol/a.c", "/sol/a.c", true},
                                           // Paths compare case-sensitively, as the file system does.
                                           LocationCase{nullptr, "/SOL/a.c", "/SOL/a.c", false}));

TEST_F(ProjectFixture, MacroFileNamesResolveAgainForEachConfiguration)
{
    store(project, "Debug", QStringLiteral("build_output_directory"), QStringLiteral("dbg"));
    store(project, "Release", QStringLiteral("build_output_directory"), QStringLiteral("rel"));
    auto *x = add(folder, "file", "");
    x->setFileName(QStringLiteral("$(OutDir)/x.c"));
    EXPECT_EQ(system->elementAbsFilePath(x, QStringLiteral("Debug")), QStringLiteral("/sol/dbg/x.c"));
    EXPECT_EQ(system->elementAbsFilePath(x, QStringLiteral("Release")), QStringLiteral("/sol/rel/x.c"));
    EXPECT_EQ(system->expandedFileName(x, QStringLiteral("Release")), QStringLiteral("rel/x.c"));
    EXPECT_FALSE(x->isLocationValid());
    EXPECT_EQ(x->displayName(), QStringLiteral("x.c"));

    // A plain name is resolved once and then serves every configuration.
    EXPECT_EQ(system->elementAbsFilePath(file, QStringLiteral("Debug")), QStringLiteral("/sol/src/a.c"));
    EXPECT_TRUE(file->isLocationValid());
    store(project, "Common", QStringLiteral("project_directory"), QStringLiteral("moved"));
    EXPECT_EQ(system->elementAbsFilePath(file, QStringLiteral("Release")), QStringLiteral("/sol/src/a.c"));
    system->invalidateLocations(project);
    EXPECT_EQ(system->elementAbsFilePath(file, QStringLiteral("Release")), QStringLiteral("/sol/moved/src/a.c"));
}

TEST_F(ProjectFixture, DisplayNames)
{
    auto *b = add(folder, "file", "");
    b->setFileName(QStringLiteral("dir/b.c"));
    b->setName(QString());
    EXPECT_EQ(b->displayName(), QStringLiteral("b.c"));
    EXPECT_EQ(add(project, "folder", "")->displayName(), QStringLiteral("<NULL>"));
    EXPECT_EQ(system->elementDisplayName(nullptr), QString());
    EXPECT_TRUE(system->elementDisplayName(nullptr).isNull());
}

TEST_F(ProjectFixture, KindsTagsAndLabels)
{
    ProjectElement odd(QStringLiteral("import"));
    EXPECT_EQ(odd.tagName(), QString());
    EXPECT_EQ(odd.kindLabel(), QString());
    EXPECT_FALSE(system->isFile(&odd) || system->isFolder(&odd) || system->isProject(&odd));
    EXPECT_EQ(system->kindLabel(project), QStringLiteral("Project"));
    EXPECT_EQ(system->kindLabel(nullptr), QString());
    EXPECT_EQ(file->tagName(), QStringLiteral("file"));

    ProjectElement copy(*project);
    EXPECT_EQ(copy.tagName(), QStringLiteral("project"));
    EXPECT_EQ(copy.attribute(QStringLiteral("Name")), QStringLiteral("P"));
    EXPECT_EQ(copy.firstChild(), nullptr);
    EXPECT_EQ(copy.configurationCount(), 0);
}

TEST_F(ProjectFixture, ConfigurationValueAccumulatesNewestInFront)
{
    store(file, "Debug", QStringLiteral("opt"), QStringLiteral("x"));
    store(file, "Common", QStringLiteral("opt"), QStringLiteral("y"));
    QString accumulator;
    EXPECT_TRUE(file->configurationValue(QStringLiteral("Debug"), QStringLiteral("opt"), accumulator, nullptr));
    EXPECT_TRUE(file->configurationValue(QStringLiteral("Common"), QStringLiteral("opt"), accumulator, nullptr));
    EXPECT_EQ(accumulator, QStringLiteral("y;x"));
    EXPECT_FALSE(file->configurationValue(QStringLiteral("Release"), QStringLiteral("opt"), accumulator, nullptr));
    EXPECT_EQ(accumulator, QStringLiteral("y;x"));
}

TEST_F(ProjectFixture, ConfigurationChildrenKeepTheIndexAndModifiedFlag)
{
    system->clearModified(solution, true);
    ProjectElement *debug = system->newConfigurationElement(file, QStringLiteral("Debug"));
    EXPECT_EQ(file->findConfiguration(QStringLiteral("Debug")), debug);
    EXPECT_TRUE(file->isModified());
    system->clearModified(solution, true);
    system->removeChildElement(file, debug);
    EXPECT_EQ(file->findConfiguration(QStringLiteral("Debug")), nullptr);
    EXPECT_TRUE(file->isModified());
    EXPECT_TRUE(system->hasModifiedElements(solution, false));
    delete debug;

    system->newConfigurationElement(project, QStringLiteral("Debug"));
    system->removeConfigurationElements(solution, QStringLiteral("Debug"));
    EXPECT_EQ(project->findConfiguration(QStringLiteral("Debug")), nullptr);
    EXPECT_EQ(solution->findConfiguration(QStringLiteral("Debug")), nullptr);
    EXPECT_NE(solution->findConfiguration(QStringLiteral("Release")), nullptr);
}

TEST_F(ProjectFixture, SearchesAndCounts)
{
    auto *inner = add(folder, "folder", "inner");
    auto *b = add(inner, "file", "");
    b->setFileName(QStringLiteral("src/b.c"));
    EXPECT_EQ(system->findFolderChild(project, QStringLiteral("src")), folder);
    EXPECT_EQ(system->findFolderChild(project, QStringLiteral("inner")), nullptr);
    EXPECT_EQ(system->findFileChild(folder, QStringLiteral("src/a.c")), file);
    EXPECT_EQ(system->findElementByName(solution, QStringLiteral("inner")), inner);
    EXPECT_EQ(system->findElement(solution, FilePath(QStringLiteral("/sol/src/b.c")), QStringLiteral("Debug")), b);
    EXPECT_EQ(system->findElement(solution, FilePath(QStringLiteral("/sol/src/B.c")), QStringLiteral("Debug")), nullptr);
    EXPECT_TRUE(system->containsFile(project, QStringLiteral("Debug"), FilePath(QStringLiteral("/sol/src/b.c"))));
    EXPECT_EQ(system->countFiles(project), 2);

    // A project nested in a folder of another project counts for countProjects only.
    auto *group = add(solution, "folder", "group");
    add(group, "project", "Q");
    add(add(project, "folder", "sub"), "project", "Nested");
    EXPECT_EQ(system->countProjectChildren(solution), 1);
    EXPECT_EQ(system->countProjects(solution), 3);
    EXPECT_EQ(system->countTopProjects(solution), 2);
    EXPECT_EQ(system->projectOf(b), project);
    EXPECT_EQ(system->solutionOf(b), solution);
    EXPECT_EQ(system->parentFolder(b), inner);
    EXPECT_EQ(system->parentFolder(project), nullptr);
}

TEST_F(ProjectFixture, FilePathsAreSortedWithoutDuplicates)
{
    for (const char *name : {"z.c", "src/a.c", "b.c"}) {
        auto *f = add(project, "file", "");
        f->setFileName(QString::fromUtf8(name));
    }
    EXPECT_EQ(system->filePaths(project, QStringLiteral("Debug"), false),
              (QStringList{QStringLiteral("/sol/b.c"), QStringLiteral("/sol/src/a.c"), QStringLiteral("/sol/z.c")}));
}

TEST_F(ProjectFixture, InvalidateLocationsSignalsFoldersBeforeTheirProject)
{
    auto *inner = add(folder, "folder", "inner");
    QList<ProjectElement *> order;
    QObject::connect(system.get(), &ProjectSystem::projectChanged,
                     [&](ProjectElement *node) { order.append(node); });
    system->invalidateLocations(project);
    EXPECT_EQ(order, (QList<ProjectElement *>{inner, folder, project}));
}

TEST_F(ProjectFixture, NullNodesAnswerEmpty)
{
    EXPECT_EQ(system->elementAttribute(nullptr, QStringLiteral("Name")), QString());
    EXPECT_TRUE(system->elementAttributeNames(nullptr).isEmpty());
    EXPECT_FALSE(system->elementHasAttribute(nullptr, QStringLiteral("Name")));
    EXPECT_EQ(system->firstChild(nullptr), nullptr);
    EXPECT_EQ(system->projectOf(nullptr), nullptr);
    EXPECT_EQ(system->elementAbsFilePath(nullptr, QStringLiteral("Debug")), QString());
    EXPECT_FALSE(system->elementMatchesPath(nullptr, FilePath(QStringLiteral("/x")), QStringLiteral("Debug")));
    EXPECT_EQ(system->countFiles(nullptr), 0);
    EXPECT_EQ(system->nodeDirectory(nullptr), QString());
    system->setElementAttribute(nullptr, QStringLiteral("a"), QStringLiteral("b"));
    system->removeElement(nullptr, true);
}

TEST_F(ProjectFixture, CopiesAndRemovals)
{
    ProjectElement *copy = system->copyElementTree(project);
    EXPECT_EQ(system->countFiles(copy), 1);
    EXPECT_NE(copy->findConfiguration(QStringLiteral("Common")), nullptr);
    delete copy;

    ProjectElement *made = system->ensureFolder(project, QStringLiteral("inc"), QStringLiteral("*.h"));
    EXPECT_EQ(system->ensureFolder(project, QStringLiteral("inc"), QString()), made);
    EXPECT_EQ(system->propertyValue(made, system->folderFilterClass(), QStringLiteral("Common")),
              QStringLiteral("*.h"));

    system->removeElement(folder, true);
    EXPECT_EQ(system->countFiles(project), 0);
    EXPECT_EQ(system->nodeDirectory(project), QStringLiteral("/sol"));

    // A file's directory is its project's; outside any project, its solution's; detached, none.
    auto *loose = add(add(solution, "folder", "Notes"), "file", "");
    EXPECT_EQ(system->nodeDirectory(loose), QStringLiteral("/sol"));
    EXPECT_EQ(system->nodeDirectory(loose->parentElement()), QStringLiteral("/sol"));
    // In a solution imported into this one, names resolve against the outer solution as well.
    auto *inner = add(solution, "solution", "Inner");
    inner->setLocation(QStringLiteral("/elsewhere/inner.kxp"));
    auto *innerFile = add(add(inner, "folder", "Docs"), "file", "");
    innerFile->setFileName(QStringLiteral("notes.txt"));
    EXPECT_EQ(system->nodeDirectory(innerFile), QStringLiteral("/sol"));
    EXPECT_EQ(system->nodeDirectory(innerFile), QFileInfo(system->elementAbsFilePath(innerFile, QStringLiteral("Common"))).path());
    ProjectElement detached(QStringLiteral("file"));
    EXPECT_EQ(system->nodeDirectory(&detached), QString());
}

TEST(WildcardTest, WholeTextCaseSensitive)
{
    EXPECT_TRUE(matchesAnyWildcard(QStringLiteral("main.c"), {QStringLiteral("*.h"), QStringLiteral("*.c")}));
    EXPECT_FALSE(matchesAnyWildcard(QStringLiteral("main.C"), {QStringLiteral("*.c")}));
    EXPECT_FALSE(matchesAnyWildcard(QStringLiteral("main.cpp"), {QStringLiteral("*.c")}));
    EXPECT_TRUE(matchesAnyWildcard(QStringLiteral("a1"), {QStringLiteral("a?")}));
}

}  // namespace
