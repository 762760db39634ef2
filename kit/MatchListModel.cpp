#include "kit/MatchListModel.h"

#include "kit/KestListBox.h"

#include <QAbstractScrollArea>
#include <QPainter>

MatchListModel::MatchListModel(QObject *parent) : QAbstractListModel(parent) {}

void MatchListModel::setMatches(QList<MatchData> matches)
{
    beginResetModel();
    m_matches = std::move(matches);
    endResetModel();
}

MatchData MatchListModel::match(int row) const
{
    return row >= 0 && row < m_matches.size() ? m_matches.at(row) : MatchData();
}

int MatchListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_matches.size());
}

QVariant MatchListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_matches.size())
        return {};
    const MatchData &match = m_matches.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return match.text;
    case Qt::DecorationRole:
        return match.icon;
    default:
        return {};
    }
}

MatchRowDelegate::MatchRowDelegate(QAbstractScrollArea *list) : QStyledItemDelegate(list), m_list(list) {}

void MatchRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const auto *model = qobject_cast<const MatchListModel *>(index.model());
    if (!model)
        return;
    painter->save();
    painter->setClipRect(option.rect);
    painter->translate(option.rect.topLeft());
    painter->setFont(option.font);
    paintMatchEntry(*painter, model->matches().at(index.row()), m_list, option.state & QStyle::State_Selected,
                    option.rect.height());
    painter->restore();
}

QSize MatchRowDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &index) const
{
    const auto *model = qobject_cast<const MatchListModel *>(index.model());
    if (!model || index.row() >= model->matches().size())
        return {};
    const MatchData &match = model->matches().at(index.row());
    return {m_list->fontMetrics().horizontalAdvance(match.text) + 24, matchEntryHeight(m_list, match)};
}
