#include "target/gui/MSP430KestrumWindow.h"

#include "ide/commands/GUIBuilder.h"
#include "ide/commands/KestAction.h"
#include "ide/shell/BuildController.h"
#include "ide/shell/DebugController.h"
#include "ide/shell/DebugWindows.h"
#include "ide/shell/SessionController.h"
#include "ide/shell/SourceSearch.h"
#include "ide/shell/BuildLog.h"
#include "objfile/LoadFile.h"
#include "project/solution/ProjectTemplates.h"
#include "project/solution/SessionObject.h"
#include "properties/PropertyValue.h"
#include "properties/EnvironmentSettings.h"
#include "target/MSP430ProjectSystem.h"
#include "target/factory/MSP430TargetInterfaceFactory.h"
#include "target/gui/EEMPlaceholderWindow.h"
#include "target/gui/EEMStateStorageWindow.h"
#include "target/gui/EEMTriggerSequencerWindow.h"
#include "target/gui/EEMTriggersWindow.h"
#include "target/gui/EEMWindow.h"
#include "ide/commands/icons/CommandIcons.h"
#include "target/jtag/MSP430JTAGMonitorInterface.h"
#include "target/simulator/MSP430DeviceLibrary.h"
#include "target/simulator/MSP430DeviceList.h"
#include "target/gui/KestProjectTargetInterfaceHelperFunctions.h"
#include "target/gui/KestrumMSP430Debugger.h"

#include <QStringList>

MSP430KestrumWindow::MSP430KestrumWindow(const QString &projectTemplatesFile)
{
    QStringList loadFileTypes;
    for (const LoadFileFormat &format : loadFileFactory()->formats())
        loadFileTypes << QLatin1String(format.type);
    // The project system makes itself the process's one project system as it is built.
    m_projects = std::make_unique<MSP430ProjectSystem>(projectTemplatesFile, loadFileTypes);
    applyToolchainRootDirectory();
    // Every target the factory makes answers to the same callbacks, which the window binds to the
    // project in use as it connects.
    m_targetHelpers = std::make_unique<KestProjectTargetInterfaceHelperFunctions>(this, [this] { return targetLog(); });
    setProjectHelperFunctions(m_targetHelpers.get());
    m_targetFactory = std::make_unique<MSP430TargetInterfaceFactory>(m_targetHelpers.get());
    createEmulationWindows();
    // An opened solution is read as projmake reads it, so both build the same files.
    connect(this, &KestWindow::solutionOpened, this, [this] {
        if (!m_projects->hasSolution())
            return;
        MSP430ProjectSystem::upgradeElement(m_projects->root());
        if (BuildLog *log = buildController().buildLog())
            for (const QString &warning : m_projects->misspeltPropertyWarnings(m_projects->root()))
                log->addWarning(warning, 0);
    });
}

MSP430KestrumWindow::~MSP430KestrumWindow()
{
    // The bases' teardown may still ask for the solution: it finds none rather than a deleted one.
    setProjectSystem(nullptr);
    m_projects.reset();
    // The targets belong to the Targets window, which goes with the bases: none may call back
    // into helpers that are gone.
    setProjectHelperFunctions(nullptr);
}

SymbolicDebuggerInterface *MSP430KestrumWindow::createDebugger(ProjectElement *project, const QString &configuration,
                                                              TargetInterface *target, TargetIOServer *ioServer)
{
    auto *debugger = new KestrumMSP430Debugger(programCache(), target, ioServer, [context = shellContext](const QString &key) {
        const PropertyValue *value = context.setting(key);
        return !value || value->value() != QLatin1String("No");
    });
    debugger->setErrorReport([this](const QString &message) { displayError(message); });
    debugger->setSourceSearch([this](const FilePath &file) { return debugController().sourceSearch().locate(file); },
                              [this](const FilePath &file, int line) {
                                  return debugController().sourceSearch().lineText(file, line);
                              });
    debugger->setRegisterMapSource(
        [this, project, configuration] { return projectRegisterMap(msp430ProjectSystem(), project, configuration); });
    debugger->setThreadAnswers(
        [this]() -> unsigned {
            ThreadsWindowInterface *threads = debugController().debugWindows().threads;
            return threads ? threads->threadLocalStorage() : 0;
        },
        [this](unsigned address) {
            ThreadsWindowInterface *threads = debugController().debugWindows().threads;
            return threads ? threads->threadName(address) : QString();
        });
    debugger->setProjectPropertySource([this, project, configuration](const QString &name) {
        ProjectSystem *system = msp430ProjectSystem();
        const PropertyClass *property = system && project ? system->findPropertyClass(name) : nullptr;
        return property ? system->expandedPropertyValue(project, property, configuration) : QString();
    });
    return debugger;
}

namespace {

struct EmulationWindowRow {
    const char *caption;
    const char *commandId;
    const char *name;
    const char *registeredAs;
};

const EmulationWindowRow emulationWindowRows[] = {
    {"EEM Re&gisters", "EEMWindow", "$msp430_ide_eem_window", "EEMRegistersWindow"},
    {"EEM State Storage", "EEMStateStorageWindow", "$msp430_ide_eem_state_storage_window", "EEMStateStorageWindow"},
    {"EEM Triggers", "EEMTriggersWindow", "$msp430_eem_triggers_window", "EEMTriggersWindow"},
    {"EEM Trigger Sequencer", "EEMTriggerSequencerWindow", "$msp430_eem_trigger_sequencer_window",
     "EEMTriggerSequencerWindow"},
};

struct EmulationCommandRow {
    const char *text;
    const char *name;
};

const EmulationCommandRow emulationCommandRows[] = {
    {"Clock Control...", "ShowClockControl"},
    {"Trigger Sequencer Control...", "ShowSequencerControl"},
    {"State Storage Control...", "ShowStateStorageControl"},
};

} // namespace

void MSP430KestrumWindow::createEmulationWindows()
{
    auto jtagTarget = [this] { return dynamic_cast<MSP430JTAGMonitorInterface *>(connectedTarget()); };
    EEMTriggerSequencerWindow *sequencerWindow = nullptr;
    EEMWindow *registersWindow = nullptr;
    EEMStateStorageWindow *storageWindow = nullptr;
    for (const EmulationWindowRow &row : emulationWindowRows) {
        KestDockWindow *window = nullptr;
        SessionObject *session = nullptr;
        if (QLatin1String(row.commandId) == QLatin1String("EEMWindow")) {
            auto *registers = new EEMWindow(QString::fromUtf8(row.caption), commandIcon(QStringLiteral("set-one")),
                                            QLatin1String(row.commandId), this, QLatin1String(row.name), jtagTarget);
            window = registers;
            session = registers;
            registersWindow = registers;
        } else if (QLatin1String(row.commandId) == QLatin1String("EEMTriggersWindow")) {
            auto *triggers = new EEMTriggersWindow(QString::fromUtf8(row.caption), commandIcon(QStringLiteral("set-one")),
                                                   QLatin1String(row.commandId), this, QLatin1String(row.name),
                                                   jtagTarget);
            window = triggers;
            session = triggers;
        } else if (QLatin1String(row.commandId) == QLatin1String("EEMStateStorageWindow")) {
            auto *storage = new EEMStateStorageWindow(QString::fromUtf8(row.caption),
                                                      commandIcon(QStringLiteral("set-one")),
                                                      QLatin1String(row.commandId), this, QLatin1String(row.name),
                                                      jtagTarget);
            window = storage;
            session = storage;
            storageWindow = storage;
        } else if (QLatin1String(row.commandId) == QLatin1String("EEMTriggerSequencerWindow")) {
            auto *sequencer = new EEMTriggerSequencerWindow(QString::fromUtf8(row.caption),
                                                            commandIcon(QStringLiteral("set-one")),
                                                            QLatin1String(row.commandId), this,
                                                            QLatin1String(row.name), jtagTarget);
            window = sequencer;
            session = sequencer;
            sequencerWindow = sequencer;
        } else {
            auto *placeholder = new EEMPlaceholderWindow(QString::fromUtf8(row.caption), QLatin1String(row.commandId),
                                                         QLatin1String(row.name), this);
            window = placeholder;
            session = placeholder;
        }
        GUIBuilder::registerObjectAs(window, QLatin1String(row.registeredAs));
        sessionController().registerSessionObject(QLatin1String(row.registeredAs), session);
        m_emulationWindows.push_back(window);
    }
    for (const EmulationCommandRow &row : emulationCommandRows) {
        const QString text = QLatin1String(row.text);
        m_emulationCommands.push_back(new KestAction(text, text, QKeySequence(), this, QLatin1String(row.name)));
    }
    m_emulationCommands[2]->setEnabled(false);
    connect(m_emulationCommands[0], &KestAction::activated, registersWindow, &EEMWindow::showClockControlDialog);
    connect(m_emulationCommands[1], &KestAction::activated, sequencerWindow,
            &EEMTriggerSequencerWindow::showSequencerControlDialog);
    connect(m_emulationCommands[2], &KestAction::activated, storageWindow,
            &EEMStateStorageWindow::showStateStorageControlDialog);
}

void MSP430KestrumWindow::setState(int state)
{
    VobjKestrumWindow::setState(state);
    if (m_emulationCommands.size() < 3)
        return;
    auto *jtag = dynamic_cast<MSP430JTAGMonitorInterface *>(connectedTarget());
    const MSP430DeviceList *devices = jtag && MSP430DeviceLibrary::isLoaded() ? MSP430DeviceLibrary::devices() : nullptr;
    auto deviceHas = [devices](MSP430DeviceValue MSP430DeviceList::*feature) {
        return devices && devices->*feature && (devices->*feature)(devices) != 0;
    };
    m_emulationCommands[0]->setEnabled(jtag != nullptr);
    m_emulationCommands[1]->setEnabled(jtag && deviceHas(&MSP430DeviceList::hasSequencer));
    m_emulationCommands[2]->setEnabled(jtag && deviceHas(&MSP430DeviceList::hasStateStorage));
}

QString MSP430KestrumWindow::standardTemplatesFile()
{
    return defaultProjectTemplateFiles();
}
