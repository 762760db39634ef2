// One row of the bookmarks window: a file line with a colour, its text and its number. Its six
// properties are what the session file keeps of it, in this order.
#pragma once

#include "kit/KestListViewItem.h"
#include "project/build/Bookmark.h"

#include <QObject>
#include <QString>

class FilePath;

class BookmarkItem : public QObject, public KestListViewItem {
    Q_OBJECT
    Q_PROPERTY(QString extra READ extra WRITE setExtra)
    Q_PROPERTY(QString path READ path WRITE setPath)
    Q_PROPERTY(int line READ line WRITE setLine)
    Q_PROPERTY(int column READ column WRITE setColumn)
    Q_PROPERTY(int number READ number WRITE setNumber)
    Q_PROPERTY(int color READ color WRITE setColor)
public:
    // An empty row (line -1, column -1, number 0, no colour), as the session fills it.
    BookmarkItem(QTreeWidget *view, QTreeWidgetItem *after);
    // Lines and columns count from 0.
    BookmarkItem(QTreeWidget *view, QTreeWidgetItem *after, const FilePath &file, int line, int column, int color);

    QString extra() const { return m_extra; }
    QString path() const { return m_path; }
    int line() const { return m_line; }
    int column() const { return m_column; }
    int number() const { return m_number; }
    int color() const { return m_color; }

    void setExtra(const QString &text);
    // A row can be dragged only with a path.
    void setPath(const QString &path);
    void setLine(int line);
    // Moves the row's line without telling the view: line tracking moves many rows at once and
    // has the view redraw them together.
    void shiftLine(int delta) { m_line += delta; }
    void setColumn(int column);
    // Sorts the list again.
    void setNumber(int number);
    void setColor(int color);

    // The file name: after the last '/', else after the last ':', else the whole path.
    QString fileName() const;
    // Column 1: "main.c : 12" for the twelfth line.
    QString locationText() const;
    // The row as a link: lines and columns from 1, the text as title, the colour as fill, the
    // dates of creation and visit now.
    Bookmark toLink() const;

    QVariant data(int column, int role) const override;
    int compare(const QTreeWidgetItem *other, int column, bool ascending) const override;

private:
    void changed();

    QString m_extra;
    QString m_path;
    int m_line = -1;
    int m_column = -1;
    int m_number = 0;
    int m_color = 0;
};
