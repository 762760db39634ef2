// What the Targets window asks of the main window it lives in: the connection of one target at
// a time, the debug state, the active project, and the places its results go. The flavour
// window that connects targets answers it; until then a host may say it connects nothing, and
// the window keeps those commands disabled rather than doing nothing.
#pragma once

#include <QString>

class LoadFileInterface;
class ProjectElement;
class TargetInterface;

class TargetWindowHost {
public:
    virtual ~TargetWindowHost() = default;

    // False: connect, disconnect, reconnect and reset are disabled, and no target is ever
    // connected through the window.
    virtual bool connectsTargets() const = 0;
    // Connects the target for the project and configuration; null disconnects the connected one.
    virtual void connectTargetInterface(TargetInterface *target, ProjectElement *project, const QString &configuration) = 0;
    // The target connected last (or put in use), null after a disconnect.
    virtual TargetInterface *currentTarget() const = 0;
    // Makes a target current without connecting it; null clears it.
    virtual void setTargetInUse(TargetInterface *target) = 0;
    virtual bool isDebugging() const = 0;
    virtual ProjectElement *activeProject() const = 0;
    virtual QString activeConfiguration() const = 0;
    // The path of the active project's output file in the active configuration (empty when
    // there is none): what the programming dialog offers when no file was chosen before.
    virtual QString activeOutputFile() const { return QString(); }
    // Shows the target's output before a connection (cleared when asked).
    virtual void showTargetLog(bool clear) = 0;
    // Resets the connected target and downloads the file to it; verifies the target against
    // it. Reached only while a target is connected.
    virtual void downloadLoadFile(LoadFileInterface *loadFile, const QString &path) = 0;
    virtual void verifyLoadFile(LoadFileInterface *loadFile, const QString &path) = 0;
    // Memory views read again after a memory operation.
    virtual void invalidateMemoryWindows() = 0;
    // The chain position of the device chosen in the JTAG exploration becomes the active
    // project's padding; the device type is not used.
    virtual void setJtagChainPadding(int deviceType, int preIr, int postIr, int preDr, int postDr) = 0;
    // Shows an error the window met outside a command (at start-up, in a timer).
    virtual void displayError(const QString &message) = 0;
};
