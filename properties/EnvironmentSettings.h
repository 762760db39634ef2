// The IDE-wide settings: every setting's class and value, the two settings files they are
// kept in, change notification and the periodic save shared by the IDE and the console tools.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class EnvironmentPropertyValue;
class PropertyClass;
class PropertyValue;
class PropertyValueList;
class QTimer;
class Settings;
struct FindParameters;

// The directory of the files shared by every version: the -rootuserdir path when one was
// given, else $TARVEX_ROOT_USER_DIR, else the user's configuration directory and the
// maker's name. Worked out once.
QString rootUserDirectory();
// Replaces the root user directory for everything that asks afterwards; an empty path
// forgets it and any earlier answer, so the next call works it out again.
void setRootUserDirectory(const QString &path);
// The per-version user data directory: root, product family title, "v" and major version.
QString userSettingsDirectory();

class EnvironmentSettings : public QObject {
    Q_OBJECT
public:
    // One identifier per catalogue setting, in creation order; the nine source-control
    // settings follow the catalogue proper.
    enum SettingId {
        MainWindowState,
        MainWindowGeometry,
        MainWindowToolbarState,
        Bookmarks,
        BookmarkDefaultFill,
        HUDList,
        TextEditorColorSchemeV4,
        ErrorDisplayTimeout,
        TextEditorBackupFileDepth,
        TextEditorAutoRecoveryBackupTime,
        TextEditorAutoRecoveryKeepTime,
        OutputWindowView,
        BuildBuildingThreads,
        BuildParallelProjectBuilding,
        SplashScreen,
        MacrosGlobalMacros,
        MaxWindowMenuItems,
        VariableWindowShowAddressColumn,
        VariableWindowShowSizeColumn,
        VariableWindowShowTypeColumn,
        CallStackShowParameterNames,
        CallStackShowParameterValues,
        CallStackShowParameterTypes,
        CallStackShowCallLocation,
        CallStackShowCallAddress,
        CallStackMostRecentAtTop,
        CallStackShowStackPointer,
        CallStackShowStackUsage,
        CallStackShowStackUsageInBytes,
        CallStackShowCumulativeStackUsage,
        CallStackShowCumulativeStackUsageInBytes,
        PermitMultipleKestInstances,
        LauncherEnabled,
        LauncherUseLatestInstallationsOnly,
        TextEditorHScrollBar,
        TextEditorVScrollBar,
        TextEditorMiniToolbar,
        TextEditorCopyOnMouseSelect,
        TextEditorIconGutter,
        TextEditorDragDropEditing,
        TextEditorSuggestCompletionWhileTyping,
        TextEditorPreprocessorDefinitionSuggestions,
        TextEditorTemplateSuggestions,
        TextEditorTemplateSuggestionsCharacters,
        TextEditorFIXMETags,
        TextEditorATTENTIONTags,
        TextEditorLINTTags,
        TextEditorAutoSurround,
        TextEditorAutoComment,
        TextEditorMouseWheelAdjustsFontSize,
        TextEditorAskForIndex,
        TextEditorGreyOutSkippedCode,
        TextEditorShowTooltip,
        TextEditorFormattingAccessModifierOffset,
        TextEditorFormattingAlignAfterOpenBracket,
        TextEditorFormattingAlignConsecutiveAssignments,
        TextEditorFormattingAlignEscapedNewlinesLeft,
        TextEditorFormattingAlignOperands,
        TextEditorFormattingAlignTrailingComments,
        TextEditorFormattingAllowAllParametersOfDeclarationOnNextLine,
        TextEditorFormattingAllowShortBlocksOnASingleLine,
        TextEditorFormattingAllowShortCaseLabelsOnASingleLine,
        TextEditorFormattingAllowShortFunctionsOnASingleLine,
        TextEditorFormattingAllowShortIfStatementsOnASingleLine,
        TextEditorFormattingAllowShortLoopsOnASingleLine,
        TextEditorFormattingAlwaysBreakAfterDefinitionReturnType,
        TextEditorFormattingAlwaysBreakBeforeMultilineStrings,
        TextEditorFormattingAlwaysBreakTemplateDeclarations,
        TextEditorFormattingBinPackArguments,
        TextEditorFormattingBinPackParameters,
        TextEditorFormattingBreakBeforeBinaryOperators,
        TextEditorFormattingBreakBeforeBraces,
        TextEditorFormattingBreakBeforeTernaryOperators,
        TextEditorFormattingBreakConstructorInitializersBeforeComma,
        TextEditorFormattingColumnLimit,
        TextEditorFormattingCommentPragmas,
        TextEditorFormattingConstructorInitializerAllOnOneLineOrOnePerLine,
        TextEditorFormattingConstructorInitializerIndentWidth,
        TextEditorFormattingContinuationIndentWidth,
        TextEditorFormattingCpp11BracedListStyle,
        TextEditorFormattingDerivePointerBinding,
        TextEditorFormattingForEachMacros,
        TextEditorFormattingIndentCaseLabels,
        TextEditorFormattingIndentWidth,
        TextEditorFormattingIndentWrappedFunctionNames,
        TextEditorFormattingKeepEmptyLinesAtTheStartOfBlocks,
        TextEditorFormattingMaxEmptyLinesToKeep,
        TextEditorFormattingNamespaceIndentation,
        TextEditorFormattingPenaltyBreakBeforeFirstCallParameter,
        TextEditorFormattingPenaltyBreakComment,
        TextEditorFormattingPenaltyBreakFirstLessLess,
        TextEditorFormattingPenaltyBreakString,
        TextEditorFormattingPenaltyExcessCharacter,
        TextEditorFormattingPenaltyReturnTypeOnItsOwnLine,
        TextEditorFormattingPointerAlignment,
        TextEditorFormattingSpaceAfterCStyleCast,
        TextEditorFormattingSpaceBeforeAssignmentOperators,
        TextEditorFormattingSpaceBeforeParens,
        TextEditorFormattingSpaceInEmptyParentheses,
        TextEditorFormattingSpacesBeforeTrailingComments,
        TextEditorFormattingSpacesInAngles,
        TextEditorFormattingSpacesInCStyleCastParentheses,
        TextEditorFormattingSpacesInContainerLiterals,
        TextEditorFormattingSpacesInParentheses,
        TextEditorFormattingSpacesInSquareBrackets,
        TextEditorFormattingStandard,
        TextEditorFormattingTabWidth,
        TextEditorFormattingUseTab,
        TextEditorFormattingStyle,
        TextEditorDeleteTrailingSpaceOnSave,
        TextEditorCleanupTabsOnSave,
        TextEditorColumnModeTab,
        TextEditorSpellChecking,
        TextEditorEnablePopupDiagnostics,
        TextEditorBoldPopupDiagnostics,
        TextEditorDiagnosticCycleMode,
        StatusBar,
        GeneralRibbonShow,
        GeneralStatusBarShowTarget,
        GeneralStatusBarShowBuildStatus,
        GeneralStatusBarShowInsertMode,
        GeneralStatusBarShowCaretPos,
        GeneralStatusBarShowReadOnly,
        GeneralStatusBarShowTime,
        GeneralStatusBarShowSizeGrip,
        GeneralTitleBarShowFullSolutionPath,
        SizeDisplayUnit,
        GeneralLargeIcons,
        ErrorDisplayMode,
        NumberMenus,
        ShowSelector,
        TextEditorHighlightCursorLine,
        TextEditorFont,
        TextEditorFontRendering,
        TextEditorAntialiasThreshold,
        TextEditorConfirmModifiedFileReload,
        ProjectExplorerConfirmConfigurationFolderDelete,
        ProjectExplorerConfirmRejectPropertyChanges,
        ApplicationMainFont,
        ApplicationMonospaceFont,
        ProjectExplorerExternalEditor,
        ProjectExplorerStarredFileNames,
        ProjectExplorerFavoriteProperties,
        ProjectExplorerSyncEditor,
        ProjectExplorerCountFiles,
        ProjectExplorerCountProjects,
        ProjectExplorerColorNodes,
        ProjectExplorerShowNonLocalOverlay,
        ProjectExplorerShowDynamicOverlay,
        ProjectExplorerShowModifiedProperties,
        ProjectExplorerStatisticsDisplay,
        ProjectExplorerStatisticsFormat,
        ProjectExplorerStatisticsReadOnlyDataHandling,
        ProjectExplorerDependenciesDisplay,
        ProjectExplorerPropertiesDisplay,
        ProjectExplorerCommonPropertiesDisplay,
        ProjectExplorerContextMenuCommonFolder,
        ProjectExplorerShowOutputFiles,
        ProjectExplorerShowSourceControlColumn,
        ProjectExplorerShowSourceControlAnnotation,
        ProjectExplorerContextMenuPropertiesPosition,
        ProjectExplorerContextMenuShowFavorites,
        WindowsShowSizes,
        WindowsGrouping,
        WindowsShowFilenameTooltips,
        TextEditorNumericKeypadEnabled,
        TextEditorCutBlankLines,
        WindowsOutlinePreviewRefreshMode,
        WindowsOutlineGroupDefines,
        WindowsOutlineGroupIfs,
        WindowsOutlineGroupIncludes,
        WindowsOutlineGroupVisibility,
        WindowsOutlineGroupTopLevelItems,
        WindowsOutlineHideRegionPrefix,
        TextEditorCutAction,
        TextEditorCopyAction,
        ProjectExplorerMiddleClickAction,
        ProjectExplorerShiftMiddleClickAction,
        ProjectExplorerShiftRightClickAction,
        ProjectExplorerCtrlLeftClickAction,
        ProjectExplorerCtrlMiddleClickAction,
        ProjectExplorerCtrlRightClickAction,
        ProjectExplorerAltLeftClickAction,
        ProjectExplorerAltMiddleClickAction,
        ProjectExplorerAltRightClickAction,
        ProjectExplorerFilenameReplaceMacros,
        TextEditorHideCursorWhenTyping,
        TextEditorIbeamCursor,
        TextEditorEnableVirtualSpace,
        TextEditorInsertCaretStyle,
        TextEditorOverwriteCaretStyle,
        TextEditorLineNumberMode,
        TextEditorMateMatchingMode,
        TextEditorDefaultCodec,
        TextEditorDiagnosticIcons,
        TextEditorEditReadOnly,
        TextEditorUndoMode,
        TextEditorFindHistory,
        TextEditorReplaceHistory,
        TextEditorFindMatchWholeWord,
        TextEditorFindMatchCase,
        TextEditorFindUseRegExp,
        TextEditorMarginsEnabled,
        TextEditorMarginsLeft,
        TextEditorMarginsRight,
        TextEditorMarginsTop,
        TextEditorMarginsBottom,
        FindInFilesFindHistory,
        FindInFilesReplaceHistory,
        FindInFilesFileType,
        FindInFilesFolderHistory,
        FindInFilesMatchWholeWord,
        FindInFilesSearchDependencies,
        FindInFilesMatchCase,
        FindInFilesUseRegExp,
        FindInFilesContext,
        FindWindowContext,
        FindWindowFileType,
        FindWindowShowOptions,
        GeneralSolutionDirectory,
        PrintingLeftMargin,
        PrintingRightMargin,
        PrintingTopMargin,
        PrintingBottomMargin,
        PrintingOrientation,
        PrintingPageSize,
        BuildToolChainRootDirectory,
        BuildConfirmDebuggerStop,
        BuildShowCommandLines,
        BuildShowUnparsedErrorOutput,
        BuildBuildBeforeDebug,
        BuildFindErrorAfterBuild,
        BuildSaveProjectFileOnBuild,
        BuildShowBuildInformation,
        BuildKeepGoingOnError,
        BuildDisableUnityBuild,
        BuildDisplayProgressBar,
        BuildDisplayETA,
        DebuggerDefaultVariableDisplayMode,
        DebuggerExtendedTooltipDisplayModeASCII,
        DebuggerExtendedTooltipDisplayModeBinary,
        DebuggerExtendedTooltipDisplayModeOctal,
        DebuggerExtendedTooltipDisplayModeDecimal,
        DebuggerExtendedTooltipDisplayModeUnsignedDecimal,
        DebuggerExtendedTooltipDisplayModeHexadecimal,
        DebuggerMaximumArrayElementsDisplayed,
        DebuggerMaximumBacktraceCalls,
        DebuggerArrayElementsPromptSize,
        DebuggerFloatingPointFormatDisplay,
        DebuggerDisplayCharPtrAsString,
        DebuggerSourcePath,
        DebuggerClearDisassemblyBreakpoint,
        DebuggerDisassemblyShowLabels,
        DebuggerCloseDisassemblyOnModeSwitch,
        DebuggerDisassemblyShowSource,
        DebuggerStepUsingHardwareStep,
        DebuggerShowDataTips,
        PropertiesWindowsShowDetails,
        PropertiesWindowsPropertyDisplayFormat,
        PropertiesWindowsFavoritesGrouped,
        PropertiesWindowsPublicSettingCheck,
        GeneralSkin,
        SourceCodeControlDiffCommand,
        SourceCodeControlMergeCommand,
        ShowTranscriptOnBuild,
        DebuggingShowTranscriptOnLoad,
        DebuggingHideTranscriptOnSuccessfulLoad,
        ClearDebugTerminalOnRun,
        ClipboardRingContents,
        ClipboardRingMaxEntries,
        ClipboardRingSave,
        ExternalWebBrowser,
        InternetEnableDebugging,
        InternetRSSUpdate,
        InternetCheckUpdates,
        InternetCheckPackages,
        InternetHTTPProxyPort,
        InternetHTTPProxyServer,
        InternetHTTPBackend,
        Perspectives,
        InternetDownloadHistory,
        InternetMaxDownloadHistoryItems,
        JavaScriptConsoleHistory,
        ForthScriptConsoleHistory,
        CalcpadConsoleHistory,
        DebugImmediateWindowConsoleHistory,
        BrowserUnderlineWebLinks,
        BrowserTextSize,
        PackageSourceDirectory,
        PackageSourceURL,
        PackageUseContentDeliveryNetwork,
        PackageDestinationDirectory,
        PackageCheckSolutionPackageDependencies,
        PackageShowLogos,
        LoadLastProjectOnStartup,
        SourceCodeControlImmediateCommit,
        SourceCodeControlImmediateUpdate,
        SourceCodeControlImmediateRevert,
        SourceCodeControlImmediateLock,
        SourceCodeControlImmediateUnlock,
        SourceCodeControlImmediateAdd,
        SourceCodeControlImmediateRemove,
        SourceCodeControlImmediateResolved,
        SourceCodeControlImmediateGet,
        SettingCount
    };
    static constexpr int catalogueSize = SourceCodeControlImmediateCommit;

    enum StoreIndex { RootStore = 0, VersionStore = 1 };

    // Reads both settings files and starts the save timer; defines no setting. The new
    // object becomes the process's settings object.
    explicit EnvironmentSettings(QObject *parent = nullptr);
    ~EnvironmentSettings() override;

    // Creates the catalogue; called once, right after construction.
    virtual void defineSettings();

    void addSetting(const QString &page, PropertyValue *value);
    // Null for a key that is not registered, internal settings included.
    PropertyValue *findSetting(const QString &key) const;
    // The catalogue setting without a key lookup; null before defineSettings made it.
    EnvironmentPropertyValue *setting(int id) const;
    // The catalogue setting of the key, also when it is internal or its page is missing.
    EnvironmentPropertyValue *catalogueSetting(const QString &key) const;
    void setSetting(int id, EnvironmentPropertyValue *value);

    // The stored text of the value's key, or the class default.
    QString readValue(const EnvironmentPropertyValue *value) const;
    // Stores the text, or removes the key when the text is the default; then settingChanged.
    void storeValue(EnvironmentPropertyValue *value, const QString &text);
    // A -set-setting pair: written into the store of the setting it names (the per-version
    // store for keys that are not registered), then settingChanged.
    void writeSetting(const QString &key, const QString &text);
    void removeStoredValue(EnvironmentPropertyValue *value);
    void removeSettings(const QString &pattern);
    void resetAll();
    void invalidateValues();

    void setSaveEnabled(bool enabled);
    bool saveEnabled() const { return m_saveEnabled; }
    // 0 root store, 1 per-version store, null for anything else.
    Settings *store(int index) const;
    QTimer *saveTimer() const { return m_saveTimer; }

    // Page names in ascending order, and the values registered on one page in registration
    // order (null for an unknown page).
    QStringList pageNames() const;
    const PropertyValueList *page(const QString &name) const;
    // Every setting registered on a page, in key order.
    void forEachSetting(const std::function<void(PropertyValue *value)> &visit) const;
    int settingCount() const { return int(m_keys.size()); }

    void currentFindOptions(FindParameters &options) const;
    void currentFindInFilesOptions(FindParameters &options) const;

    // Classes made for settings are kept here for the whole run.
    PropertyClass *adoptClass(PropertyClass *propertyClass);
    // Called by a value that is destroyed before the settings, so nothing points to it.
    void forgetSetting(PropertyValue *value);

public slots:
    bool saveSettings();

signals:
    void settingChanged(const QString &key);

private:
    void fillFindOptions(FindParameters &options, const char *findHistory, const char *replaceHistory,
                         const char *matchCase, const char *wholeWord, const char *regExp) const;

    std::unique_ptr<Settings> m_rootStore;
    std::unique_ptr<Settings> m_versionStore;
    bool m_saveEnabled = true;
    QTimer *m_saveTimer = nullptr;
    std::map<QString, std::unique_ptr<PropertyValueList>> m_pages;
    std::map<QString, PropertyValue *> m_keys;
    std::vector<EnvironmentPropertyValue *> m_settings;
    std::vector<std::unique_ptr<PropertyClass>> m_classes;
};

// The process's settings object: the one made last and not yet destroyed, or null.
EnvironmentSettings *environmentSettings();

// A setting's text, or the fallback when there is no settings object (a console program) or no
// such setting; the flag form reads "Yes" as true.
QString environmentSettingText(int id, const char *fallback);
bool environmentSettingFlag(int id, bool fallback);

// A setting of the process's settings object by key or by catalogue id; null without a settings
// object or without such a setting, and then the readers answer the fallback, 0 or empty text.
PropertyValue *environmentSetting(const QString &key);
EnvironmentPropertyValue *environmentSetting(int id);
bool environmentSettingOn(const QString &key, bool fallback = false);
bool environmentSettingOn(int id, bool fallback);
int environmentSettingInt(const QString &key);
QString environmentSettingValue(const QString &key);
