// What the main window learns from the application's events and how the IDE reports to the
// user. The window filters every event of the application: it follows which window the user
// works in, keeps the editors' recent order, closes the editor pop-ups at the right moments,
// runs the numeric-keypad line commands and coalesces focus changes into one command refresh.
// Most events pass untouched, so the filter decides by the event type before anything else.

#include "ide/shell/KestWindow.h"

#include "core/ProductIdentity.h"
#include "ide/commands/GUIBuilder.h"
#include "ide/commands/KestAction.h"
#include "ide/editor/CodeEdit.h"
#include "ide/editor/Edit.h"
#include "ide/editor/EditorPopups.h"
#include "ide/scc/SourceControlStatusQuery.h"
#include "ide/shell/BuildController.h"
#include "ide/shell/ProjectExplorer.h"
#include "kit/KestMessageBox.h"
#include "kit/KestStatusBar.h"
#include "kit/ProgressLabel.h"
#include "project/model/ProjectSystem.h"
#include "properties/EnvironmentSettings.h"
#include "properties/EnvironmentPropertyValue.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPointer>
#include <QShortcutEvent>
#include <QTimer>

namespace {

// The key of a key press or of a shortcut that fired, with its modifiers.
QKeyCombination eventKey(QEvent *event)
{
    if (event->type() == QEvent::Shortcut) {
        const QKeySequence &sequence = static_cast<QShortcutEvent *>(event)->key();
        return sequence.isEmpty() ? QKeyCombination() : sequence[0];
    }
    auto *key = static_cast<QKeyEvent *>(event);
    return QKeyCombination(key->modifiers(), Qt::Key(key->key()));
}

bool isPopupWindow(const QWidget *widget)
{
    return widget->windowType() == Qt::Popup;
}

// The keypad keys that run the line commands, by key and Shift.
const char *keypadCommand(int key, bool shift)
{
    if (key == Qt::Key_Minus)
        return shift ? "EditCutLinesAppend" : "EditCutLines";
    if (key == Qt::Key_Plus)
        return shift ? "EditCopyLinesAppend" : "EditCopyLines";
    return nullptr;
}

} // namespace

QList<Edit *> KestWindow::recentEditors() const
{
    QList<Edit *> list = editorControl->recentlyFocused();
    for (Edit *editor : editorControl->openEditors())
        if (!list.contains(editor))
            list.append(editor);
    return list;
}

bool KestWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (eventState.destroying)
        return false;
    const QEvent::Type type = event->type();
    switch (type) {
    case QEvent::FocusIn:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
        break;
    case QEvent::Move:
    case QEvent::Resize:
        if (watched == this)
            hideDiagnosticPopup();
        return false;
    case QEvent::ApplicationDeactivate:
        // A Control key released in another application never reaches us; held, it would
        // make the next Find from the menu open the find bar.
        eventState.controlKeyHeld = false;
        return false;
    default:
        return false;
    }

    QWidget *widget = watched->isWidgetType() ? static_cast<QWidget *>(watched) : nullptr;
    const bool popupOpen = QApplication::activePopupWidget() != nullptr;

    // Where the user works: the window takes the activation, and a log under the click or the
    // focus becomes what the locate commands step through.
    if ((type == QEvent::FocusIn || type == QEvent::MouseButtonPress) && widget && !popupOpen) {
        QWidget *top = widget->window();
        if (!isPopupWindow(widget) && top != QApplication::activeWindow())
            top->activateWindow();
        for (QWidget *w = widget; w; w = w->parentWidget())
            if (dynamic_cast<LocateInterface *>(w)) {
                eventState.locateTarget = w;
                break;
            }
    }

    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick)
        hideDiagnosticPopup();
    if (type == QEvent::MouseButtonPress && widget) {
        const QWidget *top = widget->window();
        if (!isPopupWindow(top) && top->windowType() != Qt::Tool) {
            hideDiagnosticPopup();
            hideSuggestionPopup(true);
        }
    }

    if (type == QEvent::KeyPress || type == QEvent::Shortcut) {
        if (furnitureParts->statusBarWidget) {
            furnitureParts->statusBarWidget->clearMessage();
            furnitureParts->statusBarWidget->removeMessage();
        }
        if (type == QEvent::Shortcut)
            hideDiagnosticPopup();
        if (eventKey(event).key() == Qt::Key_Escape) {
            // Escape belongs to the pop-up while one is open; the editor never sees it.
            if (diagnosticPopupVisible()) {
                event->accept();
                hideDiagnosticPopup();
                return true;
            }
            if (suggestionPopupVisible()) {
                event->accept();
                hideSuggestionPopup(false);
                return true;
            }
        }
    }

    if (type == QEvent::KeyPress || type == QEvent::KeyRelease) {
        auto *keyEvent = static_cast<QKeyEvent *>(event);
        const int k = keyEvent->key();
        const bool press = type == QEvent::KeyPress;
        if (k == Qt::Key_Control)
            eventState.controlKeyHeld = press;
        Qt::KeyboardModifiers cycle;
        if (KestAction *next = GUIBuilder::findCommand(QStringLiteral("EditorNext")); next && !next->shortcut().isEmpty())
            cycle = next->shortcut()[0].keyboardModifiers();
        if ((cycle.testFlag(Qt::AltModifier) && k == Qt::Key_Alt)
            || (cycle.testFlag(Qt::ControlModifier) && k == Qt::Key_Control)
            || (cycle.testFlag(Qt::MetaModifier) && k == Qt::Key_Meta))
            eventState.cycleKeyHeld = press;

        if (press && (keyEvent->modifiers() & Qt::KeypadModifier)) {
            const Qt::KeyboardModifiers others = keyEvent->modifiers() & ~Qt::KeypadModifier;
            const char *name = others == Qt::NoModifier      ? keypadCommand(k, false)
                               : others == Qt::ShiftModifier ? keypadCommand(k, true)
                                                             : nullptr;
            if (name && environmentSettingFlag(EnvironmentSettings::TextEditorNumericKeypadEnabled, false)) {
                keyEvent->accept();
                if (KestAction *command = GUIBuilder::findCommand(QLatin1String(name)); command && command->isEnabled())
                    emit command->activated();
                return true;
            }
        }
    }

    // A burst of focus changes ends in one refresh of the commands, 200 ms after the last.
    if (type == QEvent::FocusIn && widget && !popupOpen && widget != menuWidget()
        && !qobject_cast<QMenuBar *>(widget) && !qobject_cast<QDialog *>(widget->window())) {
        if (auto *edit = dynamic_cast<Edit *>(widget); edit && !isDisassemblyEditor(widget)) {
            editorControl->noteFocused(edit);
        }
        if (furnitureParts->updateTimer) {
            furnitureParts->updateTimer->stop();
            furnitureParts->updateTimer->start(200);
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void KestWindow::customEvent(QEvent *event)
{
    if (event->type() == DeferredFocusEvent::EventType) {
        static_cast<DeferredFocusEvent *>(event)->deliver();
        return;
    }
    if (event->type() == SourceControlStatusUpdateEvent::EventType) {
        if (ProjectExplorer *explorer = sessionControl->projectExplorer())
            explorer->sourceControlStatusReceived(*static_cast<SourceControlStatusUpdateEvent *>(event));
        return;
    }
    QMainWindow::customEvent(event);
}

void KestWindow::windowActivationChange(bool active)
{
    if (!active || eventState.activationDepth > 0)
        return;
    ++eventState.activationDepth;
    // Files may have changed while the user was elsewhere. A changed project file is offered
    // for reloading only when nothing runs (a connected target that debugs nothing is no
    // reason to build from a stale project); otherwise the editors look at their files.
    ProjectSystem *system = projectSystem();
    const bool projectCheck = system && system->hasSolution() && ideState() == Idle && system->solutionFilesChanged();
    QPointer<KestWindow> self(this);
    QTimer::singleShot(0, this, [self, projectCheck] {
        if (!self || self->eventState.destroying)
            return;
        if (projectCheck) {
            if (ProjectExplorer *explorer = self->sessionControl->projectExplorer())
                explorer->checkProjectChanged();
        } else {
            self->refreshEditors();
        }
    });
    --eventState.activationDepth;
}

// Where the window goes back to from maximised, minimised and full-screen states.
void KestWindow::moveEvent(QMoveEvent *event)
{
    QMainWindow::moveEvent(event);
    if (!(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)))
        eventState.normalGeometry = geometry();
}

void KestWindow::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    if (!(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)))
        eventState.normalGeometry = geometry();
}

// --- Messages ------------------------------------------------------------------------------------

void KestWindow::displayError(const QString &text)
{
    // A progress left over by the failed operation would stand beside the error.
    buildControl->progress().reset();
    const bool statusBarShown = furnitureParts->statusBarWidget && furnitureParts->statusBarWidget->isVisibleTo(this);
    int mode = 0;
    if (EnvironmentSettings *settings = environmentSettings())
        if (PropertyValue *value = settings->setting(EnvironmentSettings::ErrorDisplayMode))
            mode = value->toInt();
    if (statusBarShown && mode != 0) {
        showError(QString(text).replace(QStringLiteral("<p>"), QStringLiteral(" ")));
        return;
    }
    KestMessageBox::ask(KestMessageBox::Critical, this, productTitle(), QStringLiteral("Error reported"), text);
}

void KestWindow::showError(const QString &text)
{
    if (furnitureParts->statusBarWidget)
        furnitureParts->statusBarWidget->error(text);
}

void KestWindow::showWarning(const QString &text)
{
    if (furnitureParts->statusBarWidget)
        furnitureParts->statusBarWidget->warning(text);
}

void KestWindow::showNote(const QString &text)
{
    if (furnitureParts->statusBarWidget)
        furnitureParts->statusBarWidget->note(text);
}

void KestWindow::showMessage(const QString &text)
{
    if (!furnitureParts->statusBarWidget)
        return;
    if (text.isEmpty())
        furnitureParts->statusBarWidget->removeMessage();
    furnitureParts->statusBarWidget->showMessage(text);
}

void KestWindow::emit_invalidateDisplayWindows() { emit invalidateDisplayWindows(); }

void KestWindow::emit_invalidateMemoryWindows() { emit invalidateMemoryWindows(); }

void KestWindow::clearClipboard() { QApplication::clipboard()->clear(); }

void KestWindow::debuggerReportError(const QString &text) { displayError(text); }
