// The Pending Changes window fed the statuses the real git reports through the installed
// plug-in for a temporary repository, with a project window of the test's own behind it.
#include "ide/scc/gui/PendingChangesWindow.h"

#include "ide/commands/KestAction.h"
#include "ide/scc/tests/LiveClientFixture.h"
#include "kit/KestListView.h"
#include "kit/KestPopupMenu.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace {

// Made before any test asks for the plain application object, which cannot show widgets.
void ensureWidgetApplication()
{
    static int argc = 1;
    static char name[] = "sccgui_tests";
    static char *argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        new QApplication(argc, argv);
}

// The project window as the pending changes window sees it: the items it knows by path, and
// what the window asked it to do.
class ProjectItems : public PendingChangesHost {
public:
    std::map<QString, SourceControlItem> items;
    SourceCodeControlSystemProviderInterface *provider = nullptr;
    bool connected = true;
    std::vector<std::pair<int, QStringList>> runs;
    std::vector<std::pair<QString, QString>> compares;

    bool sourceControlItem(const QString &relativePath, SourceControlItem &item) override
    {
        auto found = items.find(relativePath);
        if (found == items.end())
            return false;
        item = found->second;
        return true;
    }
    bool sourceControlConnected() override { return connected; }
    SourceCodeControlSystemProviderInterface *sourceControlProvider() override { return provider; }
    QString repositoryPath() override { return QStringLiteral("blink"); }
    void runSourceControlOnSelectedItems(int code, const QStringList &paths) override { runs.emplace_back(code, paths); }
    void compareWithRevision(const QString &path, const QString &revision) override
    {
        compares.emplace_back(path, revision);
    }
};

class PendingChangesWindowTest : public LiveClientFixture {
protected:
    static void SetUpTestSuite()
    {
        ensureWidgetApplication();
        prepareClientHome();
    }

    void SetUp() override
    {
        LiveClientFixture::SetUp();
        // The command set's source-control commands, which the window copies.
        for (int base = SccCommit; base <= SccGet; ++base)
            for (int form : {0, int(SccRecursive), int(SccImmediate), SccImmediate | SccRecursive})
                new KestAction(operationName(base), QIcon(), QLatin1Char('&') + operationName(base), QKeySequence(),
                               &globals, sourceControlActionName(base | form));
        window = std::make_unique<PendingChangesWindow>(QStringLiteral("Pending Changes"), QPixmap(),
                                                        QStringLiteral("PendingChangesWindow"), nullptr,
                                                        QStringLiteral("$ide_pending_changes"), &projectItems);
        window->resize(500, 300);
    }

    // The status git gives the path, handed to the window as its project item would.
    ProjectItemInfo report(SourceCodeControlSystemProviderInterface *git, const QString &path)
    {
        FileStatusRecord record;
        EXPECT_TRUE(git->fileStatus(path.toUtf8().constData(), &record)) << path.toStdString();
        ProjectItemInfo info;
        info.relativePath = path;
        applyFileStatus(info, record);
        projectItems.items[path] = SourceControlItem{info, work.path() + QLatin1Char('/') + path};
        window->updateItem(info);
        return info;
    }

    QStringList rowPaths() const
    {
        QStringList paths;
        for (int i = 0; i < window->list()->topLevelItemCount(); ++i)
            paths << static_cast<PendingChangesItem *>(window->list()->topLevelItem(i))->info().relativePath;
        paths.sort();
        return paths;
    }

    void select(const QStringList &paths)
    {
        window->list()->clearSelection();
        for (const QString &path : paths)
            window->row(path)->setSelected(true);
    }

    QStringList enabledBaseCommands() const
    {
        QStringList names;
        for (int code = 0; code < SccOperationCodeCount; ++code)
            if (KestAction *command = window->command(code); command && command->isEnabled())
                names << command->objectName();
        return names;
    }

    QObject globals;
    ProjectItems projectItems;
    std::unique_ptr<PendingChangesWindow> window;
};

TEST_F(PendingChangesWindowTest, ListsWhatGitReportsAndRunsTheCommandsOnTheSelection)
{
    if (!haveClient("git"))
        GTEST_SKIP() << "git is not installed";
    const QString repo = work.path();
    runShell(repo, "git init -q . && printf 'int a;\\n' > a.c && printf 'int b;\\n' > b.c && printf 'c\\n' > c.c && "
                   "git add . && git commit -qm initial && printf 'int a2;\\n' >> a.c && printf 's\\n' > staged.c && "
                   "git add staged.c && git rm -q c.c && printf 'u\\n' > untracked.c");
    SourceCodeControlSystemProviderInterface *git = connect(repo, "Git");
    ASSERT_NE(git, nullptr);
    projectItems.provider = git;

    // Nothing yet: the empty text, and no command can run.
    window->show();
    EXPECT_TRUE(window->list()->showsEmptyText());
    EXPECT_EQ(window->list()->emptyText(), QStringLiteral("No changes"));
    EXPECT_TRUE(enabledBaseCommands().isEmpty());

    // The window's copies of every command the command set has, under its own names.
    ASSERT_NE(window->command(SccCommit), nullptr);
    EXPECT_EQ(window->command(SccCommit)->objectName(), QStringLiteral("PendingChangesCommit"));
    EXPECT_EQ(window->command(SccCommit | SccImmediate | SccRecursive)->objectName(),
              QStringLiteral("PendingChangesCommitImmediateRecursive"));
    EXPECT_EQ(window->command(SccCommit)->context(), window->command(SccCommit | SccImmediate));
    EXPECT_EQ(window->command(0x0f), nullptr);
    EXPECT_EQ(window->showLogCommand()->objectName(), QStringLiteral("VersionControlShowLog"));

    for (const char *path : {"a.c", "b.c", "c.c", "staged.c", "untracked.c"})
        report(git, QString::fromLatin1(path));
    // The rows are the controlled changes git lists; its untracked file is not one.
    QStringList changed;
    for (const std::string &line : runShell(repo, "git status --porcelain"))
        if (line.substr(0, 2) != "??")
            changed << QString::fromStdString(line.substr(3));
    changed.sort();
    EXPECT_EQ(rowPaths(), changed);
    EXPECT_EQ(rowPaths(), (QStringList{QStringLiteral("a.c"), QStringLiteral("c.c"), QStringLiteral("staged.c")}));
    EXPECT_FALSE(window->list()->showsEmptyText());
    QTreeWidgetItem *modified = window->row(QStringLiteral("a.c"));
    EXPECT_EQ(modified->text(0), QStringLiteral("a.c"));
    EXPECT_EQ(modified->text(1), QStringLiteral("Modified"));
    EXPECT_EQ(modified->text(3), QStringLiteral("blink/a.c"));
    ASSERT_TRUE(static_cast<KestListViewItem *>(modified)->statePixmap());
    EXPECT_EQ(static_cast<KestListViewItem *>(modified)->statePixmap()->toImage(),
              sourceControlStatusIcon(window->row(QStringLiteral("a.c"))->info()).toImage());
    EXPECT_EQ(window->row(QStringLiteral("staged.c"))->text(1), QStringLiteral("Added"));
    EXPECT_EQ(window->row(QStringLiteral("c.c"))->text(1), QStringLiteral("Removed"));
    // A second report of a pending file keeps its row.
    report(git, QStringLiteral("a.c"));
    EXPECT_EQ(window->list()->topLevelItemCount(), 3);

    // A modified and an added file: commit, revert, remove and get, never what git cannot do.
    select({QStringLiteral("a.c"), QStringLiteral("staged.c")});
    const QStringList enabled = enabledBaseCommands();
    for (const char *name : {"PendingChangesCommit", "PendingChangesRevertImmediate", "PendingChangesRemoveRecursive",
                             "PendingChangesGet"})
        EXPECT_TRUE(enabled.contains(QLatin1String(name))) << name;
    for (const char *name : {"PendingChangesUpdate", "PendingChangesLock", "PendingChangesUnlock",
                             "PendingChangesResolved", "PendingChangesAdd"})
        EXPECT_FALSE(enabled.contains(QLatin1String(name))) << name;
    emit window->command(SccCommit)->activated();
    ASSERT_EQ(projectItems.runs.size(), 1u);
    EXPECT_EQ(projectItems.runs.front().first, int(SccCommit));
    EXPECT_EQ(projectItems.runs.front().second, (QStringList{QStringLiteral("a.c"), QStringLiteral("staged.c")}));

    // Disconnected, nothing applies.
    projectItems.connected = false;
    window->selectionChanged();
    EXPECT_TRUE(enabledBaseCommands().isEmpty());
    projectItems.connected = true;

    // A modified file compares with its own revision, another with the newest.
    // The view takes a double click on the row its press was on.
    const QPoint onModified = window->list()->visualItemRect(modified).center();
    QTest::mousePress(window->list()->viewport(), Qt::LeftButton, {}, onModified);
    QTest::mouseRelease(window->list()->viewport(), Qt::LeftButton, {}, onModified);
    QTest::mouseDClick(window->list()->viewport(), Qt::LeftButton, {}, onModified);
    window->listViewDoubleClicked(window->row(QStringLiteral("staged.c")));
    EXPECT_EQ(projectItems.compares,
              (std::vector<std::pair<QString, QString>>{{QStringLiteral("a.c"), QString()},
                                                        {QStringLiteral("staged.c"), QStringLiteral("HEAD")}}));

    // The row menu, in its order.
    std::unique_ptr<KestPopupMenu> menu(window->createContextMenu());
    QStringList entries;
    for (QAction *entry : menu->actions())
        entries << (entry->isSeparator() ? QStringLiteral("-") : entry->objectName());
    EXPECT_EQ(entries.join(QLatin1Char(' ')),
              QStringLiteral("PendingChangesCommit PendingChangesUpdate PendingChangesRevert - PendingChangesResolved "
                             "- PendingChangesLock PendingChangesUnlock - PendingChangesAdd PendingChangesRemove"));

    // Committed, the file is clean and leaves the list when its new status comes.
    git->reset();
    ASSERT_TRUE(git->commit("a.c", "change a")) << git->messageText();
    ASSERT_TRUE(git->finish()) << git->messageText();
    git->refreshStatus();
    EXPECT_EQ(report(git, QStringLiteral("a.c")).statusName, QStringLiteral("Clean"));
    EXPECT_EQ(rowPaths(), (QStringList{QStringLiteral("c.c"), QStringLiteral("staged.c")}));

    window->selectAll();
    EXPECT_TRUE(window->row(QStringLiteral("c.c"))->isSelected());
    EXPECT_TRUE(enabledBaseCommands().contains(QStringLiteral("PendingChangesCommit")));
    // The solution closed: every row goes, and with them every command.
    window->clear();
    EXPECT_EQ(window->rowCount(), 0);
    EXPECT_TRUE(window->list()->showsEmptyText());
    EXPECT_TRUE(enabledBaseCommands().isEmpty());
}

TEST(SourceControlStatusIcon, EachStateHasAPictureOfItsOwn)
{
    ensureWidgetApplication();
    const std::pair<int, int> states[] = {
        {ProjectItemInfo::Unknown, 0},
        {ProjectItemInfo::NotControlled, 0},
        {ProjectItemInfo::ControlledKind, Controlled | InConflict | Modified},
        {ProjectItemInfo::ControlledKind, Controlled | Modified | Added},
        {ProjectItemInfo::ControlledKind, Controlled | Added},
        {ProjectItemInfo::ControlledKind, Controlled | Removed},
        {ProjectItemInfo::ControlledKind, Controlled | Locked},
    };
    QList<QImage> seen;
    for (auto [kind, flags] : states) {
        ProjectItemInfo info;
        info.kind = kind;
        info.flags = flags;
        const QImage picture = sourceControlStatusIcon(info).toImage();
        ASSERT_FALSE(picture.isNull()) << kind << ' ' << flags;
        EXPECT_FALSE(seen.contains(picture)) << kind << ' ' << flags;
        seen.append(picture);
    }
    // Not controllable looks as not controlled.
    ProjectItemInfo none;
    EXPECT_EQ(sourceControlStatusIcon(none).toImage(), seen.at(1));
}

// Statuses without a pending bit (locked or only controlled) and files outside control never
// make a row.
TEST_F(PendingChangesWindowTest, OnlyPendingControlledFilesAreListed)
{
    const struct {
        int kind, flags;
        bool listed;
    } cases[] = {
        {ProjectItemInfo::ControlledKind, Controlled, false},
        {ProjectItemInfo::ControlledKind, Controlled | Locked, false},
        {ProjectItemInfo::ControlledKind, Controlled | UpdateAvailable, true},
        {ProjectItemInfo::ControlledKind, Controlled | InConflict, true},
        {ProjectItemInfo::NotControlled, 0, false},
        {ProjectItemInfo::Unknown, Modified, false},
    };
    for (const auto &c : cases) {
        ProjectItemInfo info;
        info.relativePath = QStringLiteral("src/main.c");
        info.kind = c.kind;
        info.flags = c.flags;
        window->updateItem(info);
        EXPECT_EQ(window->rowCount(), c.listed ? 1 : 0) << c.kind << ' ' << c.flags;
    }
}

} // namespace
