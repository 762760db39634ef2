// The rows of a narrowing chooser as a model: the matches of the last refill, handed over in one
// go, and the delegate that paints them as the kit's match entries (icon, the text with its
// matched range in red, the badge at the right).
#pragma once

#include "kit/MatchData.h"

#include <QAbstractListModel>
#include <QList>
#include <QStyledItemDelegate>

class QAbstractScrollArea;

class MatchListModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit MatchListModel(QObject *parent = nullptr);

    // Replaces every row at once.
    void setMatches(QList<MatchData> matches);
    const QList<MatchData> &matches() const { return m_matches; }
    // The row's record, or an empty one out of range.
    MatchData match(int row) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    QList<MatchData> m_matches;
};

class MatchRowDelegate : public QStyledItemDelegate {
public:
    // The list is the view that shows the model's rows.
    explicit MatchRowDelegate(QAbstractScrollArea *list);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    QAbstractScrollArea *m_list;
};
