// The build log's row that shows, after a build, how much of each memory segment the linked
// program fills: one bar per segment with the placed sections in one colour and whatever
// runs past the segment's size in another.
#pragma once

#include "kit/KestListViewItem.h"

#include <QColor>
#include <QList>
#include <QString>

#include <cstdint>

struct MemoryUsageRange {
    std::uint32_t offset = 0;  // from the segment's start
    std::uint32_t length = 0;
    QColor color;
};

struct MemoryUsageSegment {
    QString name;
    std::uint32_t extent = 0;  // the width of the bar
    std::uint32_t used = 0;
    QList<MemoryUsageRange> ranges;
};

class MemorySummaryListViewItem : public KestListViewItem {
public:
    explicit MemorySummaryListViewItem(QTreeWidget *parent);

    // The colours of what lies inside the segment's size and of what overflows it.
    static QColor inSizeColor();
    static QColor overflowColor();
    // Appends the part of [offset, offset + length) below `size` in the in-size colour and the
    // rest in the overflow colour.
    static void addUsageRange(MemoryUsageSegment &segment, std::uint32_t offset, std::uint32_t length,
                              std::uint32_t size);

    void appendSegment(const MemoryUsageSegment &segment);
    const QList<MemoryUsageSegment> &segments() const { return m_segments; }
    // Sets the row's height and text once every segment is in.
    void finishLayout();
    // "CODE: 1,234 of 2,048 bytes (60%)".
    static QString segmentText(const MemoryUsageSegment &segment);

    void paintCell(QPainter *painter, const QPalette &palette, int column, int width, int alignment) override;

protected:
    // One line per segment, whatever the style's row height.
    void applyItemStyle() override;

private:
    int summaryHeight() const;

    QList<MemoryUsageSegment> m_segments;
};
