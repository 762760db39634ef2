// The text and picture the kit shows for a drive, a folder or a file in its place lists: a drive
// by its kind and volume label, a folder by its name with the folder picture, a file by the
// picture its registered file type gives, else the caller's fall-back, else the default
// document picture.
#pragma once

#include <QPixmap>
#include <QString>

#include <functional>

class QFileInfo;

struct DriveDescription {
    QString text;
    QPixmap picture;
};

// Asks for the picture of a file's registered type (flag 4 of driveDescription).
constexpr int DescribeFileTypePicture = 4;

// The picture the table of file types registers for a file (given by its path: the table goes
// by the name); null when none does.
using FileTypePictures = std::function<QPixmap(const QString &path)>;

DriveDescription driveDescription(const QFileInfo &info, int flags, const QPixmap &fallback,
                                  const FileTypePictures &fileTypes = {});
