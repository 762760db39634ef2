// The background status query: one worker thread asks the active provider for the status of
// one path under the source-control mutex and posts the answer as an event; on the GUI thread
// the query object decides when to ask, and reports deliveries in the "Version Control" log.
#pragma once

#include "plugins/scc/SourceCodeControlSystemProviderInterface.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QEvent>
#include <QPointer>
#include <QString>
#include <QThread>

#include <functional>

class SourceControlLog;

// Posted by the worker to its receiver; owns copies of the provider's texts.
class SourceControlStatusUpdateEvent : public QEvent {
public:
    static constexpr QEvent::Type EventType = QEvent::Type(9002);

    SourceControlStatusUpdateEvent(const FileStatusRecord &record, const QString &path, const QString &message);

    // The record's texts point into this event.
    const FileStatusRecord &status() const { return m_status; }
    const QString &path() const { return m_path; }
    const QString &message() const { return m_message; }

private:
    FileStatusRecord m_status;
    QByteArray m_texts[4];
    QString m_path;
    QString m_message;
};

class SourceControlBackgroundUpdateThread : public QThread {
    Q_OBJECT
public:
    // Events go to the receiver, on its thread.
    explicit SourceControlBackgroundUpdateThread(QObject *receiver, QObject *parent = nullptr);

    using QThread::start;
    void start(const QString &relativePath);

protected:
    void run() override;

private:
    QPointer<QObject> m_receiver;
    QByteArray m_path;
    QString m_message;
};

// Lines of a provider's message: "svn: warning: x" is the warning x, "svn: E200009: x" a warning
// that keeps its code, anything else an error (without a leading "svn: ").
void logProviderMessage(SourceControlLog *log, const QString &message);

class SourceControlStatusQuery {
public:
    // Applies a status to every item registered under the path (and to waiting items of the
    // same directory, asking the provider for them synchronously); returns how many it changed.
    using ApplyFunction = std::function<int(const QString &path, const FileStatusRecord &status)>;

    enum Outcome { Applied, Launched, Busy, LockHeld };

    // Thresholds above which a delivery is reported as slow.
    static constexpr qint64 SlowQueryMs = 1000;
    static constexpr qint64 SlowUpdateMs = 500;

    SourceControlStatusQuery(QObject *receiver, ApplyFunction apply);
    ~SourceControlStatusQuery();

    // Asks for one item's status. lockHeld: an operation holds the project window's lock, so
    // the item is to be queued again. displayDirectory names the item's directory in the log.
    Outcome request(const QString &relativePath, const QString &displayDirectory, bool lockHeld);
    // Delivery on the GUI thread; events of a closed solution are ignored.
    void statusResultsReceived(const SourceControlStatusUpdateEvent &event, const QString &displayDirectory);
    // The solution closes: late events are ignored and the worker is waited for.
    void close();

    bool idle() const { return m_idle; }
    // Waits for the worker and its delivery, processing events other than user input.
    void waitUntilIdle();

    // For tests: the launch clock is set back so the delivery reads as slow.
    void setLaunchTimeForTest(qint64 elapsedMs) { m_launchOffsetMs = elapsedMs; }

private:
    SourceControlBackgroundUpdateThread m_thread;
    ApplyFunction m_apply;
    bool m_idle = true;
    bool m_launchGroupOpen = false;
    QElapsedTimer m_launchClock;
    qint64 m_launchOffsetMs = 0;
};
