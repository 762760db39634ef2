// The embedded-target main window: what every target flavour shares: the connection of one
// target at a time, the debug sessions on it, the project's load files with download and
// verify, the load-file views and STAPL runs. The project window is not built yet: its
// operation answers "nothing here".
#pragma once

#include "ide/editor/kest/KestEditorWindows.h"
#include "debugger/SymbolicDebuggerInterface.h"
#include "ide/shell/KestWindow.h"
#include "target/ProjectLoadFileList.h"
#include "target/TargetIOServer.h"

#include <QPointer>

#include <memory>
#include <optional>
#include <vector>

class BuildLog;
class AddressMap;
class KestProjectTargetInterfaceHelperFunctions;
class KestrumLoadFileList;
class STAPLLog;
class STAPLScriptLog;
class LoadFileFactory;
class QTimer;
class TargetInterface;

class KestrumWindow : public KestWindow, public KestEditorWindowsHost, public TargetIOServerHelperFunctions {
    Q_OBJECT
    Q_PROPERTY(QString autoConnectTarget READ autoConnectTarget)
    Q_PROPERTY(uint autoConnectCapabilities READ autoConnectCapabilities)
    // What a step file reads of a session: the IDE state, the function and line the program
    // stopped at ("_leaf main.c:41"), and the status it ended with (-1 while it has not).
    Q_PROPERTY(int debugState READ ideState)
    Q_PROPERTY(QString stopLocation READ stopLocation)
    Q_PROPERTY(int exitStatus READ exitStatusText)
    Q_PROPERTY(QString perspective READ currentPerspective)
public:
    KestrumWindow();
    ~KestrumWindow() override;

    // ---- Target connection (KestrumWindowConnection.cpp). The connected target belongs to the
    // Targets window; the window only holds it while it is connected.
    // Connects the target for the project in the configuration; a null target only disconnects.
    // Interactive: a running session is stopped only after the user agrees, and a failure is
    // shown in a box as well as in the target log.
    void connectTargetInterface(TargetInterface *target, bool interactive = true, ProjectElement *project = nullptr,
                                const QString &configuration = QString());
    void disconnectTarget();
    TargetInterface *connectedTarget() const { return m_connected; }
    // False until a flavour lends the targets its host callbacks: then nothing can connect.
    bool connectsTargets() const { return m_projectHelpers != nullptr; }
    bool isTargetConnected() const override;
    bool isDebugging() const;
    // The connected target's name and capabilities, else those of the one connected last.
    QString autoConnectTarget() const;
    uint autoConnectCapabilities() const;
    // The Output page "&Target", made on first use.
    BuildLog *targetLog();
    // Brings the target log forward, emptied first when asked.
    void showTargetLog(bool clear);
    // Brings the target log forward and adds the text to it as an error.
    void logTargetError(const QString &text);

    DiagnosticParser *createDiagnosticParser() override { return nullptr; }
    ObjectFileInterface *createObjectFileInterface(const QString &) override { return nullptr; }
    void releaseObjectFileInterface(ObjectFileInterface *) override {}
    QWidget *createProjectWindow() override { return nullptr; }
    bool confirmStopDebugging() override { return true; }
    // ---- Load files (KestrumWindowLoadFiles.cpp).
    // Loads and runs the project without a debug session, or verifies the target against it.
    void debugExecute(ProjectElement *project, const QString &configuration) override;
    void debugVerify(ProjectElement *project, const QString &configuration) override;
    void debugExecuteVerify(ProjectElement *project, const QString &configuration, bool execute);
    // The project's load files as the IDE opens them (asking for a missing load address).
    ProjectLoadFileList &projectLoadFiles();
    // Programs the files as one target operation: sorted by address, refused before anything is
    // erased when two overlap, verified afterwards when the target can and the user wants it.
    void downloadLoadFiles(ProjectLoadFiles &files, bool useModified);
    // False at the first file that differs, after offering to compare; the success box only
    // when asked for.
    bool verifyLoadFiles(ProjectLoadFiles &files, bool useModified, bool showSuccess, bool afterDownload);
    // One file, for the Targets window's file commands: the target is reset first.
    void downloadLoadFile(LoadFileInterface *loadFile, const QString &path);
    void verifyLoadFile(LoadFileInterface *loadFile, const QString &path, bool showSuccess, bool afterDownload);
    // The flavour's disassembly of a block of bytes for a load-file view: one line per
    // instruction, each entered in the table as (address, length, line from 1).
    virtual void disassembleBlock(ProjectElement *project, const QString &configuration, uint32_t address,
                                  uint32_t length, const uint8_t *bytes, QStringList &lines, AddressMap &lineTable);
    // Shows the load-file view of the file, made on first use.
    void openLoadFileView(const QString &path, const QString &format);
    // STAPL files (".jam", ".stapl", ".stp") play on the connected target; the rest as before.
    void runScript(const FilePath &path, const QString &text) override;
    // The Output page "STAPL Script" that every run writes to.
    STAPLLog &staplLog();
    // Shows the editor in the left editor group with the focus.
    void showEditor(QWidget *editor);

    // The windows the editors talk to; start-up fills them in as it makes the windows.
    KestEditorWindows editorWindows() const override { return windowsOfEditors; }
    KestEditorWindows &editorWindowSet() { return windowsOfEditors; }

    // ---- Debug sessions (KestrumWindowSession.cpp): one per connection, for the project the
    // target was connected for. The simulator runs inside the 1 ms debug timer's slot.
    // Mode bits: 1 reset, 2 download, 4 stop at the entry point.
    void startDebugging(ProjectElement *project, const QString &configuration, int mode) override;
    void stopDebugging() override;
    void debugStopClicked() override;
    void debugRestartClicked() override;
    void debugGo() override;
    void debugBreak() override;
    void debugStep(bool into, int byInstruction) override;
    void debugStepOut(int count) override;
    SymbolicDebuggerInterface *currentDebugger() override;
    // The flavour's debugger for the project on the target; null when it has none.
    virtual SymbolicDebuggerInterface *createDebugger(ProjectElement *project, const QString &configuration,
                                                      TargetInterface *target, TargetIOServer *ioServer);
    // The flavour's load files; null when it reads none.
    virtual LoadFileFactory *loadFileFactory() const { return nullptr; }
    TargetIOServer *targetIOServer() const { return m_ioServer.get(); }
    TargetIOServerTerminalInterface *debugTerminal() const { return m_terminal.get(); }
    // True while the debug timer polls a running program.
    bool isPolling() const;
    // True while a run of the target is on the stack below the event pump.
    bool isInsideRun() const { return m_runDepth > 0; }
    // The status the program ended with, when it has.
    bool programHasExited() const { return m_exited; }
    QString stopLocation();
    int exitStatusText() const { return m_exited ? m_exitStatus : -1; }
    int programExitStatus() const { return m_exitStatus; }

    // ---- Cycle counter (KestrumWindowCycleCounter.cpp): the target's count since the last
    // reset of the counter, without what ran while it was paused.
    uint32_t cycleCount() const;
    void cycleCounterReset();
    void cycleCounterPause();
    void cycleCounterStart();
    bool cycleCounterCounting() const { return m_cycleCounting; }
    // " 1,234,567 Cycles " with capability bit 9, " ... Instructions " with bit 12, else empty.
    static QString cycleCounterText(uint32_t count, unsigned capabilities);
    // The status bar's counter label follows the count.
    void updateCycleCounterDisplay();

    // The debug I/O service's callbacks.
    void reportTargetError(const QString &message) override;
    void breakTarget() override;
    void revealTerminalForInput() override {}
    void revealTerminalForOutput() override {}
    void programExited(int status) override;
    // A program file's symbols loaded at an address, with a breakpoint at the location when
    // one is given; or dropped, with every breakpoint made again (KestrumWindowDebugInformation.cpp).
    void loadDebugInformation(const QString &fileName, uint32_t address, const QString *location) override;
    void unloadDebugInformation(const QString &fileName) override;
    // A file named by the program, resolved against the project in use.
    QString programFileOfRequest(const QString &fileName) const;

public slots:
    void pollDebugger();

protected:
    // The flavour's host callbacks for its targets; the window binds the project in use to them.
    void setProjectHelperFunctions(KestProjectTargetInterfaceHelperFunctions *helpers) { m_projectHelpers = helpers; }
    KestProjectTargetInterfaceHelperFunctions *projectHelperFunctions() const { return m_projectHelpers; }

private:
    // One program being debugged on the connected target.
    struct DebugSession {
        ~DebugSession();
        KestrumWindow *window = nullptr;
        ProjectElement *project = nullptr;
        QString configuration;
        std::unique_ptr<SymbolicDebuggerInterface> debugger;
        // The start expression handed to the debugger: "0x" and hexadecimal digits,
        // "0xffffffff" (not from the entry point) or empty.
        QString startAddress;
        // Loaded when the session starts, released when it stops.
        ProjectLoadFiles loadFiles;
    };
    void releaseSessionLoadFiles(DebugSession &session);
    void registerEmbeddedFileTypes();
    void compareAfterFailedVerify(LoadFileListEntry &entry);
    void releaseTarget();
    void showConnectionStatus();
    void createSession(ProjectElement *project, const QString &configuration);
    void prepareSession(DebugSession &session, int mode);
    void setStartupBreakpoints(DebugSession &session);
    void startTimer();
    void enterStopped();
    // Shows the counter label for a target with a counter, hides it otherwise.
    void showCycleCounterFor(TargetInterface *target);

    KestEditorWindows windowsOfEditors;
    KestProjectTargetInterfaceHelperFunctions *m_projectHelpers = nullptr;
    TargetInterface *m_connected = nullptr;
    QString m_lastTargetName;
    unsigned m_lastCapabilities = 0;
    QPointer<BuildLog> m_targetLog;
    std::unique_ptr<KestrumLoadFileList> m_loadFileList;
    std::unique_ptr<STAPLScriptLog> m_staplLog;
    std::unique_ptr<TargetIOServerTerminalInterface> m_terminal;
    std::unique_ptr<TargetIOServer> m_ioServer;
    QTimer *m_debugTimer = nullptr;
    std::vector<std::unique_ptr<DebugSession>> m_sessions;
    DebugSession *m_current = nullptr;
    // A run is on the stack below the event pump: stop requests wait until it returns.
    int m_runDepth = 0;
    bool m_stopAfterRun = false;
    bool m_restartAfterRun = false;
    struct PendingConnection {
        TargetInterface *target = nullptr;
        bool interactive = false;
        ProjectElement *project = nullptr;
        QString configuration;
    };
    std::optional<PendingConnection> m_connectAfterRun;
    uint32_t m_cycleBase = 0;
    uint32_t m_cycleFrozen = 0;
    uint32_t m_cyclePauseMark = 0;
    bool m_cycleCounting = true;
    bool m_exited = false;
    int m_exitStatus = 0;
};
