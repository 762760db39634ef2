#include "kit/DebuggerListItems.h"

#include "core/Formatting.h"
#include "kit/KestLinearGradient.h"
#include "kit/KestListView.h"
#include "kit/KestOffice2007Style.h"
#include "kit/KitIcons.h"

#include <QApplication>
#include <QPainter>

#include <cmath>

namespace {

bool isHexDigits(const QString &text)
{
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (!((u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F')))
            return false;
    }
    return true;
}

template <typename T>
int threeWay(T a, T b)
{
    return a < b ? -1 : b < a ? 1 : 0;
}

bool office2007Look(const QWidget *widget)
{
    return dynamic_cast<const KestOffice2007Style *>(widget ? widget->style() : QApplication::style()) != nullptr;
}

}  // namespace

DebuggerRowSource *debuggerRowSourceOf(const QTreeWidget *list)
{
    for (const QObject *o = list; o; o = o->parent())
        if (auto *source = dynamic_cast<DebuggerRowSource *>(const_cast<QObject *>(o)))
            return source;
    return nullptr;
}

TListViewItem::TListViewItem(int kind, QTreeWidget *list, QTreeWidgetItem *after, unsigned sequence,
                             const QString &timestamp, int address, const QString &text)
    : KestListViewItem(list, after), m_kind(kind), m_sequence(sequence), m_address(address)
{
    setText(0, timestamp);
    setPixmap(0, kindPixmap(kind));
    const qsizetype space = text.indexOf(QLatin1Char(' '));
    if (kind == Sample && space >= 0) {
        const QString first = text.left(space);
        if (isHexDigits(first)) {
            setText(1, first);
            setText(2, text.mid(space + 1).simplified());
        } else {
            setText(1, text);
        }
    } else {
        setText(2, text);
    }
    setText(5, formatNumberWithSeparators(sequence) + QLatin1Char(' '));
}

QPixmap TListViewItem::kindPixmap(int kind)
{
    switch (kind) {
    case Error: return kitIcon(KitIconId::TraceError);
    case ExceptionStart: return kitIcon(KitIconId::TraceExceptionStart);
    case ExceptionEnd: return kitIcon(KitIconId::TraceExceptionEnd);
    case Sleep: return kitIcon(KitIconId::TraceSleep);
    case Instrumentation: return kitIcon(KitIconId::Pinned);
    case DataRead: return kitIcon(KitIconId::TraceDataRead);
    case DataWrite: return kitIcon(KitIconId::TraceDataWrite);
    default: return kitIcon(KitIconId::TraceSample);
    }
}

QString TListViewItem::ticksText(int ticks)
{
    return QStringLiteral("%1 ticks").arg(formatNumberWithSeparators(ticks));
}

void TListViewItem::setTickCount(int ticks)
{
    if (ticks == m_ticks)
        return;
    m_ticks = ticks;
    repaint();
}

void TListViewItem::fillLocation() const
{
    if (m_locationFilled || m_address == -1)
        return;
    DebuggerRowSource *source = debuggerRowSourceOf(treeWidget());
    // Without a debugger the texts stay empty and are asked for again later.
    if (!source)
        return;
    m_locationFilled = true;
    const auto address = static_cast<unsigned>(m_address);
    const bool data = m_kind == DataRead || m_kind == DataWrite;
    m_addressText = data ? QStringLiteral("0x") + QString::number(address, 16) : source->addressText(address);
    m_locationText = source->locationText(address, data);
}

QVariant TListViewItem::data(int column, int role) const
{
    if (role == Qt::DisplayRole && (column == 3 || column == 4)) {
        fillLocation();
        return column == 3 ? m_addressText : m_locationText;
    }
    return KestListViewItem::data(column, role);
}

int TListViewItem::compare(const QTreeWidgetItem *other, int column, bool ascending) const
{
    if (const auto *row = dynamic_cast<const TListViewItem *>(other))
        return threeWay(m_sequence, row->m_sequence);
    return KestListViewItem::compare(other, column, ascending);
}

QPixmap TListViewItem::decorationPixmap(int column, int index) const
{
    if (column != 1 || index != 0 || m_ticks == 0)
        return {};
    const QTreeWidget *view = treeWidget();
    QFont font = view ? view->font() : QApplication::font();
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * 0.9);
    const bool active = view && view->window()->isActiveWindow();
    return KestLinearGradient::textPixmap(listItemGradient(active, isSelected(), isHovered()), ticksText(m_ticks), font,
                                          5, 0);
}

TopLevelCountItem::TopLevelCountItem(QTreeWidget *parent, unsigned count, const QString &text)
    : KestListViewItem(parent), m_count(count)
{
    setText(0, formatNumberWithSeparators(count));
    setText(2, text);
}

int TopLevelCountItem::compare(const QTreeWidgetItem *other, int column, bool ascending) const
{
    if (const auto *row = dynamic_cast<const TopLevelCountItem *>(other))
        return threeWay(m_count, row->m_count);
    return KestListViewItem::compare(other, column, ascending);
}

void TopLevelCountItem::setCount(unsigned count)
{
    m_count = count;
    setText(0, formatNumberWithSeparators(count));
}

int TopLevelCountItem::barLength(unsigned count, unsigned maximum, int width)
{
    const double fraction = maximum > 0 ? double(count) / double(maximum) : 0.0;
    return std::max(1, static_cast<int>(fraction * double(width - 4)));
}

void TopLevelCountItem::paintCell(QPainter *painter, const QPalette &palette, int column, int w, int alignment)
{
    if (column != 1) {
        KestListViewItem::paintCell(painter, palette, column, w, alignment);
        return;
    }
    const int h = height();
    const QTreeWidget *view = treeWidget();
    const bool current = view && view->currentItem() == this;
    if (office2007Look(view) && current && view->window()->isActiveWindow())
        paintListItemBackground(*painter, QRect(0, 0, w, h), view->hasFocus());
    else if (office2007Look(view) && !current && isHovered())
        listItemHoverGradient().paint(*painter, 0, 0, w - 1, h - 1);
    else
        painter->fillRect(0, 0, w, h, palette.color(QPalette::Base));
    DebuggerRowSource *source = debuggerRowSourceOf(treeWidget());
    const int length = barLength(m_count, source ? source->executionCountMaximum() : m_count, w);
    KestLinearGradient bar(52 | KestLinearGradient::AllEdges);
    bar.setEdgeColor(KestLinearGradient::AllEdges, QColor(163, 163, 163));
    bar.paint(*painter, 2, 2, length + 1, h - 3);
}

EListViewItem::EListViewItem(QTreeWidgetItem *parent, unsigned address, int count, const QString &text)
    : KestListViewItem(parent), m_address(address), m_count(count)
{
    setText(0, formatNumberWithSeparators(count));
    setText(1, text);
}

QVariant EListViewItem::data(int column, int role) const
{
    if (role == Qt::DisplayRole && column == 2) {
        if (!m_addressFilled) {
            if (DebuggerRowSource *source = debuggerRowSourceOf(treeWidget())) {
                m_addressFilled = true;
                m_addressText = source->addressText(m_address);
            }
        }
        return m_addressText;
    }
    return KestListViewItem::data(column, role);
}

int EListViewItem::compare(const QTreeWidgetItem *other, int column, bool ascending) const
{
    if (const auto *row = dynamic_cast<const EListViewItem *>(other))
        return threeWay(row->m_address, m_address);
    return KestListViewItem::compare(other, column, ascending);
}
