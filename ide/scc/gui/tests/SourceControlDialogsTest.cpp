// The multi-item and login dialogs as the user meets them, and a commit typed into the dialog
// that the real git records.
#include "ide/scc/gui/SourceControlDialogs.h"
#include "ide/scc/gui/PendingChangesWindow.h"

#include "ide/scc/tests/LiveClientFixture.h"
#include "kit/KestLineEdit.h"
#include "kit/KestListView.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Before the host tests' plain application object can be made.
void ensureWidgets()
{
    if (QCoreApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "sccgui_tests";
    static char *argv[] = {name, nullptr};
    new QApplication(argc, argv);
}

// A provider that accepts one login only, and records what it was asked.
class LoginProvider : public SourceCodeControlSystemProviderInterface {
public:
    std::vector<Credentials> tried;
    void setHelpers(SourceCodeControlSystemProviderInterfaceHelpers *) override {}
    bool repositoryRoot(const char *, RepositoryInfo &) override { return false; }
    bool setSetting(const char *, const char *) override { return false; }
    bool userIdentity(Credentials &) override { return false; }
    bool login(const Credentials &c, const RepositoryInfo &) override
    {
        tried.push_back(c);
        return c.userName == "ann" && c.password == "right";
    }
    bool logout() override { return true; }
    bool supportsLocking() override { return true; }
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
    QStringList commits;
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
    const char *commandText() override { return "login ann"; }
    const char *messageText() override { return "authentication failed"; }
    void reset() override {}
    bool finish() override { return true; }
};

// Failure boxes are recorded instead of shown.
class RecordingUi : public SourceControlDialogUi {
public:
    RecordingUi() : SourceControlDialogUi(nullptr) {}
    QStringList failures;
    bool askFailure(const QString &text, const QString &details) override
    {
        failures << text << details;
        return true;
    }
    void showFailure(const QString &text, const QString &details) override { failures << text << details; }
};

SourceControlItem item(const char *path, int flags, bool visible = true)
{
    SourceControlItem made;
    made.status.kind = ProjectItemInfo::ControlledKind;
    made.status.flags = flags;
    made.status.statusName = sourceControlStatusName(made.status.kind, flags);
    made.status.relativePath = QString::fromLatin1(path);
    made.fullPath = QStringLiteral("/w/") + made.status.relativePath;
    made.visible = visible;
    return made;
}

QPushButton *firstButton(KestDialog &dialog) { return dialog.button(KestDialog::Ok); }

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

TEST(SourceControlDialogs, MultiDialogFollowsItsOperation)
{
    ensureWidgets();
    struct Case {
        int code;
        bool comment;
        bool compares;
    };
    for (const Case &c : {Case{SccCommit, true, true}, Case{SccUpdate, false, true}, Case{SccLock, true, false},
                          Case{SccRevert, false, true}, Case{SccAdd, false, false}, Case{SccGet, false, true}}) {
        const QString name = operationName(c.code);
        SourceCodeControlMultiDialog dialog(nullptr, c.code, true);
        EXPECT_EQ(dialog.objectName(), QStringLiteral("SourceCodeControlMultiDialog"));
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Source Control"));
        EXPECT_TRUE(dialog.isModal());
        EXPECT_EQ(firstButton(dialog)->text(), name);
        EXPECT_TRUE(firstButton(dialog)->isDefault());
        EXPECT_EQ(dialog.findChild<KestLineEdit *>(QStringLiteral("check-in-comment:flat")) != nullptr, c.comment)
            << name.toStdString();
        ASSERT_NE(dialog.showNextTimeBox(), nullptr);
        EXPECT_TRUE(dialog.showNextTimeBox()->isChecked());
        EXPECT_FALSE(dialog.showNextTimeUnticked());

        SourceControlItem a = item("src/a.c", Controlled | Modified);
        auto *row = new SourceCodeControlMultiDialogCheckBoxItem(dialog.fileList(), &a, QStringLiteral("trunk"));
        EXPECT_EQ(row->text(0), QStringLiteral("a.c"));
        EXPECT_EQ(row->text(1), QStringLiteral("Modified"));
        EXPECT_EQ(row->text(2), QStringLiteral("trunk/src/a.c"));
        // The dialog's rows and the Pending Changes window's show a status with one picture.
        ASSERT_NE(row->statePixmap(), nullptr);
        EXPECT_EQ(row->statePixmap()->toImage(), sourceControlStatusIcon(a.status).toImage());
        std::vector<SourceControlItem *> compared;
        dialog.setCompare([&](SourceControlItem *i) { compared.push_back(i); });
        dialog.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        const QRect rect = dialog.fileList()->visualItemRect(row);
        ASSERT_FALSE(rect.isEmpty());
        // A press and release first, as a user's double click is.
        QTest::mouseClick(dialog.fileList()->viewport(), Qt::LeftButton, {}, rect.center());
        QTest::mouseDClick(dialog.fileList()->viewport(), Qt::LeftButton, {}, rect.center());
        EXPECT_EQ(compared.size(), c.compares ? 1u : 0u) << name.toStdString();
    }
}

TEST(SourceControlDialogs, CommentTrimmedAndBoxOnlyWithSetting)
{
    ensureWidgets();
    SourceCodeControlMultiDialog commit(nullptr, SccCommit, false);
    EXPECT_EQ(commit.showNextTimeBox(), nullptr);
    EXPECT_FALSE(commit.showNextTimeUnticked());
    commit.show();
    QApplication::setActiveWindow(&commit);
    EXPECT_EQ(commit.commentEdit()->description(), QStringLiteral("Enter an optional comment"));
    QTest::keyClicks(commit.commentEdit(), QStringLiteral("   "));
    EXPECT_EQ(commit.comment(), QString());
    QTest::keyClicks(commit.commentEdit(), QStringLiteral("fix  "));
    EXPECT_EQ(commit.comment(), QStringLiteral("fix"));

    SourceCodeControlMultiDialog update(nullptr, SccUpdate, true);
    QTest::mouseClick(update.showNextTimeBox(), Qt::LeftButton);
    EXPECT_TRUE(update.showNextTimeUnticked());
}

// The rows the runner asks about start ticked as it says (hidden ones unticked), and what the
// user ticks, types and unticks comes back.
TEST(SourceControlDialogs, DialogUiHandsBackTicksCommentAndBox)
{
    ensureWidgets();
    SourceControlItem a = item("a.c", Controlled | Modified);
    SourceControlItem b = item("b.c", Controlled | Added, false);
    std::vector<SourceControlItem *> rows{&a, &b};
    std::vector<bool> checked{true, false};
    SourceControlDialogUi ui(nullptr);
    ui.setHasSetting(true);
    ui.setDialogExec([](SourceCodeControlMultiDialog &dialog) {
        dialog.show();
        auto *first = dialog.fileList()->topLevelItem(0);
        auto *second = static_cast<KestListViewItem *>(dialog.fileList()->topLevelItem(1));
        EXPECT_TRUE(static_cast<KestListViewItem *>(first)->isChecked());
        EXPECT_FALSE(second->isChecked());
        second->setChecked(true);
        static_cast<KestListViewItem *>(first)->setChecked(false);
        QTest::keyClicks(dialog.commentEdit(), QStringLiteral(" both files "));
        QTest::mouseClick(dialog.showNextTimeBox(), Qt::LeftButton);
        QTest::mouseClick(dialog.button(KestDialog::Ok), Qt::LeftButton);
        return dialog.result();
    });
    QString comment;
    bool showNextTime = true;
    ASSERT_TRUE(ui.execDialog(SccCommit, rows, checked, comment, showNextTime));
    EXPECT_EQ(checked, (std::vector<bool>{false, true}));
    EXPECT_EQ(comment, QStringLiteral("both files"));
    EXPECT_FALSE(showNextTime);

    ui.setDialogExec([](SourceCodeControlMultiDialog &dialog) {
        dialog.show();
        QTest::keyClick(&dialog, Qt::Key_Escape);
        return dialog.result();
    });
    EXPECT_FALSE(ui.execDialog(SccCommit, rows, checked, comment, showNextTime));
}

TEST(SourceControlDialogs, FailedLoginReopensWithTheTextsAsTyped)
{
    ensureWidgets();
    LoginProvider provider;
    RecordingUi ui;
    Credentials login{"ann", ""};
    int shown = 0;
    const auto exec = [&](SourceCodeControlSettingsDialog &dialog) {
        ++shown;
        EXPECT_EQ(dialog.objectName(), QStringLiteral("SourceCodeControlSettingsDialog"));
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Source Control"));
        EXPECT_EQ(dialog.button(KestDialog::Ok)->text(), QStringLiteral("Login"));
        EXPECT_EQ(dialog.passwordEdit()->objectName(), QStringLiteral("VCSLoginPassword:flat"));
        EXPECT_EQ(dialog.passwordEdit()->echoMode(), QLineEdit::Password);
        EXPECT_EQ(dialog.userNameEdit()->text(), QStringLiteral("ann"));
        dialog.show();
        if (shown == 1) {
            EXPECT_EQ(dialog.passwordEdit()->text(), QString());
            QTest::keyClicks(dialog.passwordEdit(), QStringLiteral("wrong"));
        } else {
            // The texts come back as typed, to be mended.
            EXPECT_EQ(dialog.passwordEdit()->text(), QStringLiteral("wrong"));
            dialog.passwordEdit()->clear();
            QTest::keyClicks(dialog.passwordEdit(), QStringLiteral("right"));
        }
        QTest::mouseClick(dialog.button(KestDialog::Ok), Qt::LeftButton);
        return dialog.result();
    };
    EXPECT_TRUE(loginToSourceControl(nullptr, ui, QStringLiteral("Git"), login, RepositoryInfo{}, &provider, exec));
    EXPECT_EQ(shown, 2);
    ASSERT_EQ(provider.tried.size(), 2u);
    EXPECT_EQ(provider.tried[0].password, "wrong");
    EXPECT_EQ(login.password, "right");
    ASSERT_EQ(ui.failures.size(), 2);
    EXPECT_EQ(ui.failures[0], QStringLiteral("Source control operation failed"));
    EXPECT_EQ(ui.failures[1], QStringLiteral("Command:\n\nlogin ann\n\nError:\n\nauthentication failed"));

    // Cancel leaves the login alone.
    Credentials before = login;
    EXPECT_FALSE(loginToSourceControl(nullptr, ui, QStringLiteral("Git"), login, RepositoryInfo{}, &provider,
                                      [](SourceCodeControlSettingsDialog &dialog) {
                                          dialog.show();
                                          QTest::keyClicks(dialog.userNameEdit(), QStringLiteral("bob"));
                                          QTest::keyClick(&dialog, Qt::Key_Escape);
                                          return dialog.result();
                                      }));
    EXPECT_EQ(login.userName, before.userName);
    EXPECT_EQ(provider.tried.size(), 2u);
}

// A run shown for real: the dialog over its parent, a double click comparing, the comment
// typed, and Cancel in the failure box of the first file stopping the run there.
TEST(SourceControlDialogs, RunStopsAtACancelledFailureBox)
{
    ensureWidgets();
    QWidget window;
    LoginProvider provider;
    std::vector<SourceControlItem> items = {item("bad.c", Controlled | Modified), item("good.c", Controlled | Modified)};
    SourceControlDialogUi ui(&window);
    QStringList compared, requeried;
    ui.setCompare([&](SourceControlItem *i) { compared << i->status.relativePath; });
    ui.setRequery([&](SourceControlItem *i) { requeried << i->status.relativePath; });
    QWidget *dialogParent = nullptr;
    QString failureSeen;
    answerModals({[&](QWidget *modal) {
                      auto *dialog = qobject_cast<SourceCodeControlMultiDialog *>(modal);
                      ASSERT_NE(dialog, nullptr);
                      dialogParent = dialog->parentWidget();
                      KestListView *list = dialog->fileList();
                      ASSERT_EQ(list->topLevelItemCount(), 2);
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
    EXPECT_FALSE(runSourceControlOperation(SccCommit, {&items[0], &items[1]}, nullptr, ui, &provider));
    EXPECT_EQ(dialogParent, &window);
    EXPECT_EQ(compared, QStringList{QStringLiteral("good.c")});
    EXPECT_EQ(provider.commits, QStringList{QStringLiteral("bad.c:Tidy up")});
    EXPECT_TRUE(failureSeen.contains(QStringLiteral("Commit failed on /w/bad.c"))) << failureSeen.toStdString();
    EXPECT_TRUE(failureSeen.contains(QStringLiteral("authentication failed"))) << failureSeen.toStdString();
    EXPECT_EQ(requeried, (QStringList{QStringLiteral("bad.c"), QStringLiteral("good.c")}));
}

class SourceControlDialogsGit : public LiveClientFixture {
protected:
    static void SetUpTestSuite()
    {
        ensureWidgets();
        prepareClientHome();
    }
};

// A commit whose comment is typed into the dialog, run over the real git, is in its log.
TEST_F(SourceControlDialogsGit, CommitThroughTheDialogShowsInTheLog)
{
    if (!haveClient("git"))
        GTEST_SKIP() << "git is not installed";
    const QString repo = work.path() + QStringLiteral("/repo");
    QDir().mkpath(repo);
    runShell(repo, "git init -q . && printf 'int a;\\n' > a.c && printf 'int b;\\n' > b.c && git add . && "
                   "git commit -qm initial && printf 'int a = 1;\\n' > a.c && printf 'int b = 2;\\n' > b.c");
    SourceCodeControlSystemProviderInterface *git = connect(repo, "Git");
    ASSERT_NE(git, nullptr);

    std::vector<SourceControlItem> items(2);
    const char *paths[] = {"a.c", "b.c"};
    for (int i = 0; i < 2; ++i) {
        FileStatusRecord record;
        ASSERT_TRUE(git->fileStatus(paths[i], &record));
        applyFileStatus(items[i].status, record);
        items[i].status.statusName = sourceControlStatusName(items[i].status.kind, items[i].status.flags);
        items[i].status.relativePath = QString::fromLatin1(paths[i]);
        items[i].fullPath = repo + QLatin1Char('/') + items[i].status.relativePath;
    }
    items[1].visible = false;  // hidden in the explorer: left out unless ticked

    RecordingUi ui;
    std::vector<QString> requeried;
    ui.setRequery([&](SourceControlItem *i) { requeried.push_back(i->status.relativePath); });
    ui.setDialogExec([](SourceCodeControlMultiDialog &dialog) {
        dialog.show();
        EXPECT_EQ(dialog.fileList()->topLevelItemCount(), 2);
        EXPECT_EQ(dialog.fileList()->topLevelItem(0)->text(1), QStringLiteral("Modified"));
        QTest::keyClicks(dialog.commentEdit(), QStringLiteral("Count from one"));
        QTest::mouseClick(dialog.button(KestDialog::Ok), Qt::LeftButton);
        return dialog.result();
    });
    EXPECT_TRUE(runSourceControlOperation(SccCommit, {&items[0], &items[1]}, nullptr, ui, git)) << ui.failures.join('\n').toStdString();
    EXPECT_TRUE(ui.failures.isEmpty());
    EXPECT_EQ(requeried, std::vector<QString>{QStringLiteral("a.c")});

    const std::vector<std::string> log = runShell(repo, "git log --format=%s");
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0], "Count from one");
    EXPECT_EQ(runShell(repo, "git status --porcelain"), std::vector<std::string>{" M b.c"});
}
