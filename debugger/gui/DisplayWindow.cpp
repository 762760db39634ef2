#include "debugger/gui/DisplayWindow.h"

#include "core/SaveFile.h"
#include "debugger/SymbolicDebuggerInterface.h"
#include "ide/editor/CodeEdit.h"
#include "ide/shell/DockHost.h"
#include "kit/KestListView.h"
#include "kit/KestPopupMenu.h"

#include <QContextMenuEvent>
#include <QFileDialog>
#include <QShowEvent>

void followMainWindowSignal(QObject *mainWindow, const char *signal, QObject *window, const char *slot)
{
    if (!mainWindow)
        return;
    // SIGNAL() prefixes the signature with a code digit.
    const QByteArray signature = QMetaObject::normalizedSignature(signal + 1);
    if (mainWindow->metaObject()->indexOfSignal(signature.constData()) >= 0)
        QObject::connect(mainWindow, signal, window, slot);
}

DisplayWindow::DisplayWindow(const QString &caption, const QPixmap &pixmap, const QString &commandName,
                             QWidget *mainWindow, const QString &objectName, bool followInvalidations)
    : KestDockWindow(caption, pixmap, commandName, mainWindow, objectName)
{
    followMainWindowSignal(mainWindow, SIGNAL(onConnect()), this, SLOT(onConnect()));
    followMainWindowSignal(mainWindow, SIGNAL(onDisconnect()), this, SLOT(onDisconnect()));
    followMainWindowSignal(mainWindow, SIGNAL(startingDebugger(ProjectElement *, QString)), this,
           SLOT(start(ProjectElement *, QString)));
    followMainWindowSignal(mainWindow, SIGNAL(switchingDebugger(ProjectElement *, QString)), this,
           SLOT(switched(ProjectElement *, QString)));
    followMainWindowSignal(mainWindow, SIGNAL(stoppingDebugger()), this, SLOT(reset()));
    followMainWindowSignal(mainWindow, SIGNAL(startingExecution()), this, SLOT(targetExecuting()));
    if (followInvalidations)
        followMainWindowSignal(mainWindow, SIGNAL(invalidateDisplayWindows()), this, SLOT(invalidate()));
}

void DisplayWindow::invalidate()
{
    valid = false;
    if (isVisible())
        refreshIfNeeded();
}

void DisplayWindow::refreshIfNeeded()
{
    if (valid)
        return;
    // Set first, so a refresh that invalidates again (or throws) is not repeated in a loop.
    valid = true;
    refresh();
}

void DisplayWindow::showEvent(QShowEvent *event)
{
    KestDockWindow::showEvent(event);
    if (!event->spontaneous())
        refreshIfNeeded();
}

void DisplayWindow::setStatusListView(KestListView *view, const QString &stopped)
{
    statusView = view;
    stoppedText = stopped;
    if (view)
        view->setEmptyText(QStringLiteral("No target connection"));
}

KestListView *DisplayWindow::statusListView() const
{
    return statusView;
}

void DisplayWindow::setStatusText(const QString &text)
{
    if (statusView)
        statusView->setEmptyText(text);
}

void DisplayWindow::showStatus()
{
    if (!statusView)
        return;
    DockHost *host = dockHostOf(this);
    if (!host->isTargetConnected()) {
        setStatusText(QStringLiteral("No target connection"));
        return;
    }
    switch (host->ideState()) {
    case DockHost::Running:
        setStatusText(QStringLiteral("Running..."));
        break;
    case DockHost::Stopped:
        setStatusText(stoppedText);
        break;
    default:
        setStatusText(QStringLiteral("Not debugging"));
    }
}

void DisplayWindow::onConnect()
{
    setStatusText(QStringLiteral("Not attached"));
    invalidate();
}

void DisplayWindow::onDisconnect()
{
    setStatusText(QStringLiteral("No connection"));
    invalidate();
}

void DisplayWindow::start(ProjectElement *, const QString &)
{
    setStatusText(QStringLiteral("Running..."));
}

void DisplayWindow::switched(ProjectElement *, const QString &) {}

void DisplayWindow::reset()
{
    setStatusText(dockHostOf(this)->isTargetConnected() ? QStringLiteral("Not debugging")
                                                        : QStringLiteral("No target connection"));
}

void DisplayWindow::targetExecuting()
{
    setStatusText(QStringLiteral("Running..."));
}

QString DisplayWindow::askSaveFileName()
{
    QFileDialog dialog(this, QStringLiteral("Save Display As"));
    dialog.setObjectName(QStringLiteral("save-display"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

void DisplayWindow::saveToFile()
{
    const QString fileName = askSaveFileName();
    if (fileName.isEmpty())
        return;
    QByteArray bytes;
    for (const QString &line : contentsAsText())
        bytes += line.toUtf8() + '\n';
    // The old file stays whole when the new one cannot be written.
    OutputSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        dockHostOf(this)->showError(QStringLiteral("Cannot write %1").arg(fileName));
}

void DisplayWindow::exportToKest()
{
    const QStringList lines = contentsAsText();
    if (lines.isEmpty())
        return;
    if (CodeEdit *editor = dockHostOf(this)->newTextEditor(QStringLiteral("File%1.txt")))
        editor->setLines(lines);
}

void DisplayWindow::fillContextMenu(KestPopupMenu *menu)
{
    addContextMenuItems(menu);
    menu->addAction(QStringLiteral("&Refresh"), this, &DisplayWindow::refresh);
    if (canSaveContents()) {
        menu->addAction(QStringLiteral("&Save To File"), this, &DisplayWindow::saveToFile);
        menu->addAction(QStringLiteral("&Export To Kest"), this, &DisplayWindow::exportToKest);
    }
}

void DisplayWindow::contextMenuEvent(QContextMenuEvent *event)
{
    KestPopupMenu menu(this, QStringLiteral("display-popup"));
    fillContextMenu(&menu);
    menu.exec(event->globalPos());
    event->accept();
}

SymbolicDebuggerInterface *DisplayWindow::debugger() const
{
    return dockHostOf(this)->currentDebugger();
}

QString DisplayWindow::debuggerAddressText(unsigned address) const
{
    SymbolicDebuggerInterface *current = debugger();
    return current ? current->addressText(address) : QString();
}

QString DisplayWindow::debuggerLocationText(unsigned address, bool data) const
{
    SymbolicDebuggerInterface *current = debugger();
    if (!current)
        return {};
    QString name;
    unsigned symbolAddress = SymbolicDebuggerInterface::noAddress;
    if (data)
        current->dataSymbolAt(address, name, symbolAddress);
    else
        current->codeSymbolAt(address, name, symbolAddress);
    return name;
}
