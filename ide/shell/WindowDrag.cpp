#include "ide/shell/WindowDrag.h"

#include "ide/editor/Edit.h"
#include "ide/shell/DockHost.h"
#include "ide/shell/HUD.h"
#include "ide/shell/KestDockWindow.h"
#include "ide/shell/Layout.h"
#include "ide/shell/WindowGroup.h"
#include "properties/EnvironmentPropertyValue.h"
#include "properties/EnvironmentSettings.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>

namespace {

struct DragState {
    QPointer<WindowGroup> source;
    QPoint pressGlobalPos;
    QPoint sourceOrigin;
    bool dragging = false;
    QPointer<WindowGroup> floating;
    QPointer<WindowGroup> target;
    QPointer<QWidget> indicator;
    QList<QPointer<WindowGroupButton>> buttonsToDelete;
    // The main widget of the pressed group's host.
    QPointer<QWidget> main;
};

DragState &drag()
{
    // process-wide: there is one pointer, so one window drag at a time across every window
    static DragState state;
    return state;
}

QWidget *mainWindow()
{
    return drag().main;
}

bool controlHeld(Qt::KeyboardModifiers modifiers)
{
    return modifiers & Qt::ControlModifier;
}

void removeIndicator()
{
    if (drag().indicator) {
        drag().indicator->hide();
        drag().indicator->deleteLater();
    }
    drag().indicator = nullptr;
}

void showDropIndicator()
{
    WindowGroup *target = drag().target;
    if (!target)
        return;
    auto *indicator = new QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    indicator->setObjectName(QStringLiteral("DropIndicator"));
    indicator->setAttribute(Qt::WA_ShowWithoutActivating);
    indicator->setAttribute(Qt::WA_TransparentForMouseEvents);
    indicator->setWindowOpacity(0.3);
    QPalette palette = indicator->palette();
    palette.setColor(QPalette::Window, QColor(179, 208, 246));
    indicator->setPalette(palette);
    indicator->setAutoFillBackground(true);
    indicator->setGeometry(QRect(target->mapToGlobal(QPoint(0, 0)), target->size()));
    indicator->show();
    drag().indicator = indicator;
}

void followPointer(const QPoint &globalPos)
{
    if (drag().floating)
        drag().floating->move(globalPos + drag().sourceOrigin - drag().pressGlobalPos);
}

} // namespace

bool dragInProgress()
{
    return drag().dragging;
}

WindowGroup *floatingGroup()
{
    return drag().floating;
}

WindowGroup *dropTarget()
{
    return drag().target;
}

QWidget *dropIndicator()
{
    return drag().indicator;
}

bool deferButtonDeletion(WindowGroupButton *button)
{
    if (!drag().dragging)
        return false;
    button->hide();
    drag().buttonsToDelete.append(button);
    return true;
}

void forgetDeferredButton(WindowGroupButton *button)
{
    drag().buttonsToDelete.removeAll(button);
}

bool hostsInPerspective(WindowGroup *group, const QString &perspective)
{
    const QList<KestDockWindow *> windows = KestDockWindow::allDockWindows();
    if (windows.isEmpty())
        return false;
    for (QWidget *window : group->openWindows()) {
        if (dynamic_cast<Edit *>(window))
            return true;
    }
    for (KestDockWindow *window : windows) {
        if (dockSiteHostSetting(perspective, window)->value() == group->objectName())
            return true;
    }
    return false;
}

void pruneHuds(QWidget *mainWidget)
{
    QWidget *main = mainWidget ? mainWidget : mainWindow();
    const QStringList perspectives = dockHostOf(main)->perspectiveNames();
    for (HUD *hud : HUD::allHUDs(main)) {
        bool used = false;
        for (const QString &perspective : perspectives)
            used = used || hud->isUsedInPerspective(perspective);
        if (!used && !hud->isRemoved()) {
            hud->markRemoved();
            hud->hide();
            hud->deleteLater();
        }
    }
}

void revealAllGroups()
{
    for (WindowGroup *group : WindowGroup::allWindowGroups()) {
        if (group == drag().floating)
            continue;
        for (QWidget *w = group; w; w = w->parentWidget()) {
            if (qobject_cast<HUD *>(w))
                break;
            w->show();
            if (w->isWindow())
                break;
        }
    }
}

WindowGroup *groupAtGlobalPos(const QPoint &globalPos)
{
    QWidget *main = mainWindow();
    for (int pass = 0; pass < 2; ++pass) {
        for (WindowGroup *group : WindowGroup::allWindowGroups()) {
            if (!group->isVisible() || group == drag().floating)
                continue;
            const bool inMain = main && group->window() == main;
            if (inMain != (pass == 1))
                continue;
            if (group->rect().contains(group->mapFromGlobal(globalPos)))
                return group;
        }
    }
    return nullptr;
}

bool beginDragTracking(WindowGroup *group, QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return drag().dragging;
    const QPoint local = group->mapFromGlobal(event->globalPosition().toPoint());
    if (!group->rect().adjusted(1, 1, -1, -1).contains(local)) {
        drag().source = nullptr;
        return false;
    }
    drag().source = group;
    drag().main = dockHostOf(group)->mainWidget();
    drag().pressGlobalPos = event->globalPosition().toPoint();
    drag().sourceOrigin = group->mapToGlobal(QPoint(0, 0));
    return true;
}

bool dragMove(QMouseEvent *event)
{
    DragState &state = drag();
    const QPoint pos = event->globalPosition().toPoint();
    if (state.floating) {
        followPointer(pos);
        WindowGroup *under = controlHeld(event->modifiers()) ? nullptr : groupAtGlobalPos(pos);
        if (!under) {
            removeIndicator();
            state.target = nullptr;
        } else if (under != state.target) {
            removeIndicator();
            state.target = under;
            showDropIndicator();
        }
        return false;
    }
    WindowGroup *source = state.source;
    if (!source || (pos - state.pressGlobalPos).manhattanLength() <= QApplication::startDragDistance())
        return false;
    QWidget *window = source->currentWidget();
    if (!window)
        return false;
    state.dragging = true;
    auto *floating = new WindowGroup(mainWindow(), QStringLiteral("Floating"), window->windowTitle(),
                                     Qt::Dialog | Qt::FramelessWindowHint);
    floating->setAttribute(Qt::WA_DeleteOnClose);
    floating->setGeometry(QRect(pos + state.sourceOrigin - state.pressGlobalPos, source->size()));
    floating->addWidget(window, WindowGroup::Active);
    floating->setWindowOpacity(0.8);
    state.floating = floating;
    state.source = floating;
    pruneHuds();
    revealAllGroups();
    floating->show();
    floating->raise();
    floating->grabKeyboard();
    floating->grabMouse(Qt::SizeAllCursor);
    return true;
}

bool dragRelease(QMouseEvent *event)
{
    DragState &state = drag();
    if (state.source) {
        state.source->releaseMouse();
        state.source->releaseKeyboard();
    }
    if (event->button() == Qt::LeftButton && state.dragging) {
        state.dragging = false;
        if (WindowGroup *floating = state.floating) {
            for (const QPointer<WindowGroupButton> &button : std::as_const(state.buttonsToDelete))
                if (button)
                    button->deleteLater();
            state.buttonsToDelete.clear();
            const QPoint pos = event->globalPosition().toPoint();
            followPointer(pos);
            WindowGroup *under = groupAtGlobalPos(pos);
            floating->setWindowOpacity(1.0);
            QWidget *window = floating->currentWidget();
            if (!under || controlHeld(event->modifiers())) {
                HUD *hud = HUD::newHUD(mainWindow());
                if (window)
                    hud->group()->addWidget(window, WindowGroup::Active);
                hud->setGeometry(floating->geometry());
                hud->show();
            } else if (window) {
                under->addWidget(window, WindowGroup::Active);
            }
            pruneHuds();
            floating->hide();
            floating->deleteLater();
            state.floating = nullptr;
            for (WindowGroup *group : WindowGroup::allWindowGroups())
                if (group != floating)
                    group->updateVisibility();
            state.target = nullptr;
            removeIndicator();
        }
    }
    state.source = nullptr;
    return true;
}

bool handleDrag(WindowGroup *group, QEvent *event)
{
    DragState &state = drag();
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        return beginDragTracking(group, static_cast<QMouseEvent *>(event));
    case QEvent::MouseMove:
        return state.source ? dragMove(static_cast<QMouseEvent *>(event)) : false;
    case QEvent::MouseButtonRelease:
        return dragRelease(static_cast<QMouseEvent *>(event));
    case QEvent::KeyPress:
        if (!state.floating)
            return false;
        if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Control) {
            removeIndicator();
            state.target = nullptr;
        }
        return true;
    case QEvent::KeyRelease:
        if (state.floating && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Control) {
            removeIndicator();
            state.target = groupAtGlobalPos(QCursor::pos());
            showDropIndicator();
        }
        return true;
    default:
        return false;
    }
}
