// Two list operations of the source navigator: opening a run of rows (a row and the siblings
// after it) while the window notes each as open, and the stable sort of its symbols under the
// window's own order, so that symbols the order finds equal keep the order they were found in.
#pragma once

#include <QList>
#include <QTreeWidget>
#include <QTreeWidgetItem>

#include <algorithm>

// The next row on the same level, or null after the last.
inline QTreeWidgetItem *nextSiblingItem(QTreeWidgetItem *item)
{
    if (!item)
        return nullptr;
    if (QTreeWidgetItem *parent = item->parent())
        return parent->child(parent->indexOfChild(item) + 1);
    QTreeWidget *tree = item->treeWidget();
    return tree ? tree->topLevelItem(tree->indexOfTopLevelItem(item) + 1) : nullptr;
}

// Opens the row and each of its following siblings and records each in the map of open rows,
// under the key the window gives it.
template <typename Map, typename KeyOf>
void expandItemRun(QTreeWidgetItem *first, Map &openItems, KeyOf keyOf)
{
    for (QTreeWidgetItem *item = first; item; item = nextSiblingItem(item)) {
        item->setExpanded(true);
        openItems.insert(keyOf(item), item);
    }
}

// A merge sort (stable) of the symbols under the window's comparison.
template <typename T, typename Less>
void sortSymbolsStable(QList<T> &symbols, Less less)
{
    std::stable_sort(symbols.begin(), symbols.end(), less);
}
