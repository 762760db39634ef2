#include "ide/explorer/RecentProjectItems.h"

#include "ide/explorer/ProjectItem.h"

void RecentProjectItems::moveToFront(ProjectItem *item)
{
    if (!item)
        return;
    m_items.removeAll(item);
    m_items.prepend(item);
}

void RecentProjectItems::remove(const ProjectItem *item)
{
    m_items.removeIf([item](const ProjectItem *listed) { return listed == item; });
}

void RecentProjectItems::removeTree(const QTreeWidgetItem *top)
{
    if (!top)
        return;
    m_items.removeIf([top](const ProjectItem *listed) {
        for (const QTreeWidgetItem *row = listed; row; row = row->parent())
            if (row == top)
                return true;
        return false;
    });
}

ProjectItem *RecentProjectItems::find(const std::function<bool(ProjectItem *)> &matches) const
{
    for (ProjectItem *item : m_items)
        if (matches(item))
            return item;
    return nullptr;
}

bool RecentProjectItems::contains(const ProjectItem *item) const
{
    for (const ProjectItem *listed : m_items)
        if (listed == item)
            return true;
    return false;
}
