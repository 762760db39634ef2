// The searchable chooser of target connections that the Targets window's Connect menu shows:
// one row per target whose name holds the typed text (case ignored), "Connected" beside the
// connected one; taking a row connects that target.
#pragma once

#include "kit/ChoiceNarrowingWidget.h"

#include <QPointer>
#include <QTreeWidget>

class TargetWindow;

class ConnectionIterator : public MatchIterator {
public:
    explicit ConnectionIterator(QTreeWidget *list) : m_list(list) {}
    QList<MatchData> matches(const QString &text) override;
    // The top-level index of each match of the last search, in match order.
    const QList<int> &indexes() const { return m_indexes; }

private:
    QPointer<QTreeWidget> m_list;
    QList<int> m_indexes;
};

class ConnectionSelector : public ChoiceNarrowingWidget {
    Q_OBJECT
public:
    ConnectionSelector(TargetWindow *window, QWidget *parent, const QString &name = QString(),
                       Qt::WindowFlags flags = {});

protected slots:
    void itemClicked(int row) override;

private:
    ConnectionSelector(TargetWindow *window, ConnectionIterator *matches, QWidget *parent, const QString &name,
                       Qt::WindowFlags flags);

    QPointer<TargetWindow> m_window;
    ConnectionIterator *m_matches;
};
