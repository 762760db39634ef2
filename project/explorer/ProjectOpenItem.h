// One row of the project open dialog: a file or folder of the current place with its size,
// modification time and picture. Drives and list places' own names (a mount point, a path
// macro) show their place's text instead of the file name.
#pragma once

#include "kit/KestListViewItem.h"

#include <QFileInfo>
#include <QPixmap>
#include <QString>

class KestListView;

// The display name and picture of a file, folder or root. Flag 1 gives the file name instead
// of the absolute path, flag 2 shortens the name to 40 characters, flag 8 asks the desktop's
// file-icon provider; folders get the folder picture; a file without any gets the fallback,
// else the kit's document picture.
struct FileDisplay {
    QString name;
    QPixmap icon;
};
FileDisplay fileDisplay(const QFileInfo &info, int flags, const QPixmap &fallback);
QPixmap fileIcon(const QFileInfo &info, int flags, const QPixmap &fallback);

class ProjectOpenItem : public KestListViewItem {
public:
    enum Column { FileColumn = 0, SizeColumn, ModifiedColumn, PathColumn };

    // `displayName` replaces the file name in the File column when it is not empty.
    ProjectOpenItem(KestListView *view, const QFileInfo &info, const QString &displayName = QString());

    const QFileInfo &fileInfo() const { return m_info; }
    QString displayName() const { return m_displayName; }
    QPixmap icon() const { return m_icon; }

private:
    QFileInfo m_info;
    QString m_displayName;
    QString m_path;
    QPixmap m_icon;
};
