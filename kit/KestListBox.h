// The kit's single-column lists: a list box that can size itself to its widest entry and hides
// itself when used as a popup, three painted entry kinds (a match with a highlighted range and a
// badge, a title on a gradient, a separator line), and the undo history's list, which selects
// every entry down to the one under the mouse.
#pragma once

#include "kit/MatchData.h"

#include <QLabel>
#include <QListWidget>
#include <QListWidgetItem>
#include <QPixmap>
#include <QPointer>


// An entry that measures and paints itself; a KestListBox (or QMyListBox) asks it instead of
// drawing the text in the toolkit's way. The painter's origin is the entry's top-left corner.
class KestListBoxItem : public QListWidgetItem {
public:
    explicit KestListBoxItem(QListWidget *listBox = nullptr, const QString &text = QString());

    virtual int height(const QListWidget *listBox) const;
    virtual int width(const QListWidget *listBox) const;
    // `rowHeight` is the height the view gave the entry.
    virtual void paint(QPainter *painter, const QListWidget *listBox, int rowHeight) const = 0;
};

class KestListBox : public QListWidget {
    Q_OBJECT
public:
    explicit KestListBox(QWidget *parent = nullptr, const QString &name = QString(),
                         Qt::WindowFlags flags = {});
    KestListBox(int fitToContents, QWidget *parent = nullptr, const QString &name = QString(),
                Qt::WindowFlags flags = {});

    int fitToContents() const { return m_fitToContents; }
    // The widest entry as the list measures it (painted entries by their own width).
    int widestEntry() const;

    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    bool closesOnPress(QMouseEvent *event);

    int m_fitToContents = 0;
};

// A match from a narrowing search: the text with its matched range in red, an icon before it and
// a badge after it.
class MatchListBoxItem : public KestListBoxItem {
public:
    MatchListBoxItem(QListWidget *listBox, const MatchData &match);
    const MatchData &match() const { return m_match; }

    int height(const QListWidget *listBox) const override;
    int width(const QListWidget *listBox) const override;
    void paint(QPainter *painter, const QListWidget *listBox, int rowHeight) const override;

private:
    MatchData m_match;
};

// The look of a match entry, shared by the item list above and the model-based lists: the
// entry's height in a list, and the entry painted at the painter's origin across the list's
// viewport.
int matchEntryHeight(const QWidget *list, const MatchData &match);
void paintMatchEntry(QPainter &painter, const MatchData &match, const QAbstractScrollArea *list, bool selected,
                     int rowHeight);

// A bold, centred title on a gradient band; not selectable.
class ListBoxTitle : public KestListBoxItem {
public:
    ListBoxTitle(QListWidget *listBox, const QString &text);
    int width(const QListWidget *listBox) const override;
    void paint(QPainter *painter, const QListWidget *listBox, int rowHeight) const override;
};

// A horizontal line the height of an empty text entry; not selectable.
class ListBoxSeparator : public KestListBoxItem {
public:
    explicit ListBoxSeparator(QListWidget *listBox);
    void paint(QPainter *painter, const QListWidget *listBox, int rowHeight) const override;
};

// The list of the undo history drop-down. Moving over entry i selects entries 0 to i and tells
// the drop-down's label how many actions a click would take back ("Undo 5 Actions").
class QMyListBox : public QListWidget {
    Q_OBJECT
public:
    explicit QMyListBox(QWidget *parent = nullptr, const QString &name = QString());

    // The drop-down's label and verb ("Undo", "Redo"); the list box does not own the label.
    void setActionLabel(QLabel *label) { m_label = label; }
    void setVerb(const QString &verb) { m_verb = verb; }
    QString verb() const { return m_verb; }
    // "<verb> <n> Actions", or "<verb> 1 Action" for one.
    static QString actionsText(const QString &verb, int count);

signals:
    // A left-button release over entry `index`.
    void selected(int index);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    int lastFullyVisibleRow() const;

    QPointer<QLabel> m_label;
    QString m_verb;
};
