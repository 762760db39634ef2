#include "project/gui/host/HostProgramRun.h"

#include "project/tools/Tool.h"

#include <QFileInfo>

HostProgramRun::HostProgramRun(QObject *parent) : QObject(parent)
{
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    // The program reads no console: a read of its input ends at once instead of hanging.
    m_process.setStandardInputFile(QProcess::nullDevice());
    connect(&m_process, &QProcess::readyReadStandardOutput, this, [this] { readOutput(false); });
    connect(&m_process, &QProcess::readyReadStandardError, this, [this] { readOutput(true); });
    connect(&m_process, &QProcess::finished, this, &HostProgramRun::programFinished);
    connect(&m_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart || !m_log)
            return;
        m_log->addError(QStringLiteral("Cannot run %1: %2").arg(m_process.program(), m_process.errorString()));
        m_log->endGroup(QStringLiteral("Failed"), QString());
        m_log = nullptr;
    });
}

HostProgramRun::~HostProgramRun() { stop(); }

bool HostProgramRun::start(const QString &program, ToolLog &log)
{
    if (isRunning()) {
        log.addError(QStringLiteral("%1 is still running").arg(QFileInfo(m_process.program()).fileName()));
        return false;
    }
    const QFileInfo file(program);
    log.clear();
    log.beginGroup(QStringLiteral("Executing '%1'").arg(file.fileName()), ToolLog::Opened, -1);
    m_log = &log;
    m_stdout.clear();
    m_stderr.clear();
    if (program.isEmpty() || !file.isFile() || !file.isExecutable()) {
        log.addError(program.isEmpty() ? QStringLiteral("The project has no program to run")
                                       : QStringLiteral("Cannot run %1: no such program (build the project first)")
                                             .arg(program));
        log.endGroup(QStringLiteral("Failed"), QString());
        m_log = nullptr;
        return false;
    }
    m_process.setWorkingDirectory(file.absolutePath());
    // By its absolute path with no shell between: the name is never read as options or words.
    m_process.start(file.absoluteFilePath(), {});
    return m_log != nullptr;
}

void HostProgramRun::stop()
{
    if (!isRunning())
        return;
    m_process.kill();
    m_process.waitForFinished(5000);
}

void HostProgramRun::readOutput(bool fromStderr)
{
    QByteArray &pending = fromStderr ? m_stderr : m_stdout;
    m_process.setReadChannel(fromStderr ? QProcess::StandardError : QProcess::StandardOutput);
    pending += m_process.readAll();
    flushLine(pending, false);
}

void HostProgramRun::flushLine(QByteArray &pending, bool all)
{
    if (!m_log)
        return;
    qsizetype end;
    while ((end = pending.indexOf('\n')) >= 0) {
        QByteArray line = pending.left(end);
        if (line.endsWith('\r'))
            line.chop(1);
        m_log->addMessage(QString::fromLocal8Bit(line), 0);
        pending.remove(0, end + 1);
    }
    // A last line without its line end is still the program's.
    if (all && !pending.isEmpty()) {
        m_log->addMessage(QString::fromLocal8Bit(pending), 0);
        pending.clear();
    }
}

void HostProgramRun::programFinished(int exitCode, QProcess::ExitStatus status)
{
    readOutput(false);
    readOutput(true);
    flushLine(m_stdout, true);
    flushLine(m_stderr, true);
    if (m_log) {
        const QString name = QFileInfo(m_process.program()).fileName();
        if (status == QProcess::CrashExit) {
            m_log->addError(QStringLiteral("'%1' ended abnormally").arg(name));
            m_log->endGroup(QStringLiteral("Crashed"), QString());
        } else {
            // On a line of its own as well as in the status, which a narrow log cuts.
            m_log->addMessage(QStringLiteral("'%1' exited with code %2").arg(name).arg(exitCode), 0);
            m_log->endGroup(QStringLiteral("Exited with code %1").arg(exitCode), QString());
        }
        m_log->revealCurrentItem();
        m_log = nullptr;
    }
    emit finished(status == QProcess::CrashExit ? -1 : exitCode);
}
