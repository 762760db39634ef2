#include "debugger/gui/LocalsWindow.h"

#include "core/ParserException.h"
#include "debugger/SymbolicDebuggerInterface.h"
#include "ide/shell/DockHost.h"
#include "properties/EnvironmentPropertyValue.h"
#include "properties/EnvironmentSettings.h"

FrameVariableView::FrameVariableView(QWidget *parent, Kind listKind, ShellContext shell)
    : VariableView(parent, false, std::move(shell)), kind(listKind)
{
    setSorting(0, true);
}

void FrameVariableView::refresh(Frame *frame)
{
    beginStopComparison();
    markAllStale();
    SymbolicDebuggerInterface *debugger = currentDebugger();
    if (frame && debugger) {
        beginUpdate();
        try {
            if (kind == Locals)
                debugger->frameLocals(frame, this);
            else
                debugger->frameGlobals(frame, this);
        } catch (const ParserException &) {
            // What was listed before the failure stays.
        }
        currentParent = nullptr;
        endUpdate();
    }
    sweepStale();
    viewport()->update();
}

FrameVariablesWindow::FrameVariablesWindow(const QString &caption, const QPixmap &pixmap, const QString &commandName,
                                           QWidget *mainWindow, const QString &objectName, ShellContext context)
    : VariableWindow(caption, pixmap, commandName, mainWindow, objectName, std::move(context))
{
}

QString FrameVariablesWindow::defaultDockSite(const QString &perspective) const
{
    return perspective == QLatin1String("Debug") ? QStringLiteral("*DockRightMiddle") : QStringLiteral("DockRightMiddle");
}

void FrameVariablesWindow::refresh()
{
    showStatus();
    const int state = dockHostOf(this)->ideState();
    VariableView *view = variableView();
    view->refresh(state == DockHost::Stopped ? view->currentFrame() : nullptr);
}

void FrameVariablesWindow::reset()
{
    VariableWindow::reset();
    variableView()->removeAllRows();
}

LocalsWindow::LocalsWindow(const QString &caption, const QPixmap &pixmap, const QString &commandName,
                           QWidget *mainWindow, const QString &objectName, ShellContext context)
    : FrameVariablesWindow(caption, pixmap, commandName, mainWindow, objectName, std::move(context))
{
    auto *view = new LocalsVariableView(this, shellContext());
    view->setObjectName(QStringLiteral("locals-list"));
    setView(view, QStringLiteral("No locals"));
    if (auto *registers = dynamic_cast<EnvironmentPropertyValue *>(
            shellContext().setting(QStringLiteral("Environment/Debugger/Locals Display Registers"))))
        connect(registers, &EnvironmentPropertyValue::changed, this, &LocalsWindow::settingChanged);
}

void LocalsWindow::settingChanged()
{
    refresh();
}

GlobalsWindow::GlobalsWindow(const QString &caption, const QPixmap &pixmap, const QString &commandName,
                             QWidget *mainWindow, const QString &objectName, ShellContext context)
    : FrameVariablesWindow(caption, pixmap, commandName, mainWindow, objectName, std::move(context))
{
    auto *view = new GlobalsVariableView(this, shellContext());
    view->setObjectName(QStringLiteral("globals-list"));
    setView(view, QStringLiteral("No globals"));
}
