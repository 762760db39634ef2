#include "project/gui/host/GCCKestrumWindow.h"

#include "ide/explorer/ExplorerWiring.h"
#include "ide/explorer/ProjectWindow.h"
#include "ide/shell/BuildLog.h"
#include "ide/shell/DebugController.h"
#include "ide/shell/OutputPages.h"

#include "project/flavours/host/GCCDiagnosticParser.h"

GCCKestrumWindow::GCCKestrumWindow(StandardProjectSystem &projects)
    : m_projects(projects),
      m_debugger(HostDebuggerCallbacks{[this](const QString &text) { debuggerReportError(text); },
                                       [](const FilePath &file) { return file; }})
{
}

GCCKestrumWindow::~GCCKestrumWindow() = default;

DiagnosticParser *GCCKestrumWindow::createDiagnosticParser() { return new GCCDiagnosticParser; }

ObjectFileInterface *GCCKestrumWindow::createObjectFileInterface(const QString &) { return nullptr; }

void GCCKestrumWindow::releaseObjectFileInterface(ObjectFileInterface *) {}

QWidget *GCCKestrumWindow::createProjectWindow()
{
    return createAttachedExplorer(*this, shellContext);
}

bool GCCKestrumWindow::debugCapability(int query) const
{
    // The second query opens the debug commands for a program with no target; the fifth and
    // sixth are Execute's. Starting, attaching, locating memory, verifying and restarting need
    // a debugger this flavour does not have.
    return query == 2 || query == 5 || query == 6;
}

BuildLog *GCCKestrumWindow::programOutput()
{
    if (!m_programOutput) {
        m_programOutput = new BuildLog(this, QStringLiteral("#Program_Output"));
        addOutputLog(m_programOutput, QStringLiteral("&Program Output"));
    }
    return m_programOutput;
}

void GCCKestrumWindow::debugExecute(ProjectElement *project, const QString &configuration)
{
    if (!project || !saveAll() || !debugController().checkProjectUpToDate(project, configuration))
        return;
    BuildLog *log = programOutput();
    if (OutputPages *pages = outputPagesOf(this)) {
        pages->showLog(QStringLiteral("Program Output"));
        if (auto *window = dynamic_cast<QWidget *>(pages))
            showWindow(window);
    }
    m_run.start(debugController().executablePath(project, configuration).path(), *log);
}
