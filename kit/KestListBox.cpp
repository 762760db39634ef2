#include "kit/KestListBox.h"

#include "kit/KestLinearGradient.h"
#include "kit/KestListViewItem.h"

#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include <algorithm>

namespace {

// Lets painted entries measure and draw themselves; plain entries stay the toolkit's.
class ListBoxDelegate : public QStyledItemDelegate {
public:
    explicit ListBoxDelegate(QListWidget *listBox) : QStyledItemDelegate(listBox), m_listBox(listBox) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const auto *item = dynamic_cast<const KestListBoxItem *>(m_listBox->item(index.row()));
        if (!item) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        painter->save();
        painter->setClipRect(option.rect);
        painter->translate(option.rect.topLeft());
        painter->setFont(option.font);
        item->paint(painter, m_listBox, option.rect.height());
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        if (const auto *item = dynamic_cast<const KestListBoxItem *>(m_listBox->item(index.row())))
            return {item->width(m_listBox), item->height(m_listBox)};
        return QStyledItemDelegate::sizeHint(option, index);
    }

private:
    QListWidget *m_listBox;
};

}  // namespace

KestListBoxItem::KestListBoxItem(QListWidget *listBox, const QString &text)
    : QListWidgetItem(text, listBox, QListWidgetItem::UserType)
{
}

int KestListBoxItem::height(const QListWidget *listBox) const
{
    return listBox->fontMetrics().lineSpacing() + 2;
}

int KestListBoxItem::width(const QListWidget *listBox) const
{
    return listBox->fontMetrics().horizontalAdvance(text()) + 6;
}

KestListBox::KestListBox(QWidget *parent, const QString &name, Qt::WindowFlags flags)
    : KestListBox(0, parent, name, flags)
{
}

KestListBox::KestListBox(int fitToContents, QWidget *parent, const QString &name, Qt::WindowFlags flags)
    : QListWidget(parent), m_fitToContents(fitToContents)
{
    if (flags)
        setWindowFlags(flags);
    setObjectName(name);
    setItemDelegate(new ListBoxDelegate(this));
}

int KestListBox::widestEntry() const
{
    int widest = 0;
    const QFontMetrics metrics = fontMetrics();
    for (int i = 0; i < count(); ++i) {
        const QListWidgetItem *entry = item(i);
        const auto *painted = dynamic_cast<const KestListBoxItem *>(entry);
        widest = std::max(widest, painted ? painted->width(this) : metrics.horizontalAdvance(entry->text()) + 6);
    }
    return widest;
}

QSize KestListBox::minimumSizeHint() const
{
    return m_fitToContents ? QSize(1, 1) : QListWidget::minimumSizeHint();
}

bool KestListBox::closesOnPress(QMouseEvent *event)
{
    // A parentless list box is a popup: a press anywhere else closes it.
    if (parentWidget() || rect().contains(mapFromGlobal(event->globalPosition().toPoint())))
        return false;
    hide();
    event->ignore();
    return true;
}

void KestListBox::mousePressEvent(QMouseEvent *event)
{
    if (!closesOnPress(event))
        QListWidget::mousePressEvent(event);
}

bool KestListBox::event(QEvent *event)
{
    // Presses outside a popup reach the list box itself, which the scroll area would drop.
    if (event->type() == QEvent::MouseButtonPress && closesOnPress(static_cast<QMouseEvent *>(event)))
        return true;
    return QListWidget::event(event);
}

void KestListBox::showEvent(QShowEvent *event)
{
    if (m_fitToContents) {
        int width = widestEntry() + 20;
        if (verticalScrollBar()->isVisible())
            width += verticalScrollBar()->width() + 1;
        setMinimumWidth(std::max(width, parentWidget() ? parentWidget()->width() : 0));
    }
    QListWidget::showEvent(event);
}

MatchListBoxItem::MatchListBoxItem(QListWidget *listBox, const MatchData &match)
    : KestListBoxItem(listBox, match.text), m_match(match)
{
}

int MatchListBoxItem::height(const QListWidget *listBox) const
{
    return matchEntryHeight(listBox, m_match);
}

int MatchListBoxItem::width(const QListWidget *listBox) const
{
    return listBox->fontMetrics().horizontalAdvance(m_match.text) + 24;
}

void MatchListBoxItem::paint(QPainter *painter, const QListWidget *listBox, int rowHeight) const
{
    paintMatchEntry(*painter, m_match, listBox, isSelected(), rowHeight);
}

int matchEntryHeight(const QWidget *list, const MatchData &match)
{
    return std::max(list->fontMetrics().height(), match.icon.height()) + 2;
}

void paintMatchEntry(QPainter &painter, const MatchData &match, const QAbstractScrollArea *list, bool selected,
                     int rowHeight)
{
    const int r = std::max(rowHeight, match.icon.height());
    const int w = list->viewport()->width();
    if (selected)
        KestLinearGradient(39).paint(painter, 0, 0, w - 1, r - 1);
    else
        painter.fillRect(0, 0, w, r, list->viewport()->palette().brush(list->viewport()->backgroundRole()));
    if (!match.icon.isNull())
        painter.drawPixmap(4, (r - match.icon.height()) / 2, match.icon);

    const QString &text = match.text;
    const int start = std::clamp(match.start, 0, static_cast<int>(text.size()));
    const int length = std::clamp(match.length, 0, static_cast<int>(text.size()) - start);
    const QString parts[3] = {text.left(start), text.mid(start, length), text.mid(start + length)};
    const QFontMetrics metrics = painter.fontMetrics();
    QRect rect(24, 0, w, r);
    const QColor normal = list->palette().color(QPalette::Text);
    for (int i = 0; i < 3; ++i) {
        if (parts[i].isEmpty())
            continue;
        painter.setPen(i == 1 ? QColor(255, 0, 0) : normal);
        painter.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, parts[i]);
        rect.setLeft(rect.left() + metrics.horizontalAdvance(parts[i]));
    }
    if (!match.badge.isEmpty()) {
        QFont font = painter.font();
        if (font.pointSizeF() > 0)
            font.setPointSizeF(font.pointSizeF() * 0.9);
        const QPixmap badge = KestLinearGradient::textPixmap(listItemGradient(true, true, false), match.badge,
                                                             font, 6, 0);
        const int x = std::max(rect.left() + 8, w - badge.width() - 4);
        painter.drawPixmap(x, (r - badge.height()) / 2, badge);
    }
}

ListBoxTitle::ListBoxTitle(QListWidget *listBox, const QString &text) : KestListBoxItem(listBox, text)
{
    setFlags(flags() & ~Qt::ItemIsSelectable);
}

int ListBoxTitle::width(const QListWidget *listBox) const
{
    return KestListBoxItem::width(listBox) + 20;
}

void ListBoxTitle::paint(QPainter *painter, const QListWidget *listBox, int rowHeight) const
{
    const int w = listBox->viewport()->width();
    KestLinearGradient(51 | KestLinearGradient::TopEdge | KestLinearGradient::BottomEdge)
        .paint(*painter, 0, 0, w - 1, rowHeight - 1);
    QFont font = painter->font();
    font.setWeight(QFont::Bold);
    painter->setFont(font);
    painter->setPen(listBox->palette().color(QPalette::Text));
    painter->drawText(QRect(0, 0, w, rowHeight), Qt::AlignCenter | Qt::TextSingleLine, text());
}

ListBoxSeparator::ListBoxSeparator(QListWidget *listBox) : KestListBoxItem(listBox)
{
    setFlags(flags() & ~(Qt::ItemIsSelectable | Qt::ItemIsEnabled));
}

void ListBoxSeparator::paint(QPainter *painter, const QListWidget *listBox, int rowHeight) const
{
    const int w = listBox->viewport()->width();
    painter->fillRect(0, 0, w, rowHeight, listBox->viewport()->palette().brush(listBox->viewport()->backgroundRole()));
    painter->setPen(listBox->palette().color(QPalette::Mid));
    painter->drawLine(0, rowHeight / 2, w - 1, rowHeight / 2);
}

QMyListBox::QMyListBox(QWidget *parent, const QString &name) : QListWidget(parent)
{
    setObjectName(name);
    setItemDelegate(new ListBoxDelegate(this));
    setMouseTracking(true);
    setSelectionMode(QAbstractItemView::MultiSelection);
}

QString QMyListBox::actionsText(const QString &verb, int count)
{
    return count > 1 ? QStringLiteral("%1 %2 Actions").arg(verb).arg(count) : QStringLiteral("%1 1 Action").arg(verb);
}

int QMyListBox::lastFullyVisibleRow() const
{
    const QRect area = viewport()->rect();
    int last = -1;
    for (int row = std::max(0, indexAt(QPoint(0, 0)).row()); row < count(); ++row) {
        const QRect r = visualItemRect(item(row));
        if (r.bottom() > area.bottom())
            break;
        last = row;
    }
    return last;
}

void QMyListBox::mousePressEvent(QMouseEvent *event)
{
    // The mouse position alone decides the selection: a press must not toggle an entry.
    event->accept();
}

void QMyListBox::mouseMoveEvent(QMouseEvent *event)
{
    const QModelIndex at = indexAt(event->position().toPoint());
    if (!at.isValid()) {
        QListWidget::mouseMoveEvent(event);
        return;
    }
    int last = at.row();
    const int visible = lastFullyVisibleRow();
    if (visible >= 0)
        last = std::min(last, visible);
    for (int row = 0; row < count(); ++row)
        item(row)->setSelected(row <= last);
    if (m_label)
        m_label->setText(actionsText(m_verb, last + 1));
}

void QMyListBox::mouseReleaseEvent(QMouseEvent *event)
{
    const QModelIndex at = indexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && at.isValid()) {
        emit selected(at.row());
        if (isVisible()) {
            for (QWidget *w = parentWidget(); w; w = w->parentWidget()) {
                if (auto *menu = qobject_cast<QMenu *>(w)) {
                    menu->close();
                    break;
                }
            }
        }
    }
    event->accept();
}
