// After a build the log shows how the linked program fills each memory segment: the sections
// placed in a segment as ranges of one colour, and what runs past the segment's size in the
// overflow colour.

#include "ide/shell/KestWindow.h"

#include "debugger/ObjectFileInterface.h"
#include "debugger/SymbolInformation.h"
#include "debugger/windows/MemorySummaryListViewItem.h"
#include "ide/shell/BuildController.h"
#include "ide/shell/BuildLog.h"
#include "kit/KestListView.h"
#include "core/FilePath.h"

#include <QFileInfo>

#include <algorithm>
#include <memory>

QString KestWindow::memorySummaryExecutable(ProjectElement *project, const QString &configuration)
{
    return debugControl->executablePath(project, configuration).filePath();
}

void KestWindow::showMemoryUsageSummary(ProjectElement *project, const QString &configuration)
{
    const QString path = memorySummaryExecutable(project, configuration);
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return;
    ObjectFileInterface *view = createObjectFileInterface(path);
    if (!view)
        return;
    std::vector<SegmentInformation *> segments;
    std::vector<SectionInformation *> sections;
    view->segments(segments);
    view->sections(sections);
    // The records are the caller's.
    std::vector<std::unique_ptr<SegmentInformation>> ownedSegments(segments.begin(), segments.end());
    std::vector<std::unique_ptr<SectionInformation>> ownedSections(sections.begin(), sections.end());
    std::stable_sort(segments.begin(), segments.end(),
                     [](const SegmentInformation *a, const SegmentInformation *b) { return a->start() < b->start(); });

    BuildLog *log = buildControl->buildLog();
    MemorySummaryListViewItem *row = nullptr;
    if (!segments.empty() && !sections.empty() && log) {
        row = new MemorySummaryListViewItem(log->listView());
        row->setExpanded(true);
    }
    for (const SegmentInformation *segment : segments) {
        const std::uint32_t extent = std::max(segment->size(), segment->secondSize());
        std::vector<SectionInformation *> placed;
        const auto inSegment = [&](const SectionInformation *section) {
            return section->text() == segment->text() && section->start() >= segment->start()
                   && std::uint64_t(section->start()) < std::uint64_t(segment->start()) + extent;
        };
        std::copy_if(sections.begin(), sections.end(), std::back_inserter(placed), inSegment);
        std::erase_if(sections, inSegment);
        MemoryUsageSegment record{segment->name(), extent, 0, {}};
        if (placed.empty()) {
            MemorySummaryListViewItem::addUsageRange(record, 0, segment->secondSize(), segment->size());
        } else {
            std::stable_sort(placed.begin(), placed.end(), [](const SectionInformation *a, const SectionInformation *b) {
                return a->start() < b->start();
            });
            for (const SectionInformation *section : placed) {
                record.used += section->size();
                MemorySummaryListViewItem::addUsageRange(record, section->start() - segment->start(), section->size(),
                                                         segment->size());
            }
        }
        if (row && !record.ranges.isEmpty())
            row->appendSegment(record);
    }
    releaseObjectFileInterface(view);
    if (row)
        row->finishLayout();
}
