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

template <typename Width>
void CodeEdit::reindentRange(const CodeEditSelection &range, Width width)
{
    const int end = std::min(range.end.line, buffer_.lineCount());
    for (int line = range.anchor.line; line < end; ++line) {
        deleteLeadingWhitespace(line);
        insertWhitespace({line, 0}, width(buffer_.lineText(line)), true);
    }
}

void CodeEdit::alignLeft()
{
    recordMacroCommand(CmdAlignLeft);
    if (!canModify() || !hasSelection())
        return;
    const MacroSilence silence(*this);
    const CodeEditSelection r = selectedLineRange();
    beginTransaction(Kind::Align);
    int g = kNoIndent;
    for (const QString &text : rangeLines(r))
        g = std::min(g, leadingWhitespaceWidth(text, 0));
    reindentRange(r, [g](const QString &) { return g; });
    selectRange(r);
    moveCaretTo({caret_.line, 0});
    endEdit();
}

void CodeEdit::alignRight()
{
    recordMacroCommand(CmdAlignRight);
    if (!canModify() || !hasSelection())
        return;
    const MacroSilence silence(*this);
    const CodeEditSelection r = selectedLineRange();
    beginTransaction(Kind::Align);
    // Only the range's own lines: a selection ending in column 0 leaves the next line alone.
    untabify(r.anchor.line, r.end.line - 1);
    int e = 0;
    const QStringList lines = rangeLines(r);
    for (int i = 0; i < lines.size(); ++i)
        e = std::max(e, toScreenPosition({r.anchor.line + i, int(lines[i].size())}).column);
    reindentRange(r, [e](const QString &rest) { return e - int(rest.size()); });
    selectRange(r);
    moveCaretTo({caret_.line, 0});
    endEdit();
}

void CodeEdit::center()
{
    recordMacroCommand(CmdCenter);
    if (!canModify() || !hasSelection())
        return;
    const MacroSilence silence(*this);
    const CodeEditSelection r = selectedLineRange();
    beginTransaction(Kind::Align);
    // Only the range's own lines: a selection ending in column 0 leaves the next line alone.
    untabify(r.anchor.line, r.end.line - 1);
    int m = kNoIndent;
    int w = 0;
    const QStringList lines = rangeLines(r);
    for (int i = 0; i < lines.size(); ++i) {
        m = std::min(m, leadingWhitespaceWidth(lines[i], 0));
        w = std::max(w, toScreenPosition({r.anchor.line + i, int(lines[i].size())}).column);
    }
    if (lines.isEmpty())
        m = 0;
    reindentRange(r, [m, w](const QString &rest) { return (w + m - int(rest.size())) / 2; });
    selectRange(r);
    moveCaretTo({caret_.line, 0});
    endEdit();
}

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
