// The embedded-target main window: what every target flavour shares: the connection of one
// target at a time, the debug sessions on it, the project's load files with download and
// verify, the load-file views and STAPL runs, and the project explorer with the target's
// memory commands (KestrumWindowExplorer.cpp).
#pragma once

#include "ide/editor/kest/KestEditorWindows.h"
#include "debugger/SymbolicDebuggerInterface.h"
#include "ide/shell/KestWindow.h"
#include "target/ProjectLoadFileList.h"
#include "target/TargetIOServer.h"
#include "target/gui/InterruptAction.h"

#include <QPointer>

#include <memory>
#include <optional>
#include <vector>

class BuildLog;
class ConnectionSelector;
class DropdownAction;
class KestAction;
class KestComboAction;
class KestPopupMenu;
class QActionGroup;
class AddressMap;
class KestProjectTargetInterfaceHelperFunctions;
class KestrumLoadFileList;
class STAPLLog;
class STAPLScriptLog;
class LoadFileFactory;
class QTimer;
class TargetInterface;
class TargetIOServerTerminal;
class TargetIOServerWindow;

class KestrumWindow : public KestWindow, public KestEditorWindowsHost, public TargetIOServerHelperFunctions {
    Q_OBJECT
    // Kept in the session file: the target to connect when a debug start finds none.
    Q_PROPERTY(QString autoConnectTarget READ autoConnectTarget WRITE setAutoConnectTarget)
    Q_PROPERTY(uint autoConnectCapabilities READ autoConnectCapabilities WRITE setAutoConnectCapabilities)
    // What a step file reads of a session: the IDE state, the function and line the program
    // stopped at ("_leaf main.c:41"), and the status it ended with (-1 while it has not).
    // Not for the session file.
    Q_PROPERTY(int debugState READ ideState STORED false)
    Q_PROPERTY(QString stopLocation READ stopLocation STORED false)
    Q_PROPERTY(int exitStatus READ exitStatusText STORED false)
    Q_PROPERTY(QString perspective READ currentPerspective STORED false)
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
    // The editors' navigation commands follow the language host's service.
    bool languageServiceAvailable() const override;
    // The base's capability queries from the connected target's capability bits; while none
    // is connected from those of the target connected last (or restored with the session),
    // except what only a connected target can do.
    bool debugCapability(int query) const override;
    // Without the run capability but with the debug one (the simulator), a program runs only
    // under the debugger.
    static bool runsOnlyUnderTheDebugger(uint capabilities);
    bool isDebugging() const;
    // The connected target's name and capabilities, else those of the one connected last.
    QString autoConnectTarget() const;
    uint autoConnectCapabilities() const;
    // What a start connects when no target is: the one the session remembers while the Targets
    // window lists it, else (nothing remembered) the list's simulator; null when neither is.
    TargetInterface *targetToConnect() const;
    // Connects targetToConnect() for the project when nothing is connected; says in one line
    // what to do when there is nothing to connect. True when a target is connected afterwards.
    bool connectTargetToDebug(ProjectElement *project, const QString &configuration);
    // The target to connect next; the connected one is let go (after asking when a session
    // runs). The capabilities stand in for a target's until one connects.
    void setAutoConnectTarget(const QString &name);
    void setAutoConnectCapabilities(uint capabilities) { m_lastCapabilities = capabilities; }
    // The Output page "&Target", made on first use.
    BuildLog *targetLog();
    // Brings the target log forward, emptied first when asked.
    void showTargetLog(bool clear);
    // The Targets window's menu at the point (the status bar's target label asks for it).
    void targetContextMenuRequested(const QPoint &point);
    // Brings the target log forward and adds the text to it as an error.
    void logTargetError(const QString &text);
    // The searchable chooser of the Targets window's connections as a popup over the editor
    // group (Find Connection); taking a row connects that target. Null without a Targets window.
    ConnectionSelector *findTargetConnection();
    // The position of the device chosen in the JTAG chain, written into the active project's
    // "Common" configuration as its chain padding (the device is not used).
    virtual void setJtagChainPadding(int device, int preIr, int postIr, int preDr, int postDr);

    DiagnosticParser *createDiagnosticParser() override { return nullptr; }
    ObjectFileInterface *createObjectFileInterface(const QString &) override { return nullptr; }
    void releaseObjectFileInterface(ObjectFileInterface *) override {}
    // The project explorer, which then opens and closes the window's solutions (KestrumProjectWindow.cpp).
    QWidget *createProjectWindow() override;
    // The explorer's target command on the project's load files (the steps of programCommandId)
    // on the connected target, once the project is built; throws HException.
    void programProject(ProjectElement *project, const QString &configuration, unsigned commandId);
    // True without a debug session or when the user agrees to end it ("Stop debugging?"),
    // which ends it; "Environment/Build/Confirm Debugger Stop" off agrees without asking.
    bool confirmStopDebugging() override;
    // A solution closes without its target: the session ends (after asking) and the target
    // is let go first.
    bool queryCloseSolution(const QString &title) override;
    // Another configuration is another program: the target is let go (after asking).
    void buildConfigurationChanged(ProjectElement *project, const QString &configuration) override;
    // The base's handling, and the toolchain root directory setting followed (below).
    void settingChanged(const QString &key) override;
    // "Environment/Build/Tool Chain Root Directory" becomes the default of the projects'
    // "build_toolchain_directory": a project that sets none finds its tools there.
    void applyToolchainRootDirectory();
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
    // The program's console: the terminal of the "DebugTerminalWindow" dock window.
    TargetIOServerTerminal *debugTerminal() const;
    TargetIOServerWindow *debugTerminalWindow() const { return m_terminalWindow; }
    // True while the debug timer polls a running program.
    bool isPolling() const;
    // True while a run of the target is on the stack below the event pump.
    bool isInsideRun() const { return m_runDepth > 0; }
    // The status the program ended with, when it has.
    bool programHasExited() const { return m_exited; }
    QString stopLocation();
    int exitStatusText() const { return m_exited ? m_exitStatus : -1; }
    int programExitStatus() const { return m_exitStatus; }
    // The start expression the current program was handed; empty without a session.
    QString currentStartAddress() const { return m_current ? m_current->startAddress : QString(); }

    // ---- Controls that follow the target (KestrumWindowControls.cpp).
    // Binds the project to the targets' callbacks and rebuilds the counter and interrupt
    // controls for the connected target.
    void selectSessionEntry(ProjectElement *project, const QString &configuration);
    // "Raise " + name + " Interrupt" in the Raise Interrupt menu; the first source is selected.
    void addInterruptAction(int identifier, const QString &name, const QString &description);
    void interruptPressed();
    void interruptSourceToggled(bool on);
    void debugInterruptsClicked();
    // Only a change of the program's interrupt enable reaches the debugger.
    void debugInterruptsToggled(bool enable);
    void switchProjectMenuAboutToShow();
    void switchProjectSelected(int index);
    // The base's state, then the interrupt controls and the program selector.
    void setState(int state) override;
    DropdownAction *raiseInterruptAction() const { return m_raiseInterrupt; }
    const std::vector<InterruptAction *> &interruptActions() const { return m_interruptActions; }
    KestAction *enableInterruptsAction() const { return m_enableInterrupts; }
    KestAction *disableInterruptsAction() const { return m_disableInterrupts; }
    KestAction *cycleCounterResetAction() const { return m_cycleReset; }
    KestAction *cycleCounterPauseAction() const { return m_cyclePause; }
    KestAction *cycleCounterStartAction() const { return m_cycleStart; }
    KestComboAction *switchProjectAction() const { return m_switchProjectAction; }
    KestPopupMenu *switchProjectMenu() const { return m_switchProjectMenu; }

    // ---- Around the program's start (KestrumWindowRun.cpp).
    // With "Target/Enable Processor Check" on, a project processor the connected target does
    // not match is run only when the user says so; true to go on.
    bool checkTargetProcessor(ProjectElement *project, const QString &configuration);
    // Brings the target log forward for a download when "Debugging/Show Transcript On Load" is on.
    void showTargetTranscript(bool clear);
    // The project's "Working Directory" becomes the process's; a failure is ignored.
    void changeToWorkingDirectory(const QString &configuration);
    // After the programs started: the terminal comes up again once each for output and input,
    // the debug I/O service gets the "Command Arguments", and the Output window and terminal
    // are hidden or cleared as the settings say.
    void startProgramRun(const QString &configuration);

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
    // A popup of the start, pause and reset actions at the point.
    void cycleCounterMenuRequested(const QPoint &point);

    // The debug I/O service's callbacks.
    void reportTargetError(const QString &message) override;
    void breakTarget() override;
    // The terminal comes up once per start for output and once for a wait for input.
    void revealTerminalForInput() override;
    void revealTerminalForOutput() override;
    void programExited(int status) override;
    // Once the session of a program that printed has ended (stopDebugging), its console is
    // shown again: the end goes back to the Standard layout, which would hide what it printed.
    void showConsoleOfEndedProgram();
    // A program file's symbols loaded at an address, with a breakpoint at the location when
    // one is given; or dropped, with every breakpoint made again (KestrumWindowDebugInformation.cpp).
    void loadDebugInformation(const QString &fileName, uint32_t address, const QString *location) override;
    void unloadDebugInformation(const QString &fileName) override;
    // A file named by the program, resolved against the project in use.
    QString programFileOfRequest(const QString &fileName) const;

    // True while the connection is watched for a loss outside the IDE (the target asked for it).
    bool isWatchingConnection() const;

public slots:
    void pollDebugger();
    // Every second while watched: a target that no longer answers as connected, or that fails
    // to answer, is let go and "Target connection has been lost" is logged once.
    void pollExternalDisconnection();

protected:
    // The base's status tick, and the cycle counter refreshed on it while a target is connected.
    void timerEvent(QTimerEvent *event) override;
    // The flavour's host callbacks for its targets; the window binds the project in use to them.
    void setProjectHelperFunctions(KestProjectTargetInterfaceHelperFunctions *helpers);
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
    // The status bar's Stop button while the target is programmed.
    class StopButton {
    public:
        explicit StopButton(KestrumWindow &window);
        ~StopButton();
        StopButton(const StopButton &) = delete;
        StopButton &operator=(const StopButton &) = delete;

    private:
        KestrumWindow &m_window;
    };
    QString projectProperty(const char *name, const QString &configuration) const;
    // The processor the project's "Target" property group selects; empty when none.
    QString projectProcessor(ProjectElement *project, const QString &configuration) const;
    void createTargetControls();
    void releaseInterruptSources();
    void rebuildInterruptSources();
    void releaseSessionLoadFiles(DebugSession &session);
    void registerEmbeddedFileTypes();
    void compareAfterFailedVerify(LoadFileListEntry &entry);
    void releaseTarget();
    void showConnectionStatus();
    void createSession(ProjectElement *project, const QString &configuration);
    // The project's session, then with "Debug Dependent Projects" one per program it depends on.
    void createSessions(ProjectElement *project, const QString &configuration);
    // The project helpers answer for the session's own project.
    void bindProjectHelpers(const DebugSession &session);
    void prepareSession(DebugSession &session, int mode);
    void setStartupBreakpoints(DebugSession &session);
    // The execution trace window's switch, handed to the current debugger.
    void applyTraceSwitch();
    void startTimer();
    void enterStopped();
    // Shows the counter label for a target with a counter, hides it otherwise.
    void showCycleCounterFor(TargetInterface *target);
    void setCycleCounting(bool counting);

    KestEditorWindows windowsOfEditors;
    KestProjectTargetInterfaceHelperFunctions *m_projectHelpers = nullptr;
    TargetInterface *m_connected = nullptr;
    QString m_lastTargetName;
    unsigned m_lastCapabilities = 0;
    QPointer<BuildLog> m_targetLog;
    TargetIOServerWindow *m_terminalWindow = nullptr;
    std::unique_ptr<KestrumLoadFileList> m_loadFileList;
    std::unique_ptr<STAPLScriptLog> m_staplLog;
    std::unique_ptr<TargetIOServer> m_ioServer;
    QTimer *m_debugTimer = nullptr;
    QTimer *m_disconnectTimer = nullptr;
    bool m_checkingConnection = false;
    std::vector<std::unique_ptr<DebugSession>> m_sessions;
    DebugSession *m_current = nullptr;
    // A run is on the stack below the event pump: stop requests wait until it returns.
    int m_runDepth = 0;
    // The run guard: counts a run of the target for as long as it is on the stack.
    struct RunDepth {
        explicit RunDepth(int &depth) : m_depth(depth) { ++m_depth; }
        ~RunDepth() { --m_depth; }
        int &m_depth;
    };
    bool m_stopAfterRun = false;
    // Set while Execute starts a run under the debugger: no breakpoint is set, nothing stops.
    bool m_runOnly = false;
    bool m_restartAfterRun = false;
    struct PendingConnection {
        TargetInterface *target = nullptr;
        bool interactive = false;
        ProjectElement *project = nullptr;
        QString configuration;
    };
    std::optional<PendingConnection> m_connectAfterRun;
    QActionGroup *m_interruptGroup = nullptr;
    KestPopupMenu *m_interruptMenu = nullptr;
    DropdownAction *m_raiseInterrupt = nullptr;
    std::vector<InterruptAction *> m_interruptActions;
    QPointer<InterruptAction> m_selectedInterrupt;
    KestAction *m_enableInterrupts = nullptr;
    KestAction *m_disableInterrupts = nullptr;
    bool m_showingInterruptState = false;
    KestAction *m_cycleReset = nullptr;
    KestAction *m_cyclePause = nullptr;
    KestAction *m_cycleStart = nullptr;
    KestComboAction *m_switchProjectAction = nullptr;
    KestPopupMenu *m_switchProjectMenu = nullptr;
    uint32_t m_cycleBase = 0;
    uint32_t m_cycleFrozen = 0;
    uint32_t m_cyclePauseMark = 0;
    bool m_cycleCounting = true;
    bool m_revealForOutput = false;
    bool m_revealForInput = false;
    bool m_exited = false;
    int m_exitStatus = 0;
    // The exit report that waits for the run to return and the session to end.
    QString m_exitMessage;
};
