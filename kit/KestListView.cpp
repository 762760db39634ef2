#include "kit/KestListView.h"

#include "kit/AdornedListViewItem.h"
#include "kit/KestLinearGradient.h"
#include "kit/KestListViewItem.h"
#include "properties/EnvironmentPropertyValue.h"
#include "properties/EnvironmentSettings.h"
#include "properties/PropertyClass.h"

#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QSignalBlocker>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QPolygonF>
#include <QHelpEvent>
#include <QScrollBar>
#include <QToolTip>
#include <QStyledItemDelegate>
#include <QTreeWidgetItemIterator>

namespace {


// The kit's 9 x 9 branch arrow: pointing right when closed, down when open.
void drawBranchArrow(QPainter *painter, int x, int y, bool open)
{
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(Qt::NoPen);
    painter->setBrush(QColor(90, 90, 90));
    if (open)
        painter->drawPolygon(QPolygonF({QPointF(x, y + 2), QPointF(x + 9, y + 2), QPointF(x + 4.5, y + 7)}));
    else
        painter->drawPolygon(QPolygonF({QPointF(x + 2, y), QPointF(x + 7, y + 4.5), QPointF(x + 2, y + 9)}));
}

}  // namespace

// Hands every cell of a KestListViewItem to the row's own painting and sizing; other rows keep
// the toolkit's look.
class KestListViewDelegate : public QStyledItemDelegate {
public:
    explicit KestListViewDelegate(KestListView *view) : QStyledItemDelegate(view), m_view(view) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        auto *item = dynamic_cast<KestListViewItem *>(m_view->itemForIndex(index));
        if (!item) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        if (m_view->viewFlags() & KestListView::AlternatingRows)
            setRowColor(item, option.features & QStyleOptionViewItem::Alternate);
        painter->save();
        painter->setClipRect(option.rect);
        painter->translate(option.rect.topLeft());
        painter->setFont(m_view->font());
        item->m_paintHeight = option.rect.height();
        item->paintCell(painter, option.palette, index.column(), option.rect.width(),
                        m_view->columnAlignment(index.column()));
        item->m_paintHeight = 0;
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        auto *item = dynamic_cast<KestListViewItem *>(m_view->itemForIndex(index));
        if (!item)
            return QStyledItemDelegate::sizeHint(option, index);
        return {item->width(m_view->fontMetrics(), m_view, index.column()), item->height()};
    }

private:
    static void setRowColor(KestListViewItem *item, bool alternate);
    KestListView *m_view;
};

// The view knows each row's place among the visible rows; the row takes its colour from there
// rather than from the row above, whose colour is stale after a jump in the scroll position.
void KestListViewDelegate::setRowColor(KestListViewItem *item, bool alternate)
{
    item->m_rowColor = alternate ? QColor(240, 240, 240) : QColor(255, 255, 255);
}

KestListView::KestListView(QWidget *parent, const QString &name, Qt::WindowFlags flags, int options)
    : QTreeWidget(parent)
{
    if (flags)
        setWindowFlags(flags);
    setObjectName(name);
    if (!name.isEmpty() && (options & RememberWidths) && parent) {
        // Widths are kept per owner: the dialog the view sits in, else its top-level window.
        QWidget *owner = parent;
        while (!owner->inherits("QDialog") && owner->parentWidget())
            owner = owner->parentWidget();
        m_settingsKey = QStringLiteral("Environment/%1/Headers/%2").arg(owner->objectName(), name);
        const QString internal = QStringLiteral("(Internal)");
        m_widthClass = std::make_unique<PropertyClass>(m_settingsKey, PropertyClass::String, internal, internal,
                                                       internal, internal, QString());
        m_widthValue = std::make_unique<EnvironmentPropertyValue>(m_widthClass.get(), EnvironmentSettings::VersionStore);
    }
    setContentsMargins(0, 0, 0, 0);
    if (options & BoxFrame) {
        setFrameStyle(QFrame::Box | QFrame::Plain);
        setLineWidth(1);
    } else {
        setFrameStyle(QFrame::NoFrame);
    }
    setFocusPolicy(Qt::ClickFocus);
    header()->setSectionsMovable(false);
    setRootIsDecorated(false);
    setUniformRowHeights(false);
    setItemDelegate(new KestListViewDelegate(this));
    setMouseTracking(true);
    QPalette p = palette();
    p.setColor(QPalette::AlternateBase, QColor(240, 240, 240));
    setPalette(p);
    connect(this, &QTreeWidget::itemEntered, this, [this](QTreeWidgetItem *item, int) { hyperlinkOnItem(item); });
    connect(this, &QAbstractItemView::viewportEntered, this, &KestListView::hyperlinkOnViewport);
    // Wrapped rows follow the width of the first column, which the header may change alone.
    connect(header(), &QHeaderView::sectionResized, this, [this](int section) {
        if (section == 0)
            rewrapRows();
    });
    // Rows may refuse a change of their open state (a heading that stays open) or show it.
    auto openChanged = [](QTreeWidgetItem *item) {
        if (auto *row = dynamic_cast<KestListViewItem *>(item))
            row->setOpen(row->isExpanded());
    };
    connect(this, &QTreeWidget::itemExpanded, this, openChanged);
    connect(this, &QTreeWidget::itemCollapsed, this, openChanged);
    // A click on a header changes the sort: remember it as if setSorting had been called.
    connect(header(), &QHeaderView::sortIndicatorChanged, this, [this](int column, Qt::SortOrder order) {
        if (m_suspendCount == 0 && isSortingEnabled()) {
            m_sortColumn = column;
            m_sortAscending = order == Qt::AscendingOrder;
        }
    });
}

KestListView::~KestListView()
{
    m_hoveredItem = nullptr;
    {
        // The windows around a view that is being destroyed may be half torn down already: the
        // widths are stored without telling the settings' listeners.
        EnvironmentSettings *settings = m_widthValue ? m_widthValue->settings() : nullptr;
        const QSignalBlocker quiet(settings);
        saveColumnWidths();
    }
    // Rows go while the view is still a KestListView, so their destructors may reach it. The
    // current row's change this reports must reach no one: the windows that follow the view
    // may be half torn down already.
    {
        const QSignalBlocker quiet(this);
        QTreeWidget::clear();
    }
    m_widthValue.reset();
    m_widthClass.reset();
}

void KestListView::saveColumnWidths()
{
    // A view that was never shown has only its default widths: the stored ones stay.
    if (!m_widthValue || !m_widthsApplied)
        return;
    QStringList widths;
    const int count = header()->count();
    for (int i = 0; i + 1 < count; ++i)
        widths << QString::number(header()->sectionSize(i));
    m_widthValue->setValue(widths.join(QLatin1Char(',')));
}

void KestListView::applyColumnWidths()
{
    if (!m_widthValue)
        return;
    const QString text = m_widthValue->value();
    if (text.isEmpty())
        return;
    const QStringList entries = text.split(QLatin1Char(','));
    for (int i = 0; i < entries.size() && i < header()->count(); ++i) {
        bool ok = false;
        const int width = entries.at(i).trimmed().toInt(&ok);
        // A damaged entry must not hide its column: it leaves the column as it is.
        if (ok && width >= 0)
            header()->resizeSection(i, width);
    }
}

void KestListView::setViewFlags(int flags)
{
    if (flags == m_viewFlags)
        return;
    m_viewFlags = flags;
    setAlternatingRowColors(flags & AlternatingRows);
    viewport()->update();
    update();
}

void KestListView::setEmptyText(const QString &text)
{
    if (text == m_emptyText)
        return;
    setEmptyText(text, KestLinearGradient(3873));
}

void KestListView::setEmptyText(const QString &text, const KestLinearGradient &gradient)
{
    m_emptyText = text;
    m_emptyPixmap = text.isEmpty() ? QPixmap() : KestLinearGradient::textPixmap(gradient, text, font(), 15, 10);
    paintEmptyText();
}

void KestListView::setEmptyPixmap(const QPixmap &pixmap)
{
    m_emptyText.clear();
    m_emptyPixmap = pixmap;
    paintEmptyText();
}

bool KestListView::showsEmptyText() const
{
    if (m_emptyPixmap.isNull())
        return false;
    for (int i = 0; i < topLevelItemCount(); ++i) {
        if (!topLevelItem(i)->isHidden())
            return false;
    }
    return true;
}

void KestListView::paintEmptyText()
{
    // Painting happens in the viewport's paint event; this only asks for it.
    viewport()->update();
}

void KestListView::paintEvent(QPaintEvent *event)
{
    QTreeWidget::paintEvent(event);
    QPainter painter(viewport());
    if (showsEmptyText()) {
        const QRect area = viewport()->rect();
        painter.fillRect(area, Qt::white);
        painter.drawPixmap((area.width() - m_emptyPixmap.width()) / 2, (area.height() - m_emptyPixmap.height()) / 2,
                           m_emptyPixmap);
        return;
    }
    if (!(m_viewFlags & ColumnSeparators) || topLevelItemCount() == 0)
        return;
    // The column lines go on through the empty area below the last row.
    QTreeWidgetItem *last = topLevelItem(topLevelItemCount() - 1);
    while (last->isExpanded() && last->childCount() > 0)
        last = last->child(last->childCount() - 1);
    const int top = visualItemRect(last).bottom() + 1;
    if (top >= viewport()->height())
        return;
    painter.setPen(KestListView::separatorColor());
    for (int column = 1; column < columnCount(); ++column) {
        const int x = header()->sectionViewportPosition(column);
        painter.drawLine(x, std::max(top, 0), x, viewport()->height() - 1);
    }
}

void KestListView::drawBranches(QPainter *painter, const QRect &rect, const QModelIndex &index) const
{
    auto *item = dynamic_cast<KestListViewItem *>(itemFromIndex(index));
    if (!item) {
        QTreeWidget::drawBranches(painter, rect, index);
        return;
    }
    // The branch area continues the row's own background, so selection, hover and alternating
    // rows run the full width; arrows are the kit's, with no lines between rows.
    painter->save();
    if (item->isSelected() && allColumnsShowFocus())
        paintListItemBackground(*painter, rect, hasFocus());
    else if (item == m_hoveredItem)
        listItemHoverGradient().paint(*painter, rect.left(), rect.top(), rect.right(), rect.bottom());
    else
        painter->fillRect(rect, item->backgroundColor());
    if (m_viewFlags & RowSeparators) {
        painter->setPen(KestListView::separatorColor());
        painter->drawLine(rect.left(), rect.bottom(), rect.right(), rect.bottom());
    }
    if (rect.height() > 0 && (item->childCount() > 0 || item->childIndicatorPolicy() == QTreeWidgetItem::ShowIndicator)) {
        const int left = rect.right() + 1 - indentation();
        const int middle = rect.top() + rect.height() / 2;
        drawBranchArrow(painter, left + (indentation() - 9) / 2, middle - 4, item->isExpanded());
    }
    painter->restore();
}

void KestListView::applySorting(int column, bool ascending)
{
    if (column < 0) {
        setSortingEnabled(false);
        header()->setSortIndicatorShown(false);
        return;
    }
    const Qt::SortOrder order = ascending ? Qt::AscendingOrder : Qt::DescendingOrder;
    header()->setSortIndicator(column, order);
    setSortingEnabled(true);
    sortItems(column, order);
}

void KestListView::setSorting(int column, bool ascending)
{
    m_sortColumn = column;
    m_sortAscending = ascending;
    applySorting(column, ascending);
}

void KestListView::suspendSorting()
{
    if (++m_suspendCount == 1)
        applySorting(-1, true);
}

void KestListView::resumeSorting()
{
    if (m_suspendCount == 0)
        return;
    if (--m_suspendCount == 0)
        applySorting(m_sortColumn, m_sortAscending);
}

void KestListView::clear()
{
    m_hoveredItem = nullptr;
    QTreeWidget::clear();
}

void KestListView::setItemMargin(int margin)
{
    if (margin == m_itemMargin)
        return;
    m_itemMargin = margin;
    for (QTreeWidgetItemIterator it(this); *it; ++it) {
        if (auto *item = dynamic_cast<KestListViewItem *>(*it))
            item->m_height = -1;
    }
    scheduleDelayedItemsLayout();
}

int KestListView::columnAlignment(int column) const
{
    const QVariant alignment = headerItem()->data(column, Qt::TextAlignmentRole);
    return alignment.isValid() ? alignment.toInt() : int(Qt::AlignLeft);
}

void KestListView::cancelEditing()
{
    if (state() != QAbstractItemView::EditingState)
        return;
    // An Escape to the open editor cancels it the way the user would.
    if (QWidget *editor = QApplication::focusWidget(); editor && viewport()->isAncestorOf(editor)) {
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(editor, &escape);
    }
}

void KestListView::forgetItem(KestListViewItem *item)
{
    if (m_hoveredItem == item)
        m_hoveredItem = nullptr;
    if (m_adornedItem == item)
        m_adornedItem = nullptr;
}

void KestListView::adornedRowMoved()
{
    if (auto *adorned = dynamic_cast<AdornedListViewItem *>(m_adornedItem))
        adorned->followRow();
}

void KestListView::scrollContentsBy(int dx, int dy)
{
    QTreeWidget::scrollContentsBy(dx, dy);
    adornedRowMoved();
}

void KestListView::updateGeometries()
{
    QTreeWidget::updateGeometries();
    adornedRowMoved();
}

void KestListView::repaintItem(QTreeWidgetItem *item)
{
    if (item)
        viewport()->update(visualItemRect(item));
}

void KestListView::updateAdornments(QTreeWidgetItem *item)
{
    for (QTreeWidgetItemIterator it(this); *it; ++it) {
        if (auto *adorned = dynamic_cast<AdornedListViewItem *>(*it))
            adorned->removeAdornments();
    }
    m_adornedItem = nullptr;
    if (auto *adorned = dynamic_cast<AdornedListViewItem *>(item)) {
        adorned->addAdornments();
        adorned->placeAdornments();
        m_adornedItem = item;
    }
}

void KestListView::hyperlinkOnItem(QTreeWidgetItem *item)
{
    KestListViewItem *previous = m_hoveredItem;
    m_hoveredItem = dynamic_cast<KestListViewItem *>(item);
    if (previous == m_hoveredItem)
        return;
    repaintItem(m_hoveredItem);
    repaintItem(previous);
}

void KestListView::hyperlinkOnViewport()
{
    KestListViewItem *previous = m_hoveredItem;
    m_hoveredItem = nullptr;
    repaintItem(previous);
    viewport()->unsetCursor();
}

void KestListView::leaveEvent(QEvent *event)
{
    KestListViewItem *previous = m_hoveredItem;
    m_hoveredItem = nullptr;
    repaintItem(previous);
    QTreeWidget::leaveEvent(event);
}

bool KestListView::viewportEvent(QEvent *event)
{
    // The pointer leaves the rows through the viewport, which the view's own leave misses.
    if (event->type() == QEvent::Leave)
        hyperlinkOnViewport();
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const QModelIndex index = indexAt(help->pos());
        QTreeWidgetItem *row = itemFromIndex(index);
        if (row && row->data(index.column(), Qt::ToolTipRole).toString().isEmpty() && cuts(row, index.column())) {
            QToolTip::showText(help->globalPos(), row->data(index.column(), Qt::DisplayRole).toString(), viewport(),
                               visualRect(index));
            return true;
        }
    }
    return QTreeWidget::viewportEvent(event);
}

QString KestListView::cutCellsText() const
{
    QStringList cut;
    for (QTreeWidgetItemIterator it(const_cast<KestListView *>(this)); *it; ++it) {
        QTreeWidgetItem *row = *it;
        if (row->isHidden() || (row->parent() && !row->parent()->isExpanded()))
            continue;
        for (int column = 0; column < columnCount(); ++column)
            if (!isColumnHidden(column) && cuts(row, column))
                cut.append(row->text(0) + QStringLiteral(": ") + row->data(column, Qt::DisplayRole).toString());
    }
    return cut.join(QLatin1Char('\n'));
}

bool KestListView::cuts(QTreeWidgetItem *row, int column) const
{
    const QString text = row->data(column, Qt::DisplayRole).toString();
    if (text.isEmpty())
        return false;
    const int margin = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1);
    const QRect cell = visualRect(indexFromItem(row, column));
    const QVariant picture = row->data(column, Qt::DecorationRole);
    const int pictureWidth = picture.canConvert<QPixmap>() ? picture.value<QPixmap>().width() + margin : 0;
    return QFontMetrics(row->font(column)).horizontalAdvance(text) + margin + pictureWidth > cell.width();
}

bool KestListView::event(QEvent *event)
{
    // The plain box frame takes the palette's Mid colour rather than the text colour.
    if (event->type() == QEvent::Paint && frameShape() == QFrame::Box && frameShadow() == QFrame::Plain) {
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::Mid));
        for (int i = 0; i < lineWidth(); ++i)
            painter.drawRect(rect().adjusted(i, i, -1 - i, -1 - i));
        return true;
    }
    return QTreeWidget::event(event);
}

void KestListView::mousePressEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    auto *item = dynamic_cast<KestListViewItem *>(itemAt(pos));
    if (item && item->itemStyle() == KestListViewItem::SpecialRow) {
        event->accept();
        const int section = header()->logicalIndexAt(pos.x());
        if (event->button() != Qt::LeftButton)
            return;
        if (section == 0) {
            item->setSelected(true);
            event->accept();
        }
    } else if (item && item->itemStyle() != 0 && pos.x() < 18) {
        event->accept();
        cancelEditing();
        item->setExpanded(!item->isExpanded());
        return;
    }
    QTreeWidget::mousePressEvent(event);
}

void KestListView::resizeEvent(QResizeEvent *event)
{
    QTreeWidget::resizeEvent(event);
    rewrapRows();
    paintEmptyText();
}

void KestListView::rewrapRows()
{
    bool wrapped = false;
    for (QTreeWidgetItemIterator it(this); *it; ++it) {
        auto *item = dynamic_cast<KestListViewItem *>(*it);
        if (item && item->wordWrap()) {
            item->m_heightDirty = true;
            item->m_height = -1;
            wrapped = true;
        }
    }
    if (wrapped)
        scheduleDelayedItemsLayout();
}

void KestListView::showEvent(QShowEvent *event)
{
    // Stored widths are applied once: later resizes must not undo what the user has dragged.
    if (!m_widthsApplied) {
        m_widthsApplied = true;
        applyColumnWidths();
    }
    QTreeWidget::showEvent(event);
}

QSize KestListView::sizeHint() const
{
    QSize size = QTreeWidget::sizeHint();
    if (qobject_cast<QMenu *>(parentWidget())) {
        size.setHeight(10);
        size.rwidth() += style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    }
    return size;
}

QSize KestListView::minimumSizeHint() const
{
    return {40, header()->isHidden() ? 15 : 40};
}
