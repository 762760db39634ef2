#include "ide/shell/BuildLog.h"

#include "kit/KestListView.h"
#include "project/build/DiagnosticParser.h"
#include "properties/EnvironmentSettings.h"
#include "properties/PropertyValue.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QScrollBar>

#include <functional>

namespace {

BuildLog *g_buildLog = nullptr;
BuildLog *g_targetLog = nullptr;

const QString idleText = QStringLiteral("Idle");
const QString resultsCategory = QStringLiteral("Build Results");

int diagnosticCycleMode()
{
    if (EnvironmentSettings *settings = environmentSettings())
        if (PropertyValue *mode = settings->findSetting(QStringLiteral("Text Editor/Diagnostic Cycle Mode")))
            return mode->value().toInt();
    return 0;
}

// A result's kind is its bookmark's: diagnostics carry it there, messages copy their own.
int resultKind(const BuildLogItem *item)
{
    return item->bookmark().kind;
}

} // namespace

BuildLog *mainBuildLog() { return g_buildLog; }
BuildLog *targetLog() { return g_targetLog; }
void setMainBuildLog(BuildLog *log) { g_buildLog = log; }
void setTargetLog(BuildLog *log) { g_targetLog = log; }

// --- BuildLogItem -------------------------------------------------------------------------------

BuildLogItem::BuildLogItem(QTreeWidget *view, int resultIndex) : KestListViewItem(view), m_resultIndex(resultIndex) {}

BuildLogItem::BuildLogItem(QTreeWidgetItem *parent, int resultIndex)
    : KestListViewItem(parent), m_resultIndex(resultIndex)
{
}

void BuildLogItem::setFlags(unsigned flags)
{
    m_flags = flags;
    setBold(flags & Bold);
    setItalic(flags & Italic);
    setEnlarged(flags & Enlarged);
    if (flags & MultiLine)
        setWordWrap(true);
    if (flags & OpenAtOnce)
        setExpanded(true);
    if (flags & Timed)
        m_start = QDateTime::currentDateTime();
}

void BuildLogItem::countKind(int kind)
{
    switch (kind) {
    case Fatal:
        ++m_counts[0];
        ++m_counts[1];
        break;
    case Error: ++m_counts[1]; break;
    case Warning: ++m_counts[2]; break;
    case Note: ++m_counts[3]; break;
    case Success: ++m_counts[4]; break;
    default: break;
    }
}

bool BuildLogItem::complete()
{
    if (m_completed)
        return true;
    m_completed = true;
    setStatusText(QStringLiteral("Completed"));
    return false;
}

void BuildLogItem::terminate()
{
    m_flags |= Terminated;
    if (m_completed)
        return;
    m_completed = true;
    setStatusText(QStringLiteral("Terminated"));
}

void BuildLogItem::setProgressTotal(int total)
{
    m_total = total;
}

void BuildLogItem::setProgress(int done)
{
    m_done = done;
}

void BuildLogItem::step()
{
    if (m_done < m_total)
        ++m_done;
}

// --- BuildLog -----------------------------------------------------------------------------------

BuildLog::BuildLog(QWidget *parent, const QString &name) : QStackedWidget(parent)
{
    if (!name.isEmpty())
        setObjectName(name);
    m_list = new KestListView(this, QStringLiteral("build-log-list-view"));
    m_list->setHeaderLabels({QStringLiteral("Message"), QStringLiteral("Status")});
    m_list->setSorting(-1);
    m_output = new QPlainTextEdit(this);
    m_output->setObjectName(QStringLiteral("output-log"));
    m_output->setReadOnly(true);
    m_output->setLineWrapMode(QPlainTextEdit::NoWrap);
    addWidget(m_list);
    addWidget(m_output);
    connect(m_list, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem *item) {
        auto *logItem = static_cast<BuildLogItem *>(item);
        const Bookmark mark = logItem->bookmark();
        if (mark.location.isEmpty())
            return;
        const int index = int(m_results.indexOf(logItem));
        if (index >= 0)
            m_currentResultIndex = index;
        emit locateBookmark(mark);
    });
    showView(0);
}

BuildLog::~BuildLog()
{
    if (g_buildLog == this)
        g_buildLog = nullptr;
    if (g_targetLog == this)
        g_targetLog = nullptr;
    delete m_parser;
}

void BuildLog::setDiagnosticParser(DiagnosticParser *parser)
{
    if (parser != m_parser)
        delete m_parser;
    m_parser = parser;
}

QList<BuildLogItem *> BuildLog::results() const
{
    return m_results;
}

int BuildLog::errorCount() const
{
    int count = 0;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i)
        count += static_cast<BuildLogItem *>(m_list->topLevelItem(i))->errorCount();
    return count;
}

bool BuildLog::isMainLog() const
{
    return this == g_buildLog;
}

BuildLogItem *BuildLog::newItem(BuildLogItem *parent)
{
    const int index = int(m_results.size());
    if (parent)
        return new BuildLogItem(parent, index);
    // The selection follows the newest line until the user picks another one.
    QTreeWidgetItem *selected = m_list->currentItem();
    QTreeWidgetItem *last = m_list->topLevelItemCount() ? m_list->topLevelItem(m_list->topLevelItemCount() - 1)
                                                        : nullptr;
    auto *item = new BuildLogItem(m_list, index);
    if (!selected || selected == last)
        m_list->setCurrentItem(item);
    if (QScrollBar *bar = m_list->verticalScrollBar(); !bar->isVisible() || bar->value() == bar->maximum())
        m_list->scrollToItem(item);
    return item;
}

void BuildLog::countInAncestors(BuildLogItem *item, int kind)
{
    for (QTreeWidgetItem *at = item; at; at = at->parent())
        static_cast<BuildLogItem *>(at)->countKind(kind);
}

void BuildLog::appendResult(BuildLogItem *item)
{
    m_results.append(item);
}

void BuildLog::addPlainOutput(int buildIndex, const QString &text)
{
    if (buildIndex < 1)
        m_output->appendPlainText(text);
    else
        m_output->appendPlainText(QString::number(buildIndex) + QStringLiteral("> ") + text);
}

ToolLogGroup *BuildLog::beginGroup(const QString &heading, unsigned flags, int buildIndex)
{
    addPlainOutput(buildIndex, heading);
    BuildLogItem *item = newItem(m_currentGroup);
    item->setText(0, heading);
    item->setFlags(flags);
    // Groups opened without a parent nest.
    m_currentGroup = item;
    return item;
}

BuildLogItem *BuildLog::beginGroup(BuildLogItem *parent, const QString &text, unsigned flags, int buildIndex)
{
    addPlainOutput(buildIndex, text);
    BuildLogItem *item = newItem(parent);
    item->setText(0, text);
    item->setFlags(flags);
    return item;
}

void BuildLog::endGroup(BuildLogItem *group, const QString &text, const QString &badgeText)
{
    if (!group)
        return;
    group->complete();
    if (!text.isEmpty()) {
        group->setStatusText(text);
        addPlainOutput(0, text);
    }
    if (!badgeText.isEmpty())
        group->setToolTip(0, QString(badgeText).replace(QStringLiteral("%1"), QString::number(group->childCount())));
}

void BuildLog::endGroup(const QString &text, const QString &badgeText)
{
    BuildLogItem *group = m_currentGroup;
    if (!group)
        return;
    endGroup(group, text, badgeText);
    m_currentGroup = static_cast<BuildLogItem *>(group->parent());
}

void BuildLog::endGroup()
{
    endGroup(QString(), QString());
}

BuildLogItem *BuildLog::addMessage(int builderIndex, BuildLogItem *parent, const QString &text, unsigned flags)
{
    // Builders report "Idle" only to keep the running times moving.
    if (text == idleText)
        return nullptr;
    addPlainOutput(builderIndex, text);
    BuildLogItem *item = newItem(parent);
    item->setText(0, text);
    item->setFlags(flags);
    const int kind = int(flags & 0xff);
    if (!(flags & BuildLogItem::NotCounted))
        for (QTreeWidgetItem *at = parent; at; at = at->parent())
            static_cast<BuildLogItem *>(at)->countKind(kind);
    if (flags & BuildLogItem::CompletedAtOnce)
        item->complete();
    item->setBookmark(Bookmark(QString(), -1, -1, text, kind));
    Bookmark mark = item->bookmark();
    mark.category = resultsCategory;
    mark.time = QDateTime::currentDateTime();
    item->setBookmark(mark);
    appendResult(item);
    return item;
}

void BuildLog::addMessage(const QString &text, unsigned flags)
{
    addMessage(0, m_currentGroup, text, flags);
}

void BuildLog::addError(const QString &text)
{
    addError(m_currentGroup, text, 0);
}

BuildLogItem *BuildLog::addError(BuildLogItem *parent, const QString &text, unsigned flags)
{
    BuildLogItem *item = addMessage(0, parent, text, flags | BuildLogItem::Error);
    if (item)
        item->complete();
    return item;
}

void BuildLog::addWarning(const QString &text, unsigned flags)
{
    if (BuildLogItem *item = addMessage(0, m_currentGroup, text, flags | BuildLogItem::Warning))
        item->complete();
}

void BuildLog::addNote(const QString &text, unsigned flags)
{
    if (BuildLogItem *item = addMessage(0, m_currentGroup, text, flags | BuildLogItem::Note))
        item->complete();
}

void BuildLog::addSuccess(const QString &text, unsigned flags)
{
    if (BuildLogItem *item = addMessage(0, m_currentGroup, text, flags))
        item->complete();
}

void BuildLog::addSuccess(const QString &text, unsigned flags, const QDateTime &start, int steps)
{
    BuildLogItem *item = addMessage(0, m_currentGroup, text, flags);
    if (!item)
        return;
    item->setStartTime(start);
    item->setProgressTotal(steps);
    item->setProgress(steps);
    item->complete();
}

void BuildLog::processOutput(const QString &line, bool isErrorOutput)
{
    processOutput(0, m_parser, m_currentGroup, line, isErrorOutput);
}

BuildLogItem *BuildLog::processOutput(int buildIndex, DiagnosticParser *parser, BuildLogItem *parent,
                                      const QString &text, bool isErrorOutput)
{
    addPlainOutput(buildIndex, text);
    if (!parser || parser->filter(text))
        return nullptr;
    Bookmark mark;
    if (!parser->parse(text, mark, isErrorOutput))
        return nullptr;
    return addProcessedOutput(buildIndex, parent, mark);
}

BuildLogItem *BuildLog::addProcessedOutput(int, BuildLogItem *parent, Bookmark data)
{
    BuildLogItem *item = newItem(parent);
    item->setText(0, data.text);
    // The linker's information lines are worth seeing without opening the build's groups.
    if (parent && data.text.startsWith(QLatin1String("Info:")) && parent->text(0).startsWith(QLatin1String("Linking")))
        for (QTreeWidgetItem *at = parent->parent(); at; at = at->parent())
            at->setExpanded(true);
    item->setFlags(item->flags() | BuildLogItem::MultiLine);
    data.category = resultsCategory;
    data.time = QDateTime::currentDateTime();
    item->setBookmark(data);
    countInAncestors(item, data.kind);
    if (data.kind > 0)
        appendResult(item);
    return item;
}

void BuildLog::terminated(BuildLogItem *item)
{
    if (item)
        item->terminate();
}

void BuildLog::clear()
{
    m_currentGroup = nullptr;
    m_list->clear();
    m_output->clear();
    m_results.clear();
    m_currentResultIndex = -1;
}

void BuildLog::revealCurrentItem()
{
    if (QTreeWidgetItem *first = m_list->topLevelItem(0)) {
        m_list->scrollToItem(first);
        m_list->setCurrentItem(first);
    }
    m_output->moveCursor(QTextCursor::Start);
}

int BuildLog::findNextResult(int kind, int start) const
{
    for (int k = kind; k >= 0; --k) {
        for (int i = k == kind ? start : 0; i < m_results.size(); ++i)
            if (resultKind(m_results.at(i)) == k && !m_results.at(i)->bookmark().text.isEmpty())
                return i;
    }
    return -1;
}

int BuildLog::findPreviousResult(int kind, int start) const
{
    for (int k = kind; k >= 0; --k) {
        for (int i = k == kind ? qMin(start, int(m_results.size()) - 1) : int(m_results.size()) - 1; i >= 0; --i)
            if (resultKind(m_results.at(i)) == k && !m_results.at(i)->bookmark().text.isEmpty())
                return i;
    }
    return -1;
}

void BuildLog::locate(int index)
{
    m_currentResultIndex = index;
    if (index < 0 || index >= m_results.size()) {
        m_currentResultIndex = -1;
        emit note(isMainLog() ? QStringLiteral("No more errors") : QStringLiteral("No more tags"));
        m_list->setCurrentItem(nullptr);
        return;
    }
    BuildLogItem *item = m_results.at(index);
    m_list->setCurrentItem(item);
    m_list->scrollToItem(item);
    emit locateBookmark(item->bookmark());
}

void BuildLog::locateNext()
{
    if (m_results.isEmpty()) {
        locate(-1);
        return;
    }
    if (diagnosticCycleMode() != 0) {
        const int next = m_currentResultIndex + 1;
        locate(next < m_results.size() ? next : -1);
        return;
    }
    const int kind = m_currentResultIndex >= 0 ? resultKind(m_results.at(m_currentResultIndex)) : BuildLogItem::Fatal;
    locate(findNextResult(kind, m_currentResultIndex + 1));
}

void BuildLog::locatePrevious()
{
    auto *selected = static_cast<BuildLogItem *>(m_list->currentItem());
    const int start = selected ? selected->resultIndex() : int(m_results.size()) - 1;
    int index;
    if (diagnosticCycleMode() != 0)
        index = start - 1 < 0 ? int(m_results.size()) - 1 : start - 1;
    else if (m_currentResultIndex >= 0)
        index = findPreviousResult(resultKind(m_results.at(m_currentResultIndex)), start - 1);
    else
        index = findPreviousResult(BuildLogItem::Fatal, start);
    if (index < 0) {
        m_currentResultIndex = -1;
        emit note(isMainLog() ? QStringLiteral("No previous errors") : QStringLiteral("No previous tags"));
        m_list->setCurrentItem(nullptr);
        return;
    }
    locate(index);
}

void BuildLog::copy()
{
    if (QTreeWidgetItem *item = m_list->currentItem())
        QApplication::clipboard()->setText(item->text(0));
}

void BuildLog::copyAll()
{
    QStringList lines;
    std::function<void(QTreeWidgetItem *, int)> walk = [&](QTreeWidgetItem *item, int depth) {
        lines.append(QString(2 * depth, u' ') + item->text(0));
        for (int i = 0; i < item->childCount(); ++i)
            walk(item->child(i), depth + 1);
    };
    for (int i = 0; i < m_list->topLevelItemCount(); ++i)
        walk(m_list->topLevelItem(i), 0);
    QApplication::clipboard()->setText(lines.join(u'\n'));
}

void BuildLog::showView(int view)
{
    setCurrentWidget(view == 1 ? static_cast<QWidget *>(m_output) : m_list);
}
