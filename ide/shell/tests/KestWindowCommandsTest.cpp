// The command wiring of the main window against the shipped kest.xml: forwarded commands reach
// the focused window, then the active editor; the build and source-control families deliver
// their codes; deferred commands act only when the deferral fires; popups and strips.

#include "ide/commands/Actions.h"
#include "ide/commands/DropdownAction.h"
#include "ide/commands/GUIBuilder.h"
#include "ide/commands/KestAction.h"
#include "ide/commands/KestComboAction.h"
#include "ide/commands/ProxyAction.h"
#include "ide/editor/CodeEdit.h"
#include "ide/help/gui/TextLogWidget.h"
#include "ide/search/gui/FindComboBox.h"
#include "ide/search/gui/FindDialog.h"
#include "kit/KestLineEdit.h"
#include "kit/KestStatusBar.h"
#include "ide/shell/BuildLog.h"
#include "ide/shell/WindowGroup.h"
#include "properties/EnvironmentPropertyValue.h"
#include "properties/EnvironmentSettings.h"
#include "ide/shell/testing/FakeToolWindow.h"
#include "ide/shell/testing/TestKestWindow.h"
#include "kit/WidgetStrip.h"
#include "ShellTestSupport.h"

#include <QApplication>
#include <QDesktopServices>
#include <QUrl>
#include <QUrlQuery>
#include <QEventLoop>
#include <QTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QMenu>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Takes the URLs the desktop would have opened.
class MailReceiver : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl &url) { opened << url; }
};


class WiringWindow : public TestKestWindow {
public:
    bool build(int code) override
    {
        builds.append(code);
        return true;
    }
    void runSourceControlOperation(int code) override { sourceControl.append(code); }
    void windowCloseAllClicked() override { ++closeAll; }

    QList<int> builds;
    QList<int> sourceControl;
    int closeAll = 0;

};

struct WiringFixture : ::testing::Test {
    ShellApp app;
    std::unique_ptr<GUIBuilder> builder;
    std::unique_ptr<KitSettings> env;
    std::unique_ptr<WiringWindow> window;

    void SetUp() override
    {
        GUIBuilder::clearDictionary();
        builder = std::make_unique<GUIBuilder>();
        ASSERT_TRUE(builder->load(kShippedDescription));
        env = std::make_unique<KitSettings>();
        window = std::make_unique<WiringWindow>();
    }
    void TearDown() override
    {
        window.reset();
        env.reset();
        builder.reset();
        GUIBuilder::clearDictionary();
    }
    KestAction *command(const char *name) const
    {
        auto *c = qobject_cast<KestAction *>(GUIBuilder::findObject(QLatin1String(name)));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    ProxyAction *proxyFor(const char *slot) const
    {
        for (ProxyAction *proxy : window->findChildren<ProxyAction *>())
            if (proxy->signature() == QMetaObject::normalizedSignature(slot))
                return proxy;
        return nullptr;
    }
};

} // namespace

TEST_F(WiringFixture, FindInAFocusedLogOpensTheTextViewsFindDialogOnIt)
{
    auto *log = new TextLogWidget(window->furniture().sites.bottomGroup);
    log->appendText(QStringLiteral("Compiling main.c\nmain.c(14): error E2054\nBuild failed"));
    window->furniture().sites.bottomGroup->addWidget(log, WindowGroup::Active);
    window->connectActions();
    window->show();
    QApplication::setActiveWindow(window.get());
    log->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), log);

    bool sawDialog = false;
    QTimer::singleShot(0, [&sawDialog] {
        auto *dialog = qobject_cast<FindDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        sawDialog = true;
        QLineEdit *field = dialog->findField()->comboBox()->lineEdit();
        ASSERT_NE(field, nullptr);
        QTest::keyClicks(field, QStringLiteral("E2054"));
        QTest::mouseClick(dialog->button(KestDialog::Next), Qt::LeftButton);
        if (dialog->isVisible())
            dialog->reject();
    });
    command("EditFind")->activate();
    EXPECT_TRUE(sawDialog);
    EXPECT_EQ(log->selectedText(), QStringLiteral("E2054"));
    EXPECT_TRUE(log->findChildren<FindDialog *>().isEmpty());
}

TEST_F(WiringFixture, ForwardedCommandsReachTheFocusedWindowThenTheActiveEditor)
{
    auto *editor = new CodeEdit(nullptr);
    editor->setText(QStringLiteral("cut me"));
    window->furniture().sites.editLeftGroup->addWidget(editor, WindowGroup::Active);
    window->editorController().editorList().append(editor);
    auto *panel = new QWidget(window->furniture().sites.bottomGroup);
    auto *layout = new QVBoxLayout(panel);
    auto *tool = new FakeToolWindow(QStringLiteral("ProjectTree"), panel);
    auto *plain = new QLabel(QStringLiteral("nothing to cut"), panel);
    plain->setFocusPolicy(Qt::StrongFocus);
    layout->addWidget(tool);
    layout->addWidget(plain);
    window->furniture().sites.bottomGroup->addWidget(panel, WindowGroup::Active);
    window->connectActions();
    window->show();
    QApplication::setActiveWindow(window.get());

    tool->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), tool);
    command("EditCut")->activate();
    EXPECT_EQ(tool->calls, QStringList{QStringLiteral("cut")});

    // A window without the slot anywhere up its chain: the active editor gets the command.
    plain->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), plain);
    ProxyAction *gotoLine = proxyFor("gotoLine()");
    ASSERT_NE(gotoLine, nullptr);
    EXPECT_EQ(gotoLine->receiver(), editor);
    ASSERT_NE(proxyFor("cut()"), nullptr);

    // The main window's own forwarded slots catch what no focused window claims.
    ProxyAction *header = proxyFor("goToHeader()");
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->receiver(), window.get());
    tool->setFocus();
    command("EditGoToHeader")->activate();
    EXPECT_TRUE(tool->calls.contains(QStringLiteral("goToHeader"))) << "the focused window claims it first";
    ProxyAction *breakpoint = proxyFor("newSourceCodeBreakpoint()");
    ASSERT_NE(breakpoint, nullptr);
    EXPECT_EQ(breakpoint->receiver(), tool);

    // Only EditDelete forwards del(): the explorer's Delete must never reach an editor.
    int delProxies = 0;
    for (ProxyAction *proxy : window->findChildren<ProxyAction *>())
        delProxies += proxy->signature() == "del()";
    EXPECT_EQ(delProxies, 1);
}

TEST_F(WiringFixture, TheExplorersDeleteAndNewFolderStayOffAndLeaveAFocusedEditorAlone)
{
    auto *editor = new CodeEdit(nullptr);
    editor->setText(QStringLiteral("keep me"));
    window->furniture().sites.editLeftGroup->addWidget(editor, WindowGroup::Active);
    window->editorController().editorList().append(editor);
    window->connectActions();
    window->show();
    QApplication::setActiveWindow(window.get());
    editor->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), editor);
    // With everything selected, a delete that reached the editor would empty it.
    editor->selectAll();
    window->setDisplayEnabled(true);

    for (const char *name : {"ProjectExplorerDelete", "ProjectNewFolder"}) {
        // New Folder is the explorer's (which enables it for a row that takes folders); without
        // an explorer it reaches nothing either.
        const bool unbuilt = qstrcmp(name, "ProjectExplorerDelete") == 0;
        KestAction *c = command(name);
        ASSERT_NE(c, nullptr);
        if (unbuilt)
            EXPECT_FALSE(c->isEnabled()) << name;
        window->triggerCommand(QLatin1String(name));
        // Enabled behind the state's back, the command still has nothing to reach.
        c->setEnabled(true);
        c->activate();
        c->trigger();
        EXPECT_EQ(editor->buffer().lineText(0), QStringLiteral("keep me")) << name;
        window->updateGUI();
        if (unbuilt)
            EXPECT_FALSE(c->isEnabled()) << name << " after a refresh";
    }
    // The editor's own Delete still deletes the selection, so the check above is not vacuous.
    command("EditDelete")->activate();
    EXPECT_EQ(editor->buffer().lineText(0), QString());
}

TEST_F(WiringFixture, TriggeringByNameActivatesOnlyEnabledCommandsAndNeverToggles)
{
    auto *plain = new KestAction(window.get(), QStringLiteral("TestPlain"));
    auto *toggle = new KestAction(window.get(), QStringLiteral("TestToggle"), true);
    int plainRuns = 0, toggleRuns = 0;
    QObject::connect(plain, &KestAction::activated, [&] { ++plainRuns; });
    QObject::connect(toggle, &KestAction::activated, [&] { ++toggleRuns; });

    window->triggerCommand(QStringLiteral("TestPlain"));
    window->triggerCommand(QStringLiteral("NoSuchCommand"));
    EXPECT_EQ(plainRuns, 1);
    window->triggerCommand(QStringLiteral("TestToggle"));
    EXPECT_EQ(toggleRuns, 1);
    EXPECT_FALSE(toggle->isChecked());
    plain->setEnabled(false);
    window->triggerCommand(QStringLiteral("TestPlain"));
    EXPECT_EQ(plainRuns, 1);
}

TEST_F(WiringFixture, EditorServicesFollowTheSettingsAndLogIntoTheBuildLog)
{
    auto *log = new BuildLog(window.get(), QStringLiteral("#Build_Log"));
    const struct {
        const char *cut, *copy;
        int cutAction, copyAction;
    } cases[] = {{"Cut Word", "Nothing", 2, 0}, {"Nothing", "Copy Line", 0, 1}};
    for (const auto &c : cases) {
        env->settings->setting(EnvironmentSettings::TextEditorCutAction)->setValue(QLatin1String(c.cut));
        env->settings->setting(EnvironmentSettings::TextEditorCopyAction)->setValue(QLatin1String(c.copy));
        window->connectEditorServices();
        EXPECT_EQ(CodeEdit::cutAction(), c.cutAction) << c.cut;
        EXPECT_EQ(CodeEdit::copyAction(), c.copyAction) << c.copy;
    }
    ASSERT_TRUE(CodeEdit::toolLog());
    CodeEdit::toolLog()(QStringLiteral("clang-format: bad style"));
    ASSERT_EQ(log->topLevelItems().size(), 1);
    EXPECT_EQ(log->topLevelItems().first()->text(0), QStringLiteral("clang-format: bad style"));
    window.reset();
    EXPECT_FALSE(CodeEdit::toolLog());
}

TEST_F(WiringFixture, TranscriptPageTogglesAreTheThreeBuildDisplayCommandsInOrder)
{
    const QList<KestAction *> commands = BuildLog::transcriptCommands();
    ASSERT_EQ(commands.size(), 3);
    const char *names[] = {"BuildShowCommandLinesOn", "BuildShowRawErrorOutput", "BuildShowBuildInformation"};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(commands.at(i), command(names[i])) << names[i];
    EXPECT_EQ(BuildLog::transcriptCommands(), commands);
}

// Stands in for the breakpoint window as the debug commands see it: only the clean-up counts.
struct RemovalCountingBreakpoints : BreakpointWindowDebugInterface {
    int removals = 0;
    void enableAllBreakpoints() override {}
    void refreshBreakpoints(SymbolicDebuggerInterface *) override {}
    void resetBreakpoints(bool) override {}
    QString breakpointDescription(const FilePath &, int) override { return {}; }
    void newDataBreakpoint() override {}
    void newFunctionBreakpoint() override {}
    void newSourceCodeBreakpoint() override {}
    void updateExceptions() override {}
    int setAllBreakpoints() override { return 0; }
    void removeAllBreakpoints() override { ++removals; }
};

TEST_F(WiringFixture, ClearingBreakpointsEmptiesTheBreakpointWindowAndTheCallFrames)
{
    RemovalCountingBreakpoints breakpoints;
    DebugWindows windows;
    windows.breakpoints = &breakpoints;
    window->debugController().setDebugWindows(windows);
    auto *frames = qobject_cast<KestComboAction *>(GUIBuilder::findObject(QStringLiteral("DebugCallFrame")));
    ASSERT_TRUE(frames);
    frames->insertItem(QStringLiteral("main() at app.c:12"));
    window->clearBreakpoints();
    window->debugController().setDebugWindows(DebugWindows());
    EXPECT_EQ(breakpoints.removals, 1);
    EXPECT_EQ(frames->count(), 0);
}

TEST_F(WiringFixture, AnItemPastedFromTheRingGoesIntoTheActiveEditorAtTheCaret)
{
    auto *editor = new CodeEdit(nullptr);
    editor->setText(QStringLiteral("ab"));
    window->furniture().sites.editLeftGroup->addWidget(editor, WindowGroup::Active);
    window->editorController().editorList().append(editor);
    editor->moveCaret({0, 1});
    window->pasteText(QStringLiteral("XY"));
    EXPECT_EQ(editor->buffer().allText(), QStringLiteral("aXYb"));
}

TEST_F(WiringFixture, PastedLineBreaksBecomeLineFeeds)
{
    auto *editor = new CodeEdit(nullptr);
    editor->setText(QStringLiteral("ab"));
    window->furniture().sites.editLeftGroup->addWidget(editor, WindowGroup::Active);
    window->editorController().editorList().append(editor);
    editor->moveCaret({0, 1});
    window->pasteText(QStringLiteral("1\r\n2\r3\n"));
    EXPECT_EQ(editor->buffer().allText(), QStringLiteral("a1\n2\n3\nb"));
}

TEST_F(WiringFixture, MailGoesToTheDesktopsHandlerWithItsFieldsEncoded)
{
    MailReceiver receiver;
    QDesktopServices::setUrlHandler(QStringLiteral("mailto"), &receiver, "open");
    EXPECT_TRUE(window->sendMail(QStringLiteral("support@example.com"), QString(), QStringLiteral("Hello")));
    EXPECT_TRUE(window->sendMail(QStringLiteral("a@b.c"), QStringLiteral("x&y"), QStringLiteral("1?2")));
    QDesktopServices::unsetUrlHandler(QStringLiteral("mailto"));
    ASSERT_EQ(receiver.opened.size(), 2);
    EXPECT_EQ(receiver.opened.at(0).toString(QUrl::FullyEncoded),
              QStringLiteral("mailto:support@example.com?subject=&body=Hello"));
    // A text cannot add a field of its own.
    EXPECT_EQ(QUrlQuery(receiver.opened.at(1)).queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded),
              QStringLiteral("x&y"));
    EXPECT_EQ(QUrlQuery(receiver.opened.at(1)).queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded),
              QStringLiteral("1?2"));
}

TEST_F(WiringFixture, FamiliesDeliverTheirCodes)
{
    window->connectActions();
    struct Case {
        const char *command;
        int code;
    };
    for (const Case c : {Case{"BuildBuildSolution", 0}, Case{"BuildLink", 16}, Case{"ExportBuildSelectionOnly", 28}}) {
        window->builds.clear();
        command(c.command)->setEnabled(true);
        command(c.command)->activate();
        QApplication::processEvents();
        EXPECT_EQ(window->builds, QList<int>{c.code}) << c.command;
    }
    for (const Case c : {Case{"SourceControlCommit", 0}, Case{"SourceControlUpdateRecursive", 17},
                         Case{"SourceControlRevertImmediate", 34}, Case{"SourceControlUpdateImmediateRecursive", 49},
                         Case{"SourceControlGetImmediateRecursive", 56}}) {
        window->sourceControl.clear();
        command(c.command)->setEnabled(true);
        command(c.command)->activate();
        EXPECT_EQ(window->sourceControl, QList<int>{c.code}) << c.command;
    }
}

TEST_F(WiringFixture, DeferredCommandsActWhenTheDeferralFires)
{
    window->connectActions();
    KestAction *closeAll = command("WindowCloseAll");
    ASSERT_NE(closeAll, nullptr);
    // Chosen from a menu: activation happens inside the menu's own event loop.
    int during = -1;
    QEventLoop outer;
    QTimer::singleShot(0, &outer, [&] {
        QEventLoop menu;
        QTimer::singleShot(0, &menu, [&] {
            closeAll->activate();
            during = window->closeAll;
            menu.quit();
        });
        menu.exec();
        outer.quit();
    });
    outer.exec();
    EXPECT_EQ(during, 0) << "not during the menu's own activation";
    QApplication::processEvents();
    EXPECT_EQ(window->closeAll, 1);
}

TEST_F(WiringFixture, PopupsStripsAndTheFirstState)
{
    EXPECT_EQ(window->ideState(), 4);
    window->connectActions();
    EXPECT_EQ(window->ideState(), 0) << "wiring applies the state first";

    for (const char *name : {"FileNewFileDropdown", "FileOpenFileDropdown", "EditPasteDropdown", "DebugDropdown",
                             "WindowListDropdown", "KestWindowDropdown", "BrowserTextSizeDropdown"}) {
        auto *dropdown = qobject_cast<DropdownAction *>(GUIBuilder::findObject(QLatin1String(name)));
        ASSERT_NE(dropdown, nullptr) << name;
        EXPECT_NE(dropdown->popup(), nullptr) << name;
    }
    auto *paste = qobject_cast<DropdownAction *>(GUIBuilder::findObject(QStringLiteral("EditPasteDropdown")));
    EXPECT_EQ(paste->popup()->objectName(), QStringLiteral("PasteMenu"));
    EXPECT_FALSE(paste->popup()->actions().isEmpty()) << "filled from the description";

    // The shipped description has a navigation strip; the layout puts it under the ribbon.
    auto *strip = window->findChild<WidgetStrip *>(QStringLiteral("NavigationStrip"));
    if (guiBuilder()->findDefinition(QStringLiteral("NavigatorStrip")).isNull()) {
        EXPECT_EQ(strip, nullptr) << "no definition, no strip";
    } else {
        ASSERT_NE(strip, nullptr);
        EXPECT_TRUE(strip->isHidden()) << "placed by the layout, not at the window's corner";
        window->setUpLayout();
        EXPECT_FALSE(strip->isHidden());
    }
}


namespace {

// The help browser's page view, as the wiring sees it: the four signals it is linked by.
class HelpPageView : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
signals:
    void highlighted(const QString &link);
    void linkClicked(const QString &link);
    void contextMenuRequested(const QPoint &at);
    void message(const QString &text);
};

// Found by its class name, as the wiring looks the browser up; its view is a child.
class HelpBrowser : public QWidget {
    Q_OBJECT
public:
    explicit HelpBrowser(QWidget *parent) : QWidget(parent), view(new HelpPageView(this)) {}
    HelpPageView *view;
};

} // namespace

TEST_F(WiringFixture, TheHelpPagesMessagesShowOnTheStatusBar)
{
    auto *browser = new HelpBrowser(window.get());
    ASSERT_TRUE(browser->inherits("HelpBrowser"));
    window->connectActions();
    emit browser->view->message(QStringLiteral("Page not found: intro.html"));
    EXPECT_EQ(window->furniture().statusBarWidget->currentMessage(), QStringLiteral("Page not found: intro.html"));
}

namespace {

// A tool window that tells its own edit state, as the project explorer does.
class EditStateWindow : public QWidget {
    Q_OBJECT
    Q_PROPERTY(bool canCut MEMBER canCut)
    Q_PROPERTY(bool canCopy MEMBER canCopy)
    Q_PROPERTY(bool canPaste MEMBER canPaste)
    Q_PROPERTY(bool canUndo MEMBER canUndo)
    Q_PROPERTY(bool canRedo MEMBER canRedo)
public:
    using QWidget::QWidget;
    bool canCut = false;
    bool canCopy = true;
    bool canPaste = false;
    bool canUndo = true;
    bool canRedo = false;
    QStringList calls;
public slots:
    void cut() { calls << QStringLiteral("cut"); }
    void copy() { calls << QStringLiteral("copy"); }
    void paste() { calls << QStringLiteral("paste"); }
    void undo() { calls << QStringLiteral("undo"); }
    void redo() { calls << QStringLiteral("redo"); }
};

} // namespace

TEST_F(WiringFixture, AFocusedWindowWithItsOwnEditStateEnablesTheEditCommandsItTakes)
{
    // An editor with text to cut and an undo of its own: its state must not decide for the window.
    auto *editor = new CodeEdit(nullptr);
    editor->setText(QStringLiteral("cut me"));
    editor->selectAll();
    window->furniture().sites.editLeftGroup->addWidget(editor, WindowGroup::Active);
    window->editorController().editorList().append(editor);
    auto *tool = new EditStateWindow(window->furniture().sites.bottomGroup);
    tool->setFocusPolicy(Qt::StrongFocus);
    window->furniture().sites.bottomGroup->addWidget(tool, WindowGroup::Active);
    window->connectActions();
    window->show();
    QApplication::setActiveWindow(window.get());
    tool->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), tool);
    window->setDisplayEnabled(true);
    window->updateGUI();
    EXPECT_FALSE(command("EditCut")->isEnabled());
    EXPECT_TRUE(command("EditCopy")->isEnabled());
    EXPECT_FALSE(command("EditPaste")->isEnabled());
    EXPECT_TRUE(command("EditUndo")->isEnabled());
    EXPECT_FALSE(command("EditRedo")->isEnabled());
    command("EditUndo")->activate();
    EXPECT_EQ(tool->calls, QStringList{QStringLiteral("undo")}) << "the window takes what it enables";
    tool->canRedo = true;
    tool->canUndo = false;
    window->updateGUI();
    EXPECT_FALSE(command("EditUndo")->isEnabled());
    EXPECT_TRUE(command("EditRedo")->isEnabled());

    // Back in the editor, the editor's own state decides again, whatever the window says.
    tool->canCut = !editor->commandEnabled(11);
    tool->canUndo = !editor->commandEnabled(41);
    editor->setFocus();
    window->updateGUI();
    EXPECT_EQ(command("EditCut")->isEnabled(), editor->commandEnabled(11));
    EXPECT_EQ(command("EditUndo")->isEnabled(), editor->commandEnabled(41));
}

#include "KestWindowCommandsTest.moc"
