#include "app/kestrum/startup/DockWindows.h"

#include "debugger/gui/AutosWindow.h"
#include "debugger/gui/BreakpointWindow.h"
#include "debugger/gui/CallsWindow.h"
#include "debugger/gui/DebugImmediateWindow.h"
#include "debugger/gui/DebugLocateDialog.h"
#include "debugger/gui/DisassemblyWindow.h"
#include "debugger/gui/ExecutionCountWindow.h"
#include "debugger/gui/FrameBufferWindow.h"
#include "debugger/gui/LocalsWindow.h"
#include "debugger/gui/MemoryUsageWindow.h"
#include "debugger/gui/MemoryWindow.h"
#include "debugger/gui/RegistersWindow.h"
#include "debugger/gui/SymbolsWindow.h"
#include "debugger/gui/TraceWindow.h"
#include "debugger/gui/ThreadsWindow.h"
#include "debugger/gui/WatchWindow.h"
#include "ide/commands/icons/CommandIcons.h"
#include "ide/explorer/ProjectWindow.h"
#include "ide/help/gui/tools/ClipboardRingWindow.h"
#include "ide/search/gui/find/FindWindow.h"
#include "ide/editor/CodeEdit.h"
#include "ide/editor/kest/KestEditorWindows.h"
#include "ide/scc/gui/PendingChangesWindow.h"
#include "ide/search/gui/bookmarks/BookmarksWindow.h"
#include "ide/shell/DebugController.h"
#include "ide/shell/FileFilterRegistry.h"
#include "ide/shell/KestWindow.h"
#include "ide/windows/EnvironmentPropertyOptionsWidget.h"
#include "ide/windows/FileSelectorPathField.h"
#include "ide/windows/OutputWindow.h"
#include "ide/windows/HistoryWindow.h"
#include "ide/windows/ReferencesWindow.h"
#include "app/kestrum/startup/KestWindowLanguageHost.h"
#include "ide/language/gui/OutlineWindow.h"
#include "ide/language/gui/DocumentPreviewPages.h"
#include "ide/language/gui/SourceBrowserWindow.h"
#include "ide/shell/OutputPages.h"
#include "ide/shell/ProjectExplorer.h"
#include "ide/downloads/HistoryManager.h"
#include "ide/packages/PackageSystem.h"
#include "ide/packages/gui/DownloadsWindow.h"
#include "ide/packages/gui/NewsWindow.h"
#include "ide/downloads/UpdateNotifiers.h"
#include "ide/windows/PropertiesWindow.h"
#include "ide/windows/PropertyValueEditors.h"
#include "ide/windows/TargetSelectionWidget.h"
#include "ide/windows/CalcpadWindow.h"
#include "ide/windows/Dashboard.h"
#include "ide/windows/TerminalEmulatorWindow.h"
#include "ide/shell/WindowsWindow.h"
#include "ide/shell/SessionController.h"
#include "ide/help/gui/windows/HelpSystem.h"
#include "ide/packages/gui/PackageUpdateIcons.h"
#include "ide/packages/PackageSystemPackageInfo.h"
#include "ide/help/gui/windows/HelpBrowser.h"
#include "ide/shell/Histories.h"
#include "project/model/FileType.h"
#include "ide/commands/Actions.h"
#include "core/ProductIdentity.h"
#include "kit/KestListView.h"
#include "target/gui/KestrumWindow.h"
#include "core/ApplicationPaths.h"
#include "core/HException.h"
#include "target/KestrumEnvironmentSettings.h"
#include "target/MSP430ProjectSystem.h"
#include "target/gui/KestrumTargetWindowHost.h"
#include "target/gui/MSP430KestrumWindow.h"
#include "target/gui/TargetWindow.h"
#include "project/model/StandardProjectSystem.h"
#include "properties/EnvironmentSettings.h"
#include "properties/EnvironmentPropertyValue.h"
#include "properties/PropertyClass.h"
#include "properties/PropertyValue.h"
#include "properties/MacroSystem.h"
#include "script/gui/DebugScriptObjectClass.h"
#include "script/gui/KestScriptSystem.h"
#include "script/gui/ScriptWindow.h"
#include "script/host/BuiltinScript.h"

#include <QPointer>
#include <QDir>
#include <QVBoxLayout>

#include <memory>

namespace {

// clang-format off
const QList<DockWindowRow> rows = {
    {"M&emory Usage", "MemoryUsageWindow", "$ide_memory_usage_window", "", "DockRightTop", '*', ' ', ' ', nullptr, "locate-memory"},
    {"&Downloads", "DownloadsWindow", "$ide_downloads_window", "", "DockBottom", ' ', ' ', ' ', nullptr, "download"},
    {"Latest &News", "LatestNewsWindow", "$ide_latest_news_window", "", "DockRightTop", ' ', ' ', '*', nullptr, "web-browser"},
    {"Recent &Files", "FileHistoryWindow", "$ide_file_history_window", "", "DockLeftTop", ' ', ' ', ' ', "No history", "open-file"},
    {"Recent &Projects", "ProjectHistoryWindow", "$ide_project_history_window", "", "DockLeftTop", ' ', ' ', '^', "No history", "open-solution"},
    {"F&avorites", "FavoritesWindow", "$ide_favorites_window", "", "DockLeftTop", ' ', ' ', '*', "No favorites", "favourite"},
    {"&Waypoints", "WaypointsWindow", "$ide_waypoint_window", "", "DockLeftBottom", ' ', ' ', ' ', "No waypoints", "snap-point"},
    {"&Browser History", "BrowserHistoryWindow", "$ide_browser_history_window", "", "DockLeftBottom", ' ', ' ', ' ', "No history", "back"},
    {"&Tasks", "TasksWindow", "$ide_tasks_window", "", "DockRightBottom", ' ', ' ', ' ', "No tasks", "bullet-list"},
    {"&Calcpad", "CalcpadWindow", "$ide_calcpad_window", "", "DockRightBottom", ' ', ' ', ' ', nullptr, "increment"},
    {"Properties &Window", "PropertiesWindow", "$ide_properties_window", "", "DockRightBottom", '*', ' ', ' ', nullptr, "properties"},
    {"Ter&minal Emulator", "TerminalEmulatorWindow", "$ide_terminal_emulator_window", "", "DockBottom", ' ', ' ', ' ', nullptr, "keyboard"},
    {"Boo&kmarks", "BookmarksWindow", "$ide_bookmarks_window", "Bookmarks", "DockLeftBottom", ' ', ' ', ' ', nullptr, "bookmark"},
    {"&Error List", "ErrorsWindow", "$ide_errors_window", "", "DockBottom", '*', ' ', ' ', "No issues", "tag-red"},
    {"Clipboard &Ring", "ClipboardRingWindow", "$ide_clipboard_ring", "", "DockRightMiddle", ' ', ' ', ' ', nullptr, "paste-all"},
    {"&Windows", "WindowsWindow", "$ide_windows_window", "", "DockRightMiddle", ' ', ' ', ' ', nullptr, "close-all-windows"},
    {"&Output", "OutputWindow", "$ide_output_window", "", "DockBottom", '^', '*', ' ', nullptr, "list-item"},
    {"&Find And Replace", "FindWindow", "$ide_find_window", "", "DockBottom", ' ', ' ', ' ', nullptr, "replace"},
    {"Reference&s", "ReferencesWindow", "$ide_references_window", "", "DockBottom", ' ', ' ', ' ', "No results", "find-references"},
    {"&Script Console", "ScriptWindow", "$ide_script_console_window", "", "DockBottom", ' ', ' ', ' ', nullptr, "script-run"},
    {"S&ymbol Browser", "SymbolBrowserWindow", "$ide_symbols_window", "", "DockRightMiddle", ' ', ' ', ' ', nullptr, "find-symbol"},
    {"&Breakpoints", "BreakpointsWindow", "$ide_breakpoint_window", "Breakpoints", "DockRightMiddle", ' ', ' ', ' ', nullptr, "breakpoint"},
    {"&Code Outline", "OutlineWindow", "$ide_outline_window", "", "DockRightTop", '*', ' ', ' ', nullptr, "structure-view"},
    {"&Immediate", "DebugImmediateWindow", "$ide_immediate_window", "", "DockBottom", ' ', ' ', ' ', nullptr, "execute"},
    {"Pendin&g Changes", "PendingChangesWindow", "$ide_pending_changes", "", "DockBottom", ' ', ' ', ' ', nullptr, "scc-commit"},
    {"&Locals", "LocalsWindow", "$ide_locals_window", "", "DockRightMiddle", ' ', '*', ' ', nullptr, "quick-watch"},
    {"&Globals", "GlobalsWindow", "$ide_globals_window", "", "DockRightMiddle", ' ', '*', ' ', nullptr, "quick-watch"},
    {"&Autos", "AutosWindow", "$ide_autos_window", "", "DockRightMiddle", ' ', '*', ' ', nullptr, "quick-watch"},
    {"Watch &1", "Watch1Window", "$ide_watch_window", "Watch1", "DockRightMiddle", ' ', '*', ' ', nullptr, "watch-add"},
    {"Watch &2", "Watch2Window", "$ide_watch_window", "Watch2", "DockRightMiddle", ' ', ' ', ' ', nullptr, "watch-add"},
    {"Watch &3", "Watch3Window", "$ide_watch_window", "Watch3", "DockRightMiddle", ' ', ' ', ' ', nullptr, "watch-add"},
    {"Watch &4", "Watch4Window", "$ide_watch_window", "Watch4", "DockRightMiddle", ' ', ' ', ' ', nullptr, "watch-add"},
    {"Registers &1", "Registers1Window", "$ide_register_window", "Register1", "DockRightBottom", ' ', '^', ' ', nullptr, "set-one"},
    {"Registers &2", "Registers2Window", "$ide_register_window", "Register2", "DockRightBottom", ' ', ' ', ' ', nullptr, "set-one"},
    {"Registers &3", "Registers3Window", "$ide_register_window", "Register3", "DockRightBottom", ' ', ' ', ' ', nullptr, "set-one"},
    {"Registers &4", "Registers4Window", "$ide_register_window", "Register4", "DockRightBottom", ' ', ' ', ' ', nullptr, "set-one"},
    {"T&hreads", "ThreadsWindow", "$ide_threads_window", "", "DockRightMiddle", ' ', ' ', ' ', nullptr, "dependencies"},
    {"&Call Stack", "CallsWindow", "$ide_calls_window", "", "DockBottomRight", ' ', '*', ' ', nullptr, "frame-up"},
    {"Memory &1", "Memory1Window", "$ide_memory_window", "Memory1", "DockBottom", ' ', '*', ' ', nullptr, "locate-memory"},
    {"Memory &2", "Memory2Window", "$ide_memory_window", "Memory2", "DockBottom", ' ', ' ', ' ', nullptr, "locate-memory"},
    {"Memory &3", "Memory3Window", "$ide_memory_window", "Memory3", "DockBottom", ' ', ' ', ' ', nullptr, "locate-memory"},
    {"Memory &4", "Memory4Window", "$ide_memory_window", "Memory4", "DockBottom", ' ', ' ', ' ', nullptr, "locate-memory"},
    {"&Disassembly", "DisassemblyWindow", "$ide_disassembly_window", "", "DockLeftTop", ' ', '*', ' ', nullptr, "tool-disassembler"},
    {"Fra&me Buffer", "FrameBufferWindow", "$ide_frame_buffer_window", "FrameBufferWindow", "DockLeftBottom", ' ', ' ', ' ', nullptr, "preview-view"},
    {"Execution &Trace", "ExecutionTraceWindow", "$ide_trace_window", "TraceWindow", "DockBottom", ' ', ' ', ' ', nullptr, "auto-step"},
    {"D&ashboard", "Dashboard", "$ide_dashboard_window", "", "DockEditLeft", ' ', ' ', '^', nullptr, "toggle-docks"},
    {"E&xecution Profile", "ExecutionProfileWindow", "$ide_execution_count_window", "ExecutionProfileWindow", "DockBottom", ' ', ' ', ' ', nullptr, "sort-descending"},
    {"Source &Navigator", "SourceNavigatorWindow", "$ide_source_navigator", "", "DockRightTop", '*', ' ', ' ', nullptr, "go-to-definition"},
    {"&Targets", "TargetsWindow", "$ide_targets_window", "TargetWindow", "DockRightMiddle", '*', ' ', ' ', nullptr, "load-and-install"},
};
// clang-format on

// The row's site, marked as the perspective shows the window.
QString rowSite(const DockWindowRow &row, const QString &perspective)
{
    char mark = ' ';
    if (perspective == QLatin1String("Standard"))
        mark = row.standard;
    else if (perspective == QLatin1String("Debug"))
        mark = row.debug;
    else if (perspective == QLatin1String("Welcome"))
        mark = row.welcome;
    const QString site = QString::fromLatin1(row.site);
    return mark == ' ' ? site : QChar::fromLatin1(mark) + site;
}

// A tool window at its row's sites and marks, which the saved layouts know.
template <class Window>
class TableDockWindow : public Window {
public:
    template <class... Arguments>
    TableDockWindow(const DockWindowRow &row, Arguments &&...arguments)
        : Window(QString::fromUtf8(row.title), commandIcon(QString::fromLatin1(row.icon)), QString::fromLatin1(row.key),
                 std::forward<Arguments>(arguments)...),
          m_row(row)
    {
    }
    QString defaultDockSite(const QString &perspective) const override { return rowSite(m_row, perspective); }

private:
    DockWindowRow m_row;
};

// The links every installation offers as favourites; one the user deleted stays deleted, as
// the list of those once offered remembers it.
void addBuiltInFavourites(HistoryManager *favourites, HistoryManager *offered)
{
    if (!favourites || !offered)
        return;
    struct Entry {
        const char *title;
        QString address;
        const char *group;
    };
    const QString web = QStringLiteral("https://www.drevik.example/");
    const QList<Entry> entries = {
        {"Getting Started", installationDirectory().replace(QLatin1Char('\\'), QLatin1Char('/')) + QStringLiteral("/html/ide_tutorial.htm"), "Drevik"},
        {"Frequently Asked Questions", web + QStringLiteral("faq"), "Drevik"},
        {"Suggestions", web + QStringLiteral("suggestion"), "Drevik"},
        {"Support", web + QStringLiteral("support"), "Drevik"},
    };
    for (const Entry &entry : entries) {
        bool known = false;
        for (const Bookmark &link : offered->links())
            known = known || link.location == entry.address;
        if (known)
            continue;
        Bookmark link(entry.address, -1, -1, QString::fromUtf8(entry.title), Bookmark::None);
        link.category = QString::fromUtf8(entry.group);
        offered->insert(link);
        link.identifier = QUuid();
        favourites->insert(link);
    }
}

// The history windows over the main window's histories, with the columns and groupings each
// list is read by: the file's name (the title of the others), rating and pin, then when; recent
// files and projects grouped by the age of the last visit, favourites and tasks by category.
KestDockWindow *createHistoryWindow(const DockWindowRow &row, KestWindow *window)
{
    const QString key = QString::fromLatin1(row.key);
    const QString name = QString::fromLatin1(row.objectName);
    EnvironmentSettings *settings = environmentSettings();
    HistoryWindow *dock = nullptr;
    if (key == QLatin1String("WaypointsWindow")) {
        dock = new TableDockWindow<WaypointsWindow>(row, window, name, history(History::Waypoints), settings);
    } else {
        const History which = key == QLatin1String("FileHistoryWindow")      ? History::File
                              : key == QLatin1String("ProjectHistoryWindow") ? History::Project
                              : key == QLatin1String("FavoritesWindow")      ? History::BrowserFavorites
                              : key == QLatin1String("TasksWindow")          ? History::Task
                                                                             : History::Browser;
        dock = new TableDockWindow<HistoryWindow>(row, window, name, history(which), settings);
    }
    dock->setEmptyText(QString::fromUtf8(row.emptyText));
    if (key == QLatin1String("FavoritesWindow"))
        addBuiltInFavourites(history(History::BrowserFavorites), history(History::BrowserFavoritesAutoAdded));
    if (key == QLatin1String("FileHistoryWindow") || key == QLatin1String("ProjectHistoryWindow"))
        dock->setColumns({5, 3, 10, 7}, {7, 9, 0}, BookmarkQuery{7, 7, 0});
    else if (key == QLatin1String("FavoritesWindow") || key == QLatin1String("TasksWindow"))
        dock->setColumns({1, 3, 10}, {9, 3, 0}, BookmarkQuery{9, 1, 0});
    else if (key == QLatin1String("WaypointsWindow"))
        dock->setColumns({1, 5, 20}, {0, 5}, BookmarkQuery{0, 24, 0});
    if (key != QLatin1String("BrowserHistoryWindow"))
        dock->groupView();
    if (key == QLatin1String("WaypointsWindow"))
        if (HistoryManager *waypoints = history(History::Waypoints))
            waypoints->clear();
    return dock;
}

// The Error List shows what the language host's error list holds: the build log's results,
// read again after every build and syntax check.
KestDockWindow *createErrorsWindow(const DockWindowRow &row, KestWindow *window)
{
    auto *errors = new TableDockWindow<ErrorsWindow>(row, window, QString::fromLatin1(row.objectName),
                                                     environmentSettings());
    errors->setEmptyText(QString::fromUtf8(row.emptyText));
    auto *host = window->findChild<KestWindowLanguageHost *>(QLatin1String(KestLanguageHost::hostObjectName),
                                                             Qt::FindDirectChildrenOnly);
    if (host) {
        QObject::connect(host, &KestWindowLanguageHost::diagnosticsRefreshed, errors,
                         [errors, host] { errors->setDiagnostics(host->errorList()); });
        errors->setDiagnostics(host->errorList());
    }
    return errors;
}

// The References window answers the editors' Find References through the language host, and a
// solution may not close while it searches.
KestDockWindow *createReferencesWindow(const DockWindowRow &row, KestWindow *window)
{
    auto *references = new TableDockWindow<ReferencesWindow>(row, window, QString::fromLatin1(row.objectName));
    if (auto *host = window->findChild<KestWindowLanguageHost *>(QLatin1String(KestLanguageHost::hostObjectName),
                                                                 Qt::FindDirectChildrenOnly))
        host->setReferencesWindow(references);
    QPointer<ReferencesWindow> watched(references);
    window->sessionController().setReferencesSearch([watched] { return watched && watched->isSearching(); });
    // The service comes and goes with the solution; the window says whether one answers.
    QObject::connect(window, &KestWindow::solutionOpened, references, &ReferencesWindow::refreshIndexerState,
                     Qt::QueuedConnection);
    QObject::connect(window, &KestWindow::solutionClosed, references, &ReferencesWindow::refreshIndexerState,
                     Qt::QueuedConnection);
    return references;
}

// The source navigator indexes the active project through the language host's files and the
// clang service; its log is an Output page, Find References goes to the References window, the
// editors and the goto-symbol chooser read it, and a solution may not close while it indexes.
KestDockWindow *createSourceNavigator(const DockWindowRow &row, KestWindow *window)
{
    SourceBrowserContext context;
    context.addOutputLog = [window](QWidget *log, const QString &title) { window->addOutputLog(log, title); };
    context.showOutputLog = [window](const QString &title) {
        if (OutputPages *output = outputPagesOf(window)) {
            output->showLog(title);
            if (auto *widget = dynamic_cast<QWidget *>(output))
                window->showWindow(widget);
        }
    };
    context.findReferences = [window](const QString &usr, const QString &name) {
        if (auto *references = window->findChild<ReferencesWindow *>()) {
            window->showWindow(references);
            references->findReferences(nullptr, usr, name);
        }
    };
    context.hasActiveProject = [window] { return window->activeProjectElement() != nullptr; };
    auto *navigator = new TableDockWindow<SourceBrowserWindow>(row, window, QString::fromLatin1(row.objectName),
                                                               std::move(context));
    if (auto *host = window->findChild<KestWindowLanguageHost *>(QLatin1String(KestLanguageHost::hostObjectName),
                                                                 Qt::FindDirectChildrenOnly))
        host->setSourceNavigator(navigator);
    QPointer<SourceBrowserWindow> watched(navigator);
    window->sessionController().setSourceBrowserParse([watched] { return watched && watched->isBusy(); });
    QObject::connect(window, &KestWindow::activeProjectSwitched, navigator, &SourceBrowserWindow::refresh);
    QObject::connect(window, &KestWindow::solutionOpened, navigator, &SourceBrowserWindow::indexSolution,
                     Qt::QueuedConnection);
    return navigator;
}

// The outline window follows the editor the main window works with; its settings are the
// environment's.
KestDockWindow *createOutlineWindow(const DockWindowRow &row, KestWindow *window)
{
    ShellContext context;
    context.settings = [] { return environmentSettings(); };
    auto *outline = new TableDockWindow<OutlineWindow>(row, window, QString::fromLatin1(row.objectName),
                                                       std::move(context));
    QObject::connect(window, &KestWindow::activeCodeEditShown, outline, &OutlineWindow::setEditor);
    outline->setPreviewPages(std::make_unique<DocumentPreviewPages>([] { return environmentSettings(); }));
    return outline;
}

// The Output window at its row's sites, keeping its view in the environment's setting.
class TableOutputWindow : public OutputWindow {
public:
    TableOutputWindow(const DockWindowRow &row, QWidget *parent)
        : OutputWindow(QString::fromUtf8(row.title), commandIcon(QString::fromLatin1(row.icon)),
                       QString::fromLatin1(row.key), parent, QString::fromLatin1(row.objectName),
                       environmentSettings()
                           ? environmentSettings()->catalogueSetting(QStringLiteral("Environment/Output Window View"))
                           : nullptr),
          m_row(row)
    {
    }
    QString defaultDockSite(const QString &perspective) const override { return rowSite(m_row, perspective); }

private:
    DockWindowRow m_row;
};

// The breakpoint window, registered with the debug commands and the editors; its dialogs load
// the active project's program.
KestDockWindow *createBreakpointWindow(const DockWindowRow &row, KestWindow *window)
{
    auto *breakpoints = new BreakpointWindow(QString::fromUtf8(row.title), commandIcon(QString::fromLatin1(row.icon)),
                                             QString::fromLatin1(row.key), window, QString::fromLatin1(row.objectName));
    DebugWindows debugWindows = window->debugController().debugWindows();
    debugWindows.breakpoints = breakpoints;
    window->debugController().setDebugWindows(debugWindows);
    if (auto *flavour = dynamic_cast<KestrumWindow *>(window))
        flavour->editorWindowSet().breakpoints = breakpoints;
    breakpoints->activeProjectForDialogs = [window](BreakpointWindow::DialogProject &answer) {
        ProjectElement *project = window->activeProjectElement();
        if (!project)
            return false;
        const QString configuration = window->activeBuildConfiguration();
        auto *system = dynamic_cast<StandardProjectSystem *>(projectSystem());
        if (!system)
            return true;
        answer.type = system->projectType(project, configuration);
        answer.outputFile = window->debugController().executablePath(project, configuration);
        if (const PropertyClass *symbols = system->findPropertyClass(QStringLiteral("external_debug_symbols_file_name"))) {
            const QString path = system->expandedPropertyValue(project, symbols, configuration).trimmed();
            // A relative name is the project's, not the IDE's working directory's.
            if (!path.isEmpty())
                answer.debugSymbolsFile = FilePath(QDir(system->elementBaseDirectory(project)).absoluteFilePath(path));
        }
        return true;
    };
    return breakpoints;
}

// The disassembly window, which the debug commands reach through the window seams.
KestDockWindow *makeDisassemblyWindow(const DockWindowRow &row, KestWindow *window)
{
    auto *disassembly = new DisassemblyWindow(QString::fromUtf8(row.title), commandIcon(QString::fromLatin1(row.icon)),
                                              QString::fromLatin1(row.key), window,
                                              QString::fromLatin1(row.objectName));
    DebugWindows windows = window->debugController().debugWindows();
    windows.disassembly = disassembly;
    window->debugController().setDebugWindows(windows);
    return disassembly;
}

// The variable windows, the immediate window and the call stack. The four watch windows share
// one group, which answers the editor's watch requests with the active one; the call stack and
// the autos window are reached by the debug commands.
KestDockWindow *createVariableWindow(const DockWindowRow &row, KestWindow *window)
{
    const QString key = QString::fromLatin1(row.key);
    const QString title = QString::fromUtf8(row.title);
    const QPixmap &icon = commandIcon(QString::fromLatin1(row.icon));
    const QString name = QString::fromLatin1(row.objectName);
    ShellContext context;
    context.projects = [] { return projectSystem(); };
    context.settings = [] { return environmentSettings(); };
    context.macros = [] { return macroSystem(); };
    if (key.startsWith(QLatin1String("Watch"))) {
        auto *group = window->findChild<WatchWindowGroup *>(QStringLiteral("watch-window-group"));
        if (!group) {
            group = new WatchWindowGroup(context, window);
            group->setObjectName(QStringLiteral("watch-window-group"));
            if (auto *flavour = dynamic_cast<KestrumWindow *>(window))
                flavour->editorWindowSet().watches = group;
        }
        return new WatchWindow(title, icon, key, window, name, context, group);
    }
    if (key == QLatin1String("LocalsWindow"))
        return new LocalsWindow(title, icon, key, window, name, context);
    if (key == QLatin1String("GlobalsWindow"))
        return new GlobalsWindow(title, icon, key, window, name, context);
    if (key == QLatin1String("DebugImmediateWindow"))
        return new DebugImmediateWindow(title, icon, key, window, name, context);
    DebugWindows windows = window->debugController().debugWindows();
    KestDockWindow *dock = nullptr;
    if (key == QLatin1String("AutosWindow")) {
        auto *autos = new AutosWindow(title, icon, key, window, name, context);
        windows.autos = autos;
        dock = autos;
    } else {
        auto *calls = new CallsWindow(title, icon, key, window, name, context);
        windows.calls = calls;
        dock = calls;
    }
    window->debugController().setDebugWindows(windows);
    return dock;
}

// The four memory windows share one group, which answers the editor's and the variable views'
// Locate Memory with the current window.
KestDockWindow *createMemoryWindow(const DockWindowRow &row, KestWindow *window)
{
    auto *group = window->findChild<MemoryWindowGroup *>(QStringLiteral("memory-window-group"));
    if (!group) {
        group = new MemoryWindowGroup(window);
        group->setObjectName(QStringLiteral("memory-window-group"));
        if (auto *flavour = dynamic_cast<KestrumWindow *>(window))
            flavour->editorWindowSet().memory = group;
    }
    auto *memory = new MemoryWindow(QString::fromUtf8(row.title), commandIcon(QString::fromLatin1(row.icon)),
                                    QString::fromLatin1(row.key), window, QString::fromLatin1(row.objectName));
    group->addWindow(memory);
    return memory;
}

// The script console: its inputs get the window's script objects, WScript.Echo writes into it,
// and a target connection starts it on a fresh interpreter.
// Its history is an internal setting, which only the catalogue knows.
KestDockWindow *createScriptWindow(const DockWindowRow &row, KestWindow *window)
{
    EnvironmentSettings *settings = environmentSettings();
    auto *scripts = new ScriptWindow(QString::fromUtf8(row.title), commandIcon(QString::fromLatin1(row.icon)),
                                     QString::fromLatin1(row.key), window, QString::fromLatin1(row.objectName),
                                     settings ? settings->catalogueSetting(QStringLiteral("Environment/JavaScript/Console History"))
                                              : nullptr,
                                     [window](ESContext *context) { window->installScriptClasses(context); });
    JavaScriptConsole *console = scripts->console();
    if (BuiltinScript *wscript = window->furniture().scriptClasses.builtinScriptClass.get())
        wscript->setEchoSink([console = QPointer<JavaScriptConsole>(console)](const QString &text) {
            if (console)
                console->appendText(text);
        });
    QObject::connect(window, &KestWindow::onConnect, console, &JavaScriptConsole::deleteContext);
    return scripts;
}

// The threads window, which the debug commands refresh after a stop and reset at the end of a
// session; its script gets the window's script objects.
KestDockWindow *createThreadsWindow(const DockWindowRow &row, KestWindow *window)
{
    ShellContext context;
    context.projects = [] { return projectSystem(); };
    context.settings = [] { return environmentSettings(); };
    context.macros = [] { return macroSystem(); };
    auto *threads = new ThreadsWindow(QString::fromUtf8(row.title), commandIcon(QString::fromLatin1(row.icon)),
                                      QString::fromLatin1(row.key), window, QString::fromLatin1(row.objectName),
                                      std::move(context),
                                      [window](ESContext *script) { window->installScriptClasses(script); });
    DebugWindows windows = window->debugController().debugWindows();
    windows.threads = threads;
    window->debugController().setDebugWindows(windows);
    return threads;
}

// The serial terminal, which gives its port up while the target interface is connected when
// its setting says the two share the line.
KestDockWindow *createTerminalWindow(const DockWindowRow &row, KestWindow *window)
{
    auto *terminal = new TableDockWindow<TerminalEmulatorWindow>(row, window, QString::fromLatin1(row.objectName),
                                                                 environmentSettings());
    QObject::connect(window, &KestWindow::preConnect, terminal, &TerminalEmulatorWindow::preConnect);
    QObject::connect(window, &KestWindow::onDisconnect, terminal, &TerminalEmulatorWindow::onDisconnect);
    return terminal;
}

// The calculator pad, its console's history kept in the environment's internal setting (which
// only the catalogue knows).
KestDockWindow *createCalcpadWindow(const DockWindowRow &row, KestWindow *window)
{
    EnvironmentSettings *settings = environmentSettings();
    return new TableDockWindow<CalcpadWindow>(
        row, window, QString::fromLatin1(row.objectName),
        settings ? settings->catalogueSetting(QStringLiteral("Environment/Calcpad/Console History")) : nullptr);
}

// The dock window of the row's key, or null.
KestDockWindow *dockWindowByKey(const QString &key)
{
    for (KestDockWindow *dock : KestDockWindow::allDockWindows())
        if (dock->commandId() == key)
            return dock;
    return nullptr;
}

// The start page over the registry, the histories and the main window's package, project and
// feed commands; its links open through the main window, and a release check that offers a
// newer release tells it. Like the other windows it takes its row's sites: active where the
// IDE opens without a solution, out of the editors' way once one is open.
KestDockWindow *createDashboard(const DockWindowRow &row, KestWindow *window)
{
    DashboardSources sources;
    sources.packages = window->packageSystem();
    sources.projects = history(History::Project);
    sources.favourites = history(History::BrowserFavorites);
    sources.news = history(History::RSS);
    sources.documentedFiles = history(History::PackageDocumentation);
    sources.settings = environmentSettings();
    sources.makerName = companyName();
    sources.versionText = [](const PackageSystemPackageInfo &package, const QString &version) {
        return package.versionText(version);
    };
    sources.makeUpdateButton = [](const QPixmap &icon, const QString &text, const QString &link,
                                  QWidget *parent) -> QAbstractButton * {
        return new PackageUpdateButton(icon, parent, text, link);
    };
    sources.updatePackage = [window](const QString &name) { window->updatePackage(name); };
    sources.viewPackages = [window] { window->viewPackages(); };
    sources.installPackages = [window] { window->installPackages(); };
    sources.updatePackages = [window] { window->updatePackages(); };
    sources.managePackages = [window] { window->managePackages(); };
    sources.openSolution = [window] { window->fileOpenSolutionClicked(); };
    sources.newProject = [window] { window->newProject(); };
    sources.updateFeeds = [window] { window->updateFeeds(); };
    sources.showFavorites = [window] {
        if (KestDockWindow *favourites = dockWindowByKey(QStringLiteral("FavoritesWindow")))
            window->showWindow(favourites, true);
    };
    sources.showProjectHistory = [window] {
        if (KestDockWindow *projects = dockWindowByKey(QStringLiteral("ProjectHistoryWindow")))
            window->showWindow(projects, true);
    };
    auto *dashboard = new TableDockWindow<Dashboard>(row, window, QString::fromLatin1(row.objectName),
                                                     std::move(sources));
    QObject::connect(dashboard, qOverload<const QString &>(&Dashboard::linkClicked), window,
                     qOverload<const QString &>(&KestWindow::linkClicked));
    for (ReleaseUpdateCheck *check : window->findChildren<ReleaseUpdateCheck *>())
        QObject::connect(check, &ReleaseUpdateCheck::releaseOffered, dashboard, &Dashboard::setAvailableRelease);
    return dashboard;
}

bool isVariableWindowRow(const QString &key)
{
    static const QStringList keys = {QStringLiteral("Watch1Window"), QStringLiteral("Watch2Window"),
                                     QStringLiteral("Watch3Window"), QStringLiteral("Watch4Window"),
                                     QStringLiteral("LocalsWindow"), QStringLiteral("GlobalsWindow"),
                                     QStringLiteral("AutosWindow"),  QStringLiteral("DebugImmediateWindow"),
                                     QStringLiteral("CallsWindow")};
    return keys.contains(key);
}

// The trace and execution count windows, which the debug display hands its '$' progress and
// the start of a session its trace switch.
KestDockWindow *createTraceWindow(const DockWindowRow &row, KestWindow *window)
{
    const QString title = QString::fromUtf8(row.title);
    const QPixmap &icon = commandIcon(QString::fromLatin1(row.icon));
    const QString key = QString::fromLatin1(row.key);
    const QString name = QString::fromLatin1(row.objectName);
    DebugWindows windows = window->debugController().debugWindows();
    KestDockWindow *dock = nullptr;
    if (key == QLatin1String("ExecutionTraceWindow")) {
        auto *trace = new TraceWindow(title, icon, key, window, name);
        windows.trace = trace;
        dock = trace;
    } else {
        auto *counts = new ExecutionCountWindow(title, icon, key, window, name);
        windows.executionCounts = counts;
        dock = counts;
    }
    window->debugController().setDebugWindows(windows);
    return dock;
}

// The Targets window over the flavour's target classes and the environment's target list.
KestDockWindow *createTargetWindow(const DockWindowRow &row, KestWindow *window)
{
    auto *flavour = qobject_cast<MSP430KestrumWindow *>(window);
    TargetWindowSetup setup;
    setup.factory = flavour ? flavour->targetInterfaceFactory() : nullptr;
    setup.loadFiles = flavour ? flavour->loadFileFactory() : nullptr;
    setup.settings = qobject_cast<KestrumEnvironmentSettings *>(environmentSettings());
    setup.installationDirectory = installationDirectory();
    // The selected target's properties go to the Properties window, made after this one.
    setup.showProperties = [window, shown = QPointer<PropertiesWindow>()](const QString &name, const QString &title,
                                                                          PropertyValueList *values,
                                                                          PropertyOperations *operations) mutable {
        // Only a list to show looks the window up: a drop may come while the windows go.
        if (!shown && values)
            shown = window->findChild<PropertiesWindow *>();
        if (shown && values)
            shown->showProperties(name, title, values, false, nullptr, operations);
        else if (shown)
            shown->clearProperties(name);
        else if (values && values->deleteWhenDone())
            delete values;
    };
    auto host = std::make_unique<KestrumTargetWindowHost>(
        qobject_cast<KestrumWindow *>(window), [flavour]() -> ProjectSystem * { return flavour ? flavour->msp430ProjectSystem() : nullptr; });
    return new TargetWindow(QString::fromUtf8(row.title), commandIcon(QString::fromLatin1(row.icon)),
                            QString::fromLatin1(row.key), window, QString::fromLatin1(row.objectName),
                            std::move(setup), std::move(host));
}

// The find window over the solution of the moment, the explorer's active project and the
// configuration chosen, with the run's file-type filters as its patterns.
KestDockWindow *createFindWindow(const DockWindowRow &row, KestWindow *window)
{
    FindWindowSources sources;
    sources.shell.projects = [] { return projectSystem(); };
    sources.shell.settings = [] { return environmentSettings(); };
    sources.shell.macros = [] { return macroSystem(); };
    sources.activeProject = [window] { return window->activeProject(); };
    sources.configuration = [window] { return window->activeBuildConfiguration(); };
    sources.fileFilters = FileFilterRegistry::instance().filters();
    sources.dockSite = [row](const QString &perspective) { return rowSite(row, perspective); };
    return new FindWindow(QString::fromUtf8(row.title), commandIcon(QString::fromLatin1(row.icon)),
                          QString::fromLatin1(row.key), window, QString::fromLatin1(row.objectName),
                          std::move(sources));
}

// The bookmarks window, which the editors reach as their bookmarks window (Mark All too) and
// the main window by its class name.
KestDockWindow *createBookmarksWindow(const DockWindowRow &row, KestWindow *window)
{
    ShellContext context;
    context.settings = [] { return environmentSettings(); };
    auto *bookmarks = new BookmarksWindow(QString::fromUtf8(row.title), commandIcon(QString::fromLatin1(row.icon)),
                                          QString::fromLatin1(row.key), window, QString::fromLatin1(row.objectName),
                                          std::move(context));
    bookmarks->setDockSites([row](const QString &perspective) { return rowSite(row, perspective); });
    if (auto *flavour = dynamic_cast<KestrumWindow *>(window))
        flavour->editorWindowSet().bookmarks = bookmarks;
    CodeEdit::setBookmarkAdder([](CodeEdit *editor, int line, int colour) {
        if (BookmarksWindowInterface *list = KestEditorWindows::of(editor).bookmarks)
            list->addBookmark(editor->fileName(), line + 1, -1, colour);
        else
            editor->CodeEdit::setBookmark(line, colour);
    });
    return bookmarks;
}

// The Downloads window over the run's one download list (a child of the main window, which
// the update checks and feeds fetch through too); what a user asks for lands in the package
// system's downloads directory.
KestDockWindow *createDownloadsWindow(const DockWindowRow &row, KestWindow *window)
{
    DownloadList *list = runDownloadList(window);
    auto *downloads = new TableDockWindow<DownloadsWindow>(row, window, QString::fromLatin1(row.objectName), list);
    QPointer<PackageSystem> packages(window->packageSystem());
    downloads->setDownloadsDirectory([packages] { return packages ? packages->downloadsDirectory() : QString(); });
    return downloads;
}

// The news window over the news history; the feeds it shows are fetched through the run's
// download list, by its refresh button and whenever the main window refreshes them.
KestDockWindow *createNewsWindow(const DockWindowRow &row, KestWindow *window)
{
    HistoryManager *news = history(History::RSS);
    auto *updater = new NewsFeedUpdater(runDownloadList(window), news, window);
    window->setNewsFeedUpdater(updater);
    auto *dock = new TableDockWindow<RSSWindow>(row, window, QString::fromLatin1(row.objectName), news,
                                                environmentSettings());
    dock->setRefresh([window] { window->updateFeeds(); });
    dock->setFeedFetcher([window](const QString &address, const QString &name) { window->updateFeed(address, name); });
    return dock;
}

} // namespace

DownloadList *runDownloadList(KestWindow *window)
{
    auto *list = window->findChild<DownloadList *>(QString(), Qt::FindDirectChildrenOnly);
    if (!list)
        list = new DownloadList(window);
    return list;
}

const QList<DockWindowRow> &dockWindowTable()
{
    return rows;
}

PlaceholderDockWindow::PlaceholderDockWindow(const DockWindowRow &row, QWidget *parent)
    : KestDockWindow(QString::fromUtf8(row.title), commandIcon(QString::fromLatin1(row.icon)),
                     QString::fromLatin1(row.key), parent, QString::fromLatin1(row.objectName)),
      m_site(QString::fromLatin1(row.site)), m_standard(row.standard), m_debug(row.debug), m_welcome(row.welcome)
{
    auto *list = new KestListView(this);
    list->setHeaderHidden(true);
    if (row.emptyText)
        list->setEmptyText(QString::fromUtf8(row.emptyText));
    contentsLayout()->addWidget(list);
    setFocusProxy(list);
}

QString PlaceholderDockWindow::defaultDockSite(const QString &perspective) const
{
    char mark = ' ';
    if (perspective == QLatin1String("Standard"))
        mark = m_standard;
    else if (perspective == QLatin1String("Debug"))
        mark = m_debug;
    else if (perspective == QLatin1String("Welcome"))
        mark = m_welcome;
    return mark == ' ' ? m_site : QChar::fromLatin1(mark) + m_site;
}

// The editing widgets of the property rows and dialogs that live above the kit and the explorer.
void installPropertyEditorMakers(KestWindow *window)
{
    window->setPropertyEditorFactory([window](PropertyValue *value, QWidget *parent) -> QDialog * {
        PropertyEditorServices services;
        // A dynamic folder edited from any grid is set up by the explorer, whose rows would
        // otherwise still name the files the folder no longer holds.
        services.dynamicFolderApply = [window](ProjectElement *folder, const QString &directory, const QString &filter,
                                               bool recurse, const QString &exclude) {
            if (ProjectExplorer *explorer = window->sessionController().projectExplorer())
                explorer->setupDynamicFolder(folder, directory, filter, recurse, exclude);
        };
        services.macros = macroSystem();
        services.fileTypeFilters = FileFilterRegistry::instance().filters();
        if (EnvironmentSettings *settings = environmentSettings())
            if (PropertyValue *names = settings->findSetting(QStringLiteral("Environment/Project Explorer/Filename Replace Macros")))
                services.replaceMacros = names->toStringList();
        return makePropertyValueEditor(value, parent, services);
    });
    window->setPathFieldFactory([](bool directoryMode, QWidget *parent, const QString &name) -> std::unique_ptr<PathField> {
        return std::make_unique<FileSelectorPathField>(directoryMode, parent, name);
    });
    window->setTargetChoiceFactory([](const QStringList &choices, const QStringList &categories, QWidget *parent) {
        return new TargetSelectionWidget(true, true, true, choices, categories, parent, QString(), Qt::Popup);
    });
    window->setPropertiesPageFactory([](const QList<PropertyValue *> &values, QWidget *parent) -> QWidget * {
        return new EnvironmentPropertyOptionsWidget(parent, QString(), values, 5, environmentSettings(), macroSystem());
    });
}

// The Properties window, which shows the active project's settings while a solution is open.
KestDockWindow *createPropertiesWindow(const DockWindowRow &row, KestWindow *window)
{
    ShellContext context;
    context.projects = [] { return projectSystem(); };
    context.settings = [] { return environmentSettings(); };
    context.macros = [] { return macroSystem(); };
    auto *properties = new PropertiesWindow(QString::fromUtf8(row.title), commandIcon(QString::fromLatin1(row.icon)),
                                            QString::fromLatin1(row.key), window, QString::fromLatin1(row.objectName),
                                            std::move(context));
    // While a solution opens its build configuration is not chosen yet, so there is none to show
    // a node in (the window would settle on "Common"); the opened solution shows the active
    // project in it, and from then on the window follows.
    auto opened = std::make_shared<bool>(false);
    QObject::connect(window, &KestWindow::solutionOpened, properties, [window, properties, opened] {
        *opened = true;
        if (ProjectElement *project = window->activeProjectElement())
            properties->showProjectSettings(project, QString(), QString(), project, true);
    });
    QObject::connect(window, &KestWindow::solutionClosed, properties, [opened] { *opened = false; });
    // It follows the item worked on (the explorer's current row, the focused editor's file) and
    // the active project; without an item of the solution it shows the active project.
    auto follow = [window, properties, opened](ProjectElement *element) {
        if (!*opened || !window->solutionElement())
            return;
        if (ProjectElement *node = element ? element : window->activeProjectElement())
            properties->showProjectSettings(node, QString(), QString(), node, false);
    };
    QObject::connect(window, &KestWindow::selectedProjectItemChanged, properties, follow);
    // The explorer's property rows and configuration headings name the configuration to show.
    if (auto *explorer = window->findChild<ProjectWindow *>()) {
        // A row under source control adds its status values to its node's settings.
        properties->setExtraValues([explorer = QPointer<ProjectWindow>(explorer)](ProjectElement *node,
                                                                                  PropertyValueList &values) {
            if (explorer)
                explorer->appendSourceControlProperties(node, values);
        });
        QObject::connect(explorer, &ProjectWindow::propertiesRequested, properties,
                         [properties, opened](ProjectElement *node, const QString &configuration,
                                              const QString &property, bool force) {
                             if (*opened)
                                 properties->showProjectSettings(node, configuration, property, node, force);
                         });
    }
    // A value typed into the grid is in the solution file at once, as a build would write it.
    properties->setSettingsWritten([window] {
        if (ProjectExplorer *explorer = window->sessionController().projectExplorer())
            explorer->saveSolution();
    });
    QObject::connect(window, &KestWindow::activeProjectSwitched, properties, follow);
    QObject::connect(window, &KestWindow::buildConfigurationsEdited, properties, &PropertiesWindow::configurationsEdited);
    QObject::connect(window, &KestWindow::solutionClosed, properties, &PropertiesWindow::hideProjectSettings);
    return properties;
}

// The ring of cut and copied texts; what was kept from the last run comes back when the ring is
// saved between runs.
KestDockWindow *createClipboardRingWindow(const DockWindowRow &row, KestWindow *window)
{
    ShellContext context;
    context.settings = [] { return environmentSettings(); };
    auto *ring = new ClipboardRingWindow(QString::fromUtf8(row.title), commandIcon(QString::fromLatin1(row.icon)),
                                         QString::fromLatin1(row.key), window, QString::fromLatin1(row.objectName),
                                         std::move(context));
    ring->restoreContents();
    return ring;
}

void installScriptSystem(KestWindow *window)
{
    if (window->scriptSystem())
        return;
    window->setScriptSystem(
        new KestScriptSystem(window, [window](ESContext *context) { window->installScriptClasses(context); }));
    window->setDebugScriptClass(std::make_unique<DebugScriptObjectClass>([window] { return window->currentDebugger(); }));
}

QList<KestDockWindow *> createDockWindows(KestWindow *window, bool withTargets)
{
    installPropertyEditorMakers(window);
    installScriptSystem(window);
    {
        DebugWindows windows = window->debugController().debugWindows();
        windows.dialogs = new DebugDialogs(window);
        window->debugController().setDebugWindows(windows);
    }
    QList<KestDockWindow *> created;
    for (const DockWindowRow &row : rows) {
        const QString key = QString::fromLatin1(row.key);
        if (!withTargets && key == QLatin1String("TargetsWindow"))
            continue;
        KestDockWindow *dock;
        if (key == QLatin1String("WindowsWindow"))
            dock = new WindowsWindow(QString::fromUtf8(row.title), commandIcon(QString::fromLatin1(row.icon)), key,
                                     window, QString::fromLatin1(row.objectName));
        else if (key == QLatin1String("OutputWindow"))
            dock = new TableOutputWindow(row, window);
        else if (key == QLatin1String("BreakpointsWindow"))
            dock = createBreakpointWindow(row, window);
        else if (key == QLatin1String("BookmarksWindow"))
            dock = createBookmarksWindow(row, window);
        else if (key == QLatin1String("DisassemblyWindow"))
            dock = makeDisassemblyWindow(row, window);
        else if (key == QLatin1String("TargetsWindow"))
            dock = createTargetWindow(row, window);
        else if (key == QLatin1String("ExecutionTraceWindow") || key == QLatin1String("ExecutionProfileWindow"))
            dock = createTraceWindow(row, window);
        else if (isVariableWindowRow(key))
            dock = createVariableWindow(row, window);
        else if (key == QLatin1String("PropertiesWindow"))
            dock = createPropertiesWindow(row, window);
        else if (key == QLatin1String("ScriptWindow"))
            dock = createScriptWindow(row, window);
        else if (key == QLatin1String("ThreadsWindow"))
            dock = createThreadsWindow(row, window);
        else if (key.startsWith(QLatin1String("Memory")) && key.endsWith(QLatin1String("Window")) && key.size() == 13)
            dock = createMemoryWindow(row, window);
        else if (key.startsWith(QLatin1String("Registers")) && key.endsWith(QLatin1String("Window")))
            dock = new RegistersWindow(QString::fromUtf8(row.title), commandIcon(QString::fromLatin1(row.icon)), key,
                                       window, QString::fromLatin1(row.objectName));
        else if (key == QLatin1String("MemoryUsageWindow")) {
            ShellContext context;
            context.settings = [] { return environmentSettings(); };
            dock = new MemoryUsageWindow(QString::fromUtf8(row.title), commandIcon(QString::fromLatin1(row.icon)), key,
                                         window, QString::fromLatin1(row.objectName), std::move(context));
        } else if (key == QLatin1String("SymbolBrowserWindow")) {
            ShellContext context;
            context.settings = [] { return environmentSettings(); };
            auto *symbols = new SymbolsWindow(QString::fromUtf8(row.title), commandIcon(QString::fromLatin1(row.icon)),
                                              key, window, QString::fromLatin1(row.objectName), std::move(context));
            DebugWindows windows = window->debugController().debugWindows();
            windows.symbols = symbols;
            window->debugController().setDebugWindows(windows);
            dock = symbols;
        } else if (key == QLatin1String("FindWindow"))
            dock = createFindWindow(row, window);
        else if (key == QLatin1String("TerminalEmulatorWindow"))
            dock = createTerminalWindow(row, window);
        else if (key == QLatin1String("CalcpadWindow"))
            dock = createCalcpadWindow(row, window);
        else if (key == QLatin1String("FrameBufferWindow"))
            dock = new FrameBufferWindow(QString::fromUtf8(row.title), commandIcon(QString::fromLatin1(row.icon)), key,
                                         window, QString::fromLatin1(row.objectName));
        else if (key == QLatin1String("FileHistoryWindow") || key == QLatin1String("ProjectHistoryWindow")
                 || key == QLatin1String("FavoritesWindow") || key == QLatin1String("WaypointsWindow")
                 || key == QLatin1String("BrowserHistoryWindow") || key == QLatin1String("TasksWindow"))
            dock = createHistoryWindow(row, window);
        else if (key == QLatin1String("ErrorsWindow"))
            dock = createErrorsWindow(row, window);
        else if (key == QLatin1String("ReferencesWindow"))
            dock = createReferencesWindow(row, window);
        else if (key == QLatin1String("ClipboardRingWindow"))
            dock = createClipboardRingWindow(row, window);
        else if (key == QLatin1String("DownloadsWindow"))
            dock = createDownloadsWindow(row, window);
        else if (key == QLatin1String("LatestNewsWindow"))
            dock = createNewsWindow(row, window);
        else if (key == QLatin1String("SourceNavigatorWindow"))
            dock = createSourceNavigator(row, window);
        else if (key == QLatin1String("OutlineWindow"))
            dock = createOutlineWindow(row, window);
        else if (key == QLatin1String("Dashboard"))
            dock = createDashboard(row, window);
        else if (key == QLatin1String("PendingChangesWindow"))
            dock = new TableDockWindow<PendingChangesWindow>(row, window, QString::fromLatin1(row.objectName));
        else
            dock = new PlaceholderDockWindow(row, window);
        if (*row.sessionKey)
            if (auto *session = dynamic_cast<SessionObject *>(dock))
                window->sessionController().registerSessionObject(QString::fromLatin1(row.sessionKey), session);
        created.append(dock);
        // The list is read once the window is registered; what it cannot read is shown and
        // start-up goes on with the targets read so far.
        if (auto *targets = qobject_cast<TargetWindow *>(dock)) {
            try {
                targets->load();
            } catch (const HException &error) {
                if (!error.message().empty())
                    window->displayError(QString::fromStdString(error.message()));
            }
        }
    }
    return created;
}

HelpSystem *createHelpSystem(KestWindow *window)
{
    HelpContentsHost host;
    host.linkClicked = [window](const QString &link) { window->linkClicked(link); };
    host.externalBrowserShowURL = [window](const QString &link) { window->externalBrowserShowURL(link); };
    host.focusWindow = [window](QWidget *widget) { window->focusWindow(widget); };
    host.productTitle = productTitle();
    host.installationDirectory = installationDirectory();
    host.documentedFiles = history(History::PackageDocumentation);
    host.fileTypePicture = [window](const QString &path) {
        FileType *type = window->fileTypeFor(path);
        return type && !type->iconName().isEmpty() ? commandIcon(type->iconName()) : QPixmap();
    };
    if (Actions *actions = Actions::instance()) {
        host.previousTopic = actions->HelpPrevTopic;
        host.nextTopic = actions->HelpNextTopic;
    }
    auto *help = new HelpSystem(window, commandIcon(QStringLiteral("help")), std::move(host));
    help->showWindow = [window](QWidget *widget) { window->showWindow(widget); };
    help->addContentsFile(installationDirectory() + QStringLiteral("/html/contents.xml"));
    help->initializeOnFirstUse();
    // The browser shows the pages, with the trail of the contents above a page that is an entry.
    auto *browser = new HelpBrowser(commandIcon(QStringLiteral("web-browser")), window, environmentSettings());
    HelpContentsWindow *contents = help->contentsWindow();
    browser->view()->trailForPage = [contents](const QString &source, QStringList &trail) {
        ContentsListViewItem *item = contents->itemForURL(source);
        if (!item)
            return false;
        trail = contents->trailForItem(item);
        return true;
    };
    QObject::connect(browser->view(), &HelpView::linkClicked, window, qOverload<const QString &>(&KestWindow::linkClicked));
    QObject::connect(browser->view(), &HelpView::highlighted, window, &KestWindow::linkHighlighted);
    return help;
}
