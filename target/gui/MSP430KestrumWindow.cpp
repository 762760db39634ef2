#include "target/gui/MSP430KestrumWindow.h"

#include "ide/shell/BuildController.h"
#include "ide/shell/BuildLog.h"
#include "objfile/LoadFile.h"
#include "properties/PropertyValue.h"
#include "properties/EnvironmentSettings.h"
#include "target/MSP430ProjectSystem.h"
#include "target/factory/MSP430TargetInterfaceFactory.h"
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
    // Every target the factory makes answers to the same callbacks, which the window binds to the
    // project in use as it connects.
    m_targetHelpers = std::make_unique<KestProjectTargetInterfaceHelperFunctions>(this, [this] { return targetLog(); });
    setProjectHelperFunctions(m_targetHelpers.get());
    m_targetFactory = std::make_unique<MSP430TargetInterfaceFactory>(m_targetHelpers.get());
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

SymbolicDebuggerInterface *MSP430KestrumWindow::createDebugger(ProjectElement *, const QString &,
                                                              TargetInterface *target, TargetIOServer *ioServer)
{
    return new KestrumMSP430Debugger(programCache(), target, ioServer, [](const QString &key) {
        const PropertyValue *value = environmentSetting(key);
        return !value || value->value() != QLatin1String("No");
    });
}

QString MSP430KestrumWindow::standardTemplatesFile()
{
    return QStringLiteral("$(KestDir)/targets/$(PROJECT_TEMPLATE_FILE:project_templates).xml;"
                          "$(TargetsDir)/*/project_templates*.xml;$(TargetsDir)/*/*/project_templates*.xml");
}
