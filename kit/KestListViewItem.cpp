#include "kit/KestListViewItem.h"

#include "kit/KestLinearGradient.h"
#include "kit/KestListView.h"
#include "kit/KitIcons.h"
#include "kit/KitText.h"

#include <QApplication>
#include <QHeaderView>
#include <QIcon>
#include <QPainter>
#include <QPolygon>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>

namespace {


// Rows of text get a pixel above and below the font's height: with no item margin, the
// separator line along a row's bottom would otherwise cover the underscores of its text.
constexpr int textLeading = 2;

// The size of the kit's list check box; the toolkit no longer asks its styles for one.
int checkBoxSize(const QWidget *)
{
    return 16;
}

bool windowActive(const QWidget *view)
{
    return view && view->window()->isActiveWindow();
}

// The grey branch triangle of a title row: pointing right when closed, the corner when open.
void drawTitleTriangle(QPainter *painter, int x, int y, bool open)
{
    painter->drawPixmap(x, y, kitIcon(open ? KitIconId::TriangleOpen : KitIconId::TriangleClosed));
}

KestLinearGradient bandGradient(const QColor &top, const QColor &bottom, const QColor &bottomLine)
{
    KestLinearGradient gradient;
    gradient.addStop(0.0f, top);
    gradient.addStop(1.0f, bottom);
    gradient.setEdgeColor(KestLinearGradient::TopEdge, Qt::white);
    gradient.setEdgeColor(KestLinearGradient::BottomEdge, bottomLine);
    return gradient;
}

}  // namespace

QFont listItemFont(const QWidget *view, int column, bool bold, bool italic, bool enlarged)
{
    QFont font = view ? view->font() : QApplication::font();
    if (column >= 1 && !enlarged)
        return font;
    if (enlarged) {
        if (font.pointSizeF() > 0)
            font.setPointSizeF(font.pointSizeF() + 1);
        else
            font.setPixelSize(font.pixelSize() + 1);
    }
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    font.setItalic(italic);
    return font;
}

const KestLinearGradient &listItemGradient(bool active, bool selected, bool hovered)
{
    static const KestLinearGradient selectedActive(2 | KestLinearGradient::AllEdges);
    static const KestLinearGradient selectedInactive(28 | KestLinearGradient::AllEdges);
    static const KestLinearGradient plain = [] {
        KestLinearGradient gradient(33 | KestLinearGradient::AllEdges);
        gradient.setTextColor(QColor(48, 48, 48));
        return gradient;
    }();
    if (selected && active)
        return selectedActive;
    if (selected || hovered)
        return selectedInactive;
    return plain;
}

const KestLinearGradient &listItemHoverGradient()
{
    static const KestLinearGradient hover = [] {
        KestLinearGradient gradient(27);
        gradient.setEdgeColor(KestLinearGradient::LeftEdge | KestLinearGradient::RightEdge, QColor());
        return gradient;
    }();
    return hover;
}

KestListViewItem::KestListViewItem(QTreeWidget *parent) : QTreeWidgetItem(parent, UserType) {}

KestListViewItem::KestListViewItem(QTreeWidget *parent, QTreeWidgetItem *after)
    : QTreeWidgetItem(parent, after, UserType)
{
}

KestListViewItem::KestListViewItem(QTreeWidget *parent, const QStringList &texts)
    : QTreeWidgetItem(parent, texts, UserType)
{
}

KestListViewItem::KestListViewItem(QTreeWidget *parent, QTreeWidgetItem *after, const QStringList &texts)
    : QTreeWidgetItem(parent, after, UserType)
{
    for (int i = 0; i < texts.size(); ++i)
        setText(i, texts.at(i));
}

KestListViewItem::KestListViewItem(QTreeWidgetItem *parent) : QTreeWidgetItem(parent, UserType) {}

KestListViewItem::KestListViewItem(QTreeWidgetItem *parent, QTreeWidgetItem *after)
    : QTreeWidgetItem(parent, after, UserType)
{
}

KestListViewItem::KestListViewItem(QTreeWidgetItem *parent, const QStringList &texts)
    : QTreeWidgetItem(parent, texts, UserType)
{
}

KestListViewItem::KestListViewItem(QTreeWidgetItem *parent, QTreeWidgetItem *after, const QStringList &texts)
    : QTreeWidgetItem(parent, after, UserType)
{
    for (int i = 0; i < texts.size(); ++i)
        setText(i, texts.at(i));
}

KestListViewItem::~KestListViewItem()
{
    if (KestListView *view = kestView())
        view->forgetItem(this);
}

KestListView *KestListViewItem::kestView() const
{
    return qobject_cast<KestListView *>(treeWidget());
}

void KestListViewItem::repaint()
{
    // A data change makes the view ask for the row's size again and redraw it.
    emitDataChanged();
}

void KestListViewItem::widthChanged()
{
    repaint();
}

void KestListViewItem::setStatePixmap(const QPixmap &pixmap)
{
    m_statePixmap.reset(pixmap.isNull() ? nullptr : new QPixmap(pixmap));
    widthChanged();
}

QColor KestListViewItem::textColor(int column) const
{
    const QTreeWidget *view = treeWidget();
    const QPalette palette = view ? view->palette() : QApplication::palette();
    return column == 0 || isSelected() ? palette.color(QPalette::Text) : palette.color(QPalette::Shadow);
}

int KestListViewItem::columnFill(int column) const
{
    return m_columnFills ? m_columnFills->value(column, 0) : 0;
}

int KestListViewItem::textFill(int column) const
{
    return m_textFills ? m_textFills->value(column, 0) : 0;
}

void KestListViewItem::setColumnFill(int column, int fill)
{
    storeFill(m_columnFills, column, fill);
}

void KestListViewItem::setTextFill(int column, int fill)
{
    storeFill(m_textFills, column, fill);
}

void KestListViewItem::storeFill(std::unique_ptr<QMap<int, int>> &fills, int column, int fill)
{
    if (!fills)
        fills = std::make_unique<QMap<int, int>>();
    bool changed = false;
    // Column -1 stands for every column.
    const int first = column < 0 ? 0 : column;
    const int last = column < 0 ? columnCount() - 1 : column;
    for (int c = first; c <= last; ++c) {
        if (fills->value(c, 0) != fill) {
            fills->insert(c, fill);
            changed = true;
        }
    }
    if (changed)
        repaint();
}

void KestListViewItem::setBold(bool bold)
{
    if (bold == m_bold)
        return;
    m_bold = bold;
    widthChanged();
}

void KestListViewItem::setItalic(bool italic)
{
    if (italic == m_italic)
        return;
    m_italic = italic;
    applyItemStyle();
    widthChanged();
}

void KestListViewItem::setEnlarged(bool enlarged)
{
    if (enlarged == m_enlarged)
        return;
    m_enlarged = enlarged;
    applyItemStyle();
    widthChanged();
}

void KestListViewItem::setItemStyle(int style)
{
    if (style == m_itemStyle)
        return;
    if (style == ByDepth) {
        QTreeWidgetItem *up = parent();
        style = !up ? TitleRow : !up->parent() ? GradientHeading : PlainRow;
    }
    m_itemStyle = style;
    if (style != PlainRow && style != SpecialRow)
        setFlags(flags() & ~Qt::ItemIsSelectable);
    // Measured when the view first asks: a row is often styled before it has a view, its font or
    // its picture, and lists of many thousand rows are built that way.
    m_height = -1;
    widthChanged();
}

QPixmap KestListViewItem::decorationPixmap(int, int) const
{
    return {};
}

void KestListViewItem::setOpen(bool open)
{
    if (isExpanded() != open)
        setExpanded(open);
}

void KestListViewItem::setCheckable(bool checkable)
{
    if (checkable == m_checkable)
        return;
    m_checkable = checkable;
    widthChanged();
}

void KestListViewItem::setChecked(bool checked)
{
    if (checked == m_checked)
        return;
    m_checked = checked;
    repaint();
}

void KestListViewItem::setSortGroup(int group)
{
    if (group == m_sortGroup)
        return;
    m_sortGroup = group;
    QTreeWidget *view = treeWidget();
    if (!view || !view->isSortingEnabled() || view->sortColumn() < 0)
        return;
    const Qt::SortOrder order = view->header()->sortIndicatorOrder();
    if (QTreeWidgetItem *up = parent())
        up->sortChildren(view->sortColumn(), order);
    else
        view->sortItems(view->sortColumn(), order);
}

void KestListViewItem::setHighlight(int start, int length, const QColor &color)
{
    if (start == m_highlightStart && length == m_highlightLength && color == m_highlightColor)
        return;
    m_highlightStart = start;
    m_highlightLength = length;
    m_highlightColor = color;
    repaint();
}

void KestListViewItem::clearHighlight()
{
    setHighlight(-1, 0, QColor(255, 0, 0));
}

QColor KestListViewItem::backgroundColor()
{
    const KestListView *view = kestView();
    if (!view || !(view->viewFlags() & KestListView::AlternatingRows))
        return treeWidget() ? treeWidget()->palette().color(QPalette::Base) : QColor(Qt::white);
    if (!m_rowColor.isValid()) {
        // Not placed by the view yet: alternate with the row above as it was last painted.
        const auto *above = dynamic_cast<const KestListViewItem *>(previousItem());
        const bool first = view->topLevelItemCount() > 0 && view->topLevelItem(0) == this;
        m_rowColor = above && !first && above->m_rowColor == QColor(255, 255, 255) ? QColor(240, 240, 240)
                                                                                  : QColor(255, 255, 255);
    }
    return m_rowColor;
}

bool KestListViewItem::isHovered() const
{
    const KestListView *view = kestView();
    return view && view->hoveredItem() == this;
}

QTreeWidgetItem *KestListViewItem::previousItem() const
{
    return treeWidget() ? treeWidget()->itemAbove(this) : nullptr;
}

void KestListViewItem::cancelRenaming()
{
    QTreeWidget *view = treeWidget();
    if (!view)
        return;
    if (view->isPersistentEditorOpen(this, 0))
        view->closePersistentEditor(this, 0);
    else if (auto *kest = kestView(); kest && view->currentItem() == this)
        kest->cancelEditing();
}

QPixmap KestListViewItem::pixmap(int column) const
{
    const QVariant decoration = data(column, Qt::DecorationRole);
    if (!decoration.isValid())
        return {};
    if (decoration.canConvert<QPixmap>() && decoration.typeId() == QMetaType::QPixmap)
        return decoration.value<QPixmap>();
    if (decoration.typeId() == QMetaType::QIcon)
        return decoration.value<QIcon>().pixmap(16, 16);
    return {};
}

void KestListViewItem::setPixmap(int column, const QPixmap &pixmap)
{
    setData(column, Qt::DecorationRole, pixmap);
    m_height = -1;
}

int KestListViewItem::toolkitHeight() const
{
    const QTreeWidget *view = treeWidget();
    const QFontMetrics metrics(view ? view->font() : QApplication::font());
    const KestListView *kest = kestView();
    const int margin = kest ? kest->itemMargin() : 1;
    int h = std::max(metrics.height() + textLeading, pixmap(0).height()) + 2 * margin;
    if (h % 2)
        ++h;
    return h;
}

int KestListViewItem::wrappedHeight(const QFont &font, int x) const
{
    const QFontMetrics metrics(font);
    const KestListView *view = kestView();
    const int available = (view ? view->columnWidth(0) : 0) - 10 - x;
    int h = std::max(metrics.height(), pixmap(0).height());
    int line = 0;
    bool firstOnLine = true;
    const QStringList words = text(0).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString &word : words) {
        const int w = metrics.horizontalAdvance(word + QLatin1Char(' '));
        if (!firstOnLine && line + w + x >= available) {
            h += metrics.height();
            line = 0;
        }
        line += w;
        firstOnLine = false;
    }
    return h;
}

void KestListViewItem::drawWrapped(QPainter *painter, const QFont &font, int x, int available) const
{
    const QFontMetrics metrics(font);
    int y = metrics.ascent();
    int line = 0;
    bool firstOnLine = true;
    const QStringList words = text(0).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString &word : words) {
        const int w = metrics.horizontalAdvance(word + QLatin1Char(' '));
        if (!firstOnLine && line + w + x >= available) {
            y += metrics.height();
            line = 0;
        }
        painter->drawText(x + line, y, word);
        line += w;
        firstOnLine = false;
    }
}

int KestListViewItem::textHeight() const
{
    const QFont font = listItemFont(treeWidget(), 0, m_bold, m_italic, m_enlarged);
    if (!m_wordWrap)
        return QFontMetrics(font).height() + textLeading;
    const QPixmap pm = pixmap(0);
    const KestListView *view = kestView();
    const int margin = view ? view->itemMargin() : 0;
    const int x = pm.isNull() ? margin + 4 : pm.width() < 16 ? 23 : pm.width() + 7;
    return wrappedHeight(font, x) + textLeading;
}

void KestListViewItem::applyItemStyle()
{
    const KestListView *view = kestView();
    if (!view) {
        m_height = toolkitHeight();
        return;
    }
    const int fontHeight = view->fontMetrics().height();
    const int margin = view->itemMargin();
    auto special = [&] {
        return std::max(textHeight(), pixmap(0).height()) + 2 * margin;
    };
    switch (m_itemStyle) {
    case PlainRow:
        m_height = m_bold || m_italic || m_enlarged || m_wordWrap ? special() : toolkitHeight();
        break;
    case TitleRow: m_height = static_cast<int>(2.5 * fontHeight); break;
    case UnderlinedRow: m_height = special() + 30; break;
    case GroupHeading:
    case GradientHeading:
    case LightHeading: m_height = fontHeight + 2; break;
    case SpecialRow: m_height = special(); break;
    default: m_height = toolkitHeight(); break;
    }
}

void KestListViewItem::setup()
{
    applyItemStyle();
    m_heightDirty = false;
}

int KestListViewItem::height() const
{
    if (m_height < 0)
        const_cast<KestListViewItem *>(this)->setup();
    return m_height;
}

void KestListViewItem::invalidateHeight()
{
    m_heightDirty = true;
    m_height = -1;
    repaint();
}

void KestListViewItem::setWordWrap(bool wrap)
{
    if (wrap == m_wordWrap)
        return;
    m_wordWrap = wrap;
    invalidateHeight();
}

int KestListViewItem::width(const QFontMetrics &metrics, const QTreeWidget *view, int column) const
{
    const KestListView *kest = qobject_cast<const KestListView *>(view);
    const int margin = kest ? kest->itemMargin() : 1;
    const QString t = text(column);
    int w = metrics.horizontalAdvance(t) + 2 * margin;
    const QPixmap pm = pixmap(column);
    if (!pm.isNull())
        w += pm.width() + margin;
    w += pm.isNull() ? 15 : 18;
    if (column == 0 && m_statePixmap)
        w += m_statePixmap->width() + 3;
    if (m_checkable)
        w += checkBoxSize(view) + 3;
    if (kest && column != 0 && (m_bold || m_italic || m_enlarged)) {
        const QFontMetrics own(listItemFont(view, column, m_bold, m_italic, m_enlarged));
        w += own.horizontalAdvance(t) - metrics.horizontalAdvance(t) + 10;
    }
    return w;
}

int KestListViewItem::compare(const QTreeWidgetItem *other, int column, bool) const
{
    if (const auto *kest = dynamic_cast<const KestListViewItem *>(other); kest && kest->m_sortGroup != m_sortGroup)
        return kest->m_sortGroup < m_sortGroup ? 1 : -1;
    const int c = text(column).localeAwareCompare(other->text(column));
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

bool KestListViewItem::operator<(const QTreeWidgetItem &other) const
{
    const QTreeWidget *view = treeWidget();
    const int column = view ? std::max(view->sortColumn(), 0) : 0;
    const bool ascending = !view || view->header()->sortIndicatorOrder() == Qt::AscendingOrder;
    return compare(&other, column, ascending) < 0;
}

void KestListViewItem::drawCheckBox(QPainter *painter, const QPalette &palette, int x, int tickX, int h) const
{
    const QTreeWidget *view = treeWidget();
    const int s = checkBoxSize(view);
    const bool enabled = !isDisabled() && (!view || view->isEnabled());
    const QColor color = enabled ? palette.color(QPalette::Text)
                                 : (view ? view->palette() : palette).color(QPalette::Disabled, QPalette::Text);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setPen(QPen(color, 2));
    painter->setBrush(Qt::NoBrush);
    const int top = (h - s) / 2 + 2;
    painter->drawRect(x, top, s - 3, s - 3);
    if (m_checked) {
        painter->translate(2, 2);
        for (int k = 0; k <= 6; ++k) {
            const int y = k <= 2 ? (h - s) / 2 + 5 + k : (h - s) / 2 + 6 - (k - 3);
            painter->drawLine(tickX + k, y, tickX + k, y + 2);
        }
    }
    painter->restore();
}

void KestListViewItem::paintCell(QPainter *painter, const QPalette &palette, int column, int width, int alignment)
{
    if (m_heightDirty) {
        applyItemStyle();
        m_heightDirty = false;
    }
    const int h = m_paintHeight > 0 ? m_paintHeight : height();
    switch (m_itemStyle) {
    case TitleRow: paintTitleRow(painter, palette, column, width, h); return;
    case GroupHeading: {
        painter->save();
        QFont font = painter->font();
        font.setWeight(QFont::Bold);
        painter->setFont(font);
        painter->fillRect(0, 0, width, h, palette.color(QPalette::Midlight));
        painter->setPen(palette.color(QPalette::Shadow));
        painter->drawText(QRect(13, 0, width - 13, h - 2), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                          text(column));
        painter->setPen(palette.color(QPalette::Dark));
        painter->drawLine(0, h - 1, width - 1, h - 1);
        painter->drawLine(0, h - 2, width - 1, h - 2);
        painter->restore();
        return;
    }
    case GradientHeading:
    case LightHeading: paintBandHeading(painter, palette, column, width, h); return;
    default: break;
    }
    const QTreeWidget *view = treeWidget();
    if (view && view->allColumnsShowFocus())
        paintFullRow(painter, palette, column, width, h, alignment);
    else
        paintSimple(painter, palette, column, width, h, alignment);
}

void KestListViewItem::paintTitleRow(QPainter *painter, const QPalette &palette, int column, int w, int h)
{
    const QTreeWidget *view = treeWidget();
    painter->save();
    const bool current = view && view->currentItem() == this;
    if (current && windowActive(view))
        paintListItemBackground(*painter, QRect(0, 0, w, h), view->hasFocus());
    else
        painter->fillRect(0, 0, w, h, palette.color(QPalette::Base));
    int x = 13;
    if (column != 0 && view)
        x -= view->header()->sectionPosition(column);
    const int fontHeight = view ? view->fontMetrics().height() : painter->fontMetrics().height();
    if (childCount() > 0 || childIndicatorPolicy() == ShowIndicator) {
        drawTitleTriangle(painter, x - 3, h - 2 - (fontHeight + 14) / 2, isExpanded());
        x += 11;
    }
    const QPixmap pm = pixmap(0);
    if (!pm.isNull()) {
        painter->drawPixmap(x, h - 4 - (pm.height() + painter->fontMetrics().height()) / 2, pm);
        x += pm.width() + 9;
    }
    QFont font = painter->font();
    font.setWeight(QFont::Bold);
    painter->setFont(font);
    painter->setPen(palette.color(QPalette::Text));
    const int viewWidth = view ? view->viewport()->width() : w;
    painter->drawText(QRect(x, 0, viewWidth, h - 4), Qt::AlignLeft | Qt::AlignBottom | Qt::TextSingleLine, text(0));
    if (column == 0) {
        const QPixmap decoration = decorationPixmap(0, 0);
        if (!decoration.isNull() && x + 5 + painter->fontMetrics().horizontalAdvance(text(0)) < w - decoration.width())
            painter->drawPixmap(w - decoration.width() - 5, h - decoration.height() - 5, decoration);
    }
    painter->setPen(KestListView::separatorColor());
    painter->drawLine(0, h - 1, viewWidth, h - 1);
    painter->restore();
}

void KestListViewItem::paintBandHeading(QPainter *painter, const QPalette &palette, int column, int w, int h)
{
    const QTreeWidget *view = treeWidget();
    const bool current = view && view->currentItem() == this;
    painter->save();
    QFont font = painter->font();
    font.setWeight(QFont::Bold);
    painter->setFont(font);
    if (current) {
        bandGradient(QColor(249, 247, 159), QColor(241, 193, 95), QColor(242, 149, 54)).paint(*painter, 0, 0, w - 1, h - 1);
    } else if (m_itemStyle == GradientHeading) {
        bandGradient(QColor(249, 252, 253), QColor(211, 219, 233), QColor(158, 182, 206)).paint(*painter, 0, 0, w - 1, h - 1);
    } else {
        painter->fillRect(0, 0, w, h, QColor(235, 242, 247));
        painter->setPen(QColor(207, 216, 235));
        painter->drawLine(0, h - 1, w - 1, h - 1);
        painter->setPen(view ? view->palette().color(QPalette::Base) : QColor(Qt::white));
        painter->drawLine(0, 1, w - 1, 1);
    }
    const QColor ink = current ? QColor(30, 30, 30) : QColor(39, 65, 62);
    int x = 13;
    if (column == 0) {
        if (childCount() > 0 || childIndicatorPolicy() == ShowIndicator) {
            QStyleOption arrow;
            arrow.rect = QRect(QPoint(4, h / 2 - 4), QPoint(12, h / 2 + 4));
            arrow.palette = palette;
            arrow.palette.setColor(QPalette::ButtonText, ink);
            arrow.state = QStyle::State_Enabled;
            const QStyle *style = view ? view->style() : QApplication::style();
            style->drawPrimitive(isExpanded() ? QStyle::PE_IndicatorArrowDown : QStyle::PE_IndicatorArrowRight, &arrow,
                                 painter, view);
        }
        x = 18;
    }
    const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
    painter->setPen(QColor(229, 229, 229));
    painter->drawText(QRect(QPoint(x, 1), QPoint(w - 1, h)), flags, text(column));
    painter->setPen(ink);
    painter->drawText(QRect(QPoint(x, 0), QPoint(w - 1, h - 1)), flags, text(column));
    painter->restore();
}

void KestListViewItem::paintFullRow(QPainter *painter, const QPalette &palette, int column, int w, int h, int alignment)
{
    const KestListView *view = kestView();
    const QRect r(0, 0, w, h);
    const int fill = columnFill(column);
    const bool selected = isSelected();
    if (fill && (!selected || column != 0)) {
        KestLinearGradient(fill).paint(*painter, r.left(), r.top(), r.right(), r.bottom());
    } else if (selected) {
        paintListItemBackground(*painter, r, treeWidget()->hasFocus());
    } else if (isHovered()) {
        listItemHoverGradient().paint(*painter, r.left(), r.top(), r.right(), r.bottom());
    } else {
        painter->fillRect(r, backgroundColor());
    }
    const int margin = view ? view->itemMargin() : 0;
    int x = margin;
    int available = w - x;
    if (m_checkable && column == 0) {
        const int s = checkBoxSize(treeWidget());
        drawCheckBox(painter, palette, 2 * margin + 5, 2 * margin + 6, h);
        x = margin + 9 + s;
        available -= s + 4;
    }
    const QPixmap pm = pixmap(column);
    const QPixmap *sp = column == 0 ? statePixmap() : nullptr;
    if (pm.isNull() && !sp) {
        x += 4;
        available -= 4;
    } else {
        const int step = column == 0 ? 2 : 8;
        x += step;
        available -= step;
        if (sp) {
            painter->drawPixmap(x, (h - sp->height()) / 2, *sp);
            x += sp->width() + 2;
            available -= sp->width() + 2;
        }
        if (!pm.isNull()) {
            const int slot = std::max(pm.width(), 16);
            painter->drawPixmap(x + slot - pm.width(), (h - pm.height()) / 2, pm);
            x += slot + 5;
            available -= slot + 5;
        }
    }
    QPen pen(textColor(column));
    const QFont font = view ? listItemFont(view, column, m_bold, m_italic, m_enlarged) : painter->font();
    painter->setFont(font);
    const QFontMetrics metrics(font);
    const QString t = text(column);
    const int tw = metrics.horizontalAdvance(t);
    if (const int badge = textFill(column)) {
        const KestLinearGradient gradient(badge);
        gradient.paint(*painter, x - 2, 1, x + tw + 2, h - 2);
        if (gradient.textColor().isValid())
            pen.setColor(gradient.textColor());
    }
    int e = x + tw;
    for (int index = 0; index < 3; ++index) {
        const QPixmap decoration = decorationPixmap(column, index);
        if (decoration.isNull())
            continue;
        e += 8;
        painter->drawPixmap(e, (h - decoration.height()) / 2, decoration);
        e += decoration.width();
    }
    painter->setPen(pen);
    QRect textRect(QPoint(x, 0), QPoint(x + available - 1, h - 1));
    if (alignment & Qt::AlignRight) {
        textRect.setRight(x + available - 5);
        const int flags = column == 0 ? Qt::AlignLeft | Qt::AlignVCenter : (alignment | Qt::AlignVCenter);
        painter->drawText(textRect, flags | Qt::TextSingleLine, t);
    } else if (column != 0) {
        painter->drawText(textRect, alignment | Qt::AlignVCenter | Qt::TextSingleLine, t);
    } else if (m_highlightStart >= 0 && m_highlightLength > 0) {
        const QString parts[3] = {t.left(m_highlightStart), t.mid(m_highlightStart, m_highlightLength),
                                  t.mid(m_highlightStart + m_highlightLength)};
        for (int i = 0; i < 3; ++i) {
            painter->setPen(i == 1 ? QPen(m_highlightColor) : pen);
            painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, parts[i]);
            textRect.setLeft(textRect.left() + metrics.horizontalAdvance(parts[i]));
        }
    } else if (m_wordWrap) {
        drawWrapped(painter, font, x, (view ? view->columnWidth(0) : w) - 10 - x);
    } else {
        painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, t);
    }
    if (view) {
        painter->setPen(KestListView::separatorColor());
        if (view->viewFlags() & KestListView::RowSeparators)
            painter->drawLine(-99, h - 1, w - 1, h - 1);
        if ((view->viewFlags() & KestListView::ColumnSeparators) && column > 0)
            painter->drawLine(0, 0, 0, h - 1);
    }
}

void KestListViewItem::paintSimple(QPainter *painter, const QPalette &palette, int column, int w, int h, int alignment)
{
    const KestListView *view = kestView();
    const QTreeWidget *tree = treeWidget();
    if (view)
        painter->setFont(listItemFont(view, column, m_bold, m_italic, m_enlarged));
    painter->fillRect(0, 0, w, h, palette.color(QPalette::Base));
    const int margin = view ? view->itemMargin() : 0;
    int x = 4;
    int available = w - 4;
    const int th = m_itemStyle == UnderlinedRow ? h - 10 : h;
    if (m_checkable && column == 0) {
        const int s = checkBoxSize(tree);
        drawCheckBox(painter, palette, margin + 4, margin + 5, h);
        x = s + 8;
        available -= s + 4;
    }
    const QPixmap pm = pixmap(column);
    if (!pm.isNull()) {
        painter->drawPixmap(x - 2, m_itemStyle == UnderlinedRow ? th - pm.height() : (th - pm.height()) / 2, pm);
        x += pm.width() + 5;
        available -= pm.width() + 5;
    }
    const QFontMetrics metrics = painter->fontMetrics();
    const QString t = m_enlarged ? text(column) : elideText(text(column), metrics, available);
    const QPalette viewPalette = tree ? tree->palette() : palette;
    if (m_itemStyle == UnderlinedRow) {
        painter->fillRect(0, 0, available, h, viewPalette.color(QPalette::Active, QPalette::Base));
        painter->setPen(viewPalette.color(QPalette::Text));
    } else if (isSelected() && column == 0) {
        QRect marker = metrics.boundingRect(QRect(x, 0, available, th), Qt::AlignLeft | Qt::AlignVCenter, t);
        marker = QRect(marker.left() - 2, 0, marker.width() + 4, th);
        painter->save();
        if (windowActive(tree)) {
            painter->setPen(QColor(255, 189, 105));
            painter->setBrush(QColor(255, 231, 162));
        } else {
            painter->setPen(Qt::NoPen);
            painter->setBrush(palette.color(QPalette::Midlight));
        }
        painter->drawRect(marker.adjusted(0, 0, -1, -1));
        painter->restore();
        painter->setPen(viewPalette.color(QPalette::Text));
    } else if (m_textColorColumn == -1 || m_textColorColumn == column) {
        painter->setPen(viewPalette.color(QPalette::Text));
    } else {
        painter->setPen(textColor(column));
    }
    const int flags = column > 0 ? alignment | Qt::AlignVCenter
                                 : m_itemStyle == UnderlinedRow ? Qt::AlignLeft | Qt::AlignBottom
                                                                : Qt::AlignLeft | Qt::AlignVCenter;
    painter->drawText(QRect(QPoint(x, 0), QPoint(x + available - 1, th - 1)), flags | Qt::TextSingleLine, t);
    if (!(flags & Qt::AlignRight)) {
        int e = x + metrics.horizontalAdvance(t);
        for (int index = 0; index < 3; ++index) {
            const QPixmap decoration = decorationPixmap(column, index);
            if (decoration.isNull())
                continue;
            e += 8;
            painter->drawPixmap(e, (th - decoration.height()) / 2, decoration);
            e += decoration.width();
        }
    }
    if (m_itemStyle == UnderlinedRow && column == 0) {
        KestLinearGradient line;
        line.addStop(0.0f, viewPalette.color(QPalette::Active, QPalette::Highlight));
        line.addStop(1.0f, palette.color(QPalette::Base));
        line.paintHorizontal(*painter, x, th, x + 399, th + 1);
    }
    if (view && (view->viewFlags() & KestListView::ColumnSeparators) && column > 0) {
        painter->setPen(KestListView::separatorColor());
        painter->drawLine(0, 0, 0, h - 1);
    }
}
