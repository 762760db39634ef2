// The IDE's command set: every named command of the catalogue, created once by the main window
// in a fixed order, with its icon, toggle state, argument, bound setting, exclusive group and
// shift-click alternative. The commands are children of the main window (or of their exclusive
// group); this object only points at them.
#pragma once

#include <QList>
#include <QObject>

#include <array>

struct ActionRow;
class DeferredKestAction;
class KestAction;
class PropertyAction;
class QActionGroup;

// Set from the command line ("-enable-crash-test") before the command set is made.
bool crashTestEnabled();
void setCrashTestEnabled(bool enabled);

class Actions : public QObject {
    Q_OBJECT
public:
    static constexpr int FolderCommandCount = 7;
    static constexpr int BuildCommandCount = 29;
    static constexpr int SourceControlCodeCount = 57;

    // Creates the whole catalogue with `parent` (the main window) as the commands' parent.
    explicit Actions(QObject *parent);
    ~Actions() override;

    // The live command set made last, as the builder's name dictionary holds it, or null.
    static Actions *instance();

    // Every command in creation order (CrashTest only when it was made).
    const QList<KestAction *> &commands() const { return m_commands; }
    // Their object names, in the same order.
    QStringList commandNames() const;
    // Emits activated() of the enabled command of that name; an unknown or disabled one does
    // nothing. True when a command was activated.
    bool activate(const QString &name) const;

    // The folder commands, OpenPackagesDirectory to OpenToolsConfigurationFile.
    const std::array<KestAction *, FolderCommandCount> &folderCommands() const { return m_folderCommands; }
    // The deferred build commands by position: BuildBuildSolution at 0 ... BackgroundBuildBuildProject
    // at 14 ... ExportBuildSelectionOnly at 28.
    const std::array<DeferredKestAction *, BuildCommandCount> &buildCommands() const { return m_buildCommands; }
    // EditSetArgument0 to EditSetArgument9, by digit.
    std::array<KestAction *, 10> EditSetArgument{};
    // The source-control commands by operation code (operation + 16 recursive + 32 immediate);
    // the codes 9-15, 25-31 and 41-47 have none.
    std::array<KestAction *, SourceControlCodeCount> sourceControl{};
    // The outline views (A) and the browser text sizes (B).
    QActionGroup *outlineViewGroup = nullptr;
    QActionGroup *browserTextSizeGroup = nullptr;

    // Folders and files opened from the IDE
    KestAction *OpenPackagesDirectory = nullptr;
    KestAction *OpenSamplesDirectory = nullptr;
    KestAction *OpenTargetsDirectory = nullptr;
    KestAction *OpenKestDirectory = nullptr;
    KestAction *OpenProjectDirectory = nullptr;
    KestAction *OpenKestUserDirectory = nullptr;
    KestAction *OpenToolsConfigurationFile = nullptr;

    // Favourites and layout
    KestAction *AddToFavorites = nullptr;
    KestAction *WindowReverseLayout = nullptr;

    // Files
    KestAction *FileOpenFromSolution = nullptr;
    KestAction *FileOpenFile = nullptr;
    KestAction *FileOpenSolution = nullptr;
    KestAction *FileClose = nullptr;
    KestAction *FileCloseSolution = nullptr;
    KestAction *FileSave = nullptr;
    KestAction *FileSaveAs = nullptr;
    KestAction *FileSaveCopyAs = nullptr;
    KestAction *FileSaveAndClose = nullptr;
    KestAction *FileSaveAll = nullptr;
    KestAction *FileSaveAllAndExit = nullptr;
    KestAction *FilePrint = nullptr;
    KestAction *FilePrintPreview = nullptr;
    KestAction *FilePageSetup = nullptr;
    KestAction *FileExit = nullptr;
    KestAction *EditToggleReadOnly = nullptr;
    KestAction *FileNewBlankFile = nullptr;

    // Outline window
    KestAction *OutlineWindowStructureView = nullptr;
    KestAction *OutlineWindowPreviewView = nullptr;
    KestAction *OutlineWindowRefreshPreview = nullptr;

    // Searching in files and for tags
    KestAction *ToolFindInFiles = nullptr;
    KestAction *EditFindInProject = nullptr;
    KestAction *EditFindInSolution = nullptr;
    KestAction *EditFindInDocument = nullptr;
    KestAction *EditFindFixmeTags = nullptr;
    KestAction *EditFindAttentionTags = nullptr;
    KestAction *EditFindLintTags = nullptr;

    // Editing
    KestAction *EditUndo = nullptr;
    KestAction *EditRedo = nullptr;
    KestAction *EditUndoAll = nullptr;
    KestAction *EditRedoAll = nullptr;
    KestAction *EditCut = nullptr;
    KestAction *EditCutAppend = nullptr;
    KestAction *EditCutMarked = nullptr;
    KestAction *EditCutMarkedAppend = nullptr;
    KestAction *EditCutLines = nullptr;
    KestAction *EditCutLinesAppend = nullptr;
    KestAction *EditCutToNewDocument = nullptr;
    KestAction *EditCopy = nullptr;
    KestAction *EditCopyAppend = nullptr;
    KestAction *EditCopyMarked = nullptr;
    KestAction *EditCopyMarkedAppend = nullptr;
    KestAction *EditCopyLines = nullptr;
    KestAction *EditCopyLinesAppend = nullptr;
    KestAction *EditCopyToNewDocument = nullptr;
    KestAction *EditPaste = nullptr;
    KestAction *EditPasteAsString = nullptr;
    KestAction *EditPasteAsHTML = nullptr;
    KestAction *EditPasteAsComment = nullptr;
    KestAction *EditPasteAll = nullptr;
    KestAction *EditPasteAsNewDocument = nullptr;
    KestAction *EditConvertToString = nullptr;
    KestAction *EditConvertToHTML = nullptr;
    KestAction *EditDelete = nullptr;
    KestAction *EditDeleteWord = nullptr;
    KestAction *EditDeleteStartOfLine = nullptr;
    KestAction *EditDeleteEndOfLine = nullptr;
    KestAction *EditRemove = nullptr;
    KestAction *EditClearClipboard = nullptr;
    KestAction *EditClearClipboardRing = nullptr;
    KestAction *EditCycleClipboardRing = nullptr;
    KestAction *EditRename = nullptr;
    KestAction *EditSwapAnchors = nullptr;
    KestAction *EditInsertFile = nullptr;
    KestAction *EditShowSuggestions = nullptr;
    KestAction *EditSelectAll = nullptr;
    KestAction *EditSelectWord = nullptr;
    KestAction *EditTabify = nullptr;
    KestAction *EditUntabify = nullptr;
    KestAction *EditUppercase = nullptr;
    KestAction *EditLowercase = nullptr;
    KestAction *EditSwitchcase = nullptr;
    KestAction *EditSplitcase = nullptr;
    KestAction *EditCamelcase = nullptr;
    KestAction *EditIndent = nullptr;
    KestAction *EditOutdent = nullptr;
    KestAction *EditColumnTidy = nullptr;
    KestAction *EditFormat = nullptr;
    KestAction *EditDeleteTrailingWhitespace = nullptr;
    KestAction *EditJoinLines = nullptr;
    KestAction *EditJoinLinesWithoutSpace = nullptr;
    KestAction *EditComment = nullptr;
    KestAction *EditUncomment = nullptr;
    KestAction *EditSortAscending = nullptr;
    KestAction *EditSortDescending = nullptr;
    KestAction *EditToggleVisibleWhitespace = nullptr;
    KestAction *EditDuplicateLine = nullptr;
    KestAction *EditTransposeLines = nullptr;
    KestAction *EditTransposeWords = nullptr;
    KestAction *EditMatchDelimiter = nullptr;
    KestAction *EditMatchDelimiterExtend = nullptr;
    KestAction *EditAlignLeft = nullptr;
    KestAction *EditAlignRight = nullptr;
    KestAction *EditCenter = nullptr;
    KestAction *EditProperties = nullptr;
    KestAction *EditScrollToTop = nullptr;
    KestAction *EditScrollToMiddle = nullptr;
    KestAction *EditScrollToBottom = nullptr;

    // Find, replace and navigation
    KestAction *EditFind = nullptr;
    KestAction *EditFindIncremental = nullptr;
    KestAction *EditFindMethod = nullptr;
    KestAction *EditFindSymbol = nullptr;
    KestAction *BuildFindConfiguration = nullptr;
    KestAction *TargetFindConnection = nullptr;
    KestAction *ProjectFindProject = nullptr;
    KestAction *EditFindInclude = nullptr;
    KestAction *EditReplace = nullptr;
    KestAction *EditReplaceNext = nullptr;
    KestAction *EditReplaceAll = nullptr;
    KestAction *EditFindNext = nullptr;
    KestAction *EditFindPrev = nullptr;
    KestAction *EditFindNextSelected = nullptr;
    KestAction *EditFindMarkAll = nullptr;
    KestAction *EditGoToLine = nullptr;
    KestAction *EditGoToDefinition = nullptr;
    KestAction *EditGoToDeclaration = nullptr;
    KestAction *EditFindReferences = nullptr;
    KestAction *EditGoToHeader = nullptr;
    KestAction *EditGoToHeaderOpposite = nullptr;
    PropertyAction *EditFindToggleMatchCase = nullptr;
    PropertyAction *EditFindToggleMatchWholeWord = nullptr;
    PropertyAction *EditFindToggleMatchRegexp = nullptr;
    KestAction *EditFindNextFunction = nullptr;
    KestAction *EditFindPrevFunction = nullptr;

    // HTML editing
    KestAction *HTMLBold = nullptr;
    KestAction *HTMLItalic = nullptr;
    KestAction *HTMLUnderline = nullptr;
    KestAction *HTMLSuperscript = nullptr;
    KestAction *HTMLSubscript = nullptr;
    KestAction *HTMLBulletList = nullptr;
    KestAction *HTMLNumberedList = nullptr;
    KestAction *HTMLListItem = nullptr;
    KestAction *HTMLHorizontalLine = nullptr;
    KestAction *HTMLHeading1 = nullptr;
    KestAction *HTMLHeading2 = nullptr;
    KestAction *HTMLHeading3 = nullptr;
    KestAction *HTMLHeading4 = nullptr;
    KestAction *HTMLHeading5 = nullptr;
    KestAction *HTMLHeading6 = nullptr;

    // Keystroke macros
    KestAction *MacroStartRecording = nullptr;
    KestAction *MacroPauseRecording = nullptr;
    KestAction *MacroStopRecording = nullptr;
    KestAction *MacroCancelRecording = nullptr;
    KestAction *MacroPlayRecording = nullptr;

    // View
    KestAction *ViewRefresh = nullptr;
    KestAction *ViewProperties = nullptr;
    KestAction *ViewFavoriteProperties = nullptr;
    KestAction *ViewFullScreen = nullptr;
    KestAction *ViewToggleDocks = nullptr;
    KestAction *ShowWebBrowser = nullptr;
    KestAction *BuildShowLog = nullptr;

    // Project
    KestAction *ProjectAddNewFileToSelection = nullptr;
    KestAction *ProjectAddNewFile = nullptr;
    KestAction *FileNewFile = nullptr;
    KestAction *ProjectExplorerDelete = nullptr;
    KestAction *ProjectAddLinkToSolution = nullptr;
    KestAction *ProjectAddExistingFileToSelection = nullptr;
    KestAction *ProjectAddExistingItem = nullptr;
    KestAction *FileNewProject = nullptr;
    KestAction *ProjectAddNewProject = nullptr;
    KestAction *ProjectLoadAndInstall = nullptr;
    KestAction *ProjectNewFolder = nullptr;
    KestAction *ProjectReload = nullptr;

    // Docks, toolbars and document buttons
    KestAction *ViewToggleDockTitles = nullptr;
    KestAction *ViewHideDockToolbars = nullptr;
    KestAction *ViewShowDockToolbars = nullptr;
    KestAction *HideAllToolbars = nullptr;
    KestAction *ShowAllToolbars = nullptr;
    KestAction *WindowMoveOpposite = nullptr;
    KestAction *ViewSingleDocumentButton = nullptr;
    KestAction *ViewMultipleDocumentButtons = nullptr;

    // Building
    DeferredKestAction *BuildBuildSolution = nullptr;
    DeferredKestAction *BuildRebuildSolution = nullptr;
    DeferredKestAction *BuildCleanSolution = nullptr;
    DeferredKestAction *BuildBatchBuildSolution = nullptr;
    DeferredKestAction *BuildBatchRebuildSolution = nullptr;
    DeferredKestAction *BuildBatchCleanSolution = nullptr;
    DeferredKestAction *ExportBatchBuildSolution = nullptr;
    DeferredKestAction *BuildBuildProject = nullptr;
    DeferredKestAction *BackgroundBuildBuildProject = nullptr;
    DeferredKestAction *BuildRebuildProject = nullptr;
    DeferredKestAction *BuildCleanProject = nullptr;
    DeferredKestAction *BuildBatchBuildProject = nullptr;
    DeferredKestAction *BuildBatchRebuildProject = nullptr;
    DeferredKestAction *BuildBatchCleanProject = nullptr;
    DeferredKestAction *ExportBatchBuildProject = nullptr;
    DeferredKestAction *BuildCompile = nullptr;
    DeferredKestAction *BuildLink = nullptr;
    DeferredKestAction *BuildBuildSelection = nullptr;
    DeferredKestAction *BuildRebuildSelection = nullptr;
    DeferredKestAction *BuildCleanSelection = nullptr;
    DeferredKestAction *ExportBuildSelection = nullptr;
    DeferredKestAction *BatchBuildBuildSelection = nullptr;
    DeferredKestAction *BatchBuildRebuildSelection = nullptr;
    DeferredKestAction *BatchBuildCleanSelection = nullptr;
    DeferredKestAction *BatchExportBuildSelection = nullptr;
    DeferredKestAction *BuildBuildSelectionOnly = nullptr;
    DeferredKestAction *BuildRebuildSelectionOnly = nullptr;
    DeferredKestAction *BuildCleanSelectionOnly = nullptr;
    DeferredKestAction *ExportBuildSelectionOnly = nullptr;
    KestAction *BuildCancelBuild = nullptr;
    KestAction *BuildAndDebug = nullptr;
    KestAction *BuildAndRun = nullptr;
    PropertyAction *BuildShowCommandLinesOn = nullptr;
    PropertyAction *BuildAutoBuildBeforeDebug = nullptr;
    PropertyAction *BuildShowBuildInformation = nullptr;
    PropertyAction *BuildShowRawErrorOutput = nullptr;

    // Build log and project views
    KestAction *EditLocateNext = nullptr;
    KestAction *EditLocatePrev = nullptr;
    KestAction *ViewProjectDependencies = nullptr;
    KestAction *ViewProjectMacros = nullptr;
    KestAction *ViewProjectConfigurations = nullptr;
    KestAction *ProjectSetActiveProject = nullptr;
    KestAction *ViewBatchBuildConfigurations = nullptr;
    KestAction *FocusProjectFilter = nullptr;

    // Tools and settings
    KestAction *ToolCheckSyntax = nullptr;
    KestAction *ToolAnalyze = nullptr;
    KestAction *ToolTidyDocument = nullptr;
    KestAction *ToolOptions = nullptr;
    KestAction *ToolPreferences = nullptr;
    KestAction *RestoreDefaultEnvironmentSettings = nullptr;
    KestAction *RestoreDefaultWindowSettings = nullptr;
    KestAction *RemoveAllUserData = nullptr;
    KestAction *CrashTest = nullptr;

    // File comparison
    KestAction *NewFileComparison = nullptr;
    KestAction *CompareRedo = nullptr;
    KestAction *CompareNextDifference = nullptr;
    KestAction *ComparePreviousDifference = nullptr;
    KestAction *CompareSideBySide = nullptr;
    KestAction *CompareAboveAndBelow = nullptr;
    KestAction *CompareSwapFiles = nullptr;
    KestAction *NewBinaryFileComparison = nullptr;

    // Help
    KestAction *HelpF1Help = nullptr;
    KestAction *HelpAbout = nullptr;
    KestAction *HelpFAQ = nullptr;
    KestAction *HelpSuggestion = nullptr;
    KestAction *HelpSupport = nullptr;
    KestAction *HelpSupportReport = nullptr;
    KestAction *HelpDrevikHomePage = nullptr;
    KestAction *HelpKeyboardMap = nullptr;
    KestAction *HelpSyncContents = nullptr;
    KestAction *HelpPrevTopic = nullptr;
    KestAction *HelpNextTopic = nullptr;
    KestAction *HelpReload = nullptr;

    // Waypoints and web browser
    KestAction *Waypoint_Forward = nullptr;
    KestAction *Waypoint_Back = nullptr;
    KestAction *Waypoint_SnapPoint = nullptr;
    KestAction *Browser_Forward = nullptr;
    KestAction *Browser_Back = nullptr;
    KestAction *Browser_Refresh = nullptr;
    KestAction *BrowserWelcome = nullptr;
    KestAction *BrowserOpenExternal = nullptr;
    KestAction *BrowserIncreaseTextSize = nullptr;
    KestAction *BrowserDecreaseTextSize = nullptr;
    KestAction *BrowserLargestTextSize = nullptr;
    KestAction *BrowserLargerTextSize = nullptr;
    KestAction *BrowserMediumTextSize = nullptr;
    KestAction *BrowserSmallerTextSize = nullptr;
    KestAction *BrowserSmallestTextSize = nullptr;

    // Status bar
    KestAction *ToggleTargetDeviceStatus = nullptr;
    KestAction *ToggleBuildStatus = nullptr;
    KestAction *ToggleInsertOverwriteStatus = nullptr;
    KestAction *ToggleReadOnlyStatus = nullptr;
    KestAction *ToggleCaretPositionStatus = nullptr;
    KestAction *ToggleTimeStatus = nullptr;
    KestAction *ToggleStatusBarSizeGrip = nullptr;
    KestAction *ToggleStatusBar = nullptr;
    KestAction *CopyStatusBarMessage = nullptr;
    KestAction *HideStatusBar = nullptr;
    KestAction *ShowStatusBar = nullptr;

    // Bookmarks
    KestAction *BookmarkDelete = nullptr;
    KestAction *BookmarkGoTo = nullptr;
    KestAction *BookmarkEdit = nullptr;
    KestAction *BookmarkToggle = nullptr;
    KestAction *BookmarkNext = nullptr;
    KestAction *BookmarkPrev = nullptr;
    KestAction *BookmarkFirst = nullptr;
    KestAction *BookmarkLast = nullptr;
    KestAction *BookmarkClearAll = nullptr;
    KestAction *BookmarkNextInDocument = nullptr;
    KestAction *BookmarkPrevInDocument = nullptr;
    KestAction *BookmarkFirstInDocument = nullptr;
    KestAction *BookmarkLastInDocument = nullptr;
    KestAction *BookmarkClearAllInDocument = nullptr;
    KestAction *BookmarkClear = nullptr;
    KestAction *BookmarkSet1 = nullptr;
    KestAction *BookmarkSet2 = nullptr;
    KestAction *BookmarkSet3 = nullptr;
    KestAction *BookmarkSet4 = nullptr;
    KestAction *BookmarkSet5 = nullptr;
    KestAction *BookmarkSet6 = nullptr;
    KestAction *BookmarkSet7 = nullptr;
    KestAction *BookmarkSet8 = nullptr;
    KestAction *BookmarkSet9 = nullptr;
    KestAction *BookmarkGoTo1 = nullptr;
    KestAction *BookmarkGoTo2 = nullptr;
    KestAction *BookmarkGoTo3 = nullptr;
    KestAction *BookmarkGoTo4 = nullptr;
    KestAction *BookmarkGoTo5 = nullptr;
    KestAction *BookmarkGoTo6 = nullptr;
    KestAction *BookmarkGoTo7 = nullptr;
    KestAction *BookmarkGoTo8 = nullptr;
    KestAction *BookmarkGoTo9 = nullptr;

    // Editor text size
    KestAction *EditIncreaseTextSize = nullptr;
    KestAction *EditDecreaseTextSize = nullptr;
    KestAction *EditRestoreTextSize = nullptr;

    // Scripts
    KestAction *ScriptRun = nullptr;
    KestAction *JavaScriptStopScript = nullptr;

    // Editor and window switching
    KestAction *EditorNext = nullptr;
    KestAction *EditorPrev = nullptr;
    KestAction *EditorNextTab = nullptr;
    KestAction *EditorPrevTab = nullptr;
    KestAction *WindowSwitchPrev = nullptr;
    DeferredKestAction *WindowCloseFocused = nullptr;
    DeferredKestAction *WindowCloseTab = nullptr;
    DeferredKestAction *WindowCloseAll = nullptr;
    DeferredKestAction *WindowCloseAllUnedited = nullptr;
    KestAction *WindowCloseOtherWindows = nullptr;
    KestAction *WindowCloseWindowsLeft = nullptr;
    KestAction *WindowCloseWindowsRight = nullptr;
    KestAction *WindowSortAlphabetically = nullptr;
    KestAction *WindowNext = nullptr;
    KestAction *WindowPrev = nullptr;
    KestAction *WindowResetLayout = nullptr;

    // Debugging
    KestAction *DebugDownloadActive = nullptr;
    KestAction *Debug_StartActive = nullptr;
    KestAction *DebugStepIntoActive = nullptr;
    KestAction *DebugResetActive = nullptr;
    KestAction *DebugAttachActive = nullptr;
    KestAction *DebugExecuteActive = nullptr;
    KestAction *DebugVerifyActive = nullptr;
    KestAction *DebugStart = nullptr;
    KestAction *DebugStepIntoSelected = nullptr;
    KestAction *DebugReset = nullptr;
    KestAction *DebugAttach = nullptr;
    KestAction *DebugExecute = nullptr;
    KestAction *DebugVerify = nullptr;
    KestAction *Debug_Go = nullptr;
    KestAction *Debug_Continue = nullptr;
    KestAction *Debug_RunToMain = nullptr;
    KestAction *Debug_Restart = nullptr;
    KestAction *Debug_SwitchDebugMode = nullptr;
    KestAction *Debug_Break = nullptr;
    KestAction *Debug_Stop = nullptr;
    KestAction *Debug_StepInto = nullptr;
    KestAction *Debug_StepOver = nullptr;
    KestAction *Debug_StepOut = nullptr;
    KestAction *Debug_AutoStep = nullptr;
    KestAction *Debug_RunToCursor = nullptr;
    KestAction *Debug_ShowNextStatement = nullptr;
    KestAction *Debug_FrameUp = nullptr;
    KestAction *Debug_FrameDown = nullptr;
    KestAction *DebugEditFileSearchPaths = nullptr;
    KestAction *DebugLoadSymbols = nullptr;
    KestAction *DebugUnLoadSymbols = nullptr;
    KestAction *Debug_SetNextStatement = nullptr;
    KestAction *DebugAddToWatch = nullptr;
    KestAction *DebugDeleteWatch = nullptr;
    KestAction *DebugQuickWatch = nullptr;
    KestAction *DebugLocate = nullptr;
    KestAction *DebugLocateMemory = nullptr;
    KestAction *DebugSetToZero = nullptr;
    KestAction *DebugSetToOne = nullptr;
    KestAction *DebugIncrement = nullptr;
    KestAction *DebugDecrement = nullptr;
    KestAction *DebugNegate = nullptr;
    KestAction *DebugInvert = nullptr;

    // Breakpoints
    KestAction *BreakpointDelete = nullptr;
    KestAction *BreakpointDeleteAll = nullptr;
    KestAction *BreakpointDisableAll = nullptr;
    KestAction *BreakpointEnableAll = nullptr;
    KestAction *BreakpointToggle = nullptr;
    KestAction *BreakpointToggleEnable = nullptr;
    KestAction *BreakpointGoToNext = nullptr;
    KestAction *BreakpointGoToPrev = nullptr;
    KestAction *BreakpointNewSourceCodeBreakpoint = nullptr;
    KestAction *BreakpointNewFunctionBreakpoint = nullptr;
    KestAction *BreakpointNewDataBreakpoint = nullptr;
    KestAction *BreakpointNewGroup = nullptr;
    KestAction *BreakpointDeleteGroup = nullptr;
    KestAction *BreakpointDisableGroup = nullptr;
    KestAction *BreakpointEnableGroup = nullptr;
    KestAction *SetExpressionBreakpoint = nullptr;
    KestAction *BreakpointProperties = nullptr;

    // Source control
    KestAction *SourceControlConfigure = nullptr;
    KestAction *SourceControlRefresh = nullptr;
    KestAction *SourceControlShowStatus = nullptr;
    KestAction *SourceControlShowHistory = nullptr;
    KestAction *SourceControlCompare = nullptr;
    KestAction *SourceControlMerge = nullptr;
    KestAction *SourceControlRepositoryExplorer = nullptr;
    KestAction *SourceControlShowLog = nullptr;

    // Packages
    KestAction *InstallPackages = nullptr;
    KestAction *UpdatePackages = nullptr;
    KestAction *RemovePackages = nullptr;
    KestAction *ReinstallPackages = nullptr;
    KestAction *ManagePackages = nullptr;
    KestAction *ManualInstallPackages = nullptr;
    KestAction *ViewPackages = nullptr;
    KestAction *DownloadPackages = nullptr;

    // Other
    KestAction *FileSelectInExplorer = nullptr;
    KestAction *FileCopyFullPath = nullptr;
    KestAction *HideKest = nullptr;

private:
    template <class Command>
    Command *make(const char *name, const QIcon &icon, bool toggle = false, QObject *parent = nullptr);
    template <class Command>
    Command *make(const char *name, bool toggle = false, QObject *parent = nullptr);
    // Makes the row's command (or its step's commands) and points its member at it.
    void makeCommand(const ActionRow &row);
    void createSourceControlCommands();

    QObject *m_parent;
    QList<KestAction *> m_commands;
    std::array<KestAction *, FolderCommandCount> m_folderCommands{};
    std::array<DeferredKestAction *, BuildCommandCount> m_buildCommands{};
};
