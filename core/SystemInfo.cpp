// System information on Linux: os-release and uname for names, sysconf for processors,
// mountinfo and sysfs for drive kinds, the proxy variables of the environment for the proxy.
#include "core/SystemInfo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cstdlib>
#include <sys/utsname.h>
#include <unistd.h>

namespace {

QString numbered(const char *prefix, const WindowsVersion &v)
{
    return QString::fromLatin1(prefix) + QString::number(v.major) + '.' + QString::number(v.minor);
}

QString ntVersionName(const WindowsVersion &v)
{
    const bool workstation = v.productType == 1;
    auto pick = [workstation](const char *w, const char *s) {
        return QString::fromLatin1(workstation ? w : s);
    };
    switch (v.major) {
    case 3:
        return QStringLiteral("Windows NT 3.51");
    case 4:
        return QStringLiteral("Windows NT 4.0");
    case 5:
        if (v.minor == 0)
            return QStringLiteral("Windows 2000");
        if (v.minor == 1)
            return QStringLiteral("Windows XP");
        if (v.minor == 2) {
            if (workstation && v.nativeArchitecture == 9)
                return QStringLiteral("Windows XP Professional x64 Edition");
            if (v.suiteMask & 0x8000)
                return QStringLiteral("Windows Home Server");
            if (v.serverR2)
                return QStringLiteral("Windows Server 2003 R2");
            return QStringLiteral("Windows Server 2003");
        }
        break;
    case 6:
        if (v.minor == 0)
            return pick("Windows Vista", "Windows Server 2008");
        if (v.minor == 1)
            return pick("Windows 7", "Windows Server 2008 R2");
        if (v.minor == 2 && v.confirmsMinorAtLeast3)
            return pick("Windows 8.1", "Windows Server 2012 R2");
        if (v.minor == 2)
            return pick("Windows 8", "Windows Server 2012");
        if (v.minor == 3)
            return pick("Windows 8.1", "Windows Server 2012 R2");
        break;
    case 10:
        if (v.minor == 0)
            return pick("Windows 10", "Windows Server 2016");
        break;
    default:
        break;
    }
    return numbered(workstation ? "Windows " : "Windows Server ", v);
}

QString unescapeMountField(const QByteArray &field)
{
    // mountinfo and the by-label names write blanks and other bytes as \ooo or \xHH.
    QByteArray out;
    for (int i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size() && field[i + 1] == 'x') {
            out += char(field.mid(i + 2, 2).toInt(nullptr, 16));
            i += 3;
        } else if (field[i] == '\\' && i + 3 < field.size() && field[i + 1] >= '0' && field[i + 1] <= '7') {
            out += char(field.mid(i + 1, 3).toInt(nullptr, 8));
            i += 3;
        } else {
            out += field[i];
        }
    }
    return QFile::decodeName(out);
}

struct MountEntry {
    QString mountPoint;
    QString fsType;
    QString source;
};

bool findMount(const QString &path, MountEntry &found)
{
    QFile mountinfo(QStringLiteral("/proc/self/mountinfo"));
    if (!mountinfo.open(QIODevice::ReadOnly))
        return false;
    int bestLength = -1;
    const QList<QByteArray> lines = mountinfo.readAll().split('\n');
    for (const QByteArray &line : lines) {
        // id parent major:minor root mount-point options [optional...] - type source super
        const QList<QByteArray> fields = line.split(' ');
        int dash = fields.indexOf("-");
        if (fields.size() < 5 || dash < 0 || dash + 2 >= fields.size())
            continue;
        QString mountPoint = unescapeMountField(fields[4]);
        bool contains = path == mountPoint || mountPoint == QLatin1String("/")
            || path.startsWith(mountPoint + '/');
        // The last of equal mount points is the one on top.
        if (contains && mountPoint.size() >= bestLength) {
            bestLength = int(mountPoint.size());
            found = {mountPoint, QString::fromLatin1(fields[dash + 1]), unescapeMountField(fields[dash + 2])};
        }
    }
    return bestLength >= 0;
}

QString readSysBlock(const QString &device, const char *attribute)
{
    QString name = QFileInfo(device).fileName();
    for (const QString &path : {QStringLiteral("/sys/class/block/%1/%2"), QStringLiteral("/sys/class/block/%1/../%2")}) {
        QFile file(path.arg(name, QLatin1String(attribute)));
        if (file.open(QIODevice::ReadOnly))
            return QString::fromLatin1(file.readAll()).trimmed();
    }
    return QString();
}

QString volumeLabel(const QString &device)
{
    QDir labels(QStringLiteral("/dev/disk/by-label"));
    const QFileInfoList entries = labels.entryInfoList(QDir::Files | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        if (entry.canonicalFilePath() == device)
            return unescapeMountField(QFile::encodeName(entry.fileName()));
    }
    return QString();
}

} // namespace

int processorCount()
{
    long n = ::sysconf(_SC_NPROCESSORS_ONLN);
    return n > 0 ? int(n) : 1;
}

QString windowsVersionName(const WindowsVersion &v)
{
    QString name;
    if (!v.valid)
        name = QStringLiteral("Unknown");
    else if (v.platform == 2)
        name = ntVersionName(v);
    else if (v.platform == 1 && v.major == 4)
        name = v.minor == 0 ? QStringLiteral("Windows 95")
            : v.minor == 90 ? QStringLiteral("Windows 9x 4.90") : QStringLiteral("Windows 98");
    else
        name = numbered("Windows ", v);
    return name.isEmpty() ? QStringLiteral("Unknown") : name;
}

QString windowsVersionName()
{
    QFile osRelease(QStringLiteral("/etc/os-release"));
    if (osRelease.open(QIODevice::ReadOnly)) {
        const QList<QByteArray> lines = osRelease.readAll().split('\n');
        for (const QByteArray &line : lines) {
            if (!line.startsWith("PRETTY_NAME="))
                continue;
            QString value = QString::fromUtf8(line.mid(12)).trimmed();
            if (value.size() >= 2 && (value.startsWith('"') || value.startsWith('\'')) && value.endsWith(value.at(0)))
                value = value.mid(1, value.size() - 2);
            if (!value.isEmpty())
                return value;
        }
    }
    struct utsname names;
    if (::uname(&names) == 0)
        return QString::fromLatin1(names.sysname) + ' ' + QString::fromLatin1(names.release);
    return QStringLiteral("Unknown");
}

QString processorArchitectureName(int architecture)
{
    switch (architecture) {
    case 0:
        return QStringLiteral("x86");
    case 5:
        return QStringLiteral("arm");
    case 6:
        return QStringLiteral("ia64");
    case 9:
        return QStringLiteral("x64");
    default:
        return QStringLiteral("unknown");
    }
}

int nativeProcessorArchitecture()
{
    struct utsname names;
    if (::uname(&names) != 0)
        return 0xFFFF;
    QByteArray machine(names.machine);
    if (machine == "x86_64")
        return 9;
    if (machine.size() == 4 && machine.startsWith('i') && machine.endsWith("86"))
        return 0;
    if (machine == "ia64")
        return 6;
    if (machine.startsWith("arm"))
        return 5;
    if (machine == "aarch64")
        return 12;
    return 0xFFFF;
}

QString processorArchitectureName()
{
    return processorArchitectureName(nativeProcessorArchitecture());
}

void nativeSystemInfo(SystemInfo &info)
{
    info.processorArchitecture = nativeProcessorArchitecture();
    info.numberOfProcessors = processorCount();
    info.pageSize = int(::sysconf(_SC_PAGESIZE));
}

void driveInfo(const QString &rootPath, QString &label, int &type)
{
    label.clear();
    type = DriveUnknown;
    QFileInfo root(rootPath);
    if (!root.isDir())
        return;
    MountEntry mount;
    if (!findMount(root.canonicalFilePath(), mount))
        return;
    static const QStringList remote = {"nfs", "nfs4", "cifs", "smb3", "smbfs", "ncpfs", "afs",
                                       "9p", "fuse.sshfs", "sshfs", "ceph", "glusterfs"};
    static const QStringList optical = {"iso9660", "udf"};
    static const QStringList memory = {"tmpfs", "ramfs"};
    if (remote.contains(mount.fsType))
        type = DriveRemote;
    else if (optical.contains(mount.fsType))
        type = DriveCdRom;
    else if (memory.contains(mount.fsType))
        type = DriveRamDisk;
    else if (mount.source.startsWith(QLatin1String("/dev/"))) {
        QString device = QFileInfo(mount.source).canonicalFilePath();
        type = readSysBlock(device, "removable") == QLatin1String("1") ? DriveRemovable : DriveFixed;
        label = volumeLabel(device);
    }
}

bool parseProxyServer(const QString &server, QString &host, int &port)
{
    QString text = server.trimmed();
    int scheme = text.indexOf(QLatin1String("://"));
    if (scheme >= 0)
        text = text.mid(scheme + 3);
    int at = text.lastIndexOf('@');
    if (at >= 0)
        text = text.mid(at + 1);
    int slash = text.indexOf('/');
    if (slash >= 0)
        text = text.left(slash);
    const QStringList parts = text.split(':', Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return false;
    host = parts.at(0);
    port = parts.size() > 1 ? parts.at(1).toInt() : 80;
    return true;
}

bool readInternetProxy(QString &host, int &port)
{
    for (const char *name : {"https_proxy", "HTTPS_PROXY", "http_proxy", "HTTP_PROXY"}) {
        const char *value = std::getenv(name);
        if (value && *value)
            return parseProxyServer(QString::fromLocal8Bit(value), host, port);
    }
    return false;
}
