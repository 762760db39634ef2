// The main window's application-wide event filter (focus bursts, pop-ups and Escape, the keypad
// line commands, the recent-editor order), its activation check, the source-control events
// posted from a worker thread, and the message operations, driven with real events.

#include "ide/commands/GUIBuilder.h"
#include "ide/commands/KestAction.h"
#include "ide/editor/EditorPopups.h"
#include "ide/editor/tests/BoxAnswerer.h"
#include "ide/scc/SourceControlStatusQuery.h"
#include "ide/shell/BuildController.h"
#include "ide/shell/ProjectExplorer.h"
#include "ide/shell/WindowGroup.h"
#include "ide/shell/testing/TestKestWindow.h"
#include "kit/KestStatusBar.h"
#include "project/model/ProjectElement.h"
#include "project/model/ProjectSystem.h"
#include "properties/EnvironmentPropertyValue.h"
#include "ShellTestSupport.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

// A document that counts the keys it gets and the text they carry.
class KeyCountingEdit : public FakeEdit {
public:
    using FakeEdit::FakeEdit;
    int keys = 0;
    QString typed;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        ++keys;
        typed += event->text();
    }
};

// A project window that records what reaches it, and on which thread.
class RecordingExplorer : public StandardProjectExplorer {
public:
    RecordingExplorer() : StandardProjectExplorer(nullptr) {}
    void sourceControlStatusReceived(const SourceControlStatusUpdateEvent &event) override
    {
        statusPaths << event.path();
        statusFlags << event.status().flags;
        onGuiThread = QThread::currentThread() == qApp->thread();
    }
    void checkProjectChanged() override { ++projectChecks; }
    QStringList statusPaths;
    QList<quint32> statusFlags;
    bool onGuiThread = false;
    int projectChecks = 0;
};

class EventWindow : public TestKestWindow {
public:
    // The project window's solution operations are the recording explorer's.
    class ExplorerWindows final : public TestSolutionWindows {
    public:
        explicit ExplorerWindows(EventWindow &window) : TestSolutionWindows(window), explorer(window.explorer) {}
        ProjectExplorer *projectExplorer(SessionController &) override { return &explorer; }

    private:
        RecordingExplorer &explorer;
    };
    EventWindow() { sessionController().setSolutionWindows(std::make_unique<ExplorerWindows>(*this)); }
    void refreshEditors() override { ++editorRefreshes; }
    using KestWindow::windowActivationChange;
    RecordingExplorer explorer;
    int editorRefreshes = 0;

    KeyCountingEdit *addKeyDocument(const QString &name)
    {
        auto *editor = new KeyCountingEdit(name);
        furniture().sites.editLeftGroup->addWidget(editor, WindowGroup::Active);
        editorControl->editorList().append(editor);
        return editor;
    }
};

struct Events : MainWindowTest<EventWindow> {
    EventWindow &shown()
    {
        EventWindow &w = make();
        w.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&w));
        w.activateWindow();
        QApplication::processEvents();
        return w;
    }
    void setFlag(int id, bool on) { env->settings->setting(id)->setValue(on); }
    static void focusIn(QWidget *widget)
    {
        QFocusEvent event(QEvent::FocusIn, Qt::OtherFocusReason);
        QApplication::sendEvent(widget, &event);
    }
    void TearDown() override
    {
        delete suggestionPopup();
        delete diagnosticPopup();
        MainWindowTest<EventWindow>::TearDown();
    }
};

TEST_F(Events, AFocusBurstRefreshesTheCommandsOnce200MsAfterTheLast)
{
    EventWindow &window = shown();
    FakeEdit *first = window.addDocument(QStringLiteral("a.c"));
    FakeEdit *second = window.addDocument(QStringLiteral("b.c"));
    QSignalSpy refreshes(window.furniture().updateTimer, &QTimer::timeout);
    QApplication::processEvents();
    refreshes.clear();

    focusIn(first);
    focusIn(second);
    EXPECT_TRUE(window.furniture().updateTimer->isActive());
    EXPECT_TRUE(window.furniture().updateTimer->isSingleShot());
    EXPECT_EQ(window.furniture().updateTimer->interval(), 200);
    EXPECT_EQ(refreshes.count(), 0);
    QTest::qWait(700);
    EXPECT_EQ(refreshes.count(), 1);
}

TEST_F(Events, EscapeClosesOnlyTheOpenPopup)
{
    EventWindow &window = shown();
    KeyCountingEdit *editor = window.addKeyDocument(QStringLiteral("main.c"));
    editor->setFocus();
    QApplication::processEvents();

    struct Case {
        const char *kind;
        void (*registerPopup)(QWidget *);
        QWidget *(*current)();
    };
    const Case cases[] = {
        {"diagnostic", setDiagnosticPopup, diagnosticPopup},
        {"suggestion", setSuggestionPopup, suggestionPopup},
    };
    for (const Case &c : cases) {
        auto *popup = new QWidget(&window, Qt::Tool | Qt::FramelessWindowHint);
        popup->resize(120, 40);
        c.registerPopup(popup);
        popup->show();
        QPointer<QWidget> guard(popup);
        editor->keys = 0;

        QTest::keyClick(editor, Qt::Key_Escape);
        EXPECT_EQ(c.current(), nullptr) << c.kind;
        EXPECT_EQ(editor->keys, 0) << c.kind;
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(guard.isNull()) << c.kind;

        // With nothing open, Escape is the editor's again.
        QTest::keyClick(editor, Qt::Key_Escape);
        EXPECT_EQ(editor->keys, 1) << c.kind;
    }
}

TEST_F(Events, AMousePressElsewhereClosesBothPopups)
{
    EventWindow &window = shown();
    FakeEdit *editor = window.addDocument(QStringLiteral("main.c"));
    auto *diagnostic = new QWidget(&window, Qt::Tool);
    auto *suggestions = new QWidget(&window, Qt::Tool);
    setDiagnosticPopup(diagnostic);
    setSuggestionPopup(suggestions);
    diagnostic->show();
    suggestions->show();
    QPointer<QWidget> guard(suggestions);

    QTest::mouseClick(editor, Qt::LeftButton);
    EXPECT_EQ(diagnosticPopup(), nullptr);
    EXPECT_EQ(suggestionPopup(), nullptr);
    ASSERT_FALSE(guard.isNull());
    EXPECT_TRUE(guard->property("closedByMouse").toBool());
}

TEST_F(Events, KeypadMinusAndPlusRunTheLineCommandsWhenEnabled)
{
    EventWindow &window = shown();
    KeyCountingEdit *editor = window.addKeyDocument(QStringLiteral("main.c"));
    editor->setFocus();
    QApplication::processEvents();

    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char *command;
        const char *text;
    };
    const Case cases[] = {
        {Qt::Key_Minus, Qt::NoModifier, "EditCutLines", "-"},
        {Qt::Key_Minus, Qt::ShiftModifier, "EditCutLinesAppend", "-"},
        {Qt::Key_Plus, Qt::NoModifier, "EditCopyLines", "+"},
        {Qt::Key_Plus, Qt::ShiftModifier, "EditCopyLinesAppend", "+"},
    };
    for (bool enabled : {true, false}) {
        setFlag(EnvironmentSettings::TextEditorNumericKeypadEnabled, enabled);
        for (const Case &c : cases) {
            KestAction *command = GUIBuilder::findCommand(QLatin1String(c.command));
            ASSERT_NE(command, nullptr) << c.command;
            command->setEnabled(true);
            QSignalSpy activated(command, &KestAction::activated);
            editor->keys = 0;
            editor->typed.clear();
            QKeyEvent press(QEvent::KeyPress, c.key, c.modifiers | Qt::KeypadModifier, QLatin1String(c.text));
            QApplication::sendEvent(editor, &press);
            EXPECT_EQ(activated.count(), enabled ? 1 : 0) << c.command << enabled;
            EXPECT_EQ(editor->typed, enabled ? QString() : QLatin1String(c.text)) << c.command << enabled;
        }
    }
}

TEST_F(Events, KeypadWithControlAndMainKeyboardMinusPassOn)
{
    EventWindow &window = shown();
    KeyCountingEdit *editor = window.addKeyDocument(QStringLiteral("main.c"));
    setFlag(EnvironmentSettings::TextEditorNumericKeypadEnabled, true);
    KestAction *cut = GUIBuilder::findCommand(QStringLiteral("EditCutLines"));
    ASSERT_NE(cut, nullptr);
    cut->setEnabled(true);
    QSignalSpy activated(cut, &KestAction::activated);

    QKeyEvent mainKeyboard(QEvent::KeyPress, Qt::Key_Minus, Qt::NoModifier, QStringLiteral("-"));
    QApplication::sendEvent(editor, &mainKeyboard);
    QKeyEvent withControl(QEvent::KeyPress, Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier);
    QApplication::sendEvent(editor, &withControl);
    EXPECT_EQ(activated.count(), 0);
    EXPECT_EQ(editor->keys, 2);
}

TEST_F(Events, FocusingADisassemblyViewKeepsTheRecentOrder)
{
    EventWindow &window = shown();
    FakeEdit *first = window.addDocument(QStringLiteral("a.c"));
    FakeEdit *second = window.addDocument(QStringLiteral("b.c"));
    FakeEdit *disassembly = window.addDocument(QStringLiteral("disassembly"));
    disassembly->setProperty("documentKind", 2);

    focusIn(first);
    focusIn(second);
    const QList<Edit *> before = window.recentEditors();
    ASSERT_EQ(before.value(0), static_cast<Edit *>(second));
    ASSERT_EQ(before.value(1), static_cast<Edit *>(first));
    focusIn(disassembly);
    EXPECT_EQ(window.recentEditors(), before);

    // An editor never focused still counts, after the focused ones.
    KeyCountingEdit *unseen = window.addKeyDocument(QStringLiteral("c.c"));
    window.editorController().recentEditList().removeAll(unseen);
    EXPECT_EQ(window.recentEditors().last(), static_cast<Edit *>(unseen));
}

TEST_F(Events, ControlAndTheCycleModifierAreTracked)
{
    EventWindow &window = shown();
    FakeEdit *editor = window.addDocument(QStringLiteral("a.c"));
    KestAction *next = GUIBuilder::findCommand(QStringLiteral("EditorNext"));
    ASSERT_NE(next, nullptr);
    next->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Tab));

    QTest::keyPress(editor, Qt::Key_Control);
    EXPECT_TRUE(window.controlHeld());
    EXPECT_TRUE(window.cycleModifierHeld());
    QTest::keyRelease(editor, Qt::Key_Control);
    EXPECT_FALSE(window.controlHeld());
    EXPECT_FALSE(window.cycleModifierHeld());

    // Control released while another application has the keyboard counts as released.
    QTest::keyPress(editor, Qt::Key_Control);
    QEvent away(QEvent::ApplicationDeactivate);
    QCoreApplication::sendEvent(qApp, &away);
    EXPECT_FALSE(window.controlHeld());
    QTest::keyRelease(editor, Qt::Key_Control);

    next->setShortcut(QKeySequence(Qt::ALT | Qt::Key_F6));
    QTest::keyPress(editor, Qt::Key_Alt);
    EXPECT_TRUE(window.cycleModifierHeld());
    EXPECT_FALSE(window.controlHeld());
    QTest::keyRelease(editor, Qt::Key_Alt);
    EXPECT_FALSE(window.cycleModifierHeld());
}

TEST_F(Events, ActivationQueuesExactlyOneCheck)
{
    EventWindow &window = make();
    window.windowActivationChange(true);
    EXPECT_EQ(window.editorRefreshes, 0) << "the check waits for the event loop";
    QApplication::processEvents();
    EXPECT_EQ(window.editorRefreshes, 1);
    EXPECT_EQ(window.explorer.projectChecks, 0);

    window.windowActivationChange(false);
    QApplication::processEvents();
    EXPECT_EQ(window.editorRefreshes, 1);
}

// A project file changed on disk is offered for reloading only while nothing runs; a session or
// unchanged files leave the activation to the editors' look at their files. A connected target
// that debugs nothing does not: the next build would use the stale project.
TEST_F(Events, AnActivationChecksAChangedProjectFileWhenIdleWithOrWithoutATarget)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("app.kxp"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<solution Name=\"app\"/>\n");
    file.close();
    ProjectSystem system;
    setProjectSystem(&system);
    auto *root = new ProjectElement(QStringLiteral("solution"));
    root->setLocation(path);
    system.setRoot(root);
    system.recordSolutionFileTimes();

    EventWindow &window = shown();
    QWidget elsewhere;
    elsewhere.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&elsewhere));
    struct Case {
        int state;
        bool targetConnected;
        bool fileChanged;
        bool projectCheck;
    };
    const Case cases[] = {
        {KestWindow::Idle, false, true, true},
        {KestWindow::Idle, false, false, false},
        {KestWindow::Stopped, false, true, false},
        {KestWindow::Idle, true, true, true},
        {KestWindow::Stopped, true, true, false},
    };
    for (const Case &c : cases) {
        elsewhere.activateWindow();
        QTRY_VERIFY(!window.isActiveWindow());
        QApplication::processEvents();
        window.statusControl->recordState(c.state);
        window.targetConnected = c.targetConnected;
        root->setFileTime(c.fileChanged ? QDateTime() : QFileInfo(path).lastModified());
        const int checks = window.explorer.projectChecks;
        const int refreshes = window.editorRefreshes;

        window.activateWindow();
        QTRY_VERIFY(window.isActiveWindow());
        QApplication::processEvents();
        EXPECT_EQ(window.explorer.projectChecks - checks, c.projectCheck ? 1 : 0)
            << c.state << c.targetConnected << c.fileChanged;
        EXPECT_EQ(window.editorRefreshes - refreshes, c.projectCheck ? 0 : 1)
            << c.state << c.targetConnected << c.fileChanged;
    }
    window.statusControl->recordState(KestWindow::Idle);
    system.closeSolution();
    setProjectSystem(nullptr);
}

TEST_F(Events, AStatusPostedFromAWorkerReachesTheProjectWindowOnTheGuiThread)
{
    EventWindow &window = make();
    std::atomic<bool> posted{false};
    std::thread worker([&window, &posted] {
        FileStatusRecord record;
        record.flags = Controlled | Modified;
        record.providerStatus = "M";
        QCoreApplication::postEvent(&window,
                                    new SourceControlStatusUpdateEvent(record, QStringLiteral("src/main.c"), QString()));
        posted = true;
    });
    worker.join();
    ASSERT_TRUE(posted);
    EXPECT_TRUE(window.explorer.statusPaths.isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(window.explorer.statusPaths.size(), 1, 10000);
    EXPECT_EQ(window.explorer.statusPaths.first(), QStringLiteral("src/main.c"));
    EXPECT_EQ(window.explorer.statusFlags.first(), quint32(Controlled | Modified));
    EXPECT_TRUE(window.explorer.onGuiThread);
}

// --- Messages

TEST_F(Events, WithTheStatusBarHiddenAnErrorAlwaysGetsABox)
{
    EventWindow &window = shown();
    window.furniture().statusBarWidget->hide();
    for (int mode : {0, 1}) {
        env->settings->setting(EnvironmentSettings::ErrorDisplayMode)->setValue(mode);
        BoxAnswerer boxes({QStringLiteral("OK")});
        window.displayError(QStringLiteral("<p>Cannot connect</p>"));
        EXPECT_EQ(boxes.answered, 1) << mode;
        EXPECT_TRUE(boxes.seen.contains(QStringLiteral("Error reported"))) << boxes.seen.toStdString();
    }
}

TEST_F(Events, WithTheStatusBarShownTheModeDecides)
{
    EventWindow &window = shown();
    ASSERT_TRUE(window.furniture().statusBarWidget->isVisible());

    env->settings->setting(EnvironmentSettings::ErrorDisplayMode)->setValue(1);
    window.displayError(QStringLiteral("Cannot<p>connect"));
    EXPECT_EQ(window.furniture().statusBarWidget->specialText(), QStringLiteral("Cannot connect"));
    EXPECT_EQ(window.furniture().statusBarWidget->kind(), int(KestStatusBar::Error));

    env->settings->setting(EnvironmentSettings::ErrorDisplayMode)->setValue(0);
    BoxAnswerer boxes({QStringLiteral("OK")});
    window.displayError(QStringLiteral("Cannot connect"));
    EXPECT_EQ(boxes.answered, 1);
}

TEST_F(Events, MessageKindsAndAnEmptyMessageClearsBoth)
{
    EventWindow &window = shown();
    KestStatusBar *bar = window.furniture().statusBarWidget;
    window.showWarning(QStringLiteral("Low on stack"));
    EXPECT_EQ(bar->kind(), int(KestStatusBar::Warning));
    EXPECT_EQ(bar->specialText(), QStringLiteral("Low on stack"));
    window.showError(QStringLiteral("Failed"));
    EXPECT_EQ(bar->kind(), int(KestStatusBar::Error));

    window.showMessage(QString());
    EXPECT_TRUE(bar->specialText().isEmpty());
    EXPECT_TRUE(bar->currentMessage().isEmpty());

    window.showMessage(QStringLiteral("Ready"));
    EXPECT_EQ(bar->currentMessage(), QStringLiteral("Ready"));
    env->settings->setting(EnvironmentSettings::ErrorDisplayMode)->setValue(1);
    window.debuggerReportError(QStringLiteral("Target lost"));
    EXPECT_EQ(bar->kind(), int(KestStatusBar::Error));
}

TEST_F(Events, AKeyPressClearsTheStatusBarMessages)
{
    EventWindow &window = shown();
    FakeEdit *editor = window.addDocument(QStringLiteral("a.c"));
    window.showMessage(QStringLiteral("Saved"));
    window.showError(QStringLiteral("Failed"));
    QTest::keyClick(editor, Qt::Key_A);
    EXPECT_TRUE(window.furniture().statusBarWidget->currentMessage().isEmpty());
    EXPECT_TRUE(window.furniture().statusBarWidget->specialText().isEmpty());
}

TEST_F(Events, AnErrorEndsALeftOverProgress)
{
    EventWindow &window = shown();
    window.setDisplayEnabled(true);
    window.displayProgress(1, 10, "Loading", nullptr);
    ASSERT_NE(window.buildController().progress().label(), nullptr);
    env->settings->setting(EnvironmentSettings::ErrorDisplayMode)->setValue(1);
    window.displayError(QStringLiteral("Load failed"));
    EXPECT_EQ(window.buildController().progress().label(), nullptr);
}

} // namespace
