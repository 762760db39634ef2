#include "kit/DriveDescription.h"

#include "kit/KitIcons.h"

#include "core/SystemInfo.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QStorageInfo>
#include <QStyle>

namespace {

constexpr int pictureSize = 16;

bool picturesAvailable()
{
    return qobject_cast<QApplication *>(QCoreApplication::instance()) != nullptr;
}

QPixmap stylePicture(QStyle::StandardPixmap which)
{
    return picturesAvailable() ? QApplication::style()->standardIcon(which).pixmap(pictureSize) : QPixmap();
}

// A folder that is the root of a mounted volume: there are no drive letters, a volume is known
// by the directory it is mounted on.
bool isVolumeRoot(const QFileInfo &info)
{
    // The way up stays the way up, even where it leads to a volume's root.
    if (info.fileName() == QLatin1String(".."))
        return false;
    const QString path = QDir::cleanPath(info.absoluteFilePath());
    if (path == QLatin1String("/"))
        return true;
    const QStorageInfo volume(path);
    return volume.isValid() && QDir::cleanPath(volume.rootPath()) == path;
}

QPixmap drivePicture(int kind)
{
    switch (kind) {
    case DriveRemote:
        return stylePicture(QStyle::SP_DriveNetIcon);
    case DriveCdRom:
        return stylePicture(QStyle::SP_DriveCDIcon);
    case DriveRemovable:
        return stylePicture(QStyle::SP_DriveFDIcon);
    default:
        return stylePicture(QStyle::SP_DriveHDIcon);
    }
}

QString driveKindName(int kind)
{
    switch (kind) {
    case DriveRemovable:
        return QStringLiteral("Removable Disk");
    case DriveFixed:
        return QStringLiteral("Local Disk");
    case DriveRemote:
        return QStringLiteral("Network Drive");
    case DriveCdRom:
        return QStringLiteral("CD Drive");
    case DriveRamDisk:
        return QStringLiteral("RAM Disk");
    default:
        return QString();
    }
}

} // namespace

DriveDescription driveDescription(const QFileInfo &info, int flags, const QPixmap &fallback,
                                  const FileTypePictures &fileTypes)
{
    DriveDescription description;
    const QString path = QDir::cleanPath(info.absoluteFilePath());
    if (info.isDir()) {
        if (isVolumeRoot(info)) {
            // Its label names a volume best, else its kind; the mount point tells two alike apart.
            QString label;
            int kind = DriveUnknown;
            driveInfo(path, label, kind);
            const QString name = label.isEmpty() ? driveKindName(kind) : label;
            description.text = name.isEmpty() ? path : QStringLiteral("%1 (%2)").arg(name, path);
            description.picture = drivePicture(kind);
        } else {
            description.text = info.fileName();
            description.picture = stylePicture(QStyle::SP_DirIcon);
        }
        return description;
    }
    description.text = info.fileName();
    if ((flags & DescribeFileTypePicture) && fileTypes)
        description.picture = fileTypes(path);
    if (description.picture.isNull())
        description.picture = fallback;
    if (description.picture.isNull() && picturesAvailable())
        description.picture = kitIcon(KitIconId::Document);
    return description;
}
