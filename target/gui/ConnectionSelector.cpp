#include "target/gui/ConnectionSelector.h"

#include "kit/KestListView.h"

#include "kit/KestModelListView.h"
#include "kit/KestLineEdit.h"
#include "target/TargetInterface.h"
#include "target/gui/TargetInterfaceListViewItem.h"
#include "target/gui/TargetWindow.h"

#include <QTreeWidget>

QList<MatchData> ConnectionIterator::matches(const QString &text)
{
    QList<MatchData> found;
    m_indexes.clear();
    if (!m_list)
        return found;
    const QString wanted = text.toLower();
    for (int index = 0; index < m_list->topLevelItemCount(); ++index) {
        auto *item = dynamic_cast<TargetInterfaceListViewItem *>(m_list->topLevelItem(index));
        if (!item)
            continue;
        const QString name = item->target()->name();
        const int at = name.toLower().indexOf(wanted);
        if (at < 0)
            continue;
        MatchData match;
        match.text = name;
        match.start = at;
        match.length = int(wanted.size());
        match.icon = item->pixmap(0);
        if (item->target()->isConnected())
            match.badge = QStringLiteral("Connected");
        found.append(match);
        m_indexes.append(index);
    }
    return found;
}

ConnectionSelector::ConnectionSelector(TargetWindow *window, QWidget *parent, const QString &name,
                                       Qt::WindowFlags flags)
    : ConnectionSelector(window, new ConnectionIterator(window ? window->listView() : nullptr), parent, name, flags)
{
}

ConnectionSelector::ConnectionSelector(TargetWindow *window, ConnectionIterator *matches, QWidget *parent,
                                       const QString &name, Qt::WindowFlags flags)
    : ChoiceNarrowingWidget(matches, parent, name, flags), m_window(window), m_matches(matches)
{
    searchField()->setDescription(QStringLiteral("Search Target Connections"));
    refill(true);
}

void ConnectionSelector::itemClicked(int row)
{
    if (row < 0 || row >= m_matches->indexes().size())
        return;
    const int index = m_matches->indexes().at(row);
    closeWithPopup();
    if (m_window)
        m_window->connectTargetInterfaceByIndex(index);
}
