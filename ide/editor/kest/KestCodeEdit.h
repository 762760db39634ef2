// The IDE's code editor: the editor widget bound to the rest of the IDE. The file name chooses
// the colouring, the syntax checker, the language settings and code completion; the editor
// settings are applied at construction and on every change; the context, margin and navigation
// menus reach the debugger, bookmark and project windows; saving tidies the text first; files
// dropped on it open in the IDE.
//
// The work is split by topic: construction, settings, saving, drops, breakpoint states and
// the disassembly views (KestCodeEdit.cpp); the language of a file (KestCodeEditLanguage.cpp);
// menus, mouse chords, the mini toolbar and the commands they reach (KestCodeEditMenus.cpp);
// completion (KestCodeEditCompletion.cpp); diagnostics, tooltips, the syntax check and skipped
// code (KestCodeEditDiagnostics.cpp); navigation to definitions, includes and functions
// (KestCodeEditNavigation.cpp).
#pragma once

#include "ide/editor/CodeEdit.h"
#include "ide/editor/kest/assist/SkippedRanges.h"
#include "ide/editor/kest/assist/SuggestionSet.h"
#include "ide/shell/BrowsingRoles.h"

#include <QList>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <cstdint>

class CodeSyntaxChecker;
class CompletionRequest;
class KestPopupMenu;
class LanguageSettings;
class PropertyValue;
class QContextMenuEvent;
class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;
class QMouseEvent;
class QTimer;
class SuggestionPopup;
class SymbolicDebuggerInterface;
class WidgetStrip;

class KestCodeEdit : public CodeEdit, public SpotlightInterface {
    Q_OBJECT
    // Read by name where this class is out of reach (the main window tells disassembly views).
    Q_PROPERTY(int documentKind READ documentKind)

public:
    // Document kinds: file documents and disassembly views.
    enum DocumentKind { FileDocument = 0, DisassemblyDocument = 2 };
    // The menu id of "&None" in the "Syntax &Highlighting" menu.
    static constexpr int NoSyntaxHighlight = 0x9999;
    // The flag bits of a line's cached breakpoint state (marker, state, the window's extra flag).
    static constexpr quint32 BreakpointCacheBits = CodeTextLine::BreakpointCached
                                                   | CodeTextLine::BreakpointStateMask
                                                   | CodeTextLine::BreakpointAlternative;

    KestCodeEdit(QWidget *parent = nullptr, const QString &name = QString(), Qt::WindowFlags flags = {},
                 int documentKind = FileDocument);
    ~KestCodeEdit() override;

    int documentKind() const { return documentKind_; }
    bool isDocumentKind(int kind) const { return documentKind_ == kind; }
    bool isCompletionEnabled() const { return completionEnabled; }
    bool isAssemblyFile() const { return assemblyFile; }
    const LanguageSettings *appliedLanguageSettings() const { return languageSettings; }
    CodeSyntaxChecker *syntaxChecker() const { return syntaxChecker_; }
    void setSyntaxChecker(CodeSyntaxChecker *checker);
    const QList<QPair<int, int>> &skippedCodeRanges() const { return skippedRanges.ranges(); }

    virtual FilePath filePath() const { return filePath_; }
    // The main toolbar's search over the open documents: a link to this one, grouped under
    // "Open Editors", when the name of its file holds the text (case ignored).
    void spotlightFind(const QString &text, HistoryManager &results) const;
    void spotlightSearch(const QString &text, HistoryManager &results) override { spotlightFind(text, results); }
    virtual void setFilePath(const FilePath &path) { filePath_ = path; }
    // Debugger commands of the main window (15.123): a temporary breakpoint at the caret line,
    // and the next statement moved there.
    virtual bool setRunToCursorBreakpoint();
    virtual bool setNextStatementAtCursor();
    // The data tip the main window builds while answering dataTipRequested. The editor keeps one
    // tip text for the margin and the text area; it shows what the receivers put there.
    Q_INVOKABLE void appendTipText(const QString &text) { appendMarginTip(text); }
    // Re-marks the lines from the IDE's error list (diagnostics).
    virtual void refreshDiagnosticMarks();
    virtual void showContextMenu(QContextMenuEvent *event);
    virtual void showMarginMenu(QContextMenuEvent *event);

    // The file's language (KestCodeEditLanguage.cpp).
    void setFileName(const FilePath &path, bool named) override;
    void applyLanguageSettings();
    // The settings language of a path ("C and C++", ...) and whether it is assembly.
    static QString settingsLanguageOf(const QString &path, bool *assembly = nullptr);
    // Guide columns of a column-guides value: pieces split at ',', ';' or ':', each a number.
    static QList<int> parseColumnGuides(const QString &text);
    // The "Syntax &Highlighting" submenu, or null when no language is registered.
    KestPopupMenu *createSyntaxHighlightMenu(QWidget *parent);

    // The editor settings (KestCodeEdit.cpp).
    void applySettings();
    // An environment setting by key, internal ones included; null without settings or key.
    static PropertyValue *editorSetting(const QString &key);
    // A switch setting; the fallback when it is missing or has no text.
    static bool editorSettingOn(const QString &key, bool fallback = false);
    // "Vertical" gives 2, else "Block" 1, else 0; "Blinking" adds 4.
    static int caretStyleFromText(const QString &text);

    void setFont(const QFont &font) override;
    bool commandEnabled(int code) const override;
    int lineBreakpointState(int line, const CodeTextLine *record, bool *alternative) const override;
    int lineAddressOf(int line) const override;
    int addressDigits() const override { return 5; }
    bool isLineGreyed(int line) const override;
    void setBookmark(int line, int colour) override;
    bool load(const FilePath &path) override;
    bool includedInCodeCompletion() const override { return completionEnabled; }

    // The navigation menus at a point (the find-include and find-method commands).
    void popupIncludesMenu(const QPoint &globalPos);
    void popupFunctionsMenu(const QPoint &globalPos);
    KestPopupMenu *includesPopup() const { return includesMenu; }
    KestPopupMenu *functionsPopup() const { return functionsMenu; }
    KestPopupMenu *bookmarksPopup() const { return bookmarksMenu; }
    KestPopupMenu *breakpointsPopup() const { return breakpointsMenu; }

    // Mouse chords (KestCodeEditMenus.cpp): the command of chord 1 ("Middle Click") to 11
    // ("Alt+Right Click"); empty for "Default" and chords without an entry.
    static QString mouseChordAction(int chord);
    static QString mouseChordName(int chord);
    // The argument texts of the context menu's commands: simplified, cut to 20 characters and
    // "...", in double quotes; empty stays empty.
    static QString commandArgument(const QString &text);
    // The word at the caret for the find commands: the run of word characters around the caret,
    // the single character when it is another non-word character, empty on a blank or past the
    // line end.
    QString wordAtCaret() const;
    // The mini toolbar shown last (null when none is shown).
    WidgetStrip *miniToolbar() const;

    // Completion (KestCodeEditCompletion.cpp).
    const SuggestionSet &suggestions() const { return suggestionSet; }
    // The suggestion popup shown in the process, or null.
    static SuggestionPopup *suggestionPopup();

    // Diagnostics (KestCodeEditDiagnostics.cpp): the popup for a diagnostic at the caret (an
    // empty record hides it); false when popups are switched off.
    bool showDiagnosticPopup(const Bookmark &diagnostic) override;
    // The diagnostic popup shown in the process, or null.
    static WidgetStrip *diagnosticPopup();
    void hideDiagnosticPopup() override;
    void hideCompletionPopup() override;
    // The file's translation unit parsed with the unsaved texts of the editors; 0 when the file
    // has no arguments (outside every project, indexing inhibited), no service runs or the parse
    // failed. The caller disposes it.
    uint32_t askClangServer();

public slots:
    void executeQuery(const QString &format);
    void sourceFormat();
    void findReferences();
    void compareToDisk();
    void runScript();
    void addToWatch();
    void removeFromWatch();
    void locateMemory();
    void quickWatch();
    void setExpressionBreakpoint();
    void findNextFunction();
    void findPrevFunction();
    void goToDefinition();
    void goToDeclaration();
    void bold();
    void italic();
    void underline();
    void superscript();
    void subscript();
    void bulletList();
    void numberedList();
    void listItem();
    void horizontalLine();
    void heading1();
    void heading2();
    void heading3();
    void heading4();
    void heading5();
    void heading6();
    void preview(int line);
    bool canCheckSyntax() const override;
    void checkSyntax();
    bool includeFileInCodeCompletion() const { return completionEnabled; }
    virtual void settingChanged(const QString &key);
    void includeFilesMenuAboutToShow();
    void gotoFunctionMenuAboutToShow();
    void gotoBreakpointMenuAboutToShow();
    void gotoBookmarkMenuAboutToShow();
    void addFileToProject(const QString &projectName);
    void setBookmark(const QString &fill);
    void mouseReleaseEvent(QMouseEvent *event) override;
    void setFontSize(int points);
    void editBreakpoint();
    void locateDisassembly();
    void setSyntaxHighlight(int index);
    void setLineNumberingMode(int mode);
    void openIncludeFile(const QString &specification);
    QList<MatchData> goToChooserEntries(GoToChooserMode mode) override;
    void goToChooserEntryChosen(GoToChooserMode mode, const MatchData &entry) override;
    void linesChanged() override;
    void setTextCodecByIndex(int index);
    void collateSuggestions();
    void presentSuggestions();
    void setTabSize(int size) override;
    void setFormatterStyle(int index);
    void pollCodeCompletion();
    void numberOfLinesChanged(int line, int count);

    // The context menu at the caret, once the event loop is back (keyboard and scripted use).
    void openContextMenu();

    // Further slots: completion requests, skipped ranges (after load and save), and the
    // disassembly views' moves past their ends.
    void findSuggestions() override;
    void getSkippedRanges();
    virtual void prevLine();
    virtual void nextLine();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    bool event(QEvent *event) override;
    bool writeTo(const FilePath &path, int backupDepth) override;
    void afterLoadOrSave() override;
    void requestBreakpointState(int line, int state) override;
    QAction *clickAction(Qt::MouseButton button, Qt::KeyboardModifiers modifiers) override;
    void runNavigationAction(QAction *action, const QPoint &globalPos) override;
    void marginClicked(const QPoint &pos, int line) override;
    void selectionFinished(const QPoint &globalPos) override;
    // The disassembly view's own work after its range grew: reload the lines and put the
    // program-counter mark and the caret back on their addresses. Nothing in a file document.
    virtual void reloadDisassembly() {}
    // The debugger of the session, or null when the IDE has none.
    SymbolicDebuggerInterface *debugger() const;
    // The IDE state (2 running, 3 stopped); 0 without a main window.
    int ideState() const;

    // The tooltip over the text or the margin at a widget point (diagnostics).
    virtual void showTooltip(const QPoint &point);
    // The generic editor's tip: the margin's, or the debugger's data tip of the expression.
    void showEditorTip(const QPoint &point);

    // The popups' hooks of the key and mouse handling.
    bool diagnosticPopupShown() const override;
    void fadeDiagnosticPopup() override;
    bool completionPopupShown() const override;
    void fadeCompletionPopup() override;
    bool completionPopupKey(QKeyEvent *event) override;

    // Members of the IDE editor.
    bool completionEnabled = false;
    int documentKind_ = FileDocument;
    QTimer *completionTimer = nullptr;
    KestPopupMenu *includesMenu = nullptr;
    KestPopupMenu *functionsMenu = nullptr;
    KestPopupMenu *bookmarksMenu = nullptr;
    KestPopupMenu *breakpointsMenu = nullptr;
    int requestLine = 0;
    int requestColumn = 0;
    SuggestionSet suggestionSet;
    // Inactive preprocessor regions: (first, last) lines, 0-based and inclusive.
    SkippedRanges skippedRanges;
    // The running completion request (polled from completionTimer), and whether its answer is
    // being collated.
    CompletionRequest *completionRequest_ = nullptr;
    bool completionAnswered_ = false;
    const LanguageSettings *languageSettings = nullptr;
    bool assemblyFile = false;
    CodeSyntaxChecker *syntaxChecker_ = nullptr;

private:
    CompletionRequest &completionRequest();
    void goToSymbol(bool definition);
    void goToAdjacentFunction(bool next);
    void applyCaretAndOptions();
    void extendDisassembly(bool upwards);
    void insertMarkupTag(const char *tag);
    QString expressionText();
    int caretFileLine() const { return caret_.line + 1; }

    // The line whose palette the margin click with Alt opened.
    int paletteLine_ = -1;
    // The modifiers of the last mouse press (the margin click sees the line only).
    Qt::KeyboardModifiers pressModifiers_;
    bool pressInMargin_ = false;
    QPointer<WidgetStrip> hud_;
};
