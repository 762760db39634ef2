// The main window's source-control commands: the dialog set's answers for the code, made over
// the main window, are handed to the explorer, which runs the operation on its items.

#include "ide/scc/SourceControl.h"
#include "ide/scc/SourceControlOperations.h"
#include "ide/shell/ProjectExplorer.h"
#include "ide/shell/testing/TestKestWindow.h"
#include "ShellTestSupport.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Commits every path but "bad.c", and records what it was asked.
class SccCommandProvider : public SourceCodeControlSystemProviderInterface {
public:
    QStringList commits;
    void setHelpers(SourceCodeControlSystemProviderInterfaceHelpers *) override {}
    bool repositoryRoot(const char *, RepositoryInfo &) override { return false; }
    bool setSetting(const char *, const char *) override { return false; }
    bool userIdentity(Credentials &) override { return false; }
    bool login(const Credentials &, const RepositoryInfo &) override { return true; }
    bool logout() override { return true; }
    bool supportsLocking() override { return false; }
    bool refreshStatus() override { return true; }
    bool fileStatus(const char *, FileStatusRecord *) override { return false; }
    bool add(const char *) override { return true; }
    bool refreshFileStatus(const char *) override { return true; }
    bool update(const char *) override { return true; }
    bool showRevision(const char *, const char *, const char *) override { return false; }
    bool revert(const char *) override { return true; }
    bool lock(const char *, const char *) override { return true; }
    bool unlock(const char *) override { return true; }
    bool resolved(const char *) override { return true; }
    bool commit(const char *path, const char *comment) override
    {
        commits << QString::fromUtf8(path) + QLatin1Char(':') + QString::fromUtf8(comment ? comment : "(none)");
        return QByteArray(path) != "bad.c";
    }
    bool markMerged(const char *, const char *) override { return false; }
    bool remove(const char *) override { return true; }
    const char *browseRoot() override { return ""; }
    bool refreshDirectory(const char *) override { return true; }
    bool list(const char *, bool, int &count) override { return (count = 0), true; }
    const char *nextResult() override { return ""; }
    bool makeDirectory(const char *, const char *) override { return false; }
    const char *commandText() override { return "git commit bad.c"; }
    const char *messageText() override { return "refused"; }
    void reset() override {}
    bool finish() override { return true; }
};

class SccCommandExplorer : public StandardProjectExplorer {
public:
    SccCommandExplorer() : StandardProjectExplorer(nullptr) {}
    void runSourceControlOnSelectedItems(int code, SourceControlOperationUi &ui) override
    {
        codes << code;
        std::vector<SourceControlItem *> selected;
        for (SourceControlItem &item : items)
            selected.push_back(&item);
        result = runSourceControlOperation(code, selected, sourceControl().immediateSetting(code), ui, &provider);
    }
    void compareWithSourceControl(SourceControlItem *item) override { compared << item->status.relativePath; }
    void requerySourceControlStatus(SourceControlItem *item) override { requeried << item->status.relativePath; }
    void restartSourceControlRefresh() override { ++restarts; }

    SccCommandProvider provider;
    std::vector<SourceControlItem> items;
    QList<int> codes;
    QStringList compared, requeried;
    int restarts = 0;
    bool result = false;
};

class SccCommandWindow : public TestKestWindow {
public:
    class ExplorerWindows final : public TestSolutionWindows {
    public:
        explicit ExplorerWindows(SccCommandWindow &window) : TestSolutionWindows(window), explorer(window.explorer) {}
        ProjectExplorer *projectExplorer(SessionController &) override { return &explorer; }

    private:
        SccCommandExplorer &explorer;
    };
    SccCommandWindow() { sessionController().setSolutionWindows(std::make_unique<ExplorerWindows>(*this)); }
    SccCommandExplorer explorer;
};

SourceControlItem modifiedItem(const char *path)
{
    SourceControlItem item;
    item.status.kind = ProjectItemInfo::ControlledKind;
    item.status.flags = Controlled | Modified;
    item.status.statusName = QStringLiteral("Modified");
    item.status.relativePath = QString::fromLatin1(path);
    item.fullPath = QStringLiteral("/work/") + item.status.relativePath;
    return item;
}

// Ticks every row, types the comment and records what the run asked.
class SccCommandUi : public SourceControlOperationUi {
public:
    QStringList *log;
    explicit SccCommandUi(QStringList *record) : log(record) {}
    bool execDialog(int code, const std::vector<SourceControlItem *> &rows, std::vector<bool> &checked,
                    QString &comment, bool &) override
    {
        *log << QStringLiteral("dialog %1 rows %2").arg(code).arg(rows.size());
        checked.assign(rows.size(), true);
        comment = QStringLiteral("Tidy up");
        return true;
    }
    bool askFailure(const QString &text, const QString &) override
    {
        *log << text;
        return false;
    }
    void showFailure(const QString &text, const QString &) override { *log << text; }
    void requery(SourceControlItem *item) override { *log << QStringLiteral("requery ") + item->status.relativePath; }
};

class SccCommandDialogs : public ShellDialogs {
public:
    QStringList log;
    QWidget *parent = nullptr;
    std::unique_ptr<SourceControlOperationUi> createSourceControlOperationUi(QWidget *over, int code,
                                                                          ProjectExplorer &) override
    {
        parent = over;
        log << QStringLiteral("ui %1").arg(code);
        return std::make_unique<SccCommandUi>(&log);
    }
};

} // namespace

struct SourceControlCommands : MainWindowTest<SccCommandWindow> {};

TEST_F(SourceControlCommands, TheDialogSetsAnswersReachTheExplorersRun)
{
    SccCommandWindow &window = make();
    // The plain dialog set has no dialogs: nothing runs.
    window.runSourceControlOperation(SccCommit);
    EXPECT_TRUE(window.explorer.codes.isEmpty());

    auto dialogs = std::make_unique<SccCommandDialogs>();
    SccCommandDialogs *set = dialogs.get();
    window.setDialogs(std::move(dialogs));
    window.explorer.items = {modifiedItem("bad.c"), modifiedItem("good.c")};
    window.runSourceControlOperation(SccCommit | SccRecursive);
    EXPECT_EQ(window.explorer.codes, QList<int>{SccCommit | SccRecursive});
    EXPECT_EQ(set->parent, &window);
    // The failure on the first file was cancelled: the second never ran, both are queried again.
    EXPECT_EQ(set->log, (QStringList{QStringLiteral("ui 16"), QStringLiteral("dialog 16 rows 2"),
                                     QStringLiteral("Commit failed on /work/bad.c"), QStringLiteral("requery bad.c"),
                                     QStringLiteral("requery good.c")}));
    EXPECT_EQ(window.explorer.provider.commits, QStringList{QStringLiteral("bad.c:Tidy up")});
    EXPECT_FALSE(window.explorer.result);
}
