// What start-up asks of the main window: the registry of windows that keep state in the
// session, the perspective switch and the restart request read after the window is gone. The
// registry and the perspective switch are the session controller's; the window forwards to them.
#include "ide/shell/SessionController.h"

#include "ide/shell/KestWindow.h"

#include "core/ProductIdentity.h"
#include "ide/commands/Actions.h"
#include "ide/commands/KestAction.h"
#include "ide/shell/Layout.h"
#include "kit/KestLineEdit.h"
#include "kit/KestMessageBox.h"
#include "kit/KestStatusBar.h"
#include "properties/EnvironmentSettings.h"
#include "properties/PropertyValue.h"

#include <QApplication>
#include <QPointer>

#include <atomic>

namespace {

// process-wide: the program entry reads it after the window and the application are gone.
std::atomic<bool> g_restartRequested{false};

} // namespace

void SessionController::registerSessionObject(const QString &key, SessionObject *object)
{
    if (object)
        sessionObjectMap.insert(key, object);
    else
        sessionObjectMap.remove(key);
}

bool SessionController::restartRequested()
{
    return g_restartRequested.load();
}

void SessionController::setRestartRequested(bool requested)
{
    g_restartRequested.store(requested);
}

void SessionController::setPerspective(const QString &name, bool saveOldSizes)
{
    if (name == host.perspective() || !host.displayEnabled())
        return;
    QPointer<QWidget> focus = QApplication::focusWidget();
    host.setDisplayEnabled(false);
    // The layout side (splitter sizes, groups, tool bars, heads-up windows) belongs to the
    // docking framework; a failure there must not leave the display frozen.
    try {
        ::setPerspective(host.window(), name, saveOldSizes);
    } catch (...) {
        host.setDisplayEnabled(true);
        throw;
    }
    host.perspectiveShown(name);
    host.setDisplayEnabled(true);
    // The project window's properties view belongs to the "Properties" perspective.
    if (Actions *actions = Actions::instance(); actions && actions->ViewProperties) {
        const bool blocked = actions->ViewProperties->blockSignals(true);
        actions->ViewProperties->setOn(name == QLatin1String("Properties"));
        actions->ViewProperties->blockSignals(blocked);
    }
    if (focus)
        focus->setFocus(Qt::OtherFocusReason);
}

void SessionController::perspectiveCommand(const QString &name)
{
    const QString previous = host.perspective();
    if (name.isEmpty())
        return;
    setPerspective(name);
    Actions *actions = Actions::instance();
    if (name == QLatin1String("Welcome")) {
        host.showDashboard();
    } else if (name == QLatin1String("Debug") && previous != QLatin1String("Debug")) {
        if (actions && actions->Debug_StepOver && actions->Debug_StepOver->isEnabled())
            host.debugStepOver();
    } else if (name == QLatin1String("Standard")) {
        if (actions && actions->Debug_Stop && actions->Debug_Stop->isEnabled())
            host.debugStop();
    }
}

// --- The window's start-up operations --------------------------------------------------------------

void KestWindow::setPerspective(const QString &name) { sessionControl->setPerspective(name); }
void KestWindow::setPerspective() { sessionControl->perspectiveCommand(sender() ? sender()->objectName() : QString()); }
