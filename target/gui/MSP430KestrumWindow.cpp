#include "target/gui/MSP430KestrumWindow.h"

#include "ide/shell/BuildController.h"
#include "ide/shell/BuildLog.h"
#include "objfile/LoadFile.h"
#include "target/MSP430ProjectSystem.h"
#include "target/factory/MSP430TargetInterfaceFactory.h"

#include <QStringList>

MSP430KestrumWindow::MSP430KestrumWindow(const QString &projectTemplatesFile)
{
    QStringList loadFileTypes;
    for (const LoadFileFormat &format : loadFileFactory()->formats())
        loadFileTypes << QLatin1String(format.type);
    // The project system makes itself the process's one project system as it is built.
    m_projects = std::make_unique<MSP430ProjectSystem>(projectTemplatesFile, loadFileTypes);
    // The targets get no host callbacks until the flavour connects them: nothing is connected
    // from this window yet.
    m_targetFactory = std::make_unique<MSP430TargetInterfaceFactory>(nullptr);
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
}

QString MSP430KestrumWindow::standardTemplatesFile()
{
    return QStringLiteral("$(KestDir)/targets/$(PROJECT_TEMPLATE_FILE:project_templates).xml;"
                          "$(TargetsDir)/*/project_templates*.xml;$(TargetsDir)/*/*/project_templates*.xml");
}
