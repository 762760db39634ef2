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

    // Shared by every editor: 0 individual characters, 1 individual words, 2 whole insertion.
    static int undoMode();
    static void setUndoMode(int mode);
    static bool overwriteMode();
    static void setOverwriteMode(bool on);

protected:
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
    virtual void recordMacroCommand(int /*code*/) {}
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
    bool forcedModified_ = false;
    bool lastModifiedState_ = false;
    bool delimiterHighlighted_ = false;
    int touchedFirst_ = 0;
    int touchedLast_ = -1;
};
