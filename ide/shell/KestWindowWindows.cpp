// Showing, hiding, focusing and toggling any window of the IDE, wherever it sits (a window
// group, a floating group, nowhere), and the Window menu's commands built on them. Other parts
// of the IDE go through these operations instead of showing widgets themselves.

#include "ide/shell/KestWindow.h"

#include "ide/commands/KestAction.h"
#include "ide/editor/CodeEdit.h"
#include "ide/shell/BrowsingRoles.h"
#include "ide/shell/HUD.h"
#include "ide/shell/KestDockWindow.h"
#include "ide/shell/Layout.h"
#include "ide/shell/OutputPages.h"
#include "ide/shell/WindowGroup.h"
#include "ide/shell/WindowsWindow.h"
#include "kit/KestPopupMenu.h"

#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QStackedWidget>

namespace {

// The member of the group that is the window or holds it.
QWidget *groupMemberOf(WindowGroup *group, QWidget *window)
{
    const QWidgetList members = group->members();
    for (QWidget *widget = window; widget && widget != group; widget = widget->parentWidget())
        if (members.contains(widget))
            return widget;
    return nullptr;
}

QWidget *innermostFocusProxy(QWidget *widget)
{
    while (widget->focusProxy())
        widget = widget->focusProxy();
    return widget;
}

} // namespace

void KestWindow::showWindow(QWidget *window, bool focus)
{
    if (!window)
        return;
    QPointer<QWidget> previousFocus = QApplication::focusWidget();
    if (dynamic_cast<LocateInterface *>(window))
        eventState.locateTarget = window;

    // Each enclosing group opens the outermost dock window passed on the way (or the window
    // itself); every other widget on the way up is shown.
    QWidget *dockWindow = nullptr;
    for (QWidget *widget = window; widget; widget = widget->parentWidget()) {
        if (qobject_cast<KestDockWindow *>(widget))
            dockWindow = widget;
        if (qobject_cast<HUD *>(widget))
            widget->show();
        if (widget->isWindow())
            break;
        QWidget *parent = widget->parentWidget();
        if (qobject_cast<QStackedWidget *>(parent))
            continue;
        if (auto *group = qobject_cast<WindowGroup *>(parent))
            group->changeWidgetState(dockWindow ? dockWindow : window,
                                     focus ? WindowGroup::ActiveFocused : WindowGroup::Active);
        else
            widget->show();
    }

    if (focus && eventState.windowFocusing)
        window->setFocus(Qt::OtherFocusReason);
    else if (previousFocus && previousFocus != QApplication::focusWidget())
        previousFocus->setFocus(Qt::OtherFocusReason);
}

// The window last shown that can locate (a log, the find results) is the one these step through.
void KestWindow::locateNext()
{
    if (auto *locator = dynamic_cast<LocateInterface *>(eventState.locateTarget.data()))
        locator->locateNext();
}

void KestWindow::locatePrevious()
{
    if (auto *locator = dynamic_cast<LocateInterface *>(eventState.locateTarget.data()))
        locator->locatePrevious();
}

void KestWindow::showWindow(QWidget *window)
{
    showWindow(window, false);
}

void KestWindow::focusWindow(QWidget *window)
{
    if (!window || !eventState.windowFocusing)
        return;
    showWindow(window, true);
    innermostFocusProxy(window)->setFocus(Qt::OtherFocusReason);
}

void KestWindow::focusEdit(Edit *edit)
{
    focusWindow(dynamic_cast<QWidget *>(edit));
}

void KestWindow::raiseInGroup(QWidget *window)
{
    WindowGroup *group = window ? enclosingWindowGroup(window) : nullptr;
    QWidget *member = group ? groupMemberOf(group, window) : nullptr;
    if (member && group->openIndexOf(member) >= 0)
        group->changeWidgetState(member, WindowGroup::Active);
}

void KestWindow::hideWindow(QWidget *window)
{
    if (!window)
        return;
    if (qobject_cast<WindowGroup *>(window)) {
        window->hide();
        return;
    }
    if (WindowGroup *group = enclosingWindowGroup(window))
        if (QWidget *member = groupMemberOf(group, window)) {
            group->changeWidgetState(member, WindowGroup::Hide);
            return;
        }
    window->hide();
}

void KestWindow::toggleWindow(QWidget *window)
{
    if (!window)
        return;
    if (window->isVisible()) {
        hideWindow(window);
        return;
    }
    // Toggling never moves the focus.
    QPointer<QWidget> previousFocus = QApplication::focusWidget();
    showWindow(window, false);
    activateWindow();
    if (previousFocus)
        previousFocus->setFocus(Qt::OtherFocusReason);
}

void KestWindow::setVisible(QWidget *window, bool visible)
{
    if (visible)
        showWindow(window);
    else
        hideWindow(window);
}

void KestWindow::focusWindowsWindow()
{
    for (KestDockWindow *window : KestDockWindow::allDockWindows())
        if (qobject_cast<WindowsWindow *>(window)) {
            showWindow(window);
            return;
        }
}

// The dashboard is whichever window took its role; without one there is nothing to bring up.
void KestWindow::showDashboard()
{
    for (DashboardRole *dashboard : allBrowsingRoles<DashboardRole>(this))
        if (auto *widget = dynamic_cast<QWidget *>(dashboard)) {
            showWindow(widget);
            return;
        }
}

void KestWindow::showTranscript()
{
    OutputPages *output = outputPagesOf(this);
    if (!output || !output->hasLog(QStringLiteral("&Transcript")))
        return;
    output->showLog(QStringLiteral("&Transcript"));
    if (auto *window = dynamic_cast<QWidget *>(output))
        showWindow(window);
}

void KestWindow::windowSwitchPreviousClicked()
{
    if (editorControl->recentlyFocused().size() > 1)
        focusEdit(editorControl->recentlyFocused().at(1));
}

void KestWindow::windowMoveOpposite()
{
    QWidget *focused = QApplication::focusWidget();
    CodeEdit *editor = nullptr;
    for (QWidget *widget = focused; widget && !editor; widget = widget->parentWidget())
        editor = qobject_cast<CodeEdit *>(widget);
    if (!editor)
        return;
    WindowGroup *target = enclosingWindowGroup(editor) == furnitureParts->sites.editLeftGroup ? furnitureParts->sites.editRightGroup : furnitureParts->sites.editLeftGroup;
    target->addWidget(editor, WindowGroup::ActiveFocused);
    focusWindow(editor);
}

// A second look at a file goes to the right editor group, so the editor worked in stays in front
// on the left; an editor already open there moves across.
bool KestWindow::quickViewFile(const QString &path)
{
    CodeEdit *editor = openTextFile(FilePath(path), 0, QString(), QPixmap(), nullptr);
    if (!editor)
        return false;
    if (WindowGroup *group = furnitureParts->sites.editRightGroup; group && enclosingWindowGroup(editor) != group)
        group->addWidget(editor, WindowGroup::ActiveFocused);
    focusWindow(editor);
    return true;
}

void KestWindow::windowCloseFocused()
{
    QWidget *start = contextWindow();
    if (!start)
        start = QApplication::focusWidget();
    for (QWidget *widget = start; widget; widget = widget->parentWidget()) {
        if (auto *dockWindow = qobject_cast<KestDockWindow *>(widget)) {
            if (KestAction *hide = dockWindow->hideCommand())
                hide->activate();
            if (furnitureParts->sites.editLeftGroup)
                focusWindow(furnitureParts->sites.editLeftGroup->currentWidget());
            return;
        }
        if (dynamic_cast<Edit *>(widget)) {
            widget->close();
            return;
        }
    }
}

void KestWindow::windowCloseAllClicked()
{
    const QList<Edit *> open = editorControl->openEditors();
    for (Edit *editor : open) {
        auto *widget = dynamic_cast<QWidget *>(editor);
        if (!widget || widget->inherits("DisassemblyCodeEdit"))
            continue;
        if (!widget->close())
            break;
    }
}

void KestWindow::windowResetLayout()
{
    // The document in front stays in front: the reset is about the tool windows.
    QPointer<QWidget> front = furnitureParts->sites.editLeftGroup ? furnitureParts->sites.editLeftGroup->currentWidget() : nullptr;
    if (qobject_cast<KestDockWindow *>(front))
        front = nullptr;
    resetLayout(this, eventState.perspective);
    fitSplitters(this, eventState.perspective, true);
    if (front)
        focusWindow(front);
}

void KestWindow::doubleEsc()
{
    if (furnitureParts->sites.editLeftGroup)
        focusWindow(furnitureParts->sites.editLeftGroup->currentWidget());
}

void KestWindow::logMenuAboutToShow()
{
    KestPopupMenu *menu = furnitureParts->logMenu;
    if (!menu)
        return;
    menu->clear();
    OutputPages *output = outputPagesOf(this);
    if (!output)
        return;
    const QStringList titles = output->logTitles();
    const int shown = output->currentLogIndex();
    for (int i = 0; i < titles.size(); ++i) {
        QAction *item = menu->addAction(titles.at(i));
        item->setData(i);
        item->setCheckable(true);
        item->setChecked(i == shown);
        connect(item, &QAction::triggered, this, [this, i] { logWindowSelected(i); });
    }
}

void KestWindow::logWindowSelected(int index)
{
    OutputPages *output = outputPagesOf(this);
    if (!output)
        return;
    // The item's text names the log: the list may have grown since the menu was filled.
    QString title = output->logTitles().value(index);
    if (KestPopupMenu *menu = furnitureParts->logMenu) {
        for (QAction *item : menu->actions())
            if (item->data().toInt() == index && !item->text().isEmpty())
                title = item->text();
    }
    if (title.isEmpty() || !output->hasLog(title))
        return;
    output->showLog(title);
    if (auto *window = dynamic_cast<QWidget *>(output))
        showWindow(window);
}
