// The source-control mutex, the "Version Control" log and its groups and progress.
#include "ide/scc/SourceControl.h"

#include "ide/scc/SourceCodeControlSystem.h"
#include "ide/scc/SourceControlLog.h"
#include "ide/scc/SourceControlOperations.h"
#include "ide/services/RunServices.h"
#include "properties/SourceControlSettings.h"

#include <QCoreApplication>
#include <QThread>

SourceControl::SourceControl() = default;

SourceControl::~SourceControl() = default;

// The run's one source-control object, whose mutex every provider call of every thread is made
// under.
SourceControl &sourceControl()
{
    return RunServices::run().use<SourceControl>();
}

SourceControlLog *SourceControl::versionControlLog()
{
    if (!m_log) {
        SourceControlLog *log = m_logFactory ? m_logFactory() : nullptr;
        m_log.reset(log ? log : new RecordingSourceControlLog);
    }
    return m_log.get();
}

void SourceControl::setLogFactory(LogFactory factory)
{
    m_logFactory = std::move(factory);
    m_log.reset();
    updateEcho();
}

void SourceControl::showLog()
{
    versionControlLog();
    emit showLogRequested();
}

void SourceControl::beginGroup(const QString &text, unsigned flags)
{
    versionControlLog()->beginGroup(text, flags);
    updateEcho();
}

void SourceControl::endGroup(const QString &text)
{
    versionControlLog()->endGroup(text, QString());
    updateEcho();
}

void SourceControl::setProgress(int count)
{
    SourceControlLog *log = versionControlLog();
    if (log->hasCurrentGroup())
        log->setProgress(count);
    QCoreApplication *application = QCoreApplication::instance();
    if (count % 200 == 0 && application && QThread::currentThread() == application->thread())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void SourceControl::setProgressTotal(int count)
{
    SourceControlLog *log = versionControlLog();
    if (log->hasCurrentGroup())
        log->setProgressTotal(count);
}

EnvironmentPropertyValue *SourceControl::immediateSetting(int code) const
{
    return sourceControlImmediateSetting(sccBaseOperation(code));
}

void SourceControl::logEchoedCommands()
{
    if (!m_host)
        return;
    const QStringList lines = m_host->takeCommandLog();
    SourceControlLog *log = lines.isEmpty() ? nullptr : versionControlLog();
    for (const QString &line : lines)
        log->addMessage(line, SccLogCommandLine);
}

void SourceControl::updateEcho()
{
    m_echo.store(m_log && m_log->hasCurrentGroup(), std::memory_order_release);
}
