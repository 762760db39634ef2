#!/usr/bin/env python3
"""Checks the shipped user-interface description against what the program expects of it.

    check_kest.py KEST_XML SOURCE_DIR [REGISTERED_NAMES_FILE]

Without the third argument it checks kest.xml against the command catalogue written out below
(in the order the command set creates it) and the environment settings catalogue of the
sources. With it, the file (one registered command name per line, as the command set's dump
writes it) is cross-checked against both lists as well."""
import re
import sys
import xml.etree.ElementTree as ET

CATALOGUE = [
    "OpenPackagesDirectory", "OpenSamplesDirectory", "OpenTargetsDirectory", "OpenKestDirectory",
    "OpenProjectDirectory", "OpenKestUserDirectory", "OpenToolsConfigurationFile",
    "AddToFavorites", "WindowReverseLayout", "FileOpenFromSolution", "FileOpenFile",
    "FileOpenSolution", "FileClose", "FileCloseSolution", "FileSave", "FileSaveAs",
    "FileSaveCopyAs", "FileSaveAndClose", "FileSaveAll", "FileSaveAllAndExit", "FilePrint",
    "FilePrintPreview", "FilePageSetup", "FileExit", "EditToggleReadOnly", "FileNewBlankFile",
    "OutlineWindowStructureView", "OutlineWindowPreviewView", "OutlineWindowRefreshPreview",
    "ToolFindInFiles", "EditFindInProject", "EditFindInSolution", "EditFindInDocument",
    "EditFindFixmeTags", "EditFindAttentionTags", "EditFindLintTags", "EditSetArgument0",
    "EditSetArgument1", "EditSetArgument2", "EditSetArgument3", "EditSetArgument4",
    "EditSetArgument5", "EditSetArgument6", "EditSetArgument7", "EditSetArgument8",
    "EditSetArgument9", "EditUndo", "EditRedo", "EditUndoAll", "EditRedoAll", "EditCut",
    "EditCutAppend", "EditCutMarked", "EditCutMarkedAppend", "EditCutLines", "EditCutLinesAppend",
    "EditCutToNewDocument", "EditCopy", "EditCopyAppend", "EditCopyMarked", "EditCopyMarkedAppend",
    "EditCopyLines", "EditCopyLinesAppend", "EditCopyToNewDocument", "EditPaste",
    "EditPasteAsString", "EditPasteAsHTML", "EditPasteAsComment", "EditPasteAll",
    "EditPasteAsNewDocument", "EditConvertToString", "EditConvertToHTML", "EditDelete",
    "EditDeleteWord", "EditDeleteStartOfLine", "EditDeleteEndOfLine", "EditRemove",
    "EditClearClipboard", "EditClearClipboardRing", "EditCycleClipboardRing", "EditRename",
    "EditSwapAnchors", "EditInsertFile", "EditShowSuggestions", "EditSelectAll", "EditSelectWord",
    "EditTabify", "EditUntabify", "EditUppercase", "EditLowercase", "EditSwitchcase",
    "EditSplitcase", "EditCamelcase", "EditIndent", "EditOutdent", "EditColumnTidy", "EditFormat",
    "EditDeleteTrailingWhitespace", "EditJoinLines", "EditJoinLinesWithoutSpace", "EditComment",
    "EditUncomment", "EditSortAscending", "EditSortDescending", "EditToggleVisibleWhitespace",
    "EditDuplicateLine", "EditTransposeLines", "EditTransposeWords", "EditMatchDelimiter",
    "EditMatchDelimiterExtend", "EditAlignLeft", "EditAlignRight", "EditCenter", "EditProperties",
    "EditScrollToTop", "EditScrollToMiddle", "EditScrollToBottom", "EditFind",
    "EditFindIncremental", "EditFindMethod", "EditFindSymbol", "BuildFindConfiguration",
    "TargetFindConnection", "ProjectFindProject", "EditFindInclude", "EditReplace",
    "EditReplaceNext", "EditReplaceAll", "EditFindNext", "EditFindPrev", "EditFindNextSelected",
    "EditFindMarkAll", "EditGoToLine", "EditGoToDefinition", "EditGoToDeclaration",
    "EditFindReferences", "EditGoToHeader", "EditGoToHeaderOpposite", "EditFindToggleMatchCase",
    "EditFindToggleMatchWholeWord", "EditFindToggleMatchRegexp", "EditFindNextFunction",
    "EditFindPrevFunction", "HTMLBold", "HTMLItalic", "HTMLUnderline", "HTMLSuperscript",
    "HTMLSubscript", "HTMLBulletList", "HTMLNumberedList", "HTMLListItem", "HTMLHorizontalLine",
    "HTMLHeading1", "HTMLHeading2", "HTMLHeading3", "HTMLHeading4", "HTMLHeading5", "HTMLHeading6",
    "MacroStartRecording", "MacroPauseRecording", "MacroStopRecording", "MacroCancelRecording",
    "MacroPlayRecording", "ViewRefresh", "ViewProperties", "ViewFavoriteProperties",
    "ViewFullScreen", "ViewToggleDocks", "ShowWebBrowser", "BuildShowLog",
    "ProjectAddNewFileToSelection", "ProjectAddNewFile", "FileNewFile", "ProjectExplorerDelete",
    "ProjectAddLinkToSolution", "ProjectAddExistingFileToSelection", "ProjectAddExistingItem",
    "FileNewProject", "ProjectAddNewProject", "ProjectLoadAndInstall", "ProjectNewFolder",
    "ProjectReload", "ViewToggleDockTitles", "ViewHideDockToolbars", "ViewShowDockToolbars",
    "HideAllToolbars", "ShowAllToolbars", "WindowMoveOpposite", "ViewSingleDocumentButton",
    "ViewMultipleDocumentButtons", "BuildBuildSolution", "BuildRebuildSolution",
    "BuildCleanSolution", "BuildBatchBuildSolution", "BuildBatchRebuildSolution",
    "BuildBatchCleanSolution", "ExportBatchBuildSolution", "BuildBuildProject",
    "BackgroundBuildBuildProject", "BuildRebuildProject", "BuildCleanProject",
    "BuildBatchBuildProject", "BuildBatchRebuildProject", "BuildBatchCleanProject",
    "ExportBatchBuildProject", "BuildCompile", "BuildLink", "BuildBuildSelection",
    "BuildRebuildSelection", "BuildCleanSelection", "ExportBuildSelection",
    "BatchBuildBuildSelection", "BatchBuildRebuildSelection", "BatchBuildCleanSelection",
    "BatchExportBuildSelection", "BuildBuildSelectionOnly", "BuildRebuildSelectionOnly",
    "BuildCleanSelectionOnly", "ExportBuildSelectionOnly", "BuildCancelBuild", "BuildAndDebug",
    "BuildAndRun", "BuildShowCommandLinesOn", "BuildAutoBuildBeforeDebug",
    "BuildShowBuildInformation", "BuildShowRawErrorOutput", "EditLocateNext", "EditLocatePrev",
    "ViewProjectDependencies", "ViewProjectMacros", "ViewProjectConfigurations",
    "ProjectSetActiveProject", "ViewBatchBuildConfigurations", "FocusProjectFilter",
    "ToolCheckSyntax", "ToolAnalyze", "ToolTidyDocument", "ToolOptions", "ToolPreferences",
    "RestoreDefaultEnvironmentSettings", "RestoreDefaultWindowSettings", "RemoveAllUserData",
    "CrashTest", "NewFileComparison", "CompareRedo", "CompareNextDifference",
    "ComparePreviousDifference", "CompareSideBySide", "CompareAboveAndBelow", "CompareSwapFiles",
    "NewBinaryFileComparison", "HelpF1Help", "HelpAbout", "HelpFAQ", "HelpSuggestion",
    "HelpSupport", "HelpSupportReport", "HelpDrevikHomePage", "HelpKeyboardMap",
    "HelpSyncContents", "HelpPrevTopic", "HelpNextTopic", "HelpReload", "Waypoint.Forward",
    "Waypoint.Back", "Waypoint.SnapPoint", "Browser.Forward", "Browser.Back", "Browser.Refresh",
    "BrowserWelcome", "BrowserOpenExternal", "BrowserIncreaseTextSize", "BrowserDecreaseTextSize",
    "BrowserLargestTextSize", "BrowserLargerTextSize", "BrowserMediumTextSize",
    "BrowserSmallerTextSize", "BrowserSmallestTextSize", "ToggleTargetDeviceStatus",
    "ToggleBuildStatus", "ToggleInsertOverwriteStatus", "ToggleReadOnlyStatus",
    "ToggleCaretPositionStatus", "ToggleTimeStatus", "ToggleStatusBarSizeGrip", "ToggleStatusBar",
    "CopyStatusBarMessage", "HideStatusBar", "ShowStatusBar", "BookmarkDelete", "BookmarkGoTo",
    "BookmarkEdit", "BookmarkToggle", "BookmarkNext", "BookmarkPrev", "BookmarkFirst",
    "BookmarkLast", "BookmarkClearAll", "BookmarkNextInDocument", "BookmarkPrevInDocument",
    "BookmarkFirstInDocument", "BookmarkLastInDocument", "BookmarkClearAllInDocument",
    "BookmarkClear", "BookmarkSet1", "BookmarkSet2", "BookmarkSet3", "BookmarkSet4",
    "BookmarkSet5", "BookmarkSet6", "BookmarkSet7", "BookmarkSet8", "BookmarkSet9",
    "BookmarkGoTo1", "BookmarkGoTo2", "BookmarkGoTo3", "BookmarkGoTo4", "BookmarkGoTo5",
    "BookmarkGoTo6", "BookmarkGoTo7", "BookmarkGoTo8", "BookmarkGoTo9", "EditIncreaseTextSize",
    "EditDecreaseTextSize", "EditRestoreTextSize", "ScriptRun", "JavaScriptStopScript",
    "EditorNext", "EditorPrev", "EditorNextTab", "EditorPrevTab", "WindowSwitchPrev",
    "WindowCloseFocused", "WindowCloseTab", "WindowCloseAll", "WindowCloseAllUnedited",
    "WindowCloseOtherWindows", "WindowCloseWindowsLeft", "WindowCloseWindowsRight",
    "WindowSortAlphabetically", "WindowNext", "WindowPrev", "WindowResetLayout",
    "DebugDownloadActive", "Debug.StartActive", "DebugStepIntoActive", "DebugResetActive",
    "DebugAttachActive", "DebugExecuteActive", "DebugVerifyActive", "DebugStart",
    "DebugStepIntoSelected", "DebugReset", "DebugAttach", "DebugExecute", "DebugVerify",
    "Debug.Go", "Debug.Continue", "Debug.RunToMain", "Debug.Restart", "Debug.SwitchDebugMode",
    "Debug.Break", "Debug.Stop", "Debug.StepInto", "Debug.StepOver", "Debug.StepOut",
    "Debug.AutoStep", "Debug.RunToCursor", "Debug.ShowNextStatement", "Debug.FrameUp",
    "Debug.FrameDown", "DebugEditFileSearchPaths", "DebugLoadSymbols", "DebugUnLoadSymbols",
    "Debug.SetNextStatement", "DebugAddToWatch", "DebugDeleteWatch", "DebugQuickWatch",
    "DebugLocate", "DebugLocateMemory", "DebugSetToZero", "DebugSetToOne", "DebugIncrement",
    "DebugDecrement", "DebugNegate", "DebugInvert", "BreakpointDelete", "BreakpointDeleteAll",
    "BreakpointDisableAll", "BreakpointEnableAll", "BreakpointToggle", "BreakpointToggleEnable",
    "BreakpointGoToNext", "BreakpointGoToPrev", "BreakpointNewSourceCodeBreakpoint",
    "BreakpointNewFunctionBreakpoint", "BreakpointNewDataBreakpoint", "BreakpointNewGroup",
    "BreakpointDeleteGroup", "BreakpointDisableGroup", "BreakpointEnableGroup",
    "SetExpressionBreakpoint", "BreakpointProperties", "SourceControlConfigure",
    "SourceControlRefresh", "SourceControlShowStatus", "SourceControlShowHistory",
    "SourceControlCompare", "SourceControlMerge", "SourceControlRepositoryExplorer",
    "SourceControlShowLog", "SourceControlCommit", "SourceControlCommitRecursive",
    "SourceControlCommitImmediate", "SourceControlCommitImmediateRecursive", "SourceControlUpdate",
    "SourceControlUpdateRecursive", "SourceControlUpdateImmediate",
    "SourceControlUpdateImmediateRecursive", "SourceControlRevert", "SourceControlRevertRecursive",
    "SourceControlRevertImmediate", "SourceControlRevertImmediateRecursive", "SourceControlLock",
    "SourceControlLockRecursive", "SourceControlLockImmediate",
    "SourceControlLockImmediateRecursive", "SourceControlUnlock", "SourceControlUnlockRecursive",
    "SourceControlUnlockImmediate", "SourceControlUnlockImmediateRecursive", "SourceControlAdd",
    "SourceControlAddRecursive", "SourceControlAddImmediate", "SourceControlAddImmediateRecursive",
    "SourceControlRemove", "SourceControlRemoveRecursive", "SourceControlRemoveImmediate",
    "SourceControlRemoveImmediateRecursive", "SourceControlResolved",
    "SourceControlResolvedRecursive", "SourceControlResolvedImmediate",
    "SourceControlResolvedImmediateRecursive", "SourceControlGet", "SourceControlGetRecursive",
    "SourceControlGetImmediate", "SourceControlGetImmediateRecursive", "InstallPackages",
    "UpdatePackages", "RemovePackages", "ReinstallPackages", "ManagePackages",
    "ManualInstallPackages", "ViewPackages", "DownloadPackages", "FileSelectInExplorer",
    "FileCopyFullPath", "HideKest",
]

BUILT_IN_TOOLS = [
    "Tool.Disassembler", "Tool.CodeEditor", "Tool.BinaryEditor", "Tool.SystemWebBrowser",
    "Tool.CodeAnalyzer", "Tool.Preprocessor", "Tool.SyntaxChecker", "Tool.CodeFormatter",
]

# Commands that only exist under a start-up option, so no definition may name them (a build
# without the option would warn about a missing object).
CONDITIONAL = {"CrashTest"}

# Definitions the program builds by name.
DEFINITIONS = [
    "MainMenuBar", "MainRibbon", "NavigatorStrip", "NewMenu", "OpenMenu", "PasteMenu",
    "DebugWindowsMenu", "WindowsMenu", "KestWindowMenu", "BrowserTextSizeMenu", "StatusBarMenu",
    "BrowserContextMenu", "ViewMenu", "DiffStrip", "HTMLStrip", "StandardStrip", "DebugStrip",
    "WindowsWindowStrip", "CodeEditMarginMenu", "ProjectWindowStrip", "OutlineWindowStrip",
    "BookmarkStrip", "BrowserStrip", "TargetWindowStrip", "VariableWindowStrip",
    "CallWindowStrip", "DisassemblyWindowStrip", "PendingChangesStrip",
]

# The main window's dropdown commands whose menus only their toolbar buttons open: the kinds of
# new file (the New menu) and the recent files and projects beside Open.
TOOLBAR_DROPDOWNS = ["FileNewFileDropdown", "FileOpenFileDropdown"]

MESSAGE_KEYS = ["messages.kest.esc", "messages.kest.cant_find_header"]


def scheme_texts(root, tag):
    texts = {}
    scheme = root.find(".//" + tag)
    if scheme is None:
        return texts
    for item in scheme.findall("item"):
        for child in item:
            texts[item.get("name", "") + "." + child.tag] = child.text or ""
    return texts


def string_table_settings(source_dir):
    """(key, type) of every setting whose texts come from the description."""
    with open(source_dir + "/properties/EnvironmentSettingsCatalogue.cpp", encoding="utf-8") as f:
        text = f.read()
    found = re.findall(r'\{\.key = "([^"]+)", \.form = Form::(?:Table|TableBounded),\s*'
                       r'\.type = PropertyClass::(\w+)', text)
    with open(source_dir + "/properties/SourceControlSettings.cpp", encoding="utf-8") as f:
        scc = f.read()
    ops = re.search(r"names\[\] = \{(.*?)\};", scc, re.S)
    for op in re.findall(r'"(\w+)"', ops.group(1)):
        found.append(("Environment/Source Code Control/Immediate " + op, "Boolean"))
    return found


def mnemonic(text):
    """The key a menu text gives its entry (the letter after a single "&"), or None."""
    i = 0
    while i < len(text) - 1:
        if text[i] == "&":
            if text[i + 1] != "&":
                return text[i + 1].upper()
            i += 1
        i += 1
    return None


def dock_window_titles(source_dir):
    """The menu texts of the dock windows' Show, Focus and Toggle commands that the description
    does not give: the windows' own titles, mnemonics and all, by command name."""
    import glob
    import os
    titles = {}
    with open(source_dir + "/app/kestrum/startup/DockWindows.cpp", encoding="utf-8") as f:
        for title, key in re.findall(r'^\s*\{"([^"]+)", "(\w+)", "\$', f.read(), re.M):
            titles[key] = title
    for path in glob.glob(source_dir + "/ide/**/*.cpp", recursive=True):
        if "/tests/" in path or "/gallery/" in path:
            continue
        with open(path, encoding="utf-8") as f:
            text = f.read()
        for title, key in re.findall(r'KestDockWindow\(QStringLiteral\("([^"]+)"\),[^;]*?QStringLiteral\("(\w+)"\)',
                                     text, re.S):
            titles.setdefault(key, title)
    return {verb + key: title for key, title in titles.items() for verb in ("Show", "Focus", "Toggle")}


def menu_key_faults(definitions, messages):
    """Every entry of a popup menu (a definemenu and its submenus) whose text the description
    holds has a key of its own: a key two entries share only moves between them, and the
    program's own entries (windows, recent files) name theirs. The menu bar's menus share no
    key either; there an entry may go without one only when every letter of its text is taken by
    the menu's other entries (the File, Edit, Search and Debug menus have more entries than
    free letters)."""
    faults = []

    def check(menu, path, crowded):
        keys = {}
        keyless = []
        for child in menu:
            if child.tag == "item":
                name = child.get("name") or ""
                command = name.split(",")[0].lstrip("*")
                text = child.get("menutext") or messages.get(command + ".menu") or messages.get(command + ".text")
            elif child.tag == "menu":
                name = "menu " + (child.get("caption") or child.get("name") or "")
                text = child.get("caption") or messages.get((child.get("name") or "") + ".caption")
                check(child, path + " > " + (text or "").replace("&", ""), crowded)
            else:
                continue
            if not text:
                continue
            key = mnemonic(text)
            if key is None:
                keyless.append((name, text))
            elif key in keys:
                faults.append(f"{keys[key]} and {name} share the key {key} in the menu {path}")
            else:
                keys[key] = name
        for name, text in keyless:
            free = sorted({c.upper() for c in text if c.isalpha() and c.upper() not in keys})
            if not crowded:
                faults.append(f"{name} in the menu {path} has no key ({text!r})")
            elif free:
                faults.append(f"{name} in the menu {path} has no key ({text!r}), though {''.join(free)} "
                              "is free")

    for name, element in definitions.items():
        if element.tag == "definemenu":
            check(element, name, False)
        elif element.tag == "definemenubar":
            titles = {}
            for menu in element.findall("menu"):
                key = mnemonic(menu.get("caption") or "")
                if key is None or key in titles:
                    faults.append(f"the menu bar's {menu.get('caption')!r} has no key of its own")
                titles[key] = menu
            for menu in element.findall("menu"):
                check(menu, name + " > " + (menu.get("caption") or "").replace("&", ""), True)
    return faults


def key_sequences(keys):
    """Every key text with the command it belongs to."""
    return [(text.strip(), name) for name, text in keys]


def main():
    if len(sys.argv) < 3:
        print(__doc__)
        return 2
    path, source_dir = sys.argv[1], sys.argv[2]
    faults = []
    root = ET.parse(path).getroot()
    messages = scheme_texts(root, "messagescheme")
    keyscheme = scheme_texts(root, "keyscheme")

    if len(CATALOGUE) != 458 or len(set(CATALOGUE)) != 458:
        faults.append("the catalogue list must hold 458 distinct names")

    for name in CATALOGUE + BUILT_IN_TOOLS:
        if not messages.get(name + ".text"):
            faults.append(f"no text for {name}")
        # Only the menu text is filled from the command's argument; buttons show .text as it is.
        if "%1" in messages.get(name + ".text", "") + messages.get(name + ".tip", ""):
            faults.append(f"the button text or tip of {name} holds a place-holder")

    definitions = {}
    for element in root.iter():
        if element.tag.startswith("define") and element.get("name"):
            definitions.setdefault(element.get("name"), element)
    for name in DEFINITIONS:
        if name not in definitions:
            faults.append(f"no definition {name}")
    if not any(e.tag == "definetoolbar" for e in definitions.values()):
        faults.append("no toolbar definition")
    for name, element in definitions.items():
        if element.tag in ("definemenu",) and not messages.get(name + ".caption"):
            faults.append(f"no caption text for the menu {name}")

    # Every command but the conditional ones is reachable from some definition; no definition
    # names a command that may not exist.
    placed = set()
    for element in (i for d in definitions.values() for i in d.iter("item")):
        if element.get("name") is None:
            continue
        for part in element.get("name").split(","):
            placed.add(part.lstrip("*"))
    for name in CATALOGUE + BUILT_IN_TOOLS:
        if name not in placed and name not in CONDITIONAL:
            faults.append(f"{name} is in no menu, toolbar, strip or ribbon")
    for name in CONDITIONAL:
        if name in placed:
            faults.append(f"{name} may not exist but a definition names it")

    on_toolbars = {part.lstrip("*") for d in definitions.values() if d.tag == "definetoolbar"
                   for i in d.iter("item") for part in (i.get("name") or "").split(",")}
    for name in TOOLBAR_DROPDOWNS:
        if name not in on_toolbars:
            faults.append(f"{name} is on no toolbar, so its menu never opens")

    menu_texts = dict(messages)
    for name, title in dock_window_titles(source_dir).items():
        menu_texts.setdefault(name + ".menu", title)
    faults.extend(menu_key_faults(definitions, menu_texts))

    for key in MESSAGE_KEYS:
        if not messages.get(key):
            faults.append(f"no text for {key}")

    schemes = [s for s in root.iter("colorscheme") if s.get("name") == "Office 2007"]
    if not schemes or not any(len(s.findall("color")) for s in schemes):
        faults.append('no "Office 2007" colour scheme with colours')
    else:
        colours = {c.get("name") for s in schemes for c in s.findall("color")}
        for s in schemes:
            for entry in list(s.findall("class")) + list(s.findall("element")):
                for attribute in ("gradient", "active", "pressed", "on"):
                    for part in filter(None, (entry.get(attribute) or "").split("/")):
                        value = part.split("=", 1)[1]
                        if value not in colours and not re.fullmatch(r"#[0-9a-fA-F]{6}", value):
                            faults.append(f"colour {value} of {entry.get('name')} is not defined")

    providers = [i for p in root.iter("searchproviders") for i in p.findall("item")]
    if not any("%1" in (i.findtext("query") or "") for i in providers):
        faults.append('no search provider with a "%1" query')
    for provider in providers:
        if not provider.findtext("text"):
            faults.append(f"search provider {provider.get('name')} has no text")

    for key, kind in string_table_settings(source_dir):
        for field in ("page", "group", "short", "long"):
            if not messages.get(f"{key}.{field}"):
                faults.append(f"setting {key} has no .{field}")
        if kind == "Enumeration":
            choices = messages.get(key + ".enumerates", "").split(";")
            if len(choices) < 2:
                faults.append(f"setting {key} has no choices")
            elif messages.get(key + ".default") not in choices:
                faults.append(f"setting {key}: its default is not one of its choices")
        if kind == "Boolean" and messages.get(key + ".default") not in ("Yes", "No"):
            faults.append(f"setting {key}: a switch defaults to Yes or No")

    # Key bindings: a key sequence belongs to one command, and none is the start of another
    # (the toolkit would wait for a second key that never comes, or find the binding ambiguous).
    bindings = [(text, key.rsplit(".", 1)[0]) for key, text in keyscheme.items()
                if key.endswith(".key") or key.endswith(".alt")]
    seen = {}
    for text, name in bindings:
        if text in seen and seen[text] != name:
            faults.append(f"{text} is bound to {seen[text]} and {name}")
        seen[text] = name
    for text, name in bindings:
        strokes = [s.strip() for s in text.split(",") if s.strip()]
        for i in range(1, len(strokes)):
            prefix = ", ".join(strokes[:i])
            if prefix in seen:
                faults.append(f"{prefix} of {seen[prefix]} starts {text} of {name}")
    for text, name in bindings:
        if name not in CATALOGUE + BUILT_IN_TOOLS:
            faults.append(f"key {text} is bound to the unknown command {name}")

    if len(sys.argv) > 3:
        with open(sys.argv[3], encoding="utf-8") as f:
            registered = [line.strip() for line in f if line.strip()]
        expected = [n for n in CATALOGUE if n not in CONDITIONAL]
        if registered != expected:
            missing = sorted(set(expected) - set(registered))
            extra = sorted(set(registered) - set(expected))
            faults.append(f"registered commands differ from the catalogue: missing {missing}, "
                          f"extra {extra}" + ("" if missing or extra else ", or out of order"))
        for name in registered:
            if not messages.get(name + ".text"):
                faults.append(f"registered command {name} has no text in kest.xml")

    for fault in faults:
        print(fault)
    print(f"{len(CATALOGUE)} commands, {len(definitions)} definitions checked, {len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
