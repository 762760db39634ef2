#include "project/gui/host/GCCKestrumWindow.h"

#include "ide/explorer/ExplorerWiring.h"
#include "ide/explorer/ProjectWindow.h"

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
