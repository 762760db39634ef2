// The code editor widget: the document of CodeEditCore shown with a gutter, line numbers,
// colouring by the shared scheme, selection, delimiter marks and a blinking caret, with
// the editor settings, fonts, text size, status text and the document interface.
#pragma once

#include "kit/MatchData.h"
#include "core/FindParameters.h"
#include "core/gui/PrintInterface.h"
#include "ide/editor/Edit.h"
#include "ide/editor/core/CodeEditCore.h"
#include "kit/URLInterface.h"

#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QRawFont>
#include <QStringList>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>

struct Bookmark;
class ClipboardRing;
class CodeEditFindDialog;
class CodeEditFindIncrementalDialog;
class CodeEditParser;
class CodeEditShared;
struct SuggestionItem;
class QRegularExpression;
class SearchRegExp;
class QAction;
class QFile;
class QFrame;
class QKeyEvent;
class QMimeData;
class QPainter;
class QScrollBar;
class QTimer;
class SpellingDictionary;

// Per-editor copies of the editor settings.
struct CodeEditOptions {
    int matchingMode = 2;
    int overwriteCaretStyle = 5;
    int insertCaretStyle = 6;
    int undoMode = 1;
    int lineNumberSetting = 0;
    bool diagnosticIcons = false;
    bool useTabs = true;
    int tabSize = 2;
    int indentMode = 1;
    int indentSize = 2;
    // "Indent Opening Brace" and "Indent Closing Brace" of smart indentation.
    bool openBrace = true;
    bool closeBrace = true;
    int smartIndentLookBack = 40;
    bool ibeamCursor = true;
    bool hideCursorWhenTyping = false;
    bool showHorizontalScrollBar = true;
    bool showVerticalScrollBar = true;
    bool virtualSpace = false;
    bool editReadOnly = false;
    QList<int> guideColumns;
    // The language's user-defined keywords, for a keyword highlighter.
    QStringList additionalKeywords;
};

class CodeEdit : public QWidget, public CodeEditCore, public Edit, public PrintInterface, public URLInterface {
    Q_OBJECT
    Q_PROPERTY(bool readOnly READ isReadOnly)
    // What the margin's tip shows for the line last asked about.
    Q_PROPERTY(QString marginTipText READ marginTipText)
    Q_PROPERTY(bool modified READ isModified)
    // Whether a language scanner colours the text.
    Q_PROPERTY(bool coloured READ isColoured)
    Q_PROPERTY(bool canUndo READ canUndo)
    Q_PROPERTY(bool canRedo READ canRedo)
    Q_PROPERTY(bool canEdit READ isEditable)
    Q_PROPERTY(bool canCheckSyntax READ canCheckSyntax)
    Q_PROPERTY(bool canTidyDocument READ canTidyDocument)
    Q_PROPERTY(bool isSaved READ hasExistingFile)
    Q_PROPERTY(bool canToggleBreakpointEnable READ canToggleBreakpointEnable)
    Q_PROPERTY(int topLine READ topLine WRITE setTopLine)
    Q_PROPERTY(int leftColumn READ leftColumn WRITE setLeftColumn)
    Q_PROPERTY(bool selecting READ hasSelection)
    // "Ln 12 Col 5" (or the selection's size), as the status bar shows it.
    Q_PROPERTY(QString statusText READ statusText)
    // The bookmarked lines (Mark All's marks among them), 1-based, joined by ", ".
    Q_PROPERTY(QString bookmarkedLines READ bookmarkedLinesText)

public:
    // Caret styles: bits 0-1 the shape, bit 2 blinking.
    enum CaretShape { CaretUnderline = 0, CaretBlock = 1, CaretBar = 2 };
    enum CaretStyleFlag { CaretBlinks = 4 };

    explicit CodeEdit(QWidget *parent = nullptr, Qt::WindowFlags flags = {});
    ~CodeEdit() override;

    // Edit
    int lineCount() const override { return buffer().lineCount(); }
    // The edited file at the caret's line (from 1), its text trimmed as the link's text.
    Bookmark currentLink() const override;
    bool isModified() const override { return CodeEditCore::isModified(); }
    void markClean() override { CodeEditCore::markClean(); }
    bool isEditable() const override;
    QString statusText() const override;
    bool commandEnabled(int code) const override;

    virtual bool canCheckSyntax() const { return false; }
    // The popup of a diagnostic at the caret, which the main window shows after it has placed
    // the caret on the diagnostic's line; false when popups are off or the editor has none.
    virtual bool showDiagnosticPopup(const Bookmark & /*diagnostic*/) { return false; }
    bool canTidyDocument() const;
    virtual bool hasExistingFile() const;
    virtual bool canToggleBreakpointEnable() const;

    CodeEditOptions &options() { return options_; }
    const CodeEditOptions &options() const { return options_; }
    // The scanner is borrowed; null draws everything in style 0.
    void setParser(CodeEditParser *parser);
    bool isColoured() const { return buffer_.parser() != nullptr; }

    // Geometry and metrics.
    int topLine() const { return topLine_; }
    int leftColumn() const { return leftColumn_; }
    int lineHeight() const { return lineHeight_; }
    int baseline() const { return baseline_; }
    int charWidth() const { return charWidth_; }
    bool fixedPitch() const { return fixedPitch_; }
    int visibleLines() const { return visibleLines_; }
    int iconMarginWidth() const { return iconMarginWidth_; }
    void setIconMarginWidth(int width);
    int lineNumberMode() const { return lineNumberMode_; }
    void setLineNumberMode(int mode);
    int markedLine() const { return markedLine_; }
    // 1-based; 0 clears the mark. The caret goes to the start of the marked line.
    void setMarkedLine(int line);
    bool showWhitespace() const { return showWhitespace_; }
    bool highlightCursorLine() const { return highlightCursorLine_; }
    void setHighlightCursorLine(bool on);
    int tabSize() const { return options_.tabSize; }
    bool textSizeTemporary() const { return textSizeTemporary_; }
    // The popup of the text-size slider while it is open, else null.
    QWidget *textSizePopup() const { return textSizePopup_.data(); }
    const QFont &baseFont() const { return baseFont_; }
    const QFont &fontVariant(int flags) const { return fontVariants_[std::size_t(flags & 7)]; }
    const QFont &marginFont() const { return marginFont_; }
    QScrollBar *verticalBar() const { return vScroll_; }
    QScrollBar *horizontalBar() const { return hScroll_; }

    int textLeft() const;
    CodeBufferPosition toScreenPosition(CodeBufferPosition pos) const;
    int columnX(CodeBufferPosition screenPos, int *width = nullptr) const;
    int textAreaWidth() const;
    bool isLineVisible(CodeBufferPosition pos) const;
    // The widget rectangle of a visible line.
    QRect lineRect(int line) const;
    // A line as painted: tabs expanded, and tabs and spaces made visible when whitespace shows.
    QString displayText(const CodeTextLine *record) const;
    // Brings the scanner's start state of each line up to date, so that a comment or string
    // opened on one line colours the lines it runs on: from each line whose state is unknown,
    // line after line until a line's new state is the one it already had. Painting and
    // printing call it first.
    void updateLineStates();

    void paintLine(QPainter &painter, int line, CodeTextLine *record);
    void paintAll(QPainter &painter);
    void layoutScrollBars();
    void highlightMatchingDelimiter(QChar character);
    // Finds the delimiter paired with the one at (or just before) the caret: open is on the
    // opening delimiter, close just after the closing one.
    bool findMatchingDelimiter(CodeBufferPosition &open, CodeBufferPosition &close);
    bool setCaretShown(bool shown, CodeBufferPosition pos);
    bool caretEnabled() const { return caretEnabled_; }
    bool caretDrawn() const { return caretDrawn_; }
    int caretStyle() const;
    QRect caretRect(CodeBufferPosition pos) const;

    // Key maps: key combination to slot signature.
    const QHash<int, QByteArray> &standardKeyMap() const { return standardKeys_; }
    const QHash<int, QByteArray> &viKeyMap() const { return viKeys_; }

    // Painted lines since the last reset, so tests and benchmarks can see what a change repaints.
    static long long paintedLineCount();
    static void resetPaintedLineCount();
    // Every editor of the process, and the one used last.
    static QList<CodeEdit *> editors();
    static CodeEdit *lastActiveEditor();
    // The code editor that has the keyboard focus, or had it until the focus went to its find
    // bar, one of its pop-ups or a widget of its own; null otherwise and once it is destroyed.
    static CodeEdit *focusedEditor();
    static SpellingDictionary *spellChecker();
    // The fence shared by every editor.
    static bool fenceEnabled();
    static int topFenceMargin();
    static int bottomFenceMargin();
    // The default editor font at a point size: the first monospaced family the system has.
    static QFont defaultEditorFont(int pointSize);

    // Answers of subclasses.
    virtual int lineBreakpointState(int line, const CodeTextLine *record, bool *alternative) const;
    virtual bool isLineGreyed(int line) const;
    virtual int lineAddressOf(int line) const;
    virtual int addressDigits() const;
    virtual void provideLines();

    virtual void setFont(const QFont &font);

    // Keyboard and mouse (CodeEditInput.cpp).
    CodeBufferPosition positionAt(const QPoint &point) const;
    bool isInSelection(CodeBufferPosition pos) const;
    void stopMouseSelection();
    // 0 none, 1 by character, 2 by word, 3 by line, 4 dragging selected text.
    void setMouseSelectionState(int state);
    int mouseSelectionState() const { return mouseState_; }
    // Wheel delta not yet turned into lines, in 1/120 of a notch.
    int wheelRemainder() const { return wheelRemainder_; }
    void playKeystrokeMacro();
    // Process-wide; "Text Editor/Drag Drop Editing" until set.
    static bool dragDropEditing();
    static void setDragDropEditing(bool on);
    // The key code the key maps are keyed by: the key with Shift, Ctrl and Alt only.
    static QKeyCombination keyCodeOf(const QKeyEvent *event);
    // A key in the old toolkit's numbering, in which special keys start at 0x1000.
    static int legacyKeyCode(int key);

public slots:
    void setTopMargin(int lines);
    void setBottomMargin(int lines);
    void setLeftMargin(int characters);
    void setRightMargin(int characters);
    void setMarginsEnabled(bool on);
    void setOverwrite(bool on);
    void overwriteToggle();
    virtual void setTabSize(int size);
    void viewWhitespace();
    void setTopLine(int line);
    void setLeftColumn(int column);
    void setText(const QString &text);
    void clear();
    virtual void linesChanged();
    void increaseTextSize();
    void decreaseTextSize();
    void restoreTextSize();
    void saveTextSize();
    void setFontSize(int points);
    void caretOn();
    void caretOff();
    void blinkSlot();
    void undo() override;
    void redo() override;
    void undoAll() override;
    void redoAll() override;
    void viMode() {}
    virtual void mouseTick();
    virtual void findSuggestions() {}
    // Asks for suggestions once the events already queued have been handled.
    void showSuggestions();

    // Caret, scrolling and selection commands (CodeEditCaretView.cpp).
    void charLeft() override;
    void charLeftExtend() override;
    void charLeftNoWrap() override;
    void charRight() override;
    void charRightExtend() override;
    void charRightNoWrap() override;
    void wordLeft() override;
    void wordLeftExtend() override;
    void wordLeftEnd() override;
    void wordLeftEndExtend() override;
    void wordRight() override;
    void wordRightExtend() override;
    void wordRightEnd() override;
    void wordRightEndExtend() override;
    void lineUp() override;
    void lineUpExtend() override;
    void lineDown() override;
    void lineDownExtend() override;
    void lineUpChunk() override;
    void lineDownChunk() override;
    void pageUp() override;
    void pageUpExtend() override;
    void pageDown() override;
    void pageDownExtend() override;
    void documentStart() override;
    void documentStartExtend() override;
    void documentEnd() override;
    void documentEndExtend() override;
    void lineStart() override;
    void lineStartFirstNonSpace() override;
    void lineStartToggle() override;
    void lineStartToggleExtend() override;
    void lineEnd() override;
    void lineEndExtend() override;
    void lineNextEnd() override;
    void textStart() override;
    void topOfWindow() override;
    void topOfWindowExtend() override;
    void bottomOfWindow() override;
    void bottomOfWindowExtend() override;
    void downLine() override;
    void scrollUp() override;
    void scrollDown() override;
    void scrollTop() override;
    void scrollMiddle() override;
    void scrollBottom() override;
    void selectAll() override;
    void selectLine() override;
    void selectWord() override;
    void selectBlock() override;
    void swapAnchors() override;
    void limitCursor() override;
    void matchDelimiter() override;
    void matchDelimiterExtend() override;
    void scrollWindow(int n) override;
    void gotoLine(int line, int column) override;
    void gotoLine(int line) override;
    void gotoLine(int line, const QString &text) override;
    void gotoLine(int line, int column, const QString &text) override;
    void gotoLineAndSelect(int line, const QString &text) override;
    void putCursorOn(const QString &text) override;
    void putCursorOn(int column, int length) override;
    // Asks for a line number and goes there.
    virtual void gotoLine();

signals:
    void finished();
    void editorFocused();
    void error(const QString &text);
    void message(const QString &text);
    void note(const QString &text);
    void dataTipRequested(CodeEdit *editor, int line, const QString &text);
    void marginTipRequested(CodeEdit *editor, int line);
    void renamed(Edit *edit);
    void saved(Edit *edit);
    void numberOfLinesChanged(int line, int count);
    void readOnlyFileEdit();
    void help(const QString &text);
    void textCut(const QString &text);
    void textCopied(const QString &text);

protected:
    // Every tool tip of the editors goes through here: the text at the position (widget
    // coordinates), kept while the pointer stays in the area; an empty text hides the tip.
    void showTip(const QPoint &position, const QRect &area, const QString &text);

    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    bool event(QEvent *event) override;

    bool canModify() const override;
    void editOperationBegins() override;
    int editOperationViewEnds(int flags) override;
    void notifyLinesChanged(int line, int count) override { emit numberOfLinesChanged(line, count); }
    void notifyMessage(const QString &text) override { emit message(text); }
    void notifyFinished() override { emit finished(); }
    QWidget *promptParent() const override { return window(); }

    // The window the caret commands see (CodeEditCaretView.cpp).
    int viewTopLine() const override { return topLine_; }
    void setViewTopLine(int line) override { setTopLine(line); }
    int viewVisibleLines() const override { return visibleLines_; }
    int viewTabSize() const override { return options_.tabSize; }
    bool virtualSpaceEnabled() const override { return options_.virtualSpace; }
    int viewMarginAbove() const override;
    int viewMarginBelow() const override;
    void beep() override;

    // Keyboard and mouse (CodeEditInput.cpp).
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void leaveEvent(QEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    // Runs the slot a key is mapped to; false when the editor has no such slot.
    virtual bool runKeyCommand(const QByteArray &signature);
    // Drags the data away and answers the drop action.
    virtual int execTextDrag(QMimeData *data);
    // Hooks the IDE editor answers; nothing here.
    virtual QAction *clickAction(Qt::MouseButton /*button*/, Qt::KeyboardModifiers /*modifiers*/) { return nullptr; }
    virtual void runNavigationAction(QAction * /*action*/, const QPoint & /*globalPos*/) {}
    virtual void marginClicked(const QPoint & /*pos*/, int /*line*/) {}
    virtual void ctrlMouseMove(const QPoint & /*pos*/) {}
    virtual void selectionFinished(const QPoint & /*globalPos*/) {}
    virtual void leaveHover() {}
    virtual bool diagnosticPopupShown() const { return false; }
    virtual void hideDiagnosticPopup() {}
    virtual void fadeDiagnosticPopup() {}
    virtual bool completionPopupShown() const { return false; }
    virtual void hideCompletionPopup() {}
    virtual void fadeCompletionPopup() {}
    // A key while the completion popup is open; true when the popup took it.
    virtual bool completionPopupKey(QKeyEvent * /*event*/) { return false; }

private:
    void updateFontMetrics();
    void fillKeyMaps();
    void paintLines(QPainter &painter, int first, int last);
    void drawCaretShape(QPainter &painter, CodeBufferPosition pos);
    void drawDelimiterMarks(QPainter &painter, int line, int y);
    void drawDelimiterConnector(QPainter &painter);
    void drawGutterIcons(QPainter &painter, int line, const CodeTextLine *record, int y);
    int screenColumnX(int screenColumn) const;

    // What this editor shares with every other (CodeEditShared.h).
    QPointer<CodeEditShared> shared_;
    CodeEditOptions options_;
    int topLine_ = 0;
    int leftColumn_ = 0;
    int lineHeight_ = 1;
    int baseline_ = 0;
    int charWidth_ = 1;
    bool fixedPitch_ = true;
    int visibleLines_ = 1;
    int iconMarginWidth_ = 30;
    int lineNumberMode_ = 0;
    int markedLine_ = -1;
    bool showWhitespace_ = false;
    bool highlightCursorLine_ = false;
    int repeatCount_ = 0;
    bool textSizeTemporary_ = false;
    // A right-button chord ran its command: the context menu of that click is not shown.
    bool chordTookContextMenu_ = false;
    QFont baseFont_;
    std::array<QFont, 8> fontVariants_;
    // The variants' faces, so fixed-pitch runs are drawn as glyph runs without text layout.
    std::array<QRawFont, 8> rawFonts_;
    QFont marginFont_;
    int digitWidth_ = 1;
    QScrollBar *vScroll_ = nullptr;
    QScrollBar *hScroll_ = nullptr;
    QFrame *corner_ = nullptr;
    QTimer *recoveryTimer_ = nullptr;
    QTimer *blinkTimer_ = nullptr;
    QTimer *mouseTimer_ = nullptr;
    QTimer *suggestionTimer_ = nullptr;
    QHash<int, QByteArray> standardKeys_;
    QHash<int, QByteArray> viKeys_;
    bool viMode_ = false;
    QPointer<QWidget> textSizePopup_;

    // Edit operation state of the view.
    bool wasNearTop_ = false;
    bool wasNearBottom_ = false;
    int topAtBegin_ = 0;
    int leftAtBegin_ = 0;
    int linesAtBegin_ = 0;
    CodeEditSelection selectionAtBegin_;

    // Matched delimiters.
    CodeBufferPosition delimiterOpen_;
    CodeBufferPosition delimiterClose_;
    bool delimiterHasClose_ = false;
    std::array<int, 2> openSpan_{};
    std::array<int, 2> closeSpan_{};
    QColor connectorColor_;

    bool caretEnabled_ = false;
    bool caretDrawn_ = false;
    bool dragCaret_ = false;

    // Line and block editing (CodeEditLines.cpp): the shared white-space and line-range
    // operations, then the commands.
public:
    int indentWidth(int line) const;
    int leadingWhitespaceWidth(const QString &text, int start) const;
    QString whitespaceText(bool useTabs, int tabSize, int width, int start) const;
    void insertWhitespace(CodeBufferPosition pos, int width, bool record);
    void insertWhitespaceAtCaret(int width);
    void insertAtCaret(const QString &text);
    void insertCharacter(QChar character);
    void deleteRange(CodeBufferPosition a, CodeBufferPosition b);
    void deleteSelection();
    // (first line, 0) to (end line, 0) of the lines the selection (or the caret) touches.
    CodeEditSelection selectedLineRange() const;
    void selectRange(CodeBufferPosition start, CodeBufferPosition end);
    void selectRange(const CodeEditSelection &range) { selectRange(range.anchor, range.end); }
    // One transaction of the kind that hands each line of the selected line range to the edit;
    // the range stays selected (with the caret at its line's start when asked).
    template <typename LineEdit>
    void editSelectedLines(int kind, LineEdit edit, bool caretToLineStart = false)
    {
        const CodeEditSelection r = selectedLineRange();
        beginTransaction(kind);
        for (int line = r.anchor.line; line < r.end.line; ++line)
            edit(line);
        selectRange(r);
        if (caretToLineStart)
            moveCaretTo({caret_.line, 0});
        endEdit();
    }
    void extendSelectionToLines();
    void indentLine(int line);
    void outdentLine(int line);
    void retabLine(int line, bool useTabs);
    void deleteLeadingWhitespace(int line);
    void trimTrailingWhitespace(int line);
    static int firstNonWhitespace(const QString &text);
    void smartIndent(bool force);
    QChar characterBeforeCaret() const;

public slots:
    virtual void enter();
    virtual void breakLine();
    virtual void insertLineAbove();
    virtual void insertLineBelow();
    virtual void tab();
    virtual void backtab();
    virtual void lineIndent();
    virtual void lineOutdent();
    virtual void insertHardTab();
    virtual void tabify(int first, int last);
    virtual void untabify(int first, int last);
    virtual void tabify();
    virtual void untabify();
    virtual void del();
    virtual void deleteForward();
    virtual void deleteBack();
    virtual void deleteWordLeft();
    virtual void deleteWordRight();
    virtual void deleteWord();
    virtual void deleteLine();
    virtual void deleteStartOfLine();
    virtual void deleteEndOfLine();
    virtual void deleteSentence();
    virtual void deleteTrailingWhitespace();
    virtual void joinLines();
    virtual void joinLinesWithoutSpace();
    virtual void duplicateLine();
    virtual void transposeLines();
    virtual void transposeWords();
    virtual void sortAscending();
    virtual void sortDescending();
    virtual void increaseTabSize();
    virtual void decreaseTabSize();
    void setArgument0() { setRepeatCount(0); }
    void setArgument1() { setRepeatCount(1); }
    void setArgument2() { setRepeatCount(2); }
    void setArgument3() { setRepeatCount(3); }
    void setArgument4() { setRepeatCount(4); }
    void setArgument5() { setRepeatCount(5); }
    void setArgument6() { setRepeatCount(6); }
    void setArgument7() { setRepeatCount(7); }
    void setArgument8() { setRepeatCount(8); }
    void setArgument9() { setRepeatCount(9); }

protected:
    // Typing lands a character: a lone brace typed at the end of its line re-indents it.
    void typedTextInserted(const QString &text) override;

private:
    void openLineCommand(int macro, bool above);
    void joinLinesCommand(bool withSpace);
    void sortCommand(bool descending);
    void retabCommand(bool useTabs, int first, int last);
    void retabSelectedLines(bool useTabs);

    // Text transformations (CodeEditTransform.cpp).
public:
    // Inserts a template suggestion; true when the caret went to its marker and the inserted
    // text ends with "()".
    bool expandTemplate(const SuggestionItem &item);
    // Replaces the character after the caret, inside the caller's edit operation.
    void overwriteCharacter(QChar character);
    virtual void uppercaseSelection();
    virtual void lowercaseSelection();
    virtual void switchCaseSelection();
    virtual void camelCaseSelection();
    virtual void splitCaseSelection();
    virtual void uppercaseCharacter();
    virtual void lowercaseCharacter();
    virtual void switchCaseCharacter();
    virtual void uppercaseWord();
    virtual void lowercaseWord();
    virtual void switchCaseWord();

public slots:
    virtual void uppercase();
    virtual void lowercase();
    virtual void switchcase();
    virtual void camelcase();
    virtual void splitcase();
    virtual void commentSelection();
    virtual void uncommentSelection();
    virtual void swapCommentSelection();
    virtual void convertToString();
    virtual void convertToHTML();
    QString makeString(const QString &text);
    QString makeComment(const QString &text);
    QString makeHTML(const QString &text);
    virtual void surround(const QString &before, const QString &after);
    virtual void cast(const QString &type);
    virtual void tidyDocument();
    virtual void tieBraces(const QList<CodeEditSelection> &ranges);

private:
    enum CaseMapping { ToUpper, ToLower, SwitchCase };
    void mapSelectionCase(CaseMapping mapping);
    void mapWordCase(CaseMapping mapping);
    void mapCharacterCase(CaseMapping mapping);
    void caseCommand(int macro, CaseMapping mapping);
    void rewriteSelection(QString (*rewrite)(const QString &));
    void convertSelection(int macro, QString (*convert)(const QString &));

    // Alignment, columnize and column tidy of the selected lines (CodeEditAlign.cpp).
public slots:
    virtual void alignLeft();
    virtual void alignRight();
    virtual void center();
    virtual void columnize();
    virtual void columnTidy();

private:
    // The texts of the lines of a line range.
    QStringList rangeLines(const CodeEditSelection &range) const;
    // Replaces exactly the lines of the range by text (whose lines each end in LF).
    void replaceRangeLines(const CodeEditSelection &range, QString text);
    enum AlignMode { AlignToLeft, AlignToRight, AlignToCentre };
    void alignCommand(int macro, AlignMode mode);

    // The document's file (CodeEditFile.cpp).
public:
    qint64 fileSize() const override { return fileSize_; }
    bool load(const FilePath &path) override;
    void refreshReadOnly() override;
    bool saveDocument() override { return save(); }
    bool closeDocument() override { return close(); }
    void setCaption(const QString &caption) override { setWindowTitle(caption); }
    bool hasFileName() const { return hasFileName_; }
    QDateTime fileTimeStamp() const { return fileTimeStamp_; }
    QDateTime seenModificationTime() const override { return fileTimeStamp_; }
    void setSeenModificationTime(const QDateTime &time) override { fileTimeStamp_ = time; }
    QString encodingName() const { return encodingName_; }
    void setEncodingName(const QString &name) { encodingName_ = name; }
    int byteOrderMark() const { return byteOrderMark_; }
    int lineEnding() const { return lineEnding_; }
    // The IDE editor chooses the file's language here. The linked path becomes the file name.
    virtual void setFileName(const FilePath &path, bool named);
    // A second path the editor may carry beside its file (the file name until set otherwise);
    // opening that path in an editor of its own gives this editor back its own path.
    const FilePath &linkedPath() const { return linkedPath_; }
    void setLinkedPath(const FilePath &path) { linkedPath_ = path; }
    void reloadWithEncoding(const QString &name);
    bool saveAsFile(const FilePath &path);
    bool saveCopyTo(const FilePath &path);
    bool checkEncoding(bool ask);
    void setLines(const QStringList &lines);
    // Backups kept of every saved file, 0 to 9; the main window copies it from the settings.
    static int backupDepth();
    static void setBackupDepth(int depth);
    // Tests make this step of every editor's saves fail (CodeTextFile::SaveStep; -1: none).
    static void setFailingSaveStep(int step);
    // Where a closing editor reports its file and caret, for the navigation history.
    using LocationRecorder = void (*)(const FilePath &path, CodeBufferPosition caret);
    static void setLocationRecorder(LocationRecorder recorder);

public slots:
    bool save();
    bool saveAs();
    bool saveCopyAs();
    bool saveAndClose();
    bool close(bool alsoDelete = false);
    void insertFile();
    void setLineEndingCRLF() { lineEnding_ = 0; }
    void setLineEndingLF() { lineEnding_ = 1; }
    void setLineEndingCR() { lineEnding_ = 2; }
    void toggleReadOnly();

protected:
    // Encodes the document and replaces the file at path with it; false after reporting.
    virtual bool writeTo(const FilePath &path, int backupDepth);
    // Runs after every load and save; the IDE editor refreshes its language services here.
    virtual void afterLoadOrSave() {}
    // The file dialogs, replaceable so that tests and scripts can answer them.
    virtual QString askSaveFileName(const QString &start);
    virtual QString askOpenFileName();
    void reportFileError(const QString &heading, const QString &text);

private:
    bool finishSave(const FilePath &path, bool rename);
    bool askWritableSaveAsName(FilePath &path);

    bool hasFileName_ = false;
    FilePath linkedPath_;
    QDateTime fileTimeStamp_;
    qint64 fileSize_ = -1;
    QString encodingName_;
    int byteOrderMark_ = 0;
    int lineEnding_ = 0;

    // Bookmarks, the marked line and breakpoint toggles (CodeEditBookmarks.cpp).
public:
    // Colour 0 clears the line's bookmark; 1 to 31 sets one of that palette colour.
    virtual void setBookmark(int line, int colour);
    void clearBookmark(int line) { setBookmark(line, 0); }
    // The first bookmarked line from `from` stepping by `step`, or -1.
    int findBookmark(int from, int step) const;
    QString bookmarkedLinesText() const;
    // The palette index of the setting "Environment/Bookmark Default Fill".
    static int defaultBookmarkColour();

public slots:
    void bookmarkToggle(int colour);
    void bookmarkToggle();
    void bookmarkNext();
    void bookmarkPrev();
    void bookmarkFirst();
    void bookmarkLast();
    void bookmarkClearAll();
    void toggleBreakpoint();
    void toggleBreakpointEnable();

protected:
    // The breakpoint window's side of the toggles; the plain editor knows no breakpoints.
    virtual void requestBreakpointState(int /*line*/, int /*state*/) {}

private:
    void moveToBookmark(int line, bool dropSelection);
    void revealLine(int line, bool centre);

    // Find, replace and mark (CodeEditFind.cpp).
public:
    // The search engine of every find command; false when nothing was found.
    bool find(CodeBufferPosition position, const QString &text, const FindParameters &parameters);
    // The selection when it lies on one line, else the word at the caret.
    QString selectedTextOrWord(bool *fromSelection = nullptr);
    // The find options last used in the find windows, as the environment keeps them.
    static FindParameters currentFindParameters();
    // The parameters of the last find of any editor.
    static const FindParameters &lastSearch();
    // Every editor paints the matches of this expression in its visible lines.
    static const QRegularExpression &searchHighlight();
    static void setSearchHighlight(const QString &pattern, bool isRegularExpression, bool matchCase);
    // Newest first, at most 10.
    static void addFindHistory(const QString &text);
    // Case-insensitive occurrences of the literal text, overlapping ones included; the ordinal
    // of the one at the selection start (or the caret), counting from 1.
    int countOccurrences(const QString &text) const;
    int occurrenceIndex(const QString &text) const;
    // The last search of every editor as a literal, case-insensitive text; an empty text clears it.
    static void setLastSearch(const FindParameters &parameters);
    // How mark-all adds a bookmark: the bookmarks window's entry for (editor file, line, colour);
    // without one the line's bookmark is set directly.
    using BookmarkAdder = void (*)(CodeEdit *editor, int line, int colour);
    static void setBookmarkAdder(BookmarkAdder adder);
    CodeEditFindDialog *openFindDialog() const;
    CodeEditFindIncrementalDialog *incrementalFindBox() const;

public slots:
    void findNext();
    void findPrev();
    void findNextSelected();
    void findPrevSelected();
    // The Find command: the incremental find bar while Control is held (its shortcut pressed),
    // otherwise the find dialog (its menu entry chosen).
    void find();
    void findDialog();
    void replace();
    void replaceNext();
    void replaceAll();
    void replaceAll(const FindParameters &parameters);
    void markAll();
    void markAllSelected();
    void markAll(const FindParameters &parameters);
    void findIncremental();
    void findMethod();
    void findInclude();
    // Emits help(QString) with the selected text or the word at the caret.
    void help();

public:
    // The search windows' go-to chooser, opened in function or include-file mode over the
    // given place; the plain editor has none until one is installed.
    enum GoToChooserMode { GoToFunction = 0, GoToIncludeFile = 1 };
    using GoToChooserOpener = void (*)(CodeEdit *editor, GoToChooserMode mode, const QRect &place);
    static void setGoToChooserOpener(GoToChooserOpener opener);
    // The chooser's entries (text shown, detail, 1-based line): here the include lines; an
    // editor with a language index adds the functions of its file.
    virtual QList<MatchData> goToChooserEntries(GoToChooserMode mode);
    // A function goes to its line; an include line is the language editor's to open.
    virtual void goToChooserEntryChosen(GoToChooserMode mode, const MatchData &entry);

protected:
    // The go-to-line commands and putCursorOn set the process-wide highlight to their text.
    void setSearchHighlight(const QString &text) override;

private:
    void openGoToChooser(GoToChooserMode mode);

private:
    void runFindDialog(int mode);
    void findSelected(bool upward);
    bool findSelectionRange(CodeBufferPosition &begin, CodeBufferPosition &end) const;
    // The expression and range of replace all and mark all; false when there is nothing to do.
    bool prepareRangeSearch(const FindParameters &parameters, SearchRegExp &expression, CodeBufferPosition &begin,
                            CodeBufferPosition &end, bool *selectionOnly);

    std::shared_ptr<SearchRegExp> lastExpression_;
    QPointer<CodeEditFindDialog> findDialog_;
    QPointer<CodeEditFindIncrementalDialog> incrementalBox_;
    // Keyboard and mouse.
    bool handleKeyPress(QKeyEvent *event);
    void typeKey(int key, const QString &text);
    void selectByDoubleClick(CodeBufferPosition p);
    void startMouseTicks();
    void dragSelection();
    void runClickAction(QAction *action, const QPoint &globalPos);
    void showTextSizePopup(const QPoint &globalPos);
    QPoint pointer_;
    QPoint zoomPoint_;
    bool pointerMoved_ = false;
    bool inMargin_ = false;
    int mouseState_ = 0;
    int wheelRemainder_ = 0;
    CodeEditSelection wordRange_;

    // Auto-recovery of unsaved changes (CodeEditRecovery.cpp).
public:
    // Starts the single-shot recovery timer for the backup time's minutes; not at all for 0.
    void restartRecoveryTimer();
    const QTimer *recoveryTimer() const { return recoveryTimer_; }
    // The recovery copy this editor holds open and locked; empty when it holds none.
    QString recoveryFileName() const;
    // The length of a minute of the backup time in milliseconds (tests shorten it).
    static void setRecoveryMinuteLength(int milliseconds);
    // Whether the language services see this editor's unsaved text; the IDE editor answers.
    virtual bool includedInCodeCompletion() const { return false; }
    // The whole text as the recovery copy holds it: UTF-8, lines ended by LF but the last.
    QByteArray recoveryBytes() const;

public slots:
    virtual void autoRecoveryTimeout();

protected:
    void notifyModifiedChanged(bool modified) override;
    // The offer at the end of a load: a copy left by another session replaces the text.
    void offerRecovery();

private:
    bool openRecoveryFile(const QString &path, bool create);
    void closeRecoveryFile(bool remove);
    bool writeRecoveryFile();

    std::unique_ptr<QFile> recoveryFile_;
    QString recoveryPath_;
    // The newest undo transaction's serial when the copy was last written or taken in.
    quint64 recoveryPoint_ = 0;
    bool hasRecoveryPoint_ = false;

    // Printing pages of the document (CodeEditPrint.cpp).
public:
    using QWidget::layout;
    // The printer's fonts: the editor's eight variants rebuilt on the record's painter.
    void begin(PrintOptions &options) override;
    void layout(const PrintOptions &options) override;
    int pageCount() const override;
    // Draws the page's lines in the colours and font variants of their styles.
    void printPage(int page) override;
    int linesPerPage() const { return linesPerPage_; }
    int printLineHeight() const { return printLineHeight_; }

private:
    QPainter *printPainter_ = nullptr;
    QPaintDevice *printDevice_ = nullptr;
    int linesPerPage_ = 1;
    int printLineHeight_ = 1;
    int printAscent_ = 0;
    std::array<QFont, 8> printFonts_;
    QRect printPageRect_;
    QRect printTextRect_;

    // The margin tip the main window builds while answering marginTipRequested: one line per
    // breakpoint or diagnostic of the line.
public:
    void appendMarginTip(const QString &line)
    {
        if (!marginTip_.isEmpty())
            marginTip_ += QLatin1Char('\n');
        marginTip_ += line;
    }
    QString marginTipText() const { return marginTip_; }
    void clearMarginTip() { marginTip_.clear(); }

private:
    QString marginTip_;

    // Code tools on the document (CodeEditTools.cpp).
public:
    // Where the formatter's messages go besides the error signal: the build log of the main
    // window, once it installs itself.
    using ToolLog = void (*)(const QString &text);
    static void setToolLog(ToolLog log);
    static ToolLog toolLog();
    // The directory the formatter runs in for a file: the main window's answer (the directory of
    // the solution's project that holds the file), empty outside a solution or without a window.
    using ToolDirectory = std::function<QString(const FilePath &file)>;
    static void setToolDirectory(ToolDirectory directory);
    // "-style={Option: value, ...}" from the "Text Editor/Formatting/" settings in key order;
    // empty without settings.
    static QString formattingStyle();
    // The installation's llvm/bin/clang-format, else clang-format on the search path.
    static QString formatterProgram();
    // The installation the editors read their files from (the program's parent directory when
    // no installation was set up).
    static QString installationRoot();
    // The formatter's command line for this document and its selection.
    QStringList formatterArguments() const;
    // Formats the open editor of the file (the code formatter tool's step once the main window
    // has opened the file); false when no editor shows it or formatting failed.
    static bool formatOpenDocument(const QString &path);

public slots:
    // Saves, formats the file (or the selected lines) with clang-format and replaces the text as
    // one undoable change; false, with the text kept, when the formatter did not run cleanly.
    virtual bool formatDocument();

protected:
    // The project's directory for the file's tools; none outside a solution.
    virtual QString formatterWorkingDirectory() const;
    void reportToolError(const QString &text);

    // Cut, copy and paste with the clipboard ring (CodeEditClipboard.cpp).
public:
    virtual void cutSelection(bool append);
    virtual void cutLine(bool append);
    void cutMarkedLines(bool append);
    virtual void copySelection(bool append);
    virtual void copyLine(bool append);
    void copyMarkedLines(bool append);
    // Puts text on the system clipboard, after its text when appending.
    void setClipboardText(const QString &text, bool append);
    // Records the macro identifier, then replaces the selection with the text, line breaks as LF.
    void pasteClipboardText(int macro, const QString &text);
    // The message signal, unless an edit operation is still open.
    void showStatus(const QString &text);
    QString selectedText() const;
    // What a cut or copy without a selection does: 1 the caret line, 2 the word at the caret,
    // anything else nothing. Shared by every editor; the IDE editor copies them from the settings.
    static int cutAction();
    static void setCutAction(int action);
    static int copyAction();
    static void setCopyAction(int action);
    // The ring window every editor pastes from; null until it installs itself.
    static ClipboardRing *clipboardRing();
    static void setClipboardRing(ClipboardRing *ring);

public slots:
    virtual void cut();
    virtual void cutAppend();
    virtual void cutLines();
    virtual void cutLinesAppend();
    virtual void cutMarked();
    virtual void cutMarkedAppend();
    virtual void copy();
    virtual void copyAppend();
    virtual void copyLines();
    virtual void copyLinesAppend();
    virtual void copyMarked();
    virtual void copyMarkedAppend();
    virtual void paste();
    virtual void pasteAsString();
    virtual void pasteAsComment();
    virtual void pasteAsHTML();
    virtual void pasteAll();
    virtual void cycleClipboardRing();
    // A text the user pasted from the ring window, at the caret; the selection stays.
    void insertPastedText(const QString &text);

private:
    // A cut or copy without a selection: the caret line (action 1), or the word at the caret
    // when there is one (action 2); nothing for any other action.
    void withoutSelection(int action, bool append, void (CodeEdit::*lineCommand)(bool),
                          void (CodeEdit::*selectionCommand)(bool));
};

// The process's focused code editor (CodeEdit::focusedEditor).
inline CodeEdit *focusedCodeEdit()
{
    return CodeEdit::focusedEditor();
}
