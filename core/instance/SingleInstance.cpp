#include "core/instance/SingleInstance.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QThread>
#include <QtEndian>

#include <unistd.h>

namespace {

// A message is a 32-bit big-endian length and that many bytes of UTF-8; the receiver answers
// one acknowledgement byte once it has the whole message.
constexpr char acknowledgement = 0x06;
// A file name or two; anything longer is not one of ours.
constexpr quint32 maximumMessage = 64 * 1024;

QString runtimeDirectory()
{
    // Qt makes a private (0700) directory of its own when XDG_RUNTIME_DIR is not set.
    QString directory = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (directory.isEmpty())
        directory = QDir::tempPath() + QStringLiteral("/kestrum-") + QString::number(getuid());
    QDir().mkpath(directory);
    return directory;
}

QString socketFileName(const QString &id, const QString &scope)
{
    QString name;
    for (QChar c : id)
        name += c.isLetterOrNumber() || c == u'.' ? c : QChar(u'-');
    if (!scope.isEmpty())
        name += u'-'
                + QString::fromLatin1(
                      QCryptographicHash::hash(scope.toUtf8(), QCryptographicHash::Sha1).toHex().left(12));
    return name;
}

qint64 remaining(const QDeadlineTimer &deadline)
{
    return qMax<qint64>(1, deadline.remainingTime());
}

} // namespace

SingleInstance::SingleInstance(const QString &id, const QString &scope, QObject *parent)
    : QObject(parent), m_id(id), m_socketPath(runtimeDirectory() + u'/' + socketFileName(id, scope))
{
    m_lock = std::make_unique<QLockFile>(m_socketPath + QStringLiteral(".lock"));
    // A lock whose process is gone is taken over at once, whatever its age.
    m_lock->setStaleLockTime(0);
}

SingleInstance::~SingleInstance()
{
    if (m_server) {
        m_server->close();
        QLocalServer::removeServer(m_socketPath);
    }
    if (m_holdsLock)
        m_lock->unlock();
}

bool SingleInstance::isRunning()
{
    if (m_holdsLock)
        return false;
    m_holdsLock = m_lock->tryLock(0);
    return !m_holdsLock;
}

bool SingleInstance::sendMessage(const QString &message, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    QLocalSocket socket;
    // The running instance may hold the lock already but not listen yet.
    for (;;) {
        socket.connectToServer(m_socketPath);
        if (socket.waitForConnected(int(remaining(deadline))))
            break;
        if (deadline.hasExpired())
            return false;
        QThread::msleep(50);
    }
    const QByteArray body = message.toUtf8();
    QByteArray packet(4, '\0');
    qToBigEndian(quint32(body.size()), packet.data());
    packet += body;
    socket.write(packet);
    while (socket.bytesToWrite() > 0)
        if (!socket.waitForBytesWritten(int(remaining(deadline))) || deadline.hasExpired())
            return false;
    while (socket.bytesAvailable() < 1)
        if (!socket.waitForReadyRead(int(remaining(deadline))) || deadline.hasExpired())
            return false;
    char answer = 0;
    return socket.getChar(&answer) && answer == acknowledgement;
}

bool SingleInstance::listen()
{
    if (m_server)
        return true;
    if (!m_holdsLock && isRunning())
        return false;
    // A socket file left by a process that died; the lock says nobody owns it now.
    QLocalServer::removeServer(m_socketPath);
    auto *server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(m_socketPath)) {
        qWarning("single instance: cannot listen on %s: %s", qPrintable(m_socketPath),
                 qPrintable(server->errorString()));
        delete server;
        return false;
    }
    m_server = server;
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::acceptConnection);
    return true;
}

bool SingleInstance::isListening() const
{
    return m_server && m_server->isListening();
}

void SingleInstance::acceptConnection()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readMessage(socket); });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        readMessage(socket);
    }
}

void SingleInstance::readMessage(QLocalSocket *socket)
{
    if (socket->property("done").toBool() || socket->bytesAvailable() < 4)
        return;
    char header[4];
    socket->peek(header, 4);
    const quint32 size = qFromBigEndian<quint32>(header);
    if (size > maximumMessage) {
        socket->setProperty("done", true);
        socket->abort();
        return;
    }
    if (socket->bytesAvailable() < 4 + qint64(size))
        return;
    socket->read(4);
    const QString message = QString::fromUtf8(socket->read(size));
    socket->setProperty("done", true);
    socket->putChar(acknowledgement);
    socket->flush();
    socket->disconnectFromServer();
    emit messageReceived(message);
}
