#include "kit/KestModelListView.h"

#include "kit/KestLinearGradient.h"
#include "kit/KestListView.h"
#include "kit/KestListViewItem.h"

#include <QHeaderView>
#include <QPainter>

#include <algorithm>

namespace {

// The item-based rows' spacing: two pixels of leading, an even height.
constexpr int modelRowLeading = 2;

} // namespace

KestModelListView::KestModelListView(QWidget *parent, const QString &name) : QTreeView(parent)
{
    setObjectName(name);
    setContentsMargins(0, 0, 0, 0);
    setFrameStyle(QFrame::NoFrame);
    setFocusPolicy(Qt::ClickFocus);
    header()->setSectionsMovable(false);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setIndentation(0);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setMouseTracking(true);
    setItemDelegate(new KestModelListDelegate(this));
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex &index) { emit rowClicked(index.row()); });
    connect(this, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex &index) { emit rowDoubleClicked(index.row()); });
    connect(this, &QAbstractItemView::entered, this, [this](const QModelIndex &index) { emit rowEntered(index.row()); });
}

void KestModelListView::setModel(QAbstractItemModel *model)
{
    disconnect(m_currentConnection);
    QTreeView::setModel(model);
    if (selectionModel())
        m_currentConnection = connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                                      [this](const QModelIndex &current) { emit currentRowChanged(current.row()); });
}

void KestModelListView::setViewFlags(int flags)
{
    m_viewFlags = flags;
    viewport()->update();
}

int KestModelListView::count() const
{
    return model() ? model()->rowCount() : 0;
}

int KestModelListView::currentRow() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() : -1;
}

void KestModelListView::setCurrentRow(int row)
{
    if (!model() || row < 0 || row >= count())
        return;
    const QModelIndex index = model()->index(row, 0);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

QString KestModelListView::text(int row, int column) const
{
    if (!model() || row < 0 || row >= count())
        return {};
    return model()->index(row, column).data(Qt::DisplayRole).toString();
}

int KestModelListView::rowAt(const QPoint &point) const
{
    const QModelIndex index = indexAt(point);
    return index.isValid() ? index.row() : -1;
}

QRect KestModelListView::visualRowRect(int row) const
{
    if (!model() || row < 0 || row >= count())
        return {};
    QRect rect = visualRect(model()->index(row, 0));
    rect.setLeft(0);
    rect.setRight(viewport()->width() - 1);
    return rect;
}

int KestModelListView::columnAlignment(int column) const
{
    const QVariant alignment = model() ? model()->headerData(column, Qt::Horizontal, Qt::TextAlignmentRole) : QVariant();
    return alignment.isValid() ? alignment.toInt() : int(Qt::AlignLeft);
}

KestModelListDelegate::KestModelListDelegate(KestModelListView *view) : QStyledItemDelegate(view), m_view(view) {}

void KestModelListDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                  const QModelIndex &index) const
{
    const int column = index.column();
    const int w = option.rect.width();
    const int h = option.rect.height();
    const QRect r(0, 0, w, h);
    painter->save();
    painter->setClipRect(option.rect);
    painter->translate(option.rect.topLeft());
    if (option.state & QStyle::State_Selected)
        paintListItemBackground(*painter, r, m_view->hasFocus());
    else if (option.state & QStyle::State_MouseOver)
        listItemHoverGradient().paint(*painter, r.left(), r.top(), r.right(), r.bottom());
    else
        painter->fillRect(r, option.palette.color(QPalette::Base));

    int x = 0;
    int available = w;
    const QPixmap pm = index.data(Qt::DecorationRole).value<QPixmap>();
    if (pm.isNull()) {
        x += 4;
        available -= 4;
    } else {
        const int step = column == 0 ? 2 : 8;
        x += step;
        available -= step;
        const int slot = std::max(pm.width(), 16);
        painter->drawPixmap(x + slot - pm.width(), (h - pm.height()) / 2, pm);
        x += slot + 5;
        available -= slot + 5;
    }
    const QFont font = listItemFont(m_view, column, false, false, false);
    painter->setFont(font);
    const QFontMetrics metrics(font);
    const QString t = index.data(Qt::DisplayRole).toString();
    const QPen pen(option.palette.color(QPalette::Text));
    painter->setPen(pen);
    const int alignment = m_view->columnAlignment(column);
    QRect textRect(QPoint(x, 0), QPoint(x + available - 1, h - 1));
    const int start = column == 0 ? index.data(KestModelListView::HighlightStartRole).toInt() : -1;
    const int length = column == 0 ? index.data(KestModelListView::HighlightLengthRole).toInt() : 0;
    if (alignment & Qt::AlignRight) {
        textRect.setRight(x + available - 5);
        const int flags = column == 0 ? Qt::AlignLeft | Qt::AlignVCenter : (alignment | Qt::AlignVCenter);
        painter->drawText(textRect, flags | Qt::TextSingleLine, t);
    } else if (column != 0) {
        painter->drawText(textRect, alignment | Qt::AlignVCenter | Qt::TextSingleLine, t);
    } else if (start >= 0 && length > 0 && start < t.size()) {
        const QString parts[3] = {t.left(start), t.mid(start, length), t.mid(start + length)};
        for (int i = 0; i < 3; ++i) {
            painter->setPen(i == 1 ? QPen(QColor(255, 0, 0)) : pen);
            painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, parts[i]);
            textRect.setLeft(textRect.left() + metrics.horizontalAdvance(parts[i]));
        }
    } else {
        painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, t);
    }
    painter->setPen(KestListView::separatorColor());
    if (m_view->viewFlags() & KestModelListView::RowSeparators)
        painter->drawLine(-99, h - 1, w - 1, h - 1);
    if ((m_view->viewFlags() & KestModelListView::ColumnSeparators) && column > 0)
        painter->drawLine(0, 0, 0, h - 1);
    painter->restore();
}

QSize KestModelListDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &index) const
{
    const QFontMetrics metrics(listItemFont(m_view, index.column(), false, false, false));
    const QPixmap pm = index.data(Qt::DecorationRole).value<QPixmap>();
    int h = std::max(metrics.height() + modelRowLeading, pm.height());
    if (h % 2)
        ++h;
    const int picture = pm.isNull() ? 4 : std::max(pm.width(), 16) + 7;
    return {picture + metrics.horizontalAdvance(index.data(Qt::DisplayRole).toString()) + 8, h};
}
