#include "ide/search/gui/find/FindWindow.h"

#include "core/FindParameters.h"
#include "ide/commands/icons/CommandIcons.h"
#include "ide/editor/CodeEdit.h"
#include "ide/search/LineSource.h"
#include "ide/downloads/HistoryManager.h"
#include "ide/search/gui/FindComboBox.h"
#include "ide/shell/BrowsingRoles.h"
#include "ide/shell/BuildLog.h"
#include "ide/shell/DockHost.h"
#include "ide/shell/FileFilterRegistry.h"
#include "ide/windows/FileSelectorComboBox.h"
#include "kit/DisclosurePanel.h"
#include "kit/KestListBox.h"
#include "kit/KestLineEdit.h"
#include "kit/KestLinearGradient.h"
#include "kit/KestListView.h"
#include "kit/PropertyCheckBox.h"
#include "kit/SearchBox.h"
#include "project/build/Bookmark.h"
#include "project/model/ProjectSystem.h"
#include "properties/EnvironmentPropertyValue.h"
#include "properties/EnvironmentSettings.h"

#include <QApplication>
#include <QBoxLayout>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QSet>
#include <QToolButton>

namespace {

const char *const contextTexts[] = {"Current Document",   "All Open Documents", "Current Project",
                                    "Entire Solution",    "Single Folder Only", "Folder And Sub-folders",
                                    "All Kestrum"};

const QString solutionDir = QStringLiteral("$(SolutionDir)");

// The closing rows' flat green and flat red, and the refine badge's red with all edges.
constexpr int completeGradient = 35;
constexpr int interruptedGradient = 37;
constexpr int noMatchGradient = 0xF01;

} // namespace

// The engine's view of the IDE: the files of each context through the dock host and the
// project system, the lines of open editors (unsaved edits included), and the result rows.
class FindWindow::Host : public FindInFilesHost, public OpenDocumentLines {
public:
    explicit Host(FindWindow &window) : w(window) {}

    bool currentDocument(QString &path) override
    {
        CodeEdit *editor = w.currentEditor();
        if (!editor || editor->fileName().path().isEmpty())
            return false;
        path = editor->fileName().path();
        return true;
    }
    QStringList openDocuments() override
    {
        QStringList paths;
        for (CodeEdit *editor : w.openEditors())
            if (!editor->fileName().path().isEmpty())
                paths << editor->fileName().path();
        return paths;
    }
    bool projectFiles(bool dependencies, QStringList &paths) override
    {
        ProjectSystem *system = w.m_sources.shell.solutionSystem();
        const QString name = w.m_sources.activeProject ? w.m_sources.activeProject() : QString();
        ProjectElement *project = system && !name.isEmpty() ? system->findProject(system->root(), name) : nullptr;
        if (!project)
            return false;
        paths = files(system, project, dependencies);
        return true;
    }
    bool solutionFiles(bool dependencies, QStringList &paths) override
    {
        ProjectSystem *system = w.m_sources.shell.solutionSystem();
        if (!system)
            return false;
        paths = files(system, system->root(), dependencies);
        return true;
    }
    QString expandFolder(const QString &folder) override
    {
        ProjectSystem *system = w.m_sources.shell.solutionSystem();
        if (!system || !folder.contains(QLatin1Char('$')))
            return folder;
        return system->expandMacros(system->root(), folder, configuration());
    }
    const OpenDocumentLines *openDocumentLines() override { return this; }
    bool documentLines(const QString &path, QStringList &lines) const override
    {
        for (CodeEdit *editor : w.openEditors()) {
            if (editor->fileName().path() != path)
                continue;
            const int count = editor->lineCount();
            lines.clear();
            lines.reserve(count);
            for (int i = 0; i < count; ++i)
                lines << editor->buffer().lineText(i);
            return true;
        }
        return false;
    }

    int searchEverything(const QString &text) override
    {
        // The searchable windows add a link for each of their matches; the rows are listed by
        // category in the order the store sorts them, as they come.
        HistoryManager found;
        QObject *main = dockHostOf(&w)->mainWidget();
        if (!main)
            main = w.window();
        QList<QObject *> objects{main};
        objects += main->findChildren<QObject *>();
        for (QObject *object : objects)
            if (auto *searchable = dynamic_cast<SpotlightInterface *>(object))
                searchable->spotlightSearch(text, found);
        BookmarkQuery order;
        order.primary = 16;
        order.secondary = 1;
        const QList<Bookmark> links = found.query(order, 9999);
        BuildLog *log = w.m_resultLog;
        const bool sorting = log->listView()->isSortingEnabled();
        log->listView()->setSortingEnabled(false);
        BuildLogItem *group = nullptr;
        QString category;
        for (const Bookmark &link : links) {
            if (link.category != category) {
                if (group)
                    log->endGroup(group);
                category = link.category;
                group = log->beginGroup(nullptr, category, BuildLogItem::Opened, -1);
            }
            log->addResult(group, link, 0, -1, 0);
        }
        if (group)
            log->endGroup(group);
        log->listView()->setSortingEnabled(sorting);
        return int(links.size());
    }

    void clearResults() override
    {
        w.m_resultLog->clear();
        w.m_group = nullptr;
        dockHostOf(&w)->showWindow(&w);
    }
    void beginFileGroup(const QString &title) override
    {
        w.m_group = w.m_resultLog->beginGroup(nullptr, title, BuildLogItem::Opened | BuildLogItem::Bold, -1);
        w.m_resultLog->setPixmap(w.m_group, commandIcon(QStringLiteral("open-file")));
    }
    void addResult(const Bookmark &bookmark, int highlightStart, int highlightLength) override
    {
        w.m_resultLog->addResult(w.m_group, bookmark, BuildLogItem::Enlarged, highlightStart, highlightLength);
    }
    void endFileGroup(const QString &status) override
    {
        w.m_resultLog->endGroup(w.m_group, status);
        w.m_group = nullptr;
    }
    void addClosingRow(const QString &text, bool interrupted) override
    {
        BuildLogItem *row = w.m_resultLog->beginGroup(nullptr, text, BuildLogItem::Bold, -1);
        w.m_resultLog->endGroup(row);
        w.m_resultLog->setGradient(row, interrupted ? interruptedGradient : completeGradient);
        w.m_resultLog->revealCurrentItem();
    }
    void setEmptyText(const QString &text) override { w.m_resultLog->listView()->setEmptyText(text); }
    void statusChanged(const QString &status) override
    {
        w.m_refineBox->setHintText(status);
        w.updateAppearance();
    }
    void progressChanged(double fraction) override { w.m_refineBox->lineEdit()->setProgress(fraction); }
    // Events are let through once a slice of time has gone, not after every file: each pass
    // lays out and paints the rows written so far, which cost more than the search itself over
    // many small files. Stop is still read within a slice.
    void processEvents() override
    {
        if (sinceEvents.isValid() && sinceEvents.elapsed() < eventSlice)
            return;
        QApplication::processEvents();
        sinceEvents.start();
    }
    void restartSlices() { sinceEvents.invalidate(); }

private:
    QString configuration() const { return w.m_sources.configuration ? w.m_sources.configuration() : QString(); }
    // The node's own files, then (with dependencies) what the built objects of its sources
    // record they read: each file once, and only those still on disk.
    QStringList files(ProjectSystem *system, ProjectElement *node, bool dependencies) const
    {
        const QString config = configuration();
        QStringList paths = system->filePaths(node, config, false);
        if (!dependencies)
            return paths;
        QSet<QString> seen;
        for (const QString &path : paths)
            seen.insert(QDir::cleanPath(path));
        QStringList extra;
        for (ProjectElement *file : system->collectFiles(node))
            for (const QString &path : system->sourceDependencies(file, config))
                if (!seen.contains(path) && QFileInfo(path).isFile()) {
                    seen.insert(path);
                    extra << path;
                }
        extra.sort();
        return paths + extra;
    }

    FindWindow &w;
    static constexpr qint64 eventSlice = 50;
    QElapsedTimer sinceEvents;
};

FindWindow::FindWindow(const QString &title, const QPixmap &icon, const QString &commandId, QWidget *parent,
                       const QString &name, FindWindowSources sources)
    : KestDockWindow(title, icon, commandId, parent, name), m_sources(std::move(sources)),
      m_host(std::make_unique<Host>(*this)), m_search(std::make_unique<FindInFilesSearch>(*m_host))
{
    auto setting = [this](const char *key) { return this->setting(key); };
    QVBoxLayout *layout = contentsLayout();

    auto *top = new QHBoxLayout;
    top->setSpacing(4);
    m_findCombo = new FindComboBox(setting("Find In Files/Find History"), setting("Find In Files/Use RegExp"), this,
                                   false, QStringLiteral("find-window-find-combo:flat"));
    m_findCombo->setDescription(QStringLiteral("Find"));
    m_findCombo->addRegExpShortcuts();
    m_inLabel = new QLabel(QStringLiteral("in:"), this);
    m_contextCombo = new KestComboBox(false, this, QStringLiteral("find-window-look-in-combo:flat"));
    for (const char *text : contextTexts)
        m_contextCombo->addItem(QString::fromLatin1(text));
    m_findButton = new QToolButton(this);
    m_findButton->setObjectName(QStringLiteral("find-all"));
    m_findButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_findButton->setAutoRaise(true);
    top->addWidget(m_findCombo, 1);
    top->addWidget(m_inLabel);
    top->addWidget(m_contextCombo);
    top->addWidget(m_findButton);
    layout->addLayout(top);

    m_optionsDisclosure = new DisclosureWidget(this, QStringLiteral("find-window-options"));
    m_optionsDisclosure->setRevealTooltip(QStringLiteral("Show Options"));
    m_optionsDisclosure->setConcealTooltip(QStringLiteral("Hide Options"));
    m_optionsDisclosure->setButtonAlwaysShown(true);
    layout->addWidget(m_optionsDisclosure);

    m_optionsPanel = new QWidget(this);
    auto *panel = new QVBoxLayout(m_optionsPanel);
    panel->setContentsMargins(0, 0, 0, 0);
    panel->setSpacing(2);
    auto *replaceRow = new QHBoxLayout;
    m_replaceCombo = new FindComboBox(setting("Find In Files/Replace History"), setting("Find In Files/Use RegExp"),
                                      m_optionsPanel, true, QStringLiteral("find-window-replace-combo:flat"));
    m_replaceCombo->setDescription(QStringLiteral("Replace"));
    m_replaceCombo->addReplaceShortcuts();
    m_replaceButton = new QToolButton(m_optionsPanel);
    m_replaceButton->setObjectName(QStringLiteral("replace-all"));
    m_replaceButton->setText(QStringLiteral("Replace"));
    m_replaceButton->setAutoRaise(true);
    replaceRow->addWidget(m_replaceCombo, 1);
    replaceRow->addWidget(m_replaceButton);
    panel->addLayout(replaceRow);
    panel->addSpacing(4);

    m_locationPanel = new QWidget(m_optionsPanel);
    auto *location = new QVBoxLayout(m_locationPanel);
    location->setContentsMargins(0, 0, 0, 0);
    location->setSpacing(2);
    m_folderLabel = new QLabel(QStringLiteral("Folder:"), m_locationPanel);
    m_folderCombo = new FileSelectorComboBox(true, m_locationPanel, QStringLiteral("find-window-folder-combo:flat"));
    m_folderCombo->searchBox()->setHintText(solutionDir);
    // Its completion list is a window of its own: named after the field, so that step files and
    // tools looking for the list of the field in use do not meet this one, made at start-up.
    m_folderCombo->completionList()->setObjectName(QStringLiteral("find-window-folder-completions"));
    m_patternLabel = new QLabel(QStringLiteral("Look in files matching:"), m_locationPanel);
    m_patternCombo = new KestComboBox(true, m_locationPanel, QStringLiteral("find-window-file-match-combo:flat"));
    for (const QString &filter : m_sources.fileFilters)
        m_patternCombo->addItem(fileTypeItemText(filter));
    location->addWidget(m_folderLabel);
    location->addWidget(m_folderCombo);
    location->addWidget(m_patternLabel);
    location->addWidget(m_patternCombo);
    panel->addWidget(m_locationPanel);

    m_settingsLabel = new QLabel(QStringLiteral("Settings:"), m_optionsPanel);
    panel->addWidget(m_settingsLabel);
    auto *boxes = new QHBoxLayout;
    auto box = [&](const char *text, const char *key) {
        auto *made = new PropertyCheckBox(QString::fromLatin1(text), setting(key), m_optionsPanel);
        boxes->addWidget(made);
        if (EnvironmentPropertyValue *value = setting(key))
            connect(value, &EnvironmentPropertyValue::changed, this, &FindWindow::updateTitle);
        return made;
    };
    m_matchCaseBox = box("Match case", "Find In Files/Match Case");
    m_wholeWordBox = box("Whole word", "Find In Files/Match Whole Word");
    m_regexpBox = box("Use regexp", "Find In Files/Use RegExp");
    m_dependenciesBox = box("Dependencies", "Find In Files/Search Dependencies");
    boxes->addStretch();
    panel->addLayout(boxes);
    layout->addWidget(m_optionsPanel);
    m_optionsDisclosure->manage(m_optionsPanel);

    m_refineBox = new SearchBox(this, QStringLiteral("refine-results-line-edit:flat"), SearchBox::ClearButton);
    m_refineBox->setHintText(QStringLiteral("Search within results"));
    layout->addWidget(m_refineBox);
    m_resultLog = new BuildLog(this, QStringLiteral("find-window-results"));
    layout->addWidget(m_resultLog, 100);

    connect(m_findCombo, &FindComboBox::textChanged, this, &FindWindow::findStringChanged);
    if (QLineEdit *edit = m_findCombo->comboBox()->lineEdit())
        connect(edit, &QLineEdit::returnPressed, this, &FindWindow::findStringReturnPressed);
    if (QLineEdit *edit = m_patternCombo->lineEdit())
        connect(edit, &QLineEdit::returnPressed, this, &FindWindow::findStringReturnPressed);
    connect(m_findButton, &QToolButton::clicked, this, &FindWindow::findAllOrStop);
    connect(m_optionsDisclosure, &DisclosureWidget::revealed, this, &FindWindow::optionsRevealed);
    connect(m_optionsDisclosure, &DisclosureWidget::concealed, this, &FindWindow::optionsConcealed);
    connect(m_replaceButton, &QToolButton::clicked, this, &FindWindow::replaceAll);
    connect(m_contextCombo, qOverload<int>(&QComboBox::activated), this, &FindWindow::contextChanged);
    connect(m_patternCombo, qOverload<int>(&QComboBox::activated), this, &FindWindow::fileTypeChanged);
    connect(m_refineBox->lineEdit(), &QLineEdit::textChanged, this, &FindWindow::filterResults);
    connect(m_resultLog, &BuildLog::locateBookmark, this, &FindWindow::locateBookmark);
    m_refineBox->setTargetList(m_resultLog->listView());
    setFocusProxy(m_findCombo);

    selectComboText(m_contextCombo, settingText("Find Window/Context"), false);
    selectComboText(m_patternCombo, settingText("Find Window/File Type"), true);
    if (EnvironmentPropertyValue *shown = setting("Find Window/Show Options"); shown && shown->toBool())
        m_optionsDisclosure->reveal();
    else
        m_optionsPanel->hide();
    m_resultLog->listView()->setEmptyText(QStringLiteral("No results"));
    findStringChanged(m_findCombo->currentText());
    updateTitle();
    updateAppearance();
}

FindWindow::~FindWindow()
{
    // The engine holds the host; both go before the widgets they write into.
    m_search.reset();
    m_host.reset();
}

QString FindWindow::defaultDockSite(const QString &perspective) const
{
    return m_sources.dockSite ? m_sources.dockSite(perspective) : QStringLiteral("DockLeftMiddle");
}

QString FindWindow::fileTypeItemText(const QString &filter)
{
    const QStringList extensions = filterPatterns(filter).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    if (extensions.isEmpty())
        return filterName(filter);
    return filterName(filter) + QStringLiteral(" (*.") + extensions.join(QStringLiteral(" *.")) + QLatin1Char(')');
}

void FindWindow::selectComboText(KestComboBox *combo, const QString &text, bool editable)
{
    if (text.isEmpty())
        return;
    if (editable) {
        combo->setEditText(text);
        return;
    }
    const int index = combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index >= 0)
        combo->setCurrentIndex(index);
}

EnvironmentPropertyValue *FindWindow::setting(const char *key) const
{
    EnvironmentSettings *settings = m_sources.shell.environment();
    return settings ? settings->catalogueSetting(QLatin1String(key)) : nullptr;
}

QString FindWindow::settingText(const char *key) const
{
    const EnvironmentPropertyValue *value = setting(key);
    return value ? value->value() : QString();
}

void FindWindow::setSetting(const char *key, const QString &text)
{
    if (EnvironmentPropertyValue *value = setting(key))
        value->setValue(text);
}

bool FindWindow::busy() const { return m_search->busy(); }

QString FindWindow::statusText() const { return m_refineBox->lineEdit()->description(); }

QList<CodeEdit *> FindWindow::openEditors() const
{
    QList<CodeEdit *> editors;
    for (QWidget *window : dockHostOf(this)->openWindows())
        if (auto *editor = qobject_cast<CodeEdit *>(window); editor && !editors.contains(editor))
            editors << editor;
    return editors;
}

CodeEdit *FindWindow::currentEditor() const
{
    return qobject_cast<CodeEdit *>(dockHostOf(this)->activeDocument());
}

void FindWindow::optionsFromWidgets(FindParameters &options) const
{
    options = FindParameters();
    options.context = m_contextCombo->currentIndex();
    options.findText = m_findCombo->currentText();
    options.replaceText = m_replaceCombo->currentText();
    if (m_regexpBox->isChecked())
        options.flags |= FindParameters::Regexp;
    if (m_matchCaseBox->isChecked())
        options.flags |= FindParameters::MatchCase;
    if (m_wholeWordBox->isChecked())
        options.flags |= FindParameters::WholeWord;
    if (m_dependenciesBox->isChecked())
        options.flags |= FindParameters::Dependencies;
    options.fileTypes = m_patternCombo->currentText();
    const QString folder = m_folderCombo->path();
    options.folder = folder.isEmpty() ? solutionDir : folder;
}

void FindWindow::addToHistories()
{
    m_findCombo->appendHistory();
    m_replaceCombo->appendHistory();
}

void FindWindow::showOptions(const FindParameters &options)
{
    if (options.context >= 0 && options.context < m_contextCombo->count())
        m_contextCombo->setCurrentIndex(options.context);
    m_findCombo->setCurrentText(options.findText);
    // The boxes are the settings: a search handed in with other options changes them, as the
    // user would by clicking.
    auto take = [](PropertyCheckBox *box, bool on) {
        if (box->isChecked() != on)
            box->click();
    };
    take(m_regexpBox, options.flags & FindParameters::Regexp);
    take(m_matchCaseBox, options.flags & FindParameters::MatchCase);
    take(m_wholeWordBox, options.flags & FindParameters::WholeWord);
    take(m_dependenciesBox, options.flags & FindParameters::Dependencies);
    m_patternCombo->setEditText(options.fileTypes);
    m_folderCombo->setPath(options.folder == solutionDir ? QString() : options.folder);
    updateAppearance();
}

void FindWindow::findInFiles(const FindParameters &options)
{
    if (m_search->busy())
        return;
    showOptions(options);
    m_refineBox->lineEdit()->clear();
    updateTitle();
    m_host->restartSlices();
    m_search->run(options);
    updateAppearance();
}

void FindWindow::locateNext() { m_resultLog->locateNext(); }

void FindWindow::locatePrevious() { m_resultLog->locatePrevious(); }

void FindWindow::findAllOrStop()
{
    if (m_search->busy())
        stopFind();
    else
        findAll();
}

void FindWindow::findAll()
{
    addToHistories();
    FindParameters options;
    optionsFromWidgets(options);
    findInFiles(options);
}

void FindWindow::replaceAll()
{
    addToHistories();
    FindParameters options;
    optionsFromWidgets(options);
    if (options.context == FindParameters::CurrentDocument) {
        if (CodeEdit *editor = currentEditor())
            editor->replaceAll(options);
    } else if (options.context == FindParameters::AllOpenDocuments) {
        for (CodeEdit *editor : openEditors())
            editor->replaceAll(options);
    }
}

void FindWindow::stopFind()
{
    m_search->stop();
    updateAppearance();
}

void FindWindow::findStringChanged(const QString &text) { m_findButton->setEnabled(!text.isEmpty()); }

void FindWindow::findStringReturnPressed()
{
    // Visibility, not the enabled state: Return with an empty text still searches (and finds
    // nothing), so the list says so.
    if (m_findButton->isVisible())
        findAll();
}

void FindWindow::refineResultsConcealed() { filterResults(); }

void FindWindow::refineResultsRevealed()
{
    m_refineBox->lineEdit()->setFocus();
    m_refineBox->lineEdit()->selectAll();
    filterResults();
}

void FindWindow::filterResults()
{
    int filteredOut = 0;
    int shown = 0;
    const QString filter = m_refineBox->lineEdit()->text().trimmed().toLower();
    KestListView *list = m_resultLog->listView();
    for (int g = 0; g < list->topLevelItemCount(); ++g) {
        QTreeWidgetItem *group = list->topLevelItem(g);
        bool anyVisible = false;
        for (int r = 0; r < group->childCount(); ++r) {
            QTreeWidgetItem *row = group->child(r);
            const bool visible = filter.isEmpty() || row->text(0).toLower().contains(filter);
            row->setHidden(!visible);
            if (visible) {
                ++shown;
                anyVisible = true;
            } else {
                ++filteredOut;
            }
        }
        group->setHidden(!anyVisible);
    }
    if (!filter.isEmpty() && shown > 0)
        m_refineBox->setBadgeText(QStringLiteral("%1 submatches").arg(shown));
    else if (!filter.isEmpty() && filteredOut > 0)
        m_refineBox->setBadge(QStringLiteral("No match"), KestLinearGradient(noMatchGradient));
    else
        m_refineBox->setBadgeText(QString());
    m_search->setFilteredOut(filteredOut);
}

void FindWindow::updateTitle()
{
    if (!m_optionsDisclosure->isConcealed()) {
        m_optionsDisclosure->setText(QStringLiteral("Replace with:"));
        return;
    }
    FindParameters options;
    if (EnvironmentSettings *settings = m_sources.shell.environment())
        settings->currentFindInFilesOptions(options);
    const QString description = options.describe();
    m_optionsDisclosure->setText(description.isEmpty() ? QStringLiteral("Additional options")
                                                       : QStringLiteral("Additional options: ") + description);
}

void FindWindow::updateAppearance()
{
    if (m_search->busy()) {
        m_findButton->setIcon(commandIcon(QStringLiteral("stop")));
        m_findButton->setText(QStringLiteral("Stop"));
    } else {
        m_findButton->setIcon(commandIcon(QStringLiteral("find")));
        m_findButton->setText(QStringLiteral("Find"));
    }
    const int context = m_contextCombo->currentIndex();
    m_locationPanel->setVisible(context >= 1 && context <= 5);
    const bool folder = context >= 4;
    m_folderLabel->setVisible(folder);
    m_folderCombo->setVisible(folder);
    m_replaceButton->setEnabled(context == 0 || context == 1);
}

void FindWindow::contextChanged()
{
    setSetting("Find Window/Context", m_contextCombo->currentText());
    updateAppearance();
}

void FindWindow::fileTypeChanged() { setSetting("Find Window/File Type", m_patternCombo->currentText()); }

void FindWindow::optionsRevealed()
{
    setSetting("Find Window/Show Options", QStringLiteral("Yes"));
    updateTitle();
    updateAppearance();
}

void FindWindow::optionsConcealed()
{
    setSetting("Find Window/Show Options", QStringLiteral("No"));
    updateTitle();
    updateAppearance();
}
