// The rows of the project open dialog: the files and folders of the current place with their
// sizes, modification times and pictures, sorted as the header says and narrowed by the typed
// name. A place is read once when it is entered; a keystroke only narrows the sorted rows again.
// Drives and list places' own names (a mount point, a path macro) show their place's text
// instead of the file name.
#pragma once

#include <QAbstractTableModel>
#include <QFileInfo>
#include <QPixmap>
#include <QString>

#include <vector>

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

// One file or folder of a place.
struct ProjectOpenRow {
    // `displayName` replaces the file name in the File column when it is not empty; a null icon
    // is looked up.
    ProjectOpenRow(const QFileInfo &info, const QString &displayName = QString(), const QPixmap &icon = QPixmap());

    QFileInfo info;
    // The File column's text, and its lower-case form the typed name is looked for in.
    QString fileText;
    QString lowerText;
    QPixmap icon;
    // -1 for a folder. Read from the file system the first time, then kept by the info.
    qint64 size() const;
    qint64 modified() const;
};

class ProjectOpenModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { FileColumn = 0, SizeColumn, ModifiedColumn, PathColumn, ColumnCount };

    // The size unit follows "Environment/Size Display Unit" (-1: read it at each listing).
    explicit ProjectOpenModel(QObject *parent = nullptr, int unitMode = -1);

    // A new place: its rows, sorted as the model is, then narrowed by the current filter.
    void setRows(std::vector<ProjectOpenRow> rows);
    // Narrows to the rows whose File text holds `pattern` (lower case); empty keeps them all.
    void setFilter(const QString &pattern);
    QString filter() const { return m_filter; }
    // The shown row's record; null out of range.
    const ProjectOpenRow *row(int shown) const;
    // The first shown row whose name starts with the filter (the first row for no filter), -1
    // for none.
    int firstStartingRow() const { return m_firstStarting; }
    int sortColumn() const { return m_sortColumn; }
    Qt::SortOrder sortOrder() const { return m_sortOrder; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    // Sizes and times sort by value, not by their text; ties and the other columns by name.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

private:
    struct Shown {
        int row;
        int highlight;
    };
    void sortRows();
    void narrow();

    int m_unitMode;
    int m_readUnitMode = 1;
    // The place's rows as read, and their order under the current sort.
    std::vector<ProjectOpenRow> m_rows;
    std::vector<int> m_order;
    std::vector<Shown> m_shown;
    QString m_filter;
    int m_firstStarting = -1;
    int m_sortColumn = FileColumn;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
};
