// The window commands of the main window (show, hide, focus, toggle; switching, moving and
// closing editors; closing the focused window) and its teardown, on the test flavour with real
// window groups, dock windows and code editors.

#include "ide/commands/GUIBuilder.h"
#include "ide/commands/KestAction.h"
#include "ide/shell/OutputPages.h"
#include "kit/KestPopupMenu.h"
#include "ide/shell/WindowGroup.h"
#include "ide/shell/testing/TestKestWindow.h"
#include "ShellTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace {

struct WindowCommandsFixture : ::testing::Test {
    ShellApp app;
    KitSettings env;
    std::unique_ptr<TestKestWindow> window;
    TestDockWindow *tool = nullptr;
    QLineEdit *toolInput = nullptr;

    void SetUp() override
    {
        GUIBuilder::clearDictionary();
        window = std::make_unique<TestKestWindow>();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        window->activateWindow();
        // A tool window in the right middle site, with an input that can take the focus.
        tool = new TestDockWindow(QStringLiteral("Project Explorer"), QStringLiteral("ProjectWindow"), window.get(),
                                  QStringLiteral("DockRightMiddle"));
        toolInput = new QLineEdit(tool);
        tool->contentsLayout()->addWidget(toolInput);
        tool->setFocusProxy(toolInput);
        window->furniture().sites.rightMiddleGroup->addWidget(tool, WindowGroup::Hide);
    }
    void TearDown() override
    {
        window.reset();
        GUIBuilder::clearDictionary();
    }
    static void settle() { QApplication::processEvents(); }
};

TEST_F(WindowCommandsFixture, ToggleShowsAToolWindowWithoutMovingTheFocus)
{
    FakeCodeEdit *editor = window->addEditor(QStringLiteral("main.c"));
    window->focusWindow(editor);
    settle();
    ASSERT_TRUE(editor->hasFocus());
    ASSERT_FALSE(tool->isVisible());

    window->toggleWindow(tool);
    settle();
    EXPECT_TRUE(tool->isVisible());
    EXPECT_TRUE(window->furniture().sites.rightMiddleGroup->isVisible());
    EXPECT_EQ(window->furniture().sites.rightMiddleGroup->currentWidget(), tool);
    EXPECT_TRUE(editor->hasFocus());

    window->toggleWindow(tool);
    settle();
    EXPECT_FALSE(tool->isVisible());
    EXPECT_TRUE(editor->hasFocus());
}

TEST_F(WindowCommandsFixture, ShowingWithFocusTakesItUnlessFocusingIsOff)
{
    FakeCodeEdit *editor = window->addEditor(QStringLiteral("main.c"));
    window->focusWindow(editor);
    settle();
    ASSERT_TRUE(editor->hasFocus());

    // As while the debugger locates the program counter.
    window->eventState.windowFocusing = false;
    window->showWindow(toolInput, true);
    settle();
    EXPECT_TRUE(tool->isVisible());
    EXPECT_TRUE(editor->hasFocus());
    window->focusWindow(toolInput);
    settle();
    EXPECT_TRUE(editor->hasFocus());

    window->eventState.windowFocusing = true;
    window->focusWindow(tool);
    settle();
    EXPECT_TRUE(toolInput->hasFocus());
}

TEST_F(WindowCommandsFixture, HideAndSetVisibleGoThroughTheGroup)
{
    window->setVisible(tool, true);
    settle();
    EXPECT_TRUE(tool->isVisible());
    EXPECT_TRUE(window->furniture().sites.rightMiddleGroup->openWindows().contains(tool));
    window->hideWindow(toolInput);
    settle();
    EXPECT_FALSE(tool->isVisible());
    EXPECT_FALSE(window->furniture().sites.rightMiddleGroup->openWindows().contains(tool));
    window->setVisible(tool, true);
    window->setVisible(tool, false);
    EXPECT_FALSE(tool->isVisible());
    window->hideWindow(nullptr);
    window->showWindow(nullptr);
    window->focusWindow(nullptr);
}

TEST_F(WindowCommandsFixture, SwitchPreviousNeedsTwoEditors)
{
    FakeCodeEdit *first = window->addEditor(QStringLiteral("first.c"));
    window->focusWindow(first);
    settle();
    window->windowSwitchPreviousClicked();
    settle();
    EXPECT_TRUE(first->hasFocus());

    FakeCodeEdit *second = window->addEditor(QStringLiteral("second.c"), window->furniture().sites.editRightGroup);
    window->focusWindow(second);
    settle();
    ASSERT_TRUE(second->hasFocus());
    window->windowSwitchPreviousClicked();
    settle();
    EXPECT_TRUE(first->hasFocus());
}

TEST_F(WindowCommandsFixture, MoveOppositeActsOnlyOnCodeEditors)
{
    FakeCodeEdit *editor = window->addEditor(QStringLiteral("main.c"));
    FakeEdit *document = window->addDocument(QStringLiteral("notes.txt"));
    window->focusWindow(tool);
    settle();
    ASSERT_TRUE(toolInput->hasFocus());
    window->windowMoveOpposite();
    EXPECT_EQ(enclosingWindowGroup(editor), window->furniture().sites.editLeftGroup);
    EXPECT_EQ(enclosingWindowGroup(tool), window->furniture().sites.rightMiddleGroup);

    window->focusWindow(document);
    settle();
    window->windowMoveOpposite();
    EXPECT_EQ(enclosingWindowGroup(document), window->furniture().sites.editLeftGroup);

    window->focusWindow(editor);
    settle();
    window->windowMoveOpposite();
    settle();
    EXPECT_EQ(enclosingWindowGroup(editor), window->furniture().sites.editRightGroup);
    EXPECT_TRUE(editor->hasFocus());
    window->windowMoveOpposite();
    settle();
    EXPECT_EQ(enclosingWindowGroup(editor), window->furniture().sites.editLeftGroup);
}

TEST_F(WindowCommandsFixture, CloseAllStopsAtTheFirstRefusal)
{
    FakeCodeEdit *first = window->addEditor(QStringLiteral("first.c"));
    FakeCodeEdit *second = window->addEditor(QStringLiteral("second.c"));
    FakeCodeEdit *third = window->addEditor(QStringLiteral("third.c"));
    second->refuseClose = true;
    window->windowCloseAllClicked();
    EXPECT_EQ(first->closeRequests, 1);
    EXPECT_EQ(second->closeRequests, 1);
    EXPECT_EQ(third->closeRequests, 0);

    second->refuseClose = false;
    window->windowCloseAllClicked();
    EXPECT_EQ(second->closeRequests, 2);
    EXPECT_EQ(third->closeRequests, 1);
}

TEST_F(WindowCommandsFixture, CloseFocusedHidesADockWindowAndFocusesTheLeftEditor)
{
    FakeCodeEdit *left = window->addEditor(QStringLiteral("left.c"));
    FakeCodeEdit *right = window->addEditor(QStringLiteral("right.c"), window->furniture().sites.editRightGroup);
    window->focusWindow(left);
    window->focusWindow(right);
    window->focusWindow(tool);
    settle();
    ASSERT_TRUE(toolInput->hasFocus());

    window->windowCloseFocused();
    settle();
    EXPECT_FALSE(tool->isVisible());
    EXPECT_TRUE(left->hasFocus());
    EXPECT_EQ(right->closeRequests, 0);
}

TEST_F(WindowCommandsFixture, CloseFocusedClosesAnEditor)
{
    FakeCodeEdit *editor = window->addEditor(QStringLiteral("main.c"));
    window->focusWindow(editor);
    settle();
    window->windowCloseFocused();
    EXPECT_EQ(editor->closeRequests, 1);

    // The context window of a group's tab menu comes first.
    FakeCodeEdit *other = window->addEditor(QStringLiteral("other.c"));
    setContextWindow(other);
    window->windowCloseFocused();
    setContextWindow(nullptr);
    EXPECT_EQ(other->closeRequests, 1);
    EXPECT_EQ(editor->closeRequests, 1);
}

TEST_F(WindowCommandsFixture, DoubleEscapeFocusesTheLeftEditor)
{
    window->doubleEsc();
    FakeCodeEdit *editor = window->addEditor(QStringLiteral("main.c"));
    window->focusWindow(tool);
    settle();
    window->doubleEsc();
    settle();
    EXPECT_TRUE(editor->hasFocus());
}

// A log that can step through its locations.
class WindowsFakeLog : public QWidget, public LocateInterface {
public:
    explicit WindowsFakeLog(QWidget *parent) : QWidget(parent) {}
    void locateNext() override { steps << QStringLiteral("next"); }
    void locatePrevious() override { steps << QStringLiteral("previous"); }
    QStringList steps;
};

TEST_F(WindowCommandsFixture, TheLastLocatingWindowShownTakesTheLocateCommands)
{
    window->locateNext();
    auto *log = new WindowsFakeLog(tool);
    tool->contentsLayout()->addWidget(log);
    window->showWindow(log);
    EXPECT_TRUE(tool->isVisible());
    window->locateNext();
    window->locatePrevious();
    EXPECT_EQ(log->steps, (QStringList{QStringLiteral("next"), QStringLiteral("previous")}));
    delete log;
    window->locateNext();
}

// Torn down while its children still send events: the window's filter ignores them all.
class DestructionProbe : public QWidget {
public:
    DestructionProbe(TestKestWindow *window, QWidget *parent) : QWidget(parent), m_window(window) {}
    ~DestructionProbe() override
    {
        QFocusEvent focus(QEvent::FocusIn);
        QApplication::sendEvent(this, &focus);
        destroyingSeen = m_window->eventState.destroying;
        timerRestarted = m_window->furniture().updateTimer && m_window->furniture().updateTimer->isActive();
    }
    static inline bool destroyingSeen = false;
    static inline bool timerRestarted = true;

private:
    TestKestWindow *m_window;
};

// An Output window of three logs, which records the log it was asked to show.
class LogsWindow : public TestDockWindow, public OutputPages {
public:
    explicit LogsWindow(QWidget *parent)
        : TestDockWindow(QStringLiteral("Output"), QStringLiteral("OutputWindow"), parent, QStringLiteral("DockBottom"))
    {
    }
    void addLog(const QString &, QWidget *, const QList<QAction *> &) override {}
    void showLog(const QString &name) override { shown = titles.indexOf(name); }
    bool hasLog(const QString &name) const override { return titles.contains(name); }
    QStringList logTitles() const override { return titles; }
    int currentLogIndex() const override { return shown; }
    QStringList titles{QStringLiteral("&Transcript"), QStringLiteral("&Build"), QStringLiteral("Target &I/O")};
    int shown = 0;
};

TEST_F(WindowCommandsFixture, TheLogsMenuListsTheOutputLogsAndShowsTheChosenOne)
{
    auto *output = new LogsWindow(window.get());
    window->furniture().sites.bottomGroup->addWidget(output, WindowGroup::Hide);
    output->shown = 1;
    QMenu *menu = window->furniture().logMenu;
    ASSERT_NE(menu, nullptr);
    QMetaObject::invokeMethod(menu, "aboutToShow");
    const QList<QAction *> items = menu->actions();
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items.at(0)->text(), QStringLiteral("&Transcript"));
    EXPECT_FALSE(items.at(0)->isChecked());
    EXPECT_TRUE(items.at(1)->isChecked());
    EXPECT_EQ(items.at(2)->text(), QStringLiteral("Target &I/O"));

    ASSERT_FALSE(output->isVisible());
    items.at(2)->trigger();
    settle();
    EXPECT_EQ(output->shown, 2);
    EXPECT_TRUE(output->isVisible());

    // Filled again each time, never piling up.
    QMetaObject::invokeMethod(menu, "aboutToShow");
    EXPECT_EQ(menu->actions().size(), 3);
    EXPECT_TRUE(menu->actions().at(2)->isChecked());
}

TEST_F(WindowCommandsFixture, ReverseLayoutIsOnAndMirrorsTheToolWindows)
{
    window->furniture().sites.rightMiddleGroup->addWidget(tool, WindowGroup::Show);
    KestAction *command = GUIBuilder::findCommand(QStringLiteral("WindowReverseLayout"));
    ASSERT_NE(command, nullptr);
    window->updateGUI();
    EXPECT_TRUE(command->isEnabled());
    // The command's slot, as its menu item reaches it.
    QMetaObject::invokeMethod(window.get(), "reverseLayout");
    settle();
    EXPECT_EQ(window->furniture().sites.leftMiddleGroup->members(), QWidgetList{tool});
    EXPECT_TRUE(tool->isVisible());
    QMetaObject::invokeMethod(window.get(), "reverseLayout");
    settle();
    EXPECT_EQ(window->furniture().sites.rightMiddleGroup->members(), QWidgetList{tool});
}

TEST_F(WindowCommandsFixture, EventsDuringTeardownAreIgnored)
{
    window->addEditor(QStringLiteral("main.c"));
    new DestructionProbe(window.get(), window->centralWidget());
    DestructionProbe::destroyingSeen = false;
    DestructionProbe::timerRestarted = true;
    settle();
    window->furniture().updateTimer->stop();
    window.reset();
    EXPECT_TRUE(DestructionProbe::destroyingSeen);
    EXPECT_FALSE(DestructionProbe::timerRestarted);
    EXPECT_EQ(kestWindow(), nullptr);
    QWidget orphan;
    EXPECT_EQ(dockHostOf(&orphan)->mainWidget(), nullptr);
}

} // namespace
