// What a debug start does around the program itself: the processor check before anything is
// reset or programmed, the working directory and command arguments of the run, the transcript of
// the download in the Output window, the Stop button while programming, and the debug terminal
// made ready for the run.
#include "target/gui/KestrumWindow.h"

#include "ide/shell/BuildController.h"
#include "ide/shell/OutputPages.h"
#include "kit/KestDialog.h"
#include "kit/KestMessageBox.h"
#include "project/model/ProjectSystem.h"
#include "properties/EnvironmentPropertyValue.h"
#include "target/KestrumEnvironmentSettings.h"
#include "target/TargetInterface.h"
#include "target/gui/KestProjectTargetInterfaceHelperFunctions.h"
#include "target/gui/TargetIOServerTerminal.h"

#include <QDir>

namespace {

QWidget *outputWindowOf(const QObject *window) { return dynamic_cast<QWidget *>(outputPagesOf(window)); }

} // namespace

KestrumWindow::StopButton::StopButton(KestrumWindow &window) : m_window(window)
{
    m_window.buildController().showStopButton();
}

KestrumWindow::StopButton::~StopButton() { m_window.buildController().hideStopButton(); }

QString KestrumWindow::projectProperty(const char *name, const QString &configuration) const
{
    return m_projectHelpers ? m_projectHelpers->propertyValueByName(QLatin1String(name), true, configuration)
                            : QString();
}

QString KestrumWindow::projectProcessor(ProjectElement *project, const QString &configuration) const
{
    ProjectSystem *system = shellContext.projectSystem();
    if (!system || !project)
        return QString();
    PropertyValueGroupClass *group = system->propertyGroupEntry(project, configuration, QStringLiteral("Target"));
    return group ? system->groupPropertyValue(project, configuration, group) : QString();
}

bool KestrumWindow::checkTargetProcessor(ProjectElement *project, const QString &configuration)
{
    auto *settings = qobject_cast<KestrumEnvironmentSettings *>(shellContext.environment());
    EnvironmentPropertyValue *check = settings ? settings->processorCheck() : nullptr;
    if (!check || !check->toBool() || !m_connected)
        return true;
    const QString processor = projectProcessor(project, configuration);
    if (processor.isEmpty() || m_connected->isProcessorCompatible(processor))
        return true;
    const QString text = QStringLiteral("The target processor defined in the project (%1) is not the\nsame as the "
                                        "processor attached to the target interface (%2).\n\nDo you want to continue "
                                        "and download anyway?")
                             .arg(processor, m_connected->deviceType());
    return KestMessageBox::ask(KestMessageBox::Warning, this, QStringLiteral("Target System"),
                               QStringLiteral("Target processor mismatch"), text,
                               int(KestDialog::Yes) | int(KestDialog::AnswerWhenClear),
                               int(KestDialog::No) | int(KestDialog::DefaultButton) | int(KestDialog::EscapeButton), 0,
                               check)
        == KestDialog::Yes;
}

void KestrumWindow::showTargetTranscript(bool clear)
{
    if (!shellContext.settingOn(QStringLiteral("Debugging/Show Transcript On Load")))
        return;
    showTargetLog(clear);
    if (QWidget *output = outputWindowOf(this))
        showWindow(output);
}

void KestrumWindow::changeToWorkingDirectory(const QString &configuration)
{
    // A directory that is not there leaves the process where it was.
    const QString directory = projectProperty("debug_working_directory", configuration);
    if (!directory.isEmpty())
        QDir::setCurrent(directory);
}

void KestrumWindow::startProgramRun(const QString &configuration)
{
    m_revealForOutput = m_revealForInput = true;
    m_ioServer->startSession(
        projectProperty("debug_command_arguments", configuration).split(u' ', Qt::SkipEmptyParts));
    if (shellContext.settingOn(QStringLiteral("Debugging/Hide Transcript On Successful Load")))
        if (QWidget *output = outputWindowOf(this))
            hideWindow(output);
    if (shellContext.settingOn(QStringLiteral("Environment/Clear Debug Terminal On Run")))
        debugTerminal()->clear();
}
