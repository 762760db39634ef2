// The keystroke macro's list and recording state, and the identifier-to-slot table.
#include "ide/editor/core/KeystrokeMacro.h"

#include "ide/editor/core/CodeEditCommandId.h"
#include "ide/services/RunServices.h"

namespace {

struct MacroStore {
    KeystrokeMacro::State state = KeystrokeMacro::Off;
    QList<KeystrokeMacroEntry> entries;
};

// The one keystroke macro that every editor records into and the window's commands drive by
// name; the widget-free documents that append to it have nothing else at hand.
MacroStore &store()
{
    return RunServices::run().use<MacroStore>();
}

struct SlotName {
    int id;
    const char *signature;
};

const SlotName kSlots[] = {
    {CmdDeleteBack, "deleteBack()"}, {CmdDeleteForward, "deleteForward()"},
    {CmdDeleteWordLeft, "deleteWordLeft()"}, {CmdDeleteWordRight, "deleteWordRight()"},
    {CmdCut, "cut()"}, {CmdCutAppend, "cutAppend()"}, {CmdCutLines, "cutLines()"},
    {CmdCutLinesAppend, "cutLinesAppend()"}, {CmdCutMarked, "cutMarked()"},
    {CmdCutMarkedAppend, "cutMarkedAppend()"}, {CmdCopy, "copy()"}, {CmdCopyAppend, "copyAppend()"},
    {CmdCopyLines, "copyLines()"}, {CmdCopyLinesAppend, "copyLinesAppend()"}, {CmdCopyMarked, "copyMarked()"},
    {CmdCopyMarkedAppend, "copyMarkedAppend()"}, {CmdPaste, "paste()"}, {CmdPasteAsString, "pasteAsString()"},
    {CmdPasteAsComment, "pasteAsComment()"}, {CmdPasteAsHTML, "pasteAsHTML()"}, {CmdPasteAll, "pasteAll()"},
    {CmdConvertToString, "convertToString()"}, {CmdConvertToHTML, "convertToHTML()"},
    {CmdTopOfWindow, "topOfWindow()"}, {CmdTopOfWindowExtend, "topOfWindowExtend()"},
    {CmdBottomOfWindow, "bottomOfWindow()"}, {CmdBottomOfWindowExtend, "bottomOfWindowExtend()"},
    {CmdUndo, "undo()"}, {CmdRedo, "redo()"}, {CmdUndoAll, "undoAll()"}, {CmdRedoAll, "redoAll()"},
    {CmdEnter, "enter()"}, {CmdBreakLine, "breakLine()"}, {CmdCharLeft, "charLeft()"},
    {CmdCharLeftExtend, "charLeftExtend()"}, {CmdCharRight, "charRight()"},
    {CmdCharRightExtend, "charRightExtend()"}, {CmdWordLeft, "wordLeft()"},
    {CmdWordLeftExtend, "wordLeftExtend()"}, {CmdWordRight, "wordRight()"},
    {CmdWordRightExtend, "wordRightExtend()"}, {CmdLineUp, "lineUp()"}, {CmdLineUpChunk, "lineUpChunk()"},
    {CmdLineDown, "lineDown()"}, {CmdLineDownExtend, "lineDownExtend()"}, {CmdLineDownChunk, "lineDownChunk()"},
    {CmdLineStartToggle, "lineStartToggle()"}, {CmdLineStartToggleExtend, "lineStartToggleExtend()"},
    {CmdLineEnd, "lineEnd()"}, {CmdLineEndExtend, "lineEndExtend()"}, {CmdLineUpExtend, "lineUpExtend()"},
    {CmdLineNextEnd, "lineNextEnd()"}, {CmdLineIndent, "lineIndent()"}, {CmdLineOutdent, "lineOutdent()"},
    {CmdCommentSelection, "commentSelection()"}, {CmdUncommentSelection, "uncommentSelection()"},
    {CmdSortAscending, "sortAscending()"}, {CmdSortDescending, "sortDescending()"}, {CmdPageUp, "pageUp()"},
    {CmdPageUpExtend, "pageUpExtend()"}, {CmdPageDown, "pageDown()"}, {CmdPageDownExtend, "pageDownExtend()"},
    {CmdDocumentStart, "documentStart()"}, {CmdDocumentStartExtend, "documentStartExtend()"},
    {CmdDocumentEnd, "documentEnd()"}, {CmdDocumentEndExtend, "documentEndExtend()"}, {CmdTab, "tab()"},
    {CmdBacktab, "backtab()"}, {CmdUppercase, "uppercase()"}, {CmdLowercase, "lowercase()"},
    {CmdSwitchcase, "switchcase()"}, {CmdAlignLeft, "alignLeft()"}, {CmdAlignRight, "alignRight()"},
    {CmdCenter, "center()"}, {CmdInsertLineAbove, "insertLineAbove()"}, {CmdInsertLineBelow, "insertLineBelow()"},
    {CmdMatchDelimiter, "matchDelimiter()"}, {CmdMatchDelimiterExtend, "matchDelimiterExtend()"},
    {CmdWordLeftEnd, "wordLeftEnd()"}, {CmdWordLeftEndExtend, "wordLeftEndExtend()"},
    {CmdDeleteLine, "deleteLine()"}, {CmdDeleteWord, "deleteWord()"}, {CmdDeleteStartOfLine, "deleteStartOfLine()"},
    {CmdDeleteEndOfLine, "deleteEndOfLine()"}, {CmdDeleteSentence, "deleteSentence()"},
    {CmdTransposeLines, "transposeLines()"}, {CmdTransposeWords, "transposeWords()"},
    {CmdColumnize, "columnize()"},
};

}  // namespace

const char *commandSlotSignature(int id)
{
    for (const SlotName &s : kSlots)
        if (s.id == id)
            return s.signature;
    return nullptr;
}

namespace KeystrokeMacro {

State state() { return store().state; }
void setState(State state) { store().state = state; }
const QList<KeystrokeMacroEntry> &entries() { return store().entries; }
void clear() { store().entries.clear(); }

void appendCommand(int command)
{
    if (store().state == Recording)
        store().entries.append({command, QString()});
}

void appendText(const QString &text)
{
    if (store().state == Recording && !text.isEmpty())
        store().entries.append({CmdInsertText, text});
}

}  // namespace KeystrokeMacro
