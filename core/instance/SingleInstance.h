// One program per user and id (the IDE per version, the installer): the first process takes a
// lock and listens on a local socket; a later one finds the lock held and hands its message
// (the IDE: its command line's file) over that socket instead of opening a second main window.
// The socket lives in the user's runtime directory and only the user may connect, since what
// arrives on it opens solutions and installs packages.
#pragma once

#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;
class QLocalSocket;
class QLockFile;

class SingleInstance : public QObject {
    Q_OBJECT
public:
    // Instances with different ids never see each other. `scope` separates setups that share
    // the id but not their user data (a throw-away user directory); empty for the default one.
    SingleInstance(const QString &id, const QString &scope, QObject *parent = nullptr);
    ~SingleInstance() override;

    // True when another live process holds the id; otherwise this process now holds it.
    bool isRunning();
    // Hands the message to the running instance; false when nobody took it within the time.
    bool sendMessage(const QString &message, int timeoutMs);
    // Starts taking messages; only the holder of the id can. False when that fails.
    bool listen();
    bool isListening() const;

    QString id() const { return m_id; }
    // The socket's full path; the lock lies beside it.
    QString socketPath() const { return m_socketPath; }

signals:
    void messageReceived(const QString &message);

private:
    void acceptConnection();
    void readMessage(QLocalSocket *socket);

    QString m_id;
    QString m_socketPath;
    std::unique_ptr<QLockFile> m_lock;
    bool m_holdsLock = false;
    QLocalServer *m_server = nullptr;
};
