// The IDE's main window for MSP430 work: it makes the MSP430 project system, the one project
// system of the IDE, which opens, builds and cleans the solution, and the target classes with
// the host callbacks they answer to. The emulation-module windows and debug sessions are not
// built yet.
#pragma once

#include "target/gui/VobjKestrumWindow.h"

#include <memory>

class KestProjectTargetInterfaceHelperFunctions;
class MSP430ProjectSystem;
class TargetInterfaceFactory;

class MSP430KestrumWindow : public VobjKestrumWindow {
    Q_OBJECT
public:
    // The templates file may name several files (';'-separated, with macros and wild cards).
    explicit MSP430KestrumWindow(const QString &projectTemplatesFile);
    ~MSP430KestrumWindow() override;

    MSP430ProjectSystem *msp430ProjectSystem() const { return m_projects.get(); }
    // The target classes the Targets window makes connections of.
    TargetInterfaceFactory *targetInterfaceFactory() const { return m_targetFactory.get(); }

    SymbolicDebuggerInterface *createDebugger(ProjectElement *project, const QString &configuration,
                                              TargetInterface *target, TargetIOServer *ioServer) override;

    // The templates every MSP430 start uses: the installation's, then each target package's.
    static QString standardTemplatesFile();

private:
    std::unique_ptr<MSP430ProjectSystem> m_projects;
    std::unique_ptr<KestProjectTargetInterfaceHelperFunctions> m_targetHelpers;
    std::unique_ptr<TargetInterfaceFactory> m_targetFactory;
};
