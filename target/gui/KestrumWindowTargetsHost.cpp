// The embedded window's answers to its Targets window (the host the window hands it).
#include "target/gui/KestrumTargetWindowHost.h"

#include "core/HException.h"
#include "ide/shell/DebugController.h"
#include "target/TargetInterface.h"
#include "target/TargetInterfaceHelperFunctions.h"
#include "target/gui/KestrumWindow.h"
#include "target/JtagChainPadding.h"

KestrumTargetWindowHost::KestrumTargetWindowHost(KestrumWindow *window, std::function<ProjectSystem *()> projects)
    : m_window(window), m_projects(std::move(projects))
{
}

bool KestrumTargetWindowHost::connectsTargets() const
{
    return m_window && m_window->connectsTargets();
}

void KestrumTargetWindowHost::connectTargetInterface(TargetInterface *target, ProjectElement *project,
                                                     const QString &configuration)
{
    if (m_window)
        m_window->connectTargetInterface(target, true, project, configuration);
}

TargetInterface *KestrumTargetWindowHost::currentTarget() const
{
    TargetInterface *connected = m_window ? m_window->connectedTarget() : nullptr;
    return connected ? connected : m_inUse;
}

bool KestrumTargetWindowHost::isDebugging() const
{
    return m_window && m_window->isDebugging();
}

void KestrumTargetWindowHost::showTargetLog(bool clear)
{
    if (m_window)
        m_window->showTargetLog(clear);
}

ProjectElement *KestrumTargetWindowHost::activeProject() const
{
    return m_window ? m_window->activeProjectElement() : nullptr;
}

QString KestrumTargetWindowHost::activeOutputFile() const
{
    ProjectElement *project = activeProject();
    if (!m_window || !project)
        return QString();
    return m_window->debugController().executablePath(project, activeConfiguration()).path();
}

QString KestrumTargetWindowHost::activeConfiguration() const
{
    return m_window ? m_window->activeBuildConfiguration() : QString();
}

void KestrumTargetWindowHost::invalidateMemoryWindows()
{
    if (m_window)
        m_window->emit_invalidateMemoryWindows();
}

void KestrumTargetWindowHost::setJtagChainPadding(int device, int preIr, int postIr, int preDr, int postDr)
{
    if (m_window) {
        m_window->setJtagChainPadding(device, preIr, postIr, preDr, postDr);
        return;
    }
    ProjectSystem *projects = m_projects ? m_projects() : nullptr;
    if (projects)
        ::setJtagChainPadding(*projects, activeProject(), preIr, postIr, preDr, postDr);
}

void KestrumTargetWindowHost::displayError(const QString &message)
{
    if (m_window && !message.isEmpty())
        m_window->displayError(message);
}

void KestrumTargetWindowHost::downloadLoadFile(LoadFileInterface *loadFile, const QString &path)
{
    if (!m_window || !m_window->isTargetConnected() || !loadFile)
        return;
    m_window->downloadLoadFile(loadFile, path);
}

void KestrumTargetWindowHost::verifyLoadFile(LoadFileInterface *loadFile, const QString &path)
{
    if (!m_window || !m_window->isTargetConnected() || !loadFile)
        return;
    m_window->verifyLoadFile(loadFile, path, true, false);
}
