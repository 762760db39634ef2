// The process's one source-control object: the mutex every provider call is made under, the
// "Version Control" log and the confirmation settings of the operations.
#pragma once

#include <QObject>
#include <QRecursiveMutex>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>

class EnvironmentPropertyValue;
class SourceCodeControlSystem;
class SourceControlLog;

class SourceControl : public QObject {
    Q_OBJECT
public:
    using LogFactory = std::function<SourceControlLog *()>;

    SourceControl();
    ~SourceControl() override;

    // Recursive: code that holds it may call operations that lock it again.
    QRecursiveMutex &mutex() { return m_mutex; }

    // The "Version Control" log, made on first use by the log factory (GUI thread only).
    SourceControlLog *versionControlLog();
    // The IDE's factory makes the Output window page; the default keeps entries in memory.
    // The object it returns is owned here. Drops a log made earlier.
    void setLogFactory(LogFactory factory);

    void beginGroup(const QString &text, unsigned flags);
    void endGroup(const QString &text);
    // Every 200 steps lets pending events (other than user input) through once.
    void setProgress(int count);
    void setProgressTotal(int count);

    // Whether commands run now are echoed into the log: true while the log has an open group.
    // Read by the host on whatever thread a provider runs, so it never touches the log itself.
    bool echoCommands() const { return m_echo.load(std::memory_order_acquire); }
    // Moves the command lines the host echoed since the last call into the log (GUI thread).
    void logEchoedCommands();

    // The confirmation setting of the code's base operation, or null.
    EnvironmentPropertyValue *immediateSetting(int code) const;

    // The source-control host start-up made (the newest one alive), null before it and after.
    SourceCodeControlSystem *host() const { return m_host; }
    void setHost(SourceCodeControlSystem *host) { m_host = host; }

public slots:
    // Makes sure the log exists and asks the IDE to show it.
    void showLog();

signals:
    void showLogRequested();

private:
    void updateEcho();

    QRecursiveMutex m_mutex;
    LogFactory m_logFactory;
    std::unique_ptr<SourceControlLog> m_log;
    SourceCodeControlSystem *m_host = nullptr;
    std::atomic<bool> m_echo{false};
};

SourceControl &sourceControl();
