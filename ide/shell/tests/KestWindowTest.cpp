// The main window right after construction, against the shipped kest.xml: what exists, what is
// hidden and disabled, the dock-site tree, the selectors and fields, the file filters, and the
// seams later topics rely on (the global window, the application-wide filter, deferred focus).

#include "ide/commands/Actions.h"
#include "ide/commands/GUIBuilder.h"
#include "ide/commands/KestAction.h"
#include "ide/downloads/HistoryManager.h"
#include "ide/shell/FileDialog.h"
#include "ide/shell/FileFilterRegistry.h"
#include "ide/shell/KestSplitter.h"
#include "ide/shell/WindowGroup.h"
#include "ide/shell/testing/TestKestWindow.h"
#include "kit/KestLineEdit.h"
#include "kit/KestStatusBar.h"
#include "kit/KestToolButton.h"
#include "kit/WidgetStrip.h"
#include "script/engine/ESContext.h"
#include "ShellTestSupport.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <gtest/gtest.h>

#include <memory>

namespace {

struct MainWindowFixture : MainWindowTest<TestKestWindow> {
    KestAction *command(const QString &name) const { return window->findChild<KestAction *>(name); }
};

TEST_F(MainWindowFixture, IsTheMainWindowWhileItLives)
{
    EXPECT_EQ(kestWindow(), nullptr);
    TestKestWindow &w = make();
    EXPECT_EQ(kestWindow(), &w);
    EXPECT_EQ(w.objectName(), QStringLiteral("Main Window"));
    EXPECT_EQ(w.name(), QStringLiteral("Kest"));
    EXPECT_TRUE(w.isWindow());
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(dockHostOf(w.centralWidget()), static_cast<DockHost *>(&w));
    EXPECT_EQ(Actions::instance()->parent(), &w);
    window.reset();
    EXPECT_EQ(kestWindow(), nullptr);
    EXPECT_EQ(mainRibbon(), nullptr);
}

TEST_F(MainWindowFixture, StartsWithEverySiteSplitterAndTheRibbonHidden)
{
    TestKestWindow &w = make();
    const QList<WindowGroup *> sites = w.furniture().sites.groups();
    ASSERT_EQ(sites.size(), 10);
    for (WindowGroup *group : sites) {
        ASSERT_NE(group, nullptr);
        EXPECT_TRUE(group->isHidden()) << qPrintable(group->objectName());
    }
    for (KestSplitter *splitter : w.furniture().sites.splitters())
        EXPECT_TRUE(splitter->isHidden()) << qPrintable(splitter->objectName());
    ASSERT_NE(mainRibbon(), nullptr);
    EXPECT_TRUE(mainRibbon()->isHidden());
    EXPECT_EQ(builder->ribbon(), mainRibbon());
}

TEST_F(MainWindowFixture, BuildsTheDockSiteTree)
{
    TestKestWindow &w = make();
    struct Expected {
        const char *name;
        const char *caption;
        const char *splitter;
    };
    const Expected sites[] = {
        {"DockLeftTop", "Left Top", "Left Splitter"},
        {"DockLeftMiddle", "Left Middle", "Left Splitter"},
        {"DockLeftBottom", "Left Bottom", "Left Splitter"},
        {"DockEditLeft", "Edit Left", "Edit Splitter"},
        {"DockEditRight", "Edit Right", "Edit Splitter"},
        {"DockBottom", "Bottom Left", "Bottom Splitter"},
        {"DockBottomRight", "Bottom Right", "Bottom Splitter"},
        {"DockRightTop", "Right Top", "Right Splitter"},
        {"DockRightMiddle", "Right Middle", "Right Splitter"},
        {"DockRightBottom", "Right Bottom", "Right Splitter"},
    };
    const QList<WindowGroup *> groups = w.furniture().sites.groups();
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(sites[i].name);
        EXPECT_EQ(groups[i]->objectName(), QLatin1String(sites[i].name));
        EXPECT_EQ(WindowGroup::windowGroupByName(QLatin1String(sites[i].name)), groups[i]);
        EXPECT_EQ(groups[i]->windowTitle(), QLatin1String(sites[i].caption));
        EXPECT_EQ(groups[i]->parentWidget()->objectName(), QLatin1String(sites[i].splitter));
    }
    EXPECT_EQ(WindowGroup::windowGroupByName(QStringLiteral("DockBottomLeft")), nullptr);
    EXPECT_EQ(w.furniture().sites.editLeftGroup->objectName(), QStringLiteral("DockEditLeft"));

    // Left, centre and right in the main splitter; edit above bottom in the central one.
    auto *main = w.findChild<KestSplitter *>(QStringLiteral("Main Splitter"));
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->orientation(), Qt::Horizontal);
    ASSERT_EQ(main->count(), 3);
    EXPECT_EQ(main->widget(0)->objectName(), QStringLiteral("Left Splitter"));
    EXPECT_EQ(main->widget(1)->objectName(), QStringLiteral("Central Splitter"));
    EXPECT_EQ(main->widget(2)->objectName(), QStringLiteral("Right Splitter"));
    auto *central = qobject_cast<KestSplitter *>(main->widget(1));
    EXPECT_EQ(central->orientation(), Qt::Vertical);
    EXPECT_EQ(central->proportions(), (QList<double>{0.8, 0.2}));
    EXPECT_EQ(central->widget(0)->objectName(), QStringLiteral("Edit Splitter"));
    EXPECT_EQ(central->widget(1)->objectName(), QStringLiteral("Bottom Splitter"));
    EXPECT_EQ(main->proportions(), (QList<double>{0.2, 0.6, 0.2}));
    EXPECT_EQ(w.centralWidget(), main->parentWidget());
}

TEST_F(MainWindowFixture, MakesTwentyInvisibleWindowSwitchCommands)
{
    TestKestWindow &w = make();
    const auto &list = windowActions();
    for (int i = 0; i < WindowActionCount; ++i) {
        SCOPED_TRACE(i);
        KestAction *command = list[i];
        ASSERT_NE(command, nullptr);
        EXPECT_EQ(command->objectName(), QStringLiteral("(ShowWindow%1)").arg(i));
        EXPECT_EQ(command->parent(), &w);
        EXPECT_FALSE(command->isVisible());
        EXPECT_TRUE(command->isToggleAction());
        EXPECT_EQ(command->data().toInt(), i);
    }
    KestAction *none = windowNoOpenEditorsAction();
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->objectName(), QStringLiteral("WindowNoOpenEditors"));
    EXPECT_EQ(none->menuText(), QStringLiteral("(No Open Editors)"));
    EXPECT_FALSE(none->isEnabled());
    EXPECT_FALSE(none->isVisible());
}

TEST_F(MainWindowFixture, SetsTheInitialCommandStates)
{
    make();
    struct Expected {
        const char *name;
        bool enabled;
    };
    const Expected states[] = {
        {"Browser.Back", false},         {"Browser.Forward", false},       {"JavaScriptStopScript", false},
        {"EditUndo", false},             {"EditRedo", false},              {"EditUndoAll", false},
        {"EditRedoAll", false},          {"MacroStartRecording", true},    {"MacroPauseRecording", false},
        {"MacroStopRecording", false},   {"MacroPlayRecording", true},     {"MacroCancelRecording", false},
    };
    for (const Expected &entry : states) {
        KestAction *found = command(QLatin1String(entry.name));
        ASSERT_NE(found, nullptr) << entry.name;
        EXPECT_EQ(found->isEnabled(), entry.enabled) << entry.name;
    }
    auto *undo = qobject_cast<QToolButton *>(GUIBuilder::findObject(QStringLiteral("EditUndoMultiple")));
    auto *redo = qobject_cast<QToolButton *>(GUIBuilder::findObject(QStringLiteral("EditRedoMultiple")));
    ASSERT_NE(undo, nullptr);
    ASSERT_NE(redo, nullptr);
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_FALSE(redo->isEnabled());
    EXPECT_TRUE(undo->isHidden());
    EXPECT_EQ(undo->text(), QStringLiteral("Undo"));
    ASSERT_NE(undo->menu(), nullptr);
    EXPECT_EQ(undo->menu()->objectName(), QStringLiteral("UndoMenu"));

    KestAction *hardTab = command(QStringLiteral("EditInsertHardTab"));
    ASSERT_NE(hardTab, nullptr);
    EXPECT_EQ(hardTab->menuText(), QStringLiteral("Insert Hard &Tab"));
    EXPECT_EQ(hardTab->accel(), QKeySequence(QStringLiteral("Ctrl+Q, Tab")));
}

TEST_F(MainWindowFixture, RegistersWhatTheDescriptionPlacesByName)
{
    make();
    const char *names[] = {"OpenWithMenu",        "SearchWithMenu",         "LogMenu",
                           "ToolbarMenu",         "ToggleRibbonButton",     "FindLineEdit",
                           "EditUndoMultiple",    "EditRedoMultiple",       "ActiveProjectMenu",
                           "BuildConfigurationMenu", "ActivePerspectiveMenu", "BuildActiveProjectComboBox",
                           "BuildConfigurationComboBox", "ActivePerspectiveComboBox", "SearchKest",
                           "FileNewFileDropdown", "EditPasteDropdown",      "DebugDropdown",
                           "FileOpenFileDropdown", "BrowserTextSizeDropdown", "WindowListDropdown",
                           "KestWindowDropdown"};
    for (const char *name : names)
        EXPECT_NE(GUIBuilder::findObject(QLatin1String(name)), nullptr) << name;
    auto *find = qobject_cast<KestLineEdit *>(GUIBuilder::findObject(QStringLiteral("FindLineEdit")));
    ASSERT_NE(find, nullptr);
    EXPECT_EQ(find->width(), 200);
    auto *searchWith = qobject_cast<QMenu *>(GUIBuilder::findObject(QStringLiteral("SearchWithMenu")));
    ASSERT_NE(searchWith, nullptr);
    EXPECT_EQ(searchWith->title(), QStringLiteral("On the &Web"));
}

TEST_F(MainWindowFixture, MakesTheSelectors)
{
    make();
    auto combo = [](const char *name) {
        return qobject_cast<KestComboBox *>(GUIBuilder::findObject(QLatin1String(name)));
    };
    KestComboBox *project = combo("BuildActiveProjectComboBox");
    KestComboBox *configuration = combo("BuildConfigurationComboBox");
    KestComboBox *perspective = combo("ActivePerspectiveComboBox");
    ASSERT_TRUE(project && configuration && perspective);
    EXPECT_EQ(project->width(), 150);
    EXPECT_EQ(project->maxVisibleItems(), 25);
    EXPECT_EQ(configuration->width(), 180);
    EXPECT_EQ(configuration->emptyText(), QStringLiteral("No Configurations"));
    EXPECT_EQ(configuration->view()->objectName(), QStringLiteral("build-configuration-combo-list-box"));
    for (KestComboBox *selector : {project, configuration, perspective}) {
        EXPECT_TRUE(selector->isHidden());
        EXPECT_EQ(selector->focusPolicy(), Qt::NoFocus);
        EXPECT_EQ(selector->insertPolicy(), QComboBox::NoInsert);
    }
    EXPECT_EQ(project->toolTip(), QStringLiteral("Select Active Project"));
    QStringList perspectives;
    for (int i = 0; i < perspective->count(); ++i)
        perspectives << perspective->itemText(i);
    // The built-in ones, then those of "Environment/Perspectives" (by default "Browse;Help;Hide Docks").
    EXPECT_EQ(perspectives, (QStringList{QStringLiteral("Welcome"), QStringLiteral("Standard"),
                                         QStringLiteral("Debug"), QStringLiteral("Properties"),
                                         QStringLiteral("Browse"), QStringLiteral("Help"),
                                         QStringLiteral("Hide Docks")}));
    KestComboBox *search = combo("SearchKest");
    ASSERT_NE(search, nullptr);
    EXPECT_TRUE(search->isEditable());
    EXPECT_GE(search->minimumWidth(), 220);
}

TEST_F(MainWindowFixture, FillsTheStatusBarInOrder)
{
    TestKestWindow &w = make();
    KestStatusBar *bar = w.furniture().statusBarWidget;
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(w.statusBar(), bar);
    EXPECT_EQ(bar->objectName(), QStringLiteral("KestStatusBar"));
    const QStringList expected = {QStringLiteral("StateField"),      QStringLiteral("TargetField"),
                                  QStringLiteral("BuildCountsField"), QStringLiteral("InsertModeField"),
                                  QStringLiteral("ReadOnlyField"),   QStringLiteral("PositionField"),
                                  QStringLiteral("ClockField")};
    QStringList found;
    for (QLabel *label : bar->findChildren<QLabel *>())
        if (expected.contains(label->objectName()))
            found << label->objectName();
    EXPECT_EQ(found, expected);
    EXPECT_TRUE(bar->findChild<QLabel *>(QStringLiteral("TargetField"))->isHidden());
    EXPECT_EQ(bar->findChild<QLabel *>(QStringLiteral("InsertModeField"))->text(), QStringLiteral("INS"));
    EXPECT_EQ(bar->findChild<QLabel *>(QStringLiteral("ClockField"))->text(), QStringLiteral("00:00"));
    EXPECT_FALSE(bar->isHidden());
    EXPECT_TRUE(command(QStringLiteral("ToggleStatusBar"))->isOn());
}

TEST_F(MainWindowFixture, StatusBarFollowsItsSettingAtStart)
{
    env->settings->writeSetting(QStringLiteral("Environment/Status Bar"), QStringLiteral("No"));
    TestKestWindow &w = make();
    EXPECT_TRUE(w.furniture().statusBarWidget->isHidden());
    EXPECT_FALSE(command(QStringLiteral("ToggleStatusBar"))->isOn());
}

TEST_F(MainWindowFixture, OffersEveryFilterWithTheFirstAsDefault)
{
    TestKestWindow &w = make();
    const QStringList table = FileFilterRegistry::instance().filters();
    const auto &filters = w.fileDialog->filters();
    // The dialog's own "All Files" comes first, then the table.
    ASSERT_EQ(filters.size(), table.size() + 1);
    EXPECT_EQ(filters.first().first, QStringLiteral("*"));
    EXPECT_EQ(filters.first().second, QStringLiteral("All Files"));
    EXPECT_EQ(filters.at(1).first, QStringLiteral("*.c"));
    EXPECT_EQ(filters.at(1).second, QStringLiteral("C Source Files (*.c)"));
    EXPECT_EQ(w.fileDialog->currentFilter(), 2);
    EXPECT_EQ(w.property("fileDialogDefaultFilter").toString(), QStringLiteral("*.c"));
    EXPECT_EQ(filters.last().first, QStringLiteral("*.*"));
    EXPECT_EQ(filters.last().second, QStringLiteral("All Files (*.*)"));
}

TEST(KestWindowFilters, PatternsFromExtensionLists)
{
    const std::pair<const char *, const char *> cases[] = {
        {"c", "*.c"}, {"c;h", "*.c;*.h"}, {"*", "*.*"}, {"s;S;asm", "*.s;*.S;*.asm"}};
    for (const auto &[extensions, patterns] : cases)
        EXPECT_EQ(KestWindow::filterPatterns(QLatin1String(extensions)), QLatin1String(patterns)) << extensions;
}

TEST_F(MainWindowFixture, TimersAndStateAfterConstruction)
{
    TestKestWindow &w = make();
    EXPECT_EQ(w.ideState(), KestWindow::NotSet);
    EXPECT_EQ(w.ideState(), 4);
    QTimer *update = w.furniture().updateTimer;
    ASSERT_NE(update, nullptr);
    EXPECT_EQ(update->objectName(), QStringLiteral("smart-kest-update-timer"));
    EXPECT_FALSE(update->isActive());
    EXPECT_NE(w.furniture().periodicTimer, 0);
    EXPECT_TRUE(w.acceptDrops());
    EXPECT_EQ(QApplication::startDragDistance(), 30);
    EXPECT_TRUE(w.windowEvents().normalGeometry.isNull());
    EXPECT_EQ(w.property("debugSearchPath").toStringList(), QStringList());
}

TEST_F(MainWindowFixture, ToolbarsDockOnlyAtTheTop)
{
    TestKestWindow &w = make();
    w.buildUserInterface();
    const QList<QToolBar *> toolbars = w.findChildren<QToolBar *>();
    ASSERT_FALSE(toolbars.isEmpty());
    for (QToolBar *toolbar : toolbars) {
        EXPECT_EQ(toolbar->allowedAreas(), Qt::TopToolBarArea) << qPrintable(toolbar->objectName());
        EXPECT_EQ(w.toolBarArea(toolbar), Qt::TopToolBarArea);
    }
    EXPECT_FALSE(w.menuBar()->actions().isEmpty());
}

namespace {

// Counts what the toolbar's New asks of the window.
class ToolbarNewWindow : public TestKestWindow {
public:
    void newFile() override { ++newFiles; }
    int newFiles = 0;
};

struct ToolbarNewFixture : MainWindowTest<ToolbarNewWindow> {};

} // namespace

// The standard toolbar of the shipped description shows New and Open with their menus: each a
// button with a menu arrow, the menu the window attached to the command and filled from the
// description. New's button makes a file as New File does.
TEST_F(ToolbarNewFixture, TheStandardToolbarShowsNewAndOpenWithTheirMenus)
{
    ToolbarNewWindow &w = make();
    w.buildUserInterface();
    w.connectActions();
    auto *toolbar = w.findChild<QToolBar *>(QStringLiteral("StandardToolbar"));
    ASSERT_NE(toolbar, nullptr);
    const std::pair<const char *, const char *> dropdowns[] = {{"FileNewFileDropdown", "NewMenu"},
                                                               {"FileOpenFileDropdown", "OpenMenu"}};
    for (const auto &[name, menu] : dropdowns) {
        SCOPED_TRACE(name);
        auto *command = w.findChild<QAction *>(QLatin1String(name));
        ASSERT_NE(command, nullptr);
        ASSERT_TRUE(toolbar->actions().contains(command));
        auto *button = qobject_cast<QToolButton *>(toolbar->widgetForAction(command));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->objectName(), QLatin1String("ToolButton-") + QLatin1String(name));
        EXPECT_EQ(button->popupMode(), QToolButton::MenuButtonPopup);
        ASSERT_NE(button->menu(), nullptr);
        EXPECT_EQ(button->menu()->objectName(), QLatin1String(menu));
        EXPECT_FALSE(button->menu()->actions().isEmpty());
    }
    // The toolbar holds New and Open once each: their dropdowns, not the plain commands too.
    EXPECT_FALSE(toolbar->actions().contains(w.findChild<QAction *>(QStringLiteral("FileNewFile"))));
    EXPECT_FALSE(toolbar->actions().contains(w.findChild<QAction *>(QStringLiteral("FileOpenFile"))));
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    auto *newButton = toolbar->findChild<QToolButton *>(QStringLiteral("ToolButton-FileNewFileDropdown"));
    ASSERT_NE(newButton, nullptr);
    QTest::mouseClick(newButton, Qt::LeftButton, {}, QPoint(8, newButton->height() / 2));
    EXPECT_EQ(w.newFiles, 1);
}

TEST_F(MainWindowFixture, MakesTheHistories)
{
    make();
    const std::pair<History, const char *> keys[] = {
        {History::File, "Environment/File History"},
        {History::Project, "Environment/Project History"},
        {History::Browser, "Environment/Browser/History"},
        {History::BrowserFavorites, "Environment/Browser/Favorites"},
        {History::BrowserFavoritesAutoAdded, "Environment/Browser/Favorites Auto Added"},
        {History::PackageDocumentation, ""},
        {History::Task, "Environment/Task History"},
        {History::RSS, "Environment/RSS History"},
        {History::Waypoints, ""},
    };
    for (const auto &[which, key] : keys) {
        ASSERT_NE(history(which), nullptr) << key;
        EXPECT_EQ(historySettingsKey(which), QLatin1String(key));
        EXPECT_EQ(historyMode(which), which == History::File || which == History::Project ? 0 : 1);
    }
}

TEST_F(MainWindowFixture, FocusChangesRestartTheUpdateTimer)
{
    TestKestWindow &w = make();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.furniture().updateTimer->stop();
    auto *editor = w.addEditor(QStringLiteral("one.c"));
    w.furniture().sites.editLeftGroup->show();
    editor->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(editor->hasFocus());
    EXPECT_TRUE(w.furniture().updateTimer->isActive());
}

TEST_F(MainWindowFixture, DeferredFocusGoesOnlyToALiveWidget)
{
    TestKestWindow &w = make();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    auto *first = w.addEditor(QStringLiteral("first.c"));
    auto *doomed = new QLineEdit(w.centralWidget());
    doomed->show();
    w.furniture().sites.editLeftGroup->show();
    w.furniture().sites.editRightGroup->show();
    first->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(first->hasFocus());

    QCoreApplication::postEvent(&w, new DeferredFocusEvent(doomed));
    delete doomed;
    QApplication::processEvents();
    EXPECT_TRUE(first->hasFocus());

    auto *live = new QLineEdit(w.centralWidget());
    live->show();
    QCoreApplication::postEvent(&w, new DeferredFocusEvent(live));
    EXPECT_FALSE(live->hasFocus());
    QApplication::processEvents();
    EXPECT_TRUE(live->hasFocus());
}

// The abstract operations have no body in the window itself: a plain window reports them (in
// debug builds an assertion stops the program).
TEST_F(MainWindowFixture, AbstractOperationsReportThemselves)
{
    TestKestWindow &w = make();
    w.debugStopClicked();
    w.startDebugging(nullptr, QString(), 6);
    EXPECT_EQ(w.calls, (QStringList{QStringLiteral("debugStopClicked"), QStringLiteral("startDebugging - 6")}));
    window.reset();
#ifdef QT_NO_DEBUG
    KestWindow plain;
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("debugStopClicked")));
    plain.debugStopClicked();
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("currentDebugger")));
    EXPECT_EQ(plain.currentDebugger(), nullptr);
#else
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            KestWindow plain;
            plain.debugStopClicked();
        },
        "abstract operation");
#endif
}

TEST_F(MainWindowFixture, PropertiesStoreWithoutRefillingTheSelectors)
{
    TestKestWindow &w = make();
    w.setProperty("buildConfiguration", QStringLiteral("Debug"));
    // Reading answers the selector, which knows no configuration yet.
    EXPECT_EQ(w.property("buildConfiguration").toString(), QString());
    w.setProperty("debugSearchPath", QStringList{QStringLiteral("/src"), QStringLiteral("/lib")});
    EXPECT_EQ(w.debugSearchPath(), (QStringList{QStringLiteral("/src"), QStringLiteral("/lib")}));
    w.setProperty("fileDialogDefaultFilter", QStringLiteral("*.c;*.h"));
    EXPECT_EQ(w.fileDialog->currentFilter(), 4);
    w.setProperty("fileDialogDefaultFilter", QStringLiteral("*.h"));
    EXPECT_EQ(w.property("fileDialogDefaultFilter").toString(), QStringLiteral("*.h"));
    w.setProperty("fileDialogDefaultFilter", QStringLiteral("*.unknown"));
    EXPECT_EQ(w.property("fileDialogDefaultFilter").toString(), QStringLiteral("*.h"));
}

TEST_F(MainWindowFixture, ShowingPlacesTheNavigationStripUnderTheRibbon)
{
    TestKestWindow &w = make();
    w.buildUserInterface();
    w.connectActions();
    auto *strip = w.findChild<WidgetStrip *>(QStringLiteral("NavigationStrip"));
    if (!strip)
        GTEST_SKIP() << "the description has no navigation strip";
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_EQ(strip->parentWidget(), w.centralWidget());
    EXPECT_TRUE(strip->isVisible());
    EXPECT_GE(strip->geometry().top(), 0);
    EXPECT_GT(strip->mapTo(&w, QPoint(0, 0)).y(), w.menuBar()->geometry().bottom());
    w.hide();
    w.show();
    EXPECT_EQ(strip->parentWidget(), w.centralWidget());
}

class ScriptContext : public ESContext {
public:
    ScriptContext() { createESContext(this); }
};

TEST_F(MainWindowFixture, InstallsItsScriptClassesIntoAContext)
{
    TestKestWindow &w = make();
    ScriptContext context;
    w.installScriptClasses(&context);
    auto type = [&context](const char *name) {
        return context.toString(context.evaluate(QStringLiteral("test.js"),
                                                 QStringLiteral("typeof ") + QLatin1String(name))
                                    .value);
    };
    for (const char *name : {"Kest", "WScript", "Script", "TzSys", "BinaryFile", "Build"})
        EXPECT_EQ(type(name), QStringLiteral("object")) << name;
    // The Debug object comes with the debugger's script layer.
    EXPECT_EQ(type("Debug"), QStringLiteral("undefined"));
    w.installScriptClasses(nullptr);
}

} // namespace
