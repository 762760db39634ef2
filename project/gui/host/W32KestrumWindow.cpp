#include "project/gui/host/W32KestrumWindow.h"

#include "ide/explorer/ExplorerWiring.h"
#include "ide/explorer/ProjectWindow.h"
#include "ide/commands/GUIBuilder.h"
#include "ide/commands/KestAction.h"

#include "core/HException.h"
#include "debugger/ObjectFileInterface.h"
#include "project/flavours/host/CLDiagnosticParser.h"

#include <QtDebug>

namespace {

const char failedToStart[] = "failed to CreateProcess";

} // namespace

W32KestrumWindow::W32KestrumWindow(StandardProjectSystem &projects)
    : m_projects(projects),
      m_debugger(HostDebuggerCallbacks{[this](const QString &text) { debuggerReportError(text); },
                                       [](const FilePath &file) { return file; }})
{
    // The flavour's own timer: the session's events are read every millisecond while it runs
    // and never waited for.
    m_pollTimer.setInterval(1);
    connect(&m_pollTimer, &QTimer::timeout, this, &W32KestrumWindow::pollDebugger);
}

W32KestrumWindow::~W32KestrumWindow()
{
    m_pollTimer.stop();
    m_debugger.stopProcess();
}

DiagnosticParser *W32KestrumWindow::createDiagnosticParser() { return new CLDiagnosticParser; }

ObjectFileInterface *W32KestrumWindow::createObjectFileInterface(const QString &) { return nullptr; }

void W32KestrumWindow::releaseObjectFileInterface(ObjectFileInterface *objectFile) { delete objectFile; }

bool W32KestrumWindow::debugCapability(int query) const
{
    if (query == 1)
        return true;
    if (query >= 7)
        return false;
    return KestWindow::debugCapability(query);
}

void W32KestrumWindow::startDebugging(ProjectElement *project, const QString &configuration, int)
{
    const FilePath program = debugController().executablePath(project, configuration);
    debugController().enterDebugState(project, configuration);
    QString reason;
    if (!m_debugger.startProcess(program.path(), &reason)) {
        // The session never began: the IDE goes back to where it was.
        qWarning("%s", qPrintable(QStringLiteral("%1: %2").arg(program.path(), reason)));
        stopDebugging();
        throw HException(failedToStart);
    }
    m_debugger.go();
    m_pollTimer.start();
}

void W32KestrumWindow::debugExecute(ProjectElement *project, const QString &configuration)
{
    const FilePath program = debugController().executablePath(project, configuration);
    QString reason;
    if (!TracedProcess::startDetached(program.path(), &reason)) {
        qWarning("%s", qPrintable(QStringLiteral("%1: %2").arg(program.path(), reason)));
        throw HException(failedToStart);
    }
}

void W32KestrumWindow::debugGo() { m_debugger.go(); }

void W32KestrumWindow::debugStopClicked()
{
    m_pollTimer.stop();
    m_debugger.stopProcess();
    stopDebugging();
}

void W32KestrumWindow::pollDebugger()
{
    const bool wasStopped = m_debugger.isStopped();
    m_debugger.poll();
    if (m_debugger.processEnded()) {
        m_pollTimer.stop();
        if (ideState() == Running || ideState() == Stopped)
            stopDebugging();
        return;
    }
    if (m_debugger.isStopped() && !wasStopped && ideState() == Running)
        setState(Stopped);
}

QWidget *W32KestrumWindow::createProjectWindow()
{
    return createAttachedExplorer(*this, shellContext);
}

void W32KestrumWindow::setState(int state)
{
    KestWindow::setState(state);
    for (const char *name : {"Debug.AutoStep", "Debug.RunToCursor", "Debug.SetNextStatement", "Debug.SwitchDebugMode"})
        if (KestAction *command = GUIBuilder::findCommand(QLatin1String(name)))
            command->setEnabled(false);
}
