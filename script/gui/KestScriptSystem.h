// The IDE's face of the script runner: scripts run in an interpreter that keeps the GUI alive,
// the stop command is enabled and the run command disabled while the outermost script runs, the
// main window installs its script objects into each new interpreter, and a failure is shown in a
// box whose "Go To" opens the failing line. Made once by start-up as a child of the main window.
#pragma once

#include "script/host/ScriptRunner.h"
#include "script/host/ScriptSystem.h"

#include <functional>

class ESContext;
class QWidget;

class KestScriptSystem : public ScriptSystem {
    Q_OBJECT
public:
    using Installer = std::function<void(ESContext *context)>;

    // The installer puts the host objects into each new interpreter; the boxes are shown over
    // the window, whose host opens "Go To" locations.
    KestScriptSystem(QWidget *window, Installer installHostObjects);
    ~KestScriptSystem() override;

    bool runScript(const QString &source, bool processEvents, QStringList *results, const QString &fileName);
    bool evaluate(const QString &source, bool processEvents, const QString &fileName) override;
    QStringList evaluateToString(const QString &source, bool processEvents, const QString &fileName) override;
    bool isRunning() const override { return m_runner.isRunning(); }
    bool stopRequested() const override { return m_runner.stopRequested(); }
    void requestStopFlag() override { m_runner.requestStop(); }

    int depth() const { return m_runner.depth(); }
    // The interpreter of the running scripts; null when idle.
    ESContext *context() const { return m_runner.context(); }
    ScriptRunner &runner() { return m_runner; }

    // The title of the box of an Error: "Script runtime error", the typographic dash, the message.
    static QString errorTitle(const QString &message);

private:
    void report(const ScriptFailure &failure);
    void setCommandsRunning(bool running);

    QWidget *m_window;
    ScriptRunner m_runner;
};
