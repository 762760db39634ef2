// The usual way to run a tool and keep what it printed: captured lines collected into string
// lists owned by the caller, and runCommand as the one-call form.
#pragma once

#include "core/Process.h"

#include <QStringList>

class QTxProcess : public Process {
public:
    // Either receiver may be null: its lines are then dropped.
    explicit QTxProcess(QStringList *stdoutLines = nullptr, QStringList *stderrLines = nullptr)
        : m_stdoutLines(stdoutLines), m_stderrLines(stderrLines)
    {
    }

protected:
    void handleOutputLine(bool fromStdout, const char *line) override;

private:
    QStringList *m_stdoutLines;
    QStringList *m_stderrLines;
};

// Runs args[0] with the other words in workingDirectory (empty: ours). With wait: returns the
// exit code and fills the receivers. Without: returns 0 at once and the child writes to our own
// standard output and error. -1 when nothing was started.
int runCommand(const QStringList &args, bool wait, const QString &workingDirectory,
               QStringList *stdoutLines, QStringList *stderrLines);
