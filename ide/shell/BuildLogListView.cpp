#include "ide/shell/BuildLogListView.h"

#include "ide/search/gui/BookmarkDragObject.h"
#include "ide/shell/BuildLog.h"

BuildLogListView::BuildLogListView(QWidget *parent, const QString &name) : KestListView(parent, name)
{
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
}

QStringList BuildLogListView::mimeTypes() const
{
    return BookmarkDragObject({}).formats();
}

QMimeData *BuildLogListView::mimeData(const QList<QTreeWidgetItem *> &) const
{
    auto *row = dynamic_cast<BuildLogItem *>(currentItem());
    if (!row)
        return nullptr;
    const Bookmark link = row->bookmark();
    if (link.kind < Bookmark::Find)
        return nullptr;
    return new BookmarkDragObject({link});
}
