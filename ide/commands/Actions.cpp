// The command catalogue: the order of creation is the order of the main window's children and
// of every list of commands; the few commands that differ from a plain command with one icon
// say so where they are made.
#include "ide/commands/Actions.h"

#include "ide/commands/GUIBuilder.h"
#include "ide/commands/KestAction.h"
#include "ide/commands/PropertyAction.h"
#include "ide/commands/icons/CommandIcons.h"
#include "ide/scc/SourceControlOperations.h"
#include "ide/services/RunServices.h"
#include "properties/EnvironmentSettings.h"

#include <QActionGroup>
#include <QIcon>
#include <QStringList>
#include <QtDebug>

namespace {

// The flag "-enable-crash-test" sets while the command line is parsed, before the main window
// and its command set exist.
struct CrashTestFlag {
    bool enabled = false;
};

// The name the command set is entered under in the builder's dictionary, which no description
// name can take.
const QString kCommandSetName = QStringLiteral("#Command_Set");

// The picture of a source-control operation; Lock, Unlock and Get have none. Every form of an
// operation (recursive, immediate) shows the same one.
QIcon sourceControlCommandIcon(int code)
{
    static const char *const keys[] = {"scc-commit", "scc-update", "scc-revert", nullptr, nullptr,
                                       "scc-add",    "scc-remove", "scc-resolved", nullptr};
    const int operation = sccBaseOperation(code);
    if (operation < 0 || operation >= int(std::size(keys)) || !keys[operation])
        return QIcon();
    return commandIconSet(QLatin1String(keys[operation]));
}

} // namespace

bool crashTestEnabled()
{
    return RunServices::run().use<CrashTestFlag>().enabled;
}

void setCrashTestEnabled(bool enabled)
{
    RunServices::run().use<CrashTestFlag>().enabled = enabled;
}

Actions *Actions::instance()
{
    return qobject_cast<Actions *>(GUIBuilder::findObject(kCommandSetName));
}

QIcon Actions::icon(const char *key)
{
    return commandIconSet(QLatin1String(key));
}

template <class Command>
Command *Actions::make(const char *name, const QIcon &icon, bool toggle, QObject *parent)
{
    auto *command = new Command(icon, parent ? parent : m_parent, QLatin1String(name), toggle);
    m_commands.append(command);
    return command;
}

template <class Command>
Command *Actions::make(const char *name, bool toggle, QObject *parent)
{
    auto *command = new Command(parent ? parent : m_parent, QLatin1String(name), toggle);
    m_commands.append(command);
    return command;
}

PropertyAction *Actions::makeProperty(const char *name, const char *settingKey, const QIcon &icon)
{
    PropertyValue *value = nullptr;
    if (EnvironmentSettings *settings = environmentSettings())
        value = settings->findSetting(QLatin1String(settingKey));
    if (!value)
        qWarning("Actions: the setting \"%s\" of %s does not exist", settingKey, name);
    auto *command = new PropertyAction(value, icon, m_parent, QLatin1String(name));
    m_commands.append(command);
    return command;
}

Actions::Actions(QObject *parent) : QObject(parent), m_parent(parent)
{

    // Folders and files opened from the IDE
    OpenPackagesDirectory = make<KestAction>("OpenPackagesDirectory");
    OpenPackagesDirectory->setTextArgument(QStringLiteral("$(PackagesDir)"));
    OpenSamplesDirectory = make<KestAction>("OpenSamplesDirectory");
    OpenSamplesDirectory->setTextArgument(QStringLiteral("$(SamplesDir)"));
    OpenTargetsDirectory = make<KestAction>("OpenTargetsDirectory");
    OpenTargetsDirectory->setTextArgument(QStringLiteral("$(TargetsDir)"));
    OpenKestDirectory = make<KestAction>("OpenKestDirectory");
    OpenKestDirectory->setTextArgument(QStringLiteral("$(KestDir)"));
    OpenProjectDirectory = make<KestAction>("OpenProjectDirectory");
    OpenProjectDirectory->setTextArgument(QStringLiteral("$(ProjectDir)"));
    OpenKestUserDirectory = make<KestAction>("OpenKestUserDirectory");
    OpenKestUserDirectory->setTextArgument(QStringLiteral("$(KestUserDir)"));
    OpenToolsConfigurationFile = make<KestAction>("OpenToolsConfigurationFile");
    OpenToolsConfigurationFile->setTextArgument(QStringLiteral("$(KestUserDir)/tools.xml"));

    // Favourites and layout
    AddToFavorites = make<KestAction>("AddToFavorites", icon("favourite"));
    WindowReverseLayout = make<KestAction>("WindowReverseLayout", icon("swap-sides"));

    // Files
    FileOpenFromSolution = make<KestAction>("FileOpenFromSolution", icon("open-from-solution"));
    FileOpenFile = make<KestAction>("FileOpenFile", icon("open-file"));
    FileOpenSolution = make<KestAction>("FileOpenSolution", icon("open-solution"));
    FileClose = make<KestAction>("FileClose");
    FileCloseSolution = make<KestAction>("FileCloseSolution", icon("solution-close"));
    FileSave = make<KestAction>("FileSave", icon("save"));
    FileSaveAs = make<KestAction>("FileSaveAs");
    FileSaveCopyAs = make<KestAction>("FileSaveCopyAs");
    FileSaveAndClose = make<KestAction>("FileSaveAndClose", icon("save-close"));
    FileSaveAll = make<KestAction>("FileSaveAll", icon("save-all"));
    FileSaveAllAndExit = make<KestAction>("FileSaveAllAndExit");
    FilePrint = make<KestAction>("FilePrint", icon("print"));
    FilePrintPreview = make<KestAction>("FilePrintPreview", icon("print-preview"));
    FilePageSetup = make<KestAction>("FilePageSetup", icon("page-setup"));
    FileExit = make<KestAction>("FileExit", icon("exit"));
    EditToggleReadOnly = make<KestAction>("EditToggleReadOnly", icon("read-only"));
    FileNewBlankFile = make<KestAction>("FileNewBlankFile", icon("new-blank-file"));

    // Outline window
    outlineViewGroup = new QActionGroup(m_parent);
    outlineViewGroup->setExclusive(true);
    OutlineWindowStructureView = make<KestAction>("OutlineWindowStructureView", icon("structure-view"), false, outlineViewGroup);
    OutlineWindowStructureView->setToggleAction(true);
    OutlineWindowPreviewView = make<KestAction>("OutlineWindowPreviewView", icon("preview-view"), false, outlineViewGroup);
    OutlineWindowPreviewView->setToggleAction(true);
    OutlineWindowRefreshPreview = make<KestAction>("OutlineWindowRefreshPreview", icon("refresh"));

    // Searching in files and for tags
    ToolFindInFiles = make<KestAction>("ToolFindInFiles", icon("find-in-files"));
    EditFindInProject = make<KestAction>("EditFindInProject");
    EditFindInSolution = make<KestAction>("EditFindInSolution");
    EditFindInDocument = make<KestAction>("EditFindInDocument");
    EditFindFixmeTags = make<KestAction>("EditFindFixmeTags", icon("tag-red"));
    EditFindAttentionTags = make<KestAction>("EditFindAttentionTags", icon("tag-yellow"));
    EditFindLintTags = make<KestAction>("EditFindLintTags", icon("tag-green"));

    // Editor arguments
    for (int digit = 0; digit < 10; ++digit)
        EditSetArgument[digit] = make<KestAction>(qPrintable(QStringLiteral("EditSetArgument%1").arg(digit)));

    // Editing
    EditUndo = make<KestAction>("EditUndo", icon("undo"));
    EditRedo = make<KestAction>("EditRedo", icon("redo"));
    EditUndoAll = make<KestAction>("EditUndoAll");
    EditRedoAll = make<KestAction>("EditRedoAll");
    EditCut = make<KestAction>("EditCut", icon("cut"));
    EditCutAppend = make<KestAction>("EditCutAppend", icon("cut-append"));
    EditCutMarked = make<KestAction>("EditCutMarked");
    EditCutMarkedAppend = make<KestAction>("EditCutMarkedAppend");
    EditCutLines = make<KestAction>("EditCutLines");
    EditCutLinesAppend = make<KestAction>("EditCutLinesAppend");
    EditCutToNewDocument = make<KestAction>("EditCutToNewDocument");
    EditCopy = make<KestAction>("EditCopy", icon("copy"));
    EditCopyAppend = make<KestAction>("EditCopyAppend", icon("copy-append"));
    EditCopyMarked = make<KestAction>("EditCopyMarked");
    EditCopyMarkedAppend = make<KestAction>("EditCopyMarkedAppend");
    EditCopyLines = make<KestAction>("EditCopyLines");
    EditCopyLinesAppend = make<KestAction>("EditCopyLinesAppend");
    EditCopyToNewDocument = make<KestAction>("EditCopyToNewDocument");
    EditPaste = make<KestAction>("EditPaste", icon("paste"));
    EditPasteAsString = make<KestAction>("EditPasteAsString", icon("paste"));
    EditPasteAsHTML = make<KestAction>("EditPasteAsHTML", icon("paste"));
    EditPasteAsComment = make<KestAction>("EditPasteAsComment", icon("paste"));
    EditPasteAll = make<KestAction>("EditPasteAll", icon("paste-all"));
    EditPasteAsNewDocument = make<KestAction>("EditPasteAsNewDocument");
    EditConvertToString = make<KestAction>("EditConvertToString");
    EditConvertToHTML = make<KestAction>("EditConvertToHTML");
    EditDelete = make<KestAction>("EditDelete", icon("delete"));
    EditDeleteWord = make<KestAction>("EditDeleteWord", icon("delete"));
    EditDeleteStartOfLine = make<KestAction>("EditDeleteStartOfLine", icon("delete"));
    EditDeleteEndOfLine = make<KestAction>("EditDeleteEndOfLine", icon("delete"));
    EditRemove = make<KestAction>("EditRemove", icon("delete"));
    EditClearClipboard = make<KestAction>("EditClearClipboard", icon("clipboard-clear"));
    EditClearClipboardRing = make<KestAction>("EditClearClipboardRing", icon("clipboard-clear"));
    EditCycleClipboardRing = make<KestAction>("EditCycleClipboardRing");
    EditRename = make<KestAction>("EditRename", icon("rename"));
    EditSwapAnchors = make<KestAction>("EditSwapAnchors");
    EditInsertFile = make<KestAction>("EditInsertFile", icon("insert-file"));
    EditShowSuggestions = make<KestAction>("EditShowSuggestions", icon("suggestions"));
    EditSelectAll = make<KestAction>("EditSelectAll");
    EditSelectWord = make<KestAction>("EditSelectWord");
    EditTabify = make<KestAction>("EditTabify", icon("tabify"));
    EditUntabify = make<KestAction>("EditUntabify", icon("untabify"));
    EditUppercase = make<KestAction>("EditUppercase", icon("uppercase"));
    EditLowercase = make<KestAction>("EditLowercase", icon("lowercase"));
    EditSwitchcase = make<KestAction>("EditSwitchcase", icon("switch-case"));
    EditSplitcase = make<KestAction>("EditSplitcase");
    EditCamelcase = make<KestAction>("EditCamelcase");
    EditIndent = make<KestAction>("EditIndent", icon("indent"));
    EditOutdent = make<KestAction>("EditOutdent", icon("outdent"));
    EditColumnTidy = make<KestAction>("EditColumnTidy");
    EditFormat = make<KestAction>("EditFormat");
    EditDeleteTrailingWhitespace = make<KestAction>("EditDeleteTrailingWhitespace");
    EditJoinLines = make<KestAction>("EditJoinLines");
    EditJoinLinesWithoutSpace = make<KestAction>("EditJoinLinesWithoutSpace");
    EditComment = make<KestAction>("EditComment", icon("comment"));
    EditUncomment = make<KestAction>("EditUncomment", icon("uncomment"));
    EditSortAscending = make<KestAction>("EditSortAscending", icon("sort-ascending"));
    EditSortDescending = make<KestAction>("EditSortDescending", icon("sort-descending"));
    EditToggleVisibleWhitespace = make<KestAction>("EditToggleVisibleWhitespace", icon("visible-whitespace"));
    EditDuplicateLine = make<KestAction>("EditDuplicateLine");
    EditTransposeLines = make<KestAction>("EditTransposeLines", icon("transpose-lines"));
    EditTransposeWords = make<KestAction>("EditTransposeWords", icon("transpose-words"));
    EditMatchDelimiter = make<KestAction>("EditMatchDelimiter");
    EditMatchDelimiterExtend = make<KestAction>("EditMatchDelimiterExtend");
    EditAlignLeft = make<KestAction>("EditAlignLeft", icon("align-left"));
    EditAlignRight = make<KestAction>("EditAlignRight", icon("align-right"));
    EditCenter = make<KestAction>("EditCenter", icon("align-center"));
    EditProperties = make<KestAction>("EditProperties", icon("properties"));
    EditScrollToTop = make<KestAction>("EditScrollToTop", icon("scroll-top"));
    EditScrollToMiddle = make<KestAction>("EditScrollToMiddle", icon("scroll-middle"));
    EditScrollToBottom = make<KestAction>("EditScrollToBottom", icon("scroll-bottom"));

    // Find, replace and navigation
    EditFind = make<KestAction>("EditFind", icon("find"));
    EditFindIncremental = make<KestAction>("EditFindIncremental");
    EditFindMethod = make<KestAction>("EditFindMethod", icon("find-symbol"));
    EditFindSymbol = make<KestAction>("EditFindSymbol", icon("find-symbol"));
    BuildFindConfiguration = make<KestAction>("BuildFindConfiguration");
    TargetFindConnection = make<KestAction>("TargetFindConnection");
    ProjectFindProject = make<KestAction>("ProjectFindProject");
    EditFindInclude = make<KestAction>("EditFindInclude");
    EditReplace = make<KestAction>("EditReplace", icon("replace"));
    EditReplaceNext = make<KestAction>("EditReplaceNext", icon("replace"));
    EditReplaceAll = make<KestAction>("EditReplaceAll", icon("replace"));
    EditFindNext = make<KestAction>("EditFindNext", icon("find-next"));
    EditFindPrev = make<KestAction>("EditFindPrev", icon("find-previous"));
    EditFindNextSelected = make<KestAction>("EditFindNextSelected", icon("find-selected"));
    EditFindMarkAll = make<KestAction>("EditFindMarkAll", icon("find-mark-all"));
    EditGoToLine = make<KestAction>("EditGoToLine", icon("go-to-line"));
    EditGoToDefinition = make<KestAction>("EditGoToDefinition", icon("go-to-definition"));
    EditGoToDeclaration = make<KestAction>("EditGoToDeclaration", icon("go-to-declaration"));
    EditFindReferences = make<KestAction>("EditFindReferences", icon("find-references"));
    EditGoToHeader = make<KestAction>("EditGoToHeader");
    EditGoToHeaderOpposite = make<KestAction>("EditGoToHeaderOpposite");
    EditFindToggleMatchCase = makeProperty("EditFindToggleMatchCase", "Text Editor/Find/Match Case", icon("match-case"));
    EditFindToggleMatchWholeWord = makeProperty("EditFindToggleMatchWholeWord", "Text Editor/Find/Match Whole Word", icon("match-word"));
    EditFindToggleMatchRegexp = makeProperty("EditFindToggleMatchRegexp", "Text Editor/Find/Use RegExp", icon("match-regexp"));
    EditFindNextFunction = make<KestAction>("EditFindNextFunction", icon("function-next"));
    EditFindPrevFunction = make<KestAction>("EditFindPrevFunction", icon("function-previous"));

    // HTML editing
    HTMLBold = make<KestAction>("HTMLBold", icon("bold"));
    HTMLItalic = make<KestAction>("HTMLItalic", icon("italic"));
    HTMLUnderline = make<KestAction>("HTMLUnderline", icon("underline"));
    HTMLSuperscript = make<KestAction>("HTMLSuperscript", icon("superscript"));
    HTMLSubscript = make<KestAction>("HTMLSubscript", icon("subscript"));
    HTMLBulletList = make<KestAction>("HTMLBulletList", icon("bullet-list"));
    HTMLNumberedList = make<KestAction>("HTMLNumberedList", icon("numbered-list"));
    HTMLListItem = make<KestAction>("HTMLListItem", icon("list-item"));
    HTMLHorizontalLine = make<KestAction>("HTMLHorizontalLine", icon("horizontal-line"));
    HTMLHeading1 = make<KestAction>("HTMLHeading1");
    HTMLHeading2 = make<KestAction>("HTMLHeading2");
    HTMLHeading3 = make<KestAction>("HTMLHeading3");
    HTMLHeading4 = make<KestAction>("HTMLHeading4");
    HTMLHeading5 = make<KestAction>("HTMLHeading5");
    HTMLHeading6 = make<KestAction>("HTMLHeading6");

    // Keystroke macros
    MacroStartRecording = make<KestAction>("MacroStartRecording", icon("macro-record"));
    MacroPauseRecording = make<KestAction>("MacroPauseRecording", icon("macro-pause"), true);
    MacroStopRecording = make<KestAction>("MacroStopRecording", icon("macro-stop"));
    MacroCancelRecording = make<KestAction>("MacroCancelRecording", icon("macro-cancel"));
    MacroPlayRecording = make<KestAction>("MacroPlayRecording", icon("macro-play"));

    // View
    ViewRefresh = make<KestAction>("ViewRefresh", icon("refresh"));
    ViewProperties = make<KestAction>("ViewProperties", icon("properties"));
    ViewFavoriteProperties = make<KestAction>("ViewFavoriteProperties", icon("favourite"));
    ViewFullScreen = make<KestAction>("ViewFullScreen", icon("full-screen"), true);
    ViewToggleDocks = make<KestAction>("ViewToggleDocks", icon("toggle-docks"));
    ShowWebBrowser = make<KestAction>("ShowWebBrowser", icon("web-browser"));
    BuildShowLog = make<KestAction>("BuildShowLog");

    // Project
    ProjectAddNewFileToSelection = make<KestAction>("ProjectAddNewFileToSelection", icon("new-file"));
    ProjectAddNewFile = make<KestAction>("ProjectAddNewFile", icon("new-file"));
    FileNewFile = make<KestAction>("FileNewFile", icon("new-file"));
    ProjectExplorerDelete = make<KestAction>("ProjectExplorerDelete", icon("delete"));
    ProjectAddLinkToSolution = make<KestAction>("ProjectAddLinkToSolution", icon("add-link"));
    ProjectAddExistingFileToSelection = make<KestAction>("ProjectAddExistingFileToSelection", icon("existing-file"));
    ProjectAddExistingItem = make<KestAction>("ProjectAddExistingItem", icon("existing-file"));
    FileNewProject = make<KestAction>("FileNewProject", icon("new-project"));
    ProjectAddNewProject = make<KestAction>("ProjectAddNewProject", icon("new-project"));
    ProjectLoadAndInstall = make<KestAction>("ProjectLoadAndInstall", icon("load-and-install"));
    ProjectNewFolder = make<KestAction>("ProjectNewFolder", icon("new-folder"));
    ProjectReload = make<KestAction>("ProjectReload", icon("reload"));

    // Docks, toolbars and document buttons
    ViewToggleDockTitles = make<KestAction>("ViewToggleDockTitles");
    ViewHideDockToolbars = make<KestAction>("ViewHideDockToolbars");
    ViewShowDockToolbars = make<KestAction>("ViewShowDockToolbars");
    HideAllToolbars = make<KestAction>("HideAllToolbars");
    ShowAllToolbars = make<KestAction>("ShowAllToolbars");
    WindowMoveOpposite = make<KestAction>("WindowMoveOpposite");
    ViewSingleDocumentButton = make<KestAction>("ViewSingleDocumentButton");
    ViewMultipleDocumentButtons = make<KestAction>("ViewMultipleDocumentButtons");

    // Building
    BuildBuildSolution = make<DeferredKestAction>("BuildBuildSolution", icon("build-solution"));
    BuildRebuildSolution = make<DeferredKestAction>("BuildRebuildSolution");
    BuildCleanSolution = make<DeferredKestAction>("BuildCleanSolution");
    BuildBatchBuildSolution = make<DeferredKestAction>("BuildBatchBuildSolution");
    BuildBatchRebuildSolution = make<DeferredKestAction>("BuildBatchRebuildSolution");
    BuildBatchCleanSolution = make<DeferredKestAction>("BuildBatchCleanSolution");
    ExportBatchBuildSolution = make<DeferredKestAction>("ExportBatchBuildSolution");
    BuildBuildProject = make<DeferredKestAction>("BuildBuildProject", icon("build-project"));
    BackgroundBuildBuildProject = make<DeferredKestAction>("BackgroundBuildBuildProject", icon("build-project"));
    BuildRebuildProject = make<DeferredKestAction>("BuildRebuildProject");
    BuildCleanProject = make<DeferredKestAction>("BuildCleanProject");
    BuildBatchBuildProject = make<DeferredKestAction>("BuildBatchBuildProject");
    BuildBatchRebuildProject = make<DeferredKestAction>("BuildBatchRebuildProject");
    BuildBatchCleanProject = make<DeferredKestAction>("BuildBatchCleanProject");
    ExportBatchBuildProject = make<DeferredKestAction>("ExportBatchBuildProject");
    BuildCompile = make<DeferredKestAction>("BuildCompile", icon("compile"));
    BuildLink = make<DeferredKestAction>("BuildLink", icon("compile"));
    BuildBuildSelection = make<DeferredKestAction>("BuildBuildSelection", icon("build-project"));
    BuildRebuildSelection = make<DeferredKestAction>("BuildRebuildSelection");
    BuildCleanSelection = make<DeferredKestAction>("BuildCleanSelection");
    ExportBuildSelection = make<DeferredKestAction>("ExportBuildSelection");
    BatchBuildBuildSelection = make<DeferredKestAction>("BatchBuildBuildSelection");
    BatchBuildRebuildSelection = make<DeferredKestAction>("BatchBuildRebuildSelection");
    BatchBuildCleanSelection = make<DeferredKestAction>("BatchBuildCleanSelection");
    BatchExportBuildSelection = make<DeferredKestAction>("BatchExportBuildSelection");
    BuildBuildSelectionOnly = make<DeferredKestAction>("BuildBuildSelectionOnly", icon("build-project"));
    BuildRebuildSelectionOnly = make<DeferredKestAction>("BuildRebuildSelectionOnly");
    BuildCleanSelectionOnly = make<DeferredKestAction>("BuildCleanSelectionOnly");
    ExportBuildSelectionOnly = make<DeferredKestAction>("ExportBuildSelectionOnly");
    BuildCancelBuild = make<KestAction>("BuildCancelBuild", icon("build-cancel"));
    BuildAndDebug = make<KestAction>("BuildAndDebug", icon("build-and-debug"));
    BuildAndRun = make<KestAction>("BuildAndRun", icon("build-and-run"));
    BuildShowCommandLinesOn = makeProperty("BuildShowCommandLinesOn", "Environment/Build/Show Command Lines", QIcon());
    BuildAutoBuildBeforeDebug = makeProperty("BuildAutoBuildBeforeDebug", "Environment/Build/Build Before Debug", QIcon());
    BuildShowBuildInformation = makeProperty("BuildShowBuildInformation", "Environment/Build/Show Build Information", QIcon());
    BuildShowRawErrorOutput = makeProperty("BuildShowRawErrorOutput", "Environment/Build/Show Unparsed Error Output", QIcon());

    // Build log and project views
    EditLocateNext = make<KestAction>("EditLocateNext", icon("locate-next"));
    EditLocatePrev = make<KestAction>("EditLocatePrev", icon("locate-previous"));
    ViewProjectDependencies = make<KestAction>("ViewProjectDependencies", icon("dependencies"));
    ViewProjectMacros = make<KestAction>("ViewProjectMacros");
    ViewProjectConfigurations = make<KestAction>("ViewProjectConfigurations", icon("configurations"));
    ProjectSetActiveProject = make<KestAction>("ProjectSetActiveProject");
    ViewBatchBuildConfigurations = make<KestAction>("ViewBatchBuildConfigurations", icon("configurations"));
    FocusProjectFilter = make<KestAction>("FocusProjectFilter", icon("filter"));

    // Tools and settings
    ToolCheckSyntax = make<KestAction>("ToolCheckSyntax", icon("check-syntax"));
    ToolAnalyze = make<KestAction>("ToolAnalyze");
    ToolTidyDocument = make<KestAction>("ToolTidyDocument");
    ToolOptions = make<KestAction>("ToolOptions");
    ToolPreferences = make<KestAction>("ToolPreferences");
    RestoreDefaultEnvironmentSettings = make<KestAction>("RestoreDefaultEnvironmentSettings");
    RestoreDefaultWindowSettings = make<KestAction>("RestoreDefaultWindowSettings");
    RemoveAllUserData = make<KestAction>("RemoveAllUserData");
    if (crashTestEnabled())
        CrashTest = make<KestAction>("CrashTest");

    // File comparison
    NewFileComparison = make<KestAction>("NewFileComparison", icon("compare-new"));
    CompareRedo = make<KestAction>("CompareRedo", icon("compare-redo"));
    CompareNextDifference = make<KestAction>("CompareNextDifference", icon("compare-next"));
    ComparePreviousDifference = make<KestAction>("ComparePreviousDifference", icon("compare-previous"));
    CompareSideBySide = make<KestAction>("CompareSideBySide", icon("compare-side-by-side"));
    CompareAboveAndBelow = make<KestAction>("CompareAboveAndBelow", icon("compare-above-below"));
    CompareSwapFiles = make<KestAction>("CompareSwapFiles", icon("compare-swap"));
    NewBinaryFileComparison = make<KestAction>("NewBinaryFileComparison");

    // Help
    HelpF1Help = make<KestAction>("HelpF1Help", icon("help"));
    HelpAbout = make<KestAction>("HelpAbout");
    HelpFAQ = make<KestAction>("HelpFAQ", icon("faq"));
    HelpSuggestion = make<KestAction>("HelpSuggestion");
    HelpSupport = make<KestAction>("HelpSupport");
    HelpSupportReport = make<KestAction>("HelpSupportReport");
    HelpDrevikHomePage = make<KestAction>("HelpDrevikHomePage");
    HelpKeyboardMap = make<KestAction>("HelpKeyboardMap", icon("keyboard"));
    HelpSyncContents = make<KestAction>("HelpSyncContents", icon("sync-contents"));
    HelpPrevTopic = make<KestAction>("HelpPrevTopic", commandIconPair(QStringLiteral("back"), QStringLiteral("back-disabled")));
    HelpNextTopic = make<KestAction>("HelpNextTopic", commandIconPair(QStringLiteral("forward"), QStringLiteral("forward-disabled")));
    HelpReload = make<KestAction>("HelpReload");

    // Waypoints and web browser
    Waypoint_Forward = make<KestAction>("Waypoint.Forward", commandIconPair(QStringLiteral("forward"), QStringLiteral("forward-disabled")));
    Waypoint_Back = make<KestAction>("Waypoint.Back", commandIconPair(QStringLiteral("back"), QStringLiteral("back-disabled")));
    Waypoint_SnapPoint = make<KestAction>("Waypoint.SnapPoint", icon("snap-point"));
    Browser_Forward = make<KestAction>("Browser.Forward", commandIconPair(QStringLiteral("forward"), QStringLiteral("forward-disabled")));
    Browser_Back = make<KestAction>("Browser.Back", commandIconPair(QStringLiteral("back"), QStringLiteral("back-disabled")));
    Browser_Refresh = make<KestAction>("Browser.Refresh", icon("refresh"));
    BrowserWelcome = make<KestAction>("BrowserWelcome");
    BrowserOpenExternal = make<KestAction>("BrowserOpenExternal");
    BrowserIncreaseTextSize = make<KestAction>("BrowserIncreaseTextSize", icon("text-larger"));
    BrowserDecreaseTextSize = make<KestAction>("BrowserDecreaseTextSize", icon("text-smaller"));
    browserTextSizeGroup = new QActionGroup(m_parent);
    browserTextSizeGroup->setExclusive(true);
    BrowserLargestTextSize = make<KestAction>("BrowserLargestTextSize", true, browserTextSizeGroup);
    BrowserLargerTextSize = make<KestAction>("BrowserLargerTextSize", true, browserTextSizeGroup);
    BrowserMediumTextSize = make<KestAction>("BrowserMediumTextSize", true, browserTextSizeGroup);
    BrowserSmallerTextSize = make<KestAction>("BrowserSmallerTextSize", true, browserTextSizeGroup);
    BrowserSmallestTextSize = make<KestAction>("BrowserSmallestTextSize", true, browserTextSizeGroup);

    // Status bar
    ToggleTargetDeviceStatus = make<KestAction>("ToggleTargetDeviceStatus", true);
    ToggleBuildStatus = make<KestAction>("ToggleBuildStatus", true);
    ToggleInsertOverwriteStatus = make<KestAction>("ToggleInsertOverwriteStatus", true);
    ToggleReadOnlyStatus = make<KestAction>("ToggleReadOnlyStatus", true);
    ToggleCaretPositionStatus = make<KestAction>("ToggleCaretPositionStatus", true);
    ToggleTimeStatus = make<KestAction>("ToggleTimeStatus", true);
    ToggleStatusBarSizeGrip = make<KestAction>("ToggleStatusBarSizeGrip", true);
    ToggleStatusBar = make<KestAction>("ToggleStatusBar", true);
    CopyStatusBarMessage = make<KestAction>("CopyStatusBarMessage");
    HideStatusBar = make<KestAction>("HideStatusBar");
    ShowStatusBar = make<KestAction>("ShowStatusBar");

    // Bookmarks
    BookmarkDelete = make<KestAction>("BookmarkDelete", icon("delete"));
    BookmarkGoTo = make<KestAction>("BookmarkGoTo");
    BookmarkEdit = make<KestAction>("BookmarkEdit");
    BookmarkToggle = make<KestAction>("BookmarkToggle", icon("bookmark"));
    BookmarkNext = make<KestAction>("BookmarkNext", icon("bookmark-next"));
    BookmarkPrev = make<KestAction>("BookmarkPrev", icon("bookmark-previous"));
    BookmarkFirst = make<KestAction>("BookmarkFirst");
    BookmarkLast = make<KestAction>("BookmarkLast");
    BookmarkClearAll = make<KestAction>("BookmarkClearAll", icon("bookmark-clear"));
    BookmarkNextInDocument = make<KestAction>("BookmarkNextInDocument", icon("bookmark-next"));
    BookmarkPrevInDocument = make<KestAction>("BookmarkPrevInDocument", icon("bookmark-previous"));
    BookmarkFirstInDocument = make<KestAction>("BookmarkFirstInDocument");
    BookmarkLastInDocument = make<KestAction>("BookmarkLastInDocument");
    BookmarkClearAllInDocument = make<KestAction>("BookmarkClearAllInDocument", icon("bookmark-clear"));
    BookmarkClear = make<KestAction>("BookmarkClear");
    BookmarkSet1 = make<KestAction>("BookmarkSet1", icon("bookmark-1"));
    BookmarkSet2 = make<KestAction>("BookmarkSet2", icon("bookmark-2"));
    BookmarkSet3 = make<KestAction>("BookmarkSet3", icon("bookmark-3"));
    BookmarkSet4 = make<KestAction>("BookmarkSet4", icon("bookmark-4"));
    BookmarkSet5 = make<KestAction>("BookmarkSet5", icon("bookmark-5"));
    BookmarkSet6 = make<KestAction>("BookmarkSet6", icon("bookmark-6"));
    BookmarkSet7 = make<KestAction>("BookmarkSet7", icon("bookmark-7"));
    BookmarkSet8 = make<KestAction>("BookmarkSet8", icon("bookmark-8"));
    BookmarkSet9 = make<KestAction>("BookmarkSet9", icon("bookmark-9"));
    BookmarkGoTo1 = make<KestAction>("BookmarkGoTo1", icon("bookmark-1"));
    BookmarkGoTo2 = make<KestAction>("BookmarkGoTo2", icon("bookmark-2"));
    BookmarkGoTo3 = make<KestAction>("BookmarkGoTo3", icon("bookmark-3"));
    BookmarkGoTo4 = make<KestAction>("BookmarkGoTo4", icon("bookmark-4"));
    BookmarkGoTo5 = make<KestAction>("BookmarkGoTo5", icon("bookmark-5"));
    BookmarkGoTo6 = make<KestAction>("BookmarkGoTo6", icon("bookmark-6"));
    BookmarkGoTo7 = make<KestAction>("BookmarkGoTo7", icon("bookmark-7"));
    BookmarkGoTo8 = make<KestAction>("BookmarkGoTo8", icon("bookmark-8"));
    BookmarkGoTo9 = make<KestAction>("BookmarkGoTo9", icon("bookmark-9"));

    // Editor text size
    EditIncreaseTextSize = make<KestAction>("EditIncreaseTextSize", icon("text-larger"));
    EditDecreaseTextSize = make<KestAction>("EditDecreaseTextSize", icon("text-smaller"));
    EditRestoreTextSize = make<KestAction>("EditRestoreTextSize");

    // Scripts
    ScriptRun = make<KestAction>("ScriptRun", icon("script-run"));
    JavaScriptStopScript = make<KestAction>("JavaScriptStopScript", icon("script-stop"));

    // Editor and window switching
    EditorNext = make<KestAction>("EditorNext", icon("editor-next"));
    EditorPrev = make<KestAction>("EditorPrev", icon("editor-previous"));
    EditorNextTab = make<KestAction>("EditorNextTab", icon("editor-next"));
    EditorPrevTab = make<KestAction>("EditorPrevTab", icon("editor-previous"));
    WindowSwitchPrev = make<KestAction>("WindowSwitchPrev");
    WindowCloseFocused = make<DeferredKestAction>("WindowCloseFocused", icon("close-window"));
    WindowCloseTab = make<DeferredKestAction>("WindowCloseTab", icon("close-window"));
    WindowCloseAll = make<DeferredKestAction>("WindowCloseAll", icon("close-all-windows"));
    WindowCloseAllUnedited = make<DeferredKestAction>("WindowCloseAllUnedited");
    WindowCloseOtherWindows = make<KestAction>("WindowCloseOtherWindows");
    WindowCloseWindowsLeft = make<KestAction>("WindowCloseWindowsLeft");
    WindowCloseWindowsRight = make<KestAction>("WindowCloseWindowsRight");
    WindowSortAlphabetically = make<KestAction>("WindowSortAlphabetically");
    WindowNext = make<KestAction>("WindowNext");
    WindowPrev = make<KestAction>("WindowPrev");
    WindowResetLayout = make<KestAction>("WindowResetLayout");

    // Debugging
    DebugDownloadActive = make<KestAction>("DebugDownloadActive", icon("download"));
    Debug_StartActive = make<KestAction>("Debug.StartActive", icon("download"));
    DebugStepIntoActive = make<KestAction>("DebugStepIntoActive", icon("step-into"));
    DebugResetActive = make<KestAction>("DebugResetActive", icon("reset"));
    DebugAttachActive = make<KestAction>("DebugAttachActive", icon("attach"));
    DebugExecuteActive = make<KestAction>("DebugExecuteActive", icon("execute"));
    DebugVerifyActive = make<KestAction>("DebugVerifyActive", icon("verify"));
    DebugStart = make<KestAction>("DebugStart", icon("download"));
    DebugStepIntoSelected = make<KestAction>("DebugStepIntoSelected", icon("step-into"));
    DebugReset = make<KestAction>("DebugReset", icon("reset"));
    DebugAttach = make<KestAction>("DebugAttach", icon("attach"));
    DebugExecute = make<KestAction>("DebugExecute", icon("execute"));
    DebugVerify = make<KestAction>("DebugVerify", icon("verify"));
    Debug_Go = make<KestAction>("Debug.Go", runControlIconSet(QStringLiteral("go"), QStringLiteral("go-large"), QStringLiteral("go-large-disabled"), QStringLiteral("go-large-active")));
    Debug_Continue = make<KestAction>("Debug.Continue", runControlIconSet(QStringLiteral("continue"), QStringLiteral("continue-large"), QStringLiteral("continue-large-disabled"), QStringLiteral("continue-large-active")));
    Debug_RunToMain = make<KestAction>("Debug.RunToMain", icon("step-over"));
    Debug_Restart = make<KestAction>("Debug.Restart", icon("restart"));
    Debug_Go->setContext(DebugResetActive);
    Debug_SwitchDebugMode = make<KestAction>("Debug.SwitchDebugMode");
    Debug_Break = make<KestAction>("Debug.Break", runControlIconSet(QStringLiteral("break"), QStringLiteral("break-large"), QStringLiteral("break-large-disabled"), QStringLiteral("break-large-active")));
    Debug_Stop = make<KestAction>("Debug.Stop", runControlIconSet(QStringLiteral("stop"), QStringLiteral("stop-large"), QStringLiteral("stop-large-disabled"), QStringLiteral("stop-large-active")));
    Debug_StepInto = make<KestAction>("Debug.StepInto", icon("step-into"));
    Debug_StepInto->setFocusesWindow();
    Debug_StepOver = make<KestAction>("Debug.StepOver", icon("step-over"));
    Debug_StepOver->setFocusesWindow();
    Debug_StepOut = make<KestAction>("Debug.StepOut", icon("step-out"));
    Debug_StepOut->setFocusesWindow();
    Debug_AutoStep = make<KestAction>("Debug.AutoStep", icon("auto-step"), true);
    Debug_RunToCursor = make<KestAction>("Debug.RunToCursor", icon("run-to-cursor"));
    Debug_ShowNextStatement = make<KestAction>("Debug.ShowNextStatement", icon("next-statement"));
    Debug_FrameUp = make<KestAction>("Debug.FrameUp", icon("frame-up"));
    Debug_FrameDown = make<KestAction>("Debug.FrameDown", icon("frame-down"));
    DebugEditFileSearchPaths = make<KestAction>("DebugEditFileSearchPaths");
    DebugLoadSymbols = make<KestAction>("DebugLoadSymbols");
    DebugUnLoadSymbols = make<KestAction>("DebugUnLoadSymbols");
    Debug_SetNextStatement = make<KestAction>("Debug.SetNextStatement", icon("set-next-statement"));
    DebugAddToWatch = make<KestAction>("DebugAddToWatch", icon("watch-add"));
    DebugDeleteWatch = make<KestAction>("DebugDeleteWatch", icon("delete"));
    DebugQuickWatch = make<KestAction>("DebugQuickWatch", icon("quick-watch"));
    DebugLocate = make<KestAction>("DebugLocate");
    DebugLocateMemory = make<KestAction>("DebugLocateMemory", icon("locate-memory"));
    DebugSetToZero = make<KestAction>("DebugSetToZero", icon("set-zero"));
    DebugSetToOne = make<KestAction>("DebugSetToOne", icon("set-one"));
    DebugIncrement = make<KestAction>("DebugIncrement", icon("increment"));
    DebugDecrement = make<KestAction>("DebugDecrement", icon("decrement"));
    DebugNegate = make<KestAction>("DebugNegate", icon("negate"));
    DebugInvert = make<KestAction>("DebugInvert", icon("invert"));

    // Breakpoints
    BreakpointDelete = make<KestAction>("BreakpointDelete", icon("breakpoint-delete"));
    BreakpointDeleteAll = make<KestAction>("BreakpointDeleteAll", icon("breakpoint-delete-all"));
    BreakpointDisableAll = make<KestAction>("BreakpointDisableAll", icon("breakpoints-disable"));
    BreakpointEnableAll = make<KestAction>("BreakpointEnableAll", icon("breakpoints-enable"));
    BreakpointToggle = make<KestAction>("BreakpointToggle", icon("breakpoint"));
    BreakpointToggleEnable = make<KestAction>("BreakpointToggleEnable", icon("breakpoint-toggle-enable"));
    BreakpointGoToNext = make<KestAction>("BreakpointGoToNext", icon("breakpoint-next"));
    BreakpointGoToPrev = make<KestAction>("BreakpointGoToPrev", icon("breakpoint-previous"));
    BreakpointNewSourceCodeBreakpoint = make<KestAction>("BreakpointNewSourceCodeBreakpoint");
    BreakpointNewFunctionBreakpoint = make<KestAction>("BreakpointNewFunctionBreakpoint");
    BreakpointNewDataBreakpoint = make<KestAction>("BreakpointNewDataBreakpoint");
    BreakpointNewGroup = make<KestAction>("BreakpointNewGroup", icon("breakpoint-group"));
    BreakpointDeleteGroup = make<KestAction>("BreakpointDeleteGroup", icon("delete"));
    BreakpointDisableGroup = make<KestAction>("BreakpointDisableGroup", icon("breakpoints-disable"));
    BreakpointEnableGroup = make<KestAction>("BreakpointEnableGroup", icon("breakpoints-enable"));
    SetExpressionBreakpoint = make<KestAction>("SetExpressionBreakpoint");
    BreakpointProperties = make<KestAction>("BreakpointProperties", icon("properties"));

    // Source control
    SourceControlConfigure = make<KestAction>("SourceControlConfigure", icon("scc-configure"));
    SourceControlRefresh = make<KestAction>("SourceControlRefresh", icon("refresh"));
    SourceControlShowStatus = make<KestAction>("SourceControlShowStatus");
    SourceControlShowHistory = make<KestAction>("SourceControlShowHistory");
    SourceControlCompare = make<KestAction>("SourceControlCompare", icon("scc-compare"));
    SourceControlMerge = make<KestAction>("SourceControlMerge");
    SourceControlRepositoryExplorer = make<KestAction>("SourceControlRepositoryExplorer");
    SourceControlShowLog = make<KestAction>("SourceControlShowLog");
    createSourceControlCommands();

    // Packages
    InstallPackages = make<KestAction>("InstallPackages", icon("package-install"));
    UpdatePackages = make<KestAction>("UpdatePackages");
    RemovePackages = make<KestAction>("RemovePackages", icon("package-remove"));
    ReinstallPackages = make<KestAction>("ReinstallPackages");
    ManagePackages = make<KestAction>("ManagePackages");
    ManualInstallPackages = make<KestAction>("ManualInstallPackages");
    ViewPackages = make<KestAction>("ViewPackages", icon("package"));
    DownloadPackages = make<KestAction>("DownloadPackages", icon("download-packages"));

    // Other
    FileSelectInExplorer = make<KestAction>("FileSelectInExplorer", icon("select-in-explorer"));
    FileCopyFullPath = make<KestAction>("FileCopyFullPath");
    HideKest = make<KestAction>("HideKest");

    m_folderCommands = {OpenPackagesDirectory, OpenSamplesDirectory, OpenTargetsDirectory, OpenKestDirectory, OpenProjectDirectory, OpenKestUserDirectory, OpenToolsConfigurationFile};
    m_buildCommands = {
        BuildBuildSolution, BuildRebuildSolution, BuildCleanSolution, BuildBatchBuildSolution,
        BuildBatchRebuildSolution, BuildBatchCleanSolution, ExportBatchBuildSolution, BuildBuildProject,
        BuildRebuildProject, BuildCleanProject, BuildBatchBuildProject, BuildBatchRebuildProject,
        BuildBatchCleanProject, ExportBatchBuildProject, BackgroundBuildBuildProject, BuildCompile,
        BuildLink, BuildBuildSelection, BuildRebuildSelection, BuildCleanSelection,
        ExportBuildSelection, BatchBuildBuildSelection, BatchBuildRebuildSelection, BatchBuildCleanSelection,
        BatchExportBuildSelection, BuildBuildSelectionOnly, BuildRebuildSelectionOnly, BuildCleanSelectionOnly,
        ExportBuildSelectionOnly
    };

    GUIBuilder::registerObjectAs(this, kCommandSetName);
}

Actions::~Actions() = default;

void Actions::createSourceControlCommands()
{
    sourceControl.fill(nullptr);
    for (int operation = SccCommit; operation <= SccGet; ++operation) {
        const QIcon icon = sourceControlCommandIcon(operation);
        for (int form : {0, int(SccRecursive), int(SccImmediate), SccImmediate | SccRecursive}) {
            const int code = operation | form;
            // The name is copied into the command, whatever the name function keeps.
            const QByteArray name = sourceControlActionName(code).toLatin1();
            sourceControl[code] = icon.isNull() ? make<KestAction>(name.constData())
                                                : make<KestAction>(name.constData(), icon);
        }
        sourceControl[operation]->setContext(sourceControl[operation | SccImmediate]);
        sourceControl[operation | SccRecursive]->setContext(sourceControl[operation | SccImmediate | SccRecursive]);
    }
}

QStringList Actions::commandNames() const
{
    QStringList names;
    names.reserve(m_commands.size());
    for (const KestAction *command : m_commands)
        names.append(command->objectName());
    return names;
}

bool Actions::activate(const QString &name) const
{
    for (KestAction *command : m_commands) {
        if (command->objectName() == name) {
            if (!command->isEnabled())
                return false;
            emit command->activated();
            return true;
        }
    }
    return false;
}
