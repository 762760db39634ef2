// The layout commands over the whole lines a selection touches: align their text to the least
// indented line, align their ends on the right, centre them, set their blank-separated words
// in columns, and line up the cells of code lines with strings and comments kept whole.
#include "ide/editor/CodeEdit.h"

#include "ide/editor/core/CodeEditAction.h"
#include "ide/editor/core/CodeEditCommandId.h"
#include "ide/editor/core/CodeEditTextRules.h"

#include <algorithm>

namespace {

using Kind = CodeEditTransaction::Kind;

constexpr int kNoIndent = 9999;

} // namespace

QStringList CodeEdit::rangeLines(const CodeEditSelection &range) const
{
    QStringList lines;
    const int end = std::min(range.end.line, buffer_.lineCount());
    for (int line = range.anchor.line; line < end; ++line)
        lines << buffer_.lineText(line);
    return lines;
}

void CodeEdit::replaceRangeLines(const CodeEditSelection &range, QString text)
{
    // A range that runs to the document's end has no line break after its last line to
    // replace, so the text's last one is dropped: the document keeps its line count.
    CodeBufferPosition end = range.end;
    if (end.line >= buffer_.lineCount()) {
        end = documentEndPosition();
        if (text.endsWith(QLatin1Char('\n')))
            text.chop(1);
    }
    deleteText(range.anchor, end, true);
    insertText(range.anchor, text, true);
}

void CodeEdit::alignCommand(int macro, AlignMode mode)
{
    recordMacroCommand(macro);
    if (!canModify() || !hasSelection())
        return;
    const MacroSilence silence(*this);
    const CodeEditSelection r = selectedLineRange();
    beginTransaction(Kind::Align);
    // Ends are measured without tabs; only the range's own lines are untabified, so a
    // selection ending in column 0 leaves the next line alone.
    if (mode != AlignToLeft)
        untabify(r.anchor.line, r.end.line - 1);
    const QStringList lines = rangeLines(r);
    int least = lines.isEmpty() ? 0 : kNoIndent;
    int widest = 0;
    for (int i = 0; i < lines.size(); ++i) {
        least = std::min(least, leadingWhitespaceWidth(lines[i], 0));
        widest = std::max(widest, toScreenPosition({r.anchor.line + i, int(lines[i].size())}).column);
    }
    for (int i = 0; i < lines.size(); ++i) {
        const int line = r.anchor.line + i;
        deleteLeadingWhitespace(line);
        const int rest = int(buffer_.lineText(line).size());
        const int width = mode == AlignToLeft ? least : mode == AlignToRight ? widest - rest : (widest + least - rest) / 2;
        insertWhitespace({line, 0}, width, true);
    }
    selectRange(r);
    moveCaretTo({caret_.line, 0});
    endEdit();
}

void CodeEdit::alignLeft() { alignCommand(CmdAlignLeft, AlignToLeft); }
void CodeEdit::alignRight() { alignCommand(CmdAlignRight, AlignToRight); }
void CodeEdit::center() { alignCommand(CmdCenter, AlignToCentre); }

void CodeEdit::columnize()
{
    recordMacroCommand(CmdColumnize);
    if (!canModify() || !hasSelection())
        return;
    const MacroSilence silence(*this);
    const CodeEditSelection r = selectedLineRange();
    beginTransaction(Kind::SortAscending);
    replaceRangeLines(r, CodeEditText::columnize(rangeLines(r)));
    selectRange(r);
    endEdit();
}

void CodeEdit::columnTidy()
{
    if (!canModify() || !hasSelection())
        return;
    const MacroSilence silence(*this);
    beginTransaction(Kind::OtherMacro);
    const CodeEditSelection r = selectedLineRange();
    replaceRangeLines(r, CodeEditText::columnTidy(rangeLines(r)));
    moveCaretTo({caret_.line, 0});
    endEditOperation(ClearSelection);
}
