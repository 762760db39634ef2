// The session's file map as the debug search paths dialog shows it, and the folder row that
// groups the rows of a list such as the symbol browser's.
#pragma once

#include "kit/KestListView.h"
#include "kit/KestListViewItem.h"
#include "project/model/PathMap.h"

#include <QPixmap>

class KestPopupMenu;
class QKeyEvent;

// The file map as rows "path -> mapping"; the user deletes mappings, never adds them. It edits
// its own copy, which the dialog takes back only when accepted.
class PathMapEdit : public KestListView {
    Q_OBJECT
public:
    PathMapEdit(const PathMap &map, QWidget *parent, const QString &name = QString());

    const PathMap &pathMap() const { return map; }
    // The row's menu: "&Delete Mapping" for a row, then always "Delete &All Mappings".
    KestPopupMenu *menuForItem(QTreeWidgetItem *item);

public slots:
    void update();
    void contextMenuRequested(const QPoint &position);
    void deleteCurrentMapping();
    void deleteAllMappings();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    PathMap map;
};

// A folder row: the open folder while expanded, the closed one while collapsed; either picture can
// be the owner's instead of the kit's.
class FolderListViewItem : public KestListViewItem {
public:
    FolderListViewItem(QTreeWidget *view, const QString &text);

    void setOpenPixmap(const QPixmap &pixmap);
    void setClosedPixmap(const QPixmap &pixmap);
    void setOpen(bool open) override;

private:
    void showState();

    QPixmap m_openPixmap;
    QPixmap m_closedPixmap;
    bool m_shownOpen = false;
};
