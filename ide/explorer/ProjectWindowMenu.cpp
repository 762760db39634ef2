// The explorer's context menu: how it is opened (a right click on a row, or the menu key and
// Shift+F10 on the current row) and the menu each row gets before a flavour completes it.
#include "ide/explorer/ProjectWindow.h"

#include "kit/KestPopupMenu.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>

namespace {

// Watches the tree and its viewport for the requests; the window's own event filter stays as
// it is.
class ContextMenuRequests final : public QObject {
public:
    ContextMenuRequests(ProjectWindow *window, ProjectListView *list) : QObject(window), window(window), list(list)
    {
        list->setContextMenuPolicy(Qt::DefaultContextMenu);
        list->installEventFilter(this);
        list->viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress && watched == list) {
            auto *key = static_cast<QKeyEvent *>(event);
            if (key->key() == Qt::Key_Menu || (key->key() == Qt::Key_F10 && key->modifiers() == Qt::ShiftModifier)) {
                openAtCurrent();
                return true;
            }
        }
        if (event->type() == QEvent::ContextMenu && (watched == list || watched == list->viewport())) {
            auto *request = static_cast<QContextMenuEvent *>(event);
            if (request->reason() == QContextMenuEvent::Keyboard) {
                openAtCurrent();
                return true;
            }
            const QPoint at = list->viewport()->mapFromGlobal(request->globalPos());
            window->contextMenuRequested(list->itemAt(at), request->globalPos(), list->header()->logicalIndexAt(at.x()));
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void openAtCurrent()
    {
        QTreeWidgetItem *item = list->currentItem();
        const QRect row = item ? list->visualItemRect(item) : QRect();
        window->contextMenuRequested(item, list->viewport()->mapToGlobal(row.isValid() ? row.center() : QPoint(4, 4)), 0);
    }

    ProjectWindow *window;
    ProjectListView *list;
};

} // namespace

void ProjectWindow::installContextMenu()
{
    new ContextMenuRequests(this, list);
}

void ProjectWindow::contextMenuRequested(QTreeWidgetItem *clicked, const QPoint &point, int)
{
    if (!clicked)
        return;
    list->setCurrentItem(clicked);
    auto *item = dynamic_cast<ProjectItem *>(list->currentItem());
    if (!item)
        return;
    auto *menu = new KestPopupMenu(this, QStringLiteral("ProjectContextMenu"));
    switch (item->kind()) {
    case ProjectItemKind::Solution:
    case ProjectItemKind::Project:
    case ProjectItemKind::Folder:
    case ProjectItemKind::File:
        menu = extendContextMenu(menu, item, configuration);
        break;
    default:
        break;
    }
    if (menu) {
        menu->clearAccelerators();
        bool entries = false;
        for (QAction *action : menu->actions())
            entries = entries || !action->isSeparator();
        if (entries)
            menu->exec(point);
        delete menu;
    }
}

KestPopupMenu *ProjectWindow::extendContextMenu(KestPopupMenu *menu, ProjectItem *, const QString &)
{
    return menu;
}
