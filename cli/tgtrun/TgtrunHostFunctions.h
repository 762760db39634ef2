// How the loader answers the target layer: progress as a text bar with timing, messages only
// when asked for, every question answered "no", and the session's debugger and console.
#pragma once

#include "target/ProjectTargetInterfaceHelperFunctions.h"

#include <QElapsedTimer>
#include <QString>
#include <cstdio>
#include <functional>
#include <memory>

class BinaryFileESClass;
class BuiltinScript;
class ScriptRunner;
class TargetInterface;
class TextTargetIOServerTerminal;
class TzSysESClass;

// A one-line progress bar that ends with how long the operation took. The bar is redrawn in
// place only on a terminal; into a file or a pipe only the finishing lines go.
class TextProgressBar {
public:
    // A terminal when the output is one.
    explicit TextProgressBar(int width = 80, std::FILE *output = stdout);
    TextProgressBar(int width, std::FILE *output, bool terminal)
        : m_width(width), m_output(output), m_terminal(terminal)
    {
    }

    // -1 for position or total and a null title or units leave the value as it is.
    void progress(int64_t position, int64_t total, const QString &title, const QString &units);
    // A line of text that does not lose the bar.
    void message(const QString &text);

private:
    void draw();
    void clearLine();

    int m_width;
    std::FILE *m_output;
    bool m_terminal;
    int64_t m_total = 0;
    int64_t m_position = 0;
    QString m_title;
    QString m_units;
    int m_barWidth = 0;
    QElapsedTimer m_timer;
};

// Thrown by the polling callback once the session's console has been told to exit, so that
// a long target operation ends with the session.
struct TerminalExited {};

// What the debug session lends the callbacks while it runs.
struct TgtrunSession {
    TextTargetIOServerTerminal *terminal = nullptr;
    // One pass of the session loop.
    std::function<void()> serveOnce;
    // Expression and program-image answers of the session's debugger; empty without one.
    std::function<bool(const QString &, uint64_t &)> evaluate;
    std::function<bool(uint32_t, bool, uint64_t &)> constantValue;
};

class TgtrunProjectTargetInterfaceHelperFunctions : public ProjectTargetInterfaceHelperFunctions {
public:
    explicit TgtrunProjectTargetInterfaceHelperFunctions(std::FILE *output = stdout);
    ~TgtrunProjectTargetInterfaceHelperFunctions() override;

    void setQuiet(bool quiet) { m_quiet = quiet; }
    void setVerbose(bool verbose) { m_verbose = verbose; }
    void setDifferential(bool differential) { m_differential = differential; }
    // The running session, or null between sessions.
    void setSession(TgtrunSession *session) { m_session = session; }

    void progress(int64_t done, int64_t total, const QString &caption, const QString &unit, bool flag) override;
    void addBuildLogMessage(const QString &text, bool error, bool marked) override;
    void addLogMessage(const QString &text) override;
    void addLogError(const QString &text) override;
    bool askYesNo(const QString &) override { return false; }
    void beginLogGroup(const QString &, bool, bool, bool) override {}
    void endLogGroup(const QString &) override {}
    bool differentialDownloadEnabled() override { return m_differential; }
    uint64_t evaluateExpression(const QString &text) override;
    bool constantValue(uint32_t address, bool narrow, uint64_t &value) override;
    void processEvents() override;
    // Target scripts run with WScript (on standard output), TzSys, BinaryFile and the script
    // object of the target the function answers; a failure is written to standard error.
    bool runScript(const QString &program, const QString &fileName) override;
    QStringList evaluateScript(const QString &program, const QString &fileName) override;
    void setScriptTarget(std::function<TargetInterface *()> target) { m_scriptTarget = std::move(target); }
    QString chooseItem(const QString &, const QString &, const QStringList &, const QString &current) override
    {
        return current;
    }
    // Without a project a target property is its default with the global and system macros
    // expanded, so "-D Target=<device>" chooses the simulated device of a file-only run.
    QString propertyValue(const PropertyClass *property, bool expand, const QString &configuration) override;
    // Copies at most bufferSize - 1 characters of typed input; the rest stays for later.
    char *terminalText(char *buffer, std::size_t bufferSize) override;

private:
    void message(const QString &text);

    TextProgressBar m_bar;
    bool m_quiet = false;
    bool m_verbose = false;
    bool m_differential = true;
    TgtrunSession *m_session = nullptr;
    std::function<TargetInterface *()> m_scriptTarget;
    // The host objects live for the whole run, so TzSys and BinaryFile keep their state
    // from one target script to the next.
    std::unique_ptr<BuiltinScript> m_wscript;
    std::unique_ptr<TzSysESClass> m_tzSys;
    std::unique_ptr<BinaryFileESClass> m_binaryFile;
    std::unique_ptr<ScriptRunner> m_scripts;
};
