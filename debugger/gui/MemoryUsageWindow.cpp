#include "debugger/gui/MemoryUsageWindow.h"

#include "core/AddressRange.h"
#include "core/Formatting.h"
#include "debugger/ObjectFileInterface.h"
#include "debugger/SymbolInformation.h"
#include "debugger/gui/DisplayWindow.h"
#include "debugger/windows/MemorySummaryListViewItem.h"
#include "ide/shell/DockHost.h"
#include "kit/KestPopupMenu.h"
#include "kit/SpecialListItems.h"
#include "properties/PropertyClass.h"
#include "properties/PropertyValue.h"

#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QSet>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace {

QString rangeText(std::uint32_t start, std::uint32_t size)
{
    QString text = QString::asprintf("%05x", start);
    if (size != 0)
        text += QLatin1Char('-') + QString::asprintf("%05x", unsigned(std::uint64_t(start) + size - 1));
    return text;
}

// The part of the section below the segment's size in the in-size colour, the rest in the
// overflow colour.
void addBands(MeterListViewItem *row, std::uint32_t offset, std::uint32_t length, std::uint32_t size)
{
    const std::uint64_t end = std::uint64_t(offset) + length;
    const std::uint64_t inside = std::min<std::uint64_t>(end, size);
    if (inside > offset)
        row->addSegment(offset, unsigned(inside - offset), MemorySummaryListViewItem::inSizeColor());
    const std::uint64_t beyond = std::max<std::uint64_t>(offset, size);
    if (end > beyond)
        row->addSegment(unsigned(beyond), unsigned(end - beyond), MemorySummaryListViewItem::overflowColor());
}

} // namespace

MemoryUsageListView::MemoryUsageListView(QWidget *parent) : KestListView(parent)
{
    setSortingEnabled(false);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QTreeWidget::itemPressed, this, [this](QTreeWidgetItem *item) {
        if (QApplication::mouseButtons() & Qt::LeftButton)
            mouseButtonPressed(item);
    });
    connect(this, &QWidget::customContextMenuRequested, this, &MemoryUsageListView::contextMenuRequested);
}

void MemoryUsageListView::mouseButtonPressed(QTreeWidgetItem *item)
{
    if (item && item->childCount() > 0)
        item->setExpanded(!item->isExpanded());
}

KestPopupMenu *MemoryUsageListView::menuForItem(QTreeWidgetItem *item)
{
    if (!item || item->childCount() == 0)
        return nullptr;
    auto *menu = new KestPopupMenu(this);
    const bool open = item->isExpanded();
    menu->addAction(open ? QStringLiteral("&Hide Memory Sections") : QStringLiteral("&Show Memory Sections"), this,
                    [item, open] { item->setExpanded(!open); });
    return menu;
}

void MemoryUsageListView::contextMenuRequested(const QPoint &position)
{
    std::unique_ptr<KestPopupMenu> menu(menuForItem(itemAt(position)));
    if (menu)
        menu->exec(viewport()->mapToGlobal(position));
}

MemoryUsageWindow::MemoryUsageWindow(const QString &caption, const QPixmap &pixmap, const QString &commandName,
                                     QWidget *mainWindow, const QString &objectName, ShellContext context)
    : KestDockWindow(caption, pixmap, commandName, mainWindow, objectName), shell(std::move(context))
{
    list = new MemoryUsageListView(this);
    list->setObjectName(QStringLiteral("memory-usage-list"));
    list->setColumnCount(1);
    list->setHeaderLabels({QStringLiteral("Gauge")});
    list->header()->hide();
    list->header()->setStretchLastSection(true);
    list->setEmptyText(QStringLiteral("No usage information"));
    contentsLayout()->addWidget(list, 100);
    setFocusProxy(list);
    followMainWindowSignal(mainWindow, SIGNAL(activeExecutableDropped()), this, SLOT(invalidate()));
}

QString MemoryUsageWindow::defaultDockSite(const QString &perspective) const
{
    return perspective == QLatin1String("Standard") ? QStringLiteral("*DockRightTop") : QStringLiteral("DockRightTop");
}

void MemoryUsageWindow::showEvent(QShowEvent *event)
{
    KestDockWindow::showEvent(event);
    if (!upToDate) {
        update();
        upToDate = true;
    }
}

void MemoryUsageWindow::invalidate()
{
    upToDate = false;
    if (isVisible()) {
        update();
        upToDate = true;
    }
}

int MemoryUsageWindow::sizeUnitMode() const
{
    if (PropertyValue *unit = shell.setting(QStringLiteral("Environment/Size Display Unit"))) {
        const int index = int(unit->propertyClass()->enumerates().indexOf(unit->value()));
        if (index >= 0)
            return index;
    }
    return 1;
}

void MemoryUsageWindow::update()
{
    // Open rows and the scroll position survive the rebuild.
    QSet<QString> open;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->isExpanded())
            open.insert(list->topLevelItem(i)->text(0));
    const int scroll = list->verticalScrollBar()->value();
    list->setUpdatesEnabled(false);
    list->clear();

    ObjectFileInterface *program = dockHostOf(this)->activeExecutableInterface();
    std::vector<SegmentInformation *> segmentRecords;
    std::vector<SectionInformation *> sectionRecords;
    if (program) {
        program->segments(segmentRecords);
        program->sections(sectionRecords);
    }
    // The records are ours.
    std::vector<std::unique_ptr<SegmentInformation>> ownedSegments(segmentRecords.begin(), segmentRecords.end());
    std::vector<std::unique_ptr<SectionInformation>> ownedSections(sectionRecords.begin(), sectionRecords.end());
    std::stable_sort(segmentRecords.begin(), segmentRecords.end(),
                     [](const SegmentInformation *a, const SegmentInformation *b) { return a->start() < b->start(); });
    const int unit = sizeUnitMode();
    std::vector<SectionInformation *> remaining = sectionRecords;
    MeterListViewItem *previous = nullptr;
    for (const SegmentInformation *segment : segmentRecords) {
        const std::uint32_t capacity = std::max(segment->size(), segment->secondSize());
        std::vector<SectionInformation *> taken;
        const auto inSegment = [&](const SectionInformation *section) {
            return section->text() == segment->text() && section->start() >= segment->start() &&
                   std::uint64_t(section->start()) < std::uint64_t(segment->start()) + capacity;
        };
        std::copy_if(remaining.begin(), remaining.end(), std::back_inserter(taken), inSegment);
        std::erase_if(remaining, inSegment);
        if (taken.empty())
            continue;
        std::stable_sort(taken.begin(), taken.end(),
                         [](const SectionInformation *a, const SectionInformation *b) { return a->start() < b->start(); });
        // Addresses that several sections cover count once.
        AddressRangeList covered;
        for (const SectionInformation *section : taken)
            if (section->size() != 0)
                addSymbolRange(covered, section->start(),
                               unsigned(std::min<std::uint64_t>(std::uint64_t(section->start()) + section->size() - 1,
                                                                0xFFFFFFFFu)),
                               true);
        std::uint64_t used = 0;
        for (const AddressRange &range : covered)
            used += range.length();
        const std::uint64_t size = segment->size();
        const QString usage = size < used ? formatMemorySize(used - size, unit, true) + QStringLiteral(" over ") +
                                                formatMemorySize(size, unit, true)
                                          : formatMemorySize(size - used, unit, true) + QStringLiteral(" free of ") +
                                                formatMemorySize(size, unit, true);
        auto *row = new MeterListViewItem(list, previous, segment->name(), rangeText(segment->start(), segment->size()),
                                          usage, int(std::min<std::uint32_t>(capacity, 0x7FFFFFFF)));
        previous = row;
        MeterListViewItem *child = nullptr;
        for (const SectionInformation *section : taken) {
            const std::uint32_t offset = section->start() - segment->start();
            addBands(row, offset, section->size(), segment->size());
            child = new MeterListViewItem(row, child, section->name(), rangeText(section->start(), section->size()),
                                          formatMemorySize(section->size(), unit, true) + QStringLiteral(" used"),
                                          row->total());
            child->setIndented(true);
            addBands(child, offset, section->size(), segment->size());
        }
        row->setExpanded(open.contains(row->text(0)));
    }

    list->verticalScrollBar()->setValue(scroll);
    list->setUpdatesEnabled(true);
    list->viewport()->update();
}

QString MemoryUsageWindow::usageText() const
{
    QStringList rows;
    const auto describe = [&rows](QTreeWidgetItem *item) {
        if (auto *row = dynamic_cast<MeterListViewItem *>(item))
            rows << row->title() + QLatin1Char(' ') + row->rightText() + QLatin1Char(' ') + row->lowerText();
    };
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem *segment = list->topLevelItem(i);
        describe(segment);
        for (int c = 0; c < segment->childCount(); ++c)
            describe(segment->child(c));
    }
    return rows.join(QStringLiteral("; "));
}
