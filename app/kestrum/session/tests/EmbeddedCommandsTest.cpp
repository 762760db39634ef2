// The embedded window's own commands where a user finds them: the interrupt (in its submenu),
// cycle-counter, switch-project and emulation commands in the Debug menu, the Raise Interrupt dropdown and the
// program selector in the Debug toolbar, built from the shipped kest.xml.
#include "testing/IdeSession.h"

#include "ide/commands/DropdownAction.h"
#include "ide/commands/KestComboAction.h"
#include "ide/editor/Edit.h"
#include "ide/shell/EditorController.h"
#include "kit/KestLineEdit.h"
#include "kit/KestPopupMenu.h"
#include "kit/KestStatusBar.h"

#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

DbgDemoBuild &commandsDemo()
{
    return DbgDemoBuild::shared();
}

QMenu *subMenuTitled(QMenu *menu, const QString &title)
{
    for (QAction *item : menu->actions())
        if (item->menu() && item->text() == title)
            return item->menu();
    return nullptr;
}

// Opens the menu and picks the item with the keyboard, as a user does.
void chooseFromMenu(QMenu *menu, QAction *item)
{
    menu->popup(QPoint(10, 10));
    if (!QTest::qWaitForWindowExposed(menu))
        return;
    menu->setActiveAction(item);
    QTest::keyClick(menu, Qt::Key_Return);
    QCoreApplication::processEvents();
}

} // namespace

TEST(EmbeddedCommands, TheInterruptCounterAndProgramCommandsSitInTheDebugMenuAndToolbar)
{
    ASSERT_TRUE(commandsDemo().built()) << commandsDemo().output().toStdString();
    IdeSession ide;
    KestrumWindow &window = ide.window();
    window.buildUserInterface();
    ASSERT_TRUE(ide.open(commandsDemo().solution()));

    auto *debugMenu = window.menuBar()->findChild<QMenu *>(QStringLiteral("Menu-Debug"));
    ASSERT_NE(debugMenu, nullptr);
    // The interrupt commands in a submenu of their own, so the menu fits a 768-pixel screen.
    QMenu *interrupts = subMenuTitled(debugMenu, QStringLiteral("Interrupts"));
    ASSERT_NE(interrupts, nullptr);
    const QList<QAction *> items = interrupts->actions();
    EXPECT_TRUE(items.contains(window.enableInterruptsAction()));
    EXPECT_TRUE(items.contains(window.disableInterruptsAction()));
    QMenu *raise = subMenuTitled(interrupts, QStringLiteral("&Raise Selected Interrupt"));
    ASSERT_NE(raise, nullptr);
    EXPECT_EQ(raise, window.raiseInterruptAction()->popup());
    QMenu *counter = subMenuTitled(debugMenu, QStringLiteral("C&ycle Counter"));
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->actions(), QList<QAction *>({window.cycleCounterResetAction(), window.cycleCounterPauseAction(),
                                                    window.cycleCounterStartAction()}));
    EXPECT_EQ(subMenuTitled(debugMenu, QStringLiteral("Switc&h Project")), window.switchProjectMenu());
    QMenu *emulation = subMenuTitled(debugMenu, QStringLiteral("Emulation"));
    ASSERT_NE(emulation, nullptr);
    QStringList emulationNames;
    for (QAction *item : emulation->actions())
        emulationNames << item->objectName();
    EXPECT_EQ(emulationNames, QStringList({QStringLiteral("ShowClockControl"), QStringLiteral("ShowSequencerControl"),
                                           QStringLiteral("ShowStateStorageControl")}));

    auto *toolbar = window.findChild<QToolBar *>(QStringLiteral("DebugToolbar"));
    ASSERT_NE(toolbar, nullptr);
    auto *raiseButton = qobject_cast<QToolButton *>(toolbar->widgetForAction(window.raiseInterruptAction()));
    ASSERT_NE(raiseButton, nullptr);
    EXPECT_EQ(raiseButton->menu(), window.raiseInterruptAction()->popup());
    EXPECT_FALSE(raiseButton->isEnabled()) << "nothing connected";
    auto *programs = toolbar->findChild<KestComboBox *>(QStringLiteral("DebugSwitchProjectAction:flat"));
    ASSERT_NE(programs, nullptr);

    // Debugging on the simulator: the menu's interrupt sources are the target's, and the
    // counter is paused and started again from the menu.
    ASSERT_TRUE(ide.connect()) << ide.lastBoxes.join(u'\n').toStdString();
    EXPECT_EQ(raise->actions().size(), qsizetype(window.interruptActions().size()));
    ide.dismissingBoxes([&] { window.debugStartActiveClicked(); });
    ASSERT_TRUE(IdeSession::waitFor([&] { return window.ideState() == KestWindow::Stopped; }, 30000));
    EXPECT_TRUE(raiseButton->isEnabled());
    EXPECT_FALSE(programs->isVisible()) << "one program: no selector";
    ASSERT_TRUE(window.cycleCounterPauseAction()->isEnabled());
    chooseFromMenu(counter, window.cycleCounterPauseAction());
    EXPECT_FALSE(window.cycleCounterCounting());
    EXPECT_FALSE(window.cycleCounterPauseAction()->isEnabled());
    EXPECT_TRUE(window.cycleCounterStartAction()->isEnabled());
    chooseFromMenu(counter, window.cycleCounterStartAction());
    EXPECT_TRUE(window.cycleCounterCounting());
    chooseFromMenu(counter, window.cycleCounterResetAction());
    EXPECT_EQ(window.cycleCount(), 0u);

    // The interrupt pair from the menu sets the program's interrupt enable.
    ASSERT_TRUE(window.enableInterruptsAction()->isEnabled());
    chooseFromMenu(interrupts, window.enableInterruptsAction());
    EXPECT_EQ(window.currentDebugger()->interruptState(), 1);
    chooseFromMenu(interrupts, window.disableInterruptsAction());
    EXPECT_EQ(window.currentDebugger()->interruptState(), 0);

    // The switch-project menu lists the one program, checked.
    window.switchProjectMenu()->popup(QPoint(10, 10));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.switchProjectMenu()));
    ASSERT_EQ(window.switchProjectMenu()->actions().size(), 1);
    EXPECT_TRUE(window.switchProjectMenu()->actions()[0]->isChecked());
    window.switchProjectMenu()->close();
    window.debugStopClicked();
}

// Window > Windows lists every open editor, the first one too, and choosing one brings it
// forward.
TEST(EmbeddedCommands, TheWindowsMenuListsEveryOpenEditorFromTheFirst)
{
    ASSERT_TRUE(commandsDemo().built()) << commandsDemo().output().toStdString();
    IdeSession ide;
    KestrumWindow &window = ide.window();
    window.buildUserInterface();
    ASSERT_TRUE(ide.open(commandsDemo().solution()));
    const QString directory = QFileInfo(commandsDemo().solution()).absolutePath();
    Edit *first = window.openFile(FilePath(directory + QStringLiteral("/main.c")), 0);
    Edit *second = window.openFile(FilePath(directory + QStringLiteral("/vectors.s")), 0);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);

    auto *windows = window.menuBar()->findChild<QMenu *>(QStringLiteral("WindowsMenu"));
    ASSERT_NE(windows, nullptr);
    windows->popup(QPoint(10, 10));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(windows));
    QStringList listed;
    QAction *firstItem = nullptr;
    for (QAction *item : windows->actions())
        if (item->isVisible() && item->objectName().startsWith(QLatin1String("(ShowWindow"))) {
            listed << item->text();
            if (!firstItem)
                firstItem = item;
        }
    windows->close();
    ASSERT_EQ(listed.size(), 2) << listed.join(u',').toStdString();
    EXPECT_TRUE(listed[0].contains(QLatin1String("main.c"))) << listed[0].toStdString();
    EXPECT_TRUE(listed[1].contains(QLatin1String("vectors.s"))) << listed[1].toStdString();
    chooseFromMenu(windows, firstItem);
    EXPECT_EQ(window.editorController().activeEdit(true), first);
}
