// Device names as the installed maps spell them; see DeviceNames.h.
#include "project/memory/DeviceNames.h"

#include <QDir>
#include <QFileInfo>

QString deviceMapsDirectory(const QString &installationRoot)
{
    QString root = installationRoot;
    while (root.size() > 1 && root.endsWith(QLatin1Char('/')))
        root.chop(1);
    return root + QStringLiteral("/targets/msp430");
}

QStringList knownDeviceNames(const QString &mapsDirectory)
{
    QStringList names;
    const QFileInfoList maps = QDir(mapsDirectory).entryInfoList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name);
    for (const QFileInfo &map : maps)
        // Only device maps are named after their device; other XML files there (the property
        // groups, say) are not devices.
        if (map.completeBaseName().startsWith(QLatin1String("MSP430"), Qt::CaseInsensitive))
            names.append(map.completeBaseName());
    return names;
}

QString canonicalDeviceName(const QString &mapsDirectory, const QString &name)
{
    const QString wanted = name.trimmed();
    if (wanted.isEmpty())
        return QString();
    for (const QString &known : knownDeviceNames(mapsDirectory))
        if (known.compare(wanted, Qt::CaseInsensitive) == 0)
            return known;
    return QString();
}
