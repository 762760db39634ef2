// The Targets window's host in the IDE: the embedded main window connects, disconnects and
// reports the debug state; without one, or in one that connects nothing, those commands stay
// disabled. It
// keeps the target the JTAG exploration puts in use, finds the active project and configuration
// in the main window and shows errors there.
#pragma once

#include "target/gui/TargetWindowHost.h"

#include <QPointer>

#include <functional>

class KestrumWindow;
class ProjectSystem;

class KestrumTargetWindowHost : public TargetWindowHost {
public:
    // projects: the project system the padding of an explored device is written through.
    KestrumTargetWindowHost(KestrumWindow *window, std::function<ProjectSystem *()> projects);

    bool connectsTargets() const override;
    void connectTargetInterface(TargetInterface *target, ProjectElement *project, const QString &configuration) override;
    // The connected target, else the one put in use.
    TargetInterface *currentTarget() const override;
    void setTargetInUse(TargetInterface *target) override { m_inUse = target; }
    bool isDebugging() const override;
    ProjectElement *activeProject() const override;
    QString activeOutputFile() const override;
    QString activeConfiguration() const override;
    void showTargetLog(bool clear) override;
    // Throws HException when the target fails, and "Verify failed" on a mismatch.
    void downloadLoadFile(LoadFileInterface *loadFile, const QString &path) override;
    void verifyLoadFile(LoadFileInterface *loadFile, const QString &path) override;
    void invalidateMemoryWindows() override;
    void setJtagChainPadding(int deviceType, int preIr, int postIr, int preDr, int postDr) override;
    void displayError(const QString &message) override;

private:
    QPointer<KestrumWindow> m_window;
    std::function<ProjectSystem *()> m_projects;
    TargetInterface *m_inUse = nullptr;
};
