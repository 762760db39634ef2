// The console builder of projmake and compdrv: prints step headings and tool output, with
// a builder-number prefix when several builders run at once, and counts failed commands.
#pragma once

#include "project/build/Builder.h"

#include <cstdio>

class ProjmakeBuilder : public ProcessBuilder, public Idler {
public:
    // A number of 0 or less is a lone builder: headings are indented and nothing is prefixed.
    ProjmakeBuilder(int number, bool echo, bool show, bool nostderr, DiagnosticParser *parser, bool wait);

    void beginStep(ProjectElement *node, const QString &text, const QString &configuration, int flags) override;
    void endStep(ProjectElement *node, const QString &configuration) override;
    void runCommand(const QString &workingDirectory, const QStringList &arguments,
                    const QString &outputFile) override;
    void startCommand(const QString &workingDirectory, const QStringList &arguments,
                      const QString &outputFile) override;
    bool poll() override;
    void logError(const QString &text) override;
    void logMessage(const QString &text) override { writeOutputLine(text); }
    void logUpToDate(const QString &text) override { writeOutputLine(text); }
    // Show mode runs nothing, so it makes no output and keeps no record of one.
    void recordCommandLines(const QString &recordPath, const QString &text) override
    {
        if (!m_show)
            ProcessBuilder::recordCommandLines(recordPath, text);
    }

    // The idle hook of the scheduler: a short sleep, so waiting costs no processor.
    void processEvents() override;
    void showActiveBuilders(int count, Builder *const *builders) override;
    // Nothing but the children's output and ends to wait for: the interval only bounds the
    // wait for a child whose end cannot be waited on.
    int waitIntervalMs() const override { return 100; }

    void writeOutputLine(const QString &text);

protected:
    void onProcessOutput(bool fromStdout, const QString &line) override;
    void onIdle() override;

private:
    // False in show mode: the command is echoed and nothing runs.
    bool prepare(const QStringList &arguments);

    int m_number;
    bool m_echo;
    bool m_show;
    bool m_wait;
    int m_indent = 0;
    std::FILE *m_errorStream;
};

// The exit status of a console build: 1, after the total of failed commands, when any command
// failed; 1 too when the build failed or was stopped without a failed command (a missing
// source, say); otherwise 0.
int consoleBuildStatus(int failures, int result);
