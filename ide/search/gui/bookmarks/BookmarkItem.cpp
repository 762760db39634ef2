#include "ide/search/gui/bookmarks/BookmarkItem.h"

#include "core/FilePath.h"
#include "kit/KestLinearGradient.h"

#include <QDateTime>
#include <QHeaderView>
#include <QTreeWidget>

BookmarkItem::BookmarkItem(QTreeWidget *view, QTreeWidgetItem *after) : KestListViewItem(view, after)
{
    setFlags(flags() & ~Qt::ItemIsDragEnabled);
}

BookmarkItem::BookmarkItem(QTreeWidget *view, QTreeWidgetItem *after, const FilePath &file, int line, int column,
                           int color)
    : KestListViewItem(view, after), m_color(color)
{
    setPath(file.path());
    setLine(line);
    setColumn(column);
}

void BookmarkItem::changed()
{
    // The texts and the swatch are read from the properties whenever the view asks.
    repaint();
}

void BookmarkItem::setExtra(const QString &text)
{
    m_extra = text;
    changed();
}

void BookmarkItem::setPath(const QString &path)
{
    m_path = path;
    setFlags(path.isNull() ? flags() & ~Qt::ItemIsDragEnabled : flags() | Qt::ItemIsDragEnabled);
    changed();
}

void BookmarkItem::setLine(int line)
{
    m_line = line;
    changed();
}

void BookmarkItem::setColumn(int column) { m_column = column; }

void BookmarkItem::setNumber(int number)
{
    m_number = number;
    if (QTreeWidget *view = treeWidget(); view && view->isSortingEnabled())
        view->sortItems(view->sortColumn(), view->header()->sortIndicatorOrder());
}

void BookmarkItem::setColor(int color)
{
    m_color = color;
    changed();
}

QString BookmarkItem::fileName() const
{
    int cut = m_path.lastIndexOf(u'/');
    if (cut < 0)
        cut = m_path.lastIndexOf(u':');
    return cut < 0 ? m_path : m_path.mid(cut + 1);
}

QString BookmarkItem::locationText() const { return QStringLiteral("%1 : %2").arg(fileName()).arg(m_line + 1); }

Bookmark BookmarkItem::toLink() const
{
    Bookmark link(m_path, m_line + 1, m_column + 1, m_extra, 0);
    link.fill = m_color;
    const QDateTime now = QDateTime::currentDateTime();
    link.setField(23, now);
    link.setField(7, now);
    link.setField(8, now);
    return link;
}

QVariant BookmarkItem::data(int column, int role) const
{
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole) {
        switch (column) {
        case 0:
            return QString();
        case 1:
            return locationText();
        case 2:
            return m_extra;
        default:
            return QString();
        }
    }
    if (role == Qt::DecorationRole && column == 0)
        return m_color > 0 ? QVariant(fillSwatch(m_color)) : QVariant();
    return KestListViewItem::data(column, role);
}

int BookmarkItem::compare(const QTreeWidgetItem *other, int column, bool ascending) const
{
    const auto *row = dynamic_cast<const BookmarkItem *>(other);
    if (!row)
        return -1;
    if (column == 0 && m_color != row->m_color)
        return m_color < row->m_color ? -1 : 1;
    if (column == 0 || column == 1) {
        // Plain code-unit order: paths compare as the file system does, case included.
        if (const int c = m_path.compare(row->m_path); c != 0)
            return c < 0 ? -1 : 1;
        if (m_line != row->m_line)
            return m_line < row->m_line ? -1 : 1;
        column = 2;
    }
    return KestListViewItem::compare(other, column, ascending);
}
