#include "debugger/windows/MemorySummaryListViewItem.h"

#include <QFontMetrics>
#include <QLocale>
#include <QPainter>
#include <QPalette>
#include <QTreeWidget>

#include <algorithm>

namespace {

constexpr int lineHeight = 20;
constexpr int margin = 4;

} // namespace

MemorySummaryListViewItem::MemorySummaryListViewItem(QTreeWidget *parent) : KestListViewItem(parent)
{
    setText(0, QStringLiteral("Memory Usage"));
}

QColor MemorySummaryListViewItem::inSizeColor()
{
    return QColor(0x4C, 0x8E, 0xD9);
}

QColor MemorySummaryListViewItem::overflowColor()
{
    return QColor(0xD9, 0x3A, 0x2E);
}

void MemorySummaryListViewItem::addUsageRange(MemoryUsageSegment &segment, std::uint32_t offset,
                                              std::uint32_t length, std::uint32_t size)
{
    if (offset < size) {
        const std::uint32_t inside = std::min(length, size - offset);
        if (inside != 0)
            segment.ranges.append({offset, inside, inSizeColor()});
        offset += inside;
        length -= inside;
    }
    if (length != 0)
        segment.ranges.append({offset, length, overflowColor()});
}

void MemorySummaryListViewItem::appendSegment(const MemoryUsageSegment &segment)
{
    m_segments.append(segment);
}

QString MemorySummaryListViewItem::segmentText(const MemoryUsageSegment &segment)
{
    const QLocale c = QLocale::c();
    QString text = segment.name + QStringLiteral(": ") + c.toString(segment.used) + QStringLiteral(" of ")
                   + c.toString(segment.extent) + QStringLiteral(" bytes");
    if (segment.extent > 0)
        text += QStringLiteral(" (%1%)").arg(qRound64(100.0 * segment.used / segment.extent));
    return text;
}

void MemorySummaryListViewItem::finishLayout()
{
    QStringList lines;
    for (const MemoryUsageSegment &segment : std::as_const(m_segments))
        lines << segmentText(segment);
    // The text serves copying and accessibility; the cell draws the bars itself.
    setToolTip(0, lines.join(u'\n'));
    // The bars take the whole width of the log, not only the message column.
    setFirstColumnSpanned(true);
    invalidateHeight();
}

int MemorySummaryListViewItem::summaryHeight() const
{
    return std::max(1, int(m_segments.size())) * lineHeight + 2 * margin;
}

void MemorySummaryListViewItem::applyItemStyle()
{
    KestListViewItem::applyItemStyle();
    setRowHeight(summaryHeight());
}

void MemorySummaryListViewItem::paintCell(QPainter *painter, const QPalette &palette, int column, int width,
                                          int alignment)
{
    if (column != 0 || m_segments.isEmpty()) {
        KestListViewItem::paintCell(painter, palette, column, width, alignment);
        return;
    }
    painter->fillRect(0, 0, width, summaryHeight(), palette.base());
    const QFontMetrics metrics(painter->font());
    int nameWidth = 0;
    for (const MemoryUsageSegment &segment : std::as_const(m_segments))
        nameWidth = std::max(nameWidth, metrics.horizontalAdvance(segmentText(segment)));
    const int barLeft = margin + nameWidth + 12;
    const int barWidth = std::max(40, width - barLeft - margin);
    int y = margin;
    for (const MemoryUsageSegment &segment : std::as_const(m_segments)) {
        painter->setPen(palette.color(QPalette::Text));
        painter->drawText(QRect(margin, y, nameWidth + 4, lineHeight), Qt::AlignLeft | Qt::AlignVCenter,
                          segmentText(segment));
        const QRect bar(barLeft, y + 4, barWidth, lineHeight - 8);
        painter->fillRect(bar, palette.color(QPalette::AlternateBase));
        const double scale = segment.extent ? double(bar.width()) / segment.extent : 0.0;
        for (const MemoryUsageRange &range : segment.ranges) {
            const int left = bar.left() + int(range.offset * scale);
            const int right = bar.left() + int((double(range.offset) + range.length) * scale);
            painter->fillRect(QRect(left, bar.top(), std::max(1, right - left), bar.height()), range.color);
        }
        painter->setPen(palette.color(QPalette::Mid));
        painter->drawRect(bar.adjusted(0, 0, -1, -1));
        y += lineHeight;
    }
}
