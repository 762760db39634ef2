// The build log's tree and transcript. Builders pass explicit parents, so only the parentless
// group forms move the current group; the transcript receives every line the tree receives.
#include "ide/shell/BuildLog.h"

#include "ide/commands/GUIBuilder.h"
#include "ide/commands/KestAction.h"
#include "kit/KestListView.h"
#include "project/build/DiagnosticParser.h"
#include "properties/EnvironmentSettings.h"
#include "properties/PropertyValue.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>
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

BuildLogItem::BuildLogItem(KestListView *view, int resultIndex) : KestListViewItem(view), m_resultIndex(resultIndex) {}

BuildLogItem::BuildLogItem(BuildLogItem *parent, int resultIndex)
    : KestListViewItem(parent), m_resultIndex(resultIndex)
{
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
    if (flags & Opened)
        setExpanded(true);
    if (flags & Timed)
        m_start = QDateTime::currentDateTime();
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
    if (m_completed && m_total > 1 && !unit.isEmpty())
        m_rateText = QStringLiteral("%1 %2/s").arg(int(float(m_total) * 1000 / float(elapsed) + 0.5f)).arg(unit);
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

BuildLog::BuildLog(QWidget *parent, const QString &name) : QStackedWidget(parent)
{
    setObjectName(name);
    m_list = new KestListView(this, QStringLiteral("build-log-list-view"));
    m_list->setColumnCount(2);
    m_list->setHeaderLabels({QStringLiteral("Message"), QStringLiteral("Status")});
    m_list->setSorting(-1);
    m_list->header()->setStretchLastSection(true);
    m_list->setColumnWidth(0, 420);
    m_output = new QPlainTextEdit(this);
    m_output->setObjectName(QStringLiteral("build-log-output"));
    m_output->setReadOnly(true);
    m_output->setLineWrapMode(QPlainTextEdit::NoWrap);
    addWidget(m_list);
    addWidget(m_output);
    setCurrentWidget(m_list);
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) { taskDoubleClicked(item); });
    connect(m_list, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem *item) { taskDoubleClicked(item); });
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
    item->setFlags(flags);
    item->setMessage(text);
    item->setIcon(0, QIcon(iconForKind(BuildLogItem::Information, false)));
    if (parent)
        parent->refreshIcon();
    scrollToItem(item);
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
        group->setBadgeText(badgeText);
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

void BuildLog::addMessage(const QString &text, unsigned flags)
{
    addMessage(0, m_currentGroup, text, flags);
}

BuildLogItem *BuildLog::addMessage(int builderIndex, BuildLogItem *parent, const QString &text, unsigned flags)
{
    // "Idle" only keeps the running groups' times moving.
    if (text == QLatin1String("Idle"))
        return nullptr;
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
    if (data.kind > 0)
        appendResult(data, item);
    scrollToItem(item);
    return item;
}

void BuildLog::addPlainOutput(int buildIndex, const QString &text)
{
    if (buildIndex < 1)
        m_output->appendPlainText(text);
    else
        m_output->appendPlainText(QString::number(buildIndex) + QStringLiteral("> ") + text);
}

void BuildLog::terminated(BuildLogItem *item)
{
    if (item)
        item->terminate();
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
    m_output->moveCursor(QTextCursor::Start);
}

void BuildLog::showView(int view)
{
    setCurrentWidget(view == 1 ? static_cast<QWidget *>(m_output) : m_list);
}

void BuildLog::clear()
{
    m_currentGroup = nullptr;
    m_list->clear();
    m_output->clear();
    m_results.clear();
    m_current = -1;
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

void BuildLog::locatePrevious()
{
    BuildLogItem *selected = selectedItem();
    int start = selected ? selected->resultIndex() : int(m_results.size()) - 1;
    int index = -1;
    if (!m_results.isEmpty()) {
        if (environmentSettingInt("Text Editor/Diagnostic Cycle Mode") != 0) {
            index = start - 1 < 0 ? int(m_results.size()) - 1 : start - 1;
        } else {
            // Without a current result the search starts at the last result.
            const bool have = m_current >= 0 && m_current < m_results.size();
            index = findPreviousResult(have ? m_results.at(m_current).bookmark.kind : 5,
                                       have ? start - 1 : int(m_results.size()) - 1);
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
    emit locateBookmark(result.bookmark);
}

void BuildLog::taskDoubleClicked(QTreeWidgetItem *treeItem)
{
    auto *item = static_cast<BuildLogItem *>(treeItem);
    const Bookmark bookmark = item->bookmark();
    if (bookmark.location.isEmpty())
        return;
    for (int i = 0; i < m_results.size(); ++i)
        if (m_results.at(i).item == item)
            m_current = i;
    emit locateBookmark(bookmark);
}

QList<KestAction *> BuildLog::transcriptCommands()
{
    // Looked up each time: the commands belong to the GUI builder and may be made again.
    QList<KestAction *> result;
    for (const char *name : {"BuildShowCommandLinesOn", "BuildShowRawErrorOutput", "BuildShowBuildInformation"})
        result.append(GUIBuilder::findCommand(QLatin1String(name)));
    return result;
}
