// The drive description of a folder, a volume's root, the way up and a file with and without a
// registered file type, with and without a fall-back picture.
#include "kit/DriveDescription.h"
#include "kit/KitIcons.h"
#include "KitTestApp.h"

#include "core/SystemInfo.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStyle>
#include <QTemporaryDir>

namespace {

QPixmap plainPicture(const QColor &colour)
{
    QPixmap picture(16, 16);
    picture.fill(colour);
    return picture;
}

} // namespace

TEST(DriveDescription, FilesTakeTheirTypesPictureThenTheFallBackThenTheDocument)
{
    kitTestApp();
    QTemporaryDir disk;
    for (const char *name : {"main.c", "notes.xyz"}) {
        QFile file(disk.filePath(QLatin1String(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const QPixmap typePicture = plainPicture(QColor(20, 120, 200));
    const QPixmap fallback = plainPicture(QColor(200, 200, 20));
    const QPixmap document = kitIcon(KitIconId::Document);
    QStringList asked;
    const FileTypePictures types = [&](const QString &path) {
        asked << path;
        return path.endsWith(QLatin1String(".c")) ? typePicture : QPixmap();
    };
    const struct {
        const char *name;
        const char *file;
        int flags;
        QPixmap fallback;
        QPixmap expected;
    } cases[] = {
        {"a registered type, asked for", "main.c", DescribeFileTypePicture, fallback, typePicture},
        {"a registered type, not asked for", "main.c", 0, fallback, fallback},
        {"no registered type", "notes.xyz", DescribeFileTypePicture, fallback, fallback},
        {"no type and no fall-back", "notes.xyz", DescribeFileTypePicture, QPixmap(), document},
        {"not asked and no fall-back", "main.c", 0, QPixmap(), document},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QFileInfo info(disk.filePath(QLatin1String(c.file)));
        const DriveDescription description = driveDescription(info, c.flags, c.fallback, types);
        EXPECT_EQ(description.text, QLatin1String(c.file));
        EXPECT_EQ(description.picture.toImage(), c.expected.toImage());
    }
    EXPECT_EQ(asked.size(), 3) << "the table is asked only with flag 4";
    EXPECT_EQ(asked.first(), QDir::cleanPath(disk.filePath("main.c")));
    // Without a table flag 4 falls back as well.
    EXPECT_EQ(driveDescription(QFileInfo(disk.filePath("main.c")), DescribeFileTypePicture, fallback).picture.toImage(),
              fallback.toImage());
}

TEST(DriveDescription, FoldersByNameAndVolumesByLabelOrKind)
{
    kitTestApp();
    QTemporaryDir disk;
    ASSERT_TRUE(QDir(disk.path()).mkdir("src"));
    const QImage folder = QApplication::style()->standardIcon(QStyle::SP_DirIcon).pixmap(16).toImage();
    const DriveDescription src = driveDescription(QFileInfo(disk.filePath("src")), DescribeFileTypePicture, QPixmap());
    EXPECT_EQ(src.text, "src");
    EXPECT_EQ(src.picture.toImage(), folder);
    // The way up, even to a volume's root, is a folder called "..".
    const DriveDescription up = driveDescription(QFileInfo("/tmp/.."), 0, QPixmap());
    EXPECT_EQ(up.text, "..");
    EXPECT_EQ(up.picture.toImage(), folder);

    // The root: its volume's label, else its kind's name, else its path; then where it is.
    QString label;
    int kind = DriveUnknown;
    driveInfo("/", label, kind);
    const DriveDescription root = driveDescription(QFileInfo("/"), 0, QPixmap());
    if (!label.isEmpty())
        EXPECT_EQ(root.text, label + " (/)");
    else if (kind == DriveFixed)
        EXPECT_EQ(root.text, "Local Disk (/)");
    else if (kind == DriveUnknown)
        EXPECT_EQ(root.text, "/");
    else
        EXPECT_TRUE(root.text.endsWith(" (/)")) << root.text.toStdString();
    EXPECT_FALSE(root.picture.isNull());
    EXPECT_NE(root.picture.toImage(), folder) << "a drive has a drive's picture";
}
