// A layout that places its items left to right in rows, wrapping like words in a paragraph,
// and reports the height its rows need for any width.
#pragma once

#include <QLayout>
#include <QList>

class FlowLayoutIterator;

class FlowLayout : public QLayout {
    Q_OBJECT
public:
    explicit FlowLayout(int spacing = -1, const QString &name = QString());
    FlowLayout(QWidget *parent, int margin, int spacing = -1, const QString &name = QString());
    ~FlowLayout() override;

    void addItem(QLayoutItem *item) override;
    int count() const override { return m_items.size(); }
    QLayoutItem *itemAt(int index) const override { return m_items.value(index); }
    QLayoutItem *takeAt(int index) override;
    QSize sizeHint() const override { return minimumSize(); }
    QSize minimumSize() const override;
    Qt::Orientations expandingDirections() const override { return {}; }
    void setGeometry(const QRect &rect) override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    void invalidate() override;

    FlowLayoutIterator iterator();
    // How many times the placement ran for a height query (the cache's effect, for tests).
    int heightQueries() const { return m_heightQueries; }

private:
    friend class FlowLayoutIterator;
    int doLayout(const QRect &rect, bool place) const;
    int gap() const;

    QList<QLayoutItem *> m_items;
    mutable int m_cachedWidth = -1;  // -1: nothing cached
    mutable int m_cachedHeight = 0;
    mutable int m_heightQueries = 0;
};

// Walks the items of a flow layout and can take them out.
class FlowLayoutIterator {
public:
    explicit FlowLayoutIterator(FlowLayout *layout) : m_layout(layout) {}
    QLayoutItem *current() const { return m_layout->m_items.value(m_index); }
    QLayoutItem *next()
    {
        ++m_index;
        return current();
    }
    // Removes the current item from the layout and hands it over; the index stays.
    QLayoutItem *takeCurrent() { return m_index < m_layout->count() ? m_layout->takeAt(m_index) : nullptr; }

private:
    FlowLayout *m_layout;
    int m_index = 0;
};
