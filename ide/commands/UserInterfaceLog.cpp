// Where the toolkit's messages go in the IDE. Users never see them, but they are the only report
// of faults in kest.xml, so they are kept in a log file (or shown on standard error on request).
#include "ide/commands/GUIBuilder.h"

#include "properties/EnvironmentSettings.h"

#include <QDir>
#include <QFile>
#include <QMutex>

#include <cstdio>

namespace {

struct MessageLog {
    QMutex mutex;
    QFile *file = nullptr;
};

// process-wide: the toolkit's message handler is one plain function for the whole process, called
// from every thread, so the log file it writes to is the process's too
MessageLog g_log;

const char *kindText(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg: return "debug";
    case QtInfoMsg: return "info";
    case QtWarningMsg: return "warning";
    case QtCriticalMsg: return "critical";
    case QtFatalMsg: return "fatal";
    }
    return "message";
}

void writeMessage(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    const QByteArray line = QByteArray(kindText(type)) + ": " + message.toUtf8() + '\n';
    QMutexLocker lock(&g_log.mutex);
    if (g_log.file) {
        g_log.file->write(line);
        g_log.file->flush();
    } else {
        std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
    }
}

} // namespace

QString installUserInterfaceMessageLog()
{
    QMutexLocker lock(&g_log.mutex);
    delete g_log.file;
    g_log.file = nullptr;
    QString path;
    if (qEnvironmentVariableIsEmpty("TARVEX_UI_DEBUG")) {
        const QString directory = userSettingsDirectory();
        QDir().mkpath(directory);
        path = directory + QLatin1String("/kest-ui.log");
        auto *file = new QFile(path);
        // A fresh log per run: only the faults of the description now in use matter.
        if (file->open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
            file->setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            g_log.file = file;
        } else {
            delete file;
            path.clear();
        }
    }
    qInstallMessageHandler(writeMessage);
    return path;
}
