// The run of one script text as every host does it, without windows: the interpreter made for
// the outermost script (the host installs its objects into it) and shared by scripts it runs,
// at most four levels deep, the stop request, the result list, and the failure texts the host
// shows its user (a message box in the IDE, a line on standard error in the console programs).
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class ESContext;

struct ScriptFailure {
    enum Kind { ErrorObject, OtherValue, Fatal };
    Kind kind = ErrorObject;
    QString text;     // "Script runtime error - <message>", "Script runtime error", "Script Fatal Error"
    QString detail;   // "At line N of <file>" and the source line, "Uncaught exception: <value>", the fatal text
    QString message;  // the Error's message, else the detail
    QString fileName; // where an Error was thrown; empty when unknown
    int line = 0;     // 1-based; 0 when unknown
};

class ScriptRunner {
public:
    static constexpr int maxDepth = 4;
    using Installer = std::function<void(ESContext &context)>;
    using FailureReporter = std::function<void(const ScriptFailure &failure)>;
    // Called with true as the outermost script begins (after the host objects are installed)
    // and with false once it has ended and its interpreter is gone.
    using RunStateListener = std::function<void(bool running)>;

    explicit ScriptRunner(Installer installHostObjects, FailureReporter reportFailure = FailureReporter());
    ~ScriptRunner();

    // True when the script completed without error. The results receive an object result's own
    // properties as name, value pairs, or any other defined result as text. Script errors are
    // reported and give false; host exceptions (HException) pass to the caller, as does
    // "script recursion limit reached" for a fifth nested script.
    // With processEvents the outermost script's interpreter lets the event pump run between
    // instructions, at most every pumpInterval milliseconds; nested scripts keep the outermost
    // script's choice.
    bool runScript(const QString &source, const QString &fileName, QStringList *results = nullptr,
                   bool processEvents = false);
    bool evaluate(const QString &source, const QString &fileName) { return runScript(source, fileName); }
    QStringList evaluateToString(const QString &source, const QString &fileName);

    static constexpr int pumpInterval = 20;
    void setEventPump(std::function<void()> pump) { m_pump = std::move(pump); }
    void setRunStateListener(RunStateListener listener) { m_runState = std::move(listener); }

    bool isRunning() const { return m_depth > 0; }
    int depth() const { return m_depth; }
    // The running script ends at its next poll, normally, with the value it had reached.
    void requestStop();
    bool stopRequested() const { return m_stopRequested; }
    // The interpreter of the running scripts; null when idle.
    ESContext *context() const;

private:
    class RunnerContext;
    void beginScript(bool processEvents);
    void endScript();

    Installer m_install;
    FailureReporter m_report;
    std::function<void()> m_pump;
    RunStateListener m_runState;
    int m_depth = 0;
    bool m_stopRequested = false;
    std::unique_ptr<RunnerContext> m_context;
};
