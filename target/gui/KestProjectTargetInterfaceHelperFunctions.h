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
    // Without a debugger nothing evaluates: 0 and no constant.
    uint64_t evaluateExpression(const QString &) override { return 0; }
    bool constantValue(uint32_t, bool, uint64_t &) override { return false; }
    void processEvents() override;
    // Target scripts need the IDE's script host, which is not lent to targets: they fail.
    bool runScript(const QString &, const QString &) override { return false; }
    QStringList evaluateScript(const QString &, const QString &) override { return QStringList(); }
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
    // The total of the displayed progress while it runs, else -1.
    int64_t m_displayedTotal = -1;
};
