// How the IDE answers a target: its messages go to the target log, questions and choices are
// asked in boxes over the main window, and a long target operation keeps the window alive by
// pumping the event loop, but only every few milliseconds so a running simulator keeps its speed.
#pragma once

#include "target/ProjectTargetInterfaceHelperFunctions.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QWidget>

#include <functional>

class BuildLog;
class ScriptSystem;
class SymbolicDebuggerInterface;
class TargetIOServerTerminalInterface;

class KestProjectTargetInterfaceHelperFunctions : public ProjectTargetInterfaceHelperFunctions {
public:
    // log: the target log, made on first use by its owner; dialogs: the boxes' parent.
    KestProjectTargetInterfaceHelperFunctions(QWidget *dialogs, std::function<BuildLog *()> log);

    // The shortest time between two pumps of the event loop.
    static constexpr int pumpIntervalMs = 5;
    // A pump never takes longer than this.
    static constexpr int pumpLimitMs = 3000;

    void progress(int64_t done, int64_t total, const QString &caption, const QString &unit, bool flag) override;
    void addBuildLogMessage(const QString &text, bool error, bool marked) override;
    void addLogMessage(const QString &text) override;
    void addLogError(const QString &text) override;
    // "Target system query", Yes or No.
    bool askYesNo(const QString &text) override;
    void beginLogGroup(const QString &text, bool selectable, bool timeStamped, bool third) override;
    void endLogGroup(const QString &text) override;
    void setDifferentialDownload(bool on) { m_differential = on; }
    bool differentialDownloadEnabled() override { return m_differential; }
    // The current debugger evaluates in no particular location; 0 when there is none or the
    // text does not evaluate.
    uint64_t evaluateExpression(const QString &text) override;
    bool constantValue(uint32_t address, bool narrow, uint64_t &value) override;
    void processEvents() override;
    // A target's script runs in the IDE's script system, but never inside a script that is
    // already running: then it answers true without running.
    bool runScript(const QString &program, const QString &fileName) override;
    QStringList evaluateScript(const QString &program, const QString &fileName) override;
    // The window's current debugger (null when none) and its script system.
    void setDebugger(std::function<SymbolicDebuggerInterface *()> debugger) { m_debugger = std::move(debugger); }
    void setScriptSystem(std::function<ScriptSystem *()> scripts) { m_scripts = std::move(scripts); }
    QString chooseItem(const QString &caption, const QString &label, const QStringList &items,
                       const QString &current) override;
    QString askText(const QString &caption, const QString &label, const QString &initial) override;
    // The text goes to the debug terminal, which comes up for it; what was typed there comes
    // back, never more than the buffer holds. Without a terminal the buffer comes back empty.
    char *terminalText(char *buffer, std::size_t bufferSize) override;
    // The window's debug terminal, and what shows it for program output.
    void setDebugTerminal(TargetIOServerTerminalInterface *terminal, std::function<void()> revealForOutput)
    {
        m_terminal = terminal;
        m_revealForOutput = std::move(revealForOutput);
    }
    // The window's cancel flag (its Stop button and Escape), which long target operations read.
    void setCancelQuery(std::function<bool()> cancelled) { m_cancelled = std::move(cancelled); }
    bool isCancelRequested() override { return m_cancelled && m_cancelled(); }

    // The main window's progress display. A progress whose caption begins with '$' (the mark of
    // the trace and execution count windows) goes there, with the reports that continue it;
    // other reports only pump the event loop.
    using DisplayProgress = std::function<void(int done, int total, const QString &caption, const QString &unit,
                                               bool blockInput)>;
    void setProgressDisplay(DisplayProgress display) { m_display = std::move(display); }

    // How many times the event loop was pumped (benchmarks and tests watch it).
    int pumpCount() const { return m_pumps; }

private:
    QPointer<QWidget> m_dialogs;
    std::function<BuildLog *()> m_log;
    bool m_differential = true;
    QElapsedTimer m_sincePump;
    int m_pumps = 0;
    TargetIOServerTerminalInterface *m_terminal = nullptr;
    std::function<void()> m_revealForOutput;
    std::function<bool()> m_cancelled;
    DisplayProgress m_display;
    std::function<SymbolicDebuggerInterface *()> m_debugger;
    std::function<ScriptSystem *()> m_scripts;
    // The total of the displayed progress while it runs, else -1.
    int64_t m_displayedTotal = -1;
};
