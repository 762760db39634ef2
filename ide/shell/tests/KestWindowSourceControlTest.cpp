// The main window's source-control commands: the explorer's items run through the real
// multi-item dialog (over the main window) and failure box, and what the run touched goes
// back to the explorer.

#include "ide/scc/SourceControl.h"
#include "ide/scc/SourceControlOperations.h"
#include "ide/scc/gui/SourceControlDialogs.h"
#include "ide/shell/ProjectExplorer.h"
#include "ide/shell/testing/TestKestWindow.h"
#include "kit/KestLineEdit.h"
#include "kit/KestListView.h"
#include "ShellTestSupport.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>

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

// Runs each step on the next modal window that comes up, in order.
void answerModals(QList<std::function<void(QWidget *)>> steps)
{
    if (steps.isEmpty())
        return;
    QTimer::singleShot(20, qApp, [steps]() mutable {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal) {
            answerModals(steps);
            return;
        }
        const auto step = steps.takeFirst();
        step(modal);
        answerModals(steps);
    });
}

} // namespace

struct SourceControlCommands : MainWindowTest<SccCommandWindow> {};

TEST_F(SourceControlCommands, CommitAsksOverTheMainWindowAndStopsAtACancelledFailure)
{
    SccCommandWindow &window = make();
    window.explorer.items = {modifiedItem("bad.c"), modifiedItem("good.c"), modifiedItem("later.c")};
    QString dialogName, parentName, title;
    QWidget *dialogParent = nullptr;
    QString failureSeen;
    answerModals({[&](QWidget *modal) {
                      auto *dialog = qobject_cast<SourceCodeControlMultiDialog *>(modal);
                      ASSERT_NE(dialog, nullptr);
                      dialogName = dialog->objectName();
                      dialogParent = dialog->parentWidget();
                      ASSERT_NE(dialog->showNextTimeBox(), nullptr);  // Commit has its setting
                      KestListView *list = dialog->fileList();
                      ASSERT_EQ(list->topLevelItemCount(), 3);
                      const QRect row = list->visualItemRect(list->topLevelItem(1));
                      QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
                      QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, row.center());
                      QTest::keyClicks(dialog->commentEdit(), QStringLiteral("  Tidy up  "));
                      QTest::mouseClick(dialog->button(KestDialog::Ok), Qt::LeftButton);
                  },
                  [&](QWidget *box) {
                      for (QLabel *label : box->findChildren<QLabel *>())
                          failureSeen += label->text() + QLatin1Char('|');
                      for (QPushButton *b : box->findChildren<QPushButton *>())
                          if (QString(b->text()).remove(QLatin1Char('&')) == QLatin1String("Cancel"))
                              b->click();
                  }});
    window.runSourceControlOperation(SccCommit);

    EXPECT_EQ(window.explorer.codes, QList<int>{SccCommit});
    EXPECT_EQ(dialogName, QStringLiteral("SourceCodeControlMultiDialog"));
    EXPECT_EQ(dialogParent, &window);
    EXPECT_EQ(window.explorer.compared, QStringList{QStringLiteral("good.c")});
    // The first file failed and Cancel in its box stopped the run there.
    EXPECT_EQ(window.explorer.provider.commits, QStringList{QStringLiteral("bad.c:Tidy up")});
    EXPECT_TRUE(failureSeen.contains(QStringLiteral("Commit failed on /work/bad.c"))) << failureSeen.toStdString();
    EXPECT_TRUE(failureSeen.contains(QStringLiteral("refused"))) << failureSeen.toStdString();
    EXPECT_FALSE(window.explorer.result);
    // Every ticked row is asked about again, whether it ran or not.
    EXPECT_EQ(window.explorer.requeried.size(), 3);
    QTRY_COMPARE_WITH_TIMEOUT(window.explorer.restarts, 1, 5000);
}
