// The Targets window's host in the IDE until the embedded flavour connects targets: it connects
// nothing (those commands stay disabled), keeps the target the JTAG exploration puts in use,
// finds the active project and configuration in the main window and shows errors there.
#pragma once

#include "target/gui/TargetWindowHost.h"

#include <QPointer>

#include <functional>

class KestWindow;
class ProjectSystem;

class KestrumTargetWindowHost : public TargetWindowHost {
public:
    // projects: the project system the padding of an explored device is written through.
    KestrumTargetWindowHost(KestWindow *window, std::function<ProjectSystem *()> projects);

    bool connectsTargets() const override { return false; }
    void connectTargetInterface(TargetInterface *, ProjectElement *, const QString &) override {}
    TargetInterface *currentTarget() const override { return m_inUse; }
    void setTargetInUse(TargetInterface *target) override { m_inUse = target; }
    bool isDebugging() const override { return false; }
    ProjectElement *activeProject() const override;
    QString activeConfiguration() const override;
    void showTargetLog(bool) override {}
    // Nothing is ever connected here, so neither is reached.
    void downloadLoadFile(LoadFileInterface *, const QString &) override {}
    void verifyLoadFile(LoadFileInterface *, const QString &) override {}
    void invalidateMemoryWindows() override;
    void setJtagChainPadding(int deviceType, int preIr, int postIr, int preDr, int postDr) override;
    void displayError(const QString &message) override;

private:
    QPointer<KestWindow> m_window;
    std::function<ProjectSystem *()> m_projects;
    TargetInterface *m_inUse = nullptr;
};
