// The widget-free half of the code editor: the document, caret and selection, the nestable
// edit operations that record undo transactions, the recording primitives, undo and redo,
// the typing merge and the modified state. The widget derives from it and answers the view
// hooks (scrolling, repainting, signals); console code and tests can use it on its own.
#pragma once

#include "ide/editor/core/CodeBufferPosition.h"
#include "ide/editor/core/CodeTextBuffer.h"

#include <QString>
#include <QStringList>

#include <deque>
#include <memory>

class CodeEditTransaction;

// The undo and insert/overwrite modes, which the documents of a window share.
struct CodeEditModes {
    int undoMode = 1;
    bool overwrite = false;
};

class CodeEditCore {
public:
    // Flags of an edit operation.
    enum EditFlag {
        RepaintAll = 0x002,
        ExtendSelection = 0x008,
        ClearSelection = 0x010,
        NoScroll = 0x020,
        NoFinished = 0x040,
        Scrolled = 0x080,
        IncrementalFind = 0x200,
        CloseSuggestions = 0x400,
        // A far jump centres the caret line (the find flag lets it too).
        CentreCaret = IncrementalFind,
    };
    using TransactionList = std::deque<std::unique_ptr<CodeEditTransaction>>;

    CodeEditCore();
    virtual ~CodeEditCore();
    CodeEditCore(const CodeEditCore &) = delete;
    CodeEditCore &operator=(const CodeEditCore &) = delete;

    CodeTextBuffer &buffer() { return buffer_; }
    const CodeTextBuffer &buffer() const { return buffer_; }

    CodeBufferPosition caret() const { return caret_; }
    // Places the caret without any other effect; inside an edit operation the close repaints.
    void moveCaret(CodeBufferPosition pos) { caret_ = pos; }
    CodeEditSelection selection() const { return selection_; }
    bool hasSelection() const { return selection_.isPresent(); }
    void setSelection(CodeBufferPosition anchor, CodeBufferPosition end) { selection_ = {anchor, end}; }
    void clearSelectionRange() { selection_.clear(); }

    // Edit operations.
    void beginEditOperation(int flags, int kind);
    void beginEdit() { beginEditOperation(0, 0); }
    void beginTransaction(int kind) { beginEditOperation(0, kind); }
    void beginFlaggedEdit(int flags) { beginEditOperation(flags, 0); }
    void beginFindEdit(bool incremental) { beginEditOperation(incremental ? IncrementalFind : 0, 0); }
    void endEditOperation(int flags);
    void endEdit() { endEditOperation(0); }
    int editDepth() const { return editDepth_; }
    int editFlags() const { return editFlags_; }
    CodeBufferPosition caretAtBegin() const { return caretAtBegin_; }

    // Recording primitives.
    void insertText(CodeBufferPosition pos, const QString &text, bool record);
    // Puts text that came out of the buffer back exactly as it was (undo and redo), without
    // recording.
    void restoreText(CodeBufferPosition pos, const QString &text);
    void deleteText(CodeBufferPosition begin, CodeBufferPosition end, bool record);
    void replaceAllText(const QString &text, bool record);
    void replaceText(CodeBufferPosition pos, const QString &oldText, const QString &newText, bool record);
    void materialisePosition(CodeBufferPosition pos);
    void fillVirtualSpace(CodeBufferPosition pos);
    // Typed text as the keystroke handler types it: one kind-9 operation that replaces the
    // selection (or, overwriting, the characters under the caret) and merges with the previous
    // typing by the undo mode.
    void typeText(const QString &text);

    virtual void undo();
    virtual void redo();
    virtual void undoAll();
    virtual void redoAll();
    bool canUndo() const { return !undoList_.empty(); }
    bool canRedo() const { return !redoList_.empty(); }
    void clearUndoHistory();
    static QString transactionName(const CodeEditTransaction *transaction);
    // Names of the undo (redo) steps, newest first, for the undo drop-downs.
    QStringList undoNames() const { return transactionNames(undoList_); }
    QStringList redoNames() const { return transactionNames(redoList_); }
    const TransactionList &undoList() const { return undoList_; }
    // The newest undo step's serial, 0 without one: a mark of the document's state that an undo
    // back to it brings back too.
    quint64 newestTransactionSerial() const;
    const TransactionList &redoList() const { return redoList_; }

    virtual bool isModified() const;
    virtual void markClean();
    void setForcedModified(bool forced) { forcedModified_ = forced; }
    void modificationChanged();

    // The lines the current outermost operation changed text on (first > last: none), so a
    // view can repaint just those when nothing else moved.
    int touchedFirst() const { return touchedFirst_; }
    int touchedLast() const { return touchedLast_; }

    bool delimiterHighlighted() const { return delimiterHighlighted_; }
    void setDelimiterHighlighted(bool on) { delimiterHighlighted_ = on; }

    // 0 individual characters, 1 individual words, 2 whole insertion; the modes may be shared
    // with other documents (shareModes).
    int undoMode() const { return modes_->undoMode; }
    void setUndoMode(int mode);
    bool overwriteMode() const { return modes_->overwrite; }
    void setOverwriteMode(bool on) { modes_->overwrite = on; }
    // From now on the document follows, and sets, these modes (which must outlive it).
    void shareModes(CodeEditModes &modes) { modes_ = &modes; }

    // Caret, scrolling and selection commands (CodeEditCaret.cpp). Each runs as one edit
    // operation; plain forms drop the selection, Extend forms extend it.
    void moveCaretTo(CodeBufferPosition pos, bool unclamped = false);
    void moveCaretToColumn(int column, bool unclamped = false) { moveCaretTo({caret_.line, column}, unclamped); }
    void moveCaretToLine(int line, bool unclamped = false) { moveCaretTo({line, caret_.column}, unclamped); }
    CodeBufferPosition wantedPosition() const { return wanted_; }
    bool testCaretVisible(const CodeBufferPosition &pos, bool centre = false, bool testOnly = true);
    void ensureCaretVisible(bool centre);
    // Screen columns expand tabs to the next multiple of the tab size.
    CodeBufferPosition toScreenPosition(CodeBufferPosition pos) const;
    CodeBufferPosition fromScreenPosition(int line, int screenColumn) const;
    CodeBufferPosition documentEndPosition() const;
    // The pending numeric argument; taking it answers 1 when none is pending.
    int repeatCount() const { return repeatCount_; }
    void setRepeatCount(int n);
    int takeRepeatCount();
    static bool isWordCharacter(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }
    // Widens the columns [begin, end) of text over the word characters on both sides.
    static void widenToWord(const QString &text, int &begin, int &end)
    {
        while (begin > 0 && isWordCharacter(text[begin - 1]))
            --begin;
        while (end < text.size() && isWordCharacter(text[end]))
            ++end;
    }
    // The delimiter nearest the caret and its partner by the language's bracket pairs: start is
    // at an opening delimiter or after a closing one, end after the partner (searching forward)
    // or at it (backward). lineLimit bounds the lines searched (-1: the whole buffer).
    bool delimiterMatch(CodeBufferPosition &start, CodeBufferPosition &end, int lineLimit = -1) const;

    virtual void charLeft();
    virtual void charLeftExtend();
    virtual void charLeftNoWrap();
    virtual void charRight();
    virtual void charRightExtend();
    virtual void charRightNoWrap();
    virtual void wordLeft();
    virtual void wordLeftExtend();
    virtual void wordLeftEnd();
    virtual void wordLeftEndExtend();
    virtual void wordRight();
    virtual void wordRightExtend();
    virtual void wordRightEnd();
    virtual void wordRightEndExtend();
    virtual void lineUp();
    virtual void lineUpExtend();
    virtual void lineDown();
    virtual void lineDownExtend();
    virtual void lineUpChunk();
    virtual void lineDownChunk();
    virtual void pageUp();
    virtual void pageUpExtend();
    virtual void pageDown();
    virtual void pageDownExtend();
    virtual void documentStart();
    virtual void documentStartExtend();
    virtual void documentEnd();
    virtual void documentEndExtend();
    virtual void lineStart();
    virtual void lineStartFirstNonSpace();
    virtual void lineStartToggle();
    virtual void lineStartToggleExtend();
    virtual void lineEnd();
    virtual void lineEndExtend();
    virtual void lineNextEnd();
    virtual void textStart();
    virtual void topOfWindow();
    virtual void topOfWindowExtend();
    virtual void bottomOfWindow();
    virtual void bottomOfWindowExtend();
    virtual void downLine();
    virtual void scrollUp();
    virtual void scrollDown();
    virtual void scrollWindow(int n);
    virtual void scrollTop();
    virtual void scrollMiddle();
    virtual void scrollBottom();
    virtual void selectAll();
    virtual void selectLine();
    virtual void selectWord();
    virtual void selectBlock();
    virtual void swapAnchors();
    virtual void limitCursor();
    virtual void matchDelimiter();
    virtual void matchDelimiterExtend();
    virtual void gotoLine(int line, int column);
    virtual void gotoLine(int line);
    virtual void gotoLine(int line, const QString &text);
    virtual void gotoLine(int line, int column, const QString &text);
    virtual void gotoLineAndSelect(int line, const QString &text);
    virtual void putCursorOn(const QString &text);
    virtual void putCursorOn(int column, int length);

    // Without a widget the document is seen through a plain window of this many lines.
    void setPlainView(int topLine, int visibleLines, int tabSize);
    void setVirtualSpace(bool on) { plainVirtualSpace_ = on; }

protected:
    // The view the caret commands scroll and measure with; a widget answers from its geometry
    // and options.
    virtual int viewTopLine() const { return plainTop_; }
    virtual void setViewTopLine(int line);
    virtual int viewVisibleLines() const { return plainVisible_; }
    virtual int viewTabSize() const { return plainTab_; }
    virtual bool virtualSpaceEnabled() const { return plainVirtualSpace_; }
    // Lines kept visible above and below the caret (0 when scroll margins are off).
    virtual int viewMarginAbove() const { return 0; }
    virtual int viewMarginBelow() const { return 0; }
    virtual void beep() {}
    // Typed text has landed, inside typing's operation (the smart-indent step goes here).
    virtual void typedTextInserted(const QString & /*text*/) {}
    // The search highlight of every editor becomes text (plain, case-sensitive).
    virtual void setSearchHighlight(const QString & /*text*/) {}
    // Commands nested in another command or in typing record nothing of their own.
    bool macroRecordingSuppressed() const { return macroSuppress_ > 0; }
    struct MacroSilence {
        explicit MacroSilence(CodeEditCore &c) : core(c) { ++core.macroSuppress_; }
        ~MacroSilence() { --core.macroSuppress_; }
        MacroSilence(const MacroSilence &) = delete;
        MacroSilence &operator=(const MacroSilence &) = delete;
        CodeEditCore &core;
    };

    // May the document be changed now? Read-only documents answer false.
    virtual bool canModify() const { return true; }
    // The outermost operation opens: the view notes where the caret stands.
    virtual void editOperationBegins() {}
    // The outermost operation closes: the view scrolls and repaints and returns the flags
    // with the ones it added (delimiter, scrolling, repaint).
    virtual int editOperationViewEnds(int flags) { return flags; }
    virtual void notifyLinesChanged(int /*line*/, int /*count*/) {}
    virtual void notifyMessage(const QString & /*text*/) {}
    virtual void notifyFinished() {}
    virtual void notifyModifiedChanged(bool /*modified*/) {}
    // Appends the command to the process-wide keystroke macro while it records.
    virtual void recordMacroCommand(int code);
    virtual void closeSuggestionPopup() {}

    CodeTextBuffer buffer_;
    CodeBufferPosition caret_{0, 0};
    CodeEditSelection selection_;

private:
    void rawInsert(CodeBufferPosition pos, const QString &text, bool record);
    void touch(int first, int last);
    void replayAll(bool backwards);
    static QStringList transactionNames(const TransactionList &list);
    void insertText(CodeBufferPosition pos, const QString &text, bool record, bool verbatim);

    int editDepth_ = 0;
    int editFlags_ = 0;
    CodeBufferPosition caretAtBegin_{0, 0};
    std::unique_ptr<CodeEditTransaction> currentTransaction_;
    TransactionList undoList_;
    TransactionList redoList_;
    // The serial of the transaction newest at the last save or load (0: none). A serial, not
    // an address: a destroyed transaction's memory may hold a new one.
    quint64 cleanPoint_ = 0;
    // The serial of the next transaction.
    quint64 nextSerial_ = 0;
    CodeEditModes ownModes_;
    CodeEditModes *modes_ = &ownModes_;
    bool forcedModified_ = false;
    bool lastModifiedState_ = false;
    bool delimiterHighlighted_ = false;
    int touchedFirst_ = 0;
    int touchedLast_ = -1;

    // Caret commands.
    void moveCaretVertically(int lines);
    void moveByCharacter(bool left, bool wrap, bool extend, int macro);
    CodeBufferPosition wordRightFrom(CodeBufferPosition pos) const;
    CodeBufferPosition wordLeftFrom(CodeBufferPosition pos, bool toWordEnd) const;
    void openMove(int macro, int flags);
    // One caret move as a command: plain drops the selection, extend extends it.
    void moveCommand(int macro, bool extend, CodeBufferPosition target);
    void matchDelimiterCommand(bool extend);
    void moveCaretToLineOnScreen(int line);
    int firstNonSpaceColumn(int line) const;
    int lineLength(int line) const;
    bool searchPartner(CodeBufferPosition from, QChar same, QChar other, bool forward, int lineLimit,
                       CodeBufferPosition &found) const;
    bool findTextNear(int line, const QString &text, int &foundLine, int &foundColumn) const;
    CodeBufferPosition wanted_{0, 0};
    int repeatCount_ = 0;
    int macroSuppress_ = 0;
    int plainTop_ = 0;
    int plainVisible_ = 40;
    int plainTab_ = 8;
    bool plainVirtualSpace_ = false;
};
