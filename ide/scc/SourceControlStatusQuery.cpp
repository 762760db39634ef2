// The source-control status thread, its event and the GUI side that launches and receives it.
#include "ide/scc/SourceControlStatusQuery.h"

#include "ide/scc/SourceCodeControlSystem.h"
#include "ide/scc/SourceControl.h"
#include "ide/scc/SourceControlLog.h"
#include "ide/scc/SourceControlOperations.h"

#include <QCoreApplication>
#include <QMutexLocker>
#include <QStringList>

SourceControlStatusUpdateEvent::SourceControlStatusUpdateEvent(const FileStatusRecord &record, const QString &path,
                                                               const QString &message)
    : QEvent(EventType), m_path(path), m_message(message)
{
    // The provider's texts live only until its next status change: the event keeps copies.
    const char *texts[4] = {record.providerStatus, record.localRevision, record.remoteRevision, record.lastAuthor};
    const char **targets[4] = {&m_status.providerStatus, &m_status.localRevision, &m_status.remoteRevision,
                               &m_status.lastAuthor};
    m_status.flags = record.flags;
    for (int i = 0; i < 4; ++i) {
        if (!texts[i])
            continue;
        m_texts[i] = QByteArray(texts[i]);
        *targets[i] = m_texts[i].constData();
    }
}

SourceControlBackgroundUpdateThread::SourceControlBackgroundUpdateThread(QObject *receiver, QObject *parent)
    : QThread(parent), m_receiver(receiver)
{
}

void SourceControlBackgroundUpdateThread::start(const QString &relativePath)
{
    m_path = relativePath.toUtf8();
    QThread::start();
}

void SourceControlBackgroundUpdateThread::run()
{
    SourceControlStatusUpdateEvent *event;
    {
        QMutexLocker locker(&sourceControl().mutex());
        FileStatusRecord status;
        m_message.clear();
        if (SourceCodeControlSystemProviderInterface *provider = activeSourceControlProvider()) {
            provider->fileStatus(m_path.constData(), &status);
            m_message = QString::fromUtf8(provider->messageText());
        }
        event = new SourceControlStatusUpdateEvent(status, QString::fromUtf8(m_path), m_message);
    }
    if (QObject *receiver = m_receiver.data())
        QCoreApplication::postEvent(receiver, event);
    else
        delete event;
}

void logProviderMessage(SourceControlLog *log, const QString &message)
{
    const QStringList lines = message.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString &line : lines) {
        if (!line.startsWith(QLatin1String("svn: "))) {
            log->addError(line);
            continue;
        }
        const QString rest = line.mid(5);
        if (rest.startsWith(QLatin1String("warning: ")))
            log->addWarning(rest.mid(9));
        else if (rest.startsWith(QLatin1String("E200009: ")))
            log->addWarning(rest);
        else
            log->addError(rest);
    }
}

SourceControlStatusQuery::SourceControlStatusQuery(QObject *receiver, ApplyFunction apply)
    : m_thread(receiver), m_apply(std::move(apply))
{
}

SourceControlStatusQuery::~SourceControlStatusQuery()
{
    m_thread.wait();
}

SourceControlStatusQuery::Outcome SourceControlStatusQuery::request(const QString &relativePath,
                                                                    const QString &displayDirectory, bool lockHeld)
{
    SourceControl &control = sourceControl();
    SourceControlLog *log = control.versionControlLog();
    if (lockHeld) {
        log->addMessage(QStringLiteral("VCS lock held when refreshing ") + relativePath, 0);
        return LockHeld;
    }
    QMutexLocker locker(&control.mutex());
    SourceCodeControlSystemProviderInterface *provider = activeSourceControlProvider();
    if (!provider)
        return Applied;
    const QByteArray path = relativePath.toUtf8();
    if (provider->fileStatus(path.constData(), nullptr)) {
        control.beginGroup(QStringLiteral("Probing VCS successful for ") + relativePath, SccLogProbeGroup);
        FileStatusRecord status;
        provider->fileStatus(path.constData(), &status);
        if (m_apply)
            m_apply(relativePath, status);
        control.endGroup(QString());
        return Applied;
    }
    if (!m_idle) {
        log->addMessage(QStringLiteral("VCS thread is busy when refreshing ") + relativePath, 0);
        return Busy;
    }
    control.beginGroup(QStringLiteral("Launching background VCS status query in ") + displayDirectory,
                       SccLogCollectGroup);
    m_launchGroupOpen = true;
    m_idle = false;
    m_launchClock.start();
    m_launchOffsetMs = 0;
    m_thread.start(relativePath);
    return Launched;
}

void SourceControlStatusQuery::statusResultsReceived(const SourceControlStatusUpdateEvent &event,
                                                     const QString &displayDirectory)
{
    if (!m_launchGroupOpen)
        return;
    QElapsedTimer delivery;
    delivery.start();
    SourceControl &control = sourceControl();
    SourceControlLog *log = control.versionControlLog();
    control.logEchoedCommands();
    logProviderMessage(log, event.message());
    const qint64 queryMs = m_launchClock.elapsed() + m_launchOffsetMs;
    if (queryMs > SlowQueryMs)
        log->addWarning(QStringLiteral("Threaded VCS query took %1 ms to deliver results").arg(queryMs));

    int updated = 0;
    control.beginGroup(QStringLiteral("Received VCS results for ") + displayDirectory, 0);
    if (m_apply)
        updated = m_apply(event.path(), event.status());
    control.endGroup(QString());

    const qint64 updateMs = delivery.elapsed();
    if (updateMs > SlowUpdateMs)
        log->addWarning(QStringLiteral("Project system VCS status took %1 ms to update").arg(updateMs));

    control.setProgressTotal(updated);
    control.versionControlLog()->setProgress(updated);
    control.endGroup(QString());
    m_launchGroupOpen = false;
    m_idle = true;
}

void SourceControlStatusQuery::close()
{
    if (m_launchGroupOpen) {
        m_launchGroupOpen = false;
        sourceControl().endGroup(QString());
    }
    m_thread.wait();
    m_idle = true;
}

void SourceControlStatusQuery::waitUntilIdle()
{
    m_thread.wait();
    QCoreApplication::sendPostedEvents(nullptr, SourceControlStatusUpdateEvent::EventType);
    // A receiver that is gone never delivers: the query is over all the same.
    m_idle = true;
}
