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

    // Made in the view, or apart (null) to be added later. `displayName` replaces the file name
    // in the File column when it is not empty; a null
    // icon is looked up; the size unit follows "Environment/Size Display Unit" (-1: read it).
    ProjectOpenItem(KestListView *view, const QFileInfo &info, const QString &displayName = QString(),
                    const QPixmap &icon = QPixmap(), int unitMode = -1);

    const QFileInfo &fileInfo() const { return m_info; }
    QString displayName() const { return m_displayName; }
    QPixmap icon() const { return m_icon; }

    // Sizes and times sort by value, not by their text; ties and the other columns by name.
    int compare(const QTreeWidgetItem *other, int column, bool ascending) const override;

private:
    QFileInfo m_info;
    // The File column's text and the values sorted by, kept apart from the cells: a sort of
    // thousands of rows would otherwise copy every cell it compares.
    QString m_fileText;
    qint64 m_size = -1;
    qint64 m_modified = 0;
    QString m_displayName;
    QString m_path;
    QPixmap m_icon;
};
