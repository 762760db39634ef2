#include "ide/language/gui/SourceBrowserWindow.h"

#include "core/FilePath.h"
#include "ide/commands/KestAction.h"
#include "ide/commands/icons/CommandIcons.h"
#include "ide/editor/kest/KestLanguageHost.h"
#include "ide/editor/kest/assist/CompletionRequest.h"
#include "ide/language/ClangInterface.h"
#include "ide/shell/BuildLog.h"
#include "ide/shell/DockHost.h"
#include "kit/KestLineEdit.h"
#include "kit/KestLinearGradient.h"
#include "kit/SearchBox.h"
#include "kit/WidgetStrip.h"
#include "project/build/Bookmark.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHeaderView>
#include <QSignalBlocker>
#include <QTimer>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int IndexedGradient = 35;
constexpr unsigned ArgumentsFlags = 0x100400;
constexpr unsigned IndexedFlags = 0x1424000;

const char *const headingTexts[5] = {"Functions", "Variables", "Classes", "Typedefs", "Macros"};

// The navigator's category of a declaration's cursor kind; -1 for kinds it does not list.
int categoryOfKind(int kind)
{
    switch (kind) {
    case ClangKindClassDecl:
        return SymbolRecord::Classes;
    case ClangKindFunctionDecl:
    case ClangKindCXXMethod:
    case ClangKindConstructor:
    case ClangKindDestructor:
    case ClangKindConversionFunction:
    case ClangKindFunctionTemplate:
        return SymbolRecord::Functions;
    case ClangKindVarDecl:
        return SymbolRecord::Variables;
    case ClangKindTypedefDecl:
        return SymbolRecord::Typedefs;
    case ClangKindMacroDefinition:
        return SymbolRecord::Macros;
    default:
        return -1;
    }
}

LanguageIcons::Icon iconOfCategory(int category)
{
    switch (category) {
    case SymbolRecord::Functions:
        return LanguageIcons::Function;
    case SymbolRecord::Variables:
        return LanguageIcons::Variable;
    case SymbolRecord::Classes:
    case SymbolRecord::Typedefs:
        return LanguageIcons::Type;
    default:
        return LanguageIcons::None;
    }
}

// A diagnostic's severity as a link's kind.
int bookmarkKindOfSeverity(int severity)
{
    switch (severity) {
    case 1:
        return Bookmark::Note;
    case 2:
        return Bookmark::Warning;
    case 3:
        return Bookmark::Error;
    case 4:
        return Bookmark::Fatal;
    default:
        return Bookmark::None;
    }
}

// The row and every row above it are shown.
bool rowShown(const QTreeWidgetItem *item)
{
    for (; item; item = item->parent())
        if (item->isHidden())
            return false;
    return true;
}

QList<QTreeWidgetItem *> allRows(QTreeWidget *list)
{
    QList<QTreeWidgetItem *> rows;
    for (QTreeWidgetItemIterator it(list); *it; ++it)
        rows.append(*it);
    return rows;
}

QString projectDirectoryOf(const QStringList &arguments)
{
    const QString prefix = QStringLiteral("-working-directory=");
    for (const QString &argument : arguments)
        if (argument.startsWith(prefix))
            return argument.mid(prefix.size());
    return QString();
}

} // namespace

SourceBrowserListView::SourceBrowserListView(QWidget *parent)
    : KestListView(parent, QStringLiteral("source-browser-class-view"))
{
    setColumnCount(2);
    setHeaderLabels({QStringLiteral("Object"), QStringLiteral("USR")});
    setHeaderHidden(true);
    // Rows drawn whole show the filter's mark in their names.
    setAllColumnsShowFocus(true);
    hideColumn(1);
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(0, QHeaderView::Stretch);
    setSorting(0, true);
}

SourceBrowserListViewItem::SourceBrowserListViewItem(QTreeWidgetItem *heading, const SymbolRecord *record)
    : KestListViewItem(heading), m_record(record)
{
    setText(0, record->displayName);
    setText(1, record->usr);
}

SourceBrowserWindow::SourceBrowserWindow(const QString &title, const QPixmap &icon, const QString &commandId,
                                         QWidget *parent, const QString &name, SourceBrowserContext context)
    : KestDockWindow(title, icon, commandId, parent, name), m_context(std::move(context))
{
    QObject *shared = parent ? static_cast<QObject *>(parent) : this;
    m_goToDefinition = new KestAction(QStringLiteral("Go To Definition"), commandIconSet(QStringLiteral("go-to-definition")),
                                      QStringLiteral("Go To &Definition"), QKeySequence(), this,
                                      QStringLiteral("SymbolBrowserGoToDefinition"));
    m_goToDefinition->setStatusTip(QStringLiteral("Displays a symbol definition."));
    m_goToDeclaration = new KestAction(QStringLiteral("Go To Declaration"),
                                       commandIconSet(QStringLiteral("go-to-declaration")),
                                       QStringLiteral("Go To &Declaration"), QKeySequence(), this,
                                       QStringLiteral("SymbolBrowserGoToDeclaration"));
    m_goToDeclaration->setStatusTip(QStringLiteral("Displays a symbol declaration."));
    m_findReferences = new KestAction(QStringLiteral("Find References"), commandIconSet(QStringLiteral("find-references")),
                                      QStringLiteral("Find &References"), QKeySequence(), this, QString());
    m_findReferences->setStatusTip(QStringLiteral("Find all references to a symbol in the solution"));
    m_refresh = new KestAction(QStringLiteral("Refresh"), commandIconSet(QStringLiteral("refresh")),
                               QStringLiteral("&Refresh"), QKeySequence(), shared, QStringLiteral("SourceBrowserRefresh"));
    m_refresh->setStatusTip(QStringLiteral("Re-parses the project and synchronizes the source navigator display."));
    m_stop = new KestAction(QStringLiteral("Stop"), commandIconSet(QStringLiteral("stop")), QStringLiteral("&Stop"),
                            QKeySequence(), shared, QStringLiteral("SourceBrowserStop"));
    m_stop->setStatusTip(QStringLiteral("Stops the project parsing."));
    m_showLog = new KestAction(QStringLiteral("Show Source Navigator Log"), commandIconSet(QStringLiteral("list-item")),
                               QStringLiteral("&Show Source Navigator Log"), QKeySequence(), shared,
                               QStringLiteral("SourceBrowserShowLog"));
    m_showLog->setStatusTip(QStringLiteral("Shows the source navigator log."));

    m_searchBox = new SearchBox(this, QStringLiteral("NavigatorSearchBox"), SearchBox::ClearButton);
    m_searchBox->setMode(SearchBox::EscapeClears);
    // Narrow enough that the field and the buttons fit the dock's width on a small screen (at
    // 220 pixels the strip scrolled sideways there); the strip's room widens it.
    m_searchBox->setMinimumWidth(100);
    m_searchBox->setMaximumWidth(300);
    m_searchBox->setHintText(QStringLiteral("Search Symbols"));
    connect(m_searchBox->lineEdit(), &QLineEdit::textChanged, this, &SourceBrowserWindow::filterTextChanged);

    WidgetStrip *strip = toolStrip();
    strip->addWidget(m_searchBox, 1);
    strip->addSeparator();
    m_goToDefinition->addTo(strip);
    m_goToDeclaration->addTo(strip);
    m_findReferences->addTo(strip);
    strip->addSeparator();
    m_showLog->addTo(strip);
    strip->addSeparator();
    m_refresh->addTo(strip);
    m_stop->addTo(strip);
    strip->addStretch(1);

    m_list = new SourceBrowserListView(this);
    m_list->setEmptyText(QStringLiteral("No project"));
    m_searchBox->setTargetList(m_list, true);
    contentsLayout()->addWidget(m_list, 100);

    connect(m_goToDefinition, &KestAction::activated, this, qOverload<>(&SourceBrowserWindow::goToDefinition));
    connect(m_goToDeclaration, &KestAction::activated, this, &SourceBrowserWindow::goToDeclaration);
    connect(m_findReferences, &KestAction::activated, this, &SourceBrowserWindow::findReferences);
    connect(m_refresh, &KestAction::activated, this, &SourceBrowserWindow::refresh);
    connect(m_stop, &KestAction::activated, this, &SourceBrowserWindow::stop);
    connect(m_showLog, &KestAction::activated, this, &SourceBrowserWindow::showLog);
    connect(m_list, &QTreeWidget::currentItemChanged, this, &SourceBrowserWindow::selectionChanged);
    // A double click and Return (typed in the list or in the search box) activate the row.
    connect(m_list, &QTreeWidget::itemActivated, this, [this] { goToDefinition(); });
    setFocusProxy(m_list);
    strip->setFocusProxy(m_list);
    m_stop->setEnabled(false);
    selectionChanged();
}

SourceBrowserWindow::~SourceBrowserWindow()
{
    m_stopRequested = true;
    // Gone during its own index: a retired service may still be inside a call on the stack, and
    // leaking it is better than deleting it under that call.
    if (m_running)
        for (std::unique_ptr<ClangInterface> &clang : m_retired)
            (void)clang.release();
    // The actions of the main window would outlive the window they act on.
    delete m_refresh.data();
    delete m_stop.data();
    delete m_showLog.data();
}

QString SourceBrowserWindow::defaultDockSite(const QString &perspective) const
{
    return perspective == QLatin1String("Browse") ? QStringLiteral("*DockRightTop") : QStringLiteral("DockRightMiddle");
}

ClangInterface *SourceBrowserWindow::service() const
{
    if (!isClangSupported())
        return nullptr;
    return m_context.clang ? m_context.clang() : editorClangService();
}

QString SourceBrowserWindow::logText() const
{
    return m_log ? m_log->treeText() : QString();
}

QString SourceBrowserWindow::rowText() const
{
    QStringList lines;
    for (QTreeWidgetItem *row : allRows(m_list)) {
        if (!rowShown(row))
            continue;
        int depth = 0;
        for (QTreeWidgetItem *up = row->parent(); up; up = up->parent())
            ++depth;
        lines << QString(depth * 2, QLatin1Char(' ')) + row->text(0);
    }
    return lines.join(QLatin1Char('\n'));
}

SBLocation SourceBrowserWindow::itemLocation(const QTreeWidgetItem *item) const
{
    SBLocation location;
    if (auto *row = dynamic_cast<const SourceBrowserListViewItem *>(item)) {
        location.file = row->record()->file;
        location.column = row->record()->column;
        location.line = row->record()->line;
    }
    return location;
}

SBLocation SourceBrowserWindow::selectedLocation() const
{
    return itemLocation(m_list->currentItem());
}

SBLocation SourceBrowserWindow::locationByName(const QString &text) const
{
    const QList<QTreeWidgetItem *> rows = allRows(m_list);
    if (rows.isEmpty())
        return {};
    const qsizetype start = std::max<qsizetype>(0, rows.indexOf(m_list->currentItem()));
    for (qsizetype i = 0; i < rows.size(); ++i) {
        QTreeWidgetItem *row = rows.at((start + i) % rows.size());
        if (row->text(0).startsWith(text))
            return itemLocation(row);
    }
    return {};
}

SBLocation SourceBrowserWindow::locationByUSR(const QString &usr) const
{
    for (QTreeWidgetItemIterator it(m_list); *it; ++it)
        if ((*it)->text(1) == usr)
            return itemLocation(*it);
    return {};
}

void SourceBrowserWindow::goToDefinition()
{
    goToCursor(selectedLocation(), QStringLiteral("Definition"));
}

void SourceBrowserWindow::goToDefinition(SourceBrowserListViewItem *item)
{
    goToCursor(itemLocation(item), QStringLiteral("Definition"));
}

void SourceBrowserWindow::goToDeclaration()
{
    goToCursor(selectedLocation(), QStringLiteral("Declaration"));
}

void SourceBrowserWindow::findReferences()
{
    auto *row = dynamic_cast<SourceBrowserListViewItem *>(m_list->currentItem());
    if (row && m_context.findReferences)
        m_context.findReferences(row->record()->usr, row->text(0));
}

void SourceBrowserWindow::refresh()
{
    invalidate();
    if (isVisible())
        scheduleUpdate();
}

void SourceBrowserWindow::indexSolution()
{
    invalidate();
    scheduleUpdate();
}

void SourceBrowserWindow::retireService(ClangInterface *clang)
{
    if (!clang)
        return;
    invalidate();
    if (!m_running) {
        delete clang;
        return;
    }
    m_retired.emplace_back(clang);
}

void SourceBrowserWindow::goToCursor(const SBLocation &location, const QString &)
{
    if (location.line < 0)
        return;
    if (DockHost *host = dockHostOf(this))
        host->goToBookmarkWithSnapback(
            Bookmark(location.file, location.line + 1, location.column + 1, QString(), Bookmark::None), QString());
}

void SourceBrowserWindow::filterTextChanged()
{
    if (!service())
        return;
    // With rows the empty list means that nothing matched; an indexed project without rows
    // keeps saying so.
    if (m_list->topLevelItemCount() > 0)
        m_list->setEmptyText(QStringLiteral("No matches"));
    else if (m_state != Indexed)
        m_list->setEmptyText(m_statusText);
    const QString filter = m_searchBox->lineEdit()->text().trimmed().toLower();
    const QSignalBlocker blocker(m_list);
    m_list->suspendSorting();
    const QList<QTreeWidgetItem *> rows = allRows(m_list);
    for (QTreeWidgetItem *row : rows) {
        row->setHidden(false);
        if (auto *item = dynamic_cast<KestListViewItem *>(row))
            item->clearHighlight();
    }
    if (!filter.isEmpty()) {
        QSet<QTreeWidgetItem *> marked;
        for (QTreeWidgetItem *row : rows) {
            QString name = row->text(0).toLower();
            const qsizetype paren = name.indexOf(QLatin1Char('('));
            if (paren >= 0)
                name.truncate(paren);
            const qsizetype at = name.indexOf(filter);
            if (at < 0)
                continue;
            for (QTreeWidgetItem *up = row; up; up = up->parent()) {
                up->setExpanded(true);
                marked.insert(up);
            }
            if (auto *item = dynamic_cast<KestListViewItem *>(row))
                item->setHighlight(int(at), int(filter.size()), QColor(0, 102, 204));
        }
        for (QTreeWidgetItem *row : rows)
            if (!marked.contains(row))
                row->setHidden(true);
    }
    QTreeWidgetItem *current = m_list->currentItem();
    if (current && !rowShown(current)) {
        const qsizetype at = rows.indexOf(current);
        QTreeWidgetItem *replacement = nullptr;
        for (qsizetype i = at - 1; i >= 0 && !replacement; --i)
            if (rowShown(rows.at(i)))
                replacement = rows.at(i);
        for (qsizetype i = at + 1; i < rows.size() && !replacement; ++i)
            if (rowShown(rows.at(i)))
                replacement = rows.at(i);
        m_list->setCurrentItem(replacement);
    }
    if (m_list->currentItem())
        m_list->scrollToItem(m_list->currentItem());
    m_list->resumeSorting();
    m_list->viewport()->update();
    selectionChanged();
}

void SourceBrowserWindow::selectionChanged()
{
    auto *row = dynamic_cast<SourceBrowserListViewItem *>(m_list->currentItem());
    m_goToDefinition->setEnabled(row && row->record()->definition);
    m_goToDeclaration->setEnabled(row && !row->record()->definition);
    m_findReferences->setEnabled(row != nullptr);
}

void SourceBrowserWindow::createNavigatorLog()
{
    if (m_log)
        return;
    m_log = new BuildLog(this, QStringLiteral("Source Navigator"));
    m_log->hide();
    if (m_context.addOutputLog)
        m_context.addOutputLog(m_log, QStringLiteral("Source Navigator"));
}

void SourceBrowserWindow::showLog()
{
    createNavigatorLog();
    if (m_context.showOutputLog)
        m_context.showOutputLog(QStringLiteral("Source Navigator"));
}

void SourceBrowserWindow::showEvent(QShowEvent *event)
{
    KestDockWindow::showEvent(event);
    scheduleUpdate();
}

void SourceBrowserWindow::scheduleUpdate()
{
    if (m_updatePosted)
        return;
    m_updatePosted = true;
    ++m_postedUpdates;
    QTimer::singleShot(0, this, &SourceBrowserWindow::update);
}

void SourceBrowserWindow::invalidate()
{
    m_symbols.clear();
    m_list->setEmptyPixmap(QPixmap());
    m_list->setEmptyText(QStringLiteral("No project"));
    m_list->clear();
    std::fill(std::begin(m_headings), std::end(m_headings), nullptr);
    m_updatePosted = false;
    m_stopRequested = true;
    m_state = NotIndexed;
    if (m_refresh)
        m_refresh->setEnabled(true);
    if (m_stop)
        m_stop->setEnabled(false);
    selectionChanged();
}

void SourceBrowserWindow::stop()
{
    m_stopRequested = true;
}

void SourceBrowserWindow::update()
{
    // The index runs on the GUI thread and lets events through between files: a request that
    // arrives meanwhile runs once the running one has ended.
    if (m_running) {
        m_updateAgain = true;
        return;
    }
    if (m_context.hasActiveProject && !m_context.hasActiveProject())
        return;
    ClangInterface *clang = service();
    if (!clang) {
        m_statusText = QStringLiteral("No indexer");
        m_list->setEmptyText(m_statusText);
        return;
    }
    if (clang->isBusy()) {
        QTimer::singleShot(0, this, &SourceBrowserWindow::update);
        return;
    }
    m_state = Indexing;
    m_statusText.clear();
    m_list->setEmptyText(QStringLiteral("No project"));
    m_list->clear();
    if (m_log)
        m_log->clear();
    std::fill(std::begin(m_headings), std::end(m_headings), nullptr);
    if (m_refresh)
        m_refresh->setEnabled(false);
    if (m_stop)
        m_stop->setEnabled(true);
    m_start = QDateTime::currentDateTime();
    m_stopRequested = false;
    m_lastPercent = -1;
    selectionChanged();

    const QStringList files = KestLanguageHost::of(this).indexableSourceFiles();
    m_running = true;
    QPointer<SourceBrowserWindow> self(this);
    indexFiles(clang, files);
    if (!self)
        return;
    m_running = false;
    m_retired.clear();
    if (m_updateAgain) {
        m_updateAgain = false;
        QTimer::singleShot(0, this, &SourceBrowserWindow::update);
    }
}

void SourceBrowserWindow::showProgress(int done, int total)
{
    const float fraction = total > 0 ? float(done) / float(total) : 1.0f;
    const int percent = int(fraction * 100.0f);
    // Drawn only where it can be seen: a hidden navigator indexes at libclang's pace.
    if (percent == m_lastPercent || !m_list->isVisible())
        return;
    m_lastPercent = percent;
    m_list->setEmptyPixmap(drawPercentageBar(QStringLiteral("Indexing"), font(), fraction));
}

void SourceBrowserWindow::indexFiles(ClangInterface *clang, const QStringList &files)
{
    QPointer<SourceBrowserWindow> self(this);
    KestLanguageHost &host = KestLanguageHost::of(this);
    const int total = int(files.size());
    for (int k = 0; k < total; ++k) {
        const QString &file = files.at(k);
        const QStringList arguments = host.compilerArguments(FilePath(file));
        const QString projectDirectory = projectDirectoryOf(arguments);
        const uint32_t unit = clang->parseTranslationUnit(0, nullptr, 0, arguments.isEmpty() ? QStringList{file} : arguments,
                                                          true, false);
        // A server call lets events through while it waits: the window or the service may be gone.
        if (!self)
            return;
        if (service() != clang) {
            invalidate();
            return;
        }
        if (unit) {
            QList<Bookmark> diagnostics;
            clang->collectDiagnostics(unit);
            while (const DiagnosticRecord *diagnostic = clang->nextDiagnostic()) {
                QString path = diagnostic->fileName;
                if (!path.isEmpty() && QFileInfo(path).isRelative() && !projectDirectory.isEmpty())
                    path = projectDirectory + QLatin1Char('/') + path;
                diagnostics.append(Bookmark(path, diagnostic->line, diagnostic->column, diagnostic->message,
                                            bookmarkKindOfSeverity(diagnostic->severity)));
            }
            if (!diagnostics.isEmpty()) {
                createNavigatorLog();
                m_log->beginGroup(QStringLiteral("Parsing ") + file, 0, -1);
                m_log->addMessage(arguments.join(QLatin1Char(' ')), ArgumentsFlags);
                for (const Bookmark &diagnostic : diagnostics)
                    m_log->addResult(diagnostic, 0);
                m_log->endGroup(QString(), QString());
            }
        } else {
            createNavigatorLog();
            m_log->beginGroup(QStringLiteral("Parsing ") + file, 0, -1);
            m_log->addError(QStringLiteral("Parsing failed"));
            m_log->endGroup(QString(), QString());
        }
        showProgress(k + 1, total);
        if (unit) {
            clang->collectDeclarations(unit, false);
            while (const DeclarationRecord *declaration = clang->nextDeclaration()) {
                const int category = categoryOfKind(declaration->kind);
                if (category < 0)
                    continue;
                auto record = std::make_unique<SymbolRecord>();
                record->category = category;
                record->usr = declaration->usr;
                record->displayName = declaration->displayName;
                record->file = declaration->fileName;
                record->column = declaration->column - 1;
                record->line = declaration->line - 1;
                record->definition = declaration->isDefinition != 0;
                m_symbols.push_back(std::move(record));
            }
            clang->disposeTranslationUnit(unit);
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
        while (self && service() == clang && clang->isBusy())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
        if (!self)
            return;
        if (m_stopRequested || service() != clang) {
            invalidate();
            return;
        }
    }

    // Records of one USR come together in no particular order.
    std::sort(m_symbols.begin(), m_symbols.end(),
                     [](const std::unique_ptr<SymbolRecord> &a, const std::unique_ptr<SymbolRecord> &b) {
                         return a->usr < b->usr;
                     });
    m_list->setEmptyPixmap(QPixmap());
    m_list->setEmptyText(QStringLiteral("Project indexed"), KestLinearGradient(IndexedGradient));
    m_list->suspendSorting();
    if (m_refresh)
        m_refresh->setEnabled(true);
    if (m_stop)
        m_stop->setEnabled(false);
    createNavigatorLog();
    m_log->addSuccess(QStringLiteral("Project indexed"), IndexedFlags, m_start, total);
    m_log->revealCurrentItem();
    fillRows();
    m_list->resumeSorting();
    m_list->setSorting(0, true);
    m_state = Indexed;
    filterTextChanged();
}

QTreeWidgetItem *SourceBrowserWindow::heading(int category)
{
    if (!m_headings[category]) {
        auto *item = new SourceBrowserHeaderItem(m_list);
        item->setText(0, QString::fromLatin1(headingTexts[category]));
        item->setItemStyle(KestListViewItem::TitleRow);
        item->setExpanded(true);
        m_headings[category] = item;
    }
    return m_headings[category];
}

void SourceBrowserWindow::fillRows()
{
    const std::size_t count = m_symbols.size();
    std::size_t i = 0;
    while (i < count) {
        // A symbol without a USR cannot be matched with another declaration: a row of its own.
        std::size_t end = i + 1;
        if (!m_symbols[i]->usr.isEmpty())
            while (end < count && m_symbols[end]->usr == m_symbols[i]->usr)
                ++end;
        const SymbolRecord *chosen = m_symbols[i].get();
        for (std::size_t j = i; j < end; ++j)
            if (m_symbols[j]->definition)
                chosen = m_symbols[j].get();
        auto *row = new SourceBrowserListViewItem(heading(chosen->category), chosen);
        row->setPixmap(0, m_icons.icon(iconOfCategory(chosen->category)));
        i = end;
    }
    for (QTreeWidgetItem *item : m_headings)
        if (item)
            item->setExpanded(true);
}

bool SourceBrowserWindow::Table::projectLoaded() const
{
    if (w.m_context.hasActiveProject)
        return w.m_context.hasActiveProject();
    DockHost *host = dockHostOf(&w);
    return host && host->solutionElement();
}

QList<SourceBrowserSymbols::Row> SourceBrowserWindow::Table::symbolRows() const
{
    QList<Row> rows;
    for (QTreeWidgetItemIterator it(w.m_list); *it; ++it) {
        auto *item = dynamic_cast<KestListViewItem *>(*it);
        Row row;
        row.text = (*it)->text(0);
        row.icon = item ? item->pixmap(0) : QPixmap();
        row.item = *it;
        row.symbol = dynamic_cast<SourceBrowserListViewItem *>(*it) != nullptr;
        rows.append(row);
    }
    return rows;
}

void SourceBrowserWindow::Table::showSymbol(const void *item)
{
    // The rows may have been made again since the chooser listed them.
    for (QTreeWidgetItemIterator it(w.m_list); *it; ++it)
        if (*it == item)
            if (auto *row = dynamic_cast<SourceBrowserListViewItem *>(*it)) {
                w.m_list->setCurrentItem(row);
                w.goToDefinition(row);
                return;
            }
}
