// The IDE's main window for MSP430 work: it makes the MSP430 project system, the one project
// system of the IDE, which opens, builds and cleans the solution, and the target classes with
// the host callbacks they answer to, the debugger of a session, and the emulation-module (EEM)
// windows with the commands of their control dialogs, which only a JTAG target enables.
#pragma once

#include "target/gui/VobjKestrumWindow.h"

#include <memory>
#include <vector>

class KestDockWindow;
class KestAction;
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

    // The EEM commands follow the connected target.
    void setState(int state) override;
    // The registers, state storage, triggers and trigger sequencer windows, in that order.
    const std::vector<KestDockWindow *> &emulationWindows() const { return m_emulationWindows; }

    // The templates every MSP430 start uses: the installation's, then each target package's.
    static QString standardTemplatesFile();

private:
    void createEmulationWindows();

    std::unique_ptr<MSP430ProjectSystem> m_projects;
    std::vector<KestDockWindow *> m_emulationWindows;
    // Clock control, sequencer control, state storage control.
    std::vector<KestAction *> m_emulationCommands;
    std::unique_ptr<KestProjectTargetInterfaceHelperFunctions> m_targetHelpers;
    std::unique_ptr<TargetInterfaceFactory> m_targetFactory;
};
