#include "target/gui/KestrumTargetWindowHost.h"

#include "ide/shell/KestWindow.h"
#include "target/JtagChainPadding.h"

KestrumTargetWindowHost::KestrumTargetWindowHost(KestWindow *window, std::function<ProjectSystem *()> projects)
    : m_window(window), m_projects(std::move(projects))
{
}

ProjectElement *KestrumTargetWindowHost::activeProject() const
{
    return m_window ? m_window->activeProjectElement() : nullptr;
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

void KestrumTargetWindowHost::setJtagChainPadding(int, int preIr, int postIr, int preDr, int postDr)
{
    ProjectSystem *projects = m_projects ? m_projects() : nullptr;
    if (projects)
        ::setJtagChainPadding(*projects, activeProject(), preIr, postIr, preDr, postDr);
}

void KestrumTargetWindowHost::displayError(const QString &message)
{
    if (m_window && !message.isEmpty())
        m_window->displayError(message);
}
