// The history drop-down of the undo and redo buttons: the steps of the active editor, newest
// first, over a label that says how many steps a click takes back ("Undo 3 Actions").
#pragma once

#include <QWidget>

class QLabel;
class QMyListBox;

class QUndoWidget : public QWidget {
    Q_OBJECT
public:
    // The title is the label's verb, "Undo" or "Redo".
    explicit QUndoWidget(const QString &title, QWidget *parent = nullptr);

    // The names of the steps, newest first; the list shows as many as fit its height.
    void setSteps(const QStringList &names);
    QMyListBox *listBox() const { return m_list; }
    QLabel *label() const { return m_label; }

signals:
    // The entry at `index` was chosen: the newest index + 1 steps go.
    void selected(int index);

private:
    QMyListBox *m_list;
    QLabel *m_label;
};
