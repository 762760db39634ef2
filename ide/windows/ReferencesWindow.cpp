#include "ide/windows/ReferencesWindow.h"

#include "core/FilePath.h"
#include "ide/editor/CodeEditRecovery.h"
#include "ide/editor/kest/KestCodeEdit.h"
#include "ide/editor/kest/KestLanguageHost.h"
#include "ide/editor/kest/assist/CompletionRequest.h"
#include "ide/language/ClangInterface.h"
#include "ide/shell/BuildLog.h"
#include "ide/shell/DockHost.h"
#include "kit/KestLineEdit.h"
#include "kit/KestLinearGradient.h"
#include "kit/KestListView.h"
#include "kit/SearchBox.h"
#include "kit/WidgetStrip.h"
#include "project/build/Bookmark.h"

#include <QCoreApplication>
#include <QSet>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr unsigned FileGroupFlags = BuildLogItem::Opened;
constexpr unsigned ReferenceRowFlags = BuildLogItem::Enlarged;
constexpr int CompleteGradient = 35;
constexpr int InterruptedGradient = 37;
constexpr int NoMatchGradient = 3841;

} // namespace

ReferencesWindow::ReferencesWindow(const QString &title, const QPixmap &icon, const QString &commandId,
                                   QWidget *parent, const QString &name)
    : KestDockWindow(title, icon, commandId, parent, name), m_search(*this)
{
    m_searchBox = new SearchBox(this, QStringLiteral("refine-results-line-edit:flat"), SearchBox::ClearButton);
    m_searchBox->setHintText(QStringLiteral("Search within results"));
    connect(m_searchBox->lineEdit(), &QLineEdit::textChanged, this, &ReferencesWindow::filterResults);
    connect(m_searchBox, &SearchBox::cancelClicked, this, &ReferencesWindow::stopFind);
    WidgetStrip *strip = toolStrip();
    strip->addWidget(m_searchBox, 100);
    strip->addSeparator();

    m_results = new BuildLog(this, QStringLiteral("references-log"));
    contentsLayout()->addWidget(m_results, 100);
    m_searchBox->setTargetList(m_results->listView());
    setFocusProxy(m_results->listView());
    connect(m_results, &BuildLog::locateBookmark, this, [this](const Bookmark &link) {
        if (DockHost *host = dockHostOf(this))
            host->locateBookmark(link);
    });
    refreshIndexerState();
}

ReferencesWindow::~ReferencesWindow() = default;

QString ReferencesWindow::defaultDockSite(const QString &) const
{
    return QStringLiteral("DockLeftMiddle");
}

bool ReferencesWindow::indexerRunning() const
{
    return editorClangService() != nullptr;
}

void ReferencesWindow::refreshIndexerState()
{
    // A search in progress owns the text ("Searching...").
    if (!m_search.busy())
        m_results->listView()->setEmptyText(indexerRunning() ? QStringLiteral("No results")
                                                             : QStringLiteral("No indexer"));
}

void ReferencesWindow::showEvent(QShowEvent *event)
{
    KestDockWindow::showEvent(event);
    refreshIndexerState();
}

QString ReferencesWindow::resultText() const
{
    QStringList lines;
    KestListView *list = m_results->listView();
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem *file = list->topLevelItem(i);
        if (file->isHidden())
            continue;
        lines.append(file->text(0));
        for (int j = 0; j < file->childCount(); ++j)
            if (!file->child(j)->isHidden())
                lines.append(QStringLiteral("  ") + file->child(j)->text(0));
    }
    return lines.join(QLatin1Char('\n'));
}

void ReferencesWindow::findReferencesAtCursor(KestCodeEdit *editor)
{
    ClangInterface *clang = editorClangService();
    if (!editor || !clang || clang->isBusy() || m_search.busy())
        return;
    const uint32_t unit = editor->askClangServer();
    if (!unit)
        return;
    const QString path = editor->fileName().path();
    const int line = editor->caret().line + 1;
    const int column = editor->caret().column + 1;
    ClangCursor cursor = clang->cursorAt(unit, path, line, column);
    if (clang->cursorKind(cursor) != ClangKindMacroDefinition)
        cursor = clang->cursorReferenced(cursor);
    const QString usr = clang->cursorUSR(cursor);
    const QString spelling = clang->cursorSpelling(cursor);
    // One unit at a time: the search parses the project's files afresh.
    clang->disposeTranslationUnit(unit);
    if (!usr.isEmpty()) {
        findReferences(clang, editor, usr, spelling);
        return;
    }
    Bookmark place(path, line, column, QStringLiteral("Unrecognized source element"), Bookmark::Warning);
    KestLanguageHost::of(editor).locateBookmark(place);
}

void ReferencesWindow::findReferences(CodeEdit *editor, const QString &usr, const QString &spelling)
{
    findReferences(editorClangService(), editor, usr, spelling);
}

void ReferencesWindow::findReferences(ClangInterface *clang, CodeEdit *editor, const QString &usr,
                                      const QString &spelling)
{
    if (!clang || m_search.busy())
        return;
    unsigned count = 0;
    const UnsavedFile *unsaved = collectUnsavedFiles(editor, &count);
    m_search.run(clang, reinterpret_cast<const ClangUnsavedFile *>(unsaved), int(count), usr, spelling);
    freeUnsavedFiles();
    // A filter typed before the search narrows the new rows as well.
    if (!m_searchBox->lineEdit()->text().isEmpty())
        filterResults();
}

void ReferencesWindow::locateNext() { m_results->locateNext(); }
void ReferencesWindow::locatePrevious() { m_results->locatePrevious(); }

QStringList ReferencesWindow::filesToSearch()
{
    return KestLanguageHost::of(this).indexableSourceFiles();
}

QStringList ReferencesWindow::parseArguments(const QString &file)
{
    return KestLanguageHost::of(this).compilerArguments(FilePath(file));
}

void ReferencesWindow::clearResults()
{
    m_groups.clear();
    m_hidden = 0;
    m_results->clear();
}

void ReferencesWindow::setEmptyText(const QString &text)
{
    m_results->listView()->setEmptyText(text);
}

int ReferencesWindow::beginFileGroup(const QString &title)
{
    m_groups.append(m_results->beginGroup(nullptr, title, FileGroupFlags, -1));
    return int(m_groups.size() - 1);
}

void ReferencesWindow::addResult(int group, const Bookmark &link, int highlightStart, int highlightLength)
{
    m_results->addResult(m_groups.value(group), link, ReferenceRowFlags, highlightStart, highlightLength);
}

void ReferencesWindow::endFileGroup(int group, const QString &status)
{
    m_results->endGroup(m_groups.value(group), QString(), status);
}

void ReferencesWindow::addClosingRow(const QString &text, bool interrupted)
{
    BuildLogItem *row = m_results->addMessage(0, nullptr, text, BuildLogItem::CompletedAtOnce);
    if (row)
        m_results->setGradient(row, KestLinearGradient(interrupted ? InterruptedGradient : CompleteGradient));
    m_results->revealCurrentItem();
}

void ReferencesWindow::searchStarted()
{
    if (DockHost *host = dockHostOf(this))
        host->showWindow(this);
    // The log's Clear waits until the search is over: the groups it writes into stay.
    m_results->setBuilding(true);
    m_searchBox->setButtonMode(SearchBox::CancelButton);
    m_searchBox->setHintText(QStringLiteral("Searching..."));
    m_status.clear();
}

void ReferencesWindow::searchFinished(const QString &status)
{
    m_results->setBuilding(false);
    m_searchBox->setButtonMode(SearchBox::ClearButton);
    m_status = status;
    m_searchBox->setHintText(status);
}

void ReferencesWindow::progressChanged(double fraction)
{
    m_searchBox->lineEdit()->setProgress(fraction);
}

void ReferencesWindow::processEvents()
{
    QCoreApplication::processEvents();
}

void ReferencesWindow::stopFind()
{
    m_search.stop();
}

void ReferencesWindow::filterResults()
{
    if (!indexerRunning())
        return;
    const QString needle = m_searchBox->lineEdit()->text().simplified().toLower();
    m_hidden = 0;
    int matches = 0;
    int references = 0;
    KestListView *list = m_results->listView();
    const QSet<const QTreeWidgetItem *> files(m_groups.cbegin(), m_groups.cend());
    list->setUpdatesEnabled(false);
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem *file = list->topLevelItem(i);
        // Only the file groups narrow; the closing row stays.
        if (!files.contains(file))
            continue;
        bool any = false;
        for (int j = 0; j < file->childCount(); ++j) {
            QTreeWidgetItem *reference = file->child(j);
            ++references;
            const bool match = needle.isEmpty() || reference->text(0).toLower().contains(needle);
            if (reference->isHidden() == match)
                reference->setHidden(!match);
            if (match) {
                ++matches;
                any = true;
            } else {
                ++m_hidden;
            }
        }
        if (file->isHidden() == any)
            file->setHidden(!any);
    }
    list->setUpdatesEnabled(true);
    if (needle.isEmpty() || (matches == 0 && references == 0))
        m_searchBox->setBadgeText(QString());
    else if (matches > 0)
        m_searchBox->setBadgeText(QStringLiteral("%1 submatches").arg(matches));
    else
        m_searchBox->setBadge(QStringLiteral("No match"), KestLinearGradient(NoMatchGradient));
}
