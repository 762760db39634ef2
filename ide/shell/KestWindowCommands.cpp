// Command wiring: every command, popup menu and strip bound to its receiver, and the window's
// standard layout with the navigation strip.
//
// The commands know nothing of their receivers; this binds them once at start-up. Receivers
// that are tool windows or services of other parts of the IDE are looked up by class name, and
// bindings to a receiver, slot or signal that does not exist (yet) are skipped, so the window
// works with whatever windows the program made.

#include "ide/shell/KestWindow.h"

#include "ide/commands/Actions.h"
#include "ide/commands/DropdownAction.h"
#include "ide/commands/GUIBuilder.h"
#include "ide/commands/KestAction.h"
#include "ide/commands/KestComboAction.h"
#include "ide/commands/ProxyAction.h"
#include "ide/downloads/HistoryManager.h"
#include "ide/commands/tools/InternalBuildTool.h"
#include "ide/editor/ClipboardRing.h"
#include "ide/editor/CodeEdit.h"
#include "ide/shell/BuildController.h"
#include "ide/shell/BuildLog.h"
#include "ide/shell/KestDockWindow.h"
#include "ide/shell/WindowAction.h"
#include "kit/KestLabel.h"
#include "kit/KestLineEdit.h"
#include "kit/KestPopupMenu.h"
#include "kit/KestStatusBar.h"
#include "kit/KestToolButton.h"
#include "kit/WidgetStrip.h"
#include "project/model/ProjectSystem.h"
#include "properties/EnvironmentPropertyValue.h"
#include "properties/EnvironmentSettings.h"
#include "properties/PropertyClass.h"

#include <QApplication>
#include <QBoxLayout>
#include <QMetaObject>

namespace {

bool hasSlot(const QObject *object, const char *signature)
{
    return ProxyAction::hasSlot(object, QMetaObject::normalizedSignature(signature));
}

bool hasSignal(const QObject *object, const char *signature)
{
    return object->metaObject()->indexOfSignal(QMetaObject::normalizedSignature(signature).constData()) >= 0;
}

// Connects by signature when both ends exist and have them; nothing otherwise.
void link(QObject *sender, const char *signal, QObject *receiver, const char *slot)
{
    if (!sender || !receiver || !hasSignal(sender, signal))
        return;
    const bool toSignal = hasSignal(receiver, slot);
    if (!toSignal && !hasSlot(receiver, slot))
        return;
    const QByteArray from = "2" + QMetaObject::normalizedSignature(signal);
    const QByteArray to = (toSignal ? "2" : "1") + QMetaObject::normalizedSignature(slot);
    QObject::connect(sender, from.constData(), receiver, to.constData());
}

// The first object of the class anywhere in the application: the dock windows first, then the
// main window's children and the receivers it was handed, then every top-level widget's.
QObject *findReceiver(QObject *window, const char *className)
{
    for (KestDockWindow *dock : KestDockWindow::allDockWindows())
        if (dock->inherits(className))
            return dock;
    for (QObject *child : window->findChildren<QObject *>())
        if (child->inherits(className))
            return child;
    if (auto *main = qobject_cast<KestWindow *>(window))
        for (const QPointer<QObject> &receiver : main->commandReceiverList())
            if (receiver && receiver->inherits(className))
                return receiver.data();
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (top->inherits(className))
            return top;
        for (QObject *child : top->findChildren<QObject *>())
            if (child->inherits(className))
                return child;
    }
    return nullptr;
}

// The views that carry a window's results: the window itself when it has the signal, else the
// first child that has it.
QObject *signalCarrier(QObject *window, const char *signal)
{
    if (!window || hasSignal(window, signal))
        return window;
    for (QObject *child : window->findChildren<QObject *>())
        if (hasSignal(child, signal))
            return child;
    return nullptr;
}

// How a command reaches a slot of the main window.
enum class Signal { Activated, Toggled, Deferred };

struct Binding {
    const char *command;
    const char *slot;
    Signal signal = Signal::Activated;
};

// Commands bound directly to a slot of the main window, in binding order.
constexpr Binding windowBindings[] = {
    {"ProjectReload", "reloadProject()"},
    {"ProjectExplorerBuildAction", "buildActiveProject()"},
    {"ProjectFindProject", "findProject()"},
    {"ShowAllToolbars", "showAllToolbars()"},
    {"HideAllToolbars", "hideAllToolbars()"},
    {"DebugLocate", "locateToAddress()"},
    {"AddToFavorites", "addToFavorites()"},
    {"ViewProjectDependencies", "editProjectDependencies()"},
    {"ViewProjectMacros", "viewProjectMacrosClicked()"},
    {"ViewProperties", "viewProjectProperties()"},
    {"ViewProjectConfigurations", "editProjectConfigurations()"},
    {"FileOpenFromSolution", "openFromSolutionClicked()"},
    {"OpenPackagesDirectory", "openInFileExplorer()"},
    {"OpenSamplesDirectory", "openInFileExplorer()"},
    {"OpenTargetsDirectory", "openInFileExplorer()"},
    {"OpenKestDirectory", "openInFileExplorer()"},
    {"OpenProjectDirectory", "openInFileExplorer()"},
    {"OpenKestUserDirectory", "openInFileExplorer()"},
    {"OpenToolsConfigurationFile", "openToolsDotXML()"},
    {"EditFindSymbol", "findSymbolClicked()"},
    {"FileOpenFile", "fileOpenFileClicked()"},
    {"FileOpenSolution", "fileOpenSolutionClicked()"},
    {"FileClose", "fileCloseClicked()"},
    {"FileCloseSolution", "closeSolution()"},
    {"FileSaveAll", "fileSaveAllClicked()"},
    {"FilePrint", "print()"},
    {"FilePrintPreview", "printPreview()"},
    {"FileSelectInExplorer", "selectInFileExplorer()"},
    {"FileCopyFullPath", "copyFullPath()"},
    {"FilePageSetup", "pageSetup()"},
    {"FileExit", "exit()"},
    {"FileSaveAllAndExit", "fileSaveAllAndExit()"},
    {"FileNewBlankFile", "newBlankFile()"},
    {"EditFindInProject", "findInProject()"},
    {"EditFindInSolution", "findInSolution()"},
    {"EditFindInDocument", "findInDocument()"},
    {"ToolFindInFiles", "findInFiles()"},
    {"EditFindFixmeTags", "findFixmeTags()"},
    {"EditFindAttentionTags", "findAttentionTags()"},
    {"EditFindLintTags", "findLintTags()"},
    {"EditProperties", "viewEditorProperties()"},
    {"EditClearClipboard", "clearClipboard()"},
    {"NewBinaryFileComparison", "binaryCompare()"},
    {"ViewToggleDocks", "viewToggleDocks()"},
    {"ViewFullScreen", "viewFullScreenToggled(bool)", Signal::Toggled},
    {"ShowWebBrowser", "viewWebBrowser()"},
    {"EditPasteAsNewDocument", "pasteNewDocument()"},
    {"BuildFindConfiguration", "findBuildConfiguration()"},
    // Debugging.
    {"DebugDownloadActive", "debugDownloadActiveClicked()"},
    {"Debug.StartActive", "debugStartActiveClicked()"},
    {"DebugStepIntoActive", "debugStepIntoActiveClicked()"},
    {"DebugResetActive", "debugResetActiveClicked()"},
    {"DebugAttachActive", "debugAttachActiveClicked()"},
    {"DebugExecuteActive", "debugExecuteActiveClicked()"},
    {"DebugVerifyActive", "debugVerifyActiveClicked()"},
    {"DebugStart", "debugStartSelectedClicked()"},
    {"DebugStepIntoSelected", "debugStepIntoSelectedClicked()"},
    {"DebugReset", "debugResetSelectedClicked()"},
    {"DebugAttach", "debugAttachSelectedClicked()"},
    {"DebugExecute", "debugExecuteSelectedClicked()"},
    {"DebugVerify", "debugVerifySelectedClicked()"},
    {"Debug.Go", "debugGoClicked()"},
    {"Debug.Continue", "debugContinueClicked()"},
    {"Debug.RunToMain", "debugRunToMainClicked()"},
    {"Debug.Break", "debugBreakClicked()"},
    {"Debug.Stop", "debugStopClicked()"},
    {"Debug.Restart", "debugRestartClicked()"},
    {"Debug.SwitchDebugMode", "debugSwitchDebugModeClicked()"},
    {"Debug.StepInto", "debugStepIntoClicked()"},
    {"Debug.StepOver", "debugStepOverClicked()"},
    {"Debug.StepOut", "debugStepOutClicked()"},
    {"Debug.AutoStep", "debugAutoStepToggled(bool)", Signal::Toggled},
    {"Debug.RunToCursor", "debugRunToClicked()"},
    {"Debug.ShowNextStatement", "debugShowNextClicked()"},
    {"Debug.SetNextStatement", "debugSetNextStatementClicked()"},
    {"Debug.FrameUp", "debugFrameUpClicked()"},
    {"Debug.FrameDown", "debugFrameDownClicked()"},
    // Help, browser and waypoints.
    {"HelpKeyboardMap", "keyboardMapClicked()"},
    {"HelpAbout", "helpAboutClicked()"},
    {"HideKest", "showMinimized()"},
    {"HelpF1Help", "helpHelpClicked()"},
    {"HelpFAQ", "helpFAQClicked()"},
    {"HelpSuggestion", "helpSuggestionClicked()"},
    {"HelpSupport", "helpSupportClicked()"},
    {"HelpSupportReport", "helpSupportReportClicked()"},
    {"HelpDrevikHomePage", "helpHomePageClicked()"},
    {"Waypoint.SnapPoint", "waypointSnapPoint()"},
    {"Waypoint.Back", "waypointBack()"},
    {"Waypoint.Forward", "waypointForward()"},
    {"Browser.Back", "browseBack()"},
    {"Browser.Forward", "browseForward()"},
    {"Browser.Refresh", "browseRefresh()"},
    {"BrowserWelcome", "browseHome()"},
    {"BrowserOpenExternal", "browseOpenExternal()"},
    {"BrowserIncreaseTextSize", "browseIncreaseTextSize()"},
    {"BrowserDecreaseTextSize", "browseDecreaseTextSize()"},
    {"BrowserSmallestTextSize", "browseSmallestTextSize()"},
    {"BrowserSmallerTextSize", "browseSmallerTextSize()"},
    {"BrowserMediumTextSize", "browseMediumTextSize()"},
    {"BrowserLargerTextSize", "browseLargerTextSize()"},
    {"BrowserLargestTextSize", "browseLargestTextSize()"},
    {"HelpSyncContents", "helpSyncContents()"},
    {"HelpReload", "helpReload()"},
    // Build, project, tools and windows.
    {"BuildCancelBuild", "cancelBuild()"},
    {"ProjectAddExistingFileToSelection", "addExistingFileToSelection()"},
    {"FileNewFile", "newFile()"},
    {"ProjectAddNewFileToSelection", "addNewFileToSelection()"},
    {"ProjectAddExistingItem", "addExistingFileToActiveProject()"},
    {"ProjectAddNewFile", "addNewFileToActiveProject()"},
    {"ProjectAddNewProject", "addNewProjectToSolution()"},
    {"FileNewProject", "newProject()"},
    {"ViewBatchBuildConfigurations", "editBatchBuildConfigurations()"},
    {"ToolOptions", "toolOptionsClicked()"},
    {"ToolPreferences", "toolOptionsClicked()"},
    {"RestoreDefaultEnvironmentSettings", "restoreDefaultEnvironmentSettingsClicked()"},
    {"RestoreDefaultWindowSettings", "restoreDefaultWindowSettingsClicked()"},
    {"RemoveAllUserData", "removeAllUserDataClicked()"},
    {"CrashTest", "crashTestClicked()"},
    {"WindowReverseLayout", "reverseLayout()"},
    {"WindowCloseFocused", "windowCloseFocused()", Signal::Deferred},
    {"WindowCloseTab", "windowCloseFocused()", Signal::Deferred},
    {"WindowCloseAll", "windowCloseAllClicked()", Signal::Deferred},
    {"WindowCloseOtherWindows", "closeOtherWindows()"},
    {"WindowCloseWindowsLeft", "closeAllLeft()"},
    {"WindowCloseWindowsRight", "closeAllRight()"},
    {"WindowCloseAllUnedited", "closeAllUneditedWindows()", Signal::Deferred},
    {"WindowSortAlphabetically", "tabsSortAlphabetically()"},
    {"EditLocateNext", "locateNext()"},
    {"EditLocatePrev", "locatePrevious()"},
    {"EditorNext", "editorNextClicked()"},
    {"WindowNext", "editorNextClicked()"},
    {"EditorPrev", "editorPrevClicked()"},
    {"WindowPrev", "editorPrevClicked()"},
    {"EditorNextTab", "editorNextTabClicked()"},
    {"EditorPrevTab", "editorPrevTabClicked()"},
    {"WindowResetLayout", "windowResetLayout()"},
    {"WindowSwitchPrev", "windowSwitchPreviousClicked()"},
    // Status bar, recording, packages and build shortcuts.
    {"ToggleTargetDeviceStatus", "toggleTargetDeviceStatusDisplay()"},
    {"ToggleBuildStatus", "toggleBuildStatusDisplay()"},
    {"ToggleInsertOverwriteStatus", "toggleInsertOverwriteStatusDisplay()"},
    {"ToggleReadOnlyStatus", "toggleReadOnlyStatusDisplay()"},
    {"ToggleCaretPositionStatus", "toggleCaretPositionStatusDisplay()"},
    {"ToggleTimeStatus", "toggleTimeDisplay()"},
    {"ToggleStatusBarSizeGrip", "toggleStatusBarSizeGrip()"},
    {"ToggleStatusBar", "toggleStatusBar()"},
    {"CopyStatusBarMessage", "copyStatusBarMessage()"},
    {"HideStatusBar", "hideStatusBar()"},
    {"ShowStatusBar", "showStatusBar()"},
    {"MacroCancelRecording", "cancelRecording()"},
    {"MacroStartRecording", "startRecording()"},
    {"MacroStopRecording", "stopRecording()"},
    {"MacroPauseRecording", "pauseRecording(bool)", Signal::Toggled},
    {"MacroPlayRecording", "playRecording()"},
    {"InstallPackages", "installPackages()"},
    {"UpdatePackages", "updatePackages()"},
    {"RemovePackages", "removePackages()"},
    {"ReinstallPackages", "reinstallPackages()"},
    {"ManagePackages", "managePackages()"},
    {"ManualInstallPackages", "manualInstallPackages()"},
    {"ViewPackages", "viewPackages()"},
    {"DownloadPackages", "downloadPackages()"},
    {"BuildAndDebug", "buildAndDebug()"},
    {"BuildAndRun", "buildAndRun()"},
    {"BuildShowLog", "showTranscript()"},
};

// Commands bound to slots of tool windows and services, by the receiver's class.
struct ReceiverBinding {
    const char *receiver;
    const char *command;
    const char *slot;
};

constexpr ReceiverBinding receiverBindings[] = {
    {"ClipboardRingWindow", "EditClearClipboardRing", "clearRing()"},
    {"HelpContentsWindow", "HelpNextTopic", "nextTopic()"},
    {"HelpContentsWindow", "HelpPrevTopic", "previousTopic()"},
    {"BookmarksWindow", "BookmarkNext", "nextBookmark()"},
    {"BookmarksWindow", "BookmarkPrev", "prevBookmark()"},
    {"BookmarksWindow", "BookmarkFirst", "firstBookmark()"},
    {"BookmarksWindow", "BookmarkLast", "lastBookmark()"},
    {"BookmarksWindow", "BookmarkClearAll", "clearAllBookmarks()"},
    {"BookmarksWindow", "BookmarkNextInDocument", "nextBookmarkInDocument()"},
    {"BookmarksWindow", "BookmarkPrevInDocument", "prevBookmarkInDocument()"},
    {"BookmarksWindow", "BookmarkFirstInDocument", "firstBookmarkInDocument()"},
    {"BookmarksWindow", "BookmarkLastInDocument", "lastBookmarkInDocument()"},
    {"BookmarksWindow", "BookmarkClearAllInDocument", "clearAllBookmarksInDocument()"},
    {"BookmarksWindow", "BookmarkClear", "clearBookmark()"},
    {"BreakpointWindow", "BreakpointDeleteAll", "deleteAllBreakpoints()"},
    {"BreakpointWindow", "BreakpointEnableAll", "enableAllBreakpoints()"},
    {"BreakpointWindow", "BreakpointDisableAll", "disableAllBreakpoints()"},
    {"BreakpointWindow", "BreakpointEnableGroup", "enableBreakpointGroup()"},
    {"BreakpointWindow", "BreakpointDisableGroup", "disableBreakpointGroup()"},
    {"BreakpointWindow", "BreakpointGoToNext", "nextBreakpoint()"},
    {"BreakpointWindow", "BreakpointGoToPrev", "previousBreakpoint()"},
    {"BreakpointWindow", "BreakpointNewGroup", "newBreakpointGroup()"},
    {"BreakpointWindow", "BreakpointDeleteGroup", "deleteBreakpointGroup()"},
    {"BreakpointWindow", "BreakpointProperties", "breakpointProperties()"},
    {"ProjectWindow", "ProjectAddLinkToSolution", "importSolution()"},
    {"ProjectWindow", "ProjectSetActiveProject", "setActiveProject()"},
    {"ProjectWindow", "FocusProjectFilter", "startNameFiltering()"},
    {"ProjectWindow", "SourceControlConfigure", "configureSourceControl()"},
    {"ProjectWindow", "SourceControlRefresh", "refreshSourceControlStatus()"},
    {"ProjectWindow", "SourceControlShowStatus", "vcsShowStatus()"},
    {"ProjectWindow", "SourceControlShowHistory", "vcsShowHistory()"},
    {"ProjectWindow", "SourceControlCompare", "vcsCompare()"},
    {"ProjectWindow", "SourceControlMerge", "vcsMerge()"},
    {"ProjectWindow", "SourceControlRepositoryExplorer", "vcsShowSourceControlExplorer()"},
    {"KestScriptSystem", "JavaScriptStopScript", "requestStop()"},
    {"SourceControl", "SourceControlShowLog", "showLog()"},
};

// Commands forwarded to the first window up the focus chain that has the slot.
constexpr Binding forwardedBindings[] = {
    {"DebugLocateMemory", "locateMemory()"},
    {"FileSave", "save()"},
    {"FileSaveAndClose", "saveAndClose()"},
    {"FileSaveAs", "saveAs()"},
    {"FileSaveCopyAs", "saveCopyAs()"},
    {"EditCycleClipboardRing", "cycleClipboardRing()"},
    {"EditCut", "cut()"},
    {"EditCutAppend", "cutAppend()"},
    {"EditCutLines", "cutLines()"},
    {"EditCutLinesAppend", "cutLinesAppend()"},
    {"EditCutMarked", "cutMarked()"},
    {"EditCutMarkedAppend", "cutMarkedAppend()"},
    {"EditCopy", "copy()"},
    {"EditCopyAppend", "copyAppend()"},
    {"EditCopyLines", "copyLines()"},
    {"EditCopyLinesAppend", "copyLinesAppend()"},
    {"EditCopyMarked", "copyMarked()"},
    {"EditCopyMarkedAppend", "copyMarkedAppend()"},
    {"ToolCheckSyntax", "checkSyntax()"},
    {"ToolTidyDocument", "tidyDocument()"},
    {"NewFileComparison", "toolDiffClicked()"},
    {"CompareRedo", "recompare()"},
    {"CompareSwapFiles", "swapFiles()"},
    {"CompareNextDifference", "nextDifference()"},
    {"ComparePreviousDifference", "prevDifference()"},
    {"CompareSideBySide", "viewSideBySide()"},
    {"CompareAboveAndBelow", "viewAboveAndBelow()"},
    {"ViewRefresh", "refresh()"},
    {"EditSwapAnchors", "swapAnchors()"},
    {"EditScrollToTop", "scrollTop()"},
    {"EditScrollToMiddle", "scrollMiddle()"},
    {"EditScrollToBottom", "scrollBottom()"},
    {"EditPaste", "paste()"},
    {"EditPasteAsString", "pasteAsString()"},
    {"EditPasteAsComment", "pasteAsComment()"},
    {"EditPasteAsHTML", "pasteAsHTML()"},
    {"EditPasteAll", "pasteAll()"},
    {"EditDelete", "del()"},
    {"EditDeleteWord", "deleteWord()"},
    {"EditDeleteStartOfLine", "deleteStartOfLine()"},
    {"EditDeleteEndOfLine", "deleteEndOfLine()"},
    {"EditRemove", "remove()"},
    {"EditRename", "rename()"},
    {"EditInsertFile", "insertFile()"},
    {"EditShowSuggestions", "showSuggestions()"},
    {"EditUndo", "undo()"},
    {"EditRedo", "redo()"},
    {"EditUndoAll", "undoAll()"},
    {"EditRedoAll", "redoAll()"},
    {"EditSelectAll", "selectAll()"},
    {"EditSelectWord", "selectWord()"},
    {"EditIndent", "tab()"},
    {"EditOutdent", "backtab()"},
    {"EditColumnTidy", "columnTidy()"},
    {"EditFormat", "sourceFormat()"},
    {"EditDeleteTrailingWhitespace", "deleteTrailingWhitespace()"},
    {"EditJoinLines", "joinLines()"},
    {"EditJoinLinesWithoutSpace", "joinLinesWithoutSpace()"},
    {"EditComment", "commentSelection()"},
    {"EditUncomment", "uncommentSelection()"},
    {"EditSortAscending", "sortAscending()"},
    {"EditSortDescending", "sortDescending()"},
    {"EditToggleVisibleWhitespace", "viewWhitespace()"},
    {"EditDuplicateLine", "duplicateLine()"},
    {"EditTransposeLines", "transposeLines()"},
    {"EditTransposeWords", "transposeWords()"},
    {"EditGoToLine", "gotoLine()"},
    {"EditGoToDefinition", "goToDefinition()"},
    {"EditGoToDeclaration", "goToDeclaration()"},
    {"EditGoToHeader", "goToHeader()"},
    {"EditGoToHeaderOpposite", "goToHeaderOpposite()"},
    {"WindowMoveOpposite", "windowMoveOpposite()"},
    {"EditMatchDelimiter", "matchDelimiter()"},
    {"EditMatchDelimiterExtend", "matchDelimiterExtend()"},
    {"EditTabify", "tabify()"},
    {"EditUntabify", "untabify()"},
    {"EditAlignLeft", "alignLeft()"},
    {"EditAlignRight", "alignRight()"},
    {"EditCenter", "center()"},
    {"EditConvertToHTML", "convertToHTML()"},
    {"EditConvertToString", "convertToString()"},
    {"EditUppercase", "uppercase()"},
    {"EditLowercase", "lowercase()"},
    {"EditSwitchcase", "switchcase()"},
    {"EditCamelcase", "camelcase()"},
    {"EditSplitcase", "splitcase()"},
    {"EditFind", "find()"},
    {"EditFindIncremental", "findIncremental()"},
    {"EditFindMethod", "findMethod()"},
    {"EditFindReferences", "findReferences()"},
    {"EditFindInclude", "findInclude()"},
    {"EditReplace", "replace()"},
    {"EditReplaceNext", "replaceNext()"},
    {"EditReplaceAll", "replaceAll()"},
    {"EditFindNext", "findNext()"},
    {"EditFindPrev", "findPrev()"},
    {"EditFindNextSelected", "findNextSelected()"},
    {"EditFindMarkAll", "markAllSelected()"},
    {"EditFindNextFunction", "findNextFunction()"},
    {"EditFindPrevFunction", "findPrevFunction()"},
    {"HTMLBold", "bold()"},
    {"HTMLItalic", "italic()"},
    {"HTMLUnderline", "underline()"},
    {"HTMLSuperscript", "superscript()"},
    {"HTMLSubscript", "subscript()"},
    {"HTMLNumberedList", "numberedList()"},
    {"HTMLBulletList", "bulletList()"},
    {"HTMLListItem", "listItem()"},
    {"HTMLHorizontalLine", "horizontalLine()"},
    {"HTMLHeading1", "heading1()"},
    {"HTMLHeading2", "heading2()"},
    {"HTMLHeading3", "heading3()"},
    {"HTMLHeading4", "heading4()"},
    {"HTMLHeading5", "heading5()"},
    {"HTMLHeading6", "heading6()"},
    {"EditToggleReadOnly", "toggleReadOnly()"},
    {"DebugAddToWatch", "addToWatch()"},
    {"DebugDeleteWatch", "deleteWatch()"},
    {"DebugQuickWatch", "quickWatch()"},
    {"DebugEditFileSearchPaths", "debugEditSearchPaths()"},
    {"DebugLoadSymbols", "debugLoadSymbols()"},
    {"DebugUnLoadSymbols", "debugUnLoadSymbols()"},
    {"BookmarkToggle", "bookmarkToggle()"},
    {"BreakpointToggle", "toggleBreakpoint()"},
    {"BreakpointToggleEnable", "toggleBreakpointEnable()"},
    {"BreakpointDelete", "deleteBreakpoint()"},
    {"BreakpointNewSourceCodeBreakpoint", "newSourceCodeBreakpoint()"},
    {"BreakpointNewFunctionBreakpoint", "newFunctionBreakpoint()"},
    {"BreakpointNewDataBreakpoint", "newDataBreakpoint()"},
    {"SetExpressionBreakpoint", "setExpressionBreakpoint()"},
    {"DebugSetToZero", "dataSetToZero()"},
    {"DebugSetToOne", "dataSetToOne()"},
    {"DebugIncrement", "dataIncrement()"},
    {"DebugDecrement", "dataDecrement()"},
    {"DebugInvert", "dataInvert()"},
    {"DebugNegate", "dataNegate()"},
    {"ScriptRun", "runScript()"},
    {"EditIncreaseTextSize", "increaseTextSize()"},
    {"EditDecreaseTextSize", "decreaseTextSize()"},
    {"EditRestoreTextSize", "restoreTextSize()"},
};

const char *signalOf(Signal signal)
{
    switch (signal) {
    case Signal::Toggled:
        return "toggled(bool)";
    case Signal::Deferred:
        return "deferredActivated()";
    case Signal::Activated:
        break;
    }
    return "activated()";
}

} // namespace

void KestWindow::connectActions()
{
    GUIBuilder *builder = guiBuilder();

    // 1. The ribbon, its panels packed to the left.
    if (FluentRibbon *ribbon = mainRibbon(); ribbon && builder) {
        builder->build(ribbon, QStringLiteral("MainRibbon"));
        ribbon->finish();
    }

    // 2. Every command starts with the enabling of the state.
    refreshState();

    // 3. The navigation strip, only when the description has one.
    auto *strip = new WidgetStrip(this, QStringLiteral("NavigationStrip"));
    if (builder && builder->build(strip, QStringLiteral("NavigatorStrip"))) {
        // Hidden until the layout places it; a shown child without a place covers the menu bar.
        strip->hide();
        furnitureParts->sites.navigationStrip = strip;
    } else {
        delete strip;
    }

    // 4 and 8. Popup menus of the dropdown commands.
    auto attach = [this, builder](const char *definition, DropdownAction *dropdown) {
        if (!dropdown)
            return;
        auto *menu = new KestPopupMenu(this, QLatin1String(definition));
        if (builder)
            builder->build(menu, QLatin1String(definition));
        dropdown->setPopup(menu);
    };
    attach("NewMenu", furnitureParts->newFileDropdown);
    attach("OpenMenu", furnitureParts->openFileDropdown);
    attach("PasteMenu", furnitureParts->pasteDropdown);
    attach("DebugWindowsMenu", furnitureParts->debugDropdown);
    attach("WindowsMenu", furnitureParts->windowListDropdown);
    attach("KestWindowMenu", furnitureParts->kestWindowDropdown);

    // 5.
    if (HistoryManager *projects = history(History::Project))
        connect(projects, &HistoryManager::changed, this, &KestWindow::projectHistoryChanged);

    // 6. The button part of the window dropdown focuses the project explorer.
    if (furnitureParts->kestWindowDropdown)
        if (auto *projectWindow = qobject_cast<QWidget *>(findReceiver(this, "ProjectWindow"))) {
            auto *action = new WindowAction(projectWindow, this);
            connect(furnitureParts->kestWindowDropdown, &KestAction::activated, action, &WindowAction::focus);
        }

    // 7. Packages and the solution's package needs.
    QObject *packages = findReceiver(this, "PackageSystem");
    link(packages,
         "documentedFileInstalled(PackageSystemPackageInfo*,const QString&,const QString&,const QString&)", this,
         "packageFileInstalled(PackageSystemPackageInfo*,const QString&,const QString&,const QString&)");
    link(packages, "packageRemoved(PackageSystemPackageInfo*)", this, "packageRemoved(PackageSystemPackageInfo*)");
    link(projectSystem(), "solutionPackageDependencies(const QStringList&)", this,
         "checkSolutionPackageDependencies(const QStringList&)");

    attach("BrowserTextSizeMenu", furnitureParts->browserTextSizeDropdown);

    // 9. The build and target logs in the output window (the build log's companion widget and
    // flag come with the build log itself).
    if (auto *buildLog = findChild<QWidget *>(QStringLiteral("#Build_Log")))
        addOutputLog(buildLog, QStringLiteral("&Transcript"));
    if (auto *targetLog = findChild<QWidget *>(QStringLiteral("#Target_Log")))
        addOutputLog(targetLog, QStringLiteral("&Target"));

    // 10.
    if (furnitureParts->buildCountsField)
        connect(furnitureParts->buildCountsField, &KestLabel::doubleClicked, this, &KestWindow::showTranscript);

    // 11. The button part of the debug dropdown focuses the breakpoints window.
    if (furnitureParts->debugDropdown)
        if (auto *breakpoints = qobject_cast<QWidget *>(findReceiver(this, "BreakpointWindow"))) {
            auto *action = new WindowAction(breakpoints, this);
            connect(furnitureParts->debugDropdown, &KestAction::activated, action, &WindowAction::focus);
        }

    // 12.
    link(findReceiver(this, "ClipboardRingWindow"), "pasteText(const QString&)", this, "pasteText(const QString&)");

    // 13. The commands.
    for (const Binding &b : windowBindings)
        link(GUIBuilder::findCommand(QLatin1String(b.command)), signalOf(b.signal), this, b.slot);
    for (const ReceiverBinding &b : receiverBindings)
        link(GUIBuilder::findCommand(QLatin1String(b.command)), "activated()", findReceiver(this, b.receiver), b.slot);
    if (QObject *bookmarks = findReceiver(this, "BookmarksWindow")) {
        for (int n = 1; n <= 9; ++n) {
            link(GUIBuilder::findCommand(QStringLiteral("BookmarkSet%1").arg(n)), "activated()", bookmarks,
                 QByteArray("dropBookmark" + QByteArray::number(n) + "()").constData());
            link(GUIBuilder::findCommand(QStringLiteral("BookmarkGoTo%1").arg(n)), "activated()", bookmarks,
                 QByteArray("goToBookmark" + QByteArray::number(n) + "()").constData());
        }
    }

    // Forwarded commands: one proxy each, even where two share a slot name.
    auto forward = [this](KestAction *c, const QByteArray &slot) {
        if (!c)
            return;
        const QByteArray coded = "1" + QMetaObject::normalizedSignature(slot.constData());
        auto *proxy = new ProxyAction(this, coded.constData());
        connect(c, &KestAction::activated, proxy, &ProxyAction::activated);
    };
    for (const Binding &b : forwardedBindings)
        forward(GUIBuilder::findCommand(QLatin1String(b.command)), b.slot);
    for (int n = 0; n <= 9; ++n)
        forward(GUIBuilder::findCommand(QStringLiteral("EditSetArgument%1").arg(n)), "setArgument" + QByteArray::number(n) + "()");

    // The build commands deliver their position, the source-control commands their code.
    if (Actions *actions = Actions::instance()) {
        for (int code = 0; code < Actions::BuildCommandCount; ++code)
            if (DeferredKestAction *c = actions->buildCommands()[code])
                connect(c, &DeferredKestAction::deferredActivated, this, [this, code] { build(code); });
        for (int code = 0; code < Actions::SourceControlCodeCount; ++code)
            if (KestAction *c = actions->sourceControl[code])
                connect(c, &KestAction::activated, this, [this, code] { runSourceControlOperation(code); });
    }

    // The selectors.
    if (furnitureParts->activeProjectCombo)
        connect(furnitureParts->activeProjectCombo, &QComboBox::textActivated, this,
                qOverload<const QString &>(&KestWindow::setActiveProject));
    if (furnitureParts->buildConfigurationCombo)
        connect(furnitureParts->buildConfigurationCombo, &QComboBox::activated, this,
                qOverload<int>(&KestWindow::setBuildConfiguration));
    if (activePerspectiveCombo)
        connect(activePerspectiveCombo, &QComboBox::textActivated, this,
                qOverload<const QString &>(&KestWindow::setPerspective));

    // 14. Signals between windows.
    QObject *bookmarks = findReceiver(this, "BookmarksWindow");
    link(bookmarks, "locateBookmark(const Bookmark&)", this, "locateBookmark(const Bookmark&)");
    link(bookmarks, "message(const QString&)", this, "showMessage(const QString&)");
    const char *linesChanged = "fileLinesChanged(const FilePath&,int,int)";
    const char *editorLines = "editorLinesChanged(const FilePath&,int,int)";
    QObject *breakpoints = findReceiver(this, "BreakpointWindow");
    link(this, linesChanged, breakpoints, editorLines);
    for (KestDockWindow *dock : KestDockWindow::allDockWindows())
        if (dock->inherits("WatchWindow"))
            link(this, linesChanged, dock, editorLines);
    link(this, linesChanged, bookmarks, editorLines);
    QObject *projectWindow = findReceiver(this, "ProjectWindow");
    link(this, "fileSaved(const FilePath&)", projectWindow, "fileSaved(const FilePath&)");
    link(breakpoints, "sourceBreakpointStateChanged(const FilePath&,int)", this,
         "sourceBreakpointStateChanged(const FilePath&,int)");
    link(this, "stoppingDebugger()", findReceiver(this, "KestScriptSystem"), "requestStop()");
    link(this, "stoppingDebugger()", findReceiver(this, "AutosWindow"), "reset()");
    link(projectWindow, "message(const QString&)", this, "showMessage(const QString&)");
    link(signalCarrier(findReceiver(this, "ReferencesWindow"), "locateBookmark(const Bookmark&)"),
         "locateBookmark(const Bookmark&)", this, "locateBookmark(const Bookmark&)");
    QObject *findResults = signalCarrier(findReceiver(this, "FindWindow"), "locateBookmark(const Bookmark&)");
    link(findResults, "locateBookmark(const Bookmark&)", this, "locateBookmark(const Bookmark&)");
    link(findResults, "message(const QString&)", this, "showMessage(const QString&)");
    for (const char *kind : {"error(const QString&)", "warning(const QString&)", "note(const QString&)"})
        link(findResults, kind, furnitureParts->statusBarWidget, kind);
    link(this, linesChanged, findResults, linesChanged);
    QObject *page = signalCarrier(findReceiver(this, "HelpBrowser"), "linkClicked(const QString&)");
    link(page, "highlighted(const QString&)", this, "linkHighlighted(const QString&)");
    link(page, "linkClicked(const QString&)", this, "linkClicked(const QString&)");
    link(page, "contextMenuRequested(const QPoint&)", this, "webBrowserContextMenuRequested(const QPoint&)");
    link(page, "message(const QString&)", this, "showMessage(const QString&)");

    connectEditorServices();
}

namespace {

// The formatter's and the other editor tools' failures, as error lines of the main build log.
void logEditorToolError(const QString &text)
{
    if (KestWindow *window = kestWindow())
        if (BuildLog *log = window->buildController().buildLog())
            log->addError(text);
}

// The position of the setting's choice among its choices; -1 without a settings object.
int settingChoice(int id)
{
    EnvironmentSettings *settings = environmentSettings();
    EnvironmentPropertyValue *value = settings ? settings->setting(id) : nullptr;
    return value && value->propertyClass() ? int(value->propertyClass()->enumerates().indexOf(value->value())) : -1;
}

} // namespace

void KestWindow::connectEditorServices()
{
    CodeEdit::setToolLog(&logEditorToolError);
    CodeEdit::setToolDirectory([this](const FilePath &file) {
        ProjectSystem *system = shellContext.solutionSystem();
        ProjectElement *element = system ? system->findElement(system->root(), file, QStringLiteral("Common")) : nullptr;
        ProjectElement *project = element ? system->projectOf(element) : nullptr;
        return project ? system->nodeDirectory(project) : QString();
    });
    if (const int cut = settingChoice(EnvironmentSettings::TextEditorCutAction); cut >= 0)
        CodeEdit::setCutAction(cut);
    if (const int copy = settingChoice(EnvironmentSettings::TextEditorCopyAction); copy >= 0)
        CodeEdit::setCopyAction(copy);
    if (auto *ring = dynamic_cast<ClipboardRing *>(findReceiver(this, "ClipboardRingWindow")))
        CodeEdit::setClipboardRing(ring);
}

void KestWindow::setUpLayout()
{
    // The navigation strip goes right below the ribbon, above the dock sites.
    const DockSites &sites = furnitureParts->sites;
    if (!sites.navigationStrip || !sites.centralArea)
        return;
    auto *layout = qobject_cast<QBoxLayout *>(sites.centralArea->layout());
    if (layout && layout->indexOf(sites.navigationStrip) < 0) {
        layout->insertWidget(1, sites.navigationStrip);
        // Takes the room only while every dock site is hidden, so the strip stays at the top.
        layout->addStretch(0);
        sites.navigationStrip->show();
    }
}

void KestWindow::triggerCommand(const QString &name)
{
    QAction *action = findChild<QAction *>(name);
    if (!action || !action->isEnabled())
        return;
    if (auto *command = qobject_cast<KestAction *>(action))
        emit command->activated();
    else
        emit action->triggered(action->isChecked());
}

void KestWindow::clearBreakpoints()
{
    if (BreakpointWindowDebugInterface *breakpoints = debugControl->debugWindows().breakpoints)
        breakpoints->removeAllBreakpoints();
    if (furnitureParts->callFrameAction)
        furnitureParts->callFrameAction->clear();
}

void KestWindow::pasteText(const QString &text)
{
    // An item chosen in the clipboard ring goes into the code editor being worked in, as one
    // paste with its line breaks made line feeds; a read-only editor takes nothing.
    if (CodeEdit *editor = editorControl->activeCodeEdit(true))
        editor->insertPastedText(text);
}
