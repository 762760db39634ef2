// The one target connection of the embedded main window: connecting writes the project in use
// into the targets' host callbacks and shows the target in the status bar; a failure leaves the
// window disconnected, with the reason in the target log.
#include "target/gui/KestrumWindow.h"

#include "core/HException.h"
#include "core/PunctuationProvider.h"
#include "ide/shell/BuildLog.h"
#include "ide/shell/EditorController.h"
#include "ide/shell/OutputPages.h"
#include "ide/shell/WindowGroup.h"
#include "kit/KestLabel.h"
#include "properties/PropertyClass.h"
#include "properties/PropertyValue.h"
#include "properties/EnvironmentSettings.h"
#include "kit/KestMessageBox.h"
#include "kit/KestLineEdit.h"
#include "project/model/StandardProjectSystem.h"
#include "properties/EnvironmentPropertyValue.h"
#include "target/KestrumEnvironmentSettings.h"
#include "target/TargetInterface.h"
#include "target/JtagChainPadding.h"
#include "target/gui/ConnectionSelector.h"
#include "target/gui/KestProjectTargetInterfaceHelperFunctions.h"
#include "target/gui/TargetWindow.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>

namespace {

// The status bar's target field, made by the base window and found by its name.
TextIconLabel *targetField(QWidget *window)
{
    return window->findChild<TextIconLabel *>(QStringLiteral("TargetField"));
}

bool identifyOnConnect(const ShellContext &context)
{
    auto *settings = qobject_cast<KestrumEnvironmentSettings *>(context.environment());
    return !settings || !settings->identify() || settings->identify()->toBool();
}

// A double click on the target label brings the Targets window forward.
class TargetsOnDoubleClick : public QObject {
public:
    TargetsOnDoubleClick(KestrumWindow *window, QObject *parent) : QObject(parent), m_window(window) {}
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::MouseButtonDblClick)
            return QObject::eventFilter(watched, event);
        if (auto *targets = m_window->findChild<TargetWindow *>())
            m_window->showWindow(targets, true);
        return true;
    }

private:
    KestrumWindow *m_window;
};

// The wait cursor for the whole operation, taken down however it ends.
struct WaitCursor {
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

bool KestrumWindow::isTargetConnected() const { return m_connected && m_connected->isConnected(); }

bool KestrumWindow::runsOnlyUnderTheDebugger(uint capabilities)
{
    return (capabilities & 0x40) == 0 && (capabilities & 0x20) != 0;
}

bool KestrumWindow::debugCapability(int query) const
{
    const bool connected = isTargetConnected();
    // Without a connection the start commands answer for the target a start would connect;
    // with none to connect they stay on, and the start says what to do.
    TargetInterface *next = connected || !m_lastTargetName.isEmpty() ? nullptr : targetToConnect();
    const uint startBits = 0x4 | 0x20 | 0x40; // download, debug and run
    const uint bits = connected || !m_lastTargetName.isEmpty() ? autoConnectCapabilities()
                      : next                                   ? next->capabilities()
                                                               : startBits;
    const auto has = [bits](uint mask) { return (bits & mask) == mask; };
    switch (query) {
    case 1: return connected;
    case 2: return !autoConnectTarget().isEmpty() || next;
    case 3: return has(0x20);
    case 4: return has(0x400);
    // A target that cannot run a program by itself but can debug one runs it under the debugger.
    case 5: return has(0x40) || runsOnlyUnderTheDebugger(bits);
    case 6: return has(0x4);
    case 7: return connected && has(0x3);
    case 8: return connected && has(0x10);
    case 9: return (bits & 0x20008) == 0x8;
    case 10: return true;
    default: return false;
    }
}

bool KestrumWindow::confirmStopDebugging()
{
    if (!isDebugging())
        return true;
    EnvironmentSettings *settings = shellContext.environment();
    PropertyValue *confirm = settings ? settings->findSetting(QStringLiteral("Environment/Build/Confirm Debugger Stop")) : nullptr;
    const int answer = KestMessageBox::ask(
        KestMessageBox::Warning, this, QStringLiteral("Debugger"), QStringLiteral("Stop debugging?"),
        QStringLiteral("This operation needs to stop the debugger.  Stop the debugger?"),
        int(KestDialog::Yes) | int(KestDialog::DefaultButton) | int(KestDialog::AnswerWhenClear),
        int(KestDialog::Cancel) | int(KestDialog::EscapeButton), 0, confirm);
    if (answer != KestDialog::Yes)
        return false;
    if (isInsideRun()) {
        // The session's debugger is on the stack below the event pump: it ends once the run
        // has returned, and the operation is asked for again then.
        m_stopAfterRun = true;
        debugBreak();
        return false;
    }
    stopDebugging();
    return true;
}

bool KestrumWindow::queryCloseSolution(const QString &title)
{
    if (!confirmStopDebugging())
        return false;
    connectTargetInterface(nullptr, true);
    return KestWindow::queryCloseSolution(title);
}

void KestrumWindow::buildConfigurationChanged(ProjectElement *, const QString &)
{
    if (isTargetConnected())
        connectTargetInterface(nullptr, true, nullptr, QString());
}

void KestrumWindow::settingChanged(const QString &key)
{
    KestWindow::settingChanged(key);
    if (key == QLatin1String("Environment/Build/Tool Chain Root Directory"))
        applyToolchainRootDirectory();
}

void KestrumWindow::applyToolchainRootDirectory()
{
    ProjectSystem *system = shellContext.projectSystem();
    const PropertyValue *root = shellContext.setting(QStringLiteral("Environment/Build/Tool Chain Root Directory"));
    if (!system || !root)
        return;
    if (PropertyClass *directory = system->findPropertyClass(QStringLiteral("build_toolchain_directory")))
        directory->setDefaultText(root->value());
}

bool KestrumWindow::isDebugging() const { return ideState() == Running || ideState() == Stopped; }

TargetInterface *KestrumWindow::targetToConnect() const
{
    auto *targets = findChild<TargetWindow *>();
    if (!targets)
        return nullptr;
    if (!m_lastTargetName.isEmpty())
        return targets->targetInterfaceNamed(m_lastTargetName);
    return targets->simulatorTarget();
}

bool KestrumWindow::connectTargetToDebug(ProjectElement *project, const QString &configuration)
{
    if (m_connected)
        return true;
    TargetInterface *target = targetToConnect();
    if (!target) {
        displayError(m_lastTargetName.isEmpty()
                         ? QStringLiteral("No target to debug on: add one in the Targets window and connect it.")
                         : QStringLiteral("The target \"%1\" is not in the Targets window: connect one there.")
                               .arg(m_lastTargetName));
        return false;
    }
    connectTargetInterface(target, true, project, configuration);
    return m_connected != nullptr;
}

QString KestrumWindow::autoConnectTarget() const { return m_connected ? m_connected->name() : m_lastTargetName; }

uint KestrumWindow::autoConnectCapabilities() const
{
    return m_connected ? m_connected->capabilities() : m_lastCapabilities;
}

void KestrumWindow::setAutoConnectTarget(const QString &name)
{
    m_lastTargetName = name;
    // A reopened solution that names the target already connected keeps its connection.
    if (m_connected && m_connected->name() == name)
        return;
    connectTargetInterface(nullptr, true);
}

BuildLog *KestrumWindow::targetLog()
{
    if (!m_targetLog) {
        // Start-up makes the target log and places it in the Output window; a second one would
        // be a second "Target" page, the first of them never written.
        m_targetLog = findChild<BuildLog *>(QStringLiteral("#Target_Log"));
        if (!m_targetLog) {
            m_targetLog = new BuildLog(this, QStringLiteral("#Target_Log"));
            addOutputLog(m_targetLog, QStringLiteral("&Target"));
        }
    }
    return m_targetLog;
}

void KestrumWindow::showTargetLog(bool clear)
{
    BuildLog *log = targetLog();
    if (clear)
        log->clear();
    if (OutputPages *output = outputPagesOf(this))
        output->showLog(QStringLiteral("&Target"));
}

void KestrumWindow::logTargetError(const QString &text)
{
    BuildLog *log = targetLog();
    if (OutputPages *output = outputPagesOf(this))
        output->showLog(QStringLiteral("&Target"));
    log->addError(text);
}

void KestrumWindow::connectTargetInterface(TargetInterface *target, bool interactive, ProjectElement *project,
                                           const QString &configuration)
{
    // The session's debugger and the target's state are on the stack below the event pump:
    // break the run and connect (or disconnect) once it has returned.
    if (isInsideRun()) {
        m_connectAfterRun = PendingConnection{target, interactive, project, configuration};
        debugBreak();
        return;
    }
    WaitCursor wait;
    m_cycleBase = m_cycleFrozen = 0;
    m_cycleCounting = true;
    try {
        if (m_connected) {
            if (interactive) {
                if (!confirmStopDebugging())
                    return;
                // A session does not outlive its connection.
                if (isDebugging())
                    stopDebugging();
            } else {
                try {
                    stopDebugging();
                } catch (const HException &) {
                }
            }
            disconnectTarget();
        }
        if (target && m_projectHelpers) {
            try {
                m_connected = target;
                emit preConnect();
                m_projectHelpers->setProject(project, configuration);
                target->projectChanged();
                const PunctuationProvider &quotes = sharedPunctuationProvider();
                QString group = QStringLiteral("Connecting ") + quotes.doubleQuoted(target->name());
                if (!target->connection().isEmpty())
                    group += QStringLiteral(" using ") + quotes.doubleQuoted(target->connection());
                TargetInterfaceHelperFunctions *helpers = target->helpers();
                if (helpers)
                    helpers->beginLogGroup(group, false, false, false);
                try {
                    target->connect(target->connection(), identifyOnConnect(shellContext));
                } catch (const HException &error) {
                    if (helpers)
                        helpers->endLogGroup(QString());
                    logTargetError(QString::fromStdString(error.message()));
                    throw;
                } catch (...) {
                    if (helpers)
                        helpers->endLogGroup(QString());
                    throw;
                }
                if (helpers)
                    helpers->endLogGroup(QString());
                if (target->needsDisconnectionPolling())
                    m_disconnectTimer->start(1000);
                showMessage(QStringLiteral("Connected target interface \"%1\"").arg(target->name()));
            } catch (const HException &) {
                disconnectTarget();
                throw;
            }
        }
    } catch (const HException &error) {
        if (interactive)
            displayError(QString::fromStdString(error.message()));
    }
    showConnectionStatus();
    if (m_connected) {
        m_lastTargetName = m_connected->name();
        m_lastCapabilities = m_connected->capabilities();
        if (project) {
            createSessions(project, configuration);
            selectSessionEntry(project, configuration);
        } else {
            showCycleCounterFor(m_connected);
        }
        emit onConnect();
    }
    refreshState();
}

void KestrumWindow::showConnectionStatus()
{
    TextIconLabel *field = targetField(this);
    if (!field)
        return;
    QString text;
    if (!m_connected) {
        text = m_lastTargetName.isEmpty() ? QStringLiteral(" Disconnected ")
                                          : QStringLiteral(" Disconnected (") + m_lastTargetName + u')';
    } else if (!m_connected->deviceType().isEmpty()) {
        text = u' ' + m_connected->deviceType() + QStringLiteral(" on ") + m_connected->name() + u' ';
    } else {
        text = u' ' + m_connected->name() + u' ';
    }
    field->setText(0, text);
    field->show();
    if (field->contextMenuPolicy() != Qt::CustomContextMenu) {
        // The label stands for the connection: its menu is the Targets window's, a double click
        // brings that window forward.
        field->setContextMenuPolicy(Qt::CustomContextMenu);
        QObject::connect(field, &QWidget::customContextMenuRequested, this,
                         [this, field](const QPoint &point) { targetContextMenuRequested(field->mapToGlobal(point)); });
        field->installEventFilter(new TargetsOnDoubleClick(this, field));
    }
}

void KestrumWindow::targetContextMenuRequested(const QPoint &point)
{
    // The window's own menu for no clicked item, through its slot.
    if (auto *targets = findChild<TargetWindow *>())
        QMetaObject::invokeMethod(targets, "contextMenuRequested", Qt::DirectConnection,
                                  Q_ARG(QTreeWidgetItem *, nullptr), Q_ARG(QPoint, point), Q_ARG(int, 0));
}

void KestrumWindow::disconnectTarget()
{
    try {
        if (m_connected && m_connected->isConnected()) {
            const QString name = m_connected->name();
            m_connected->disconnect();
            showMessage(QStringLiteral("Disconnected target interface \"%1\"").arg(name));
        }
    } catch (...) {
        releaseTarget();
        throw;
    }
    releaseTarget();
}

void KestrumWindow::releaseTarget()
{
    m_debugTimer->stop();
    m_disconnectTimer->stop();
    m_current = nullptr;
    m_sessions.clear();
    releaseInterruptSources();
    showCycleCounterFor(nullptr);
    m_connected = nullptr;
    if (m_projectHelpers)
        m_projectHelpers->setProject(nullptr, QString());
    // A target let go by the window (a closed solution, another configuration) must be
    // connectable again at once, not after the Targets window's next presence tick.
    if (auto *targets = findChild<TargetWindow *>())
        targets->refresh();
    emit onDisconnect();
}

bool KestrumWindow::isWatchingConnection() const { return m_disconnectTimer->isActive(); }

void KestrumWindow::pollExternalDisconnection()
{
    // Not from inside another check's event pump, nor while a run of the target or a script
    // (which may be working the target) is on the stack, nor when the target asks to be passed over.
    if (m_checkingConnection || !m_connected || isInsideRun() || editorController().scriptRunning()
        || m_connected->skipConnectionCheck())
        return;
    m_checkingConnection = true;
    bool lost = false;
    try {
        lost = !m_connected->isConnected() || m_connected->hasLostConnection();
    } catch (const HException &) {
        lost = true;
    }
    if (lost) {
        // Once: the timer goes with the connection.
        m_disconnectTimer->stop();
        try {
            connectTargetInterface(nullptr, false, nullptr, QString());
        } catch (const HException &) {
        }
        logTargetError(QStringLiteral("Target connection has been lost"));
    }
    m_checkingConnection = false;
}

void KestrumWindow::createSessions(ProjectElement *project, const QString &configuration)
{
    createSession(project, configuration);
    ProjectSystem *system = shellContext.projectSystem();
    if (!system || projectProperty("debug_dependent_projects", configuration) != QLatin1String("Yes"))
        return;
    // Only programs: a library it depends on has nothing to run.
    auto *standard = dynamic_cast<StandardProjectSystem *>(system);
    for (ProjectElement *dependency : system->projectDependencies(project, configuration)) {
        if (!dependency || (standard && !standard->isExecutable(dependency, configuration)))
            continue;
        selectSessionEntry(dependency, configuration);
        createSession(dependency, configuration);
    }
}

ConnectionSelector *KestrumWindow::findTargetConnection()
{
    auto *targets = findChild<TargetWindow *>();
    if (!targets)
        return nullptr;
    // A borderless popup at the top of the visible window of the editor group, its left edge
    // 400 pixels left of that window's right edge.
    QWidget *anchor = editorController().currentGroupWidget(true);
    if (!anchor || !anchor->isVisible())
        anchor = editorController().windowGroupFor(true);
    if (!anchor || !anchor->isVisible())
        anchor = this;
    auto *chooser = new ConnectionSelector(targets, nullptr, QStringLiteral("FindTargetConnection"),
                                           Qt::Popup | Qt::FramelessWindowHint);
    chooser->setAttribute(Qt::WA_DeleteOnClose);
    const QPoint corner = anchor->mapToGlobal(anchor->rect().topRight());
    chooser->move(corner.x() - 400, corner.y());
    chooser->setFixedWidth(370);
    chooser->show();
    chooser->activateWindow();
    chooser->searchField()->setFocus();
    return chooser;
}

void KestrumWindow::setJtagChainPadding(int, int preIr, int postIr, int preDr, int postDr)
{
    if (ProjectSystem *projects = shellContext.projectSystem())
        ::setJtagChainPadding(*projects, activeProjectElement(), preIr, postIr, preDr, postDr);
}
