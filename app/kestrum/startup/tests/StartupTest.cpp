// Start-up in process: the application object's input filtering and deferred events, and the
// main window with the table's 49 tool windows, their session keys, the builders and the first
// perspective. The program itself (command line, boxes, second start, restart) is tested by
// running kestrum (app/kestrum/tests).

#include "app/kestrum/startup/DockWindows.h"
#include "ide/help/gui/ConsoleWidget.h"
#include "app/kestrum/startup/HistoryMenus.h"
#include "app/kestrum/startup/IdeDialogs.h"
#include "app/kestrum/startup/SourceControlStartup.h"
#include "ide/scc/SourceControl.h"
#include "ide/scc/SourceControlLog.h"
#include "ide/shell/BuildLog.h"
#include "ide/windows/OutputWindow.h"
#include "ide/downloads/DownloadList.h"
#include "ide/packages/PackageSystem.h"
#include "ide/packages/gui/DownloadsWindow.h"
#include "ide/packages/gui/NewsWindow.h"
#include "ide/scc/gui/SourceControlDialogs.h"
#include "ide/shell/ProjectExplorer.h"
#include "app/kestrum/startup/IdeMain.h"
#include "app/kestrum/startup/KestWindowLanguageHost.h"
#include "ide/scc/gui/PendingChangesWindow.h"
#include "ide/shell/BrowsingRoles.h"
#include "ide/windows/HistoryWindow.h"
#include "ide/windows/ReferencesWindow.h"
#include "project/flavours/host/CLDiagnosticParser.h"
#include "project/flavours/host/GCCDiagnosticParser.h"
#include "project/gui/host/GCCKestrumWindow.h"
#include "project/gui/host/W32KestrumWindow.h"
#include "project/model/StandardProjectSystem.h"
#include "ide/commands/KestAction.h"
#include "core/ProductIdentity.h"
#include "project/solution/ProjectTemplates.h"
#include "target/gui/MSP430KestrumWindow.h"
#include "debugger/ObjectFileInterface.h"
#include "ide/shell/KestToolHost.h"
#include "ide/language/gui/OutlineWindow.h"
#include "ide/language/gui/SourceBrowserWindow.h"
#include "ide/shell/FileFilterRegistry.h"
#include "project/flavours/native/VobjDiagnosticParser.h"
#include "project/model/FileType.h"
#include "project/model/ProjectSystem.h"
#include "target/MSP430ProjectSystem.h"
#include "ide/commands/GUIBuilder.h"
#include "ide/downloads/HistoryManager.h"
#include "ide/search/gui/LinkPresenter.h"
#include "kit/HistoryMenu.h"
#include "ide/editor/kest/KestCodeEdit.h"
#include "ide/shell/BuildController.h"
#include "ide/shell/KestApplication.h"
#include "ide/shell/KestBuilder.h"
#include "ide/shell/KestrumArgParse.h"
#include "ide/shell/testing/PipeDeviceSource.h"
#include "ide/shell/Splash.h"
#include "ide/shell/SessionController.h"
#include "ide/shell/HUD.h"
#include "ide/shell/WindowGroup.h"
#include "core/ApplicationPaths.h"
#include "core/HException.h"
#include "kit/KestLabel.h"
#include "kit/KestMessageBox.h"
#include "kit/tests/KitSettings.h"
#include "properties/MacroSystem.h"
#include "properties/EnvironmentPropertyValue.h"
#include "properties/PropertyValue.h"
#include "testing/FakeDebugger.h"
#include "testing/QtPrinters.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QKeySequence>
#include <QMap>
#include <QSet>
#include <QMenuBar>
#include <QStyle>
#include <QWidgetAction>
#include <QFile>
#include <QHelpEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTemporaryDir>
#include <QTimer>
#include <QThread>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QToolTip>

#include <functional>
#include <stdexcept>

#include <iterator>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

// The one application object of the program, a KestApplication as in the IDE; the user-interface
// log goes to standard error, never into a user directory.
KestApplication &startupApp()
{
    static int argc = 1;
    static char name[] = "kestrumstartup_tests";
    static char *argv[] = {name, nullptr};
    static KestApplication *app = [] {
        qputenv("TARVEX_UI_DEBUG", "1");
        // The build tree is laid out as an installation (targets/, lib/ above tests/), so the
        // windows that read installed files find them as kestrum does.
        setApplicationPaths(moduleFilePath().toLocal8Bit().constData(), 1);
        return new KestApplication(argc, argv);
    }();
    return *app;
}

// The kestrum window in a debug session: its flavour answers with a scripted debugger.
class DebuggingKestrumWindow : public KestrumWindow {
public:
    explicit DebuggingKestrumWindow(SymbolicDebuggerInterface *debugger) : session(debugger) {}
    SymbolicDebuggerInterface *currentDebugger() override { return session; }

private:
    SymbolicDebuggerInterface *session;
};

struct StartupWindowTest : ::testing::Test {
    KestApplication &app = startupApp();
    std::unique_ptr<GUIBuilder> builder;
    std::unique_ptr<KitSettings> env;
    std::unique_ptr<KestrumWindow> window;
    QList<KestDockWindow *> docks;

    void make(bool withTargets = true, SymbolicDebuggerInterface *debugger = nullptr,
              const std::function<void(KestWindow *)> &beforeWindows = {})
    {
        GUIBuilder::clearDictionary();
        builder = std::make_unique<GUIBuilder>();
        ASSERT_TRUE(builder->load(QStringLiteral(TARVEX_SOURCE_DIR "/ide/commands/data/kest.xml")));
        env = std::make_unique<KitSettings>();
        if (debugger)
            window = std::make_unique<DebuggingKestrumWindow>(debugger);
        else
            window = std::make_unique<KestrumWindow>();
        window->buildController().createBuilders();
        if (beforeWindows)
            beforeWindows(window.get());
        docks = createDockWindows(window.get(), withTargets);
        window->setDisplayEnabled(true);
    }
    void TearDown() override
    {
        app.setBusy(false);
        window.reset();
        env.reset();
        builder.reset();
        GUIBuilder::clearDictionary();
    }
};

} // namespace

TEST_F(StartupWindowTest, TheTableMakesFortyNineToolWindowsUnderTheirNames)
{
    make();
    ASSERT_EQ(docks.size(), 49);
    const QList<DockWindowRow> &table = dockWindowTable();
    for (int i = 0; i < docks.size(); ++i) {
        EXPECT_EQ(docks.at(i)->objectName(), QString::fromLatin1(table.at(i).objectName));
        EXPECT_EQ(docks.at(i)->commandId(), QString::fromLatin1(table.at(i).key));
        EXPECT_EQ(docks.at(i)->parentWidget()->window(), window.get());
        EXPECT_FALSE(docks.at(i)->title().contains(u'&'));
    }
    const auto named = [&](const char *name) {
        return window->findChildren<KestDockWindow *>(QString::fromLatin1(name)).size();
    };
    EXPECT_EQ(named("$ide_watch_window"), 4);
    EXPECT_EQ(named("$ide_register_window"), 4);
    EXPECT_EQ(named("$ide_memory_window"), 4);
    EXPECT_EQ(named("$ide_targets_window"), 1);
    EXPECT_EQ(docks.first()->title(), QStringLiteral("Memory Usage"));
    EXPECT_EQ(docks.at(44)->title(), QStringLiteral("Execution Trace"));
    EXPECT_EQ(docks.at(44)->commandId(), QStringLiteral("ExecutionTraceWindow"));
    // Every window stands where its row says, whether the row places it or the window places
    // itself (some also show in perspectives the rows have no mark for, such as Browse).
    for (int i = 0; i < docks.size(); ++i) {
        const DockWindowRow &row = table.at(i);
        for (const char *perspective : {"Standard", "Debug", "Welcome"}) {
            const char mark = qstrcmp(perspective, "Standard") == 0 ? row.standard
                              : qstrcmp(perspective, "Debug") == 0  ? row.debug
                                                                    : row.welcome;
            QString site = (mark == ' ' ? QString() : QString(QLatin1Char(mark))) + QString::fromLatin1(row.site);
            // While debugging the Symbol Browser stands in the wider left column.
            if (qstrcmp(row.key, "SymbolBrowserWindow") == 0 && qstrcmp(perspective, "Debug") == 0)
                site = QStringLiteral("DockLeftTop");
            EXPECT_EQ(docks.at(i)->defaultDockSite(QLatin1String(perspective)), site)
                << row.key << " in " << perspective;
        }
    }
    // Each window brings its four commands.
    EXPECT_TRUE(window->findChild<QAction *>(QStringLiteral("ToggleWatch3Window")));
    EXPECT_TRUE(window->findChild<QAction *>(QStringLiteral("FocusTargetsWindow")));
}

// The consoles' histories are internal settings: a line typed in one window comes back in the
// window start-up makes next over the same settings, as in the next run.
TEST_F(StartupWindowTest, TheConsolesKeepTheirHistoriesForTheNextWindow)
{
    const struct {
        const char *window;
        const char *line;
        const char *key;
    } consoles[] = {{"$ide_script_console_window", "1+2", "Environment/JavaScript/Console History"},
                    {"$ide_calcpad_window", "1 2 +", "Environment/Calcpad/Console History"},
                    {"$ide_immediate_window", "3*4", "Environment/Debug Immediate Window/Console History"}};
    const auto consoleOf = [&](const char *name) -> ConsoleWidget * {
        auto *dock = window->findChild<KestDockWindow *>(QString::fromLatin1(name));
        return dock ? dock->findChild<ConsoleWidget *>() : nullptr;
    };
    make();
    for (const auto &c : consoles) {
        ConsoleWidget *console = consoleOf(c.window);
        ASSERT_NE(console, nullptr) << c.window;
        EXPECT_TRUE(console->history().isEmpty()) << c.window;
        const QString line = QString::fromLatin1(c.line);
        console->setInput(line, int(line.size()));
        console->submitInput();
        EXPECT_EQ(console->history().value(0), line) << c.window;
    }
    window.reset();
    GUIBuilder::clearDictionary();
    builder = std::make_unique<GUIBuilder>();
    ASSERT_TRUE(builder->load(QStringLiteral(TARVEX_SOURCE_DIR "/ide/commands/data/kest.xml")));
    window = std::make_unique<KestrumWindow>();
    window->buildController().createBuilders();
    docks = createDockWindows(window.get(), true);
    for (const auto &c : consoles) {
        ConsoleWidget *console = consoleOf(c.window);
        ASSERT_NE(console, nullptr) << c.window;
        EXPECT_EQ(console->history(), QStringList{QString::fromLatin1(c.line)}) << c.window;
        // Kept in the settings file, not only in the value object.
        EXPECT_TRUE(env->stored(QLatin1String(c.key)).contains(QLatin1String(c.line))) << c.key;
    }
}

// The Output window's choice of view is an internal setting, which the settings' key look-up
// does not list: it is kept for the next window all the same.
TEST_F(StartupWindowTest, TheOutputWindowKeepsItsViewForTheNextWindow)
{
    make();
    auto *output = window->findChild<OutputWindow *>();
    ASSERT_NE(output, nullptr);
    EXPECT_EQ(output->currentView(), 0);
    output->showView(1);
    window.reset();
    GUIBuilder::clearDictionary();
    builder = std::make_unique<GUIBuilder>();
    ASSERT_TRUE(builder->load(QStringLiteral(TARVEX_SOURCE_DIR "/ide/commands/data/kest.xml")));
    window = std::make_unique<KestrumWindow>();
    window->buildController().createBuilders();
    docks = createDockWindows(window.get(), true);
    output = window->findChild<OutputWindow *>();
    ASSERT_NE(output, nullptr);
    EXPECT_EQ(output->currentView(), 1);
    EXPECT_EQ(env->stored(QStringLiteral("Environment/Output Window View")), QStringLiteral("Output"));
}

TEST_F(StartupWindowTest, TheNavigationCommandsFollowTheLanguageService)
{
    // A language host whose service can be switched on and off.
    struct SwitchedHost : QObject, KestLanguageHost {
        bool available = false;
        bool serviceAvailable() override { return available; }
    };
    make(false);
    auto *host = new SwitchedHost;
    host->setParent(window.get());
    host->setObjectName(QLatin1String(KestLanguageHost::hostObjectName));
    const char *const commands[] = {"EditGoToDefinition", "EditGoToDeclaration", "EditFindReferences",
                                    "EditFindSymbol"};
    window->updateGUI(nullptr);
    EXPECT_FALSE(window->languageServiceAvailable());
    for (const char *name : commands)
        EXPECT_FALSE(GUIBuilder::findCommand(QLatin1String(name))->isEnabled()) << name;
    host->available = true;
    window->updateGUI(nullptr);
    EXPECT_TRUE(window->languageServiceAvailable());
    for (const char *name : commands)
        EXPECT_TRUE(GUIBuilder::findCommand(QLatin1String(name))->isEnabled()) << name;
}

TEST_F(StartupWindowTest, AnOpenedSolutionIsIndexedThoughTheNavigatorIsHidden)
{
    make(false);
    auto *navigator = window->findChild<SourceBrowserWindow *>(QStringLiteral("$ide_source_navigator"));
    ASSERT_TRUE(navigator);
    ASSERT_FALSE(navigator->isVisible());
    const int before = navigator->postedUpdates();
    emit window->solutionOpened();
    QApplication::processEvents();
    EXPECT_EQ(navigator->postedUpdates(), before + 1);
}

TEST_F(StartupWindowTest, TheLanguageWindowsTakeTheirRowsAndFollowTheWindow)
{
    GUIBuilder::clearDictionary();
    builder = std::make_unique<GUIBuilder>();
    ASSERT_TRUE(builder->load(QStringLiteral(TARVEX_SOURCE_DIR "/ide/commands/data/kest.xml")));
    env = std::make_unique<KitSettings>();
    window = std::make_unique<KestrumWindow>();
    new KestWindowLanguageHost(window.get(), nullptr);
    docks = createDockWindows(window.get(), true);
    auto *navigator = window->findChild<SourceBrowserWindow *>(QStringLiteral("$ide_source_navigator"));
    auto *outline = window->findChild<OutlineWindow *>(QStringLiteral("$ide_outline_window"));
    ASSERT_TRUE(navigator);
    ASSERT_TRUE(outline);
    // Their rows' keys, titles and sites.
    EXPECT_EQ(navigator->commandId(), QStringLiteral("SourceNavigatorWindow"));
    EXPECT_EQ(navigator->title(), QStringLiteral("Source Navigator"));
    EXPECT_EQ(navigator->defaultDockSite(QStringLiteral("Standard")), QStringLiteral("*DockRightTop"));
    EXPECT_EQ(navigator->defaultDockSite(QStringLiteral("Debug")), QStringLiteral("DockRightTop"));
    EXPECT_EQ(outline->commandId(), QStringLiteral("OutlineWindow"));
    EXPECT_EQ(outline->defaultDockSite(QStringLiteral("Standard")), QStringLiteral("*DockRightTop"));
    // The outline's view commands are the command set's; its strip is the description's.
    EXPECT_TRUE(GUIBuilder::findCommand(QStringLiteral("OutlineWindowStructureView"))->isChecked());
    // The main window's Refresh and Stop of the navigator.
    EXPECT_TRUE(window->findChild<QAction *>(QStringLiteral("SourceBrowserRefresh")));
    EXPECT_TRUE(window->findChild<QAction *>(QStringLiteral("SourceBrowserStop")));
    // Without a solution nothing is indexed, and the solution may close.
    navigator->update();
    EXPECT_EQ(navigator->state(), SourceBrowserWindow::NotIndexed);
    EXPECT_FALSE(window->sessionController().sourceBrowserParsing());
    // The outline follows the editor the window reports after each update.
    window->show();
    outline->show();
    QTemporaryDir directory;
    const QString path = directory.filePath(QStringLiteral("probe.c"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("int probe(void) { return 0; }\n");
    }
    auto *editor = new CodeEdit(window.get());
    ASSERT_TRUE(editor->load(FilePath(path)));
    emit window->activeCodeEditShown(editor);
    EXPECT_EQ(outline->editor(), editor);
    EXPECT_EQ(outline->rowText(), QStringLiteral("probe (void)"));
    emit window->activeCodeEditShown(nullptr);
    EXPECT_EQ(outline->editor(), nullptr);
}

TEST_F(StartupWindowTest, TheHistoryWindowsShowTheWindowsHistoriesAndTheErrorListItsDiagnostics)
{
    GUIBuilder::clearDictionary();
    builder = std::make_unique<GUIBuilder>();
    ASSERT_TRUE(builder->load(QStringLiteral(TARVEX_SOURCE_DIR "/ide/commands/data/kest.xml")));
    env = std::make_unique<KitSettings>();
    window = std::make_unique<KestrumWindow>();
    auto *log = new BuildLog(window.get(), QStringLiteral("#Build_Log"));
    auto *host = new KestWindowLanguageHost(window.get(), nullptr);
    docks = createDockWindows(window.get(), true);

    const struct {
        const char *name;
        History which;
    } histories[] = {{"$ide_file_history_window", History::File},
                     {"$ide_project_history_window", History::Project},
                     {"$ide_favorites_window", History::BrowserFavorites},
                     {"$ide_waypoint_window", History::Waypoints},
                     {"$ide_browser_history_window", History::Browser},
                     {"$ide_tasks_window", History::Task}};
    for (const auto &row : histories) {
        auto *dock = window->findChild<HistoryWindow *>(QString::fromLatin1(row.name));
        ASSERT_TRUE(dock) << row.name;
        EXPECT_EQ(dock->store(), history(row.which)) << row.name;
        EXPECT_TRUE(dock->editLink) << row.name;
    }
    EXPECT_EQ(window->findChild<HistoryWindow *>(QStringLiteral("$ide_tasks_window"))->list()->emptyText(),
              QStringLiteral("No tasks"));
    // The waypoint view is the Waypoints window's, and the favourites start with the built-in ones.
    EXPECT_EQ(dynamic_cast<QObject *>(findBrowsingRole<WaypointViewRole>(window.get())),
              window->findChild<HistoryWindow *>(QStringLiteral("$ide_waypoint_window")));
    QStringList favourites;
    for (const Bookmark &link : history(History::BrowserFavorites)->links())
        favourites.append(link.text);
    EXPECT_TRUE(favourites.contains(QStringLiteral("Getting Started")));
    const qsizetype offered = history(History::BrowserFavoritesAutoAdded)->links().size();
    EXPECT_EQ(offered, favourites.size());

    // The Error List shows what the language host's error list holds: the log's diagnostics.
    auto *errors = window->findChild<ErrorsWindow *>(QStringLiteral("$ide_errors_window"));
    ASSERT_TRUE(errors);
    EXPECT_EQ(errors->list()->emptyText(), QStringLiteral("No issues"));
    BuildLogItem *group = log->beginGroup(QStringLiteral("Building"), 0);
    log->addMessage(QStringLiteral("Compiling 'main.c'"));
    log->addResult(group, Bookmark(QStringLiteral("/src/main.c"), 7, 3, QStringLiteral("E2054: illegal expression"),
                                   Bookmark::Error),
                   0, -1, 0);
    log->addResult(group, Bookmark(QStringLiteral("/src/main.c"), 2, 1, QStringLiteral("W1001: unused"),
                                   Bookmark::Warning),
                   0, -1, 0);
    host->refreshDiagnosticMarks();
    ASSERT_EQ(host->errorList().size(), 2);
    QStringList listed;
    for (const Bookmark &link : errors->store()->query(BookmarkQuery{0, 24, 0}, 0))
        listed.append(link.text);
    EXPECT_EQ(listed, (QStringList{QStringLiteral("E2054: illegal expression"), QStringLiteral("W1001: unused")}));

    // Find References reaches the References window, and a solution may close while it is idle.
    EXPECT_TRUE(window->findChild<ReferencesWindow *>(QStringLiteral("$ide_references_window")));
    EXPECT_FALSE(window->sessionController().referencesSearching());

    // The Pending Changes window stands in its row's place, empty until statuses come.
    auto *pending = window->findChild<PendingChangesWindow *>(QStringLiteral("$ide_pending_changes"));
    ASSERT_TRUE(pending);
    EXPECT_EQ(pending->title(), QStringLiteral("Pending Changes"));
    EXPECT_EQ(pending->list()->emptyText(), QStringLiteral("No changes"));
    EXPECT_EQ(pending->defaultDockSite(QStringLiteral("Standard")), QStringLiteral("DockBottom"));
    // Its commands are copies of the command set's.
    ASSERT_TRUE(pending->command(SccCommit));
    EXPECT_EQ(pending->command(SccCommit)->objectName(), QStringLiteral("PendingChangesCommit"));
    EXPECT_FALSE(pending->command(SccCommit)->isEnabled());
}

TEST_F(StartupWindowTest, TheSessionKeysAreRegistered)
{
    make();
    const QStringList expected = {
        "Bookmarks", "Breakpoints", "ExecutionProfileWindow", "FrameBufferWindow", "Memory1",   "Memory2",
        "Memory3",   "Memory4",     "Register1",              "Register2",         "Register3", "Register4",
        "TargetWindow", "TraceWindow", "Watch1",              "Watch2",            "Watch3",    "Watch4"};
    EXPECT_EQ(window->sessionController().sessionObjects().keys(), expected);
}

TEST_F(StartupWindowTest, TheEightHistoryMenusAreRegisteredAndListTheirHistory)
{
    make();
    createHistoryMenus(window.get());
    for (const HistoryMenuRow &row : historyMenuRows)
        EXPECT_TRUE(qobject_cast<HistoryMenu *>(GUIBuilder::findObject(QString::fromLatin1(row.name)))) << row.name;

    QTemporaryDir disk;
    QStringList files;
    HistoryManager *visits = history(History::File);
    ASSERT_TRUE(visits);
    visits->clear();
    for (const char *name : {"first.c", "second.c"}) {
        files << disk.filePath(QString::fromLatin1(name));
        QFile file(files.last());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("int x;\n");
        file.close();
        visits->recordVisit(Bookmark(files.last(), 1, 0, QStringLiteral("int x;"), Bookmark::None));
    }
    auto *recent = qobject_cast<HistoryMenu *>(GUIBuilder::findObject(QStringLiteral("RecentFilesMenu")));
    ASSERT_TRUE(recent);
    recent->populateMenu();
    ASSERT_EQ(recent->listedEntries().size(), 2);
    const LinkPresenter shortened(7, 4);
    QStringList items;
    int headings = 0;
    for (QAction *action : recent->actions()) {
        if (qobject_cast<QWidgetAction *>(action))
            ++headings;  // the day's heading
        else if (!action->isSeparator())
            items << action->text();
    }
    EXPECT_EQ(headings, 1);
    ASSERT_EQ(items.size(), 2);
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(items[i].endsWith(shortened.itemText(recent->listedEntries()[i]))) << items[i].toStdString();

    // Choosing an entry opens it.
    const QString chosen = recent->listedEntries()[1].location;
    recent->selectMenuItem(1);
    EXPECT_TRUE(window->editorController().findOpenEditor(FilePath(chosen)));
}

TEST_F(StartupWindowTest, TheHostFlavourHasNoTargetsWindow)
{
    make(false);
    EXPECT_EQ(docks.size(), 48);
    EXPECT_FALSE(window->findChild<KestDockWindow *>(QStringLiteral("$ide_targets_window")));
    EXPECT_FALSE(window->sessionController().sessionObjects().contains(QStringLiteral("TargetWindow")));
}

TEST_F(StartupWindowTest, WithoutASolutionTheWelcomePerspectiveShows)
{
    make();
    window->show();
    window->setPerspective(QStringLiteral("Welcome"));
    auto *dashboard = window->findChild<KestDockWindow *>(QStringLiteral("$ide_dashboard_window"));
    auto *output = window->findChild<KestDockWindow *>(QStringLiteral("$ide_output_window"));
    ASSERT_TRUE(dashboard && output);
    EXPECT_EQ(window->currentPerspective(), QStringLiteral("Welcome"));
    EXPECT_TRUE(dashboard->isVisible());
    EXPECT_FALSE(output->isVisible());
    window->setPerspective(QStringLiteral("Standard"));
    EXPECT_TRUE(output->isVisible());
    EXPECT_FALSE(dashboard->isVisible());
}

// Start-up brings the Output and Source Navigator windows to the front of their groups; a window
// closed in its group is not opened by that.
TEST_F(StartupWindowTest, RaiseInGroupFrontsAnOpenWindowWithoutOpeningAClosedOne)
{
    make();
    // As at start-up: a perspective chosen (the window begins in none that is applied).
    window->setPerspective(QStringLiteral("Welcome"));
    window->setPerspective(QStringLiteral("Standard"));
    window->restoreAndShow();
    QCoreApplication::processEvents();
    auto *output = window->findChild<KestDockWindow *>(QStringLiteral("$ide_output_window"));
    auto *find = window->findChild<KestDockWindow *>(QStringLiteral("$ide_find_window"));
    auto *errors = window->findChild<KestDockWindow *>(QStringLiteral("$ide_errors_window"));
    ASSERT_TRUE(output && find && errors);
    WindowGroup *group = enclosingWindowGroup(output);
    ASSERT_TRUE(group);
    ASSERT_EQ(enclosingWindowGroup(find), group);
    ASSERT_EQ(enclosingWindowGroup(errors), group);
    window->showWindow(find);
    window->hideWindow(errors);
    ASSERT_EQ(group->currentWidget(), find);
    window->raiseInGroup(output);
    EXPECT_EQ(group->currentWidget(), output);
    EXPECT_TRUE(output->isVisible());
    EXPECT_FALSE(find->isVisible());
    window->raiseInGroup(errors);
    EXPECT_EQ(group->currentWidget(), output);
    EXPECT_FALSE(errors->isVisible());
    window->raiseInGroup(nullptr);
}

namespace {

// The editor group's share of the central column's height.
double editorShare(KestrumWindow &window)
{
    auto *edit = window.findChild<QWidget *>(QStringLiteral("DockEditLeft"));
    auto *central = window.findChild<QWidget *>(QStringLiteral("Central Splitter"));
    return edit && central && central->height() > 0 ? double(edit->height()) / central->height() : 0.0;
}

} // namespace

TEST_F(StartupWindowTest, TheFirstStartTakesMostOfTheScreen)
{
    make();
    // As at start-up: a perspective switch before the window has its size.
    window->setPerspective(QStringLiteral("Welcome"));
    window->setPerspective(QStringLiteral("Standard"));
    auto *editor = window->editorController().createCodeEditor();
    editor->setText(QStringLiteral("int main(void)\n{\n    return 0;\n}\n"));
    window->showEditor(editor);
    window->restoreAndShow();
    QCoreApplication::processEvents();
    QScreen *screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const QRect available = screen->availableGeometry();
    // Maximized where a window manager does it, and a normal place of most of the screen.
    EXPECT_TRUE(window->isMaximized() || window->width() >= available.width() * 8 / 10);
    EXPECT_GE(window->windowEvents().normalGeometry.width(), available.width() * 8 / 10);
    EXPECT_GE(window->windowEvents().normalGeometry.height(), available.height() * 8 / 10);
    EXPECT_TRUE(available.contains(window->windowEvents().normalGeometry));
    EXPECT_GE(editorShare(*window), 0.6) << "the editor is squeezed";
    auto *output = window->findChild<KestDockWindow *>(QStringLiteral("$ide_output_window"));
    ASSERT_TRUE(output && output->isVisible());
    EXPECT_GE(output->height(), 60) << "Output has its room too";
}

// Reset Window Layout puts the tool windows back at their standard sites; the document in front
// stays in front (in the Welcome perspective the dashboard shares its site).
TEST_F(StartupWindowTest, ResetWindowLayoutKeepsTheDocumentInFront)
{
    make();
    window->setPerspective(QStringLiteral("Welcome"));
    auto *editor = window->editorController().createCodeEditor();
    window->showEditor(editor);
    window->restoreAndShow();
    QCoreApplication::processEvents();
    auto *news = window->findChild<KestDockWindow *>(QStringLiteral("$ide_latest_news_window"));
    ASSERT_TRUE(news && news->isVisible());
    news->close();
    ASSERT_FALSE(news->isVisible());

    window->windowResetLayout();
    EXPECT_TRUE(news->isVisible());
    EXPECT_TRUE(editor->isVisible());
    EXPECT_GE(editorShare(*window), 0.6);
}

TEST_F(StartupWindowTest, SixteenBuildersWriteIntoTheMainBuildLog)
{
    make();
    BuildLog *log = window->buildController().buildLog();
    ASSERT_NE(log, nullptr);
    EXPECT_EQ(log->objectName(), QStringLiteral("#Build_Log"));
    for (int i = 0; i < 16; ++i) {
        KestBuilder *builder = window->buildController().builder(i);
        ASSERT_NE(builder, nullptr);
        EXPECT_EQ(builder->number(), i + 1);
        EXPECT_EQ(builder->log(), log);
    }
    EXPECT_EQ(window->buildController().builder(16), nullptr);
}

TEST_F(StartupWindowTest, WhileBusyOnlyTheStopButtonAndEscapeGetThrough)
{
    make();
    window->show();
    auto *edit = new QLineEdit(window.get());
    auto *button = new QPushButton(QStringLiteral("Build"), window.get());
    auto *stop = new QPushButton(QStringLiteral("Stop"), window.get());
    stop->setObjectName(QStringLiteral("stop-button"));
    for (QWidget *w : {static_cast<QWidget *>(edit), static_cast<QWidget *>(button), static_cast<QWidget *>(stop)})
        w->show();
    QSignalSpy clicked(button, &QPushButton::clicked);
    QSignalSpy stopped(stop, &QPushButton::clicked);
    edit->setFocus();

    app.setBusy(true);
    QTest::keyClicks(edit, QStringLiteral("abc"));
    QTest::mouseClick(button, Qt::LeftButton);
    QTest::mouseClick(stop, Qt::LeftButton);
    EXPECT_TRUE(edit->text().isEmpty());
    EXPECT_EQ(clicked.count(), 0);
    EXPECT_EQ(stopped.count(), 1);
    EXPECT_FALSE(window->buildController().cancelRequested());
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_TRUE(window->buildController().cancelRequested());

    app.setBusy(false);
    QTest::keyClicks(edit, QStringLiteral("abc"));
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(edit->text(), QStringLiteral("abc"));
    EXPECT_EQ(clicked.count(), 1);
}

TEST_F(StartupWindowTest, FOneStillReachesTheWidget)
{
    make();
    window->show();
    auto *edit = new QLineEdit(window.get());
    edit->show();
    struct Counter : QObject {
        int f1 = 0;
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F1)
                ++f1;
            return false;
        }
    } counter;
    edit->installEventFilter(&counter);
    QTest::keyClick(edit, Qt::Key_F1);
    EXPECT_EQ(counter.f1, 1);
}

TEST(KestApplication, DeferredEventsAreDeliveredOnlyToLiveReceivers)
{
    KestApplication &app = startupApp();
    QAction action;
    QSignalSpy triggered(&action, &QAction::triggered);
    QCoreApplication::postEvent(&app, new DeferredAction(&action, "trigger"));
    auto *doomed = new QAction;
    QCoreApplication::postEvent(&app, new DeferredAction(doomed, "trigger"));
    delete doomed;
    EXPECT_EQ(triggered.count(), 0) << "nothing runs before the queue is worked";
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(triggered.count(), 1);

    QWidget top;
    auto *first = new QLineEdit(&top);
    auto *second = new QLineEdit(&top);
    top.show();
    QApplication::setActiveWindow(&top);
    first->setFocus();
    QCoreApplication::postEvent(&app, new DeferredFocusEvent(second));
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(second->hasFocus());
}

TEST(KestApplication, TheInstanceIdNamesMakerTitleAndVersion)
{
    startupApp();
    EXPECT_EQ(KestApplication::singleInstanceId(), QStringLiteral("Drevik Limited Kestrum for MSP430 3.1"));
}

TEST(KestApplication, UsbArrivalAndRemovalReachTheApplicationSignal)
{
    KestApplication &app = startupApp();
    int fds[2];
    ASSERT_EQ(::pipe2(fds, O_NONBLOCK), 0);
    app.watchDevices(std::make_unique<PipeDeviceSource>(fds[0]));
    QSignalSpy changes(&app, &KestApplication::deviceChange);
    ASSERT_EQ(::write(fds[1], "+", 1), 1);
    ASSERT_TRUE(changes.wait(10000));
    ASSERT_EQ(::write(fds[1], "-", 1), 1);
    for (int i = 0; i < 100 && changes.count() < 2; ++i)
        changes.wait(100);
    ::close(fds[1]);
    ASSERT_EQ(changes.count(), 2);
    EXPECT_EQ(changes.at(0), (QList<QVariant>{0, 0}));
    EXPECT_EQ(changes.at(1), (QList<QVariant>{0, 1}));
}

TEST(CommandLine, SettingsAndDefinesApplyInOrder)
{
    startupApp();
    KitSettings env;
    KestrumArgParse parser;
    const char *words[] = {"-set-setting", "Environment/Splash Screen=2", "-set-setting", "Environment/Splash Screen=0",
                           "-set-setting", "Environment/Status Bar=",     "-D",           "GONE",
                           "-D",           "KEPT=1",                      "-D",           "KEPT=2"};
    const int count = int(std::size(words));
    parser.parse(count, const_cast<char **>(words), 0);
    parser.parse(count, const_cast<char **>(words), 1);
    ASSERT_EQ(parser.errorCount(), 0);

    const QString statusBar = env.settings->catalogueSetting(QStringLiteral("Environment/Status Bar"))->value();
    applySettingOverrides(parser, *env.settings);
    EXPECT_EQ(splashSetting(), 0) << "the later pair wins, and there is no splash";
    EXPECT_EQ(env.settings->catalogueSetting(QStringLiteral("Environment/Status Bar"))->value(), statusBar);

    MacroSystem macros;
    macros.setGlobalMacro(QStringLiteral("GONE"), QStringLiteral("here"));
    applyDefines(parser, macros);
    EXPECT_FALSE(macros.globalMacros().contains(QStringLiteral("GONE")));
    EXPECT_EQ(macros.globalMacros().value(QStringLiteral("KEPT")), QStringLiteral("2"));
}

// Editor settings given on the command line reach an editor opened afterwards, each language
// its own indentation.
TEST_F(StartupWindowTest, EditorSettingsFromTheCommandLineShowInTheEditor)
{
    make();
    KestrumArgParse parser;
    const char *words[] = {"-set-setting", "Text Editor/Indent/C and C++/Tab Size=3",
                           "-set-setting", "Text Editor/Indent/Assembly Language/Tab Size=12",
                           "-set-setting", "Text Editor/Line Number Mode=Off",
                           "-set-setting", "Text Editor/Highlight Cursor Line=Yes"};
    const int count = int(std::size(words));
    parser.parse(count, const_cast<char **>(words), 0);
    parser.parse(count, const_cast<char **>(words), 1);
    ASSERT_EQ(parser.errorCount(), 0);
    applySettingOverrides(parser, *env->settings);

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Case {
        const char *file;
        int tabSize;
    };
    for (const Case &c : {Case{"main.c", 3}, Case{"start.s43", 12}}) {
        const QString path = dir.filePath(QLatin1String(c.file));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("\tx\n");
        file.close();
        auto *editor = qobject_cast<KestCodeEdit *>(window->editorController().createCodeEditor());
        ASSERT_NE(editor, nullptr);
        ASSERT_TRUE(editor->load(FilePath(path)));
        window->showEditor(editor);
        EXPECT_EQ(editor->tabSize(), c.tabSize) << c.file;
        EXPECT_EQ(editor->lineNumberMode(), 0) << c.file;
        EXPECT_TRUE(editor->highlightCursorLine()) << c.file;
    }
}

TEST_F(StartupWindowTest, ADataTipWhileStoppedShowsInTheIdeEditorEscaped)
{
    FakeDebugger debugger;
    debugger.frames.push_back(std::make_unique<Frame>());
    QStringList asked;
    debugger.evaluator = [&asked](const EvaluationContext &context, const QString &name, const QString &expression,
                                  VariableListBuilder *builder) {
        asked << QStringLiteral("%1 line %2").arg(expression).arg(context.line);
        builder->addItem(name, expression, ExpressionValue::fromSigned(3, 2), QStringLiteral("int"), QString());
        return true;
    };
    make(true, &debugger);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("main.c"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("int r;\nint f(int a, int b) { return a<b; }\n");
    file.close();
    auto *editor = qobject_cast<KestCodeEdit *>(window->editorController().createCodeEditor());
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(editor->load(FilePath(path)));
    window->editorController().addEditor(editor, nullptr);
    editor->resize(600, 400);
    window->setState(KestWindow::Running);
    window->setState(KestWindow::Stopped);

    // "a<b" is selected on the second line and the mouse rests on "<".
    editor->selectRange({1, 29}, {1, 32});
    const QPoint over(editor->textLeft() + editor->columnX({1, 30}) + 2, editor->lineRect(1).center().y());
    QHelpEvent event(QEvent::ToolTip, over, editor->mapToGlobal(over));
    QApplication::sendEvent(editor, &event);
    EXPECT_EQ(asked, QStringList{QStringLiteral("a<b line 2")});
    ASSERT_TRUE(QToolTip::isVisible());
    EXPECT_TRUE(QToolTip::text().startsWith(QStringLiteral("<center><b>&nbsp;&nbsp;&nbsp;<u>a&lt;b</u>")))
        << QToolTip::text().toStdString();
    EXPECT_TRUE(QToolTip::text().endsWith(QStringLiteral("</table>"))) << QToolTip::text().toStdString();
    QToolTip::hideText();

    // Without a frame there is nothing to evaluate in: no tip at all.
    debugger.frames.clear();
    asked.clear();
    QHelpEvent again(QEvent::ToolTip, over, editor->mapToGlobal(over));
    QApplication::sendEvent(editor, &again);
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_TRUE(editor->marginTipText().isEmpty());
    window.reset();  // before the debugger it asks goes
}

TEST_F(StartupWindowTest, AnIdeExceptionInAnEventIsShownAndTheLoopGoesOn)
{
    make();
    window->show();
    app.setExceptionHandler([this](std::exception_ptr e) { return reportEventException(e, window.get()); });
    QString shown;
    // The error box is modal; it is read and closed from inside its own loop.
    QTimer::singleShot(0, [] { throw HException("target not responding"); });
    QTimer::singleShot(200, [&shown] {
        if (auto *box = qobject_cast<KestMessageBox *>(QApplication::activeModalWidget())) {
            shown = box->textLabel()->text();
            box->reject();
        }
    });
    QEventLoop loop;
    bool ranAfter = false;
    QTimer::singleShot(400, [&] {
        ranAfter = true;
        loop.quit();
    });
    EXPECT_EQ(loop.exec(), 0);
    EXPECT_TRUE(ranAfter);
    EXPECT_TRUE(shown.contains(QStringLiteral("target not responding"))) << shown.toStdString();
    EXPECT_NO_THROW(app.rethrowPendingException());
    app.setExceptionHandler(nullptr);
}

// A solution of one executable project for a host flavour, its program at a given path.
QString writeHostSolution(const QTemporaryDir &dir, const char *platform, const QString &program)
{
    const QString path = dir.filePath(QStringLiteral("host.kxp"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write(QStringLiteral("<!DOCTYPE Kestrum_Project_File>\n"
                              "<solution Name=\"Host\" version=\"2\">\n"
                              "  <configuration Name=\"Common\" Platform=\"%1\" />\n"
                              "  <configuration Name=\"Debug\" />\n"
                              "  <project Name=\"App\">\n"
                              "    <configuration Name=\"Common\" project_type=\"Executable\" build_output_file_name=\"%2\" />\n"
                              "    <file file_name=\"main.c\" />\n"
                              "  </project>\n"
                              "</solution>\n")
                   .arg(QLatin1String(platform), program)
                   .toUtf8());
    return path;
}

// The flavour window start-up makes for the words of a command line.
struct FlavourWindow {
    // The process's macros, which the window's start defines again.
    struct Macros {
        MacroSystem system;
        Macros() { setMacroSystem(&system); }
        ~Macros() { setMacroSystem(nullptr); }
    } macros;
    std::unique_ptr<StandardProjectSystem> projects;
    std::unique_ptr<KestWindow> window;
    QString title = productTitle();
    bool withTargets = true;

    explicit FlavourWindow(const QByteArray &flags)
    {
        const QList<QByteArray> words = flags.split(' ');
        std::vector<const char *> argv;
        for (const QByteArray &word : words)
            argv.push_back(word.constData());
        KestrumArgParse parser;
        parser.parse(int(argv.size()), argv.data(), 0);
        parser.parse(int(argv.size()), argv.data(), 1);
        ProjectSystem *shown = nullptr;
        window = createFlavourWindow(parser, projects, shown, withTargets);
        EXPECT_EQ(shown, projects.get());
    }
    // Opens the solution in the window as start-up would have it: builders, tool windows.
    void open(const QString &solution)
    {
        window->buildController().createBuilders();
        createDockWindows(window.get(), withTargets);
        window->setDisplayEnabled(true);
        window->loadSolution(FilePath(solution));
        window->refreshState();
    }
    ~FlavourWindow()
    {
        window.reset();
        setProjectSystem(nullptr);
        projects.reset();
        setProductTitle(title);
        defineSystemMacros(installationDirectory());
    }
};

bool commandEnabled(const char *name)
{
    KestAction *command = GUIBuilder::findCommand(QLatin1String(name));
    return command && command->isEnabled();
}

// Builds a small host program with the workstation's gcc; empty when it cannot.
QString buildHostProgram(const QTemporaryDir &dir, const char *name, const char *source)
{
    const QString c = dir.filePath(QLatin1String(name) + QStringLiteral(".c"));
    QFile file(c);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write(source);
    file.close();
    const QString out = dir.filePath(QLatin1String(name));
    QProcess gcc;
    gcc.start(QStringLiteral("gcc"), {QStringLiteral("-o"), out, c});
    return gcc.waitForFinished(60000) && gcc.exitCode() == 0 ? out : QString();
}

bool waitForState(KestWindow &window, int state, int milliseconds = 10000)
{
    QElapsedTimer clock;
    clock.start();
    while (window.ideState() != state && clock.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return window.ideState() == state;
}

// The MSP430 window's Platform is its project system's name, the value its projects' Platform
// property holds, as each host flavour's is.
TEST_F(StartupWindowTest, MSP430WindowsPlatformIsItsProjectSystemsName)
{
    GUIBuilder::clearDictionary();
    builder = std::make_unique<GUIBuilder>();
    ASSERT_TRUE(builder->load(QStringLiteral(TARVEX_SOURCE_DIR "/ide/commands/data/kest.xml")));
    env = std::make_unique<KitSettings>();
    MacroSystem system;
    setMacroSystem(&system);
    {
        const char *argv[] = {"kestrum"};
        KestrumArgParse parser;
        parser.parse(1, argv, 0);
        parser.parse(1, argv, 1);
        std::unique_ptr<StandardProjectSystem> projects;
        ProjectSystem *shown = nullptr;
        bool withTargets = false;
        std::unique_ptr<KestWindow> msp430 = createFlavourWindow(parser, projects, shown, withTargets);
        ASSERT_NE(shown, nullptr);
        EXPECT_TRUE(withTargets);
        EXPECT_EQ(shown->platformName(), QStringLiteral("MSP430"));
        EXPECT_EQ(macroSystem()->expandSystemMacros(QStringLiteral("$(Platform)")), QStringLiteral("MSP430"));
    }
    setMacroSystem(nullptr);
}

// The host flavours as start-up makes them: the title's mark, Platform from their project
// system (the process's while the window lives), their diagnostic parser, no program file, no
// Targets window, and the debug commands each offers on an executable project: only the run
// commands for the GCC flavour, also start and attach for the Win32 one, neither verify nor
// memory location.
TEST_F(StartupWindowTest, HostFlavourWindowsHaveTheirTitlePlatformAndDebugCommands)
{
    GUIBuilder::clearDictionary();
    builder = std::make_unique<GUIBuilder>();
    ASSERT_TRUE(builder->load(QStringLiteral(TARVEX_SOURCE_DIR "/ide/commands/data/kest.xml")));
    env = std::make_unique<KitSettings>();
    const struct {
        const char *flags;
        const char *suffix;
        const char *platform;
        bool win32;
    } cases[] = {{"-gcc -host", " (HOST-GCC)", "W32_GCC", false}, {"-cl", " (WIN32-CL)", "W32", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.flags);
        QTemporaryDir dir;
        const QString title = productTitle();
        {
            FlavourWindow flavour(c.flags);
            ASSERT_TRUE(flavour.window && flavour.projects);
            EXPECT_EQ(c.win32, qobject_cast<W32KestrumWindow *>(flavour.window.get()) != nullptr);
            EXPECT_EQ(!c.win32, qobject_cast<GCCKestrumWindow *>(flavour.window.get()) != nullptr);
            EXPECT_EQ(projectSystem(), flavour.projects.get());
            EXPECT_FALSE(flavour.withTargets);
            EXPECT_EQ(productTitle(), title + QLatin1String(c.suffix));
            EXPECT_EQ(macroSystem()->expandSystemMacros(QStringLiteral("$(Platform)")), QLatin1String(c.platform));
            std::unique_ptr<DiagnosticParser> diagnostics(flavour.window->createDiagnosticParser());
            if (c.win32)
                EXPECT_NE(dynamic_cast<CLDiagnosticParser *>(diagnostics.get()), nullptr);
            else
                EXPECT_NE(dynamic_cast<GCCDiagnosticParser *>(diagnostics.get()), nullptr);
            EXPECT_EQ(flavour.window->createObjectFileInterface(QStringLiteral("/w/App.exe")), nullptr);
            ASSERT_NE(flavour.window->currentDebugger(), nullptr);
            EXPECT_EQ(flavour.window->currentDebugger()->frameCount(), 0);
            EXPECT_TRUE(flavour.window->confirmStopDebugging());

            flavour.open(writeHostSolution(dir, c.platform, dir.filePath(QStringLiteral("App.exe"))));
            ASSERT_TRUE(flavour.projects->hasSolution());
            EXPECT_TRUE(flavour.window->windowTitle().contains(QLatin1String(c.suffix)))
                << flavour.window->windowTitle().toStdString();
            for (const char *command :
                 {"Debug.StartActive", "DebugStepIntoActive", "DebugResetActive", "DebugAttachActive", "BuildAndDebug"})
                EXPECT_EQ(commandEnabled(command), c.win32) << command;
            // Both run the program on the workstation.
            for (const char *command : {"DebugDownloadActive", "DebugExecuteActive", "BuildAndRun"})
                EXPECT_TRUE(commandEnabled(command)) << command;
            for (const char *command : {"DebugVerifyActive", "DebugLocateMemory", "Debug.Restart"})
                EXPECT_FALSE(commandEnabled(command)) << command;
            // The GCC flavour's start does nothing at all.
            if (!c.win32) {
                flavour.window->debugStartActiveClicked();
                EXPECT_EQ(flavour.window->ideState(), int(KestWindow::Idle));
            }
        }
        EXPECT_EQ(projectSystem(), nullptr);
        EXPECT_EQ(productTitle(), title);
    }
    builder.reset();
    GUIBuilder::clearDictionary();
}

// A Win32 session on a program that faults: Start Debugging stops on the fault, Continue
// passes it on and the program's end ends the session; Stop ends the program with the
// session; a program that cannot be started gives "failed to CreateProcess" and no session.
TEST_F(StartupWindowTest, Win32SessionsStopOnFaultsAndLeaveNoProcess)
{
    GUIBuilder::clearDictionary();
    builder = std::make_unique<GUIBuilder>();
    ASSERT_TRUE(builder->load(QStringLiteral(TARVEX_SOURCE_DIR "/ide/commands/data/kest.xml")));
    env = std::make_unique<KitSettings>();
    QTemporaryDir dir;
    const QString program = buildHostProgram(dir, "fault", "int main(void) { *(volatile int *)0 = 1; return 0; }\n");
    ASSERT_FALSE(program.isEmpty()) << "gcc could not build the program";
    {
        FlavourWindow flavour("-cl");
        auto *window = qobject_cast<W32KestrumWindow *>(flavour.window.get());
        ASSERT_NE(window, nullptr);
        flavour.open(writeHostSolution(dir, "W32", program));
        ASSERT_TRUE(commandEnabled("Debug.StartActive"));

        window->debugStartActiveClicked();
        EXPECT_TRUE(window->pollTimer().isActive());
        ASSERT_TRUE(waitForState(*window, KestWindow::Stopped));
        EXPECT_TRUE(window->debugger().isStopped());
        EXPECT_EQ(window->debugger().process().stopSignal(), SIGSEGV);
        EXPECT_TRUE(window->windowTitle().contains(QStringLiteral("(Stopped)"))) << window->windowTitle().toStdString();
        const pid_t first = window->debugger().process().pid();
        ASSERT_TRUE(commandEnabled("Debug.Continue"));
        window->debugContinueClicked();
        ASSERT_TRUE(waitForState(*window, KestWindow::Idle));
        EXPECT_EQ(window->debugger().process().exitStatus(), -SIGSEGV);
        EXPECT_FALSE(window->pollTimer().isActive());
        EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/proc/%1").arg(first)));

        window->debugStartActiveClicked();
        ASSERT_TRUE(waitForState(*window, KestWindow::Stopped));
        const pid_t second = window->debugger().process().pid();
        ASSERT_TRUE(QFileInfo::exists(QStringLiteral("/proc/%1").arg(second)));
        ASSERT_TRUE(commandEnabled("Debug.Stop"));
        window->debugStopClicked();
        EXPECT_EQ(window->ideState(), int(KestWindow::Idle));
        EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/proc/%1").arg(second)));

        // A program that ends by itself ends the session without a stop; Execute runs one
        // untraced, on its own, and the session state does not change.
        const QString mark = dir.filePath(QStringLiteral("ran"));
        const QString writer = buildHostProgram(
            dir, "writer",
            QStringLiteral("#include <stdio.h>\nint main(void) { FILE *f = fopen(\"%1\", \"a\"); if (!f) return 1;\n"
                           "  fputs(\"ran\\n\", f); fclose(f); return 0; }\n")
                .arg(mark)
                .toUtf8()
                .constData());
        ASSERT_FALSE(writer.isEmpty());
        flavour.open(writeHostSolution(dir, "W32", writer));
        window->debugStartActiveClicked();
        bool stopped = false;
        QElapsedTimer session;
        session.start();
        while (window->ideState() != KestWindow::Idle && session.elapsed() < 10000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
            stopped = stopped || window->ideState() == KestWindow::Stopped;
        }
        EXPECT_EQ(window->ideState(), int(KestWindow::Idle));
        EXPECT_FALSE(stopped);
        EXPECT_EQ(window->debugger().process().exitStatus(), 0);
        window->debugExecuteActiveClicked();
        EXPECT_EQ(window->ideState(), int(KestWindow::Idle));
        EXPECT_FALSE(window->debugger().process().isRunning());
        QElapsedTimer clock;
        clock.start();
        auto runs = [&] {
            QFile file(mark);
            return file.open(QIODevice::ReadOnly) ? file.readAll().count("ran") : 0;
        };
        while (runs() < 2 && clock.elapsed() < 10000)
            QThread::msleep(10);
        EXPECT_EQ(runs(), 2);

        QFile::remove(writer);
        try {
            window->debugStartActiveClicked();
            ADD_FAILURE() << "a missing program started";
        } catch (const HException &error) {
            EXPECT_EQ(error.message(), "failed to CreateProcess");
        }
        EXPECT_EQ(window->ideState(), int(KestWindow::Idle));
        EXPECT_FALSE(window->pollTimer().isActive());
        EXPECT_THROW(window->debugExecuteActiveClicked(), HException);
    }
    builder.reset();
    GUIBuilder::clearDictionary();
}

// Each fault a Win32 session stops on, through the window as the commands drive it: the
// session stops with the signal gdb names for the same program, and Continue passes the fault
// on, so the program ends as it would unattended (a trap is a breakpoint: the program goes on).
TEST_F(StartupWindowTest, Win32SessionsStopOnEveryFaultSignal)
{
    GUIBuilder::clearDictionary();
    builder = std::make_unique<GUIBuilder>();
    ASSERT_TRUE(builder->load(QStringLiteral(TARVEX_SOURCE_DIR "/ide/commands/data/kest.xml")));
    env = std::make_unique<KitSettings>();
    const struct {
        const char *name;
        const char *source;
        int signal;
        const char *gdbName;
        int unattended;
    } cases[] = {
        {"fpe", "int main(void) { volatile int a = 1, b = 0; return a / b; }\n", SIGFPE, "SIGFPE", -SIGFPE},
        {"ill", "int main(void) { __builtin_trap(); return 0; }\n", SIGILL, "SIGILL", -SIGILL},
        {"bus",
         "#include <stdio.h>\n#include <sys/mman.h>\n"
         "int main(void) { FILE *f = tmpfile(); if (!f) return 2;\n"
         "  volatile char *p = mmap(0, 4096, PROT_READ, MAP_SHARED, fileno(f), 0);\n"
         "  if (p == MAP_FAILED) return 3; return p[0]; }\n",
         SIGBUS, "SIGBUS", -SIGBUS},
        {"trap", "int main(void) { __asm__ volatile(\"int3\"); return 3; }\n", SIGTRAP, "SIGTRAP", 3},
    };
    QTemporaryDir dir;
    FlavourWindow flavour("-cl");
    auto *window = qobject_cast<W32KestrumWindow *>(flavour.window.get());
    ASSERT_NE(window, nullptr);
    bool opened = false;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString program = buildHostProgram(dir, c.name, c.source);
        ASSERT_FALSE(program.isEmpty());
        QProcess gdb;
        gdb.start(QStringLiteral("gdb"), {QStringLiteral("-batch"), QStringLiteral("-nx"), QStringLiteral("-ex"),
                                          QStringLiteral("run"), program});
        gdb.waitForFinished(60000);
        const QString said = QString::fromLocal8Bit(gdb.readAllStandardOutput());
        EXPECT_TRUE(said.contains(QStringLiteral("Program received signal ") + QLatin1String(c.gdbName)))
            << said.toStdString();
        if (!opened) {
            flavour.open(writeHostSolution(dir, "W32", dir.filePath(QStringLiteral("program"))));
            opened = true;
        }
        QFile::remove(dir.filePath(QStringLiteral("program")));
        ASSERT_TRUE(QFile::copy(program, dir.filePath(QStringLiteral("program"))));
        window->debugStartActiveClicked();
        ASSERT_TRUE(waitForState(*window, KestWindow::Stopped));
        EXPECT_EQ(window->debugger().process().stopSignal(), c.signal);
        window->debugContinueClicked();
        ASSERT_TRUE(waitForState(*window, KestWindow::Idle));
        EXPECT_EQ(window->debugger().process().exitStatus(), c.unattended);
    }
    builder.reset();
    GUIBuilder::clearDictionary();
}

// Last in the file: ending the loops leaves the application's quit mark set, so no event loop of
// a later test in the same process would run.
TEST(EventLoopExceptions, AnyOtherExceptionEndsTheLoopsAndComesBackOut)
{
    KestApplication &app = startupApp();
    app.setExceptionHandler([](std::exception_ptr e) { return reportEventException(e, nullptr); });
    QTimer::singleShot(0, [] { throw std::runtime_error("bad state"); });
    QEventLoop loop;
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    EXPECT_EQ(loop.exec(), 1);
    EXPECT_THROW(app.rethrowPendingException(), std::runtime_error);
    app.setExceptionHandler(nullptr);
}

// The window's project system reads its templated projects from the list start-up makes once:
// the -templatesfile list as given, else the default list over the flavour's own file.
TEST_F(StartupWindowTest, FlavourWindowsAreHandedTheTemplateList)
{
    GUIBuilder::clearDictionary();
    builder = std::make_unique<GUIBuilder>();
    ASSERT_TRUE(builder->load(QStringLiteral(TARVEX_SOURCE_DIR "/ide/commands/data/kest.xml")));
    env = std::make_unique<KitSettings>();
    const struct {
        const char *flags;
        const char *list;
        const char *file;
    } cases[] = {{"-cl -templatesfile /t/mine.xml;/t/*/more.xml", "/t/mine.xml;/t/*/more.xml", ""},
                 {"-cl", nullptr, "host_project_templates"},
                 {"-gcc -host", nullptr, "host_project_templates"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.flags);
        FlavourWindow flavour(c.flags);
        ASSERT_TRUE(flavour.projects);
        const QString expected =
            c.list ? QLatin1String(c.list) : macroSystem()->expandSystemMacros(defaultProjectTemplateFiles());
        EXPECT_EQ(flavour.projects->projectTemplateFiles(), expected);
        EXPECT_EQ(macroSystem()->systemMacro(QStringLiteral("PROJECT_TEMPLATE_FILE")), QLatin1String(c.file));
        if (!c.list)
            EXPECT_TRUE(expected.contains(QLatin1String(c.file) + QLatin1String(".xml;"))) << expected.toStdString();
    }
}

// The MSP430 window is the IDE's: the process's project system is its own while it lives, and
// it knows the native toolchain's files.
TEST_F(StartupWindowTest, TheMSP430WindowHoldsTheProjectSystemAndTheNativeFileTypes)
{
    GUIBuilder::clearDictionary();
    builder = std::make_unique<GUIBuilder>();
    ASSERT_TRUE(builder->load(QStringLiteral(TARVEX_SOURCE_DIR "/ide/commands/data/kest.xml")));
    env = std::make_unique<KitSettings>();
    {
        MSP430KestrumWindow msp430(MSP430KestrumWindow::standardTemplatesFile());
        ASSERT_NE(msp430.msp430ProjectSystem(), nullptr);
        EXPECT_EQ(projectSystem(), msp430.msp430ProjectSystem());
        EXPECT_FALSE(msp430.msp430ProjectSystem()->hasSolution());

        // The window's file-type table, as the tools reach it.
        KestToolHost *tools = msp430.findChild<KestToolHost *>();
        ASSERT_NE(tools, nullptr);
        FileType *object = tools->fileTypeFor(QStringLiteral("/w/main.kxo"));
        FileType *executable = tools->fileTypeFor(QStringLiteral("/w/HelloC.kxx"));
        ASSERT_TRUE(object && executable);
        EXPECT_EQ(object->name(), QStringLiteral("Tarvex Object File"));
        EXPECT_EQ(executable->name(), QStringLiteral("Tarvex Executable File"));
        EXPECT_FALSE(object->supportedActions() & RunAction);
        EXPECT_TRUE(executable->supportedActions() & RunAction);
        EXPECT_EQ(tools->fileTypeFor(QStringLiteral("/w/Delay.kxa")), nullptr) << "libraries get a filter only";
        EXPECT_EQ(FileFilterRegistry::instance().filterNameForExtension(QStringLiteral("kxa")), QStringLiteral("Library Files"));
        EXPECT_EQ(msp430.executableFileFilter(), QStringLiteral("*.kxx"));

        // Object-file views exist for the two native kinds only, by the suffix as written.
        const struct {
            const char *path;
            bool viewed;
        } cases[] = {{"/w/main.kxo", true}, {"/w/HelloC.kxx", true}, {"/w/Delay.kxa", false},
                     {"/w/MAIN.KXO", false}, {"/w/main.c", false}, {"/w/kxo", false}};
        for (const auto &c : cases) {
            std::unique_ptr<ObjectFileInterface> view(msp430.createObjectFileInterface(QLatin1String(c.path)));
            EXPECT_EQ(view != nullptr, c.viewed) << c.path;
        }
        std::unique_ptr<DiagnosticParser> parser(msp430.createDiagnosticParser());
        EXPECT_NE(dynamic_cast<VobjDiagnosticParser *>(parser.get()), nullptr);
    }
    EXPECT_EQ(projectSystem(), nullptr) << "no dangling project system after the window";
    builder.reset();
    GUIBuilder::clearDictionary();
}

TEST_F(StartupWindowTest, TheDisassemblyWindowServesTheDebugCommands)
{
    FakeDebugger debugger;
    debugger.symbols[0x4400] = QStringLiteral("main");
    debugger.labels = true;
    make(true, &debugger);
    window->show();
    window->setPerspective(QStringLiteral("Debug"));
    auto *disassembly = window->findChild<KestDockWindow *>(QStringLiteral("$ide_disassembly_window"));
    ASSERT_NE(disassembly, nullptr);
    EXPECT_EQ(window->debugController().debugWindows().disassembly->window(), disassembly);
    EXPECT_EQ(disassembly->dockSiteFor(QStringLiteral("Debug")), QStringLiteral("DockLeftTop"));
    EXPECT_EQ(disassembly->defaultStateFor(QStringLiteral("Debug")), 1);
    auto *box = disassembly->findChild<QWidget *>(QStringLiteral("DisassemblyLocateEdit:flat"));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->findChild<QLineEdit *>()->text(), QStringLiteral("Location"));

    // Locating an address while stopped brings the window up with the box in its strip.
    window->setState(KestWindow::Running);
    window->setState(KestWindow::Stopped);
    window->locateDisassembly(0x4400u);
    EXPECT_TRUE(disassembly->isVisible());
    EXPECT_TRUE(box->isVisible());
    CodeEdit *editor = window->debugController().debugWindows().disassembly->editor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->buffer().lineText(editor->caret().line), QStringLiteral("    nop"));
    EXPECT_EQ(editor->buffer().lineText(editor->caret().line - 1), QStringLiteral("<main>"));
    EXPECT_EQ(box->findChild<QLineEdit *>()->text(), QStringLiteral("0x4400"));

    // F9 in the view makes an address row in the breakpoint window, whose state the margin shows.
    const int line = editor->caret().line;
    EXPECT_EQ(editor->lineBreakpointState(line, nullptr, nullptr), 1);
    editor->toggleBreakpoint();
    EXPECT_EQ(editor->lineBreakpointState(line, nullptr, nullptr), 2);
    EXPECT_EQ(debugger.breakpointCount(), 1u);
    editor->toggleBreakpoint();
    EXPECT_EQ(editor->lineBreakpointState(line, nullptr, nullptr), 1);
    window->setState(KestWindow::Idle);
}

// The IDE's dialog set answers a source-control run with the real dialogs over the window, and
// what the run hands back reaches the explorer.
TEST(StartupSourceControl, TheDialogSetGivesTheDialogsAndTellsTheExplorer)
{
    startupApp();
    class Explorer : public StandardProjectExplorer {
    public:
        Explorer() : StandardProjectExplorer(nullptr) {}
        void compareWithSourceControl(SourceControlItem *item) override { seen << "compare " + item->fullPath; }
        void requerySourceControlStatus(SourceControlItem *item) override { seen << "requery " + item->fullPath; }
        QStringList seen;
    } explorer;
    QWidget window;
    IdeDialogs dialogs(nullptr);
    std::unique_ptr<SourceControlOperationUi> ui = dialogs.createSourceControlOperationUi(&window, SccCommit, explorer);
    ASSERT_NE(dynamic_cast<SourceControlDialogUi *>(ui.get()), nullptr);
    SourceControlItem item;
    item.fullPath = QStringLiteral("/w/a.c");
    ui->requery(&item);
    EXPECT_EQ(explorer.seen, QStringList{QStringLiteral("requery /w/a.c")});
}

// The source-control object start-up installs: its "Version Control" log is a page of the
// Output window, made on the first report; Show Log, as the command set delivers it, brings
// that page forward in the shown Output window.
TEST_F(StartupWindowTest, TheVersionControlLogIsAnOutputPageThatShowLogBringsForward)
{
    make();
    SourceControl object;
    installSourceControl(window.get(), object);
    window->connectActions();
    auto *output = window->findChild<OutputWindow *>();
    ASSERT_NE(output, nullptr);
    EXPECT_FALSE(output->hasLog(QStringLiteral("Version Control"))) << "made only when first needed";

    object.beginGroup(QStringLiteral("Launching background VCS status query in /w"), 0);
    EXPECT_TRUE(object.echoCommands()) << "an open group on the page echoes the commands";
    object.versionControlLog()->addMessage(QStringLiteral("git status --porcelain"), 0);
    object.setProgressTotal(4);
    object.setProgress(2);
    object.endGroup(QStringLiteral("done"));
    EXPECT_FALSE(object.echoCommands());
    object.versionControlLog()->addError(QStringLiteral("fatal: not a git repository"));
    ASSERT_TRUE(output->hasLog(QStringLiteral("Version Control")));
    auto *page = window->findChild<BuildLog *>(QStringLiteral("#Version_Control"));
    ASSERT_NE(page, nullptr);
    const QString tree = page->treeText();
    EXPECT_TRUE(tree.contains(QStringLiteral("Launching background VCS status query in /w"))) << tree.toStdString();
    EXPECT_TRUE(tree.contains(QStringLiteral("  git status --porcelain"))) << "the command inside its group";
    EXPECT_TRUE(tree.contains(QStringLiteral("fatal: not a git repository")));
    object.versionControlLog()->clear();
    EXPECT_TRUE(page->treeText().isEmpty()) << "a refresh of the whole tree starts the page afresh";

    output->showLog(QStringLiteral("&Transcript"));
    output->hide();
    KestAction *showLog = GUIBuilder::findCommand(QStringLiteral("SourceControlShowLog"));
    ASSERT_NE(showLog, nullptr);
    emit showLog->activated();
    EXPECT_EQ(output->currentLogName(), QStringLiteral("Version Control"));
    EXPECT_TRUE(output->isVisibleTo(window.get()));
}

// Show Status and Show History, as the command set delivers them, reach the explorer, which
// writes into the run's "Version Control" log and asks for it to be shown.
TEST_F(StartupWindowTest, ShowStatusAndShowHistoryReachTheExplorer)
{
    make();
    ASSERT_NE(window->createProjectWindow(), nullptr);
    window->connectActions();
    QObject context;
    int shown = 0;
    QObject::connect(&sourceControl(), &SourceControl::showLogRequested, &context, [&shown] { ++shown; });
    for (const char *name : {"SourceControlShowStatus", "SourceControlShowHistory"}) {
        KestAction *command = GUIBuilder::findCommand(QLatin1String(name));
        ASSERT_NE(command, nullptr) << name;
        const int before = shown;
        emit command->activated();
        EXPECT_EQ(shown, before + 1) << name;
    }
}

// The Downloads and Latest News rows are the real windows over the run's one download list: a
// feed the news window asks for is fetched through it, hidden; the dialog set answers the
// package pages from the window's package system.
TEST_F(StartupWindowTest, TheDownloadsAndNewsWindowsShareTheRunsDownloadList)
{
    auto *packages = new PackageSystem(nullptr);
    // Start-up hands the package manager its list before the windows exist; a second list for
    // the window would leave it empty while the packages download.
    DownloadList *packageList = nullptr;
    make(true, nullptr, [&](KestWindow *made) { packageList = new DownloadList(made); });
    packages->setParent(window.get());
    window->setPackageSystem(packages);
    auto *downloads = window->findChild<DownloadsWindow *>(QStringLiteral("$ide_downloads_window"));
    auto *news = window->findChild<RSSWindow *>(QStringLiteral("$ide_latest_news_window"));
    ASSERT_NE(downloads, nullptr);
    ASSERT_NE(news, nullptr);
    const QList<DownloadList *> lists = window->findChildren<DownloadList *>();
    ASSERT_EQ(lists.size(), 1);
    EXPECT_EQ(lists.first(), packageList);
    EXPECT_EQ(runDownloadList(window.get()), packageList);
    EXPECT_EQ(downloads->listView()->list(), lists.first());
    EXPECT_EQ(downloads->defaultDockSite(QStringLiteral("Standard")), QStringLiteral("DockBottom"));
    EXPECT_EQ(news->defaultDockSite(QStringLiteral("Welcome")), QStringLiteral("*DockRightTop"));

    news->requestFeed(QStringLiteral("http://127.0.0.1:1/feed.rss"));
    ASSERT_EQ(lists.first()->items().size(), 1);
    EXPECT_TRUE(lists.first()->items().first()->isHidden());
    EXPECT_EQ(downloads->listView()->topLevelItemCount(), 0);

    IdeDialogs dialogs(window.get());
    QString title;
    QString html;
    EXPECT_TRUE(dialogs.dynamicPage(QStringLiteral("dynamic://packages"), title, html));
    EXPECT_EQ(title, QStringLiteral("Installed Packages"));
    EXPECT_TRUE(html.contains(QStringLiteral("No packages are currently installed.")));
}

namespace {

// Every command a user can reach from the menu bar, through every submenu (the named popups
// that the description fills are submenus too).
void collectMenuCommands(const QList<QAction *> &items, QList<QAction *> &found, QList<QMenu *> &seen)
{
    for (QAction *item : items) {
        if (QMenu *menu = item->menu()) {
            if (!seen.contains(menu)) {
                seen.append(menu);
                collectMenuCommands(menu->actions(), found, seen);
            }
        } else if (!item->isSeparator()) {
            found.append(item);
        }
    }
}

QList<QAction *> menuBarCommands(QMainWindow &window)
{
    QList<QAction *> found;
    QList<QMenu *> seen;
    collectMenuCommands(window.menuBar()->actions(), found, seen);
    return found;
}

// The menu item of a command and the menu path to it ("Debug > Windows > Watch > Watch 2").
QString menuPathOf(const QList<QAction *> &items, QAction *command, const QString &path, QList<QMenu *> &seen)
{
    for (QAction *item : items) {
        const QString here = (path.isEmpty() ? QString() : path + QStringLiteral(" > "))
                             + item->text().remove(QLatin1Char('&')).trimmed();
        if (item == command)
            return here;
        if (QMenu *menu = item->menu(); menu && !seen.contains(menu)) {
            seen.append(menu);
            const QString inside = menuPathOf(menu->actions(), command, here, seen);
            if (!inside.isEmpty())
                return inside;
        }
    }
    return {};
}

} // namespace

// Every tool window is reached from the menus by its Show command, named as the window is; the
// debug terminal by its focus command and its key.
TEST_F(StartupWindowTest, EveryToolWindowHasAMenuItemThatShowsIt)
{
    make();
    window->buildUserInterface();
    window->connectActions();
    const QList<QAction *> commands = menuBarCommands(*window);
    for (KestDockWindow *dock : std::as_const(docks)) {
        KestAction *show = dock->showCommand();
        EXPECT_TRUE(commands.contains(show)) << dock->commandId().toStdString() << " is in no menu";
        EXPECT_EQ(show->menuText().remove(u'&'), dock->title()) << dock->commandId().toStdString();
        EXPECT_FALSE(show->menuText().isEmpty());
    }
    auto *terminal = window->findChild<QAction *>(QStringLiteral("FocusDebugTerminalWindow"));
    ASSERT_NE(terminal, nullptr);
    EXPECT_TRUE(commands.contains(terminal));
    EXPECT_EQ(terminal->shortcut(), QKeySequence(QStringLiteral("Ctrl+Alt+D")));
    EXPECT_EQ(terminal->text().remove(u'&'), QStringLiteral("Debug Terminal")) << "its menu entry has a name";

    // The debug windows are under Debug > Windows, the open documents under Window > Windows.
    QList<QMenu *> seen;
    const QString path = menuPathOf(window->menuBar()->actions(),
                                    window->findChild<QAction *>(QStringLiteral("ShowExecutionTraceWindow")),
                                    QString(), seen);
    EXPECT_EQ(path, QStringLiteral("Debug > Windows > Execution Trace"));
    seen.clear();
    EXPECT_EQ(menuPathOf(window->menuBar()->actions(), window->findChild<QAction *>(QStringLiteral("(ShowWindow1)")),
                         QString(), seen)
                  .section(QStringLiteral(" > "), 0, 1),
              QStringLiteral("Window > Windows"));
}

namespace {

// Every menu the menu bar reaches, its submenus after it, each filled as it would be on opening.
void collectMenus(const QList<QAction *> &items, QList<QMenu *> &menus)
{
    for (QAction *item : items) {
        QMenu *menu = item->menu();
        if (!menu || menus.contains(menu))
            continue;
        emit menu->aboutToShow();
        menus.append(menu);
        collectMenus(menu->actions(), menus);
    }
}

// The entries of one menu (or of the menu bar) are walked by their keys: no two share a key (a
// shared key only moves between them, choosing neither), and an entry goes without one only when
// every letter and digit of its text is another entry's key already.
void expectKeysOfTheirOwn(const QString &title, const QList<QAction *> &items)
{
    QMap<QString, QStringList> byKey;
    for (QAction *item : items) {
        if (item->isSeparator() || item->text().isEmpty())
            continue;
        const QString key = QKeySequence::mnemonic(item->text()).toString().toLower();
        if (!key.isEmpty())
            byKey[key].append(item->text());
    }
    for (auto it = byKey.constBegin(); it != byKey.constEnd(); ++it)
        EXPECT_EQ(it.value().size(), 1) << title.toStdString() << ": " << it.key().toStdString() << " is the key of "
                                        << it.value().join(QStringLiteral(", ")).toStdString();
    for (QAction *item : items) {
        // A placeholder ("(No Open Editors)") is never chosen.
        if (item->isSeparator() || item->text().isEmpty()
            || !QKeySequence::mnemonic(item->text()).isEmpty() || item->text().startsWith(QLatin1Char('(')))
            continue;
        QString free;
        for (const QChar c : item->text().toLower())
            if (c.isLetterOrNumber() && !byKey.contains(QStringLiteral("alt+") + c) && !free.contains(c))
                free += c;
        EXPECT_TRUE(free.isEmpty()) << title.toStdString() << ": " << item->text().toStdString()
                                    << " could have one of the keys " << free.toStdString();
    }
}

} // namespace

// Every menu of the menu bar, and every submenu, is walked by its keys; a tool window's entry
// always has one.
TEST_F(StartupWindowTest, EveryMenuEntryHasAKeyOfItsOwn)
{
    make();
    window->buildUserInterface();
    window->connectActions();
    expectKeysOfTheirOwn(QStringLiteral("menu bar"), window->menuBar()->actions());
    QList<QMenu *> menus;
    collectMenus(window->menuBar()->actions(), menus);
    ASSERT_GE(menus.size(), 10);
    for (QMenu *menu : std::as_const(menus)) {
        // Some menus name their entries as they open.
        emit menu->aboutToShow();
        expectKeysOfTheirOwn(menu->title().remove(u'&'), menu->actions());
        for (KestDockWindow *dock : std::as_const(docks))
            if (menu->actions().contains(dock->showCommand()))
                EXPECT_FALSE(QKeySequence::mnemonic(dock->showCommand()->menuText()).isEmpty())
                    << menu->title().toStdString() << ": " << dock->showCommand()->menuText().toStdString()
                    << " has no key";
    }
}

// Every menu of the menu bar opens in one column on a 1366 x 768 screen below the window's
// title and menu bars (a taller menu breaks into columns, or covers the bar it drops from).
TEST_F(StartupWindowTest, EveryMenuFitsBelowTheMenuBarOfA768PixelScreen)
{
    make();
    window->buildUserInterface();
    window->connectActions();
    window->restoreAndShow();
    QCoreApplication::processEvents();
    // Openbox's title bar is 20 pixels high here; the menu bar is the window's own.
    const int room = 768 - 20 - window->menuBar()->height();
    for (QAction *entry : window->menuBar()->actions()) {
        QMenu *menu = entry->menu();
        if (!menu)
            continue;
        emit menu->aboutToShow();
        // The column's height: its entries one under another, within the menu's frame.
        int height = 2 * (menu->style()->pixelMetric(QStyle::PM_MenuPanelWidth, nullptr, menu)
                          + menu->style()->pixelMetric(QStyle::PM_MenuVMargin, nullptr, menu));
        for (QAction *item : menu->actions())
            if (item->isVisible())
                height += menu->actionGeometry(item).height();
        EXPECT_LE(height, room) << entry->text().toStdString() << " is " << height << " pixels high";
    }
}

// A window that the user closed, in its group or by closing the heads-up window it was moved
// into, comes back from its menu item.
TEST_F(StartupWindowTest, AClosedToolWindowComesBackFromItsMenuItem)
{
    make();
    window->buildUserInterface();
    window->connectActions();
    window->setPerspective(QStringLiteral("Standard"));
    window->restoreAndShow();
    QCoreApplication::processEvents();
    const QList<QAction *> commands = menuBarCommands(*window);
    const auto fromMenu = [&](KestDockWindow *dock) {
        for (QAction *item : commands)
            if (item == dock->showCommand())
                item->trigger();
        QCoreApplication::processEvents();
    };
    for (const char *name : {"$ide_bookmarks_window", "$ide_trace_window", "$ide_calcpad_window"}) {
        auto *dock = window->findChild<KestDockWindow *>(QLatin1String(name));
        ASSERT_NE(dock, nullptr) << name;
        fromMenu(dock);
        EXPECT_TRUE(dock->isVisible()) << name;
        dock->toggleCommand()->trigger();
        QCoreApplication::processEvents();
        ASSERT_FALSE(dock->isVisible()) << name;
        fromMenu(dock);
        EXPECT_TRUE(dock->isVisible()) << name << " came not back from its group";

        HUD *hud = HUD::newHUD(window.get());
        hud->group()->addWidget(dock, WindowGroup::Active);
        hud->show();
        QCoreApplication::processEvents();
        ASSERT_TRUE(dock->isVisible()) << name;
        hud->close();
        QCoreApplication::processEvents();
        ASSERT_FALSE(dock->isVisible()) << name;
        fromMenu(dock);
        EXPECT_TRUE(hud->isVisible()) << name;
        EXPECT_TRUE(dock->isVisible()) << name << " came not back from its heads-up window";
    }
}

// The Edit menu's Undo and Redo follow the binary editor as they follow a code editor: typing a
// byte offers its undo, and Edit > Undo (Ctrl+Z) takes it back.
TEST_F(StartupWindowTest, TheBinaryEditorUndoesFromTheEditMenu)
{
    make();
    window->buildUserInterface();
    window->connectActions();
    window->restoreAndShow();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("image.bin"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("\x10\x20\x30\x40", 4));
    }
    Edit *edit = window->openBinaryFile(FilePath(path), 0);
    auto *binary = dynamic_cast<QWidget *>(edit);
    ASSERT_NE(binary, nullptr);
    ASSERT_TRUE(binary->inherits("BinaryEdit"));
    QApplication::setActiveWindow(window.get());
    window->focusEdit(edit);
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), binary);
    KestAction *undo = GUIBuilder::findCommand(QStringLiteral("EditUndo"));
    ASSERT_NE(undo, nullptr);
    EXPECT_EQ(undo->menuText(), QStringLiteral("Can't &Undo"));

    QTest::keyClick(binary, Qt::Key_A);
    QTest::qWait(20);
    ASSERT_TRUE(binary->property("canUndo").toBool());
    EXPECT_EQ(undo->menuText(), QStringLiteral("&Undo"));
    EXPECT_TRUE(undo->isEnabled());

    undo->trigger();
    QTest::qWait(20);
    EXPECT_FALSE(binary->property("canUndo").toBool()) << "Edit > Undo did not reach the binary editor";
    EXPECT_EQ(undo->menuText(), QStringLiteral("Can't &Undo"));
    KestAction *redo = GUIBuilder::findCommand(QStringLiteral("EditRedo"));
    ASSERT_NE(redo, nullptr);
    EXPECT_EQ(redo->menuText(), QStringLiteral("&Redo"));
}
