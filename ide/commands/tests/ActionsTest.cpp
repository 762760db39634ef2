// The command catalogue against the shipped kest.xml: what is created, in which order and with
// which class, icon, argument, setting, group and shift-click alternative; the description's
// completeness for it (cross-checked by an independent script); and the whole user interface
// built from the shipped description without a single warning.
#include "CommandsTestSupport.h"

#include "core/ApplicationPaths.h"
#include "ide/commands/Actions.h"
#include "ide/commands/GUIBuilder.h"
#include "ide/commands/KestAction.h"
#include "ide/commands/KestComboAction.h"
#include "ide/commands/PropertyAction.h"
#include "ide/commands/icons/CommandIcons.h"
#include "ide/scc/SourceControlOperations.h"
#include "kit/KestPopupMenu.h"
#include "kit/KestToolBar.h"
#include "kit/KestToolButton.h"
#include "kit/WidgetStrip.h"
#include "properties/EnvironmentSettings.h"
#include "properties/PropertyClass.h"
#include "properties/PropertyValue.h"

#include <QActionGroup>
#include <QDomDocument>
#include <QHash>
#include <QFile>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

const QString kShippedDescription = QStringLiteral(TARVEX_SOURCE_DIR "/ide/commands/data/kest.xml");

// The built-in tools are made by the main window; stand-ins with their names let the
// description's menus be built here.
const char *const kBuiltInTools[] = {"Tool.Disassembler", "Tool.CodeEditor",   "Tool.BinaryEditor",
                                     "Tool.SystemWebBrowser", "Tool.CodeAnalyzer", "Tool.Preprocessor",
                                     "Tool.SyntaxChecker", "Tool.CodeFormatter"};

// The key of a menu text ("Step &Into" gives i, "&&" is a plain ampersand), or none.
QChar menuKey(const QString &text)
{
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text.at(i) != QLatin1Char('&'))
            continue;
        if (text.at(i + 1) != QLatin1Char('&'))
            return text.at(i + 1).toLower();
        ++i;
    }
    return {};
}

// No two of one menu's entries share a key; `where` names the menu in a failure.
void expectKeysOfTheirOwn(const QStringList &entries, const QString &where)
{
    QHash<QChar, QStringList> byKey;
    for (const QString &entry : entries)
        if (const QChar key = menuKey(entry); !key.isNull())
            byKey[key] << entry;
    for (auto it = byKey.constBegin(); it != byKey.constEnd(); ++it)
        EXPECT_EQ(it.value().size(), 1) << where.toStdString() << ": " << QString(it.key()).toStdString()
                                        << " is the key of " << it.value().join(QStringLiteral(", ")).toStdString();
}

class CommandSet : public ::testing::Test {
protected:
    QApplication &app = commandsTestApp();

    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        qputenv("TARVEX_ROOT_USER_DIR", QFile::encodeName(home.path()));
        setRootUserDirectory(QString());
        GUIBuilder::clearDictionary();
        builder = std::make_unique<GUIBuilder>();
        ASSERT_TRUE(builder->load(kShippedDescription));
        settings = std::make_unique<EnvironmentSettings>();
        settings->setSaveEnabled(false);
        settings->defineSettings();
        window = std::make_unique<QMainWindow>();
        builder->setMainWindow(window.get());
        setCrashTestEnabled(false);
    }

    void TearDown() override
    {
        actions.reset();
        window.reset();
        settings.reset();
        builder.reset();
        setCrashTestEnabled(false);
        setRootUserDirectory(QString());
        qunsetenv("TARVEX_ROOT_USER_DIR");
    }

    Actions &make()
    {
        actions = std::make_unique<Actions>(window.get());
        return *actions;
    }

    QTemporaryDir home;
    std::unique_ptr<GUIBuilder> builder;
    std::unique_ptr<EnvironmentSettings> settings;
    std::unique_ptr<QMainWindow> window;
    std::unique_ptr<Actions> actions;
};

QStringList expectedBuildOrder()
{
    return {"BuildBuildSolution", "BuildRebuildSolution", "BuildCleanSolution", "BuildBatchBuildSolution",
            "BuildBatchRebuildSolution", "BuildBatchCleanSolution", "ExportBatchBuildSolution",
            "BuildBuildProject", "BuildRebuildProject", "BuildCleanProject", "BuildBatchBuildProject",
            "BuildBatchRebuildProject", "BuildBatchCleanProject", "ExportBatchBuildProject",
            "BackgroundBuildBuildProject", "BuildCompile", "BuildLink", "BuildBuildSelection",
            "BuildRebuildSelection", "BuildCleanSelection", "ExportBuildSelection", "BatchBuildBuildSelection",
            "BatchBuildRebuildSelection", "BatchBuildCleanSelection", "BatchExportBuildSelection",
            "BuildBuildSelectionOnly", "BuildRebuildSelectionOnly", "BuildCleanSelectionOnly",
            "ExportBuildSelectionOnly"};
}

bool sameImage(const QPixmap &a, const QPixmap &b)
{
    return a.toImage().convertToFormat(QImage::Format_ARGB32) == b.toImage().convertToFormat(QImage::Format_ARGB32);
}

} // namespace

TEST_F(CommandSet, CreatesTheCatalogueOnceInOrderWithoutTheCrashTest)
{
    Actions &set = make();
    const QStringList names = set.commandNames();
    EXPECT_EQ(names.size(), 457);
    EXPECT_EQ(QSet<QString>(names.begin(), names.end()).size(), names.size());
    EXPECT_EQ(names.first(), "OpenPackagesDirectory");
    EXPECT_EQ(names.last(), "HideKest");
    EXPECT_EQ(set.CrashTest, nullptr);
    EXPECT_EQ(GUIBuilder::findObject(QStringLiteral("CrashTest")), nullptr);
    EXPECT_FALSE(names.contains("CrashTest"));
    // Registered under their names, and children of the main window in creation order (the
    // members of the two exclusive groups are children of their group).
    QStringList children;
    for (QObject *child : window->children()) {
        if (auto *command = qobject_cast<KestAction *>(child))
            children << command->objectName();
    }
    QStringList ungrouped;
    for (KestAction *command : set.commands()) {
        EXPECT_EQ(GUIBuilder::findObject(command->objectName()), command) << command->objectName().toStdString();
        if (!qobject_cast<QActionGroup *>(command->parent()))
            ungrouped << command->objectName();
    }
    EXPECT_EQ(children, ungrouped);
    EXPECT_EQ(names.size() - ungrouped.size(), 7);
}

TEST_F(CommandSet, CrashTestExistsOnlyWhenAskedFor)
{
    setCrashTestEnabled(true);
    Actions &set = make();
    EXPECT_EQ(set.commands().size(), 458);
    ASSERT_NE(set.CrashTest, nullptr);
    EXPECT_EQ(GUIBuilder::findObject(QStringLiteral("CrashTest")), set.CrashTest);
    const QStringList names = set.commandNames();
    EXPECT_EQ(names.indexOf("CrashTest") + 1, names.indexOf("NewFileComparison"));
}

TEST_F(CommandSet, BuildCommandsAreDeferredAtTheirPositions)
{
    Actions &set = make();
    const QStringList expected = expectedBuildOrder();
    for (int i = 0; i < Actions::BuildCommandCount; ++i) {
        ASSERT_NE(set.buildCommands()[i], nullptr);
        EXPECT_EQ(set.buildCommands()[i]->objectName(), expected[i]) << i;
        EXPECT_TRUE(qobject_cast<DeferredKestAction *>(set.buildCommands()[i]));
    }
    EXPECT_EQ(set.buildCommands()[14], set.BackgroundBuildBuildProject);
    // Created before BuildRebuildProject, as the catalogue lists it.
    const QStringList names = set.commandNames();
    EXPECT_EQ(names.indexOf("BackgroundBuildBuildProject"), names.indexOf("BuildBuildProject") + 1);
    for (KestAction *command : {set.WindowCloseFocused, set.WindowCloseTab, set.WindowCloseAll, set.WindowCloseAllUnedited})
        EXPECT_TRUE(qobject_cast<DeferredKestAction *>(command)) << command->objectName().toStdString();
    EXPECT_FALSE(qobject_cast<DeferredKestAction *>(set.BuildCancelBuild));
    const QStringList folders = {"OpenPackagesDirectory", "OpenSamplesDirectory", "OpenTargetsDirectory",
                                 "OpenKestDirectory", "OpenProjectDirectory", "OpenKestUserDirectory",
                                 "OpenToolsConfigurationFile"};
    for (int i = 0; i < Actions::FolderCommandCount; ++i)
        EXPECT_EQ(set.folderCommands()[i]->objectName(), folders[i]);
}

TEST_F(CommandSet, SourceControlTableHoldsThirtySixCommandsWithTheirAlternatives)
{
    Actions &set = make();
    int filled = 0;
    for (int code = 0; code < Actions::SourceControlCodeCount; ++code) {
        const int operation = sccBaseOperation(code);
        if (operation > SccGet) {
            EXPECT_EQ(set.sourceControl[code], nullptr) << code;
            continue;
        }
        ASSERT_NE(set.sourceControl[code], nullptr) << code;
        ++filled;
        EXPECT_EQ(set.sourceControl[code]->objectName(), sourceControlActionName(code));
        const bool hasIcon = operation != SccLock && operation != SccUnlock && operation != SccGet;
        EXPECT_EQ(!set.sourceControl[code]->icon().isNull(), hasIcon) << code;
        if (code & SccImmediate)
            EXPECT_EQ(set.sourceControl[code]->context(), nullptr) << code;
        else
            EXPECT_EQ(set.sourceControl[code]->context(), set.sourceControl[code | SccImmediate]) << code;
    }
    EXPECT_EQ(filled, 36);
    for (int code : {9, 15, 25, 31, 41, 47})
        EXPECT_EQ(set.sourceControl[code], nullptr);
    EXPECT_EQ(set.sourceControl[56]->objectName(), "SourceControlGetImmediateRecursive");
    EXPECT_EQ(set.Debug_Go->context(), set.DebugResetActive);
}

TEST_F(CommandSet, ShiftClickOnAStripButtonActivatesTheAlternative)
{
    Actions &set = make();
    WidgetStrip strip(window.get());
    ASSERT_TRUE(set.sourceControl[SccCommit]->addTo(&strip));
    ASSERT_TRUE(set.sourceControl[SccCommit | SccRecursive]->addTo(&strip));
    strip.show();
    QSignalSpy plain(set.sourceControl[SccCommit], &KestAction::activated);
    QSignalSpy immediate(set.sourceControl[SccCommit | SccImmediate], &KestAction::activated);
    QSignalSpy immediateRecursive(set.sourceControl[SccCommit | SccImmediate | SccRecursive], &KestAction::activated);
    auto *commit = strip.findChild<QToolButton *>(QStringLiteral("ToolButton-SourceControlCommit"));
    auto *recursive = strip.findChild<QToolButton *>(QStringLiteral("ToolButton-SourceControlCommitRecursive"));
    ASSERT_TRUE(commit && recursive);
    QTest::mouseClick(commit, Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(immediate.count(), 1);
    EXPECT_EQ(plain.count(), 0);
    QTest::mouseClick(recursive, Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(immediateRecursive.count(), 1);
    QTest::mouseClick(commit, Qt::LeftButton);
    EXPECT_EQ(plain.count(), 1);
    EXPECT_EQ(immediate.count(), 1);
}

TEST_F(CommandSet, ExclusiveGroupsAndIndependentToggles)
{
    Actions &set = make();
    ASSERT_NE(set.outlineViewGroup, nullptr);
    EXPECT_TRUE(set.outlineViewGroup->isExclusive());
    EXPECT_EQ(set.outlineViewGroup->actions(),
              (QList<QAction *>{set.OutlineWindowStructureView, set.OutlineWindowPreviewView}));
    set.OutlineWindowStructureView->setOn(true);
    set.OutlineWindowPreviewView->setOn(true);
    EXPECT_FALSE(set.OutlineWindowStructureView->isOn());

    const QList<KestAction *> sizes = {set.BrowserLargestTextSize, set.BrowserLargerTextSize,
                                       set.BrowserMediumTextSize, set.BrowserSmallerTextSize,
                                       set.BrowserSmallestTextSize};
    EXPECT_EQ(set.browserTextSizeGroup->actions().size(), 5);
    for (KestAction *chosen : sizes) {
        chosen->trigger();
        for (KestAction *size : sizes)
            EXPECT_EQ(size->isOn(), size == chosen);
    }

    const QList<KestAction *> independent = {
        set.ToggleTargetDeviceStatus, set.ToggleBuildStatus, set.ToggleInsertOverwriteStatus,
        set.ToggleReadOnlyStatus, set.ToggleCaretPositionStatus, set.ToggleTimeStatus,
        set.ToggleStatusBarSizeGrip, set.ToggleStatusBar, set.MacroPauseRecording, set.ViewFullScreen,
        set.Debug_AutoStep};
    for (KestAction *toggle : independent) {
        EXPECT_TRUE(toggle->isToggleAction()) << toggle->objectName().toStdString();
        EXPECT_EQ(toggle->actionGroup(), nullptr);
        toggle->setOn(true);
    }
    for (KestAction *toggle : independent)
        EXPECT_TRUE(toggle->isOn());
    EXPECT_FALSE(set.FileSave->isToggleAction());
    for (KestAction *step : {set.Debug_StepInto, set.Debug_StepOver, set.Debug_StepOut})
        EXPECT_TRUE(step->focusesWindow());
    EXPECT_FALSE(set.Debug_Go->focusesWindow());
}

TEST_F(CommandSet, PropertyCommandsFollowTheirSettingsBothWays)
{
    Actions &set = make();
    const struct { PropertyAction *command; const char *key; } bound[] = {
        {set.EditFindToggleMatchCase, "Text Editor/Find/Match Case"},
        {set.EditFindToggleMatchWholeWord, "Text Editor/Find/Match Whole Word"},
        {set.EditFindToggleMatchRegexp, "Text Editor/Find/Use RegExp"},
        {set.BuildShowCommandLinesOn, "Environment/Build/Show Command Lines"},
        {set.BuildAutoBuildBeforeDebug, "Environment/Build/Build Before Debug"},
        {set.BuildShowBuildInformation, "Environment/Build/Show Build Information"},
        {set.BuildShowRawErrorOutput, "Environment/Build/Show Unparsed Error Output"},
    };
    for (const auto &b : bound) {
        PropertyValue *value = settings->findSetting(QLatin1String(b.key));
        ASSERT_NE(value, nullptr) << b.key;
        ASSERT_EQ(b.command->value(), value) << b.key;
        EXPECT_TRUE(b.command->isToggleAction());
        EXPECT_EQ(b.command->isOn(), value->toBool()) << b.key;

        const bool start = value->toBool();
        b.command->trigger();  // as a click on the command does
        EXPECT_EQ(value->toBool(), !start) << b.key;
        EXPECT_EQ(b.command->isOn(), !start);

        value->setValue(start);  // as the options dialog does
        EXPECT_EQ(b.command->isOn(), start) << b.key;
    }
    // Switched off, a switch stores its first choice.
    PropertyValue *matchCase = settings->findSetting(QStringLiteral("Text Editor/Find/Match Case"));
    set.EditFindToggleMatchCase->setOn(true);
    set.EditFindToggleMatchCase->setOn(false);
    EXPECT_EQ(matchCase->value(), matchCase->propertyClass()->enumerates().first());
}

TEST_F(CommandSet, ArgumentsFillTheMenuTexts)
{
    Actions &set = make();
    const struct { KestAction *command; const char *argument; } arguments[] = {
        {set.OpenPackagesDirectory, "$(PackagesDir)"},   {set.OpenSamplesDirectory, "$(SamplesDir)"},
        {set.OpenTargetsDirectory, "$(TargetsDir)"},     {set.OpenKestDirectory, "$(KestDir)"},
        {set.OpenProjectDirectory, "$(ProjectDir)"},     {set.OpenKestUserDirectory, "$(KestUserDir)"},
        {set.OpenToolsConfigurationFile, "$(KestUserDir)/tools.xml"},
    };
    for (const auto &a : arguments)
        EXPECT_EQ(a.command->textArgument(), QLatin1String(a.argument));
    for (int digit = 0; digit < 10; ++digit) {
        ASSERT_NE(set.EditSetArgument[digit], nullptr);
        EXPECT_EQ(set.EditSetArgument[digit]->objectName(), QStringLiteral("EditSetArgument%1").arg(digit));
    }
    EXPECT_EQ(GUIBuilder::findObject(QStringLiteral("EditSetArgument10")), nullptr);
    EXPECT_EQ(GUIBuilder::findObject(QStringLiteral("EditSetArgument00")), nullptr);
}

TEST_F(CommandSet, IconsComeFromTheSharedPictures)
{
    Actions &set = make();
    EXPECT_TRUE(sameImage(set.FileSave->icon().pixmap(16), commandIcon(QStringLiteral("save"))));
    EXPECT_EQ(set.EditDelete->icon().pixmap(16).cacheKey(), set.BookmarkDelete->icon().pixmap(16).cacheKey());
    EXPECT_TRUE(set.FileClose->icon().isNull());
    // The back pair shows its drawn disabled picture, not a greyed copy.
    EXPECT_TRUE(sameImage(set.HelpPrevTopic->icon().pixmap(16, QIcon::Disabled), commandIcon(QStringLiteral("back-disabled"))));
    EXPECT_TRUE(sameImage(set.Browser_Forward->icon().pixmap(16, QIcon::Disabled), commandIcon(QStringLiteral("forward-disabled"))));
    // The run controls carry a large picture for each mode.
    EXPECT_TRUE(sameImage(set.Debug_Stop->icon().pixmap(32, QIcon::Disabled), commandIcon(QStringLiteral("stop-large-disabled"))));
    EXPECT_TRUE(sameImage(set.Debug_Go->icon().pixmap(16), commandIcon(QStringLiteral("go"))));
}

TEST_F(CommandSet, EveryCommandFindsItsTextsInTheShippedDescription)
{
    Actions &set = make();
    for (KestAction *command : set.commands()) {
        EXPECT_FALSE(command->text().isEmpty()) << command->objectName().toStdString();
        EXPECT_FALSE(command->menuText().isEmpty()) << command->objectName().toStdString();
    }
    EXPECT_EQ(set.FileSave->accel(), QKeySequence(QStringLiteral("Ctrl+S")));
    EXPECT_EQ(set.EditUndo->alternateAccel(), QKeySequence(QStringLiteral("Alt+Backspace")));
    EXPECT_EQ(set.ToolTidyDocument->accel(), QKeySequence(QStringLiteral("Ctrl+K, Ctrl+D")));
    EXPECT_EQ(set.HelpAbout->text(), QStringLiteral("About Kestrum"));
    // The command's argument fills the menu text of a "%1" format.
    EXPECT_EQ(set.BuildBuildProject->menuText(), QStringLiteral("&Build"));
    set.BuildBuildProject->setTextArgument(QStringLiteral("Blink & Beep"));
    EXPECT_EQ(set.BuildBuildProject->menuText(), QStringLiteral("&Build Blink && Beep"));
}

TEST_F(CommandSet, RegisteredNamesAgreeWithTheCatalogueAndTheDescription)
{
    Actions &set = make();
    QTemporaryDir dir;
    const QString dump = dir.filePath(QStringLiteral("registered.txt"));
    QFile file(dump);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(set.commandNames().join(QLatin1Char('\n')).toUtf8() + '\n');
    file.close();
    QProcess check;
    check.start(QStringLiteral("python3"),
                {QStringLiteral(TARVEX_SOURCE_DIR "/ide/commands/data/tests/check_kest.py"), kShippedDescription,
                 QStringLiteral(TARVEX_SOURCE_DIR), dump});
    ASSERT_TRUE(check.waitForFinished(120000));
    EXPECT_EQ(check.exitCode(), 0) << check.readAllStandardOutput().constData();
}

TEST_F(CommandSet, TheWholeShippedUserInterfaceBuildsWithoutAWarning)
{
    setCrashTestEnabled(true);  // the description must not need it, but may meet it
    Actions &set = make();
    for (const char *name : kBuiltInTools)
        new KestAction(window.get(), QLatin1String(name));
    // The main window makes the debug toolbar's call-stack box itself.
    new KestComboAction(window.get(), QStringLiteral("DebugCallFrame"));
    // The embedded flavour makes its interrupt, cycle-counter, emulation and program commands itself.
    for (const char *name : {"DebugRaiseInterruptDropdown", "DebugEnableInterrupts", "DebugDisableInterrupts",
                             "DebugCycleCounterReset", "DebugCycleCounterPause", "DebugCycleCounterStart",
                             "ShowClockControl", "ShowSequencerControl", "ShowStateStorageControl",
                             "DebugSwitchProjectAction"})
        new KestAction(window.get(), QLatin1String(name));
    // The project explorer makes its own commands and its build button.
    for (const char *name : {"EditSolutionAsText", "SaveSolutionAs", "PackageSolution",
                             "ProjectExplorerCollapseSolutions", "ProjectExplorerCollapseProjects",
                             "ProjectExplorerCollapseFolders", "ProjectExplorerCollapseFiles",
                             "ProjectExplorerCollapseAll", "ProjectExplorerExpandAll", "ProjectExplorerNextProperty",
                             "ProjectExplorerPreviousProperty", "ProjectExplorerBuildAction"})
        new KestAction(window.get(), QLatin1String(name));
    // The main window makes the Standard toolbar's New and Open commands with their menus.
    for (const char *name : {"FileNewFileDropdown", "FileOpenFileDropdown"})
        new KestAction(window.get(), QLatin1String(name));
    // The main window makes the Build toolbar's project and configuration boxes itself.
    for (const char *name : {"BuildActiveProjectComboBox", "BuildConfigurationComboBox"}) {
        auto *box = new QWidget(window.get());
        GUIBuilder::registerObjectAs(box, QLatin1String(name));
    }
    // The main window makes its tool windows' Show and Focus commands (named after each window)
    // and its list of open documents; the start-up tests check those names against the windows.
    {
        QFile description(kShippedDescription);
        EXPECT_TRUE(description.open(QIODevice::ReadOnly));
        const QRegularExpression windowCommand(
            QStringLiteral("<item name=\"((?:Show|Focus)\\w+Window|ShowDashboard|\\(ShowWindow\\d+\\)|WindowNoOpenEditors)\""));
        QSet<QString> made;
        for (auto it = windowCommand.globalMatch(QString::fromUtf8(description.readAll())); it.hasNext();)
            if (const QString name = it.next().captured(1); !made.contains(name) && !GUIBuilder::findCommand(name)) {
                made.insert(name);
                new KestAction(window.get(), name);
            }
        EXPECT_GE(made.size(), 49);
    }
    // The disassembly window makes the location box of its strip itself.
    auto *locate = new QWidget(window.get());
    locate->setObjectName(QStringLiteral("DisassemblyLocateEdit"));
    GUIBuilder::registerObject(locate);
    // The main window makes the Logs and recent-projects menus, which it fills each time they open.
    for (const char *name : {"LogMenu", "RecentProjectsMenu"})
        GUIBuilder::registerObject(new KestPopupMenu(window.get(), QLatin1String(name)));
    // ... and the undo and redo buttons with their drop-downs, which the Standard toolbar places.
    for (const char *name : {"EditUndoMultiple", "EditRedoMultiple"}) {
        auto *button = new QToolButton(window.get());
        button->setObjectName(QLatin1String(name));
        GUIBuilder::registerObject(button);
    }
    FluentRibbon ribbon(window.get());
    builder->setRibbon(&ribbon);

    MessageCatcher messages;
    auto *bar = new QMenuBar(window.get());
    EXPECT_TRUE(builder->build(bar, QStringLiteral("MainMenuBar")));
    int toolbars = 0;
    for (const QString &name : builder->toolbarNames()) {
        auto *toolbar = new KestToolBar(window.get(), name);
        EXPECT_TRUE(builder->build(toolbar, name)) << name.toStdString();
        EXPECT_GT(toolbar->actions().size(), 1) << name.toStdString();
        ++toolbars;
    }
    EXPECT_GE(toolbars, 1);
    EXPECT_TRUE(builder->build(&ribbon, QStringLiteral("MainRibbon")));
    for (const QString &name : builder->definitionNames(QStringLiteral("definestrip"))) {
        auto *strip = new WidgetStrip(window.get());
        EXPECT_TRUE(builder->build(strip, name)) << name.toStdString();
    }
    QHash<QString, KestPopupMenu *> popups;
    for (const QString &name : builder->definitionNames(QStringLiteral("definemenu"))) {
        auto *menu = new KestPopupMenu(window.get());
        EXPECT_TRUE(builder->build(menu, name)) << name.toStdString();
        EXPECT_FALSE(menu->actions().isEmpty()) << name.toStdString();
        popups.insert(name, menu);
    }
    EXPECT_TRUE(messages.warnings.isEmpty()) << messages.warnings.join(QLatin1Char('\n')).toStdString();

    // Every menu of the bar has a caption and something in it; the commands are in their menus.
    ASSERT_GE(bar->actions().size(), 9);
    for (QAction *menu : bar->actions())
        EXPECT_FALSE(menu->text().trimmed().isEmpty());
    EXPECT_EQ(builder->menuParent(set.FileSave)->parent(), bar);
    EXPECT_GT(ribbon.findChildren<FluentPanel *>().size(), 5);

    // Mnemonics that used to clash: each of these pairs has two keys, and the Tools menu's
    // Scripts submenu a key of its own. The Window menu holds the Logs submenu.
    auto menuOf = [bar](const QString &caption) -> QMenu * {
        for (QAction *item : bar->actions())
            if (item->text().trimmed() == caption)
                return item->menu();
        return nullptr;
    };
    auto keyOf = [](QMenu *menu, const QString &plain) {
        for (QAction *item : menu->actions())
            if (QString(item->text()).remove(QLatin1Char('&')).startsWith(plain))
                return menuKey(item->text());
        return QChar();
    };
    QMenu *file = menuOf(QStringLiteral("&File"));
    ASSERT_NE(file, nullptr);
    const struct {
        const char *first;
        const char *second;
    } pairs[] = {{"Open Solution", "Save All"}, {"New Project", "Recent Projects"}, {"New Project", "Print..."},
                 {"Recent Projects", "Print..."}, {"Copy Full Path", "Print..."}};
    for (const auto &pair : pairs) {
        const QChar first = keyOf(file, QLatin1String(pair.first));
        EXPECT_FALSE(first.isNull()) << pair.first;
        EXPECT_NE(first, keyOf(file, QLatin1String(pair.second))) << pair.first << " / " << pair.second;
    }
    // Beyond those pairs, no two rows of the File menu share a key, nor two of the Window menu.
    auto expectOwnKeys = [](QMenu *menu) {
        QStringList entries;
        for (QAction *item : menu->actions())
            if (!item->isSeparator())
                entries << item->text();
        expectKeysOfTheirOwn(entries, menu->title());
    };
    expectOwnKeys(file);
    QMenu *tools = menuOf(QStringLiteral("&Tools"));
    ASSERT_NE(tools, nullptr);
    const QChar scripts = keyOf(tools, QStringLiteral("Scripts"));
    int sharing = 0;
    for (QAction *item : tools->actions())
        sharing += !item->isSeparator() && menuKey(item->text()) == scripts;
    EXPECT_EQ(sharing, 1) << "the Scripts key " << QString(scripts).toStdString() << " is shared";
    QMenu *windowMenu = menuOf(QStringLiteral("&Window"));
    ASSERT_NE(windowMenu, nullptr);
    bool logs = false;
    for (QAction *item : windowMenu->actions())
        logs = logs || (item->menu() && item->menu()->objectName() == QLatin1String("LogMenu"));
    EXPECT_TRUE(logs) << "no Logs submenu in the Window menu";
    expectOwnKeys(windowMenu);

    // The toolbar's New menu and the editor margin's menu: every entry has a key of its own
    // (where the command's own menu text would share one, the menu gives the entry its own
    // text), and the key, pressed in the open menu, runs that entry's command.
    const struct {
        const char *menu;
        const char *command;
        char key;
    } keyed[] = {{"NewMenu", "FileNewFile", 'n'},        {"NewMenu", "ProjectAddNewFile", 'a'},
                 {"NewMenu", "FileNewProject", 'w'},     {"CodeEditMarginMenu", "BreakpointToggle", 't'},
                 {"CodeEditMarginMenu", "BookmarkToggle", 'b'}, {"CodeEditMarginMenu", "Debug.RunToCursor", 'c'}};
    for (const char *name : {"NewMenu", "CodeEditMarginMenu"}) {
        KestPopupMenu *menu = popups.value(QLatin1String(name));
        ASSERT_NE(menu, nullptr) << name;
        QStringList entries;
        for (QAction *item : menu->actions())
            if (!item->isSeparator()) {
                entries << item->text();
                EXPECT_FALSE(menuKey(item->text()).isNull()) << name << ": " << item->text().toStdString();
            }
        expectKeysOfTheirOwn(entries, QLatin1String(name));
    }
    for (const auto &entry : keyed) {
        KestAction *command = GUIBuilder::findCommand(QLatin1String(entry.command));
        ASSERT_NE(command, nullptr) << entry.command;
        command->setEnabled(true);
        QSignalSpy ran(command, &QAction::triggered);
        KestPopupMenu *menu = popups.value(QLatin1String(entry.menu));
        menu->popup(QPoint(0, 0));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
        QTest::keyClick(menu, entry.key);
        EXPECT_EQ(ran.count(), 1) << entry.menu << ": " << entry.key << " did not run " << entry.command;
        EXPECT_FALSE(menu->isVisible()) << entry.menu << ": " << entry.key;
        menu->hide();
    }
    // The command keeps its own text everywhere else.
    EXPECT_EQ(GUIBuilder::findCommand(QStringLiteral("BookmarkToggle"))->menuText(), QStringLiteral("&Toggle Bookmark"));
}

TEST_F(CommandSet, ActivatesByNameOnlyEnabledCommands)
{
    Actions &set = make();
    QSignalSpy save(set.FileSave, &KestAction::activated);
    EXPECT_TRUE(set.activate(QStringLiteral("FileSave")));
    EXPECT_EQ(save.count(), 1);
    set.FileSave->setEnabled(false);
    EXPECT_FALSE(set.activate(QStringLiteral("FileSave")));
    EXPECT_FALSE(set.activate(QStringLiteral("NoSuchCommand")));
    EXPECT_EQ(save.count(), 1);
}

// A setting's description says what the setting does: never its own name put after "Whether
// to" ("Whether to column Mode Tab."), and never nothing.
TEST(ShippedDescription, EverySettingIsDescribedInItsOwnWords)
{
    QFile file(kShippedDescription);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QDomDocument document;
    ASSERT_TRUE(document.setContent(&file));
    int described = 0;
    const QDomNodeList items = document.elementsByTagName(QStringLiteral("item"));
    for (int i = 0; i < items.count(); ++i) {
        const QDomElement item = items.at(i).toElement();
        const QDomElement shortText = item.firstChildElement(QStringLiteral("short"));
        const QDomElement longText = item.firstChildElement(QStringLiteral("long"));
        if (shortText.isNull() || longText.isNull())
            continue;
        ++described;
        const QString name = item.attribute(QStringLiteral("name"));
        QString echo = shortText.text();
        if (!echo.isEmpty())
            echo[0] = echo.at(0).toLower();
        EXPECT_FALSE(longText.text().trimmed().isEmpty()) << name.toStdString();
        EXPECT_NE(longText.text(), QStringLiteral("Whether to ") + echo + QLatin1Char('.')) << name.toStdString();
    }
    EXPECT_GT(described, 100);
}

namespace {

// Walks a menu of the description's menu bar, and its submenus: no two entries share a key. (Whether
// an entry without a key could have one is for the running menus to tell: the commands that windows
// make for themselves are not described here.)
void expectMenuKeysOfTheirOwn(const QDomElement &menu, const QString &path, const QHash<QString, QString> &texts)
{
    QStringList entries;
    for (QDomElement child = menu.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        const QString caption = child.attribute(QStringLiteral("caption"));
        if (child.tagName() == QLatin1String("menu")) {
            entries << caption;
            expectMenuKeysOfTheirOwn(child, path + QStringLiteral(" > ") + caption, texts);
        } else if (child.tagName() == QLatin1String("item")) {
            // Commands a window makes for itself are described there, not here.
            const QString text = texts.value(child.attribute(QStringLiteral("name")));
            if (!text.isEmpty())
                entries << QString(text).remove(QStringLiteral("%1"));
        }
    }
    expectKeysOfTheirOwn(entries, path);
}

} // namespace

// The menu bar as described, with the entries that only a solution or a window brings (the
// running menus hold only what is there at the time).
TEST(ShippedDescription, EveryMenuOfTheMenuBarGivesEachEntryAKeyOfItsOwn)
{
    QFile file(kShippedDescription);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QDomDocument document;
    ASSERT_TRUE(document.setContent(&file));
    QHash<QString, QString> texts;
    const QDomNodeList items = document.elementsByTagName(QStringLiteral("item"));
    for (int i = 0; i < items.count(); ++i) {
        const QDomElement item = items.at(i).toElement();
        const QDomElement menuText = item.firstChildElement(QStringLiteral("menu"));
        if (!menuText.isNull() && !texts.contains(item.attribute(QStringLiteral("name"))))
            texts.insert(item.attribute(QStringLiteral("name")), menuText.text());
    }
    const QDomElement bar = document.documentElement().firstChildElement(QStringLiteral("definemenubar"));
    ASSERT_FALSE(bar.isNull());
    expectMenuKeysOfTheirOwn(bar, QStringLiteral("menu bar"), texts);
}

// The Windows window's strip holds picture buttons only: at the width of its dock on a
// 1366-pixel screen (a fifth of it) they all show without the strip scrolling sideways (Close All
// Unedited and Sort Alphabetically had no pictures and showed as text, 40 pixels too wide).
TEST_F(CommandSet, TheWindowsWindowsStripFitsADocksWidth)
{
    make();
    WidgetStrip strip(window.get());
    builder->build(&strip, QStringLiteral("WindowsWindowStrip"));
    const QList<QToolButton *> buttons = strip.findChildren<QToolButton *>();
    EXPECT_EQ(buttons.size(), 4);
    for (QToolButton *button : buttons) {
        SCOPED_TRACE(button->text().toStdString());
        EXPECT_FALSE(button->icon().isNull());
        EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonIconOnly);
    }
    EXPECT_LE(strip.sizeHint().width(), 266);
}
