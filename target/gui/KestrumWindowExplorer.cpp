// The embedded window's project explorer: made at start-up, it opens, shows and closes the
// solutions of the window and follows its active project, configuration and selection.
#include "target/gui/KestrumWindow.h"

#include "core/FilePath.h"
#include "debugger/ObjectFileInterface.h"
#include "ide/explorer/ExplorerWiring.h"
#include "ide/explorer/ProjectWindow.h"
#include "ide/shell/DebugController.h"
#include "ide/shell/SessionController.h"
#include "ide/shell/ShellDialogs.h"
#include "target/ProjectProgramming.h"
#include "target/TargetInterface.h"
#include "target/gui/KestProjectTargetInterfaceHelperFunctions.h"
#include "target/gui/KestrumProjectWindow.h"
#include "target/gui/TargetProgrammingHost.h"

#include <QPointer>

// The explorer's target and memory-layout commands, answered by the window.
class KestrumProjectCommands final : public KestrumProjectWindowHost {
public:
    explicit KestrumProjectCommands(KestrumWindow *window) : window(window) {}
    TargetInterface *connectedTarget() const override { return window ? window->connectedTarget() : nullptr; }
    bool isBusy() const override
    {
        return !window || window->isDebugging() || window->ideState() == KestWindow::Building || window->isInsideRun();
    }
    void openFile(const QString &path) override
    {
        if (window)
            window->openFile(FilePath(path));
    }
    void programProject(ProjectElement *project, const QString &configuration, unsigned commandId) override
    {
        if (window)
            window->programProject(project, configuration, commandId);
    }
    void showError(const QString &text) override
    {
        if (window)
            window->showError(text);
    }

private:
    QPointer<KestrumWindow> window;
};

void KestrumWindow::programProject(ProjectElement *project, const QString &configuration, unsigned commandId)
{
    if (!m_connected || !project || isInsideRun())
        return;
    if (!debugController().checkProjectUpToDate(project, configuration) || !m_connected)
        return;
    if (m_projectHelpers)
        m_projectHelpers->setProject(project, configuration);
    showTargetLog(false);
    TargetProgrammingHost host(this, [this] { emit invalidateMemoryWindows(); });
    ::programProject(*m_connected, projectLoadFiles(), project, configuration, commandId, host);
}

QWidget *KestrumWindow::createProjectWindow()
{
    auto *explorer = new KestrumProjectWindow(this, shellContext, std::make_unique<KestrumProjectCommands>(this));
    explorer->hide();
    // The size columns read the flavour's object files.
    explorer->setOutputSizes([this](const QString &path, ItemStatistics &sizes) {
        ObjectFileInterface *objectFile = createObjectFileInterface(path);
        if (!objectFile)
            return false;
        // Handed back however the reading ends.
        struct Release {
            KestrumWindow *window;
            ObjectFileInterface *objectFile;
            ~Release() { window->releaseObjectFileInterface(objectFile); }
        } release{this, objectFile};
        sizes.code = objectFile->codeSize();
        sizes.data = objectFile->dataSize();
        sizes.readOnly = objectFile->constSize();
        return true;
    });
    explorer->setVersionControlLog([this] { return sourceControlLog(); });
    // The solution's working copy is found through start-up's host; the background status
    // query reports to this window, which hands its results back to the explorer.
    explorer->setSourceControlHost([this] { return sourceControlHost(); });
    explorer->setStatusEventReceiver(this);
    // Compare shows the repository copy against the file in the window's File Difference dialog.
    explorer->setDiffViewer([this, explorer](const QString &leftTitle, const QString &rightTitle,
                                             const QStringList &leftLines, const QStringList &rightLines,
                                             const QString &heading) {
        dialogs().execFileDifference(explorer, leftTitle, rightTitle, leftLines, rightLines, heading);
    });
    attachExplorer(*this, explorer);
    // The editors add files and follow the explorer through it.
    editorWindowSet().project = explorer;
    return explorer;
}
