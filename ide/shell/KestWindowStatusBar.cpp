// The main window's own furniture: the status bar and its fields, the toolbars, the ribbon,
// full-screen mode and the perspective commands. The toggles only flip environment settings;
// settingChanged (KestWindowSettings.cpp) applies them, so the options dialog, a script and a
// command all have the same effect.

#include "ide/shell/KestWindow.h"

#include "ide/commands/Actions.h"
#include "ide/commands/GUIBuilder.h"
#include "ide/commands/KestAction.h"
#include "ide/commands/icons/CommandIcons.h"
#include "ide/editor/CodeEdit.h"
#include "ide/shell/KestWindowHosts.h"
#include "kit/KestLabel.h"
#include "kit/KestPopupMenu.h"
#include "kit/KestStatusBar.h"
#include "project/model/ProjectSystem.h"
#include "properties/EnvironmentPropertyValue.h"
#include "properties/EnvironmentSettings.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QDateTime>
#include <QLocale>
#include <QMenuBar>
#include <QScreen>
#include <QTimerEvent>
#include <QToolBar>

namespace {

// What the toolkit's own dock menu would list: the window's toolbars in a toolbar area whose
// toggle is offered.
QList<QToolBar *> menuToolbars(const QMainWindow &window)
{
    QList<QToolBar *> list;
    for (QToolBar *toolbar : window.findChildren<QToolBar *>(Qt::FindDirectChildrenOnly))
        if (!toolbar->windowTitle().isEmpty() && window.toolBarArea(toolbar) != Qt::NoToolBarArea
            && toolbar->toggleViewAction()->isVisible())
            list.append(toolbar);
    return list;
}

} // namespace

// --- Toggles -------------------------------------------------------------------------------------

void KestWindow::toggleTargetDeviceStatusDisplay() { statusControl->flipSetting(EnvironmentSettings::GeneralStatusBarShowTarget); }

void KestWindow::toggleBuildStatusDisplay() { statusControl->flipSetting(EnvironmentSettings::GeneralStatusBarShowBuildStatus); }

void KestWindow::toggleInsertOverwriteStatusDisplay()
{
    statusControl->flipSetting(EnvironmentSettings::GeneralStatusBarShowInsertMode);
}

void KestWindow::toggleReadOnlyStatusDisplay() { statusControl->flipSetting(EnvironmentSettings::GeneralStatusBarShowReadOnly); }

void KestWindow::toggleCaretPositionStatusDisplay() { statusControl->flipSetting(EnvironmentSettings::GeneralStatusBarShowCaretPos); }

void KestWindow::toggleTimeDisplay() { statusControl->flipSetting(EnvironmentSettings::GeneralStatusBarShowTime); }

void KestWindow::toggleStatusBarSizeGrip() { statusControl->flipSetting(EnvironmentSettings::GeneralStatusBarShowSizeGrip); }

void KestWindow::toggleStatusBar() { statusControl->flipSetting(EnvironmentSettings::StatusBar); }

void KestWindow::toggleRibbon() { statusControl->flipSetting(EnvironmentSettings::GeneralRibbonShow); }

void KestWindow::hideStatusBar() { statusControl->storeSetting(EnvironmentSettings::StatusBar, false); }

void KestWindow::showStatusBar() { statusControl->storeSetting(EnvironmentSettings::StatusBar, true); }

// --- Status bar ----------------------------------------------------------------------------------

void KestWindow::copyStatusBarMessage() { statusControl->copyStatusBarMessage(); }

void KestWindow::showStatusBarMenu(const QPoint &position)
{
    KestPopupMenu menu(this, QStringLiteral("StatusBarMenu"));
    if (GUIBuilder *builder = guiBuilder())
        builder->build(&menu, QStringLiteral("StatusBarMenu"));
    if (KestAction *copy = GUIBuilder::findCommand(QStringLiteral("CopyStatusBarMessage")))
        copy->setEnabled(furnitureParts->statusBarWidget
                         && !(furnitureParts->statusBarWidget->currentMessage().isEmpty() && furnitureParts->statusBarWidget->specialText().isEmpty()));
    menu.clearAccelerators();
    menu.exec(position);
}

bool KestWindow::showDockMenu(const QPoint &position)
{
    KestPopupMenu *&menu = furnitureParts->viewMenu;
    if (!menu) {
        menu = new KestPopupMenu(this, QString());
        if (GUIBuilder *builder = guiBuilder())
            builder->build(menu, QStringLiteral("ViewMenu"));
        menu->clearAccelerators();
    }
    menu->exec(position);
    return true;
}

QMenu *KestWindow::createPopupMenu()
{
    showDockMenu(QCursor::pos());
    return nullptr;
}

void KestWindow::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != furnitureParts->periodicTimer || eventState.destroying) {
        QMainWindow::timerEvent(event);
        return;
    }
    statusControl->periodicTick(QDateTime::currentDateTime());
}

class KestWindowHosts::StatusHost final : public StatusController::Host {
public:
    explicit StatusHost(const KestWindow &window) : window(window) {}

    bool isAutoStepping() const override { return window.debugControl->isAutoStepping(); }
    bool isTargetConnected() const override { return window.isTargetConnected(); }
    KestStatusBar *statusBar() const override { return window.furniture().statusBarWidget; }
    TextIconLabel *stateField() const override { return window.furniture().stateField; }
    TextIconLabel *buildCountsField() const override { return window.furniture().buildCountsField; }
    QLabel *clockField() const override { return window.furniture().clockField; }

private:
    const KestWindow &window;
};

std::unique_ptr<StatusController::Host> KestWindowHosts::statusHost(const KestWindow &window)
{
    return std::make_unique<StatusHost>(window);
}

// --- Toolbars ------------------------------------------------------------------------------------

void KestWindow::showAllToolbars()
{
    for (QToolBar *toolbar : menuToolbars(*this))
        toolbar->show();
}

void KestWindow::hideAllToolbars()
{
    for (QToolBar *toolbar : menuToolbars(*this))
        toolbar->hide();
}

void KestWindow::toolbarMenuAboutToShow()
{
    if (!furnitureParts->toolbarMenu)
        return;
    furnitureParts->toolbarMenu->clear();
    for (QToolBar *toolbar : menuToolbars(*this)) {
        QAction *item = furnitureParts->toolbarMenu->addAction(toolbar->windowTitle());
        item->setCheckable(true);
        item->setChecked(!toolbar->isHidden());
        QPointer<QToolBar> guarded(toolbar);
        connect(item, &QAction::triggered, this, [guarded] {
            if (guarded)
                guarded->setVisible(guarded->isHidden());
        });
    }
    furnitureParts->toolbarMenu->addSeparator();
    if (Actions *actions = Actions::instance()) {
        if (actions->ShowAllToolbars)
            furnitureParts->toolbarMenu->addAction(actions->ShowAllToolbars);
        if (actions->HideAllToolbars)
            furnitureParts->toolbarMenu->addAction(actions->HideAllToolbars);
    }
    furnitureParts->toolbarMenu->clearAccelerators();
}

// --- Full screen ---------------------------------------------------------------------------------

void KestWindow::viewFullScreenToggled(bool on)
{
    if (Actions *actions = Actions::instance(); actions && actions->ViewFullScreen) {
        const bool blocked = actions->ViewFullScreen->blockSignals(true);
        actions->ViewFullScreen->setOn(on);
        actions->ViewFullScreen->blockSignals(blocked);
    }
    delete eventState.fullScreenExitItem.data();
    if (on) {
        // The kit's menu-bar style draws item texts, not icons: the item names itself.
        QAction *exitItem = menuBar()->addAction(QStringLiteral("Exit Full Screen"));
        exitItem->setObjectName(QStringLiteral("exit-full-screen"));
        exitItem->setToolTip(QStringLiteral("Leave full-screen mode"));
        exitItem->setShortcut(QKeySequence());
        connect(exitItem, &QAction::triggered, this, &KestWindow::exitFullScreenMode);
        eventState.fullScreenExitItem = exitItem;
        if (furnitureParts->statusBarWidget)
            furnitureParts->statusBarWidget->hide();
        // Without a window manager nothing resizes the window, so it takes the screen first (a
        // geometry set after the state would end full-screen mode); the normal geometry stays.
        const QRect normal = eventState.normalGeometry;
        if (QScreen *display = screen(); display && !(windowState() & Qt::WindowFullScreen))
            setGeometry(display->geometry());
        showFullScreen();
        eventState.normalGeometry = normal;
    } else {
        if (furnitureParts->statusBarWidget && shellContext.settingOn(EnvironmentSettings::StatusBar, true))
            furnitureParts->statusBarWidget->show();
        const QRect normal = eventState.normalGeometry;
        showNormal();
        if (normal.isValid())
            setGeometry(normal);
    }
}

void KestWindow::exitFullScreenMode() { viewFullScreenToggled(false); }

// --- Perspectives --------------------------------------------------------------------------------

void KestWindow::activePerspectiveMenuAboutToShow()
{
    if (!furnitureParts->activePerspectiveMenu)
        return;
    furnitureParts->activePerspectiveMenu->clear();
    const QStringList names = perspectiveNames();
    const QIcon icon = commandIconSet(QStringLiteral("preview-view"));
    for (int i = 0; i < names.size(); ++i) {
        QAction *item = furnitureParts->activePerspectiveMenu->addAction(icon, names.at(i));
        item->setCheckable(true);
        item->setChecked(names.at(i) == eventState.perspective);
        connect(item, &QAction::triggered, this, [this, i] { activePerspectiveSelected(i); });
    }
}

void KestWindow::activePerspectiveSelected(int index)
{
    const QStringList names = perspectiveNames();
    if (index >= 0 && index < names.size())
        setPerspective(names.at(index));
}

void KestWindow::viewToggleDocks()
{
    CodeEdit *active = editorControl->activeCodeEdit(true);
    const QString hideDocks = QStringLiteral("Hide Docks");
    if (eventState.perspective != hideDocks && perspectiveNames().contains(hideDocks)) {
        setPerspective(hideDocks);
    } else {
        ProjectSystem *system = shellContext.projectSystem();
        const bool solution = system && system->hasSolution();
        setPerspective(ideState() == Running || ideState() == Stopped ? QStringLiteral("Debug")
                       : solution                           ? QStringLiteral("Standard")
                                                            : QStringLiteral("Welcome"));
    }
    if (active)
        focusWindow(active);
}

void KestWindow::enterDebugPerspective()
{
    if (ideState() != Running && ideState() != Stopped)
        setPerspective(QStringLiteral("Debug"));
    setState(Stopped);
}
