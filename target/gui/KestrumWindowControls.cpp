// The controls of the embedded main window that follow the connected target: the Raise
// Interrupt dropdown with one source per interrupt the target describes, the pair that switches
// the program's interrupt processing, the cycle counter's actions, and the program selector
// (combo box and switch-project menu) of a session.
#include "target/gui/KestrumWindow.h"

#include "ide/commands/DropdownAction.h"
#include "ide/commands/GUIBuilder.h"
#include "ide/commands/KestComboAction.h"
#include "ide/commands/icons/CommandIcons.h"
#include "ide/shell/DebugController.h"
#include "ide/shell/DebugWindows.h"
#include "kit/KestPopupMenu.h"
#include "kit/KitText.h"
#include "project/model/ProjectElement.h"
#include "target/TargetInterface.h"
#include "target/gui/InterruptAction.h"
#include "target/gui/KestProjectTargetInterfaceHelperFunctions.h"

#include <QActionGroup>
#include <QSignalBlocker>
#include <QTimer>

namespace {

KestAction *cycleCounterAction(QObject *window, const char *name, const char *text, const char *menuText,
                               const char *icon)
{
    auto *action = new KestAction(QLatin1String(text), commandIcon(QLatin1String(icon)), QLatin1String(menuText),
                                  QKeySequence(), window, QLatin1String(name));
    action->setEnabled(false);
    return action;
}

} // namespace

void KestrumWindow::createTargetControls()
{
    m_switchProjectAction = new KestComboAction(QStringLiteral("Active Debug Project"), QStringLiteral("S&witch Project"),
                                                QKeySequence(), this, QStringLiteral("DebugSwitchProjectAction"));
    m_switchProjectAction->setIcon(commandIcon(QStringLiteral("switch-case")));
    m_switchProjectAction->setStretch(0);
    m_switchProjectAction->setComboWidth(130);
    connect(m_switchProjectAction, &KestComboAction::activated, this, &KestrumWindow::switchProjectSelected);

    m_interruptGroup = new QActionGroup(this);
    m_interruptGroup->setExclusive(true);
    m_interruptMenu = new KestPopupMenu(this, QStringLiteral("DebugRaiseInterruptMenu"));
    m_raiseInterrupt = new DropdownAction(QStringLiteral("Raise Interrupt"), commandIcon(QStringLiteral("execute")),
                                          QStringLiteral("&Raise Selected Interrupt"), QKeySequence(), this,
                                          m_interruptMenu, QStringLiteral("DebugRaiseInterruptDropdown"));
    // A command registers itself by its name with the GUI builder; the menu of sessions does not.
    m_raiseInterrupt->setEnabled(false);
    connect(m_raiseInterrupt, &KestAction::activated, this, &KestrumWindow::interruptPressed);

    auto *interrupts = new QActionGroup(this);
    interrupts->setExclusive(true);
    m_enableInterrupts = new KestAction(QStringLiteral("Enable Interrupt Processing"),
                                        QStringLiteral("&Enable Interrupt Processing"),
                                        QKeySequence(QStringLiteral("Ctrl+T, N")), this,
                                        QStringLiteral("DebugEnableInterrupts"), true);
    m_enableInterrupts->setStatusTip(QStringLiteral("Allows interrupts to be processed by the CPU"));
    m_disableInterrupts = new KestAction(QStringLiteral("Disable Interrupt Processing"),
                                         QStringLiteral("&Disable Interrupt Processing"),
                                         QKeySequence(QStringLiteral("Ctrl+T, X")), this,
                                         QStringLiteral("DebugDisableInterrupts"), true);
    m_disableInterrupts->setStatusTip(QStringLiteral("Prohibits interrupt processing by the CPU"));
    for (KestAction *action : {m_enableInterrupts, m_disableInterrupts}) {
        interrupts->addAction(action);
        action->setEnabled(false);
    }
    // The group unchecks the other action after the new one reports: each answers for itself.
    connect(m_enableInterrupts, &QAction::toggled, this, [this](bool on) {
        if (on && !m_showingInterruptState)
            debugInterruptsToggled(true);
    });
    connect(m_disableInterrupts, &QAction::toggled, this, [this](bool on) {
        if (on && !m_showingInterruptState)
            debugInterruptsToggled(false);
    });

    m_cycleReset = cycleCounterAction(this, "DebugCycleCounterReset", "Reset Cycle Counter", "&Reset Cycle Counter", "reset");
    m_cyclePause = cycleCounterAction(this, "DebugCycleCounterPause", "Pause Cycle Counter", "&Pause Cycle Counter",
                                      "macro-pause");
    m_cycleStart = cycleCounterAction(this, "DebugCycleCounterStart", "Start Cycle Counter", "&Start Cycle Counter",
                                      "macro-play");
    connect(m_cycleReset, &QAction::triggered, this, &KestrumWindow::cycleCounterReset);
    connect(m_cyclePause, &QAction::triggered, this, &KestrumWindow::cycleCounterPause);
    connect(m_cycleStart, &QAction::triggered, this, &KestrumWindow::cycleCounterStart);

    if (KestAction *find = GUIBuilder::findCommand(QStringLiteral("TargetFindConnection")))
        connect(find, &KestAction::activated, this, [this] { findTargetConnection(); });

    m_disconnectTimer = new QTimer(this);
    m_disconnectTimer->setObjectName(QStringLiteral("external-disconnect-timer"));
    connect(m_disconnectTimer, &QTimer::timeout, this, &KestrumWindow::pollExternalDisconnection);

    m_switchProjectMenu = new KestPopupMenu(this, QStringLiteral("DebugSwitchProject"));
    GUIBuilder::registerObject(m_switchProjectMenu);
    connect(m_switchProjectMenu, &QMenu::aboutToShow, this, &KestrumWindow::switchProjectMenuAboutToShow);
}

void KestrumWindow::selectSessionEntry(ProjectElement *project, const QString &configuration)
{
    if (m_projectHelpers)
        m_projectHelpers->setProject(project, configuration);
    if (!m_connected)
        return;
    m_connected->projectChanged();
    showCycleCounterFor(m_connected);
    rebuildInterruptSources();
}

void KestrumWindow::releaseInterruptSources()
{
    m_interruptMenu->clear();
    m_selectedInterrupt = nullptr;
    for (InterruptAction *action : std::exchange(m_interruptActions, {}))
        delete action;
}

void KestrumWindow::rebuildInterruptSources()
{
    releaseInterruptSources();
    if (!m_connected || !(m_connected->capabilities() & TargetInterface::HasInterrupts))
        return;
    // The count is asked again after each entry, as a target may learn more while describing.
    for (int index = 0; index < m_connected->interruptCount(); ++index) {
        QString name;
        QString description;
        m_connected->interruptDescription(index, name, description);
        addInterruptAction(index, name, description);
    }
}

void KestrumWindow::addInterruptAction(int identifier, const QString &name, const QString &description)
{
    auto *action = new InterruptAction(identifier, name, description, m_interruptGroup);
    const QString text = QStringLiteral("Raise ") + name + QStringLiteral(" Interrupt");
    action->setText(text);
    action->setMenuText(text);
    const bool first = m_interruptMenu->actions().isEmpty();
    m_interruptMenu->addAction(action);
    connect(action, &QAction::toggled, this, &KestrumWindow::interruptSourceToggled);
    m_interruptActions.push_back(action);
    if (first)
        action->setChecked(true);
}

void KestrumWindow::interruptSourceToggled(bool on)
{
    auto *action = dynamic_cast<InterruptAction *>(sender());
    if (!on || !action)
        return;
    m_selectedInterrupt = action;
    m_raiseInterrupt->setText(action->text());
}

void KestrumWindow::interruptPressed()
{
    if (m_selectedInterrupt && m_connected)
        m_connected->triggerInterrupt(m_selectedInterrupt->number());
}

void KestrumWindow::debugInterruptsClicked() { debugInterruptsToggled(m_enableInterrupts->isChecked()); }

void KestrumWindow::debugInterruptsToggled(bool enable)
{
    SymbolicDebuggerInterface *debugger = currentDebugger();
    if (!debugger || (debugger->interruptState() != 0) == enable)
        return;
    debugger->setInterruptsEnabled(enable);
    updateDebugState();
}

void KestrumWindow::setState(int state)
{
    KestWindow::setState(state);
    const bool debugging = state == Running || state == Stopped;
    m_raiseInterrupt->setEnabled(debugging && m_connected
                                 && (m_connected->capabilities() & TargetInterface::HasInterrupts));
    SymbolicDebuggerInterface *debugger = currentDebugger();
    const bool control = state == Stopped && !debugController().isAutoStepping() && debugger
                         && debugger->supportsInterruptControl();
    m_enableInterrupts->setEnabled(control);
    m_disableInterrupts->setEnabled(control);
    if (control) {
        // Showing the program's state is no request to change it; the group still has to see
        // the change to uncheck the other action, so no signal is blocked.
        m_showingInterruptState = true;
        (debugger->interruptState() ? m_enableInterrupts : m_disableInterrupts)->setChecked(true);
        m_showingInterruptState = false;
    }
    if (debugging) {
        m_switchProjectAction->clear();
        int current = -1;
        for (size_t i = 0; i < m_sessions.size(); ++i) {
            m_switchProjectAction->insertItem(m_sessions[i]->project ? m_sessions[i]->project->displayName() : QString());
            if (m_sessions[i].get() == m_current)
                current = int(i);
        }
        m_switchProjectAction->setCurrentItem(current);
        m_switchProjectAction->setVisible(m_sessions.size() > 1);
    }
}

void KestrumWindow::switchProjectMenuAboutToShow()
{
    m_switchProjectMenu->clear();
    if (m_sessions.empty()) {
        m_switchProjectMenu->addAction(QStringLiteral("(Not connected)"))->setEnabled(false);
        return;
    }
    for (size_t i = 0; i < m_sessions.size(); ++i) {
        ProjectElement *project = m_sessions[i]->project;
        QAction *item =
            m_switchProjectMenu->addAction(numberedMenuText(int(i), project ? project->displayName() : QString()));
        item->setCheckable(true);
        item->setChecked(m_sessions[i].get() == m_current);
        connect(item, &QAction::triggered, this, [this, index = int(i)] { switchProjectSelected(index); });
    }
}

void KestrumWindow::switchProjectSelected(int index)
{
    if (index < 0 || size_t(index) >= m_sessions.size())
        return;
    DebugSession *session = m_sessions[size_t(index)].get();
    selectSessionEntry(session->project, session->configuration);
    m_current = session;
    showConnectionStatus();
    m_switchProjectAction->setCurrentItem(index);
    // During a run's event pump the poll below it carries on with the new entry when it returns.
    SymbolicDebuggerInterface *debugger = session->debugger.get();
    if (!isDebugging() || !debugger || isInsideRun())
        return;
    bool stopped = false;
    {
        RunDepth run(m_runDepth);
        stopped = debugger->poll();
    }
    const bool startupOnly = stopped && debugger->checkStartBreakpoints();
    if (stopped)
        if (DebugWindows windows = debugController().debugWindows(); windows.breakpoints)
            windows.breakpoints->setAllBreakpoints();
    emit switchingDebugger(session->project, session->configuration);
    if (stopped && !startupOnly) {
        enterStopped();
        return;
    }
    if (startupOnly) {
        RunDepth run(m_runDepth);
        debugger->go();
    }
    setState(Running);
    startTimer();
}
