// The explorer's edit records, its copied element and the names paste gives: the rules that
// keep undo and redo from replaying edits over a tree they no longer fit.
#include "ProjectTestSupport.h"

#include "project/model/ProjectEditHistory.h"

namespace {

struct HistoryRow {
    int id;
};

TEST(ProjectEditHistoryTest, ANewEditDropsTheUndoneOnesAndUndoRedoMoveRecordsBetweenTheLists)
{
    HistoryRow parent{0}, a{1}, b{2};
    ProjectEditHistory<HistoryRow> history;
    EXPECT_FALSE(history.canUndo());
    EXPECT_FALSE(history.canRedo());
    ProjectEditRecord<HistoryRow> record;
    EXPECT_FALSE(history.takeUndo(record));
    EXPECT_FALSE(history.takeRedo(record));

    history.append({&parent, &a, QString(), ProjectEditKind::Removed});
    history.append({&parent, &b, QString(), ProjectEditKind::Added});
    ASSERT_TRUE(history.takeUndo(record));
    EXPECT_EQ(record.item, &b) << "the newest record comes first";
    history.pushRedo(record);
    EXPECT_TRUE(history.canRedo());

    // Redo moves it back without touching what is left to undo.
    ASSERT_TRUE(history.takeRedo(record));
    history.pushUndo(record);
    EXPECT_EQ(history.undoRecords().size(), 2u);
    EXPECT_FALSE(history.canRedo());

    // Undone again, then a new edit: redoing the old record over the changed tree would
    // corrupt it, so it is gone.
    ASSERT_TRUE(history.takeUndo(record));
    history.pushRedo(record);
    history.append({&a, nullptr, QStringLiteral("old"), ProjectEditKind::Renamed});
    EXPECT_FALSE(history.canRedo());
    EXPECT_EQ(history.undoRecords().size(), 2u);
    EXPECT_EQ(history.undoRecords().back().text, QStringLiteral("old"));

    history.clear();
    EXPECT_FALSE(history.canUndo());
    EXPECT_FALSE(history.canRedo());
}

TEST_F(ProjectFixture, PastedNamesCountUpPastTheCopiesAlreadyThere)
{
    const auto folderNamed = [this](const char *name) { return add(project, "folder", name); };
    // "src" is the fixture's own folder.
    EXPECT_EQ(pastedElementName(project, QStringLiteral("inc")), QStringLiteral("inc"));
    EXPECT_EQ(pastedElementName(project, QStringLiteral("src")), QStringLiteral("Copy of src"));
    folderNamed("Copy of src");
    EXPECT_EQ(pastedElementName(project, QStringLiteral("src")), QStringLiteral("Copy (2) src"));
    folderNamed("Copy (2) src");
    EXPECT_EQ(pastedElementName(project, QStringLiteral("src")), QStringLiteral("Copy (3) src"));
    // Names compare exactly, and configurations are not rows a name can clash with.
    EXPECT_EQ(pastedElementName(project, QStringLiteral("SRC")), QStringLiteral("SRC"));
    EXPECT_FALSE(hasChildNamed(project, QStringLiteral("Common")));
    EXPECT_TRUE(hasChildNamed(folder, QStringLiteral("a.c")));
    EXPECT_FALSE(hasChildNamed(nullptr, QStringLiteral("a.c")));
}

TEST_F(ProjectFixture, TheClipboardOwnsOneDetachedCopyAtATime)
{
    ProjectElementClipboard clipboard;
    EXPECT_TRUE(clipboard.isEmpty());
    clipboard.set(system->copyElementTree(folder), QStringLiteral("/sol"));
    ASSERT_FALSE(clipboard.isEmpty());
    EXPECT_EQ(clipboard.element()->parentElement(), nullptr);
    EXPECT_EQ(system->countFiles(clipboard.element()), 1);
    EXPECT_EQ(clipboard.baseDirectory(), QStringLiteral("/sol"));
    // The original may go; the copy stays whole.
    system->removeElement(folder, true);
    EXPECT_EQ(clipboard.element()->displayName(), QStringLiteral("src"));
    clipboard.set(system->copyElementTree(project), QStringLiteral("/sol"));
    EXPECT_TRUE(clipboard.element()->isKind(ProjectElement::Project));
    clipboard.clear();
    EXPECT_TRUE(clipboard.isEmpty());
    EXPECT_EQ(clipboard.baseDirectory(), QString());
}

TEST_F(ProjectFixture, ARenamedOrRemovedProjectIsFoundByItsNameNoLonger)
{
    system->mapProjectInformation(nullptr);
    ASSERT_EQ(system->findProject(solution, QStringLiteral("P")), project);
    system->renameElement(project, QStringLiteral("Q"));
    EXPECT_EQ(system->findProject(solution, QStringLiteral("P")), nullptr);
    EXPECT_EQ(system->findProject(solution, QStringLiteral("Q")), project);
    system->removeElement(project, false);
    EXPECT_EQ(system->findProject(solution, QStringLiteral("Q")), nullptr);
    system->appendElement(solution, project);
    system->mapProjectInformation(nullptr);
    EXPECT_EQ(system->findProject(solution, QStringLiteral("Q")), project);
}

TEST_F(ProjectFixture, AnUnlinkedNodeBelongsToNoTreeUntilItIsAddedAgain)
{
    system->removeElement(folder, false);
    EXPECT_EQ(folder->parentElement(), nullptr);
    EXPECT_EQ(system->projectOf(file), nullptr) << "its files no longer find the project";
    // Deleting it later must not reach into the tree it left.
    ProjectElement *spare = system->copyElementTree(folder);
    system->appendElement(project, spare);
    system->removeElement(spare, false);
    system->removeElement(spare, true);
    EXPECT_EQ(system->countFiles(project), 0);
    system->appendElement(project, folder);
    EXPECT_EQ(folder->parentElement(), project);
    EXPECT_EQ(system->countFiles(project), 1);
}

} // namespace
