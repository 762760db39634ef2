// The build log's tree and transcript. Builders pass explicit parents, so only the parentless
// group forms move the current group; the transcript receives every line the tree receives.
#include "ide/shell/BuildLog.h"

#include "ide/commands/GUIBuilder.h"
#include "ide/help/gui/OutputLog.h"
#include "ide/commands/KestAction.h"
#include "ide/editor/core/LineTracker.h"
#include "ide/shell/BuildLogListView.h"
#include "kit/KestListView.h"
#include "kit/KestPopupMenu.h"
#include "project/build/DiagnosticParser.h"
#include "properties/EnvironmentSettings.h"
#include "properties/PropertyValue.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QTimer>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>
#include <utility>
#include <functional>

namespace {

QPixmap standardPixmap(QStyle::StandardPixmap which)
{
    return QApplication::style()->standardIcon(which).pixmap(16, 16);
}

QPixmap iconForKind(int kind, bool commandLine)
{
    switch (kind) {
    case BuildLogItem::Information:
        return commandLine ? standardPixmap(QStyle::SP_CommandLink) : standardPixmap(QStyle::SP_MessageBoxInformation);
    case BuildLogItem::Note:
        return standardPixmap(QStyle::SP_MessageBoxInformation);
    case BuildLogItem::Warning:
        return standardPixmap(QStyle::SP_MessageBoxWarning);
    case BuildLogItem::Error:
    case BuildLogItem::Fatal:
        return standardPixmap(QStyle::SP_MessageBoxCritical);
    default:
        return QPixmap();
    }
}

QColor highlightColour(unsigned flags)
{
    if (flags & BuildLogItem::FirstHighlight)
        return QColor(221, 240, 208);
    if (flags & BuildLogItem::SecondHighlight)
        return QColor(250, 218, 214);
    return QColor();
}

// The painted background of a highlighted top-level line.
int highlightFill(unsigned flags)
{
    if (flags & BuildLogItem::FirstHighlight)
        return 35;
    if (flags & BuildLogItem::SecondHighlight)
        return 37;
    return 0;
}

// Where a result's text is highlighted in addResult.
const QColor resultHighlightColour(0, 102, 204);

QString unitWord(unsigned flags)
{
    if (flags & BuildLogItem::UnitFiles)
        return QStringLiteral("files");
    if (flags & BuildLogItem::UnitTargets)
        return QStringLiteral("targets");
    if (flags & BuildLogItem::UnitProjects)
        return QStringLiteral("projects");
    if (flags & BuildLogItem::UnitFolders)
        return QStringLiteral("folders");
    if (flags & BuildLogItem::UnitBytes)
        return QStringLiteral("bytes");
    return QString();
}

QString durationText(qint64 ms)
{
    if (ms < 10000)
        return QStringLiteral("%1.%2s").arg(ms / 1000).arg((ms / 100) % 10);
    if (ms <= 59999)
        return QStringLiteral("%1s").arg(ms / 1000);
    return QString::asprintf("%d:%02ds", int(ms / 60000), int((ms / 1000) % 60));
}

} // namespace

// ---- BuildLogItem

namespace {

QIcon makePlaceholderIcon()
{
    QPixmap pixmap(16, 10);
    pixmap.fill(Qt::transparent);
    return QIcon(pixmap);
}

// Every new line starts with it; made once, shared by all.
const QIcon &placeholderIcon()
{
    static const QIcon icon = makePlaceholderIcon();
    return icon;
}

} // namespace

BuildLogItem::BuildLogItem(KestListView *view, int resultIndex) : KestListViewItem(view), m_resultIndex(resultIndex)
{
    setIcon(0, placeholderIcon());
    // The line above stops being the last one: its icon may change.
    const int index = view->indexOfTopLevelItem(this);
    if (index > 0)
        if (auto *above = static_cast<BuildLogItem *>(view->topLevelItem(index - 1)); !above->isCompleted())
            above->repaintRow();
}

BuildLogItem::BuildLogItem(BuildLogItem *parent, int resultIndex)
    : KestListViewItem(parent), m_resultIndex(resultIndex)
{
    setIcon(0, placeholderIcon());
}

void BuildLogItem::repaintRow()
{
    repaint();
}

void BuildLogItem::setGradient(const KestLinearGradient &gradient)
{
    m_gradient = std::make_unique<KestLinearGradient>(gradient);
    repaint();
}

void BuildLogItem::setMessage(const QString &text)
{
    setText(0, text);
    refreshIcon();
}

void BuildLogItem::setFlags(unsigned flags)
{
    m_flags = flags;
    setBold(flags & Bold);
    setItalic(flags & Italic);
    setEnlarged(flags & Enlarged);
    if (flags & MultiLine)
        setWordWrap(true);
    if (flags & Opened)
        setExpanded(true);
    if (flags & Timed)
        m_start = QDateTime::currentDateTime();
    if (!parent()) {
        if (const int fill = highlightFill(flags))
            setGradient(KestLinearGradient(fill));
        return;
    }
    const QColor colour = highlightColour(flags);
    if (colour.isValid()) {
        setBackground(0, colour);
        setBackground(1, colour);
    }
}

void BuildLogItem::countKind(int kind)
{
    switch (kind) {
    case Fatal:
        ++m_fatal;
        ++m_errors;
        break;
    case Error:
        ++m_errors;
        break;
    case Warning:
        ++m_warnings;
        break;
    case Note:
        ++m_notes;
        break;
    case Success:
        ++m_successes;
        break;
    default:
        break;
    }
    refreshIcon();
    refreshStatus();
}

void BuildLogItem::setWarningCount(int count)
{
    m_warnings = count;
    refreshStatus();
}

void BuildLogItem::setCounts(int errors, int warnings, int notes)
{
    m_errors = errors;
    m_warnings = warnings;
    m_notes = notes;
    refreshStatus();
}

bool BuildLogItem::complete()
{
    if (m_completed)
        return true;
    m_completed = true;
    updateProgressText();
    m_status = QStringLiteral("Completed");
    refreshStatus();
    return false;
}

void BuildLogItem::terminate()
{
    m_flags |= Terminated;
    if (!m_completed) {
        m_completed = true;
        updateProgressText();
        m_status = QStringLiteral("Terminated");
    }
    refreshStatus();
}

void BuildLogItem::setStatusText(const QString &text)
{
    m_status = text;
    refreshStatus();
}

void BuildLogItem::setBadgeText(const QString &text)
{
    m_badge = text;
    refreshStatus();
}

void BuildLogItem::setProgress(int done)
{
    if (done == m_done)
        return;
    m_done = done;
    updateProgressText();
    refreshStatus();
}

void BuildLogItem::setProgressTotal(int total)
{
    if (total == m_total)
        return;
    m_total = total;
    updateProgressText();
    refreshStatus();
}

void BuildLogItem::step()
{
    if (m_done < m_total)
        setProgress(m_done + 1);
}

void BuildLogItem::setStartTime(const QDateTime &time)
{
    m_start = time;
}

void BuildLogItem::refreshIcon()
{
    if (hasOwnPixmap || childCount() > 0)
        return;
    QPixmap pixmap;
    if (m_errors || m_fatal)
        pixmap = iconForKind(Error, false);
    else if (m_warnings)
        pixmap = iconForKind(Warning, false);
    else if (m_successes)
        pixmap = QPixmap();
    else if (m_notes)
        pixmap = iconForKind(Note, false);
    else
        pixmap = iconForKind(kind(), m_flags & Enlarged);
    setIcon(0, QIcon(pixmap));
}

void BuildLogItem::updateProgressText()
{
    if (!(m_flags & Timed) || !m_start.isValid())
        return;
    qint64 elapsed = m_start.msecsTo(QDateTime::currentDateTime());
    if (elapsed <= 0)
        elapsed = 1;
    const qint64 shown = m_completed ? elapsed : qint64(double(elapsed) / (m_done + 1) * (m_total - m_done));
    m_timeText = durationText(shown);
    m_rateText.clear();
    const QString unit = unitWord(m_flags);
    if (m_completed && m_total > 1 && !unit.isEmpty()) {
        const int rate = int(float(m_total) * 1000 / float(elapsed) + 0.5f);
        m_rateText = m_flags & UnitBytes ? QStringLiteral("%1/s").arg(sizeText(rate))
                                         : QStringLiteral("%1 %2/s").arg(rate).arg(unit);
    }
}

// Column 1 carries what the painted status column shows: the state, the progress and the counts.
void BuildLogItem::refreshStatus()
{
    QStringList parts;
    if (!m_status.isEmpty())
        parts << m_status;
    else if (m_total > 1)
        parts << QStringLiteral("%1 of %2").arg(m_done).arg(m_total);
    if (m_completed && !m_timeText.isEmpty())
        parts << QStringLiteral("in ") + m_timeText;
    if (!m_badge.isEmpty())
        parts << QString(m_badge).replace(QStringLiteral("%1"), QString::number(childCount()));
    if (childCount() > 0 || parent() == nullptr) {
        if (m_errors)
            parts << (m_errors == 1 ? QStringLiteral("1 Error") : QStringLiteral("%1 Errors").arg(m_errors));
        if (m_warnings)
            parts << (m_warnings == 1 ? QStringLiteral("1 Warning") : QStringLiteral("%1 Warnings").arg(m_warnings));
        if (m_notes)
            parts << (m_notes == 1 ? QStringLiteral("1 Note") : QStringLiteral("%1 Notes").arg(m_notes));
    }
    setText(1, parts.join(QStringLiteral(", ")));
}

// ---- BuildLog

namespace {

// The Status column's width where the list has room: its progress bar, texts and badge.
constexpr int roomyStatusWidth = 260;

}  // namespace

BuildLog::BuildLog(QWidget *parent, const QString &name) : QStackedWidget(parent)
{
    setObjectName(name);
    m_list = new BuildLogListView(this, QStringLiteral("build-log-list-view"));
    m_list->setColumnCount(2);
    m_list->setHeaderLabels({QStringLiteral("Message"), QStringLiteral("Status")});
    m_list->setSorting(-1);
    // The Status column keeps room for its progress bar, texts and badge however narrow the
    // window; the messages take the rest.
    m_list->header()->setStretchLastSection(false);
    m_list->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_list->header()->setSectionResizeMode(1, QHeaderView::Interactive);
    m_list->setColumnWidth(1, roomyStatusWidth);
    // Where the list is too narrow for both, the Status column gives up its spare room, down to
    // what its lines show, so that the messages read whole.
    m_fitTimer = new QTimer(this);
    m_fitTimer->setSingleShot(true);
    m_fitTimer->setInterval(50);
    connect(m_fitTimer, &QTimer::timeout, this, &BuildLog::fitColumns);
    QAbstractItemModel *rows = m_list->model();
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(rows, signal, m_fitTimer, qOverload<>(&QTimer::start));
    connect(rows, &QAbstractItemModel::dataChanged, m_fitTimer, qOverload<>(&QTimer::start));
    connect(rows, &QAbstractItemModel::modelReset, m_fitTimer, qOverload<>(&QTimer::start));
    connect(m_list->header(), &QHeaderView::sectionResized, this, [this](int section) {
        if (section == 1 && !m_fittingColumns)
            m_statusSizedByUser = true;
    });
    // Named after its log, so that the transcripts of the build and target logs can be told apart.
    m_output = new OutputLog(this, name + QStringLiteral("-output"));
    // Top-level lines draw their own arrow; a press near their left edge opens them.
    m_list->setRootIsDecorated(false);
    // Lines under a group draw as full rows: their count badges, highlighted ranges and wrapped
    // diagnostics are drawn there.
    m_list->setAllColumnsShowFocus(true);
    m_tracker = new FileLineTracker(false, this);
    m_tracker->setObjectName(QStringLiteral("output-log-file-line-tracker"));
    addWidget(m_list);
    addWidget(m_output);
    setCurrentWidget(m_list);
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) { taskDoubleClicked(item); });
    connect(m_list, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem *item) { taskDoubleClicked(item); });
    // Named after the log: the IDE has several logs, each with its menu.
    m_menu = new KestPopupMenu(this, name + QStringLiteral("-menu"));
    // Filled when it opens, so that it also serves when opened without a click (keyboard, steps).
    connect(m_menu, &QMenu::aboutToShow, this, [this] {
        fillContextMenu(m_menu, m_menuFromClick ? m_menuItem : selectedItem());
        m_menuFromClick = false;
    });
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_list, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        taskContextMenuRequested(static_cast<BuildLogItem *>(m_list->itemAt(pos)), m_list->viewport()->mapToGlobal(pos),
                                 m_list->columnAt(pos.x()));
    });
    m_list->viewport()->installEventFilter(this);
}

BuildLog::~BuildLog() = default;

void BuildLog::setDiagnosticParser(DiagnosticParser *parser)
{
    if (parser != m_parser.get())
        m_parser.reset(parser);
}

QList<BuildLogItem *> BuildLog::topLevelItems() const
{
    QList<BuildLogItem *> items;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i)
        items.append(static_cast<BuildLogItem *>(m_list->topLevelItem(i)));
    return items;
}

int BuildLog::errorCount() const
{
    const auto *first = static_cast<const BuildLogItem *>(m_list->topLevelItem(0));
    return first ? first->errorCount() : 0;
}

BuildLogItem *BuildLog::selectedItem() const
{
    const QList<QTreeWidgetItem *> selected = m_list->selectedItems();
    return selected.isEmpty() ? nullptr : static_cast<BuildLogItem *>(selected.first());
}

QString BuildLog::selectedText() const
{
    BuildLogItem *item = selectedItem();
    return item ? item->text(0) : QString();
}

QString BuildLog::summaryText() const
{
    const int count = m_list->topLevelItemCount();
    QTreeWidgetItem *last = count > 0 ? m_list->topLevelItem(count - 1) : nullptr;
    if (!last)
        return QString();
    return last->text(1).isEmpty() ? last->text(0) : last->text(0) + QStringLiteral(": ") + last->text(1);
}

QString BuildLog::treeText() const
{
    QStringList lines;
    std::function<void(QTreeWidgetItem *, int)> walk = [&](QTreeWidgetItem *item, int depth) {
        lines << QString(depth * 2, u' ') + item->text(0);
        for (int i = 0; i < item->childCount(); ++i)
            walk(item->child(i), depth + 1);
    };
    for (int i = 0; i < m_list->topLevelItemCount(); ++i)
        walk(m_list->topLevelItem(i), 0);
    return lines.join(u'\n');
}

// A new top-level item is selected while the selection is on the newest line, so the selection
// follows the build until the user picks another line.
BuildLogItem *BuildLog::newItem(BuildLogItem *parent)
{
    if (parent)
        return new BuildLogItem(parent, int(m_results.size()));
    QTreeWidgetItem *last = m_list->topLevelItemCount() ? m_list->topLevelItem(m_list->topLevelItemCount() - 1) : nullptr;
    QTreeWidgetItem *lastVisible = last;
    while (lastVisible && lastVisible->isExpanded() && lastVisible->childCount())
        lastVisible = lastVisible->child(lastVisible->childCount() - 1);
    BuildLogItem *selected = selectedItem();
    auto *item = new BuildLogItem(m_list, int(m_results.size()));
    if (!selected || selected == lastVisible) {
        m_list->clearSelection();
        item->setSelected(true);
        m_list->setCurrentItem(item);
    }
    return item;
}

void BuildLog::countInAncestors(BuildLogItem *item, int kind)
{
    for (BuildLogItem *p = item; p; p = p->parentItem())
        p->countKind(kind);
}

void BuildLog::appendResult(const Bookmark &bookmark, BuildLogItem *item)
{
    m_results.append({bookmark, item});
}

void BuildLog::scrollToItem(BuildLogItem *item)
{
    if (!item || item->parent())
        return;
    QScrollBar *bar = m_list->verticalScrollBar();
    if (bar->isVisible() && bar->value() != bar->maximum())
        return;
    m_list->scrollToItem(item);
}

BuildLogItem *BuildLog::beginGroup(const QString &text, unsigned flags, int buildIndex)
{
    BuildLogItem *item = beginGroup(m_currentGroup, text, flags, buildIndex);
    m_currentGroup = item;
    return item;
}

BuildLogItem *BuildLog::beginGroup(BuildLogItem *parent, const QString &text, unsigned flags, int buildIndex)
{
    addPlainOutput(buildIndex, text);
    BuildLogItem *item = newItem(parent);
    item->markGroup();
    item->setFlags(flags);
    item->setMessage(text);
    item->setIcon(0, QIcon(iconForKind(BuildLogItem::Information, false)));
    if (parent)
        parent->refreshIcon();
    scrollToItem(item);
    repaintNow(item);
    return item;
}

void BuildLog::endGroup(const QString &text, const QString &badgeText)
{
    BuildLogItem *group = m_currentGroup;
    if (!group)
        return;
    endGroup(group, text, badgeText);
    m_currentGroup = group->parentItem();
}

void BuildLog::endGroup(BuildLogItem *group, const QString &text, const QString &badgeText)
{
    if (!group)
        return;
    group->complete();
    if (!text.isEmpty()) {
        group->setStatusText(text);
        addPlainOutput(-1, text);
    }
    if (!badgeText.isEmpty())
        group->setBadgeText(QString(badgeText).replace(QStringLiteral("%1"), QString::number(group->childCount())));
    repaintNow(group);
    if (group->parent() && !group->hasOwnPixmap) {
        if (group->errorCount() || group->fatalCount())
            group->setIcon(0, QIcon(iconForKind(BuildLogItem::Error, false)));
        else if (group->warningCount())
            group->setIcon(0, QIcon(iconForKind(BuildLogItem::Warning, false)));
        else if (group->noteCount())
            group->setIcon(0, QIcon(iconForKind(BuildLogItem::Note, false)));
        else
            group->setIcon(0, QIcon(iconForKind(BuildLogItem::Information, false)));
    }
}

void BuildLog::endGroup(BuildLogItem *group, const Bookmark &associatedFile)
{
    if (!group)
        return;
    endGroup(group, QString(), QString());
    if (group->childCount() == 0)
        group->setBookmark(associatedFile);
}

void BuildLog::addMessage(const QString &text, unsigned flags)
{
    addMessage(0, m_currentGroup, text, flags);
}

void BuildLog::repaintNow(BuildLogItem *item)
{
    if (item && !item->parent())
        item->repaintRow();
}

BuildLogItem *BuildLog::addMessage(int builderIndex, BuildLogItem *parent, const QString &text, unsigned flags)
{
    // "Idle" only keeps the running groups' times moving: a line is drawn again when its
    // running icon changes, not on every report.
    if (text == QLatin1String("Idle")) {
        tickBusy(parent);
        return nullptr;
    }
    addPlainOutput(builderIndex, text);
    BuildLogItem *item = newItem(parent);
    item->setFlags(flags);
    item->setMessage(text);
    if (!(flags & BuildLogItem::NotCounted))
        countInAncestors(parent, int(flags & 0xff));
    if (parent)
        parent->refreshIcon();
    if (flags & BuildLogItem::CompletedAtOnce)
        item->complete();
    Bookmark bookmark;
    bookmark.category = QStringLiteral("Build Results");
    bookmark.text = text;
    bookmark.time = QDateTime::currentDateTime();
    bookmark.kind = int(flags & 0xff);
    item->setBookmark(bookmark);
    appendResult(bookmark, item);
    scrollToItem(item);
    repaintNow(item);
    return item;
}

void BuildLog::addError(const QString &text)
{
    addError(m_currentGroup, text, 0);
}

BuildLogItem *BuildLog::addError(const QString &text, unsigned flags)
{
    return addError(m_currentGroup, text, flags);
}

BuildLogItem *BuildLog::addError(BuildLogItem *parent, const QString &text, unsigned flags)
{
    BuildLogItem *item = addMessage(0, parent, text, flags | BuildLogItem::Error);
    if (item)
        item->complete();
    return item;
}

BuildLogItem *BuildLog::addWarning(const QString &text, unsigned flags)
{
    BuildLogItem *item = addMessage(0, m_currentGroup, text, flags | BuildLogItem::Warning);
    if (item)
        item->complete();
    return item;
}

BuildLogItem *BuildLog::addNote(const QString &text, unsigned flags)
{
    BuildLogItem *item = addMessage(0, m_currentGroup, text, flags | BuildLogItem::Note);
    if (item)
        item->complete();
    return item;
}

BuildLogItem *BuildLog::addSuccess(const QString &text, unsigned flags)
{
    BuildLogItem *item = addMessage(0, m_currentGroup, text, flags);
    if (item)
        item->complete();
    return item;
}

void BuildLog::addSuccess(const QString &text, unsigned flags, const QDateTime &start, int steps)
{
    addTimedSuccess(text, flags, start, steps);
}

BuildLogItem *BuildLog::addTimedSuccess(const QString &text, unsigned flags, const QDateTime &start, int steps)
{
    BuildLogItem *item = addMessage(0, m_currentGroup, text, flags);
    if (!item)
        return nullptr;
    item->setStartTime(start);
    item->setProgressTotal(steps);
    item->setProgress(steps);
    item->complete();
    return item;
}

void BuildLog::processOutput(const QString &text, bool isErrorOutput)
{
    processOutput(0, m_parser.get(), m_currentGroup, text, isErrorOutput);
}

BuildLogItem *BuildLog::processOutput(int buildIndex, DiagnosticParser *parser, BuildLogItem *parent,
                                      const QString &text, bool isErrorOutput, const QString &directory)
{
    addPlainOutput(buildIndex, text);
    if (!parser || parser->filter(text))
        return nullptr;
    Bookmark bookmark;
    if (!parser->parse(text, bookmark, isErrorOutput))
        return nullptr;
    if (!directory.isEmpty() && !bookmark.location.isEmpty() && QDir::isRelativePath(bookmark.location)) {
        const QString absolute = QDir::cleanPath(QDir(directory).absoluteFilePath(bookmark.location));
        if (QFileInfo(absolute).isFile())
            bookmark.location = absolute;
    }
    return addProcessedOutput(buildIndex, parent, bookmark);
}

BuildLogItem *BuildLog::addProcessedOutput(int, BuildLogItem *parent, Bookmark data)
{
    BuildLogItem *item = newItem(parent);
    item->setFlags(BuildLogItem::MultiLine | unsigned(qBound(0, data.kind, 5)));
    item->setMessage(data.text);
    if (parent && data.text.startsWith(QLatin1String("Info:")) && parent->message().startsWith(QLatin1String("Linking")))
        for (QTreeWidgetItem *p = parent->parent(); p; p = p->parent())
            p->setExpanded(true);
    data.category = QStringLiteral("Build Results");
    data.time = QDateTime::currentDateTime();
    item->setBookmark(data);
    countInAncestors(item, data.kind);
    if (!data.location.isEmpty() && data.kind >= 1 && data.line >= 1)
        track(data);
    if (data.kind > 0)
        appendResult(data, item);
    scrollToItem(item);
    return item;
}

BuildLogItem *BuildLog::addResult(const Bookmark &result, unsigned flags)
{
    return addResult(m_currentGroup, result, flags, -1, 0);
}

BuildLogItem *BuildLog::addResult(const Bookmark &result, unsigned flags, int pos, int len)
{
    return addResult(m_currentGroup, result, flags, pos, len);
}

BuildLogItem *BuildLog::addResult(BuildLogItem *group, const Bookmark &result, unsigned flags, int pos, int len)
{
    BuildLogItem *item = newItem(group);
    item->setBookmark(result);
    item->setFlags(flags);
    item->setMessage(result.text);
    if (pos >= 0)
        item->highlightText(pos, len, resultHighlightColour);
    scrollToItem(item);
    track(result);
    countInAncestors(item, result.kind);
    appendResult(result, item);
    return item;
}

void BuildLog::tickBusy(BuildLogItem *item)
{
    for (BuildLogItem *p = item; p; p = p->parentItem())
        if (p->updateBusyPicture())
            p->repaintRow();
}

bool BuildLog::diagnosticText(const FilePath &file, int line, QString &text) const
{
    text.clear();
    for (const auto &entry : m_results) {
        const Bookmark &result = entry.bookmark;
        if (result.location.isEmpty() || FilePath(result.location) != file)
            continue;
        if (trackedBookmark(result).line != line || line < 1)
            continue;
        if (!text.isEmpty())
            text += QLatin1Char('\n');
        text += result.text;
    }
    return !text.isEmpty();
}

void BuildLog::track(const Bookmark &bookmark)
{
    if (!bookmark.location.isEmpty() && bookmark.line >= 1)
        m_tracker->track(FilePath(bookmark.location), bookmark.line);
}

Bookmark BuildLog::trackedBookmark(const Bookmark &bookmark) const
{
    Bookmark mapped = bookmark;
    if (bookmark.location.isEmpty() || bookmark.line < 1)
        return mapped;
    const FilePath path(bookmark.location);
    // A file nobody tracked keeps its line; a tracked line that was deleted has none.
    if (m_tracker->tracker(path))
        mapped.line = m_tracker->currentLine(path, bookmark.line);
    if (mapped.line < 1)
        mapped.line = -1;
    return mapped;
}

void BuildLog::fileLinesChanged(const FilePath &path, int line, int delta)
{
    m_tracker->changed(path, line, delta);
}

void BuildLog::addPlainOutput(int buildIndex, const QString &text)
{
    // Each line ends as it arrives, so that the text after it starts a line of its own.
    if (buildIndex < 1)
        m_output->appendText(text + QLatin1Char('\n'));
    else
        m_output->appendText(QString::number(buildIndex) + QStringLiteral("> ") + text + QLatin1Char('\n'));
}

void BuildLog::terminated(BuildLogItem *item)
{
    if (item)
        item->terminate();
}

void BuildLog::setGradient(BuildLogItem *item, const KestLinearGradient &gradient)
{
    if (item)
        item->setGradient(gradient);
}

void BuildLog::setPixmap(BuildLogItem *item, const QPixmap &pixmap)
{
    if (!item)
        return;
    item->hasOwnPixmap = true;
    item->setIcon(0, QIcon(pixmap));
}

void BuildLog::revealCurrentItem()
{
    if (QTreeWidgetItem *first = m_list->topLevelItem(0)) {
        m_list->clearSelection();
        first->setSelected(true);
        m_list->setCurrentItem(first);
        m_list->scrollToItem(first);
    }
    m_output->setContentsPos(0, 0);
}

void BuildLog::showView(int view)
{
    setCurrentWidget(view == 1 ? static_cast<QWidget *>(outputView()) : m_list);
}

void BuildLog::clear()
{
    m_tracker->clear();
    m_menuItem = nullptr;
    ++m_clearCount;
    m_currentGroup = nullptr;
    m_list->clear();
    m_output->clear();
    m_results.clear();
    m_current = -1;
    m_currentShownAfterBuild = false;
}

int BuildLog::findNextResult(int kind, int start) const
{
    for (int k = kind, from = start; k >= 0; --k, from = 0)
        for (int i = std::max(0, from); i < m_results.size(); ++i)
            if (m_results.at(i).bookmark.kind == k && !m_results.at(i).bookmark.text.isEmpty())
                return i;
    return -1;
}

int BuildLog::findPreviousResult(int kind, int start) const
{
    for (int k = kind, from = start; k >= 0; --k, from = int(m_results.size()) - 1)
        for (int i = std::min(from, int(m_results.size()) - 1); i >= 0; --i)
            if (m_results.at(i).bookmark.kind == k && !m_results.at(i).bookmark.text.isEmpty())
                return i;
    return -1;
}

void BuildLog::locateNext()
{
    // The first ask after the build's own find goes to the result it showed: the user has not
    // been there yet (the find may have only shown it in the log).
    if (std::exchange(m_currentShownAfterBuild, false) && m_current >= 0 && m_current < m_results.size()) {
        locate(m_current);
        return;
    }
    int index = -1;
    if (!m_results.isEmpty()) {
        if (environmentSettingInt("Text Editor/Diagnostic Cycle Mode") != 0) {
            index = m_current + 1 < m_results.size() ? m_current + 1 : -1;
        } else {
            const int kind = m_current >= 0 && m_current < m_results.size() ? m_results.at(m_current).bookmark.kind : 5;
            index = findNextResult(kind, m_current + 1);
        }
    }
    if (index < 0) {
        m_current = -1;
        emit note(objectName() == QLatin1String("#Build_Log") ? QStringLiteral("No more errors")
                                                              : QStringLiteral("No more tags"));
        m_list->clearSelection();
        return;
    }
    locate(index);
}

void BuildLog::locateFirstAfterBuild()
{
    m_current = -1;
    locateNext();
    m_currentShownAfterBuild = m_current >= 0;
}

void BuildLog::locatePrevious()
{
    m_currentShownAfterBuild = false;
    BuildLogItem *selected = selectedItem();
    int start = selected ? selected->resultIndex() : int(m_results.size()) - 1;
    int index = -1;
    if (!m_results.isEmpty()) {
        if (environmentSettingInt("Text Editor/Diagnostic Cycle Mode") != 0) {
            index = start - 1 < 0 ? int(m_results.size()) - 1 : start - 1;
        } else {
            // Without a current result the search starts before the selected line, or at the
            // last result when no line is selected: never after what the user looks at.
            const bool have = m_current >= 0 && m_current < m_results.size();
            index = findPreviousResult(have ? m_results.at(m_current).bookmark.kind : 5,
                                       selected || have ? start - 1 : int(m_results.size()) - 1);
        }
    }
    if (index < 0) {
        m_current = -1;
        emit note(objectName() == QLatin1String("#Build_Log") ? QStringLiteral("No previous errors")
                                                              : QStringLiteral("No previous tags"));
        m_list->clearSelection();
        return;
    }
    locate(index);
}

void BuildLog::locate(int index)
{
    m_current = index;
    if (index < 0 || index >= m_results.size())
        return;
    const Result &result = m_results.at(index);
    m_list->clearSelection();
    result.item->setSelected(true);
    m_list->setCurrentItem(result.item);
    m_list->scrollToItem(result.item);
    emit locateBookmark(trackedBookmark(result.bookmark));
}

void BuildLog::taskDoubleClicked(QTreeWidgetItem *treeItem)
{
    locateItem(static_cast<BuildLogItem *>(treeItem));
}

void BuildLog::locateItem(BuildLogItem *item)
{
    if (!item)
        return;
    const Bookmark bookmark = item->bookmark();
    if (bookmark.location.isEmpty())
        return;
    for (int i = 0; i < m_results.size(); ++i)
        if (m_results.at(i).item == item)
            m_current = i;
    emit locateBookmark(trackedBookmark(bookmark));
}

void BuildLog::copy()
{
    if (BuildLogItem *item = selectedItem())
        QApplication::clipboard()->setText(item->text(0));
}

void BuildLog::copyAll()
{
    QApplication::clipboard()->setText(treeText() + QLatin1Char('\n'));
}

void BuildLog::fillContextMenu(QMenu *menu, BuildLogItem *item)
{
    menu->clear();
    if (item) {
        KestAction *copyCommand = GUIBuilder::findCommand(QStringLiteral("EditCopy"));
        const QIcon icon = copyCommand ? copyCommand->icon() : QIcon::fromTheme(QStringLiteral("edit-copy"));
        menu->addAction(icon, QStringLiteral("&Copy Line"), this, &BuildLog::copy);
    }
    menu->addAction(QStringLiteral("Copy &All"), this, &BuildLog::copyAll);
    menu->addAction(QStringLiteral("Clea&r"), this, &BuildLog::clear)->setEnabled(!m_building);
    if (item && !item->bookmark().location.isEmpty()) {
        const Bookmark bookmark = item->bookmark();
        QString text = QStringLiteral("&Locate \"") + bookmark.location + QLatin1Char('"');
        if (bookmark.line >= 1)
            text += QStringLiteral(", line ") + QString::number(bookmark.line);
        menu->addSeparator();
        // The item may be gone by the time the entry is chosen (a new build clears the tree).
        menu->addAction(text, this, [this, item, generation = m_clearCount] {
            if (generation == m_clearCount)
                locateItem(item);
        });
    }
    if (objectName() == QLatin1String("#Build_Log")) {
        bool first = true;
        for (const char *name : {"BuildShowCommandLinesOn", "BuildShowBuildInformation", "BuildShowRawErrorOutput"})
            if (KestAction *command = GUIBuilder::findCommand(QLatin1String(name))) {
                if (first)
                    menu->addSeparator();
                first = false;
                menu->addAction(command);
            }
    }
}

void BuildLog::taskContextMenuRequested(BuildLogItem *item, const QPoint &pos, int)
{
    m_menuItem = item;
    m_menuFromClick = true;
    m_menu->popup(pos);
}

void BuildLog::taskMouseButtonPressed(Qt::MouseButton button, BuildLogItem *item, const QPoint &pos, int column)
{
    if (button != Qt::LeftButton || !item || column != 0 || item->parent() || item->childCount() == 0)
        return;
    if (pos.x() - m_list->header()->sectionViewportPosition(0) < 30)
        item->setExpanded(!item->isExpanded());
}

void BuildLog::fitColumns()
{
    if (m_statusSizedByUser)
        return;
    int message = 0;
    int status = m_list->header()->sectionSizeHint(1);
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        // Other rows (the memory summary after a build) draw in a way of their own.
        const auto *line = dynamic_cast<const BuildLogItem *>(m_list->topLevelItem(i));
        if (!line || line->isHidden())
            continue;
        message = std::max(message, line->messageColumnWidth());
        status = std::max(status, line->statusColumnWidth());
    }
    const int width = std::clamp(m_list->viewport()->width() - message, std::min(status, roomyStatusWidth),
                                 roomyStatusWidth);
    if (width == m_list->columnWidth(1))
        return;
    m_fittingColumns = true;
    m_list->setColumnWidth(1, width);
    m_fittingColumns = false;
}

bool BuildLog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_list->viewport() && event->type() == QEvent::Resize)
        m_fitTimer->start();
    if (watched == m_list->viewport() && event->type() == QEvent::MouseButtonPress) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        const QPoint pos = mouse->position().toPoint();
        taskMouseButtonPressed(mouse->button(), static_cast<BuildLogItem *>(m_list->itemAt(pos)), pos,
                               m_list->columnAt(pos.x()));
    }
    return QStackedWidget::eventFilter(watched, event);
}

void BuildLog::resizeEvent(QResizeEvent *event)
{
    QStackedWidget::resizeEvent(event);
    if (QTreeWidgetItem *current = m_list->currentItem())
        m_list->scrollToItem(current);
}

QString BuildLog::runningText() const
{
    for (BuildLogItem *item : topLevelItems())
        if (!item->isCompleted() && (item->flags() & BuildLogItem::Timed)) {
            QString text = item->text(0) + QStringLiteral(" | ") + item->secondLineText();
            const QString progress = item->progressText();
            if (!progress.isEmpty())
                text += QStringLiteral(" | ") + progress;
            return text;
        }
    return QString();
}

QList<KestAction *> BuildLog::transcriptCommands()
{
    // Looked up each time: the commands belong to the GUI builder and may be made again.
    QList<KestAction *> result;
    for (const char *name : {"BuildShowCommandLinesOn", "BuildShowRawErrorOutput", "BuildShowBuildInformation"})
        result.append(GUIBuilder::findCommand(QLatin1String(name)));
    return result;
}
