// Cut, copy and paste in the editor: the selection, the caret line or the marked lines, each
// replacing or appending to the system clipboard (clipboard mode, plain text); pasting as it
// is or as a string, comment or HTML; and the clipboard ring, which every cut and copy feeds
// and which can be pasted whole or cycled through in place.
#include "ide/editor/CodeEdit.h"

#include "ide/editor/ClipboardRing.h"
#include "ide/editor/CodeEditShared.h"
#include "ide/editor/core/CodeEditAction.h"
#include "ide/editor/core/CodeEditCommandId.h"
#include "properties/EnvironmentSettings.h"

#include <QApplication>
#include <QClipboard>

namespace {

QClipboard *clipboard() { return QApplication::clipboard(); }

// Line breaks of pasted text as the buffer keeps them.
QString normalisedLineBreaks(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

} // namespace

int CodeEdit::cutAction() { return CodeEditShared::of().cutAction; }
void CodeEdit::setCutAction(int action) { CodeEditShared::of().cutAction = action; }
int CodeEdit::copyAction() { return CodeEditShared::of().copyAction; }
void CodeEdit::setCopyAction(int action) { CodeEditShared::of().copyAction = action; }
ClipboardRing *CodeEdit::clipboardRing() { return CodeEditShared::of().clipboardRing; }
void CodeEdit::setClipboardRing(ClipboardRing *ring) { CodeEditShared::of().clipboardRing = ring; }

void CodeEdit::showStatus(const QString &text)
{
    if (editDepth() == 0)
        emit message(text);
}

QString CodeEdit::selectedText() const
{
    return hasSelection() ? buffer_.text(selection_.begin(), selection_.finish()) : QString();
}

void CodeEdit::setClipboardText(const QString &text, bool append)
{
    if (append) {
        clipboard()->setText(clipboard()->text(QClipboard::Clipboard) + text, QClipboard::Clipboard);
        return;
    }
    // Without "Cut Blank Lines" a text of nothing but white space leaves the clipboard alone.
    if (!environmentSettingFlag(EnvironmentSettings::TextEditorCutBlankLines, false)
        && text.simplified().isEmpty())
        return;
    clipboard()->setText(text, QClipboard::Clipboard);
}

void CodeEdit::withoutSelection(int action, bool append, void (CodeEdit::*lineCommand)(bool),
                                void (CodeEdit::*selectionCommand)(bool))
{
    if (action == 1) {
        (this->*lineCommand)(append);
    } else if (action == 2) {
        selectWord();
        if (hasSelection())
            (this->*selectionCommand)(append);
    }
}

// Cutting.

void CodeEdit::cutSelection(bool append)
{
    if (!canModify())
        return;
    if (!hasSelection()) {
        withoutSelection(shared_->cutAction, append, &CodeEdit::cutLine, &CodeEdit::cutSelection);
        return;
    }
    beginTransaction(CodeEditTransaction::Cut);
    materialisePosition(caret_);
    const QString text = selectedText();
    setClipboardText(text, append);
    emit textCut(text);
    deleteSelection();
    endEditOperation(RepaintAll | ClearSelection);
    showStatus(QStringLiteral("Selection cut to clipboard"));
}

void CodeEdit::cutLine(bool append)
{
    if (!canModify())
        return;
    if (hasSelection()) {
        extendSelectionToLines();
        cutSelection(append);
        return;
    }
    beginEditOperation(ClearSelection, CodeEditTransaction::Cut);
    const int line = caret_.line;
    const QString text = buffer_.lineText(line) + QLatin1Char('\n');
    setClipboardText(text, append);
    emit textCut(text);
    deleteText({line, 0}, {line + 1, 0}, true);
    moveCaret({std::min(line, buffer_.lineCount() - 1), 0});
    endEditOperation(RepaintAll);
    showStatus(append ? QStringLiteral("Line cut and appended to clipboard") : QStringLiteral("Line cut to clipboard"));
}

void CodeEdit::cutMarkedLines(bool append)
{
    if (!canModify())
        return;
    QString text;
    beginTransaction(CodeEditTransaction::Cut);
    selection_.clear();
    documentStart();
    QList<int> marked;
    for (int line = findBookmark(0, 1); line >= 0; line = findBookmark(line, 1)) {
        marked << line;
        buffer_.lineAt(line)->flags ^= CodeTextLine::Bookmark;
    }
    for (int line : marked)
        text += buffer_.lineText(line) + QLatin1Char('\n');
    for (int k = 0; k < marked.size(); ++k)
        deleteText({marked[k] - k, 0}, {marked[k] - k + 1, 0}, true);
    endEdit();
    emit textCut(text);
    setClipboardText(text, append);
    showStatus(QStringLiteral("Marked lines cut to clipboard"));
}

void CodeEdit::cut()
{
    recordMacroCommand(CmdCut);
    const MacroSilence silence(*this);
    cutSelection(false);
}

void CodeEdit::cutAppend()
{
    recordMacroCommand(CmdCutAppend);
    const MacroSilence silence(*this);
    cutSelection(true);
}

void CodeEdit::cutLines()
{
    recordMacroCommand(CmdCutLines);
    const MacroSilence silence(*this);
    cutLine(false);
}

void CodeEdit::cutLinesAppend()
{
    recordMacroCommand(CmdCutLinesAppend);
    const MacroSilence silence(*this);
    cutLine(true);
}

void CodeEdit::cutMarked()
{
    recordMacroCommand(CmdCutMarked);
    const MacroSilence silence(*this);
    cutMarkedLines(false);
}

void CodeEdit::cutMarkedAppend()
{
    recordMacroCommand(CmdCutMarkedAppend);
    const MacroSilence silence(*this);
    cutMarkedLines(true);
}

// Copying; never changes the text, so read-only documents copy too.

void CodeEdit::copySelection(bool append)
{
    if (!hasSelection()) {
        withoutSelection(shared_->copyAction, append, &CodeEdit::copyLine, &CodeEdit::copySelection);
        return;
    }
    const QString text = selectedText();
    setClipboardText(text, append);
    emit textCopied(text);
    showStatus(append ? QStringLiteral("Selection appended to clipboard")
                      : QStringLiteral("Selection copied to clipboard"));
}

void CodeEdit::copyLine(bool append)
{
    if (hasSelection()) {
        extendSelectionToLines();
        copySelection(append);
        return;
    }
    const QString text = buffer_.lineText(caret_.line) + QLatin1Char('\n');
    setClipboardText(text, append);
    emit textCopied(text);
    showStatus(append ? QStringLiteral("Line appended to clipboard") : QStringLiteral("Line copied to clipboard"));
}

void CodeEdit::copyMarkedLines(bool append)
{
    QString text;
    for (int line = findBookmark(0, 1); line >= 0; line = findBookmark(line + 1, 1))
        text += buffer_.lineText(line) + QLatin1Char('\n');
    setClipboardText(text, append);
    emit textCopied(text);
    showStatus(append ? QStringLiteral("Marked lines appended to clipboard")
                      : QStringLiteral("Marked lines copied to clipboard"));
}

void CodeEdit::copy()
{
    recordMacroCommand(CmdCopy);
    const MacroSilence silence(*this);
    copySelection(false);
}

void CodeEdit::copyAppend()
{
    recordMacroCommand(CmdCopyAppend);
    const MacroSilence silence(*this);
    copySelection(true);
}

void CodeEdit::copyLines()
{
    recordMacroCommand(CmdCopyLines);
    const MacroSilence silence(*this);
    copyLine(false);
}

void CodeEdit::copyLinesAppend()
{
    recordMacroCommand(CmdCopyLinesAppend);
    const MacroSilence silence(*this);
    copyLine(true);
}

void CodeEdit::copyMarked()
{
    recordMacroCommand(CmdCopyMarked);
    const MacroSilence silence(*this);
    copyMarkedLines(false);
}

void CodeEdit::copyMarkedAppend()
{
    recordMacroCommand(CmdCopyMarkedAppend);
    const MacroSilence silence(*this);
    copyMarkedLines(true);
}

// Pasting.

void CodeEdit::pasteClipboardText(int macro, const QString &text)
{
    recordMacroCommand(macro);
    if (!canModify())
        return;
    const MacroSilence silence(*this);
    const QString pasted = normalisedLineBreaks(text);
    beginTransaction(CodeEditTransaction::Paste);
    if (hasSelection())
        deleteSelection();
    if (!pasted.isEmpty())
        insertAtCaret(pasted);
    endEditOperation(RepaintAll);
    if (!pasted.isEmpty())
        showStatus(QStringLiteral("Inserted from the clipboard"));
}

void CodeEdit::paste()
{
    const int times = takeRepeatCount();
    for (int i = 0; i < times; ++i)
        pasteClipboardText(CmdPaste, clipboard()->text(QClipboard::Clipboard));
}

void CodeEdit::pasteAsString() { pasteClipboardText(CmdPasteAsString, makeString(clipboard()->text(QClipboard::Clipboard))); }

void CodeEdit::pasteAsComment()
{
    pasteClipboardText(CmdPasteAsComment, makeComment(clipboard()->text(QClipboard::Clipboard)));
}

void CodeEdit::pasteAsHTML() { pasteClipboardText(CmdPasteAsHTML, makeHTML(clipboard()->text(QClipboard::Clipboard))); }

void CodeEdit::pasteAll()
{
    recordMacroCommand(CmdPasteAll);
    if (!canModify())
        return;
    const MacroSilence silence(*this);
    beginTransaction(CodeEditTransaction::Paste);
    if (hasSelection())
        deleteSelection();
    const QString text = shared_->clipboardRing ? shared_->clipboardRing->allItemsText() : QString();
    if (!text.isEmpty())
        insertAtCaret(text);
    endEditOperation(RepaintAll);
    if (!text.isEmpty())
        showStatus(QStringLiteral("Inserted from the clipboard ring"));
}

void CodeEdit::cycleClipboardRing()
{
    if (!canModify())
        return;
    const MacroSilence silence(*this);
    beginTransaction(CodeEditTransaction::Paste);
    QString current = shared_->clipboardRing ? shared_->clipboardRing->currentItemText() : QString();
    // The text the previous step pasted is still selected: it makes way for the item before.
    if (hasSelection() && selectedText() == current) {
        deleteSelection();
        if (shared_->clipboardRing) {
            shared_->clipboardRing->selectPreviousItem();
            current = shared_->clipboardRing->currentItemText();
        }
    }
    const CodeBufferPosition start = caret_;
    insertAtCaret(current);
    clipboard()->setText(current, QClipboard::Clipboard);
    selectRange(start, caret_);
    endEdit();
}

void CodeEdit::insertPastedText(const QString &text)
{
    if (!canModify())
        return;
    const MacroSilence silence(*this);
    beginTransaction(CodeEditTransaction::Paste);
    insertAtCaret(normalisedLineBreaks(text));
    endEdit();
}
