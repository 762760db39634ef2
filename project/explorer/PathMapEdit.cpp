#include "project/explorer/PathMapEdit.h"

#include "kit/KestPopupMenu.h"
#include "kit/KitIcons.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QTreeWidgetItem>

#include <memory>

PathMapEdit::PathMapEdit(const PathMap &pathMap, QWidget *parent, const QString &name)
    : KestListView(parent), map(pathMap)
{
    if (!name.isEmpty())
        setObjectName(name);
    setColumnCount(3);
    setHeaderLabels({QStringLiteral("Path"), QString(), QStringLiteral("Mapping")});
    header()->hide();
    setSortingEnabled(false);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, &PathMapEdit::contextMenuRequested);
    update();
}

void PathMapEdit::update()
{
    clear();
    // Each new row goes on top: the prefixes in reverse order first, then the files in reverse.
    const auto addRow = [this](const QString &path, const QString &mapping) {
        insertTopLevelItem(0, new QTreeWidgetItem(QStringList{path, QStringLiteral("->"), mapping}));
    };
    for (auto it = map.entries().begin(); it != map.entries().end(); ++it)
        addRow(it.key(), it.value().isEmpty() ? QStringLiteral("[File does not exist]") : it.value());
    for (const PathMap::Prefix &prefix : map.prefixes())
        addRow(prefix.from.join(QLatin1Char('/')), prefix.to.join(QLatin1Char('/')));
}

void PathMapEdit::deleteCurrentMapping()
{
    QTreeWidgetItem *row = currentItem();
    if (!row)
        return;
    map.remove(row->text(0));
    update();
}

void PathMapEdit::deleteAllMappings()
{
    map.clear();
    update();
}

KestPopupMenu *PathMapEdit::menuForItem(QTreeWidgetItem *item)
{
    auto *menu = new KestPopupMenu(this);
    if (item) {
        menu->addAction(QStringLiteral("&Delete Mapping"), this, [this, item] {
            setCurrentItem(item);
            deleteCurrentMapping();
        });
        menu->addSeparator();
    }
    menu->addAction(QStringLiteral("Delete &All Mappings"), this, &PathMapEdit::deleteAllMappings);
    return menu;
}

void PathMapEdit::contextMenuRequested(const QPoint &position)
{
    std::unique_ptr<KestPopupMenu> menu(menuForItem(itemAt(position)));
    menu->clearAccelerators();
    menu->exec(viewport()->mapToGlobal(position));
}

void PathMapEdit::keyPressEvent(QKeyEvent *event)
{
    KestListView::keyPressEvent(event);
    if (event->key() == Qt::Key_Delete)
        deleteCurrentMapping();
}

FolderListViewItem::FolderListViewItem(QTreeWidget *view, const QString &text) : KestListViewItem(view)
{
    setText(0, text);
    setPixmap(0, kitIcon(KitIconId::ClosedFolder));
}

void FolderListViewItem::setOpenPixmap(const QPixmap &pixmap)
{
    m_openPixmap = pixmap;
    if (m_shownOpen)
        setPixmap(0, pixmap.isNull() ? kitIcon(KitIconId::OpenFolder) : pixmap);
}

void FolderListViewItem::setClosedPixmap(const QPixmap &pixmap)
{
    m_closedPixmap = pixmap;
    if (!m_shownOpen)
        setPixmap(0, pixmap.isNull() ? kitIcon(KitIconId::ClosedFolder) : pixmap);
}

void FolderListViewItem::setOpen(bool open)
{
    KestListViewItem::setOpen(open);
    // The view reports an expansion it made itself too; the picture changes only with the state.
    if (open == m_shownOpen)
        return;
    m_shownOpen = open;
    showState();
}

void FolderListViewItem::showState()
{
    if (m_shownOpen)
        setPixmap(0, m_openPixmap.isNull() ? kitIcon(KitIconId::OpenFolder) : m_openPixmap);
    else
        setPixmap(0, m_closedPixmap.isNull() ? kitIcon(KitIconId::ClosedFolder) : m_closedPixmap);
}
