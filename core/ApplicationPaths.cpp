// Process, installation and user-folder paths on Linux: /proc/self/exe for the executable,
// the XDG locations for what the callers know as shell folders.
#include "core/ApplicationPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cstdlib>
#include <unistd.h>

namespace {

// Made on first use rather than at start-up, so that a program that never asks (the linker)
// needs nothing of Qt for them.
QString &applicationDirectoryStore()
{
    static QString directory;
    return directory;
}

QString &installationDirectoryStore()
{
    static QString directory;
    return directory;
}

QString standardLocation(QStandardPaths::StandardLocation location)
{
    QString path = QStandardPaths::writableLocation(location);
    if (path.isEmpty())
        return QString();
    return QDir::cleanPath(path);
}

} // namespace

QString moduleFilePath()
{
    char buffer[4096];
    ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0)
        return QString();
    return QFile::decodeName(QByteArray(buffer, int(n)));
}

void setApplicationPaths(const char *executablePath, int levels)
{
    QDir dir = QFileInfo(QFile::decodeName(executablePath)).absoluteDir();
    applicationDirectoryStore() = dir.canonicalPath();
    for (int i = 0; i < levels; ++i)
        dir.cdUp();
    installationDirectoryStore() = dir.canonicalPath();
}

QString applicationDirectory()
{
    return applicationDirectoryStore();
}

QString installationDirectory()
{
    return installationDirectoryStore();
}

bool setCurrentDirectory(const QString &path)
{
    return ::chdir(QFile::encodeName(path).constData()) == 0;
}

QString shellFolderPath(int csidl)
{
    switch (csidl) {
    case CSIDL_PERSONAL:
        return standardLocation(QStandardPaths::DocumentsLocation);
    case CSIDL_DESKTOPDIRECTORY:
        return standardLocation(QStandardPaths::DesktopLocation);
    case CSIDL_LOCAL_APPDATA:
        return standardLocation(QStandardPaths::GenericDataLocation);
    case CSIDL_PROFILE:
        return standardLocation(QStandardPaths::HomeLocation);
    default:
        return QString();
    }
}

QString desktopDirectory()
{
    return shellFolderPath(CSIDL_DESKTOPDIRECTORY);
}

QString documentsDirectory()
{
    return shellFolderPath(CSIDL_PERSONAL);
}

QString userProfileDirectory()
{
    return shellFolderPath(CSIDL_PROFILE);
}

QString localAppDataPath(const QString &name)
{
    QString base = shellFolderPath(CSIDL_LOCAL_APPDATA);
    if (base.isNull())
        return QString();
    return base + '/' + name;
}

QString tempDirectory()
{
    for (const char *name : {"TMP", "TEMP", "TMPDIR"}) {
        const char *value = std::getenv(name);
        if (value && *value)
            return QFile::decodeName(value);
    }
    return QStringLiteral("/tmp");
}

QString makeTempFileName(const QString &directory)
{
    QByteArray pattern = QFile::encodeName(directory) + "/tmpXXXXXX";
    int fd = ::mkstemp(pattern.data());
    if (fd < 0)
        return QString();
    ::close(fd);
    return QFile::decodeName(pattern);
}
