// The command catalogue as one table: the order of its rows is the order of creation, which is
// the order of the main window's children and of every list of commands.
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

// One row of the catalogue. A command row sets exactly one of the three members: a plain
// command, a deferred one (its activation runs from the event loop) or one bound to a setting.
struct ActionRow {
    // How the command's picture comes from its key.
    enum class Picture : unsigned char {
        None,
        Single,      // the key's picture
        Paired,      // the key's picture, and "<key>-disabled" for the disabled state
        RunControl,  // the key's small picture, and "<key>-large" with its disabled and active forms
    };
    // What the row makes besides one command.
    enum class Step : unsigned char {
        Command,
        EditArguments,          // EditSetArgument0 to EditSetArgument9
        SourceControlCommands,  // the source-control commands by operation code
    };

    const char *name = nullptr;
    KestAction *Actions::*plain = nullptr;
    DeferredKestAction *Actions::*deferred = nullptr;
    PropertyAction *Actions::*property = nullptr;
    const char *icon = nullptr;
    Picture picture = Picture::None;
    bool toggle = false;
    // The text argument of a folder command, or the setting key of a property command.
    const char *text = nullptr;
    // The exclusive group the command belongs to; the group's first row makes it.
    QActionGroup *Actions::*group = nullptr;
    bool focusesWindow = false;
    bool onlyForCrashTest = false;
    Step step = Step::Command;
};

namespace {

using Picture = ActionRow::Picture;
using Step = ActionRow::Step;

constexpr ActionRow command(const char *name, KestAction *Actions::*member, const char *icon = nullptr)
{
    ActionRow row;
    row.name = name;
    row.plain = member;
    row.icon = icon;
    row.picture = icon ? Picture::Single : Picture::None;
    return row;
}

constexpr ActionRow toggle(const char *name, KestAction *Actions::*member, const char *icon = nullptr)
{
    ActionRow row = command(name, member, icon);
    row.toggle = true;
    return row;
}

constexpr ActionRow deferred(const char *name, DeferredKestAction *Actions::*member, const char *icon = nullptr)
{
    ActionRow row = command(name, nullptr, icon);
    row.deferred = member;
    return row;
}

constexpr ActionRow setting(const char *name, PropertyAction *Actions::*member, const char *key,
                            const char *icon = nullptr)
{
    ActionRow row = command(name, nullptr, icon);
    row.property = member;
    row.text = key;
    return row;
}

constexpr ActionRow folder(const char *name, KestAction *Actions::*member, const char *argument)
{
    ActionRow row = command(name, member);
    row.text = argument;
    return row;
}

constexpr ActionRow grouped(const char *name, KestAction *Actions::*member, QActionGroup *Actions::*group,
                            const char *icon = nullptr)
{
    ActionRow row = toggle(name, member, icon);
    row.group = group;
    return row;
}

constexpr ActionRow paired(const char *name, KestAction *Actions::*member, const char *icon)
{
    ActionRow row = command(name, member, icon);
    row.picture = Picture::Paired;
    return row;
}

constexpr ActionRow runControl(const char *name, KestAction *Actions::*member, const char *icon)
{
    ActionRow row = command(name, member, icon);
    row.picture = Picture::RunControl;
    return row;
}

// A stepping command: the window it runs in takes the focus.
constexpr ActionRow focusing(const char *name, KestAction *Actions::*member, const char *icon)
{
    ActionRow row = command(name, member, icon);
    row.focusesWindow = true;
    return row;
}

constexpr ActionRow crashTestOnly(ActionRow row)
{
    row.onlyForCrashTest = true;
    return row;
}

constexpr ActionRow editArguments()
{
    ActionRow row;
    row.step = Step::EditArguments;
    return row;
}

constexpr ActionRow sourceControlCommands()
{
    ActionRow row;
    row.step = Step::SourceControlCommands;
    return row;
}

const ActionRow kCatalogue[] = {
    // Folders and files opened from the IDE
    folder("OpenPackagesDirectory", &Actions::OpenPackagesDirectory, "$(PackagesDir)"),
    folder("OpenSamplesDirectory", &Actions::OpenSamplesDirectory, "$(SamplesDir)"),
    folder("OpenTargetsDirectory", &Actions::OpenTargetsDirectory, "$(TargetsDir)"),
    folder("OpenKestDirectory", &Actions::OpenKestDirectory, "$(KestDir)"),
    folder("OpenProjectDirectory", &Actions::OpenProjectDirectory, "$(ProjectDir)"),
    folder("OpenKestUserDirectory", &Actions::OpenKestUserDirectory, "$(KestUserDir)"),
    folder("OpenToolsConfigurationFile", &Actions::OpenToolsConfigurationFile, "$(KestUserDir)/tools.xml"),

    // Favourites and layout
    command("AddToFavorites", &Actions::AddToFavorites, "favourite"),
    command("WindowReverseLayout", &Actions::WindowReverseLayout, "swap-sides"),

    // Files
    command("FileOpenFromSolution", &Actions::FileOpenFromSolution, "open-from-solution"),
    command("FileOpenFile", &Actions::FileOpenFile, "open-file"),
    command("FileOpenSolution", &Actions::FileOpenSolution, "open-solution"),
    command("FileClose", &Actions::FileClose),
    command("FileCloseSolution", &Actions::FileCloseSolution, "solution-close"),
    command("FileSave", &Actions::FileSave, "save"),
    command("FileSaveAs", &Actions::FileSaveAs),
    command("FileSaveCopyAs", &Actions::FileSaveCopyAs),
    command("FileSaveAndClose", &Actions::FileSaveAndClose, "save-close"),
    command("FileSaveAll", &Actions::FileSaveAll, "save-all"),
    command("FileSaveAllAndExit", &Actions::FileSaveAllAndExit),
    command("FilePrint", &Actions::FilePrint, "print"),
    command("FilePrintPreview", &Actions::FilePrintPreview, "print-preview"),
    command("FilePageSetup", &Actions::FilePageSetup, "page-setup"),
    command("FileExit", &Actions::FileExit, "exit"),
    command("EditToggleReadOnly", &Actions::EditToggleReadOnly, "read-only"),
    command("FileNewBlankFile", &Actions::FileNewBlankFile, "new-blank-file"),

    // Outline window
    grouped("OutlineWindowStructureView", &Actions::OutlineWindowStructureView, &Actions::outlineViewGroup, "structure-view"),
    grouped("OutlineWindowPreviewView", &Actions::OutlineWindowPreviewView, &Actions::outlineViewGroup, "preview-view"),
    command("OutlineWindowRefreshPreview", &Actions::OutlineWindowRefreshPreview, "refresh"),

    // Searching in files and for tags
    command("ToolFindInFiles", &Actions::ToolFindInFiles, "find-in-files"),
    command("EditFindInProject", &Actions::EditFindInProject),
    command("EditFindInSolution", &Actions::EditFindInSolution),
    command("EditFindInDocument", &Actions::EditFindInDocument),
    command("EditFindFixmeTags", &Actions::EditFindFixmeTags, "tag-red"),
    command("EditFindAttentionTags", &Actions::EditFindAttentionTags, "tag-yellow"),
    command("EditFindLintTags", &Actions::EditFindLintTags, "tag-green"),

    // Editor arguments
    editArguments(),

    // Editing
    command("EditUndo", &Actions::EditUndo, "undo"),
    command("EditRedo", &Actions::EditRedo, "redo"),
    command("EditUndoAll", &Actions::EditUndoAll),
    command("EditRedoAll", &Actions::EditRedoAll),
    command("EditCut", &Actions::EditCut, "cut"),
    command("EditCutAppend", &Actions::EditCutAppend, "cut-append"),
    command("EditCutMarked", &Actions::EditCutMarked),
    command("EditCutMarkedAppend", &Actions::EditCutMarkedAppend),
    command("EditCutLines", &Actions::EditCutLines),
    command("EditCutLinesAppend", &Actions::EditCutLinesAppend),
    command("EditCutToNewDocument", &Actions::EditCutToNewDocument),
    command("EditCopy", &Actions::EditCopy, "copy"),
    command("EditCopyAppend", &Actions::EditCopyAppend, "copy-append"),
    command("EditCopyMarked", &Actions::EditCopyMarked),
    command("EditCopyMarkedAppend", &Actions::EditCopyMarkedAppend),
    command("EditCopyLines", &Actions::EditCopyLines),
    command("EditCopyLinesAppend", &Actions::EditCopyLinesAppend),
    command("EditCopyToNewDocument", &Actions::EditCopyToNewDocument),
    command("EditPaste", &Actions::EditPaste, "paste"),
    command("EditPasteAsString", &Actions::EditPasteAsString, "paste"),
    command("EditPasteAsHTML", &Actions::EditPasteAsHTML, "paste"),
    command("EditPasteAsComment", &Actions::EditPasteAsComment, "paste"),
    command("EditPasteAll", &Actions::EditPasteAll, "paste-all"),
    command("EditPasteAsNewDocument", &Actions::EditPasteAsNewDocument),
    command("EditConvertToString", &Actions::EditConvertToString),
    command("EditConvertToHTML", &Actions::EditConvertToHTML),
    command("EditDelete", &Actions::EditDelete, "delete"),
    command("EditDeleteWord", &Actions::EditDeleteWord, "delete"),
    command("EditDeleteStartOfLine", &Actions::EditDeleteStartOfLine, "delete"),
    command("EditDeleteEndOfLine", &Actions::EditDeleteEndOfLine, "delete"),
    command("EditRemove", &Actions::EditRemove, "delete"),
    command("EditClearClipboard", &Actions::EditClearClipboard, "clipboard-clear"),
    command("EditClearClipboardRing", &Actions::EditClearClipboardRing, "clipboard-clear"),
    command("EditCycleClipboardRing", &Actions::EditCycleClipboardRing),
    command("EditRename", &Actions::EditRename, "rename"),
    command("EditSwapAnchors", &Actions::EditSwapAnchors),
    command("EditInsertFile", &Actions::EditInsertFile, "insert-file"),
    command("EditShowSuggestions", &Actions::EditShowSuggestions, "suggestions"),
    command("EditSelectAll", &Actions::EditSelectAll),
    command("EditSelectWord", &Actions::EditSelectWord),
    command("EditTabify", &Actions::EditTabify, "tabify"),
    command("EditUntabify", &Actions::EditUntabify, "untabify"),
    command("EditUppercase", &Actions::EditUppercase, "uppercase"),
    command("EditLowercase", &Actions::EditLowercase, "lowercase"),
    command("EditSwitchcase", &Actions::EditSwitchcase, "switch-case"),
    command("EditSplitcase", &Actions::EditSplitcase),
    command("EditCamelcase", &Actions::EditCamelcase),
    command("EditIndent", &Actions::EditIndent, "indent"),
    command("EditOutdent", &Actions::EditOutdent, "outdent"),
    command("EditColumnTidy", &Actions::EditColumnTidy),
    command("EditFormat", &Actions::EditFormat),
    command("EditDeleteTrailingWhitespace", &Actions::EditDeleteTrailingWhitespace),
    command("EditJoinLines", &Actions::EditJoinLines),
    command("EditJoinLinesWithoutSpace", &Actions::EditJoinLinesWithoutSpace),
    command("EditComment", &Actions::EditComment, "comment"),
    command("EditUncomment", &Actions::EditUncomment, "uncomment"),
    command("EditSortAscending", &Actions::EditSortAscending, "sort-ascending"),
    command("EditSortDescending", &Actions::EditSortDescending, "sort-descending"),
    command("EditToggleVisibleWhitespace", &Actions::EditToggleVisibleWhitespace, "visible-whitespace"),
    command("EditDuplicateLine", &Actions::EditDuplicateLine),
    command("EditTransposeLines", &Actions::EditTransposeLines, "transpose-lines"),
    command("EditTransposeWords", &Actions::EditTransposeWords, "transpose-words"),
    command("EditMatchDelimiter", &Actions::EditMatchDelimiter),
    command("EditMatchDelimiterExtend", &Actions::EditMatchDelimiterExtend),
    command("EditAlignLeft", &Actions::EditAlignLeft, "align-left"),
    command("EditAlignRight", &Actions::EditAlignRight, "align-right"),
    command("EditCenter", &Actions::EditCenter, "align-center"),
    command("EditProperties", &Actions::EditProperties, "properties"),
    command("EditScrollToTop", &Actions::EditScrollToTop, "scroll-top"),
    command("EditScrollToMiddle", &Actions::EditScrollToMiddle, "scroll-middle"),
    command("EditScrollToBottom", &Actions::EditScrollToBottom, "scroll-bottom"),

    // Find, replace and navigation
    command("EditFind", &Actions::EditFind, "find"),
    command("EditFindIncremental", &Actions::EditFindIncremental),
    command("EditFindMethod", &Actions::EditFindMethod, "find-symbol"),
    command("EditFindSymbol", &Actions::EditFindSymbol, "find-symbol"),
    command("BuildFindConfiguration", &Actions::BuildFindConfiguration),
    command("TargetFindConnection", &Actions::TargetFindConnection),
    command("ProjectFindProject", &Actions::ProjectFindProject),
    command("EditFindInclude", &Actions::EditFindInclude),
    command("EditReplace", &Actions::EditReplace, "replace"),
    command("EditReplaceNext", &Actions::EditReplaceNext, "replace"),
    command("EditReplaceAll", &Actions::EditReplaceAll, "replace"),
    command("EditFindNext", &Actions::EditFindNext, "find-next"),
    command("EditFindPrev", &Actions::EditFindPrev, "find-previous"),
    command("EditFindNextSelected", &Actions::EditFindNextSelected, "find-selected"),
    command("EditFindMarkAll", &Actions::EditFindMarkAll, "find-mark-all"),
    command("EditGoToLine", &Actions::EditGoToLine, "go-to-line"),
    command("EditGoToDefinition", &Actions::EditGoToDefinition, "go-to-definition"),
    command("EditGoToDeclaration", &Actions::EditGoToDeclaration, "go-to-declaration"),
    command("EditFindReferences", &Actions::EditFindReferences, "find-references"),
    command("EditGoToHeader", &Actions::EditGoToHeader),
    command("EditGoToHeaderOpposite", &Actions::EditGoToHeaderOpposite),
    setting("EditFindToggleMatchCase", &Actions::EditFindToggleMatchCase, "Text Editor/Find/Match Case", "match-case"),
    setting("EditFindToggleMatchWholeWord", &Actions::EditFindToggleMatchWholeWord, "Text Editor/Find/Match Whole Word", "match-word"),
    setting("EditFindToggleMatchRegexp", &Actions::EditFindToggleMatchRegexp, "Text Editor/Find/Use RegExp", "match-regexp"),
    command("EditFindNextFunction", &Actions::EditFindNextFunction, "function-next"),
    command("EditFindPrevFunction", &Actions::EditFindPrevFunction, "function-previous"),

    // HTML editing
    command("HTMLBold", &Actions::HTMLBold, "bold"),
    command("HTMLItalic", &Actions::HTMLItalic, "italic"),
    command("HTMLUnderline", &Actions::HTMLUnderline, "underline"),
    command("HTMLSuperscript", &Actions::HTMLSuperscript, "superscript"),
    command("HTMLSubscript", &Actions::HTMLSubscript, "subscript"),
    command("HTMLBulletList", &Actions::HTMLBulletList, "bullet-list"),
    command("HTMLNumberedList", &Actions::HTMLNumberedList, "numbered-list"),
    command("HTMLListItem", &Actions::HTMLListItem, "list-item"),
    command("HTMLHorizontalLine", &Actions::HTMLHorizontalLine, "horizontal-line"),
    command("HTMLHeading1", &Actions::HTMLHeading1),
    command("HTMLHeading2", &Actions::HTMLHeading2),
    command("HTMLHeading3", &Actions::HTMLHeading3),
    command("HTMLHeading4", &Actions::HTMLHeading4),
    command("HTMLHeading5", &Actions::HTMLHeading5),
    command("HTMLHeading6", &Actions::HTMLHeading6),

    // Keystroke macros
    command("MacroStartRecording", &Actions::MacroStartRecording, "macro-record"),
    toggle("MacroPauseRecording", &Actions::MacroPauseRecording, "macro-pause"),
    command("MacroStopRecording", &Actions::MacroStopRecording, "macro-stop"),
    command("MacroCancelRecording", &Actions::MacroCancelRecording, "macro-cancel"),
    command("MacroPlayRecording", &Actions::MacroPlayRecording, "macro-play"),

    // View
    command("ViewRefresh", &Actions::ViewRefresh, "refresh"),
    command("ViewProperties", &Actions::ViewProperties, "properties"),
    command("ViewFavoriteProperties", &Actions::ViewFavoriteProperties, "favourite"),
    toggle("ViewFullScreen", &Actions::ViewFullScreen, "full-screen"),
    command("ViewToggleDocks", &Actions::ViewToggleDocks, "toggle-docks"),
    command("ShowWebBrowser", &Actions::ShowWebBrowser, "web-browser"),
    command("BuildShowLog", &Actions::BuildShowLog),

    // Project
    command("ProjectAddNewFileToSelection", &Actions::ProjectAddNewFileToSelection, "new-file"),
    command("ProjectAddNewFile", &Actions::ProjectAddNewFile, "new-file"),
    command("FileNewFile", &Actions::FileNewFile, "new-file"),
    command("ProjectExplorerDelete", &Actions::ProjectExplorerDelete, "delete"),
    command("ProjectAddLinkToSolution", &Actions::ProjectAddLinkToSolution, "add-link"),
    command("ProjectAddExistingFileToSelection", &Actions::ProjectAddExistingFileToSelection, "existing-file"),
    command("ProjectAddExistingItem", &Actions::ProjectAddExistingItem, "existing-file"),
    command("FileNewProject", &Actions::FileNewProject, "new-project"),
    command("ProjectAddNewProject", &Actions::ProjectAddNewProject, "new-project"),
    command("ProjectLoadAndInstall", &Actions::ProjectLoadAndInstall, "load-and-install"),
    command("ProjectNewFolder", &Actions::ProjectNewFolder, "new-folder"),
    command("ProjectReload", &Actions::ProjectReload, "reload"),

    // Docks, toolbars and document buttons
    command("ViewToggleDockTitles", &Actions::ViewToggleDockTitles),
    command("ViewHideDockToolbars", &Actions::ViewHideDockToolbars),
    command("ViewShowDockToolbars", &Actions::ViewShowDockToolbars),
    command("HideAllToolbars", &Actions::HideAllToolbars),
    command("ShowAllToolbars", &Actions::ShowAllToolbars),
    command("WindowMoveOpposite", &Actions::WindowMoveOpposite),
    command("ViewSingleDocumentButton", &Actions::ViewSingleDocumentButton),
    command("ViewMultipleDocumentButtons", &Actions::ViewMultipleDocumentButtons),

    // Building
    deferred("BuildBuildSolution", &Actions::BuildBuildSolution, "build-solution"),
    deferred("BuildRebuildSolution", &Actions::BuildRebuildSolution),
    deferred("BuildCleanSolution", &Actions::BuildCleanSolution),
    deferred("BuildBatchBuildSolution", &Actions::BuildBatchBuildSolution),
    deferred("BuildBatchRebuildSolution", &Actions::BuildBatchRebuildSolution),
    deferred("BuildBatchCleanSolution", &Actions::BuildBatchCleanSolution),
    deferred("ExportBatchBuildSolution", &Actions::ExportBatchBuildSolution),
    deferred("BuildBuildProject", &Actions::BuildBuildProject, "build-project"),
    deferred("BackgroundBuildBuildProject", &Actions::BackgroundBuildBuildProject, "build-project"),
    deferred("BuildRebuildProject", &Actions::BuildRebuildProject),
    deferred("BuildCleanProject", &Actions::BuildCleanProject),
    deferred("BuildBatchBuildProject", &Actions::BuildBatchBuildProject),
    deferred("BuildBatchRebuildProject", &Actions::BuildBatchRebuildProject),
    deferred("BuildBatchCleanProject", &Actions::BuildBatchCleanProject),
    deferred("ExportBatchBuildProject", &Actions::ExportBatchBuildProject),
    deferred("BuildCompile", &Actions::BuildCompile, "compile"),
    deferred("BuildLink", &Actions::BuildLink, "compile"),
    deferred("BuildBuildSelection", &Actions::BuildBuildSelection, "build-project"),
    deferred("BuildRebuildSelection", &Actions::BuildRebuildSelection),
    deferred("BuildCleanSelection", &Actions::BuildCleanSelection),
    deferred("ExportBuildSelection", &Actions::ExportBuildSelection),
    deferred("BatchBuildBuildSelection", &Actions::BatchBuildBuildSelection),
    deferred("BatchBuildRebuildSelection", &Actions::BatchBuildRebuildSelection),
    deferred("BatchBuildCleanSelection", &Actions::BatchBuildCleanSelection),
    deferred("BatchExportBuildSelection", &Actions::BatchExportBuildSelection),
    deferred("BuildBuildSelectionOnly", &Actions::BuildBuildSelectionOnly, "build-project"),
    deferred("BuildRebuildSelectionOnly", &Actions::BuildRebuildSelectionOnly),
    deferred("BuildCleanSelectionOnly", &Actions::BuildCleanSelectionOnly),
    deferred("ExportBuildSelectionOnly", &Actions::ExportBuildSelectionOnly),
    command("BuildCancelBuild", &Actions::BuildCancelBuild, "build-cancel"),
    command("BuildAndDebug", &Actions::BuildAndDebug, "build-and-debug"),
    command("BuildAndRun", &Actions::BuildAndRun, "build-and-run"),
    setting("BuildShowCommandLinesOn", &Actions::BuildShowCommandLinesOn, "Environment/Build/Show Command Lines"),
    setting("BuildAutoBuildBeforeDebug", &Actions::BuildAutoBuildBeforeDebug, "Environment/Build/Build Before Debug"),
    setting("BuildShowBuildInformation", &Actions::BuildShowBuildInformation, "Environment/Build/Show Build Information"),
    setting("BuildShowRawErrorOutput", &Actions::BuildShowRawErrorOutput, "Environment/Build/Show Unparsed Error Output"),

    // Build log and project views
    command("EditLocateNext", &Actions::EditLocateNext, "locate-next"),
    command("EditLocatePrev", &Actions::EditLocatePrev, "locate-previous"),
    command("ViewProjectDependencies", &Actions::ViewProjectDependencies, "dependencies"),
    command("ViewProjectMacros", &Actions::ViewProjectMacros),
    command("ViewProjectConfigurations", &Actions::ViewProjectConfigurations, "configurations"),
    command("ProjectSetActiveProject", &Actions::ProjectSetActiveProject),
    command("ViewBatchBuildConfigurations", &Actions::ViewBatchBuildConfigurations, "configurations"),
    command("FocusProjectFilter", &Actions::FocusProjectFilter, "filter"),

    // Tools and settings
    command("ToolCheckSyntax", &Actions::ToolCheckSyntax, "check-syntax"),
    command("ToolAnalyze", &Actions::ToolAnalyze),
    command("ToolTidyDocument", &Actions::ToolTidyDocument),
    command("ToolOptions", &Actions::ToolOptions),
    command("ToolPreferences", &Actions::ToolPreferences),
    command("RestoreDefaultEnvironmentSettings", &Actions::RestoreDefaultEnvironmentSettings),
    command("RestoreDefaultWindowSettings", &Actions::RestoreDefaultWindowSettings),
    command("RemoveAllUserData", &Actions::RemoveAllUserData),
    crashTestOnly(command("CrashTest", &Actions::CrashTest)),

    // File comparison
    command("NewFileComparison", &Actions::NewFileComparison, "compare-new"),
    command("CompareRedo", &Actions::CompareRedo, "compare-redo"),
    command("CompareNextDifference", &Actions::CompareNextDifference, "compare-next"),
    command("ComparePreviousDifference", &Actions::ComparePreviousDifference, "compare-previous"),
    command("CompareSideBySide", &Actions::CompareSideBySide, "compare-side-by-side"),
    command("CompareAboveAndBelow", &Actions::CompareAboveAndBelow, "compare-above-below"),
    command("CompareSwapFiles", &Actions::CompareSwapFiles, "compare-swap"),
    command("NewBinaryFileComparison", &Actions::NewBinaryFileComparison),

    // Help
    command("HelpF1Help", &Actions::HelpF1Help, "help"),
    command("HelpAbout", &Actions::HelpAbout),
    command("HelpFAQ", &Actions::HelpFAQ, "faq"),
    command("HelpSuggestion", &Actions::HelpSuggestion),
    command("HelpSupport", &Actions::HelpSupport),
    command("HelpSupportReport", &Actions::HelpSupportReport),
    command("HelpDrevikHomePage", &Actions::HelpDrevikHomePage),
    command("HelpKeyboardMap", &Actions::HelpKeyboardMap, "keyboard"),
    command("HelpSyncContents", &Actions::HelpSyncContents, "sync-contents"),
    paired("HelpPrevTopic", &Actions::HelpPrevTopic, "back"),
    paired("HelpNextTopic", &Actions::HelpNextTopic, "forward"),
    command("HelpReload", &Actions::HelpReload),

    // Waypoints and web browser
    paired("Waypoint.Forward", &Actions::Waypoint_Forward, "forward"),
    paired("Waypoint.Back", &Actions::Waypoint_Back, "back"),
    command("Waypoint.SnapPoint", &Actions::Waypoint_SnapPoint, "snap-point"),
    paired("Browser.Forward", &Actions::Browser_Forward, "forward"),
    paired("Browser.Back", &Actions::Browser_Back, "back"),
    command("Browser.Refresh", &Actions::Browser_Refresh, "refresh"),
    command("BrowserWelcome", &Actions::BrowserWelcome),
    command("BrowserOpenExternal", &Actions::BrowserOpenExternal),
    command("BrowserIncreaseTextSize", &Actions::BrowserIncreaseTextSize, "text-larger"),
    command("BrowserDecreaseTextSize", &Actions::BrowserDecreaseTextSize, "text-smaller"),
    grouped("BrowserLargestTextSize", &Actions::BrowserLargestTextSize, &Actions::browserTextSizeGroup),
    grouped("BrowserLargerTextSize", &Actions::BrowserLargerTextSize, &Actions::browserTextSizeGroup),
    grouped("BrowserMediumTextSize", &Actions::BrowserMediumTextSize, &Actions::browserTextSizeGroup),
    grouped("BrowserSmallerTextSize", &Actions::BrowserSmallerTextSize, &Actions::browserTextSizeGroup),
    grouped("BrowserSmallestTextSize", &Actions::BrowserSmallestTextSize, &Actions::browserTextSizeGroup),

    // Status bar
    toggle("ToggleTargetDeviceStatus", &Actions::ToggleTargetDeviceStatus),
    toggle("ToggleBuildStatus", &Actions::ToggleBuildStatus),
    toggle("ToggleInsertOverwriteStatus", &Actions::ToggleInsertOverwriteStatus),
    toggle("ToggleReadOnlyStatus", &Actions::ToggleReadOnlyStatus),
    toggle("ToggleCaretPositionStatus", &Actions::ToggleCaretPositionStatus),
    toggle("ToggleTimeStatus", &Actions::ToggleTimeStatus),
    toggle("ToggleStatusBarSizeGrip", &Actions::ToggleStatusBarSizeGrip),
    toggle("ToggleStatusBar", &Actions::ToggleStatusBar),
    command("CopyStatusBarMessage", &Actions::CopyStatusBarMessage),
    command("HideStatusBar", &Actions::HideStatusBar),
    command("ShowStatusBar", &Actions::ShowStatusBar),

    // Bookmarks
    command("BookmarkDelete", &Actions::BookmarkDelete, "delete"),
    command("BookmarkGoTo", &Actions::BookmarkGoTo),
    command("BookmarkEdit", &Actions::BookmarkEdit),
    command("BookmarkToggle", &Actions::BookmarkToggle, "bookmark"),
    command("BookmarkNext", &Actions::BookmarkNext, "bookmark-next"),
    command("BookmarkPrev", &Actions::BookmarkPrev, "bookmark-previous"),
    command("BookmarkFirst", &Actions::BookmarkFirst),
    command("BookmarkLast", &Actions::BookmarkLast),
    command("BookmarkClearAll", &Actions::BookmarkClearAll, "bookmark-clear"),
    command("BookmarkNextInDocument", &Actions::BookmarkNextInDocument, "bookmark-next"),
    command("BookmarkPrevInDocument", &Actions::BookmarkPrevInDocument, "bookmark-previous"),
    command("BookmarkFirstInDocument", &Actions::BookmarkFirstInDocument),
    command("BookmarkLastInDocument", &Actions::BookmarkLastInDocument),
    command("BookmarkClearAllInDocument", &Actions::BookmarkClearAllInDocument, "bookmark-clear"),
    command("BookmarkClear", &Actions::BookmarkClear),
    command("BookmarkSet1", &Actions::BookmarkSet1, "bookmark-1"),
    command("BookmarkSet2", &Actions::BookmarkSet2, "bookmark-2"),
    command("BookmarkSet3", &Actions::BookmarkSet3, "bookmark-3"),
    command("BookmarkSet4", &Actions::BookmarkSet4, "bookmark-4"),
    command("BookmarkSet5", &Actions::BookmarkSet5, "bookmark-5"),
    command("BookmarkSet6", &Actions::BookmarkSet6, "bookmark-6"),
    command("BookmarkSet7", &Actions::BookmarkSet7, "bookmark-7"),
    command("BookmarkSet8", &Actions::BookmarkSet8, "bookmark-8"),
    command("BookmarkSet9", &Actions::BookmarkSet9, "bookmark-9"),
    command("BookmarkGoTo1", &Actions::BookmarkGoTo1, "bookmark-1"),
    command("BookmarkGoTo2", &Actions::BookmarkGoTo2, "bookmark-2"),
    command("BookmarkGoTo3", &Actions::BookmarkGoTo3, "bookmark-3"),
    command("BookmarkGoTo4", &Actions::BookmarkGoTo4, "bookmark-4"),
    command("BookmarkGoTo5", &Actions::BookmarkGoTo5, "bookmark-5"),
    command("BookmarkGoTo6", &Actions::BookmarkGoTo6, "bookmark-6"),
    command("BookmarkGoTo7", &Actions::BookmarkGoTo7, "bookmark-7"),
    command("BookmarkGoTo8", &Actions::BookmarkGoTo8, "bookmark-8"),
    command("BookmarkGoTo9", &Actions::BookmarkGoTo9, "bookmark-9"),

    // Editor text size
    command("EditIncreaseTextSize", &Actions::EditIncreaseTextSize, "text-larger"),
    command("EditDecreaseTextSize", &Actions::EditDecreaseTextSize, "text-smaller"),
    command("EditRestoreTextSize", &Actions::EditRestoreTextSize),

    // Scripts
    command("ScriptRun", &Actions::ScriptRun, "script-run"),
    command("JavaScriptStopScript", &Actions::JavaScriptStopScript, "script-stop"),

    // Editor and window switching
    command("EditorNext", &Actions::EditorNext, "editor-next"),
    command("EditorPrev", &Actions::EditorPrev, "editor-previous"),
    command("EditorNextTab", &Actions::EditorNextTab, "editor-next"),
    command("EditorPrevTab", &Actions::EditorPrevTab, "editor-previous"),
    command("WindowSwitchPrev", &Actions::WindowSwitchPrev),
    deferred("WindowCloseFocused", &Actions::WindowCloseFocused, "close-window"),
    deferred("WindowCloseTab", &Actions::WindowCloseTab, "close-window"),
    deferred("WindowCloseAll", &Actions::WindowCloseAll, "close-all-windows"),
    deferred("WindowCloseAllUnedited", &Actions::WindowCloseAllUnedited, "close-unedited-windows"),
    command("WindowCloseOtherWindows", &Actions::WindowCloseOtherWindows),
    command("WindowCloseWindowsLeft", &Actions::WindowCloseWindowsLeft),
    command("WindowCloseWindowsRight", &Actions::WindowCloseWindowsRight),
    command("WindowSortAlphabetically", &Actions::WindowSortAlphabetically, "sort-ascending"),
    command("WindowNext", &Actions::WindowNext),
    command("WindowPrev", &Actions::WindowPrev),
    command("WindowResetLayout", &Actions::WindowResetLayout),

    // Debugging
    command("DebugDownloadActive", &Actions::DebugDownloadActive, "download"),
    command("Debug.StartActive", &Actions::Debug_StartActive, "download"),
    command("DebugStepIntoActive", &Actions::DebugStepIntoActive, "step-into"),
    command("DebugResetActive", &Actions::DebugResetActive, "reset"),
    command("DebugAttachActive", &Actions::DebugAttachActive, "attach"),
    command("DebugExecuteActive", &Actions::DebugExecuteActive, "execute"),
    command("DebugVerifyActive", &Actions::DebugVerifyActive, "verify"),
    command("DebugStart", &Actions::DebugStart, "download"),
    command("DebugStepIntoSelected", &Actions::DebugStepIntoSelected, "step-into"),
    command("DebugReset", &Actions::DebugReset, "reset"),
    command("DebugAttach", &Actions::DebugAttach, "attach"),
    command("DebugExecute", &Actions::DebugExecute, "execute"),
    command("DebugVerify", &Actions::DebugVerify, "verify"),
    runControl("Debug.Go", &Actions::Debug_Go, "go"),
    runControl("Debug.Continue", &Actions::Debug_Continue, "continue"),
    command("Debug.RunToMain", &Actions::Debug_RunToMain, "step-over"),
    command("Debug.Restart", &Actions::Debug_Restart, "restart"),
    command("Debug.SwitchDebugMode", &Actions::Debug_SwitchDebugMode),
    runControl("Debug.Break", &Actions::Debug_Break, "break"),
    runControl("Debug.Stop", &Actions::Debug_Stop, "stop"),
    focusing("Debug.StepInto", &Actions::Debug_StepInto, "step-into"),
    focusing("Debug.StepOver", &Actions::Debug_StepOver, "step-over"),
    focusing("Debug.StepOut", &Actions::Debug_StepOut, "step-out"),
    toggle("Debug.AutoStep", &Actions::Debug_AutoStep, "auto-step"),
    command("Debug.RunToCursor", &Actions::Debug_RunToCursor, "run-to-cursor"),
    command("Debug.ShowNextStatement", &Actions::Debug_ShowNextStatement, "next-statement"),
    command("Debug.FrameUp", &Actions::Debug_FrameUp, "frame-up"),
    command("Debug.FrameDown", &Actions::Debug_FrameDown, "frame-down"),
    command("DebugEditFileSearchPaths", &Actions::DebugEditFileSearchPaths),
    command("DebugLoadSymbols", &Actions::DebugLoadSymbols),
    command("DebugUnLoadSymbols", &Actions::DebugUnLoadSymbols),
    command("Debug.SetNextStatement", &Actions::Debug_SetNextStatement, "set-next-statement"),
    command("DebugAddToWatch", &Actions::DebugAddToWatch, "watch-add"),
    command("DebugDeleteWatch", &Actions::DebugDeleteWatch, "delete"),
    command("DebugQuickWatch", &Actions::DebugQuickWatch, "quick-watch"),
    command("DebugLocate", &Actions::DebugLocate),
    command("DebugLocateMemory", &Actions::DebugLocateMemory, "locate-memory"),
    command("DebugSetToZero", &Actions::DebugSetToZero, "set-zero"),
    command("DebugSetToOne", &Actions::DebugSetToOne, "set-one"),
    command("DebugIncrement", &Actions::DebugIncrement, "increment"),
    command("DebugDecrement", &Actions::DebugDecrement, "decrement"),
    command("DebugNegate", &Actions::DebugNegate, "negate"),
    command("DebugInvert", &Actions::DebugInvert, "invert"),

    // Breakpoints
    command("BreakpointDelete", &Actions::BreakpointDelete, "breakpoint-delete"),
    command("BreakpointDeleteAll", &Actions::BreakpointDeleteAll, "breakpoint-delete-all"),
    command("BreakpointDisableAll", &Actions::BreakpointDisableAll, "breakpoints-disable"),
    command("BreakpointEnableAll", &Actions::BreakpointEnableAll, "breakpoints-enable"),
    command("BreakpointToggle", &Actions::BreakpointToggle, "breakpoint"),
    command("BreakpointToggleEnable", &Actions::BreakpointToggleEnable, "breakpoint-toggle-enable"),
    command("BreakpointGoToNext", &Actions::BreakpointGoToNext, "breakpoint-next"),
    command("BreakpointGoToPrev", &Actions::BreakpointGoToPrev, "breakpoint-previous"),
    command("BreakpointNewSourceCodeBreakpoint", &Actions::BreakpointNewSourceCodeBreakpoint),
    command("BreakpointNewFunctionBreakpoint", &Actions::BreakpointNewFunctionBreakpoint),
    command("BreakpointNewDataBreakpoint", &Actions::BreakpointNewDataBreakpoint),
    command("BreakpointNewGroup", &Actions::BreakpointNewGroup, "breakpoint-group"),
    command("BreakpointDeleteGroup", &Actions::BreakpointDeleteGroup, "delete"),
    command("BreakpointDisableGroup", &Actions::BreakpointDisableGroup, "breakpoints-disable"),
    command("BreakpointEnableGroup", &Actions::BreakpointEnableGroup, "breakpoints-enable"),
    command("SetExpressionBreakpoint", &Actions::SetExpressionBreakpoint),
    command("BreakpointProperties", &Actions::BreakpointProperties, "properties"),

    // Source control
    command("SourceControlConfigure", &Actions::SourceControlConfigure, "scc-configure"),
    command("SourceControlRefresh", &Actions::SourceControlRefresh, "refresh"),
    command("SourceControlShowStatus", &Actions::SourceControlShowStatus),
    command("SourceControlShowHistory", &Actions::SourceControlShowHistory),
    command("SourceControlCompare", &Actions::SourceControlCompare, "scc-compare"),
    command("SourceControlMerge", &Actions::SourceControlMerge),
    command("SourceControlRepositoryExplorer", &Actions::SourceControlRepositoryExplorer),
    command("SourceControlShowLog", &Actions::SourceControlShowLog),
    sourceControlCommands(),

    // Packages
    command("InstallPackages", &Actions::InstallPackages, "package-install"),
    command("UpdatePackages", &Actions::UpdatePackages),
    command("RemovePackages", &Actions::RemovePackages, "package-remove"),
    command("ReinstallPackages", &Actions::ReinstallPackages),
    command("ManagePackages", &Actions::ManagePackages),
    command("ManualInstallPackages", &Actions::ManualInstallPackages),
    command("ViewPackages", &Actions::ViewPackages, "package"),
    command("DownloadPackages", &Actions::DownloadPackages, "download-packages"),

    // Other
    command("FileSelectInExplorer", &Actions::FileSelectInExplorer, "select-in-explorer"),
    command("FileCopyFullPath", &Actions::FileCopyFullPath),
    command("HideKest", &Actions::HideKest),
};

QIcon pictureOf(const ActionRow &row)
{
    const QString key = QLatin1String(row.icon);
    switch (row.picture) {
    case Picture::None: return QIcon();
    case Picture::Single: return commandIconSet(key);
    case Picture::Paired: return commandIconPair(key, key + QLatin1String("-disabled"));
    case Picture::RunControl:
        return runControlIconSet(key, key + QLatin1String("-large"), key + QLatin1String("-large-disabled"),
                                 key + QLatin1String("-large-active"));
    }
    return QIcon();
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

void Actions::makeCommand(const ActionRow &row)
{
    using Picture = ActionRow::Picture;
    using Step = ActionRow::Step;
    switch (row.step) {
    case Step::EditArguments:
        for (int digit = 0; digit < 10; ++digit)
            EditSetArgument[digit] = make<KestAction>(qPrintable(QStringLiteral("EditSetArgument%1").arg(digit)));
        return;
    case Step::SourceControlCommands: createSourceControlCommands(); return;
    case Step::Command: break;
    }
    if (row.onlyForCrashTest && !crashTestEnabled())
        return;
    QObject *parent = nullptr;
    if (row.group) {
        QActionGroup *&group = this->*row.group;
        if (!group) {
            group = new QActionGroup(m_parent);
            group->setExclusive(true);
        }
        parent = group;
    }
    const QIcon picture = pictureOf(row);
    if (row.property) {
        PropertyValue *value = nullptr;
        if (EnvironmentSettings *settings = environmentSettings())
            value = settings->findSetting(QLatin1String(row.text));
        if (!value)
            qWarning("Actions: the setting \"%s\" of %s does not exist", row.text, row.name);
        auto *command = new PropertyAction(value, picture, m_parent, QLatin1String(row.name));
        m_commands.append(command);
        this->*row.property = command;
        return;
    }
    KestAction *command = nullptr;
    if (row.deferred)
        command = this->*row.deferred = row.picture == Picture::None
                                            ? make<DeferredKestAction>(row.name, row.toggle, parent)
                                            : make<DeferredKestAction>(row.name, picture, row.toggle, parent);
    else
        command = this->*row.plain = row.picture == Picture::None ? make<KestAction>(row.name, row.toggle, parent)
                                                                  : make<KestAction>(row.name, picture, row.toggle, parent);
    if (row.text)
        command->setTextArgument(QLatin1String(row.text));
    if (row.focusesWindow)
        command->setFocusesWindow();
}

Actions::Actions(QObject *parent) : QObject(parent), m_parent(parent)
{
    for (const ActionRow &row : kCatalogue)
        makeCommand(row);

    // What commands say of each other once all are made.
    Debug_Go->setContext(DebugResetActive);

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
