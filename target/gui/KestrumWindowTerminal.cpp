// The debug terminal's side of the embedded main window: the dock window comes up by itself
// the first time a run writes output or waits for input, once each per start.
#include "target/gui/KestrumWindow.h"

#include "ide/shell/BuildController.h"
#include "target/gui/KestProjectTargetInterfaceHelperFunctions.h"
#include "target/gui/TargetIOServerTerminal.h"
#include "target/gui/TargetIOServerWindow.h"

void KestrumWindow::setProjectHelperFunctions(KestProjectTargetInterfaceHelperFunctions *helpers)
{
    m_projectHelpers = helpers;
    if (!helpers)
        return;
    // Targets talk to the program's console too, and stop when the user presses Stop.
    helpers->setDebugTerminal(debugTerminal(), [this] { revealTerminalForOutput(); });
    helpers->setCancelQuery([this] { return buildController().cancelRequested(); });
    // A target's expressions go to the current debugger and its scripts to the IDE's scripts.
    helpers->setDebugger([this] { return currentDebugger(); });
    helpers->setScriptSystem([this] { return scriptSystem(); });
    // A progress the debugger windows mirror shows in the status bar and in those windows.
    helpers->setProgressDisplay([this](int done, int total, const QString &caption, const QString &unit, bool block) {
        const QByteArray text = caption.toUtf8(), units = unit.toUtf8();
        displayProgress2(done, total, caption.isNull() ? nullptr : text.constData(),
                         unit.isNull() ? nullptr : units.constData(), nullptr, block);
    });
}

void KestrumWindow::revealTerminalForOutput()
{
    if (!m_revealForOutput)
        return;
    m_revealForOutput = false;
    if (!m_terminalWindow->isVisible())
        showWindow(m_terminalWindow);
}

void KestrumWindow::revealTerminalForInput()
{
    if (!m_revealForInput)
        return;
    m_revealForInput = false;
    if (!m_terminalWindow->isVisible())
        showWindow(m_terminalWindow);
}

void KestrumWindow::showConsoleOfEndedProgram()
{
    // The output flag is armed at each start and cleared by the first output.
    if (m_exited && !m_revealForOutput && !m_terminalWindow->isVisible())
        showWindow(m_terminalWindow);
}
