// What start-up asks of the main window: the registry of windows that keep state in the
// session, the perspective switch and the restart request read after the window is gone.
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

std::atomic<bool> g_restartRequested{false};

} // namespace

void KestWindow::registerSessionObject(const QString &key, SessionObject *object)
{
    if (object)
        sessionObjectMap.insert(key, object);
    else
        sessionObjectMap.remove(key);
}

bool KestWindow::restartRequested()
{
    return g_restartRequested.load();
}

void KestWindow::setRestartRequested(bool requested)
{
    g_restartRequested.store(requested);
}

void KestWindow::setPerspective(const QString &name)
{
    if (name == perspective || !displayOn)
        return;
    QPointer<QWidget> focus = QApplication::focusWidget();
    setDisplayEnabled(false);
    // The layout side (splitter sizes, groups, tool bars, heads-up windows) belongs to the
    // docking framework; a failure there must not leave the display frozen.
    try {
        ::setPerspective(this, name);
    } catch (...) {
        setDisplayEnabled(true);
        throw;
    }
    perspective = name;
    if (activePerspectiveCombo) {
        const bool blocked = activePerspectiveCombo->blockSignals(true);
        const int index = activePerspectiveCombo->findText(name);
        if (index >= 0)
            activePerspectiveCombo->setCurrentIndex(index);
        activePerspectiveCombo->blockSignals(blocked);
    }
    setDisplayEnabled(true);
    // The project window's properties view belongs to the "Properties" perspective.
    if (Actions *actions = Actions::instance(); actions && actions->ViewProperties) {
        const bool blocked = actions->ViewProperties->blockSignals(true);
        actions->ViewProperties->setOn(name == QLatin1String("Properties"));
        actions->ViewProperties->blockSignals(blocked);
    }
    if (focus)
        focus->setFocus(Qt::OtherFocusReason);
}

void KestWindow::setPerspective()
{
    const QString previous = perspective;
    const QString name = sender() ? sender()->objectName() : QString();
    if (name.isEmpty())
        return;
    setPerspective(name);
    Actions *actions = Actions::instance();
    if (name == QLatin1String("Welcome")) {
        showDashboard();
    } else if (name == QLatin1String("Debug") && previous != QLatin1String("Debug")) {
        if (actions && actions->Debug_StepOver && actions->Debug_StepOver->isEnabled())
            debugStepOverClicked();
    } else if (name == QLatin1String("Standard")) {
        if (actions && actions->Debug_Stop && actions->Debug_Stop->isEnabled())
            debugStopClicked();
    }
}
