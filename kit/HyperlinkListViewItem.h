// The row of a list of links: it owns one Bookmark and shows it by the field kinds of its
// list's columns, with the pictures of the link's icon rule in the first column and the rating,
// importance and pin pictures in theirs.
#pragma once

#include "kit/KestListViewItem.h"
#include "project/build/Bookmark.h"

#include <QList>

// What a list of links tells its rows. A list without column kinds shows its links blank.
class HyperlinkColumns {
public:
    virtual ~HyperlinkColumns() = default;
    // The field kind of each column, in column order.
    virtual QList<int> columnKinds() const = 0;
    // The query the list is sorted and grouped by; it picks the first column's picture.
    virtual BookmarkQuery query() const = 0;
    // The maker's names and the file-type table the icon rule reads.
    virtual BookmarkIconConfig iconConfig() const { return {}; }
    // The picture of an icon key: the kit's pin pictures and palette swatches; null for keys
    // the list has no picture for.
    virtual QPixmap linkPixmap(const QString &key) const;
};

class HyperlinkListViewItem : public KestListViewItem {
public:
    HyperlinkListViewItem(QTreeWidget *parent, const Bookmark &link);
    HyperlinkListViewItem(QTreeWidgetItem *parent, const Bookmark &link);

    Bookmark &bookmark() { return m_link; }
    const Bookmark &bookmark() const { return m_link; }

    // The column's field kind; 0 past the kinds or in a list that has none.
    int columnKind(int column) const;
    // The key of the column's picture; empty for none.
    QString pixmapKey(int column) const;

    QVariant data(int column, int role) const override;

private:
    const HyperlinkColumns *columns() const;

    Bookmark m_link;
};
