// Context help as a user meets it: F1 with the focus in a tool window shows that window's own
// page from the installation's html directory in the Browser, and the page names the menu entry
// that really shows the window.
#include "testing/IdeSession.h"

#include "app/kestrum/startup/DockWindows.h"

#include "ide/help/gui/windows/HelpBrowser.h"
#include "ide/shell/KestDockWindow.h"
#include "kit/HTMLView.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

namespace {

// The menu path ("Debug > Windows > Breakpoints") by which the menu bar reaches the command.
QString menuPath(const QList<QAction *> &items, const QAction *command, const QString &above = QString())
{
    for (QAction *item : items) {
        const QString here = (above.isEmpty() ? QString() : above + QStringLiteral(" > ")) + item->text().remove(u'&').trimmed();
        if (item == command)
            return here;
        if (QMenu *menu = item->menu()) {
            emit menu->aboutToShow();
            const QString inside = menuPath(menu->actions(), command, here);
            if (!inside.isEmpty())
                return inside;
        }
    }
    return {};
}

// The IDE as start-up leaves it: menus built, the help system and its Browser made.
KestrumWindow &startedIde(IdeSession &ide)
{
    KestrumWindow &w = ide.window();
    createHelpSystem(&w);
    w.buildUserInterface();
    w.activateWindow();
    QApplication::setActiveWindow(&w);
    QApplication::processEvents();
    return w;
}

// Presses F1 in the focused widget and returns the text the Browser then shows.
QString pressF1(KestrumWindow &window)
{
    QWidget *focus = QApplication::focusWidget();
    if (!focus)
        return QStringLiteral("(no focus)");
    QTest::keyClick(focus, Qt::Key_F1);
    QApplication::processEvents();
    auto *browser = window.findChild<HelpBrowser *>(QStringLiteral("HelpBrowser"));
    return browser ? static_cast<HTMLView *>(browser->browserWidget())->toPlainText() : QStringLiteral("(no browser)");
}

TEST(ContextHelp, F1InTheDebugTerminalShowsItsPage)
{
    IdeSession ide;
    KestrumWindow &w = startedIde(ide);
    auto *focusTerminal = w.findChild<QAction *>(QStringLiteral("FocusDebugTerminalWindow"));
    ASSERT_NE(focusTerminal, nullptr);
    focusTerminal->trigger();
    QApplication::processEvents();
    const QString text = pressF1(w);
    EXPECT_TRUE(text.contains(QStringLiteral("The Debug Terminal is the console of the program"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Debug > Windows > Debug Terminal"))) << text.toStdString();
}

// Each tool window, focused as its menu entry leaves it, answers F1 with its own page, and that
// page names the entry the menus really hold, so the pages cannot drift from the menus.
TEST(ContextHelp, EveryToolWindowAnswersF1WithItsPageNamingItsMenuEntry)
{
    IdeSession ide;
    KestrumWindow &w = startedIde(ide);
    int checked = 0;
    for (KestDockWindow *dock : w.findChildren<KestDockWindow *>()) {
        // The IDE's own windows; the emulation windows of a JTAG target are in no menu yet.
        if (!dock->objectName().startsWith(QStringLiteral("$ide_")))
            continue;
        const std::string name = dock->objectName().toStdString();
        QAction *show = dock->showCommand();
        QString path = menuPath(w.menuBar()->actions(), show);
        if (path.isEmpty())
            path = menuPath(w.menuBar()->actions(), w.findChild<QAction *>(QStringLiteral("Focus") + dock->commandId()));
        if (path.isEmpty()) {
            ADD_FAILURE() << name << " is in no menu";
            continue;
        }
        dock->focusCommand()->trigger();
        QApplication::processEvents();
        // A window with nothing to focus yet (no news, no program) leaves the focus where it
        // was; the user clicks into it instead.
        if (!dock->isAncestorOf(QApplication::focusWidget()))
            for (QWidget *part : dock->findChildren<QWidget *>())
                if (part->isVisible() && part->focusPolicy() != Qt::NoFocus) {
                    part->setFocus(Qt::MouseFocusReason);
                    break;
                }
        QApplication::processEvents();
        if (!dock->isAncestorOf(QApplication::focusWidget())) {
            ADD_FAILURE() << name << " takes no focus";
            continue;
        }
        // A part with help of its own (a code editor's help on the word at the caret) answers
        // F1 itself, as context help first asks the focus chain.
        bool ownHelp = false;
        for (QObject *part = QApplication::focusWidget(); part && part != dock; part = part->parent())
            ownHelp = ownHelp || part->metaObject()->indexOfSlot("help()") >= 0;
        if (ownHelp)
            continue;
        const QString text = pressF1(w);
        EXPECT_FALSE(text.startsWith(QStringLiteral("No help page"))) << name << ": " << text.toStdString();
        // Numbered windows (Watch 1 to Watch 4) share one page, which names their submenu.
        const bool numbered = path.back().isDigit();
        const QString named = numbered ? path.section(QStringLiteral(" > "), 0, -2) + QStringLiteral(" > ") : path;
        EXPECT_TRUE(text.contains(named)) << name << " is under " << path.toStdString() << "; its page says: "
                                          << text.toStdString();
        ++checked;
    }
    EXPECT_GT(checked, 40);
}

} // namespace
