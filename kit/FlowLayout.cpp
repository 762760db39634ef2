#include "kit/FlowLayout.h"

#include <QWidget>

FlowLayout::FlowLayout(int spacing, const QString &name)
{
    setObjectName(name);
    setSpacing(spacing);
}

FlowLayout::FlowLayout(QWidget *parent, int margin, int spacing, const QString &name) : QLayout(parent)
{
    setObjectName(name);
    setContentsMargins(margin, margin, margin, margin);
    setSpacing(spacing);
}

FlowLayout::~FlowLayout()
{
    qDeleteAll(m_items);
}

void FlowLayout::addItem(QLayoutItem *item)
{
    m_items.append(item);
    m_cachedWidth = -1;  // a new item changes every answer
}

QLayoutItem *FlowLayout::takeAt(int index)
{
    if (index < 0 || index >= m_items.size())
        return nullptr;
    m_cachedWidth = -1;
    return m_items.takeAt(index);
}

void FlowLayout::invalidate()
{
    m_cachedWidth = -1;
    QLayout::invalidate();
}

QSize FlowLayout::minimumSize() const
{
    QSize size(0, 0);
    for (const QLayoutItem *item : m_items)
        size = size.expandedTo(item->minimumSize());
    return size;
}

void FlowLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    doLayout(rect, true);
}

int FlowLayout::heightForWidth(int width) const
{
    if (width == m_cachedWidth)
        return m_cachedHeight;
    ++m_heightQueries;
    m_cachedHeight = doLayout(QRect(0, 0, width, 0), false);
    m_cachedWidth = width;
    return m_cachedHeight;
}

FlowLayoutIterator FlowLayout::iterator()
{
    return FlowLayoutIterator(this);
}

int FlowLayout::gap() const
{
    return qMax(0, spacing());
}

int FlowLayout::doLayout(const QRect &rect, bool place) const
{
    int x = rect.left(), y = rect.top(), rowHeight = 0;
    const int s = gap();
    for (QLayoutItem *item : m_items) {
        const QSize hint = item->sizeHint();
        int nextX = x + hint.width() + s;
        // The first item of a row stays there however wide it is.
        if (x + hint.width() > rect.right() && rowHeight > 0) {
            x = rect.left();
            y = y + rowHeight + s;
            nextX = x + hint.width() + s;
            rowHeight = 0;
        }
        if (place)
            item->setGeometry(QRect(QPoint(x, y), hint));
        rowHeight = qMax(rowHeight, hint.height());
        x = nextX;
    }
    return y + rowHeight - rect.top();
}
