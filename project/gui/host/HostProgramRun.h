// A host program run on its own (Execute): started in its own directory with no input, its
// output lines written into a log as they come, and its end (the exit code, or the signal
// that ended it) reported on the run's line. One run at a time; a second Execute while one
// runs is refused in the log rather than left waiting.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QProcess>
#include <QString>

class ToolLog;

class HostProgramRun : public QObject {
    Q_OBJECT
public:
    explicit HostProgramRun(QObject *parent = nullptr);
    ~HostProgramRun() override;

    // Starts the program writing to the log (which must outlive the run). False when it could
    // not be started; the log says why.
    bool start(const QString &program, ToolLog &log);
    bool isRunning() const { return m_process.state() != QProcess::NotRunning; }
    // Ends a running program and waits for it.
    void stop();

signals:
    // The program has ended and its last line is in the log.
    void finished(int exitCode);

private:
    void readOutput(bool fromStderr);
    void flushLine(QByteArray &pending, bool all);
    void programFinished(int exitCode, QProcess::ExitStatus status);

    QProcess m_process;
    ToolLog *m_log = nullptr;
    QByteArray m_stdout;
    QByteArray m_stderr;
};
