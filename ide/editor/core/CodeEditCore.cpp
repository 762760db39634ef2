#include "ide/editor/core/CodeEditCore.h"

#include "ide/editor/core/CodeEditAction.h"
#include "ide/editor/core/KeystrokeMacro.h"

#include <algorithm>

namespace {

enum MacroCode { MacroUndo = 41, MacroRedo = 42, MacroUndoAll = 43, MacroRedoAll = 44 };

}  // namespace

void CodeEditCore::setUndoMode(int mode) { modes_->undoMode = std::clamp(mode, 0, 2); }

CodeEditCore::CodeEditCore() = default;
CodeEditCore::~CodeEditCore() = default;

void CodeEditCore::beginEditOperation(int flags, int kind)
{
    if (editDepth_++ != 0)
        return;
    currentTransaction_ = std::make_unique<CodeEditTransaction>(kind, ++nextSerial_);
    touchedFirst_ = 0;
    touchedLast_ = -1;
    editOperationBegins();
    if (flags & ClearSelection)
        selection_.clear();
    if ((flags & ExtendSelection) && !hasSelection())
        selection_.anchor = caret_;
    caretAtBegin_ = caret_;
    editFlags_ = flags;
}

void CodeEditCore::endEditOperation(int flags)
{
    editFlags_ |= flags;
    if (editDepth_ > 0)
        --editDepth_;
    if (editDepth_ == 0) {
        editFlags_ = editOperationViewEnds(editFlags_);
        if (currentTransaction_ && !currentTransaction_->actions.empty()) {
            currentTransaction_->caretAfter = caret_;
            redoList_.clear();
            undoList_.push_front(std::move(currentTransaction_));
        }
        currentTransaction_.reset();
        modificationChanged();
    }
    if (flags & ExtendSelection) {
        if (selection_.anchor.isNull())
            selection_.anchor = caret_;
        selection_.end = caret_;
    }
    if (flags & ClearSelection)
        selection_.clear();
    if (flags & CloseSuggestions)
        closeSuggestionPopup();
    if (editDepth_ == 0 && !(editFlags_ & NoFinished))
        notifyFinished();
}

void CodeEditCore::touch(int first, int last)
{
    if (touchedLast_ < touchedFirst_) {
        touchedFirst_ = first;
        touchedLast_ = last;
    } else {
        touchedFirst_ = std::min(touchedFirst_, first);
        touchedLast_ = std::max(touchedLast_, last);
    }
}

void CodeEditCore::rawInsert(CodeBufferPosition pos, const QString &text, bool record)
{
    const int before = buffer_.lineCount();
    const CodeBufferPosition end = buffer_.insertText(pos, text);
    touch(pos.line, end.line);
    const int grown = buffer_.lineCount() - before;
    if (grown > 0)
        notifyLinesChanged(pos.line + 1, grown);
    if (record && currentTransaction_)
        currentTransaction_->actions.push_back(std::make_unique<CodeEditInsertAction>(text, pos, end));
}

void CodeEditCore::materialisePosition(CodeBufferPosition pos)
{
    if (!canModify() || pos.isNull())
        return;
    beginEdit();
    int flags = 0;
    if (buffer_.lineCount() == 0) {
        rawInsert({0, 0}, QString(), false);
        flags = RepaintAll | Scrolled;
    }
    const int last = buffer_.lineCount() - 1;
    if (pos.line > last) {
        rawInsert(buffer_.endPosition(), QString(pos.line - last, QLatin1Char('\n')), true);
        flags = RepaintAll | Scrolled;
    }
    fillVirtualSpace(pos);
    endEditOperation(flags);
}

void CodeEditCore::fillVirtualSpace(CodeBufferPosition pos)
{
    const CodeTextLine *l = buffer_.lineAt(pos.line);
    if (!l || pos.column <= l->text.size())
        return;
    const int length = int(l->text.size());
    rawInsert({pos.line, length}, QString(pos.column - length, QLatin1Char(' ')), true);
}

void CodeEditCore::insertText(CodeBufferPosition pos, const QString &text, bool record)
{
    insertText(pos, text, record, false);
}

void CodeEditCore::restoreText(CodeBufferPosition pos, const QString &text)
{
    insertText(pos, text, false, true);
}

void CodeEditCore::insertText(CodeBufferPosition pos, const QString &text, bool record, bool verbatim)
{
    if (!canModify())
        return;
    beginEdit();
    materialisePosition(pos);
    const int before = buffer_.lineCount();
    const CodeBufferPosition end = buffer_.insertText(pos, text, verbatim);
    touch(pos.line, end.line);
    const int grown = buffer_.lineCount() - before;
    if (grown > 0)
        notifyLinesChanged(pos.line + 1, grown);
    moveCaret(end);
    // Recorded as it landed (line-break CRs dropped), so that redo puts back the same text.
    if (record && currentTransaction_)
        currentTransaction_->actions.push_back(
            std::make_unique<CodeEditInsertAction>(verbatim ? text : buffer_.text(pos, end), pos, caret_));
    endEditOperation(RepaintAll | Scrolled);
}

void CodeEditCore::deleteText(CodeBufferPosition begin, CodeBufferPosition end, bool record)
{
    if (!canModify())
        return;
    beginEdit();
    materialisePosition(begin);
    if (end.line >= buffer_.lineCount())
        end = std::max(begin, buffer_.endPosition());
    const int before = buffer_.lineCount();
    if (record && currentTransaction_ && begin < end)
        currentTransaction_->actions.push_back(
            std::make_unique<CodeEditDeleteAction>(buffer_.text(begin, end), begin, end));
    buffer_.removeText(begin, end);
    touch(begin.line, end.line);
    const int shrunk = before - buffer_.lineCount();
    if (shrunk > 0)
        notifyLinesChanged(begin.line + 2, -shrunk);
    endEditOperation(RepaintAll | Scrolled);
}

void CodeEditCore::replaceAllText(const QString &text, bool record)
{
    if (!canModify())
        return;
    beginEdit();
    const CodeBufferPosition b{0, 0};
    materialisePosition(b);
    const CodeBufferPosition e = buffer_.endPosition();
    const QString old = buffer_.text(b, e);
    const int before = buffer_.lineCount();
    buffer_.removeText(b, e);
    buffer_.insertText(b, text);
    touch(0, std::max(e.line, buffer_.lineCount() - 1));
    const int change = buffer_.lineCount() - before;
    if (change != 0)
        notifyLinesChanged(1, change);
    if (record && currentTransaction_) {
        currentTransaction_->actions.push_back(std::make_unique<CodeEditDeleteAction>(old, b, e));
        currentTransaction_->actions.push_back(
            std::make_unique<CodeEditInsertAction>(buffer_.allText(), b, buffer_.endPosition()));
    }
    endEditOperation(RepaintAll | Scrolled);
}

void CodeEditCore::replaceText(CodeBufferPosition pos, const QString &oldText, const QString &newText,
                               bool record)
{
    if (!canModify())
        return;
    beginEdit();
    materialisePosition(pos);
    const int before = buffer_.lineCount();
    const CodeBufferPosition oldEnd{pos.line, pos.column + int(oldText.size())};
    const QString removed = buffer_.text(pos, oldEnd);
    buffer_.removeText(pos, oldEnd);
    const CodeBufferPosition end = buffer_.insertText(pos, newText);
    touch(pos.line, end.line);
    const int change = buffer_.lineCount() - before;
    if (change != 0)
        notifyLinesChanged(pos.line + 1, change);
    moveCaret(end);
    // The texts as they stand in the buffer, so that undo removes exactly what landed.
    if (record && currentTransaction_)
        currentTransaction_->actions.push_back(
            std::make_unique<CodeEditReplaceAction>(removed, buffer_.text(pos, end), pos));
    endEditOperation(RepaintAll | Scrolled);
}

void CodeEditCore::typeText(const QString &text)
{
    if (!canModify() || text.isEmpty())
        return;
    const bool outermost = editDepth_ == 0;
    beginEditOperation(0, CodeEditTransaction::Typing);
    if (hasSelection()) {
        const CodeBufferPosition b = selection_.begin();
        deleteText(b, selection_.finish(), true);
        moveCaret(b);
        selection_.clear();
    } else if (overwriteMode()) {
        const CodeTextLine *l = buffer_.lineAt(caret_.line);
        const int available = l ? int(l->text.size()) - caret_.column : 0;
        const int n = std::min(available, int(text.size()));
        if (n > 0)
            deleteText(caret_, {caret_.line, caret_.column + n}, true);
    }
    const int mode = undoMode();
    const bool wish = mode == 2 || (mode == 1 && text != QStringLiteral(" "));
    const CodeEditTransaction *previous = undoList_.empty() ? nullptr : undoList_.front().get();
    const bool merge = outermost && wish && redoList_.empty() && previous
                       && previous->kind == CodeEditTransaction::Typing && previous->serial != cleanPoint_
                       && previous->caretAfter == caret_;
    insertText(caret_, text, true);
    if (!macroRecordingSuppressed())
        KeystrokeMacro::appendText(text);
    typedTextInserted(text);
    const CodeEditTransaction *mine = currentTransaction_.get();
    endEditOperation(ClearSelection);
    if (merge && undoList_.size() >= 2 && undoList_.front().get() == mine && undoList_[1].get() == previous) {
        std::unique_ptr<CodeEditTransaction> fresh = std::move(undoList_.front());
        undoList_.pop_front();
        CodeEditTransaction &into = *undoList_.front();
        for (auto &action : fresh->actions)
            into.actions.push_back(std::move(action));
        into.caretAfter = fresh->caretAfter;
    }
    // Typing leaves the caret where vertical moves should keep to.
    downLine();
}

void CodeEditCore::undo()
{
    recordMacroCommand(MacroUndo);
    if (!canModify() || undoList_.empty())
        return;
    beginEdit();
    redoList_.push_front(std::move(undoList_.front()));
    undoList_.pop_front();
    CodeEditTransaction &t = *redoList_.front();
    for (auto it = t.actions.rbegin(); it != t.actions.rend(); ++it)
        (*it)->undo(*this);
    endEditOperation(RepaintAll | ClearSelection | CloseSuggestions);
}

void CodeEditCore::redo()
{
    recordMacroCommand(MacroRedo);
    if (!canModify() || redoList_.empty())
        return;
    beginEdit();
    undoList_.push_front(std::move(redoList_.front()));
    redoList_.pop_front();
    CodeEditTransaction &t = *undoList_.front();
    for (auto &action : t.actions)
        action->redo(*this);
    endEditOperation(RepaintAll | ClearSelection | CloseSuggestions);
}

void CodeEditCore::undoAll()
{
    recordMacroCommand(MacroUndoAll);
    replayAll(true);
}

void CodeEditCore::redoAll()
{
    recordMacroCommand(MacroRedoAll);
    replayAll(false);
}

void CodeEditCore::replayAll(bool backwards)
{
    if (!canModify())
        return;
    const MacroSilence silence(*this);
    beginEdit();
    int count = 0;
    while (backwards ? !undoList_.empty() : !redoList_.empty()) {
        backwards ? undo() : redo();
        ++count;
    }
    endEdit();
    notifyMessage((backwards ? QStringLiteral("Undone %1 actions") : QStringLiteral("Redone %1 actions")).arg(count));
}

void CodeEditCore::clearUndoHistory()
{
    undoList_.clear();
    redoList_.clear();
}

QString CodeEditCore::transactionName(const CodeEditTransaction *transaction)
{
    return transactionKindName(transaction ? transaction->kind : 0);
}

QStringList CodeEditCore::transactionNames(const TransactionList &list)
{
    QStringList names;
    for (const auto &t : list)
        names << transactionName(t.get());
    return names;
}

bool CodeEditCore::isModified() const
{
    const quint64 newest = undoList_.empty() ? 0 : undoList_.front()->serial;
    return forcedModified_ || newest != cleanPoint_;
}

void CodeEditCore::markClean()
{
    cleanPoint_ = undoList_.empty() ? 0 : undoList_.front()->serial;
    forcedModified_ = false;
    modificationChanged();
}

void CodeEditCore::modificationChanged()
{
    const bool modified = isModified();
    if (modified != lastModifiedState_) {
        lastModifiedState_ = modified;
        notifyModifiedChanged(modified);
    }
}

quint64 CodeEditCore::newestTransactionSerial() const
{
    return undoList_.empty() ? 0 : undoList_.front()->serial;
}
