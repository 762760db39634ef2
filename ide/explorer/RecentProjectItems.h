// The explorer rows opened most recently, most recent first: a path is looked for among them
// before the whole solution is walked. The list holds no row the tree no longer shows: a row
// leaves it when it is deleted or taken out of the tree.
#pragma once

#include <QList>

#include <functional>

class ProjectItem;
class QTreeWidgetItem;

class RecentProjectItems {
public:
    // The row goes to the front (it is not listed twice).
    void moveToFront(ProjectItem *item);
    void remove(const ProjectItem *item);
    // The row and every row below it leave the list.
    void removeTree(const QTreeWidgetItem *top);
    void clear() { m_items.clear(); }
    // The most recent row that answers true; null when none does.
    ProjectItem *find(const std::function<bool(ProjectItem *)> &matches) const;
    const QList<ProjectItem *> &items() const { return m_items; }
    bool contains(const ProjectItem *item) const;

private:
    QList<ProjectItem *> m_items;
};
